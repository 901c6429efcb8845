#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include <vector>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A filled report laid out on pages: every page carries a header (the bank,
// the report's title and the date it was made) and "Page N of M" at its
// foot. The filled HTML comes in parts, each beginning on a new page; each
// part is laid out by Qt's rich-text engine and cut into pages by the body
// height left between header and foot.
//
// Parts are laid out once, at a fixed resolution of their own, and painted
// scaled onto any device, so the screen, the printer and PDF show the same
// pages. Laid-out parts are kept up to a budget of text; beyond it a part is
// laid out again when its pages are painted.
class ReportPages
{
public:
    struct Header {
        QString bank;
        QString title;
        QString date;
    };

    // `head` opens every part (it holds the styles) and `tail` closes it.
    ReportPages(QString head, QStringList parts, QString tail, const QPageLayout &page,
                QList<QTextOption::Tab> tabStopsMm, Header header);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    const QPageLayout &pageLayout() const { return m_page; }
    // Lays the report out again on another paper, orientation or margins.
    void setPageLayout(const QPageLayout &page);
    int pageCount() const { return m_pageCount; }
    const Header &header() const { return m_header; }

    // Paints pages `from` to `to` (1-based; 0 for the first and last) onto a
    // paged device, such as a printer or a preview, set up with pageLayout().
    // False when the device cannot be painted on.
    bool print(QPagedPaintDevice *device, int from = 0, int to = 0) const;
    // Writes every page into a PDF file; it replaces `path` only when whole.
    bool writePdf(const QString &path, QString *error) const;

    // Each part's HTML as the rich-text engine reads it, in page order.
    QStringList partsHtml() const;
    // The size each part is laid out to: the page less its margins, header
    // and foot, at the resolution parts are laid out at.
    QSizeF bodySize() const;
    static constexpr qreal kLayoutDpi = 300;
    // Tab stops in millimetres as a part's paragraphs take them.
    static QList<QTextOption::Tab> documentTabs(const QList<QTextOption::Tab> &stopsMm);

private:
    struct Part {
        QString html;
        int firstPage = 0; // 0-based
        int pages = 0;
        std::unique_ptr<QTextDocument> kept;
    };

    void layOut();
    std::unique_ptr<QTextDocument> makeDocument(const Part &part) const;
    const QTextDocument *documentOf(int part) const;
    void paintPage(QPainter &painter, int page) const;
    void paintHeader(QPainter &painter, int page) const;

    QString m_head;
    QString m_tail;
    QList<QTextOption::Tab> m_tabStops;
    Header m_header;
    QPageLayout m_page;
    std::vector<Part> m_parts;
    int m_pageCount = 0;
    // Geometry in layout units.
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    qreal m_titleHeight = 0;
    // A part laid out again for painting, kept while its pages are painted.
    mutable int m_scratchPart = -1;
    mutable std::unique_ptr<QTextDocument> m_scratch;
};
