#include "StatusBar.h"

#include <QApplication>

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

void StatusBar::setMessage(const QString &text)
{
    m_message = text;
    if (m_messagePanel)
        m_messagePanel->setText(text);
}

void StatusBar::setFormMessage(const QString &text)
{
    m_formMessage = text;
    if (m_formPanel)
        m_formPanel->setText(text);
}

void StatusBar::setStatus(int code)
{
    m_status = code;
    switch (code) {
    case Clear:
        setMessage(QString());
        break;
    case Ready:
        setMessage(QStringLiteral("Ready"));
        break;
    case RecordSaved:
        setMessage(QStringLiteral("Record Saved"));
        restoreNormalPointer();
        playTones();
        restoreNormalPointer();
        break;
    case RecordDeleted:
        setMessage(QStringLiteral("Record Deleted"));
        playTones();
        restoreNormalPointer();
        break;
    default:
        break;
    }
}

void StatusBar::attach(QLabel *messagePanel, QLabel *formPanel)
{
    m_messagePanel = messagePanel;
    m_formPanel = formPanel;
}

StatusBar &gStatusBar()
{
    static StatusBar instance;
    return instance;
}
