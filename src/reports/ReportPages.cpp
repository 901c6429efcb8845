#include "ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

namespace {

constexpr qreal kLayoutDpi = ReportPages::kLayoutDpi;
// How much laid-out text is kept for painting (characters); about 20 bytes
// each once laid out.
constexpr qint64 kKeptCharacters = 12'000'000;

qreal fromMm(qreal mm) { return mm / 25.4 * kLayoutDpi; }
qreal fromPoints(qreal pt) { return pt / 72.0 * kLayoutDpi; }

// The device every part is laid out for.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return image;
    }();
    return &device;
}

// Text without ligatures: a printed "fl" or "ff" stays two letters, so that
// the text copied or searched in a PDF reads as it was written. (The shaping
// leaves letters apart once any spacing is set.)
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

const qreal kRule = fromPoints(0.5);
const qreal kGap = fromPoints(4);

} // namespace

ReportPages::ReportPages(QString head, QStringList parts, QString tail, const QPageLayout &page,
                         QList<QTextOption::Tab> tabStopsMm, Header header)
    : m_head(std::move(head)), m_tail(std::move(tail)), m_tabStops(documentTabs(tabStopsMm)),
      m_header(std::move(header)), m_page(page)
{
    m_parts.reserve(parts.size());
    for (QString &html : parts) {
        Part part;
        part.html = std::move(html);
        m_parts.push_back(std::move(part));
    }
    layOut();
}

ReportPages::~ReportPages() = default;

void ReportPages::setPageLayout(const QPageLayout &page)
{
    m_page = page;
    layOut();
}

void ReportPages::layOut()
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

    m_scratch.reset();
    m_scratchPart = -1;
    qint64 kept = 0;
    m_pageCount = 0;
    for (Part &part : m_parts) {
        std::unique_ptr<QTextDocument> document = makeDocument(part);
        part.firstPage = m_pageCount;
        part.pages = std::max(1, document->pageCount());
        m_pageCount += part.pages;
        kept += document->characterCount();
        part.kept = kept <= kKeptCharacters ? std::move(document) : nullptr;
    }
}

std::unique_ptr<QTextDocument> ReportPages::makeDocument(const Part &part) const
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setUseDesignMetrics(true);
    document->setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    keepLettersApart(font);
    document->setDefaultFont(font);
    // The text is read before the document has a layout, so that it is laid
    // out once, not again after every piece read.
    document->setHtml(m_head + part.html + m_tail);
    if (!m_tabStops.isEmpty()) {
        QTextBlockFormat tabs;
        tabs.setTabPositions(m_tabStops);
        QTextCursor all(document.get());
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(tabs);
    }
    document->documentLayout()->setPaintDevice(layoutDevice());
    document->setPageSize(bodySize());
    return document;
}

const QTextDocument *ReportPages::documentOf(int part) const
{
    const Part &p = m_parts.at(size_t(part));
    if (p.kept)
        return p.kept.get();
    if (m_scratchPart != part) {
        m_scratch = makeDocument(p);
        m_scratchPart = part;
    }
    return m_scratch.get();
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
    painter.drawText(QRectF(0, m_height - line, m_width, line), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_pageCount));
    painter.restore();
}

void ReportPages::paintPage(QPainter &painter, int page) const
{
    paintHeader(painter, page);
    const auto part = std::upper_bound(m_parts.cbegin(), m_parts.cend(), page,
                                       [](int p, const Part &candidate) { return p < candidate.firstPage; })
                      - 1;
    const int index = int(part - m_parts.cbegin());
    const QTextDocument *document = documentOf(index);
    const qreal bodyHeight = document->pageSize().height();
    const qreal offset = (page - part->firstPage) * bodyHeight;

    painter.save();
    painter.translate(0, m_headerHeight);
    painter.setClipRect(QRectF(0, 0, m_width, bodyHeight));
    painter.translate(0, -offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, offset, m_width, bodyHeight);
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

bool ReportPages::print(QPagedPaintDevice *device, int from, int to) const
{
    if (m_pageCount == 0)
        return false;
    const int first = from > 0 ? std::min(from, m_pageCount) - 1 : 0;
    const int last = to > 0 ? std::min(to, m_pageCount) - 1 : m_pageCount - 1;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scaleX = device->logicalDpiX() / kLayoutDpi;
    const qreal scaleY = device->logicalDpiY() / kLayoutDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device->newPage())
            return false;
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool ReportPages::writePdf(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("ZEVKUL"));
        writer.setTitle(m_header.title);
        writer.setPageLayout(m_page);
        if (!print(&writer)) {
            file.cancelWriting();
            *error = QStringLiteral("The pages could not be written.");
            return false;
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QStringList ReportPages::partsHtml() const
{
    QStringList all;
    for (const Part &part : m_parts)
        all << m_head + part.html + m_tail;
    return all;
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
