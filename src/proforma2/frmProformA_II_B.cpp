#include "frmProformA_II_B.h"
#include "ui_frmProformA_II_B.h"

#include "CheckTable.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "HelpLookup.h"
#include "Proforma2Window.h"
#include "Prompt.h"
#include "RefusableLeave.h"
#include "ReturnFieldRules.h"
#include "ReturnWindow.h"
#include "clsBranch.h"
#include "clsCenterMaster.h"
#include "clsMaskEdBox.h"
#include "clsPerform_2.h"
#include "clsTextBox.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <algorithm>

using ReturnFieldRules::numberIn;

namespace {

const QString kNaio = QStringLiteral("01");
const QString kEmptyDate = clsMaskEdBox::kEmptyDate;

// Help codes of the window's lookups.
constexpr int kProforma2Return = 11;
constexpr int kState = 2;
constexpr int kPopulationGroup = 12;
constexpr int kOfficeByNumber = 20;
constexpr int kRegionalOffice = 51;
constexpr int kWorkingStatus = 57;
constexpr int kBusinessStatus = 61;

using ReturnFieldRules::emptyText;
QVariant trimmed(const QVariant &text) { return text.toString().trimmed(); }

// The window's fields. Load order: the boxes as Pro_GetData fills them
// (1-33 from the record, 41-47 the dates, 48-52 the stored names, 53 the
// approval date, 55-56 the last dates; the rest by the window itself). Save
// order: the values SaveRecord copies, in their order.
std::vector<FieldSpec> naioFields(const QLineEdit *baseBranch)
{
    using W = FieldWrapper;
    using V = FieldValue;
    constexpr int digits = clsTextBox::Digits;
    constexpr int upper = clsTextBox::UpperCase;
    return {
        // Header.
        {.control = "txtPRFM2_ID", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_ID",
         .helpCode = kProforma2Return, .helpCondition = QStringLiteral("PRFM2_BRNCH_TYPE='01'"), .helpArgs = kNaio,
         .isKey = true},
        {.control = "dtpPRFM2_DATE", .wrapper = W::DateBox, .property = "PRFM2_DATE", .value = V::Date,
         .saveOrder = 37},
        {.control = "txtPRFM2_N_BASE_BRNCH", .wrapper = W::TextBox, .textType = digits},
        {.control = "lblPRFM2_N_BASE_BRNCH", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM2_BASE_BRNCH_NAME", .loadOrder = 52, .saveOrder = 52},
        {.control = "txtPRFM2_BRNCH_NO", .wrapper = W::TextBox, .textType = digits, .property = "BRNCH_NO",
         .loadOrder = 3, .saveOrder = 4, .stored = trimmed},
        {.control = "txtPRFM1_UCN_PART_2", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_UCN_II",
         .loadOrder = 16, .saveOrder = 17},
        {.control = "txtPRFM2_BRNCH_NAME", .wrapper = W::TextBox, .textType = upper, .property = "BRNCH_NAME",
         .loadOrder = 4, .saveOrder = 5, .stored = trimmed},
        {.control = "dtpPRFM2_DT_BRNCHNAME", .wrapper = W::DateBox, .property = "PRFM2_DT_BRNCHNAME_CH",
         .value = V::Date, .loadOrder = 42, .saveOrder = 39},
        {.control = "txtPRFM2_N_BUS_STAT", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_N_BUS_STAT",
         .helpCode = kBusinessStatus,
         .helpCondition = QStringLiteral("code in ('85','86','87','88','89','90','91','92','93','99')"),
         .nameBox = "lblPRFM2_N_BUS_STAT1", .property = "BUS_STAT", .loadOrder = 5, .saveOrder = 6,
         .stored = trimmed},
        {.control = "dtpPRFM2_STATUS_DT", .wrapper = W::DateBox, .property = "STATUS_DT", .value = V::Date,
         .loadOrder = 41, .saveOrder = 38},
        {.control = "txtNAIOOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_NAIO_OTHERS",
         .loadOrder = 15, .saveOrder = 16, .stored = trimmed},
        {.control = "txtPRFM2_N_WRK_STAT_IND", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM2_N_WRK_STAT_IND", .helpCode = kWorkingStatus,
         .helpCondition = QStringLiteral("code not in ('2','3','4','5','6')"), .nameBox = "lblPRFM2_N_WRK_STAT_IND",
         .property = "WRK_STAT_IND", .loadOrder = 1, .saveOrder = 2, .stored = trimmed},
        {.control = "dtpPRFM2_BASE_BRNCH_UCN_DT", .wrapper = W::DateBox, .property = "BASE_BRNCH_UCN_DT",
         .value = V::Date, .loadOrder = 55, .saveOrder = 57},
        {.control = "txtPRFM2_TRAN_REMARKS", .wrapper = W::TextBox, .textType = upper, .property = "TRAN_REMARKS",
         .loadOrder = 30, .saveOrder = 29, .stored = trimmed},

        // Tab "Location Details".
        {.control = "txtPRFM2_N_ADDR", .wrapper = W::TextBox, .textType = upper, .property = "ADDR", .loadOrder = 6,
         .saveOrder = 9, .stored = trimmed},
        {.control = "txtPRFM2_N_ADDR1", .wrapper = W::TextBox, .textType = upper, .property = "ADDR1",
         .loadOrder = 7, .saveOrder = 10, .stored = trimmed},
        {.control = "txtPOST_OFF", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_POST_OFF",
         .loadOrder = 14, .saveOrder = 15, .stored = trimmed},
        {.control = "txtPRFM2_PIN", .wrapper = W::TextBox, .textType = digits, .property = "PIN", .loadOrder = 9,
         .saveOrder = 12, .stored = trimmed},
        {.control = "txtPRFM2_N_ADDR2", .wrapper = W::TextBox, .textType = upper, .property = "ADDR2",
         .loadOrder = 8, .saveOrder = 11, .stored = trimmed},
        {.control = "txtPRFM2_N_ST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_N_ST_CD",
         .helpCode = kState, .nameBox = "lblPRFM2_N_ST_CD", .property = "ST_CD", .loadOrder = 18, .saveOrder = 20,
         .stored = trimmed},
        {.control = "lblPRFM2_N_ST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_ST_NAME",
         .loadOrder = 50, .saveOrder = 53},
        {.control = "lblPRFM2_DIST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_DIST_NAME",
         .loadOrder = 51, .saveOrder = 54},
        {.control = "lblPRFM2_N_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM2_DEV_BLK_NAME", .loadOrder = 48, .saveOrder = 56},
        {.control = "lblPRFM2_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_CNTR_NAME",
         .loadOrder = 49, .saveOrder = 55},
        {.control = "txtPopulation", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_Population",
         .value = V::Number, .loadOrder = 13, .saveOrder = 18},
        {.control = "dtpPRFM2_ADDR_DT", .wrapper = W::DateBox, .property = "ADDR_DT", .value = V::Date,
         .loadOrder = 44, .saveOrder = 41},
        {.control = "txtPRFM2_REASON_FOR_RELCN", .wrapper = W::TextBox, .textType = upper,
         .property = "REASON_FOR_RELCN", .saveOrder = 26, .stored = trimmed},
        {.control = "txtPRFM2_LICENSE_NO", .wrapper = W::TextBox, .textType = upper, .property = "LICENSE_NO",
         .loadOrder = 29, .saveOrder = 28, .stored = trimmed},
        {.control = "dtpPRFM2_LICENSE_DT", .wrapper = W::DateBox, .property = "LICENSE_DT", .value = V::Date,
         .loadOrder = 45, .saveOrder = 42},
        {.control = "dtpPRFM2_ZEV_REF_DT", .wrapper = W::DateBox, .property = "ZEV_REF_DT", .value = V::Date,
         .loadOrder = 46, .saveOrder = 43},

        // Tab "Closure/Merger/Upgradation".
        {.control = "txtPRFM2_CLS_REASON", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_CLS_REASON",
         .helpCode = kWorkingStatus, .helpCondition = QStringLiteral("code not in ('0','2','3','4','5','6')"),
         .nameBox = "lblPRFM2_CLS_REASON", .property = "CLS_REASON", .saveOrder = 30, .stored = trimmed},
        {.control = "dtpPRFM2_DT_OF_BRNCH_CLS", .wrapper = W::DateBox, .property = "DT_OF_BRNCH_CLS",
         .value = V::Date, .loadOrder = 47, .saveOrder = 44},
        {.control = "dtpAPPROVED_DATE", .wrapper = W::DateBox, .property = "APPROVED_DATE", .value = V::Date,
         .loadOrder = 53, .saveOrder = 45},
        {.control = "txtPRFM2_CLS_RMK", .wrapper = W::TextBox, .textType = upper, .property = "CLS_RMK",
         .loadOrder = 32, .saveOrder = 31, .stored = trimmed},
        {.control = "dtpPRFM2_LICENSE_DT_SURR", .wrapper = W::DateBox, .property = "LICENSE_DT_SURR",
         .value = V::Date, .loadOrder = 56, .saveOrder = 51},
        {.control = "txtRegion", .wrapper = W::TextBox, .textType = upper, .image = "imgreg",
         .helpCode = kRegionalOffice, .nameBox = "lblRegion", .property = "ZEV_REGION_OFF", .loadOrder = 17,
         .saveOrder = 19, .stored = trimmed},
        {.control = "txtPRFM2_ABSORB_BRNCH", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM2_ABSORB_BRNCH", .loadOrder = 24, .saveOrder = 48},
        {.control = "lblBK_CD", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_MER_BK_NAME",
         .loadOrder = 23, .saveOrder = 47},
        {.control = "lblPRFM2_MRG_BRNCH_UCN", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM2_MER_BRNCH_NAME", .loadOrder = 25, .saveOrder = 49},

        // Tab "Changes in Base Branch details".
        {.control = "TXTBASENAME", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_BASE_BRNCH_NEW",
         .loadOrder = 11, .saveOrder = 13},
        {.control = "dtpPRFM2_BASE_BRNCH_DT", .wrapper = W::DateBox, .property = "PRFM2_BASE_BRNCH_DT",
         .value = V::Date, .loadOrder = 43, .saveOrder = 40},
        {.control = "txtUCNI", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_UCN_I_NEW",
         .loadOrder = 12, .saveOrder = 14},
        // The new base branch's Part II is loaded, so it is saved too: typed,
        // it would otherwise be lost.
        {.control = "txtUCNII", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_UCN_II_NEW",
         .loadOrder = 10, .saveOrder = 58},

        // Hidden carriers: loaded, kept in step by the field events, saved.
        {.control = "txtPRFM2_BRNCH_TYPE", .property = "BRNCH_TYPE", .loadOrder = 2},
        {.control = "txtPRFM2_DIST_CD", .property = "DIST_CD", .loadOrder = 19, .saveOrder = 21, .stored = trimmed},
        {.control = "txtPRFM2_CNTR_CD", .property = "CNTR_CD", .loadOrder = 20, .saveOrder = 22, .stored = trimmed},
        {.control = "txtPRFM2_N_DEV_BLK_CD", .property = "DEV_BLK_CD", .loadOrder = 21, .saveOrder = 23,
         .stored = trimmed},
        {.control = "txtPRFM2_POP_GRP_CD", .property = "POP_GRP_CD", .loadOrder = 27, .saveOrder = 24,
         .stored = trimmed},
        {.control = "txtPRFM2_LICENSE_SURR_FOR", .property = "LICENSE_SURR_FOR", .loadOrder = 33, .saveOrder = 32,
         .stored = trimmed},
        {.control = "txtBK_CD", .property = "PRFM2_MER_BK_CODE", .loadOrder = 22, .saveOrder = 46},
        {.control = "txtPRFM2_MRG_BRNCH_UCN", .property = "MRG_BRNCH_UCN", .loadOrder = 26, .saveOrder = 50},

        // Values of the window's own, and the columns a NAIO return leaves empty.
        {.property = "BRNCH_TYPE", .saveOrder = 1, .fixed = [] { return QVariant(kNaio); }},
        {.property = "BK_CD", .saveOrder = 3, .fixed = [] { return QVariant(gBankID.trimmed()); }},
        {.property = "TECH_STAT", .saveOrder = 7, .fixed = emptyText},
        {.property = "CURR_CH_CD", .saveOrder = 8, .fixed = emptyText},
        {.property = "EMAIL_ID", .saveOrder = 25, .fixed = emptyText},
        {.property = "PRFM2_BK_NAME", .saveOrder = 27, .fixed = [] { return QVariant(gBankName); }},
        // The base branch's UCN Part I: the bank code and the base branch number.
        {.property = "BASE_BRNCH_UCN", .saveOrder = 33,
         .fixed = [baseBranch] { return QVariant(gBankID.trimmed() + baseBranch->text().trimmed()); }},
        {.property = "GOVT_BUS_IND", .saveOrder = 34, .fixed = emptyText},
        {.property = "STATE_BUS_IND", .saveOrder = 35, .fixed = emptyText},
        {.property = "DESIG_CD", .saveOrder = 36, .fixed = emptyText},
    };
}

// What a new return empties, in its order; the population shows "0".
struct NewValue {
    const char *control;
    const char *text;
};
const NewValue kNewReturn[] = {
    {"txtPRFM2_BRNCH_NO", ""}, {"txtPRFM2_BRNCH_NAME", ""}, {"txtPRFM2_N_WRK_STAT_IND", ""},
    {"txtPopulation", "0"}, {"txtPRFM2_N_BUS_STAT", ""}, {"txtBK_CD", ""}, {"lblBK_CD", ""},
    {"txtPRFM2_ABSORB_BRNCH", ""}, {"txtPRFM1_UCN_PART_1", ""}, {"lblPRFM2_N_WRK_STAT_IND", ""},
    {"txtPRFM2_PIN", ""}, {"TXTBASENAME", ""}, {"txtUCNI", ""}, {"txtUCNII", ""}, {"txtPOST_OFF", ""},
    {"txtNAIOOthers", ""}, {"txtRegion", ""}, {"txtPRFM2_N_ADDR", ""}, {"txtPRFM2_N_ADDR1", ""},
    {"txtPRFM2_N_ADDR2", ""}, {"txtPRFM2_N_ST_CD", ""}, {"txtPRFM2_DIST_CD", ""}, {"lblPRFM2_N_DEV_BLK_CD", ""},
    {"txtPRFM2_CNTR_CD", ""}, {"txtPRFM2_N_DEV_BLK_CD", ""}, {"txtPRFM2_POP_GRP_CD", ""},
    {"txtPRFM2_REASON_FOR_RELCN", ""}, {"txtPRFM2_LICENSE_NO", ""}, {"txtPRFM2_TRAN_REMARKS", ""},
    {"txtPRFM2_CLS_REASON", ""}, {"txtPRFM2_CLS_RMK", ""}, {"txtPRFM2_LICENSE_SURR_FOR", ""},
    {"txtPRFM2_MRG_BRNCH_UCN", ""}, {"lblPRFM2_MRG_BRNCH_UCN_I", ""}, {"txtPRFM2_N_BASE_BRNCH", ""},
    {"txtPRFM2_BASE_BRNCH", ""}, {"lblPRFM2_BASE_BRNCH", ""}, {"lblPRFM2_N_BUS_STAT1", ""},
    {"lblRegionalOffice", ""}, {"lblPRFM2_N_ST_CD", ""}, {"lblPRFM2_CNTR_CD", ""}, {"lblPRFM2_DIST_CD", ""},
    {"lblPRFM2_POP_GRP_CD", ""}, {"lblPRFM2_CLS_REASON", ""}, {"lblPRFM2_LICENSE_SURR_FOR", ""},
    {"lblPRFM2_MRG_BRNCH_UCN", ""}, {"txtPRFM1_UCN_PART_2", ""},
};

// The date boxes a new return empties; the return's own date shows today.
const char *const kEmptiedDates[] = {
    "dtpPRFM2_STATUS_DT",  "dtpPRFM2_DT_BRNCHNAME", "dtpPRFM2_BASE_BRNCH_DT",   "dtpPRFM2_ADDR_DT",
    "dtpPRFM2_LICENSE_DT", "dtpPRFM2_ZEV_REF_DT",   "dtpPRFM2_DT_OF_BRNCH_CLS", "dtpAPPROVED_DATE",
    "dtpPRFM2_LICENSE_DT_SURR",
};

// UCN parts checked for their length when they are left.
struct UcnPart {
    const char *control;
    int length;
    const char *message;
};
const UcnPart kUcnParts[] = {
    {"txtPRFM1_UCN_PART_2", 7, "Part-II should be 7 digit"},
    {"lblBK_CD", 9, "Part-I should be 9 digit"},
    {"lblPRFM2_MRG_BRNCH_UCN", 7, "Part-II should be 7 digit"},
    {"txtUCNI", 7, "Part-I should be 7 digit"},
    {"txtUCNII", 7, "Part-II should be 7 digit"},
};

// The address boxes: one filled asks for the date of the change of address.
const char *const kAddressBoxes[] = {
    "txtPRFM2_N_ADDR",  "txtPRFM2_N_ADDR1", "txtPRFM2_N_ADDR2",      "txtPRFM2_N_ST_CD",
    "txtPRFM2_DIST_CD", "txtPRFM2_CNTR_CD", "txtPRFM2_N_DEV_BLK_CD", "txtPRFM2_PIN",
};

// Sets a box's text whole, even past its maximum length, as an assignment
// by the program does; the change event runs as for typing.
void setWhole(QLineEdit *box, const QString &text)
{
    box->setMaxLength(std::max(box->maxLength(), int(text.size())));
    box->setText(text);
}

} // namespace

frmProformA_II_B::frmProformA_II_B(QWidget *parent)
    : RecordWindow(parent), ui(std::make_unique<Ui::frmProformA_II_B>())
{
    ui->setupUi(this);
    m_baseLength = ui->txtPRFM2_N_BASE_BRNCH->maxLength();
    m_naioLength = ui->txtPRFM2_BRNCH_NO->maxLength();

    // Names of codes and the office code show on the information-tip colour.
    ReturnWindow::useTipColour({ui->lblPRFM2_N_BUS_STAT1, ui->lblPRFM2_N_WRK_STAT_IND, ui->lblPRFM2_CLS_REASON,
                                ui->lblRegion, ui->lblRegionalOffice, ui->txtPRFM1_UCN_PART_1});
    ReturnWindow::showLookupPictures({ui->imgPRFM2_ID, ui->imgPRFM2_N_BUS_STAT, ui->imgPRFM2_N_WRK_STAT_IND,
                                      ui->imgPRFM2_N_ST_CD, ui->imgPRFM2_CLS_REASON, ui->imgreg});

    ui->SSTab1->setCurrentIndex(0);
    m_fields = std::make_unique<FieldTable>(this, naioFields(ui->txtPRFM2_N_BASE_BRNCH));
    m_fields->attach();
    setUpEvents();
    setUpChecks();
    clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
    NewRecord();
}

frmProformA_II_B::~frmProformA_II_B() = default;

void frmProformA_II_B::setUpEvents()
{
    using ReturnWindow::FocusHandlers;
    connect(ui->txtPRFM2_BRNCH_NO, &QLineEdit::textChanged, this, &frmProformA_II_B::txtPRFM2_BRNCH_NO_Change);
    connect(ui->txtPRFM2_N_BASE_BRNCH, &QLineEdit::textChanged, this,
            &frmProformA_II_B::txtPRFM2_N_BASE_BRNCH_Change);
    connect(ui->txtPRFM2_CLS_REASON, &QLineEdit::textChanged, this, &frmProformA_II_B::txtPRFM2_CLS_REASON_Change);
    // The district and centre codes change only through a load or a new
    // return; the group follows them.
    connect(ui->txtPRFM2_DIST_CD, &QLineEdit::textChanged, this, &frmProformA_II_B::FillPopulationGroup);
    connect(ui->txtPRFM2_CNTR_CD, &QLineEdit::textChanged, this, &frmProformA_II_B::FillPopulationGroup);
    connect(ui->lblPRFM2_N_BASE_BRNCH_UCN1, &CaptionLabel::captionChanged, this,
            &frmProformA_II_B::lblPRFM2_N_BASE_BRNCH_UCN1_Change);

    new FocusHandlers(ui->txtPRFM2_BRNCH_NO, [this] { txtPRFM2_BRNCH_NO_GotFocus(); }, {});
    new FocusHandlers(ui->txtPRFM2_N_BASE_BRNCH, [this] { txtPRFM2_N_BASE_BRNCH_GotFocus(); }, {});
    new FocusHandlers(ui->txtPRFM2_CLS_REASON, [this] { txtPRFM2_CLS_REASON_GotFocus(); }, {});
    new FocusHandlers(ui->txtNAIOOthers, [this] { txtNAIOOthers_GotFocus(); }, {});

    new RefusableLeave(ui->txtPRFM2_BRNCH_NO, [this] { return txtPRFM2_BRNCH_NO_Validate(); });
    new RefusableLeave(ui->txtPRFM2_N_BASE_BRNCH, [this] { return txtPRFM2_N_BASE_BRNCH_Validate(); });
    for (const UcnPart &part : kUcnParts)
        RefusableLeave::requireLength(m_fields->control<QLineEdit>(part.control), part.length,
                                      QString::fromLatin1(part.message));

    EscapeKey::closes(this);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmProformA_II_B::SaveRecord);
}

void frmProformA_II_B::setUpChecks()
{
    const auto blank = [this](const char *control) { return m_fields->blank(control); };
    m_checks = {
        {.fails = [this] { return numberIn(ui->txtPRFM2_ID->text()) == 0; },
         .message = QStringLiteral("Entry of Proforma Code is mandatory"), .focus = "txtPRFM2_ID"},
        {.fails = [blank] { return blank("txtPRFM2_BRNCH_NO"); },
         .message = QStringLiteral("Entry of NAIO No. is mandatory"), .focus = "txtPRFM2_BRNCH_NO"},
        {.fails = [blank] { return blank("txtPRFM1_UCN_PART_2"); },
         .message = QStringLiteral("Entry of Part II is mandatory"), .focus = "txtPRFM1_UCN_PART_2"},
        {.fails = [blank] { return blank("txtPRFM2_BRNCH_NAME"); },
         .message = QStringLiteral("Entry of NAIO Name is mandatory"), .focus = "txtPRFM2_BRNCH_NAME"},
        {.runs = [blank] { return !blank("txtPRFM2_N_BUS_STAT"); },
         .fails = [this] { return m_fields->text("dtpPRFM2_STATUS_DT") == kEmptyDate; },
         .message = QStringLiteral("Entry of Effective date for Status change is mandatory"),
         .focus = "dtpPRFM2_STATUS_DT"},
        {.runs = [blank] { return !blank("TXTBASENAME"); },
         .fails = [this] { return m_fields->text("dtpPRFM2_BASE_BRNCH_DT") == kEmptyDate; },
         .message = QStringLiteral("Entry of Effective date for Base Branch change is mandatory"),
         .focus = "dtpPRFM2_BASE_BRNCH_DT"},
        {.runs =
             [blank] {
                 return std::any_of(std::begin(kAddressBoxes), std::end(kAddressBoxes),
                                    [blank](const char *box) { return !blank(box); });
             },
         .fails = [this] { return m_fields->text("dtpPRFM2_ADDR_DT") == kEmptyDate; },
         .message = QStringLiteral("Entry of Effective date for Address change is mandatory"),
         .focus = "dtpPRFM2_ADDR_DT"},
    };
    // A date box the save would have to guess at: a date typed only in part,
    // left for the toolbar before its wrapper could check it.
    for (const FieldSpec &f : m_fields->fields())
        if (f.wrapper == FieldWrapper::DateBox)
            m_checks.push_back({.fails = [this, &f] { return !m_fields->readable(f); },
                                .message = QStringLiteral("Invalid Date"), .focus = f.control});
}

void frmProformA_II_B::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Proforma2Window::placeOnFirstShow(this, m_placed, ui->dtpPRFM2_DATE);
}

void frmProformA_II_B::closeEvent(QCloseEvent *event) { ReturnWindow::confirmClose(event, IsDirty()); }

clsPerform_2 &frmProformA_II_B::record()
{
    if (!m_record)
        m_record = std::make_unique<clsPerform_2>();
    return *m_record;
}

clsBranch &frmProformA_II_B::offices()
{
    if (!m_offices)
        m_offices = std::make_unique<clsBranch>();
    return *m_offices;
}

void frmProformA_II_B::NewRecord()
{
    // Typing not stored goes only when the clerk says so.
    if (!setAsideTyping())
        return;
    // The new return's number, load and emptying read the databases as one load.
    std::optional<ReadFailures::Hold> load(std::in_place, reads());
    // A number that cannot be read is not guessed: the clerk is told.
    const QString next = record().GetnextId();
    if (next.isEmpty())
        record().lastError().reportRead();
    ui->txtPRFM2_ID->setText(next);
    {
        const QScopedValueRollback starting(m_startingNew, true);
        Pro_GetData();
    }
    ui->txtPRFM2_BRNCH_TYPE->setText(kNaio);
    for (const NewValue &v : kNewReturn) {
        if (auto *label = qobject_cast<CaptionLabel *>(m_fields->control(v.control)))
            label->setText(QString::fromLatin1(v.text));
        else
            m_fields->setText(v.control, QString::fromLatin1(v.text));
    }
    clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
    for (const char *date : kEmptiedDates)
        m_fields->setText(date, kEmptyDate);
    load.reset();
    // The return date is where the clerk starts.
    if (isVisible())
        ui->dtpPRFM2_DATE->setFocus();
}

void frmProformA_II_B::Pro_GetData()
{
    // The load runs to its end before anything the user does; a load that
    // fails is reported and shows the cleared return, never part of two.
    ui->SSTab1->setCurrentIndex(0);
    clsPerform_2 &r = record();
    const qint64 id = numberIn(ui->txtPRFM2_ID->text());
    // Leaving the number box of a return not stored yet reloads nothing: it
    // would only take away what the clerk typed.
    if (!m_startingNew && id == m_shownId && r.IsNew() && !r.loadFailed())
        return;
    m_shownId = id;
    // Everything is read anew, and a read that fails is told once, at the end.
    reads().clear();
    const ReadFailures::Hold hold(reads());
    r.setBRNCH_TYPE(kNaio);
    // The number just proposed for a new return holds none: nothing to read.
    if (m_startingNew && id > 0)
        r.startNew(id);
    else
        r.readKey(QStringLiteral("ID"), int(id));
    if (r.loadFailed()) {
        reads().note(QStringLiteral("txtPRFM2_ID"), r.lastError());
    } else if (r.hasRow() && r.BRNCH_TYPE() != kNaio) {
        // The number holds a return of a branch or office: this window neither
        // shows it nor saves over it.
        Prompt::show(QStringLiteral("Invalid Code"), Global::AppTitle(), Prompt::Icon::Information, Prompt::Ok);
        r.setID(0);
        ui->txtPRFM2_ID->clear();
        m_shownId = 0;
    }
    const RecordAccess values = RecordAccess::of(r);
    m_fields->load(values, 1, 27);
    m_fields->setText("txtPRFM2_REASON_FOR_RELCN", r.REASON_FOR_RELCN().trimmed());
    m_fields->load(values, 29, 30);
    m_fields->setText("txtPRFM2_CLS_REASON", r.CLS_REASON().trimmed());
    m_fields->load(values, 32, 33);
    ui->lblPRFM2_MRG_BRNCH_UCN_I->setText(r.MRG_BRNCH_UCN());
    // The base branch number: the stored UCN Part I without the bank code.
    setWhole(ui->txtPRFM2_N_BASE_BRNCH, r.BASE_BRNCH_UCN().mid(int(gBankID.trimmed().size())).trimmed());
    if (r.IsNew())
        clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
    else
        m_fields->show(*m_fields->field("dtpPRFM2_DATE"), r.PRFM2_DATE());
    m_fields->load(values, 41, 53);
    const QString naio = ui->txtPRFM2_BRNCH_NO->text().trimmed();
    if (!naio.isEmpty())
        ui->txtPRFM2_BASE_BRNCH->setText(naio.left(std::max(0, int(naio.size()) - 2)));
    m_fields->load(values, 55, 56);
    ShowDescriptions();
    ui->lblPRFM2_MRG_BRNCH_UCN_I->setText(r.MRG_BRNCH_UCN());
    ui->lblPRFM2_N_BASE_BRNCH_UCN1->setText(r.BASE_BRNCH_UCN());
    ui->lblNew->setVisible(!r.hasRow());
    forgetTyping();
}

void frmProformA_II_B::ShowDescriptions()
{
    // The load shows its names before anything else runs: no user input in
    // the middle of it.
    // A name that cannot be read leaves its box as it was (see ReadFailures).
    ReadFailures &names = reads();
    const QString bank = gBankID.trimmed();
    names.showName(ui->lblPRFM2_BASE_BRNCH, kOfficeByNumber, ui->txtPRFM2_BASE_BRNCH->text().trimmed(), bank);
    names.showName(ui->lblRegion, kRegionalOffice, ui->txtRegion->text());
    names.showCodeText(ui->lblPRFM2_N_WRK_STAT_IND, "2", ui->txtPRFM2_N_WRK_STAT_IND);
    names.showCodeText(ui->lblPRFM2_LICENSE_SURR_FOR, "50", ui->txtPRFM2_LICENSE_SURR_FOR);
    names.showCodeText(ui->lblPRFM2_CLS_REASON, "2", ui->txtPRFM2_CLS_REASON);
    names.showCodeText(ui->lblPRFM2_N_BUS_STAT1, "51", ui->txtPRFM2_N_BUS_STAT);
    FillPopulationGroup();
}

void frmProformA_II_B::FillPopulationGroup()
{
    const QString district = ui->txtPRFM2_DIST_CD->text().trimmed();
    const QString centre = ui->txtPRFM2_CNTR_CD->text().trimmed();
    if (district.isEmpty() || centre.isEmpty())
        return;
    if (!m_centres)
        m_centres = std::make_unique<clsCenterMaster>();
    // A group that cannot be read is not taken for none: the box keeps the
    // group it shows.
    DbError error;
    const QString group = m_centres->GetPOP_RNG_GRP_CD(centre, district, &error);
    if (reads().fill(ui->txtPRFM2_POP_GRP_CD, group, error))
        reads().showName(ui->lblPRFM2_POP_GRP_CD, kPopulationGroup, group);
}

void frmProformA_II_B::SaveRecord()
{
    // The district the return holds belongs to the state of the new address.
    const auto location = [this] {
        return ReturnFieldRules::locationFits({.state = ui->txtPRFM2_N_ST_CD, .district = ui->txtPRFM2_DIST_CD});
    };
    if (!Proforma2Window::checkAndStore(this, m_checks, *m_fields, record(), ui->txtPRFM2_ID, location))
        return;
    forgetTyping();
    NewRecord();
}

void frmProformA_II_B::DeleteRecord()
{
    deleteShown(record().hasRow(), [this] { return ReturnWindow::confirmDelete(ui->txtPRFM2_ID) && record().Delete(); });
}

void frmProformA_II_B::txtPRFM2_BRNCH_NO_GotFocus()
{
    // Bank code and NAIO number make the 9 characters of the NAIO's UCN Part I.
    ReturnFieldRules::requireLength(ui->txtPRFM2_BRNCH_NO, m_naioLength, 9);
}

void frmProformA_II_B::txtPRFM2_BRNCH_NO_Change()
{
    ReturnFieldRules::keepWithin(ui->txtPRFM2_BRNCH_NO, m_naioLength);
    ui->txtPRFM1_UCN_PART_1->setText(gBankID.trimmed() + ui->txtPRFM2_BRNCH_NO->text().trimmed());
}

QWidget *frmProformA_II_B::txtPRFM2_BRNCH_NO_Validate()
{
    QLineEdit *box = ui->txtPRFM2_BRNCH_NO;
    if (ReturnFieldRules::mayLeaveEmpty(box))
        return nullptr;
    if (box->text().size() != m_naioLength)
        return ReturnFieldRules::refuse(box, QStringLiteral("NAIO No. must be %1 digit. ").arg(m_naioLength), box);
    const QString base = ui->txtPRFM2_N_BASE_BRNCH->text().trimmed();
    if (box->text().trimmed().left(base.size()) != base)
        return ReturnFieldRules::refuse(
            box, QStringLiteral("Base Branch No in the NAIO Number should be same as Base Branch No."), box);
    return nullptr;
}

void frmProformA_II_B::txtPRFM2_N_BASE_BRNCH_GotFocus()
{
    ui->SSTab1->setCurrentIndex(1);
    // Bank code and base branch number make the 7 characters of a UCN Part I.
    ReturnFieldRules::requireLength(ui->txtPRFM2_N_BASE_BRNCH, m_baseLength, 7);
}

void frmProformA_II_B::txtPRFM2_N_BASE_BRNCH_Change()
{
    const QString base = ui->txtPRFM2_N_BASE_BRNCH->text();
    ReturnFieldRules::keepWithin(ui->txtPRFM2_N_BASE_BRNCH, m_baseLength);
    reads().showName(ui->lblPRFM2_N_BASE_BRNCH, kOfficeByNumber, base.trimmed());
    // Typed digit by digit, the base branch number leads the NAIO number,
    // ready for the NAIO's own two digits.
    if (ui->txtPRFM2_BRNCH_NO->text().left(base.size()) != base)
        setWhole(ui->txtPRFM2_BRNCH_NO, base);
}

QWidget *frmProformA_II_B::txtPRFM2_N_BASE_BRNCH_Validate()
{
    return ReturnFieldRules::branchNumber(ui->txtPRFM2_N_BASE_BRNCH, m_baseLength,
                                          QStringLiteral("Branch No. must be %1 digit. ").arg(m_baseLength));
}

void frmProformA_II_B::txtPRFM2_CLS_REASON_GotFocus() { ui->SSTab1->setCurrentIndex(1); }

void frmProformA_II_B::txtPRFM2_CLS_REASON_Change()
{
    // The advice given on the closure tab is also the NAIO's working status.
    Proforma2Window::followClosureReason(reads(), ui->txtPRFM2_CLS_REASON, ui->txtPRFM2_N_WRK_STAT_IND,
                                         ui->lblPRFM2_N_WRK_STAT_IND);
}

void frmProformA_II_B::txtNAIOOthers_GotFocus()
{
    ReturnFieldRules::openOthers(ui->txtNAIOOthers,
                                 ui->txtPRFM2_N_BUS_STAT->text().trimmed() == QLatin1String("99"));
}

void frmProformA_II_B::lblPRFM2_N_BASE_BRNCH_UCN1_Change(const QString &caption)
{
    QString bankCode, branchNumber;
    DbError error;
    const bool found = offices().GetBankCode(caption.trimmed(), bankCode, branchNumber, nullptr, &error);
    if (reads().note(QStringLiteral("txtPRFM2_N_BASE_BRNCH"), error) && found)
        setWhole(ui->txtPRFM2_N_BASE_BRNCH, branchNumber);
}
