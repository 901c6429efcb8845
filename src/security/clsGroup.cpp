#include "clsGroup.h"

#include "Db.h"
#include "TransactionScope.h"

#include <QSqlQuery>
#include <QSqlRecord>

clsGroup::clsGroup(const QSqlDatabase &db)
    : AuditedRecord(db)
{
    describeRow(QStringLiteral("APPL_GROUP"), QStringLiteral("Group_ID"), QStringLiteral("group"),
                {QStringLiteral("Group_Name"), QStringLiteral("ActiveYN_flag"), QStringLiteral("CreatedId"),
                 QStringLiteral("CreatedDateTime"), QStringLiteral("UpdatedId"), QStringLiteral("UpdatedDateTime")});
}

void clsGroup::setGroup_ID(const QString &id)
{
    assignKey(m_groupId, id, [this] { ClearData(); }, [this](const QString &key) { GetData(key); });
}

void clsGroup::ClearData()
{
    m_groupName.clear();
    m_activeFlag = QStringLiteral("Y");
    clearAudit();
}

bool clsGroup::OpenRow(QSqlQuery &rows, const QString &id, const QString &name)
{
    if (!name.isEmpty())
        return openRows(rows, QStringLiteral("Select * from APPL_GROUP where Group_Name = ?"), {name});
    if (!id.isEmpty())
        return openRows(rows, QStringLiteral("Select * from APPL_GROUP where Group_ID = ?"), {id});
    return openRows(rows, QStringLiteral("Select * from APPL_GROUP order by Group_Name"), {});
}

void clsGroup::LoadFromRecordset(QSqlQuery &rows)
{
    if (!nextRow(rows)) {
        ClearData();
        m_row.foundNone();
        return;
    }
    auto text = [&rows](const char *column) { return rows.value(QLatin1String(column)).toString(); };
    m_groupName = text("Group_Name");
    m_groupId = text("Group_ID");
    m_activeFlag = text("ActiveYN_flag");
    loadAudit(rows);
    m_row.remember(rows.record());
}

void clsGroup::GetData(const QString &id)
{
    QSqlQuery rows;
    if (OpenRow(rows, id))
        LoadFromRecordset(rows);
}

bool clsGroup::SaveData(DbError *error)
{
    // Nothing to write; but a group read is still there as read.
    if (!m_isDirty)
        return saveUnchanged(m_groupId, error);
    if (saveRefused(QStringLiteral("group"), m_groupId, error))
        return false;
    const QVariant today = Global::SqlDate(QDate::currentDate());
    if (m_isNew) {
        if (!executeSave(QStringLiteral("Insert into APPL_GROUP ( Group_id,Group_Name,ActiveYN_flag,CreatedId,"
                                        "CreatedDateTime,UpdatedId,UpdatedDateTime) values (?,?,?,?,?,?,?)"),
                         {m_groupId, m_groupName, m_activeFlag, m_createdId, today, m_createdId, today}, error,
                         rowName(m_groupId)))
            return false;
        m_row.written({m_groupId}, {m_groupName, m_activeFlag, m_createdId, today, m_createdId, today});
        return true;
    }
    // UpdatedId is written back as it was loaded, and only while the row is
    // as it was read.
    if (!runOnReadRow(m_groupId,
                      QStringLiteral("Update APPL_GROUP  set Group_Name=?, ActiveYN_flag    = ?,  UpdatedId   =?, "
                                     " UpdatedDateTime=? where Group_ID=?"),
                      {m_groupName, m_activeFlag, m_updatedId, today, m_groupId}, false, error))
        return false;
    // What the row holds now: the name, the flag, the creation as read, the
    // update as written.
    if (m_row.holds()) {
        const QVariantList &read = m_row.values();
        m_row.written(m_row.identity(), {m_groupName, m_activeFlag, read.at(2), read.at(3), m_updatedId, today});
    }
    m_isDirty = false;
    return true;
}

QString clsGroup::FindId(const QString &name) const
{
    const auto id = Db::scalar(m_db, QStringLiteral("Select Group_ID from APPL_GROUP where group_Name = ?"), {name});
    return id ? id->toString() : QString();
}

bool clsGroup::Delete(const QString &id)
{
    TransactionScope transaction(m_db);
    if (!transaction.isActive()) {
        reportDeleteFailure(transaction.error());
        return false;
    }
    // The group the record read goes only while it is as it was read; the
    // look is made inside the transaction, which holds the write lock.
    if (id.compare(m_groupId, Qt::CaseInsensitive) == 0 && m_row.holds() && !m_loadFailed) {
        DbError failure;
        if (!m_row.isUnchanged(m_db, &failure))
            return failure.isError() ? refuse(failure, true, nullptr) : refuseStaleRow(m_groupId, true, nullptr);
    }
    // The users and the rights go with their group, or nothing goes: a
    // failure rolls all three back as the scope ends.
    for (const char *sql : {"Delete from Appl_User where GROUP_ID=?", "Delete from APPL_RIGHTS where GROUP_ID=?",
                            "Delete from APPL_GROUP where GROUP_ID=?"}) {
        if (!executeDelete(QString::fromLatin1(sql), {id}))
            return false;
    }
    if (!transaction.commit()) {
        reportDeleteFailure(transaction.error());
        return false;
    }
    // The record may still hold the deleted group: the next assignment of
    // any id, the deleted one included, reads again.
    m_groupId.clear();
    m_row.forget();
    return true;
}
