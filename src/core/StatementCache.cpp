#include "StatementCache.h"

#include "Db.h"

#include <QSqlError>

namespace {

std::shared_ptr<QSqlQuery> prepared(const QSqlDatabase &db, const QString &sql, DbError *error)
{
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        if (error)
            *error = DbError::fromSql(query->lastError());
        return nullptr;
    }
    return query;
}

} // namespace

std::shared_ptr<QSqlQuery> StatementCache::take(const QSqlDatabase &db, const QString &sql, DbError *error)
{
    const quint64 generation = Db::generation(db);
    // Not open on SQLite: nothing to keep; the driver says what is wrong.
    if (generation == 0)
        return prepared(db, sql, error);
    Key key{db.connectionName(), generation, sql};
    if (const auto known = m_kept.constFind(key); known != m_kept.cend()) {
        // Held by the cache alone: free to run. Held elsewhere too: its
        // holder may be reading its rows, so this caller gets one of its own.
        if (known->use_count() == 1)
            return *known;
        return prepared(db, sql, error);
    }
    std::shared_ptr<QSqlQuery> query = prepared(db, sql, error);
    if (!query)
        return nullptr;
    // Full: what nobody holds goes (statements of earlier opens among it);
    // a held statement lives on with its holder either way.
    if (m_kept.size() >= m_capacity)
        m_kept.removeIf([](decltype(m_kept)::iterator kept) { return kept.value().use_count() == 1; });
    if (m_kept.size() < m_capacity)
        m_kept.insert(std::move(key), query);
    return query;
}
