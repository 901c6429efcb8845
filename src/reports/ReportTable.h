#pragma once

#include "DbError.h"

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

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVector<QVariant> &row(int r) const { return m_rows.at(r); }
    QVariant value(int r, int column) const { return m_rows.at(r).at(column); }
    QVariant value(int r, const QString &column) const;

    void appendRow(QVector<QVariant> values);

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    QVector<QVector<QVariant>> m_rows;
};
