// The report engine: a layout opened by its path (and refused with its
// reason when missing or broken), its parameters matched by their whole
// names, its stored title, the rows of its two tables with groups and
// totals, and the pages it makes, read back from a PDF: rows that are
// paragraphs or tables filling their pages, and the listings' columns
// holding rows numbered in five digits.

#include "DiskFull.h"
#include "Report.h"
#include "ReportPageStore.h"
#include "ReportPages.h"
#include "ReportScratch.h"
#include "ReportTitle.h"
#include "ReportsFixture.h"
#include "TestHome.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <numeric>
#include <QtTest>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ReportsData;

namespace {

QString layoutText(const QString &body, const QString &metas = QString())
{
    return QStringLiteral("<html><head>\n<meta name=\"report-title\" content=\"STORED TITLE\">\n") + metas
           + QStringLiteral("\n</head><body>") + body + QStringLiteral("</body></html>");
}

ReportTable table(const QStringList &columns, const QList<QVariantList> &rows)
{
    ReportTable t(columns);
    for (const QVariantList &r : rows)
        t.appendRow(QVector<QVariant>(r.begin(), r.end()));
    return t;
}

// The files this program holds open under `folder` (a file the system keeps
// without a name among them): their descriptors.
QList<int> filesOpenUnder(const QString &folder)
{
    QList<int> open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(QDir(folder).absolutePath() + QLatin1Char('/')))
            open << fd.toInt();
    return open;
}

// The bytes those files hold.
qint64 bytesOpenUnder(const QString &folder)
{
    qint64 bytes = 0;
    for (const int fd : filesOpenUnder(folder)) {
        struct stat file {};
        if (::fstat(fd, &file) == 0)
            bytes += file.st_size;
    }
    return bytes;
}

// Set in a copy of this test program that runs with no temporary folder:
// the folder its layout and PDF go to.
constexpr char kWithoutTemporaryFolder[] = "ZEVKUL_TEST_WITHOUT_TEMPORARY_FOLDER";

} // namespace

// The system's temporary folder made a folder of the test's own while it
// stands (TMPDIR), then the system's again.
struct TemporaryFolder {
    explicit TemporaryFolder(const QString &path)
        : dir(path), systems(qgetenv("TMPDIR"))
    {
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder()
    {
        if (systems.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", systems);
    }
    QDir dir;
    QByteArray systems;
};

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openFailures_data();
    void openFailures();
    void parametersMatchWholeNames();
    void storedTitleRule_data();
    void storedTitleRule();
    void valuesAsPrinted();
    void codesJoinTheirRows();
    void groupsAndTotals();
    void rowsInRunsOfAPage();
    void pagesWithHeaderAndFoot();
    void pageSettingsOfTheLayout();
    void tableKeepsEveryValue();
    void rowsFillThePages_data();
    void rowsFillThePages();
    void textAroundTheRows_data();
    void textAroundTheRows();
    void rowTallerThanAPage_data();
    void rowTallerThanAPage();
    void listingRowsOfFiveDigits_data();
    void listingRowsOfFiveDigits();
    void firstPageBeforeTheRest();
    void savedPdfIsWholeOrNone();
    void devanagariPrintsAsText();
    void recordedPagesReadAsPainted();
    void pageRecordsGoWithTheReport();
    void pagesOnAFullDisk_data();
    void pagesOnAFullDisk();
    void pageThatCannotBeReadBack();
    void pagesInMemoryCostTheirBytes();
    void withoutATemporaryFolder();
    void leftoversOfAProgramThatEnded();
    void leftoversNeverThroughALink();

private:
    // Opens a layout of the test's own; nullptr (after a failed check) when it cannot.
    std::shared_ptr<Report> open(const QString &text);
    // The filled text of a report's pages.
    static QString filled(Report &report);

    std::unique_ptr<TestHome> m_home;
};

void TestReportEngine::init()
{
    // A copy run without a temporary folder makes no program folder either.
    if (qEnvironmentVariableIsSet(kWithoutTemporaryFolder))
        return;
    m_home = std::make_unique<TestHome>();
    m_home->writeConfig(QStringLiteral("999"), QStringLiteral("TEST BANK"));
}

void TestReportEngine::cleanup() { m_home.reset(); }

std::shared_ptr<Report> TestReportEngine::open(const QString &text)
{
    if (!writeLayout(m_home->folder(), QStringLiteral("test.rpt"), text))
        return nullptr;
    QString error;
    auto report = Report::OpenReport(QDir(m_home->folder()).filePath(QStringLiteral("Report/test.rpt")), &error);
    if (!report)
        qWarning("%s", qPrintable(error));
    return report;
}

QString TestReportEngine::filled(Report &report)
{
    QString error;
    if (!report.Fill(&error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    QString html = report.Pages()->partsHtml().join(QString());
    // Only what the body holds.
    const qsizetype at = html.indexOf(QLatin1String("<body>"));
    html = html.mid(at + 6);
    html.remove(QStringLiteral("</body></html>"));
    return html;
}

void TestReportEngine::openFailures_data()
{
    QTest::addColumn<QString>("text"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QString() << "was not found";
    QTest::newRow("no body") << "<html><head></head></html>" << "has no <body>";
    QTest::newRow("unknown setting") << layoutText("x", "<meta name=\"report-colour\" content=\"red\">")
                                     << "\"report-colour\" is unknown";
    QTest::newRow("unknown paper") << layoutText("x", "<meta name=\"report-page\" content=\"size=A9\">")
                                   << "page size \"A9\" is unknown";
    QTest::newRow("margins") << layoutText("x", "<meta name=\"report-page\" content=\"margins=10 10\">")
                             << "not four lengths";
    QTest::newRow("no room") << layoutText("x", "<meta name=\"report-page\" content=\"margins=150 10 150 10\">")
                             << "no room";
    QTest::newRow("unclosed section") << layoutText("{{#rows}}x") << "not a valid layout";
    QTest::newRow("rows per page") << layoutText("x", "<meta name=\"report-rows-per-page\" content=\"0\">")
                                   << "rows per page \"0\"";
    QTest::newRow("bad tab stop") << layoutText("x", "<meta name=\"report-tabs\" content=\"40 wide\">")
                                  << "tab stop \"wide\"";
}

void TestReportEngine::openFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const QString path = QDir(m_home->folder()).filePath(QStringLiteral("Report/test.rpt"));
    if (!text.isEmpty())
        QVERIFY(writeLayout(m_home->folder(), QStringLiteral("test.rpt"), text));
    QString error;
    QVERIFY(!Report::OpenReport(path, &error));
    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
}

void TestReportEngine::parametersMatchWholeNames()
{
    auto report = open(layoutText("[{{bank}}][{{Bank}}][{{st}}]{{#bank=1}}ONE{{/bank=1}}{{#st}}STATE{{/st}}",
                                  "<meta name=\"report-parameter\" content=\"{?bank}\">\n"
                                  "<meta name=\"report-parameter\" content=\"{?Bank}\">\n"
                                  "<meta name=\"report-parameter\" content=\"bank\">\n"
                                  "<meta name=\"report-parameter\" content=\"{?st}\">"));
    QVERIFY(report);
    report->SetParameterValues({{"{?BANK}", "upper"}, {"{?bank}", "1"}, {"{?bank}", "2"}, {"{?st}", ""},
                                {"{?other}", "unused"}});
    const auto &fields = report->ParameterFields();
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0].name, QStringLiteral("{?bank}"));
    QVERIFY(fields[0].hasValue);
    QCOMPARE(fields[0].value, QStringLiteral("1"));
    QVERIFY(!fields[1].hasValue); // "{?Bank}": another case
    QVERIFY(!fields[2].hasValue); // "bank": no braces
    QVERIFY(fields[3].hasValue);
    QCOMPARE(fields[3].value, QString());
    QCOMPARE(filled(*report), QStringLiteral("[1][][]ONE"));
}

void TestReportEngine::storedTitleRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("title");
    QTest::newRow("December") << "Proforma I" << QDate(2026, 12, 5) << "Proforma I DECEMBER 2026";
    QTest::newRow("new year") << "Proforma II" << QDate(2011, 1, 1) << "Proforma II JANUARY 2011";
    QTest::newRow("empty stored title") << "" << QDate(2011, 3, 15) << " MARCH 2011";
}

void TestReportEngine::storedTitleRule()
{
    QFETCH(QString, stored);
    QFETCH(QDate, day);
    QFETCH(QString, title);
    QCOMPARE(ReportTitle::Stamped(stored, day, QLocale(QLocale::English)), title);
    // In another language the month is that language's.
    QCOMPARE(ReportTitle::Stamped(QStringLiteral("T"), QDate(2011, 3, 15), QLocale(QLocale::French)),
             QStringLiteral("T MARS 2011"));
}

void TestReportEngine::valuesAsPrinted()
{
    auto report = open(layoutText("{{report.title}}|{{#rows}}{{D}};{{T}};{{N}};{{X}};{{#X}}SET{{/X}}{{^X}}EMPTY{{/X}};"
                                  "{{rowNumber}}/{{/rows}}"));
    QVERIFY(report);
    QCOMPARE(report->ReportTitle(), QStringLiteral("STORED TITLE"));
    report->setReportTitle(QStringLiteral("A & B"));
    report->SetTableData(1, table({"D", "T", "N", "X"},
                                  {{QDate(2010, 4, 1), "<b>Ram's \"shop\"</b>", 5.0, QVariant()},
                                   {QDateTime(QDate(2011, 3, 31), QTime(9, 5)), "line 1\nline 2", 2.5, "x"}}));
    QCOMPARE(filled(*report),
             QStringLiteral("A &amp; B|01/04/2010;&lt;b&gt;Ram&#39;s &quot;shop&quot;&lt;/b&gt;;5;;EMPTY;1/"
                            "31/03/2011 09:05:00;line 1<br/>line 2;2.5;x;SET;2/"));
}

void TestReportEngine::codesJoinTheirRows()
{
    auto report = open(layoutText("{{#rows}}{{ID}}:{{#codes}}{{Code}}={{Desc}}{{/codes}};{{/rows}}"));
    QVERIFY(report);
    report->SetTableData(1, table({"ID", "NAME"}, {{1, "A"}, {2, "B"}, {3, "C"}}));
    report->SetTableData(2, table({"ID", "Code", "Desc"}, {{3.0, "85", "ATM"}, {1.0, "01", "Branch"}}));
    QCOMPARE(filled(*report), QStringLiteral("1:01=Branch;2:;3:85=ATM;"));
}

void TestReportEngine::groupsAndTotals()
{
    auto report = open(layoutText(
        "{{#groups}}{{groupNumber}}[{{ST}}{{#groups}}({{groupNumber}}:{{GRP}} {{NAME}}:{{totals.N}}/{{rowCount}}){{/groups}}"
        "={{totals.N}}]{{/groups}}"
        "total {{totals.N}} in {{rowCount}}",
        "<meta name=\"report-group\" content=\"ST, GRP\">\n<meta name=\"report-sum\" content=\"N\">"));
    QVERIFY(report);
    // Rows of one state and group under several keys are totalled together;
    // groups come in order, numbers by value.
    report->SetTableData(1, table({"N", "ST", "GRP", "NAME"}, {{2, "KERALA", "10", "TEN"},
                                                              {1, "ASSAM", "2", "TWO"},
                                                              {3, "KERALA", "2", "TWO"},
                                                              {4, "ASSAM", "2", "TWO"},
                                                              {5, "ASSAM", "7", "SEVEN"}}));
    QCOMPARE(filled(*report), QStringLiteral("1[ASSAM(1:2 TWO:5/2)(2:7 SEVEN:5/1)=10]2[KERALA(1:2 TWO:3/1)(2:10 TEN:2/1)=5]"
                                             "total 15 in 5"));
}

void TestReportEngine::rowsInRunsOfAPage()
{
    auto report = open(layoutText("{{#pages}}<!--page--><p>{{#rows}}{{N}},{{/rows}}</p>{{/pages}}",
                                  "<meta name=\"report-rows-per-page\" content=\"3\">"));
    QVERIFY(report);
    ReportTable rows({"N"});
    for (int n = 1; n <= 7; ++n)
        rows.appendRow({n});
    report->SetTableData(1, rows);
    QString error;
    QVERIFY(report->Fill(&error));
    const QStringList parts = report->Pages()->partsHtml();
    QCOMPARE(parts.size(), 3);
    QVERIFY(parts[0].contains("<p>1,2,3,</p>") && parts[1].contains("<p>4,5,6,</p>") && parts[2].contains("<p>7,</p>"));
    QCOMPARE(report->Pages()->pageCount(), 3);
}

void TestReportEngine::pagesWithHeaderAndFoot()
{
    QString longRow;
    for (int i = 0; i < 150; ++i)
        longRow += QStringLiteral("<p>LINE %1 OF {{NAME}}</p>").arg(i);
    auto report = open(layoutText("{{#rows}}<!--page--><p>RETURN {{NAME}}</p>{{#LONG}}" + longRow
                                  + "{{/LONG}}{{/rows}}"));
    QVERIFY(report);
    report->setReportTitle(QStringLiteral("THE TITLE"));
    report->SetTableData(1, table({"NAME", "LONG"}, {{"FIRST", QVariant()}, {"SECOND", "y"}, {"THIRD", QVariant()}}));
    QString error;
    QVERIFY2(report->Fill(&error), qPrintable(error));
    // One page each, the long one on more.
    const int pages = report->Pages()->pageCount();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

    const QString path = QDir(m_home->folder()).filePath(QStringLiteral("out.pdf"));
    QVERIFY2(report->Pages()->writePdf(path, &error), qPrintable(error));
    const QString text = pdfText(path);
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int p = 0; p < pages; ++p) {
        const QString &page = pageTexts[p];
        QVERIFY2(page.contains(QStringLiteral("999 TEST BANK")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("THE TITLE")));
        QVERIFY(page.contains(QStringLiteral("Date : ") + today));
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)), qPrintable(page));
    }
    QVERIFY(pageTexts.first().contains(QStringLiteral("RETURN FIRST")));
    QVERIFY(pageTexts[1].contains(QStringLiteral("RETURN SECOND")));
    QVERIFY(pageTexts.last().contains(QStringLiteral("RETURN THIRD")));
    QVERIFY(text.contains(QStringLiteral("LINE 149 OF SECOND")));
    QVERIFY(!text.contains(QStringLiteral("OF FIRST")));
}

void TestReportEngine::pageSettingsOfTheLayout()
{
    auto report = open(layoutText(
        "{{#rows}}<p class=\"f\">A\tB\tC</p>{{/rows}}",
        "<meta name=\"report-page\" content=\"size=A4; orientation=landscape; margins=10 15 10 15\">\n"
        "<meta name=\"report-tabs\" content=\"40 80r\">\n<style>p.f { white-space: pre-wrap; }</style>"));
    QVERIFY(report);
    const QPageLayout &page = report->layout().page;
    QCOMPARE(page.orientation(), QPageLayout::Landscape);
    QCOMPARE(page.pageSize().id(), QPageSize::A4);
    QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(15, 10, 15, 10));
    QCOMPARE(report->layout().tabStops, (QList<QTextOption::Tab>{QTextOption::Tab(40, QTextOption::LeftTab),
                                                                 QTextOption::Tab(80, QTextOption::RightTab)}));

    QVector<QVariant> one{1};
    ReportTable rows({"X"});
    for (int i = 0; i < 200; ++i)
        rows.appendRow(one);
    report->SetTableData(1, rows);
    QString error;
    QVERIFY(report->Fill(&error));
    ReportPages *pages = report->Pages();
    const int landscape = pages->pageCount();
    // Upright, the same lines take fewer pages.
    pages->setPageLayout(QPageLayout(page.pageSize(), QPageLayout::Portrait, page.margins(), QPageLayout::Millimeter));
    QVERIFY2(pages->pageCount() < landscape, qPrintable(QStringLiteral("%1 %2").arg(pages->pageCount()).arg(landscape)));
}

void TestReportEngine::tableKeepsEveryValue()
{
    const QVector<QVariant> values{QVariant(),
                                   QString(),
                                   QStringLiteral("Ram's \u0936\u093e\u0916\u093e"),
                                   qlonglong(-7000000000LL),
                                   3,
                                   2.5,
                                   QDate(2010, 4, 1),
                                   QDateTime(QDate(2011, 3, 31), QTime(9, 5, 7)),
                                   true,
                                   QByteArray("\0\1", 2)};
    QStringList columns;
    for (int c = 0; c < values.size(); ++c)
        columns << QStringLiteral("C%1").arg(c);
    ReportTable t(columns);
    t.appendRow(values);
    t.appendRow({QStringLiteral("short row")});
    QCOMPARE(t.rowCount(), 2);
    const QVector<QVariant> back = t.row(0);
    for (int c = 0; c < values.size(); ++c) {
        QCOMPARE(back[c], values[c]);
        QCOMPARE(t.value(0, c), values[c]);
    }
    QVERIFY(!t.value(0, 0).isValid());
    QCOMPARE(t.value(1, "C0"), QVariant(QStringLiteral("short row")));
    QVERIFY(!t.value(1, "C9").isValid());
    QVERIFY(!t.value(1, "NONE").isValid());
}

namespace {

// A listing of `count` rows, ROW 1 to ROW count, under a head that every page
// repeats; row `tall` (when given) runs over `tallLines` lines. Its rows are
// paragraphs, or tables whose second cell holds the lines.
std::shared_ptr<Report> listing(const std::function<std::shared_ptr<Report>(const QString &)> &open, int count,
                                int tall = 0, int tallLines = 0, bool tables = false)
{
    const QString row = tables ? QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                                                "<td width=\"30%\">ROW {{N}}</td><td width=\"70%\">{{LINES}}</td>"
                                                "</tr></table>")
                               : QStringLiteral("<p>ROW {{N}}{{#LINES}}<br/>{{LINES}}{{/LINES}}</p>");
    auto report = open(layoutText("{{#pages}}<!--page--><p>HEAD OF THE PAGE</p>{{#rows}}" + row
                                  + "{{/rows}}<p>FOOT OF THE PAGE</p>{{/pages}}"));
    if (!report)
        return nullptr;
    ReportTable rows({"N", "LINES"});
    for (int n = 1; n <= count; ++n) {
        QStringList lines;
        for (int l = 1; n == tall && l <= tallLines; ++l)
            lines << QStringLiteral("LINE %1").arg(l);
        rows.appendRow({n, lines.isEmpty() ? QVariant() : QVariant(lines.join('\n'))});
    }
    report->SetTableData(1, rows);
    QString error;
    if (!report->Fill(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return report;
}

// The text of each page of a report written to PDF.
QStringList pagesOf(Report &report, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pages.pdf"));
    QString error;
    if (!report.Pages()->writePdf(path, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The numbers of the rows a page's text lists, in order.
QList<int> rowsOn(const QString &page)
{
    static const QRegularExpression row(QStringLiteral("ROW (\\d+)"));
    QList<int> numbers;
    for (auto it = row.globalMatch(page); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

} // namespace

void TestReportEngine::rowsFillThePages_data()
{
    QTest::addColumn<bool>("tables");
    QTest::newRow("paragraphs") << false;
    QTest::newRow("tables") << true;
}

void TestReportEngine::rowsFillThePages()
{
    QFETCH(bool, tables);
    auto report = listing([this](const QString &text) { return open(text); }, 250, 40, 6, tables);
    QVERIFY(report);
    const QStringList pages = pagesOf(*report, m_home->folder());
    const int count = report->Pages()->pageCount();
    QCOMPARE(pages.size(), count);
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));
    QList<int> listed;
    int most = 0;
    for (int p = 0; p < count; ++p) {
        const QString &page = pages[p];
        QVERIFY2(page.contains("HEAD OF THE PAGE") && page.contains("FOOT OF THE PAGE"), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(count)), qPrintable(page));
        const QList<int> rows = rowsOn(page);
        listed += rows;
        most = std::max(most, int(rows.size()));
        // Each page but the last is full: it holds as many rows as a page does.
        if (p < count - 1 && !rows.contains(40) && !rows.contains(41))
            QVERIFY2(rows.size() >= most - 1, qPrintable(QStringLiteral("page %1 holds %2").arg(p + 1).arg(rows.size())));
    }
    QVERIFY2(most > 20, qPrintable(QString::number(most)));
    // Every row once, in order; the tall row whole on one page.
    QList<int> all(250);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(listed, all);
    for (const QString &page : pages)
        if (rowsOn(page).contains(40))
            QVERIFY(page.contains("LINE 1") && page.contains("LINE 6"));
    // The rows of each page, laid out as one document, fill one page too:
    // the same margins stand between them.
    const QStringList html = report->Pages()->partsHtml();
    QCOMPARE(html.size(), count);
    for (const QString &page : html) {
        QTextDocument one;
        ReportPages::setUpDocument(one);
        one.setHtml(page);
        one.documentLayout()->setPaintDevice(ReportPages::layoutDevice());
        one.setPageSize(report->Pages()->bodySize());
        QCOMPARE(one.pageCount(), 1);
    }
}

void TestReportEngine::textAroundTheRows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("pages"); // the words of each page, in order
    QTest::newRow("each row a page") << "<p>COVER</p>{{#rows}}<!--page--><p>ROW {{N}}</p>{{/rows}}<p>CLOSING NOTE</p>"
                                     << QStringList{"COVER", "ROW 1", "ROW 2", "ROW 3", "CLOSING NOTE"};
    QTest::newRow("rows fill a page") << "<p>COVER</p>{{#pages}}<p>HEAD</p>{{#rows}}<p>ROW {{N}}</p>{{/rows}}{{/pages}}"
                                      << QStringList{"COVER", "HEAD ROW 1 ROW 2 ROW 3"};
    QTest::newRow("rows listed twice") << "{{#rows}}<p>A{{N}}</p>{{/rows}}{{#rows}}<p>B{{N}}</p>{{/rows}}"
                                       << QStringList{"A1 A2 A3 B1 B2 B3"};
    QTest::newRow("no rows at all") << "{{#pages}}<p>HEAD</p>{{#rows}}<p>ROW {{N}}</p>{{/rows}}{{/pages}}"
                                    << QStringList{"HEAD"};
}

void TestReportEngine::textAroundTheRows()
{
    QFETCH(QString, body);
    QFETCH(QStringList, pages);
    auto report = open(layoutText(body));
    QVERIFY(report);
    if (QString(QTest::currentDataTag()) != QLatin1String("no rows at all"))
        report->SetTableData(1, table({"N"}, {{1}, {2}, {3}}));
    QString error;
    QVERIFY2(report->Fill(&error), qPrintable(error));
    const QStringList printed = pagesOf(*report, m_home->folder());
    QCOMPARE(printed.size(), pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        QString words = printed[p].simplified();
        words = words.mid(words.indexOf(QLatin1String("STORED TITLE")) + 13);
        words = words.left(words.indexOf(QLatin1String(" Page "))).trimmed();
        QCOMPARE(words, pages[p]);
    }
}

void TestReportEngine::rowTallerThanAPage_data()
{
    QTest::addColumn<bool>("tables");
    QTest::newRow("paragraphs") << false;
    QTest::newRow("tables") << true;
}

void TestReportEngine::rowTallerThanAPage()
{
    QFETCH(bool, tables);
    auto report = listing([this](const QString &text) { return open(text); }, 5, 3, 400, tables);
    QVERIFY(report);
    const QStringList pages = pagesOf(*report, m_home->folder());
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
    const QString all = pages.join(QString());
    // Not a line lost where it is cut.
    for (int l = 1; l <= 400; ++l)
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("LINE %1(?!\\d)").arg(l))),
                 qPrintable(QString::number(l)));
    QCOMPARE(rowsOn(all), (QList<int>{1, 2, 3, 4, 5}));
    // It starts a page of its own, and the rows after it a new one.
    QCOMPARE(rowsOn(pages.first()), (QList<int>{1, 2}));
    QCOMPARE(rowsOn(pages[1]), (QList<int>{3}));
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("LINE 1(?!\\d)"))));
    QCOMPARE(rowsOn(pages.last()), (QList<int>{4, 5}));
    for (const QString &page : pages)
        QVERIFY2(page.contains("HEAD OF THE PAGE"), qPrintable(page));
}

void TestReportEngine::listingRowsOfFiveDigits_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("opened");
    QTest::newRow("openings") << "rptDatapROFI.rpt" << true;
    QTest::newRow("closures") << "rptDatapROF2.rpt" << false;
}

void TestReportEngine::listingRowsOfFiveDigits()
{
    QFETCH(QString, layout);
    QFETCH(bool, opened);
    // The listing's own layout, its rows numbered from 99,990 on: the row
    // number is a value of the table here.
    QFile file(QDir(QStringLiteral(ZEVKUL_REPORT_LAYOUTS)).filePath(layout));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains("{{rowNumber}}"));
    auto report = open(text.replace("{{rowNumber}}", "{{rowNumber_}}"));
    QVERIFY(report);
    for (bool unbroken : {false, true}) {
        QMap<QString, QString> printed = longestListingValues(opened, unbroken);
        QStringList columns = printed.keys();
        columns << "rowNumber_";
        ReportTable rows(columns);
        for (int n = 99990; n < 99996; ++n) {
            QVector<QVariant> values;
            for (const QString &column : printed.keys())
                values << (column.endsWith("_OPN") || column.endsWith("_CLS") ? QVariant(QDate(2010, 9, 15))
                                                                             : QVariant(printed.value(column)));
            values << n;
            rows.appendRow(values);
        }
        report->SetTableData(1, rows);
        QString error;
        QVERIFY2(report->Fill(&error), qPrintable(error));
        const QString pdf = QDir(m_home->folder()).filePath("listing.pdf");
        QVERIFY2(report->Pages()->writePdf(pdf, &error), qPrintable(error));
        // Checked against the cells of the layout as it ships.
        printed.insert("rowNumber", "99995");
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(std::any_of(words.cbegin(), words.cend(), [](const PdfWord &w) { return w.text == "99995."; }));
        const QStringList wrong = valuesOutsideTheirCells(words, layoutCells(layout), printed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }
}

void TestReportEngine::firstPageBeforeTheRest()
{
    auto report = listing([this](const QString &text) { return open(text); }, 3000);
    QVERIFY(report);
    ReportPages *pages = report->Pages();
    QVERIFY(!pages->layOut(1));
    QVERIFY(pages->pagesKnown() >= 1);
    QVERIFY(pages->unitsDone() < 300);
    QCOMPARE(pages->unitCount(), 3000);

    // The first page as the screen shows it: its count not known yet.
    const QString path = QDir(m_home->folder()).filePath(QStringLiteral("first.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageLayout(pages->pageLayout());
        QPainter painter(&writer);
        painter.scale(writer.logicalDpiX() / ReportPages::kLayoutDpi, writer.logicalDpiY() / ReportPages::kLayoutDpi);
        pages->paintPage(painter, 0);
    }
    const QString first = pdfText(path);
    QVERIFY2(first.contains(QStringLiteral("Page 1 of \u2026")), qPrintable(first));
    QCOMPARE(rowsOn(first).first(), 1);

    // Steps of a given time lay out the rest, and then the count is known.
    int steps = 0;
    while (!pages->layOut(0, 5))
        ++steps;
    QVERIFY(steps > 1);
    QVERIFY(pages->isComplete());
    QCOMPARE(pages->unitsDone(), 3000);
    const int count = pages->pagesKnown();
    QCOMPARE(pages->pageCount(), count);
    QStringList printed = pagesOf(*report, m_home->folder());
    QCOMPARE(printed.size(), count);
    QVERIFY(printed.first().contains(QStringLiteral("Page 1 of %1").arg(count)));
    QVERIFY(rowsOn(printed.last()).contains(3000));

    // Another paper lays it out again from the start.
    pages->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    QVERIFY(!pages->isComplete());
    QVERIFY(pages->pageCount() > count);
}

void TestReportEngine::savedPdfIsWholeOrNone()
{
    auto report = listing([this](const QString &text) { return open(text); }, 400);
    QVERIFY(report);
    const QDir folder(m_home->folder());
    const QString path = folder.filePath(QStringLiteral("kept.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD") == 3);
    old.close();
    const QStringList before = folder.entryList(QDir::Files);

    // Stopped after its second page: the file stays as it was, no piece of
    // the new one is left beside it.
    QString error;
    QList<int> steps;
    const auto outcome = report->Pages()->savePdf(path, &error, [&](int done, int total) {
        steps << done;
        return done < 2 && total > 2;
    });
    QCOMPARE(outcome, ReportPages::Outcome::Stopped);
    QCOMPARE(steps, (QList<int>{1, 2}));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("OLD"));
    old.close();
    QCOMPARE(folder.entryList(QDir::Files), before);

    // Run to its end, it replaces the file whole.
    QCOMPARE(report->Pages()->savePdf(path, &error, [](int, int) { return true; }), ReportPages::Outcome::Done);
    QVERIFY(pdfText(path).contains(QStringLiteral("ROW 400")));

    // A folder that is not there: told, nothing written.
    const QString nowhere = folder.filePath(QStringLiteral("missing/report.pdf"));
    QCOMPARE(report->Pages()->savePdf(nowhere, &error), ReportPages::Outcome::Failed);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestReportEngine::devanagariPrintsAsText()
{
    // Every letter of a name in Devanagari, conjuncts and vowel signs among
    // them, is found in a font of the machine's: shaped, no empty box.
    const QString conjuncts = QStringLiteral("\u0915\u093e\u0930\u094d\u092f\u093e\u0932\u092f "
                                             "\u0926\u093f\u0932\u094d\u0932\u0940");
    QTextDocument document;
    ReportPages::setUpDocument(document);
    QTextLayout shaped(conjuncts, document.defaultFont());
    shaped.beginLayout();
    shaped.createLine();
    shaped.endLayout();
    const QList<QGlyphRun> runs = shaped.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(run.rawFont().familyName()));
        QVERIFY2(run.rawFont().supportsCharacter(QChar(0x0915)), qPrintable(run.rawFont().familyName()));
    }

    // A printed name of letters and vowel signs reads back whole, and so
    // does the text after it.
    const QString name = QStringLiteral("\u092e\u0941\u0902\u092c\u0908 \u0936\u093e\u0916\u093e");
    auto report = open(layoutText("{{#rows}}<p>NAME {{NAME}}X1 END</p>{{/rows}}"));
    QVERIFY(report);
    report->setReportTitle(name);
    report->SetTableData(1, table({"NAME"}, {{name}}));
    QString error;
    QVERIFY2(report->Fill(&error), qPrintable(error));
    const QStringList pages = pagesOf(*report, m_home->folder());
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages.first().contains(QStringLiteral("NAME ") + name + QStringLiteral("X1 END")), qPrintable(pages.first()));
    // The page's header carries it too.
    QVERIFY2(pages.first().count(name) == 2, qPrintable(pages.first()));
}


void TestReportEngine::recordedPagesReadAsPainted()
{
    // A part of two pages: a heading, a table with a shaded and an
    // underlined cell, bold and italic values, and a cell whose long text
    // runs over the page's end.
    QString cells;
    for (int r = 0; r < 12; ++r)
        cells += QStringLiteral("<tr><td width=\"30%\">Caption %1</td><td><b>Value %1</b> <i>kept</i></td></tr>").arg(r);
    const QString html =
        QStringLiteral("<html><body><h1>HEADING OF THE PART</h1><table width=\"100%\" cellspacing=\"0\">"
                       "<tr><td colspan=\"2\" style=\"background-color:#d9d9d9\">1. SHADED SECTION</td></tr>"
                       "<tr><td style=\"text-decoration: underline\">Underlined</td><td>plain</td></tr>")
        + cells + QStringLiteral("<tr><td>Remarks</td><td>")
        + QStringList(QList<QString>(60, QStringLiteral("remark words that wrap"))).join(QLatin1Char(' '))
        + QStringLiteral("</td></tr></table><p>After the table.</p></body></html>");
    const QSizeF page(1800, 900);
    const std::unique_ptr<QTextDocument> document = ReportPages::laidOut(html, {}, page);
    QVERIFY(document->pageCount() >= 2);
    // A slice of the part as the pages paint it: below a header of 150
    // units, clipped to the page's body.
    constexpr qreal header = 150;
    auto paintSlice = [&](QPainter &painter, int slice) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), page), Qt::IntersectClip);
        painter.translate(0, -slice * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, slice * page.height(), page.width(), page.height());
        document->documentLayout()->draw(&painter, context);
        painter.restore();
    };
    ReportPageStore store;
    for (int slice = 0; slice < document->pageCount(); ++slice)
        store.record(page, [&](QPainter &painter) { paintSlice(painter, slice); });
    auto writePdf = [&](const QString &path, bool recorded) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter painter(&writer);
        const qreal scale = writer.logicalDpiX() / ReportPages::kLayoutDpi;
        for (int slice = 0; slice < document->pageCount(); ++slice) {
            if (slice > 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.translate(0, header);
            if (recorded)
                store.replay(painter, slice);
            else
                paintSlice(painter, slice);
            painter.restore();
        }
    };
    const QString painted = QDir(m_home->folder()).filePath(QStringLiteral("painted.pdf"));
    const QString replayed = QDir(m_home->folder()).filePath(QStringLiteral("replayed.pdf"));
    writePdf(painted, false);
    writePdf(replayed, true);
    const QList<PdfWord> direct = pdfWords(painted);
    const QList<PdfWord> again = pdfWords(replayed);
    QVERIFY(!direct.isEmpty());
    // The page's body in points, from the paper's top: what a reader sees.
    const qreal top = 10 / 25.4 * 72 + header / ReportPages::kLayoutDpi * 72;
    const qreal bottom = top + page.height() / ReportPages::kLayoutDpi * 72;
    QList<PdfWord> shown;
    int hidden = 0;
    for (const PdfWord &w : direct) {
        if (w.box.center().y() >= top && w.box.center().y() < bottom)
            shown << w;
        else
            ++hidden;
    }
    // Painted straight away, the rich-text engine put a line the clip hides
    // into the file (the line before the second page's first, above it);
    // the record holds every word that shows, where it shows, and no other.
    QVERIFY(hidden > 0);
    QCOMPARE(again.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(again[i].text, shown[i].text);
        QCOMPARE(again[i].page, shown[i].page);
        QVERIFY2(qAbs(again[i].box.left() - shown[i].box.left()) < 0.01
                     && qAbs(again[i].box.top() - shown[i].box.top()) < 0.01
                     && qAbs(again[i].box.right() - shown[i].box.right()) < 0.01,
                 qPrintable(shown[i].text));
    }
    // The shading and the underline are painted again too.
    QImage image(QSize(600, 300), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(600 / page.width(), 600 / page.width());
        store.replay(painter, 0);
    }
    bool shaded = false;
    for (int x = 0; x < image.width() && !shaded; ++x)
        for (int y = 0; y < image.height() && !shaded; ++y)
            shaded = image.pixelColor(x, y) == QColor(0xd9, 0xd9, 0xd9);
    QVERIFY(shaded);
}

void TestReportEngine::pageRecordsGoWithTheReport()
{
    auto report = open(layoutText(QStringLiteral("{{#rows}}<!--page--><p>Row {{N}}</p>{{/rows}}")));
    QVERIFY(report);
    QList<QVariantList> rows;
    for (int i = 1; i <= 40; ++i)
        rows << QVariantList{i};
    report->SetTableData(1, table({QStringLiteral("N")}, rows));
    QString error;
    QVERIFY2(report->Fill(&error), qPrintable(error));
    QCOMPARE(report->Pages()->pageCount(), 40);
    // The records live in a file of the program's own folder under the
    // system's temporary folder (a file the system may keep without a name
    // until it goes), and go when the report is closed.
    const QDir scratch(ReportScratch::folder());
    QVERIFY(!ReportScratch::folder().isEmpty());
    QVERIFY(scratch.absolutePath().startsWith(QDir::tempPath()));
    auto filesOpen = [&] {
        return int(filesOpenUnder(scratch.absolutePath()).size() + scratch.entryList(QDir::Files).size());
    };
    QVERIFY(filesOpen() >= 1);
    const QString pdf = QDir(m_home->folder()).filePath(QStringLiteral("rows.pdf"));
    QVERIFY2(report->Pages()->writePdf(pdf, &error), qPrintable(error));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Row 40")));
    report.reset();
    QCOMPARE(filesOpen(), 0);
    QCOMPARE(scratch.entryList(QDir::Files).size(), 0);
}

void TestReportEngine::pagesOnAFullDisk_data()
{
    // How much of what the report's pages take the temporary folder's disk
    // has room for, in thousandths.
    QTest::addColumn<int>("room");
    QTest::newRow("full from the start") << 0;
    QTest::newRow("full within the first page") << 1;
    QTest::newRow("full halfway") << 500;
}

void TestReportEngine::pagesOnAFullDisk()
{
    QFETCH(int, room);
    // A listing with a row that runs over pages of its own, its first page
    // laid out for the screen before the rest, as the viewer does.
    auto make = [this] {
        auto report = listing([this](const QString &text) { return open(text); }, 300, 100, 150);
        if (report)
            report->Pages()->layOut(1);
        return report;
    };
    const QString scratch = ReportScratch::folder();
    QVERIFY(!scratch.isEmpty());
    const QDir home(m_home->folder());
    QString error;
    auto report = make();
    QVERIFY(report);
    QVERIFY2(report->Pages()->writePdf(home.filePath(QStringLiteral("room.pdf")), &error), qPrintable(error));
    const qint64 bytes = bytesOpenUnder(scratch);
    QVERIFY(bytes > 0);
    report.reset();

    const qint64 left = bytes * room / 1000;
    {
        const DiskFull disk(scratch, left);
        report = make();
        QVERIFY(report);
        QVERIFY2(report->Pages()->writePdf(home.filePath(QStringLiteral("full.pdf")), &error), qPrintable(error));
        // The pages the disk did not take are kept elsewhere.
        QVERIFY2(bytesOpenUnder(scratch) <= left, qPrintable(QString::number(bytesOpenUnder(scratch))));
    }
    // And read again once the disk has room.
    QVERIFY2(report->Pages()->writePdf(home.filePath(QStringLiteral("again.pdf")), &error), qPrintable(error));
    // Every page holds every word the report made with room holds, where
    // it holds it.
    const QList<PdfWord> expected = pdfWords(home.filePath(QStringLiteral("room.pdf")));
    QVERIFY(expected.size() > 1000);
    for (const QString &name : {QStringLiteral("full.pdf"), QStringLiteral("again.pdf")}) {
        const QList<PdfWord> words = pdfWords(home.filePath(name));
        QCOMPARE(pdfPages(words), pdfPages(expected));
        for (qsizetype i = 0; i < words.size(); ++i)
            QVERIFY2(words[i].box == expected[i].box, qPrintable(words[i].text));
    }
}

void TestReportEngine::pageThatCannotBeReadBack()
{
    auto report = listing([this](const QString &text) { return open(text); }, 400);
    QVERIFY(report);
    ReportPages *pages = report->Pages();
    const int count = pages->pageCount();
    QVERIFY(count >= 4);
    // The file of the pages' records loses its second half behind the
    // program's back: the last page is no longer there.
    const QList<int> files = filesOpenUnder(ReportScratch::folder());
    QCOMPARE(files.size(), 1);
    struct stat file {};
    QVERIFY(::fstat(files.first(), &file) == 0 && ::ftruncate(files.first(), file.st_size / 2) == 0);

    // Saved as PDF: the clerk is told which page, the file stays as it was.
    const QDir home(m_home->folder());
    const QString saved = home.filePath(QStringLiteral("saved.pdf"));
    QFile old(saved);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD") == 3);
    old.close();
    QString error;
    QCOMPARE(pages->savePdf(saved, &error), ReportPages::Outcome::Failed);
    // The first page the file no longer holds whole.
    int lost = 0;
    while (lost < count && error != ReportPages::unreadableError(lost))
        ++lost;
    QVERIFY2(lost > 0 && lost < count, qPrintable(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("OLD"));
    old.close();

    // Printed: not a page goes to the printer.
    const QString printed = home.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        error.clear();
        QCOMPARE(pages->print(&printer, 0, 0, {}, &error), ReportPages::Outcome::Failed);
        QCOMPARE(error, ReportPages::unreadableError(lost));
    }
    QVERIFY(!QFileInfo::exists(printed));

    // On the screen the page says so, and shows nothing it held.
    const QString shown = home.filePath(QStringLiteral("shown.pdf"));
    {
        QPdfWriter writer(shown);
        writer.setPageLayout(pages->pageLayout());
        QPainter painter(&writer);
        painter.scale(writer.logicalDpiX() / ReportPages::kLayoutDpi, writer.logicalDpiY() / ReportPages::kLayoutDpi);
        QVERIFY(pages->paintPage(painter, 0));
        writer.newPage();
        QVERIFY(!pages->paintPage(painter, lost));
    }
    const QStringList screen = pdfText(shown).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(screen.size(), 2);
    QVERIFY(rowsOn(screen.first()).contains(1));
    QVERIFY2(rowsOn(screen.last()).isEmpty() && !screen.last().contains(QStringLiteral("HEAD OF THE PAGE"))
                 && screen.last().simplified().contains(ReportPages::unreadableText()),
             qPrintable(screen.last()));

    // The viewer tells the clerk why it saved nothing.
    frmViewerControl::Show(report);
    const QString fromViewer = home.filePath(QStringLiteral("viewer.pdf"));
    answerFileDialog(fromViewer);
    frmViewerControl::current()->SaveAsPdf();
    const QStringList told = Prompt::shownTexts();
    closeViewer();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(ReportPages::unreadableError(lost)), qPrintable(told.first()));
    QVERIFY(!QFileInfo::exists(fromViewer));
}

void TestReportEngine::withoutATemporaryFolder()
{
    const QString folder = qEnvironmentVariable(kWithoutTemporaryFolder);
    if (!folder.isEmpty()) {
        // The copy: the pages are kept in memory, nothing is made where the
        // program was started.
        QVERIFY(ReportScratch::folder().isEmpty());
        auto report = listing(
            [&](const QString &text) -> std::shared_ptr<Report> {
                QString error;
                if (!writeLayout(folder, QStringLiteral("test.rpt"), text))
                    return nullptr;
                return Report::OpenReport(QDir(folder).filePath(QStringLiteral("Report/test.rpt")), &error);
            },
            200);
        QVERIFY(report);
        QString error;
        QVERIFY2(report->Pages()->writePdf(QDir(folder).filePath(QStringLiteral("memory.pdf")), &error),
                 qPrintable(error));
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    // The system's temporary folder named by TMPDIR is not there.
    const QDir work(m_home->folder());
    QVERIFY(work.mkdir(QStringLiteral("started-here")));
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), work.filePath(QStringLiteral("missing")));
    environment.insert(QLatin1String(kWithoutTemporaryFolder), work.path());
    // Qt's own runtime folder would otherwise be made in the missing one's
    // stead.
    QVERIFY(work.mkdir(QStringLiteral("runtime")));
    QFile::setPermissions(work.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.filePath(QStringLiteral("runtime")));
    copy.setProcessEnvironment(environment);
    copy.setWorkingDirectory(work.filePath(QStringLiteral("started-here")));
    copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutATemporaryFolder")});
    QVERIFY(copy.waitForFinished(120000));
    const QByteArray said = copy.readAllStandardOutput() + copy.readAllStandardError();
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, said.constData());
    QCOMPARE(QDir(work.filePath(QStringLiteral("started-here")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!work.exists(QStringLiteral("missing")));
    // Every page holds what it was laid out with.
    const QStringList pages = pdfText(work.filePath(QStringLiteral("memory.pdf"))).split(QLatin1Char('\f'),
                                                                                          Qt::SkipEmptyParts);
    QList<int> listed;
    for (const QString &page : pages)
        listed += rowsOn(page);
    QList<int> all(200);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(listed, all);
}

void TestReportEngine::pagesInMemoryCostTheirBytes()
{
    // The same pages recorded into the file, then kept in memory on a full
    // disk: in memory they take about the bytes they take in the file.
    const QString scratch = ReportScratch::folder();
    QVERIFY(!scratch.isEmpty());
    constexpr int kPages = 200;
    const QSizeF size(800, 1100);
    auto paint = [](QPainter &painter) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        for (int line = 0; line < 60; ++line) {
            painter.drawText(QPointF(20, 20 + 17 * line),
                             QStringLiteral("%1  Branch office of the bank, district %2, centre %3")
                                 .arg(line, 3)
                                 .arg(line * 7 % 31)
                                 .arg(line * 13 % 97));
            painter.drawLine(QPointF(20, 24 + 17 * line), QPointF(780, 24 + 17 * line));
        }
    };
    const qint64 openBefore = bytesOpenUnder(scratch);
    qint64 inFile = 0;
    {
        ReportPageStore store;
        for (int page = 0; page < kPages; ++page)
            store.record(size, paint);
        QCOMPARE(store.pagesInMemory(), 0);
        inFile = bytesOpenUnder(scratch) - openBefore;
    }
    QVERIFY(inFile > 0);

    const DiskFull disk(scratch, 0);
    ReportPageStore store;
    // The first page shapes the text once for all.
    store.record(size, paint);
    const size_t heldBefore = ::mallinfo2().uordblks;
    if (heldBefore == 0)
        QSKIP("The heap does not say what it holds (a sanitizer's allocator).");
    for (int page = 1; page < kPages; ++page)
        store.record(size, paint);
    const qint64 inMemory = qint64(::mallinfo2().uordblks) - qint64(heldBefore);
    QCOMPARE(store.pagesInMemory(), kPages);
    const qint64 perPageInFile = inFile / kPages;
    const qint64 perPageInMemory = inMemory / (kPages - 1);
    QVERIFY2(perPageInMemory < perPageInFile + perPageInFile / 4 + 64,
             qPrintable(QStringLiteral("%1 bytes a page in memory, %2 in the file")
                            .arg(perPageInMemory)
                            .arg(perPageInFile)));
    // And they read back whole.
    for (int page = 0; page < kPages; page += 37)
        QVERIFY(store.readable(page));
}

void TestReportEngine::leftoversOfAProgramThatEnded()
{
    // Folders as other copies of the program leave them: one still running,
    // one killed, and one whose program ended before it took its lock. A
    // lock belongs to the open file that took it, so an open file of the
    // test's own holds a running copy's lock as another program would, and
    // closing it lets go of the lock as the end of that program does, at
    // once. (A process of its own would not: a helper such as flock(1) gives
    // its lock to the command it starts until that command closes it, which
    // on a loaded machine may be long after the helper was killed.)
    //
    // They stand in a temporary folder of the test's own: every copy of the
    // program clears the leftovers of the system's as it starts, the test
    // programs running meanwhile among them, and would clear these while
    // the test makes them or looks at them.
    const QString ours = ReportScratch::folder();
    QVERIFY(!ours.isEmpty());
    auto temporary = std::make_unique<TemporaryFolder>(QDir(m_home->folder()).filePath(QStringLiteral("temp")));
    const QDir &temp = temporary->dir;
    QCOMPARE(QDir::tempPath(), temp.canonicalPath());

    const QString stamp = QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-test");
    const QString running = temp.filePath(QLatin1String(ReportScratch::kPrefix) + stamp + QStringLiteral("-running"));
    const QString killed = temp.filePath(QLatin1String(ReportScratch::kPrefix) + stamp + QStringLiteral("-killed"));
    const QString unlocked = temp.filePath(QLatin1String(ReportScratch::kPrefix) + stamp + QStringLiteral("-bare"));
    // As the program does: the lock first, then the folder.
    auto lock = [](const QString &folder) {
        const int fd = ::open(QFile::encodeName(folder + QStringLiteral(".lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    auto makeFolder = [](const QString &folder) {
        QFile page(QDir(folder).filePath(QStringLiteral("pages-x")));
        return QDir().mkpath(folder) && page.open(QIODevice::WriteOnly) && page.write("x") == 1;
    };
    int runningLock = lock(running);
    const int killedLock = lock(killed);
    const auto unlock = qScopeGuard([&] {
        if (runningLock >= 0)
            ::close(runningLock);
    });
    QVERIFY(runningLock >= 0 && killedLock >= 0);
    for (const QString &folder : {running, killed, unlocked})
        QVERIFY(makeFolder(folder));
    ::close(killedLock);
    ReportScratch::removeLeftovers();
    QVERIFY(temp.exists(running) && QFile::exists(running + QStringLiteral(".lock")));
    QVERIFY(!temp.exists(killed) && !QFile::exists(killed + QStringLiteral(".lock")));
    QVERIFY(!temp.exists(unlocked) && !QFile::exists(unlocked + QStringLiteral(".lock")));
    // Once the running one ends, its folder is a leftover too.
    ::close(runningLock);
    runningLock = -1;
    ReportScratch::removeLeftovers();
    QCOMPARE(temp.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Our own folder, in the system's temporary folder, stays while we run.
    temporary.reset();
    ReportScratch::removeLeftovers();
    QVERIFY(QFileInfo(ours).isDir() && QFile::exists(ours + QStringLiteral(".lock")));
}

void TestReportEngine::leftoversNeverThroughALink()
{
    // Anyone may put a link into a shared temporary folder under a name the
    // program uses. What the links lead to is never touched: a folder of
    // files with a folder in it, a file, and a file not made yet.
    const QDir home(m_home->folder());
    const TemporaryFolder temporary(home.filePath(QStringLiteral("temp")));
    const QDir &temp = temporary.dir;
    const QDir work(home.filePath(QStringLiteral("work")));
    QVERIFY(work.mkpath(QStringLiteral("inner")));
    const QStringList files = {QStringLiteral("a.db"), QStringLiteral("inner/b.txt")};
    for (const QString &name : files) {
        QFile file(work.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) == name.size());
    }
    const QString aFile = work.filePath(QStringLiteral("a.db"));
    const QString notYet = work.filePath(QStringLiteral("not-yet"));
    auto named = [&temp](const char *name) {
        return temp.filePath(QLatin1String(ReportScratch::kPrefix) + QLatin1String(name));
    };
    auto link = [](const QString &target, const QString &path) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    };
    // A link named as a leftover folder.
    QVERIFY(link(work.path(), named("999999-folder")));
    // A folder left over, its lock a link to a file, and another whose lock
    // leads to a file not made yet.
    QVERIFY(temp.mkpath(named("999998-file")) && link(aFile, named("999998-file.lock")));
    QVERIFY(temp.mkpath(named("999997-new")) && link(notYet, named("999997-new.lock")));
    // A lock alone, a link to a file.
    QVERIFY(link(aFile, named("999996-lock.lock")));
    // A folder left over that holds a link to the folder of files.
    QVERIFY(temp.mkpath(named("999995-inside")) && link(work.path(), named("999995-inside") + QStringLiteral("/work")));
    const struct stat before = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(aFile).constData(), &st);
        return st;
    }();

    ReportScratch::removeLeftovers();

    for (const QString &name : files) {
        QFile file(work.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly) && file.readAll() == name.toUtf8(), qPrintable(name));
    }
    QVERIFY(!QFileInfo::exists(notYet));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(aFile).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    // The links stand as they were; a folder whose lock is a link is left
    // alone (no lock of its can be taken); the folder that held a link went,
    // and with it the link alone.
    for (const char *name : {"999999-folder", "999998-file.lock", "999997-new.lock", "999996-lock.lock"})
        QVERIFY2(QFileInfo(named(name)).isSymLink(), name);
    QVERIFY(QFileInfo(named("999998-file")).isDir() && QFileInfo(named("999997-new")).isDir());
    QVERIFY(!QFileInfo::exists(named("999995-inside")) && !QFileInfo::exists(named("999995-inside.lock")));
    QVERIFY(QFileInfo(work.path()).isDir());
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
