#pragma once

#include "DbError.h"
#include "RowAsRead.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// What the records of users, groups and menu entries share: the connection
// they work on, the flags IsNew and IsDirty, the change-marking of their
// fields, and how a statement of theirs runs and reports its failure.
class SecurityRecord
{
public:
    bool IsNew() const { return m_isNew; }
    bool IsDirty() const { return m_isDirty; }
    // Replaces the connection the record works on.
    void setDatabaseObj(const QSqlDatabase &db) { m_db = db; }
    QSqlDatabase DatabaseObj() const { return m_db; }
    // Whether the last read of the held key failed, and why: the fields are
    // then not that row's.
    bool ReadFailed() const { return m_loadFailed; }
    DbError ReadError() const { return m_loadError; }
    // While the result lives, the key assignments are loads the clerk asks
    // for: the key the record holds is read again too (see RowAsRead).
    [[nodiscard]] RowAsRead::OnPurpose readOnPurpose() { return RowAsRead::OnPurpose(m_row); }
    // A save or delete was refused since the row was read.
    bool refusedSinceRead() const { return m_row.refused(); }

protected:
    explicit SecurityRecord(const QSqlDatabase &db);
    ~SecurityRecord() = default;

    // The row of `keyColumn` in `table`, a `noun` ("user"), whose saves and
    // deletes compare `columns` with the row as read (m_row).
    void describeRow(const QString &table, const QString &keyColumn, const QString &noun, const QStringList &columns);
    // How a refusal names the row of `key` ("The user RAVI").
    QString rowName(const QString &key) const;

    // Stores the value and marks the record dirty, only when it changes.
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        m_isDirty = true;
    }

    // Runs a save statement. On failure the record stays as it was (new and
    // dirty) and the error goes to `error` when given, else to the user.
    // The insert of a new record whose key another copy of the program
    // stored meanwhile is refused as DbError::storedMeanwhile of `row`
    // ("The user RAVI").
    bool executeSave(const QString &sql, const QVariantList &binds, DbError *error, const QString &row = QString());
    // Tells a failure: to `error` when given, else to the user.
    static void tell(const DbError &failure, DbError *error);
    // Runs a delete statement; a failure is shown as a refused deletion.
    bool executeDelete(const QString &sql, const QVariantList &binds);

    // The key assignment: an empty key clears the record (`clear`) and marks
    // it dirty, leaving IsNew as it was; another key, or the held one whose
    // row could not be read, is stored and its row read (`load`), after
    // which the record is unchanged; the held key reads nothing again
    // unless the clerk asks for it (readOnPurpose).
    template<typename Clear, typename Load>
    void assignKey(QString &key, const QString &id, Clear clear, Load load)
    {
        if (id.isEmpty()) {
            key.clear();
            clear();
            m_loadFailed = false;
            m_isDirty = true;
            return;
        }
        if (id == key && !m_loadFailed && !m_row.readsHeldKeyAgain())
            return;
        key = id;
        load(id);
        m_isDirty = false;
    }
    // Runs the query of a load. A failure is kept: the fields are then not
    // the row's, and saveRefused() keeps them from being written over it.
    bool openRows(QSqlQuery &rows, const QString &sql, const QVariantList &binds);
    // The first step of copying a row in: false, with the record new, when
    // there is no row.
    bool nextRow(QSqlQuery &rows);
    // Whether a save must not run because the row of `key` could not be
    // read; the reason goes to `error` when given, else to the user.
    bool saveRefused(const QString &what, const QString &key, DbError *error) const;
    // Runs the UPDATE or DELETE `sql` (which ends in its WHERE condition) of
    // the row of `key`, only while the row read (m_row) is as read. False
    // when it fails, told (a delete's to the user, a save's to `error` when
    // given, else to the user), or when it met no row: then refused as
    // changed or gone meanwhile, until the row is read again.
    bool runOnReadRow(const QString &key, const QString &sql, QVariantList binds, bool deleting, DbError *error);
    // The refusal of a save or delete of the row of `key` read (see above).
    bool refuseStaleRow(const QString &key, bool deleting, DbError *error);
    // A save with nothing to write: false, refused as above when the row
    // read is no longer there as read.
    bool saveUnchanged(const QString &key, DbError *error);
    // Shows why a delete was refused.
    static void reportDeleteFailure(const DbError &failure);
    // Tells a refused save or delete (see refuseStaleRow); false.
    bool refuse(const DbError &refused, bool deleting, DbError *error);

    QSqlDatabase m_db;
    bool m_isNew = false;
    bool m_isDirty = false;
    // The held key's row could not be read (see openRows).
    bool m_loadFailed = false;
    DbError m_loadError;
    // The row read, or written last (see describeRow).
    RowAsRead m_row;
    QString m_keyColumn;
    QString m_noun;
};
