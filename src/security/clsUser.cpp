#include "clsUser.h"

#include "Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// The stored columns other than the key, in the order of heldColumns().
const char *const kColumns[] = {"Group_id",    "User_Name",     "User_Password", "Designation",
                                "Access_level", "LoginYNflag",   "Active_Date",   "ActiveYNflag",
                                "CreatedId",    "CreatedDateTime", "UpdatedId",   "UpdatedDateTime"};
constexpr int kColumnCount = int(std::size(kColumns));
// The columns a save writes as the record holds them; the audit columns
// after them are written by rule.
constexpr int kDataColumns = 8;
constexpr int kPassword = 2;
constexpr int kCreatedDateTime = 9;
constexpr int kUpdatedId = 10;
constexpr int kUpdatedDateTime = 11;

QStringList guardedColumns()
{
    QStringList columns;
    for (const char *column : kColumns)
        columns << QLatin1String(column);
    return columns;
}

} // namespace

clsUser::clsUser(const QSqlDatabase &db)
    : AuditedRecord(db)
{
    describeRow(QStringLiteral("APPL_USER"), QStringLiteral("User_ID"), QStringLiteral("user"), guardedColumns());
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

QVariantList clsUser::heldColumns() const
{
    return {m_groupId,       m_userName,  m_password,
            m_designation,   int(m_accessLevel), m_loginFlag,
            Global::SqlDate(m_activeDate), m_activeFlag, m_createdId,
            Global::SqlDate(m_createdDateTime), m_updatedId, Global::SqlDate(m_updatedDateTime)};
}

void clsUser::rememberRow(const QVariantList &stored)
{
    m_readFields = heldColumns();
    m_row.written(m_row.holds() ? m_row.identity() : QVariantList{m_userId}, stored);
}

void clsUser::LoadFromRecordset(QSqlQuery &rows)
{
    if (!nextRow(rows)) {
        ClearData();
        m_readFields.clear();
        m_row.foundNone();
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
    m_readFields = heldColumns();
    m_row.remember(rows.record());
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
    // Nothing to write; but a user read is still there as read, or nobody
    // may take the window's values for stored.
    if (!m_isDirty)
        return saveUnchanged(m_userId, error);
    if (saveRefused(QStringLiteral("user"), m_userId, error))
        return false;
    const QVariant today = Global::SqlDate(QDate::currentDate());
    if (m_isNew) {
        if (!executeSave(
                QStringLiteral("Insert into APPL_USER ( User_id,Group_id,User_Name,User_Password,Designation,Access_level,"
                               "LoginYNflag,Active_Date,ActiveYNflag,CreatedId,CreatedDateTime,UpdatedId,UpdatedDateTime) "
                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {m_userId, m_groupId, m_userName, m_password, m_designation, int(m_accessLevel), m_loginFlag,
                 Global::SqlDate(m_activeDate), m_activeFlag, m_createdId, today, m_createdId, today},
                error, rowName(m_userId)))
            return false;
        QVariantList stored = heldColumns();
        stored[kCreatedDateTime] = today;
        stored[kUpdatedId] = m_createdId;
        stored[kUpdatedDateTime] = today;
        rememberRow(stored);
        return true;
    }

    // The columns changed since the row was read, and the audit columns.
    const QVariantList held = heldColumns();
    QVariantList stored = m_row.holds() ? m_row.values() : held;
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < kDataColumns; ++i) {
        if (i < m_readFields.size() && held.at(i) == m_readFields.at(i))
            continue;
        sets << QLatin1String(kColumns[i]) + QStringLiteral("=?");
        binds << held.at(i);
        stored[i] = held.at(i);
    }
    sets << QStringLiteral("UpdatedId=?") << QStringLiteral("UpdatedDateTime=?");
    binds << m_updatedId << today;
    stored[kUpdatedId] = m_updatedId;
    stored[kUpdatedDateTime] = today;
    binds << m_userId;
    if (!runOnReadRow(m_userId,
                      QStringLiteral("Update APPL_USER  set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where User_ID=?"),
                      binds, false, error))
        return false;
    m_isDirty = false;
    rememberRow(stored);
    return true;
}

bool clsUser::SavePassword(DbError *error)
{
    if (saveRefused(QStringLiteral("user"), m_userId, error))
        return false;
    // Only while the row is as read: a password changed meanwhile in another
    // copy, or the user gone, is refused and nothing is written.
    const QVariant today = Global::SqlDate(QDate::currentDate());
    if (!runOnReadRow(m_userId,
                      QStringLiteral("Update APPL_USER  set User_Password=?,UpdatedId=?,UpdatedDateTime=? where User_ID=?"),
                      {m_password, gUserID, today, m_userId}, false, error))
        return false;
    m_isDirty = false;
    QVariantList stored = m_row.holds() ? m_row.values() : heldColumns();
    stored[kPassword] = m_password;
    stored[kUpdatedId] = gUserID;
    stored[kUpdatedDateTime] = today;
    m_updatedId = gUserID;
    m_updatedDateTime = QDate::currentDate();
    const QVariantList held = heldColumns();
    if (m_readFields.size() != kColumnCount)
        m_readFields = held;
    for (int i : {kPassword, kUpdatedId, kUpdatedDateTime})
        m_readFields[i] = held.at(i);
    m_row.written(m_row.holds() ? m_row.identity() : QVariantList{m_userId}, stored);
    return true;
}

QString clsUser::FindId(const QString &name) const
{
    const auto id = Db::scalar(m_db, QStringLiteral("Select User_ID from APPL_USER where User_Name = ?"), {name});
    return id ? id->toString() : QString();
}

bool clsUser::Delete(const QString &id)
{
    // The user the record read goes only while it is as it was read.
    if (id.compare(m_userId, Qt::CaseInsensitive) == 0 && m_row.holds() && !m_loadFailed) {
        if (!runOnReadRow(m_userId, QStringLiteral("Delete  from APPL_USER where  User_ID=?"), {id}, true, nullptr))
            return false;
    } else if (!executeDelete(QStringLiteral("Delete  from APPL_USER where  User_ID=?"), {id})) {
        return false;
    }
    m_userId.clear();
    m_row.forget();
    return true;
}
