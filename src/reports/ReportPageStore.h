#pragma once

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QFont;
class QPainter;

// The pages of a report as they were painted when they were laid out, kept
// so that the screen, the printer and PDF paint them again without laying
// the report out again.
//
// A page is recorded once, in layout units, as what a painter drew on it:
// text as the glyphs the layout placed, rectangles, lines and shapes. Only
// what shows is recorded: text whose line lies outside the clip it was drawn
// under is left out, so that nothing cut off on paper is in a file either.
// The records are kept compressed in a temporary file of the program's own
// (see ReportScratch), removed with the store. Each page's write is known to
// have reached the file before the page counts as recorded; should the
// folder take no file, or a page not whole (a full disk), that page and
// every later one are kept in memory instead, and the pages before stay in
// the file. A record that cannot be read back whole is never painted.
class ReportPageStore
{
public:
    ReportPageStore();
    ~ReportPageStore();
    ReportPageStore(const ReportPageStore &) = delete;
    ReportPageStore &operator=(const ReportPageStore &) = delete;

    // Records the next page: what `paint` draws on a page of `size` layout
    // units (at ReportPages::kLayoutDpi).
    void record(const QSizeF &size, const std::function<void(QPainter &)> &paint);
    int count() const { return int(m_pages.size()); }
    // Paints page `page` (0-based) as it was recorded, in layout units;
    // false, having painted nothing, when its record cannot be read back
    // whole (its file changed or failed since).
    bool replay(QPainter &painter, int page) const;
    // Whether page `page`'s record reads back whole.
    bool readable(int page) const;
    // How many pages are kept in memory, not in the file.
    int pagesInMemory() const { return int(m_memory.size()); }
    // Forgets every page.
    void clear();

    // A text's glyphs as a document lays it out, from its baseline's start:
    // runs of one font each.
    struct Run {
        int font = 0; // of the fonts recorded, shared by every page
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    using Shaped = std::vector<Run>;
    // The text shaped in `font` on the device documents are laid out for,
    // with design metrics; shaped once for each font and text, since a
    // report repeats its captions on every page.
    const Shaped &shaped(const QString &text, const QFont &font);

private:
    struct Where {
        qint64 offset = -1; // in the file; -1 when in memory
        int memory = -1;    // which of the pages kept in memory
        int size = 0;       // compressed
        int bytes = 0;      // as recorded
    };
    // The record of a page, whole; false when it cannot be read back so.
    bool read(const Where &where, QByteArray *bytes) const;
    // Opens the file the records go to; false when the folder takes none.
    bool openFile();

    std::unique_ptr<QFile> m_file;
    bool m_inMemory = false;
    std::vector<QByteArray> m_memory; // the pages the file did not take
    std::vector<Where> m_pages;
    qint64 m_end = 0;
    std::vector<QRawFont> m_fonts;
    QCache<QString, Shaped> m_shaped{4000};
};
