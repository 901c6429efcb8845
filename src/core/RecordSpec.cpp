#include "RecordSpec.h"

#include <QtGlobal>

RecordSpec::RecordSpec(QString table, QList<RecordField> fields, const QStringList &keyProperties)
    : m_table(std::move(table)), m_fields(std::move(fields))
{
    int lastUpdate = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        const RecordField &f = m_fields.at(i);
        Q_ASSERT_X(!m_index.contains(f.property), "RecordSpec", qPrintable(f.property));
        m_index.insert(f.property, i);
        for (const QString &a : f.aliases)
            m_index.insert(a, i);
        if (f.isStored())
            m_loaded << i;
        for (int n = 1; n < 32; ++n)
            if (f.writtenBy & RecordWrite::update(n))
                lastUpdate = qMax(lastUpdate, n);
    }

    QStringList keyTerms;
    for (const QString &k : keyProperties) {
        const int i = indexOf(k);
        Q_ASSERT_X(i >= 0 && m_fields.at(i).isStored(), "RecordSpec key", qPrintable(k));
        m_keys << i;
        keyTerms << m_fields.at(i).column + QStringLiteral(" = ?");
    }
    m_keyCondition = keyTerms.join(QStringLiteral(" AND "));

    QStringList select;
    for (int i : std::as_const(m_loaded))
        select << m_fields.at(i).column;
    m_selectList = select.join(QStringLiteral(", "));

    QStringList insertColumns;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).isStored() && (m_fields.at(i).writtenBy & RecordWrite::Insert)) {
            m_insertFields << i;
            insertColumns << m_fields.at(i).column;
        }
    }
    if (!insertColumns.isEmpty())
        m_insertSql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + insertColumns.join(QStringLiteral(", "))
                      + QStringLiteral(") VALUES (") + QStringList(insertColumns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QStringLiteral(")");

    for (int n = 1; n <= lastUpdate; ++n) {
        QList<int> written;
        QStringList sets;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields.at(i).isStored() && (m_fields.at(i).writtenBy & RecordWrite::update(n))) {
                written << i;
                sets << m_fields.at(i).column + QStringLiteral(" = ?");
            }
        }
        m_updateFields << written;
        m_updateSql << (sets.isEmpty() ? QString()
                                       : QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ")
                                             + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + m_keyCondition);
    }

    m_deleteSql = QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") + m_keyCondition;
}
