#include "ProformaPrintWindow.h"
#include "ui_ProformaPrintWindow.h"

#include "Global.h"
#include "ReportFileName.h"
#include "ReturnWindow.h"
#include "clsProformaPrint.h"

#include <QRegularExpression>

struct ProformaPrintWindow::Family {
    const char *name;
    const char *caption;
    int proforma;
    const char *branchType;
    const char *image;
    int helpCode;
    const char *lookupCondition;
    const char *layoutFile;
    bool publicSector; // hands over the installation's public-sector flag
    const char *fileName; // what the print is, in the name proposed for its file
};

namespace {

const ProformaPrintWindow::Kind kKinds[] = {
    ProformaPrintWindow::Kind::ProformaI, ProformaPrintWindow::Kind::ProformaINAIO,
    ProformaPrintWindow::Kind::ProformaII, ProformaPrintWindow::Kind::ProformaIINAIO};

const QString kEnterId = QStringLiteral("Enter Performa Id");
const QString kNotANumber = QStringLiteral("Performa Id must be a number");
const QString kTitle = QStringLiteral("Date Error");

// A return number as typed: digits, blanks around them allowed.
std::optional<qint64> numberIn(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const auto match = digits.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

} // namespace

const ProformaPrintWindow::Family &ProformaPrintWindow::familyOf(Kind kind)
{
    static const Family kFamilies[] = {
        {"rptProformaI", "Branch/Office Report: Proforma I", 1, "00", "imgPRFM1_ID", 10, "PRFM1_BRNCH_TYPE='00'",
         "rptProforma_I.rpt", true, "Proforma I branches and offices"},
        {"rptProformaINAIO", "NAIO Report: Proforma I", 1, "01", "imgPRFM1_ID", 10, "PRFM1_BRNCH_TYPE='01'",
         "rptProforma_INAIO.rpt", true, "Proforma I NAIOs"},
        {"rptProformaII", "Branch / Office Report: Proforma II", 2, "00", "imgPRFM2_ID", 11,
         "PRFM2_BRNCH_TYPE='00'", "rptProforma_II.rpt", false, "Proforma II branches and offices"},
        {"rptProformaIINAIO", "NAIO Report: Proforma II", 2, "01", "imgPRFM2_ID", 11, "PRFM2_BRNCH_TYPE='01'",
         "rptProforma_IINAIO.rpt", false, "Proforma II NAIOs"},
    };
    return kFamilies[std::find(std::begin(kKinds), std::end(kKinds), kind) - std::begin(kKinds)];
}

ProformaPrintWindow::ProformaPrintWindow(Kind kind, QWidget *parent)
    : ReportWindow(parent), m_family(familyOf(kind)), ui(std::make_unique<Ui::ProformaPrintWindow>())
{
    ui->setupUi(this);
    setObjectName(QLatin1String(m_family.name));
    setWindowTitle(QLatin1String(m_family.caption));
    ui->imgPRFM1_ID->setObjectName(QLatin1String(m_family.image));
    ReturnWindow::showLookupPictures({ui->imgPRFM1_ID});

    m_from.TextBoxCtl(ui->txtFromProforma);
    m_from.TextType(clsTextBox::Digits);
    m_from.ImageCtl(ui->imgPRFM1_ID);
    m_from.HelpCode(m_family.helpCode);
    m_from.HelpArgs(QLatin1String(m_family.branchType));
    m_from.HelpCondition(QLatin1String(m_family.lookupCondition));
    m_from.isPrimary(true);
    m_to.TextBoxCtl(ui->txtToProforma);
    m_to.TextType(clsTextBox::UpperCase);

    connectReportButton(ui->cmdReport);
}

ProformaPrintWindow::~ProformaPrintWindow() = default;

bool ProformaPrintWindow::CheckCriteria()
{
    // Each box in turn: empty (as it stands, blanks count), then not a number.
    for (QLineEdit *box : {ui->txtFromProforma, ui->txtToProforma}) {
        if (box->text().isEmpty()) {
            refuse(kEnterId, kTitle, box);
            return false;
        }
    }
    const auto first = numberIn(ui->txtFromProforma->text());
    const auto last = numberIn(ui->txtToProforma->text());
    if (!first || !last) {
        refuse(kNotANumber, kTitle, first ? ui->txtToProforma : ui->txtFromProforma);
        return false;
    }
    m_first = *first;
    m_last = *last;
    return true;
}

bool ProformaPrintWindow::Prepare(Handoff &handoff)
{
    handoff.layoutFile = QLatin1String(m_family.layoutFile);
    DbError error;
    if (!clsProformaPrint(m_family.proforma, QLatin1String(m_family.branchType))
             .Returns(m_first, m_last, handoff.rows, &error)) {
        tellFailure(QStringLiteral("The returns could not be read."), error.message());
        return false;
    }
    // The range as numbers: 007 prints what 7 prints, and proposes its name.
    handoff.fileName = ReportFileName::Make(
        QLatin1String(m_family.fileName)
        + (m_first == m_last ? QStringLiteral(" return %1").arg(m_first)
                             : QStringLiteral(" returns %1 to %2").arg(m_first).arg(m_last)));
    handoff.parameters << std::pair{QStringLiteral("{?bank}"), gBankType};
    if (m_family.publicSector)
        handoff.parameters << std::pair{QStringLiteral("{?bankpu}"), gIsPublic};
    return true;
}

std::optional<ReportTable> ProformaPrintWindow::CodeTexts(const ReportTable &returns, DbError *error)
{
    return clsProformaPrint(m_family.proforma, QLatin1String(m_family.branchType)).CodeTexts(returns, error);
}
