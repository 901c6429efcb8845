#pragma once

#include "Global.h"
#include "AuditedRecord.h"

#include <QDate>
#include <QString>

class QSqlQuery;

// One row of the user table APPL_USER. Assigning a new key loads the row;
// the password is held only as its salted hash.
class clsUser : public AuditedRecord
{
public:
    explicit clsUser(const QSqlDatabase &db = gConnMain());

    QString User_ID() const { return m_userId; }
    void setUser_ID(const QString &id);

    QString Group_ID() const { return m_groupId; }
    void setGroup_ID(const QString &v) { assign(m_groupId, v); }
    QString User_Name() const { return m_userName; }
    void setUser_Name(const QString &v) { assign(m_userName, v); }
    // Takes the plain password; keeps and returns only its hash.
    QString User_password() const { return m_password; }
    void setUser_password(const QString &plain);
    // Whether a typed password is the user's: an empty stored password takes
    // only the empty text.
    bool CheckPassword(const QString &plain) const;
    QString User_Department() const { return m_department; }
    void setUser_Department(const QString &v) { assign(m_department, v); }
    qint16 Access_Level() const { return m_accessLevel; }
    void setAccess_Level(qint16 v) { assign(m_accessLevel, v); }
    QString Group_Name() const { return m_groupName; }
    QString ActiveYNflag() const { return m_activeFlag; }
    void setActiveYNflag(const QString &v) { assign(m_activeFlag, v); }
    QString LoginYNflag() const { return m_loginFlag; }
    void setLoginYNflag(const QString &v) { assign(m_loginFlag, v); }
    QDate ActiveDateTime() const { return m_activeDate; }
    void setActiveDateTime(const QDate &v) { assign(m_activeDate, v); }

    // Inserts (new record) or updates the row. False when nothing was dirty,
    // when the row of the key could not be read, or when the statement failed;
    // a failed save keeps the record new and dirty and reports the error, to
    // `error` when given, else to the user. An update writes only the columns
    // changed since the row was read (with the audit columns), and only while
    // the row still holds what was read: a row changed meanwhile (another
    // window, another copy of the program) is refused with a message, the
    // table as it was, and the row is read again when its key is assigned
    // again. A save with nothing to write checks the same and refuses alike;
    // an insert of an id another copy stored meanwhile is refused
    // ("The user X was stored by someone else meanwhile; ...").
    bool SaveData(DbError *error = nullptr);
    // Writes the password alone, with the audit columns (the logged-in user,
    // today): a change of password never writes back the group, the flags or
    // the name as they were read. Like SaveData, only while the row still
    // holds what was read: a row changed or gone meanwhile is refused with
    // the same message, nothing written. False, told as SaveData tells, on a
    // refusal or a failed statement.
    bool SavePassword(DbError *error = nullptr);
    void GetData(const QString &id);
    // The id of the first user with that name; empty when there is none.
    QString FindId(const QString &name) const;
    // Deletes the row of that id; on success the key becomes empty. The row
    // the record read goes only while it is as it was read; otherwise the
    // refusal is shown and nothing is deleted.
    bool Delete(const QString &id);

private:
    // The stored columns, other than the key, as the record holds them, in
    // the order of the table's statements.
    QVariantList heldColumns() const;
    // Keeps the columns as now stored, after a load or a save: `stored` as
    // the database gave or took them.
    void rememberRow(const QVariantList &stored);
    void ClearData();
    bool OpenRow(QSqlQuery &rows, const QString &id, const QString &name = QString());
    void LoadFromRecordset(QSqlQuery &rows);

    QString m_userId;
    QString m_groupId;
    QString m_userName;
    QString m_password;
    QString m_department;
    QString m_designation;
    qint16 m_accessLevel = 0;
    QString m_groupName;
    QString m_activeFlag;
    QString m_loginFlag;
    QDate m_activeDate;
    // The row as read or last saved: the values the fields then held (to
    // tell which ones changed), and the database's own values (which the row
    // must still hold when it is written or deleted).
    QVariantList m_readFields;
};
