// The reports on a generated installation, each measured through its window
// (the click on "&Report" until the viewer shows the first page, and until
// the report is written to PDF) beside the bare pipeline it wraps: the same
// query, prepared once, read row by row, and the same filled HTML laid out
// by QTextDocument and painted into a PDF. The Proforma prints take 1,000
// returns, the listing of openings a period holding 10,000, the counts every
// return of their kind; the counts' queries are also timed alone beside the
// bare query.
//
//   bench_reports DIR [--rounds N] [--only NAME]
//
// DIR is a program folder filled by zevkul-generate; it is left as it was
// (the layouts are read from the folder "Report" beside this program).
// Peak memory is measured in a process of its own per report
// ("bench_reports DIR --memory NAME", run by the benchmark itself).

#include "BenchSupport.h"
#include "Db.h"
#include "Global.h"
#include "PeriodReportWindow.h"
#include "ProformaPrintWindow.h"
#include "clsMaskEdBox.h"
#include "clsPeriodReport.h"
#include "Report.h"
#include "ReportPages.h"
#include "Wiring.h"
#include "frmViewerControl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <memory>

namespace {

// One report as the benchmark makes it: its window with its criteria typed,
// and the query the window runs, for the bare side.
struct Case {
    QString name;
    std::function<QWidget *()> window;
    std::function<void(QWidget *)> typeCriteria;
    QString sql;
    QVariantList binds;
};

double elapsedMs(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The peak and the present resident size of this process, in KiB.
qint64 statusValue(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The folder the windows take as the program folder: the installation's
// configuration and the layouts beside this program. The databases stay
// those of the installation, through its registered data sources.
QTemporaryDir &programFolder(const QString &installation)
{
    static QTemporaryDir folder;
    static bool made = false;
    if (!made) {
        made = true;
        QDir().mkpath(QDir(folder.path()).filePath(QStringLiteral("Report")));
        QFile::copy(QDir(installation).filePath(QStringLiteral("config.INI")),
                    QDir(folder.path()).filePath(QStringLiteral("config.INI")));
        const QDir layouts(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Report")));
        for (const QString &name : layouts.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(layouts.filePath(name), QDir(folder.path()).filePath(QStringLiteral("Report/") + name));
        if (layouts.entryList({QStringLiteral("*.rpt")}, QDir::Files).isEmpty())
            fail(QStringLiteral("no report layouts in %1").arg(layouts.path()));
    }
    return folder;
}

// The first and last number of `count` returns of a branch type.
std::pair<int, int> rangeOf(const QString &table, const QString &prefix, const QString &type, int count)
{
    const QString sql = QStringLiteral("SELECT min(%1ID), max(%1ID) FROM (SELECT %1ID FROM %2 WHERE %1BRNCH_TYPE = ? "
                                       "ORDER BY %1ID LIMIT ?)")
                            .arg(prefix, table);
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, sql, {type, count}) || !q.next() || q.value(0).isNull())
        fail(QStringLiteral("%1 holds no returns: fill the installation with zevkul-generate").arg(table));
    return {q.value(0).toInt(), q.value(1).toInt()};
}

Case proformaCase(const QString &name, ProformaPrintWindow::Kind kind, int proforma, int returns)
{
    const QString table = proforma == 1 ? QStringLiteral("ZEV_KUL_T_PRFM1") : QStringLiteral("ZEV_KUL_T_PRFM2");
    const QString prefix = proforma == 1 ? QStringLiteral("PRFM1_") : QStringLiteral("PRFM2_");
    const auto [first, last] = rangeOf(table, prefix, QStringLiteral("00"), returns);
    Case c;
    c.name = name;
    c.window = [kind] { return new ProformaPrintWindow(kind); };
    c.typeCriteria = [first = first, last = last](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("txtFromProforma"))->setText(QString::number(first));
        w->findChild<QLineEdit *>(QStringLiteral("txtToProforma"))->setText(QString::number(last));
    };
    c.sql = QStringLiteral("SELECT * FROM %1 WHERE %2ID >= ? AND %2ID <= ? AND %2BRNCH_TYPE = ? ORDER BY %2ID")
                .arg(table, prefix);
    c.binds = {first, last, QStringLiteral("00")};
    return c;
}

// A report of a period through its window; `first` and `last` its ends.
Case periodCase(const QString &name, int report, const QDate &first, const QDate &last)
{
    Case c;
    c.name = name;
    c.window = [report] { return new PeriodReportWindow(report); };
    c.typeCriteria = [first, last](QWidget *w) {
        clsMaskEdBox::SetDate(w->findChild<QLineEdit *>(QStringLiteral("dtpFrom_DATE")), first);
        clsMaskEdBox::SetDate(w->findChild<QLineEdit *>(QStringLiteral("dtpTo_date")), last);
    };
    const clsPeriodReport query(report);
    c.sql = query.Statement({});
    c.binds = query.Values(first, last, {});
    return c;
}

// The period of the latest `count` openings of Proforma I returns.
std::pair<QDate, QDate> latestOpenings(int count)
{
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT max(PRFM1_DT_OF_BRNCH_OPN), (SELECT PRFM1_DT_OF_BRNCH_OPN FROM ZEV_KUL_T_PRFM1 "
                                    "WHERE PRFM1_DT_OF_BRNCH_OPN IS NOT NULL ORDER BY PRFM1_DT_OF_BRNCH_OPN DESC "
                                    "LIMIT 1 OFFSET ?) FROM ZEV_KUL_T_PRFM1"),
                  {count - 1})
        || !q.next() || q.value(1).isNull())
        fail(QStringLiteral("ZEV_KUL_T_PRFM1 holds fewer than %1 openings").arg(count));
    return {Global::DateFromSql(q.value(1)), Global::DateFromSql(q.value(0))};
}

// A count's query alone: ours through its record class, and the bare
// statement prepared once, each reading every row; the best of the rounds.
void measureQuery(const QString &name, int report, const QDate &first, const QDate &last, int rounds)
{
    const clsPeriodReport ours(report);
    QSqlQuery bare(gConnMain());
    bare.setForwardOnly(true);
    if (!bare.prepare(ours.Statement({})))
        fail(QStringLiteral("the bare query of %1 cannot be prepared").arg(name));
    const QVariantList binds = ours.Values(first, last, {});
    double bestOurs = -1;
    double bestBare = -1;
    int rows = 0;
    for (int r = 0; r < std::max(rounds, 5); ++r) {
        QElapsedTimer t;
        t.start();
        ReportTable table;
        if (!ours.Rows(first, last, {}, table))
            fail(QStringLiteral("the query of %1 failed").arg(name));
        const double oursMs = elapsedMs(t);
        t.restart();
        for (int i = 0; i < binds.size(); ++i)
            bare.bindValue(i, binds.at(i));
        if (!bare.exec())
            fail(QStringLiteral("the bare query of %1 failed").arg(name));
        int bareRows = 0;
        const int columns = bare.record().count();
        QVector<QVariant> values(columns);
        while (bare.next()) {
            for (int c = 0; c < columns; ++c)
                values[c] = bare.value(c);
            ++bareRows;
        }
        const double bareMs = elapsedMs(t);
        if (bareRows != table.rowCount())
            fail(QStringLiteral("%1: the bare query reads %2 rows, ours %3").arg(name).arg(bareRows).arg(table.rowCount()));
        rows = bareRows;
        bestOurs = bestOurs < 0 ? oursMs : std::min(bestOurs, oursMs);
        bestBare = bestBare < 0 ? bareMs : std::min(bestBare, bareMs);
    }
    figure(name + QStringLiteral("_query_rows"), rows, "rows");
    figure(name + QStringLiteral("_query"), bestOurs, "ms");
    figure(name + QStringLiteral("_bare_query"), bestBare, "ms");
    ratio(name + QStringLiteral("_query"), bestOurs, bestBare);
}

// Our side: the click, until the viewer shows the report.
std::shared_ptr<Report> clickReport(const Case &c, double *ms)
{
    std::unique_ptr<QWidget> window(c.window());
    window->show();
    c.typeCriteria(window.get());
    QElapsedTimer t;
    t.start();
    window->findChild<QPushButton *>(QStringLiteral("cmdReport"))->click();
    QCoreApplication::processEvents();
    *ms = elapsedMs(t);
    frmViewerControl *viewer = frmViewerControl::current();
    if (!Prompt::shown().isEmpty() || !viewer || viewer->pageCount() == 0)
        fail(QStringLiteral("%1 made no report: %2").arg(c.name, Prompt::shownTexts().join(QLatin1Char('|'))));
    return viewer->CRReport();
}

void closeViewer()
{
    if (frmViewerControl *viewer = frmViewerControl::current())
        viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The bare side: the query read row by row, and each part of the same HTML
// laid out by a QTextDocument and painted page by page into a PDF.
int barePdf(QSqlQuery &query, const QVariantList &binds, const QStringList &parts, const ReportPages &pages,
            const QList<QTextOption::Tab> &tabStopsMm, const QString &path)
{
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (!query.exec())
        fail(QStringLiteral("the bare query failed"));
    QVariantList values;
    const int columns = query.record().count();
    while (query.next())
        for (int c = 0; c < columns; ++c)
            values << query.value(c);

    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(ReportPages::kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(ReportPages::kLayoutDpi / 0.0254));
        return image;
    }();
    const QList<QTextOption::Tab> stops = ReportPages::documentTabs(tabStopsMm);
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);

    QPdfWriter writer(path);
    writer.setPageLayout(pages.pageLayout());
    QPainter painter(&writer);
    const qreal scale = writer.logicalDpiX() / ReportPages::kLayoutDpi;
    const QSizeF body = pages.bodySize();
    int painted = 0;
    for (const QString &html : parts) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setUseDesignMetrics(true);
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(html);
        if (!stops.isEmpty()) {
            QTextBlockFormat tabs;
            tabs.setTabPositions(stops);
            QTextCursor all(&document);
            all.select(QTextCursor::Document);
            all.mergeBlockFormat(tabs);
        }
        document.documentLayout()->setPaintDevice(&device);
        document.setPageSize(body);
        for (int p = 0; p < document.pageCount(); ++p) {
            if (painted++ > 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.setClipRect(QRectF(QPointF(0, 0), body));
            painter.translate(0, -p * body.height());
            document.drawContents(&painter, QRectF(QPointF(0, p * body.height()), body));
            painter.restore();
        }
    }
    painter.end();
    return painted;
}

void measure(const Case &c, int rounds, const QString &scratch)
{
    QSqlQuery bare(gConnMain());
    bare.setForwardOnly(true);
    if (!bare.prepare(c.sql))
        fail(QStringLiteral("the bare query of %1 cannot be prepared").arg(c.name));

    std::vector<double> firstPage, wholePdf, barePipeline;
    int pages = 0;
    int rows = 0;
    // A report made in well under a second is made more often: the best of
    // few short runs says more of the machine than of the work.
    for (int r = 0; r < rounds || (r < 12 && barePipeline.back() < 1000.0); ++r) {
        double clickMs = 0;
        std::shared_ptr<Report> report = clickReport(c, &clickMs);
        QElapsedTimer t;
        t.start();
        QString error;
        if (!report->Pages()->writePdf(QDir(scratch).filePath(QStringLiteral("ours.pdf")), &error))
            fail(error);
        firstPage.push_back(clickMs);
        wholePdf.push_back(clickMs + elapsedMs(t));
        pages = report->Pages()->pageCount();
        rows = report->TableData(1).rowCount();
        const QStringList parts = report->Pages()->partsHtml();
        const QList<QTextOption::Tab> tabs = report->layout().tabStops;
        // The bare side meets the same caches: the report just made.
        t.restart();
        const int barePages = barePdf(bare, c.binds, parts, *report->Pages(), tabs,
                                      QDir(scratch).filePath(QStringLiteral("bare.pdf")));
        barePipeline.push_back(elapsedMs(t));
        if (barePages != pages)
            fail(QStringLiteral("%1: the bare pipeline made %2 pages, ours %3").arg(c.name).arg(barePages).arg(pages));
        report.reset();
        closeViewer();
    }
    const double first = *std::min_element(firstPage.begin(), firstPage.end());
    const double whole = *std::min_element(wholePdf.begin(), wholePdf.end());
    const double plain = *std::min_element(barePipeline.begin(), barePipeline.end());
    figure(c.name + QStringLiteral("_rows"), rows, "rows");
    figure(c.name + QStringLiteral("_pages"), pages, "pages");
    figure(c.name + QStringLiteral("_first_page"), first, "ms");
    figure(c.name + QStringLiteral("_whole_pdf"), whole, "ms");
    figure(c.name + QStringLiteral("_bare_pdf"), plain, "ms");
    figure(c.name + QStringLiteral("_pages_per_second"), pages / (whole / 1000.0), "pages/s");
    ratio(c.name + QStringLiteral("_first_page"), first, plain);
    ratio(c.name + QStringLiteral("_whole_pdf"), whole, plain);
}

// In a process of its own: the growth of the peak resident size while the
// report is made, shown and written to PDF.
void measureMemory(const Case &c, const QString &scratch)
{
    const qint64 before = statusValue("VmRSS:");
    double ms = 0;
    std::shared_ptr<Report> report = clickReport(c, &ms);
    QString error;
    if (!report->Pages()->writePdf(QDir(scratch).filePath(QStringLiteral("memory.pdf")), &error))
        fail(error);
    const qint64 peak = statusValue("VmHWM:");
    figure(c.name + QStringLiteral("_peak_growth"), double(peak - before) / 1024.0, "MiB");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const BenchArguments arguments = benchArguments(args, "bench_reports", 3, 1);
    QTemporaryDir config;
    QString error;
    if (!openInstallation(arguments.folder, config, &error))
        fail(QStringLiteral("cannot open the installation in %1: %2").arg(arguments.folder, error));
    qputenv("ZEVKUL_HOME", programFolder(arguments.folder).path().toLocal8Bit());
    wireLookups();
    QTemporaryDir scratch;

    // Every return of its kind: from the earliest day a box takes to today.
    const QDate always(1900, 1, 1);
    const QDate today = QDate::currentDate();
    const auto [listFrom, listTo] = latestOpenings(10000);
    const std::vector<Case> cases = {
        proformaCase(QStringLiteral("proforma1_1000"), ProformaPrintWindow::Kind::ProformaI, 1, 1000),
        proformaCase(QStringLiteral("proforma2_1000"), ProformaPrintWindow::Kind::ProformaII, 2, 1000),
        periodCase(QStringLiteral("opened_list_10000"), 4, listFrom, listTo),
        periodCase(QStringLiteral("opened_count_all"), 1, always, today),
        periodCase(QStringLiteral("closed_count_all"), 2, always, today),
        periodCase(QStringLiteral("changed_count_all"), 3, always, today),
    };

    if (const qsizetype at = args.indexOf(QStringLiteral("--memory")); at > 0 && at + 1 < args.size()) {
        for (const Case &c : cases)
            if (c.name == args.at(at + 1))
                measureMemory(c, scratch.path());
        return 0;
    }

    // "--only NAME": that report alone.
    QString only;
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at > 0 && at + 1 < args.size())
        only = args.at(at + 1);
    auto chosen = [&only](const Case &c) { return only.isEmpty() || c.name == only; };
    for (int report = 1; report <= 3; ++report)
        if (chosen(cases.at(size_t(2 + report))))
            measureQuery(cases.at(size_t(2 + report)).name, report, always, today, arguments.rounds);
    for (const Case &c : cases)
        if (chosen(c))
            measure(c, arguments.rounds, scratch.path());
    // Peak memory, each report in a process of its own.
    for (const Case &c : cases) {
        if (!chosen(c))
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {arguments.folder, QStringLiteral("--memory"), c.name});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            fail(QStringLiteral("the memory run of %1 failed").arg(c.name));
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    }
    return 0;
}
