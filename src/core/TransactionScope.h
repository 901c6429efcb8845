#pragma once

#include "DbError.h"

#include <QSqlDatabase>

// One nested transaction on a connection: begun on construction, rolled back
// on destruction unless commit() succeeded.
class TransactionScope
{
public:
    explicit TransactionScope(QSqlDatabase db);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    bool isActive() const { return m_active; }
    const DbError &error() const { return m_error; }
    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    DbError m_error;
    bool m_active = false;
};
