#include "clsUser.h"

#include "Db.h"

#include <QSqlQuery>

clsUser::clsUser(const QSqlDatabase &db)
    : AuditedRecord(db)
{
}

void clsUser::setUser_ID(const QString &id)
{
    assignKey(m_userId, id, [this] { ClearData(); }, [this](const QString &key) { GetData(key); });
}

void clsUser::setUser_password(const QString &plain)
{
    if (CheckPassword(plain))
        return;
    QString stored;
    if (!plain.isEmpty()) {
        stored = Global::HashPassword(plain);
        if (stored.isEmpty()) {
            qWarning("The password could not be hashed; it is left unchanged.");
            return;
        }
    }
    m_password = stored;
    m_isDirty = true;
}

bool clsUser::CheckPassword(const QString &plain) const
{
    if (m_password.trimmed().isEmpty())
        return plain.isEmpty();
    return Global::VerifyPassword(plain, m_password);
}

void clsUser::ClearData()
{
    m_userName.clear();
    m_password.clear();
    m_groupId.clear();
    m_department.clear();
    m_designation.clear();
    m_loginFlag.clear();
    m_groupName.clear();
    m_accessLevel = 0;
    m_activeFlag = QStringLiteral("Y");
    m_activeDate = QDate();
    clearAudit();
}

bool clsUser::OpenRow(QSqlQuery &rows, const QString &id, const QString &name)
{
    if (!name.isEmpty())
        return openRows(rows, QStringLiteral("Select * from APPL_USER where User_Name = ?"), {name});
    if (!id.isEmpty())
        return openRows(rows, QStringLiteral("Select * from APPL_USER where User_ID=?"), {id});
    return openRows(rows, QStringLiteral("Select * from APPL_USER order by User_Name"), {});
}

void clsUser::LoadFromRecordset(QSqlQuery &rows)
{
    if (!nextRow(rows)) {
        ClearData();
        return;
    }
    auto text = [&rows](const char *column) { return rows.value(QLatin1String(column)).toString(); };
    m_userId = text("User_ID");
    m_password = text("User_password");
    m_userName = text("User_Name");
    m_groupId = text("Group_ID");
    m_activeFlag = text("ActiveYNflag");
    m_loginFlag = text("LoginYNflag");
    m_activeDate = Global::DateFromSql(rows.value(QStringLiteral("Active_Date")));
    m_accessLevel = static_cast<qint16>(rows.value(QStringLiteral("Access_Level")).toInt());
    loadAudit(rows);
}

void clsUser::GetData(const QString &id)
{
    QSqlQuery rows;
    // A failing read leaves the fields as they were; SaveData then refuses to
    // write them over the row it could not read.
    if (OpenRow(rows, id))
        LoadFromRecordset(rows);
}

bool clsUser::SaveData(DbError *error)
{
    if (!m_isDirty)
        return false;
    if (saveRefused(QStringLiteral("user"), m_userId, error))
        return false;
    const QVariant today = Global::SqlDate(QDate::currentDate());
    if (m_isNew) {
        return executeSave(
            QStringLiteral("Insert into APPL_USER ( User_id,Group_id,User_Name,User_Password,Designation,Access_level,"
                           "LoginYNflag,Active_Date,ActiveYNflag,CreatedId,CreatedDateTime,UpdatedId,UpdatedDateTime) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {m_userId, m_groupId, m_userName, m_password, m_designation, int(m_accessLevel), m_loginFlag,
             Global::SqlDate(m_activeDate), m_activeFlag, m_createdId, today, m_createdId, today},
            error);
    }
    return executeSave(
        QStringLiteral("Update APPL_USER  set Group_id=?,User_Name=?,User_Password=?,Designation=?,Access_level=?,"
                       "LoginYNflag=?,Active_Date=?,ActiveYNflag=?,UpdatedId=?,UpdatedDateTime=? where User_ID=?"),
        {m_groupId, m_userName, m_password, m_designation, int(m_accessLevel), m_loginFlag, Global::SqlDate(m_activeDate),
         m_activeFlag, m_updatedId, today, m_userId},
        error);
}

QString clsUser::FindId(const QString &name) const
{
    const auto id = Db::scalar(m_db, QStringLiteral("Select User_ID from APPL_USER where User_Name = ?"), {name});
    return id ? id->toString() : QString();
}

bool clsUser::Delete(const QString &id)
{
    if (!executeDelete(QStringLiteral("Delete  from APPL_USER where  User_ID=?"), {id}))
        return false;
    m_userId.clear();
    return true;
}
