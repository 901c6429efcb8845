/*
 * Reads an exchange file of one kind of return into its table in one transaction. The file's field
 * count and the table's column count must both equal the kind's count. Each row gets a fresh
 * number from the kind's numbering source in place of its first value. Any failure or cancel
 * returns before the commit. On success the outcome reports the first number taken, the last
 * number used and the row count.
 */
#include "ProformaImport.h"

#include "ExchangeReader.h"
#include "Global.h"
#include "TransactionScope.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

constexpr qint64 kProgressEvery = 256;

ProformaImport::Outcome failed(ProformaImport::Result result, const DbError &error = {},
                               const QString &detail = {})
{
    ProformaImport::Outcome out;
    out.result = result;
    out.error = error;
    out.detail = detail;
    return out;
}

ProformaImport::Outcome invalidFile(const QString &detail)
{
    return failed(ProformaImport::Result::InvalidFile, {}, detail);
}

// The number a numbering source gives; nothing when it failed.
std::optional<qint64> takeNumber(const ProformaExchange::NextNumber &next)
{
    bool ok = false;
    const qint64 n = next().toLongLong(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

ProformaImport::Outcome ProformaImport::run(const ProformaExchange &kind, const QString &path,
                                            const ExchangeProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return invalidFile(file.errorString());
    qint64 total = 0;
    // Counting reads the whole file, so it runs only when progress is shown, and the file is then
    // rewound for the reader.
    if (progress) {
        total = ExchangeReader::countRows(&file);
        if (!file.seek(0))
            return invalidFile(file.errorString());
    }

    ExchangeReader reader(&file);
    if (!reader.readSchema())
        return invalidFile(reader.failure());
    if (reader.columns().size() != kind.fieldCount)
        return invalidFile(QStringLiteral("The file has %1 fields; returns of %2 have %3.")
                               .arg(reader.columns().size())
                               .arg(kind.table)
                               .arg(kind.fieldCount));

    QList<ExchangeColumn> columns;
    DbError error;
    if (!kind.columns(columns, &error))
        return failed(Result::DatabaseFailed, error);
    if (columns.size() != kind.fieldCount)
        return failed(Result::DatabaseFailed,
                      DbError::other(QStringLiteral("The table %1 has %2 columns where %3 are expected.")
                                         .arg(kind.table)
                                         .arg(columns.size())
                                         .arg(kind.fieldCount)));
    QStringList names;
    // The insert lists the columns in the table's order, the same order as the file's fields.
    for (const ExchangeColumn &c : std::as_const(columns))
        names << c.name;
    // Each value must fit the column it goes into, whatever the file says
    // of its type.
    reader.convertAs(columns);

    TransactionScope transaction(gConnMain());
    if (!transaction.isActive())
        return failed(Result::DatabaseFailed, transaction.error());
    QSqlQuery insert(gConnMain());
    // Builds one placeholder per column; for 88 columns this is "?" followed by 87 copies of ",
    // ?".
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(kind.table, names.join(QStringLiteral(", ")),
                                 QStringLiteral(", ?").repeated(columns.size() - 1))))
        return failed(Result::DatabaseFailed, DbError::fromSql(insert.lastError()));

    // A single source serves the whole import; each call of `numbering` would start a new one.
    const ProformaExchange::NextNumber next = kind.numbering();
    const std::optional<qint64> first = takeNumber(next);
    if (!first)
        return failed(Result::NumberingFailed);
    // With no rows, `last` stays one below `first`; a first number of 500 gives 500 and 499.
    qint64 last = *first - 1;
    qint64 rows = 0;
    // Without a progress callback the import is never cancelled; a false return from the callback
    // cancels it.
    const auto goOn = [&progress](qint64 done, qint64 all) { return !progress || progress(done, all); };
    if (!goOn(0, total))
        return failed(Result::Cancelled);
    std::vector<QVariant> values;
    while (reader.readRow(values)) {
        const std::optional<qint64> number = takeNumber(next);
        if (!number)
            return failed(Result::NumberingFailed);
        // The file's own first value is replaced by the new number; the remaining values are bound
        // by position.
        insert.bindValue(0, *number);
        for (int i = 1; i < kind.fieldCount; ++i)
            insert.bindValue(i, values[size_t(i)]);
        if (!insert.exec())
            return failed(Result::DatabaseFailed, DbError::fromSql(insert.lastError()));
        last = *number;
        // Using the larger of `total` and `rows` keeps the total from falling below the rows
        // already done when the count was short.
        if (++rows % kProgressEvery == 0 && !goOn(rows, std::max(total, rows)))
            return failed(Result::Cancelled);
    }
    // `readRow` also returns false on a bad row, so a failure is told apart from the end of the
    // file here.
    if (reader.failed())
        return invalidFile(reader.failure());
    insert.finish();
    if (!transaction.commit())
        return failed(Result::DatabaseFailed, transaction.error());
    // This final report comes after the commit, and its answer is ignored.
    if (progress)
        progress(rows, rows);

    Outcome out;
    out.result = Result::Imported;
    out.first = *first;
    out.last = last;
    out.rows = rows;
    return out;
}
