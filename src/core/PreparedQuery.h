#pragma once

#include "Db.h"
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

// A statement that a record class runs often (a lookup for every office
// shown, say), prepared once per connection and run again with new values.
// The caller holds the run statement while it reads the rows and then calls
// finish(), so that no read stays open. A connection opened anew, or a
// failed run, prepares it again; a statement still held lives on with its
// holder, and a run asked for meanwhile gets a statement of its own, so that
// no run resets the rows another caller is reading.
class PreparedQuery
{
public:
    explicit PreparedQuery(QString sql) : m_sql(std::move(sql)) {}

    // Runs the statement on `db` with `binds`; the query stands before its
    // first row. Nothing when it fails (then `error` says why).
    std::shared_ptr<QSqlQuery> run(const QSqlDatabase &db, const QVariantList &binds, DbError *error = nullptr)
    {
        const bool current = m_query && m_connection.matches(db);
        std::shared_ptr<QSqlQuery> query;
        if (current && m_query.use_count() == 1) {
            query = m_query;
        } else {
            query = std::make_shared<QSqlQuery>(db);
            query->setForwardOnly(true);
            if (!query->prepare(m_sql))
                return fail(query, error);
            // The kept one is of an earlier open (or none): this one is kept
            // instead. One still held keeps its place.
            if (!current) {
                m_query = query;
                m_connection.renew(db);
            }
        }
        for (int i = 0; i < binds.size(); ++i)
            query->bindValue(i, binds.at(i));
        if (!query->exec())
            return fail(query, error);
        return query;
    }

private:
    std::shared_ptr<QSqlQuery> fail(const std::shared_ptr<QSqlQuery> &query, DbError *error)
    {
        if (error)
            *error = DbError::fromSql(query->lastError());
        if (query == m_query)
            m_query.reset();
        return nullptr;
    }

    QString m_sql;
    Db::ConnectionMark m_connection;
    std::shared_ptr<QSqlQuery> m_query;
};
