#include "clsUser.h"

#include "Db.h"

#include <QSqlQuery>

clsUser::clsUser(const QSqlDatabase &db)
    : SecurityRecord(db)
{
}

void clsUser::setUser_ID(const QString &id)
{
    if (id.isEmpty()) {
        m_userId.clear();
        ClearData();
        m_loadFailed = false;
        m_isDirty = true;
        return;
    }
    // The same key is not read again, unless reading it failed.
    if (id == m_userId && !m_loadFailed)
        return;
    m_userId = id;
    GetData(id);
    m_isDirty = false;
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
    m_createdDateTime = QDate();
    m_updatedDateTime = QDate();
    m_createdId = gUserID;
    m_updatedId = gUserID;
}

bool clsUser::OpenRow(QSqlQuery &rows, const QString &id, const QString &name, DbError *error) const
{
    rows = QSqlQuery(m_db);
    rows.setForwardOnly(true);
    if (!name.isEmpty())
        return Db::exec(rows, QStringLiteral("Select * from APPL_USER where User_Name = ?"), {name}, error);
    if (!id.isEmpty())
        return Db::exec(rows, QStringLiteral("Select * from APPL_USER where User_ID=?"), {id}, error);
    return Db::exec(rows, QStringLiteral("Select * from APPL_USER order by User_Name"), {}, error);
}

void clsUser::LoadFromRecordset(QSqlQuery &rows)
{
    m_isDirty = false;
    if (!rows.next()) {
        m_isNew = true;
        ClearData();
        return;
    }
    m_isNew = false;
    auto text = [&rows](const char *column) { return rows.value(QLatin1String(column)).toString(); };
    m_userId = text("User_ID");
    m_password = text("User_password");
    m_userName = text("User_Name");
    m_groupId = text("Group_ID");
    m_activeFlag = text("ActiveYNflag");
    m_loginFlag = text("LoginYNflag");
    m_activeDate = Global::DateFromSql(rows.value(QStringLiteral("Active_Date")));
    m_accessLevel = static_cast<qint16>(rows.value(QStringLiteral("Access_Level")).toInt());
    m_createdId = text("CreatedId");
    m_updatedId = text("UpdatedId");
    m_createdDateTime = Global::DateFromSql(rows.value(QStringLiteral("CreatedDateTime")));
    m_updatedDateTime = Global::DateFromSql(rows.value(QStringLiteral("UpdatedDateTime")));
}

void clsUser::GetData(const QString &id)
{
    QSqlQuery rows;
    // A failing read leaves the fields as they were; SaveData then refuses to
    // write them over the row it could not read.
    m_loadFailed = !OpenRow(rows, id, QString(), &m_loadError);
    if (!m_loadFailed)
        LoadFromRecordset(rows);
}

bool clsUser::SaveData(DbError *error)
{
    if (!m_isDirty)
        return false;
    if (m_loadFailed) {
        const DbError unread = DbError::other(
            QStringLiteral("The user %1 could not be read, so it is not saved: %2").arg(m_userId, m_loadError.description),
            m_loadError.number);
        if (error)
            *error = unread;
        else
            unread.report();
        return false;
    }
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
