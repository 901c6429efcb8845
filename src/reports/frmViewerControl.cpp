#include "frmViewerControl.h"

#include "BusyPointer.h"
#include "Prompt.h"
#include "Report.h"
#include "ReportPageView.h"
#include "ReportFileName.h"
#include "ReportPages.h"
#include "ReportProgress.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPointer<frmViewerControl> &theViewer()
{
    static QPointer<frmViewerControl> viewer;
    return viewer;
}

// Where the set-up button stands over the viewer: 270 x 240 twips at left
// 210, top 45.
const QRect kSetupButton(14, 3, 18, 16);

// How long one step of laying out in the background runs before the
// program takes input and repaints again.
constexpr int kStepMs = 40;
// When the laying out starts at the latest after a report is shown.
constexpr int kStartAfterMs = 250;

const QString kLayingOut = QStringLiteral("Laying out the report: %1 of %2 rows");

// Tells the clerk that the report could not be written to `path`, and why.
void tellNotWritten(const QString &path, const QString &why)
{
    Prompt::show(QStringLiteral("The report could not be saved as \"%1\".\n%2").arg(QDir::toNativeSeparators(path), why),
                 QString(), Prompt::Icon::Critical);
}

} // namespace

frmViewerControl::frmViewerControl()
    : QWidget(nullptr)
{
    BusyPointer busy;
    setObjectName(QStringLiteral("frmViewerControl"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report"));
    m_layingOut.setInterval(0);
    connect(&m_layingOut, &QTimer::timeout, this, &frmViewerControl::layOutMore);
    buildViewer();
}

frmViewerControl::~frmViewerControl() = default;

frmViewerControl *frmViewerControl::current() { return theViewer(); }

frmViewerControl *frmViewerControl::instance()
{
    if (!theViewer())
        theViewer() = new frmViewerControl;
    return theViewer();
}

void frmViewerControl::Show(const std::shared_ptr<Report> &report)
{
    frmViewerControl *viewer = instance();
    viewer->setWindowTitle(report->ReportTitle());
    viewer->setCRReport(report);
    if (!viewer->isVisible()) {
        viewer->showMaximized();
    } else {
        viewer->raise();
        viewer->activateWindow();
    }
}

void frmViewerControl::buildViewer()
{
    m_viewer = new QWidget(this);
    m_viewer->setObjectName(QStringLiteral("CRViewer91"));
    auto *layout = new QVBoxLayout(m_viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QToolBar(m_viewer);
    m_bar->setObjectName(QStringLiteral("viewerBar"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Room for the set-up button that stands over the viewer's corner.
    auto *corner = new QWidget(m_bar);
    corner->setFixedWidth(kSetupButton.right() + 6);
    m_bar->addWidget(corner);

    m_preview = new ReportPageView(m_viewer);
    m_preview->setObjectName(QStringLiteral("preview"));
    connect(m_preview, &ReportPageView::currentPageChanged, this, &frmViewerControl::refreshPageBox);
    connect(m_preview, &ReportPageView::pagePainted, this, &frmViewerControl::resumeLayingOut);

    struct Command {
        const char *name;
        const char *text;
        QStyle::StandardPixmap picture;
        QList<QKeySequence> keys; // the first is shown with the button's tip
        std::function<void()> run;
    };
    const Command commands[] = {
        {"actFirstPage", "First", QStyle::SP_MediaSkipBackward, {QKeySequence(Qt::CTRL | Qt::Key_Home)},
         [this] { GoToPage(1); }},
        {"actPreviousPage", "Previous", QStyle::SP_MediaSeekBackward,
         {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         [this] { GoToPage(currentPage() - 1); }},
        {nullptr, nullptr, QStyle::SP_CustomBase, {}, {}},
        {"actNextPage", "Next", QStyle::SP_MediaSeekForward,
         {QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [this] { GoToPage(currentPage() + 1); }},
        {"actLastPage", "Last", QStyle::SP_MediaSkipForward, {QKeySequence(Qt::CTRL | Qt::Key_End)},
         [this] { GoToPage(-1); }},
        {"actZoomIn", "Zoom In", QStyle::SP_CustomBase, QKeySequence::keyBindings(QKeySequence::ZoomIn),
         [this] { m_preview->zoomIn(); }},
        {"actZoomOut", "Zoom Out", QStyle::SP_CustomBase, QKeySequence::keyBindings(QKeySequence::ZoomOut),
         [this] { m_preview->zoomOut(); }},
        {"actFitWidth", "Fit Width", QStyle::SP_CustomBase, {}, [this] { m_preview->fitToWidth(); }},
        {"actFitPage", "Whole Page", QStyle::SP_CustomBase, {}, [this] { m_preview->fitInView(); }},
        {"actPrint", "Print...", QStyle::SP_CustomBase, {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { PrintReport(); }},
        {"actSavePdf", "Save as PDF...", QStyle::SP_DialogSaveButton, {QKeySequence(Qt::CTRL | Qt::Key_S)},
         [this] { SaveAsPdf(); }},
        {"actClose", "Close", QStyle::SP_DialogCloseButton,
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); }},
    };
    for (const Command &c : commands) {
        if (!c.name) {
            // The page box between the backward and forward buttons.
            m_pageBox = new QLineEdit(m_bar);
            m_pageBox->setObjectName(QStringLiteral("txtPage"));
            m_pageBox->setAlignment(Qt::AlignRight);
            m_pageBox->setFixedWidth(56);
            m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
            m_pageBox->setToolTip(QStringLiteral("Page to show"));
            connect(m_pageBox, &QLineEdit::returnPressed, this, [this] {
                GoToPage(m_pageBox->text().toInt());
                m_preview->setFocus();
            });
            m_bar->addWidget(m_pageBox);
            m_pageTotal = new QLabel(m_bar);
            m_pageTotal->setObjectName(QStringLiteral("lblPageCount"));
            m_bar->addWidget(m_pageTotal);
            continue;
        }
        auto *action = new QAction(QString::fromLatin1(c.text), this);
        action->setObjectName(QString::fromLatin1(c.name));
        if (c.picture != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(c.picture));
        QString tip = action->text().remove(QStringLiteral("..."));
        if (!c.keys.isEmpty()) {
            action->setShortcuts(c.keys);
            action->setShortcutContext(Qt::WindowShortcut);
            tip += QStringLiteral(" (%1)").arg(c.keys.first().toString(QKeySequence::NativeText));
        }
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, c.run);
        m_bar->addAction(action);
        addAction(action);
        if (qstrcmp(c.name, "actLastPage") == 0 || qstrcmp(c.name, "actFitPage") == 0
            || qstrcmp(c.name, "actSavePdf") == 0)
            m_bar->addSeparator();
        if (qstrcmp(c.name, "actLastPage") == 0)
            addProgress();
    }

    layout->addWidget(m_bar);
    layout->addWidget(m_preview, 1);
    setFocusProxy(m_preview);

    m_setup = new QPushButton(this);
    m_setup->setObjectName(QStringLiteral("cmdPrintPreview"));
    m_setup->setToolTip(QStringLiteral("Printer Setup"));
    m_setup->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_setup->setIconSize(QSize(12, 12));
    m_setup->setGeometry(kSetupButton);
    m_setup->setFocusPolicy(Qt::TabFocus);
    connect(m_setup, &QPushButton::clicked, this, &frmViewerControl::cmdPrintPreview_Click);
    m_setup->raise();
    showProgress();
    refreshPageBox();
}

void frmViewerControl::addProgress()
{
    // How far the laying out is, and its Cancel, beside the page count.
    m_progress = new QLabel(m_bar);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    m_progress->setContentsMargins(4, 0, 4, 0);
    m_progressAction = m_bar->addWidget(m_progress);
    m_stop = new QAction(QStringLiteral("Cancel"), this);
    m_stop->setObjectName(QStringLiteral("actStopLayingOut"));
    m_stop->setToolTip(QStringLiteral("Stop making the report and close it"));
    connect(m_stop, &QAction::triggered, this, &frmViewerControl::StopLayingOut);
    m_bar->addAction(m_stop);
}

void frmViewerControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(rect());
    m_setup->raise();
}

void frmViewerControl::closeEvent(QCloseEvent *event)
{
    // Work under a progress holds the window: it stops at its next step and
    // closes the window then.
    if (m_busy) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    m_layingOut.stop();
    QWidget::closeEvent(event);
}

frmViewerControl::Work::Work(frmViewerControl *viewer)
    : m_viewer(viewer), m_outermost(!viewer->m_busy)
{
    m_viewer->m_busy = true;
}

frmViewerControl::Work::~Work()
{
    if (!m_outermost)
        return;
    m_viewer->m_busy = false;
    if (m_viewer->m_closeAsked) {
        m_viewer->m_closeAsked = false;
        // Once the work's own frames are gone.
        QTimer::singleShot(0, m_viewer, &QWidget::close);
    }
}

void frmViewerControl::setCRReport(const std::shared_ptr<Report> &report)
{
    m_layingOut.stop();
    m_report = report;
    ReportPages *pages = m_report ? m_report->Pages() : nullptr;
    if (pages) {
        if (m_printer)
            m_printer->setPageLayout(pages->pageLayout());
        // The first page at once; the others while the clerk reads it.
        pages->layOut(1);
    }
    m_preview->setPages(pages);
    // The rest is laid out once the first page is painted (or soon, should
    // the view not paint).
    if (pages && !pages->isComplete())
        QTimer::singleShot(kStartAfterMs, this, &frmViewerControl::resumeLayingOut);
    showProgress();
    refreshPageBox();
}

void frmViewerControl::resumeLayingOut()
{
    if (!m_layingOut.isActive() && !m_busy && !isLaidOut())
        m_layingOut.start();
}

bool frmViewerControl::isLaidOut() const
{
    return !m_report || !m_report->Pages() || m_report->Pages()->isComplete();
}

void frmViewerControl::layOutMore()
{
    ReportPages *pages = m_report ? m_report->Pages() : nullptr;
    if (!pages || pages->layOut(0, kStepMs))
        m_layingOut.stop();
    m_preview->pagesChanged();
    showProgress();
    refreshPageBox();
}

void frmViewerControl::showProgress()
{
    ReportPages *pages = m_report ? m_report->Pages() : nullptr;
    const bool running = pages && !pages->isComplete();
    if (running) {
        const QLocale locale;
        m_progress->setText(kLayingOut.arg(locale.toString(pages->unitsDone()), locale.toString(pages->unitCount())));
    }
    m_progressAction->setVisible(running);
    m_stop->setVisible(running);
}

void frmViewerControl::StopLayingOut()
{
    m_layingOut.stop();
    close();
}

QPrinter *frmViewerControl::printer()
{
    // Made when first asked for: finding the printers takes a while.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (m_report && m_report->Pages())
            m_printer->setPageLayout(m_report->Pages()->pageLayout());
    }
    return m_printer.get();
}

int frmViewerControl::currentPage() const { return m_preview->currentPage(); }

int frmViewerControl::pageCount() const
{
    ReportPages *pages = m_report ? m_report->Pages() : nullptr;
    return pages ? pages->pagesKnown() : 0;
}

bool frmViewerControl::layOutUpTo(int page)
{
    ReportPages *pages = m_report ? m_report->Pages() : nullptr;
    if (!pages || pages->isComplete() || (page > 0 && pages->pagesKnown() >= page))
        return true;
    m_layingOut.stop();
    bool stopped = false;
    {
        const Work work(this);
        ReportProgress progress(this);
        while (!pages->layOut(page, kStepMs) && (page <= 0 || pages->pagesKnown() < page)) {
            if (!work.goesOn(progress.report(kLayingOut, pages->unitsDone(), pages->unitCount()))) {
                stopped = true;
                break;
            }
        }
    }
    m_preview->pagesChanged();
    resumeLayingOut();
    showProgress();
    refreshPageBox();
    return !stopped;
}

void frmViewerControl::GoToPage(int page)
{
    // The last page (-1) and a page not yet laid out are laid out first.
    if (page < 0 || page > pageCount()) {
        BusyPointer busy;
        layOutUpTo(page < 0 ? 0 : page);
        if (page < 0)
            page = pageCount();
    }
    if (pageCount() > 0)
        m_preview->setCurrentPage(std::clamp(page, 1, pageCount()));
    refreshPageBox();
}

void frmViewerControl::refreshPageBox()
{
    m_pageBox->setText(pageCount() > 0 ? QString::number(currentPage()) : QString());
    // The count is known when every page is laid out.
    m_pageTotal->setText(isLaidOut() ? QStringLiteral(" of %1 ").arg(pageCount()) : QStringLiteral(" of \u2026 "));
}

void frmViewerControl::cmdPrintPreview_Click()
{
    if (!m_report || !m_report->Pages() || m_busy)
        return;
    QPageSetupDialog setup(printer(), this);
    if (Prompt::execModal(&setup) != QDialog::Accepted)
        return;
    BusyPointer busy;
    // Laid out again from the first page, on the new paper.
    m_report->Pages()->setPageLayout(printer()->pageLayout());
    setCRReport(m_report);
}

QString frmViewerControl::proposedFileName() const
{
    // The report's own name tells its kind and criteria apart; a report
    // given none is named by its title's words.
    const QString name = m_report->FileName();
    if (name.isEmpty())
        return ReportFileName::Make(QString(), {{QString(), m_report->ReportTitle()}});
    return ReportFileName::Make(name);
}

void frmViewerControl::PrintReport()
{
    if (!m_report || !m_report->Pages() || m_busy)
        return;
    const Work work(this);
    if (!layOutUpTo(0))
        return;
    ReportPages *pages = m_report->Pages();
    printer()->setPageLayout(pages->pageLayout());
    // The job's name, which the print dialog also proposes for a PDF file.
    printer()->setDocName(proposedFileName());
    QPrintDialog dialog(printer(), this);
    dialog.setMinMax(1, pages->pagesKnown());
    if (Prompt::execModal(&dialog) != QDialog::Accepted)
        return;
    const bool range = printer()->printRange() == QPrinter::PageRange;
    const int from = range ? printer()->fromPage() : 0;
    const int to = range ? printer()->toPage() : 0;
    // Printed to a PDF file, the file is written as a saved PDF is: whole
    // or not at all, and a name that cannot be written is told why.
    const QString file = printer()->outputFormat() == QPrinter::PdfFormat ? printer()->outputFileName() : QString();
    const QString step = QStringLiteral("Printing page %1 of %2");
    ReportPages::Outcome outcome = ReportPages::Outcome::Failed;
    QString error;
    {
        ReportProgress progress(this);
        auto goesOn = [&](int done, int total) { return work.goesOn(progress.report(step, done, total)); };
        if (!file.isEmpty()) {
            outcome = pages->savePdf(file, &error, goesOn, from, to);
        } else {
            outcome = pages->print(
                printer(), from, to,
                [&](int done, int total) {
                    if (goesOn(done, total))
                        return true;
                    printer()->abort();
                    return false;
                },
                &error);
        }
    }
    if (outcome != ReportPages::Outcome::Failed)
        return;
    if (!file.isEmpty())
        tellNotWritten(file, error);
    else
        Prompt::show(QStringLiteral("The report could not be printed.\n%1").arg(error), QString(),
                     Prompt::Icon::Critical);
}

void frmViewerControl::SaveAsPdf()
{
    if (!m_report || !m_report->Pages() || m_busy)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dialog(this, QStringLiteral("Save Report as PDF"),
                       QDir(folder).filePath(proposedFileName() + QStringLiteral(".pdf")),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (Prompt::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const Work work(this);
    if (!layOutUpTo(0))
        return;
    QString error;
    ReportPages::Outcome outcome = ReportPages::Outcome::Failed;
    {
        ReportProgress progress(this);
        outcome = m_report->Pages()->savePdf(path, &error, [&](int done, int total) {
            return work.goesOn(progress.report(QStringLiteral("Saving page %1 of %2"), done, total));
        });
    }
    if (outcome == ReportPages::Outcome::Failed)
        tellNotWritten(path, error);
}
