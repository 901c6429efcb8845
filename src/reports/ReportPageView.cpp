#include "ReportPageView.h"

#include "ReportPages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// Grey ground around the pages and between them, in pixels.
constexpr int kGap = 12;
constexpr qreal kZoomStep = 1.25;

} // namespace

ReportPageView::ReportPageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

void ReportPageView::setPages(ReportPages *pages)
{
    m_pages = pages;
    m_painted = 0;
    m_complete = pages && pages->isComplete();
    m_current = knownPages() > 0 ? 1 : 0;
    updateRange();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(m_current);
}

int ReportPageView::knownPages() const { return m_pages ? m_pages->pagesKnown() : 0; }

void ReportPageView::pagesChanged()
{
    const int before = verticalScrollBar()->value();
    updateRange();
    verticalScrollBar()->setValue(before);
    if (m_current == 0 && knownPages() > 0) {
        m_current = 1;
        emit currentPageChanged(m_current);
    }
    // Painted again when a page came into view, or the count of every page
    // shown at the foot became known.
    const bool complete = m_pages && m_pages->isComplete();
    const int shown = knownPages() > 0 ? pageRect(knownPages() - 1).bottom() : 0;
    if (complete != m_complete || shown < viewport()->height() + pageStep())
        viewport()->update();
    m_complete = complete;
}

qreal ReportPageView::pixelsPerMm() const
{
    if (!m_pages)
        return 1;
    const QSizeF paper = m_pages->pageLayout().fullRect(QPageLayout::Millimeter).size();
    const qreal width = (viewport()->width() - 2 * kGap) / paper.width();
    switch (m_zoom) {
    case Zoom::FitWidth:
        return std::max<qreal>(width, 0.5);
    case Zoom::FitPage:
        return std::max<qreal>(std::min(width, (viewport()->height() - 2 * kGap) / paper.height()), 0.5);
    case Zoom::Factor:
        break;
    }
    return m_factor * logicalDpiX() / 25.4;
}

QSizeF ReportPageView::pageSize() const
{
    if (!m_pages)
        return {};
    return m_pages->pageLayout().fullRect(QPageLayout::Millimeter).size() * pixelsPerMm();
}

int ReportPageView::pageStep() const { return int(std::ceil(pageSize().height())) + kGap; }

QRect ReportPageView::pageRect(int page) const
{
    const QSizeF size = pageSize();
    const int width = int(std::ceil(size.width()));
    const int left = std::max(kGap, (viewport()->width() - width) / 2) - horizontalScrollBar()->value();
    const int top = kGap + page * pageStep() - verticalScrollBar()->value();
    return QRect(left, top, width, int(std::ceil(size.height())));
}

void ReportPageView::updateRange()
{
    const QSizeF size = pageSize();
    const int pages = knownPages();
    const int height = pages == 0 ? 0 : kGap + pages * pageStep();
    const int width = int(std::ceil(size.width())) + 2 * kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

int ReportPageView::currentPage() const { return m_current; }

void ReportPageView::setCurrentPage(int page)
{
    const int pages = knownPages();
    if (pages == 0)
        return;
    page = std::clamp(page, 1, pages);
    m_current = page;
    verticalScrollBar()->setValue((page - 1) * pageStep());
    // Scrolled as far as it goes, the view may not bring the page to its top.
    m_current = page;
    emit currentPageChanged(m_current);
}

void ReportPageView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    const int pages = knownPages();
    if (pages == 0)
        return;
    const QScrollBar *bar = verticalScrollBar();
    // At the end of the pages the last one is the page looked at.
    const int page = bar->value() >= bar->maximum() && bar->maximum() > 0
                         ? pages
                         : std::clamp(bar->value() / pageStep() + 1, 1, pages);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(m_current);
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    // The place in the pages stays where it was, in pages.
    const int step = pageStep();
    const qreal at = step > 0 ? qreal(verticalScrollBar()->value()) / step : 0;
    const int current = m_current;
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    verticalScrollBar()->setValue(qRound(at * pageStep()));
    m_current = current;
}

void ReportPageView::setZoom(Zoom zoom, qreal factor)
{
    const int step = pageStep();
    const qreal at = step > 0 ? qreal(verticalScrollBar()->value()) / step : 0;
    const int current = m_current;
    m_zoom = zoom;
    m_factor = std::clamp<qreal>(factor, 0.1, 8);
    updateRange();
    verticalScrollBar()->setValue(qRound(at * pageStep()));
    m_current = current;
    viewport()->update();
}

void ReportPageView::fitToWidth() { setZoom(Zoom::FitWidth, m_factor); }

void ReportPageView::fitInView() { setZoom(Zoom::FitPage, m_factor); }

void ReportPageView::zoomIn() { setZoom(Zoom::Factor, pixelsPerMm() * 25.4 / logicalDpiX() * kZoomStep); }

void ReportPageView::zoomOut() { setZoom(Zoom::Factor, pixelsPerMm() * 25.4 / logicalDpiX() / kZoomStep); }

void ReportPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const int pages = knownPages();
    if (pages == 0)
        return;
    const int step = pageStep();
    const int top = verticalScrollBar()->value();
    const int first = std::max(0, (top - kGap) / step);
    const int last = std::min(pages - 1, (top + viewport()->height()) / step);
    const qreal perMm = pixelsPerMm();
    const QPointF margin = m_pages->pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * perMm;
    const qreal scale = perMm * 25.4 / ReportPages::kLayoutDpi;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int page = first; page <= last; ++page) {
        const QRect rect = pageRect(page);
        if (!rect.intersects(event->rect()))
            continue;
        painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.setClipRect(rect);
        painter.translate(QPointF(rect.topLeft()) + margin);
        painter.scale(scale, scale);
        m_pages->paintPage(painter, page);
        painter.restore();
        ++m_painted;
        emit pagePainted(page);
    }
}
