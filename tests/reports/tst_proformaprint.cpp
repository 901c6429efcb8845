// The Proforma prints as a clerk meets them: the four windows opened from the
// "&Reports" menu, their checks in order, a range of returns printed into the
// one report viewer and read back from a PDF with every column, caption, code
// text, page header and page number, long values within their own columns,
// the signature block on one page with the lines before it; the file name
// proposed for each print and range; the code texts of both Proformas; what
// a clerk is told when a report cannot be made; and Exit while the viewer
// works.

#include "ChildWindow.h"
#include "Prompt.h"
#include "MDIMain.h"
#include "ProformaPrintWindow.h"
#include "ReportPageView.h"
#include "ReportProgress.h"
#include "ReportsFixture.h"
#include "WindowDriver.h"
#include "clsProformaPrint.h"

#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QPushButton>
#include <QtTest>

using namespace ReportsData;
using namespace WindowDriver;

namespace {

const QString kEnterId = QStringLiteral("Enter Performa Id");
const QString kNotANumber = QStringLiteral("Performa Id must be a number");
const QString kNoRecords = QStringLiteral("No records found...");

struct Kind {
    const char *menu;
    const char *window;
    const char *caption;
    const char *table;
    const char *type;
};

const Kind kKinds[] = {
    {"mnuProf1", "rptProformaI", "Branch/Office Report: Proforma I", "ZEV_KUL_T_PRFM1", "00"},
    {"mnuProf1NAIO", "rptProformaINAIO", "NAIO Report: Proforma I", "ZEV_KUL_T_PRFM1", "01"},
    {"mnuProf2", "rptProformaII", "Branch / Office Report: Proforma II", "ZEV_KUL_T_PRFM2", "00"},
    {"mnuProf2NAIO", "rptProformaIINAIO", "NAIO Report: Proforma II", "ZEV_KUL_T_PRFM2", "01"},
};

const Kind &kindOf(const QString &window)
{
    for (const Kind &k : kKinds)
        if (window == QLatin1String(k.window))
            return k;
    return kKinds[0];
}

QString prefixOf(const QString &table) { return table.endsWith('1') ? "PRFM1_" : "PRFM2_"; }

// Returns numbered `ids` of a branch type, with a name each.
bool storeReturns(const QString &table, const QList<int> &ids, const QString &type)
{
    const QString p = prefixOf(table);
    for (int id : ids)
        if (!Db::run(gConnMain(),
                     QStringLiteral("INSERT INTO %1 (%2ID, %2BRNCH_TYPE, %2BRNCH_NAME) VALUES (?, ?, ?)").arg(table, p),
                     {id, type, QStringLiteral("OFFICE %1").arg(id)}))
            return false;
    return true;
}

// The return numbers the viewer's report shows.
QList<int> shownIds()
{
    QList<int> ids;
    frmViewerControl *viewer = frmViewerControl::current();
    if (!viewer || !viewer->CRReport())
        return ids;
    const ReportTable &rows = viewer->CRReport()->TableData(1);
    for (int r = 0; r < rows.rowCount(); ++r)
        ids << rows.value(r, 0).toInt();
    return ids;
}

QString thisMonth()
{
    const QDate today = QDate::currentDate();
    return QLocale::system().standaloneMonthName(today.month()).trimmed().toUpper() + QLatin1Char(' ')
           + QString::number(today.year());
}

} // namespace

class TestProformaPrint : public QObject, private ReportWindowsFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codeTextsOfProformaI();
    void codeTextsOfProformaII();
    void emptyAndLongCodes();
    void windowsOpenFromTheMenu_data();
    void windowsOpenFromTheMenu();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void eachWindowPrintsItsKind_data();
    void eachWindowPrintsItsKind();
    void noRecordsLeavesTheViewer();
    void everyColumnIsPrinted_data();
    void everyColumnIsPrinted();
    void proformaTwoReadsRight_data();
    void proformaTwoReadsRight();
    void longValuesStayInTheirColumns_data();
    void longValuesStayInTheirColumns();
    void signatureStaysWithTheLinesBeforeIt_data();
    void signatureStaysWithTheLinesBeforeIt();
    void bankKindAndSector_data();
    void bankKindAndSector();
    void keyboardAlone();
    void proposedNamesTellRangesApart_data();
    void proposedNamesTellRangesApart();
    void twoWindowsShareOneViewer();
    void lookupFillsTheFirstNumber();
    void failuresAreTold();
    void viewerSavesPrintsAndSetsUp();
    void viewerOpensAtTheTopOfPageOne();
    void viewerFromTheKeyboard();
    void toolkitDialogsAnswerEnter_data();
    void toolkitDialogsAnswerEnter();
    void heldEscapeClosesTheDialogOnly();
    void longReportShowsItsFirstPageAtOnce();
    void savingAndPrintingCanBeStopped();
    void otherWindowsDuringLongWork();
    void exitClosesTheViewer();
    void exitStopsTheViewersWork_data();
    void exitStopsTheViewersWork();

private:
    QLineEdit *box(QWidget *window, const char *name) { return child<QLineEdit>(window, name); }
    // Types the range into the window and clicks its report button.
    void print(QWidget *window, const QString &from, const QString &to);
};

void TestProformaPrint::init() { QVERIFY(setUpReports()); }

void TestProformaPrint::cleanup() { tearDownReports(); }

void TestProformaPrint::print(QWidget *window, const QString &from, const QString &to)
{
    setTextOf(window, "txtFromProforma", from);
    setTextOf(window, "txtToProforma", to);
    QTest::mouseClick(child<QPushButton>(window, "cmdReport"), Qt::LeftButton);
}

void TestProformaPrint::codeTextsOfProformaI()
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BUS_STAT, PRFM1_CURR_CH_AR) "
                    "VALUES (4, '00', ' 01', '3 '), (5, '01', '85', '3')"));
    ReportTable rows;
    QVERIFY(clsProformaPrint(1, "00").Returns(1, 9, rows));
    ReportTable texts = clsProformaPrint(1, "00").CodeTexts(rows);
    QCOMPARE(texts.columns(), (QStringList{"PRFM1_ID", "BusCode", "BusDesc", "AreaCode", "AreaDesc"}));
    QCOMPARE(texts.rowCount(), 1);
    // Codes as stored, their texts found with the codes trimmed.
    QCOMPARE(texts.row(0), (QVector<QVariant>{4.0, " 01", "Full-fledged branch", "3 ", "Urban"}));

    QVERIFY(clsProformaPrint(1, "01").Returns(1, 9, rows));
    texts = clsProformaPrint(1, "01").CodeTexts(rows);
    // The NAIO print has no area, even where the return holds one.
    QCOMPARE(texts.columns(), (QStringList{"PRFM1_ID", "BusCode", "BusDesc"}));
    QCOMPARE(texts.row(0), (QVector<QVariant>{5.0, "85", "Extension counter"}));
}

void TestProformaPrint::codeTextsOfProformaII()
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_N_BUS_STAT, PRFM2_N_AD_CAT, "
                    "PRFM2_N_CURR_CH_TYP, PRFM2_CURR_CH_AR, PRFM2_O_GOVT_BUS_IND, PRFM2_CONV_BK_CODE, "
                    "PRFM2_LICENSE_AT_REVAL) VALUES "
                    "(7, '00', ' 01 ', 'A', '1', '4', ' 14 ', '02', '14'), "
                    "(8, '01', '85', 'B', '2', '2', '14', '03', '6')"));
    ReportTable rows;
    QVERIFY(clsProformaPrint(2, "00").Returns(7, 8, rows));
    ReportTable texts = clsProformaPrint(2, "00").CodeTexts(rows);
    QCOMPARE(texts.columns(),
             (QStringList{"PRFM2_ID", "BusCode", "BusDesc", "ADCatCode", "ADCatDesc", "CurrChCode", "CurrChDesc",
                          "AreaCode", "AreaDesc", "GovtCode", "GovtDesc", "ConvCode", "ConvDesc", "LicRevalCode",
                          "LicRevalDesc"}));
    // The business status is trimmed and found; the government business is
    // looked up as stored, blanks and all, and is not.
    QCOMPARE(texts.row(0), (QVector<QVariant>{7.0, " 01 ", "Full-fledged branch", "A", "Category A", "1",
                                              "Currency chest", "4", "Metropolitan", " 14 ", "", "02",
                                              "Specialised branch", "14", "Mumbai"}));

    QVERIFY(clsProformaPrint(2, "01").Returns(7, 8, rows));
    texts = clsProformaPrint(2, "01").CodeTexts(rows);
    QCOMPARE(texts.columns(), (QStringList{"PRFM2_ID", "BusCode", "BusDesc", "GovtCode", "GovtDesc"}));
    QCOMPARE(texts.row(0), (QVector<QVariant>{8.0, "85", "Extension counter", "14", "Mumbai"}));
}

void TestProformaPrint::emptyAndLongCodes()
{
    // A code without a value prints as an empty text; a code longer than the
    // old print's field keeps every character.
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_N_AD_CAT, "
                                 "PRFM2_CONV_BK_CODE) VALUES (3, '00', 'ABCDEF', NULL)"));
    ReportTable rows;
    QVERIFY(clsProformaPrint(2, "00").Returns(3, 3, rows));
    const ReportTable texts = clsProformaPrint(2, "00").CodeTexts(rows);
    QCOMPARE(texts.value(0, "BusCode"), QVariant(QString()));
    QCOMPARE(texts.value(0, "BusDesc"), QVariant(QString()));
    QCOMPARE(texts.value(0, "ADCatCode"), QVariant(QStringLiteral("ABCDEF")));
    QCOMPARE(texts.value(0, "ConvCode"), QVariant(QString()));
}

void TestProformaPrint::windowsOpenFromTheMenu_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("image");
    for (const Kind &k : kKinds)
        QTest::newRow(k.window) << k.window << (QString(k.table).endsWith('1') ? "imgPRFM1_ID" : "imgPRFM2_ID");
}

void TestProformaPrint::windowsOpenFromTheMenu()
{
    QFETCH(QString, window);
    QFETCH(QString, image);
    const Kind &kind = kindOf(window);
    QWidget *w = open(kind.menu);
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), QString(kind.caption));
    QCOMPARE(child<QLabel>(w, qPrintable(image))->toolTip(), QStringLiteral("Click Here"));
    QCOMPARE(child<QLabel>(w, "lblFromProforma")->text(), QStringLiteral("Proforma Id :"));
    QCOMPARE(child<QLabel>(w, "lblToProforma")->text(), QStringLiteral("To :"));
    QCOMPARE(child<QPushButton>(w, "cmdReport")->text(), QStringLiteral("&Report"));
    QCOMPARE(m_host->frameOf(w)->pos(), QPoint(0, 0));
    QVERIFY(layoutFaults(w).isEmpty());
    // The first number takes digits only, the last turns letters to capitals.
    type(box(w, "txtFromProforma"), "1a2");
    QCOMPARE(box(w, "txtFromProforma")->text(), QStringLiteral("12"));
    type(box(w, "txtToProforma"), "12a");
    QCOMPARE(box(w, "txtToProforma")->text(), QStringLiteral("12A"));
    QCOMPARE(box(w, "txtToProforma")->maxLength(), 5);
    // The toolbar's record commands pass it by; Escape closes it.
    m_host->toolbar(QStringLiteral("Save"));
    QVERIFY(Prompt::shown().isEmpty());
    press(Qt::Key_Escape);
    QTRY_COMPARE(m_host->openWindows(), 0);
}

void TestProformaPrint::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("both empty") << "" << "" << kEnterId << "txtFromProforma";
    QTest::newRow("last empty") << "5" << "" << kEnterId << "txtToProforma";
    QTest::newRow("first empty") << "" << "9" << kEnterId << "txtFromProforma";
    QTest::newRow("a blank is not empty") << "5" << " " << kNotANumber << "txtToProforma";
    QTest::newRow("letters in the last") << "5" << "12A" << kNotANumber << "txtToProforma";
    QTest::newRow("letters in both") << "5X" << "12A" << kNotANumber << "txtFromProforma";
}

void TestProformaPrint::checksInTheirOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {5, 12}, "00"));
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM2", {5, 12}, "01"));
    // Each of the four windows checks its numbers alike.
    for (const Kind &k : kKinds) {
        QWidget *w = open(k.menu);
        print(w, from, to);
        const auto shown = Prompt::takeShown();
        QVERIFY2(shown.size() == 1, k.window);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].title, QStringLiteral("Date Error"));
        QCOMPARE(shown[0].icon, Prompt::Icon::Warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!frmViewerControl::current());
        ChildWindow::close(w);
    }
}

void TestProformaPrint::eachWindowPrintsItsKind_data()
{
    QTest::addColumn<QString>("window");
    for (const Kind &k : kKinds)
        QTest::newRow(k.window) << k.window;
}

void TestProformaPrint::eachWindowPrintsItsKind()
{
    QFETCH(QString, window);
    const Kind &kind = kindOf(window);
    const QString other = QString(kind.type) == "00" ? "01" : "00";
    QVERIFY(storeReturns(kind.table, {1, 3, 4, 7}, kind.type));
    QVERIFY(storeReturns(kind.table, {2, 5, 6}, other));
    QWidget *w = open(kind.menu);
    // Leading zeros are numbers all the same.
    print(w, "002", "6");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(shownIds(), (QList<int>{3, 4}));
    QVERIFY(frmViewerControl::current()->isVisible());
    QCOMPARE(frmViewerControl::current()->windowTitle(), frmViewerControl::current()->CRReport()->ReportTitle());
    QVERIFY(frmViewerControl::current()->windowTitle().endsWith(thisMonth()));
    // A range of the other kind only, and a range run backwards, print nothing.
    for (const auto &[from, to] : {std::pair{"5", "6"}, std::pair{"7", "1"}}) {
        print(w, from, to);
        const auto shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kNoRecords);
    }
}

void TestProformaPrint::noRecordsLeavesTheViewer()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1}, "00"));
    QWidget *w = open("mnuProf1");
    print(w, "1", "1");
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(viewer);
    const auto report = viewer->CRReport();
    const QString caption = viewer->windowTitle();
    print(w, "2", "9");
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kNoRecords);
    QCOMPARE(shown[0].title, QString()); // no title at all
    QCOMPARE(shown[0].icon, Prompt::Icon::None);
    QCOMPARE(frmViewerControl::current(), viewer);
    QCOMPARE(viewer->CRReport(), report);
    QCOMPARE(viewer->windowTitle(), caption);
    // The criteria stay for another report.
    QCOMPARE(box(w, "txtFromProforma")->text(), QStringLiteral("2"));
}

void TestProformaPrint::everyColumnIsPrinted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariantMap>("codes");
    QTest::addColumn<QStringList>("expected"); // code texts and captions
    QTest::newRow("rptProformaI") << "rptProformaI"
                                  << QVariantMap{{"PRFM1_BUS_STAT", "01"}, {"PRFM1_CURR_CH_AR", "3"}}
                                  << QStringList{"PROFORMA - I", "01 - Full-fledged branch", "3 - Urban",
                                                 "PARTICULARS OF THE BRANCH / OFFICE", "Name of the Bank",
                                                 "CURRENCY CHEST", "Date of Opening", "Commercial Bank (Public Sector)"};
    QTest::newRow("rptProformaINAIO") << "rptProformaINAIO" << QVariantMap{{"PRFM1_BUS_STAT", "85"}}
                                      << QStringList{"PROFORMA - I", "85 - Extension counter", "PARTICULARS OF THE NAIO",
                                                     "Base Branch Number", "NAIO Number"};
    QTest::newRow("rptProformaII")
        << "rptProformaII"
        << QVariantMap{{"PRFM2_N_BUS_STAT", "01"}, {"PRFM2_N_AD_CAT", "A"}, {"PRFM2_N_CURR_CH_TYP", "1"},
                       {"PRFM2_CURR_CH_AR", "4"}, {"PRFM2_O_GOVT_BUS_IND", "14"}, {"PRFM2_CONV_BK_CODE", "02"},
                       {"PRFM2_LICENSE_AT_REVAL", "6"}}
        << QStringList{"PROFORMA - II", "Full-fledged branch", "Category A", "Currency chest", "4 - Metropolitan",
                       "Mumbai", "02 - Specialised branch", "6 - Chennai", "PART A : CHANGES",
                       "PART B : CLOSURE / MERGER / CONVERSION", "Effective Date"};
    QTest::newRow("rptProformaIINAIO") << "rptProformaIINAIO"
                                       << QVariantMap{{"PRFM2_N_BUS_STAT", "85"}, {"PRFM2_O_GOVT_BUS_IND", "14"}}
                                       << QStringList{"PROFORMA - II", "Extension counter", "Mumbai",
                                                      "Effective Date"};
}

void TestProformaPrint::everyColumnIsPrinted()
{
    QFETCH(QString, window);
    QFETCH(QVariantMap, codes);
    QFETCH(QStringList, expected);
    const Kind &kind = kindOf(window);
    const QString p = prefixOf(kind.table);
    QVariantMap given = codes;
    given.insert(p + "ID", 3);
    given.insert(p + "BRNCH_TYPE", kind.type);
    const QMap<QString, QString> printed = storeEveryColumn(kind.table, "V", given);
    QVERIFY(!printed.isEmpty());
    QWidget *w = open(kind.menu);
    print(w, "3", "3");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const QString text = shownAsText(m_home->folder());
    QVERIFY(!text.isEmpty());
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        QVERIFY2(text.contains(it.value()), qPrintable(QStringLiteral("%1 (%2) is not printed").arg(it.key(), it.value())));
    for (const QString &words : expected)
        QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" is not printed")));
    // Every caption of the layout, each whole on its line.
    const QStringList captions = layoutCaptions(frmViewerControl::current()->CRReport()->layout().path.section('/', -1));
    QVERIFY(captions.size() > 40);
    for (const QString &caption : captions)
        QVERIFY2(text.contains(caption), qPrintable(caption + QStringLiteral(" is not printed whole")));
    // A return with every column filled takes one page.
    QCOMPARE(frmViewerControl::current()->CRReport()->Pages()->pageCount(), 1);
    QVERIFY(text.contains(QStringLiteral("999 TEST BANK")));
    QVERIFY(text.contains(QStringLiteral("Date : ") + ReturnData::today()));
    QVERIFY(text.contains(thisMonth()));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
}

void TestProformaPrint::proformaTwoReadsRight_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("rptProformaII") << "rptProformaII";
    QTest::newRow("rptProformaIINAIO") << "rptProformaIINAIO";
}

void TestProformaPrint::proformaTwoReadsRight()
{
    QFETCH(QString, window);
    const Kind &kind = kindOf(window);
    const bool naio = QLatin1String(kind.type) == QLatin1String("01");
    QVERIFY(!storeEveryColumn(kind.table, "V", {{"PRFM2_ID", 3}, {"PRFM2_BRNCH_TYPE", kind.type},
                                                {"PRFM2_O_GOVT_BUS_IND", "8"}, {"PRFM2_N_GOVT_BUS_IND", "2"},
                                                {"PRFM2_N_BUS_STAT", "01"}, {"PRFM2_N_AD_CAT", "A"},
                                                {"PRFM2_N_CURR_CH_TYP", "1"}})
                 .isEmpty());
    // A return whose codes have no text in the code lists.
    QVERIFY(!storeEveryColumn(kind.table, "W", {{"PRFM2_ID", 4}, {"PRFM2_BRNCH_TYPE", kind.type}}).isEmpty());
    print(open(kind.menu), "3", "4");
    const QString text = shownAsText(m_home->folder());
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto lineOf = [&](const QString &words) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(words))
                return i;
        return -1;
    };
    // The population and the telephone stand under a heading of their own,
    // not under the columns of the changes.
    const int heading = lineOf("POPULATION OF THE CENTRE AND CONTACT");
    QVERIFY(heading > lineOf("Centre Id"));
    for (const char *row : {"Population of the Centre", "Telephone", "E-mail"}) {
        const int at = lineOf(QLatin1String(row));
        QVERIFY2(at > heading && at < heading + 4, row);
    }
    // The text the code list gives the previous central government business
    // code says what it is, and not beside the business itself.
    const int business = lineOf("Central Govt. Business");
    QVERIFY(!lines[business].contains("Hyderabad") && !lines[business + 1].contains("Hyderabad"));
    QVERIFY2(lineOf("ZEV Regional Office of code list 3 for the previous Central Govt. Business code 8: Hyderabad") > 0,
             qPrintable(lines.join('\n')));
    // Each reported code's text stands beside the code, on the code's line;
    // no line gathers the texts, nor their separators where there is none.
    QVERIFY2(lines[lineOf("Business Status ")].contains("01 - Full-fledged branch"), qPrintable(text));
    if (!naio) {
        QVERIFY(lines[lineOf("A.D. Category ")].contains("A - Category A"));
        QVERIFY(lines[lineOf("Currency Chest Type ")].contains("1 - Currency chest"));
    }
    QVERIFY(!text.contains("Codes reported"));
    QVERIFY(!text.contains(";;") && !text.contains("; ;"));
}

void TestProformaPrint::longValuesStayInTheirColumns_data()
{
    QTest::addColumn<QString>("window");
    for (const Kind &kind : kKinds)
        QTest::newRow(kind.window) << kind.window;
}

void TestProformaPrint::longValuesStayInTheirColumns()
{
    QFETCH(QString, window);
    const Kind &kind = kindOf(window);
    const QString p = prefixOf(kind.table);
    // Every text as long as a name: twenty words.
    const QMap<QString, QString> printed =
        storeEveryColumn(kind.table, "V", {{p + "ID", 3}, {p + "BRNCH_TYPE", kind.type}}, 20);
    QVERIFY(!printed.isEmpty());
    print(open(kind.menu), "3", "3");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const QString pdf = QDir(m_home->folder()).filePath("long.pdf");
    QString error;
    QVERIFY2(frmViewerControl::current()->CRReport()->Pages()->writePdf(pdf, &error), qPrintable(error));
    const QList<PdfWord> words = pdfWords(pdf);
    const QList<LayoutCell> cells =
        layoutCells(frmViewerControl::current()->CRReport()->layout().path.section('/', -1));
    QVERIFY(!words.isEmpty() && cells.size() > 100);
    const QStringList wrong = valuesOutsideTheirCells(words, cells, printed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // What the pages cut off is not in the file: above each page's rule
    // stand only the bank, the date and the title, as on the first page
    // (not the line before the page's first, hidden under the header), and
    // a page that goes on with the return names it at its foot.
    const QStringList pages = pdfPages(words);
    QVERIFY(pages.size() >= 2);
    auto header = [&](int page) {
        QStringList above;
        const auto title = std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) {
            return w.page == page && w.text == "PROFORMA" && w.box.top() < 80;
        });
        for (const PdfWord &w : words)
            if (w.page == page && title != words.cend() && w.box.bottom() <= title->box.bottom() + 1)
                above << w.text;
        return above;
    };
    QVERIFY(!header(0).isEmpty());
    for (int page = 1; page < pages.size(); ++page) {
        QCOMPARE(header(page), header(0));
        if (!pages[page].contains(p == "PRFM1_" ? "Proforma I No." : "Proforma II No."))
            QVERIFY2(pages[page].contains("No. 3 (continued)"), qPrintable(pages[page]));
    }
}

void TestProformaPrint::signatureStaysWithTheLinesBeforeIt_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("before"); // words of the first line kept with the signature
    QTest::newRow("rptProformaI") << "rptProformaI" << "Department";
    QTest::newRow("rptProformaINAIO") << "rptProformaINAIO" << "Department";
    QTest::newRow("rptProformaII") << "rptProformaII" << "Approved by";
    QTest::newRow("rptProformaIINAIO") << "rptProformaIINAIO" << "Approved by";
}

void TestProformaPrint::signatureStaysWithTheLinesBeforeIt()
{
    QFETCH(QString, window);
    QFETCH(QString, before);
    const Kind &kind = kindOf(window);
    const QString p = prefixOf(kind.table);
    // Fully filled returns whose remarks run from none to the 2,000
    // characters the box takes, a line and a half more each.
    const QString remarks = QStringLiteral("REMARK ").repeated(300).left(2000);
    int returns = 0;
    for (int length = 0; length <= 2000; length += 125) {
        ++returns;
        QVERIFY(!storeEveryColumn(kind.table, "V",
                                  {{p + "ID", returns},
                                   {p + "BRNCH_TYPE", kind.type},
                                   {p == "PRFM1_" ? "PRFM1_TRAN_RMK" : "PRFM2_TRAN_REMARKS", remarks.left(length)}},
                                  2)
                     .isEmpty());
    }
    print(open(kind.menu), "1", QString::number(returns));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const QString pdf = QDir(m_home->folder()).filePath("signed.pdf");
    QString error;
    QVERIFY2(frmViewerControl::current()->CRReport()->Pages()->writePdf(pdf, &error), qPrintable(error));
    const QList<PdfWord> words = pdfWords(pdf);
    const int pages = words.isEmpty() ? 0 : words.last().page + 1;
    QVERIFY(pages > returns);
    // Each return's signature block whole on one page, with the lines before
    // it: on the page of "Place :", the signature's line and the first of
    // the lines kept with it.
    int signatures = 0;
    for (int page = 0; page < pages; ++page) {
        auto on = [&](const QString &text) {
            QList<PdfWord> found;
            for (const PdfWord &w : words)
                if (w.page == page && w.text == text)
                    found << w;
            return found;
        };
        const QList<PdfWord> places = on("Place");
        signatures += int(places.size());
        QCOMPARE(on("(Signature").size(), places.size());
        QCOMPARE(int(pdfPages(words).value(page).count(before)), int(places.size()));
        // The page that is signed belongs to its return: the return's number
        // (at its head, or at the foot of a page it goes on to) and the last
        // lines of its particulars, its remarks, stand on it.
        if (!places.isEmpty()) {
            const QString text = pdfPages(words).value(page);
            QVERIFY2(text.contains(p == "PRFM1_" ? "Proforma I No." : "Proforma II No."), qPrintable(text));
            QVERIFY2(text.contains("Remarks"), qPrintable(text));
        }
    }
    QCOMPARE(signatures, returns);
}

void TestProformaPrint::bankKindAndSector_data()
{
    QTest::addColumn<QString>("bankType");
    QTest::addColumn<QString>("isPublic");
    QTest::addColumn<QString>("category");
    QTest::newRow("public sector") << "0" << "1" << "Commercial Bank (Public Sector)";
    QTest::newRow("other commercial") << "0" << "0" << "Commercial Bank (Other)";
    QTest::newRow("co-operative") << "1" << "0" << "Co-operative Bank";
    QTest::newRow("institution") << "2" << "0" << "Financial Institution";
}

void TestProformaPrint::bankKindAndSector()
{
    QFETCH(QString, bankType);
    QFETCH(QString, isPublic);
    QFETCH(QString, category);
    m_home->writeConfig("999", "TEST BANK", bankType, isPublic);
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1}, "00"));
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM2", {1}, "00"));
    print(open("mnuProf1"), "1", "1");
    const auto &fields = frmViewerControl::current()->CRReport()->ParameterFields();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0].value, bankType);
    QCOMPARE(fields[1].value, isPublic);
    QVERIFY(shownAsText(m_home->folder()).contains(category));
    // Proforma II takes the bank's kind alone.
    print(open("mnuProf2"), "1", "1");
    const auto &second = frmViewerControl::current()->CRReport()->ParameterFields();
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].name, QStringLiteral("{?bank}"));
    QCOMPARE(second[0].value, bankType);
}

void TestProformaPrint::keyboardAlone()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {4, 5}, "01"));
    QWidget *w = open("mnuProf1NAIO");
    // The first number has the focus; Enter goes on to the last, then to the
    // button, which Enter clicks.
    QTRY_COMPARE(QApplication::focusWidget(), box(w, "txtFromProforma"));
    QTest::keyClicks(QApplication::focusWidget(), "4");
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(w, "txtToProforma"));
    QTest::keyClicks(QApplication::focusWidget(), "5");
    press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "cmdReport"));
    press(Qt::Key_Return);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(shownIds(), (QList<int>{4, 5}));
}

void TestProformaPrint::twoWindowsShareOneViewer()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1}, "00"));
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM2", {1}, "01"));
    print(open("mnuProf1"), "1", "1");
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY(viewer->isMaximized());
    QVERIFY(!viewer->parentWidget()); // a window of its own, beside the main window
    QVERIFY(viewer->windowTitle().startsWith(QStringLiteral("PROFORMA - I : BRANCHES / OFFICES")));
    QCOMPARE(viewer->pageCount(), 1);
    QCOMPARE(viewer->preview()->zoomMode(), ReportPageView::Zoom::FitWidth);

    print(open("mnuProf2NAIO"), "1", "1");
    QCOMPARE(frmViewerControl::current(), viewer);
    QVERIFY(viewer->windowTitle().startsWith(QStringLiteral("PROFORMA - II : NAIOs")));
    QCOMPARE(viewer->CRReport()->layout().path.section('/', -1), QStringLiteral("rptProforma_IINAIO.rpt"));

    // Closed, the viewer opens again with the next report, maximised.
    closeViewer();
    QVERIFY(!frmViewerControl::current());
    print(open("mnuProf1"), "1", "1");
    QVERIFY(frmViewerControl::current() && frmViewerControl::current()->isMaximized());
    QCOMPARE(frmViewerControl::current()->pageCount(), 1);
}

void TestProformaPrint::lookupFillsTheFirstNumber()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM2", {1, 3}, "00"));
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM2", {2}, "01"));
    QWidget *w = open("mnuProf2");
    QStringList listed;
    answerLookup("3", &listed);
    QTest::mouseClick(child<QLabel>(w, "imgPRFM2_ID"), Qt::LeftButton);
    // The grid lists the window's kind only.
    QCOMPARE(listed, (QStringList{"1", "3"}));
    QCOMPARE(box(w, "txtFromProforma")->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), box(w, "txtFromProforma"));
}

void TestProformaPrint::failuresAreTold()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1}, "00"));
    QWidget *w = open("mnuProf1");
    print(w, "1", "1");
    frmViewerControl *viewer = frmViewerControl::current();
    const auto report = viewer->CRReport();

    // The layout gone.
    const QString layout = QDir(m_home->folder()).filePath("Report/rptProforma_I.rpt");
    QVERIFY(QFile::rename(layout, layout + ".away"));
    print(w, "1", "1");
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY2(shown[0].text.contains(layout) && shown[0].text.contains("was not found"), qPrintable(shown[0].text));
    QCOMPARE(viewer->CRReport(), report);

    // A layout that is not one.
    QVERIFY(writeLayout(m_home->folder(), "rptProforma_I.rpt", "<html><body>{{#rows}}</body></html>"));
    print(w, "1", "1");
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("not a valid layout"), qPrintable(shown[0].text));
    QVERIFY(QFile::remove(layout));
    QVERIFY(QFile::rename(layout + ".away", layout));

    // The returns cannot be read.
    QVERIFY(ReturnData::takeAway("ZEV_KUL_T_PRFM1"));
    print(w, "1", "1");
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY2(shown[0].text.contains("The returns could not be read") && shown[0].text.contains("ZEV_KUL_T_PRFM1"),
             qPrintable(shown[0].text));
    QCOMPARE(viewer->CRReport(), report);
    QVERIFY(ReturnData::bringBack("ZEV_KUL_T_PRFM1"));

    // The window stays usable.
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {2}, "00"));
    print(w, "1", "2");
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(shownIds(), (QList<int>{1, 2}));
}

void TestProformaPrint::proposedNamesTellRangesApart_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("kind");
    QTest::newRow("Proforma I") << "rptProformaI" << "Proforma I branches and offices";
    QTest::newRow("Proforma I NAIO") << "rptProformaINAIO" << "Proforma I NAIOs";
    QTest::newRow("Proforma II") << "rptProformaII" << "Proforma II branches and offices";
    QTest::newRow("Proforma II NAIO") << "rptProformaIINAIO" << "Proforma II NAIOs";
}

// The name Save as PDF proposes tells the print and its range of returns,
// whatever month it is printed in: another range, another name; the same
// returns again (their numbers typed with leading zeros or not), the same
// name.
void TestProformaPrint::proposedNamesTellRangesApart()
{
    QFETCH(QString, window);
    QFETCH(QString, kind);
    const Kind &k = kindOf(window);
    QVERIFY(storeReturns(k.table, {1, 2, 3, 12345}, k.type));
    QWidget *w = open(k.menu);
    const struct {
        const char *from;
        const char *to;
        QString name;
    } ranges[] = {
        {"1", "3", kind + " returns 1 to 3"},
        {"2", "3", kind + " returns 2 to 3"},
        {"1", "3", kind + " returns 1 to 3"},
        {"002", "3", kind + " returns 2 to 3"},
        {"2", "2", kind + " return 2"},
        {"1", "99999", kind + " returns 1 to 99999"},
    };
    for (const auto &range : ranges) {
        print(w, range.from, range.to);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        const QString name = proposedFileName();
        QVERIFY2(fileNameFault(name).isEmpty(), qPrintable(fileNameFault(name)));
        QCOMPARE(name, range.name + ".pdf");
    }
}

void TestProformaPrint::viewerSavesPrintsAndSetsUp()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3}, "00"));
    print(open("mnuProf1"), "1", "3");
    frmViewerControl *viewer = frmViewerControl::current();
    QTRY_VERIFY(viewer->isLaidOut());
    QCOMPARE(viewer->pageCount(), 3);

    // Pages are leafed through from the toolbar.
    viewer->findChild<QAction *>("actLastPage")->trigger();
    QCOMPARE(viewer->currentPage(), 3);
    viewer->findChild<QAction *>("actPreviousPage")->trigger();
    QCOMPARE(viewer->currentPage(), 2);
    QCOMPARE(viewer->findChild<QLineEdit *>("txtPage")->text(), QStringLiteral("2"));

    // Save as PDF, to the name the clerk gives.
    const QString saved = QDir(m_home->folder()).filePath("saved.pdf");
    answerFileDialog(saved);
    viewer->findChild<QAction *>("actSavePdf")->trigger();
    QVERIFY(Prompt::shown().isEmpty());
    QString text = pdfText(saved);
    QVERIFY(text.contains("OFFICE 1") && text.contains("OFFICE 3") && text.contains("Page 3 of 3"));

    // Print, here to a file.
    const QString printed = QDir(m_home->folder()).filePath("printed.pdf");
    Prompt::pushModalHandler([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(printed);
        print->printer()->setPrintRange(QPrinter::PageRange);
        print->printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actPrint")->trigger();
    QVERIFY(Prompt::shown().isEmpty());
    text = pdfText(printed);
    QVERIFY2(!text.contains("OFFICE 1") && text.contains("OFFICE 2") && text.contains("Page 3 of 3"), qPrintable(text));

    // The printer set-up of the picture button: a landscape page.
    auto *setup = viewer->findChild<QPushButton *>("cmdPrintPreview");
    QCOMPARE(setup->geometry(), QRect(14, 3, 18, 16));
    QVERIFY(setup->text().isEmpty() && !setup->icon().isNull());
    Prompt::pushModalHandler([](QDialog *dialog) {
        if (!qobject_cast<QPageSetupDialog *>(dialog))
            return int(QDialog::Rejected);
        qobject_cast<QPageSetupDialog *>(dialog)->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(setup, Qt::LeftButton);
    QCOMPARE(viewer->CRReport()->Pages()->pageLayout().orientation(), QPageLayout::Landscape);
    // Laid out again on it, a return takes more pages.
    QTRY_VERIFY(viewer->isLaidOut());
    QVERIFY(viewer->pageCount() > 3);
    QCOMPARE(viewer->currentPage(), 1);
}

namespace {

// The top of the viewer's first page is in view, and the viewer says so.
QString firstPageHeadInView()
{
    frmViewerControl *viewer = frmViewerControl::current();
    if (!viewer || !viewer->isVisible())
        return QStringLiteral("no viewer shown");
    ReportPageView *view = viewer->preview();
    const QRect first = view->pageRect(0);
    if (view->verticalScrollBar()->value() != 0 || first.top() < 0 || first.top() > 40
        || first.bottom() < view->viewport()->height() / 2)
        return QStringLiteral("page 1 stands at %1 to %2, scrolled by %3")
            .arg(first.top())
            .arg(first.bottom())
            .arg(view->verticalScrollBar()->value());
    if (viewer->currentPage() != 1 || viewer->findChild<QLineEdit *>("txtPage")->text() != QLatin1String("1"))
        return QStringLiteral("the viewer says page %1").arg(viewer->currentPage());
    return {};
}

} // namespace

void TestProformaPrint::viewerOpensAtTheTopOfPageOne()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3, 4}, "00"));
    QWidget *w = open("mnuProf1");
    print(w, "1", "4");
    frmViewerControl *viewer = frmViewerControl::current();
    // Fresh, at its real size: the whole screen.
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTRY_VERIFY(viewer->isLaidOut());
    QCOMPARE(viewer->frameGeometry().size(), viewer->screen()->availableGeometry().size());
    QVERIFY(viewer->preview()->viewport()->height() > viewer->height() / 2);
    QString where = firstPageHeadInView();
    QVERIFY2(where.isEmpty(), qPrintable(where));

    // Read further down, then a new report: its first page from the top.
    viewer->GoToPage(3);
    QCOMPARE(viewer->currentPage(), 3);
    QVERIFY(viewer->preview()->verticalScrollBar()->value() > 0);
    print(w, "2", "4");
    QCOMPARE(frmViewerControl::current(), viewer);
    where = firstPageHeadInView();
    QVERIFY2(where.isEmpty(), qPrintable(where));

    // Closed down the pages, and opened again.
    viewer->GoToPage(3);
    closeViewer();
    print(w, "1", "4");
    viewer = frmViewerControl::current();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    where = firstPageHeadInView();
    QVERIFY2(where.isEmpty(), qPrintable(where));

    // Made smaller and larger again, it stays at the page it shows.
    viewer->showNormal();
    viewer->resize(640, 480);
    QCoreApplication::processEvents();
    where = firstPageHeadInView();
    QVERIFY2(where.isEmpty(), qPrintable(where));
    viewer->GoToPage(2);
    viewer->showMaximized();
    QTRY_COMPARE(viewer->preview()->width(), viewer->width());
    QCOMPARE(viewer->currentPage(), 2);
    QVERIFY(viewer->preview()->pageRect(1).top() >= 0 && viewer->preview()->pageRect(1).top() <= 40);
}

void TestProformaPrint::viewerFromTheKeyboard()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3}, "00"));
    QWidget *w = open("mnuProf1");
    print(w, "1", "3");
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTRY_VERIFY(viewer->isLaidOut());
    QCOMPARE(QApplication::focusWidget(), viewer->preview());

    // Each key is shown with its button.
    const struct {
        const char *action;
        QKeySequence key;
    } keys[] = {{"actFirstPage", QKeySequence(Qt::CTRL | Qt::Key_Home)},
                {"actPreviousPage", QKeySequence(Qt::Key_PageUp)},
                {"actNextPage", QKeySequence(Qt::Key_PageDown)},
                {"actLastPage", QKeySequence(Qt::CTRL | Qt::Key_End)},
                {"actPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
                {"actSavePdf", QKeySequence(Qt::CTRL | Qt::Key_S)},
                {"actClose", QKeySequence(Qt::Key_Escape)}};
    for (const auto &k : keys) {
        QAction *action = viewer->findChild<QAction *>(k.action);
        QVERIFY2(action && action->shortcuts().contains(k.key), k.action);
        const QString tip = action->toolTip();
        QVERIFY2(tip.endsWith(QStringLiteral(" (%1)").arg(k.key.toString(QKeySequence::NativeText))), qPrintable(tip));
    }

    // A key goes where the focus is, once the window that had it has it back
    // (a dialog just closed gives it back when its window is active again).
    auto key = [&](QKeySequence sequence) {
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keySequence(QApplication::focusWidget(), sequence);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_End));
    QCOMPARE(viewer->currentPage(), 3);
    key(QKeySequence(Qt::Key_PageUp));
    QCOMPARE(viewer->currentPage(), 2);
    key(QKeySequence(Qt::CTRL | Qt::Key_Home));
    QCOMPARE(viewer->currentPage(), 1);
    key(QKeySequence(Qt::Key_PageDown));
    QCOMPARE(viewer->currentPage(), 2);
    QCOMPARE(viewer->findChild<QLineEdit *>("txtPage")->text(), QStringLiteral("2"));

    // Ctrl+P asks for the printer; Ctrl+S for the file, and saves.
    QStringList asked;
    Prompt::pushModalHandler([&](QDialog *dialog) {
        asked << dialog->metaObject()->className();
        return int(QDialog::Rejected);
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_P));
    const QString saved = QDir(m_home->folder()).filePath("keys.pdf");
    Prompt::pushModalHandler([&](QDialog *dialog) {
        asked << dialog->metaObject()->className();
        qobject_cast<QFileDialog *>(dialog)->selectFile(saved);
        return int(QDialog::Accepted);
    });
    // The save shows its progress, as a long one does; the keys come back
    // to the viewer after it.
    ReportProgress::setShowAfter(0);
    const auto progressAsUsual = qScopeGuard([] { ReportProgress::setShowAfter(300); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(asked, (QStringList{"QPrintDialog", "QFileDialog"}));
    QVERIFY(pdfText(saved).contains("Page 3 of 3"));

    // Escape closes it, and Ctrl+W.
    key(QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!frmViewerControl::current());
    print(w, "1", "3");
    QVERIFY(QTest::qWaitForWindowActive(frmViewerControl::current()));
    key(QKeySequence(Qt::CTRL | Qt::Key_W));
    QTRY_VERIFY(!frmViewerControl::current());
}

void TestProformaPrint::toolkitDialogsAnswerEnter_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focus");
    QTest::newRow("print, printer box") << "print" << "printers";
    QTest::newRow("printer set-up, paper size box") << "setup" << "pageSizeCombo";
    QTest::newRow("save as PDF, file type box") << "save" << "fileTypeCombo";
    QTest::newRow("save as PDF, file name box") << "save" << "fileNameEdit";
}

// The toolkit's own dialogs of the viewer, run as the clerk meets them: Enter
// in a box of theirs (the printer, the paper size, the file type) presses
// their default button, as the toolkit has it, and walks nowhere. Printed to
// a file (set beforehand) or saved, the PDF is written.
void TestProformaPrint::toolkitDialogsAnswerEnter()
{
    QFETCH(QString, dialog);
    QFETCH(QString, focus);
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3}, "00"));
    print(open("mnuProf1"), "1", "3");
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTRY_VERIFY(viewer->isLaidOut());
    const QString file = QDir(m_home->folder()).filePath(dialog + ".pdf");
    viewer->printer()->setOutputFormat(QPrinter::PdfFormat);
    viewer->printer()->setOutputFileName(file);

    int answered = -1;
    QString pressedIn;
    Prompt::pushModalHandler([&](QDialog *shown) {
        if (auto *files = qobject_cast<QFileDialog *>(shown))
            files->selectFile(file);
        QTimer::singleShot(0, shown, [&, shown] {
            QTRY_COMPARE(QGuiApplication::focusWindow(), shown->windowHandle());
            auto *box = shown->findChild<QWidget *>(focus);
            QVERIFY(box && box->isVisible());
            box->setFocus(Qt::TabFocusReason);
            pressedIn = QApplication::focusWidget()->objectName();
            pressKeyboard(Qt::Key_Return);
        });
        QTimer::singleShot(5000, shown, &QDialog::reject); // never blocks the test
        answered = shown->exec();
        return answered;
    });
    if (dialog == "print")
        pressKeyboard(Qt::Key_P, Qt::ControlModifier);
    else if (dialog == "save")
        pressKeyboard(Qt::Key_S, Qt::ControlModifier);
    else
        QTest::mouseClick(viewer->findChild<QPushButton *>("cmdPrintPreview"), Qt::LeftButton);
    QCOMPARE(pressedIn, focus);
    QCOMPARE(answered, int(QDialog::Accepted));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    if (dialog != "setup")
        QVERIFY(pdfText(file).contains("Page 3 of 3"));
}

// Escape held down in the print dialog, its repeats unmarked as a busy
// machine gets them: the dialog closes, and the viewer, whose Escape closes
// it, stays. The next stroke closes the viewer.
void TestProformaPrint::heldEscapeClosesTheDialogOnly()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3}, "00"));
    print(open("mnuProf1"), "1", "3");
    QPointer<frmViewerControl> viewer = frmViewerControl::current();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTRY_VERIFY(viewer->isLaidOut());
    int answered = -1;
    Prompt::pushModalHandler([&](QDialog *shown) {
        QTimer::singleShot(0, shown, [&, shown] {
            QTRY_COMPARE(QGuiApplication::focusWindow(), shown->windowHandle());
            holdKey(Qt::Key_Escape, Repeats::ReleaseAndPress, viewer);
        });
        QTimer::singleShot(5000, shown, &QDialog::accept); // never blocks the test
        answered = shown->exec();
        return answered;
    });
    pressKeyboard(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(answered, int(QDialog::Rejected));
    QVERIFY(viewer && viewer->isVisible());

    keyboardBackTo(viewer);
    pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!viewer);
}

void TestProformaPrint::longReportShowsItsFirstPageAtOnce()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3, 4, 5, 6, 7, 8}, "00"));
    QWidget *w = open("mnuProf1");
    print(w, "1", "8");
    // Shown with its first page, the others still to be laid out.
    frmViewerControl *viewer = frmViewerControl::current();
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY(viewer->pageCount() >= 1 && !viewer->isLaidOut());
    QCOMPARE(viewer->findChild<QLabel *>("lblPageCount")->text(), QStringLiteral(" of \u2026 "));
    QAction *stop = viewer->findChild<QAction *>("actStopLayingOut");
    QVERIFY(stop->isVisible());
    QVERIFY2(viewer->findChild<QLabel *>("lblProgress")->text().startsWith("Laying out the report: "),
             qPrintable(viewer->findChild<QLabel *>("lblProgress")->text()));
    QVERIFY(viewer->findChild<QLabel *>("lblProgress")->text().endsWith(" of 8 rows"));
    // The rest while the clerk reads.
    QTRY_VERIFY(viewer->isLaidOut());
    QCOMPARE(viewer->findChild<QLabel *>("lblPageCount")->text(), QStringLiteral(" of 8 "));
    QVERIFY(!stop->isVisible());

    // Its Cancel stops the work and closes the report.
    print(w, "1", "8");
    QVERIFY(stop->isVisible());
    stop->trigger();
    QTRY_VERIFY(!frmViewerControl::current());
}

void TestProformaPrint::savingAndPrintingCanBeStopped()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "00"));
    print(open("mnuProf1"), "1", "12");
    frmViewerControl *viewer = frmViewerControl::current();
    QTRY_VERIFY(viewer->isLaidOut());
    const QDir folder(m_home->folder());
    const QStringList before = folder.entryList(QDir::Files);

    // The progress shows at once; Cancel is pressed once two pages are done.
    ReportProgress::setShowAfter(0);
    QTimer cancel;
    int shownAt = -1;
    connect(&cancel, &QTimer::timeout, this, [&] {
        auto *progress = viewer->findChild<QProgressDialog *>("prgReport");
        if (progress && progress->isVisible() && progress->value() >= 2) {
            shownAt = progress->value();
            QVERIFY(progress->labelText().endsWith(QStringLiteral(" of 12")));
            progress->cancel();
        }
    });
    cancel.start(0);

    const QString saved = folder.filePath("stopped.pdf");
    Prompt::pushModalHandler([&](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(saved);
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actSavePdf")->trigger();
    QVERIFY(shownAt >= 2);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(folder.entryList(QDir::Files), before);

    shownAt = -1;
    const QString printed = folder.filePath("printed.pdf");
    Prompt::pushModalHandler([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actPrint")->trigger();
    QVERIFY(shownAt >= 2);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(folder.entryList(QDir::Files), before);
    cancel.stop();

    // Not stopped, the file is whole.
    Prompt::pushModalHandler([&](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(saved);
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actSavePdf")->trigger();
    ReportProgress::setShowAfter(300);
    QVERIFY(pdfText(saved).contains("Page 12 of 12"));
}

namespace {

// Counts the paint events a widget takes.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

void TestProformaPrint::otherWindowsDuringLongWork()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "00"));
    print(open("mnuProf1"), "1", "10");
    frmViewerControl *viewer = frmViewerControl::current();
    QTRY_VERIFY(viewer->isLaidOut());
    MDIMain *main = m_host->main();
    PaintCounter counter;
    main->installEventFilter(&counter);

    // While the report is saved, the main window is asked to repaint and
    // its "&Reports" menu is clicked.
    ReportProgress::setShowAfter(0);
    QTimer during;
    int paintsDuring = -1;
    bool clicked = false;
    connect(&during, &QTimer::timeout, this, [&] {
        auto *progress = viewer->findChild<QProgressDialog *>("prgReport");
        if (!progress || !progress->isVisible())
            return;
        if (!clicked) {
            clicked = true;
            counter.paints = 0;
            main->update();
            // As the window system hands a click to the window.
            QMenuBar *bar = main->menuBar();
            const QPoint at = bar->mapTo(main, bar->actionGeometry(main->findChild<QAction *>("mnuReports")).center());
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, at);
            return;
        }
        if (paintsDuring < 0 && counter.paints > 0)
            paintsDuring = counter.paints;
    });
    during.start(0);
    const QString saved = QDir(m_home->folder()).filePath("during.pdf");
    Prompt::pushModalHandler([&](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(saved);
        return int(QDialog::Accepted);
    });
    viewer->findChild<QAction *>("actSavePdf")->trigger();
    during.stop();
    ReportProgress::setShowAfter(300);
    QVERIFY(clicked);
    QVERIFY2(paintsDuring > 0, "the main window did not repaint while the report was saved");
    // The click did not wait to open the menu once the work was done.
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(pdfText(saved).contains("Page 10 of 10"));
    // The same click now opens it.
    QMenuBar *bar = main->menuBar();
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(main, bar->actionGeometry(main->findChild<QAction *>("mnuReports")).center()));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();
}

void TestProformaPrint::exitClosesTheViewer()
{
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1}, "00"));
    print(open("mnuProf1"), "1", "1");
    QVERIFY(frmViewerControl::current()->isVisible());
    MDIMain *main = m_host->main();
    main->setAttribute(Qt::WA_DeleteOnClose, false); // the host lets it go
    Prompt::pushAnswer(Prompt::No);
    main->findChild<QAction *>("mnuExit")->trigger();
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(main->isVisible() && frmViewerControl::current()->isVisible());

    QApplication::setActiveWindow(main);
    QVERIFY(QTest::qWaitForWindowActive(main));
    Prompt::pushAnswer(Prompt::Yes);
    QTest::keySequence(main, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(!main->isVisible());
    QTRY_VERIFY(!frmViewerControl::current());
    // Nothing is left open, so the program ends.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestProformaPrint::exitStopsTheViewersWork_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("laying out to the last page") << "actLastPage";
    QTest::newRow("saving") << "actSavePdf";
    QTest::newRow("printing to a file") << "actPrint";
}

void TestProformaPrint::exitStopsTheViewersWork()
{
    QFETCH(QString, work);
    QVERIFY(storeReturns("ZEV_KUL_T_PRFM1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "00"));
    print(open("mnuProf1"), "1", "12");
    frmViewerControl *viewer = frmViewerControl::current();
    if (work != "actLastPage")
        QTRY_VERIFY(viewer->isLaidOut());
    const QDir folder(m_home->folder());
    const QStringList before = folder.entryList(QDir::Files);
    MDIMain *main = m_host->main();
    main->setAttribute(Qt::WA_DeleteOnClose, false); // the host lets it go
    Prompt::pushModalHandler([&](QDialog *dialog) {
        if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(folder.filePath("printed.pdf"));
        } else {
            qobject_cast<QFileDialog *>(dialog)->selectFile(folder.filePath("saved.pdf"));
        }
        return int(QDialog::Accepted);
    });

    // Exit while the work shows its progress, two steps in.
    ReportProgress::setShowAfter(0);
    QTimer during;
    int exitedAt = -1;
    int lastStep = -1;
    connect(&during, &QTimer::timeout, this, [&] {
        auto *progress = viewer->findChild<QProgressDialog *>("prgReport");
        if (!progress || !progress->isVisible())
            return;
        lastStep = progress->value();
        if (exitedAt < 0 && progress->value() >= 2) {
            exitedAt = progress->value();
            Prompt::pushAnswer(Prompt::Yes);
            main->findChild<QAction *>("mnuExit")->trigger();
        }
    });
    during.start(0);
    viewer->findChild<QAction *>(work)->trigger();
    during.stop();
    ReportProgress::setShowAfter(300);
    QVERIFY(exitedAt >= 2);
    // The work stopped at its next step, left no file, and the program's
    // windows closed.
    QVERIFY2(lastStep <= exitedAt + 1, qPrintable(QStringLiteral("%1 after %2").arg(lastStep).arg(exitedAt)));
    QCOMPARE(Prompt::takeShown().size(), 1); // the question to exit, nothing more
    QVERIFY(!main->isVisible());
    QCOMPARE(folder.entryList(QDir::Files), before);
    QTRY_VERIFY(!frmViewerControl::current());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

QTEST_MAIN(TestProformaPrint)
#include "tst_proformaprint.moc"
