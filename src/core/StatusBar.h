#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

// Writes into the main window's status bar without touching the control:
// the message panel, the form panel and a status code with its signal.
// One instance serves the whole program (gStatusBar()).
class StatusBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Message READ Message WRITE setMessage)
    Q_PROPERTY(QString FormMessage READ FormMessage WRITE setFormMessage)
    Q_PROPERTY(int Status READ Status WRITE setStatus)

public:
    enum Code { Clear = 0, Ready = 1, RecordSaved = 2, RecordDeleted = 3 };

    QString Message() const { return m_message; }
    void setMessage(const QString &text);

    QString FormMessage() const { return m_formMessage; }
    void setFormMessage(const QString &text);

    int Status() const { return m_status; }
    void setStatus(int code);

    // The panels the texts go to; the main window attaches its own.
    void attach(QLabel *messagePanel, QLabel *formPanel);

private:
    QString m_message;
    QString m_formMessage;
    int m_status = 0;
    QPointer<QLabel> m_messagePanel;
    QPointer<QLabel> m_formPanel;
};

// The process-wide status bar, created on first use.
StatusBar &gStatusBar();
