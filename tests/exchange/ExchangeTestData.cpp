/*
 * Builds and reads back return rows for the exchange tests through the main connection. Column
 * names and kinds come from the kind's columns() list, whose first entry is treated as the return
 * number. storeFilledReturn fills the other columns by cycling fixed value lists. storedRow reads
 * every column but the first as its SQLite type and value, so firstDifference can compare two rows
 * column by column.
 */
#include "ExchangeTestData.h"

#include "Db.h"
#include "Global.h"
#include "TransactionScope.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// Names follow columns() order, which the inserts, selects and comparisons below all rely on;
// columns, when given, gets the full list.
QStringList columnNames(const ProformaExchange &kind, QList<ExchangeColumn> *columns = nullptr)
{
    QList<ExchangeColumn> all;
    DbError error;
    kind.columns(all, &error);
    QStringList names;
    for (const ExchangeColumn &c : std::as_const(all))
        names << c.name;
    if (columns)
        *columns = all;
    return names;
}

const QString kDevanagari = QString::fromUtf8("\xe0\xa4\xb6\xe0\xa4\xbe\xe0\xa4\x96\xe0\xa4\xbe \xe0\xa4\x95\xe0\xa4"
                                              "\xbe\xe0\xa4\xb0\xe0\xa5\x8d\xe0\xa4\xaf\xe0\xa4\xbe\xe0\xa4\xb2\xe0\xa4"
                                              "\xaf");

QString largestText()
{
    QString text;
    // Appends whole pieces until the text reaches at least 65536 UTF-16 units, so it ends slightly
    // past that size and no piece is cut.
    while (text.size() < 65536)
        text += QStringLiteral("Remark & <note> 'quoted' \"twice\"\t\r\n") + kDevanagari;
    return text;
}

QVariant filledValue(ExchangeColumn::Kind kind, int at)
{
    // The static lists are built on the first call only, so the large text is made once.
    static const QStringList texts = {
        QStringLiteral("Ram's \"corner\" & <co>"),
        QStringLiteral("tab\there\r\nCRLF\nLF\rCR"),
        kDevanagari,
        QString(QLatin1String("")),
        QStringLiteral("  blanks kept  "),
        QString::fromUtf8("\xf0\x9f\x8f\xa6 ATM"),
        QStringLiteral("00"),
        largestText(),
    };
    // Whole numbers to both ends of the 32 bits the record reads.
    static const QVariantList integers = {qlonglong(-7), qlonglong(0), qlonglong(2147483647),
                                          qlonglong(-2147483648LL), qlonglong(42)};
    static const QStringList dates = {QStringLiteral("2003-05-12"), QStringLiteral("1960-01-01"),
                                      QStringLiteral("2024-02-29")};
    // A column that keeps a time of day (none of the returns has one).
    static const QStringList moments = {QStringLiteral("1999-12-31 23:59:58"), QStringLiteral("2024-01-02 00:00:00"),
                                        QStringLiteral("2003-05-12 10:20:30")};
    switch (kind) {
    case ExchangeColumn::Kind::Integer:
        // Cycles by position: an Integer column at 3 with variant 0 gets integers.at(3 % 5), which
        // is -2147483648.
        return integers.at(at % integers.size());
    case ExchangeColumn::Kind::Date:
        return dates.at(at % dates.size());
    case ExchangeColumn::Kind::DateTime:
        return moments.at(at % moments.size());
    default:
        return texts.at(at % texts.size());
    }
}

} // namespace

const ProformaExchange &ExchangeTestData::kindOf(const QString &label)
{
    // Any label other than Proforma II, a misspelt one included, gives Proforma I.
    return label == QLatin1String("Proforma II") ? ProformaExchange::proforma2() : ProformaExchange::proforma1();
}

bool ExchangeTestData::storeReturns(const ProformaExchange &kind, const QList<qint64> &numbers, const QString &type)
{
    const QString prefix = kind.keyColumn.left(6); // PRFM1_ or PRFM2_
    // Commit is reached only when every insert succeeded.
    TransactionScope transaction(gConnMain());
    for (qint64 n : numbers)
        if (!Db::run(gConnMain(),
                     QStringLiteral("INSERT INTO %1 (%2, %3BRNCH_TYPE, %3BRNCH_NAME) VALUES (?, ?, ?)")
                         .arg(kind.table, kind.keyColumn, prefix),
                     {n, type, QStringLiteral("RETURN %1").arg(n)}))
            return false;
    return transaction.commit();
}

bool ExchangeTestData::storeFilledReturn(const ProformaExchange &kind, qint64 number, int variant, bool nulls)
{
    QList<ExchangeColumn> columns;
    const QStringList names = columnNames(kind, &columns);
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i)
        values << (i == 0 ? QVariant(number) : nulls ? QVariant() : filledValue(columns.at(i).kind, i + variant));
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return Db::run(gConnMain(),
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(kind.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
}

QList<qint64> ExchangeTestData::numbers(const ProformaExchange &kind)
{
    QList<qint64> out;
    QSqlQuery q(gConnMain());
    // A failing query yields an empty list, as an empty table does.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(kind.keyColumn, kind.table)))
        return out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

QStringList ExchangeTestData::storedRow(const ProformaExchange &kind, qint64 number)
{
    const QStringList names = columnNames(kind);
    QStringList select;
    // Skips the number column; each remaining name gives two result columns, its SQLite type and
    // its value.
    for (const QString &name : names.mid(1))
        select << QStringLiteral("typeof(%1), %1").arg(name);
    QSqlQuery q(gConnMain());
    QStringList out;
    if (!Db::exec(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(select.join(QLatin1Char(',')), kind.table,
                                                                          kind.keyColumn),
                  {number})
        || !q.next())
        return out;
    // Walks the result in pairs: an integer 5 becomes integer:5, and a NULL becomes null: because
    // a null value converts to an empty string.
    for (int i = 0; i + 1 < select.size() * 2; i += 2)
        out << q.value(i).toString() + QLatin1Char(':') + q.value(i + 1).toString();
    return out;
}

QString ExchangeTestData::firstDifference(const ProformaExchange &kind, const QStringList &a, const QStringList &b)
{
    // Drops the number to line up with storedRow, which leaves it out.
    const QStringList names = columnNames(kind).mid(1);
    if (a.size() != b.size() || a.size() != names.size())
        return QStringLiteral("%1 and %2 columns where %3 are expected").arg(a.size()).arg(b.size()).arg(names.size());
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return QStringLiteral("%1: %2 | %3").arg(names.at(i), a.at(i).left(80), b.at(i).left(80));
    return {};
}

QByteArray ExchangeTestData::readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ExchangeTestData::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
