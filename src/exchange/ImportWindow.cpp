#include "ImportWindow.h"
#include "ui_ImportWindow.h"

#include "ExchangeFileDialog.h"
#include "Prompt.h"
#include "ProformaExchange.h"
#include "ProformaImport.h"
#include "ReturnWindow.h"

#include <QDir>
#include <QFileInfo>

// What frmImport_1 and frmImport_2 do differently.
struct ImportWindow::Design
{
    const char *name;
    const char *caption;
    const ProformaExchange &(*kind)();
};

const ImportWindow::Design &ImportWindow::designOf(Kind kind)
{
    static const Design designs[] = {
        {"frmImport_1", "Import Proforma 1 :", &ProformaExchange::proforma1},
        {"frmImport_2", "Import Proforma 2 :", &ProformaExchange::proforma2},
    };
    return designs[kind];
}

namespace {
// The file dialog's filter, word for word; the same for both kinds.
const QString kFilter = QStringLiteral("Microsoft XML (*.xml)|*.xml|All Files (*.*)|*.*");
} // namespace

ImportWindow::ImportWindow(Kind kind, QWidget *parent)
    : ExchangeWindow(designOf(kind).kind(), parent), ui(std::make_unique<Ui::ImportWindow>())
{
    ui->setupUi(this);
    finishForm(designOf(kind).name, designOf(kind).caption, ui->imgHelp, ui->cmdExport);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::imgHelp_Click()
{
    const QString chosen = ExchangeFileDialog::chooseFile(this, kind().exportFolder(), kFilter, QString());
    if (!chosen.isEmpty())
        ui->txtFileName->setText(QDir::toNativeSeparators(chosen));
}

void ImportWindow::cmdExport_Click()
{
    if (isBusy())
        return;
    // The path as typed, blanks and all.
    const QString path = ui->txtFileName->text();
    if (path.isEmpty()) {
        ReturnWindow::tell(QStringLiteral("Enter filename"));
        ui->txtFileName->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        Prompt::show(QStringLiteral("File not found...."), QStringLiteral("Import File Error."),
                     Prompt::Icon::Warning);
        return;
    }

    ProformaImport::Outcome outcome;
    runBusy(
        QStringLiteral("Importing returns: %1 of %2"),
        [&](const ExchangeProgress &progress) { outcome = ProformaImport::run(kind(), path, progress); }, true);
    switch (outcome.result) {
    case ProformaImport::Result::Imported:
        ReturnWindow::tell(QStringLiteral("Proforma from %1 to %2 Imported.").arg(outcome.first).arg(outcome.last));
        break;
    case ProformaImport::Result::InvalidFile:
        // What is wrong stands under the message, for the clerk to act on.
        qWarning("Import of %s refused: %s", qPrintable(path), qPrintable(outcome.detail));
        Prompt::showUntitled(outcome.detail.isEmpty() ? QStringLiteral("Invalid File")
                                                      : QStringLiteral("Invalid File\n\n") + outcome.detail);
        break;
    case ProformaImport::Result::Cancelled:
        ReturnWindow::tell(QStringLiteral("Import cancelled: no return was stored."));
        break;
    case ProformaImport::Result::DatabaseFailed:
        outcome.error.report();
        break;
    case ProformaImport::Result::NumberingFailed:
        // The record that numbers the returns has told why.
        break;
    }
}
