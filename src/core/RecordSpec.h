#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The description of a table of the register or of the returns, written once
// by its record class and walked by RecordEngine: every field with its
// property name, its column, its type, the statements of the save that write
// it and the value ClearData gives it. The statements are made from it.
//
// A record class writes one static RecordSpec (see clsBranch.cpp):
//
//     static const RecordSpec spec(QStringLiteral("ZEV_KUL_M_BRNCH"), {
//         RecordField::text("BRNCH_BK_CD", RecordWrite::Insert).keep().alias("BK_CD"),
//         RecordField::date("BRNCH_ZEV_REF_DT", RecordWrite::update(2)),
//         RecordField::memory("START_DATE", FieldType::Date),
//         ...
//     }, {"BRNCH_BK_CD", "BRNCH_BRNCH_NO"});

enum class FieldType { Text, Integer, Number, Date, DateTime };

// Which statements of a save write a field: bit 0 is the INSERT of the key
// row, bit n the n-th UPDATE. A field of no statement is only read (or, without
// a column, only held in memory). RecordSpec writes their sum as one
// statement.
using RecordStatements = quint32;
namespace RecordWrite {
constexpr RecordStatements None = 0;
constexpr RecordStatements Insert = 1;
constexpr RecordStatements update(int n) { return RecordStatements(1) << n; }
} // namespace RecordWrite

// The value ClearData gives a field.
enum class FieldClear {
    Empty,  // empty text, 0, no date
    Keep,   // left as it is (a key)
    UserId, // the logged-in user's id
    Today,  // today's date, without time of day
    Value,  // RecordField::clearValue
};

struct RecordField
{
    QString property;   // the name callers and windows use
    QString column;     // the table column; empty for a field held only in memory
    FieldType type = FieldType::Text;
    RecordStatements writtenBy = RecordWrite::None;
    // Statements that write today's date into the column instead of the field.
    RecordStatements todayIn = RecordWrite::None;
    FieldClear clear = FieldClear::Empty;
    QVariant clearValue;
    QStringList aliases; // further property names of the same field
    bool trimOnLoad = false;

    bool isStored() const { return !column.isEmpty(); }

    // The starting points: a column named like its property.
    static RecordField make(const QString &name, FieldType type, RecordStatements writtenBy)
    {
        RecordField f;
        f.property = name;
        f.column = name;
        f.type = type;
        f.writtenBy = writtenBy;
        return f;
    }
    static RecordField text(const QString &name, RecordStatements w) { return make(name, FieldType::Text, w); }
    static RecordField integer(const QString &name, RecordStatements w) { return make(name, FieldType::Integer, w); }
    static RecordField number(const QString &name, RecordStatements w) { return make(name, FieldType::Number, w); }
    static RecordField date(const QString &name, RecordStatements w) { return make(name, FieldType::Date, w); }
    static RecordField dateTime(const QString &name, RecordStatements w) { return make(name, FieldType::DateTime, w); }
    // A value the record holds for its callers and never loads or writes.
    static RecordField memory(const QString &name, FieldType type)
    {
        RecordField f = make(name, type, RecordWrite::None);
        f.column.clear();
        return f;
    }

    // Refinements, chained after a starting point.
    RecordField &inColumn(const QString &c) { column = c; return *this; }
    RecordField &alias(const QString &a) { aliases << a; return *this; }
    RecordField &keep() { clear = FieldClear::Keep; return *this; }
    RecordField &clearsTo(FieldClear c) { clear = c; return *this; }
    RecordField &clearsTo(const QVariant &v) { clear = FieldClear::Value; clearValue = v; return *this; }
    RecordField &todayWhenWrittenBy(RecordStatements s) { todayIn = s; return *this; }
    RecordField &trimmedOnLoad() { trimOnLoad = true; return *this; }
};

// A table's fields and the statements made from them, computed once.
class RecordSpec
{
public:
    RecordSpec(QString table, QList<RecordField> fields, const QStringList &keyProperties);

    const QString &table() const { return m_table; }
    const QList<RecordField> &fields() const { return m_fields; }
    const RecordField &field(int index) const { return m_fields.at(index); }
    // The field of a property name or alias; -1 for an unknown name.
    int indexOf(const QString &property) const { return m_index.value(property, -1); }
    // The field stored in a column; -1 for none.
    int fieldOfColumn(const QString &column) const;
    // The key fields; the UPDATEs and the DELETE address the row by them.
    const QList<int> &keyFields() const { return m_keys; }
    bool isKey(int index) const { return m_keys.contains(index); }

    // Whether a key assignment of the held value reads the row again.
    bool reloadSameKey = false;
    // The integer primary key that RecordEngine::nextFreeNumber numbers.
    QString numberColumn;

    // A new record's number is taken at its save: the lowest free successor
    // of numberColumn, read inside the save's transaction (see
    // RecordEngine::SaveData).
    bool numberedAtSave = false;

    // How the messages name a row: the title, with %1, %2 ... for the key
    // values ("Return %1"), and the noun of the sentence after it ("return").
    // Without a title a row is "The row of <table>".
    QString rowTitle;
    QString rowNoun;
    // How the messages name a new row whose key another copy stored first
    // ("Office %2"); the row title when empty.
    QString newRowTitle;

    // --- the statements, made once ---
    // "c1, c2, ..." of every stored field, in the order of loadedFields().
    const QString &selectList() const { return m_selectList; }
    const QList<int> &loadedFields() const { return m_loaded; }
    // The key condition "k1 = ? AND k2 = ?".
    const QString &keyCondition() const { return m_keyCondition; }
    // A save writes the row in one statement. The description names the
    // statements of the save field by field (the INSERT of the key row, then
    // UPDATE 1, 2, ...); since they all address the one row in one
    // transaction and fail together, their sum is written at once, each
    // column with the value of the last statement that writes it.
    //
    // A new row: one INSERT of every field a statement writes.
    const QString &insertSql() const { return m_insertSql; }
    const QList<int> &insertFields() const { return m_insertFields; }
    // A stored row: the fields the UPDATEs write; updateSql gives the UPDATE
    // of some of them, the key values bound after them, and after those the
    // values of the compared fields as the row held them when it was read.
    const QList<int> &updateFields() const { return m_updateFields; }
    QString updateSql(const QList<int> &fields) const;
    // Whether the save writes the day's date into the field (of a new row,
    // or of a stored one) instead of the value the record holds.
    bool writesToday(int field, bool newRow) const;
    // The DELETE of the row, bound like the UPDATEs: the key values, then the
    // compared fields as read.
    const QString &deleteSql() const { return m_deleteSql; }
    // The condition of the row as it was read, bound like the DELETE.
    const QString &asReadCondition() const { return m_asReadCondition; }
    // The columns of the keys and of the compared fields, in their order.
    const QStringList &keyColumns() const { return m_keyColumns; }
    const QStringList &comparedColumns() const { return m_comparedColumns; }

    // The fields an UPDATE or the DELETE finds unchanged in the row, or it
    // touches nothing: every field a save writes but the keys. Another copy
    // of the program that changed the row, or deleted it and stored another
    // return under its number, has changed one of them, so an out-of-date
    // record never writes over another's work.
    const QList<int> &comparedFields() const { return m_compared; }
    // The place of each compared field among loadedFields().
    const QList<int> &comparedLoadPositions() const { return m_comparedLoadPos; }
    // The place of a field among comparedFields(); -1 for none.
    int comparedIndex(int field) const { return m_comparedIndex.at(field); }

private:
    QString m_table;
    QList<RecordField> m_fields;
    QHash<QString, int> m_index;
    QList<int> m_keys;
    QString m_selectList;
    QList<int> m_loaded;
    QString m_keyCondition;
    QString m_insertSql;
    QList<int> m_insertFields;
    QList<int> m_updateFields;
    // Per field: the day's date goes into a new row, into a stored row.
    QList<bool> m_todayOnInsert;
    QList<bool> m_todayOnUpdate;
    QString m_deleteSql;
    QString m_asReadCondition;
    QList<int> m_compared;
    QList<int> m_comparedLoadPos;
    QList<int> m_comparedIndex;
    QStringList m_keyColumns;
    QStringList m_comparedColumns;
};
