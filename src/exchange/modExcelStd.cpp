#include "modExcelStd.h"

#include "ExternalProgram.h"
#include "ReadingRule.h"
#include "RowSource.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace {

// The header's ground: red 0, green 204, blue 255.
constexpr lxw_color_t kHeaderColour = 0x00CCFF;
const char *const kDateFormat = "dd/mm/yyyy";
const char *const kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";
// The cells left empty that a result names: however many there are, the
// first tell what went wrong.
constexpr qsizetype kNamedEmptyCells = 10;

QString failure(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

lxw_datetime toLxw(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second()) + t.msec() / 1000.0};
}

// One workbook being written; closes (and so frees) the workbook when it goes.
class Writer
{
public:
    Writer(const QString &file, const QString &sheetName) : m_sheetName(sheetName)
    {
        lxw_workbook_options options{};
        // Rows go to disk as they are written: memory stays flat however
        // many rows there are.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!m_book)
            return;
        m_header = workbook_add_format(m_book);
        format_set_bold(m_header);
        format_set_pattern(m_header, LXW_PATTERN_SOLID);
        format_set_bg_color(m_header, kHeaderColour);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, kDateFormat);
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, kDateTimeFormat);
    }
    ~Writer()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool isOpen() const { return m_book != nullptr; }

    // A new sheet with the header row; the first carries the caller's name.
    bool addSheet(const QStringList &fields, QString *reason)
    {
        ++m_sheets;
        const QString wanted = m_sheets == 1 ? m_sheetName : QStringLiteral("%1 (%2)").arg(m_sheetName).arg(m_sheets);
        const QByteArray name = wanted.toUtf8();
        // A name no sheet may carry leaves the sheet with its default name.
        const bool usable = !name.isEmpty() && workbook_validate_sheet_name(m_book, name.constData()) == LXW_NO_ERROR;
        m_sheet = workbook_add_worksheet(m_book, usable ? name.constData() : nullptr);
        m_shownName = usable ? wanted : QStringLiteral("Sheet%1").arg(m_sheets);
        if (!m_sheet) {
            *reason = QStringLiteral("The workbook could not take another sheet.");
            return false;
        }
        if (fields.size() > LXW_COL_MAX) {
            *reason = QStringLiteral("%1 fields are more than a sheet has columns.").arg(fields.size());
            return false;
        }
        for (int c = 0; c < fields.size(); ++c) {
            const lxw_error e = worksheet_write_string(m_sheet, 0, lxw_col_t(c), fields.at(c).toUtf8().constData(),
                                                       m_header);
            if (e != LXW_NO_ERROR) {
                *reason = failure(e);
                return false;
            }
        }
        m_row = 1;
        return true;
    }

    bool sheetFull() const { return m_row >= LXW_ROW_MAX; }

    // Writes a value into the cell of the field in the current row; a
    // value the cell cannot hold leaves it empty and is noted in `result`.
    void writeCell(int column, const QString &field, const QVariant &value, modExcelStd::ExportResult &result)
    {
        if (!value.isValid() || value.isNull())
            return; // NULL: the cell stays empty
        QString why;
        const lxw_col_t col = lxw_col_t(column);
        if (ReadingRules::isNumeric(value)) {
            const double number = value.toDouble();
            if (!std::isfinite(number))
                why = QStringLiteral("%1 is not a finite number.").arg(number);
            else if (const lxw_error e = worksheet_write_number(m_sheet, m_row, col, number, nullptr); e != LXW_NO_ERROR)
                why = failure(e);
        } else if (const lxw_error e = writeOther(col, value); e != LXW_NO_ERROR) {
            why = failure(e);
        }
        if (why.isEmpty())
            return;
        if (++result.emptyCellCount <= kNamedEmptyCells)
            result.emptyCells << QStringLiteral("sheet %1, row %2, %3: %4").arg(m_shownName).arg(m_row + 1).arg(field, why);
    }

    // A value that is not a number: a truth value, a date or a text.
    lxw_error writeOther(lxw_col_t col, const QVariant &value)
    {
        lxw_error e = LXW_NO_ERROR;
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            e = worksheet_write_boolean(m_sheet, m_row, col, value.toBool(), nullptr);
            break;
        case QMetaType::QDate: {
            lxw_datetime dt = toLxw(QDateTime(value.toDate(), QTime(0, 0)));
            e = worksheet_write_datetime(m_sheet, m_row, col, &dt, m_date);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime v = value.toDateTime();
            lxw_datetime dt = toLxw(v);
            e = worksheet_write_datetime(m_sheet, m_row, col, &dt, v.time() == QTime(0, 0) ? m_date : m_dateTime);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            if (!text.isEmpty())
                e = worksheet_write_string(m_sheet, m_row, col, text.constData(), nullptr);
            break;
        }
        }
        return e;
    }

    void endRow() { ++m_row; }

    // Writes the file; the workbook is gone afterwards.
    bool close(QString *reason)
    {
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        if (e != LXW_NO_ERROR) {
            *reason = failure(e);
            return false;
        }
        return true;
    }

private:
    QString m_sheetName;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_row_t m_row = 0;
    int m_sheets = 0;
    QString m_shownName; // the current sheet's name as a spreadsheet shows it
};

bool writeAll(Writer &writer, RowSource &rows, modExcelStd::ExportResult &result)
{
    const QStringList fields = rows.fieldNames();
    if (!writer.addSheet(fields, &result.reason))
        return false;
    while (rows.next()) {
        if (writer.sheetFull() && !writer.addSheet(fields, &result.reason))
            return false;
        for (int c = 0; c < fields.size(); ++c)
            writer.writeCell(c, fields.at(c), rows.value(c), result);
        writer.endRow();
        ++result.rows;
    }
    return true;
}

} // namespace

modExcelStd::ExportResult modExcelStd::ExportToExcel(RowSource &rows, const QString &path, const QString &sheetName,
                                                     const QString &showFlag)
{
    ExportResult result;
    const QFileInfo target(path);
    QTemporaryFile reserved(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        result.reason = QStringLiteral("The workbook cannot be written in %1: %2")
                            .arg(QDir::toNativeSeparators(target.absolutePath()), reserved.errorString());
        while (rows.next()) {
        }
        return result;
    }
    const QString temporary = reserved.fileName();
    reserved.close();
    // The reserved file is private to its owner; a listing is for others to read.
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther);

    bool ok = false;
    {
        Writer writer(temporary, sheetName);
        if (!writer.isOpen()) {
            result.reason = QStringLiteral("The workbook %1 could not be created.").arg(QDir::toNativeSeparators(path));
        } else {
            ok = writeAll(writer, rows, result) && writer.close(&result.reason);
        }
    }
    while (rows.next()) {
    }
    // Only a complete workbook takes the place of what stood at the path.
    if (ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
                  != 0) {
        ok = false;
        result.reason = QStringLiteral("The workbook could not take the place of %1: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!ok) {
        QFile::remove(temporary);
        result.rows = 0;
        result.emptyCellCount = 0;
        result.emptyCells.clear();
        return result;
    }
    result.written = true;
    if (showFlag == QLatin1String("YES"))
        ExternalProgram::start(QStringLiteral("xdg-open"), {target.absoluteFilePath()});
    return result;
}

QString modExcelStd::ExportResult::emptyCellsNote() const
{
    if (emptyCells.isEmpty())
        return {};
    QString note = QStringLiteral("%1 cell(s) could not hold their value and were left empty:").arg(emptyCellCount);
    for (const QString &cell : emptyCells)
        note += QLatin1Char('\n') + cell;
    if (emptyCellCount > emptyCells.size())
        note += QStringLiteral("\n... and %1 more.").arg(emptyCellCount - emptyCells.size());
    return note;
}
