#include "CEmailMAPI.h"

#include "ExternalProgram.h"

#include <QFileInfo>
#include <QRegularExpression>

const QString CEmailMAPI::kMailClient = QStringLiteral("xdg-email");

namespace {

// A recipient resolves when it is a plain mail address. Anything else (an
// option-like "-x", a "mailto:" text with its own fields) would be taken by
// the mail client as an instruction, not an address.
bool isMailAddress(const QString &text)
{
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9_%+][A-Za-z0-9._%+-]*@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return address.match(text).hasMatch();
}

} // namespace

CEmailMAPI::CEmailMAPI(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MAPI Controls"));
    hide();
}

qint32 CEmailMAPI::Send(const QString &ListName, bool ClientActive, const QString &subject, const QString &Body,
                        const QString &sAttach)
{
    if (ListName.isEmpty())
        return mapSuccessSuccess;

    qint32 lastError = mapSuccessSuccess;

    // Sign on: find the desktop's mail client, once.
    MAPISession1.NewSession = !ClientActive;
    if (!MAPISession1.signedOn()) {
        MAPISession1.client = ExternalProgram::locate(kMailClient);
        if (!MAPISession1.signedOn())
            lastError = mapLoginFail;
    }

    MAPIMessages1 = Message{};
    MAPIMessages1.MsgSubject = subject;
    MAPIMessages1.MsgNoteText = Body;

    bool complete = true;
    for (const QString &entry : ListName.split(QLatin1Char(';'))) {
        const QString name = entry.trimmed();
        if (name.isEmpty())
            continue;  // a list ending in ";" has no further recipient
        Recipient recipient{name, name, isMailAddress(name)};
        if (!recipient.resolved) {
            lastError = mapUnknownRecipient;
            complete = false;
        }
        MAPIMessages1.recipients.append(recipient);
    }

    for (const QString &entry : sAttach.split(QLatin1Char(';'))) {
        const QStringList parts = entry.split(QLatin1Char(','));
        if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
            continue;
        Attachment attachment{parts.at(0), parts.at(1)};
        if (!QFileInfo(attachment.AttachmentPathName).isFile()) {
            lastError = mapAttachmentNotFound;
            complete = false;
        }
        MAPIMessages1.attachments.append(attachment);
    }

    // A message with an unknown recipient or a missing file is not sent.
    if (!MAPISession1.signedOn() || !complete)
        return lastError;
    if (MAPIMessages1.recipients.isEmpty())
        return mapUnknownRecipient;

    QStringList arguments{QStringLiteral("--utf8")};
    if (!MAPIMessages1.MsgSubject.isEmpty())
        arguments << QStringLiteral("--subject") << MAPIMessages1.MsgSubject;
    if (!MAPIMessages1.MsgNoteText.isEmpty())
        arguments << QStringLiteral("--body") << MAPIMessages1.MsgNoteText;
    for (const Attachment &attachment : std::as_const(MAPIMessages1.attachments))
        arguments << QStringLiteral("--attach") << QFileInfo(attachment.AttachmentPathName).absoluteFilePath();
    for (const Recipient &recipient : std::as_const(MAPIMessages1.recipients))
        arguments << recipient.RecipAddress;

    if (!ExternalProgram::start(MAPISession1.client, arguments))
        lastError = mapFailure;
    return lastError;
}
