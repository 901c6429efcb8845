#pragma once

#include "Db.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <memory>

class QSqlDriver;
class QSqlQuery;
class RecordEngine;

// One criterion of a query collection: the criteria record's property and
// the column it limits.
struct QueryCriterion
{
    enum Form {
        Equal,  // column = the value without blanks at either end
        Prefix, // column LIKE the value in capitals (not trimmed) followed by %,
                // read through an index that ignores case where there is one
        From,   // column >= the date
    };
    QString property;
    QString column;
    Form form = Equal;
};

// The shared base of the query collections of the register and the returns:
// the ordered list of the keys that a query found, the current position in
// it, the navigation state and the "p/n" text in the status bar. A collection
// supplies only its criteria and its statement (selectKeys).
//
// Positions count from 1; before the first and after the last row there is
// no current row. The moves answer the key of the row they reach, 0 when
// they leave the rows or nothing is open, and write the status bar and the
// state only when they reach a row.
class QueryCollection
{
public:
    // Values of the navigation state.
    enum NavigationState {
        Between = 0,   // a row between the first and the last
        NothingFound = 1,
        AtFirst = 2,
        AtLast = 3,
        SingleRow = 4,
    };

    QueryCollection();
    virtual ~QueryCollection();
    QueryCollection(const QueryCollection &) = delete;
    QueryCollection &operator=(const QueryCollection &) = delete;

    // Writes "p/n" into the status bar while a row is current.
    void SetStatus() const;
    // True when the current row is the last (the first); false when no row is
    // current; true while nothing is open.
    bool IsEOF() const;
    bool IsBOF() const;
    int FirstRecord();
    int PrevRecord();
    int NextRecord();
    int LastRecord();
    // The number of keys found; 0 while nothing is open.
    int Count() const;
    // Drops the list; a later query works as on a new collection.
    void Clear();
    // The key of the current row; 0 when there is none.
    int currentKey() const;
    // The navigation state and its setter.
    int navigationState() const { return m_state; }
    void NavState(int state) { m_state = state; }
    bool isOpen() const { return m_open; }

    // The condition of a criteria record: " WHERE ... AND ..." over the
    // criteria that count (a text not empty, a date not empty), in their
    // order, with their values in `binds`; empty when none counts.
    static QString condition(const QList<QueryCriterion> &criteria, const RecordEngine &record, QVariantList &binds);
    // The range, in a NOCASE index, of the texts a LIKE `pattern` can match:
    // from the text before its first wildcard, ASCII letters made small, to
    // that text with its last character raised by one. False when there is
    // no such text (the pattern starts with a wildcard).
    static bool prefixRange(const QString &pattern, QString &low, QString &high);

protected:
    // Runs a statement whose first column is the key, in ascending order (a
    // key repeated in a row is kept once), and puts the current row on the
    // first key: status "No Record found" or "1/n" and the state.
    // On failure false, the list closed, status bar and state as they were.
    bool selectKeys(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);

private:
    bool hasCurrentRow() const { return m_open && m_position >= 1 && m_position <= m_keys.size(); }
    int reach(int position, int state);

    // The statements run so far, by their text, prepared once on the
    // connection they were made for.
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    Db::ConnectionMark m_connection;
    QVector<int> m_keys;
    int m_position = 0;
    int m_state = 0;
    bool m_open = false;
};
