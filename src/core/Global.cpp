#include "Global.h"

#include "Db.h"
#include "DbError.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <utility>

QSqlDatabase gConnMain() { return QSqlDatabase::database(kConnMain, false); }
QSqlDatabase gConnMaster() { return QSqlDatabase::database(kConnMaster, false); }

namespace {

QHash<QString, int> &levels()
{
    static QHash<QString, int> l;
    return l;
}

// The statements that open a transaction (see BeginTransaction) and the one
// that commits it, prepared once per connection: every save runs them. The
// commit runs as a statement of ours, not through the driver's commit, which
// keeps the database's text of a failure but drops its code (a busy database
// is known by its code).
Db::KeptStatements &transactionStatements()
{
    static Db::KeptStatements kept({QStringLiteral("BEGIN"),
                                    QStringLiteral("UPDATE main.ZEV_SEQUENCE SET LAST_VALUE = LAST_VALUE WHERE 0"),
                                    QStringLiteral("COMMIT")});
    return kept;
}
enum { kBegin, kLock, kCommit };

// Runs one of the prepared statements; on failure fills `error`.
bool runPrepared(QSqlQuery &query, DbError *error)
{
    const bool ok = query.exec();
    if (!ok && error)
        *error = DbError::fromSql(query.lastError());
    query.finish();
    return ok;
}

} // namespace

QString Global::AppTitle() { return QStringLiteral("ZEVKUL"); }

// Every load and save of a return formats and parses a few dozen dates:
// the common form dd/MM/yyyy of a year of four digits is written and read
// directly, which gives what the format's general parser gives, at a
// fraction of its cost; any other text goes to that parser.
QString Global::FormatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return date.toString(kShortDateFormat);
    const char16_t text[10] = {char16_t(u'0' + day / 10),   char16_t(u'0' + day % 10),  u'/',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate Global::ParseDate(const QString &text)
{
    const QString t = text.trimmed();
    const auto digit = [&t](int i) { return t.at(i).isDigit() && t.at(i).unicode() < 128; };
    if (t.size() == 10 && t.at(2) == u'/' && t.at(5) == u'/' && digit(0) && digit(1) && digit(3) && digit(4)
        && digit(6) && digit(7) && digit(8) && digit(9)) {
        const auto value = [&t](int from, int length) {
            int v = 0;
            for (int i = from; i < from + length; ++i)
                v = v * 10 + (t.at(i).unicode() - u'0');
            return v;
        };
        // A year of four digits below 1000 ("0999") is left to the parser.
        if (t.at(6) != u'0')
            return QDate(value(6, 4), value(3, 2), value(0, 2));
    }
    return QDate::fromString(t, kShortDateFormat);
}

void Global::EnsureShortDateFormat()
{
    // The program formats and parses every date itself with kShortDateFormat,
    // so the desktop's locale settings are left alone.
}

QString Global::QuoteSql(const QString &text)
{
    if (!text.contains(QLatin1Char('\'')))
        return text;
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1String("''"));
}

QVariant Global::SqlDate(const QDate &date)
{
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    // yyyy-MM-dd, as Qt::ISODate writes it, digit by digit: every save of a
    // master binds several dates, and QDate::toString formats through a
    // printf of its own.
    const auto digit = [](int n) { return QChar(char16_t(u'0' + n % 10)); };
    const QChar text[10] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), QLatin1Char('-'),
                            digit(month / 10),  digit(month),      QLatin1Char('-'), digit(day / 10), digit(day)};
    return QString(text, 10);
}

QDate Global::Today()
{
    thread_local QDate day;
    thread_local qint64 from = 0;
    thread_local qint64 until = 0;
    // The clock in milliseconds needs no time zone; a clock set back before
    // the day began, or the day's end, reads the date anew.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!day.isValid() || now < from || now >= until) {
        day = QDate::currentDate();
        from = day.startOfDay().toMSecsSinceEpoch();
        until = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    return day;
}

QDate Global::DateFromSql(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QString Global::ValExpression(const QString &expression)
{
    return QStringLiteral("val( ") + expression + QStringLiteral(")");
}

int Global::TransactionLevel(const QSqlDatabase &db)
{
    return levels().value(db.connectionName(), 0);
}

void Global::ResetTransactionLevel(const QSqlDatabase &db)
{
    levels().remove(db.connectionName());
}

bool Global::BeginTransaction(const QSqlDatabase &db, DbError *error)
{
    int &level = levels()[db.connectionName()];
    if (level == 0) {
        // Nothing writes while this program holds a file only to read it.
        Db::ReadTogether::endAll();
        // A deferred transaction would take the write lock only at its first
        // write, and one that has read by then cannot wait for it: it fails
        // at once while another copy of the program writes. So the lock of
        // the connection's own file is taken first, by a write that changes
        // nothing (waiting as long as the busy timeout allows). BEGIN
        // IMMEDIATE would lock the attached file too, and turn every commit
        // into a commit of two files with its extra syncs.
        std::vector<QSqlQuery> *statements = transactionStatements().on(db, error);
        if (!statements || !runPrepared((*statements)[kBegin], error))
            return false;
        if (!runPrepared((*statements)[kLock], error)) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    ++level;
    return true;
}

bool Global::CommitTransaction(const QSqlDatabase &db, DbError *error)
{
    int &level = levels()[db.connectionName()];
    if (level <= 0) {
        // Nothing is open: an inner Rollback has already undone the work.
        if (error)
            *error = DbError::other(QStringLiteral("The transaction was rolled back."));
        return false;
    }
    if (level == 1) {
        // A commit that fails (another copy of the program still reading
        // the file when the wait ends) leaves the transaction open, for the
        // caller's rollback.
        std::vector<QSqlQuery> *statements = transactionStatements().on(db, error);
        if (!statements || !runPrepared((*statements)[kCommit], error))
            return false;
    }
    --level;
    return true;
}

bool Global::RollbackTransaction(const QSqlDatabase &db, DbError *error)
{
    int &level = levels()[db.connectionName()];
    if (level <= 0)
        return true;
    level = 0;
    QSqlDatabase conn = db;
    if (!conn.rollback()) {
        if (error)
            *error = DbError::fromSql(conn.lastError());
        return false;
    }
    return true;
}

bool Global::ValidateEmail(QString address, QString &message)
{
    address = address.trimmed();
    if (address.isEmpty())
        return true;
    auto fail = [&message](const char *text) {
        message = QString::fromLatin1(text);
        return false;
    };
    if (address.size() < 8)
        return fail("Too short");
    const int at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return fail("Missing the @");
    if (address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return fail("Too many @");
    const int dot = address.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return fail("Missing the period");
    const int last = address.size() - 1;
    if (at == 0 || at == last || dot == 0 || dot == last)
        return fail("Invalid format");
    for (const QChar c : address) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('@')
                        || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!ok)
            return fail("Invalid character");
    }
    // The suffix is what follows the last period within the last four characters.
    const QString tail = address.right(4);
    const int tailDot = tail.lastIndexOf(QLatin1Char('.'));
    if (tailDot < 0)
        return fail("Suffix too long");
    const int suffixLength = tail.size() - tailDot - 1;
    if (suffixLength < 2)
        return fail("Suffix too short");
    if (suffixLength > 3)
        return fail("Suffix too long");
    message.clear();
    return true;
}

#include <sodium.h>

QString Global::HashPassword(const QString &password)
{
    if (sodium_init() < 0)
        return QString();
    const QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool Global::VerifyPassword(const QString &password, const QString &stored)
{
    if (sodium_init() < 0 || stored.isEmpty())
        return false;
    const QByteArray hash = stored.trimmed().toLatin1();
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size()))
           == 0;
}
