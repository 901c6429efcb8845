#include "frmProformA_1_B.h"
#include "ui_frmProformA_1_B.h"

#include "CheckTable.h"
#include "Db.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "Prompt.h"
#include "RefusableLeave.h"
#include "ReturnFieldRules.h"
#include "ReturnWindow.h"
#include "clsMaskEdBox.h"
#include "clsPerform_I.h"
#include "clsTextBox.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <cmath>

using namespace ReturnFieldRules;

namespace {

// The branch type of every return this window handles: the ID lookup's condition filters on it,
// and m_branchType is reset to it.
const QString kNaio = QStringLiteral("01");
// The text a date box holds when nothing was typed; the checks and CheckDates compare against it
// to tell an empty box from a filled one.
const QString kEmptyDate = clsMaskEdBox::kEmptyDate;

// Business statuses of the ATMs: no licence, base branch or NAIO number.
bool isAtm(const QString &status)
{
    // isAtmStatus tests this on the business status box; for these three codes the licence, base
    // branch and NAIO checks are skipped and their boxes hidden.
    return status == QLatin1String("89") || status == QLatin1String("90") || status == QLatin1String("91");
}

// The window's fields: load order as Pro_GetData fills them, save order as
// SaveRecord copies them.
std::vector<FieldSpec> naioFields(const QString *branchType)
{
    using W = FieldWrapper;
    using V = FieldValue;
    // The text types limit what can be typed into a box: digits only, or text turned to upper
    // case.
    constexpr int digits = clsTextBox::Digits;
    constexpr int upper = clsTextBox::UpperCase;
    // Rows without a control take part only in saving, at their save order, through their fixed
    // function. The branch type row reads through the pointer at save time, so it always gets the
    // value m_branchType has then. The key row has no property and no orders.
    return {
        // Visible fields, in screen order.
        {.control = "txtPRFM1_ID", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_ID", .helpCode = 10,
         .helpCondition = QStringLiteral("PRFM1_BRNCH_TYPE='01'"), .helpArgs = kNaio, .isKey = true},
        {.control = "dtpPRFM1_DATE", .wrapper = W::DateBox, .property = "PRFM1_DATE", .value = V::Date,
         .loadOrder = 34, .saveOrder = 50},
        {.control = "chkBrIndep_0", .property = "PRFM1_BKD_UNBKD", .value = V::YesNo, .loadOrder = 33,
         .saveOrder = 56, .noControl = "chkBrIndep_1"},
        {.control = "txtPRFM1_BUS_STAT", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_BUS_STAT",
         .helpCode = 61, .helpCondition = QStringLiteral("code in ('85','86','87','88','89','90','91','92','93','99')"),
         .nameBox = "lblPRFM1_BUS_STAT", .property = "PRFM1_BUS_STAT", .loadOrder = 30, .saveOrder = 45},
        {.control = "txtNAIOOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_NAIO_OTHERS",
         .loadOrder = 6, .saveOrder = 17},
        // Its picture opens the lookup of the bank's branches, as the other
        // office boxes do; the number is checked by its length alone.
        {.control = "txtPRFM1_BASE_BRNCH_ID", .wrapper = W::TextBox, .textType = digits,
         .image = "imgPRFM1_BASE_BRNCH_ID", .helpCode = 20,
         .helpCondition = QStringLiteral("BRNCH_BK_CD='%1' and brnch_type='00'").arg(Global::QuoteSql(gBankID.trimmed())),
         .helpArgs = gBankID.trimmed(), .property = "PRFM1_BASE_BRNCH_ID", .loadOrder = 1, .saveOrder = 2},
        {.control = "txtPRFM1_UCN_PART_21", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_UCN_II",
         .loadOrder = 11, .saveOrder = 14},
        {.control = "txtPRFM1_BRNCH_NO", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_BRNCH_NO",
         .loadOrder = 3, .saveOrder = 4},
        {.control = "txtPRFM1_BRNCH_NAME", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_BRNCH_NAME",
         .loadOrder = 2, .saveOrder = 3},
        {.control = "txtPRFM1_ZEV_REF_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ZEV_REF_NO",
         .loadOrder = 20, .saveOrder = 38},
        {.control = "txtPRFM1_LICENSE_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_LICENSE_NO",
         .loadOrder = 18, .saveOrder = 35},
        {.control = "dtpPRFM1_LICENSE_DT", .wrapper = W::DateBox, .property = "PRFM1_LICENSE_DT", .value = V::Date,
         .loadOrder = 36, .saveOrder = 54},
        {.control = "dtpPRFM1_DT_REVAL", .wrapper = W::DateBox, .property = "PRFM1_DT_REVAL", .value = V::Date,
         .loadOrder = 31, .saveOrder = 53},
        {.control = "dtpPRFM1_DT_OF_BRNCH_OPN", .wrapper = W::DateBox, .property = "PRFM1_DT_OF_BRNCH_OPN",
         .value = V::Date, .loadOrder = 35, .saveOrder = 51},
        {.control = "txtPRFM1_ADDR", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR",
         .loadOrder = 5, .saveOrder = 9, .stored = withTrailingBlank},
        {.control = "txtPRFM1_ADDR1", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR1",
         .loadOrder = 7, .saveOrder = 10},
        {.control = "txtPOST_OFF", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_POST_OFF",
         .loadOrder = 10, .saveOrder = 13},
        {.control = "txtPRFM1_PIN", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_PIN",
         .loadOrder = 9, .saveOrder = 12},
        {.control = "txtPRFM1_ADDR2", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR2",
         .loadOrder = 8, .saveOrder = 11},
        {.control = "txtPRFM1_ST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_ST_CD",
         .helpCode = 2, .nameBox = "lblPRFM1_ST_CD", .property = "PRFM1_ST_CD", .loadOrder = 21, .saveOrder = 39},
        {.control = "lblPRFM1_ST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ST_NAME",
         .loadOrder = 26, .saveOrder = 24},
        {.control = "lblPRFM1_DIST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_DIST_NAME",
         .loadOrder = 27, .saveOrder = 25},
        {.control = "lblPRFM1_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM1_DEV_BLK_NAME", .loadOrder = 29, .saveOrder = 27},
        {.control = "lblPRFM1_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_CNTR_NAME",
         .loadOrder = 28, .saveOrder = 26},
        {.control = "txtPopulation", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_Population",
         .value = V::Number, .loadOrder = 12, .saveOrder = 15},
        {.control = "txtPRFM1_NAME", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_NAME",
         .loadOrder = 25, .saveOrder = 49},
        {.control = "txtPRFM1_EMAIL_ID", .wrapper = W::TextBox, .textType = clsTextBox::Email,
         .property = "PRFM1_EMAIL_ID", .loadOrder = 16, .saveOrder = 32},
        {.control = "txtPRFM1_PH_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_PH_NO",
         .loadOrder = 19, .saveOrder = 36},
        {.control = "txtPRFM1_FAX_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_FAX_NO",
         .loadOrder = 17, .saveOrder = 33},
        {.control = "txtPRFM1_TRAN_RMK", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_TRAN_RMK",
         .loadOrder = 32, .saveOrder = 46},

        // Hidden carriers: loaded, kept in step by the change events, saved.
        {.control = "txtPRFM1_DIST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_DIST_CD",
         .helpCode = 3, .nameBox = "lblPRFM1_DIST_CD", .property = "PRFM1_DIST_CD", .loadOrder = 15, .saveOrder = 30},
        {.control = "txtPRFM1_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_CNTR_CD",
         .helpCode = 15, .nameBox = "lblPRFM1_CNTR_CD", .property = "PRFM1_CNTR_CD", .loadOrder = 13,
         .saveOrder = 18},
        {.control = "txtPRFM1_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_DEV_BLK_CD",
         .helpCode = 4, .nameBox = "lblPRFM1_DEV_BLK_CD", .property = "PRFM1_DEV_BLK_CD", .loadOrder = 14,
         .saveOrder = 29},
        {.control = "txtPRFM1_POP_RNG_GRP_CD", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM1_POP_RNG_GRP_CD", .loadOrder = 24, .saveOrder = 48},
        {.control = "txtPRFM1_UCN_PART_1", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_UCN_PART_1",
         .loadOrder = 22, .saveOrder = 41},
        {.control = "txtPRFM1_UCN_PART_2", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_UCN_PART_2",
         .loadOrder = 23, .saveOrder = 42},
        {.control = "txtPRFM1_BUS_STAT_TYPE", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM1_BUS_STAT_TYPE", .helpCode = 71, .nameBox = "lblPRFM1_BUS_STAT_TYPE",
         .property = "PRFM1_BUS_STAT_TYPE", .loadOrder = 4, .saveOrder = 6},

        // Values of the window's own, and the columns a NAIO return leaves empty.
        {.property = "PRFM1_BK_CD", .saveOrder = 1, .fixed = [] { return QVariant(gBankID); }},
        {.property = "PRFM1_BRNCH_TYPE", .saveOrder = 5, .fixed = [branchType] { return QVariant(*branchType); }},
        {.property = "PRFM1_AD_CAT", .saveOrder = 7, .fixed = emptyText},
        {.property = "PRFM1_AD_CNTR_CD", .saveOrder = 8, .fixed = emptyText},
        {.property = "PRFM1_AUTH_REF_NO", .saveOrder = 16, .fixed = emptyText},
        {.property = "PRFM1_COMU_FAC", .saveOrder = 19, .fixed = emptyText},
        {.property = "PRFM1_CURR_CH_CD", .saveOrder = 20, .fixed = emptyText},
        {.property = "PRFM1_CURR_CH_TYP", .saveOrder = 21, .fixed = emptyText},
        {.property = "PRFM1_CURR_CH_AR", .saveOrder = 22, .fixed = emptyText},
        {.property = "PRFM1_BK_NAME", .saveOrder = 23, .fixed = [] { return QVariant(gBankName); }},
        {.property = "PRFM1_DT_OF_CURR_CH_EST", .saveOrder = 28, .fixed = emptyDate},
        {.property = "PRFM1_DISTN_OF_NRST_CURR_CH", .saveOrder = 31, .fixed = emptyText},
        {.property = "PRFM1_ISO_CERT", .saveOrder = 34, .fixed = emptyText},
        {.property = "PRFM1_PRT1_OF_NRST_CURR_CH", .saveOrder = 37, .fixed = emptyText},
        {.property = "PRFM1_UCN_FOR_C_CAT", .saveOrder = 40, .fixed = emptyText},
        {.property = "PRFM1_MICR_CD", .saveOrder = 43, .fixed = emptyText},
        {.property = "PRFM1_TECH_STAT", .saveOrder = 44, .fixed = emptyText},
        {.property = "PRFM1_FL_INDEPENDENT", .saveOrder = 47, .fixed = [] { return QVariant(QStringLiteral("Y")); }},
        {.property = "PRFM1_DT_OF_AUTH_OF_AD_CAT", .saveOrder = 52, .fixed = emptyDate},
        {.property = "PRFM1_ZEV_REF_DT", .saveOrder = 55, .fixed = emptyDate},
    };
}

// What a new return empties, in its order; the population shows "0".
struct NewValue {
    // The name the field table knows the box by.
    const char *control;
    // Null marks the Yes/No pair, which NewRecord unticks instead of setting text.
    const char *text;
};
const NewValue kNewReturn[] = {
    {"txtPRFM1_BASE_BRNCH_ID", ""}, {"lblPRFM1_BASE_BRNCH_ID", ""}, {"txtPRFM1_UCN_PART_11", ""},
    {"txtPRFM1_UCN_PART_21", ""}, {"txtPRFM1_BRNCH_NAME", ""}, {"txtPRFM1_BRNCH_NO", ""},
    {"txtPRFM1_BUS_STAT_TYPE", ""}, {"txtPRFM1_ADDR", ""}, {"txtPRFM1_ADDR1", ""}, {"txtPRFM1_ADDR2", ""},
    {"txtPRFM1_PIN", ""}, {"txtNAIOOthers", ""}, {"txtPOST_OFF", ""}, {"txtPopulation", "0"},
    {"txtPRFM1_CNTR_CD", ""}, {"txtPRFM1_DEV_BLK_CD", ""}, {"txtPRFM1_DIST_CD", ""}, {"txtPRFM1_EMAIL_ID", ""},
    {"txtPRFM1_FAX_NO", ""}, {"txtPRFM1_LICENSE_NO", ""}, {"txtPRFM1_PH_NO", ""}, {"txtPRFM1_ZEV_REF_NO", ""},
    {"txtPRFM1_ST_CD", ""}, {"txtPRFM1_UCN_PART_1", ""}, {"txtPRFM1_UCN_PART_2", ""},
    {"txtPRFM1_POP_RNG_GRP_CD", ""}, {"chkBrIndep_0", nullptr}, {"lblPRFM1_DIST_CD", ""}, {"lblPRFM1_ST_CD", ""},
    {"lblPRFM1_DEV_BLK_CD", ""}, {"lblPRFM1_BUS_STAT_TYPE", ""}, {"lblPRFM1_BUS_STAT", ""},
    {"lblPRFM1_POP_RNG_GRP_CD", ""}, {"txtPRFM1_BUS_STAT", ""}, {"lblPRFM1_CNTR_CD", ""},
    {"dtpPRFM1_DT_OF_BRNCH_OPN", "__/__/____"}, {"dtpPRFM1_DT_REVAL", "__/__/____"},
    {"dtpPRFM1_LICENSE_DT", "__/__/____"}, {"txtPRFM1_TRAN_RMK", ""},
};

// The controls a business status of an ATM hides.
const char *const kLicenceAndNumbers[] = {
    "lblPRFM1_LICENSE_NO", "txtPRFM1_LICENSE_NO", "lblPRFM1_LICENSE_DT", "dtpPRFM1_LICENSE_DT", "lblLicenceDtHint",
    "Label2", "dtpPRFM1_DT_REVAL", "lblRevalDtHint", "lblPRFM1_BRNCH_NO1", "imgPRFM1_BASE_BRNCH_ID",
    "txtPRFM1_BASE_BRNCH_ID", "Label4", "txtPRFM1_BRNCH_NO",
};

} // namespace

// Order matters here: the form has to exist before its maximum lengths are read, and m_branchType
// has to be set before the field table keeps its address.
frmProformA_1_B::frmProformA_1_B(QWidget *parent)
    : RecordWindow(parent), ui(std::make_unique<Ui::frmProformA_1_B>())
{
    ui->setupUi(this);
    m_branchType = kNaio;
    // Both lengths come from the form's boxes. The focus, change and leave events use them for the
    // required length and in their messages.
    m_baseLength = ui->txtPRFM1_BASE_BRNCH_ID->maxLength();
    m_naioLength = ui->txtPRFM1_BRNCH_NO->maxLength();

    // Names of codes and the office code show on the information-tip colour.
    ReturnWindow::useTipColour({ui->lblPRFM1_BUS_STAT, ui->lblPRFM1_BUS_STAT_TYPE, ui->lblPRFM1_BASE_BRNCH_ID,
                                ui->lblPRFM1_POP_RNG_GRP_CD, ui->txtPRFM1_UCN_PART_11});
    ReturnWindow::showLookupPictures({ui->imgPRFM1_ID, ui->imgPRFM1_BUS_STAT, ui->imgPRFM1_BASE_BRNCH_ID,
                                      ui->imgPRFM1_ST_CD, ui->imgPRFM1_DIST_CD, ui->imgPRFM1_CNTR_CD,
                                      ui->imgPRFM1_DEV_BLK_CD, ui->imgPRFM1_BUS_STAT_TYPE});

    // The table gets the address of m_branchType, not a copy, so the fixed branch type row sees
    // later changes.
    m_fields = std::make_unique<FieldTable>(this, naioFields(&m_branchType));
    m_fields->attach();
    setUpEvents();

    // The NAIO number label and box show only when gIsPublic is "1". The save check on the number
    // still runs for non-ATM statuses.
    const bool shown = gIsPublic == QLatin1String("1");
    ui->Label4->setVisible(shown);
    ui->txtPRFM1_BRNCH_NO->setVisible(shown);
    // The window is not visible yet, so NewRecord leaves the focus alone; showEvent sets it.
    NewRecord();
}

frmProformA_1_B::~frmProformA_1_B() = default;

// Links the change, focus and leave events, then builds the save checks. It runs once, from the
// constructor.
void frmProformA_1_B::setUpEvents()
{
    using ReturnWindow::FocusHandlers;
    connect(ui->txtPRFM1_BUS_STAT, &QLineEdit::textChanged, this, &frmProformA_1_B::txtPRFM1_BUS_STAT_Change);
    connect(ui->txtPRFM1_BASE_BRNCH_ID, &QLineEdit::textChanged, this,
            &frmProformA_1_B::txtPRFM1_BASE_BRNCH_ID_Change);
    connect(ui->txtPRFM1_BRNCH_NO, &QLineEdit::textChanged, this, &frmProformA_1_B::txtPRFM1_BRNCH_NO_Change);
    connect(ui->txtPRFM1_ST_CD, &QLineEdit::textChanged, this, &frmProformA_1_B::txtPRFM1_ST_CD_Change);
    connect(ui->txtPRFM1_DIST_CD, &QLineEdit::textChanged, this, &frmProformA_1_B::txtPRFM1_DIST_CD_Change);
    connect(ui->txtPRFM1_POP_RNG_GRP_CD, &QLineEdit::textChanged, this,
            &frmProformA_1_B::txtPRFM1_POP_RNG_GRP_CD_Change);

    // The first function runs on gaining focus and the second on losing it; an empty one means no
    // action.
    new FocusHandlers(ui->txtNAIOOthers, [this] { txtNAIOOthers_GotFocus(); }, {});
    new FocusHandlers(ui->txtPRFM1_BASE_BRNCH_ID, [this] { txtPRFM1_BASE_BRNCH_ID_GotFocus(); }, {});
    new FocusHandlers(ui->txtPRFM1_BRNCH_NO, [this] { txtPRFM1_BRNCH_NO_GotFocus(); }, {});
    // Leaving any of these three dates runs the date rules. A rule that fails already warns,
    // empties and moves the focus, so the result is not used here.
    for (QLineEdit *date : {ui->dtpPRFM1_LICENSE_DT, ui->dtpPRFM1_DT_REVAL, ui->dtpPRFM1_DT_OF_BRNCH_OPN})
        new FocusHandlers(date, {}, [this] { CheckDates(); });

    // The validators return null to let the focus go, or the widget from refuse, which is where
    // the focus is sent back.
    new RefusableLeave(ui->txtPRFM1_BASE_BRNCH_ID, [this] { return txtPRFM1_BASE_BRNCH_ID_Validate(); });
    new RefusableLeave(ui->txtPRFM1_BRNCH_NO, [this] { return txtPRFM1_BRNCH_NO_Validate(); });
    new RefusableLeave(ui->txtPRFM1_UCN_PART_21, [this] { return txtPRFM1_UCN_PART_21_LostFocus(); });

    // Ticking one box of the Yes/No pair unticks the other.
    ReturnWindow::makeExclusive(ui->chkBrIndep_0, ui->chkBrIndep_1);
    EscapeKey::closes(this);
    // The save button does the same as the toolbar's save.
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmProformA_1_B::SaveRecord);

    // The save checks. Each has a test that fails, a message and, where named, the box to focus;
    // an entry with .runs applies only when that returns true. Each test reads the boxes at save
    // time.
    m_checks = {
        // A return without its number is not saved.
        {.fails = [this] { return numberIn(ui->txtPRFM1_ID->text()) == 0; },
         .message = QStringLiteral("Entry of Proforma Code is mandatory")},
        {.runs = [this] { return !isAtmStatus(); },
         .fails = [this] { return numberIn(ui->txtPRFM1_UCN_PART_21->text()) == 0; },
         .message = QStringLiteral("Entry of Base Branch UCN Part II is mandatory"), .focus = "txtPRFM1_UCN_PART_21"},
        {.fails =
             [this] {
                 // The address is missing only when all five boxes are blank; any one of them
                 // filled passes.
                 return m_fields->blank("txtPOST_OFF") && m_fields->blank("txtPRFM1_ADDR2")
                        && m_fields->blank("txtPRFM1_ADDR") && m_fields->blank("txtPRFM1_ADDR1")
                        && m_fields->blank("txtPRFM1_PIN");
             },
         .message = QStringLiteral("Address is mandatory"), .focus = "txtPRFM1_ADDR"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_ST_CD"); },
         .message = QStringLiteral("Entry of State is mandatory"), .focus = "txtPRFM1_ST_CD"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_DIST_CD"); },
         .message = QStringLiteral("Entry of District is mandatory"), .focus = "lblPRFM1_DIST_CD"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_DEV_BLK_CD"); },
         .message = QStringLiteral("Entry of Development Block is mandatory"), .focus = "lblPRFM1_DEV_BLK_CD"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_CNTR_CD"); },
         .message = QStringLiteral("Entry of Centre is mandatory"), .focus = "lblPRFM1_CNTR_CD"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_BUS_STAT"); },
         .message = QStringLiteral("Entry of Business Status is mandatory")},
        // The bank set-up never writes the kind "A": a test kept as it stands.
        {.runs = [] { return gBankType == QLatin1String("A"); },
         .fails = [this] { return m_fields->blank("txtPRFM1_BRNCH_NO"); },
         .message = QStringLiteral("Entry of NAIO No. is mandatory"), .focus = "txtPRFM1_BRNCH_NO"},
        {.fails = [this] { return m_fields->blank("txtPRFM1_BRNCH_NAME"); },
         .message = QStringLiteral("Entry of Branch Name is mandatory"), .focus = "txtPRFM1_BRNCH_NAME"},
        {.runs = [this] { return !isAtmStatus(); },
         .fails = [this] { return m_fields->blank("txtPRFM1_LICENSE_NO"); },
         .message = QStringLiteral("Entry of License No is mandatory"), .focus = "txtPRFM1_LICENSE_NO"},
        {.runs = [this] { return !isAtmStatus(); },
         .fails =
             [this] {
                 // A base number that is not numeric, such as "12A", or that is zero, such as
                 // "000000", fails.
                 bool number = false;
                 const double base = ui->txtPRFM1_BASE_BRNCH_ID->text().trimmed().toDouble(&number);
                 return !number || base == 0;
             },
         .message = QStringLiteral("Entry of Base Branch No. is mandatory"), .focus = "txtPRFM1_BASE_BRNCH_ID"},
        {.runs = [this] { return !isAtmStatus(); },
         .fails = [this] { return ui->txtPRFM1_BRNCH_NO->text().isEmpty(); },
         .message = QStringLiteral("Entry of NAIO no. is mandatory"), .focus = "txtPRFM1_BRNCH_NO"},
        {.runs = [this] { return !isAtmStatus(); },
         .fails = [this] { return m_fields->text("dtpPRFM1_LICENSE_DT").trimmed() == kEmptyDate; },
         .message = QStringLiteral("Entry of LICENSE date is mandatory"), .focus = "dtpPRFM1_LICENSE_DT"},
        {.fails = [this] { return m_fields->text("dtpPRFM1_DT_OF_BRNCH_OPN").trimmed() == kEmptyDate; },
         .message = QStringLiteral("Entry of Opening date is mandatory"), .focus = "dtpPRFM1_DT_OF_BRNCH_OPN"},
    };
    // A box the save would have to guess at: a date typed only in part, an
    // emptied population.
    for (const char *date : {"dtpPRFM1_DATE", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL", "dtpPRFM1_DT_OF_BRNCH_OPN"})
        m_checks.push_back({.fails = [this, date] { return !m_fields->readable(*m_fields->field(date)); },
                            .message = QStringLiteral("Invalid Date"), .focus = date});
    // The population box must hold a readable number; NewRecord puts "0" in it, and emptying it
    // fails here.
    m_checks.push_back({.fails = [this] { return !m_fields->readable(*m_fields->field("txtPopulation")); },
                        .message = QStringLiteral("Entry of Population of the Centre is mandatory"),
                        .focus = "txtPopulation"});
}

// On the first show, places the window and focuses the return date.
void frmProformA_1_B::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_placed makes later shows leave the position and focus as they are.
    if (!m_placed) {
        m_placed = true;
        ReturnWindow::placeTopLeft(this);
        // A new return starts at its date.
        ui->dtpPRFM1_DATE->setFocus();
    }
}

// IsDirty decides whether confirmClose has to ask before the window closes.
void frmProformA_1_B::closeEvent(QCloseEvent *event) { ReturnWindow::confirmClose(event, IsDirty()); }

// The record object is created on first use and kept for the window's life.
clsPerform_I &frmProformA_1_B::record()
{
    if (!m_record)
        m_record = std::make_unique<clsPerform_I>();
    return *m_record;
}

// True for the three ATM business statuses; every ATM-only rule and check goes through this.
bool frmProformA_1_B::isAtmStatus() const { return isAtm(ui->txtPRFM1_BUS_STAT->text()); }

// Starts an empty return with the next free number and today's date. Nothing happens when the
// clerk keeps unsaved typing.
void frmProformA_1_B::NewRecord()
{
    // Typing not stored goes only when the clerk says so.
    if (!setAsideTyping())
        return;
    // The new return's number, load and emptying read the databases as one load.
    std::optional<ReadFailures::Hold> load(std::in_place, reads());
    // The proposed number is put in the key box before Pro_GetData, which reads the number from
    // there.
    ui->txtPRFM1_ID->setText(record().GetnextId());
    {
        // Pro_GetData sees m_startingNew set, so it takes the new-return path; the rollback clears
        // the flag when the block ends.
        const QScopedValueRollback starting(m_startingNew, true);
        Pro_GetData();
    }
    // The emptying comes after the load, so the boxes show the kNewReturn values and not what the
    // load left.
    for (const NewValue &v : kNewReturn) {
        if (v.text) {
            m_fields->setText(v.control, QString::fromLatin1(v.text));
        } else {
            ui->chkBrIndep_0->setChecked(false);
            ui->chkBrIndep_1->setChecked(false);
        }
    }
    // The type is put back to NAIO, since the branch type row saves whatever it holds.
    m_branchType = kNaio;
    // The return date is set after the emptying, because kNewReturn does not list it.
    clsMaskEdBox::SetDate(ui->dtpPRFM1_DATE, QDate::currentDate());
    // Ends the one load here, before the focus moves.
    load.reset();
    // The return date is where the clerk starts.
    if (isVisible())
        ui->dtpPRFM1_DATE->setFocus();
}

// Loads the return whose number is in the key box and shows it. Read failures are gathered and
// told once, when the hold ends.
void frmProformA_1_B::Pro_GetData()
{
    // The load runs to its end before anything the user does; a load that
    // fails is reported and shows the cleared return, never part of two.
    clsPerform_I &r = record();
    // Example: if 57 was proposed as a new return and the clerk leaves the number box unchanged,
    // id equals m_shownId and the record is new, so nothing is reloaded.
    const qint64 id = numberIn(ui->txtPRFM1_ID->text());
    // Leaving the number box of a return not stored yet reloads nothing: it
    // would only take the new return's date away.
    if (!m_startingNew && id == m_shownId && r.IsNew() && !r.loadFailed())
        return;
    m_shownId = id;
    // Everything is read anew, and a read that fails is told once, at the end.
    reads().clear();
    const ReadFailures::Hold hold(reads());
    // The branch type is set before the number so the record reads a NAIO return.
    r.setValue(QStringLiteral("PRFM1_BRNCH_TYPE"), kNaio);
    // The number just proposed for a new return holds none: nothing to read.
    if (m_startingNew && id > 0)
        r.startNew(id);
    else
        r.setValue(QStringLiteral("PRFM1_ID"), id);
    // An empty DbError is noted when the read worked; this lets the key box's earlier failure
    // clear.
    reads().note(QStringLiteral("txtPRFM1_ID"), r.loadFailed() ? r.lastError() : DbError());
    // Fills every box with a load order, in that order, from the record.
    m_fields->load(RecordAccess::of(r));
    ShowDescriptions();
    // The new-record label shows both for a new number and for a read that failed, since both
    // leave the cleared return on screen.
    ui->lblNewRecord->setVisible(r.IsNew() || r.loadFailed());
    // After a load the boxes count as untouched, so closing or NewRecord does not ask about them.
    forgetTyping();
}

void frmProformA_1_B::ShowDescriptions()
{
    // The names of the business status and its type are read by their code types and shown beside
    // the code boxes.
    reads().showCodeText(ui->lblPRFM1_BUS_STAT, "51", ui->txtPRFM1_BUS_STAT);
    reads().showCodeText(ui->lblPRFM1_BUS_STAT_TYPE, "70", ui->txtPRFM1_BUS_STAT_TYPE);
}

// Only the scope "All" (in any case) runs the checks; any other scope passes at once.
bool frmProformA_1_B::ValidateFields(const QString &scope)
{
    if (scope.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
        return true;
    return CheckTable::run(this, m_checks);
}

// Stops at the first refusal: failed reads, the check table, the leave and date rules, the
// district's state, then the store.
void frmProformA_1_B::SaveRecord()
{
    // The checks read the databases at one moment, each file locked once;
    // the question before the save ends that read.
    const Db::ReadTogether checking({kConnMain, kConnMaster});
    // What a failed read left in the window is never stored.
    if (reads().refuseSave() || !ValidateFields(QStringLiteral("All")))
        return;
    // What leaving a box would refuse is never stored, the date rules
    // included, nor a district of another state.
    if (!ReturnWindow::checkLeaves(this, *m_fields, [this] { return CheckDates(); })
        || !locationFits({.state = ui->txtPRFM1_ST_CD, .district = ui->txtPRFM1_DIST_CD}))
        return;
    // A failed store keeps the typed return on screen for another try; a
    // loaded return saved unchanged is stored again as it was read.
    if (!ReturnWindow::storeReturn(*m_fields, record(), ui->txtPRFM1_ID, ReturnWindow::Unchanged::StoredAgain))
        return;
    // The stored return counts as untouched, so NewRecord starts without asking.
    forgetTyping();
    // After a save the window moves on to an empty return with the next number.
    NewRecord();
}

void frmProformA_1_B::DeleteRecord()
{
    // Deletes only a return that has a row; the confirmation comes first, and a "no" leaves the
    // record alone.
    deleteShown(record().hasRow(), [this] { return ReturnWindow::confirmDelete(ui->txtPRFM1_ID) && record().Delete(); });
}

// The licence, its revalidation, the opening and the return date: each
// rule applies when the boxes it names are filled; the first that fails
// shows its warning and ends the rules. False when a rule refuses the dates
// (a save then stops); a revalidated licence expired by the day of opening,
// with no licence date to go by, is only a warning.
bool frmProformA_1_B::CheckDates()
{
    // L is the licence date, R its revalidation, O the opening and P the return (proforma) date.
    QLineEdit *const boxL = ui->dtpPRFM1_LICENSE_DT;
    QLineEdit *const boxR = ui->dtpPRFM1_DT_REVAL;
    QLineEdit *const boxO = ui->dtpPRFM1_DT_OF_BRNCH_OPN;
    QLineEdit *const boxP = ui->dtpPRFM1_DATE;
    struct Box {
        bool filled;
        QDate date;
    };
    // Each Box records whether the date was typed and what date it reads as.
    Box L{}, R{}, O{}, P{};
    // A filled box that does not read as a date ends the rules and passes here; the save's
    // "Invalid Date" check reports it instead.
    for (auto [box, value] : {std::pair{boxL, &L}, {boxR, &R}, {boxO, &O}, {boxP, &P}}) {
        value->filled = clsMaskEdBox::Text(box) != kEmptyDate;
        value->date = clsMaskEdBox::Date(box);
        // A filled box that holds no date ends the rules at once.
        if (value->filled && !value->date.isValid())
            return true;
    }
    // Warns, optionally empties one box and focuses another, and returns false so a rule can end
    // CheckDates with it.
    const auto fail = [](const QString &message, QLineEdit *emptied, QLineEdit *focus) {
        Prompt::show(message, Global::AppTitle(), Prompt::Icon::Warning, Prompt::Ok);
        if (emptied)
            clsMaskEdBox::SetText(emptied, kEmptyDate);
        if (focus)
            focus->setFocus();
        return false;
    };
    // Example: a licence on the 1st of a month with a revalidation four months later gives R+1 day
    // < L+6 months, so the revalidation is emptied. A revalidation on the last day before six
    // months passes, since R+1 then equals L+6 months.
    if (L.filled && R.filled && R.date.addDays(1) < L.date.addMonths(6))
        return fail(QStringLiteral("Gap bettween Date of Licence and date of Revalidation can be more than six "
                                   "months.In this case Revalidation is not required."),
                    boxR, boxR);
    // These rules need both the licence and the opening date.
    if (L.filled && O.filled) {
        // An opening before the licence empties the opening date.
        if (O.date < L.date)
            return fail(QStringLiteral("Date of Opening can not be earlier than date of Licence."), boxO, boxO);
        // The licence has expired when the opening falls on or after the day six months on.
        // Example: licence on the 1st, opening on the 1st six months later.
        if (L.date.addMonths(6) < O.date.addDays(1)) {
            // With no revalidation, the opening is emptied and the focus goes to the revalidation
            // box, so the clerk can fill it in.
            if (!R.filled)
                return fail(QStringLiteral("Licence Expired!, Revalidation is required "), boxO, boxR);
            // A revalidation counts for three months here: an opening on or after R+3 months
            // empties the opening date.
            if (R.date.addMonths(3) < O.date.addDays(1))
                return fail(QStringLiteral("Revalidated Licence is also expired"), boxO, boxO);
        }
    }
    // A warning alone: nothing is emptied, and the return may still be saved.
    if (R.filled && O.filled && R.date.addMonths(6) < O.date.addDays(1)) {
        // With the licence date filled, the rules above already settle every case that would reach
        // this one, so in practice it warns only when the licence box is empty.
        fail(QStringLiteral("Revalidated Licence is also expired"), nullptr, nullptr);
        return true;
    }
    // An opening later than the return date is refused and emptied; equal dates pass.
    if (P.filled && O.filled && P.date < O.date)
        return fail(QStringLiteral("Date of Opening can not be  than more than Performa date."), boxO, boxO);
    return true;
}

// For an ATM status, the licence number and both licence dates are emptied before they are hidden,
// so hidden boxes save nothing. Any other status shows them again, still empty.
void frmProformA_1_B::txtPRFM1_BUS_STAT_Change()
{
    const bool atm = isAtmStatus();
    if (atm) {
        ui->txtPRFM1_LICENSE_NO->clear();
        clsMaskEdBox::SetText(ui->dtpPRFM1_DT_REVAL, kEmptyDate);
        clsMaskEdBox::SetText(ui->dtpPRFM1_LICENSE_DT, kEmptyDate);
    }
    // Every control in the list follows the status; m_fields looks it up by name.
    for (const char *name : kLicenceAndNumbers)
        m_fields->control(name)->setVisible(!atm);
}

void frmProformA_1_B::txtNAIOOthers_GotFocus()
{
    // Tells openOthers whether the business status is "99".
    openOthers(ui->txtNAIOOthers, ui->txtPRFM1_BUS_STAT->text().trimmed() == QLatin1String("99"));
}

// Length rule for the base branch box when it gains focus.
void frmProformA_1_B::txtPRFM1_BASE_BRNCH_ID_GotFocus()
{
    // Bank code and base branch number make the 7 characters of a UCN Part I.
    requireLength(ui->txtPRFM1_BASE_BRNCH_ID, m_baseLength, 7);
}

void frmProformA_1_B::txtPRFM1_BASE_BRNCH_ID_Change()
{
    const QString base = ui->txtPRFM1_BASE_BRNCH_ID->text();
    keepWithin(ui->txtPRFM1_BASE_BRNCH_ID, m_baseLength);
    // Example: a bank code " 12 " and a base "34567" give "1234567".
    ui->txtPRFM1_UCN_PART_11->setText(gBankID.trimmed() + base.trimmed());
    // The NAIO number starts as the base number, which its validator requires as a prefix; setting
    // it also fires its change event, which fills the NAIO's UCN Part I.
    ui->txtPRFM1_BRNCH_NO->setText(base);
}

// Leaving the box is refused unless the base branch number passes branchNumber for m_baseLength
// digits; the message names that length.
QWidget *frmProformA_1_B::txtPRFM1_BASE_BRNCH_ID_Validate()
{
    return branchNumber(ui->txtPRFM1_BASE_BRNCH_ID, m_baseLength,
                        QStringLiteral("Base Branch No. must be %1 digit. ").arg(m_baseLength));
}

// Length rule for the NAIO number box when it gains focus.
void frmProformA_1_B::txtPRFM1_BRNCH_NO_GotFocus()
{
    // Bank code and NAIO number make the 9 characters of the NAIO's UCN Part I.
    requireLength(ui->txtPRFM1_BRNCH_NO, m_naioLength, 9);
}

void frmProformA_1_B::txtPRFM1_BRNCH_NO_Change()
{
    // The text is read before keepWithin limits the box to m_naioLength.
    const QString naio = ui->txtPRFM1_BRNCH_NO->text();
    keepWithin(ui->txtPRFM1_BRNCH_NO, m_naioLength);
    ui->txtPRFM1_UCN_PART_1->setText(gBankID.trimmed() + naio.trimmed());
}

// Returns null to let the focus leave; otherwise refuse warns and returns the box to go back to.
QWidget *frmProformA_1_B::txtPRFM1_BRNCH_NO_Validate()
{
    QLineEdit *box = ui->txtPRFM1_BRNCH_NO;
    // An empty box may be left here whenever mayLeaveEmpty allows it; the save check asks for it
    // later.
    if (ReturnFieldRules::mayLeaveEmpty(box))
        return nullptr;
    // The length is counted untrimmed, so a space counts as a character.
    if (box->text().size() != m_naioLength)
        return refuse(box, QStringLiteral("Branch No. must be %1 digit. ").arg(m_naioLength), box);
    const QString base = ui->txtPRFM1_BASE_BRNCH_ID->text().trimmed();
    // Example: base "12345" accepts "1234501" but refuses "1299901" and sends the focus to the
    // base box. An empty base accepts any number, since the prefix it is compared with is empty.
    if (box->text().trimmed().left(base.size()) != base)
        return refuse(box, QStringLiteral("Base Branch No in the NAIO Number should be same as Base Branch No."),
                      ui->txtPRFM1_BASE_BRNCH_ID);
    return nullptr;
}

void frmProformA_1_B::txtPRFM1_ST_CD_Change()
{
    // A new state narrows the district box's lookup to that state.
    filterDistricts(m_fields->textBox("txtPRFM1_DIST_CD"), ui->txtPRFM1_ST_CD->text());
}

void frmProformA_1_B::txtPRFM1_DIST_CD_Change()
{
    const QString district = ui->txtPRFM1_DIST_CD->text();
    // With no district, UCN Part II is emptied and the block and centre lookups are left as they
    // were.
    if (district.isEmpty()) {
        ui->txtPRFM1_UCN_PART_2->clear();
        return;
    }
    // The block and centre lookups are narrowed to the district before UCN Part II is rebuilt.
    filterByDistrict(m_fields->textBox("txtPRFM1_DEV_BLK_CD"), m_fields->textBox("txtPRFM1_CNTR_CD"), district);
    showUcnPart2();
}

// A new population group changes the last piece of UCN Part II.
void frmProformA_1_B::txtPRFM1_POP_RNG_GRP_CD_Change() { showUcnPart2(); }

void frmProformA_1_B::showUcnPart2()
{
    // Example: district "05", centre "012" and group "3" give "050123"; each piece is trimmed
    // before joining.
    ui->txtPRFM1_UCN_PART_2->setText(ui->txtPRFM1_DIST_CD->text().trimmed() + ui->txtPRFM1_CNTR_CD->text().trimmed()
                                     + ui->txtPRFM1_POP_RNG_GRP_CD->text().trimmed());
}

QWidget *frmProformA_1_B::txtPRFM1_UCN_PART_21_LostFocus()
{
    // UCN Part II may be left empty, and otherwise must be exactly 7 characters; the save check
    // then asks for a nonzero value when the status is not an ATM.
    return emptyOrLength(ui->txtPRFM1_UCN_PART_21, 7, QStringLiteral("Part-II should be 7 digit"));
}
