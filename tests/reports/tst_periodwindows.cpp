// The windows of the period reports and the NIL report as a clerk meets
// them: opened from the "&Reports" menu, the period's checks, the first day
// picked from the date picture, the state found from its code, the titles of
// a fixed period, each report read back from its PDF with its title, rows,
// totals and page numbers, the listings' longest values under their own
// headings, the file names proposed for each report (its kind, period and
// filters), and a report printed to a file of the name the print dialog
// proposes, or told why the clerk's own name cannot be written.

#include "ChildWindow.h"
#include "Installation.h"
#include "Prompt.h"
#include "ReportsFixture.h"
#include "WindowDriver.h"
#include "clsMaskEdBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace ReportsData;
using namespace WindowDriver;

namespace {

const QString kNoRecords = QStringLiteral("No records found...");

struct Window {
    const char *menu;
    const char *name;
    const char *caption;
    const char *image;
    bool population;
};

const Window kWindows[] = {
    {"mnuData1", "rptDataEntry1", "Report 1. ST - WISE NO. OF BR/OFF/NAIO OPENED DURING A PERIOD", "imgPRFM1_ID", false},
    {"mnuData2", "rptDataEntry2", "Report 2. ST - WISE NO. OF BR/OFF/NAIO CLOSED DURING A PERIOD", "Image1", true},
    {"mnuData3", "rptDataEntry3", "Report 3. ST - WISE NO. OF BR/OFF/NAIO: STATUS CHANGED DURING A PERIOD", "Image1",
     true},
    {"mnuData4", "rptDataEntry4", "Report 4.TEXT FORMAT OF LIST OF BR/OFF/NAIO OPENED DURING A PERIOD", "Image1", false},
    {"mnuData5", "rptDataEntry5", "Report 5.TEXT FORMAT OF LIST OF BR/OFF/NAIO CLOSED DURING A PERIOD", "Image1", false},
};

QString thisMonth()
{
    const QDate today = QDate::currentDate();
    return QLocale::system().standaloneMonthName(today.month()).trimmed().toUpper() + QLatin1Char(' ')
           + QString::number(today.year());
}

// The returns every report of the tests finds in 01/04/2010 - 31/03/2011.
bool storeFixture()
{
    const QList<QVariantMap> proforma1 = {
        {{"PRFM1_ID", 1}, {"PRFM1_BRNCH_TYPE", "00"}, {"PRFM1_BRNCH_NO", "0101"}, {"PRFM1_UCN_PART_1", "9990101"},
         {"PRFM1_BRNCH_NAME", "FORT BRANCH"}, {"PRFM1_CNTR_NAME", "MUMBAI"}, {"PRFM1_DIST_NAME", "MUMBAI CITY"},
         {"PRFM1_DT_OF_BRNCH_OPN", "2010-04-01"}, {"PRFM1_ST_CD", "27"}, {"PRFM1_ST_NAME", "MAHARASHTRA"},
         {"PRFM1_BUS_STAT", "01"}, {"PRFM1_LICENSE_NO", "LIC/FORT"}},
        {{"PRFM1_ID", 2}, {"PRFM1_BRNCH_TYPE", "01"}, {"PRFM1_BRNCH_NO", "010101"}, {"PRFM1_BRNCH_NAME", "FORT ATM"},
         {"PRFM1_DT_OF_BRNCH_OPN", "2011-03-31"}, {"PRFM1_ST_CD", "27"}, {"PRFM1_ST_NAME", "MAHARASHTRA"}},
        {{"PRFM1_ID", 3}, {"PRFM1_BRNCH_TYPE", "00"}, {"PRFM1_BRNCH_NO", "0202"}, {"PRFM1_BRNCH_NAME", "MALL ROAD"},
         {"PRFM1_DT_OF_BRNCH_OPN", "2010-10-10"}, {"PRFM1_ST_CD", "29"}, {"PRFM1_ST_NAME", "KARNATAKA"}},
    };
    for (const QVariantMap &row : proforma1)
        if (!storeRow("ZEV_KUL_T_PRFM1", row))
            return false;
    const QList<QVariantMap> proforma2 = {
        {{"PRFM2_ID", 1}, {"PRFM2_BRNCH_TYPE", "00"}, {"PRFM2_BK_CD", "999"}, {"PRFM2_BRNCH_NO", "0303"},
         {"PRFM2_BRNCH_NAME", "OLD MARKET"}, {"PRFM2_ST_NAME", "GOA"}, {"PRFM2_UCN_II", "0010013"},
         {"PRFM2_DT_OF_BRNCH_CLS", "2010-06-30"}, {"PRFM2_CLS_REASON", "2"}, {"PRFM2_CLS_RMK", "PREMISES LOST"}},
        {{"PRFM2_ID", 2}, {"PRFM2_BRNCH_TYPE", "00"}, {"PRFM2_BRNCH_NO", "0404"}, {"PRFM2_BRNCH_NAME", "NEW TOWN"},
         {"PRFM2_ST_NAME", "GOA"}, {"PRFM2_UCN_II", "0010021"}, {"PRFM2_STATUS_DT", "2010-07-01"},
         {"PRFM2_TECH_STAT_DT", "2010-08-01"}},
    };
    for (const QVariantMap &row : proforma2)
        if (!storeRow("ZEV_KUL_T_PRFM2", row))
            return false;
    return true;
}

} // namespace

class TestPeriodWindows : public QObject, private ReportWindowsFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsOpenFromTheMenu_data();
    void windowsOpenFromTheMenu();
    void periodChecks_data();
    void periodChecks();
    void keyboardAlone();
    void firstDayFromThePicture();
    void titlesOfAFixedPeriod();
    void stateFromItsCode();
    void reportsReadBack_data();
    void reportsReadBack();
    void listingValuesStandUnderTheirHeadings_data();
    void listingValuesStandUnderTheirHeadings();
    void printedToAFileOfTheProposedName();
    void proposedNamesTellReportsApart_data();
    void proposedNamesTellReportsApart();
    void longFiltersKeepTheirNamesApart();
    void failuresAreTold();
    void nilReport();
    void nilReportTypes_data();
    void nilReportTypes();
    void layoutsBesideTheProgram();

private:
    QLineEdit *box(QWidget *window, const char *name) { return child<QLineEdit>(window, name); }
    // Types the period and clicks the report button.
    void report(QWidget *window, const QString &from, const QString &to);
};

void TestPeriodWindows::init()
{
    QVERIFY(setUpReports());
    QVERIFY(ReturnData::seedStates({{"27", "MAHARASHTRA"}, {"29", "KARNATAKA"}, {"30", "GOA"}}));
    QVERIFY(storeFixture());
}

void TestPeriodWindows::cleanup() { tearDownReports(); }

void TestPeriodWindows::report(QWidget *window, const QString &from, const QString &to)
{
    setTextOf(window, "dtpFrom_DATE", from);
    setTextOf(window, "dtpTo_date", to);
    QTest::mouseClick(child<QPushButton>(window, "cmdReport"), Qt::LeftButton);
}

void TestPeriodWindows::windowsOpenFromTheMenu_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(kWindows[i].name) << i;
}

void TestPeriodWindows::windowsOpenFromTheMenu()
{
    QFETCH(int, which);
    const Window &k = kWindows[which];
    QWidget *w = open(k.menu);
    QVERIFY(w);
    QCOMPARE(w->objectName(), QString(k.name));
    QCOMPARE(w->windowTitle(), QString(k.caption));
    QCOMPARE(m_host->frameOf(w)->pos(), QPoint(0, 0));
    QVERIFY(child<QLabel>(w, k.image) && child<QLabel>(w, k.image)->isVisible());
    QCOMPARE(child<QLabel>(w, k.image)->toolTip(), QStringLiteral("Click Here"));
    QCOMPARE(child<QWidget>(w, "TXTPOP")->isVisible(), k.population);
    QCOMPARE(child<QLabel>(w, "lblHeading")->isVisible(), which == 0);
    QCOMPARE(child<QLabel>(w, "lblFrom_DATE")->text(), which == 0 ? "Opening Date From :" : "From Date :");
    if (which == 1)
        QCOMPARE(child<QLabel>(w, "lblPopulation")->text(), QStringLiteral("Population Code :"));
    if (which == 2)
        QCOMPARE(child<QLabel>(w, "lblPopulation")->text(), QStringLiteral("Population Group :"));
    QCOMPARE(box(w, "txtPRFM2_N_ST_CD")->maxLength(), 2);
    QCOMPARE(box(w, "lblPRFM2_N_ST_CD")->maxLength(), 100);
    // As drawn, or wider where its title needs it.
    QVERIFY(w->width() >= 525);
    QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join('|')));
    // The name box takes capitals; Escape closes the window from any box.
    type(box(w, "lblPRFM2_N_ST_CD"), "goa");
    QCOMPARE(box(w, "lblPRFM2_N_ST_CD")->text(), QStringLiteral("GOA"));
    press(Qt::Key_Escape);
    QTRY_COMPARE(m_host->openWindows(), 0);
}

void TestPeriodWindows::periodChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("both empty") << "" << "" << "From Date is Mandatory" << "Date Error";
    QTest::newRow("to empty") << "01/04/2010" << "" << "To Date is Mandatory" << "Date Error";
    QTest::newRow("from empty") << "" << "31/03/2011" << "From Date is Mandatory" << "Date Error";
    QTest::newRow("backwards") << "31/03/2011" << "01/04/2010" << kNoRecords << "";
    QTest::newRow("unfinished") << "01/04/2010" << "31/03/20" << "Invalid Date" << "Date Error";
}

void TestPeriodWindows::periodChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, title);
    for (const Window &k : kWindows) {
        QWidget *w = open(k.menu);
        report(w, from, to);
        const auto shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].title, title);
        QCOMPARE(shown[0].icon, title.isEmpty() ? Prompt::Icon::None : Prompt::Icon::Warning);
        // Only an unfinished date takes the focus to its box; the focus
        // otherwise stays where the click put it.
        QCOMPARE(QApplication::focusWidget(),
                 message == "Invalid Date" ? static_cast<QWidget *>(box(w, "dtpTo_date"))
                                           : child<QPushButton>(w, "cmdReport"));
        QVERIFY(!frmViewerControl::current());
        ChildWindow::close(w);
    }
}

void TestPeriodWindows::keyboardAlone()
{
    QWidget *w = open("mnuData4");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(w, "dtpFrom_DATE")));
    QTest::keyClicks(QApplication::focusWidget(), "01042010");
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(w, "dtpTo_date")));
    QTest::keyClicks(QApplication::focusWidget(), "31032011");
    for (int i = 0; i < 3; ++i) // on through the state's boxes to the button
        press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "cmdReport"));
    press(Qt::Key_Return);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(frmViewerControl::current()->CRReport()->TableData(1).rowCount(), 3);
}

void TestPeriodWindows::firstDayFromThePicture()
{
    QWidget *w = open("mnuData1");
    setTextOf(w, "dtpTo_date", "31/03/2011");
    // The first day of this month heads the list.
    answerLookup("0");
    QTest::mouseClick(child<QLabel>(w, "imgPRFM1_ID"), Qt::LeftButton);
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    QCOMPARE(clsMaskEdBox::Text(box(w, "dtpFrom_DATE")), first.toString("dd/MM/yyyy"));
    QCOMPARE(clsMaskEdBox::Text(box(w, "dtpTo_date")), QStringLiteral("31/03/2011"));
    // Closed without a choice, the list leaves the box as it was.
    answerLookup("no such row");
    QTest::mouseClick(child<QLabel>(w, "imgPRFM1_ID"), Qt::LeftButton);
    QCOMPARE(clsMaskEdBox::Text(box(w, "dtpFrom_DATE")), first.toString("dd/MM/yyyy"));
    // The other windows list the first days of quarters.
    QWidget *third = open("mnuData3");
    QStringList quarters;
    answerLookup("1", &quarters);
    QTest::mouseClick(child<QLabel>(third, "Image1"), Qt::LeftButton);
    QCOMPARE(quarters.size(), 40);
    QCOMPARE(clsMaskEdBox::Date(box(third, "dtpFrom_DATE")).day(), 1);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestPeriodWindows::titlesOfAFixedPeriod()
{
    const QString titles[] = {
        "State-wise number of Branches/Offices/NAIOs opened during 01/04/2010 to 31/03/2011 (Number of Proforma - I "
        "submitted to ZEV)",
        "State and Population Group-wise number of Branches/Offices/NAIOs closed/merged/converted during 01/04/2010 to "
        "31/03/2011 (Number of Proforma - II submitted to ZEV : changes in Part - B only)",
        "State and Population Group-wise number of Branches/Offices/NAIOs for which status etc. has been changed (other "
        "than closure/merger/conversion) during 01/04/2010 to 31/03/2011 (Number of Proforma - II submitted to ZEV : "
        "changes in Part - A only)",
        "LIST OF BRANCHES/OFFICES/NAIOs OPENED " + thisMonth(),
        "LIST OF BRANCHES/OFFICES/NAIOs CLOSED " + thisMonth(),
    };
    for (int i = 0; i < 5; ++i) {
        report(open(kWindows[i].menu), "01/04/2010", "31/03/2011");
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
        QCOMPARE(frmViewerControl::current()->windowTitle(), titles[i]);
        QCOMPARE(frmViewerControl::current()->CRReport()->ReportTitle(), titles[i]);
    }
}

void TestPeriodWindows::stateFromItsCode()
{
    // Report 1: the code fills the name, both filter, and "{?st}" takes the name.
    QWidget *w = open("mnuData1");
    enter(box(w, "txtPRFM2_N_ST_CD"), "27");
    QCOMPARE(box(w, "lblPRFM2_N_ST_CD")->text(), QStringLiteral("MAHARASHTRA"));
    report(w, "01/04/2010", "31/03/2011");
    auto report1 = frmViewerControl::current()->CRReport();
    QCOMPARE(report1->TableData(1).rowCount(), 1);
    QCOMPARE(report1->TableData(1).value(0, "NoBranches").toInt(), 2);
    const auto &fields = report1->ParameterFields();
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[2].name, QStringLiteral("{?st}"));
    QCOMPARE(fields[2].value, QStringLiteral("MAHARASHTRA"));
    QVERIFY(fields[0].hasValue && fields[0].value.isEmpty());
    // Without a state, "{?st}" is empty and every state is counted.
    box(w, "txtPRFM2_N_ST_CD")->clear();
    box(w, "lblPRFM2_N_ST_CD")->clear();
    report(w, "01/04/2010", "31/03/2011");
    QCOMPARE(frmViewerControl::current()->CRReport()->ParameterFields()[2].value, QString());
    QCOMPARE(frmViewerControl::current()->CRReport()->TableData(1).rowCount(), 2);

    // Report 5: a state code names the state, and only the name filters.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", {{"PRFM2_ID", 3}, {"PRFM2_BRNCH_TYPE", "01"}, {"PRFM2_ST_NAME", "GOA"},
                                         {"PRFM2_N_ST_CD", "99"}, {"PRFM2_DT_OF_BRNCH_CLS", "2010-12-12"}}));
    QWidget *fifth = open("mnuData5");
    enter(box(fifth, "txtPRFM2_N_ST_CD"), "30");
    QCOMPARE(box(fifth, "lblPRFM2_N_ST_CD")->text(), QStringLiteral("GOA"));
    report(fifth, "01/04/2010", "31/03/2011");
    const ReportTable &listed = frmViewerControl::current()->CRReport()->TableData(1);
    QCOMPARE(listed.rowCount(), 2);
    QCOMPARE(listed.value(1, "PRFM2_ID").toInt(), 3);
    // Under its title, which names the month it is made in, a listing
    // prints its period and its state.
    QVERIFY(shownAsText(m_home->folder()).simplified().contains("Period: 01/04/2010 to 31/03/2011 State: GOA"));
}

void TestPeriodWindows::reportsReadBack_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("rptDataEntry1") << 0 << QStringList{"MAHARASHTRA 2", "KARNATAKA 1", "TOTAL 3", "Name of the State"};
    QTest::newRow("rptDataEntry2") << 1 << QStringList{"GOA", "3 10,000 to 49,999 2 1", "Total for GOA 1",
                                                       "GRAND TOTAL 1"};
    QTest::newRow("rptDataEntry3") << 2 << QStringList{"GOA", "1 Below 5,000 1 1", "Total for GOA 1",
                                                       "GRAND TOTAL 1"};
    QTest::newRow("rptDataEntry4") << 3 << QStringList{"1. 9990101 FORT BRANCH MUMBAI MUMBAI CITY MAHARASHTRA "
                                                       "01/04/2010 01",
                                                       "Licence No.: LIC/FORT", "FORT ATM", "MALL ROAD", "31/03/2011",
                                                       "Period: 01/04/2010 to 31/03/2011 No."};
    QTest::newRow("rptDataEntry5") << 4 << QStringList{"1. 9990303 OLD MARKET", "30/06/2010 2",
                                                       "Any other particulars: PREMISES LOST",
                                                       "Period: 01/04/2010 to 31/03/2011 No."};
}

void TestPeriodWindows::reportsReadBack()
{
    QFETCH(int, which);
    QFETCH(QStringList, expected);
    report(open(kWindows[which].menu), "01/04/2010", "31/03/2011");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const QString text = shownAsText(m_home->folder()).simplified();
    QVERIFY(!text.isEmpty());
    const QString title = frmViewerControl::current()->windowTitle();
    // The title stands in the page header, wrapped as the page needs.
    QVERIFY2(text.contains(title.left(40)), qPrintable(text));
    QVERIFY(text.contains("999 TEST BANK"));
    for (const QString &words : expected)
        QVERIFY2(text.contains(words), qPrintable(words + " is not in: " + text));
    const int pages = frmViewerControl::current()->CRReport()->Pages()->pageCount();
    QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
}

void TestPeriodWindows::listingValuesStandUnderTheirHeadings_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("unbroken"); // names of one word each
    QTest::newRow("rptDataEntry4") << 3 << false;
    QTest::newRow("rptDataEntry4 names of one word") << 3 << true;
    QTest::newRow("rptDataEntry5") << 4 << false;
    QTest::newRow("rptDataEntry5 names of one word") << 4 << true;
}

void TestPeriodWindows::listingValuesStandUnderTheirHeadings()
{
    QFETCH(int, which);
    QFETCH(bool, unbroken);
    // Offices with the longest names their boxes take, and the longest
    // codes, several to a page.
    const bool opened = which == 3;
    const QString p = opened ? QStringLiteral("PRFM1_") : QStringLiteral("PRFM2_");
    const QMap<QString, QString> printed = longestListingValues(opened, unbroken);
    for (int id = 11; id <= 18; ++id) {
        QVariantMap row{{p + "ID", id}, {p + "BRNCH_TYPE", "00"}};
        for (auto it = printed.cbegin(); it != printed.cend(); ++it)
            row.insert(it.key(), it.key().endsWith("_OPN") || it.key().endsWith("_CLS") ? QVariant("2010-09-15")
                                                                                         : QVariant(it.value()));
        QVERIFY(storeRow(opened ? "ZEV_KUL_T_PRFM1" : "ZEV_KUL_T_PRFM2", row));
    }
    report(open(kWindows[which].menu), "01/04/2010", "31/03/2011");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const QString pdf = QDir(m_home->folder()).filePath("listing.pdf");
    QString error;
    QVERIFY2(frmViewerControl::current()->CRReport()->Pages()->writePdf(pdf, &error), qPrintable(error));
    const QList<PdfWord> words = pdfWords(pdf);
    const QString layout = opened ? "rptDatapROFI.rpt" : "rptDatapROF2.rpt";
    const QList<LayoutCell> cells = layoutCells(layout);
    QVERIFY(!words.isEmpty() && !cells.isEmpty());

    // Every value within its own column, whatever its length.
    const QStringList wrong = valuesOutsideTheirCells(words, cells, printed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // On every page each heading stands at the left of its column, and the
    // rows end above the foot of the page.
    const int pages = words.last().page + 1;
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    for (int page = 0; page < pages; ++page) {
        for (const LayoutCell &cell : cells) {
            if (!cell.columns.isEmpty() || cell.text.contains("{{"))
                continue;
            const QString first = cell.text.section(' ', 0, 0);
            const auto heading = std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) {
                return w.page == page && w.text == first && w.box.left() >= cell.left - 0.01;
            });
            QVERIFY2(heading != words.cend() && heading->box.left() < cell.left + 3,
                     qPrintable(QStringLiteral("%1 on page %2").arg(first).arg(page + 1)));
        }
        const auto foot = std::find_if(words.cbegin(), words.cend(),
                                       [&](const PdfWord &w) { return w.page == page && w.text == "Page"; });
        QVERIFY(foot != words.cend());
        for (const PdfWord &w : words)
            if (w.page == page && qAbs(w.box.top() - foot->box.top()) > 1)
                QVERIFY2(w.box.bottom() < foot->box.top() - 2, qPrintable(w.text + " stands in the foot"));
    }
}

void TestPeriodWindows::printedToAFileOfTheProposedName()
{
    // A title that holds the period's dates, slashes and all.
    report(open("mnuData1"), "01/04/2010", "31/03/2011");
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(viewer && viewer->windowTitle().contains("01/04/2010 to 31/03/2011"));
    const QDir folder(m_home->folder());

    // The print dialog proposes the report's name for a PDF file (on the
    // desktop, its folder and the document's name, ".pdf" added): printed
    // there, the file is written whole.
    QString proposed;
    Prompt::pushModalHandler([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        proposed = print->printer()->docName();
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(folder.filePath(proposed + ".pdf"));
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actPrint")->trigger();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    // What the report is and its period, in words.
    QCOMPARE(proposed, "State-wise openings 01-04-2010 to 31-03-2011");
    QVERIFY(pdfText(folder.filePath(proposed + ".pdf")).contains("Page 1 of 1"));
    // Save as PDF proposes the same name.
    QCOMPARE(proposedFileName(), proposed + ".pdf");

    // A name of the clerk's own that cannot be written: told why, and no
    // file is left.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const struct {
        QString name;
        QString why;
    } refused[] = {
        {folder.filePath("no such folder/report.pdf"),
         QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder.filePath("no such folder")))},
        {folder.filePath("Report"), QStringLiteral("\"%1\" is a folder, not a file.")
                                        .arg(QDir::toNativeSeparators(folder.filePath("Report")))},
    };
    for (const auto &name : refused) {
        Prompt::pushModalHandler([&](QDialog *dialog) {
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(name.name);
            return int(QDialog::Accepted);
        });
        viewer->findChild<QAction *>("actPrint")->trigger();
        const QList<Prompt::Shown> shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("The report could not be saved as \"%1\".\n%2")
                                         .arg(QDir::toNativeSeparators(name.name), name.why));
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

void TestPeriodWindows::failuresAreTold()
{
    QWidget *w = open("mnuData3");
    QVERIFY(ReturnData::takeAway("ZEV_KUL_M_POP_RNG"));
    report(w, "01/04/2010", "31/03/2011");
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY2(shown[0].text.contains("The returns could not be read") && shown[0].text.contains("ZEV_KUL_M_POP_RNG"),
             qPrintable(shown[0].text));
    QVERIFY(ReturnData::bringBack("ZEV_KUL_M_POP_RNG"));

    // The NIL report reads no rows, but needs its layout.
    QVERIFY(QFile::remove(QDir(m_home->folder()).filePath("Report/rptNIL.rpt")));
    report(open("mnuData6"), "01/04/2010", "31/03/2011");
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("rptNIL.rpt") && shown[0].text.contains("was not found"), qPrintable(shown[0].text));
    QVERIFY(!frmViewerControl::current());

    // Both windows stay usable.
    report(w, "01/04/2010", "31/03/2011");
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(frmViewerControl::current());
}

void TestPeriodWindows::nilReport()
{
    QWidget *w = open("mnuData6");
    QCOMPARE(w->objectName(), QStringLiteral("rptNIL"));
    QCOMPARE(w->windowTitle(), QStringLiteral("NIL Report"));
    QVERIFY(layoutFaults(w).isEmpty());
    auto *types = child<QComboBox>(w, "cmbType");
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), QStringLiteral("Poforma I"));
    QCOMPARE(types->itemText(1), QStringLiteral("Proforma II"));
    QCOMPARE(types->itemText(2), QStringLiteral("Both Proforma  I & Proforma II "));
    QCOMPARE(types->itemData(2).toInt(), 2);
    QVERIFY(types->isEditable() && types->currentText().isEmpty());
    QCOMPARE(box(w, "txtOfficer")->maxLength(), 60);
    QCOMPARE(box(w, "txtDesig")->maxLength(), 50);

    // Only the dates are required; a period run backwards is handed over as it is.
    QTest::mouseClick(child<QPushButton>(w, "cmdReport"), Qt::LeftButton);
    QCOMPARE(Prompt::takeShown().value(0).text, QStringLiteral("From Date is Mandatory"));
    report(w, "31/03/2011", "01/04/2010");
    QVERIFY(Prompt::shown().isEmpty());
    auto values = [] {
        QStringList out;
        for (const auto &f : frmViewerControl::current()->CRReport()->ParameterFields())
            out << f.name + "=" + f.value;
        return out;
    };
    QCOMPARE(values(), (QStringList{"{?BANK}=999", "{?NAME}=TEST BANK", "{?FromDate}=31/03/2011",
                                    "{?ToDate}=01/04/2010", "{?Officer}=", "{?Desig}=", "{?typ}="}));
    QVERIFY(frmViewerControl::current()->windowTitle() == "NIL REPORT " + thisMonth());

    type(box(w, "txtOfficer"), "  r. k. sharma ");
    QCOMPARE(box(w, "txtOfficer")->text(), QStringLiteral("  R. K. SHARMA "));
    type(box(w, "txtDesig"), "chief manager");
    types->setCurrentIndex(0);
    report(w, "01/04/2010", "31/03/2011");
    QCOMPARE(values().mid(4), (QStringList{"{?Officer}=R. K. SHARMA", "{?Desig}=CHIEF MANAGER", "{?typ}=Poforma I"}));
    const QString text = shownAsText(m_home->folder()).simplified();
    for (const QString &words : {"NIL REPORT", "TEST BANK", "Bank Code : 999", "01/04/2010 to 31/03/2011",
                                 "Poforma I", "R. K. SHARMA", "CHIEF MANAGER", "Page 1 of 1"})
        QVERIFY2(text.contains(words), qPrintable(QString(words) + " is not in: " + text));
}

void TestPeriodWindows::nilReportTypes_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handed");
    QTest::newRow("both") << 2 << "" << "Both Proforma  I & Proforma II";
    QTest::newRow("typed") << -1 << "  proforma ii " << "proforma ii";
}

void TestPeriodWindows::nilReportTypes()
{
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(QString, handed);
    QWidget *w = open("mnuData6");
    auto *types = child<QComboBox>(w, "cmbType");
    if (item >= 0)
        types->setCurrentIndex(item);
    else
        type(types->lineEdit(), typed);
    report(w, "01/04/2010", "31/03/2011");
    QCOMPARE(frmViewerControl::current()->CRReport()->ParameterFields().last().value, handed);
}

// The layouts ship beside the program: an installation apart from it, with
// no Report folder of its own, makes its reports from them; a layout the
// administrator has put into the installation's Report folder comes first.
void TestPeriodWindows::layoutsBesideTheProgram()
{
    QVERIFY(QDir(QDir(m_home->folder()).filePath("Report")).removeRecursively());
    Installation::setShippedFolder(QStringLiteral(ZEVKUL_RUNTIME_DIR));
    QWidget *w = open("mnuData6");
    report(w, "01/04/2010", "31/03/2011");
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QVERIFY(frmViewerControl::current());
    QCOMPARE(frmViewerControl::current()->windowTitle(), "NIL REPORT " + thisMonth());
    QVERIFY(shownAsText(m_home->folder()).contains("Bank Code : 999"));

    QFile shipped(QStringLiteral(ZEVKUL_RUNTIME_DIR "/Report/rptNIL.rpt"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QVERIFY(writeLayout(m_home->folder(), "rptNIL.rpt",
                        QString::fromUtf8(shipped.readAll())
                            .replace("content=\"NIL REPORT\"", "content=\"OWN NIL REPORT\"")));
    report(w, "01/04/2010", "31/03/2011");
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCOMPARE(frmViewerControl::current()->windowTitle(), "OWN NIL REPORT " + thisMonth());
}

void TestPeriodWindows::proposedNamesTellReportsApart_data()
{
    // Each window's report of two periods, and of the first period with a
    // filter (a box and what is typed into it), as named for their files.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("filterBox");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("filtered");
    QTest::newRow("report 1") << "mnuData1" << "State-wise openings 01-04-2010 to 31-03-2011"
                              << "State-wise openings 01-04-2010 to 31-08-2010" << "txtPRFM2_N_ST_CD" << "27"
                              << "State-wise openings 01-04-2010 to 31-03-2011 in MAHARASHTRA";
    QTest::newRow("report 2") << "mnuData2" << "State-wise closures 01-04-2010 to 31-03-2011"
                              << "State-wise closures 01-04-2010 to 31-08-2010" << "TXTPOP" << "3"
                              << "State-wise closures 01-04-2010 to 31-03-2011 population group 3";
    QTest::newRow("report 3") << "mnuData3" << "State-wise status changes 01-04-2010 to 31-03-2011"
                              << "State-wise status changes 01-04-2010 to 31-08-2010" << "lblPRFM2_N_ST_CD"
                              << "GOA" << "State-wise status changes 01-04-2010 to 31-03-2011 in GOA";
    QTest::newRow("report 4") << "mnuData4" << "List of openings 01-04-2010 to 31-03-2011"
                              << "List of openings 01-04-2010 to 31-08-2010" << "lblPRFM2_N_ST_CD" << "KARNATAKA"
                              << "List of openings 01-04-2010 to 31-03-2011 in KARNATAKA";
    QTest::newRow("report 5") << "mnuData5" << "List of closures 01-04-2010 to 31-03-2011"
                              << "List of closures 01-04-2010 to 31-08-2010" << "lblPRFM2_N_ST_CD" << "GOA"
                              << "List of closures 01-04-2010 to 31-03-2011 in GOA";
    QTest::newRow("NIL report") << "mnuData6" << "NIL report 01-04-2010 to 31-03-2011"
                                << "NIL report 01-04-2010 to 31-08-2010" << "cmbType" << "both proforma  i & proforma ii"
                                << "NIL report 01-04-2010 to 31-03-2011 Proforma I and II";
}

// The name Save as PDF proposes tells what the report is and the criteria
// it was made for, whatever month it is made in: another period or filter,
// another name; the same report again, the same name.
void TestPeriodWindows::proposedNamesTellReportsApart()
{
    QFETCH(QString, menu);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, filterBox);
    QFETCH(QString, filter);
    QFETCH(QString, filtered);
    QWidget *w = open(menu);
    auto proposed = [&](const QString &from, const QString &to) {
        report(w, from, to);
        const QString name = proposedFileName();
        const QString fault = fileNameFault(name);
        if (!fault.isEmpty())
            qWarning("%s", qPrintable(fault));
        return fault.isEmpty() ? name.chopped(4) : QString();
    };
    QCOMPARE(proposed("01/04/2010", "31/03/2011"), first);
    QCOMPARE(proposed("01/04/2010", "31/08/2010"), second);
    QCOMPARE(proposed("01/04/2010", "31/03/2011"), first);
    // The filter as typed and left, as a clerk gives it.
    if (auto *types = child<QComboBox>(w, qPrintable(filterBox)))
        type(types->lineEdit(), filter);
    else
        type(box(w, qPrintable(filterBox)), filter);
    press(Qt::Key_Tab);
    QCOMPARE(proposed("01/04/2010", "31/03/2011"), filtered);
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

// A state name too long for the name is cut at a word (a single long word
// to its beginning), and the name ends in a mark of its filters: two states
// whose names begin alike still propose two names.
void TestPeriodWindows::longFiltersKeepTheirNamesApart()
{
    const QStringList states = {"DADRA AND NAGAR HAVELI", "DADRA AND NAGAR HAVELI AND DAMAN AND DIU",
                                QString("LONGSTATENAME").repeated(6), QString("LONGSTATENAME").repeated(7)};
    int id = 10;
    for (const QString &state : states)
        QVERIFY(storeRow("ZEV_KUL_T_PRFM2", {{"PRFM2_ID", ++id}, {"PRFM2_BRNCH_TYPE", "00"}, {"PRFM2_ST_NAME", state},
                                              {"PRFM2_UCN_II", "0010013"}, {"PRFM2_DT_OF_BRNCH_CLS", "2010-06-30"}}));
    QWidget *w = open("mnuData2");
    setTextOf(w, "TXTPOP", "3");
    QStringList names;
    for (const QString &state : states) {
        setTextOf(w, "lblPRFM2_N_ST_CD", state);
        report(w, "01/04/2010", "31/03/2011");
        QCOMPARE(Prompt::shownTexts(), QStringList());
        const QString name = proposedFileName();
        QVERIFY2(fileNameFault(name).isEmpty(), qPrintable(fileNameFault(name)));
        QVERIFY2(name.startsWith("State-wise closures 01-04-2010 to 31-03-2011 population group 3 in "), qPrintable(name));
        names << name;
        // The same report again: the same name.
        report(w, "01/04/2010", "31/03/2011");
        QCOMPARE(proposedFileName(), name);
    }
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), states.size());
    // Whole words of the state, its first one always, and a mark of four.
    QVERIFY2(names[1].contains(QRegularExpression("^State-wise closures 01-04-2010 to 31-03-2011 population group 3 "
                                                  "in DADRA( AND( NAGAR( HAVELI( AND( DAMAN( AND)?)?)?)?)?)? "
                                                  "[0-9A-F]{4}\\.pdf$")),
             qPrintable(names[1]));
}

QTEST_MAIN(TestPeriodWindows)
#include "tst_periodwindows.moc"
