#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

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

    QSqlDatabase m_db;
    bool m_isNew = false;
    bool m_isDirty = false;
};
