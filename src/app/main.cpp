#include "PromptBox.h"
#include "Wiring.h"
#include "modNew.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEVKUL"));
    PromptBox::install();
    wireSecurity();
    wireCore();
    wireMasters();
    wireRegisterWindows();
    wirePeriphery();
    wireLookups();
    wireRegisterLookups();
    wireProforma1Lookups();
    wireProforma2Lookups();
    wireProforma1Windows();
    wireProforma2Windows();

    if (!modNew::Main())
        return 0;
    return QApplication::exec();
}
