#include "frmViewerControl.h"

#include "BusyPointer.h"
#include "Prompt.h"
#include "Report.h"
#include "ReportPages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QPointer<frmViewerControl> &theViewer()
{
    static QPointer<frmViewerControl> viewer;
    return viewer;
}

// Where the set-up button stands over the viewer: 270 x 240 twips at left
// 210, top 45.
const QRect kSetupButton(14, 3, 18, 16);

// A file name for the report's PDF made from its title.
QString suggestedFileName(const QString &title)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 _.-]+"));
    QString name = title;
    name.replace(unsafe, QStringLiteral(" "));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("Report") : name.left(80)) + QStringLiteral(".pdf");
}

} // namespace

frmViewerControl::frmViewerControl()
    : QWidget(nullptr)
{
    BusyPointer busy;
    setObjectName(QStringLiteral("frmViewerControl"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report"));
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

    m_preview = new QPrintPreviewWidget(&m_printer, m_viewer);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_report && m_report->Pages())
            m_report->Pages()->print(printer);
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &frmViewerControl::refreshPageBox);

    struct Command {
        const char *name;
        const char *text;
        QStyle::StandardPixmap picture;
        QKeySequence keys;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"actFirstPage", "First", QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home),
         [this] { GoToPage(1); }},
        {"actPreviousPage", "Previous", QStyle::SP_MediaSeekBackward, QKeySequence(Qt::CTRL | Qt::Key_PageUp),
         [this] { GoToPage(currentPage() - 1); }},
        {nullptr, nullptr, QStyle::SP_CustomBase, {}, {}},
        {"actNextPage", "Next", QStyle::SP_MediaSeekForward, QKeySequence(Qt::CTRL | Qt::Key_PageDown),
         [this] { GoToPage(currentPage() + 1); }},
        {"actLastPage", "Last", QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End),
         [this] { GoToPage(pageCount()); }},
        {"actZoomIn", "Zoom In", QStyle::SP_CustomBase, QKeySequence::ZoomIn, [this] { m_preview->zoomIn(); }},
        {"actZoomOut", "Zoom Out", QStyle::SP_CustomBase, QKeySequence::ZoomOut, [this] { m_preview->zoomOut(); }},
        {"actFitWidth", "Fit Width", QStyle::SP_CustomBase, {}, [this] { m_preview->fitToWidth(); }},
        {"actFitPage", "Whole Page", QStyle::SP_CustomBase, {}, [this] { m_preview->fitInView(); }},
        {"actPrint", "Print...", QStyle::SP_CustomBase, QKeySequence::Print, [this] { PrintReport(); }},
        {"actSavePdf", "Save as PDF...", QStyle::SP_DialogSaveButton, QKeySequence::Save, [this] { SaveAsPdf(); }},
    };
    for (const Command &c : commands) {
        if (!c.name) {
            // The page box between the backward and forward buttons.
            m_pageBox = new QLineEdit(m_bar);
            m_pageBox->setObjectName(QStringLiteral("txtPage"));
            m_pageBox->setAlignment(Qt::AlignRight);
            m_pageBox->setFixedWidth(56);
            m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
            connect(m_pageBox, &QLineEdit::returnPressed, this, [this] { GoToPage(m_pageBox->text().toInt()); });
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
        if (!c.keys.isEmpty()) {
            action->setShortcut(c.keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, c.run);
        m_bar->addAction(action);
        addAction(action);
        if (qstrcmp(c.name, "actLastPage") == 0 || qstrcmp(c.name, "actFitPage") == 0)
            m_bar->addSeparator();
    }
    layout->addWidget(m_bar);
    layout->addWidget(m_preview, 1);

    m_setup = new QPushButton(this);
    m_setup->setObjectName(QStringLiteral("cmdPrintPreview"));
    m_setup->setToolTip(QStringLiteral("Printer Setup"));
    m_setup->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_setup->setIconSize(QSize(12, 12));
    m_setup->setGeometry(kSetupButton);
    m_setup->setFocusPolicy(Qt::TabFocus);
    connect(m_setup, &QPushButton::clicked, this, &frmViewerControl::cmdPrintPreview_Click);
    m_setup->raise();
    refreshPageBox();
}

void frmViewerControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(rect());
    m_setup->raise();
}

void frmViewerControl::setCRReport(const std::shared_ptr<Report> &report)
{
    m_report = report;
    if (m_report && m_report->Pages())
        m_printer.setPageLayout(m_report->Pages()->pageLayout());
    m_preview->updatePreview();
    m_preview->fitToWidth();
    m_preview->setCurrentPage(1);
    refreshPageBox();
}

int frmViewerControl::currentPage() const { return m_preview->currentPage(); }

int frmViewerControl::pageCount() const { return m_preview->pageCount(); }

void frmViewerControl::GoToPage(int page)
{
    if (pageCount() > 0)
        m_preview->setCurrentPage(std::clamp(page, 1, pageCount()));
    refreshPageBox();
}

void frmViewerControl::refreshPageBox()
{
    m_pageBox->setText(pageCount() > 0 ? QString::number(currentPage()) : QString());
    m_pageTotal->setText(QStringLiteral(" of %1 ").arg(pageCount()));
}

void frmViewerControl::cmdPrintPreview_Click()
{
    if (!m_report || !m_report->Pages())
        return;
    QPageSetupDialog setup(&m_printer, this);
    if (Prompt::execModal(&setup) != QDialog::Accepted)
        return;
    BusyPointer busy;
    m_report->Pages()->setPageLayout(m_printer.pageLayout());
    m_preview->updatePreview();
    refreshPageBox();
}

void frmViewerControl::PrintReport()
{
    if (!m_report || !m_report->Pages())
        return;
    ReportPages *pages = m_report->Pages();
    m_printer.setPageLayout(pages->pageLayout());
    m_printer.setDocName(m_report->ReportTitle());
    QPrintDialog dialog(&m_printer, this);
    dialog.setMinMax(1, pages->pageCount());
    if (Prompt::execModal(&dialog) != QDialog::Accepted)
        return;
    BusyPointer busy;
    const bool range = m_printer.printRange() == QPrinter::PageRange;
    if (!pages->print(&m_printer, range ? m_printer.fromPage() : 0, range ? m_printer.toPage() : 0))
        Prompt::show(QStringLiteral("The report could not be printed."), QString(), Prompt::Icon::Critical);
}

void frmViewerControl::SaveAsPdf()
{
    if (!m_report || !m_report->Pages())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dialog(this, QStringLiteral("Save Report as PDF"),
                       QDir(folder).filePath(suggestedFileName(m_report->ReportTitle())),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (Prompt::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    BusyPointer busy;
    QString error;
    if (!m_report->Pages()->writePdf(path, &error))
        Prompt::show(QStringLiteral("The report could not be saved as \"%1\".\n%2").arg(QDir::toNativeSeparators(path), error),
                     QString(), Prompt::Icon::Critical);
}
