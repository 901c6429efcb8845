#include "RecordSpec.h"

#include "RowAsRead.h"

#include <QtGlobal>

RecordSpec::RecordSpec(QString table, QList<RecordField> fields, const QStringList &keyProperties)
    : m_table(std::move(table)), m_fields(std::move(fields))
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const RecordField &f = m_fields.at(i);
        Q_ASSERT_X(!m_index.contains(f.property), "RecordSpec", qPrintable(f.property));
        m_index.insert(f.property, i);
        for (const QString &a : f.aliases)
            m_index.insert(a, i);
        if (f.isStored())
            m_loaded << i;
    }

    for (const QString &k : keyProperties) {
        const int i = indexOf(k);
        Q_ASSERT_X(i >= 0 && m_fields.at(i).isStored(), "RecordSpec key", qPrintable(k));
        m_keys << i;
        m_keyColumns << m_fields.at(i).column;
    }
    m_keyCondition = RowAsRead::conditionOf(m_keyColumns, {});

    QStringList select;
    for (int i : std::as_const(m_loaded))
        select << m_fields.at(i).column;
    m_selectList = select.join(QStringLiteral(", "));

    // Each column takes the value of the last statement that writes it: an
    // UPDATE's over the INSERT's, a later UPDATE's over an earlier one's.
    auto lastWriter = [](RecordStatements w) {
        int last = -1;
        for (int n = 0; n < 32; ++n)
            if (w & (RecordStatements(1) << n))
                last = n;
        return last;
    };
    QStringList insertColumns;
    for (int i = 0; i < m_fields.size(); ++i) {
        const RecordField &f = m_fields.at(i);
        const int last = f.isStored() ? lastWriter(f.writtenBy) : -1;
        const bool today = last >= 0 && (f.todayIn & (RecordStatements(1) << last));
        m_todayOnInsert << today;
        m_todayOnUpdate << (last > 0 && today);
        if (last < 0)
            continue;
        m_insertFields << i;
        insertColumns << f.column;
        if (last > 0)
            m_updateFields << i;
    }
    if (!insertColumns.isEmpty())
        m_insertSql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + insertColumns.join(QStringLiteral(", "))
                      + QStringLiteral(") VALUES (") + QStringList(insertColumns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QStringLiteral(")");

    m_comparedIndex = QList<int>(m_fields.size(), -1);
    for (int i : std::as_const(m_insertFields)) {
        if (isKey(i))
            continue;
        m_comparedIndex[i] = int(m_compared.size());
        m_compared << i;
        m_comparedLoadPos << int(m_loaded.indexOf(i));
        m_comparedColumns << m_fields.at(i).column;
    }

    m_asReadCondition = RowAsRead::conditionOf(m_keyColumns, m_comparedColumns);
    m_deleteSql = QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") + m_asReadCondition;
}

QString RecordSpec::updateSql(const QList<int> &fields) const
{
    QStringList sets;
    for (int i : fields)
        sets << m_fields.at(i).column + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ") + m_asReadCondition;
}

bool RecordSpec::writesToday(int field, bool newRow) const
{
    return newRow ? m_todayOnInsert.at(field) : m_todayOnUpdate.at(field);
}

int RecordSpec::fieldOfColumn(const QString &column) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).column == column)
            return i;
    return -1;
}
