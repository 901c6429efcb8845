#pragma once

#include "Db.h"
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

// A statement that a record class runs often (a lookup for every office
// shown, say), prepared once per connection and run again with new values.
// The caller reads the rows and then calls finish(), so that no read stays
// open. A connection opened anew, or a failed run, prepares it again.
class PreparedQuery
{
public:
    explicit PreparedQuery(QString sql) : m_sql(std::move(sql)) {}

    // Runs the statement on `db` with `binds`; the query stands before its
    // first row. Nothing when it fails (then `error` says why).
    QSqlQuery *run(const QSqlDatabase &db, const QVariantList &binds, DbError *error = nullptr)
    {
        if (!m_query || !m_connection.matches(db)) {
            m_query.emplace(db);
            m_query->setForwardOnly(true);
            m_connection.renew(db);
            if (!m_query->prepare(m_sql))
                return fail(error);
        }
        for (int i = 0; i < binds.size(); ++i)
            m_query->bindValue(i, binds.at(i));
        if (!m_query->exec())
            return fail(error);
        return &*m_query;
    }

private:
    QSqlQuery *fail(DbError *error)
    {
        if (error)
            *error = DbError::fromSql(m_query->lastError());
        m_query.reset();
        return nullptr;
    }

    QString m_sql;
    Db::ConnectionMark m_connection;
    std::optional<QSqlQuery> m_query;
};
