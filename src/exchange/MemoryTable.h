#pragma once

#include "RowSource.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// A table held in memory and bound to no database: columns appended with
// their name, kind and width, then rows added one by one (the reject list of
// the branch update, the duplicate-centre list). The width says what the
// column is meant to hold; a longer value is kept whole.
class MemoryTable : public RowSource
{
public:
    enum class Kind { Text, Double };
    struct Column {
        QString name;
        Kind kind = Kind::Text;
        int width = 0;
    };

    explicit MemoryTable(QList<Column> columns);

    const QList<Column> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;

    // Adds a row; values by column name, a column not named stays NULL.
    void addRow(const QVariantMap &values);
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    QVariant cell(qsizetype row, int column) const { return m_rows.at(size_t(row)).at(column); }

    // Reading as a row source starts again from the first row.
    void rewind() { m_current = -1; }
    QStringList fieldNames() const override;
    bool next() override;
    QVariant value(int field) const override { return cell(m_current, field); }

private:
    QList<Column> m_columns;
    std::vector<QList<QVariant>> m_rows;
    qsizetype m_current = -1;
};
