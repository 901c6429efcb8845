#include "ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextDocumentFragment>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>

namespace {

constexpr qreal kLayoutDpi = ReportPages::kLayoutDpi;
qreal fromMm(qreal mm) { return mm / 25.4 * kLayoutDpi; }
qreal fromPoints(qreal pt) { return pt / 72.0 * kLayoutDpi; }

// Text without ligatures: a printed "fl" or "ff" stays two letters, so that
// the text copied or searched in a PDF reads as it was written. (The shaping
// leaves Latin letters apart once any spacing is set; scripts that need
// their letters joined are shaped as they must be.)
void keepLettersApart(QFont &font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
}

QFont headerFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(fromPoints(points)));
    font.setBold(bold);
    keepLettersApart(font);
    return font;
}

// Where a layout marks the text that stays together on one page, and the
// anchor the mark becomes in a document.
const QString kKeepMark = QStringLiteral("<!--keep-->");
const QString kKeepAnchor = QStringLiteral("report-keep");

const qreal kRule = fromPoints(0.5);
const qreal kGap = fromPoints(4);

bool blank(const QString &html) { return html.trimmed().isEmpty(); }

// A little room per row, so that the same rows laid out as one document
// (which places lines on whole fractions of a unit) fit the page as well.
constexpr qreal kRowSlack = 1;
// How many rows are laid out together to learn their sizes: few at first,
// for the first page, more as the report goes on.
constexpr int kFirstRowsMeasuredTogether = 8;
constexpr int kMostRowsMeasuredTogether = 64;

} // namespace

ReportPages::ReportPages(std::unique_ptr<Content> content, QString documentHead, QString documentTail,
                         const QPageLayout &page, QList<QTextOption::Tab> tabStopsMm, Header header)
    : m_content(std::move(content)), m_head(std::move(documentHead)), m_tail(std::move(documentTail)),
      m_tabStops(documentTabs(tabStopsMm)), m_header(std::move(header)), m_page(page),
      m_unitCount(m_content->unitCount())
{
    restart();
}

ReportPages::~ReportPages() = default;

void ReportPages::setPageLayout(const QPageLayout &page)
{
    m_page = page;
    restart();
}

void ReportPages::restart()
{
    const QRectF paint = m_page.paintRect(QPageLayout::Millimeter);
    m_width = fromMm(paint.width());
    m_height = fromMm(paint.height());

    const QFontMetricsF small(headerFont(8, false), layoutDevice());
    const QFontMetricsF title(headerFont(10, true), layoutDevice());
    m_titleHeight = title.boundingRect(QRectF(0, 0, m_width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                                       m_header.title.isEmpty() ? QStringLiteral(" ") : m_header.title)
                        .height();
    m_headerHeight = small.height() + m_titleHeight + 2 * kGap + kRule;
    m_footerHeight = kGap + kRule + small.height();

    m_store.clear();
    m_pending.clear();
    m_continued.clear();
    m_pages.clear();
    m_nextUnit = 0;
    m_complete = false;
    m_rowPageOpen = false;
    m_rowPageUsed = 0;
    m_lastRowEdges = {};
    m_batches.clear();
    m_together = 0;
    const QString head = m_content->pageHeadHtml();
    const QString foot = m_content->pageFootHtml();
    m_pageHead = blank(head) ? nullptr : makeDocument(head, Kind::Row);
    m_pageFoot = blank(foot) ? nullptr : makeDocument(foot, Kind::Row);
    if (m_unitCount == 0)
        finish();
}

void ReportPages::finish()
{
    closeRowPage();
    // A report without units still has its page, with the head of its rows.
    if (m_pages.empty()) {
        m_pages.push_back({Kind::Row, 0, 0, 0});
        recordPage(nullptr);
    }
    m_complete = true;
}

void ReportPages::closeRowPage()
{
    if (!m_rowPageOpen)
        return;
    m_rowPageOpen = false;
    recordPage(nullptr);
    // The batches of rows whose pages are all recorded are done with.
    const int next = m_pages.back().unit + m_pages.back().rows;
    while (m_batches.size() > 1 && m_batches.front().end() <= next)
        m_batches.erase(m_batches.begin());
}

void ReportPages::recordPage(const QTextDocument *document)
{
    recordPending();
    const Page page = m_pages[size_t(m_store.count())];
    m_store.record(bodySize(), [&](QPainter &painter) { paintBody(painter, page, document); });
}

void ReportPages::recordPages(std::unique_ptr<QTextDocument> document, int pages)
{
    if (!m_recordLater) {
        for (int p = 0; p < pages; ++p)
            recordPage(document.get());
        return;
    }
    const int first = int(m_pages.size()) - pages;
    for (int p = 0; p + 1 < pages; ++p)
        m_pending.push_back({first + p, nullptr});
    m_pending.push_back({first + pages - 1, std::move(document)});
}

void ReportPages::recordPending()
{
    // The pages in the order they were laid out; each part's document
    // stands with its last page.
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    for (size_t i = 0; i < pending.size();) {
        size_t last = i;
        while (!pending[last].document)
            ++last;
        for (; i <= last; ++i) {
            const Page page = m_pages[size_t(pending[i].page)];
            const QTextDocument *document = pending[last].document.get();
            m_store.record(bodySize(), [&](QPainter &painter) { paintBody(painter, page, document); });
        }
    }
}

int ReportPages::pagesKnown() const { return int(m_pages.size()) - (m_rowPageOpen ? 1 : 0); }

bool ReportPages::layOut(int pages, int ms)
{
    QElapsedTimer clock;
    clock.start();
    recordPending();
    // Pages asked for by number are shown at once: recorded afterwards.
    const QScopedValueRollback later(m_recordLater, pages > 0);
    while (!m_complete) {
        if (pages > 0 && pagesKnown() >= pages)
            break;
        if (ms >= 0 && clock.elapsed() >= ms)
            break;
        layOutUnit(m_nextUnit++);
        if (m_nextUnit >= m_unitCount)
            finish();
    }
    return m_complete;
}

bool ReportPages::layOutAll(const Progress &progress)
{
    recordPending();
    while (!m_complete) {
        layOut(0, 50);
        if (progress && !progress(m_nextUnit, m_unitCount))
            return m_complete;
    }
    return true;
}

int ReportPages::pageCount()
{
    layOutAll();
    return int(m_pages.size());
}

qreal ReportPages::rowRoom() const
{
    qreal room = bodySize().height();
    if (m_pageHead)
        room -= m_pageHead->size().height() + edgesOf(m_pageHead.get()).bottom;
    if (m_pageFoot)
        room -= m_pageFoot->size().height() + edgesOf(m_pageFoot.get()).top;
    return std::max<qreal>(room, fromPoints(12));
}

QPaintDevice *ReportPages::layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return image;
    }();
    return &device;
}

ReportPages::Edges ReportPages::edgesOf(const QTextDocument *document)
{
    // Margins are given in pixels of 1/96 inch.
    const qreal scale = kLayoutDpi / 96;
    return {document->firstBlock().blockFormat().topMargin() * scale,
            document->lastBlock().blockFormat().bottomMargin() * scale};
}

void ReportPages::layOutUnit(int unit)
{
    if (!m_content->isRow(unit)) {
        closeRowPage();
        const QString html = m_content->unitHtml(unit);
        std::unique_ptr<QTextDocument> part = makeDocument(html, Kind::Part);
        const int slices = std::max(1, part->pageCount());
        if (slices > 1) {
            static const QRegularExpression continued(QStringLiteral("<!--continued\\s+(.*?)\\s*-->"),
                                                      QRegularExpression::DotMatchesEverythingOption);
            if (const auto m = continued.match(html); m.hasMatch())
                m_continued.push_back({unit, QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified()});
        }
        for (int s = 0; s < slices; ++s)
            m_pages.push_back({Kind::Part, unit, 0, s});
        recordPages(std::move(part), slices);
        return;
    }
    const RowSize size = rowSize(unit);
    const qreal height = size.height + kRowSlack;
    const Edges &edges = size.edges;
    // The room of a page of rows is what head and foot leave, their own
    // margins toward the rows counted in.
    const qreal room = rowRoom();
    const qreal headGap = m_pageHead ? edgesOf(m_pageHead.get()).bottom : 0;
    const qreal footGap = m_pageFoot ? edgesOf(m_pageFoot.get()).top : 0;
    auto fits = [&](qreal used, qreal gap) {
        return used + gap + height + std::max<qreal>(edges.bottom - footGap, 0) <= room;
    };
    const qreal firstGap = std::max<qreal>(edges.top - headGap, 0);
    if (!fits(0, firstGap)) {
        // Taller than a page: cut at its lines over pages of its own.
        closeRowPage();
        std::unique_ptr<QTextDocument> tall = makeDocument(m_content->unitHtml(unit), Kind::TallRow);
        const int slices = std::max(1, tall->pageCount());
        for (int s = 0; s < slices; ++s)
            m_pages.push_back({Kind::TallRow, unit, 1, s});
        recordPages(std::move(tall), slices);
        return;
    }
    const int most = m_content->rowsPerPage();
    const qreal gap = std::max(m_lastRowEdges.bottom, edges.top);
    if (m_rowPageOpen && fits(m_rowPageUsed, gap) && (most <= 0 || m_pages.back().rows < most)) {
        ++m_pages.back().rows;
        m_rowPageUsed += gap + height;
    } else {
        closeRowPage();
        m_pages.push_back({Kind::Row, unit, 1, 0});
        m_rowPageOpen = true;
        m_rowPageUsed = firstGap + height;
    }
    m_lastRowEdges = edges;
}

ReportPages::RowSize ReportPages::rowSize(int unit)
{
    if (!m_batches.empty()) {
        const Batch &last = m_batches.back();
        if (unit >= last.first && unit < last.end())
            return last.sizes[size_t(unit - last.first)];
    }
    // The rows from here on are laid out together, each marked where it
    // begins and the last followed by a mark of its own; a row takes the
    // room from its mark to the next, less the margin between the two.
    // (Rows may be tables, whose cells the marks do not reach: a row is
    // measured by where it begins, not by its lines.) The marks add no room:
    // the rows stand as they stand on a page of them.
    Batch batch;
    batch.first = unit;
    int count = 0;
    QString body;
    m_together = m_together == 0 ? kFirstRowsMeasuredTogether : std::min(2 * m_together, kMostRowsMeasuredTogether);
    while (count < m_together && unit + count < m_unitCount && m_content->isRow(unit + count)) {
        body += QStringLiteral("<div style=\"-qt-user-state:%1\">").arg(count) + m_content->unitHtml(unit + count)
                + QStringLiteral("</div>");
        ++count;
    }
    body += QStringLiteral("<p style=\"-qt-user-state:%1; margin-top:0px; margin-bottom:0px\">&nbsp;</p>").arg(count);
    batch.sizes.resize(size_t(count));
    batch.alone.resize(size_t(count));
    batch.tops.assign(size_t(count) + 1, -1);
    batch.rows = makeDocument(body, Kind::Row);
    std::vector<RowSize> &sizes = batch.sizes;
    {
        const qreal scale = kLayoutDpi / 96;
        int row = -1;
        for (auto it = batch.rows->rootFrame()->begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue; // a table, within its row
            const int mark = block.userState();
            if (mark > row && mark <= count) {
                row = mark;
                batch.tops[size_t(row)] = block.layout()->position().y();
                if (row < count)
                    sizes[size_t(row)].edges.top = block.blockFormat().topMargin() * scale;
            }
            if (row >= 0 && row < count)
                sizes[size_t(row)].edges.bottom = block.blockFormat().bottomMargin() * scale;
        }
    }
    for (int r = 0; r < count; ++r) {
        RowSize &size = sizes[size_t(r)];
        const qreal top = batch.tops[size_t(r)];
        const qreal next = batch.tops[size_t(r) + 1];
        if (top >= 0 && next >= 0) {
            const qreal between = r + 1 < count ? std::max(size.edges.bottom, sizes[size_t(r) + 1].edges.top)
                                                : size.edges.bottom;
            size.height = next - top - between;
            continue;
        }
        // A row that left no mark of their own, or before which the next did
        // not, is laid out alone.
        batch.alone[size_t(r)] = makeDocument(m_content->unitHtml(unit + r), Kind::Row);
        size = {batch.alone[size_t(r)]->size().height(), edgesOf(batch.alone[size_t(r)].get())};
    }
    m_batches.push_back(std::move(batch));
    return m_batches.back().sizes.front();
}

ReportPages::RowSize ReportPages::rowSizeOf(int unit) const
{
    for (const Batch &batch : m_batches)
        if (unit >= batch.first && unit < batch.end())
            return batch.sizes[size_t(unit - batch.first)];
    return {};
}

qreal ReportPages::paintRows(QPainter &painter, int first, int last, qreal y) const
{
    // Each row stands below the one before it as in one document of the
    // page's rows: the larger of the two margins between them.
    const RowSize *before = nullptr;
    for (const Batch &batch : m_batches) {
        for (int r = std::max(first, batch.first); r <= last && r < batch.end(); ++r) {
            const size_t at = size_t(r - batch.first);
            const RowSize &size = batch.sizes[at];
            if (before)
                y += std::max(before->edges.bottom, size.edges.top);
            if (const QTextDocument *alone = batch.alone[at].get())
                drawSlice(painter, alone, y, 0, alone->size().height());
            else
                drawSlice(painter, batch.rows.get(), y, batch.tops[at], batch.tops[at + 1] - batch.tops[at]);
            y += size.height;
            before = &size;
        }
    }
    return y;
}

void ReportPages::setUpDocument(QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    keepLettersApart(font);
    document.setDefaultFont(font);
}

std::unique_ptr<QTextDocument> ReportPages::laidOut(const QString &html, const QList<QTextOption::Tab> &stops,
                                                    const QSizeF &page)
{
    auto document = std::make_unique<QTextDocument>();
    setUpDocument(*document);
    // The device and the page are set before the text is read, so that the
    // text is laid out once, as it is read, and not again for the page.
    document->documentLayout()->setPaintDevice(layoutDevice());
    if (page.height() > 0)
        document->setPageSize(page);
    else
        document->setTextWidth(page.width());
    setTabs(*document, stops, false);
    document->setHtml(html);
    setTabs(*document, stops, true);
    document->size(); // laid out to its end now (the engine lays a long text out in steps)
    return document;
}

QString ReportPages::keepMarkHtml(const QString &html)
{
    QString marked = html;
    return marked.replace(kKeepMark, QStringLiteral("<a name=\"%1\"></a>").arg(kKeepAnchor));
}

std::unique_ptr<QTextDocument> ReportPages::makeDocument(const QString &body, Kind kind) const
{
    const QString html = m_head + body + m_tail;
    switch (kind) {
    case Kind::Part: {
        const bool keeps = body.contains(kKeepMark);
        auto document = laidOut(keeps ? keepMarkHtml(html) : html, m_tabStops, bodySize());
        if (keeps)
            keepTogether(*document);
        return document;
    }
    case Kind::Row:
        return laidOut(html, m_tabStops, QSizeF(m_width, -1));
    case Kind::TallRow:
        return laidOut(html, m_tabStops, QSizeF(m_width, rowRoom()));
    }
    return nullptr;
}

void ReportPages::keepTogether(QTextDocument &document)
{
    // On a single page nothing is cut.
    if (document.pageCount() < 2)
        return;
    // The first block of what is kept: the one the mark's anchor stands in.
    QTextBlock first;
    for (QTextBlock block = document.begin(); block.isValid() && !first.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(kKeepAnchor)) {
                first = block;
                break;
            }
        }
    }
    if (!first.isValid())
        return;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    const qreal page = document.pageSize().height();
    const qreal top = layout->blockBoundingRect(first).top();
    qreal bottom = top;
    for (QTextBlock block = first; block.isValid(); block = block.next())
        if (block.length() > 1)
            bottom = std::max(bottom, layout->blockBoundingRect(block).bottom());
    // Within one page already, or more than a page holds.
    if (int(top / page) == int((bottom - 1) / page) || bottom - top > page)
        return;
    // It begins the next page: a table whole, or the paragraph.
    QTextFrame *frame = QTextCursor(first).currentFrame();
    while (frame && frame->parentFrame() && frame->parentFrame() != document.rootFrame())
        frame = frame->parentFrame();
    if (frame && frame != document.rootFrame()) {
        QTextFrameFormat format = frame->frameFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        frame->setFrameFormat(format);
        return;
    }
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(first).mergeBlockFormat(format);
}

QString ReportPages::continuedLabel(int page) const
{
    const Page &p = m_pages[size_t(page)];
    if (p.kind != Kind::Part || p.slice == 0)
        return {};
    const auto named = std::lower_bound(m_continued.cbegin(), m_continued.cend(), p.unit,
                                        [](const auto &c, int unit) { return c.first < unit; });
    if (named == m_continued.cend() || named->first != p.unit || named->second.isEmpty())
        return {};
    return named->second + QStringLiteral(" (continued)");
}

void ReportPages::paintHeader(QPainter &painter, int page) const
{
    painter.save();
    painter.setPen(Qt::black);
    const QFont small = headerFont(8, false);
    const qreal line = QFontMetricsF(small, layoutDevice()).height();
    painter.setFont(small);
    painter.drawText(QRectF(0, 0, m_width, line), Qt::AlignLeft | Qt::AlignVCenter, m_header.bank);
    painter.drawText(QRectF(0, 0, m_width, line), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Date : ") + m_header.date);
    painter.setFont(headerFont(10, true));
    painter.drawText(QRectF(0, line + kGap, m_width, m_titleHeight), Qt::AlignHCenter | Qt::TextWordWrap,
                     m_header.title);
    const qreal ruleAt = line + m_titleHeight + kGap + kRule / 2;
    painter.setPen(QPen(Qt::black, kRule));
    painter.drawLine(QPointF(0, ruleAt), QPointF(m_width, ruleAt));

    const qreal footAt = m_height - m_footerHeight + kRule / 2;
    painter.drawLine(QPointF(0, footAt), QPointF(m_width, footAt));
    painter.setFont(small);
    // Until every page is laid out the count is not known.
    const QString of = m_complete ? QString::number(m_pages.size()) : QStringLiteral("\u2026");
    painter.drawText(QRectF(0, m_height - line, m_width, line), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(of));
    // A page that goes on with a part names the part, such as the return
    // whose number its first page shows.
    if (const QString named = continuedLabel(page); !named.isEmpty()) {
        const qreal room = m_width * 0.35;
        painter.drawText(QRectF(0, m_height - line, room, line), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(small, layoutDevice()).elidedText(named, Qt::ElideRight, room));
    }
    painter.restore();
}

void ReportPages::drawSlice(QPainter &painter, const QTextDocument *document, qreal top, qreal offset,
                            qreal height) const
{
    painter.save();
    painter.translate(0, top);
    painter.setClipRect(QRectF(0, 0, m_width, height), Qt::IntersectClip);
    painter.translate(0, -offset);
    painter.setPen(Qt::black);
    // The rich-text engine also draws lines the clip cuts off (the line
    // before the slice among them); the page's record keeps only the lines
    // that show.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, offset, m_width, height);
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

void ReportPages::paintBody(QPainter &painter, const Page &page, const QTextDocument *document) const
{
    const qreal body = bodySize().height();
    if (page.kind == Kind::Part) {
        drawSlice(painter, document, 0, page.slice * body, body);
        return;
    }
    qreal y = 0;
    std::optional<Edges> above;
    if (m_pageHead) {
        const qreal height = m_pageHead->size().height();
        drawSlice(painter, m_pageHead.get(), y, 0, height);
        y += height;
        above = edgesOf(m_pageHead.get());
    }
    if (page.kind == Kind::TallRow) {
        const qreal room = rowRoom();
        y += above ? above->bottom : 0;
        drawSlice(painter, document, y, page.slice * room, room);
        y += room;
        above = edgesOf(document);
    } else if (page.rows > 0) {
        // The page's rows, from the documents they were measured in.
        const int last = page.unit + page.rows - 1;
        const RowSize first = rowSizeOf(page.unit);
        y += above ? std::max(above->bottom, first.edges.top) : 0;
        y = paintRows(painter, page.unit, last, y) + kRowSlack * page.rows;
        above = Edges{first.edges.top, rowSizeOf(last).edges.bottom};
    }
    if (m_pageFoot) {
        y += above ? std::max(above->bottom, edgesOf(m_pageFoot.get()).top) : 0;
        drawSlice(painter, m_pageFoot.get(), y, 0, m_pageFoot->size().height());
    }
}

bool ReportPages::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pagesKnown())
        return false;
    paintHeader(painter, page);
    painter.save();
    painter.translate(0, m_headerHeight);
    bool whole = true;
    if (page < m_store.count()) {
        whole = m_store.replay(painter, page);
        if (!whole) {
            // Never another page's text, nor a page with rows missing.
            painter.setPen(Qt::black);
            painter.setFont(headerFont(10, true));
            painter.drawText(QRectF(QPointF(0, 0), bodySize()), Qt::AlignCenter | Qt::TextWordWrap,
                             unreadableText());
        }
    } else {
        // Laid out for the screen, not yet recorded.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it->page != page)
                continue;
            auto with = std::find_if(it, m_pending.cend(), [](const Pending &p) { return p.document != nullptr; });
            if (with != m_pending.cend())
                paintBody(painter, m_pages[size_t(page)], with->document.get());
            break;
        }
    }
    painter.restore();
    return whole;
}

QString ReportPages::unreadableText()
{
    return QStringLiteral("This page could not be read back from the report's temporary file. "
                          "Close the report and make it again.");
}

QString ReportPages::unreadableError(int page)
{
    return QStringLiteral("Page %1 could not be read back from the report's temporary file. "
                          "Close the report and make it again.")
        .arg(page + 1);
}

ReportPages::Outcome ReportPages::print(QPagedPaintDevice *device, int from, int to, const Progress &progress,
                                        QString *error)
{
    const auto [first, last] = pageRange(from, to);
    // What a printer is given it prints: a page found unreadable halfway
    // would leave the clerk a report with its end missing.
    for (int page = first; page <= last; ++page) {
        if (!m_store.readable(page)) {
            if (error)
                *error = unreadableError(page);
            return Outcome::Failed;
        }
    }
    return paintPages(device, first, last, progress, error);
}

std::pair<int, int> ReportPages::pageRange(int from, int to)
{
    layOutAll();
    const int count = int(m_pages.size());
    return {from > 0 ? std::min(from, count) - 1 : 0, to > 0 ? std::min(to, count) - 1 : count - 1};
}

ReportPages::Outcome ReportPages::paintPages(QPagedPaintDevice *device, int first, int last,
                                             const Progress &progress, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return Outcome::Failed;
    };
    const QString notWritten = QStringLiteral("The pages could not be written.");
    QPainter painter;
    if (!painter.begin(device))
        return failed(notWritten);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scaleX = device->logicalDpiX() / kLayoutDpi;
    const qreal scaleY = device->logicalDpiY() / kLayoutDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device->newPage())
            return failed(notWritten);
        painter.save();
        painter.scale(scaleX, scaleY);
        const bool whole = paintPage(painter, page);
        painter.restore();
        if (!whole)
            return failed(unreadableError(page));
        if (progress && !progress(page - first + 1, last - first + 1)) {
            painter.end();
            return Outcome::Stopped;
        }
    }
    return painter.end() ? Outcome::Done : failed(notWritten);
}

ReportPages::Outcome ReportPages::savePdf(const QString &path, QString *error, const Progress &progress, int from,
                                          int to)
{
    // Written beside the file it replaces, and put in its place when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = whyNotWritten(path, file.errorString());
        return Outcome::Failed;
    }
    const auto [first, last] = pageRange(from, to);
    Outcome outcome = Outcome::Failed;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("ZEVKUL"));
        writer.setTitle(m_header.title);
        writer.setPageLayout(m_page);
        // The file is given up whole should a page fail: no check first.
        outcome = paintPages(&writer, first, last, progress, error);
    }
    if (outcome != Outcome::Done) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) {
        *error = whyNotWritten(path, file.errorString());
        return Outcome::Failed;
    }
    return Outcome::Done;
}

QString ReportPages::whyNotWritten(const QString &path, const QString &reason)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("\"%1\" is a folder, not a file.").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    if (!file.absoluteDir().exists())
        return QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(file.absolutePath()));
    return QStringLiteral("The file cannot be written: %1").arg(reason);
}

QString ReportPages::pageRowsHtml(int first) const
{
    const auto page = std::find_if(m_pages.cbegin(), m_pages.cend(),
                                   [first](const Page &p) { return p.kind == Kind::Row && p.unit == first; });
    QString html;
    for (int r = first; page != m_pages.cend() && r < first + page->rows; ++r)
        html += m_content->unitHtml(r);
    return html;
}

QStringList ReportPages::partsHtml()
{
    layOutAll();
    QStringList all;
    for (const Page &page : m_pages) {
        if (page.slice > 0)
            continue;
        if (page.kind == Kind::Part) {
            all << m_head + m_content->unitHtml(page.unit) + m_tail;
            continue;
        }
        const QString rows = page.kind == Kind::Row ? pageRowsHtml(page.unit) : m_content->unitHtml(page.unit);
        all << m_head + m_content->pageHeadHtml() + rows + m_content->pageFootHtml() + m_tail;
    }
    return all;
}

void ReportPages::setTabs(QTextDocument &document, const QList<QTextOption::Tab> &stops, bool textRead)
{
    if (stops.isEmpty())
        return;
    // Stops at even steps from the left edge are the document's tab width,
    // which every paragraph takes at once; other stops are given to each
    // paragraph in turn.
    bool even = true;
    for (int i = 0; i < stops.size() && even; ++i)
        even = stops[i].type == QTextOption::LeftTab && qAbs(stops[i].position - (i + 1) * stops[0].position) < 0.01;
    if (even) {
        if (textRead)
            return;
        QTextOption option = document.defaultTextOption();
        option.setTabStopDistance(stops[0].position);
        document.setDefaultTextOption(option);
        return;
    }
    if (!textRead)
        return;
    QTextBlockFormat tabs;
    tabs.setTabPositions(stops);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(tabs);
}

QList<QTextOption::Tab> ReportPages::documentTabs(const QList<QTextOption::Tab> &stopsMm)
{
    // The layout takes tab stops in pixels of 1/96 inch.
    QList<QTextOption::Tab> stops;
    for (QTextOption::Tab stop : stopsMm) {
        stop.position = stop.position / 25.4 * 96;
        stops << stop;
    }
    return stops;
}

QSizeF ReportPages::bodySize() const
{
    return QSizeF(m_width, m_height - m_headerHeight - m_footerHeight);
}
