#include "frmProformA_1.h"
#include "Db.h"
#include "ui_frmProformA_1.h"

#include "CheckTable.h"
#include "CodeListBox.h"
#include "CodeListFill.h"
#include "CheckedList.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "GlobalUi.h"
#include "HelpLookup.h"
#include "Prompt.h"
#include "RefusableLeave.h"
#include "ReturnFieldRules.h"
#include "ReturnWindow.h"
#include "clsBranch.h"
#include "clsListBox.h"
#include "clsMaskEdBox.h"
#include "clsParameterMaster.h"
#include "clsPerform_I.h"
#include "clsTextBox.h"
#include "frmGrid.h"

#include <QCloseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyle>

using namespace ReturnFieldRules;

namespace {

// The only branch type this window handles. Pro_GetData sets it on the record before every number,
// NewRecord shows it in the type box, and the number lookup is filtered to it.
const QString kBranch = QStringLiteral("00");
// The text an empty date box holds. Every test of a filled date, and every emptying of a date box,
// compares with or writes this exact text.
const QString kEmptyDate = clsMaskEdBox::kEmptyDate;

// The code of "No Govt. Business" in both government lists, and the nature
// of business that brings the authorised-dealer details.
constexpr int kNoGovtBusiness = 1;
// holdsCode looks for this code in the nature-of-business list for three things: the AD-category
// check, the AD frame on page 4, and the foreign-exchange details.
constexpr int kAuthorisedDealer = 3;

// States where a regular branch may open under general permission, and the
// population limits of that permission.
const QStringList kPermissionStates = {"18", "17", "14", "03", "02", "15", "01", "09"};
// Above this many people, general permission also needs the state to be in kPermissionStates.
// Worked through the check below: 40000 passes anywhere; 60000 passes in state "18" but fails in
// state "05".
constexpr qint64 kPermissionPopulation = 49999;
// Above this many people, general permission fails in every state. For example, 1200000 fails even
// in state "18".
constexpr qint64 kPermissionCeiling = 999999;

// The window's fields: load order as Pro_GetData fills them, save order as
// SaveRecord copies them. The licence number and the revalidation date load
// after the general-permission pair, whose answer empties them as it changes.
std::vector<FieldSpec> branchFields(std::function<QString(const char *)> codeList)
{
    using W = FieldWrapper;
    using V = FieldValue;
    // Short names for the two text kinds most entries use, so each entry stays on a few lines.
    constexpr int digits = clsTextBox::Digits;
    constexpr int upper = clsTextBox::UpperCase;
    // Builds the value producer for a code list. It captures only the list's name and calls
    // codeList when the save asks for the value. The constructor's callback reads m_fields, and
    // that pointer is only set once branchFields has returned, so this has to stay deferred.
    const auto list = [codeList](const char *name) { return [codeList, name] { return QVariant(codeList(name)); }; };
    // Each entry ties a control to a record property. loadOrder and saveOrder give its place in
    // the load and the save. An entry with .fixed and no control stores a computed value, and
    // .value picks how the text converts (number, Yes/No pair, date).
    return {
        // Fields with a lookup, in the order their wrappers are made.
        {.control = "txtPRFM1_ID", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_ID", .helpCode = 10,
         .helpCondition = QStringLiteral("PRFM1_BRNCH_TYPE='00'"), .helpArgs = kBranch, .isKey = true},
        {.control = "txtPRFM1_BUS_STAT_TYPE", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM1_BUS_STAT_TYPE", .helpCode = 71, .nameBox = "lblPRFM1_BUS_STAT_TYPE",
         .property = "PRFM1_BUS_STAT_TYPE", .loadOrder = 29, .saveOrder = 5},
        {.control = "txtPRFM1_BRNCH_TYPE", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_BRNCH_TYPE",
         .helpCode = 60, .nameBox = "lblPRFM1_BRNCH_TYPE", .property = "PRFM1_BRNCH_TYPE", .saveOrder = 4},
        {.control = "txtPRFM1_BUS_STAT", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_BUS_STAT",
         .helpCode = 61,
         .helpCondition = QStringLiteral("code not in ('85','86','87','88','89','90','91','92','93','99')"),
         .nameBox = "lblPRFM1_BUS_STAT", .property = "PRFM1_BUS_STAT", .loadOrder = 45, .saveOrder = 54},
        {.control = "txtPRFM1_ST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_ST_CD",
         .helpCode = 2, .nameBox = "lblPRFM1_ST_CD", .property = "PRFM1_ST_CD", .loadOrder = 19, .saveOrder = 47},
        {.control = "txtPRFM1_DIST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_DIST_CD",
         .helpCode = 3, .nameBox = "lblPRFM1_DIST_CD", .property = "PRFM1_DIST_CD", .loadOrder = 12, .saveOrder = 35},
        {.control = "txtPRFM1_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_CNTR_CD",
         .helpCode = 15, .nameBox = "lblPRFM1_CNTR_CD", .property = "PRFM1_CNTR_CD", .loadOrder = 10,
         .saveOrder = 28},
        {.control = "txtPRFM1_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_DEV_BLK_CD",
         .helpCode = 4, .nameBox = "lblPRFM1_DEV_BLK_CD", .property = "PRFM1_DEV_BLK_CD", .loadOrder = 11,
         .saveOrder = 34},
        {.control = "txtPRFM1_BASE_BRNCH_ID", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM1_BASE_BRNCH_ID", .helpCode = 20, .nameBox = "lblPRFM1_BASE_BRNCH_ID"},
        {.control = "txtPRFM1_CURR_CH_TYP", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_CURR_CH_TYP",
         .helpCode = 64, .helpCondition = QStringLiteral("Code<>'0'"), .nameBox = "lblPRFM1_CURR_CH_TYP",
         .property = "PRFM1_CURR_CH_TYP", .loadOrder = 34, .saveOrder = 31},
        {.control = "txtCentreID", .wrapper = W::TextBox, .textType = upper, .helpCode = 5},
        {.control = "txtPRFM1_AD_CAT", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_AD_CAT",
         .helpCode = 66, .nameBox = "lblPRFM1_N_AD_CAT", .property = "PRFM1_AD_CAT", .loadOrder = 30, .saveOrder = 6},
        {.control = "txtPRFM1_AD_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_AD_CNTR_CD",
         .helpCode = 13, .nameBox = "lblPRFM1_AD_CNTR_CD", .property = "PRFM1_AD_CNTR_CD", .loadOrder = 31,
         .saveOrder = 7},
        {.control = "txtPRFM1_TECH_STAT", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_TECH_STAT",
         .helpCode = 68, .nameBox = "lblPRFM1_TECH_STAT", .property = "PRFM1_TECH_STAT", .loadOrder = 44,
         .saveOrder = 53},
        {.control = "txtPRFM1_COMU_FAC", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM1_COMU_FAC",
         .helpCode = 69, .nameBox = "lblPRFM1_COMU_FAC", .property = "PRFM1_COMU_FAC", .loadOrder = 32,
         .saveOrder = 29},
        {.control = "txtPRFM1_CURR_CH_AR", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM1_CURR_CH_AR",
         .helpCode = 72, .nameBox = "lblPRFM1_CURR_CH_AR", .property = "PRFM1_CURR_CH_AR", .loadOrder = 35,
         .saveOrder = 32},

        // Digits only.
        {.control = "txtPopulation", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_Population",
         .value = V::Number, .loadOrder = 7, .saveOrder = 13},
        {.control = "txtPRFM1_PRT1_OF_NRST_CURR_CH", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM1_PRT1_OF_NRST_CURR_CH", .loadOrder = 38, .saveOrder = 45},
        {.control = "lblPRFM1_BRNCH_NO2", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM1_CURR_CHEST_BRNCH_NAME", .loadOrder = 49, .saveOrder = 21},
        {.control = "txtPRFM1_BRNCH_NO", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_BRNCH_NO",
         .loadOrder = 2, .saveOrder = 3},
        {.control = "txtPRFM1_UCN_FOR_C_CAT", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM1_UCN_FOR_C_CAT", .loadOrder = 46, .saveOrder = 49},
        {.control = "LBLPRFM1_UCN_FOR_C_CAT", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM1_CCAT_BRNCH_NAME", .loadOrder = 51, .saveOrder = 23},
        {.control = "txtPRFM1_PH_NO", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_PH_NO",
         .loadOrder = 17, .saveOrder = 44},
        {.control = "txtPRFM1_FAX_NO", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_FAX_NO",
         .loadOrder = 15, .saveOrder = 39},
        {.control = "txtPRFM1_DISTN_OF_NRST_CURR_CH", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM1_DISTN_OF_NRST_CURR_CH", .loadOrder = 36, .saveOrder = 36},
        {.control = "txtPRFM1_PIN", .wrapper = W::TextBox, .textType = digits, .property = "PRFM1_PIN",
         .loadOrder = 6, .saveOrder = 11},

        // Capitals.
        {.control = "txtBusOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_BUS_OTHERS",
         .loadOrder = 14, .saveOrder = 38},
        {.control = "txtPRFM1_MICR_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_MICR_CD",
         .loadOrder = 43, .saveOrder = 52},
        {.control = "lblPRFM1_BK_WRK_CD3", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM1_CURR_CHEST_BK_NAME", .loadOrder = 48, .saveOrder = 20},
        {.control = "txtPRFM1_UCN_PART_1", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_UCN_PART_1",
         .loadOrder = 39, .saveOrder = 50},
        {.control = "txtPRFM1_UCN_PART_2", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_UCN_PART_2",
         .loadOrder = 40, .saveOrder = 51},
        {.control = "txtPRFM1_BRNCH_NAME", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_BRNCH_NAME",
         .loadOrder = 1, .saveOrder = 2},
        {.control = "txtPRFM1_ZEV_REF_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ZEV_REF_NO",
         .loadOrder = 18, .saveOrder = 46},
        {.control = "txtPRFM1_LICENSE_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_LICENSE_NO",
         .loadOrder = 59, .saveOrder = 43},
        {.control = "txtPRFM1_ADDR", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR",
         .loadOrder = 3, .saveOrder = 8, .stored = withTrailingBlank},
        {.control = "lblPRFM1_ST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ST_NAME",
         .loadOrder = 20, .saveOrder = 15},
        {.control = "lblPRFM1_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM1_DEV_BLK_NAME", .loadOrder = 23, .saveOrder = 18},
        {.control = "txtcomothers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_COM_OTHERS",
         .loadOrder = 27, .saveOrder = 25},
        {.control = "txtCenteOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_CENTRE_OTHERS",
         .loadOrder = 26, .saveOrder = 24},
        {.control = "txtStateOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_STATE_OTHERS",
         .loadOrder = 28, .saveOrder = 26},
        {.control = "txtNaturetOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_NATURE_OTHERS",
         .loadOrder = 47, .saveOrder = 19},
        {.control = "lblPRFM1_DIST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_DIST_NAME",
         .loadOrder = 21, .saveOrder = 16},
        {.control = "lblPRFM1_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_CNTR_NAME",
         .loadOrder = 22, .saveOrder = 17},
        {.control = "txtPRFM1_CURR_CH_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_CURR_CH_CD",
         .loadOrder = 33, .saveOrder = 30},
        {.control = "txtPRFM1_NAME", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_NAME",
         .loadOrder = 42, .saveOrder = 66},
        {.control = "txtPRFM1_POP_RNG_GRP_CD", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM1_POP_RNG_GRP_CD", .loadOrder = 41, .saveOrder = 65},
        {.control = "txtPRFM1_AUTH_REF_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_AUTH_REF_NO",
         .loadOrder = 9, .saveOrder = 27},
        {.control = "txtPRFM1_ISO_CERT", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ISO_CERT",
         .loadOrder = 37, .saveOrder = 42},
        {.control = "txtPRFM1_ADDR1", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR1",
         .loadOrder = 4, .saveOrder = 9},
        {.control = "txtPRFM1_ADDR2", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_ADDR2",
         .loadOrder = 5, .saveOrder = 10},
        {.control = "txtPRFM1_POST_OFF", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_POST_OFF",
         .loadOrder = 8, .saveOrder = 12},
        {.control = "LBLCCatBankCode", .wrapper = W::TextBox, .textType = upper, .property = "PRFM1_CCAT_BK_NAME",
         .loadOrder = 50, .saveOrder = 22},
        {.control = "txtPRFM1_EMAIL_ID", .wrapper = W::TextBox, .textType = clsTextBox::Email,
         .property = "PRFM1_EMAIL_ID", .loadOrder = 13, .saveOrder = 37},

        // The remarks: no wrapper, so typing there changes nothing else.
        {.control = "txtPRFM1_TRAN_RMK", .property = "PRFM1_TRAN_RMK", .loadOrder = 25, .saveOrder = 56},
        // The base office's UCN Part I, held by a hidden label (loaded by code).
        {.control = "lblPRFM1_UCN_PART_11", .property = "PRFM1_BASE_BRNCH_ID", .saveOrder = 55},

        // The Yes/No pairs, and the kind of opening.
        {.control = "chkBrOff_0", .property = "PRFM1_REPO_IND", .value = V::YesNo, .loadOrder = 52, .saveOrder = 57,
         .noControl = "chkBrOff_1"},
        {.control = "chkBrIndep_0", .property = "PRFM1_BKD_UNBKD", .value = V::YesNo, .loadOrder = 53,
         .saveOrder = 60, .noControl = "chkBrIndep_1"},
        {.control = "chkBrOffCoin_0", .property = "PRFM1_SML_COIN_IND", .value = V::YesNo, .loadOrder = 54,
         .saveOrder = 58, .noControl = "chkBrOffCoin_1"},
        {.control = "chkBrOffCC_0", .property = "PRFM1_NAIO_ATTACHED", .value = V::YesNo, .loadOrder = 55,
         .saveOrder = 59, .noControl = "chkBrOffCC_1"},
        {.control = "chkCC_0", .property = "PRFM1_FL_CURR", .value = V::YesNo, .loadOrder = 56, .saveOrder = 61,
         .noControl = "chkCC_1"},
        {.control = "chkGenPermission_0", .property = "PRFM1_GENPERMISSION", .value = V::YesNo, .loadOrder = 57,
         .saveOrder = 62, .noControl = "chkGenPermission_1"},
        {.control = "chkRBOUEC_0", .property = "PRFM1_EC_UPGRADE", .value = V::YesNo, .loadOrder = 58,
         .saveOrder = 63, .noControl = "chkRBOUEC_1", .yes = QStringLiteral("REGULAR"),
         .no = QStringLiteral("UPGRADE")},

        // The code lists, as their comma texts.
        {.property = "PRFM1_GOVT_BUS_IND", .saveOrder = 40, .fixed = list("lstCentralGovernment")},
        {.property = "PRFM1_DESIG_CD", .saveOrder = 41, .fixed = list("lstNatureofBusiness")},
        {.property = "PRFM1_STATE_BUS_IND", .saveOrder = 48, .fixed = list("lstStateGovBus")},

        // Values of the window's own.
        {.property = "PRFM1_BK_CD", .saveOrder = 1, .fixed = [] { return QVariant(gBankID); }},
        {.property = "PRFM1_BK_NAME", .saveOrder = 14, .fixed = [] { return QVariant(gBankName); }},
        {.property = "PRFM1_FL_INDEPENDENT", .saveOrder = 64, .fixed = [] { return QVariant(QStringLiteral("Y")); }},
        {.property = "PRFM1_ZEV_REF_DT", .saveOrder = 72, .fixed = emptyDate},

        // The date boxes, whose wrappers come last.
        {.control = "dtpPRFM1_DATE", .wrapper = W::DateBox, .property = "PRFM1_DATE", .value = V::Date,
         .loadOrder = 61, .saveOrder = 67},
        {.control = "dtpPRFM1_DT_OF_BRNCH_OPN", .wrapper = W::DateBox, .property = "PRFM1_DT_OF_BRNCH_OPN",
         .value = V::Date, .loadOrder = 62, .saveOrder = 68},
        {.control = "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT", .wrapper = W::DateBox, .property = "PRFM1_DT_OF_AUTH_OF_AD_CAT",
         .value = V::Date, .loadOrder = 63, .saveOrder = 69},
        {.control = "dtpPRFM1_DT_OF_CURR_CH_EST", .wrapper = W::DateBox, .property = "PRFM1_DT_OF_CURR_CH_EST",
         .value = V::Date, .loadOrder = 65, .saveOrder = 33},
        {.control = "dtpPRFM1_DT_REVAL", .wrapper = W::DateBox, .property = "PRFM1_DT_REVAL", .value = V::Date,
         .loadOrder = 60, .saveOrder = 70},
        {.control = "dtpPRFM1_LICENSE_DT", .wrapper = W::DateBox, .property = "PRFM1_LICENSE_DT", .value = V::Date,
         .loadOrder = 64, .saveOrder = 71},
    };
}

// What a new return empties, in its order (the population shows "0"), before
// the lists are emptied and the frames and pairs reset ...
const char *const kNewReturnEmptied[] = {
    "txtPRFM1_BRNCH_NO", "txtPRFM1_BASE_BRNCH_ID", "lblPRFM1_BASE_BRNCH_ID", "lblPRFM1_UCN_PART_11",
    "txtPRFM1_UCN_PART_21", "txtPRFM1_BRNCH_NAME", "txtPopulation", "txtPRFM1_BUS_STAT_TYPE", "txtPRFM1_AD_CAT",
    "txtPRFM1_AD_CNTR_CD", "txtPRFM1_ADDR", "txtPRFM1_ADDR1", "txtPRFM1_ADDR2", "txtPRFM1_PIN", "lblPRFM1_N_AD_CAT",
    "txtPRFM1_POST_OFF", "txtPRFM1_AUTH_REF_NO", "txtPRFM1_CNTR_CD", "txtPRFM1_COMU_FAC", "txtPRFM1_CURR_CH_CD",
    "txtPRFM1_CURR_CH_TYP", "txtPRFM1_CURR_CH_AR", "txtPRFM1_DEV_BLK_CD", "txtPRFM1_DIST_CD",
    "txtPRFM1_DISTN_OF_NRST_CURR_CH", "txtPRFM1_NAME", "txtPRFM1_EMAIL_ID", "txtPRFM1_FAX_NO", "txtPRFM1_ISO_CERT",
    "txtPRFM1_LICENSE_NO", "txtPRFM1_PH_NO", "txtBusOthers", "txtPRFM1_PRT1_OF_NRST_CURR_CH", "txtPRFM1_ZEV_REF_NO",
    "txtPRFM1_ST_CD", "txtPRFM1_UCN_FOR_C_CAT", "txtPRFM1_UCN_PART_2", "txtPRFM1_POP_RNG_GRP_CD",
    "txtPRFM1_TECH_STAT", "txtPRFM1_BK_WRK_CD2", "txtDistID", "txtCentreID", "txtCenteOthers", "txtcomothers",
    "txtStateOthers", "txtPRFM1_PRT2_OF_NRST_CURR_CH", "lblCentreID", "lbldistID", "lblPRFM1_BRNCH_NO2",
    "lblPRFM1_BK_WRK_CD3", "lblPRFM1_BRNCH_TYPE", "lblPRFM1_DIST_CD", "lblPRFM1_ST_CD", "lblPRFM1_DEV_BLK_CD",
    "lblPRFM1_AD_CNTR_CD", "lblPRFM1_BUS_STAT_TYPE", "lblPRFM1_BUS_STAT", "lblPRFM1_CURR_CH_TYP",
    "lblPRFM1_TECH_STAT", "lblPRFM1_COMU_FAC", "lblPRFM1_POP_RNG_GRP_CD", "lblPRFM1_CURR_CH_AR",
};
// ... and after them (the branch type shows "00").
const char *const kNewReturnEmptiedLast[] = {
    "txtPRFM1_MICR_CD", "txtNaturetOthers", "txtCCatBankCode", "LBLCCatBankCode", "txtPRFM1_BRNCH_TYPE",
    "txtPRFM1_BUS_STAT", "lblPRFM1_CNTR_CD", "LBLPRFM1_UCN_FOR_C_CAT", "dtpPRFM1_DATE", "dtpPRFM1_DT_OF_BRNCH_OPN",
    "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT", "dtpPRFM1_DT_REVAL", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_OF_CURR_CH_EST",
    "txtPRFM1_TRAN_RMK",
};

// The six Yes/No pairs that a new return unticks.
const char *const kAnswerPairs[] = {"chkBrOff", "chkBrOffCoin", "chkBrOffCC", "chkCC", "chkBrIndep",
                                    "chkGenPermission"};

// The boxes of the technological status "1" hides.
const char *const kCommunication[] = {"imgPRFM1_COMU_FAC", "lblPRFM1_COMU_FAC1_14", "lblPRFM1_COMU_FAC",
                                      "txtPRFM1_COMU_FAC", "Label20", "txtcomothers"};

// Tests whether any item of `list` carries `code` under Qt::UserRole, which is where addCode
// stores the picked code as an int. It walks every item, so an empty list gives false.
bool holdsCode(const QListWidget *list, int code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == code)
            return true;
    return false;
}

} // namespace

// The order of steps matters. The form must exist before any control is read. The list wrappers
// come before the FieldTable. Events and checks need m_fields. NewRecord runs last, so the first
// return is loaded into fully wired fields.
frmProformA_1::frmProformA_1(QWidget *parent)
    : RecordWindow(parent), ui(std::make_unique<Ui::frmProformA_1>())
{
    ui->setupUi(this);
    // The branch number box's maximum length from the form is the one length that the trimming,
    // the focus rule and the validate message all use.
    m_branchLength = ui->txtPRFM1_BRNCH_NO->maxLength();
    ui->SSTab1->setCurrentIndex(0);

    // Every label whose object name starts with "img" marks a lookup, and all of them get the same
    // 16×16 standard icon.
    const QPixmap picture = style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
    for (QLabel *image : findChildren<QLabel *>(QRegularExpression(QStringLiteral("^img"))))
        image->setPixmap(picture);

    // Each code list gets checkable items and a clsListBox wrapper. The wrappers are kept in
    // m_lists so they live as long as the window.
    for (QListWidget *list : {ui->lstCentralGovernment, ui->lstNatureofBusiness, ui->lstStateGovBus}) {
        CheckedList::attach(list);
        auto wrapper = std::make_unique<clsListBox>();
        wrapper->ListBoxcmbCtl(list);
        m_lists.push_back(std::move(wrapper));
    }
    // The callback turns a list's name into its comma text through the table's own lookup of that
    // control. It runs only at save time, after this assignment has finished.
    m_fields = std::make_unique<FieldTable>(
        this, branchFields([this](const char *name) {
            return CodeList(m_fields->control<QListWidget>(name));
        }));
    // attach hooks the table to its controls; the lookups below rely on it.
    m_fields->attach();
    // The code lists that the save reads by name, found once.
    for (QListWidget *list : {ui->lstCentralGovernment, ui->lstNatureofBusiness, ui->lstStateGovBus})
        m_fields->control(list->objectName().toLatin1().constData());
    // The events are connected before the checks are built. Both use m_fields, which must already
    // be attached.
    setUpEvents();
    setUpChecks();

    // Shows the branch type the record is given on every load.
    ui->txtPRFM1_BRNCH_TYPE->setText(kBranch);
    // The branch number and its caption are visible only when gIsPublic is "1". Otherwise the box
    // stays in the field table but cannot be seen.
    const bool shown = gIsPublic == QLatin1String("1");
    ui->lblPRFM1_BRNCH_NO1->setVisible(shown);
    ui->txtPRFM1_BRNCH_NO->setVisible(shown);
    // The licence fields start closed. chkGenPermission_Click opens them only when general
    // permission is answered "No".
    for (QWidget *licence :
         std::initializer_list<QWidget *>{ui->txtPRFM1_LICENSE_NO, ui->dtpPRFM1_LICENSE_DT, ui->dtpPRFM1_DT_REVAL})
        licence->setEnabled(false);
    // The window opens on a new return with a proposed number. The record itself is made here, on
    // its first use.
    NewRecord();
}

// Defaulted in this file, where Ui::frmProformA_1 is a complete type, so the unique_ptr member can
// destroy it.
frmProformA_1::~frmProformA_1() = default;

// Connects every control reaction. Each FocusHandlers takes an action for entering the control and
// an action for leaving it, either of which may be empty.
void frmProformA_1::setUpEvents()
{
    using ReturnWindow::FocusHandlers;
    // Returns an action that brings tab `index` forward, so each focus or toggle handler below can
    // name its page by number.
    const auto page = [this](int index) { return [this, index] { ui->SSTab1->setCurrentIndex(index); }; };

    // The pairs: ticking one member unticks the other.
    for (const auto &[yes, no] : {std::pair{ui->chkBrIndepRet_0, ui->chkBrIndepRet_1}, {ui->chkBrOff_0, ui->chkBrOff_1},
                                  {ui->chkBrOffCoin_0, ui->chkBrOffCoin_1}, {ui->chkBrOffCC_0, ui->chkBrOffCC_1},
                                  {ui->chkRBOUEC_0, ui->chkRBOUEC_1}, {ui->chkBrIndep_0, ui->chkBrIndep_1},
                                  {ui->chkGenPermission_0, ui->chkGenPermission_1}, {ui->chkCC_0, ui->chkCC_1}})
        ReturnWindow::makeExclusive(yes, no);
    // Either answer to the kind of opening, whether ticked, unticked or just focused, brings page
    // 1 forward. That is the page the opening's details live on.
    for (QCheckBox *box : {ui->chkBrIndep_0, ui->chkBrIndep_1}) {
        connect(box, &QCheckBox::toggled, this, page(1));
        new FocusHandlers(box, page(1), {});
    }
    // Both members call the handler on every toggle. It reads the boxes' state at that moment, so
    // the licence fields always follow the final answer.
    for (QCheckBox *box : {ui->chkGenPermission_0, ui->chkGenPermission_1})
        connect(box, &QCheckBox::toggled, this, &frmProformA_1::chkGenPermission_Click);
    // The chest answer shows and empties the chest frames through chkCC_Click, and focusing it
    // brings the chest page (2) forward.
    for (QCheckBox *box : {ui->chkCC_0, ui->chkCC_1}) {
        connect(box, &QCheckBox::toggled, this, &frmProformA_1::chkCC_Click);
        new FocusHandlers(box, page(2), {});
    }
    new FocusHandlers(ui->txtPRFM1_BUS_STAT, page(1), {});
    new FocusHandlers(ui->lstNatureofBusiness, page(3), {});
    // Entering the AD category brings page 4 forward. Leaving it shows the link frame only when
    // the category is "C".
    new FocusHandlers(ui->txtPRFM1_AD_CAT, page(4), [this] {
        ui->frmLink->setVisible(ui->txtPRFM1_AD_CAT->text().trimmed() == QLatin1String("C"));
    });
    // Every change of page calls SSTab1_Click, which decides whether the AD details frame shows on
    // page 4.
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmProformA_1::SSTab1_Click);

    // The code lists.
    connect(ui->cmdCentralGovtadd, &QPushButton::clicked, this,
            [this] { addCode(ui->lstCentralGovernment, QStringLiteral("10"), 62, true); });
    connect(ui->cmdADDStateGovBus, &QPushButton::clicked, this,
            [this] { addCode(ui->lstStateGovBus, QStringLiteral("12"), 63, true); });
    connect(ui->cmdAddNatureofBusiness, &QPushButton::clicked, this,
            [this] { addCode(ui->lstNatureofBusiness, QStringLiteral("8"), 73, false); });
    // Delete buttons remove only the selected items. The stored return changes at the next save,
    // when the list's comma text is written.
    connect(ui->cmdCentralGovtDel, &QPushButton::clicked, this,
            [this] { Global::RemoveSelectedItems(ui->lstCentralGovernment); });
    connect(ui->cmdDelStateGovBus, &QPushButton::clicked, this,
            [this] { Global::RemoveSelectedItems(ui->lstStateGovBus); });
    connect(ui->DelNatureofBusiness, &QPushButton::clicked, this,
            [this] { Global::RemoveSelectedItems(ui->lstNatureofBusiness); });

    // The "If others, please specify" boxes open for the code of "others".
    const auto others = [](QLineEdit *box, std::function<bool()> open) {
        new FocusHandlers(box, [box, open] { openOthers(box, open()); }, {});
    };
    // Business status "80" or "09" opens the business-others box. The status text is trimmed
    // before it is compared.
    others(ui->txtBusOthers, [this] {
        const QString status = ui->txtPRFM1_BUS_STAT->text().trimmed();
        return status == QLatin1String("80") || status == QLatin1String("09");
    });
    others(ui->txtCenteOthers, [this] { return CodeList(ui->lstCentralGovernment).contains(QLatin1Char('6')); });
    others(ui->txtStateOthers, [this] { return CodeList(ui->lstStateGovBus).contains(QLatin1Char('6')); });
    others(ui->txtNaturetOthers, [this] { return CodeList(ui->lstNatureofBusiness).contains(QLatin1Char('8')); });
    // Communication facility "5" opens the communication-others box.
    others(ui->txtcomothers, [this] { return ui->txtPRFM1_COMU_FAC->text().trimmed() == QLatin1String("5"); });

    connect(ui->txtPRFM1_AD_CAT, &QLineEdit::textChanged, this, &frmProformA_1::txtPRFM1_AD_CAT_Change);
    connect(ui->txtPRFM1_TECH_STAT, &QLineEdit::textChanged, this, &frmProformA_1::txtPRFM1_TECH_STAT_Change);

    // The branch number makes the office's UCN Part I with the bank code.
    new FocusHandlers(ui->txtPRFM1_BRNCH_NO, [this] { txtPRFM1_BRNCH_NO_GotFocus(); }, {});
    connect(ui->txtPRFM1_BRNCH_NO, &QLineEdit::textChanged, this, [this](const QString &number) {
        keepWithin(ui->txtPRFM1_BRNCH_NO, m_branchLength);
        ui->txtPRFM1_UCN_PART_1->setText(gBankID.trimmed() + number.trimmed());
    });
    // Focus cannot leave the branch number while txtPRFM1_BRNCH_NO_Validate reports a failing
    // control.
    new RefusableLeave(ui->txtPRFM1_BRNCH_NO, [this] { return txtPRFM1_BRNCH_NO_Validate(); });

    // The state and the district filter the lookups below them.
    connect(ui->txtPRFM1_ST_CD, &QLineEdit::textChanged, this,
            [this](const QString &state) { filterDistricts(m_fields->textBox("txtPRFM1_DIST_CD"), state); });
    // Changing the district narrows both the development block lookup and the centre lookup to
    // that district.
    connect(ui->txtPRFM1_DIST_CD, &QLineEdit::textChanged, this, [this](const QString &district) {
        filterByDistrict(m_fields->textBox("txtPRFM1_DEV_BLK_CD"), m_fields->textBox("txtPRFM1_CNTR_CD"), district);
    });

    // The UCN parts of the nearest chest and of the link office.
    const QString partOne = QStringLiteral("Part-I should be 7 digit");
    const QString partTwo = QStringLiteral("Part-II should be 7 digit");
    for (const auto &[box, message] : {std::pair{ui->txtPRFM1_PRT1_OF_NRST_CURR_CH, partOne},
                                       {ui->txtPRFM1_UCN_FOR_C_CAT, partOne}, {ui->lblPRFM1_BRNCH_NO2, partTwo},
                                       {ui->LBLPRFM1_UCN_FOR_C_CAT, partTwo}})
        new RefusableLeave(box, [box, message] { return emptyOrLength(box, 7, message); });

    // Typing a base office number looks the office up in the register through setBaseOfficeUcn.
    connect(ui->txtPRFM1_BASE_BRNCH_ID, &QLineEdit::textChanged, this, &frmProformA_1::txtPRFM1_BASE_BRNCH_ID_Change);

    // The date rules, whenever one of their boxes is left.
    for (QLineEdit *date : {ui->dtpPRFM1_DT_OF_CURR_CH_EST, ui->dtpPRFM1_DT_OF_BRNCH_OPN, ui->dtpPRFM1_DT_REVAL,
                            ui->dtpPRFM1_LICENSE_DT})
        new FocusHandlers(date, {}, [this] { CheckDates(); });

    // Escape closes the window, which goes through closeEvent's confirmation when the return is
    // dirty.
    EscapeKey::closes(this);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmProformA_1::SaveRecord);
}

// Builds m_checks, the table that ValidateFields("All") runs. Each entry has an optional runs
// condition, a fails test, its message, and the control and tab page it names.
void frmProformA_1::setUpChecks()
{
    // The two general-permission answers. Both can be false when nothing has been picked yet.
    const auto yes = [this] { return ui->chkGenPermission_0->isChecked(); };
    const auto no = [this] { return ui->chkGenPermission_1->isChecked(); };
    // A date box counts as empty only when its text equals kEmptyDate exactly.
    const auto empty = [this](const char *date) { return m_fields->text(date) == kEmptyDate; };
    // Parses the trimmed population. ok is false for empty text or anything other than a whole
    // number, while the "0" a new return shows parses as valid.
    const auto population = [this](bool *ok) { return ui->txtPopulation->text().trimmed().toLongLong(ok); };
    // Entries run only when their runs test is true (or absent). The licence entries, for example,
    // apply only when general permission is "No".
    m_checks = {
        {.fails = [this] { return numberIn(ui->txtPRFM1_ID->text()) == 0; },
         .message = QStringLiteral("Entry of Proforma Code is mandatory"), .focus = "txtPRFM1_ID", .page = "SSTab1_0"},
        // The bank set-up never writes the kind "A": a test kept as it stands.
        {.runs = [] { return gBankType == QLatin1String("A"); },
         .fails = [this] { return m_fields->blank("txtPRFM1_BRNCH_NO"); },
         .message = QStringLiteral("Entry of Branch No is mandatory"), .focus = "txtPRFM1_BRNCH_NO",
         .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("txtPRFM1_BRNCH_NAME"); },
         .message = QStringLiteral("Entry of Branch Name is mandatory"), .focus = "txtPRFM1_BRNCH_NAME",
         .page = "SSTab1_0"},
        {.runs = no, .fails = [this] { return m_fields->blank("txtPRFM1_LICENSE_NO"); },
         .message = QStringLiteral("Entry of License No is mandatory"), .focus = "txtPRFM1_LICENSE_NO",
         .page = "SSTab1_0"},
        {.runs = no, .fails = [empty] { return empty("dtpPRFM1_LICENSE_DT"); },
         .message = QStringLiteral("Entry of LICENSE date is mandatory"), .focus = "dtpPRFM1_LICENSE_DT",
         .page = "SSTab1_0"},
        {.fails = [empty] { return empty("dtpPRFM1_DT_OF_BRNCH_OPN"); },
         .message = QStringLiteral("Entry of Opening date is mandatory"), .focus = "dtpPRFM1_DT_OF_BRNCH_OPN",
         .page = "SSTab1_0"},
        {.fails =
             [this] {
                 // The address fails only when all five parts are blank, so any one filled part
                 // satisfies it.
                 return m_fields->blank("txtPRFM1_POST_OFF") && m_fields->blank("txtPRFM1_ADDR2")
                        && m_fields->blank("txtPRFM1_ADDR") && m_fields->blank("txtPRFM1_ADDR1")
                        && m_fields->blank("txtPRFM1_PIN");
             },
         .message = QStringLiteral("Address is mandatory"), .focus = "txtPRFM1_ADDR", .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_ST_CD"); },
         .message = QStringLiteral("Entry of State is mandatory"), .focus = "lblPRFM1_ST_CD", .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_DIST_CD"); },
         .message = QStringLiteral("Entry of District is mandatory"), .focus = "lblPRFM1_DIST_CD",
         .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_DEV_BLK_CD"); },
         .message = QStringLiteral("Entry of Development Block is mandatory"), .focus = "lblPRFM1_DEV_BLK_CD",
         .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("lblPRFM1_CNTR_CD"); },
         .message = QStringLiteral("Entry of Centre is mandatory"), .focus = "lblPRFM1_CNTR_CD", .page = "SSTab1_0"},
        {.fails = [this] { return m_fields->blank("txtPRFM1_BUS_STAT"); },
         .message = QStringLiteral("Entry of Status Type is mandatory"), .focus = "txtPRFM1_BUS_STAT",
         .page = "SSTab1_1"},
        {.fails = [this] { return ui->lstNatureofBusiness->count() == 0; },
         .message = QStringLiteral("Entry of Nature of Business is mandatory "), .focus = "lstNatureofBusiness",
         .page = "SSTab1_3"},
        // The AD page comes forward first: its frame shows for an authorised
        // dealer, and the category can take the focus.
        {.fails =
             [this] {
                 return holdsCode(ui->lstNatureofBusiness, kAuthorisedDealer) && m_fields->blank("txtPRFM1_AD_CAT");
             },
         .message = QStringLiteral("Entry of AD Category is mandatory"), .focus = "txtPRFM1_AD_CAT",
         .page = "SSTab1_4"},
        {.fails = [yes, no] { return !yes() && !no(); },
         .message = QStringLiteral("Please Select General Permission Status"), .page = "SSTab1_0"},
        // The permission's limits need a population.
        {.fails =
             [population] {
                 // Only whether the text parses matters here; the number itself is tested by the
                 // next entry.
                 bool ok = false;
                 population(&ok);
                 return !ok;
             },
         .message = QStringLiteral("Entry of Population of the Centre is mandatory"), .focus = "txtPopulation",
         .page = "SSTab1_0"},
        {.runs = yes,
         .fails =
             [this, population] {
                 // With no ok pointer, text that cannot be parsed reads as 0, which is within
                 // every limit. Example: 500000 in a listed state passes; 500000 in a state not in
                 // the list fails.
                 const qint64 people = population(nullptr);
                 return people > kPermissionPopulation
                        && (people > kPermissionCeiling || !kPermissionStates.contains(ui->txtPRFM1_ST_CD->text()));
             },
         .message = QStringLiteral("Please check the population/general permission status."), .page = "SSTab1_0"},
        {.fails = [this] { return !ui->chkRBOUEC_0->isChecked() && !ui->chkRBOUEC_1->isChecked(); },
         .message = QStringLiteral("Please Select whether Upgrading NAIO(Ec etc) or Regular New Branch/Office"),
         .page = "SSTab1_0"},
    };
    // A date typed only in part is refused before the question, never
    // guessed at by the save.
    for (const auto &[date, page] :
         {std::pair{"dtpPRFM1_DATE", "SSTab1_0"}, {"dtpPRFM1_LICENSE_DT", "SSTab1_0"},
          {"dtpPRFM1_DT_REVAL", "SSTab1_0"},
          {"dtpPRFM1_DT_OF_BRNCH_OPN", "SSTab1_0"}, {"dtpPRFM1_DT_OF_CURR_CH_EST", "SSTab1_2"},
          {"dtpPRFM1_DT_OF_AUTH_OF_AD_CAT", "SSTab1_4"}})
        m_checks.push_back({.fails = [this, date] { return !m_fields->readable(*m_fields->field(date)); },
                            .message = QStringLiteral("Invalid Date"), .focus = date, .page = page});
}

// Only the first showing places the window and sets the focus. Later showings, such as after a
// minimise, keep the clerk's position and focus.
void frmProformA_1::showEvent(QShowEvent *event)
{
    // The base class runs first, so the window is shown before it is moved.
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        ReturnWindow::placeTopLeft(this);
        // A new return starts at its date.
        ui->dtpPRFM1_DATE->setFocus();
    }
}

// Closing asks for confirmation only while the record holds unsaved changes.
void frmProformA_1::closeEvent(QCloseEvent *event) { ReturnWindow::confirmClose(event, IsDirty()); }

// The record is made on first use, so the constructor's NewRecord creates it. After that the same
// record serves every load, save and delete.
clsPerform_I &frmProformA_1::record()
{
    // Each later call returns the record already made.
    if (!m_record)
        m_record = std::make_unique<clsPerform_I>();
    return *m_record;
}

// The branch register is made on first use and reused for the nearest-chest and base-office
// lookups.
clsBranch &frmProformA_1::branch()
{
    if (!m_branch)
        m_branch = std::make_unique<clsBranch>();
    return *m_branch;
}

// Clears both members of a Yes/No pair, found by name as the pair's prefix plus "_0" and "_1".
// Unticking an unticked box emits no toggle, so no handler runs for it.
void frmProformA_1::untick(const char *pair)
{
    for (const char *member : {"_0", "_1"})
        m_fields->control<QCheckBox>(QByteArray(pair).append(member).constData())->setChecked(false);
}

// Starts a new return: a proposed number, a load that reads no row, then the window emptied in a
// fixed order. It stops at once if the clerk keeps typing that has not been stored.
void frmProformA_1::NewRecord()
{
    // Typing not stored goes only when the clerk says so.
    if (!setAsideTyping())
        return;
    // The new return's number, load and emptying read the databases as one load.
    std::optional<ReadFailures::Hold> load(std::in_place, reads());
    // GetnextId gives empty text when the database fails, and that failure has already been shown.
    ui->txtPRFM1_ID->setText(record().GetnextId());
    {
        // m_startingNew is true only inside this Pro_GetData call. The rollback restores it
        // afterwards, so a later change of number reloads normally.
        const QScopedValueRollback starting(m_startingNew, true);
        Pro_GetData();
    }
    // Most controls are emptied. A few get a starting value instead: the base office UCN goes
    // through setBaseOfficeUcn, the population shows "0", the type shows "00", and the return date
    // is today.
    const auto empty = [this](const char *name) {
        const QLatin1String control(name);
        if (control == QLatin1String("lblPRFM1_UCN_PART_11"))
            setBaseOfficeUcn(QString());
        else if (control == QLatin1String("txtPopulation"))
            ui->txtPopulation->setText(QStringLiteral("0"));
        else if (control == QLatin1String("txtPRFM1_BRNCH_TYPE"))
            ui->txtPRFM1_BRNCH_TYPE->setText(kBranch);
        else if (control == QLatin1String("dtpPRFM1_DATE"))
            clsMaskEdBox::SetDate(ui->dtpPRFM1_DATE, QDate::currentDate());
        else
            m_fields->setText(name, QString());
    };
    // Emptying a code box may fire its change handler. For example, emptying the AD category
    // empties and closes the link office fields.
    for (const char *name : kNewReturnEmptied)
        empty(name);
    // The lists are cleared here, after Pro_GetData filled them from the new return's empty
    // properties.
    for (QListWidget *list : {ui->lstCentralGovernment, ui->lstStateGovBus, ui->lstNatureofBusiness})
        list->clear();
    // With no chest answer, neither chest frame shows. The opening frame shows with its answer
    // unticked.
    ui->framCurYes->hide();
    ui->FramCurrNo->hide();
    ui->framIndependant->show();
    untick("chkBrIndep");
    ui->frmLink->hide();
    for (const char *pair : {"chkBrIndepRet", "chkBrOff", "chkBrOffCC", "chkBrOffCoin", "chkCC"})
        untick(pair);
    // This second group follows the unticking. It holds the type, the dates and the remarks, so
    // setting those is not followed by a pair handler.
    for (const char *name : kNewReturnEmptiedLast)
        empty(name);
    // Ends the held reads, so any failure collected so far is told before the focus moves.
    load.reset();
    // The return date is where the clerk starts.
    if (isVisible())
        ui->dtpPRFM1_DATE->setFocus();
    // Unticking may emit nothing if the pair was already clear. The explicit call therefore always
    // empties and closes the licence fields.
    untick("chkGenPermission");
    chkGenPermission_Click();
    // The kind of opening is left unanswered, and the check table asks for it at save.
    untick("chkRBOUEC");
}

// Loads the number in txtPRFM1_ID into the record and the window. It sets the record's type first,
// reads the row or starts a new record, then fills the fields, the lists, the register lookups and
// the code names. Any failed read is told once, when the hold ends.
void frmProformA_1::Pro_GetData()
{
    // The load runs to its end before anything the user does; a load that
    // fails is reported and shows a cleared return, never part of two.
    clsPerform_I &r = record();
    // The number typed. A return that has not been stored keeps its typing when the same number is
    // shown again.
    const qint64 id = numberIn(ui->txtPRFM1_ID->text());
    // Leaving the number box of a return not stored yet reloads nothing: it
    // would only take away what the clerk has typed.
    if (!m_startingNew && id == m_shownId && r.IsNew() && !r.loadFailed())
        return;
    // Recorded before any read, so the next call can tell whether the number has changed.
    m_shownId = id;
    // The number just proposed for a new return holds none: nothing to read.
    const bool startsNew = m_startingNew && id > 0;
    // The first page comes forward, unless the new return's unticking of the
    // kind of opening brings its own page forward right after (as a click
    // on it does): the page is then brought forward once.
    if (!startsNew || !(ui->chkBrIndep_0->isChecked() || ui->chkBrIndep_1->isChecked()))
        ui->SSTab1->setCurrentIndex(0);
    // Everything is read anew, and a read that fails is told once, at the end.
    reads().clear();
    // Failed reads during this load are held and told once, when hold goes out of scope.
    const ReadFailures::Hold hold(reads());
    // The type must be set before the number, because assigning PRFM1_ID reads the return of the
    // held type.
    r.setValue(QStringLiteral("PRFM1_BRNCH_TYPE"), kBranch);
    // A number proposed by NewRecord has no row yet, so startNew sets it without a database read.
    if (startsNew)
        r.startNew(id);
    else
        r.setValue(QStringLiteral("PRFM1_ID"), id);
    // The number box carries the load's error, or none. A noted error later makes refuseSave block
    // a save.
    reads().note(QStringLiteral("txtPRFM1_ID"), r.loadFailed() ? r.lastError() : DbError());
    // A new return that read fine only clears its answers and hides the chest frames. A loaded or
    // failed load copies the record in, and after a failure that record has been cleared.
    if (r.IsNew() && !r.loadFailed()) {
        for (const char *pair : kAnswerPairs)
            untick(pair);
        ui->framCurYes->hide();
        ui->FramCurrNo->hide();
    } else {
        m_fields->load(RecordAccess::of(r));
    }
    showNearestChest();
    // Shows the base office from the record's stored UCN Part I, looking it up in the register if
    // it is not empty.
    setBaseOfficeUcn(r.PRFM1_BASE_BRNCH_ID());
    // Each list is rebuilt from its stored comma text, with the same code types that addCode uses.
    CodeListFill::fill(reads(), ui->lstCentralGovernment, QStringLiteral("10"), r.PRFM1_GOVT_BUS_IND());
    CodeListFill::fill(reads(), ui->lstStateGovBus, QStringLiteral("12"), r.PRFM1_STATE_BUS_IND());
    CodeListFill::fill(reads(), ui->lstNatureofBusiness, QStringLiteral("8"), r.PRFM1_DESIG_CD());
    // A new return empties the names right after (NewRecord).
    if (!startsNew)
        ShowDescriptions();
    // The "new" label also shows after a failed load, because the window then shows a cleared
    // return.
    ui->lblNew->setVisible(r.IsNew() || r.loadFailed());
    // The loaded values become the baseline, so setAsideTyping asks only about edits made after
    // this load.
    forgetTyping();
}

// The nearest chest named by its UCN Part I: its bank, branch number and
// UCN Part II from the register, when the register has it.
void frmProformA_1::showNearestChest()
{
    const QString ucn = ui->txtPRFM1_PRT1_OF_NRST_CURR_CH->text();
    if (ucn.trimmed().isEmpty())
        return;
    QString bank, number, ucn2;
    DbError error;
    // Fills bank, branch number and UCN Part II when the register has this Part I.
    const bool found = branch().GetBankCode(ucn, bank, number, &ucn2, &error);
    if (!reads().note(QStringLiteral("txtPRFM1_PRT2_OF_NRST_CURR_CH"), error) || !found)
        return;
    ui->txtPRFM1_BK_WRK_CD2->setText(bank.trimmed());
    // The bank's name is looked up by the trimmed bank code.
    reads().showName(ui->lblPRFM1_BK_WRK_CD3, 8, bank.trimmed());
    ui->txtPRFM1_BRNCH_NO2->setText(number);
    ui->txtPRFM1_PRT2_OF_NRST_CURR_CH->setText(ucn2);
}

// Fills the name label beside each of the six coded boxes from its code type.
void frmProformA_1::ShowDescriptions()
{
    const std::pair<QLineEdit *, QLabel *> coded[] = {
        {ui->txtPRFM1_AD_CAT, ui->lblPRFM1_N_AD_CAT},       {ui->txtPRFM1_BUS_STAT, ui->lblPRFM1_BUS_STAT},
        {ui->txtPRFM1_CURR_CH_TYP, ui->lblPRFM1_CURR_CH_TYP}, {ui->txtPRFM1_TECH_STAT, ui->lblPRFM1_TECH_STAT},
        {ui->txtPRFM1_COMU_FAC, ui->lblPRFM1_COMU_FAC},     {ui->txtPRFM1_CURR_CH_AR, ui->lblPRFM1_CURR_CH_AR}};
    // types[i] is the code type for coded[i], so both arrays must keep six entries in the same
    // order as the loop bound.
    const char *const types[] = {"9", "51", "13", "17", "18", "19"};
    for (int i = 0; i < 6; ++i)
        reads().showCodeText(coded[i].second, types[i], coded[i].first);
}

// Joins the UserRole codes into the text stored on the record. Each code gets "," plus a space
// unless it is negative, and mid(1) drops the first comma. Codes 3 and 5 give " 3, 5"; an empty
// list gives "".
QString frmProformA_1::CodeList(const QListWidget *list)
{
    QString codes;
    for (int i = 0; i < list->count(); ++i) {
        const int code = list->item(i)->data(Qt::UserRole).toInt();
        codes += QLatin1Char(',') + (code < 0 ? QString() : QStringLiteral(" ")) + QString::number(code);
    }
    return codes.mid(1);
}

// Any scope other than "All" (in any case) passes without running a check.
bool frmProformA_1::ValidateFields(const QString &scope)
{
    if (scope.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
        return true;
    // Runs the whole check table that setUpChecks built.
    return CheckTable::run(this, m_checks);
}

// Empties the side of the chest page that the answer does not use. "Yes" keeps the chest's own
// details; "No" or no answer keeps the nearest chest's. storeReturn calls it before the record is
// written.
void frmProformA_1::emptyUnusedChestSide()
{
    if (ui->chkCC_0->isChecked()) {
        ui->txtPRFM1_PRT1_OF_NRST_CURR_CH->clear();
        ui->txtPRFM1_DISTN_OF_NRST_CURR_CH->clear();
    } else {
        ui->txtPRFM1_CURR_CH_CD->clear();
        ui->txtPRFM1_CURR_CH_TYP->clear();
        ui->txtPRFM1_CURR_CH_AR->clear();
        m_fields->setText("dtpPRFM1_DT_OF_CURR_CH_EST", kEmptyDate);
    }
}

// Saves in this order: refuse if any read failed, run the check table, the leave rules with the
// date rules, and the location test, then store. Any refusal returns with the window unchanged.
void frmProformA_1::SaveRecord()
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
    // Only the side of the chest page that the answer uses is stored. A
    // failed store keeps the typed return on screen for another try; a
    // loaded return saved unchanged is stored again as it was read.
    if (!ReturnWindow::storeReturn(*m_fields, record(), ui->txtPRFM1_ID, ReturnWindow::Unchanged::StoredAgain,
                                   [this] { emptyUnusedChestSide(); }))
        return;
    // The stored values become the baseline, so NewRecord's setAsideTyping has nothing to ask
    // about.
    forgetTyping();
    NewRecord();
}

void frmProformA_1::DeleteRecord()
{
    // Delete is offered only for a return that has a row. The && means Delete runs only after the
    // clerk confirms.
    deleteShown(record().hasRow(), [this] { return ReturnWindow::confirmDelete(ui->txtPRFM1_ID) && record().Delete(); });
}

// The order of the chest's, the licence's, the revalidation's, the opening's
// and the return's dates, and the validity of a licence: the first rule that
// fails shows its warning, empties the date to type again and ends the rules.
bool frmProformA_1::CheckDates()
{
    // One date box: whether it holds anything other than the empty text, and the date it reads.
    struct Box {
        QLineEdit *box;
        bool filled = false;
        QDate date;
    };
    Box chest{ui->dtpPRFM1_DT_OF_CURR_CH_EST}, opening{ui->dtpPRFM1_DT_OF_BRNCH_OPN},
        licence{ui->dtpPRFM1_LICENSE_DT}, revalidation{ui->dtpPRFM1_DT_REVAL}, proforma{ui->dtpPRFM1_DATE};
    // Reads all five boxes before any rule runs. A box that is filled but does not give a valid
    // date ends the rules with false and no warning.
    for (Box *b : {&chest, &opening, &licence, &revalidation, &proforma}) {
        b->filled = clsMaskEdBox::Text(b->box) != kEmptyDate;
        b->date = clsMaskEdBox::Date(b->box);
        // A date still being typed ends the rules; its own check comes first.
        if (b->filled && !b->date.isValid())
            return false;
    }
    // Warns, empties one date, marks it unfilled so later rules skip it, brings the focus box's
    // page forward and focuses it. It always returns false.
    const auto fail = [](const QString &message, Box &emptied, QLineEdit *focus) {
        Prompt::show(message, Global::AppTitle(), Prompt::Icon::Warning, Prompt::Ok);
        clsMaskEdBox::SetText(emptied.box, kEmptyDate);
        emptied.filled = false;
        // A save runs the rules too, with the box's page maybe behind.
        CheckTable::showPage(focus);
        focus->setFocus();
        return false;
    };
    // A regional rural bank is warned of an expired authorisation, and the
    // rules go on; the opening date is emptied all the same.
    bool passed = true;
    // The chest's establishment date may not be before the opening date. A failure here empties
    // the chest date, not the opening date.
    if (opening.filled && chest.filled && opening.date > chest.date)
        return fail(QStringLiteral("Date of Establishment can not be earlier than date of Opening."), chest, chest.box);
    if (opening.filled && licence.filled) {
        if (opening.date < licence.date)
            return fail(QStringLiteral("Date of Opening can not be earlier than date of Licence."), opening,
                        opening.box);
        // Regional rural banks are the banks whose gRRB is not "False". The two expiry rules below
        // treat them differently.
        const bool notRrb = gRRB == QLatin1String("False");
        // The expiry rules apply only to a licensed ("No" general permission) regular opening.
        if (ui->chkGenPermission_1->isChecked() && ui->chkRBOUEC_0->isChecked()) {
            // Expired means the opening falls on or after the licence's second anniversary. For
            // example, a licence on day L with an opening on L + 2 years fails, while an opening
            // one day earlier does not.
            if (licence.date.addYears(2) < opening.date.addDays(1)) {
                // The opening date is now unfilled, so for a regional rural bank the rules that
                // follow skip the opening comparisons.
                passed = fail(QStringLiteral("Validity Period of Authorisation is Expired"), opening, opening.box);
                if (notRrb)
                    return false;
            } else if (notRrb && licence.date.addYears(1) < opening.date.addDays(1) && !revalidation.filled) {
                return fail(QStringLiteral("Licence Expired!, Revalidation is required "), opening, revalidation.box);
            }
        }
        // Fails when the revalidation is more than a day before the licence's first anniversary. A
        // revalidation on the day before the anniversary passes, and one two days before fails.
        if (revalidation.filled && revalidation.date.addDays(1) < licence.date.addYears(1))
            return fail(QStringLiteral("Gap between Date of Licence and date of Revalidation can be more than one "
                                       "year.In this case Revalidation is not required."),
                        revalidation, revalidation.box);
        if (revalidation.filled && revalidation.date < licence.date)
            return fail(QStringLiteral("Revalidation date is can not be earlier than Licence date"), revalidation,
                        revalidation.box);
        // opening.filled is tested again because a rule above can empty the opening date.
        if (opening.filled && revalidation.filled && revalidation.date > opening.date)
            return fail(QStringLiteral("Opening date is can not be earlier than Revalidation date"), revalidation,
                        revalidation.box);
    }
    // The opening date may not come after the return's own date. A failure empties the opening
    // date.
    if (proforma.filled && opening.filled && proforma.date < opening.date)
        return fail(QStringLiteral("Date of Opening can not be  than more than Performa date."), opening, opening.box);
    // For a licensed return, the licence date may not come after the revalidation date. This holds
    // even when no opening date is given.
    if (ui->chkGenPermission_1->isChecked() && licence.filled && revalidation.filled
        && licence.date > revalidation.date)
        return fail(QStringLiteral("Date of Revalidation can not be  than more than Date of Licence."), revalidation,
                    revalidation.box);
    // true unless a regional rural bank was warned of an expired authorisation above.
    return passed;
}

// General permission "No" opens the licence fields; "Yes", or no answer,
// empties and closes them.
void frmProformA_1::chkGenPermission_Click()
{
    // Only a ticked "No" means the branch is licensed. "Yes" and no answer are handled the same
    // way.
    const bool licensed = ui->chkGenPermission_1->isChecked();
    // The licence number and both licence dates are emptied, so no licence details are stored
    // without a "No" answer.
    if (!licensed) {
        // (A date box that is empty already is left as it is.)
        ui->txtPRFM1_LICENSE_NO->clear();
        m_fields->setText("dtpPRFM1_LICENSE_DT", kEmptyDate);
        m_fields->setText("dtpPRFM1_DT_REVAL", kEmptyDate);
    }
    // The three licence fields are open only for "No". The check table asks for them only in that
    // case.
    ui->txtPRFM1_LICENSE_NO->setEnabled(licensed);
    ui->dtpPRFM1_LICENSE_DT->setEnabled(licensed);
    ui->dtpPRFM1_DT_REVAL->setEnabled(licensed);
}

// The chest's own details for "yes", the nearest chest's for "No"; each
// answer empties the other side.
void frmProformA_1::chkCC_Click()
{
    // Neither box may be ticked when the question has no answer. Both frames then hide and nothing
    // is emptied.
    const bool attached = ui->chkCC_0->isChecked();
    const bool nearest = ui->chkCC_1->isChecked();
    ui->framCurYes->setVisible(attached);
    ui->FramCurrNo->setVisible(nearest);
    // "Yes" empties the nearest-chest side: its bank name, Part I, Part II, distance and area
    // name.
    if (attached) {
        ui->lblPRFM1_BK_WRK_CD3->clear();
        ui->txtPRFM1_PRT1_OF_NRST_CURR_CH->clear();
        ui->lblPRFM1_BRNCH_NO2->clear();
        ui->txtPRFM1_DISTN_OF_NRST_CURR_CH->clear();
        ui->lblPRFM1_CURR_CH_AR->clear();
    }
    // "No" empties the chest's own type, its name, establishment date, code and area.
    if (nearest) {
        ui->txtPRFM1_CURR_CH_TYP->clear();
        ui->lblPRFM1_CURR_CH_TYP->clear();
        m_fields->setText("dtpPRFM1_DT_OF_CURR_CH_EST", kEmptyDate);
        ui->txtPRFM1_CURR_CH_CD->clear();
        ui->txtPRFM1_CURR_CH_AR->clear();
    }
}

// Adds the code picked from the grid to a code list. The grid offers only
// the codes the list does not hold yet; "No Govt. Business" stands alone in
// a government list.
void frmProformA_1::addCode(QListWidget *list, const QString &codeType, int lookup, bool government)
{
    // One shared grid serves every lookup, so its filter and connection are set afresh on every
    // call.
    frmGrid &grid = frmGrid::shared();
    // The codes already in the list, as comma text. For example, " 3, 5" loses its spaces and
    // becomes the filter code not in ('3','5').
    QString codes = CodeList(list);
    // An empty list sets no filter, so a filter from an earlier lookup is not carried over.
    grid.WhereStatement.clear();
    if (!codes.isEmpty()) {
        codes.remove(QLatin1Char(' ')).replace(QLatin1String(","), QLatin1String("','"));
        grid.WhereStatement = QStringLiteral("codetype='%1' and code not in ('%2')").arg(codeType, codes);
    }
    // The grid reads the code tables through the master connection.
    grid.conGrid = gConnMaster();
    grid.ShowHelp(lookup);
    // An empty result, for example when the grid is closed without a pick, adds nothing.
    const QString code = grid.ReturnedValue.toString().trimmed();
    if (code.isEmpty())
        return;
    // In a government list, code 1 stands alone. A list that holds it refuses any further pick,
    // and code 1 is refused when the list holds anything else.
    if (government) {
        if (holdsCode(list, kNoGovtBusiness)) {
            ReturnWindow::tell(
                QStringLiteral("Can not select any government business, when No Govt. Business selected"));
            return;
        }
        if (code == QLatin1String("1") && list->count() > 0) {
            ReturnWindow::tell(
                QStringLiteral("Can not select No Govt. Business, when any government business selected"));
            return;
        }
    }
    // A text that cannot be read adds nothing: the clerk is told and may
    // pick the code again.
    DbError error;
    // The item shows the code's text from the parameter master, read with the same code type that
    // the filter used.
    const QString text = gParameterMaster().GetVal(codeType, code, &error);
    if (error.isError())
        return error.reportRead();
    auto *entry = new QListWidgetItem(text);
    // The item keeps its code as an int under UserRole. CodeList and holdsCode read it from there.
    entry->setData(Qt::UserRole, code.toInt());
    list->addItem(entry);
}

// The AD page shows the authorised-dealer details only for a nature of
// business that includes dealing in foreign exchange.
void frmProformA_1::SSTab1_Click(int page)
{
    // Only page 4 has the authorised-dealer frame.
    if (page != 4)
        return;
    // The frame is hidden first, so removing the code from the list hides it at the next visit to
    // the page.
    ui->frAdDetails->hide();
    if (holdsCode(ui->lstNatureofBusiness, kAuthorisedDealer))
        ui->frAdDetails->show();
}

// Category "C" has a link office; any other category empties it. The stored
// return keeps its link office until the return is saved.
void frmProformA_1::txtPRFM1_AD_CAT_Change()
{
    // Category "C", after trimming, links the return to an office. Any other text empties the link
    // office fields and disables them.
    const bool linked = ui->txtPRFM1_AD_CAT->text().trimmed() == QLatin1String("C");
    if (!linked) {
        ui->txtPRFM1_UCN_FOR_C_CAT->clear();
        ui->LBLPRFM1_UCN_FOR_C_CAT->clear();
        ui->LBLCCatBankCode->clear();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ui->txtPRFM1_UCN_FOR_C_CAT, ui->imgPRFM1_UCN_FOR_C_CAT,
                                                       ui->txtCCatBankCode, ui->imgCCatBankCode})
        w->setEnabled(linked);
    // The link frame follows the category exactly as the focus-leave handler does.
    ui->frmLink->setVisible(linked);
}

// Status "4" has no communication but "0"; status "1" has none to tell.
void frmProformA_1::txtPRFM1_TECH_STAT_Change()
{
    // A status of exactly "4" sets the communication facility to "0" and shows its name.
    const QString status = ui->txtPRFM1_TECH_STAT->text();
    if (status == QLatin1String("4")) {
        ui->txtPRFM1_COMU_FAC->setText(QStringLiteral("0"));
        reads().showName(ui->lblPRFM1_COMU_FAC, 69, QStringLiteral("0"));
    }
    // Status "1", after trimming, hides all six communication controls. Any other status shows
    // them again.
    const bool manual = status.trimmed() == QLatin1String("1");
    for (const char *name : kCommunication)
        m_fields->control(name)->setVisible(!manual);
}

void frmProformA_1::txtPRFM1_BRNCH_NO_GotFocus()
{
    // Bank code and branch number make the 7 characters of a UCN Part I.
    requireLength(ui->txtPRFM1_BRNCH_NO, m_branchLength, 7);
}

// Used by the RefusableLeave on the branch number. The message states the form's maximum length.
QWidget *frmProformA_1::txtPRFM1_BRNCH_NO_Validate()
{
    return branchNumber(ui->txtPRFM1_BRNCH_NO, m_branchLength,
                        QStringLiteral("Branch No. must be %1 digit. ").arg(m_branchLength));
}

void frmProformA_1::txtPRFM1_BASE_BRNCH_ID_Change()
{
    setBaseOfficeUcn(gBankID.trimmed() + ui->txtPRFM1_BASE_BRNCH_ID->text().trimmed());
}

// A base office found in the register shows its number, name and UCN Part II.
void frmProformA_1::setBaseOfficeUcn(const QString &ucn)
{
    // The same UCN is not read again. This matters because this method sets the base number box,
    // whose change handler calls here again.
    if (ui->lblPRFM1_UCN_PART_11->text() == ucn)
        return;
    ui->lblPRFM1_UCN_PART_11->setText(ucn);
    // An empty UCN only clears the label. NewRecord relies on this to empty the base office
    // without reading the register.
    if (ucn.trimmed().isEmpty())
        return;
    QString bank, number, ucn2;
    DbError error;
    const bool found = branch().GetBankCode(ucn.trimmed(), bank, number, &ucn2, &error);
    // A failed read is noted against the Part II box. Either that or a UCN missing from the
    // register leaves the base office boxes as they are.
    if (!reads().note(QStringLiteral("txtPRFM1_UCN_PART_21"), error) || !found)
        return;
    // Setting this box runs its change handler, which returns here. The guard above ends that
    // round when the rebuilt UCN matches the label.
    ui->txtPRFM1_BASE_BRNCH_ID->setText(number);
    reads().showName(ui->lblPRFM1_BASE_BRNCH_ID, 20, number.trimmed());
    ui->txtPRFM1_UCN_PART_21->setText(ucn2);
}
