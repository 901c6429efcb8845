// The duplicate-centre listing of the migration window's hidden Start
// button: for each check row, every centre of its district and name with
// its five most recently changed offices, in "Duplicate.xls"; "Process
// Over" only when the workbook was written.

#include "MDIMain.h"
#include "MigrationFixture.h"
#include "WindowDriver.h"
#include "WorkbookReader.h"
#include "Wiring.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace MigrationFixture;

class TestDuplicates : public MigrationTestCase
{
    Q_OBJECT


    QString listing() const { return QDir(m_home->folder()).filePath(QStringLiteral("Duplicate.xls")); }

    // Clicks the hidden Start button as the program would; what it said.
    QList<Prompt::Shown> start()
    {
        QWidget *w = m_host->main()->openWindow(QStringLiteral("frmImportOldData"));
        Prompt::takeShown();
        WindowDriver::child<QPushButton>(w, "cmdStart")->click();
        return Prompt::takeShown();
    }

    void centre(const QString &district, const QString &code, const QString &name, int population)
    {
        m_old.insert("ZEV_KUL_M_CNTR", {{"CNTR_DIST_CD", district}, {"CNTR_CD", code}, {"CNTR_NAME", name},
                                        {"CNTR_POP", population}});
    }
    void office(const QString &district, const QString &code, const QString &number, const QString &changed,
                const QString &name = QStringLiteral("OFFICE"))
    {
        m_old.insert("ZEV_KUL_M_BRNCH", with(oldOffice("047", number, name),
                                             {{"BRNCH_DIST_CD", district}, {"BRNCH_CNTR_CD", code},
                                              {"BRNCH_USR_DT", changed}, {"BRNCH_ADDR", "ADDRESS " + number}}));
    }

public:
    TestDuplicates() : MigrationTestCase(true) {}

protected:
    void prepare() override
    {
        m_old.insert("ZEV_KUL_M_ST", {{"ST_CD", "09"}, {"ST_NAME", "UTTAR PRADESH"}});
        m_old.insert("ZEV_KUL_M_DIST", {{"DIST_CD", "001"}, {"DIST_NAME", "AGRA"}, {"DIST_ST_CD", "09"}});
    }

private slots:
    void initTestCase() { wireExchange(); }

    void listsEveryCentreOfADuplicate()
    {
        const QString longName = QStringLiteral("O'NEIL NAGAR OF THE OLD CANTONMENT AREA"); // wider than 30
        centre("001", "004", longName, 1500);
        centre("001", "009", longName, 2500);
        centre("001", "010", QStringLiteral("ELSEWHERE"), 10);
        // Seven offices in the first centre: the five newest are listed.
        for (int i = 1; i <= 7; ++i)
            office("001", "004", QStringLiteral("000%1").arg(i), QStringLiteral("2010-01-0%1 00:00:00").arg(i));
        office("001", "009", "0100", "2011-05-05 00:00:00", QStringLiteral("A BRANCH NAME LONGER THAN THIRTY LETTERS"));
        office("001", "010", "0200", "2011-05-05 00:00:00");
        m_old.insert("Corr", {{"NOREC", 2}, {"CNTR_DIST_CD", "001"}, {"CNTR_NAME", longName}});
        m_old.insert("Corr", {{"NOREC", 2}, {"CNTR_DIST_CD", "001"}, {"CNTR_NAME", "NOWHERE"}});

        const auto shown = start();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Process Over"));
        const WorkbookReader book(listing());
        QVERIFY(book.isValid());
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.name, QStringLiteral("book1"));
        const QStringList header{"NOREC", "DIST_ST_CD", "ST_NAME", "CNTR_DIST_CD", "DIST_NAME", "CNTR_CD",
                                 "CNTR_NAME", "CNTR_POP", "BRNCH_BK_CD", "BRNCH_BRNCH_NO", "BRNCH_NAME", "BRNCH_ADDR"};
        for (int c = 0; c < header.size(); ++c)
            QCOMPARE(sheet.value(0, c).toString(), header.at(c));
        QCOMPARE(sheet.rowCount(), 1 + 5 + 1);
        QStringList numbers;
        for (int r = 1; r <= 5; ++r)
            numbers << sheet.value(r, 9).toString();
        QCOMPARE(numbers, (QStringList{"0007", "0006", "0005", "0004", "0003"}));
        QCOMPARE(sheet.value(1, 0).toDouble(), 2.0);
        QCOMPARE(sheet.value(1, 1).toString(), QStringLiteral("09"));
        QCOMPARE(sheet.value(1, 2).toString(), QStringLiteral("UTTAR PRADESH"));
        QCOMPARE(sheet.value(1, 4).toString(), QStringLiteral("AGRA"));
        QCOMPARE(sheet.value(1, 5).toString(), QStringLiteral("004"));
        QCOMPARE(sheet.value(1, 6).toString(), longName);
        QCOMPARE(sheet.value(1, 7).toDouble(), 1500.0);
        QCOMPARE(sheet.value(6, 5).toString(), QStringLiteral("009"));
        QCOMPARE(sheet.value(6, 10).toString(), QStringLiteral("A BRANCH NAME LONGER THAN THIRTY LETTERS"));
        QCOMPARE(sheet.value(6, 11).toString(), QStringLiteral("ADDRESS 0100"));
    }

    // An address no cell can hold leaves its cell empty; "Process Over" says
    // which cell.
    void cellLeftEmptyIsSaid()
    {
        centre("001", "004", QStringLiteral("RAMPUR"), 1500);
        m_old.insert("ZEV_KUL_M_BRNCH", with(oldOffice("047", "0001"), {{"BRNCH_DIST_CD", "001"}, {"BRNCH_CNTR_CD", "004"},
                                                                        {"BRNCH_ADDR", QString(40000, QLatin1Char('A'))}}));
        m_old.insert("Corr", {{"NOREC", 1}, {"CNTR_DIST_CD", "001"}, {"CNTR_NAME", "RAMPUR"}});
        const auto shown = start();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("Process Over\n\n1 cell(s) could not hold their value and "
                                                              "were left empty:\nsheet book1, row 2, BRNCH_ADDR: ")),
                 qPrintable(shown.first().text));
        const WorkbookReader book(listing());
        const auto &sheet = book.sheets().first();
        QVERIFY(!sheet.value(1, 11).isValid());
        QCOMPARE(sheet.value(1, 9).toString(), QStringLiteral("0001"));
    }

    void emptyCheckTableGivesTheHeader()
    {
        const auto shown = start();
        QCOMPARE(shown.first().text, QStringLiteral("Process Over"));
        const WorkbookReader book(listing());
        QCOMPARE(book.sheets().first().rowCount(), 1);
    }

    void unwrittenListingIsSaid()
    {
        // A folder stands where the listing should go.
        QVERIFY(QDir().mkpath(listing()));
        const auto shown = start();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text != QStringLiteral("Process Over"));
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("The listing was not written")),
                 qPrintable(shown.first().text));
        QCOMPARE(shown.first().icon, Prompt::Icon::Critical);
    }

    void missingCheckTableIsSaid()
    {
        m_old.drop("Corr");
        const auto shown = start();
        QVERIFY2(shown.first().text.contains(QStringLiteral("Corr")), qPrintable(shown.first().text));
        QVERIFY(!QFile::exists(listing()));
    }
};

QTEST_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
