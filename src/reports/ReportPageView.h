#pragma once

#include <QAbstractScrollArea>

class ReportPages;

// The pages of a report as the viewer shows them: one under the other on a
// grey ground, the page's width filling the view at first. Only the pages in
// view are painted, from the pages laid out so far; the view grows as more
// are laid out.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Zoom { FitWidth, FitPage, Factor };

    explicit ReportPageView(QWidget *parent = nullptr);

    // The pages shown (nullptr: none), from the top of the first.
    void setPages(ReportPages *pages);
    ReportPages *pages() const { return m_pages; }
    // More pages are known, or all of them: the view takes them in.
    void pagesChanged();

    // The page at the top of the view, from 1; 0 without pages.
    int currentPage() const;
    // Brings the top of a known page (from 1) to the top of the view.
    void setCurrentPage(int page);

    Zoom zoomMode() const { return m_zoom; }
    // Screen pixels per millimetre of paper.
    qreal pixelsPerMm() const;
    void fitToWidth();
    void fitInView();
    void zoomIn();
    void zoomOut();

    // Where a page stands in the view's viewport (0-based page).
    QRect pageRect(int page) const;
    // The pages painted since the pages were set.
    int pagesPainted() const { return m_painted; }

signals:
    void currentPageChanged(int page);
    // A page (0-based) was painted on the screen.
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSize() const; // a page in pixels at the zoom
    int pageStep() const;    // from the top of one page to the next's
    int knownPages() const;
    void setZoom(Zoom zoom, qreal factor);
    void updateRange();

    ReportPages *m_pages = nullptr;
    Zoom m_zoom = Zoom::FitWidth;
    qreal m_factor = 1;
    int m_painted = 0;
    int m_current = 0;
    bool m_complete = false; // every page known when last painted
};
