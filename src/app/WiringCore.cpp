#include "Wiring.h"

#include "HelpLookup.h"
#include "MDIMain.h"
#include "frmBK.h"
#include "modNew.h"

#include <QApplication>

void wireCore()
{
    modNew::setBankSetupRunner(&frmBK::Run);
    // A lookup on a key field loads the record of the active child window;
    // before the main window exists, of the application's active window.
    modNew::setActiveWindowProvider([]() -> QObject * {
        if (MDIMain *main = MDIMain::current())
            return main->activeChild();
        return QApplication::activeWindow();
    });
}
