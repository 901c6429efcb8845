#include "SecurityRecord.h"

#include "Db.h"
#include "Prompt.h"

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
    if (failure.isRelatedRecords())
        Prompt::show(QStringLiteral("Cannot Delete the record because related records Exists!"),
                     QStringLiteral("Deletion Error"), Prompt::Icon::Critical);
    else
        Prompt::show(QStringLiteral("Error Number & Description") + failure.displayNumber() + failure.description);
    return false;
}
