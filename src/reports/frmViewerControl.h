#pragma once

#include <QPrinter>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPushButton;
class QToolBar;
class Report;

// The report viewer: one top-level window for the whole program, opened
// maximised with the caption "Report", in which every report made from any
// report window replaces the one before. Its viewer, CRViewer91, fills the
// window: pages to leaf through, zoom (the page's width fills the view when
// a report is shown), print, and save as PDF. The picture button
// cmdPrintPreview over its top left corner opens the printer set-up of the
// report shown. Closing the window unloads it; the next report opens it
// again.
class frmViewerControl : public QWidget
{
    Q_OBJECT

public:
    ~frmViewerControl() override;

    // The viewer while it is loaded; nullptr when it is not.
    static frmViewerControl *current();
    // The viewer, loaded when it is not.
    static frmViewerControl *instance();
    // Shows a filled report: the viewer's caption becomes the report's
    // title, the report replaces the one shown, and the window is shown.
    static void Show(const std::shared_ptr<Report> &report);

    // The report shown, and the setting of another.
    std::shared_ptr<Report> CRReport() const { return m_report; }
    void setCRReport(const std::shared_ptr<Report> &report);

    QPrintPreviewWidget *preview() const { return m_preview; }
    QPrinter *printer() { return &m_printer; }
    // The page shown (from 1) and the number of pages.
    int currentPage() const;
    int pageCount() const;

    // The viewer's commands, as its buttons give them.
    void cmdPrintPreview_Click();
    void PrintReport();
    void SaveAsPdf();
    void GoToPage(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    frmViewerControl();
    void buildViewer();
    void refreshPageBox();

    std::shared_ptr<Report> m_report;
    QPrinter m_printer{QPrinter::HighResolution};
    QWidget *m_viewer = nullptr; // CRViewer91
    QToolBar *m_bar = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QPushButton *m_setup = nullptr; // cmdPrintPreview
};
