#include "ReportTable.h"

#include "Db.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A stored date ("yyyy-MM-dd", or with " HH:mm:ss") as a date value; text
// that is no date stays as it is.
QVariant storedDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    if (text.size() > 10) {
        const QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (at.isValid())
            return at.time() == QTime(0, 0) ? QVariant(at.date()) : QVariant(at);
    }
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    return day.isValid() ? QVariant(day) : value;
}

} // namespace

ReportTable::ReportTable(QStringList columns)
    : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns.at(i), i);
}

ReportTable ReportTable::fromQuery(QSqlQuery &query, const QStringList &dateColumns)
{
    const QSqlRecord record = query.record();
    QStringList names;
    QList<bool> isDate;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
        isDate << dateColumns.contains(record.fieldName(i), Qt::CaseInsensitive);
    }
    ReportTable table(names);
    while (query.next()) {
        QVector<QVariant> values(record.count());
        for (int i = 0; i < record.count(); ++i)
            values[i] = isDate.at(i) ? storedDate(query.value(i)) : query.value(i);
        table.m_rows.append(std::move(values));
    }
    return table;
}

QStringList ReportTable::dateColumnsOf(const QSqlDatabase &db, const QString &table)
{
    // The declared types do not change while the program runs.
    static QHash<QString, QStringList> known;
    const QString key = db.connectionName() + QLatin1Char('/') + table;
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    QSqlQuery info(db);
    QStringList dates;
    if (!Db::exec(info, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
        return dates;
    while (info.next())
        if (info.value(1).toString().compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
            dates << info.value(0).toString();
    if (!dates.isEmpty())
        known.insert(key, dates);
    return dates;
}

QVariant ReportTable::value(int r, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : m_rows.at(r).at(c);
}

void ReportTable::appendRow(QVector<QVariant> values)
{
    values.resize(m_columns.size());
    m_rows.append(std::move(values));
}
