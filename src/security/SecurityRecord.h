#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// The row a record read of its table (or wrote last), as the database held
// it: a save or delete of the row goes through only while the row still
// holds these values, never over what another window or copy of the
// program wrote meanwhile.
class RowGuard
{
public:
    // The row of `keyColumn` in `table`, a `noun` ("user"); `columns` are
    // the ones compared.
    RowGuard(QString table, QString keyColumn, QString noun, QStringList columns);

    // Keeps the columns of the row the query stands on.
    void remember(const QSqlQuery &rows);
    // Keeps the values a save wrote (in the order of the columns).
    void remember(const QVariantList &values) { m_values = values; }
    void forget() { m_values.clear(); }
    // Whether a row is kept.
    bool holds() const { return m_values.size() == m_columns.size(); }
    const QVariantList &values() const { return m_values; }
    // " AND c1 IS ? AND ..." with its values added to `binds`; the empty
    // text when no row is kept.
    QString condition(QVariantList &binds) const;
    // How a refusal names the row of `key` ("The user RAVI").
    QString rowName(const QString &key) const;
    // Nothing when the row of `key` is still there as kept (or none is
    // kept); else the refusal of a save (or, with `deleting`, a delete) that
    // finds it changed or gone, or the failure of the look.
    DbError check(const QSqlDatabase &db, const QString &key, bool deleting) const;
    // The refusal of a save or delete of the row of `key` that met no row.
    DbError refusal(const QSqlDatabase &db, const QString &key, bool deleting) const;

private:
    QString m_table;
    QString m_keyColumn;
    QString m_noun;
    QStringList m_columns;
    QVariantList m_values;
};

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
    // Runs the UPDATE or DELETE `sql` (which ends in its WHERE condition) of
    // the row of `key` that `guard` kept, only while that row is as kept.
    // False when it fails, told (a delete's to the user, a save's to `error`
    // when given, else to the user), or when it met no row: then refused as
    // changed or gone meanwhile, and the key is read again when it is
    // assigned again, and never before.
    bool runOnReadRow(const RowGuard &guard, const QString &key, const QString &sql, QVariantList binds,
                      bool deleting, DbError *error);
    // The refusal of a save or delete of the row `guard` kept (see above).
    bool refuseStaleRow(const RowGuard &guard, const QString &key, bool deleting, DbError *error);
    // A save with nothing to write: false, refused as above when the row
    // `guard` kept is no longer there as kept.
    bool saveUnchanged(const RowGuard &guard, const QString &key, DbError *error);
    // Shows why a delete was refused.
    static void reportDeleteFailure(const DbError &failure);
    // Tells a refused save or delete (see refuseStaleRow); false.
    bool refuse(const DbError &refused, bool deleting, DbError *error);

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
