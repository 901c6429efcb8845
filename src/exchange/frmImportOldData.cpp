#include "frmImportOldData.h"
#include "ui_frmImportOldData.h"

#include "ChildWindow.h"
#include "DuplicateCentres.h"
#include "EscapeKey.h"
#include "OldDataMigration.h"
#include "Prompt.h"
#include "modNew.h"
#include "BusyPointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>

namespace {

// The boxes of the steps, Check1 to Check12 (Check11 picks the branch update).
constexpr int kBoxes = 12;

// While a run goes on, the clerk's keys and clicks reach no other window: a
// step holds its transaction open while the progress line is painted, and a
// save made elsewhere meanwhile would join it and be undone with a step that
// fails. Such input is dropped; the run's own window refuses to close and to
// start again by itself.
class OtherWindowsWait : public QObject
{
public:
    explicit OtherWindowsWait(QObject *window) : m_window(window) { qApp->installEventFilter(this); }
    ~OtherWindowsWait() override { qApp->removeEventFilter(this); }
    OtherWindowsWait(const OtherWindowsWait &) = delete;
    OtherWindowsWait &operator=(const OtherWindowsWait &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // A message the run shows (a record telling why it failed) is
            // answered as usual: while it is up, only it takes input anyway.
            if (QApplication::activeModalWidget())
                return false;
            // The window system's windows hand the event on to the widget
            // it is for, which is judged then.
            return !watched->isWindowType() && !within(watched);
        default:
            return false;
        }
    }

private:
    bool within(const QObject *o) const
    {
        for (; o; o = o->parent())
            if (o == m_window)
                return true;
        return false;
    }

    QObject *m_window;
};

} // namespace

frmImportOldData::frmImportOldData(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmImportOldData>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(0xFB, 0xF5, 0xE1));
    setPalette(ground);
    setAutoFillBackground(true);
    // Kept for the branch update and the duplicate listing; never shown.
    ui->Check11->hide();
    ui->txtTable->hide();
    ui->cmdStart->hide();

    EscapeKey::closes(this);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmImportOldData::cmdImport_Click);
    connect(ui->cmdStart, &QPushButton::clicked, this, &frmImportOldData::cmdStart_Click);
}

frmImportOldData::~frmImportOldData() = default;

void frmImportOldData::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ChildWindow::placeOnFirstShow(this, m_placed);
}

void frmImportOldData::closeEvent(QCloseEvent *event)
{
    // A run is never cut short: its step would be undone halfway.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmImportOldData::setRunning(bool running)
{
    m_running = running;
    ui->cmdImport->setEnabled(!running);
    for (int i = 1; i <= kBoxes; ++i)
        if (auto *box = findChild<QCheckBox *>(QStringLiteral("Check%1").arg(i)))
            box->setEnabled(!running);
}

void frmImportOldData::cmdImport_Click()
{
    if (m_running)
        return;
    QSet<int> ticked;
    for (int i = 1; i <= kBoxes; ++i)
        if (auto *box = findChild<QCheckBox *>(QStringLiteral("Check%1").arg(i)); box && box->isChecked())
            ticked.insert(i);

    setRunning(true);
    // The window may go with the main window while events are processed.
    QPointer<frmImportOldData> self = this;
    QPointer<QLabel> progress = ui->Label1;
    OldDataMigration::Report report;
    {
        BusyPointer busy;
        const OtherWindowsWait others(this);
        report = OldDataMigration::run(
            ticked,
            [progress](const QString &text) {
                if (!progress)
                    return;
                progress->setText(text);
                // The line is painted and the rest of the program stays usable.
                QCoreApplication::processEvents();
            },
            ui->txtTable->text());
    }
    if (!self)
        return;
    setRunning(false);
    // "Enter Table Name" stands alone, as the window always said it.
    const bool noTable = report.branchUpdate && report.branchUpdate->refusal == QLatin1String("Enter Table Name");
    Prompt::show(report.message(), QString(),
                 noTable       ? Prompt::Icon::None
                 : report.ok() ? Prompt::Icon::Information
                               : Prompt::Icon::Critical);
}

void frmImportOldData::cmdStart_Click()
{
    if (m_running)
        return;
    DuplicateCentres::Result result;
    {
        BusyPointer busy;
        result = DuplicateCentres::list(modNew::ProgramFolder());
    }
    // "Process Over" only when the listing was written, with the cells it
    // had to leave empty.
    if (result.written)
        Prompt::show(result.emptyCells.isEmpty() ? QStringLiteral("Process Over")
                                                 : QStringLiteral("Process Over\n\n") + result.emptyCells,
                     QString(), Prompt::Icon::None);
    else
        Prompt::show(QStringLiteral("The listing was not written:\n") + result.failure, QString(),
                     Prompt::Icon::Critical);
}
