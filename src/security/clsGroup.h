#pragma once

#include "Global.h"
#include "AuditedRecord.h"

#include <QDate>
#include <QString>

class QSqlQuery;

// One row of the group table APPL_GROUP. Assigning a new key loads the row.
// A group is the unit that menu rights are granted to and that every user
// belongs to.
class clsGroup : public AuditedRecord
{
public:
    explicit clsGroup(const QSqlDatabase &db = gConnMain());

    QString Group_Name() const { return m_groupName; }
    void setGroup_Name(const QString &v) { assign(m_groupName, v); }
    QString Group_ID() const { return m_groupId; }
    void setGroup_ID(const QString &id);
    QString ActiveYNflag() const { return m_activeFlag; }
    void setActiveYNflag(const QString &v) { assign(m_activeFlag, v); }

    // Inserts (new group) or updates the row, only while it is as it was
    // read; false, failures and refusals as in clsUser::SaveData.
    bool SaveData(DbError *error = nullptr);
    void GetData(const QString &id);
    // The id of the first group with that name; empty when there is none.
    QString FindId(const QString &name) const;
    // Deletes the group with its users and its menu rights, all or nothing;
    // the group the record read goes only while it is as it was read.
    // On success the next assignment of any id reads again.
    bool Delete(const QString &id);

private:
    void ClearData();
    bool OpenRow(QSqlQuery &rows, const QString &id, const QString &name = QString());
    void LoadFromRecordset(QSqlQuery &rows);

    QString m_groupName;
    QString m_groupId;
    QString m_activeFlag;
};
