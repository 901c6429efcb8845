#pragma once

#include "DbError.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// The rows of a lookup, read a page at a time in the order of one sort
// column. A master may hold hundreds of thousands of rows, so the model keeps
// only a window of consecutive rows: it grows downwards as the view scrolls
// (fetchMore) and upwards on request (fetchBefore), and a search re-anchors it
// on the first matching row found through the sort column's index.
//
// Ties in the sort column are ordered by a unique key of the rows (or, when
// the lookup names none, by every selected column), so that the order is
// total and a descending read is the exact reverse of an ascending one; a
// row's place inside its run of equal sort values is kept as a rank. A key
// that the sort column's index carries (the rowid) costs no sorting at all.
class LookupRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class SortKind { None, Number, Text, Other };

    struct Source {
        QSqlDatabase db;
        QString select;            // the lookup's own query, without an order clause
        int shownColumns = 0;      // the first columns of `select` are shown
        QStringList headers;       // captions of the shown columns
        int sortColumn = -1;       // result column sorted and searched by; -1 for none
        int totalColumns = 0;      // columns of `select`, hidden ones included
        QList<int> tieColumns;     // result columns that make a row unique, in order
    };

    explicit LookupRowsModel(QObject *parent = nullptr);

    static constexpr int kPageRows = 64;
    // Rows read when the window opens or moves to a search's match: enough
    // to fill the screen; the view asks for the rest as it scrolls.
    void setFirstReadRows(int rows) { m_firstRows = std::max(1, rows); }
    int firstReadRows() const { return m_firstRows; }

    // Reads the first page. On failure fills `error` and holds no rows.
    bool open(const Source &source, DbError *error = nullptr);
    // Re-reads from the top in the order of another result column, its ties
    // broken by `tieColumns` (see Source).
    bool sortBy(int column, const QList<int> &tieColumns = {}, DbError *error = nullptr);
    void clear();
    // Lets go of the rows and the connection, keeping the columns for the next
    // lookup of the same shape.
    void release();

    // Moves the window to the first row matching `text` (the number it starts
    // with for a numeric sort column, the prefix for a text one) and returns
    // its row; with no match, to the last row; on a sort column of another
    // type, to the first row. -1 when nothing was searched.
    int findText(const QString &text, DbError *error = nullptr);

    // Moves the window to the last rows (returns the last row) or the first.
    int toEnd(DbError *error = nullptr);
    bool toStart(DbError *error = nullptr);

    // Reads the rows just before the window. Returns how many were added.
    int fetchBefore();
    bool hasRowsBefore() const { return m_open && !m_atStart; }

    SortKind sortKind() const { return m_sortKind; }
    int sortColumn() const { return m_src.sortColumn; }
    QVariant rawValue(int row, int column) const;
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Display of a shown column: dates as dd/MM/yyyy, numbers right-aligned.
    void setColumnLook(int column, bool isDate, bool isNumber);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    using Row = QVector<QVariant>;
    enum class Dir { Asc, Desc };

    QString orderClause(Dir dir) const;
    QString withRows() const;
    QString sortName() const;
    bool read(const QString &condition, const QVariantList &binds, Dir dir, int limit, int offset,
              QVector<Row> &out, DbError *error) const;
    std::optional<int> countEqual(const QVariant &value, DbError *error) const;
    // Reads into `page` the rows from the first one whose sort value starts
    // with `text`, letters in either case, among those that start with
    // `known`. False when none does, or when a read failed (`failed`).
    bool findCaseless(const QString &text, const QString &known, QVector<Row> &page, bool &failed,
                      DbError *error) const;
    void detectSortKind();
    void resetState();
    bool isOrdered() const { return m_src.sortColumn >= 0; }
    void replaceRows(QVector<Row> rows);
    int trailingRank(const QVector<Row> &rows) const;

    Source m_src;
    int m_shownColumns = 0;
    QStringList m_headers;
    bool m_open = false;
    QVector<Row> m_rows;
    bool m_atStart = true;
    bool m_atEnd = true;
    int m_firstRank = 0;   // place of the first row within its run of equal sort values
    int m_lastRank = 0;    // same for the last row
    SortKind m_sortKind = SortKind::None;
    QVector<bool> m_dateColumn;
    QVector<bool> m_numberColumn;
    int m_firstRows = kPageRows;
    // What the prepared statements were made for (see statementShape).
    static QString statementShape(const Source &source);
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QString m_statementsFor;
};
