#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

struct sqlite3;

// Small helpers over QSqlQuery: every statement takes its values as bound
// parameters and reports failures as DbError.
namespace Db {

// Prepares and runs `sql` with positional `binds`. On failure fills `error`.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &binds = {}, DbError *error = nullptr);
// Runs a statement that returns no rows.
bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {}, DbError *error = nullptr);
// Runs an UPDATE or DELETE of rows that must be there: a statement that
// changes no row fails, with `nothingChanged` as the error's description.
bool runChanging(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, DbError *error,
                 const QString &nothingChanged);
// First column of the first row; std::nullopt when there is no row or on failure
// (then `error` says which).
std::optional<QVariant> scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {},
                               DbError *error = nullptr);
// Takes the next value of a sequence. Runs inside the caller's transaction,
// so a rolled-back save hands the number out again.
std::optional<qint64> nextVal(const QSqlDatabase &db, const QString &sequence, DbError *error = nullptr);

// The SQLite handle under a connection; nullptr when it is not open on SQLite.
sqlite3 *handle(const QSqlDatabase &db);
// Whether `query` holds a statement prepared on the connection as it is open
// now (closing a connection finalizes its statements).
bool isPreparedOn(const QSqlQuery &query, const QSqlDatabase &db);

// The present opening of the program's connection `db`, as a number that
// every opening of it by modNew changes: a cache of what a connection read
// knows it by this, never by an address (a handle's may come back after a
// reconnect). 0 for a connection modNew has not opened.
quint64 opening(const QSqlDatabase &db);
// Notes that modNew has just opened `db` anew.
void noteOpened(const QSqlDatabase &db);

// Registers val, to_number and mid on the connection's SQLite handle.
// ("isnull" is an SQLite keyword: write "x IS NULL".)
bool registerFunctions(const QSqlDatabase &db);

// The leading number of a text; 0 when it has none (the meaning of val()).
double val(const QString &text);

} // namespace Db
