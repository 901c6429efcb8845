#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// Hands a mail, with its recipients and attached files, to the desktop's
// mail client (xdg-email), which shows it ready to send. A hidden window, as
// the messaging controls it holds need one.
class CEmailMAPI : public QWidget
{
    Q_OBJECT

public:
    // Error numbers of the messaging interface that Send can return.
    enum ErrorNumber : qint32 {
        mapSuccessSuccess = 0,
        mapFailure = 32002,             // the mail client could not be started
        mapLoginFail = 32003,           // there is no mail client on this desktop
        mapAttachmentNotFound = 32011,  // an attached file does not exist
        mapUnknownRecipient = 32014,    // a recipient is not a mail address
    };

    static const QString kMailClient;

    explicit CEmailMAPI(QWidget *parent = nullptr);

    // Sends a mail to the ";"-separated recipients of `ListName`, with the
    // ";"-separated attachments of `sAttach`, each "path,name". Every step is
    // tried; the result is the number of the last error, 0 when none.
    qint32 Send(const QString &ListName, bool ClientActive, const QString &subject, const QString &Body,
                const QString &sAttach);

private:
    struct Recipient {
        QString RecipDisplayName;
        QString RecipAddress;
        bool resolved = false;
    };
    struct Attachment {
        QString AttachmentPathName;
        QString AttachmentName;
    };
    // The signed-on session: the desktop's mail client.
    struct Session {
        bool NewSession = true;
        QString client;
        bool signedOn() const { return !client.isEmpty(); }
    };
    // The message being composed.
    struct Message {
        QString MsgSubject;
        QString MsgNoteText;
        QList<Recipient> recipients;
        QList<Attachment> attachments;
    };

    Session MAPISession1;
    Message MAPIMessages1;
};
