#pragma once

#include <QObject>
#include <QString>

// Holds what the main window's status bar shows: the message panel, the form
// panel and a status code with its signal. Records and windows write here
// without touching a control; the panels follow through StatusPanels.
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

signals:
    void messageChanged(const QString &text);
    void formMessageChanged(const QString &text);
    // A record was saved or deleted (RecordSaved, RecordDeleted): the normal
    // pointer comes back and the two-tone signal sounds.
    void signalled(int code);

private:
    QString m_message;
    QString m_formMessage;
    int m_status = 0;
};

// The process-wide status bar, created on first use.
StatusBar &gStatusBar();
