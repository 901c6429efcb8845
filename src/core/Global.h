#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct DbError;

// Installation values, read from config.INI at start-up (or set by the bank
// set-up), and the id of the logged-in user.
inline QString gBankID;
inline QString gBankName;
inline QString gBankType;
inline QString gIsPublic;
inline QString gRRB;
inline QString gUserID;

// Names of the two connections; also the names of their data sources.
inline const QString kConnMain = QStringLiteral("zirere");
inline const QString kConnMaster = QStringLiteral("kulmdbmaster");

// The main connection: returns, register, users and rights.
QSqlDatabase gConnMain();
// The master connection: reference masters, code lists, lookup definitions.
QSqlDatabase gConnMaster();

namespace Global {

QString AppTitle();

// Dates are shown and typed as dd/MM/yyyy, whatever the desktop's locale.
inline const QString kShortDateFormat = QStringLiteral("dd/MM/yyyy");
QString FormatDate(const QDate &date);
// Today's date on the desktop's clock. QDate::currentDate() looks the time
// zone up on every call (a read of the zone file where TZ is not set); this
// asks it once and keeps the date until the local midnight that ends it, so
// that a save stamping thousands of rows pays for it once.
QDate Today();
QDate ParseDate(const QString &text);
void EnsureShortDateFormat();

// SQL helpers. Values travel as bound parameters; QuoteSql is kept for the
// condition texts handed to the lookup grid.
QString QuoteSql(const QString &text);
// The bindable value of a date column: ISO text, or NULL for the empty date.
QVariant SqlDate(const QDate &date);
// The date held by a date column (ISO text or NULL).
QDate DateFromSql(const QVariant &value);
QString ValExpression(const QString &expression);

// Nested transactions, counted per connection. Only the outermost Begin and
// Commit reach the database; a Rollback at any depth undoes the whole
// transaction and resets the depth. The depth never goes below zero.
// A transaction writes: the outermost Begin takes the write lock of the
// connection's own file at once, waiting (up to the connection's busy
// timeout) while another copy of the program writes, so that what the
// transaction reads of that file stays as it read it until its commit. A
// lock that does not come in time fails the Begin with a busy database
// (DbError::isBusy); so does a Commit that waits in vain for another copy
// to finish reading the file, and the transaction then stays open for the
// caller's Rollback.
bool BeginTransaction(const QSqlDatabase &db = gConnMain(), DbError *error = nullptr);
bool CommitTransaction(const QSqlDatabase &db = gConnMain(), DbError *error = nullptr);
bool RollbackTransaction(const QSqlDatabase &db = gConnMain(), DbError *error = nullptr);
int TransactionLevel(const QSqlDatabase &db = gConnMain());
void ResetTransactionLevel(const QSqlDatabase &db);

// E-mail address check; on failure `message` names the fault.
bool ValidateEmail(QString address, QString &message);

} // namespace Global

namespace Global {
// Passwords are stored as salted Argon2id hashes; nothing else reads them.
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &password, const QString &stored);
} // namespace Global
