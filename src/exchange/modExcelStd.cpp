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
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace {

// The header's ground: red 0, green 204, blue 255.
constexpr lxw_color_t kHeaderColour = 0x00CCFF;
const char *const kDateFormat = "dd/mm/yyyy";
const char *const kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";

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
        QByteArray name = (m_sheets == 1 ? m_sheetName : QStringLiteral("%1 (%2)").arg(m_sheetName).arg(m_sheets))
                              .toUtf8();
        // A name no sheet may carry leaves the sheet with its default name.
        const bool usable = !name.isEmpty() && workbook_validate_sheet_name(m_book, name.constData()) == LXW_NO_ERROR;
        m_sheet = workbook_add_worksheet(m_book, usable ? name.constData() : nullptr);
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

    bool writeCell(int column, const QVariant &value, QString *reason)
    {
        if (!value.isValid() || value.isNull())
            return true; // NULL: the cell stays empty
        lxw_error e = LXW_NO_ERROR;
        const lxw_col_t col = lxw_col_t(column);
        if (ReadingRules::isNumeric(value)) {
            e = worksheet_write_number(m_sheet, m_row, col, value.toDouble(), nullptr);
        } else {
            e = writeOther(col, value);
        }
        if (e != LXW_NO_ERROR) {
            *reason = QStringLiteral("Row %1, column %2: %3").arg(m_row + 1).arg(column + 1).arg(failure(e));
            return false;
        }
        return true;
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
};

bool writeAll(Writer &writer, RowSource &rows, qint64 *written, QString *reason)
{
    const QStringList fields = rows.fieldNames();
    if (!writer.addSheet(fields, reason))
        return false;
    while (rows.next()) {
        if (writer.sheetFull() && !writer.addSheet(fields, reason))
            return false;
        for (int c = 0; c < fields.size(); ++c)
            if (!writer.writeCell(c, rows.value(c), reason))
                return false;
        writer.endRow();
        ++*written;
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
            ok = writeAll(writer, rows, &result.rows, &result.reason) && writer.close(&result.reason);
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
        return result;
    }
    result.written = true;
    if (showFlag == QLatin1String("YES"))
        ExternalProgram::start(QStringLiteral("xdg-open"), {target.absoluteFilePath()});
    return result;
}
