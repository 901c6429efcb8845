#include "frmBranchMaster.h"
#include "ui_frmBranchMaster.h"

#include "CheckTable.h"
#include "CodeListBox.h"
#include "CodeListFill.h"
#include "Db.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "GlobalUi.h"
#include "OfficeCascades.h"
#include "RegisterForm.h"
#include "ReturnFieldRules.h"
#include "ReturnWindow.h"
#include "clsBranch.h"
#include "clsMaskEdBox.h"
#include "clsParameterMaster.h"
#include "clsTextBox.h"
#include "frmGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

const QString kBranchType = QStringLiteral("00");
const QString kNotABranch = QStringLiteral("This number belongs to an office of the bank that is not a branch.");

// A Yes/No pair stores its first value when item 0 is ticked, else the other.
QVariant pairValue(const QVariant &answer, const char *whenFirst, const char *otherwise)
{
    return QString::fromLatin1(answer.toString() == QLatin1String(whenFirst) ? whenFirst : otherwise);
}

// The fields of the window. The wrapped boxes come first, in the order the
// window creates their wrappers; the load orders follow the load (working
// status, merger frame, effective date, the boxes, the dates), the save
// orders the rows of the save (the keys are assigned before them).
std::vector<FieldSpec> branchFields(const Ui::frmBranchMaster *ui)
{
    constexpr auto Text = FieldWrapper::TextBox;
    constexpr int Upper = clsTextBox::UpperCase;
    const QString bank = Global::QuoteSql(gBankID);
    auto codes = [](const QListWidget *list) { return [list] { return QVariant(frmBranchMaster::CodeList(list)); }; };
    auto pair = [](const char *whenFirst, const char *otherwise) {
        return [whenFirst, otherwise](const QVariant &v) { return pairValue(v, whenFirst, otherwise); };
    };
    return {
        {.control = "txtBRNCH_BRNCH_NO", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BRNCH_NO",
         .helpCode = 20, .helpCondition = QStringLiteral("BRNCH_BK_CD='%1' and brnch_type='00'").arg(bank),
         .helpArgs = gBankID.trimmed(), .isKey = true},
        {.control = "txtBRNCH_NAME", .wrapper = Text, .textType = Upper, .property = "BRNCH_NAME", .loadOrder = 13,
         .saveOrder = 5},
        {.control = "txtBRNCH_ZEV_REF_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_ZEV_REF_NO",
         .loadOrder = 14, .saveOrder = 6},
        {.control = "txtBRNCH_LICENSE_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_LICENSE_NO",
         .loadOrder = 15, .saveOrder = 7},
        {.control = "txtBRNCH_ADDR", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR", .loadOrder = 16,
         .saveOrder = 8},
        {.control = "txtBRNCH_ADDR1", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR1", .loadOrder = 17,
         .saveOrder = 9},
        {.control = "txtBRNCH_ADDR2", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR2", .loadOrder = 18,
         .saveOrder = 10},
        {.control = "txtBRNCH_ST_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_ST_CD", .helpCode = 2,
         .nameBox = "lblBRNCH_ST_CD", .property = "BRNCH_ST_CD", .loadOrder = 19, .saveOrder = 11},
        {.control = "txtBRNCH_DIST_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_DIST_CD",
         .helpCode = 3, .nameBox = "lblBRNCH_DIST_CD", .property = "BRNCH_DIST_CD", .loadOrder = 20, .saveOrder = 12},
        {.control = "txtBRNCH_DEV_BLK_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_DEV_BLK_CD",
         .helpCode = 4, .nameBox = "lblBRNCH_DEV_BLK_CD", .property = "BRNCH_DEV_BLK_CD", .loadOrder = 21,
         .saveOrder = 13},
        {.control = "txtBRNCH_CNTR_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_CNTR_CD",
         .helpCode = 15, .nameBox = "lblBRNCH_CNTR_CD", .property = "BRNCH_CNTR_CD", .loadOrder = 22,
         .saveOrder = 14},
        {.control = "txtBRNCH_SIGN_PER", .wrapper = Text, .textType = Upper, .property = "BRNCH_SIGN_PER",
         .loadOrder = 28, .saveOrder = 22},
        {.control = "txtBRNCH_EMAIL_ID", .wrapper = Text, .textType = clsTextBox::Email, .property = "BRNCH_EMAIL_ID",
         .loadOrder = 24, .saveOrder = 18},
        {.control = "txtBRNCH_PH_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_PH_NO", .loadOrder = 25,
         .saveOrder = 19},
        {.control = "txtBRNCH_FAX_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_FAX_NO", .loadOrder = 26,
         .saveOrder = 20},
        {.control = "txtBRNCH_BUS_STAT", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BUS_STAT",
         .helpCode = 61, .nameBox = "lblBRNCH_BUS_STAT", .property = "BRNCH_BUS_STAT", .loadOrder = 30,
         .saveOrder = 24},
        {.control = "txtBRNCH_BASE_BRNCH_ID", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BASE_BRNCH_ID",
         .helpCode = 20, .helpCondition = QStringLiteral("BRNCH_BK_CD='%1'").arg(bank),
         .nameBox = "lblBRNCH_BASE_BRNCH_ID"},
        {.control = "txtBRNCH_CURR_CH_TYP", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_CURR_CH_TYP",
         .helpCode = 64, .nameBox = "lblBRNCH_CURR_CH_TYP", .property = "BRNCH_CURR_CH_TYP", .loadOrder = 32,
         .saveOrder = 27},
        {.control = "txtBRNCH_CURR_CH_CD", .wrapper = Text, .textType = Upper, .property = "BRNCH_CURR_CH_CD",
         .loadOrder = 33, .saveOrder = 28},
        {.control = "txtBRNCH_CURR_CH_AR", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_CURR_CH_AR",
         .helpCode = 72, .nameBox = "lblBRNCH_CURR_CH_AR", .property = "BRNCH_CURR_CH_AR", .loadOrder = 34,
         .saveOrder = 29},
        {.control = "txtBRNCH_DISTN_OF_NRST_CURR_CH", .wrapper = Text, .textType = Upper,
         .property = "BRNCH_DISTN_OF_NRST_CURR_CH", .loadOrder = 37, .saveOrder = 31},
        {.control = "txtBRNCH_AD_CAT", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_AD_CAT", .helpCode = 66,
         .property = "BRNCH_AD_CAT", .loadOrder = 38, .saveOrder = 43},
        {.control = "txtBRNCH_AUTH_REF_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_AUTH_REF_NO",
         .loadOrder = 39, .saveOrder = 44},
        {.control = "txtBRNCH_UCN_FOR_C_CAT", .wrapper = Text, .textType = Upper, .property = "BRNCH_UCN_FOR_C_CAT",
         .loadOrder = 40, .saveOrder = 54},
        {.control = "txtBRNCH_AD_CNTR_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_AD_CNTR_CD",
         .helpCode = 13, .nameBox = "lblBRNCH_AD_CNTR_CD", .property = "BRNCH_AD_CNTR_CD", .loadOrder = 41,
         .saveOrder = 45},
        {.control = "txtBRNCH_TECH_STAT", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_TECH_STAT",
         .helpCode = 68, .nameBox = "lblBRNCH_TECH_STAT", .property = "BRNCH_TECH_STAT", .loadOrder = 42,
         .saveOrder = 46},
        {.control = "txtBRNCH_COMU_FAC", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_COMU_FAC",
         .helpCode = 69, .nameBox = "lblBRNCH_COMU_FAC", .property = "BRNCH_COMU_FAC", .loadOrder = 43,
         .saveOrder = 47},
        {.control = "txtBRNCH_ISO_CERT", .wrapper = Text, .textType = Upper, .property = "BRNCH_ISO_CERT",
         .loadOrder = 44, .saveOrder = 48},
        {.control = "txtBRNCH_MICR_CD", .wrapper = Text, .textType = Upper, .property = "BRNCH_MICR_CD",
         .loadOrder = 45, .saveOrder = 49},
        {.control = "txtBRNCH_CLS_REASON", .wrapper = Text, .textType = Upper, .property = "BRNCH_CLS_REASON",
         .loadOrder = 46, .saveOrder = 50},
        {.control = "txtBRNCH_RMK", .wrapper = Text, .textType = Upper, .property = "BRNCH_RMK", .loadOrder = 47,
         .saveOrder = 51},
        {.control = "txtBRNCH_PIN", .wrapper = Text, .textType = Upper, .property = "BRNCH_PIN", .loadOrder = 11,
         .saveOrder = 64},
        {.control = "txtBRNCH_WRK_STAT_IND", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_WRK_STAT_IND",
         .helpCode = 57, .helpCondition = QStringLiteral("code not in ('5','6','7','8','9')"),
         .nameBox = "lblBRNCH_WRK_STAT_IND", .property = "BRNCH_WRK_STAT_IND", .loadOrder = 1, .saveOrder = 53},
        {.control = "txtBRNCH_CLS_RMK", .wrapper = Text, .textType = Upper, .property = "BRNCH_CLS_RMK",
         .loadOrder = 10, .saveOrder = 52},
        {.control = "txtBRNCH_DESIGNATION", .wrapper = Text, .textType = Upper, .property = "BRNCH_DESIGNATION",
         .loadOrder = 29, .saveOrder = 23},
        {.control = "txtBRNCH_SIGN_PER_DEPT", .wrapper = Text, .textType = Upper, .property = "BRNCH_SIGN_PER_DEPT",
         .loadOrder = 27, .saveOrder = 21},
        {.control = "txtBRNCH_MER_WITH_BR_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_MER_WITH_BR_CD",
         .helpCode = 20, .nameBox = "lblBRNCH_MER_WITH_BR_CD", .property = "BRNCH_MER_WITH_BR_CD", .loadOrder = 3,
         .saveOrder = 66},
        {.control = "txtBRNCH_MER_WITH_BK_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_MER_WITH_BK_CD",
         .helpCode = 8, .nameBox = "lblBRNCH_MER_WITH_BK_CD", .property = "BRNCH_MER_WITH_BK_CD", .loadOrder = 2,
         .saveOrder = 65},
        {.control = "txtBRNCH_POST_OFF", .wrapper = Text, .textType = Upper, .property = "BRNCH_POST_OFF",
         .loadOrder = 12, .saveOrder = 16},

        // The dates with a date wrapper, in the order of their wrappers.
        {.control = "dtpBRNCH_ZEV_REF_DT", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_ZEV_REF_DT",
         .value = FieldValue::Date, .loadOrder = 60, .saveOrder = 55},
        {.control = "dtpBRNCH_LICENSE_DT", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_LICENSE_DT",
         .value = FieldValue::Date, .loadOrder = 61, .saveOrder = 56},
        {.control = "dtpBRNCH_DT_OF_BRNCH_OPN", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_DT_OF_BRNCH_OPN",
         .value = FieldValue::Date, .loadOrder = 62, .saveOrder = 57},
        {.control = "dtpBRNCH_DT_OF_CURR_CH_EST", .wrapper = FieldWrapper::DateBox,
         .property = "BRNCH_DT_OF_CURR_CH_EST", .value = FieldValue::Date, .loadOrder = 63, .saveOrder = 26},
        {.control = "dtpBRNCH_DT_OF_AUTH_OF_AD_CAT", .wrapper = FieldWrapper::DateBox,
         .property = "BRNCH_DT_OF_AUTH_OF_AD_CAT", .value = FieldValue::Date, .loadOrder = 64, .saveOrder = 59},
        {.control = "dtpBRNCH_DT_OF_BRNCH_CLS", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_DT_OF_BRNCH_CLS",
         .value = FieldValue::Date, .loadOrder = 65, .saveOrder = 60},
        {.control = "dtpBRNCH_LIC_SRND_DT", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_LIC_SRND_DT",
         .value = FieldValue::Date, .loadOrder = 66, .saveOrder = 62},
        {.control = "dtpBRNCH_DT_REVAL", .wrapper = FieldWrapper::DateBox, .property = "BRNCH_DT_REVAL",
         .value = FieldValue::Date, .loadOrder = 67, .saveOrder = 61},

        // The effective date shows the day of the last save and is handed
        // to the record as the start date. Its wrapper selects the whole
        // date on entry and refuses a text that is no date; a date after
        // today stands.
        {.control = "dtpStart_Date", .wrapper = FieldWrapper::DateBox, .property = "UpdatedDateTime",
         .value = FieldValue::Date, .loadOrder = 4},
        {.control = "dtpStart_Date", .property = "START_DATE", .value = FieldValue::Date, .saveOrder = 63},

        // Boxes without a wrapper.
        {.control = "txtBRNCH_POP_RNG_GRP_CD", .property = "BRNCH_POP_RNG_GRP_CD", .loadOrder = 23, .saveOrder = 15},
        {.control = "txtBRNCH_BASE_BRNCH_UCN", .property = "BRNCH_BASE_BRNCH_UCN", .loadOrder = 31, .saveOrder = 25,
         .stored = [](const QVariant &v) { return QVariant(v.toString().trimmed()); }},
        {.control = "txtBRNCH_PRT1_OF_NRST_CURR_CH", .property = "BRNCH_PRT1_OF_NRST_CURR_CH", .loadOrder = 35,
         .saveOrder = 30},
        {.control = "lblBRNCH_NRST_CURR_CH_Name", .property = "BRNCH_NRST_CURR_CH_NAME", .loadOrder = 36,
         .saveOrder = 39},

        // The names the window shows are stored with the row.
        {.control = "lblBRNCH_ST_CD", .property = "BRNCH_ST_NAME", .saveOrder = 35},
        {.control = "lblBRNCH_DIST_CD", .property = "BRNCH_DIST_NAME", .saveOrder = 36},
        {.control = "lblBRNCH_CNTR_CD", .property = "BRNCH_CNTR_NAME", .saveOrder = 37},
        {.control = "lblBRNCH_DEV_BLK_CD", .property = "BRNCH_DEV_BLK_NAME", .saveOrder = 38},

        // The Yes/No pairs (loaded by the window: a stored value other than
        // "1" ticks the other item) and the code lists.
        {.control = "chkBRNCH_BKD_UNBKD_0", .property = "BRNCH_BKD_UNBKD", .value = FieldValue::YesNo,
         .saveOrder = 17, .stored = pair("0", "1"), .noControl = "chkBRNCH_BKD_UNBKD_1", .yes = "0", .no = "1"},
        {.control = "chkRepOff_0", .property = "BRNCH_REPO_IND", .value = FieldValue::YesNo, .saveOrder = 40,
         .stored = pair("1", "0"), .noControl = "chkRepOff_1", .yes = "1", .no = "0"},
        {.control = "chkBRNCH_SML_COIN_IND_0", .property = "BRNCH_SML_COIN_IND", .value = FieldValue::YesNo,
         .saveOrder = 41, .stored = pair("1", "0"), .noControl = "chkBRNCH_SML_COIN_IND_1", .yes = "1", .no = "0"},
        {.control = "chkBRNCH_NAIO_ATTACHED_0", .property = "BRNCH_NAIO_ATTACHED", .value = FieldValue::YesNo,
         .saveOrder = 42, .stored = pair("1", "0"), .noControl = "chkBRNCH_NAIO_ATTACHED_1", .yes = "1", .no = "0"},
        {.control = "lstCentralGovernment", .property = "BRNCH_GOVT_BUS_IND", .saveOrder = 32,
         .fixed = codes(ui->lstCentralGovernment)},
        {.control = "lstStateGovBus", .property = "BRNCH_STATE_BUS_IND", .saveOrder = 33,
         .fixed = codes(ui->lstStateGovBus)},
        {.control = "lstNatureofBusiness", .property = "BRNCH_DESIG_CD", .saveOrder = 34,
         .fixed = codes(ui->lstNatureofBusiness)},

        // Values of the window's own.
        {.property = "BRNCH_BK_NAME", .saveOrder = 1, .fixed = [] { return QVariant(gBankName); }},
        {.property = "BRNCH_TYPE", .saveOrder = 2, .fixed = [] { return QVariant(kBranchType); }},
    };
}

// The Yes/No pairs as a load shows them, in the order of the load.
struct PairLoad {
    const char *column;
    const char *forOne;   // the item a stored "1" ticks
    const char *forOther; // the item any other stored value ticks
};
const PairLoad kPairLoads[] = {
    {"BRNCH_BKD_UNBKD", "chkBRNCH_BKD_UNBKD_1", "chkBRNCH_BKD_UNBKD_0"},
    {"BRNCH_REPO_IND", "chkRepOff_0", "chkRepOff_1"},
    {"BRNCH_NAIO_ATTACHED", "chkBRNCH_NAIO_ATTACHED_0", "chkBRNCH_NAIO_ATTACHED_1"},
    {"BRNCH_SML_COIN_IND", "chkBRNCH_SML_COIN_IND_0", "chkBRNCH_SML_COIN_IND_1"},
};

// The code lists of the business tab: a list box with a check box per item,
// its Add and Delete buttons, its code type and lookup, its column.
struct CodeListSpec {
    const char *list;
    const char *add;
    const char *remove;
    const char *codeType;
    int helpCode;
    const char *column;
};
const CodeListSpec kCodeLists[] = {
    {"lstCentralGovernment", "cmdCentralGovtadd", "cmdCentralGovtDel", "10", 62, "BRNCH_GOVT_BUS_IND"},
    {"lstStateGovBus", "cmdADDStateGovBus", "cmdDelStateGovBus", "12", 63, "BRNCH_STATE_BUS_IND"},
    {"lstNatureofBusiness", "cmdAddNatureofBusiness", "DelNatureofBusiness", "8", 73, "BRNCH_DESIG_CD"},
};

// What a new branch empties besides the fields, in this order.
const char *const kEmptied[] = {
    "txtBRNCH_NAME", "txtBRNCH_WRK_STAT_IND", "txtBRNCH_BUS_STAT", "txtBRNCH_ZEV_REF_NO", "txtBRNCH_LICENSE_NO",
    "txtBRNCH_ADDR", "txtBRNCH_ADDR1", "txtBRNCH_POST_OFF", "txtBRNCH_PIN", "txtBRNCH_ADDR2", "txtBRNCH_ST_CD",
    "txtBRNCH_DIST_CD", "txtBRNCH_DEV_BLK_CD", "txtBRNCH_CNTR_CD", "txtBRNCH_POP_RNG_GRP_CD", "txtBRNCH_SIGN_PER",
    "txtBRNCH_SIGN_PER_DEPT", "txtBRNCH_DESIGNATION", "txtBRNCH_EMAIL_ID", "txtBRNCH_PH_NO", "txtBRNCH_FAX_NO",
    "txtBRNCH_CURR_CH_TYP", "txtBRNCH_CURR_CH_CD", "txtBRNCH_CURR_CH_AR", "txtBRNCH_PRT1_OF_NRST_CURR_CH",
    "lblBRNCH_NRST_CURR_CH_Name", "txtBRNCH_DISTN_OF_NRST_CURR_CH", "txtBRNCH_BASE_BRNCH_UCN",
    "txtBRNCH_BASE_BRNCH_ID", "txtBRNCH_TECH_STAT", "txtBRNCH_COMU_FAC", "txtBRNCH_ISO_CERT", "txtBRNCH_MICR_CD",
    "txtBRNCH_AD_CAT", "txtBRNCH_AUTH_REF_NO", "txtBRNCH_UCN_FOR_C_CAT", "txtBRNCH_BASE_BRNCH_UCN1",
    "txtBRNCH_AD_CNTR_CD", "txtBRNCH_CLS_REASON", "txtBRNCH_MER_WITH_BK_CD", "txtBRNCH_MER_WITH_BR_CD",
    "txtBRNCH_RMK", "txtBRNCH_CLS_RMK",
    "lblUCN_II", "lblBRNCH_WRK_STAT_IND", "lblBRNCH_BUS_STAT", "lblBRNCH_ST_CD", "lblBRNCH_DIST_CD",
    "lblBRNCH_DEV_BLK_CD", "lblBRNCH_CNTR_CD", "lblBRNCH_CURR_CH_TYP", "lblBRNCH_CURR_CH_AR",
    "lblBRNCH_BASE_BRNCH_ID", "lblUCN2_II", "lblBRNCH_TECH_STAT", "lblBRNCH_COMU_FAC", "lblBRNCH_AD_CNTR_CD",
    "lblBRNCH_CLS_REASON", "lblBRNCH_MER_WITH_BK_CD", "lblBRNCH_MER_WITH_BR_CD", "lblPRFM2_MRG_BRNCH_UCN_I",
    "lblPRFM2_MRG_BRNCH_UCN_II", "lblNOOFCCATBR",
};

// The boxes a load fills by reads of their own, by the name a failed read is
// noted under, with the label that captions each: a message names the box
// that could not be read by its caption.
const char *const kReadCaptions[][2] = {
    {"txtBRNCH_BRNCH_NO", "lblBRNCH_BRNCH_NO"},
    {"lblBRNCH_WRK_STAT_IND", "lblBRNCH_WRK_STAT_IND1"},
    {"lblBRNCH_BUS_STAT", "lblBRNCH_BUS_STAT1"},
    {"lblBRNCH_ST_CD", "lblBRNCH_ST_CD1"},
    {"lblBRNCH_DIST_CD", "lblBRNCH_DIST_CD1"},
    {"lblBRNCH_DEV_BLK_CD", "lblBRNCH_DEV_BLK_CD1"},
    {"lblBRNCH_CNTR_CD", "lblBRNCH_CNTR_CD1"},
    {"txtBRNCH_POP_RNG_GRP_CD", "lblBRNCH_POP_RNG_GRP_CD1"},
    {"lblBRNCH_CURR_CH_TYP", "lblBRNCH_CURR_CH_TYP1"},
    {"lblBRNCH_CURR_CH_AR", "lblBRNCH_CURR_CH_AR1"},
    {"txtBRNCH_BASE_BRNCH_ID", "fraBaseBranch"},
    {"lblBRNCH_BASE_BRNCH_ID", "fraBaseBranch"},
    {"lstCentralGovernment", "lblCentralGovernment"},
    {"lstStateGovBus", "lblStateGovBus"},
    {"lstNatureofBusiness", "lblNatureofBusiness"},
    {"lblBRNCH_TECH_STAT", "lblBRNCH_TECH_STAT2"},
    {"lblBRNCH_COMU_FAC", "lblBRNCH_COMU_FAC2"},
    {"lblBRNCH_AD_CNTR_CD", "lblBRNCH_AD_CNTR_CD1"},
    {"lblNOOFCCATBR", "lbldgCCAT"},
    {"dgCCAT", "lbldgCCAT"},
    {"lblBRNCH_CLS_REASON", "lblBRNCH_CLS_REASON1"},
    {"lblBRNCH_MER_WITH_BK_CD", "Label8"},
    {"lblBRNCH_MER_WITH_BR_CD", "lbl1PRFM2_MRG_BRNCH_UCN"},
    {"lblPRFM2_MRG_BRNCH_UCN_I", "lbl1PRFM2_MRG_BRNCH_UCN"},
};

// The boxes that show the names of the codes of a load, each filled from
// its code by ShowDescriptions.
const char *const kDescriptions[] = {
    "lblBRNCH_AD_CNTR_CD", "lblBRNCH_CNTR_CD", "lblBRNCH_ST_CD", "lblBRNCH_DIST_CD", "lblBRNCH_DEV_BLK_CD",
    "lblBRNCH_TECH_STAT", "lblBRNCH_CURR_CH_TYP", "lblBRNCH_BUS_STAT", "lblBRNCH_COMU_FAC", "lblBRNCH_CURR_CH_AR",
    "lblBRNCH_WRK_STAT_IND", "lblBRNCH_CLS_REASON", "lblBRNCH_MER_WITH_BK_CD", "lblBRNCH_MER_WITH_BR_CD",
};

// The codes whose names the window stores with the branch.
const char *const kNamedCodes[] = {"txtBRNCH_ST_CD", "txtBRNCH_DIST_CD", "txtBRNCH_DEV_BLK_CD", "txtBRNCH_CNTR_CD"};

// The date boxes that hold a date or the empty mask, each on its page.
const char *const kDates[][2] = {
    {"dtpBRNCH_ZEV_REF_DT", nullptr},
    {"dtpBRNCH_LICENSE_DT", nullptr},
    {"dtpBRNCH_DT_OF_BRNCH_OPN", nullptr},
    {"dtpBRNCH_DT_OF_CURR_CH_EST", "tabCurrencyChest"},
    {"dtpBRNCH_DT_OF_AUTH_OF_AD_CAT", "tabAD"},
    {"dtpBRNCH_DT_OF_BRNCH_CLS", "tabClosure"},
    {"dtpBRNCH_LIC_SRND_DT", "tabClosure"},
    {"dtpBRNCH_DT_REVAL", nullptr},
    {"dtpStart_Date", nullptr},
};

} // namespace

frmBranchMaster::frmBranchMaster(QWidget *parent)
    : RecordWindow(parent), ui(std::make_unique<Ui::frmBranchMaster>())
{
    ui->setupUi(this);
    m_fields = std::make_unique<FieldTable>(this, branchFields(ui.get()));
    m_checks = makeChecks();
    m_linked = new QStandardItemModel(0, 2, this);
    m_linked->setHorizontalHeaderLabels({QStringLiteral("UCN PART-I"), QStringLiteral("BRANCH NAME")});
    ui->dgCCAT->setModel(m_linked);
    ui->dgCCAT->horizontalHeader()->setStretchLastSection(true);
    RegisterForm::showPictures(this);

    // Load: the first tab, a new branch, then the wrappers.
    ui->SSTab1->setCurrentIndex(0);
    connectHandlers();
    NewRecord();
    m_fields->attach();
    m_fields->dateBox("dtpStart_Date")->AllowLaterThanToday(true);
    EscapeKey::closes(this);
    reads().nameBoxes([this](const QString &source) { return captionOfRead(source); });
}

// The caption of the box a read fills, as the clerk reads it ("Center").
QString frmBranchMaster::captionOfRead(const QString &source) const
{
    for (const auto &[box, caption] : kReadCaptions) {
        if (source != QLatin1String(box))
            continue;
        const QObject *label = findChild<QObject *>(QLatin1String(caption));
        QString text = label ? label->property(label->inherits("QGroupBox") ? "title" : "text").toString() : QString();
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        while (text.endsWith(QLatin1Char(':')))
            text = text.chopped(1).trimmed();
        return text;
    }
    return {};
}

frmBranchMaster::~frmBranchMaster() = default;

clsBranch &frmBranchMaster::record()
{
    if (!m_record)
        m_record = std::make_unique<clsBranch>();
    return *m_record;
}

void frmBranchMaster::connectHandlers()
{
    m_cascades = new OfficeCascades(
        this, reads(), [this]() -> clsBranch & { return record(); },
        [this](const QString &name) { return m_fields->textBox(name.toLatin1().constData()); });

    connect(ui->txtBRNCH_BRNCH_NO, &QLineEdit::textChanged, this,
            [this](const QString &number) { ui->lblUCN_I->setText(gBankID.trimmed() + number.trimmed()); });
    connect(ui->txtBRNCH_AD_CAT, &QLineEdit::textChanged, this,
            [this](const QString &category) { setLinkedOfficesVisible(category != QLatin1String("C")); });
    connect(ui->txtBRNCH_BASE_BRNCH_ID, &QLineEdit::textChanged, this, [this](const QString &office) {
        if (!office.isEmpty())
            reads().showName(ui->lblBRNCH_BASE_BRNCH_ID, 20, office);
    });
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmBranchMaster::tabSelected);

    for (const PairLoad &p : kPairLoads)
        ReturnWindow::makeExclusive(findChild<QCheckBox *>(QLatin1String(p.forOne)),
                                    findChild<QCheckBox *>(QLatin1String(p.forOther)));

    for (const CodeListSpec &l : kCodeLists) {
        auto *list = findChild<QListWidget *>(QLatin1String(l.list));
        connect(findChild<QPushButton *>(QLatin1String(l.add)), &QPushButton::clicked, this,
                [this, list, l] { addCode(list, QLatin1String(l.codeType), l.helpCode); });
        connect(findChild<QPushButton *>(QLatin1String(l.remove)), &QPushButton::clicked, list,
                [list] { Global::RemoveSelectedItems(list); });
    }
    new ReturnWindow::FocusHandlers(ui->lstNatureofBusiness, {}, [this] { applyNatureOfBusiness(); });

    connect(ui->cmdSave, &QPushButton::clicked, this, &frmBranchMaster::SaveRecord);
}

// The checks of a save, in their order; the selector of ValidateFields picks
// the checks that run ("All": every one).
std::vector<CheckSpec> frmBranchMaster::makeChecks()
{
    // Any of the five address boxes filled passes the address check.
    static const QStringList kAddress{"txtBRNCH_POST_OFF", "txtBRNCH_ADDR1", "txtBRNCH_ADDR", "txtBRNCH_ADDR2",
                                      "txtBRNCH_PIN"};
    auto blankText = [this](const QString &control) { return m_fields->blank(control.toLatin1().constData()); };
    auto selects = [this](const QStringList &names) {
        QStringList upper;
        for (const QString &n : names)
            upper << n.toUpper();
        return [this, upper] {
            const QString wanted = m_selector.toUpper();
            return wanted == QLatin1String("ALL") || upper.contains(wanted);
        };
    };
    auto blank = [this](const char *control) { return [this, control] { return m_fields->blank(control); }; };
    auto noDate = [this](const char *control) {
        return [this, control] { return m_fields->text(control) == clsMaskEdBox::kEmptyDate; };
    };
    std::vector<CheckSpec> checks{
        {selects({"txtBRNCH_BRNCH_NO"}), blank("txtBRNCH_BRNCH_NO"), QStringLiteral("Entry of Branch No is mandatory"),
         "txtBRNCH_BRNCH_NO"},
        {selects({"txtBRNCH_NAME"}), blank("txtBRNCH_NAME"), QStringLiteral("Entry of Branch Name is mandatory"),
         "txtBRNCH_NAME"},
        {selects({"lblBRNCH_ST_CD"}), blank("lblBRNCH_ST_CD"), QStringLiteral("Entry of State is mandatory"),
         "lblBRNCH_ST_CD", "tabContact"},
        {selects({"lblBRNCH_DIST_CD"}), blank("lblBRNCH_DIST_CD"), QStringLiteral("Entry of District is mandatory"),
         "lblBRNCH_DIST_CD", "tabContact"},
        {selects({"lblBRNCH_DEV_BLK_CD"}), blank("lblBRNCH_DEV_BLK_CD"),
         QStringLiteral("Entry of Development Block is mandatory"), "lblBRNCH_DEV_BLK_CD", "tabContact"},
        {selects({"lblBRNCH_CNTR_CD"}), blank("lblBRNCH_CNTR_CD"), QStringLiteral("Entry of Center is mandatory"),
         "lblBRNCH_CNTR_CD", "tabContact"},
        {selects(kAddress), [blankText] { return std::all_of(kAddress.cbegin(), kAddress.cend(), blankText); },
         QStringLiteral("Address is mandatory"), "txtBRNCH_ADDR", "tabContact"},
        {selects({"dtpBRNCH_LICENSE_DT"}), noDate("dtpBRNCH_LICENSE_DT"),
         QStringLiteral("Entry of LICENSE date is mandatory"), "dtpBRNCH_LICENSE_DT"},
        {selects({"dtpBRNCH_DT_OF_BRNCH_OPN"}), noDate("dtpBRNCH_DT_OF_BRNCH_OPN"),
         QStringLiteral("Entry of Opening date is mandatory"), "dtpBRNCH_DT_OF_BRNCH_OPN"},
        {selects({"txtBRNCH_ADDR"}), blank("txtBRNCH_ADDR"), QStringLiteral("Entry of Building No.is mandatory"),
         "txtBRNCH_ADDR", "tabContact"},
        {selects({"dtpStart_Date"}), noDate("dtpStart_Date"), QStringLiteral("Entry of Effective Date is mandatory"),
         "dtpStart_Date"},
    };
    // A date typed in part, or no calendar date, is refused before the question.
    for (const auto &d : kDates) {
        const char *control = d[0];
        checks.push_back({selects({QLatin1String(control)}),
                          [this, control] {
                              const FieldSpec *f = m_fields->field(control);
                              return !m_fields->readable(*f);
                          },
                          QStringLiteral("Invalid Date"), control, d[1]});
    }
    return checks;
}

void frmBranchMaster::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        ReturnWindow::placeTopLeft(this);
    }
}

void frmBranchMaster::closeEvent(QCloseEvent *event)
{
    ReturnWindow::confirmClose(event, IsDirty());
}

void frmBranchMaster::tabSelected(int index)
{
    switch (index) {
    case 0:
        ui->txtBRNCH_ADDR->setFocus();
        break;
    case 3:
        ui->txtBRNCH_TECH_STAT->setFocus();
        break;
    case 4:
        // The A.D. details first, so that the focus can go into them.
        applyNatureOfBusiness();
        ui->txtBRNCH_AD_CAT->setFocus();
        break;
    case 5:
        ui->dtpBRNCH_DT_OF_BRNCH_CLS->setFocus();
        break;
    default:
        break;
    }
}

void frmBranchMaster::setLinkedOfficesVisible(bool visible)
{
    ui->dgCCAT->setVisible(visible);
    ui->lbldgCCAT->setVisible(visible);
}

// The A.D. details are shown for a branch whose nature-of-business codes
// hold a 3 anywhere (3, 13, 30 ...).
void frmBranchMaster::applyNatureOfBusiness()
{
    const bool show = CodeList(ui->lstNatureofBusiness).contains(QLatin1Char('3'));
    ui->Frame15->setVisible(show);
    setLinkedOfficesVisible(show);
}

void frmBranchMaster::NewRecord()
{
    RegisterForm::setBackground(this, ui->fraLicense, RegisterForm::kNormalColour, true);
    // The window starts over: nothing it shows comes from a failed read.
    reads().clear();
    // A number that cannot be read is not guessed: the clerk is told, and
    // the box stays empty for a number of the clerk's own.
    const QString next = record().GetnextId();
    if (next.isEmpty())
        record().lastError().reportRead();
    ui->txtBRNCH_BRNCH_NO->setText(next);
    ui->lblUCN_I->setText(gBankID.trimmed() + ui->txtBRNCH_BRNCH_NO->text().trimmed());
    m_fields->setText("dtpStart_Date", clsMaskEdBox::kEmptyDate);
    for (const char *name : kEmptied)
        m_fields->setText(name, QString());
    for (const CodeListSpec &l : kCodeLists)
        findChild<QListWidget *>(QLatin1String(l.list))->clear();
    for (const PairLoad &p : kPairLoads) {
        findChild<QCheckBox *>(QLatin1String(p.forOne))->setChecked(false);
        findChild<QCheckBox *>(QLatin1String(p.forOther))->setChecked(false);
    }
    for (const auto &d : kDates)
        m_fields->setText(d[0], clsMaskEdBox::kEmptyDate);
    m_linked->removeRows(0, m_linked->rowCount());
    ui->txtBRNCH_BRNCH_NO->setFocus();
    setIsDirty(false);
    m_shownNumber = ui->txtBRNCH_BRNCH_NO->text();
}

// Whether the record holds the branch of this bank whose number is in the box.
bool frmBranchMaster::holdsShownBranch() const
{
    return m_record && m_record->value(QStringLiteral("BRNCH_BK_CD")).toString().trimmed() == gBankID.trimmed()
           && m_record->value(QStringLiteral("BRNCH_BRNCH_NO")).toString().trimmed()
                  == ui->txtBRNCH_BRNCH_NO->text().trimmed();
}

// An office of the bank under this number that is not a branch is never shown
// or saved here: the clerk is told. A load then starts a new branch; a save
// keeps what was typed, with the focus on the number.
bool frmBranchMaster::refuseOtherOffice(bool startOver)
{
    clsBranch &r = record();
    if (r.IsNew() || r.value(QStringLiteral("BRNCH_TYPE")).toString() == kBranchType)
        return false;
    ReturnWindow::tell(kNotABranch);
    if (startOver)
        NewRecord();
    else
        ui->txtBRNCH_BRNCH_NO->setFocus();
    return true;
}

void frmBranchMaster::Pro_GetData()
{
    clsBranch &r = record();
    // The number of the branch shown, typed again over the clerk's typing:
    // the typing stays, unless a save of it was refused (then the clerk asks
    // for the branch as stored) or something of it could not be read (then
    // the clerk asks for it to be read again: it cannot be saved as it is).
    if (IsDirty() && holdsShownBranch() && ui->txtBRNCH_BRNCH_NO->text().trimmed() == m_shownNumber.trimmed()
        && !r.refusedSinceRead() && !reads().any())
        return;
    ui->SSTab1->setCurrentIndex(0);
    // Everything is read anew, and a read that fails is told once, at the end.
    reads().clear();
    const ReadFailures::Hold hold(reads());
    // The branch of this bank under the typed number; no other bank's office,
    // read as it is stored now. A branch that cannot be read shows nothing
    // of another (the record is cleared, its keys kept) and is never saved.
    r.setValue(QStringLiteral("BRNCH_BK_CD"), gBankID);
    r.readKey(QStringLiteral("BRNCH_NO"), ui->txtBRNCH_BRNCH_NO->text());
    reads().note(QStringLiteral("txtBRNCH_BRNCH_NO"), r.loadFailed() ? r.lastError() : DbError());
    if (!r.loadFailed() && refuseOtherOffice(true))
        return;
    m_shownNumber = ui->txtBRNCH_BRNCH_NO->text();

    const RecordAccess access = RecordAccess::of(r);
    m_fields->load(access, 1, 1);
    RegisterForm::setBackground(this, ui->fraLicense, RegisterForm::colourOfStatus(ui->txtBRNCH_WRK_STAT_IND->text()), false);
    m_fields->load(access, 2);
    // The group is the one the centre gives now, also where no change of the
    // boxes asked for it: a branch read again after its group could not be
    // read shows the codes it showed, and only the stored group.
    m_cascades->ShowUcnPart2();
    ui->txtBRNCH_UCN_FOR_C_CAT->setText(ui->txtBRNCH_UCN_FOR_C_CAT->text().trimmed());
    for (const PairLoad &p : kPairLoads) {
        const bool one = r.value(QLatin1String(p.column)).toString() == QLatin1String("1");
        findChild<QCheckBox *>(QLatin1String(p.forOne))->setChecked(!r.IsNew() && one);
        findChild<QCheckBox *>(QLatin1String(p.forOther))->setChecked(!r.IsNew() && !one);
    }
    for (const CodeListSpec &l : kCodeLists) {
        auto *list = findChild<QListWidget *>(QLatin1String(l.list));
        // Codes that cannot be read show none, never the branch shown before.
        if (!CodeListFill::fill(reads(), list, QLatin1String(l.codeType), r.value(QLatin1String(l.column)).toString())) {
            list->clear();
            continue;
        }
        for (int k = 0; k < list->count(); ++k)
            list->item(k)->setCheckState(Qt::Unchecked);
    }
    ShowDescriptions();
    fillLinkedOffices();
    setIsDirty(false);
}

void frmBranchMaster::ShowDescriptions()
{
    const QString bank = gBankID.trimmed();
    const QString number = ui->txtBRNCH_BRNCH_NO->text().trimmed();
    // A count that cannot be read shows no count line; the load goes on.
    DbError error;
    const QString n = record().NOGetCCATBRANCHES(bank, number, &error);
    reads().note(QStringLiteral("lblNOOFCCATBR"), error);
    ui->lblNOOFCCATBR->setText(Db::val(n) > 0 ? n + QStringLiteral(" branch/es linked with this branch") : QString());

    // The names are this branch's: a name that cannot be read leaves its box
    // empty, never showing the name the branch shown before had there.
    for (const char *name : kDescriptions)
        m_fields->setText(name, QString());
    ReadFailures &names = reads();
    names.showName(ui->lblBRNCH_AD_CNTR_CD, 13, ui->txtBRNCH_AD_CNTR_CD->text());
    names.showName(ui->lblBRNCH_CNTR_CD, 15, ui->txtBRNCH_CNTR_CD->text().trimmed(), ui->txtBRNCH_DIST_CD->text().trimmed());
    names.showName(ui->lblBRNCH_ST_CD, 2, ui->txtBRNCH_ST_CD->text());
    names.showName(ui->lblBRNCH_DIST_CD, 3, ui->txtBRNCH_DIST_CD->text());
    names.showName(ui->lblBRNCH_DEV_BLK_CD, 4, ui->txtBRNCH_DEV_BLK_CD->text());
    names.showCodeText(ui->lblBRNCH_TECH_STAT, "17", ui->txtBRNCH_TECH_STAT);
    names.showCodeText(ui->lblBRNCH_CURR_CH_TYP, "13", ui->txtBRNCH_CURR_CH_TYP);
    names.showCodeText(ui->lblBRNCH_BUS_STAT, "51", ui->txtBRNCH_BUS_STAT);
    names.showCodeText(ui->lblBRNCH_COMU_FAC, "18", ui->txtBRNCH_COMU_FAC);
    names.showCodeText(ui->lblBRNCH_CURR_CH_AR, "19", ui->txtBRNCH_CURR_CH_AR);
    names.showCodeText(ui->lblBRNCH_WRK_STAT_IND, "2", ui->txtBRNCH_WRK_STAT_IND);
    names.showCodeText(ui->lblBRNCH_CLS_REASON, "2", ui->txtBRNCH_CLS_REASON);
    names.showName(ui->lblBRNCH_MER_WITH_BK_CD, 8, ui->txtBRNCH_MER_WITH_BK_CD->text().trimmed());
    // The absorbing office is the one its bank code and number name together.
    const QString absorbing = record().GetBankNameFormUCN(m_cascades->mergerUcn(), &error);
    names.fill(ui->lblBRNCH_MER_WITH_BR_CD, absorbing, error);
}

// The offices that name the shown branch as their C-category link office.
void frmBranchMaster::fillLinkedOffices()
{
    m_linked->removeRows(0, m_linked->rowCount());
    DbError error;
    QSqlQueryModel *rows = record().GetCCATBRANCHES(gBankID.trimmed(), ui->txtBRNCH_BRNCH_NO->text().trimmed(), &error);
    if (!reads().note(QStringLiteral("dgCCAT"), error) || !rows)
        return;
    while (rows->canFetchMore())
        rows->fetchMore();
    for (int i = 0; i < rows->rowCount(); ++i)
        m_linked->appendRow({new QStandardItem(rows->index(i, 0).data().toString()),
                             new QStandardItem(rows->index(i, 1).data().toString())});
}

QString frmBranchMaster::CodeList(const QListWidget *list)
{
    QStringList codes;
    for (int i = 0; i < list->count(); ++i) {
        const int code = list->item(i)->data(Qt::UserRole).toInt();
        // A number's sign position: a blank before a code that is not negative.
        codes << (code < 0 ? QString::number(code) : QLatin1Char(' ') + QString::number(code));
    }
    return codes.join(QLatin1Char(','));
}

// Adds a code picked from the lookup of the list's code type; the codes the
// list holds already are not offered.
void frmBranchMaster::addCode(QListWidget *list, const QString &codeType, int helpCode)
{
    frmGrid &grid = frmGrid::shared();
    QString held = CodeList(list);
    if (!held.isEmpty()) {
        held.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QStringLiteral("','"));
        grid.WhereStatement = QStringLiteral("codetype='%1' and code not in ('%2')").arg(codeType, held);
    }
    grid.conGrid = gConnMaster();
    grid.ShowHelp(helpCode);
    const QString code = grid.ReturnedValue.toString().trimmed();
    if (code.isEmpty())
        return;
    // A text that cannot be read adds nothing: the clerk is told and may
    // pick the code again.
    DbError error;
    const QString text = gParameterMaster().GetVal(codeType, code, &error);
    if (error.isError()) {
        error.reportRead();
        return;
    }
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, static_cast<int>(Db::val(code)));
    item->setCheckState(Qt::Unchecked);
}

bool frmBranchMaster::ValidateFields(const QString &selector)
{
    m_selector = selector;
    return CheckTable::run(this, m_checks);
}

// Whether a save may go on with the number in the box. A number typed over
// the branch shown, and not yet left (the toolbar takes no focus), that names
// another stored branch: that branch is loaded and shown first, as leaving
// the box would, and nothing is saved, so no branch is ever written with
// values the clerk saw under another number. A number no row holds takes
// what the window shows as a new branch.
bool frmBranchMaster::savesTheShownBranch()
{
    const QString typed = ui->txtBRNCH_BRNCH_NO->text();
    if (typed.trimmed() == m_shownNumber.trimmed())
        return true;
    clsBranch &r = record();
    r.setValue(QStringLiteral("BRNCH_BK_CD"), gBankID);
    r.readKey(QStringLiteral("BRNCH_NO"), typed);
    // An office of the bank that is not a branch is refused by the save.
    if (!r.loadFailed() && (r.IsNew() || r.value(QStringLiteral("BRNCH_TYPE")).toString() != kBranchType))
        return true;
    Pro_GetData();
    return false;
}

void frmBranchMaster::SaveRecord()
{
    if (!savesTheShownBranch())
        return;
    // What a failed read left in the window is never stored.
    if (reads().refuseSave())
        return;
    // What leaving a box would refuse is never stored, nor a location whose
    // codes do not belong together.
    if (!ValidateFields(QStringLiteral("All")) || !ReturnWindow::checkLeaves(this, *m_fields)
        || !ReturnFieldRules::locationFits({.state = ui->txtBRNCH_ST_CD, .district = ui->txtBRNCH_DIST_CD,
                                            .block = ui->txtBRNCH_DEV_BLK_CD, .centre = ui->txtBRNCH_CNTR_CD}))
        return;
    clsBranch &r = record();
    if (!ReturnWindow::ask(QStringLiteral("Do you really want to Save?")))
        return;
    // The names stored with the branch are the masters' names now: a code
    // another user renamed since the window named it is named anew, and one
    // gone meanwhile is refused as leaving its box refuses it; then nothing
    // is saved.
    for (const char *code : kNamedCodes) {
        if (!m_fields->textBox(code)->CheckAgain()) {
            QWidget *box = m_fields->control(code);
            CheckTable::showPage(box);
            box->setFocus();
            return;
        }
    }

    // The row the values go into: the branch the window loaded, never
    // another read now; otherwise a new branch under the number shown, which
    // is inserted, never written over a branch stored meanwhile.
    if (!holdsShownBranch())
        r.startNewOffice(gBankID, ui->txtBRNCH_BRNCH_NO->text());
    else if (refuseOtherOffice(false))
        return;
    const bool isNew = r.IsNew();
    m_fields->save(RecordAccess::of(r));
    if (r.SaveData()) {
        ReturnWindow::tell(QStringLiteral("Record saved"));
        NewRecord();
        return;
    }
    // A branch in which nothing had changed, and which is still as it was
    // read, simply starts over. The record has said why any other save
    // failed: the window keeps the entry for another try, and every further
    // save of a branch changed meanwhile is refused until it is read again.
    if (!r.lastError().isError())
        NewRecord();
    else if (isNew && r.lastError().isChangedMeanwhile())
        offerAnotherNumber(r.lastError());
}

// A new branch whose number another user stored meanwhile: the clerk's
// typing stays, and the next free number takes the taken one's place.
void frmBranchMaster::offerAnotherNumber(const DbError &refusal)
{
    QString message = refusal.description;
    clsBranch &r = record();
    const QString next = r.GetnextId();
    if (next.isEmpty()) {
        message += QStringLiteral(" The next branch number could not be read: ") + r.lastError().description;
    } else {
        ui->txtBRNCH_BRNCH_NO->setText(next);
        m_shownNumber = next;
        message += QStringLiteral(" The next free number, %1, is proposed in its place.").arg(next);
    }
    ReturnWindow::tell(message);
    ui->txtBRNCH_BRNCH_NO->setFocus();
}

void frmBranchMaster::DeleteRecord()
{
    if (ui->txtBRNCH_BRNCH_NO->text().trimmed().isEmpty())
        return;
    // The branch to delete is the one the window shows: a number typed since
    // the last load is loaded, and shown, first.
    if (!holdsShownBranch()) {
        Pro_GetData();
        if (!holdsShownBranch())
            return;
    }
    // A branch that could not be read is not there to delete.
    if (record().loadFailed()) {
        record().lastError().reportRead();
        return;
    }
    if (record().IsNew() || !ReturnWindow::ask(QStringLiteral("Do you really want to delete this record?")))
        return;
    if (record().Delete())
        NewRecord();
}
