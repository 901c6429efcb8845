#include "StatusBar.h"

void StatusBar::setMessage(const QString &text)
{
    m_message = text;
    emit messageChanged(text);
}

void StatusBar::setFormMessage(const QString &text)
{
    m_formMessage = text;
    emit formMessageChanged(text);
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
        emit signalled(code);
        break;
    case RecordDeleted:
        setMessage(QStringLiteral("Record Deleted"));
        emit signalled(code);
        break;
    default:
        break;
    }
}

StatusBar &gStatusBar()
{
    static StatusBar instance;
    return instance;
}
