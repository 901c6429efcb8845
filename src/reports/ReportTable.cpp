#include "ReportTable.h"

#include "Db.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>

namespace {

// The number written by the digits text[from, from + count); -1 when one
// of them is no digit.
int digits(QStringView text, qsizetype from, int count)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A stored date ("yyyy-MM-dd", or with " HH:mm:ss") as a date value; text
// that is no date stays as it is.
QVariant storedDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return value;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int dayOfMonth = digits(text, 8, 2);
    const QDate day = year < 0 || month < 0 || dayOfMonth < 0 ? QDate() : QDate(year, month, dayOfMonth);
    if (!day.isValid())
        return value;
    if (text.size() >= 19 && text[10] == u' ' && text[13] == u':' && text[16] == u':') {
        // digits() is -1 for no digits, and QTime takes no negative part.
        const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
        if (time.isValid() && time != QTime(0, 0))
            return QDateTime(day, time);
    }
    return day;
}

// How a value is packed: a kind byte, then its bytes.
enum Kind : char { Null, Text, Whole, Real, Day, Moment, Truth, Bytes };

void putNumber(QByteArray &out, quint64 n)
{
    // Seven bits a byte, the high bit saying more follow.
    while (n >= 0x80) {
        out.append(char(n | 0x80));
        n >>= 7;
    }
    out.append(char(n));
}

quint64 takeNumber(const char *&at)
{
    quint64 n = 0;
    int shift = 0;
    for (;;) {
        const auto byte = quint8(*at++);
        n |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return n;
        shift += 7;
    }
}

quint64 zigzag(qint64 n) { return (quint64(n) << 1) ^ quint64(n >> 63); }
qint64 unzigzag(quint64 n) { return qint64(n >> 1) ^ -qint64(n & 1); }

void putBytes(QByteArray &out, Kind kind, const QByteArray &bytes)
{
    out.append(kind);
    putNumber(out, quint64(bytes.size()));
    out.append(bytes);
}

// Text as UTF-8; plain ASCII, most of what a return holds, copied as it is.
void putText(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    out.append(Text);
    putNumber(out, quint64(text.size()));
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *to = out.data() + at;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            putBytes(out, Text, text.toUtf8());
            return;
        }
        *to++ = char(c.unicode());
    }
}

// The value at `at`, which moves past it.
QVariant take(const char *&at)
{
    const auto kind = Kind(*at++);
    switch (kind) {
    case Text:
    case Bytes: {
        const auto size = qsizetype(takeNumber(at));
        const char *from = at;
        at += size;
        if (kind == Bytes)
            return QByteArray(from, size);
        return QString::fromUtf8(from, size);
    }
    case Whole:
        return qlonglong(unzigzag(takeNumber(at)));
    case Real: {
        double d;
        std::memcpy(&d, at, sizeof d);
        at += sizeof d;
        return d;
    }
    case Day:
        return QDate::fromJulianDay(unzigzag(takeNumber(at)));
    case Moment:
        return QDateTime::fromMSecsSinceEpoch(unzigzag(takeNumber(at)));
    case Truth:
        return bool(*at++);
    case Null:
        break;
    }
    return {};
}

// Moves past the value at `at`.
void skip(const char *&at)
{
    switch (Kind(*at++)) {
    case Text:
    case Bytes:
        at += qsizetype(takeNumber(at));
        break;
    case Whole:
    case Day:
    case Moment:
        takeNumber(at);
        break;
    case Real:
        at += sizeof(double);
        break;
    case Truth:
        ++at;
        break;
    case Null:
        break;
    }
}

} // namespace

ReportTable::ReportTable(QStringList columns)
    : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns.at(i), i);
}

void ReportTable::append(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        m_data.append(Null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        m_data.append(Whole);
        putNumber(m_data, zigzag(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        m_data.append(Real);
        m_data.append(reinterpret_cast<const char *>(&d), sizeof d);
        return;
    }
    case QMetaType::QDate:
        m_data.append(Day);
        putNumber(m_data, zigzag(value.toDate().toJulianDay()));
        return;
    case QMetaType::QDateTime:
        m_data.append(Moment);
        putNumber(m_data, zigzag(value.toDateTime().toMSecsSinceEpoch()));
        return;
    case QMetaType::Bool:
        m_data.append(Truth);
        m_data.append(char(value.toBool()));
        return;
    case QMetaType::QByteArray:
        putBytes(m_data, Bytes, value.toByteArray());
        return;
    case QMetaType::QString:
        putText(m_data, value.toString());
        return;
    default:
        putText(m_data, value.toString());
    }
}

void ReportTable::appendRow(const QVector<QVariant> &values)
{
    m_rowStart.append(m_data.size());
    for (int c = 0; c < columnCount(); ++c)
        append(c < values.size() ? values.at(c) : QVariant());
}

QVector<QVariant> ReportTable::row(int r) const
{
    QVector<QVariant> values(columnCount());
    const char *at = m_data.constData() + m_rowStart.at(r);
    for (int c = 0; c < values.size(); ++c)
        values[c] = m_dates.isEmpty() || !m_dates.at(c) ? take(at) : storedDate(take(at));
    return values;
}

QVariant ReportTable::value(int r, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const char *at = m_data.constData() + m_rowStart.at(r);
    for (int c = 0; c < column; ++c)
        skip(at);
    return m_dates.isEmpty() || !m_dates.at(column) ? take(at) : storedDate(take(at));
}

QVariant ReportTable::value(int r, const QString &column) const { return value(r, columnIndex(column)); }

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
    // Dates are kept as stored and read as dates.
    if (isDate.contains(true))
        table.m_dates = isDate;
    const int columns = int(record.count());
    while (query.next()) {
        table.m_rowStart.append(table.m_data.size());
        for (int i = 0; i < columns; ++i)
            table.append(query.value(i));
    }
    table.m_data.squeeze();
    return table;
}

QStringList ReportTable::dateColumnsOf(const QSqlDatabase &db, const QString &table)
{
    // The declared types of a table do not change while its connection is open.
    static QHash<QString, QStringList> known;
    const QString key = QString::number(Db::generation(db)) + QLatin1Char('/') + table;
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
