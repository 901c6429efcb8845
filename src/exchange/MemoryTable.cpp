#include "MemoryTable.h"

MemoryTable::MemoryTable(QList<Column> columns) : m_columns(std::move(columns)) {}

int MemoryTable::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemoryTable::addRow(const QVariantMap &values)
{
    QList<QVariant> row;
    row.reserve(m_columns.size());
    for (const Column &c : std::as_const(m_columns)) {
        const QVariant v = values.value(c.name);
        if (v.isNull() || !v.isValid())
            row << QVariant();
        else if (c.kind == Kind::Double)
            row << v.toDouble();
        else
            row << v.toString();
    }
    m_rows.push_back(std::move(row));
}

QStringList MemoryTable::fieldNames() const
{
    QStringList names;
    for (const Column &c : m_columns)
        names << c.name;
    return names;
}

bool MemoryTable::next()
{
    if (m_current + 1 >= rowCount()) {
        m_current = rowCount();
        return false;
    }
    ++m_current;
    return true;
}
