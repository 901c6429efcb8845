#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// The rows one table of a report takes: named columns and their values, in
// the order the query or the builder gave them. Values of date columns are
// QDate (QDateTime with a time of day); an empty value is a null QVariant.
//
// A listing holds tens of thousands of rows of a hundred columns, so the
// values are kept packed, one run of bytes per row, and unpacked when read.
class ReportTable
{
public:
    ReportTable() = default;
    explicit ReportTable(QStringList columns);

    // Every row of an executed query. Columns named in `dateColumns` turn
    // their stored ISO text into dates.
    static ReportTable fromQuery(QSqlQuery &query, const QStringList &dateColumns = {});
    // The columns the table declares as DATE in `db`, read once per table.
    static QStringList dateColumnsOf(const QSqlDatabase &db, const QString &table);

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // The place of a column; -1 when the table has none of that name.
    int columnIndex(const QString &name) const { return m_index.value(name, -1); }

    int rowCount() const { return int(m_rowStart.size()); }
    bool isEmpty() const { return m_rowStart.isEmpty(); }
    // Every value of a row, in column order.
    QVector<QVariant> row(int r) const;
    QVariant value(int r, int column) const;
    QVariant value(int r, const QString &column) const;

    // Adds a row; missing values at its end are empty, extra ones dropped.
    void appendRow(const QVector<QVariant> &values);

private:
    void append(const QVariant &value);

    QStringList m_columns;
    QHash<QString, int> m_index;
    QByteArray m_data;             // every row's values, packed
    QVector<qsizetype> m_rowStart; // where each row begins in m_data
    QList<bool> m_dates;           // the columns read as dates (none when empty)
};
