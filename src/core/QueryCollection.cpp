#include "QueryCollection.h"

#include "Global.h"
#include "RecordEngine.h"
#include "StatusBar.h"

#include <QSqlError>
#include <QSqlQuery>

QueryCollection::QueryCollection() = default;
QueryCollection::~QueryCollection() = default;

void QueryCollection::SetStatus() const
{
    if (hasCurrentRow())
        gStatusBar().setMessage(QString::number(m_position) + QLatin1Char('/') + QString::number(m_keys.size()));
}

bool QueryCollection::IsEOF() const
{
    if (!m_open)
        return true;
    return hasCurrentRow() && m_position == m_keys.size();
}

bool QueryCollection::IsBOF() const
{
    if (!m_open)
        return true;
    return hasCurrentRow() && m_position == 1;
}

int QueryCollection::reach(int position, int state)
{
    m_position = position;
    SetStatus();
    m_state = state;
    return m_keys.at(position - 1);
}

int QueryCollection::FirstRecord()
{
    if (!m_open || m_keys.isEmpty())
        return 0;
    return reach(1, AtFirst);
}

int QueryCollection::LastRecord()
{
    if (!m_open || m_keys.isEmpty())
        return 0;
    return reach(m_keys.size(), AtLast);
}

int QueryCollection::NextRecord()
{
    if (!m_open || m_position > m_keys.size())
        return 0;
    const int next = m_position + 1;
    if (next > m_keys.size()) {
        m_position = next; // after the last row
        return 0;
    }
    return reach(next, next == m_keys.size() ? AtLast : Between);
}

int QueryCollection::PrevRecord()
{
    if (!m_open || m_position < 1)
        return 0;
    const int previous = qMin(m_position, m_keys.size() + 1) - 1;
    if (previous < 1) {
        m_position = 0; // before the first row
        return 0;
    }
    return reach(previous, previous == 1 ? AtFirst : Between);
}

int QueryCollection::Count() const
{
    return m_open ? m_keys.size() : 0;
}

void QueryCollection::Clear()
{
    m_keys.clear();
    m_position = 0;
    m_open = false;
}

int QueryCollection::currentKey() const
{
    return hasCurrentRow() ? m_keys.at(m_position - 1) : 0;
}

bool QueryCollection::selectKeys(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    Clear();
    if (m_connection.renew(db) || m_statements.size() > 64)
        m_statements.clear();
    std::shared_ptr<QSqlQuery> &statement = m_statements[sql];
    if (!statement) {
        statement = std::make_shared<QSqlQuery>(db);
        statement->setForwardOnly(true);
        if (!statement->prepare(sql)) {
            m_statements.remove(sql);
            return false;
        }
    }
    QSqlQuery &query = *statement;
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (!query.exec()) {
        query.finish();
        return false;
    }
    QVector<int> keys;
    while (query.next()) {
        const int key = query.value(0).toInt();
        if (keys.isEmpty() || keys.constLast() != key)
            keys << key;
    }
    const bool failed = query.lastError().isValid();
    query.finish();
    if (failed)
        return false;
    m_keys = std::move(keys);
    m_open = true;
    if (m_keys.isEmpty()) {
        m_position = 0;
        gStatusBar().setMessage(QStringLiteral("No Record found"));
        m_state = NothingFound;
    } else {
        m_position = 1;
        SetStatus();
        m_state = m_keys.size() == 1 ? SingleRow : AtFirst;
    }
    return true;
}

bool QueryCollection::prefixRange(const QString &pattern, QString &low, QString &high)
{
    qsizetype literal = 0;
    while (literal < pattern.size() && pattern.at(literal) != QLatin1Char('%') && pattern.at(literal) != QLatin1Char('_'))
        ++literal;
    if (literal == 0)
        return false;
    // NOCASE folds the ASCII letters alone, to small letters.
    low = pattern.left(literal);
    for (QChar &ch : low)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + 32);
    const QChar last = low.back();
    if (last.isSurrogate() || last.unicode() == 0xFFFF)
        return false;
    high = low;
    high.back() = QChar(last.unicode() + 1);
    return true;
}

QString QueryCollection::condition(const QList<QueryCriterion> &criteria, const RecordEngine &record, QVariantList &binds)
{
    QString where;
    for (const QueryCriterion &c : criteria) {
        const QVariant v = record.value(c.property);
        QString term;
        switch (c.form) {
        case QueryCriterion::Equal:
            if (v.toString().isEmpty())
                continue;
            term = c.column + QStringLiteral(" = ?");
            binds << v.toString().trimmed();
            break;
        case QueryCriterion::Prefix: {
            if (v.toString().isEmpty())
                continue;
            const QString pattern = v.toString().toUpper() + QLatin1Char('%');
            // LIKE ignores the case of ASCII letters, as a NOCASE index
            // orders them: the text before the first wildcard bounds a range
            // of such an index, and LIKE keeps its exact meaning within it.
            // The pattern goes in as an expression: a bare parameter would
            // make SQLite prepare the statement again for every pattern, to
            // look for that range itself.
            QString low, high;
            if (prefixRange(pattern, low, high)) {
                term = QStringLiteral("%1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE AND ").arg(c.column);
                binds << low << high;
            }
            term += c.column + QStringLiteral(" LIKE ? || ''");
            binds << pattern;
            break;
        }
        case QueryCriterion::From:
            if (!v.toDate().isValid())
                continue;
            term = c.column + QStringLiteral(" >= ?");
            binds << Global::SqlDate(v.toDate());
            break;
        }
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + term;
    }
    return where;
}
