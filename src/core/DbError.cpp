/*
 * Turns a QSqlError into the program's DbError numbering and shows errors to the user in plain
 * words. fromSql matches the code first and the text second, because some driver failures carry
 * only the text. The code decides between a foreign-key refusal, a duplicate key, a busy or locked
 * file, a full disk and any other failure, in that order. The message and report functions then
 * choose a text, a title and an icon from the number alone: busy, changed meanwhile and full disk
 * each get their own plain message.
 */
#include "DbError.h"

#include "Global.h"
#include "Prompt.h"

#include <QSqlError>

namespace {
// SQLite result codes (primary and extended) that the mapping recognises.
constexpr int kSqliteConstraint = 19;
// Extended codes: the primary code sits in the low byte, so `code & 0xFF` of any of them gives
// back 19.
constexpr int kSqliteConstraintForeignKey = 787;
constexpr int kSqliteConstraintPrimaryKey = 1555;
constexpr int kSqliteConstraintUnique = 2067;

// SQLite's own texts of a busy (5) and a locked (6) database. A failure that
// comes without its code (the driver's commit and rollback keep only the
// text) is known by them.
bool isBusyText(const QString &text)
{
    // Exact matches, not contains: a longer text that only quotes these words is not taken for a
    // busy file.
    return text == QLatin1String("database is locked") || text == QLatin1String("database table is locked");
}

// SQLite's own text of a full disk (13), for the same failures without code.
bool isFullText(const QString &text)
{
    return text == QLatin1String("database or disk is full");
}
} // namespace

DbError DbError::fromSql(const QSqlError &error)
{
    DbError e;
    if (error.type() == QSqlError::NoError)
        return e;
    // The database's own text is preferred; the driver's text is the fallback when the database
    // gave none.
    e.description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool ok = false;
    // `ok` is false when the driver left no number. The branches below use it so that the text
    // checks only apply when no usable code came.
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString text = e.description;
    // Foreign keys are tested before uniqueness, so a text naming both is reported as related
    // records.
    if (code == kSqliteConstraintForeignKey || text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        e.number = kRelatedRecords;
    else if (code == kSqliteConstraintPrimaryKey || code == kSqliteConstraintUnique
             || text.contains(QLatin1String("UNIQUE constraint failed"))
             || text.contains(QLatin1String("PRIMARY KEY")))
        e.number = kDuplicateKey;
    else if (ok && ((code & 0xFF) == kBusy || (code & 0xFF) == kLocked)) {
        // Masking keeps only the primary code, so an extended busy code such as 261 (256 + 5) is
        // stored as 5 and isBusy() holds.
        e.number = code & 0xFF;
        e.description = busyText();
    } else if ((!ok || code == 0) && isBusyText(error.databaseText())) {
        e.number = kBusy;
        e.description = busyText();
    } else if ((ok && (code & 0xFF) == kFull) || ((!ok || code == 0) && isFullText(error.databaseText()))) {
        e.number = kFull;
        e.description = diskFullText();
    } else if (ok && code != 0 && code != kSqliteConstraint)
        e.number = code;
    else
        e.number = ok && code != 0 ? code : -1;
    return e;
}

DbError DbError::other(const QString &description, qint64 number)
{
    DbError e;
    e.number = number;
    e.description = description;
    return e;
}

QString DbError::displayNumber() const
{
    // Only values in the unsigned 32-bit upper half are reinterpreted: 0x80004005 (2147500037)
    // shows as -2147467259. Negative values such as kChangedMeanwhile pass through unchanged.
    if (number > 0x7FFFFFFF && number <= 0xFFFFFFFF)
        return QString::number(static_cast<qint32>(static_cast<quint32>(number)));
    return QString::number(number);
}

QString DbError::message() const
{
    if (isBusy())
        return busyText();
    if (isDiskFull())
        return diskFullText();
    return QStringLiteral("Error Number=") + displayNumber() + QStringLiteral(" Description=") + description;
}

const QString &DbError::busyText()
{
    static const QString text = QStringLiteral("The database is busy with the work of another user, and nothing "
                                               "was changed. Please try again.");
    return text;
}

const QString &DbError::diskFullText()
{
    // The words of the system's own reason, as the export shows it for a
    // file it cannot write ("No space left on device").
    static const QString text = QStringLiteral("The database cannot be written: No space left on device\n"
                                               "Nothing was changed.");
    return text;
}

QString DbError::readMessage() const
{
    if (isBusy())
        return busyText();
    QString why = description.trimmed();
    // Drops trailing dots so the quoted text does not end twice: "no such table." gives "...: no
    // such table. Nothing was changed."
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("The database could not be read: %1. Nothing was changed.").arg(why);
}

void DbError::reportRead(const QString &more) const
{
    // A busy file is only told as information, since trying again is enough; any other read
    // failure is a warning.
    Prompt::show(more.isEmpty() ? readMessage() : readMessage() + QLatin1Char('\n') + more, Global::AppTitle(),
                 isBusy() ? Prompt::Icon::Information : Prompt::Icon::Warning);
}

DbError DbError::changedMeanwhile(const QString &row, const QString &noun, bool stillThere, bool deleting)
{
    const QString nothing = deleting ? QStringLiteral("nothing was deleted.") : QStringLiteral("nothing was saved.");
    if (!stillThere)
        return other(QStringLiteral("%1 no longer exists; %2").arg(row, nothing), kChangedMeanwhile);
    const QString again = deleting ? QStringLiteral("Read the %1 again before you delete it.")
                                   : QStringLiteral("Read the %1 again and make the change again.");
    // With row "Return 996" and noun "return" this reads: "Return 996 has been changed by someone
    // else since it was read; nothing was saved. Read the return again and make the change again."
    return other(QStringLiteral("%1 has been changed by someone else since it was read; %2 %3")
                     .arg(row, nothing, again.arg(noun)),
                 kChangedMeanwhile);
}

DbError DbError::storedMeanwhile(const QString &row)
{
    return other(QStringLiteral("%1 was stored by someone else meanwhile; nothing was saved.").arg(row),
                 kChangedMeanwhile);
}

void DbError::report() const
{
    // The checks run in this order, so a number matching more than one test gets the earliest
    // message.
    if (isBusy()) {
        Prompt::show(busyText(), Global::AppTitle(), Prompt::Icon::Information);
        return;
    }
    if (isChangedMeanwhile()) {
        Prompt::show(description, Global::AppTitle(), Prompt::Icon::Warning);
        return;
    }
    if (isDiskFull()) {
        Prompt::show(diskFullText(), Global::AppTitle(), Prompt::Icon::Critical);
        return;
    }
    // Only failures with no plain meaning reach the administrator title, with number and text.
    Prompt::show(message(), QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
}

void DbError::reportDeleteRefusal() const
{
    if (isChangedMeanwhile() || isBusy() || isDiskFull())
        report();
    else if (isRelatedRecords())
        Prompt::show(QStringLiteral("Cannot Delete the record because related records Exists!"),
                     QStringLiteral("Deletion Error"), Prompt::Icon::Critical);
    else
        Prompt::show(QStringLiteral("Error Number & Description") + displayNumber() + description, Global::AppTitle(),
                     Prompt::Icon::None);
}
