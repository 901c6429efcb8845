#include "StatusPanels.h"

#include "StatusBar.h"

#include <QApplication>
#include <QLabel>

namespace {

void restoreNormalPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The two-tone signal. The desktop offers one plain tone, so each tone of
// the pair is the desktop's beep.
void playTones()
{
    QApplication::beep();
    QApplication::beep();
}

} // namespace

void StatusPanels::attach(StatusBar &bar, QLabel *messagePanel, QLabel *formPanel)
{
    QObject::disconnect(&bar, &StatusBar::messageChanged, nullptr, nullptr);
    QObject::disconnect(&bar, &StatusBar::formMessageChanged, nullptr, nullptr);
    QObject::disconnect(&bar, &StatusBar::signalled, nullptr, nullptr);
    if (messagePanel)
        QObject::connect(&bar, &StatusBar::messageChanged, messagePanel, &QLabel::setText);
    if (formPanel)
        QObject::connect(&bar, &StatusBar::formMessageChanged, formPanel, &QLabel::setText);
    QObject::connect(&bar, &StatusBar::signalled, &bar, [] {
        restoreNormalPointer();
        playTones();
        restoreNormalPointer();
    });
}
