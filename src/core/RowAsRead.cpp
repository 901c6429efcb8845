#include "RowAsRead.h"

#include "Db.h"

#include <QSqlQuery>
#include <QSqlRecord>

RowAsRead::RowAsRead(QString table, QStringList identity, QStringList compared)
    : m_table(std::move(table)), m_identityColumns(std::move(identity)), m_compared(std::move(compared)),
      m_condition(conditionOf(m_identityColumns, m_compared))
{
}

QString RowAsRead::conditionOf(const QStringList &identity, const QStringList &compared)
{
    QStringList terms;
    for (const QString &c : identity)
        terms << c + QStringLiteral(" = ?");
    for (const QString &c : compared)
        terms << c + QStringLiteral(" IS ?");
    return terms.join(QStringLiteral(" AND "));
}

void RowAsRead::remember(QVariantList identity, QVariantList values)
{
    m_identity = std::move(identity);
    m_values = std::move(values);
    m_holds = m_identity.size() == m_identityColumns.size() && m_values.size() == m_compared.size();
    m_mustRead = false;
    m_refused = false;
}

bool RowAsRead::remember(const QSqlRecord &row)
{
    const auto columns = [&row](const QStringList &names, QVariantList &values) {
        for (const QString &c : names) {
            const int i = row.indexOf(c);
            if (i < 0)
                return false;
            values << row.value(i);
        }
        return true;
    };
    QVariantList identity, values;
    if (!columns(m_identityColumns, identity) || !columns(m_compared, values)) {
        foundNone();
        return false;
    }
    remember(std::move(identity), std::move(values));
    return true;
}

void RowAsRead::foundNone()
{
    m_identity.clear();
    m_values.clear();
    m_holds = false;
    m_refused = false;
    m_mustRead = false;
}

void RowAsRead::forget()
{
    foundNone();
    m_mustRead = true;
}

int RowAsRead::bind(QSqlQuery &query, int pos) const
{
    for (const QVariant &v : m_identity)
        query.bindValue(pos++, v);
    for (const QVariant &v : m_values)
        query.bindValue(pos++, v);
    return pos;
}

void RowAsRead::appendTo(QVariantList &binds) const
{
    binds += m_identity;
    binds += m_values;
}

bool RowAsRead::isUnchanged(const QSqlDatabase &db, DbError *error) const
{
    if (!m_holds)
        return true;
    if (!m_look)
        m_look = std::make_unique<PreparedQuery>(QStringLiteral("SELECT 1 FROM ") + m_table + QStringLiteral(" WHERE ")
                                               + m_condition);
    QVariantList binds;
    appendTo(binds);
    const std::shared_ptr<QSqlQuery> q = m_look->run(db, binds, error);
    if (!q)
        return false;
    const bool found = q->next();
    q->finish();
    return found;
}

DbError RowAsRead::refusal(const QSqlDatabase &db, const QString &rowName, const QString &noun, bool deleting,
                           const QString &keyCondition, const QVariantList &keyBinds, bool *stillThere) const
{
    markRefused();
    DbError error;
    const bool stored = Db::scalar(db, QStringLiteral("SELECT 1 FROM ") + m_table + QStringLiteral(" WHERE ")
                                           + keyCondition + QStringLiteral(" LIMIT 1"),
                                   keyBinds, &error)
                            .has_value();
    // When it cannot be told, the row is taken as changed: the record keeps it.
    const bool there = stored || error.isError();
    if (stillThere)
        *stillThere = there;
    return DbError::changedMeanwhile(rowName, noun, there, deleting);
}
