/*
 * Writes every column of every saved return whose number lies in an inclusive range to an exchange
 * file, in the order of the kind's table columns. It counts the rows first, so an empty range
 * creates no file and progress has a total. Rows then go through an ExchangeWriter into a
 * QSaveFile. The file replaces the target only at the final commit, so every early return leaves
 * any old file untouched.
 */
#include "ProformaExport.h"

#include "ExchangeWriter.h"
#include "Global.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Progress is reported after every 256th row, for example at 256 and 512, and once more at the end
// for the remainder.
constexpr qint64 kProgressEvery = 256;

// Leaves the result at its default, Failed.
ProformaExport::Outcome failure(const DbError &error, const QString &reason = QString())
{
    ProformaExport::Outcome out;
    out.error = error;
    out.reason = reason;
    return out;
}

// A file failure carries an empty DbError, so `reason` alone says what went wrong.
ProformaExport::Outcome fileFailure(const QString &reason) { return failure({}, reason); }

} // namespace

ProformaExport::Outcome ProformaExport::run(const ProformaExchange &kind, qint64 from, qint64 to,
                                            const QString &path, const ExchangeProgress &progress)
{
    QList<ExchangeColumn> columns;
    DbError error;
    if (!kind.columns(columns, &error))
        return failure(error);

    // Both ends are included; the two placeholders take `from` and `to` in that order.
    const QString range = QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(kind.keyColumn);
    QSqlQuery count(gConnMain());
    count.setForwardOnly(true);
    if (!count.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + kind.table + range))
        return failure(DbError::fromSql(count.lastError()));
    count.addBindValue(from);
    count.addBindValue(to);
    if (!count.exec() || !count.next())
        return failure(DbError::fromSql(count.lastError()));
    const qint64 total = count.value(0).toLongLong();
    count.finish();
    // Returns before anything is opened, so a range without returns writes no file.
    if (total == 0) {
        Outcome none;
        none.result = Result::NoRows;
        return none;
    }

    const QFileInfo target(path);
    // The folder is only checked and never created, so a missing folder fails here.
    if (!target.absoluteDir().exists())
        return fileFailure(QStringLiteral("The folder %1 does not exist.")
                               .arg(QDir::toNativeSeparators(target.absolutePath())));
    QSaveFile file(path);
    // The writer hands over blocks of its own; a buffer of the file's would
    // only hold back a failure (a full disk) until the commit, without its
    // reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileFailure(QStringLiteral("The file %1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));

    QSqlQuery q(gConnMain());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM ") + kind.table + range))
        return failure(DbError::fromSql(q.lastError()));
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec())
        return failure(DbError::fromSql(q.lastError()));

    ExchangeWriter writer(&file);
    const auto writeFailure = [&] {
        return fileFailure(QStringLiteral("The file %1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(path), writer.failure()));
    };
    if (!writer.begin(columns))
        return writeFailure();
    const int n = int(columns.size());
    // The values are filled by position, since "SELECT *" gives the columns in the same table
    // order that `columns` describes.
    std::vector<QVariant> values(static_cast<size_t>(n));
    qint64 done = 0;
    if (progress)
        progress(0, total);
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = q.value(i);
        // A device failure is reported as a file failure; otherwise the row itself was refused,
        // and the row's first column value names it.
        if (!writer.writeRow(values)) {
            if (writer.deviceFailed())
                return writeFailure();
            return fileFailure(QStringLiteral("Return %1: %2").arg(values.front().toString(), writer.failure()));
        }
        if (++done % kProgressEvery == 0 && progress)
            progress(done, total);
    }
    // `next()` also returns false on an error, so the loop's end alone does not prove every row
    // was read.
    if (q.lastError().isValid())
        return failure(DbError::fromSql(q.lastError()));
    q.finish();
    if (!writer.finish())
        return writeFailure();
    // The writer is finished before the commit, so the file takes the target's place only when
    // complete.
    if (!file.commit())
        return fileFailure(QStringLiteral("The file %1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (progress)
        progress(done, total);
    Outcome written;
    written.result = Result::Written;
    written.rows = done;
    return written;
}
