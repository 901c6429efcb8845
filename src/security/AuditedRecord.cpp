#include "AuditedRecord.h"

#include "Global.h"

#include <QSqlQuery>

void AuditedRecord::clearAudit()
{
    m_createdDateTime = QDate();
    m_updatedDateTime = QDate();
    m_createdId = gUserID;
    m_updatedId = gUserID;
}

void AuditedRecord::loadAudit(const QSqlQuery &rows)
{
    m_createdId = rows.value(QStringLiteral("CreatedId")).toString();
    m_updatedId = rows.value(QStringLiteral("UpdatedId")).toString();
    m_createdDateTime = Global::DateFromSql(rows.value(QStringLiteral("CreatedDateTime")));
    m_updatedDateTime = Global::DateFromSql(rows.value(QStringLiteral("UpdatedDateTime")));
}
