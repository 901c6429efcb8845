#include "SecurityRecord.h"

#include "Db.h"
#include "Prompt.h"

#include <QSqlQuery>

SecurityRecord::SecurityRecord(const QSqlDatabase &db)
    : m_db(db)
{
}

bool SecurityRecord::executeSave(const QString &sql, const QVariantList &binds, DbError *error)
{
    DbError failure;
    if (!Db::run(m_db, sql, binds, &failure)) {
        if (error)
            *error = failure;
        else
            failure.report();
        return false;
    }
    m_isNew = false;
    m_isDirty = false;
    return true;
}

bool SecurityRecord::executeDelete(const QString &sql, const QVariantList &binds)
{
    DbError failure;
    if (Db::run(m_db, sql, binds, &failure))
        return true;
    reportDeleteFailure(failure);
    return false;
}

void SecurityRecord::reportDeleteFailure(const DbError &failure)
{
    if (failure.isRelatedRecords())
        Prompt::show(QStringLiteral("Cannot Delete the record because related records Exists!"),
                     QStringLiteral("Deletion Error"), Prompt::Icon::Critical);
    else
        Prompt::show(QStringLiteral("Error Number & Description") + failure.displayNumber() + failure.description);
}

bool SecurityRecord::openRows(QSqlQuery &rows, const QString &sql, const QVariantList &binds)
{
    rows = QSqlQuery(m_db);
    rows.setForwardOnly(true);
    m_loadFailed = !Db::exec(rows, sql, binds, &m_loadError);
    if (!m_loadFailed)
        m_readAgain = false;
    return !m_loadFailed;
}

bool SecurityRecord::nextRow(QSqlQuery &rows)
{
    m_isDirty = false;
    m_isNew = !rows.next();
    return !m_isNew;
}

bool SecurityRecord::saveRefused(const QString &what, const QString &key, DbError *error) const
{
    if (!m_loadFailed)
        return false;
    const DbError unread = DbError::other(
        QStringLiteral("The %1 %2 could not be read, so it is not saved: %3").arg(what, key, m_loadError.description),
        m_loadError.number);
    if (error)
        *error = unread;
    else
        unread.report();
    return true;
}
