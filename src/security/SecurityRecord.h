#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QString>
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

protected:
    explicit SecurityRecord(const QSqlDatabase &db);
    ~SecurityRecord() = default;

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
    bool executeSave(const QString &sql, const QVariantList &binds, DbError *error);
    // Runs a delete statement; a failure is shown as a refused deletion.
    bool executeDelete(const QString &sql, const QVariantList &binds);

    // The key assignment: an empty key clears the record (`clear`) and marks
    // it dirty, leaving IsNew as it was; another key, or the held one whose
    // row could not be read, is stored and its row read (`load`), after
    // which the record is unchanged; the held key reads nothing again
    // unless the row was found changed since it was read.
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
        if (id == key && !m_loadFailed && !m_readAgain)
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
    // Shows why a delete was refused.
    static void reportDeleteFailure(const DbError &failure);

    QSqlDatabase m_db;
    bool m_isNew = false;
    bool m_isDirty = false;
    // The held key's row could not be read (see openRows).
    bool m_loadFailed = false;
    // The held key's row is read again when the key is assigned again (the
    // row changed since it was read).
    bool m_readAgain = false;
    DbError m_loadError;
};
