#include "TransactionScope.h"

#include "Global.h"

TransactionScope::TransactionScope(QSqlDatabase db) : m_db(std::move(db))
{
    m_active = Global::BeginTransaction(m_db, &m_error);
}

TransactionScope::~TransactionScope()
{
    if (m_active)
        rollback();
}

bool TransactionScope::commit()
{
    if (!m_active)
        return false;
    if (!Global::CommitTransaction(m_db, &m_error)) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void TransactionScope::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    Global::RollbackTransaction(m_db);
}
