#include "Db.h"

#include "Global.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <mutex>
#include <utility>
#include <sqlite3.h>

namespace {

// The generations of the connections open now, by handle. A handle leaves
// the table as SQLite closes its connection, before its memory can serve
// another connection: what the table holds under an address is always the
// generation of the connection open there now.
struct Generations {
    std::mutex mutex;
    QHash<sqlite3 *, quint64> byHandle;
    quint64 last = 0;
};

// The table lives until the process ends: Qt closes the connections still
// open at the exit (std::exit, a return from main before they were closed)
// as it destroys its own statics, and each close calls forgetHandle. A
// table destroyed with the other statics of the program could already be
// gone by then.
Generations &generations()
{
    static Generations *const g = new Generations;
    return *g;
}

// The destructor of a function every numbered connection carries: SQLite
// runs it when it closes the connection (or when registering the function
// failed).
void forgetHandle(void *handle)
{
    Generations &g = generations();
    const std::lock_guard lock(g.mutex);
    g.byHandle.remove(static_cast<sqlite3 *>(handle));
}

// The function itself is never called by the program.
void sqlNothing(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_null(ctx);
}

// Leading number of a text: optional blanks, an optional sign, digits with an
// optional decimal part. Anything else ends the number.
double leadingNumber(const char *s, bool *found)
{
    *found = false;
    if (!s)
        return 0;
    while (*s == ' ' || *s == '\t')
        ++s;
    const char *start = s;
    if (*s == '+' || *s == '-')
        ++s;
    const char *digits = s;
    while (*s >= '0' && *s <= '9')
        ++s;
    bool any = s != digits;
    if (*s == '.') {
        const char *frac = ++s;
        while (*s >= '0' && *s <= '9')
            ++s;
        any = any || s != frac;
    }
    if (!any)
        return 0;
    *found = true;
    return std::strtod(QByteArray(start, int(s - start)).constData(), nullptr);
}

void resultNumber(sqlite3_context *ctx, double v)
{
    const auto asInt = static_cast<sqlite3_int64>(v);
    if (static_cast<double>(asInt) == v)
        sqlite3_result_int64(ctx, asInt);
    else
        sqlite3_result_double(ctx, v);
}

void sqlVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default: {
        bool found = false;
        const double v = leadingNumber(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), &found);
        resultNumber(ctx, v);
    }
    }
}

// to_number: like val, but a text that is not a number gives NULL.
void sqlToNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    bool found = false;
    const double v = leadingNumber(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), &found);
    if (found)
        resultNumber(ctx, v);
    else
        sqlite3_result_null(ctx);
}

// mid(text, start[, length]) with a 1-based start.
void sqlMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    const int length = argc > 2 ? qMax(0, sqlite3_value_int(argv[2])) : -1;
    const QByteArray out = text.mid(start - 1, length).toUtf8();
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

} // namespace

sqlite3 *Db::handle(const QSqlDatabase &db)
{
    const QVariant v = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

quint64 Db::generation(sqlite3 *handle)
{
    if (!handle)
        return 0;
    Generations &g = generations();
    {
        const std::lock_guard lock(g.mutex);
        if (const auto known = g.byHandle.constFind(handle); known != g.byHandle.cend())
            return *known;
    }
    // A connection seen for the first time since it was opened: it gets the
    // next number, and a function whose destructor takes the number back
    // off the table when the connection closes.
    if (sqlite3_create_function_v2(handle, "zevkul_generation", 0, SQLITE_UTF8, handle, sqlNothing, nullptr,
                                   nullptr, forgetHandle)
        != SQLITE_OK)
        return 0;
    const std::lock_guard lock(g.mutex);
    const quint64 number = ++g.last;
    g.byHandle.insert(handle, number);
    return number;
}

quint64 Db::generation(const QSqlDatabase &db)
{
    return generation(handle(db));
}

bool Db::ConnectionMark::matches(const QSqlDatabase &db) const
{
    return m_generation != 0 && m_generation == generation(db);
}

bool Db::ConnectionMark::renew(const QSqlDatabase &db)
{
    const quint64 now = generation(db);
    if (now != 0 && now == m_generation)
        return false;
    m_generation = now;
    return true;
}

bool Db::WriteWatch::renew(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    const quint64 now = generation(h);
    bool drop = now == 0 || now != m_generation;
    if (drop) {
        m_generation = now;
        m_dataVersion.reset();
        m_seen.reset();
    }
    const std::optional<Counters> seen = now != 0 ? look(db, h) : std::nullopt;
    drop = drop || !seen || seen != m_seen;
    m_seen = seen;
    return drop;
}

std::optional<Db::WriteWatch::Counters> Db::WriteWatch::look(const QSqlDatabase &db, sqlite3 *handle)
{
    // What a read inside a transaction that has written shows may yet be
    // rolled back, which no counter tells: nothing is kept there, nor
    // after it. A transaction that has only read holds the file as it was
    // at its start, which its counters tell.
    if (sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE)
        return std::nullopt;
    if (!m_dataVersion) {
        m_dataVersion.emplace(db);
        if (!m_dataVersion->prepare(QStringLiteral("PRAGMA main.data_version"))) {
            m_dataVersion.reset();
            return std::nullopt;
        }
    }
    sqlite3_stmt *statement = statementOf(*m_dataVersion);
    if (!statement) {
        m_dataVersion.reset();
        return std::nullopt;
    }
    Counters seen;
    seen.ownChanges = sqlite3_total_changes64(handle);
    // Reset at once: the statement holds the file's read lock only while
    // it runs.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        seen.dataVersion = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    if (rc != SQLITE_ROW)
        return std::nullopt;
    return seen;
}

namespace {

// BEGIN and COMMIT, for ReadTogether.
Db::KeptStatements &readStatements()
{
    static Db::KeptStatements kept({QStringLiteral("BEGIN"), QStringLiteral("COMMIT")});
    return kept;
}
enum { kBegin, kCommit };

// Runs a statement without rows to its end, and leaves it reset.
int runToEnd(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

QList<Db::ReadTogether *> &openReads()
{
    static QList<Db::ReadTogether *> open;
    return open;
}

} // namespace

std::vector<QSqlQuery> *Db::KeptStatements::on(const QSqlDatabase &db, DbError *error)
{
    Prepared &p = m_prepared[db.connectionName()];
    if (!p.statements.empty() && p.connection.matches(db))
        return &p.statements;
    p.connection.renew(db);
    p.statements.clear();
    for (const QString &sql : std::as_const(m_sql)) {
        QSqlQuery query(db);
        if (!query.prepare(sql) || !statementOf(query)) {
            if (error)
                *error = DbError::fromSql(query.lastError());
            p.statements.clear();
            return nullptr;
        }
        p.statements.push_back(std::move(query));
    }
    return &p.statements;
}

Db::ReadTogether::ReadTogether(std::initializer_list<QString> connections)
{
    for (const QString &name : connections) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        sqlite3 *h = handle(db);
        if (!h || !sqlite3_get_autocommit(h))
            continue;
        std::vector<QSqlQuery> *statements = readStatements().on(db);
        if (statements && runToEnd(statementOf(statements->at(kBegin))) == SQLITE_DONE)
            m_begun.append({name, generation(h)});
    }
    if (!m_begun.isEmpty())
        openReads().append(this);
}

Db::ReadTogether::~ReadTogether()
{
    end();
}

void Db::ReadTogether::end()
{
    if (m_begun.isEmpty())
        return;
    openReads().removeOne(this);
    for (const Begun &begun : std::exchange(m_begun, {})) {
        const QSqlDatabase db = QSqlDatabase::database(begun.connection, false);
        sqlite3 *h = handle(db);
        // Only the transaction begun here: the connection is the same open,
        // and still in it.
        if (!h || generation(h) != begun.generation || sqlite3_get_autocommit(h))
            continue;
        std::vector<QSqlQuery> *statements = readStatements().on(db);
        if (statements && runToEnd(statementOf(statements->at(kCommit))) == SQLITE_DONE)
            continue;
        // The commit failed: something wrote inside the read (nothing
        // should), and another copy still reads the file. It is rolled back
        // all the same: a connection left in a transaction would refuse
        // every later BEGIN, and hold the file until the program ends.
        // Whatever was written there was never committed, and no transaction
        // of the program's own counts on it any longer (one that took it for
        // its own, after SQLite had ended that one itself, finds it rolled
        // back at its commit).
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        if (Global::TransactionLevel(db) > 0)
            Global::ResetTransactionLevel(db);
    }
}

void Db::ReadTogether::endAll()
{
    while (!openReads().isEmpty())
        openReads().constLast()->end();
}

sqlite3_stmt *Db::statementOf(const QSqlQuery &query)
{
    const QVariant v = query.result() ? query.result()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(v.constData());
}

bool Db::isPreparedOn(const QSqlQuery &query, const QSqlDatabase &db)
{
    sqlite3_stmt *statement = statementOf(query);
    // A connection closed since has finalized its statements; one open
    // again has another generation.
    const quint64 now = generation(db);
    return statement && now != 0 && generation(sqlite3_db_handle(statement)) == now;
}

bool Db::exec(QSqlQuery &query, const QString &sql, const QVariantList &binds, DbError *error)
{
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &v : binds)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok && error)
        *error = DbError::fromSql(query.lastError());
    return ok;
}

bool Db::run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, DbError *error)
{
    QSqlQuery q(db);
    return exec(q, sql, binds, error);
}

bool Db::runChanging(const QSqlDatabase &db, const QString &sql, const QVariantList &binds, DbError *error,
                     const QString &nothingChanged)
{
    QSqlQuery q(db);
    if (!exec(q, sql, binds, error))
        return false;
    if (q.numRowsAffected() > 0)
        return true;
    if (error)
        *error = DbError::other(nothingChanged);
    return false;
}

std::optional<QVariant> Db::scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                                   DbError *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!exec(q, sql, binds, error))
        return std::nullopt;
    if (!q.next()) {
        // A read that breaks off is no "no row".
        if (q.lastError().isValid() && error)
            *error = DbError::fromSql(q.lastError());
        return std::nullopt;
    }
    return q.value(0);
}

std::optional<qint64> Db::nextVal(const QSqlDatabase &db, const QString &sequence, DbError *error)
{
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = LAST_VALUE + 1 WHERE SEQ_NAME = ? "
                                "RETURNING LAST_VALUE"),
              {sequence}, error))
        return std::nullopt;
    if (!q.next()) {
        if (error)
            *error = DbError::other(QStringLiteral("Sequence %1 does not exist").arg(sequence));
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

bool Db::registerFunctions(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(h, "val", 1, flags, nullptr, sqlVal, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, "to_number", 1, flags, nullptr, sqlToNumber, nullptr, nullptr, nullptr)
                  == SQLITE_OK
           && sqlite3_create_function_v2(h, "mid", 2, flags, nullptr, sqlMid, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, "mid", 3, flags, nullptr, sqlMid, nullptr, nullptr, nullptr) == SQLITE_OK;
}

double Db::val(const QString &text)
{
    bool found = false;
    return leadingNumber(text.toUtf8().constData(), &found);
}
