#include "modNew.h"

#include <QApplication>

void wirePeriphery();

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEVKUL"));

    wirePeriphery();

    if (!modNew::Main())
        return 0;
    return QApplication::exec();
}
