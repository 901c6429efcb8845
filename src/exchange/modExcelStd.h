#pragma once

#include <QString>
#include <QStringList>

class RowSource;

// The program's one writer of workbooks: the rows of a row source on a sheet
// of a new workbook, under a header row of the field names.
namespace modExcelStd {

struct ExportResult {
    bool written = false;
    // Why no workbook was written; empty when it was.
    QString reason;
    // Rows written below the header.
    qint64 rows = 0;
    // The cells a sheet could not hold, left empty while the rest was
    // written: how many, and where the first ten of them are and why
    // ("sheet ERR, row 3, BRNCH_NAME: ...").
    qint64 emptyCellCount = 0;
    QStringList emptyCells;
    explicit operator bool() const { return written; }
    // What a closing message says of the cells left empty; empty when none.
    QString emptyCellsNote() const;
};

// Writes every row of `rows` from the first into a new workbook at `path`
// (an .xlsx workbook, whatever the name ends with): the sheet `sheetName`
// first (the default name when the name is not one a sheet can carry), row 1
// the field names in bold on a light blue ground, then one row per record,
// a NULL as an empty cell. A value no cell can hold (a text longer than a
// cell takes, a number that is not finite) leaves its cell empty, and the
// rest is written; the result lists those cells. Rows beyond what one sheet
// holds continue on sheets "<sheetName> (2)", "(3)" and so on, each with the
// header.
//
// The workbook is written to a temporary file beside `path` and takes the
// place of any file there (a read-only one included) only once it is
// complete, so a failure leaves what stood at `path` as it was. With the show
// flag "YES" (exactly) the written workbook is opened with the desktop's
// handler. The row source is left at its end.
ExportResult ExportToExcel(RowSource &rows, const QString &path, const QString &sheetName, const QString &showFlag);

} // namespace modExcelStd
