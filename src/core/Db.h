#pragma once

#include "DbError.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

// The generation of a connection as it is open now: a number that every open
// of a connection gets anew and that no other open of the run ever had; 0
// when the connection is not open on SQLite. A cache that keeps something of
// a connection (a prepared statement, a value read through it) keeps the
// generation with it, never the address of the connection's driver or
// handle: a connection closed and opened again may well get its handle back
// at the same address.
quint64 generation(const QSqlDatabase &db);
// The generation of the open connection `handle` (see above).
quint64 generation(sqlite3 *handle);

// What a cache keeps of the connection it was filled through.
class ConnectionMark
{
public:
    // Whether `db` is open, and is the open the mark was last renewed on.
    bool matches(const QSqlDatabase &db) const;
    // Marks `db` as it is open now; true when that is another open than the
    // one marked before (or the connection is not open): what the cache
    // holds is then to be dropped.
    bool renew(const QSqlDatabase &db);

private:
    quint64 m_generation = 0;
};

// What a cache of rows of a connection's own file keeps, so that it never
// outlives a write that a read through the connection would show: the
// open of the connection (as ConnectionMark), the changes the connection
// made itself, to any of its files, committed or not
// (sqlite3_total_changes64), and the commits of every other connection to
// its file, of this program or another copy, the program's other
// connection through its attached file included (PRAGMA data_version,
// which takes the file's read lock for a moment: the only way to learn of
// another process's commit). The pragma is prepared once per open and run
// bare: a look costs what SQLite's counters cost.
class WriteWatch
{
public:
    // Looks at `db`; true when what the cache holds is to be dropped: the
    // connection is another open than at the last look (or not open), it
    // or another connection has written since, the look could not be made
    // (the file busy), or the connection is in a transaction that has
    // written or was at the last look (a rollback moves no counter). A
    // transaction that has only read (ReadTogether) keeps the file as it
    // was at its start, and the look with it. A cache looks before it
    // reads, never after: what it then keeps is at least as new as the look.
    bool renew(const QSqlDatabase &db);

private:
    struct Counters {
        qint64 ownChanges = -1;
        qint64 dataVersion = -1;
        bool operator==(const Counters &) const = default;
    };
    std::optional<Counters> look(const QSqlDatabase &db, sqlite3 *handle);

    quint64 m_generation = 0;
    std::optional<Counters> m_seen;
    // PRAGMA data_version, prepared on the open of m_generation; Qt's
    // driver finalises it when that open closes.
    std::optional<QSqlQuery> m_dataVersion;
};

// A few statements prepared once per open of each connection they run on,
// known by the connection's name and the generation of its open: a
// connection closed and opened again prepares them anew.
class KeptStatements
{
public:
    explicit KeptStatements(QStringList sql) : m_sql(std::move(sql)) {}

    // The statements of `db` as it is open now, in the order of their texts;
    // nullptr when one cannot be prepared (then `error` says why).
    std::vector<QSqlQuery> *on(const QSqlDatabase &db, DbError *error = nullptr);

private:
    struct Prepared {
        ConnectionMark connection;
        std::vector<QSqlQuery> statements;
    };
    QStringList m_sql;
    QHash<QString, Prepared> m_prepared;
};

// One read transaction on each of a few connections around reads that go
// together (the load of a window, the statements that open a lookup): each
// file is locked and checked once instead of for every read and every
// WriteWatch look, and all of them see the files at one moment. A
// connection not open, or in a transaction already, is left as it is.
// Nothing waits for the user, and nothing writes, inside one: a message box
// (Prompt) and the start of a write transaction end every one still open
// first (endAll), so that no other copy of the program waits on a file this
// one only reads. Each ends, whatever happens, with no transaction open on
// its connection: a commit that fails is rolled back. BEGIN and COMMIT are
// prepared once per open of a connection, known by its name and generation.
class ReadTogether
{
public:
    explicit ReadTogether(std::initializer_list<QString> connections);
    ~ReadTogether();
    ReadTogether(const ReadTogether &) = delete;
    ReadTogether &operator=(const ReadTogether &) = delete;

    // Ends the read transactions of every ReadTogether still open.
    static void endAll();

private:
    void end();

    // The connections whose read transaction this one began, by name and
    // the generation of the open it began on.
    struct Begun {
        QString connection;
        quint64 generation = 0;
    };
    QList<Begun> m_begun;
};

// Whether `query` holds a statement prepared on the connection as it is open
// now, not on an earlier open of it.
bool isPreparedOn(const QSqlQuery &query, const QSqlDatabase &db);

// The SQLite statement under a prepared query; nullptr when there is none.
sqlite3_stmt *statementOf(const QSqlQuery &query);

// Registers val, to_number and mid on the connection's SQLite handle.
// ("isnull" is an SQLite keyword: write "x IS NULL".)
bool registerFunctions(const QSqlDatabase &db);

// The leading number of a text; 0 when it has none (the meaning of val()).
double val(const QString &text);

} // namespace Db
