#pragma once

#include "DbError.h"
#include "MasterTableSpec.h"
#include "PreparedQuery.h"
#include "RowAsRead.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlQuery;
class QSqlRecord;

// One-line column properties of a record class: NAME() and setNAME(value),
// reading and writing the member of the column NAME.
#define MASTER_TEXT_PROPERTY(NAME) \
    QString NAME() const { return text(QStringLiteral(#NAME)); } \
    void set##NAME(const QString &v) { setText(QStringLiteral(#NAME), v); }
#define MASTER_INT_PROPERTY(NAME) \
    int NAME() const { return number(QStringLiteral(#NAME)); } \
    void set##NAME(int v) { setNumber(QStringLiteral(#NAME), v); }
#define MASTER_DATE_PROPERTY(NAME) \
    QDate NAME() const { return date(QStringLiteral(#NAME)); } \
    void set##NAME(const QDate &v) { setDate(QStringLiteral(#NAME), v); }

// The record-class template of the reference masters. An instance holds one
// row of its table (one version of one code for a versioned master) and is a
// one-row cache: assigning the key it already holds does not read again.
//
// How a class uses it: pass a static MasterTableSpec (MasterTableSpec.h) to
// the constructor and write the typed properties as one-line forwards:
//
//     MASTER_TEXT_PROPERTY(ST_NAME)   // ST_NAME() and setST_NAME(), on the member of ST_NAME
//     MASTER_DATE_PROPERTY(START_DATE)
//     QString ST_CD() const { return keyText(); }
//     void setST_CD(const QString &v) { setKeyText(v); }
//
// Rules the template keeps for every class:
// - key assignment: the empty key (0 for a numeric key) clears the members and
//   marks the record dirty, leaving IsNew; another key loads its row and marks
//   it clean (new when no row); the same key does nothing, unless its row
//   could not be read or is gone, or the load is one the clerk asks for
//   (readOnPurpose), which always shows the row as stored (see RowAsRead);
// - any other property marks the record dirty only when its value changes;
// - SaveData runs every statement of the save in one transaction on the
//   record's own connection. A failure rolls all of it back, is reported, and
//   leaves IsNew and IsDirty as they were, so the save can be repeated;
// - a save or delete of a row the record read (or wrote last) changes
//   nothing unless that row still holds what the record read or wrote: a
//   row another window or copy of the program changed or removed meanwhile
//   refuses it with DbError::kChangedMeanwhile ("... has been changed by
//   someone else since it was read; ..."). The statement itself compares
//   (RowAsRead); a save with nothing to write makes one look, so that
//   nobody takes a row gone meanwhile for saved; a refused save or delete
//   leaves the row compared against as it was, so that the next try is
//   refused too until the row is read again;
// - a new record is inserted, never written over a row: when another copy
//   stored its code meanwhile, the save is refused with
//   DbError::storedMeanwhile ("... was stored by someone else meanwhile;
//   nothing was saved.");
// - a duplicate key (0x80040E14) is retried at most once, as spec().retry
//   says, and never inside a caller's transaction; the retry's result is the
//   result of the save;
// - code proposals never hand out a code in use, and refuse (empty text) a
//   code wider than the code's width;
// - all values travel as bound parameters.
class MasterRecord
{
public:
    explicit MasterRecord(const MasterTableSpec &spec);
    virtual ~MasterRecord();
    MasterRecord(const MasterRecord &) = delete;
    MasterRecord &operator=(const MasterRecord &) = delete;

    const MasterTableSpec &spec() const { return m_spec; }

    // Replaces the connection the record works on.
    void setDatabaseObj(const QSqlDatabase &db) { m_db = db; }
    QSqlDatabase database() const { return m_db; }

    bool IsNew() const { return m_isNew; }
    bool IsDirty() const { return m_isDirty; }

    QString CreatedId() const;
    void setCreatedId(const QString &value);
    QString UpdatedId() const;
    void setUpdatedId(const QString &value);
    QDate CreatedDateTime() const;
    void setCreatedDateTime(const QDate &value);
    QDate UpdatedDateTime() const;
    void setUpdatedDateTime(const QDate &value);

    // Loads the row of `code` (a text or a number, as the key). A failed read
    // leaves the members as they were; IsDirty becomes false either way.
    void GetData(const QVariant &code);
    // Takes `code` as the key of a new record without reading the table, as
    // assigning a key that has no row does: for a writer that knows the table
    // holds no row of it (the migration, which empties the table in its own
    // transaction and starts each code it has not written yet this way).
    void StartNew(const QVariant &code);
    // Writes the record when it is dirty, or new with its key given; true
    // when everything was written. With nothing to write the result is false,
    // and lastError() is empty unless the row read is no longer there as read
    // (the refusal has then been reported).
    virtual bool SaveData();
    // Deletes the row (or versions) of the current key; true on success.
    // Asks first where spec().confirmDelete says so.
    bool Delete() { return deleteRecord(m_spec.confirmDelete); }
    // Deletes as Delete does, without its question: for a window that has
    // asked the clerk already.
    bool DeleteAsked() { return deleteRecord(false); }
    // The next free code as text in the code's width; empty on failure.
    QString GetnextId();

    QString GetFirstCode();
    QString GetLastCode();
    QString GetNextCode(const QString &code);
    QString GetPreviousCode(const QString &code);

    // Versioned masters: the version number of the loaded row (0 when none).
    int versionNumber() const { return m_version; }

    // While the result lives, the key assignments are loads the clerk asks
    // for: the key the record holds is read again too.
    [[nodiscard]] RowAsRead::OnPurpose readOnPurpose() { return RowAsRead::OnPurpose(m_row); }
    // A save or delete was refused since the row was read.
    bool refusedSinceRead() const { return m_row.refused(); }
    // The failure of the last save or delete (empty after a success).
    const DbError &lastError() const { return m_lastError; }
    // The last read of the record's row failed: it holds no row's values,
    // looks like a record of a code not found (IsNew), and refuses to save
    // until a read succeeds. loadError() says why.
    bool loadFailed() const { return m_loadError.isError(); }
    const DbError &loadError() const { return m_loadError; }

protected:
    // --- member access for the typed properties ---
    QString text(const QString &column) const { return m_values.value(column).toString(); }
    int number(const QString &column) const { return m_values.value(column).toInt(); }
    QDate date(const QString &column) const { return m_values.value(column).toDate(); }
    // Each stores the value and marks the record dirty only when it changes.
    void setText(const QString &column, const QString &value) { assign(column, value); }
    void setNumber(const QString &column, int value) { assign(column, value); }
    void setDate(const QString &column, const QDate &value) { assign(column, value); }
    void assign(const QString &column, const QVariant &value);
    // Stores a value without marking the record dirty.
    void storeValue(const QString &column, const QVariant &value);
    QVariant value(const QString &column) const { return m_values.value(column); }

    QString keyText() const { return m_key.toString(); }
    void setKeyText(const QString &code) { setKey(code); }
    int keyNumber() const { return m_key.toInt(); }
    void setKeyNumber(int code) { setKey(code); }
    // The key Let: the empty key clears, another key loads, the same does nothing.
    void setKey(const QVariant &code);
    QVariant key() const { return m_key; }
    bool keyIsEmpty() const;
    // Sets the key without loading (a retry under a proposed code, a delete).
    void storeKey(const QVariant &code) { m_key = code; }
    void setVersionNumber(int v) { m_version = v; }
    void setIsNew(bool v) { m_isNew = v; }
    void setIsDirty(bool v) { m_isDirty = v; }

    // --- the template's steps ---
    // Empties the members except the key, the version number and the flags;
    // both audit ids become the logged-in user.
    void ClearData();
    // Fills the members from the first row of `query`, or clears them and
    // marks the record new when it has none; a read that breaks off fails
    // the load (loadFailedWith). IsDirty becomes false.
    void LoadFromRecordset(QSqlQuery &query);
    // Runs the load of `code`; false when the read failed.
    bool loadRow(const QVariant &code);
    // A class that reads its row itself hands the result here: the members
    // are filled from `query`, or, when the read failed, cleared and the
    // record marked new, so that no previous row stays standing under the
    // key just assigned.
    void loadFrom(QSqlQuery &query);
    void loadFailedWith(const DbError &error);
    // Whether assigning the key the record holds reads it again (see
    // RowAsRead::readsHeldKeyAgain).
    bool mustReadAgain() const { return m_row.readsHeldKeyAgain(); }
    // The code proposal; std::nullopt with `error` set on failure.
    std::optional<QString> proposeCode(DbError *error = nullptr);

    // --- hooks a class overrides where it differs ---
    // Extra members cleared with the columns (a related name, say).
    virtual void clearExtra() {}
    // Extra members loaded after a row was found.
    virtual void loadExtra(const QSqlRecord &) {}
    // The query that finds the row of `code`; the default follows spec().load.
    virtual bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error);
    // The statement of Delete; the default follows spec().deleteRule.
    virtual bool deleteRows(DbError *error);
    // The code a new record takes when its insert met a duplicate key
    // (MasterRetry::RenumberNewKey); the default is proposeCode().
    virtual std::optional<QString> retryCode(DbError *error) { return proposeCode(error); }
    // Whether a code is named by other tables (then a retry never renumbers it).
    bool isReferenced(const QVariant &code) const;

    // The version number of a new version: the next value of spec().sequence,
    // taken inside the save's transaction. A writer that numbers the
    // versions of a whole load itself overrides it.
    virtual std::optional<qint64> nextVersionNumber(DbError *error);

    // The statements of a save; each runs inside the save's transaction. A
    // class that writes something extra overrides one and calls the base.
    virtual bool insertRow(DbError *error);
    virtual bool updateRow(DbError *error);
    virtual bool closeVersion(DbError *error);

    // Runs a statement of the record's own on its connection, prepared once
    // per record and connection: true when it ran (and, with
    // `nothingChanged`, changed a row; else that text is the error).
    bool runStatement(const QString &sql, const QVariantList &binds, DbError *error,
                      const QString &nothingChanged = QString());
    // The first column of the first row of such a statement; nothing when
    // there is no row or it fails (then `error` says which).
    std::optional<QVariant> statementValue(const QString &sql, const QVariantList &binds, DbError *error);
    // Such a statement run with its values; it stands before its first row
    // and the caller holds it while it reads, then calls finish(). Nothing on
    // failure.
    std::shared_ptr<QSqlQuery> statement(const QString &sql, const QVariantList &binds, DbError *error);

    // Runs an UPDATE or DELETE that must change a row, only while the row the
    // record read is as it was read (its condition is appended to `sql`,
    // which ends in its WHERE condition, and its values to `binds`; for a
    // statement of `severalRows`, as a condition on the row read). Nothing
    // changed: `missing` when the row read is still there as read (or none
    // was read), else the refusal of a row changed or gone meanwhile.
    bool runOnReadRow(const QString &sql, QVariantList binds, DbError *error, const QString &missing, bool deleting,
                      bool severalRows = false);
    // How the refusal of a row changed meanwhile names it ("The code 05").
    virtual QString rowName() const;
    // The condition (and its values) that finds the rows of the record's
    // code, for a class whose code is not its key (a code-list row is
    // numbered by its CodeID, its code is the code type and code); nothing
    // when the key is the code.
    virtual std::optional<std::pair<QString, QVariantList>> codeCondition() const { return std::nullopt; }
    // Whether the table holds a row of the record's code now (any version of
    // it); nothing when that cannot be read.
    std::optional<bool> codeIsStored() const;
    // Delete, asking first with `ask`.
    virtual bool deleteRecord(bool ask);

    // Runs the save once, inside a transaction; no retry, no report.
    bool saveOnce(DbError *error);
    // The failure of an UPDATE or DELETE that met no row of the held key.
    QString missingRow() const;
    // Reports a refused delete with the two deletion messages.
    static void reportDeleteError(const DbError &error);
    // Asks "Do you want to delete the record?"; true on Yes.
    static bool confirmDeletion();
    // Whether the record holds what Delete needs (spec().confirmDelete only).
    virtual bool hasDeletableKey() const { return !keyIsEmpty(); }

private:
    QString navigate(const QString &aggregate, const QString &comparison, const QString &code);
    QString keyExpression() const;

    // Nothing when the row read is still there as read (or none was read);
    // else the refusal of a save (or delete) of a row changed or removed
    // meanwhile, or the failure of the look.
    DbError readRowChanged(bool deleting) const;
    // What a save's statement wrote into the record's row, taken as read
    // once the save commits: `identity` the row's identity when it is a new
    // row (an insert), else invalid.
    void noteWritten(const QStringList &columns, const QVariantList &values, const QVariant &identity);
    // The same, each value's column given by its place among the compared
    // columns (-1: a column no save or delete compares).
    void noteWritten(const QList<int> &guards, const QVariantList &values, const QVariant &identity);
    const QString &identityColumn() const;

    const MasterTableSpec &m_spec;
    QSqlDatabase m_db;
    // The row loads and the save's statements, prepared once.
    std::optional<QSqlQuery> m_loadQuery;
    Db::ConnectionMark m_loadConnection;
    QHash<QString, std::shared_ptr<PreparedQuery>> m_statements;
    QVariant m_key;
    int m_version = 0;
    bool m_isNew = false;
    bool m_isDirty = false;
    QHash<QString, QVariant> m_values;
    DbError m_lastError;
    DbError m_loadError;
    // The row read or written last: found by its identity (the key, or the
    // version number), compared by the columns a save or delete finds
    // unchanged (the key of a version, the written columns, the audit
    // columns, END_DATE of a version).
    RowAsRead m_row;
    // The columns of the INSERT of a new row, and the statement.
    QStringList m_insertColumns;
    QString m_insertSql;
    // The place of each column of the INSERT among the compared ones (-1
    // for none).
    QList<int> m_insertGuards;
    // Written by the save running, by guard column: the value and whether
    // one was written; and a new row's identity.
    QVariantList m_pendingValues;
    QList<bool> m_pendingSet;
    QVariant m_pendingIdentity;
};
