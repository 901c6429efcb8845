// The workbook writer: the sheet, the header row and every row read back by
// a reader of the format; a failure leaves what stood at the path; "YES"
// alone opens the workbook.

#include "ExternalProgram.h"
#include "MemoryTable.h"
#include "QueryRowSource.h"
#include "WorkbookReader.h"
#include "modExcelStd.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <xlsxwriter.h>

namespace {

// Builds three columns, one Double and two Text. The first row holds characters that are special
// in XML; the second leaves BRNCH_ADDR out and sets CNTR_NAME to NULL.
MemoryTable sampleTable()
{
    MemoryTable t({{QStringLiteral("NOREC"), MemoryTable::Kind::Double, 0},
                   {QStringLiteral("CNTR_NAME"), MemoryTable::Kind::Text, 30},
                   {QStringLiteral("BRNCH_ADDR"), MemoryTable::Kind::Text, 68}});
    t.addRow({{QStringLiteral("NOREC"), 2}, {QStringLiteral("CNTR_NAME"), QStringLiteral("RAMPUR")},
              {QStringLiteral("BRNCH_ADDR"), QStringLiteral("1, O'BRIEN ROAD & <MARKET>")}});
    // A NULL leaves its cell empty.
    t.addRow({{QStringLiteral("NOREC"), 3.5}, {QStringLiteral("CNTR_NAME"), QVariant()}});
    return t;
}

QString fileIn(const QTemporaryDir &dir, const char *name) { return dir.filePath(QLatin1String(name)); }

} // namespace

// Each slot writes a workbook into a temporary folder with ExportToExcel and reads it back with
// WorkbookReader. The launcher installed in init only records what would be started.
class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    // The launcher records the program and its arguments as one line and reports success, so no
    // program really starts. cleanup then passes an empty launcher.
    void init() { ExternalProgram::setLauncher([this](const QString &p, const QStringList &a) {
        m_started << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    }); m_started.clear(); }
    void cleanup() { ExternalProgram::setLauncher({}); }

    void writesSheetHeaderAndRows()
    {
        QTemporaryDir dir;
        MemoryTable table = sampleTable();
        const auto result = modExcelStd::ExportToExcel(table, fileIn(dir, "Duplicate.xls"), QStringLiteral("book1"),
                                                       QStringLiteral("NO"));
        QVERIFY2(result.written, qPrintable(result.reason));
        QCOMPARE(result.rows, 2);
        // ExportToExcel reads the source through to its end and leaves it there.
        QVERIFY(!table.next()); // the source stands at its end

        const WorkbookReader book(fileIn(dir, "Duplicate.xls"));
        QVERIFY2(book.isValid(), qPrintable(book.error()));
        QCOMPARE(book.sheets().size(), 1);
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.name, QStringLiteral("book1"));
        // Header plus two data rows gives 3.
        QCOMPARE(sheet.rowCount(), 3);
        const QStringList header{QStringLiteral("NOREC"), QStringLiteral("CNTR_NAME"), QStringLiteral("BRNCH_ADDR")};
        for (int c = 0; c < header.size(); ++c) {
            QCOMPARE(sheet.value(0, c).toString(), header.at(c));
            QVERIFY(sheet.cell(0, c).bold);
            // Only the header row is bold with the 00CCFF fill; the data cells below are not bold.
            QCOMPARE(sheet.cell(0, c).fill, QStringLiteral("00CCFF"));
        }
        QCOMPARE(sheet.value(1, 0).toDouble(), 2.0);
        QCOMPARE(sheet.value(1, 1).toString(), QStringLiteral("RAMPUR"));
        QCOMPARE(sheet.value(1, 2).toString(), QStringLiteral("1, O'BRIEN ROAD & <MARKET>"));
        QVERIFY(!sheet.cell(1, 1).bold);
        QCOMPARE(sheet.value(2, 0).toDouble(), 3.5);
        // Both the NULL field and the absent field of the second data row leave empty cells.
        QVERIFY(!sheet.value(2, 1).isValid());
        QVERIFY(!sheet.value(2, 2).isValid());
        // No temporary file is left beside the workbook.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Duplicate.xls")});
    }

    // Query values go out as the driver gives them: 42 as a number and NULL as an empty cell.
    void writesQueryValuesAsTheyCome()
    {
        QTemporaryDir dir;
        {
            // The connection lives in an inner block so that db and the query are destroyed before
            // removeDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wb"));
            db.setDatabaseName(fileIn(dir, "rows.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (a TEXT, n INTEGER, d TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES ('x', 42, NULL), (NULL, NULL, 'y')")));
            QVERIFY(q.exec(QStringLiteral("SELECT a, n, d FROM t ORDER BY rowid")));
            QueryRowSource rows(q);
            const auto result = modExcelStd::ExportToExcel(rows, fileIn(dir, "q.xls"), QStringLiteral("ERR"),
                                                           QStringLiteral("NO"));
            QVERIFY2(result.written, qPrintable(result.reason));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("wb"));
        const WorkbookReader book(fileIn(dir, "q.xls"));
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.name, QStringLiteral("ERR"));
        QCOMPARE(sheet.value(0, 2).toString(), QStringLiteral("d"));
        QCOMPARE(sheet.value(1, 1).toDouble(), 42.0);
        QVERIFY(!sheet.value(1, 2).isValid());
        QVERIFY(!sheet.value(2, 0).isValid());
        QCOMPARE(sheet.value(2, 2).toString(), QStringLiteral("y"));
    }

    void writesDatesAsDates()
    {
        QTemporaryDir dir;
        struct Dates : RowSource {
            int at = -1;
            QStringList fieldNames() const override { return {QStringLiteral("D")}; }
            // next() succeeds once: at goes from -1 to 0 and returns true, then from 0 to 1 and
            // returns false.
            bool next() override { return ++at < 1; }
            QVariant value(int) const override { return QDate(2005, 1, 31); }
        } rows;
        const auto result = modExcelStd::ExportToExcel(rows, fileIn(dir, "d.xls"), QStringLiteral("s"), {});
        QVERIFY2(result.written, qPrintable(result.reason));
        const auto cell = WorkbookReader(fileIn(dir, "d.xls")).sheets().first().cell(1, 0);
        // A date is stored as its day count from 1899-12-30, the spreadsheet serial date, with the
        // number format dd/mm/yyyy.
        QCOMPARE(cell.value.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2005, 1, 31))));
        QCOMPARE(cell.numberFormat, QStringLiteral("dd/mm/yyyy"));
    }

    // A value no cell can hold leaves that cell empty and the rest of the
    // workbook is written; the result says which cells and why.
    void refusedCellsAreLeftEmpty()
    {
        QTemporaryDir dir;
        MemoryTable table = sampleTable();
        // 40000 characters is more text than a single spreadsheet cell can hold.
        const QString tooLong(40000, QLatin1Char('X'));
        table.addRow({{QStringLiteral("NOREC"), std::numeric_limits<double>::infinity()},
                      {QStringLiteral("CNTR_NAME"), QStringLiteral("SITAPUR")},
                      {QStringLiteral("BRNCH_ADDR"), tooLong}});
        table.addRow({{QStringLiteral("NOREC"), 5}, {QStringLiteral("CNTR_NAME"), QStringLiteral("LAST")}});
        // Many such cells: the first ten are named, the others counted.
        for (int i = 0; i < 10; ++i)
            table.addRow({{QStringLiteral("NOREC"), std::numeric_limits<double>::quiet_NaN()},
                          {QStringLiteral("CNTR_NAME"), QStringLiteral("N%1").arg(i)}});
        const auto result = modExcelStd::ExportToExcel(table, fileIn(dir, "r.xls"), QStringLiteral("book1"), {});
        QVERIFY2(result.written, qPrintable(result.reason));
        // 2 + 1 + 1 + 10 = 14 rows are counted, including the rows with refused cells.
        QCOMPARE(result.rows, 14);
        // 12 cells are refused: the infinity and the long text in row 4, then ten NaN values.
        QCOMPARE(result.emptyCellCount, 12);
        QCOMPARE(result.emptyCells.size(), 10);
        // Row numbers count the header as row 1. The ten named cells are the two in row 4 and the
        // NaN cells of rows 6 to 13; rows 14 and 15 are the "2 more".
        QCOMPARE(result.emptyCells.last(), QStringLiteral("sheet book1, row 13, NOREC: nan is not a finite number."));
        QVERIFY2(result.emptyCellsNote().endsWith(QStringLiteral("\n... and 2 more.")), qPrintable(result.emptyCellsNote()));
        QCOMPARE(result.emptyCells.at(0), QStringLiteral("sheet book1, row 4, NOREC: inf is not a finite number."));
        QVERIFY2(result.emptyCells.at(1).startsWith(QStringLiteral("sheet book1, row 4, BRNCH_ADDR: ")),
                 qPrintable(result.emptyCells.at(1)));
        QVERIFY2(result.emptyCellsNote().startsWith(QStringLiteral("12 cell(s) could not hold their value and were left "
                                                                  "empty:\nsheet book1, row 4, NOREC")),
                 qPrintable(result.emptyCellsNote()));

        const WorkbookReader book(fileIn(dir, "r.xls"));
        QVERIFY2(book.isValid(), qPrintable(book.error()));
        const auto &sheet = book.sheets().first();
        // 15 sheet rows: the header plus 14 data rows.
        QCOMPARE(sheet.rowCount(), 15);
        // WorkbookReader indexes from 0, so row 4 of the messages is index 3, and index 14 is row
        // 15.
        QVERIFY(!sheet.value(3, 0).isValid());
        QCOMPARE(sheet.value(3, 1).toString(), QStringLiteral("SITAPUR"));
        QVERIFY(!sheet.value(3, 2).isValid());
        QCOMPARE(sheet.value(4, 1).toString(), QStringLiteral("LAST"));
        QVERIFY(!sheet.value(14, 0).isValid());
        QCOMPARE(sheet.value(14, 1).toString(), QStringLiteral("N9"));
        QCOMPARE(sheet.value(1, 2).toString(), QStringLiteral("1, O'BRIEN ROAD & <MARKET>"));
    }

    void emptySourceGivesHeaderOnly()
    {
        QTemporaryDir dir;
        // With no rows added, only the header is written.
        MemoryTable table({{QStringLiteral("REASON"), MemoryTable::Kind::Text, 100}});
        QVERIFY(modExcelStd::ExportToExcel(table, fileIn(dir, "e.xls"), QStringLiteral("ERR"), {}).written);
        const WorkbookReader book(fileIn(dir, "e.xls"));
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.rowCount(), 1);
        QCOMPARE(sheet.value(0, 0).toString(), QStringLiteral("REASON"));
    }

    void replacesAnExistingReadOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = fileIn(dir, "Duplicate.xls");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an old listing");
        }
        // The old file is made owner read-only, and the export must still replace it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        MemoryTable table = sampleTable();
        const auto result = modExcelStd::ExportToExcel(table, path, QStringLiteral("book1"), {});
        QVERIFY2(result.written, qPrintable(result.reason));
        QVERIFY(WorkbookReader(path).isValid());
    }

    void failureLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("folder missing") << true;
        QTest::newRow("more fields than columns") << false;
    }
    void failureLeavesTheOldFile()
    {
        QFETCH(bool, missingFolder);
        QTemporaryDir dir;
        // Either a path inside a missing folder, or a valid path whose table has one more column
        // than a sheet allows.
        const QString path = missingFolder ? fileIn(dir, "none/Duplicate.xls") : fileIn(dir, "Duplicate.xls");
        if (!missingFolder) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an old listing");
        }
        QList<MemoryTable::Column> columns;
        // LXW_COL_MAX + 1 columns is one beyond libxlsxwriter's column count.
        const int count = missingFolder ? 1 : LXW_COL_MAX + 1;
        for (int i = 0; i < count; ++i)
            columns << MemoryTable::Column{QStringLiteral("C%1").arg(i), MemoryTable::Kind::Text, 1};
        MemoryTable table(columns);
        table.addRow({{QStringLiteral("C0"), QStringLiteral("x")}});
        const auto result = modExcelStd::ExportToExcel(table, path, QStringLiteral("book1"), QStringLiteral("YES"));
        QVERIFY(!result.written);
        QVERIFY(!result.reason.isEmpty());
        // Even with the flag YES, nothing is launched when writing fails.
        QVERIFY(m_started.isEmpty());
        if (!missingFolder) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("an old listing"));
            // Only the old file remains in the folder, so no temporary file is left behind.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
    }

    void onlyYesOpensTheWorkbook_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("opened");
        QTest::newRow("YES") << QStringLiteral("YES") << true;
        // The flag comparison is case sensitive: only the exact "YES" opens the workbook.
        QTest::newRow("yes") << QStringLiteral("yes") << false;
        QTest::newRow("Yes") << QStringLiteral("Yes") << false;
        QTest::newRow("NO") << QStringLiteral("NO") << false;
    }
    void onlyYesOpensTheWorkbook()
    {
        QFETCH(QString, flag);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        MemoryTable table = sampleTable();
        QVERIFY(modExcelStd::ExportToExcel(table, fileIn(dir, "o.xls"), QStringLiteral("book1"), flag).written);
        QCOMPARE(m_started.size(), opened ? 1 : 0);
        if (opened)
            QVERIFY(m_started.first().endsWith(QStringLiteral("o.xls")));
    }

    void refusedSheetNameKeepsTheDefault()
    {
        QTemporaryDir dir;
        MemoryTable table = sampleTable();
        // "/" cannot stand in a sheet name, so the sheet keeps the default name Sheet1.
        QVERIFY(modExcelStd::ExportToExcel(table, fileIn(dir, "n.xls"), QStringLiteral("a/b"), {}).written);
        QCOMPARE(WorkbookReader(fileIn(dir, "n.xls")).sheets().first().name, QStringLiteral("Sheet1"));
    }

    void rowsBeyondOneSheetContinue()
    {
        QTemporaryDir dir;
        // One sheet takes LXW_ROW_MAX - 1 rows below its header.
        struct Many : RowSource {
            qint64 at = 0;
            // LXW_ROW_MAX + 1 data rows. The first sheet takes LXW_ROW_MAX - 1 of them, so
            // (LXW_ROW_MAX + 1) - (LXW_ROW_MAX - 1) = 2 go to the second sheet, under its own
            // header.
            const qint64 total = qint64(LXW_ROW_MAX) + 1;
            QStringList fieldNames() const override { return {QStringLiteral("N")}; }
            // Returns true for at from 1 through total, so value() yields 1.0 up to total.
            bool next() override { return ++at <= total; }
            QVariant value(int) const override { return double(at); }
        } rows;
        const auto result = modExcelStd::ExportToExcel(rows, fileIn(dir, "big.xls"), QStringLiteral("book1"), {});
        QVERIFY2(result.written, qPrintable(result.reason));
        QCOMPARE(result.rows, qint64(LXW_ROW_MAX) + 1);
        const WorkbookReader book(fileIn(dir, "big.xls"));
        QCOMPARE(book.sheets().size(), 2);
        QCOMPARE(book.sheets().at(1).name, QStringLiteral("book1 (2)"));
        const auto &second = book.sheets().at(1);
        QCOMPARE(second.value(0, 0).toString(), QStringLiteral("N"));
        QCOMPARE(second.rowCount(), 3);
        // The last cell of the second sheet holds the final value, total.
        QCOMPARE(second.value(2, 0).toDouble(), double(LXW_ROW_MAX) + 1);
    }

private:
    // Launch commands recorded by the launcher installed in init; cleared before each slot.
    QStringList m_started;
};

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
