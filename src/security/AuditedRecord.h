#pragma once

#include "SecurityRecord.h"

#include <QDate>
#include <QString>

class QSqlQuery;

// A record of a table with the audit columns: who created and last updated
// the row, and on which day.
class AuditedRecord : public SecurityRecord
{
public:
    QString UpdatedId() const { return m_updatedId; }
    void setUpdatedId(const QString &v) { assign(m_updatedId, v); }
    QString CreatedId() const { return m_createdId; }
    void setCreatedId(const QString &v) { assign(m_createdId, v); }
    QDate UpdatedDateTime() const { return m_updatedDateTime; }
    void setUpdatedDateTime(const QDate &v) { assign(m_updatedDateTime, v); }
    QDate CreatedDateTime() const { return m_createdDateTime; }
    void setCreatedDateTime(const QDate &v) { assign(m_createdDateTime, v); }

protected:
    using SecurityRecord::SecurityRecord;

    // A record cleared for new input is created and updated by the
    // logged-in user, on no day yet.
    void clearAudit();
    // Copies the audit columns of the row the query stands on.
    void loadAudit(const QSqlQuery &rows);

    QString m_updatedId;
    QString m_createdId;
    QDate m_updatedDateTime;
    QDate m_createdDateTime;
};
