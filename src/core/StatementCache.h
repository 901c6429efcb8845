#pragma once

#include "DbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// Statements prepared once on a connection and run again by the calls that
// follow, up to a bounded number of them.
//
// A statement is handed out as a shared owner: it stays prepared for as long
// as its holder keeps it, whatever the cache drops meanwhile. While it is
// held nobody else is handed it (a second caller of the same text gets a
// statement of its own, not kept), so no run is reset under its reader.
// Statements are known by the connection's name and the generation of its
// open (Db::generation), never by an address: a connection closed and opened
// again prepares its statements anew.
class StatementCache
{
public:
    explicit StatementCache(int capacity)
        : m_capacity(capacity)
    {
    }

    // A statement of `sql` prepared on `db` as it is open now; nothing when
    // it cannot be prepared (then `error` says why).
    std::shared_ptr<QSqlQuery> take(const QSqlDatabase &db, const QString &sql, DbError *error = nullptr);

    // How many statements are kept now; never more than the capacity.
    int size() const { return int(m_kept.size()); }
    int capacity() const { return m_capacity; }

private:
    struct Key {
        QString connection;
        quint64 generation = 0;
        QString sql;
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.connection, key.generation, key.sql);
    }

    int m_capacity;
    QHash<Key, std::shared_ptr<QSqlQuery>> m_kept;
};
