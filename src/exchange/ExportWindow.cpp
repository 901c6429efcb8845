#include "ExportWindow.h"
#include "ui_ExportWindow.h"

#include "ExchangeFileDialog.h"
#include "Prompt.h"
#include "ProformaExchange.h"
#include "ProformaExport.h"
#include "ReturnWindow.h"

#include <QDir>
#include <QRegularExpression>

// What frmExport and frmExportProf2 do differently.
struct ExportWindow::Design
{
    const char *name;
    const char *caption;
    const char *lookupPicture;
    int helpCode;
    // The save dialog's filter, word for word.
    const char *filter;
    const ProformaExchange &(*kind)();
};

const ExportWindow::Design &ExportWindow::designOf(Kind kind)
{
    static const Design designs[] = {
        {"frmExport", "Export Proforma 1 :", "imgPRFM1_ID", 10, "Microsoft XML  (*.xml)|*.xml|All Files (*.*)|*.*",
         &ProformaExchange::proforma1},
        {"frmExportProf2", "Export Proforma 2 :", "imgPRFM2_ID", 11,
         "Microsoft XML (*.xml)|*.xml|All Files (*.*)|*.*", &ProformaExchange::proforma2},
    };
    return designs[kind];
}

namespace {

// The number of a From or To text; nothing when it is not a whole number.
std::optional<qint64> returnNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

} // namespace

ExportWindow::ExportWindow(Kind kind, QWidget *parent)
    : ExchangeWindow(designOf(kind).kind(), parent), m_design(designOf(kind)),
      ui(std::make_unique<Ui::ExportWindow>())
{
    ui->setupUi(this);
    finishForm(m_design.name, m_design.caption, ui->imgHelp, ui->cmdExport);
    ui->imgProformaId->setObjectName(QLatin1String(m_design.lookupPicture));
    ReturnWindow::showLookupPictures({ui->imgProformaId});

    m_fromBox.TextBoxCtl(ui->txtFromProforma);
    m_fromBox.TextType(clsTextBox::Digits);
    m_fromBox.ImageCtl(ui->imgProformaId);
    m_fromBox.HelpCode(m_design.helpCode);
    m_fromBox.isPrimary(true);
    // After the wrapper, so that they see the leave first.
    new ReturnWindow::FocusHandlers(ui->txtFromProforma, {}, [this] { txtFromProforma_LostFocus(); });
    new ReturnWindow::FocusHandlers(ui->txtToProforma, {}, [this] { txtToProforma_LostFocus(); });
}

ExportWindow::~ExportWindow() = default;

void ExportWindow::txtFromProforma_LostFocus()
{
    ui->txtToProforma->setText(ui->txtFromProforma->text());
    proposeFile();
}

void ExportWindow::txtToProforma_LostFocus()
{
    if (ui->txtToProforma->text().isEmpty())
        ui->txtToProforma->setText(ui->txtFromProforma->text());
    proposeFile();
}

void ExportWindow::proposeFile()
{
    ui->txtFileName->setText(
        QDir::toNativeSeparators(kind().defaultPath(ui->txtFromProforma->text(), ui->txtToProforma->text())));
}

void ExportWindow::imgHelp_Click()
{
    const QString chosen = ExchangeFileDialog::chooseFile(
        this, kind().exportFolder(), QLatin1String(m_design.filter),
        kind().defaultFileName(ui->txtFromProforma->text(), ui->txtToProforma->text()));
    if (!chosen.isEmpty())
        ui->txtFileName->setText(QDir::toNativeSeparators(chosen));
}

void ExportWindow::refuse(const QString &message, QWidget *box)
{
    ReturnWindow::tell(message);
    box->setFocus();
}

void ExportWindow::cmdExport_Click()
{
    if (isBusy())
        return;
    // The button takes the focus, as a click gives it: the boxes' leave
    // handlers run first, also when the export is started from the keyboard.
    ui->cmdExport->setFocus(Qt::OtherFocusReason);

    const QString fromText = ui->txtFromProforma->text().trimmed();
    const QString toText = ui->txtToProforma->text().trimmed();
    if (fromText.isEmpty())
        return refuse(QStringLiteral("From-Proforma Id is Mandatory"), ui->txtFromProforma);
    if (toText.isEmpty())
        return refuse(QStringLiteral("To-Proforma Id is Mandatory"), ui->txtToProforma);
    const std::optional<qint64> from = returnNumber(fromText);
    if (!from)
        return refuse(QStringLiteral("From-Proforma Id is not a number"), ui->txtFromProforma);
    const std::optional<qint64> to = returnNumber(toText);
    if (!to)
        return refuse(QStringLiteral("To-Proforma Id is not a number"), ui->txtToProforma);
    if (*from > *to)
        return ReturnWindow::tell(QStringLiteral("From-Proforma ID can not be greater than To-Proforma Id "));
    const QString path = ui->txtFileName->text().trimmed();
    if (path.isEmpty())
        return refuse(QStringLiteral("Enter filename"), ui->txtFileName);

    ProformaExport::Outcome outcome;
    runBusy(QStringLiteral("Exporting returns: %1 of %2"), [&](const ExchangeProgress &progress) {
        outcome = ProformaExport::run(kind(), *from, *to, path, progress);
    });
    switch (outcome.result) {
    case ProformaExport::Result::Written:
        ReturnWindow::tell(QStringLiteral("Export over"));
        break;
    case ProformaExport::Result::NoRows:
        Prompt::showUntitled(QStringLiteral("No records found..."));
        break;
    case ProformaExport::Result::Failed:
        if (outcome.error.isError())
            outcome.error.report();
        else
            Prompt::show(outcome.reason + QStringLiteral("\nNothing was exported."), QString(),
                         Prompt::Icon::Critical);
        break;
    }
}
