#include "Program.h"

#include "GlobalUi.h"
#include "KeyboardRules.h"
#include "PromptBox.h"
#include "StartWindow.h"
#include "Wiring.h"
#include "WindowRegistry.h"
#include "modNew.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int Program::run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEVKUL"));
    QApplication::setWindowIcon(Global::ProgramIcon());
    PromptBox::install();
    KeyboardRules::install();
    wireAll();

    // --window NAME: a window no menu opens, shown after the login.
    const QString startWindow = StartWindow::requested(QApplication::arguments());
    if (!startWindow.isEmpty() && !WindowRegistry::contains(startWindow)) {
        std::fprintf(stderr, "zevkul: no window is called %s\n", qPrintable(startWindow));
        return 2;
    }
    StartWindow opener(startWindow);
    if (!startWindow.isEmpty())
        app.installEventFilter(&opener);

    if (!modNew::Main())
        return 0;
    return QApplication::exec();
}
