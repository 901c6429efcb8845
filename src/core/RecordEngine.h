#pragma once

#include "Db.h"
#include "DbError.h"
#include "RecordSpec.h"
#include "RowAsRead.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlDriver;

// Typed one-line members of a record class: NAME() and setNAME(value) on the
// field of the property NAME (the field index is looked up once).
#define RECORD_TEXT(NAME) \
    QString NAME() const { static const int f = spec().indexOf(QStringLiteral(#NAME)); return text(f); } \
    void set##NAME(const QString &v) { static const int f = spec().indexOf(QStringLiteral(#NAME)); assign(f, v); }
#define RECORD_INTEGER(NAME) \
    int NAME() const { static const int f = spec().indexOf(QStringLiteral(#NAME)); return integer(f); } \
    void set##NAME(int v) { static const int f = spec().indexOf(QStringLiteral(#NAME)); assign(f, v); }
#define RECORD_NUMBER(NAME) \
    double NAME() const { static const int f = spec().indexOf(QStringLiteral(#NAME)); return number(f); } \
    void set##NAME(double v) { static const int f = spec().indexOf(QStringLiteral(#NAME)); assign(f, v); }
#define RECORD_DATE(NAME) \
    QDate NAME() const { static const int f = spec().indexOf(QStringLiteral(#NAME)); return date(f); } \
    void set##NAME(const QDate &v) { static const int f = spec().indexOf(QStringLiteral(#NAME)); assign(f, v); }
#define RECORD_DATETIME(NAME) \
    QDateTime NAME() const { static const int f = spec().indexOf(QStringLiteral(#NAME)); return dateTime(f); } \
    void set##NAME(const QDateTime &v) { static const int f = spec().indexOf(QStringLiteral(#NAME)); assign(f, v); }

// The engine of the record classes of the register and the returns: one row
// of the table that a RecordSpec describes, held in memory.
//
// Rules it keeps for every such record:
// - a property assignment marks the record dirty only when the value changes;
// - a key assignment loads the row of the new key (no row: cleared and new);
//   the held key does not read again unless the description says so, the
//   last read failed, or the load is one the user asks for (readKey), which
//   always shows the row as stored; an empty key clears the record and
//   marks it dirty, leaving IsNew. A save never moves the row it compares
//   against, so a refused save stays refused until the row is read again
//   (see RowAsRead);
// - a load puts the row's values into every stored field; a load that finds
//   no row, or fails, clears the record (keys kept); after a failed read
//   SaveData refuses until a load succeeds, so one row's values are never
//   written into another;
// - SaveData writes the row in one statement, in one transaction on the
//   record's connection: a new record's whole row in one INSERT (under the
//   next free number, taken in that transaction, when the description says
//   so); a stored record's changed columns in one UPDATE. It writes exactly
//   the row that the description's INSERT and UPDATEs would. Any failure,
//   an UPDATE that changes no row included, rolls all of it back, keeps
//   IsNew and IsDirty (and the number held) and leaves the database's error
//   in lastError();
// - a new row is inserted, never updated: a key that another copy stored
//   meanwhile refuses the save (DbError::storedMeanwhile) and leaves that
//   row as it is;
// - the UPDATEs and the DELETE address the row the record loaded or inserted,
//   and only while it still holds what the record read or wrote last in the
//   columns a save writes: a row that another window or copy of the program
//   changed, or deleted and replaced by another under the same key, is left
//   as it is and the save or delete refused (DbError::kChangedMeanwhile);
// - dates travel as ISO text, NULL for the empty date; every value is bound.
class RecordEngine
{
public:
    explicit RecordEngine(const RecordSpec &spec);
    virtual ~RecordEngine();
    RecordEngine(const RecordEngine &) = delete;
    RecordEngine &operator=(const RecordEngine &) = delete;

    const RecordSpec &spec() const { return m_spec; }

    // The connection the record's statements run on (the main one at first).
    void setDatabaseObj(const QSqlDatabase &db);
    QSqlDatabase database() const { return m_db; }

    bool IsNew() const { return m_isNew; }
    bool IsDirty() const { return m_isDirty; }

    // --- access by property name (aliases included) ---
    // The held value: QString, int, double, QDate or QDateTime (an invalid
    // date for none); an invalid QVariant for an unknown name.
    QVariant value(const QString &property) const;
    // Assigns a property as its typed setter does (a key loads); false for an
    // unknown name.
    bool setValue(const QString &property, const QVariant &value);
    // A load the user asks for (the key typed or picked from its lookup):
    // assigns the key property as setValue does, and reads the row of the
    // held key again too, so that the clerk sees the row as it is stored
    // now (after a refusal, after a save) and the next save compares with
    // that.
    void readKey(const QString &property, const QVariant &value);
    // A save or delete was refused since the row was read: the row stored
    // is not the one the record compares against.
    bool refusedSinceRead() const { return m_row.refused(); }

    // Gives every field its value of a new record (keys kept); the flags stay.
    virtual void ClearData();
    // Writes the record when it is dirty: true when everything was written.
    // Not dirty: false and nothing written; a stored row must still be as it
    // was read, else the save is refused as a changed one would be (see
    // lastError()). A new record of a table
    // numbered at the save is stored under the lowest free successor of the
    // numbers at that moment (see nextFreeNumber), which it then holds.
    virtual bool SaveData();
    // Every column the UPDATEs write, for the held row, in one transaction;
    // the flags stay. Refused, as SaveData refuses, when the row is not as
    // it was read.
    bool updateRow();

    // Deletes the row the record loaded or inserted, and nothing else: false
    // when no row stands behind the record, when the database refuses (see
    // lastError()) or when nothing was removed: the row was gone already
    // (kNoRow; no row stands behind the record any more), or another user
    // has changed it since it was read (DbError::kChangedMeanwhile; it
    // stays the record's row). The members stay as they are.
    bool deleteRow();

    // The lowest free successor of the numbers in spec().numberColumn: one
    // more than the smallest number whose successor is unused; 1 for an
    // empty table. When the numbers from the smallest to the largest are as
    // many as the rows (the table's kept row count in ZEV_ROW_COUNT, else a
    // count), the answer is the largest plus one, from the ends of the
    // primary-key index; otherwise the index is walked up from the smallest
    // number to the first gap. Nothing on failure (see lastError()).
    std::optional<qint64> nextFreeNumber();
    // The number held in spec().numberColumn; 0 when the table has none.
    qint64 heldNumber() const;
    // Holds `number` in spec().numberColumn and becomes a new record, as a
    // load that finds no row under it leaves the record, without reading:
    // for the number nextFreeNumber has just given, which no row holds (a
    // new record is stored under the next free number of the moment of its
    // save in any case).
    virtual void startNew(qint64 number);

    // The failure of the last load, save, delete or numbering (no error after
    // a success). The record's own refusals (no row stands behind it, the
    // row was gone, the last read failed) carry the number kNoRow; any other
    // number is the database's.
    const DbError &lastError() const { return m_lastError; }
    static constexpr qint64 kNoRow = -2;

    // Whether two values of a field type are the same: texts exactly (case
    // and blanks count), numbers and dates by value.
    static bool sameValue(FieldType type, const QVariant &a, const QVariant &b);
    // The last read failed: the record holds no row's values and refuses to save.
    bool loadFailed() const { return m_loadFailed; }
    // A row of the table stands behind the record (loaded, or inserted by a save).
    bool hasRow() const { return m_row.holds(); }

protected:
    // --- typed access by field index (RecordSpec::indexOf) ---
    const QVariant &fieldValue(int field) const { return m_values.at(field); }
    QString text(int field) const { return m_values.at(field).toString(); }
    int integer(int field) const { return m_values.at(field).toInt(); }
    double number(int field) const { return m_values.at(field).toDouble(); }
    QDate date(int field) const { return m_values.at(field).toDate(); }
    QDateTime dateTime(int field) const { return m_values.at(field).toDateTime(); }
    // Stores a value and marks the record dirty when it changed; a key field
    // runs the key assignment.
    void assign(int field, const QVariant &value);
    // Stores a value without marking anything.
    void store(int field, const QVariant &value);
    // Holds `keys`, the values of the key fields in their order, and becomes
    // a new record without reading: the next save inserts a row under them.
    void startNewUnder(const QVariantList &keys);
    void setIsNew(bool v) { m_isNew = v; }
    void setIsDirty(bool v) { m_isDirty = v; }
    // For a statement a class runs itself (a delete of its own, say).
    void setLastError(const DbError &error) { m_lastError = error; }

    // The key assignment: the empty key clears (dirty, IsNew kept); the held
    // key does nothing (unless spec().reloadSameKey, or the row must be read
    // again: see RowAsRead::readsHeldKeyAgain); another key is stored and
    // loadKey() reads its row.
    void assignKey(int field, const QVariant &value);
    // Reads the row of the held keys; a class that loads otherwise (by one
    // key of two, with an extra condition) overrides it and calls loadWhere.
    virtual void loadKey(int assignedField);
    // Assigning a key property by name; a class whose key properties load
    // differently by name (an alias) overrides it.
    virtual void assignKeyProperty(const QString &property, int field, const QVariant &value);
    // Loads the first row of "SELECT <fields> FROM <table> WHERE <condition>
    // [ORDER BY ...]": true when the query ran (IsNew tells whether a row was
    // found). IsDirty becomes false. The statement is prepared once.
    bool loadWhere(const QString &condition, const QVariantList &binds);
    // Extra members cleared with the fields (a filter text, say).
    virtual void clearExtra() {}

    // The held value in the type of its field.
    QVariant converted(int field, const QVariant &value) const;
    bool isEmptyValue(int field, const QVariant &value) const;
    // The bound form of a field's value.
    QVariant bindable(int field) const;

    // Runs a read-only query of the record's own (a lookup) on the record's
    // connection, prepared once per record; the query stands before its
    // first row, and the caller holds it while it reads and then calls
    // finish(). Nothing when it fails (then `error` says why). The held row,
    // the flags and lastError() are not touched.
    std::shared_ptr<QSqlQuery> lookup(const QString &sql, const QVariantList &binds, DbError *error = nullptr);
    // The first column of the first row of such a lookup; nothing when no
    // row answers or the query fails (then `error` says why).
    std::optional<QVariant> lookupValue(const QString &sql, const QVariantList &binds, DbError *error = nullptr);
    // The same as a whole number; `fallback` when no row answers, the value
    // is NULL or the query fails.
    int lookupInteger(const QString &sql, const QVariantList &binds, int fallback);
    // The steps through the numbers of `column` of the record's table,
    // among the rows of `condition` (with its `binds`) when one is given:
    // the next or previous number from `from` (`from` itself when there is
    // none), the first or the last number (0 when there is none). The held
    // row is not touched.
    enum class Step { Next, Previous, First, Last };
    int stepNumber(Step step, const QString &column, int from, const QString &condition = QString(),
                   const QVariantList &binds = {});

    // Reports a refused delete with the two deletion messages of the records.
    static void reportDeleteError(const DbError &error);

private:
    // The prepared statement of `key` (a SELECT's condition, or the text
    // itself), prepared from `sql` on first use; nothing when it cannot be.
    std::shared_ptr<QSqlQuery> prepared(const QString &key, const QString &sql, DbError *error);
    std::shared_ptr<QSqlQuery> prepared(const QString &sql) { return prepared(sql, sql, &m_lastError); }
    // The save's statements by place (see Slot).
    enum Slot { InsertSlot, FullUpdateSlot, DeleteSlot, NextNumberSlot };
    std::shared_ptr<QSqlQuery> writeStatement(int slot, const QString &sql);
    // The UPDATE of the changed columns of a stored row (all of them when
    // `all`), with the fields it binds.
    std::shared_ptr<QSqlQuery> updateStatement(bool all, QList<int> &fields);
    std::optional<qint64> readNextNumber();
    bool runSave(bool insert, bool allColumns);
    QVariantList heldKey() const;
    // A failed INSERT of a new record: the refusal of a key another user
    // stored meanwhile, or the database's error.
    DbError insertRefusal(const QSqlQuery &insert);
    // Leaves the state of a new record, its fields cleared (keys kept).
    void enterNew();
    // How a row is named in messages: the record's title with its key values.
    QString rowTitle() const;
    // The refusal of a save or delete of a row not as it was read; whether
    // a row of its key is still there goes to `stillThere`.
    DbError changedMeanwhile(bool deleting, bool *stillThere = nullptr) const;
    void clearAfterFailedRead();
    // What a load that found no row leaves: a new record, every field cleared.
    void becomeNew();
    void forgetChanges();
    // Leaves the record's prepared statements to the records that come after
    // it on its connection.
    void giveBackStatements();

    const RecordSpec &m_spec;
    QSqlDatabase m_db;
    // The open of m_db that the statements below were prepared on.
    Db::ConnectionMark m_connection;
    QList<QVariant> m_values;
    // The row the record loaded or inserted: its key, and the compared
    // columns (RecordSpec::comparedFields) as read or last written.
    RowAsRead m_row;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QList<std::shared_ptr<QSqlQuery>> m_writeStatements;
    // The UPDATEs of changed columns met so far, by their text.
    QHash<QString, std::shared_ptr<QSqlQuery>> m_updateStatements;
    // Per field: assigned another value since the row was read or saved.
    QList<bool> m_changed;
    QString m_nextNumberSql;
    bool m_isNew = false;
    bool m_isDirty = false;
    bool m_loadFailed = false;
    DbError m_lastError;
};
