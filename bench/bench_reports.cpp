// The reports on a generated installation, each measured through its window
// as a clerk waits for it: from the click on "&Report" until the viewer has
// painted the first page, and until the whole report is written to PDF.
// Beside each, the bare pipeline it wraps: the same query, prepared once and
// read row by row, then the first page's HTML laid out by QTextDocument and
// painted in a plain window shown as the viewer is, as large as the viewer
// shows it; and for the PDF each document of the same HTML laid out once at
// the page's width (what the layout keeps together moved to the next page as
// ours moves it, so that both make the same pages) and painted page by page
// into a PDF. The Proforma prints take 1,000 returns, the listings of
// openings and of closures a period holding 10,000 each, the counts every
// return of their kind; the counts' queries are also timed alone beside the
// bare query.
//
//   bench_reports DIR [--rounds N] [--only NAME] [--keep FOLDER]
//
// DIR is a program folder filled by zevkul-generate; it is left as it was
// (the layouts are read from the folder "Report" beside this program), but
// for the login of the user ADMIN the exit's sessions record and undo.
// The peak memory a report adds, from the click until the first page is
// shown and until its PDF is saved, is measured in a process of its own per
// report ("bench_reports DIR --memory NAME", run by the benchmark itself).
// Exit ("--only exit") is timed from the outside, from the moment it is
// chosen until the program's process has ended: after a clerk's session of
// 60 reports made and closed through the main window's menus, and while a
// long report is being saved, beside the exit of a session that made none
// ("bench_reports DIR --exit-after N [--while-saving]", run by the benchmark).

#include "BenchSupport.h"
#include "Db.h"
#include "MDIMain.h"
#include "Global.h"
#include "PeriodReportWindow.h"
#include "ProformaPrintWindow.h"
#include "clsMaskEdBox.h"
#include "clsPeriodReport.h"
#include "Report.h"
#include "ReportPageView.h"
#include "ReportPages.h"
#include "ReportProgress.h"
#include "Wiring.h"
#include "clsUserAccess.h"
#include "frmViewerControl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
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
    int report = 0; // a report of a period: its number and its ends
    QDate first;
    QDate last;
};

// A report the benchmark can measure, named as its figures are: its
// criteria are looked up in the installation only when it is measured.
struct Named {
    QString name;
    std::function<Case()> make;
};

// Says on the error stream what a run measures in place of what it was
// asked, so that its figures are read for what they are.
void tellFewer(const QString &name, const QString &what)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(what));
}

double elapsedMs(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The peak (since the last reset) and the present resident size of this
// process, in KiB.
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

// The first and last number of `count` returns of a branch type, or of as
// many as the table holds (which `name` says).
std::pair<int, int> rangeOf(const QString &name, const QString &table, const QString &prefix, const QString &type,
                            int count)
{
    const QString sql = QStringLiteral("SELECT min(%1ID), max(%1ID), count(*) FROM (SELECT %1ID FROM %2 "
                                       "WHERE %1BRNCH_TYPE = ? ORDER BY %1ID LIMIT ?)")
                            .arg(prefix, table);
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, sql, {type, count}) || !q.next() || q.value(0).isNull())
        fail(QStringLiteral("%1 holds no returns: fill the installation with zevkul-generate").arg(table));
    if (q.value(2).toInt() < count)
        tellFewer(name, QStringLiteral("%1 holds %2 returns of branch type %3, fewer than %4: all of them are taken")
                            .arg(table)
                            .arg(q.value(2).toInt())
                            .arg(type)
                            .arg(count));
    return {q.value(0).toInt(), q.value(1).toInt()};
}

Case proformaCase(const QString &name, ProformaPrintWindow::Kind kind, int proforma, int returns)
{
    const QString table = proforma == 1 ? QStringLiteral("ZEV_KUL_T_PRFM1") : QStringLiteral("ZEV_KUL_T_PRFM2");
    const QString prefix = proforma == 1 ? QStringLiteral("PRFM1_") : QStringLiteral("PRFM2_");
    const auto [first, last] = rangeOf(name, table, prefix, QStringLiteral("00"), returns);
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
    c.report = report;
    c.first = first;
    c.last = last;
    return c;
}

// The period of the latest `count` dates of `column` (openings of Proforma I
// returns, closures of Proforma II returns), or of every date the column
// holds when it holds fewer (which `name` says).
std::pair<QDate, QDate> latestDates(const QString &name, const QString &table, const QString &column, int count)
{
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT count(%2), max(%2) FROM %1").arg(table, column)) || !q.next())
        fail(QStringLiteral("the dates of %1 in %2 cannot be read").arg(column, table));
    const int held = q.value(0).toInt();
    if (held == 0)
        fail(QStringLiteral("%1 holds no dates in %2: fill the installation with zevkul-generate").arg(table, column));
    const QDate latest = Global::DateFromSql(q.value(1));
    if (held < count)
        tellFewer(name, QStringLiteral("%1 holds %2 dates in %3, fewer than %4: the period takes them all")
                            .arg(table)
                            .arg(held)
                            .arg(column)
                            .arg(count));
    if (!Db::exec(q,
                  QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY %2 DESC LIMIT 1 OFFSET ?")
                      .arg(table, column),
                  {std::min(count, held) - 1})
        || !q.next())
        fail(QStringLiteral("the dates of %1 in %2 cannot be read").arg(column, table));
    return {Global::DateFromSql(q.value(0)), latest};
}

std::pair<QDate, QDate> latestOpenings(const QString &name, int count)
{
    return latestDates(name, QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("PRFM1_DT_OF_BRNCH_OPN"), count);
}

// A report's query alone: ours through its record class, the rows kept as
// the report keeps them, and the bare statement prepared once, each reading
// every row; the best of the rounds.
void measureQuery(const Case &c, int rounds)
{
    const QString &name = c.name;
    const QDate &first = c.first;
    const QDate &last = c.last;
    const clsPeriodReport ours(c.report);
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

// Our side: the click, until the viewer has painted the first page.
std::shared_ptr<Report> clickReport(const Case &c, double *firstPageMs)
{
    std::unique_ptr<QWidget> window(c.window());
    window->show();
    c.typeCriteria(window.get());
    QCoreApplication::processEvents();
    // The time is taken when the page is painted, not when the program
    // next looks.
    double paintedMs = -1;
    QElapsedTimer t;
    QMetaObject::Connection painted;
    t.start();
    window->findChild<QPushButton *>(QStringLiteral("cmdReport"))->click();
    frmViewerControl *viewer = frmViewerControl::current();
    if (!Prompt::shown().isEmpty() || !viewer || viewer->pageCount() == 0)
        fail(QStringLiteral("%1 made no report: %2").arg(c.name, Prompt::shownTexts().join(QLatin1Char('|'))));
    painted = QObject::connect(viewer->preview(), &ReportPageView::pagePainted, viewer, [&] {
        if (paintedMs < 0)
            paintedMs = elapsedMs(t);
    });
    while (paintedMs < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() > 120000)
            fail(QStringLiteral("%1: the viewer painted no page").arg(c.name));
    }
    QObject::disconnect(painted);
    *firstPageMs = paintedMs;
    return viewer->CRReport();
}

// Then until every page is laid out, as the viewer does while it is shown.
void waitLaidOut(const Case &c)
{
    frmViewerControl *viewer = frmViewerControl::current();
    QElapsedTimer t;
    t.start();
    while (viewer && !viewer->isLaidOut()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() > 600000)
            fail(QStringLiteral("%1: the report was not laid out").arg(c.name));
    }
}

void closeViewer()
{
    if (frmViewerControl *viewer = frmViewerControl::current())
        viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The query read row by row, as the bare side does it.
int readAll(QSqlQuery &query, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (!query.exec())
        fail(QStringLiteral("the bare query failed"));
    const int columns = query.record().count();
    QVector<QVariant> values(columns);
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            values[c] = query.value(c);
        ++rows;
    }
    return rows;
}

// One document of the report's HTML laid out once, as the pages' body takes
// it, what its layout keeps together moved to the next page when the page
// would cut it, as ours does.
std::unique_ptr<QTextDocument> bareDocument(const QString &html, const QList<QTextOption::Tab> &stops, QSizeF body)
{
    const QString kept = ReportPages::keepMarkHtml(html);
    std::unique_ptr<QTextDocument> document = ReportPages::laidOut(kept, stops, body);
    if (kept.size() != html.size())
        ReportPages::keepTogether(*document);
    return document;
}

// A plain window that paints one laid-out page, as large as the viewer
// shows it.
class PageWindow : public QWidget
{
public:
    PageWindow(QTextDocument &document, qreal scale, QSizeF body)
        : m_document(document), m_scale(scale), m_body(body)
    {
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.scale(m_scale, m_scale);
        painter.setClipRect(QRectF(QPointF(0, 0), m_body));
        m_document.drawContents(&painter, QRectF(QPointF(0, 0), m_body));
        painted = true;
    }

private:
    QTextDocument &m_document;
    qreal m_scale;
    QSizeF m_body;
};

// The bare first page: the query read, the first page's HTML laid out and
// painted in a window of its own, shown as the viewer is.
void bareFirstPage(QSqlQuery &query, const QVariantList &binds, const QString &firstHtml, const ReportPages &pages,
                   const QList<QTextOption::Tab> &tabStopsMm, int pageWidth)
{
    readAll(query, binds);
    const std::unique_ptr<QTextDocument> document =
        bareDocument(firstHtml, ReportPages::documentTabs(tabStopsMm), pages.bodySize());
    const qreal scale = pageWidth / pages.pageLayout().fullRect(QPageLayout::Millimeter).width() * 25.4
                        / ReportPages::kLayoutDpi;
    PageWindow window(*document, scale, pages.bodySize());
    window.showMaximized();
    while (!window.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The bare PDF: the query read row by row, and each document of the same
// HTML laid out by a QTextDocument and painted page by page into a PDF.
int barePdf(QSqlQuery &query, const QVariantList &binds, const QStringList &parts, const ReportPages &pages,
            const QList<QTextOption::Tab> &tabStopsMm, const QString &path)
{
    readAll(query, binds);
    const QList<QTextOption::Tab> stops = ReportPages::documentTabs(tabStopsMm);
    QPdfWriter writer(path);
    writer.setPageLayout(pages.pageLayout());
    QPainter painter(&writer);
    const qreal scale = writer.logicalDpiX() / ReportPages::kLayoutDpi;
    const QSizeF body = pages.bodySize();
    int painted = 0;
    for (const QString &html : parts) {
        const std::unique_ptr<QTextDocument> document = bareDocument(html, stops, body);
        for (int p = 0; p < document->pageCount(); ++p) {
            if (painted++ > 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.setClipRect(QRectF(QPointF(0, 0), body));
            painter.translate(0, -p * body.height());
            document->drawContents(&painter, QRectF(QPointF(0, p * body.height()), body));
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

    std::vector<double> firstPage, wholePdf, bareFirst, bareWhole;
    int pages = 0;
    int rows = 0;
    // A report made in well under a second is made more often: the best of
    // few short runs says more of the machine than of the work.
    for (int r = 0; r < rounds || (r < 12 && bareWhole.back() < 1000.0); ++r) {
        double clickMs = 0;
        std::shared_ptr<Report> report = clickReport(c, &clickMs);
        QElapsedTimer t;
        t.start();
        waitLaidOut(c);
        QString error;
        if (!report->Pages()->writePdf(QDir(scratch).filePath(c.name + QStringLiteral(".pdf")), &error))
            fail(error);
        firstPage.push_back(clickMs);
        wholePdf.push_back(clickMs + elapsedMs(t));
        ReportPages *ours = report->Pages();
        pages = ours->pageCount();
        rows = report->TableData(1).rowCount();
        const int shown = frmViewerControl::current()->preview()->pageRect(0).width();
        const QStringList parts = ours->partsHtml();
        const QList<QTextOption::Tab> tabs = report->layout().tabStops;
        // The bare side meets the same caches: the report just made.
        t.restart();
        bareFirstPage(bare, c.binds, parts.first(), *ours, tabs, shown);
        bareFirst.push_back(elapsedMs(t));
        t.restart();
        const int barePages = barePdf(bare, c.binds, parts, *ours, tabs, QDir(scratch).filePath(QStringLiteral("bare.pdf")));
        bareWhole.push_back(elapsedMs(t));
        if (barePages != pages)
            fail(QStringLiteral("%1: the bare pipeline made %2 pages, ours %3").arg(c.name).arg(barePages).arg(pages));
        report.reset();
        closeViewer();
    }
    auto spread = [](const std::vector<double> &v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    const double first = *std::min_element(firstPage.begin(), firstPage.end());
    const double whole = *std::min_element(wholePdf.begin(), wholePdf.end());
    const double plainFirst = *std::min_element(bareFirst.begin(), bareFirst.end());
    const double plainWhole = *std::min_element(bareWhole.begin(), bareWhole.end());
    figure(c.name + QStringLiteral("_rows"), rows, "rows");
    figure(c.name + QStringLiteral("_pages"), pages, "pages");
    figure(c.name + QStringLiteral("_first_page"), first, "ms");
    figure(c.name + QStringLiteral("_first_page_spread"), spread(firstPage), "ms");
    figure(c.name + QStringLiteral("_bare_first_page"), plainFirst, "ms");
    figure(c.name + QStringLiteral("_whole_pdf"), whole, "ms");
    figure(c.name + QStringLiteral("_whole_pdf_spread"), spread(wholePdf), "ms");
    figure(c.name + QStringLiteral("_bare_pdf"), plainWhole, "ms");
    figure(c.name + QStringLiteral("_pages_per_second"), pages / (whole / 1000.0), "pages/s");
    ratio(c.name + QStringLiteral("_first_page"), first, plainFirst);
    ratio(c.name + QStringLiteral("_whole_pdf"), whole, plainWhole);
}

// The peak resident size from now on: the kernel forgets the peak so far.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        fail(QStringLiteral("the peak memory cannot be reset: %1").arg(clear.errorString()));
}

// In a process of its own: how far the peak resident size rises above what
// the process held before the click, once the first page is shown, and once
// the report is laid out and written to PDF.
void measureMemory(const Case &c, const QString &scratch)
{
    // The program as it stands before a report: the windows, fonts and
    // caches of one report made and closed.
    double ms = 0;
    std::shared_ptr<Report> warm = clickReport(c, &ms);
    warm.reset();
    closeViewer();
    resetPeak();
    const qint64 before = statusValue("VmRSS:");
    std::shared_ptr<Report> report = clickReport(c, &ms);
    const qint64 firstPage = statusValue("VmHWM:");
    waitLaidOut(c);
    QString error;
    if (!report->Pages()->writePdf(QDir(scratch).filePath(QStringLiteral("memory.pdf")), &error))
        fail(error);
    const qint64 peak = statusValue("VmHWM:");
    figure(c.name + QStringLiteral("_memory_first_page"), double(firstPage - before) / 1024.0, "MiB");
    figure(c.name + QStringLiteral("_memory_added"), double(peak - before) / 1024.0, "MiB");
}

// Answers the viewer's file dialogs: the Save dialog and the print dialog,
// printing to a PDF file, each with `path`.
void answerFileDialogs(const QString &path)
{
    Prompt::pushModalHandler([path](QDialog *dialog) {
        if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
        } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            files->selectFile(path);
        } else {
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
}

// Chooses Exit on the main window, answered Yes, and prints the moment on
// the clock all processes share.
void chooseExit(MDIMain *main)
{
    std::printf("exit_from %lld\n", qlonglong(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::fflush(stdout);
    Prompt::pushAnswer(Prompt::Yes);
    main->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
}

// A clerk's session, in a process of its own: the user ADMIN logged in, the
// main window shown, and `reports` reports made through the windows of its
// "&Reports" menu, each read to its third page and closed with its window;
// every fifth is saved as PDF and printed to a PDF file first, and the last
// is left open. Then Exit, answered Yes; the process ends as the program
// does, when the main window's event loop has ended. With `whileSaving`, the
// last report is the listing, and Exit is chosen while it is being saved.
int exitSession(QApplication &app, const QString &scratch, int reports, bool whileSaving)
{
    wireProforma1Lookups();
    wireProforma2Lookups();
    wireReportWindows();
    wireSecurity();
    const QString refusal = gUserAccess().validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin"));
    if (!refusal.isEmpty())
        fail(QStringLiteral("ADMIN cannot log in: ") + refusal);
    // Started without a command line of its own to show.
    MDIMain::setCommandLine(QString());
    auto *main = new MDIMain;
    main->showMaximized();
    QCoreApplication::processEvents();

    struct Kind {
        const char *menu;
        std::function<void(QWidget *)> typeCriteria;
    };
    auto numbers = [](const std::pair<int, int> &range) {
        return [range](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("txtFromProforma"))->setText(QString::number(range.first));
            w->findChild<QLineEdit *>(QStringLiteral("txtToProforma"))->setText(QString::number(range.second));
        };
    };
    auto period = [](const QDate &from, const QDate &to) {
        return [from, to](QWidget *w) {
            clsMaskEdBox::SetDate(w->findChild<QLineEdit *>(QStringLiteral("dtpFrom_DATE")), from);
            clsMaskEdBox::SetDate(w->findChild<QLineEdit *>(QStringLiteral("dtpTo_date")), to);
        };
    };
    const auto [listFrom, listTo] = latestOpenings(QStringLiteral("exit"), 10000);
    const Kind listing{"mnuData4", period(listFrom, listTo)};
    const Kind kinds[] = {
        {"mnuProf1", numbers(rangeOf(QStringLiteral("exit"), QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("PRFM1_"),
                                     "00", 20))},
        {"mnuProf2", numbers(rangeOf(QStringLiteral("exit"), QStringLiteral("ZEV_KUL_T_PRFM2"), QStringLiteral("PRFM2_"),
                                     "00", 20))},
        listing,
        {"mnuData1", period(QDate(1900, 1, 1), QDate::currentDate())},
        {"mnuData3", period(QDate(1900, 1, 1), QDate::currentDate())},
    };
    const QString pdf = QDir(scratch).filePath(QStringLiteral("session.pdf"));
    for (int round = 0; round < reports; ++round) {
        const bool last = round == reports - 1;
        const Kind &kind = last && whileSaving ? listing : kinds[round % std::size(kinds)];
        main->findChild<QAction *>(QLatin1String(kind.menu))->trigger();
        QWidget *window = main->activeChild();
        if (!window)
            fail(QStringLiteral("the menu entry %1 opened no window").arg(QLatin1String(kind.menu)));
        kind.typeCriteria(window);
        window->findChild<QPushButton *>(QStringLiteral("cmdReport"))->click();
        frmViewerControl *viewer = frmViewerControl::current();
        if (!Prompt::shown().isEmpty() || !viewer)
            fail(QStringLiteral("%1 made no report: %2").arg(QLatin1String(kind.menu), Prompt::shownTexts().join('|')));
        QElapsedTimer t;
        t.start();
        while (viewer->preview()->pagesPainted() == 0 && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (last && whileSaving) {
            // Exit once the save shows its progress, a few pages in.
            ReportProgress::setShowAfter(0);
            auto *during = new QTimer(main);
            QObject::connect(during, &QTimer::timeout, main, [viewer, main, during] {
                auto *progress = viewer->findChild<QProgressDialog *>(QStringLiteral("prgReport"));
                if (progress && progress->isVisible() && progress->value() >= 3) {
                    during->stop();
                    chooseExit(main);
                }
            });
            during->start(0);
            answerFileDialogs(pdf);
            viewer->SaveAsPdf();
            return app.exec();
        }
        viewer->GoToPage(3);
        if (round % 5 == 4) {
            answerFileDialogs(pdf);
            viewer->SaveAsPdf();
            answerFileDialogs(pdf);
            viewer->PrintReport();
        }
        if (!Prompt::shown().isEmpty())
            fail(QStringLiteral("%1: %2").arg(QLatin1String(kind.menu), Prompt::shownTexts().join('|')));
        QCoreApplication::processEvents();
        if (last)
            break;
        viewer->close();
        if (QMdiSubWindow *frame = main->mdiArea()->currentSubWindow())
            frame->close();
        QCoreApplication::processEvents();
    }
    QTimer::singleShot(0, main, [main] { chooseExit(main); });
    return app.exec();
}

// Exit timed from the outside: from the moment a session chose Exit until
// its process has ended, the best of `rounds` sessions.
double timeExit(const QString &installation, const QStringList &session, int rounds)
{
    double best = -1;
    for (int r = 0; r < rounds; ++r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList{installation} + session);
        qint64 from = -1;
        QByteArray out;
        while (from < 0 && child.waitForReadyRead(600000)) {
            out += child.readAllStandardOutput();
            const qsizetype at = out.indexOf("exit_from ");
            const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
            if (end > 0)
                from = out.mid(at + 10, end - at - 10).trimmed().toLongLong();
        }
        if (from < 0 || !child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0)
            fail(QStringLiteral("the session %1 did not exit as the program does").arg(session.join(' ')));
        const double ms = double(std::chrono::steady_clock::now().time_since_epoch().count() - from) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Exit after a long session of reports, and while a long report is being
// saved; beside them, the bare exit of a session that made no report.
void measureExit(const QString &installation, int reports, int rounds)
{
    const double bare = timeExit(installation, {QStringLiteral("--exit-after"), QStringLiteral("0")}, rounds);
    const double after = timeExit(installation, {QStringLiteral("--exit-after"), QString::number(reports)}, rounds);
    const double saving =
        timeExit(installation, {QStringLiteral("--exit-after"), QStringLiteral("1"), QStringLiteral("--while-saving")},
                 rounds);
    figure(QStringLiteral("exit_after_no_report"), bare, "ms");
    figure(QStringLiteral("exit_after_%1_reports").arg(reports), after, "ms");
    figure(QStringLiteral("exit_while_saving"), saving, "ms");
    ratio(QStringLiteral("exit_after_%1_reports").arg(reports), after, bare);
    ratio(QStringLiteral("exit_while_saving"), saving, bare);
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
    // "--keep DIR": the PDFs of the reports are left in DIR to be read.
    QTemporaryDir temporary;
    QString scratch = temporary.path();
    if (const qsizetype at = args.indexOf(QStringLiteral("--keep")); at > 0 && at + 1 < args.size())
        scratch = args.at(at + 1);

    // Every return of its kind: from the earliest day a box takes to today.
    // Only the report a run measures looks its criteria up.
    const QDate always(1900, 1, 1);
    const QDate today = QDate::currentDate();
    auto proforma = [](const QString &name, ProformaPrintWindow::Kind kind, int number) {
        return Named{name, [=] { return proformaCase(name, kind, number, 1000); }};
    };
    auto latest = [](const QString &name, int report, const QString &table, const QString &column) {
        return Named{name, [=] {
                         const auto [first, last] = latestDates(name, table, column, 10000);
                         return periodCase(name, report, first, last);
                     }};
    };
    auto all = [&](const QString &name, int report) {
        return Named{name, [=] { return periodCase(name, report, always, today); }};
    };
    const std::vector<Named> cases = {
        proforma(QStringLiteral("proforma1_1000"), ProformaPrintWindow::Kind::ProformaI, 1),
        proforma(QStringLiteral("proforma2_1000"), ProformaPrintWindow::Kind::ProformaII, 2),
        latest(QStringLiteral("opened_list_10000"), 4, QStringLiteral("ZEV_KUL_T_PRFM1"),
               QStringLiteral("PRFM1_DT_OF_BRNCH_OPN")),
        all(QStringLiteral("opened_count_all"), 1),
        all(QStringLiteral("closed_count_all"), 2),
        all(QStringLiteral("changed_count_all"), 3),
        latest(QStringLiteral("closed_list_10000"), 5, QStringLiteral("ZEV_KUL_T_PRFM2"),
               QStringLiteral("PRFM2_DT_OF_BRNCH_CLS")),
    };

    if (const qsizetype at = args.indexOf(QStringLiteral("--exit-after")); at > 0 && at + 1 < args.size())
        return exitSession(app, scratch, args.at(at + 1).toInt(), args.contains(QStringLiteral("--while-saving")));
    if (const qsizetype at = args.indexOf(QStringLiteral("--memory")); at > 0 && at + 1 < args.size()) {
        for (const Named &c : cases)
            if (c.name == args.at(at + 1))
                measureMemory(c.make(), scratch);
        return 0;
    }

    // "--only NAME": that report alone.
    QString only;
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at > 0 && at + 1 < args.size())
        only = args.at(at + 1);
    std::vector<Case> chosen;
    for (const Named &c : cases)
        if (only.isEmpty() || c.name == only)
            chosen.push_back(c.make());
    // The queries alone: the rows of the listings as the report keeps them,
    // the counts of every return.
    for (const Case &c : chosen)
        if (c.report > 0)
            measureQuery(c, arguments.rounds);
    for (const Case &c : chosen)
        measure(c, arguments.rounds, scratch);
    // Exit after a long session, in processes of their own.
    if (only.isEmpty() || only == QLatin1String("exit"))
        measureExit(arguments.folder, 60, std::max(arguments.rounds, 3));
    // Peak memory, each report in a process of its own.
    for (const Case &c : chosen) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {arguments.folder, QStringLiteral("--memory"), c.name});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            fail(QStringLiteral("the memory run of %1 failed").arg(c.name));
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    }
    return 0;
}
