#pragma once

#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class Report;
class ReportPageView;
class ReportProgress;

// The report viewer: one top-level window for the whole program, opened
// maximised with the caption "Report", in which every report made from any
// report window replaces the one before. Its viewer, CRViewer91, fills the
// window: pages to leaf through, zoom (the page's width fills the view when
// a report is shown), print, and save as PDF. The picture button
// cmdPrintPreview over its top left corner opens the printer set-up of the
// report shown. Closing the window unloads it; the next report opens it
// again.
//
// A report shows with its first page laid out; the rest are laid out while
// the clerk reads, the progress and a Cancel in the viewer's bar. Printing
// and saving lay out what is left first.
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
    // title, the report replaces the one shown, and the window is shown at
    // the top of its first page.
    static void Show(const std::shared_ptr<Report> &report);

    // The report shown, and the setting of another.
    std::shared_ptr<Report> CRReport() const { return m_report; }
    void setCRReport(const std::shared_ptr<Report> &report);

    ReportPageView *preview() const { return m_preview; }
    QPrinter *printer();
    // The page shown (from 1) and the number of pages known so far.
    int currentPage() const;
    int pageCount() const;
    // Every page is laid out.
    bool isLaidOut() const;

    // The viewer's commands, as its buttons give them.
    void cmdPrintPreview_Click();
    void PrintReport();
    void SaveAsPdf();
    void GoToPage(int page);
    // Stops laying out the report and closes the viewer.
    void StopLayingOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmViewerControl();
    void buildViewer();
    // The name (without ".pdf") the print and save dialogs propose for the
    // report's file.
    QString proposedFileName() const;
    void addProgress();
    void refreshPageBox();
    void layOutMore();
    void resumeLayingOut();
    // Lays out the pages up to `page` (0: all) under a progress with a
    // Cancel; false when stopped.
    bool layOutUpTo(int page);
    void showProgress();
    // Work under a progress: laying out up to a page, printing, saving. The
    // window is not closed under it; a close asked for meanwhile (such as
    // the program's Exit) stops the work at its next step, as its Cancel
    // would, and the window closes once the outermost work has ended.
    class Work
    {
    public:
        explicit Work(frmViewerControl *viewer);
        ~Work();
        Work(const Work &) = delete;
        Work &operator=(const Work &) = delete;
        // Whether the work goes on after a step whose progress says
        // `goesOn`.
        bool goesOn(bool goesOn) const { return goesOn && !m_viewer->m_closeAsked; }

    private:
        frmViewerControl *m_viewer;
        bool m_outermost;
    };

    std::shared_ptr<Report> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QWidget *m_viewer = nullptr; // CRViewer91
    QToolBar *m_bar = nullptr;
    ReportPageView *m_preview = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QLabel *m_progress = nullptr;
    QAction *m_progressAction = nullptr;
    QAction *m_stop = nullptr;
    QPushButton *m_setup = nullptr; // cmdPrintPreview
    QTimer m_layingOut;
    bool m_busy = false;       // work runs under a progress
    bool m_closeAsked = false; // and a close was asked for meanwhile
};
