/*
 * Builds the listing of possibly duplicated centres from the old database and writes it as a
 * workbook. For each row of Corr, one prepared query finds the matching centres and a second finds
 * their offices, newest first. Each office becomes one row of an in-memory table, which is
 * exported at the end. Any database failure returns at once with the driver's text, and no
 * workbook is written.
 */
#include "DuplicateCentres.h"

#include "MemoryTable.h"
#include "OdbcConnection.h"
#include "modExcelStd.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The workbook's columns; NOREC and CNTR_POP are numbers, the rest are text with their widths.
MemoryTable duplicateList()
{
    using K = MemoryTable::Kind;
    return MemoryTable({{QStringLiteral("NOREC"), K::Double, 0},
                        {QStringLiteral("DIST_ST_CD"), K::Text, 2},
                        {QStringLiteral("ST_NAME"), K::Text, 18},
                        {QStringLiteral("CNTR_DIST_CD"), K::Text, 3},
                        {QStringLiteral("DIST_NAME"), K::Text, 30},
                        {QStringLiteral("CNTR_CD"), K::Text, 3},
                        {QStringLiteral("CNTR_NAME"), K::Text, 30},
                        {QStringLiteral("CNTR_POP"), K::Double, 0},
                        {QStringLiteral("BRNCH_BK_CD"), K::Text, 5},
                        {QStringLiteral("BRNCH_BRNCH_NO"), K::Text, 4},
                        {QStringLiteral("BRNCH_NAME"), K::Text, 30},
                        {QStringLiteral("BRNCH_ADDR"), K::Text, 68}});
}

// A query prepared once and run again for each row.
bool prepare(QSqlQuery &q, const QString &sql, DuplicateCentres::Result &result)
{
    // Forward-only, since each result is read once from start to end.
    q.setForwardOnly(true);
    if (q.prepare(sql))
        return true;
    result.failure = OdbcConnection::driverText(q.lastError());
    return false;
}

// Binds the values by position and runs the query; on failure it keeps the driver's text in the
// result.
bool run(QSqlQuery &q, const QVariantList &binds, DuplicateCentres::Result &result)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (q.exec())
        return true;
    result.failure = OdbcConnection::driverText(q.lastError());
    return false;
}

} // namespace

DuplicateCentres::Result DuplicateCentres::list(const QString &folder)
{
    Result result;
    // Opened with the old source's own user and password; the connection closes when list returns.
    const OdbcConnection old(OdbcConnection::kOldDataSource, OdbcConnection::kOldUser, OdbcConnection::kOldPassword);
    if (!old.isOpen()) {
        result.failure = old.error();
        return result;
    }
    MemoryTable list = duplicateList();
    {
        QSqlQuery checks(old.database());
        QSqlQuery centres(old.database());
        QSqlQuery offices(old.database());
        checks.setForwardOnly(true);
        if (!checks.exec(QStringLiteral("Select * from Corr"))) {
            result.failure = OdbcConnection::driverText(checks.lastError());
            return result;
        }
        if (!prepare(centres, QStringLiteral("Select * from cntr1_view where CNTR_DIST_CD=? and CNTR_NAME=?"), result)
            || !prepare(offices,
                        QStringLiteral("Select BRNCH_NAME,CNTR_POP,BRNCH_ADDR,BRNCH_BK_CD,BRNCH_BRNCH_NO,BRNCH_CNTR_CD "
                                       "from Combined_branch Where BRNCH_DIST_CD=? and BRNCH_CNTR_CD=? "
                                       "Order by BRNCH_USR_DT DESC"),
                        result))
            return result;
        // Each Corr row carries a count, a district code and a centre name.
        while (checks.next()) {
            const QVariant norec = checks.value(QStringLiteral("NOREC"));
            const QVariant district = checks.value(QStringLiteral("CNTR_DIST_CD"));
            const QVariant name = checks.value(QStringLiteral("CNTR_NAME"));
            if (!run(centres, {district, name}, result))
                return result;
            while (centres.next()) {
                const QVariantMap centre = {{QStringLiteral("DIST_ST_CD"), centres.value(QStringLiteral("DIST_ST_CD"))},
                                            {QStringLiteral("ST_NAME"), centres.value(QStringLiteral("ST_NAME"))},
                                            {QStringLiteral("DIST_NAME"), centres.value(QStringLiteral("DIST_NAME"))}};
                // The offices of one centre, by its district and code, with the latest
                // BRNCH_USR_DT first.
                if (!run(offices, {district, centres.value(QStringLiteral("CNTR_CD"))}, result))
                    return result;
                // At most kOfficesPerCentre offices per centre; the value indices follow the
                // select list, from 0 for BRNCH_NAME to 5 for BRNCH_CNTR_CD.
                for (int n = 1; n <= kOfficesPerCentre && offices.next(); ++n) {
                    QVariantMap row = centre;
                    row.insert(QStringLiteral("NOREC"), norec);
                    row.insert(QStringLiteral("CNTR_DIST_CD"), district);
                    row.insert(QStringLiteral("CNTR_CD"), offices.value(5));
                    row.insert(QStringLiteral("CNTR_NAME"), name);
                    row.insert(QStringLiteral("CNTR_POP"), offices.value(1));
                    row.insert(QStringLiteral("BRNCH_BK_CD"), offices.value(3));
                    row.insert(QStringLiteral("BRNCH_BRNCH_NO"), offices.value(4));
                    row.insert(QStringLiteral("BRNCH_NAME"), offices.value(0));
                    row.insert(QStringLiteral("BRNCH_ADDR"), offices.value(2));
                    list.addRow(row);
                }
                // Both reused queries are finished before they are bound again for the next centre
                // or Corr row.
                offices.finish();
            }
            centres.finish();
        }
    }
    // The path is set even when writing fails, so the result names the file it tried.
    result.path = QDir(folder).filePath(QStringLiteral("Duplicate.xls"));
    const modExcelStd::ExportResult written =
        modExcelStd::ExportToExcel(list, result.path, QStringLiteral("book1"), QStringLiteral("NO"));
    result.written = written.written;
    result.rows = written.rows;
    result.emptyCells = written.emptyCellsNote();
    if (!written)
        result.failure = written.reason;
    return result;
}
