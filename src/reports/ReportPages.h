#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include "ReportPageStore.h"
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

// A filled report laid out on pages: every page carries a header (the bank,
// the report's title and the date it was made) and "Page N of M" at its
// foot.
//
// The report is a run of units, laid out one after the other as they are
// needed, so that the first page shows before the last is laid out and the
// memory a report takes does not follow its length. A part begins on a new
// page and runs over as many pages as it needs. Rows flow one under the
// other below the head that every page of them repeats, as many on a page as
// it holds; a row is not broken over two pages unless it is taller than a
// page by itself.
//
// Each document is laid out once: as a page is laid out it is recorded
// (ReportPageStore), and the screen, the printer and PDF paint it from its
// record; the laid-out text is not kept. Units are laid out at a fixed
// resolution of their own and painted scaled onto any device, so the
// screen, the printer and PDF show the same pages.
class ReportPages
{
public:
    struct Header {
        QString bank;
        QString title;
        QString date;
    };

    // What the pages are made of: the HTML of each unit, body content only.
    class Content
    {
    public:
        virtual ~Content() = default;
        virtual int unitCount() const = 0;
        // A row flows below the rows before it; any other unit is a part.
        virtual bool isRow(int unit) const = 0;
        virtual QString unitHtml(int unit) const = 0;
        // What every page of rows begins and ends with.
        virtual QString pageHeadHtml() const { return {}; }
        virtual QString pageFootHtml() const { return {}; }
        // The most rows a page takes; 0: as many as it holds.
        virtual int rowsPerPage() const { return 0; }
    };

    // A long run reports each step (done of total, both counting from 1)
    // and is stopped when this returns false.
    using Progress = std::function<bool(int done, int total)>;
    enum class Outcome { Done, Stopped, Failed };

    // `documentHead` opens every unit's document up to and with <body> (it
    // holds the styles) and `documentTail` closes it.
    ReportPages(std::unique_ptr<Content> content, QString documentHead, QString documentTail,
                const QPageLayout &page, QList<QTextOption::Tab> tabStopsMm, Header header);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    const QPageLayout &pageLayout() const { return m_page; }
    // Lays the report out again, from its start, on another paper,
    // orientation or margins.
    void setPageLayout(const QPageLayout &page);
    const Header &header() const { return m_header; }

    // Lays out units until `pages` pages are known, or for about `ms`
    // milliseconds (when not negative), or to the end. True when every page
    // is known.
    bool layOut(int pages, int ms = -1);
    // Lays out every unit left; false when `progress` stops it (the pages
    // known so far stay).
    bool layOutAll(const Progress &progress = {});
    bool isComplete() const { return m_complete; }
    // The pages laid out so far, each whole.
    int pagesKnown() const;
    // The units laid out so far, of all.
    int unitsDone() const { return m_nextUnit; }
    int unitCount() const { return m_unitCount; }
    // The number of pages, the rest laid out first.
    int pageCount();

    // Paints page `page` (0-based, known) in layout units, the paper's
    // printable area from (0, 0); "Page N of …" until every page is known.
    // False when the page as it was laid out cannot be read back: its body
    // then says so (unreadableText()) in place of what it held.
    bool paintPage(QPainter &painter, int page) const;
    // Paints pages `from` to `to` (1-based; 0 for the first and last) onto a
    // paged device, such as a printer, set up with pageLayout(); every page
    // is laid out first. Stopped by `progress` after a page. Every page is
    // known to read back before the first is painted: a printer prints all
    // of them or none; otherwise `error` says which page failed.
    Outcome print(QPagedPaintDevice *device, int from = 0, int to = 0, const Progress &progress = {},
                  QString *error = nullptr);
    // What a page that cannot be read back shows, and why printing or
    // saving page `page` (0-based) failed.
    static QString unreadableText();
    static QString unreadableError(int page);
    // Writes pages `from` to `to` (as print() takes them; all by default)
    // into a PDF file; `path` is replaced only when the file is whole, and
    // left as it was when the work fails or is stopped. On failure `error`
    // says why, as a clerk reads it.
    Outcome savePdf(const QString &path, QString *error, const Progress &progress = {}, int from = 0, int to = 0);
    bool writePdf(const QString &path, QString *error) { return savePdf(path, error) == Outcome::Done; }

    // The HTML of each document of the report, as the rich-text engine
    // reads it, in page order: a part whole, a page of rows as one
    // document. Every page is laid out first.
    QStringList partsHtml();
    // The size a page's body takes: the page less its margins, header and
    // foot, at the resolution units are laid out at.
    QSizeF bodySize() const;
    static constexpr qreal kLayoutDpi = 300;
    // The device every document of a report is laid out for.
    static QPaintDevice *layoutDevice();
    // Tab stops in millimetres as a document's paragraphs take them.
    static QList<QTextOption::Tab> documentTabs(const QList<QTextOption::Tab> &stopsMm);
    // Gives every paragraph of a document the tab stops: stops at even
    // steps before its text is read, others after.
    static void setTabs(QTextDocument &document, const QList<QTextOption::Tab> &stops, bool textRead);
    // The fonts the report's text takes, for a document laid out alike.
    static void setUpDocument(QTextDocument &document);
    // Reads `html` into a new document set up as the report's, laid out
    // once for the device of layoutDevice(): on pages of `page` when its
    // height is positive, else as one page as wide as it.
    static std::unique_ptr<QTextDocument> laidOut(const QString &html, const QList<QTextOption::Tab> &stops,
                                                  const QSizeF &page);
    // What a part marks to stay together begins the next page when this one
    // would cut it (and the rest fits a page). The mark is the anchor that
    // keepMarkHtml() stands for.
    static void keepTogether(QTextDocument &document);
    // A layout's keep mark as the rich-text engine reads it.
    static QString keepMarkHtml(const QString &html);
    // Why the file `path` could not be written: its folder missing, a folder
    // in its place, or the system's `reason`.
    static QString whyNotWritten(const QString &path, const QString &reason);

private:
    // How a unit is laid out: a part on pages of its own; a row as wide as
    // the page (a page of rows is keyed by its first); a row taller than a
    // page on the room of pages of rows.
    enum class Kind { Part, Row, TallRow };
    struct Page {
        Kind kind = Kind::Part;
        int unit = 0;  // the part, or the first row of the page
        int rows = 0;  // the rows of a page of rows
        int slice = 0; // which page of its part or tall row
    };
    void restart();
    void layOutUnit(int unit);
    void finish();
    std::unique_ptr<QTextDocument> makeDocument(const QString &body, Kind kind) const;
    // Records the page just laid out, painted from `document` (the part, the
    // tall row or the page's rows); when the pages are wanted on the screen
    // at once, the part's or tall row's pages are recorded later.
    void recordPage(const QTextDocument *document);
    void recordPages(std::unique_ptr<QTextDocument> document, int pages);
    // The open page of rows is whole: it is recorded.
    void closeRowPage();
    // The room rows take on a page: what its head and foot leave.
    qreal rowRoom() const;
    // The space a document keeps above its first paragraph and below its
    // last, in layout units. The rich-text engine leaves them out at a
    // document's edges; between two paragraphs it keeps the larger of the
    // two, and so do rows stacked on a page.
    struct Edges {
        qreal top = 0;
        qreal bottom = 0;
    };
    static Edges edgesOf(const QTextDocument *document);
    // The height of a row's lines and the margins around them.
    struct RowSize {
        qreal height = 0;
        Edges edges;
    };
    RowSize rowSize(int unit);
    // The size of a row of the batches kept.
    RowSize rowSizeOf(int unit) const;
    // The HTML of the rows of the page of rows that begins with `first`.
    QString pageRowsHtml(int first) const;
    void paintBody(QPainter &painter, const Page &page, const QTextDocument *document) const;
    // Every page laid out, the pages `from` to `to` (as print() takes them)
    // 0-based.
    std::pair<int, int> pageRange(int from, int to);
    // Paints pages `first` to `last` (0-based) onto a paged device.
    Outcome paintPages(QPagedPaintDevice *device, int first, int last, const Progress &progress, QString *error);
    void paintHeader(QPainter &painter, int page) const;
    // What a page that goes on with a part says of it at its foot; empty on
    // a part's first page and on pages of rows.
    QString continuedLabel(int page) const;
    void drawSlice(QPainter &painter, const QTextDocument *document, qreal top, qreal offset, qreal height) const;

    std::unique_ptr<Content> m_content;
    QString m_head;
    QString m_tail;
    QList<QTextOption::Tab> m_tabStops;
    Header m_header;
    QPageLayout m_page;
    int m_unitCount = 0;

    // The pagination so far.
    std::vector<Page> m_pages;
    int m_nextUnit = 0;
    bool m_complete = false;
    bool m_rowPageOpen = false; // the last page of rows may take more
    qreal m_rowPageUsed = 0;
    Edges m_lastRowEdges;       // of the last row on that page
    // Rows laid out together to learn their sizes, kept until their pages
    // are recorded: the pages of rows are painted from them.
    struct Batch {
        int first = 0;                        // the first row's unit
        std::vector<RowSize> sizes;           // of each row
        std::vector<qreal> tops;              // where each row begins, and where the last ends
        std::unique_ptr<QTextDocument> rows;  // the rows as one document
        // Rows that left no mark of their own in it, each laid out alone.
        std::vector<std::unique_ptr<QTextDocument>> alone;
        int end() const { return first + int(sizes.size()); }
    };
    std::vector<Batch> m_batches;
    int m_together = 0; // how many rows were measured together last
    // Paints the rows `first` to `last` of a page from their batches, the
    // first at `y`; where the last ends.
    qreal paintRows(QPainter &painter, int first, int last, qreal y) const;
    // What every page of rows begins and ends with, laid out once.
    std::unique_ptr<QTextDocument> m_pageHead;
    std::unique_ptr<QTextDocument> m_pageFoot;

    // Geometry in layout units.
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    qreal m_titleHeight = 0;

    // Every page laid out, as it was painted.
    ReportPageStore m_store;
    // The pages laid out for the screen to show at once, before they are
    // recorded: painted from their document until the next laying out
    // records them.
    struct Pending {
        int page = 0;
        std::unique_ptr<QTextDocument> document;
    };
    std::vector<Pending> m_pending;
    bool m_recordLater = false; // while laying out the pages asked for
    void recordPending();
    // What the pages after the first of a part name it by ("Proforma I No.
    // 12"), by part; from the layout's mark <!--continued TEXT-->.
    std::vector<std::pair<int, QString>> m_continued;
};
