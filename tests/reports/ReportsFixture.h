#pragma once

// What the report tests start from: a test bank on a fresh program folder
// with the report layouts in its folder "Report", and a few helpers to read
// back what the viewer shows and what a PDF holds.

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "ReturnFixture.h"
#include "Report.h"
#include "ReportPages.h"
#include "frmViewerControl.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <optional>

namespace ReportsData {

// Copies the program's report layouts into the program folder of the test.
inline bool installLayouts(const QString &programFolder)
{
    const QDir source(QStringLiteral(ZEVKUL_REPORT_LAYOUTS));
    const QDir target(QDir(programFolder).filePath(QStringLiteral("Report")));
    if (!QDir().mkpath(target.path()))
        return false;
    for (const QString &name : source.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            return false;
    return true;
}

// Writes a layout of the test's own into the program folder's "Report".
inline bool writeLayout(const QString &programFolder, const QString &name, const QString &text)
{
    const QDir target(QDir(programFolder).filePath(QStringLiteral("Report")));
    QDir().mkpath(target.path());
    QFile file(target.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The text of a PDF as pdftotext reads it (layout kept); empty on failure.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of a PDF where it stands: its page (from 0) and its box in points
// from the top left corner of the paper.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// The words of a PDF with their places, as pdftotext reads them; empty on
// failure.
inline QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = -1;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&#39;"), QLatin1String("'"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({page,
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      text});
    }
    return words;
}

// The words of a PDF page by page, each page's words in reading order.
inline QStringList pdfPages(const QList<PdfWord> &words)
{
    QStringList pages;
    for (const PdfWord &w : words) {
        while (pages.size() <= w.page)
            pages << QString();
        pages[w.page] += (pages[w.page].isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return pages;
}

// The viewer's report written to a PDF in `folder` and read back as text.
inline QString shownAsText(const QString &folder)
{
    frmViewerControl *viewer = frmViewerControl::current();
    if (!viewer || !viewer->CRReport() || !viewer->CRReport()->Pages())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("shown.pdf"));
    QString error;
    if (!viewer->CRReport()->Pages()->writePdf(path, &error))
        return {};
    return pdfText(path);
}

// The fixed words of a layout: each caption, heading and note that holds no
// value, as the layout writes them in its paragraphs and table cells.
inline QStringList layoutCaptions(const QString &layoutFile)
{
    QFile file(QDir(QStringLiteral(ZEVKUL_REPORT_LAYOUTS)).filePath(layoutFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression element(QStringLiteral("<(p|td|th)\\b[^>]*>(.*?)</\\1>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QStringList captions;
    for (auto it = element.globalMatch(text); it.hasNext();) {
        for (QString piece : it.next().captured(2).split(QLatin1Char('\t'))) {
            piece.remove(tag);
            piece.replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (!piece.contains(QLatin1String("{{")) && !piece.trimmed().isEmpty())
                captions << piece.trimmed();
        }
    }
    return captions;
}

// A table cell of a layout where it prints: from the left edge of its first
// column to the right edge of its last, in points from the paper's left
// edge (every table is as wide as the page's body), and the columns of
// table 1 whose values it holds.
struct LayoutCell {
    qreal left = 0;
    qreal right = 0;
    QStringList columns;
    QString text; // as the layout writes it
};

// The cells of a layout's tables, their columns as wide as the cells of
// their table's rows give them.
inline QList<LayoutCell> layoutCells(const QString &layoutFile)
{
    const QString path = QDir(QStringLiteral(ZEVKUL_REPORT_LAYOUTS)).filePath(layoutFile);
    QString error;
    const std::optional<ReportLayout> layout = ReportLayout::read(path, &error);
    if (!layout) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    const QRectF body = layout->page.paintRect(QPageLayout::Point);
    static const QRegularExpression tableTag(QStringLiteral("<table\\b[^>]*>(.*?)</table>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rowTag(QStringLiteral("<tr\\b[^>]*>(.*?)</tr>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellTag(QStringLiteral("<t([dh])\\b([^>]*)>(.*?)</t\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression span(QStringLiteral("colspan=\"(\\d+)\""));
    static const QRegularExpression width(QStringLiteral("width=\"(\\d+)%\""));
    static const QRegularExpression value(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    QList<LayoutCell> cells;
    for (auto t = tableTag.globalMatch(layout->templateText); t.hasNext();) {
        const QString table = t.next().captured(1);
        // Each row's cells: their attributes and text.
        QList<QList<std::pair<QString, QString>>> rows;
        QMap<int, qreal> widths;
        for (auto r = rowTag.globalMatch(table); r.hasNext();) {
            const QString row = r.next().captured(1);
            QList<std::pair<QString, QString>> cellsOfRow;
            int column = 0;
            for (auto c = cellTag.globalMatch(row); c.hasNext();) {
                const auto m = c.next();
                const int columns = std::max(1, span.match(m.captured(2)).captured(1).toInt());
                if (const auto w = width.match(m.captured(2)); w.hasMatch() && columns == 1)
                    widths[column] = w.captured(1).toDouble();
                cellsOfRow.append({m.captured(2), m.captured(3)});
                column += columns;
            }
            rows << cellsOfRow;
        }
        qreal total = 0;
        QList<qreal> edges{body.left()};
        for (int c = 0; c < widths.size(); ++c) {
            total += widths.value(c);
            edges << body.left() + body.width() * total / 100;
        }
        if (qAbs(total - 100) > 0.01) {
            qWarning("a table of %s does not give its columns' widths", qPrintable(layoutFile));
            return {};
        }
        for (const auto &row : rows) {
            int column = 0;
            for (const auto &[attributes, text] : row) {
                const int columns = std::max(1, span.match(attributes).captured(1).toInt());
                LayoutCell cell{edges.value(column), edges.value(std::min(column + columns, int(edges.size()) - 1)), {},
                                text};
                for (auto v = value.globalMatch(text); v.hasNext();)
                    cell.columns << v.next().captured(1);
                cells << cell;
                column += columns;
            }
        }
    }
    return cells;
}

// What a check of a printed layout found wrong: each word of a value that
// stands outside the cell that prints it, and each column whose value no
// word showed.
//
// `printed` gives each column's value as the report prints it. A word of
// the PDF is a column's when it is a word of that column's value, or a piece
// of four characters or more of it (a long word wraps), or holds it whole (a
// value of four characters or more, printed beside another in one cell); a
// word that could be the value of columns in different cells is not
// checked, and a value of fewer than four characters need not be found.
inline QStringList valuesOutsideTheirCells(const QList<PdfWord> &words, const QList<LayoutCell> &cells,
                                           const QMap<QString, QString> &printed)
{
    QHash<QString, QList<const LayoutCell *>> cellsOf;
    for (const LayoutCell &cell : cells)
        for (const QString &column : cell.columns)
            cellsOf[column] << &cell;
    QStringList wrong;
    QSet<QString> seen;
    for (const PdfWord &word : words) {
        QString text = word.text;
        while (!text.isEmpty() && QStringLiteral(".;,:").contains(text.back()))
            text.chop(1);
        if (text.size() < 2)
            continue;
        QStringList columns;
        for (auto it = printed.cbegin(); it != printed.cend(); ++it)
            if (cellsOf.contains(it.key())
                && (it.value().split(QLatin1Char(' ')).contains(text) || (text.size() >= 4 && it.value().contains(text))
                    || (it.value().size() >= 4 && text.contains(it.value()))))
                columns << it.key();
        if (columns.isEmpty())
            continue;
        QList<const LayoutCell *> places = cellsOf.value(columns.first());
        for (const QString &column : columns)
            places.removeIf([&](const LayoutCell *cell) { return !cellsOf.value(column).contains(cell); });
        if (places.isEmpty())
            continue;
        for (const QString &column : columns)
            seen << column;
        // Within half a point: the columns' widths are rounded to the
        // resolution the pages are laid out at.
        const bool inside = std::any_of(places.cbegin(), places.cend(), [&](const LayoutCell *cell) {
            return word.box.left() >= cell->left - 0.5 && word.box.right() <= cell->right + 0.5;
        });
        if (!inside)
            wrong << QStringLiteral("%1 (%2) stands at %3 to %4 on page %5, its cell at %6 to %7")
                         .arg(word.text, columns.join(QLatin1Char('/')))
                         .arg(word.box.left())
                         .arg(word.box.right())
                         .arg(word.page + 1)
                         .arg(places.first()->left)
                         .arg(places.first()->right);
    }
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        if (cellsOf.contains(it.key()) && it.value().size() >= 4 && !seen.contains(it.key()))
            wrong << it.key() + QStringLiteral(" is not printed");
    return wrong;
}

// The longest values of the columns a listing of openings (or closures)
// prints under its headings, as printed: names of 100 characters, in words
// or as one word each, and codes of their full length; the date of opening
// or closure is 15/09/2010.
inline QMap<QString, QString> longestListingValues(bool opened, bool unbroken)
{
    auto longest = [unbroken](const QString &word) {
        return unbroken ? word.repeated(20) : (word + QLatin1Char(' ')).repeated(17).left(100).trimmed();
    };
    const QString p = opened ? QStringLiteral("PRFM1_") : QStringLiteral("PRFM2_");
    QMap<QString, QString> values{{p + "BRNCH_NAME", longest("NAMEW")}, {p + "CNTR_NAME", longest("CNTRW")},
                                  {p + "DIST_NAME", longest("DSTRW")}, {p + "ST_NAME", longest("STATW")}};
    if (opened)
        values.insert({{"PRFM1_UCN_PART_1", "123456789012"}, {"PRFM1_BUS_STAT", "77"},
                       {"PRFM1_DT_OF_BRNCH_OPN", "15/09/2010"}});
    else
        values.insert({{"PRFM2_BK_CD", "99901"}, {"PRFM2_BRNCH_NO", "123456"}, {"PRFM2_CLS_REASON", "77"},
                       {"PRFM2_DT_OF_BRNCH_CLS", "15/09/2010"}});
    return values;
}

// The file name (".pdf" included) the viewer's Save as PDF proposes for the
// report it shows, as its file dialog is given it; empty when no viewer is
// open.
inline QString proposedFileName()
{
    frmViewerControl *viewer = frmViewerControl::current();
    if (!viewer)
        return {};
    QString offered;
    Prompt::pushModalHandler([&](QDialog *dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            offered = files->selectedFiles().value(0);
        return int(QDialog::Rejected);
    });
    viewer->findChild<QAction *>(QStringLiteral("actSavePdf"))->trigger();
    return QFileInfo(offered).fileName();
}

// What is wrong with a proposed file name: more than 80 characters before
// ".pdf" (a file dialog shows it whole), a character a file system refuses,
// a dot but the one of ".pdf", or no ".pdf". Empty when nothing is.
inline QString fileNameFault(const QString &name)
{
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    if (!name.endsWith(QLatin1String(".pdf")))
        return name + QStringLiteral(": not a PDF file");
    const QString stem = name.chopped(4);
    if (stem.size() > 80)
        return name + QStringLiteral(": %1 characters").arg(stem.size());
    if (stem.contains(refused) || stem.contains(QLatin1Char('.')))
        return name + QStringLiteral(": a character a file name must not hold");
    if (stem != stem.trimmed() || stem.isEmpty())
        return name + QStringLiteral(": blanks around it");
    return {};
}

// Answers the next file dialog with `path`, as the clerk picks it; any
// other dialog is cancelled.
inline void answerFileDialog(const QString &path)
{
    Prompt::pushModalHandler([path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Closes the report viewer when it is open.
inline void closeViewer()
{
    if (frmViewerControl *viewer = frmViewerControl::current()) {
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace ReportsData

#include "Wiring.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace ReportsData {

// Stores a return in `table` with a value of its own in every column: a text
// column "<prefix><place>" (`words` times, a blank between), a whole number
// 7000 + place, a date the place's day after 01/01/2001; `given` names values
// of its own. Returns each column's value as the report prints it; empty on
// failure.
inline QMap<QString, QString> storeEveryColumn(const QString &table, const QString &prefix,
                                               const QVariantMap &given, int words = 1)
{
    QSqlQuery info(gConnMain());
    if (!info.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table)))
        return {};
    QStringList columns;
    QVariantList values;
    QMap<QString, QString> printed;
    for (int place = 0; info.next(); ++place) {
        const QString column = info.value(0).toString();
        const QString type = info.value(1).toString();
        QVariant value;
        QString shown;
        if (given.contains(column)) {
            value = given.value(column);
            shown = value.toString();
        } else if (type == QLatin1String("DATE")) {
            const QDate day = QDate(2001, 1, 1).addDays(place);
            value = day.toString(Qt::ISODate);
            shown = day.toString(QStringLiteral("dd/MM/yyyy"));
        } else if (type == QLatin1String("INTEGER")) {
            value = 7000 + place;
            shown = value.toString();
        } else {
            const QString word = QStringLiteral("%1%2").arg(prefix).arg(place, 3, 10, QLatin1Char('0'));
            value = QStringList(std::max(words, 1), word).join(QLatin1Char(' '));
            shown = value.toString();
        }
        columns << column;
        values << value;
        printed.insert(column, shown);
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    if (!Db::run(gConnMain(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks),
                 values))
        return {};
    return printed;
}

// The report windows' tests: the test bank with the layouts, the lookups and
// the windows wired, the main window shown; at the end the viewer closed.
class ReportWindowsFixture : public ReturnFixture
{
protected:
    bool setUpReports()
    {
        return installBank([] {
                   wireLookups();
                   wireProforma1Lookups();
                   wireProforma2Lookups();
                   wireReportWindows();
               })
               && installLayouts(m_home->folder()) && showHost();
    }
    void tearDownReports()
    {
        closeViewer();
        tearDown();
    }
    // Opens a report window from its menu entry.
    QWidget *open(const QString &menu) { return m_host->openFromMenu(menu); }
};

} // namespace ReportsData

namespace ReportsData {

// Stores one row in `table` with the columns given; false (with a warning)
// when it cannot.
inline bool storeRow(const QString &table, const QVariantMap &columns)
{
    QStringList names;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        values << it.value();
    }
    DbError error;
    const bool stored = Db::run(gConnMain(),
                                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(','), QStringList(names.size(), "?").join(',')),
                                values, &error);
    if (!stored)
        qWarning("%s", qPrintable(error.description));
    return stored;
}

} // namespace ReportsData
