/*
 * Runs the data-entry window for branch and office returns (kind "00") of Proforma II: it loads a
 * return by number into the controls and saves it through clsPerform_2. branchFields ties each
 * control to a record property, with its place in a load and in a save, and a FieldTable built
 * from it copies values both ways. NewRecord takes the next free number, runs Pro_GetData under
 * m_startingNew, then empties the controls from kNewReturn. SaveRecord runs the checks built in
 * setUpChecks and stores the return. The handlers wired in setUpEvents keep derived labels,
 * visible rows and lookup filters in step with the typing.
 */
#include "frmProformA_II.h"
#include "ui_frmProformA_II.h"

#include "CheckTable.h"
#include "CodeListBox.h"
#include "CodeListFill.h"
#include "Db.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "HelpLookup.h"
#include "Proforma2Window.h"
#include "RefusableLeave.h"
#include "ReturnFieldRules.h"
#include "ReturnWindow.h"
#include "CheckedList.h"
#include "clsListBox.h"
#include "clsMaskEdBox.h"
#include "clsPerform_2.h"
#include "clsTextBox.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QTabBar>

namespace {

// The kind of every return this window reads, saves and offers in its number lookup; a NAIO return
// ("01") never shows here.
const QString kBranch = QStringLiteral("00");
// The text a date box shows when it holds no date; the checks compare against it to detect a
// missing date.
const QString kEmptyDate = clsMaskEdBox::kEmptyDate;

// Used as a stored or shown conversion: the value goes to the record or to the box without leading
// or trailing spaces, so " ABC " becomes "ABC".
QVariant trimmed(const QVariant &text) { return text.toString().trimmed(); }

// The three lists of codes: their code type, the lookup that offers their
// codes and whether "No Govt. Business" stands alone in them.
const CodeListBox::Kind kNatureOfBusiness{QStringLiteral("8"), 73, false};
const CodeListBox::Kind kCentralGovernment{QStringLiteral("10"), 62, true};
const CodeListBox::Kind kStateGovernment{QStringLiteral("12"), 63, true};

// The window's fields. Load order: as Pro_GetData fills them (the return
// date, the lists and the descriptions it fills itself); save order: as
// SaveRecord copies them into the record.
std::vector<FieldSpec> branchFields(const QListWidget *nature, const QListWidget *central, const QListWidget *state)
{
    using W = FieldWrapper;
    using V = FieldValue;
    // Shorthands for the typing rules of text boxes: digits only, or forced to upper case.
    constexpr int digits = clsTextBox::Digits;
    constexpr int upper = clsTextBox::UpperCase;
    // The installation's bank code, read once when the table is built. It limits the branch-number
    // lookup to this bank's branches of kind "00": it is quoted into the condition and also passed
    // as the lookup's argument.
    const QString bank = gBankID.trimmed();
    // A list's property is taken from the list at save time: the inner lambda reads the codes when
    // it is called, not when the table is built.
    const auto codes = [](const QListWidget *list) { return [list] { return QVariant(CodeListBox::Codes(list)); }; };
    return {
        // Header.
        {.control = "txtPRFM2_ID", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_ID", .helpCode = 11,
         .helpCondition = QStringLiteral("PRFM2_BRNCH_TYPE='00'"), .helpArgs = kBranch, .isKey = true},
        {.control = "dtpPRFM2_DATE", .wrapper = W::DateBox, .property = "PRFM2_DATE", .value = V::Date,
         .saveOrder = 64},
        {.control = "txtPRFM2_BRNCH_NO", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_BRNCH_NO",
         .helpCode = 20, .helpCondition = QStringLiteral("BRNCH_BK_CD='%1' and brnch_type='00'").arg(Global::QuoteSql(bank)),
         .helpArgs = bank, .property = "BRNCH_NO", .loadOrder = 2, .saveOrder = 4, .stored = trimmed},
        {.control = "txtUCNII", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_UCN_II", .loadOrder = 20,
         .saveOrder = 42, .stored = trimmed},
        {.control = "txtPRFM2_BRNCH_NAME", .wrapper = W::TextBox, .textType = upper, .property = "BRNCH_NAME",
         .loadOrder = 3, .saveOrder = 5, .stored = trimmed},
        {.control = "dtpPRFM2_DT_BRNCHNAME", .wrapper = W::DateBox, .property = "PRFM2_DT_BRNCHNAME_CH",
         .value = V::Date, .loadOrder = 60, .saveOrder = 86},
        {.control = "txtPRFM2_N_BUS_STAT", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_N_BUS_STAT",
         .helpCode = 61, .helpCondition = QStringLiteral("code not in ('85','86','87','88','89','90','91','92','93','99')"),
         .nameBox = "lblPRFM2_N_BUS_STAT1", .property = "BUS_STAT", .loadOrder = 4, .saveOrder = 6, .stored = trimmed},
        {.control = "dtpPRFM2_STATUS_DT", .wrapper = W::DateBox, .property = "STATUS_DT", .value = V::Date,
         .loadOrder = 59, .saveOrder = 65},
        {.control = "txtBusOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_BUS_OTHERS",
         .loadOrder = 7, .saveOrder = 24},
        {.control = "txtPRFM2_N_WRK_STAT_IND", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM2_N_WRK_STAT_IND", .helpCode = 57, .helpCondition = QStringLiteral("code not in ('5','6','7','8','9')"),
         .nameBox = "lblPRFM2_N_WRK_STAT_IND", .property = "WRK_STAT_IND", .loadOrder = 1, .saveOrder = 2,
         .stored = trimmed, .shown = trimmed},
        {.control = "txtPRFM2_N_BUS_STAT_TYPE", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM2_N_BUS_STAT_TYPE", .helpCode = 60, .nameBox = "lblPRFM2_N_BUS_STAT_TYPE"},
        {.control = "txtPRFM2_BRNCH_TYPE", .property = "BRNCH_TYPE", .saveOrder = 1, .stored = trimmed},
        {.control = "txtPRFM2_TRAN_REMARKS", .wrapper = W::TextBox, .textType = upper, .property = "TRAN_REMARKS",
         .loadOrder = 33, .saveOrder = 55, .stored = trimmed},

        // " Nature of Business".
        {.control = "lstNatureofBusiness", .property = "DESIG_CD", .saveOrder = 25, .fixed = codes(nature)},
        {.control = "txtNaturetOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_NATURE_OTHERS",
         .loadOrder = 46, .saveOrder = 20},
        {.control = "dtpPRFM2_BUS_STAT_DT", .wrapper = W::DateBox, .property = "BUS_STAT_DT", .value = V::Date,
         .loadOrder = 61, .saveOrder = 66},
        {.control = "txtPRFM2_N_TECH_STAT", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_N_TECH_STAT",
         .helpCode = 68, .nameBox = "lblPRFM2_N_TECH_STAT", .property = "TECH_STAT", .loadOrder = 5, .saveOrder = 7,
         .stored = trimmed},
        {.control = "dtpPRFM2_TECH_STAT_DT", .wrapper = W::DateBox, .property = "TECH_STAT_DT", .value = V::Date,
         .loadOrder = 62, .saveOrder = 67},
        {.control = "txtPRFM2_N_COMU_FAC", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_N_COMU_FAC",
         .helpCode = 69, .nameBox = "lblPRFM2_N_COMU_FAC", .property = "COMU_FAC", .loadOrder = 6, .saveOrder = 8,
         .stored = trimmed},
        {.control = "dtpPRFM2_COMU_FAC_DT", .wrapper = W::DateBox, .property = "COMU_FAC_DT", .value = V::Date,
         .loadOrder = 63, .saveOrder = 68},
        {.control = "txtcomothers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_COM_OTHERS",
         .loadOrder = 48, .saveOrder = 22},

        // " AD Details".
        {.control = "txtPRFM2_N_AD_CAT", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_N_AD_CAT",
         .helpCode = 66, .nameBox = "lblPRFM2_N_AD_CAT", .property = "AD_CAT", .loadOrder = 57, .saveOrder = 9,
         .stored = trimmed},
        {.control = "dtpPRFM2_AD_CAT_DT", .wrapper = W::DateBox, .property = "AD_CAT_DT", .value = V::Date,
         .loadOrder = 64, .saveOrder = 69},
        {.control = "dtpPRFM2_DT_OF_AUTH_OF_AD_CAT", .wrapper = W::DateBox, .property = "PRFM2_DT_OF_AUTH_OF_AD_CAT",
         .value = V::Date, .loadOrder = 81, .saveOrder = 85},
        {.control = "txtPRFM2_AUTH_REF_NO", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_AUTH_REF_NO",
         .loadOrder = 80, .saveOrder = 84, .stored = trimmed},
        {.control = "txtPRFM2_AD_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_AD_CNTR_CD",
         .helpCode = 13, .nameBox = "lblPRFM2_AD_CNTR_CD", .property = "AD_CNTR_CD", .loadOrder = 79, .saveOrder = 83,
         .stored = trimmed},
        {.control = "lblPRFM2_N_BK_FOR_C_CAT", .wrapper = W::TextBox, .textType = upper,
         .property = "PRFM2_CCAT_BK_NAME", .loadOrder = 36, .saveOrder = 37},
        {.control = "txtPRFM2_N_BK_FOR_C_CAT", .wrapper = W::TextBox, .textType = upper},
        {.control = "txtPRFM2_N_UCN_FOR_C_CAT", .wrapper = W::TextBox, .textType = digits, .property = "UCN_FOR_C_CAT",
         .loadOrder = 9},
        {.control = "lblPRFM2_N_UCN_FOR_C_CAT", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM2_CCAT_BRNCH_NAME", .loadOrder = 41, .saveOrder = 38},
        {.control = "DTPPRFM2_LINK_CH_DT", .wrapper = W::DateBox, .property = "PRFM2_LINK_CH_DT", .value = V::Date,
         .loadOrder = 65, .saveOrder = 70},
        // The link office's UCN Part I as the save stores it.
        {.control = "lblUCN_C_CAT_I", .property = "UCN_FOR_C_CAT", .loadOrder = 8, .saveOrder = 10},

        // " Central Govt. " and "State Govt.".
        {.control = "lstCentralGovernment", .property = "GOVT_BUS_IND", .saveOrder = 26, .fixed = codes(central)},
        {.control = "txtCenteOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_CENTRE_OTHERS",
         .loadOrder = 47, .saveOrder = 21},
        {.control = "dtpPRFM2_GOVT_BUS_IND_DT", .wrapper = W::DateBox, .property = "GOVT_BUS_IND_DT", .value = V::Date,
         .loadOrder = 66, .saveOrder = 71},
        {.control = "lstStateGovBus", .property = "STATE_BUS_IND", .saveOrder = 27, .fixed = codes(state)},
        {.control = "txtStateOthers", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_STATE_OTHERS",
         .loadOrder = 49, .saveOrder = 23},
        {.control = "dtpPRFM2_STAT_BUS_IND_DT", .wrapper = W::DateBox, .property = "STAT_BUS_IND_DT", .value = V::Date,
         .loadOrder = 67, .saveOrder = 72},

        // " Address": currency chest, repository and coin depot.
        {.control = "txtPRFM2_N_CURR_CH_TYP", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM2_N_CURR_CH_TYP", .helpCode = 64, .nameBox = "lblPRFM2_N_CURR_CH_TYP",
         .property = "CURR_CH_TYP", .loadOrder = 10, .saveOrder = 11, .stored = trimmed},
        {.control = "txtPRFM2_CURR_CH_CD", .wrapper = W::TextBox, .textType = upper, .property = "CURR_CH_CD",
         .loadOrder = 11, .saveOrder = 12, .stored = trimmed},
        {.control = "dtpPRFM2_CURR_CH_TYP_DT", .wrapper = W::DateBox, .property = "CURR_CH_TYP_DT", .value = V::Date,
         .loadOrder = 69, .saveOrder = 74},
        {.control = "txtPRFM2_CURR_CH_AR", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_CURR_CH_AR",
         .helpCode = 72, .nameBox = "lblPRFM2_CURR_CH_AR", .property = "CURR_CH_AR", .loadOrder = 12, .saveOrder = 13,
         .stored = trimmed},
        {.control = "dtpPRFM2_DT_OF_AUTH_OF_CH", .wrapper = W::DateBox, .property = "DT_OF_AUTH_OF_CH",
         .value = V::Date, .loadOrder = 68, .saveOrder = 73},
        {.control = "chkPRFM2_N_REPO_IND_0", .property = "REPO_IND", .value = V::YesNo, .loadOrder = 77,
         .saveOrder = 14, .noControl = "chkPRFM2_N_REPO_IND_1", .yes = QStringLiteral("1"), .no = QStringLiteral("0")},
        {.control = "dtpPRFM2_REPO_IND_DT", .wrapper = W::DateBox, .property = "REPO_IND_DT", .value = V::Date,
         .loadOrder = 70, .saveOrder = 75},
        {.control = "chkPRFM2_N_SML_COIN_IND_0", .property = "SML_COIN_IND", .value = V::YesNo, .loadOrder = 78,
         .saveOrder = 15, .noControl = "chkPRFM2_N_SML_COIN_IND_1", .yes = QStringLiteral("1"), .no = QStringLiteral("0")},
        {.control = "dtpPRFM2_SML_COIN_IND_DT", .wrapper = W::DateBox, .property = "SML_COIN_IND_DT", .value = V::Date,
         .loadOrder = 71, .saveOrder = 76},

        // " Address": the address itself and the contact.
        {.control = "txtPRFM2_N_ADDR", .wrapper = W::TextBox, .textType = upper, .property = "ADDR", .loadOrder = 13,
         .saveOrder = 16, .stored = trimmed},
        {.control = "txtPRFM2_N_ADDR1", .wrapper = W::TextBox, .textType = upper, .property = "ADDR1",
         .loadOrder = 14, .saveOrder = 17, .stored = trimmed},
        {.control = "txtPRFM2_POST_OFF", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_POST_OFF",
         .loadOrder = 17, .saveOrder = 39, .stored = trimmed},
        {.control = "txtPRFM2_PIN", .wrapper = W::TextBox, .textType = digits, .property = "PIN", .loadOrder = 16,
         .saveOrder = 19, .stored = trimmed},
        {.control = "txtPRFM2_N_ADDR2", .wrapper = W::TextBox, .textType = upper, .property = "ADDR2",
         .loadOrder = 15, .saveOrder = 18, .stored = trimmed},
        {.control = "txtPRFM2_N_ST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_N_ST_CD",
         .helpCode = 2, .nameBox = "lblPRFM2_N_ST_CD", .property = "ST_CD", .loadOrder = 21, .saveOrder = 43,
         .stored = trimmed},
        {.control = "lblPRFM2_N_ST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_ST_NAME",
         .loadOrder = 44, .saveOrder = 33},
        {.control = "txtPRFM2_DIST_CD", .wrapper = W::TextBox, .textType = digits, .image = "imgPRFM2_DIST_CD",
         .helpCode = 3, .nameBox = "lblPRFM2_DIST_CD", .property = "DIST_CD", .loadOrder = 22, .saveOrder = 44,
         .stored = trimmed},
        {.control = "lblPRFM2_DIST_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_DIST_NAME",
         .loadOrder = 45, .saveOrder = 34},
        {.control = "lblPRFM2_N_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_DEV_BLK_NAME",
         .loadOrder = 42, .saveOrder = 36},
        {.control = "txtPRFM2_N_DEV_BLK_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_N_DEV_BLK_CD",
         .helpCode = 4, .nameBox = "lblPRFM2_N_DEV_BLK_CD", .property = "DEV_BLK_CD", .loadOrder = 24,
         .saveOrder = 46, .stored = trimmed},
        {.control = "lblPRFM2_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_CNTR_NAME",
         .loadOrder = 43, .saveOrder = 35},
        {.control = "txtPRFM2_CNTR_CD", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_CNTR_CD",
         .helpCode = 15, .nameBox = "lblPRFM2_CNTR_CD", .property = "CNTR_CD", .loadOrder = 23, .saveOrder = 45,
         .stored = trimmed},
        {.control = "txtPopulation", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_Population",
         .value = V::Number, .loadOrder = 18, .saveOrder = 41},
        {.control = "txtPRFM2_POP_GRP_CD", .wrapper = W::TextBox, .textType = upper, .property = "POP_GRP_CD",
         .loadOrder = 25, .saveOrder = 47, .stored = trimmed},
        {.control = "dtpPRFM2_ADDR_DT", .wrapper = W::DateBox, .property = "ADDR_DT", .value = V::Date,
         .loadOrder = 72, .saveOrder = 77},
        {.control = "txtPRFM2_EMAIL_ID", .wrapper = W::TextBox, .textType = upper, .property = "EMAIL_ID",
         .loadOrder = 26, .saveOrder = 48, .stored = trimmed},
        {.control = "txtPRFM2_PH_NO", .wrapper = W::TextBox, .textType = upper, .property = "PH_NO", .loadOrder = 27,
         .saveOrder = 49, .stored = trimmed},
        {.control = "txtPRFM2_FAX_NO", .wrapper = W::TextBox, .textType = upper, .property = "FAX_NO",
         .loadOrder = 28, .saveOrder = 50, .stored = trimmed},

        // "Licence Details".
        {.control = "txtPRFM2_REASON_FOR_RELCN", .wrapper = W::TextBox, .textType = upper,
         .property = "REASON_FOR_RELCN", .loadOrder = 29, .saveOrder = 51, .stored = trimmed, .shown = trimmed},
        {.control = "txtPRFM2_LICENSE_NO", .wrapper = W::TextBox, .textType = upper, .property = "LICENSE_NO",
         .loadOrder = 30, .saveOrder = 52, .stored = trimmed},
        {.control = "dtpPRFM2_LICENSE_DT", .wrapper = W::DateBox, .property = "LICENSE_DT", .value = V::Date,
         .loadOrder = 73, .saveOrder = 78},
        {.control = "txtPRFM2_LICENSE_AT_REVAL", .wrapper = W::TextBox, .textType = upper, .image = "imgLicence",
         .helpCode = 51, .nameBox = "lblLicenceDetails", .property = "LICENSE_AT_REVAL", .loadOrder = 31,
         .saveOrder = 53, .stored = trimmed},
        {.control = "txtPRFM2_ZEV_REF_NO", .wrapper = W::TextBox, .textType = upper, .property = "ZEV_REF_NO",
         .loadOrder = 32, .saveOrder = 54, .stored = trimmed},
        {.control = "dtpPRFM2_ZEV_REF_DT", .wrapper = W::DateBox, .property = "ZEV_REF_DT", .value = V::Date,
         .loadOrder = 74, .saveOrder = 79},
        {.control = "txtPRFM2_CLS_RMK", .wrapper = W::TextBox, .textType = upper, .property = "CLS_RMK",
         .loadOrder = 35, .saveOrder = 57, .stored = trimmed},

        // "Closure/Merger/Conversion".
        {.control = "txtPRFM2_CLS_REASON", .wrapper = W::TextBox, .textType = upper, .image = "imgPRFM2_CLS_REASON",
         .helpCode = 57, .helpCondition = QStringLiteral("code not in ('0','5','6','7','8','9','10','11')"),
         .nameBox = "lblPRFM2_CLS_REASON", .property = "CLS_REASON", .loadOrder = 34, .saveOrder = 56,
         .stored = trimmed, .shown = trimmed},
        {.control = "dtpPRFM2_DT_OF_BRNCH_CLS", .wrapper = W::DateBox, .property = "DT_OF_BRNCH_CLS",
         .value = V::Date, .loadOrder = 75, .saveOrder = 80},
        {.control = "dtpPRFM2_LICENSE_DT_SURR", .wrapper = W::DateBox, .property = "LICENSE_DT_SURR",
         .value = V::Date, .loadOrder = 76, .saveOrder = 82},
        {.control = "dtpPRFM2_CLS_ZEV_REF_DATE", .wrapper = W::DateBox, .property = "PRFM2_CLS_ZEV_REF_DATE",
         .value = V::Date, .loadOrder = 58, .saveOrder = 81},
        {.control = "txtRegionaloffice", .wrapper = W::TextBox, .textType = upper, .image = "imgRegOffice",
         .helpCode = 51, .nameBox = "lblRegionalOffice", .property = "ZEV_REGION_OFF", .loadOrder = 19,
         .saveOrder = 40, .stored = trimmed},
        // The absorbing office of a merger.
        {.control = "lblBK_CD", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_MER_BK_NAME",
         .loadOrder = 37, .saveOrder = 59},
        {.control = "lblPRFM2_MRG_BRNCH_UCN", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM2_MER_BRNCH_NAME", .loadOrder = 38, .saveOrder = 60},
        {.control = "txtBranch_No", .wrapper = W::TextBox, .textType = digits, .property = "PRFM2_CLS_BK_CODE",
         .loadOrder = 52, .saveOrder = 30},
        {.control = "lblBranch_No", .property = "PRFM2_CLS_BK_NAME", .loadOrder = 53, .saveOrder = 31},
        // A conversion into a NAIO.
        {.control = "txtPRFM2_N_BK_BRNCH_UCN", .wrapper = W::TextBox, .textType = upper,
         .image = "imgPRFM2_N_BK_BRNCH_UCN", .helpCode = 61,
         .helpCondition = QStringLiteral("code in ('85','86','87','88','89','90','91','92','93','99')"),
         .nameBox = "lblPRFM2_N_BK_BRNCH_UCN", .property = "PRFM2_CONV_BK_CODE", .loadOrder = 50, .saveOrder = 28},
        {.control = "lblPRFM2_N_BK_BRNCH_UCN", .property = "PRFM2_CONV_BK_NAME", .loadOrder = 39, .saveOrder = 61},
        {.control = "lblPRFM2_N_BASE_BRNCH_UCN", .wrapper = W::TextBox, .textType = digits,
         .property = "PRFM2_CONV_BRNCH_NAME", .loadOrder = 40, .saveOrder = 62},
        {.control = "txtPRFM2_N_BASE_BRNCH_UCN", .wrapper = W::TextBox, .textType = upper,
         .property = "BASE_BRNCH_UCN", .loadOrder = 55, .saveOrder = 63},
        {.control = "lblUCN_I_PRFM2_BASE", .property = "BASE_BRNCH_UCN", .loadOrder = 56},
        {.control = "txtBK_CD", .wrapper = W::TextBox, .textType = upper, .property = "PRFM2_MER_BK_CODE",
         .loadOrder = 51, .saveOrder = 29},
        {.control = "txtPRFM2_MRG_BRNCH_UCN", .wrapper = W::TextBox, .textType = upper, .property = "MRG_BRNCH_UCN",
         .loadOrder = 54, .saveOrder = 58, .stored = trimmed},

        // Values of the installation.
        {.property = "BK_CD", .saveOrder = 3, .fixed = [] { return QVariant(gBankID.trimmed()); }},
        {.property = "PRFM2_BK_NAME", .saveOrder = 32, .fixed = [] { return QVariant(gBankName); }},
    };
}

// What a new return empties, in its order: a box its text, a list all its
// entries (no text); the population shows "0", the return date today.
struct NewValue {
    // Object name of the control to empty.
    const char *control;
    // The text to put in the control. nullptr clears a list, kToday sets today's date in the
    // return date, and any other text goes in as it stands.
    const char *text;
};
// NewRecord matches this by address, not by its letters, so only entries that point at this array
// set today's date.
const char kToday[] = "today";
// NewRecord walks this list in order after the load. The masked text "__/__/____" shows an empty
// date, and the population starts at "0". The labels that show the names of codes are emptied
// along with their boxes, so no stale name stays beside an empty code.
const NewValue kNewReturn[] = {
    {"txtPRFM2_BRNCH_NO", ""}, {"txtPopulation", "0"}, {"txtPRFM2_BRNCH_NAME", ""},
    {"lblPRFM2_N_BK_BRNCH_UCN", ""}, {"txtPRFM2_N_BK_BRNCH_UCN", ""}, {"lblPRFM2_N_BUS_STAT_TYPE", ""},
    {"lblUCN_I", ""}, {"txtBusOthers", ""}, {"txtUCNII", ""}, {"txtRegionaloffice", ""},
    {"txtPRFM2_N_BUS_STAT", ""}, {"txtPRFM2_N_TECH_STAT", ""}, {"txtPRFM2_N_COMU_FAC", ""},
    {"lblRegionalOffice", ""}, {"lblLicenceDetails", ""}, {"txtPRFM2_N_WRK_STAT_IND", ""}, {"lblUCN_C_CAT_I", ""},
    {"lblUCN_C_CAT_II", ""}, {"lstCentralGovernment", nullptr}, {"lstStateGovBus", nullptr},
    {"lstNatureofBusiness", nullptr}, {"txtPRFM2_N_CURR_CH_TYP", ""}, {"txtPRFM2_CURR_CH_CD", ""},
    {"txtPRFM2_CURR_CH_AR", ""}, {"txtPRFM2_N_ADDR", ""}, {"txtPRFM2_N_ADDR1", ""}, {"txtPRFM2_N_ADDR2", ""},
    {"txtPRFM2_N_ST_CD", ""}, {"txtPRFM2_DIST_CD", ""}, {"txtPRFM2_CNTR_CD", ""}, {"txtPRFM2_N_DEV_BLK_CD", ""},
    {"txtPRFM2_POP_GRP_CD", ""}, {"txtPRFM2_EMAIL_ID", ""}, {"txtPRFM2_PH_NO", ""}, {"txtPRFM2_FAX_NO", ""},
    {"txtPRFM2_REASON_FOR_RELCN", ""}, {"txtPRFM2_LICENSE_NO", ""}, {"txtPRFM2_LICENSE_AT_REVAL", ""},
    {"txtPRFM2_ZEV_REF_NO", ""}, {"txtPRFM2_TRAN_REMARKS", ""}, {"txtPRFM2_CLS_REASON", ""},
    {"txtPRFM2_CLS_RMK", ""}, {"txtBranch_No", ""}, {"txtPRFM2_MRG_BRNCH_UCN", ""},
    {"txtPRFM2_N_BASE_BRNCH_UCN", ""}, {"lblBranch_No", ""}, {"txtNaturetOthers", ""}, {"txtCenteOthers", ""},
    {"txtcomothers", ""}, {"txtStateOthers", ""}, {"lblUCN_IIPRFM2_BASE", ""}, {"lblPRFM2_N_BUS_STAT1", ""},
    {"lblPRFM2_N_TECH_STAT", ""}, {"lblPRFM2_N_COMU_FAC", ""}, {"lblPRFM2_N_AD_CAT", ""},
    {"lblPRFM2_N_UCN_FOR_C_CAT", ""}, {"lblPRFM2_N_CURR_CH_TYP", ""}, {"lblPRFM2_CURR_CH_AR", ""},
    {"lblPRFM2_N_ST_CD", ""}, {"lblPRFM2_CNTR_CD", ""}, {"lblPRFM2_DIST_CD", ""}, {"lblPRFM2_POP_GRP_CD", ""},
    {"lblPRFM2_CLS_REASON", ""}, {"lblPRFM2_MRG_BRNCH_UCN", ""}, {"lblPRFM2_N_BASE_BRNCH_UCN", ""},
    // The dates.
    {"dtpPRFM2_DATE", kToday}, {"lblUCN_I_PRFM2_BASE", ""}, {"dtpPRFM2_STATUS_DT", "__/__/____"}, {"dtpPRFM2_BUS_STAT_DT", "__/__/____"},
    {"dtpPRFM2_TECH_STAT_DT", "__/__/____"}, {"dtpPRFM2_COMU_FAC_DT", "__/__/____"},
    {"dtpPRFM2_AD_CAT_DT", "__/__/____"}, {"DTPPRFM2_LINK_CH_DT", "__/__/____"},
    {"dtpPRFM2_GOVT_BUS_IND_DT", "__/__/____"}, {"dtpPRFM2_STAT_BUS_IND_DT", "__/__/____"},
    {"dtpPRFM2_DT_OF_AUTH_OF_CH", "__/__/____"}, {"dtpPRFM2_CURR_CH_TYP_DT", "__/__/____"},
    {"dtpPRFM2_REPO_IND_DT", "__/__/____"}, {"dtpPRFM2_SML_COIN_IND_DT", "__/__/____"},
    {"dtpPRFM2_ADDR_DT", "__/__/____"}, {"dtpPRFM2_LICENSE_DT", "__/__/____"}, {"dtpPRFM2_ZEV_REF_DT", "__/__/____"},
    {"dtpPRFM2_DT_OF_BRNCH_CLS", "__/__/____"}, {"dtpPRFM2_CLS_ZEV_REF_DATE", "__/__/____"},
    {"dtpPRFM2_LICENSE_DT_SURR", "__/__/____"}, {"dtpPRFM2_DT_BRNCHNAME", "__/__/____"},
    // The authorised-dealer details.
    {"txtPRFM2_N_AD_CAT", ""}, {"dtpPRFM2_DT_OF_AUTH_OF_AD_CAT", "__/__/____"}, {"txtPRFM2_AUTH_REF_NO", ""},
    {"txtPRFM2_AD_CNTR_CD", ""}, {"lblPRFM2_AD_CNTR_CD", ""}, {"txtPRFM2_N_BK_FOR_C_CAT", ""},
    {"lblPRFM2_N_BK_FOR_C_CAT", ""}, {"txtPRFM2_N_UCN_FOR_C_CAT", ""}, {"txtBK_CD", ""}, {"lblBK_CD", ""},
    {"lblPRFM2_MRG_BRNCH_UCN_I", ""}, {"lblPRFM2_MRG_BRNCH_UCN_II", ""},
};

// The communication-facility row that technological status "1" hides.
const char *const kCommunicationRow[] = {
    "imgPRFM2_N_COMU_FAC", "lbl1PRFM2_N_COMU_FAC_0", "txtPRFM2_N_COMU_FAC", "lblPRFM2_N_COMU_FAC",
    "Label23",             "txtcomothers",           "lblPRFM2_COMU_FAC_DT", "dtpPRFM2_COMU_FAC_DT",
};

// The boxes of a UCN part, the part they hold and what the leave of a wrong
// length says.
struct UcnPart {
    // Object name of a box that holds one 7-digit part of a UCN.
    const char *box;
    // What the refused leave says; requireLength receives it together with the length 7.
    const char *message;
};
// One entry per UCN part box, including the label-named ones, which are text boxes too, since
// requireLength receives them as QLineEdit.
const UcnPart kUcnParts[] = {
    {"txtUCNII", "Part-II should be 7 digit"},
    {"txtPRFM2_N_UCN_FOR_C_CAT", "Part-I should be 7 digit"},
    {"lblPRFM2_N_UCN_FOR_C_CAT", "Part-II should be 7 digit"},
    {"lblBK_CD", "Part-I should be 7 digit"},
    {"lblPRFM2_MRG_BRNCH_UCN", "Part-II should be 7 digit"},
    {"lblPRFM2_N_BASE_BRNCH_UCN", "Part-I should be 7 digit"},
};

// The controls whose focus brings their page of the tabs forward.
const char *const kPageOnFocus[] = {
    "txtPRFM2_N_AD_CAT", "lstCentralGovernment", "dtpPRFM2_GOVT_BUS_IND_DT", "dtpPRFM2_STAT_BUS_IND_DT",
    "txtPRFM2_N_CURR_CH_TYP", "txtPRFM2_REASON_FOR_RELCN", "txtPRFM2_CLS_REASON",
};

// The date boxes, by page, in the order a save looks at what they hold.
struct DateOnPage {
    // Object name of the date box.
    const char *box;
    // The tab page the check brings forward; nullptr for the dates in the header, which sit on no
    // page.
    const char *page;
};
// Each entry becomes one "Invalid Date" check, appended after the other checks in this order.
const DateOnPage kDates[] = {
    {"dtpPRFM2_DATE", nullptr},
    {"dtpPRFM2_DT_BRNCHNAME", nullptr},
    {"dtpPRFM2_STATUS_DT", nullptr},
    {"dtpPRFM2_BUS_STAT_DT", "SSTab1_0"},
    {"dtpPRFM2_TECH_STAT_DT", "SSTab1_0"},
    {"dtpPRFM2_COMU_FAC_DT", "SSTab1_0"},
    {"dtpPRFM2_AD_CAT_DT", "SSTab1_1"},
    {"dtpPRFM2_DT_OF_AUTH_OF_AD_CAT", "SSTab1_1"},
    {"DTPPRFM2_LINK_CH_DT", "SSTab1_1"},
    {"dtpPRFM2_GOVT_BUS_IND_DT", "SSTab1_2"},
    {"dtpPRFM2_STAT_BUS_IND_DT", "SSTab1_3"},
    {"dtpPRFM2_CURR_CH_TYP_DT", "SSTab1_4"},
    {"dtpPRFM2_DT_OF_AUTH_OF_CH", "SSTab1_4"},
    {"dtpPRFM2_REPO_IND_DT", "SSTab1_4"},
    {"dtpPRFM2_SML_COIN_IND_DT", "SSTab1_4"},
    {"dtpPRFM2_ADDR_DT", "SSTab1_4"},
    {"dtpPRFM2_LICENSE_DT", "SSTab1_5"},
    {"dtpPRFM2_ZEV_REF_DT", "SSTab1_5"},
    {"dtpPRFM2_DT_OF_BRNCH_CLS", "SSTab1_6"},
    {"dtpPRFM2_LICENSE_DT_SURR", "SSTab1_6"},
    {"dtpPRFM2_CLS_ZEV_REF_DATE", "SSTab1_6"},
};

} // namespace

frmProformA_II::frmProformA_II(QWidget *parent)
    : RecordWindow(parent), ui(std::make_unique<Ui::frmProformA_II>())
{
    ui->setupUi(this);
    // Taken from the designer before anything widens it. Pro_GetData raises the box's maximum to
    // fit a longer stored number, while the typing limit, the leave check and the UCN rule keep
    // using this original length.
    m_branchLength = ui->txtPRFM2_BRNCH_NO->maxLength();
    // The window opens on the first page of the tabs.
    ui->SSTab1->setCurrentIndex(0);
    // The seven page captions stand in one row.
    ui->SSTab1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));

    // Names of codes and the office code show on the information-tip colour.
    ReturnWindow::useTipColour({ui->lblUCN_I, ui->lblPRFM2_N_BUS_STAT1, ui->lblPRFM2_N_TECH_STAT,
                                ui->lblPRFM2_N_COMU_FAC, ui->lblPRFM2_N_AD_CAT, ui->lblPRFM2_N_CURR_CH_TYP,
                                ui->lblPRFM2_CURR_CH_AR, ui->lblLicenceDetails, ui->lblPRFM2_CLS_REASON,
                                ui->lblRegionalOffice, ui->lblPRFM2_N_BK_BRNCH_UCN});
    ReturnWindow::showLookupPictures(
        {ui->imgPRFM2_ID, ui->imgPRFM2_BRNCH_NO, ui->imgPRFM2_N_BUS_STAT, ui->imgPRFM2_N_WRK_STAT_IND,
         ui->imgPRFM2_N_BUS_STAT_TYPE, ui->imgPRFM2_N_TECH_STAT, ui->imgPRFM2_N_COMU_FAC, ui->imgPRFM2_N_AD_CAT,
         ui->imgPRFM2_AD_CNTR_CD, ui->imgPRFM2_N_CURR_CH_TYP, ui->imgPRFM2_CURR_CH_AR, ui->imgPRFM2_N_ST_CD,
         ui->imgPRFM2_DIST_CD, ui->imgPRFM2_N_DEV_BLK_CD, ui->imgPRFM2_CNTR_CD, ui->imgLicence,
         ui->imgPRFM2_CLS_REASON, ui->imgRegOffice, ui->imgPRFM2_N_BK_BRNCH_UCN});

    // Built after setupUi, because the table finds controls by object name, and before setUpEvents
    // and setUpChecks, which both ask it for controls.
    m_fields = std::make_unique<FieldTable>(
        this, branchFields(ui->lstNatureofBusiness, ui->lstCentralGovernment, ui->lstStateGovBus));
    m_fields->attach();
    // Each code list is attached to CheckedList and to its own clsListBox, created with the window
    // as parent.
    for (QListWidget *list : {ui->lstNatureofBusiness, ui->lstCentralGovernment, ui->lstStateGovBus}) {
        CheckedList::attach(list);
        (new clsListBox(this))->ListBoxcmbCtl(list);
    }
    setUpEvents();
    setUpChecks();

    // Today's date is set before the first NewRecord; NewRecord sets it again from its table once
    // the load has run.
    clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
    // The link-office frame starts shown, as it is for an empty AD category;
    // txtPRFM2_N_AD_CAT_Change hides it for any category other than C.
    ui->fraCCat->setVisible(true);
    // Runs last, after every handler and check is in place, so filling the first return already
    // updates the derived labels.
    NewRecord();
}

frmProformA_II::~frmProformA_II() = default;

void frmProformA_II::setUpEvents()
{
    using ReturnWindow::FocusHandlers;
    // textChanged also fires when a load sets the text, so the derived labels follow loaded values
    // as well as typed ones.
    connect(ui->txtPRFM2_BRNCH_NO, &QLineEdit::textChanged, this, &frmProformA_II::txtPRFM2_BRNCH_NO_Change);
    connect(ui->txtPRFM2_N_UCN_FOR_C_CAT, &QLineEdit::textChanged, this, &frmProformA_II::linkOffice_Change);
    connect(ui->txtPRFM2_N_BK_FOR_C_CAT, &QLineEdit::textChanged, this, &frmProformA_II::linkOffice_Change);
    connect(ui->txtPRFM2_N_AD_CAT, &QLineEdit::textChanged, this, &frmProformA_II::txtPRFM2_N_AD_CAT_Change);
    connect(ui->txtPRFM2_CLS_REASON, &QLineEdit::textChanged, this, &frmProformA_II::txtPRFM2_CLS_REASON_Change);
    connect(ui->txtPRFM2_N_ST_CD, &QLineEdit::textChanged, this, &frmProformA_II::txtPRFM2_N_ST_CD_Change);
    connect(ui->txtPRFM2_DIST_CD, &QLineEdit::textChanged, this, &frmProformA_II::txtPRFM2_DIST_CD_Change);

    // The first action runs when the control gets focus and the second when it loses focus; the
    // branch number uses only the first.
    new FocusHandlers(ui->txtPRFM2_BRNCH_NO, [this] { txtPRFM2_BRNCH_NO_GotFocus(); }, {});
    new FocusHandlers(ui->txtPRFM2_N_TECH_STAT, {}, [this] { txtPRFM2_N_TECH_STAT_LostFocus(); });
    // An "If others, please specify" box opens for the code that means "others".
    new FocusHandlers(ui->txtBusOthers, [this] {
        // Business status "09" or "80" opens the box for other business; the code is trimmed
        // first, so " 09" counts as well.
        const QString status = ui->txtPRFM2_N_BUS_STAT->text().trimmed();
        othersBox_GotFocus("txtBusOthers", status == QLatin1String("09") || status == QLatin1String("80"));
    }, {});
    new FocusHandlers(ui->txtcomothers, [this] {
        // Communication facility "5" opens its others box.
        othersBox_GotFocus("txtcomothers", ui->txtPRFM2_N_COMU_FAC->text().trimmed() == QLatin1String("5"));
    }, {});
    new FocusHandlers(ui->txtNaturetOthers, [this] {
        // For the lists, the text of the listed codes is searched for a character: '8' for nature
        // of business, and '6' for the two government lists.
        othersBox_GotFocus("txtNaturetOthers", CodeList(ui->lstNatureofBusiness).contains(QLatin1Char('8')));
    }, {});
    new FocusHandlers(ui->txtCenteOthers, [this] {
        othersBox_GotFocus("txtCenteOthers", CodeList(ui->lstCentralGovernment).contains(QLatin1Char('6')));
    }, {});
    new FocusHandlers(ui->txtStateOthers, [this] {
        othersBox_GotFocus("txtStateOthers", CodeList(ui->lstStateGovBus).contains(QLatin1Char('6')));
    }, {});
    // Each of these controls brings its tab page to the front when it gets focus, so a clerk
    // tabbing into a hidden page sees it.
    for (const char *name : kPageOnFocus) {
        QWidget *control = m_fields->control(name);
        new FocusHandlers(control, [control] { CheckTable::showPage(control); }, {});
    }

    // Leaving the branch number box can be refused by txtPRFM2_BRNCH_NO_Validate.
    new RefusableLeave(ui->txtPRFM2_BRNCH_NO, [this] { return txtPRFM2_BRNCH_NO_Validate(); });
    // Each UCN part box refuses a leave when it does not hold 7 characters, showing the message of
    // its entry.
    for (const UcnPart &part : kUcnParts)
        RefusableLeave::requireLength(m_fields->control<QLineEdit>(part.box), 7, QString::fromLatin1(part.message));

    // Per code list: its add button, its remove button, the list and its kind.
    struct CodeListButtons {
        QPushButton *add;
        QPushButton *remove;
        QListWidget *list;
        const CodeListBox::Kind *kind;
    };
    for (const CodeListButtons &b :
         {CodeListButtons{ui->cmdAddNatureofBusiness, ui->DelNatureofBusiness, ui->lstNatureofBusiness, &kNatureOfBusiness},
          CodeListButtons{ui->cmdCentralGovtadd, ui->cmdCentralGovtDel, ui->lstCentralGovernment, &kCentralGovernment},
          CodeListButtons{ui->cmdADDStateGovBus, ui->cmdDelStateGovBus, ui->lstStateGovBus, &kStateGovernment}}) {
        // The kind is captured by pointer; it points at a namespace constant with static storage,
        // so it outlives the window.
        connect(b.add, &QPushButton::clicked, this, [list = b.list, kind = b.kind] { CodeListBox::Add(list, *kind); });
        // Remove drops the ticked entries of that list only.
        connect(b.remove, &QPushButton::clicked, this, [list = b.list] { CodeListBox::RemoveTicked(list); });
    }

    // Each indicator's yes box and no box are made exclusive of each other.
    ReturnWindow::makeExclusive(ui->chkPRFM2_N_REPO_IND_0, ui->chkPRFM2_N_REPO_IND_1);
    ReturnWindow::makeExclusive(ui->chkPRFM2_N_SML_COIN_IND_0, ui->chkPRFM2_N_SML_COIN_IND_1);
    EscapeKey::closes(this);
    // The save button runs SaveRecord.
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmProformA_II::SaveRecord);
}

void frmProformA_II::setUpChecks()
{
    // True when the named box holds nothing, as FieldTable judges it.
    const auto blank = [this](const char *box) { return m_fields->blank(box); };
    // A date box that shows the empty mask text holds no date.
    const auto noDate = [this](const char *box) { return m_fields->text(box) == kEmptyDate; };
    // Builds a test that fails when a code box holds a value but its effective date is empty. A
    // business status with an empty status date fails; an empty business status passes whatever
    // the date.
    const auto changedWithoutDate = [blank, noDate](const char *box, const char *date) {
        return [blank, noDate, box, date] { return !blank(box) && noDate(date); };
    };
    // A list with at least one entry needs its date.
    const auto listedWithoutDate = [noDate](const QListWidget *list, const char *date) {
        return [noDate, list, date] { return list->count() > 0 && noDate(date); };
    };
    // Ticking either yes or no counts as an answer that needs its date; with neither ticked, no
    // date is needed.
    const auto answeredWithoutDate = [noDate](const QAbstractButton *yes, const QAbstractButton *no, const char *date) {
        return [noDate, yes, no, date] { return (yes->isChecked() || no->isChecked()) && noDate(date); };
    };
    // Gates the two link-office checks, which run only for AD category C.
    const auto cCategory = [this] { return ui->txtPRFM2_N_AD_CAT->text().trimmed() == QLatin1String("C"); };
    const auto linkOfficeBlank = [blank] {
        return blank("lblPRFM2_N_BK_FOR_C_CAT") || blank("txtPRFM2_N_UCN_FOR_C_CAT")
               || blank("lblPRFM2_N_UCN_FOR_C_CAT");
    };
    // A test that fails when the box is blank.
    const auto mandatory = [blank](const char *box) { return [blank, box] { return blank(box); }; };

    // Each check pairs a failing test with its message, the control to focus and, for a control on
    // the tabs, the page to bring forward. Where .runs is set, it decides whether the check
    // applies at all. The number check fails when the number read from the box is 0. The number,
    // branch number, Part II and branch name are mandatory; every other check asks for the
    // effective date of a reported change.
    m_checks = {
        {.fails = [this] { return ReturnFieldRules::numberIn(ui->txtPRFM2_ID->text()) == 0; },
         .message = QStringLiteral("Entry of Proforma Code is mandatory"), .focus = "txtPRFM2_ID"},
        {.fails = mandatory("txtPRFM2_BRNCH_NO"), .message = QStringLiteral("Entry of Branch Number is mandatory"),
         .focus = "txtPRFM2_BRNCH_NO"},
        {.fails = mandatory("txtUCNII"), .message = QStringLiteral("Entry of Part II is mandatory"), .focus = "txtUCNII"},
        {.fails = mandatory("txtPRFM2_BRNCH_NAME"), .message = QStringLiteral("Entry of Branch Name is mandatory"),
         .focus = "txtPRFM2_BRNCH_NAME"},
        {.fails = changedWithoutDate("txtPRFM2_N_BUS_STAT", "dtpPRFM2_STATUS_DT"),
         .message = QStringLiteral("Entry of Effective date for Status change is mandatory"),
         .focus = "dtpPRFM2_STATUS_DT"},
        {.fails = listedWithoutDate(ui->lstNatureofBusiness, "dtpPRFM2_BUS_STAT_DT"),
         .message = QStringLiteral("Entry of Effective date for Nature of Business change is mandatory"),
         .focus = "dtpPRFM2_BUS_STAT_DT", .page = "SSTab1_0"},
        {.fails = changedWithoutDate("txtPRFM2_N_TECH_STAT", "dtpPRFM2_TECH_STAT_DT"),
         .message = QStringLiteral("Entry of Effective date for Tech. Status change is mandatory"),
         .focus = "dtpPRFM2_TECH_STAT_DT", .page = "SSTab1_0"},
        {.fails = changedWithoutDate("txtPRFM2_N_COMU_FAC", "dtpPRFM2_COMU_FAC_DT"),
         .message = QStringLiteral("Entry of Effective date for Comm. Status change is mandatory"),
         .focus = "dtpPRFM2_COMU_FAC_DT", .page = "SSTab1_0"},
        {.fails = changedWithoutDate("txtPRFM2_N_AD_CAT", "dtpPRFM2_AD_CAT_DT"),
         .message = QStringLiteral("Entry of Effective date for AD Category change is mandatory"),
         .focus = "dtpPRFM2_AD_CAT_DT", .page = "SSTab1_1"},
        {.runs = cCategory, .fails = linkOfficeBlank, .message = QStringLiteral("Enter all Link Office Details"),
         .focus = "lblPRFM2_N_BK_FOR_C_CAT", .page = "SSTab1_1"},
        {.runs = cCategory, .fails = [noDate] { return noDate("DTPPRFM2_LINK_CH_DT"); },
         .message = QStringLiteral("Enter the Effective date for change in Link Office Details"),
         .focus = "DTPPRFM2_LINK_CH_DT", .page = "SSTab1_1"},
        {.fails = listedWithoutDate(ui->lstCentralGovernment, "dtpPRFM2_GOVT_BUS_IND_DT"),
         .message = QStringLiteral("Entry of Effective date for Central Govt. Business change is mandatory"),
         .focus = "dtpPRFM2_GOVT_BUS_IND_DT", .page = "SSTab1_2"},
        {.fails = listedWithoutDate(ui->lstStateGovBus, "dtpPRFM2_STAT_BUS_IND_DT"),
         .message = QStringLiteral("Entry of Effective date for State Govt. Business change is mandatory"),
         .focus = "dtpPRFM2_STAT_BUS_IND_DT", .page = "SSTab1_3"},
        {.fails =
             [blank, noDate] {
                 // Filling any one of the nine address boxes asks for the address date; a new PIN
                 // alone with no address date fails.
                 for (const char *box : {"txtPRFM2_N_ADDR", "txtPRFM2_N_ADDR1", "txtPRFM2_N_ADDR2", "txtPRFM2_N_ST_CD",
                                         "txtPRFM2_DIST_CD", "txtPRFM2_CNTR_CD", "txtPRFM2_PIN", "txtPRFM2_POST_OFF",
                                         "txtPRFM2_N_DEV_BLK_CD"})
                     if (!blank(box))
                         return noDate("dtpPRFM2_ADDR_DT");
                 // Nothing of the address was filled in, so no date is needed.
                 return false;
             },
         .message = QStringLiteral("Entry of Effective date for Address change is mandatory"),
         .focus = "dtpPRFM2_ADDR_DT", .page = "SSTab1_4"},
        {.fails = changedWithoutDate("txtPRFM2_N_CURR_CH_TYP", "dtpPRFM2_CURR_CH_TYP_DT"),
         .message = QStringLiteral("Entry of Effective date for Currency Chest change is mandatory"),
         .focus = "dtpPRFM2_CURR_CH_TYP_DT", .page = "SSTab1_4"},
        {.fails = answeredWithoutDate(ui->chkPRFM2_N_REPO_IND_0, ui->chkPRFM2_N_REPO_IND_1, "dtpPRFM2_REPO_IND_DT"),
         .message = QStringLiteral("Entry of Effective date for Repo. Indicator change is mandatory"),
         .focus = "dtpPRFM2_REPO_IND_DT", .page = "SSTab1_4"},
        {.fails = answeredWithoutDate(ui->chkPRFM2_N_SML_COIN_IND_0, ui->chkPRFM2_N_SML_COIN_IND_1,
                                      "dtpPRFM2_SML_COIN_IND_DT"),
         .message = QStringLiteral("Entry of Effective date for Small Coin Indicator change is mandatory"),
         .focus = "dtpPRFM2_SML_COIN_IND_DT", .page = "SSTab1_4"},
    };
    // A date typed only in part is no date the save could store.
    for (const DateOnPage &date : kDates)
        m_checks.push_back({.fails = [this, box = date.box] { return !m_fields->readable(*m_fields->field(box)); },
                            .message = QStringLiteral("Invalid Date"), .focus = date.box, .page = date.page});
}

void frmProformA_II::showEvent(QShowEvent *event)
{
    // The base show runs first, then the placement.
    QWidget::showEvent(event);
    // The window is placed on its first show only; m_placed keeps the placement from repeating on
    // later shows.
    Proforma2Window::placeOnFirstShow(this, m_placed, ui->dtpPRFM2_DATE);
}

// Whether anything is unsaved decides if closing goes through the confirmation.
void frmProformA_II::closeEvent(QCloseEvent *event) { ReturnWindow::confirmClose(event, IsDirty()); }

clsPerform_2 &frmProformA_II::record()
{
    // Created on first use. The load kind is set before any load, so every load by number in this
    // window reads only returns of kind "00".
    if (!m_record) {
        m_record = std::make_unique<clsPerform_2>();
        // A NAIO return's number reads here as no return of this window.
        m_record->setLoadKind(kBranch);
    }
    return *m_record;
}

// The codes of a list as text, in the same form the save stores them.
QString frmProformA_II::CodeList(const QListWidget *list) const { return CodeListBox::Codes(list); }

void frmProformA_II::NewRecord()
{
    // Typing not stored goes only when the clerk says so.
    if (!setAsideTyping())
        return;
    // The new return's number, load and emptying read the databases as one load.
    std::optional<ReadFailures::Hold> load(std::in_place, reads());
    // The number is taken inside the hold started above.
    clsPerform_2 &r = record();
    const QString next = r.GetnextId();
    // An empty number means the database failed. The failure is reported, and the load below goes
    // on with an empty number box.
    if (next.isEmpty())
        r.lastError().reportRead();
    ui->txtPRFM2_ID->setText(next);
    {
        // m_startingNew is true only during this Pro_GetData and returns to its old value when the
        // scope ends. It makes Pro_GetData start the return afresh instead of reading it: with
        // next number "15", the record runs startNew(15) and reads nothing.
        const QScopedValueRollback starting(m_startingNew, true);
        Pro_GetData();
    }
    // Set after the load, because the kind box has no load order and the load never fills it.
    ui->txtPRFM2_BRNCH_TYPE->setText(kBranch);
    // Empties what the load left, in the table's order, and puts in the shown defaults: "0" for
    // the population, empty date masks, cleared lists and today's date.
    for (const NewValue &v : kNewReturn) {
        if (!v.text)
            m_fields->control<QListWidget>(v.control)->clear();
        else if (v.text == kToday)
            clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
        else
            m_fields->setText(v.control, QString::fromLatin1(v.text));
    }
    // The indicator boxes are not in kNewReturn, so both answers of each are unticked here.
    for (QCheckBox *box : {ui->chkPRFM2_N_REPO_IND_0, ui->chkPRFM2_N_REPO_IND_1, ui->chkPRFM2_N_SML_COIN_IND_0,
                           ui->chkPRFM2_N_SML_COIN_IND_1})
        box->setChecked(false);
    // Ending the hold before the focus moves closes the load started above; the focus change runs
    // outside it.
    load.reset();
    // The return date is where the clerk starts.
    if (isVisible())
        ui->dtpPRFM2_DATE->setFocus();
}

void frmProformA_II::Pro_GetData()
{
    // The load runs to its end before anything the user does.
    clsPerform_2 &r = record();
    // The number in the box, as an int; the same value decides whether to reload and is the number
    // that gets loaded.
    const int id = int(ReturnFieldRules::numberIn(ui->txtPRFM2_ID->text().trimmed()));
    // Leaving the number box of the new return on screen (the window's
    // first focus leaves it as it opens) reloads nothing: it would only take
    // away what the clerk has typed.
    if (!m_startingNew && id == r.ID() && r.IsNew() && !r.loadFailed())
        return;
    // Every load shows the first page of the tabs.
    ui->SSTab1->setCurrentIndex(0);
    // Everything is read anew, and a read that fails is told once, at the end.
    reads().clear();
    // The hold spans the whole load, the names in ShowDescriptions included.
    const ReadFailures::Hold hold(reads());
    // The number the record holds shows what the record holds, unless its
    // last save failed: the clerk who asks for the return again then sees it
    // as it is stored. A new return starts afresh under its number, which
    // holds no return (nothing to read).
    if (m_startingNew && id > 0)
        r.startNew(id);
    else if (m_startingNew)
        r.GetData(id);
    else
        r.readKey(QStringLiteral("ID"), id);
    // The outcome of the record's load is noted against the number box: its error if the load
    // failed, an empty error if not.
    reads().note(QStringLiteral("txtPRFM2_ID"), r.loadFailed() ? r.lastError() : DbError());
    // The record is kept of kind "00" whatever was read, so a save from this window always writes
    // a branch return.
    r.setBRNCH_TYPE(kBranch);

    // A stored branch number longer than the typing allows is shown whole.
    ui->txtPRFM2_BRNCH_NO->setMaxLength(std::max(m_branchLength, int(r.BRNCH_NO().size())));
    // One view of the record serves all three ranged loads.
    const RecordAccess access = RecordAccess::of(r);
    // Fields 1 to 57 of the load order. The return date has no load order of its own and is shown
    // next, between 57 and 58.
    m_fields->load(access, 1, 57);
    // A new return shows today's date, a stored one its own date.
    if (r.IsNew())
        clsMaskEdBox::SetDate(ui->dtpPRFM2_DATE, QDate::currentDate());
    else
        m_fields->show(*m_fields->field("dtpPRFM2_DATE"), r.PRFM2_DATE());
    // Then fields 58 to 76 of the load order.
    m_fields->load(access, 58, 76);
    // Each list is filled from the stored code text, using the code type of its kind; each read is
    // noted in reads().
    CodeListFill::fill(reads(), ui->lstCentralGovernment, kCentralGovernment.codeType, r.GOVT_BUS_IND());
    CodeListFill::fill(reads(), ui->lstStateGovBus, kStateGovernment.codeType, r.STATE_BUS_IND());
    CodeListFill::fill(reads(), ui->lstNatureofBusiness, kNatureOfBusiness.codeType, r.DESIG_CD());
    // Everything from 77 on: the two indicators, then the AD centre, the authority reference and
    // the authority date.
    m_fields->load(access, 77);
    // The names of the codes follow the codes just loaded.
    ShowDescriptions();
    // "New" shows for a return with no stored row, and also when the load failed, since then
    // nothing stored is on screen.
    ui->lblNew->setVisible(r.IsNew() || r.loadFailed());
    // Loaded values are not typing; without this, the window would count as changed right after a
    // load.
    forgetTyping();
}

void frmProformA_II::ShowDescriptions()
{
    // A name that cannot be read leaves its box as it was (see ReadFailures).
    ReadFailures &names = reads();
    // Working status and closure reason are named from the same code type.
    names.showCodeText(ui->lblPRFM2_N_WRK_STAT_IND, "2", ui->txtPRFM2_N_WRK_STAT_IND);
    names.showCodeText(ui->lblPRFM2_CLS_REASON, "2", ui->txtPRFM2_CLS_REASON);
    names.showCodeText(ui->lblPRFM2_N_TECH_STAT, "17", ui->txtPRFM2_N_TECH_STAT);
    names.showCodeText(ui->lblPRFM2_N_CURR_CH_TYP, "13", ui->txtPRFM2_N_CURR_CH_TYP);
    names.showCodeText(ui->lblPRFM2_N_BUS_STAT1, "51", ui->txtPRFM2_N_BUS_STAT);
    names.showCodeText(ui->lblPRFM2_N_COMU_FAC, "18", ui->txtPRFM2_N_COMU_FAC);
    names.showCodeText(ui->lblPRFM2_CURR_CH_AR, "19", ui->txtPRFM2_CURR_CH_AR);
    names.showCodeText(ui->lblPRFM2_N_AD_CAT, "9", ui->txtPRFM2_N_AD_CAT);
    // The last three boxes get their names from a lookup instead of a code type; the regional
    // office and the licence place share one lookup.
    names.showName(ui->lblPRFM2_AD_CNTR_CD, 13, ui->txtPRFM2_AD_CNTR_CD->text().trimmed());
    names.showName(ui->lblRegionalOffice, 51, ui->txtRegionaloffice->text());
    names.showName(ui->lblLicenceDetails, 51, ui->txtPRFM2_LICENSE_AT_REVAL->text());
}

void frmProformA_II::SaveRecord()
{
    // The new address's district belongs to its state.
    const auto location = [this] {
        return ReturnFieldRules::locationFits({.state = ui->txtPRFM2_N_ST_CD, .district = ui->txtPRFM2_DIST_CD});
    };
    // Runs m_checks, the location rule and the store into record(). When any of them fails, the
    // window keeps what was typed and nothing more happens here.
    if (!Proforma2Window::checkAndStore(this, m_checks, *m_fields, record(), ui->txtPRFM2_ID, location))
        return;
    // Forgotten first, so that NewRecord's setAsideTyping finds nothing to ask about.
    forgetTyping();
    // A saved return is followed at once by the next new one.
    NewRecord();
}

void frmProformA_II::DeleteRecord()
{
    // deleteShown is told whether a stored row stands behind the record. The lambda asks the clerk
    // first, and because of &&, Delete runs only on a yes.
    deleteShown(record().hasRow(), [this] { return ReturnWindow::confirmDelete(ui->txtPRFM2_ID) && record().Delete(); });
}

void frmProformA_II::txtPRFM2_BRNCH_NO_GotFocus()
{
    // Bank code and branch number make the 7 characters of a UCN Part I.
    ReturnFieldRules::requireLength(ui->txtPRFM2_BRNCH_NO, m_branchLength, 7);
}

void frmProformA_II::txtPRFM2_BRNCH_NO_Change()
{
    // Keeps the typed text within the branch length before the label is rebuilt.
    ReturnFieldRules::keepWithin(ui->txtPRFM2_BRNCH_NO, m_branchLength);
    ui->lblUCN_I->setText(gBankID.trimmed() + ui->txtPRFM2_BRNCH_NO->text().trimmed());
}

QWidget *frmProformA_II::txtPRFM2_BRNCH_NO_Validate()
{
    // The message carries the branch length: for a length of 4 it reads "Branch No. must be 4
    // digit. ".
    return ReturnFieldRules::branchNumber(ui->txtPRFM2_BRNCH_NO, m_branchLength,
                                          QStringLiteral("Branch No. must be %1 digit. ").arg(m_branchLength));
}

void frmProformA_II::linkOffice_Change()
{
    ui->lblUCN_C_CAT_I->setText(ui->txtPRFM2_N_BK_FOR_C_CAT->text().trimmed()
                                + ui->txtPRFM2_N_UCN_FOR_C_CAT->text().trimmed());
}

void frmProformA_II::txtPRFM2_N_AD_CAT_Change()
{
    // Taken as typed, without trimming.
    const QString category = ui->txtPRFM2_N_AD_CAT->text();
    // Only a category "C" office reports the office it is linked to.
    const bool linked = category.isEmpty() || category == QLatin1String("C");
    if (!linked) {
        ui->fraCCat->setVisible(false);
        // Leaving category C clears the link office's boxes and both UCN labels, so the next save
        // stores none of the cleared values.
        for (QLineEdit *box : {ui->txtPRFM2_N_BK_FOR_C_CAT, ui->txtPRFM2_N_UCN_FOR_C_CAT, ui->lblPRFM2_N_BK_FOR_C_CAT,
                               ui->lblPRFM2_N_UCN_FOR_C_CAT})
            box->clear();
        ui->lblUCN_C_CAT_I->clear();
        ui->lblUCN_C_CAT_II->clear();
    } else {
        ui->fraCCat->setVisible(true);
    }
}

void frmProformA_II::stackClosureRows()
{
    // The rows under the date of closure stand one under the other: a date
    // the reason hides leaves no gap.
    const std::initializer_list<std::initializer_list<QWidget *>> rows{
        {ui->lblPRFM2_LICENSE_DT_SURR, ui->dtpPRFM2_LICENSE_DT_SURR, ui->Label17},
        {ui->lbAPPROVED_DATE, ui->dtpPRFM2_CLS_ZEV_REF_DATE, ui->Label18},
        {ui->lblCapRegionaloffice, ui->imgRegOffice, ui->txtRegionaloffice, ui->lblRegionalOffice},
        {ui->SSTab2}};
    // Row pitch in pixels: each visible row starts this far below the one above it.
    constexpr int kRowHeight = 28;
    // Extra space above the second set of tabs.
    constexpr int kGapAbovePages = 4;
    // The first row goes one pitch below the closure date.
    int top = ui->dtpPRFM2_DT_OF_BRNCH_CLS->y() + kRowHeight;
    for (const auto &row : rows) {
        QWidget *first = *row.begin();
        // The row's first widget stands for the whole row, and a hidden row takes no place. With
        // the closure date at y 100 and the surrender row hidden, the reference-date row moves to
        // 128 and the regional office row to 156.
        if (first->isHidden())
            continue;
        // The pages get 4 more pixels. With the closure date at y 100 and all rows visible, they
        // start at 100 + 4×28 + 4 = 216.
        if (first == ui->SSTab2)
            top += kGapAbovePages;
        // Every widget of a row moves by the same amount, so their layout within the row stays as
        // designed.
        const int by = top - first->y();
        for (QWidget *w : row)
            w->move(w->x(), w->y() + by);
        top += kRowHeight;
    }
}

void frmProformA_II::txtPRFM2_CLS_REASON_Change()
{
    const QString reason = ui->txtPRFM2_CLS_REASON->text();
    const QString code = reason.trimmed();
    // The date the reason asks for: the licence's surrender or the central
    // bank's reference.
    const bool surrender = code == QLatin1String("1") || code == QLatin1String("3") || code == QLatin1String("4");
    // Reasons 1, 3 and 4 show the surrender date and hide the reference date; reason 2 does the
    // opposite. Any other reason leaves both rows as they were and causes no restacking.
    if (surrender || code == QLatin1String("2")) {
        for (QWidget *w : std::initializer_list<QWidget *>{ui->lblPRFM2_LICENSE_DT_SURR, ui->dtpPRFM2_LICENSE_DT_SURR,
                                                           ui->Label17})
            w->setVisible(surrender);
        for (QWidget *w : std::initializer_list<QWidget *>{ui->lbAPPROVED_DATE, ui->dtpPRFM2_CLS_ZEV_REF_DATE,
                                                           ui->Label18})
            w->setVisible(!surrender);
        // Restacked after the visibility change, because stackClosureRows skips hidden rows.
        stackClosureRows();
    }
    // The closure reason is the office's working status too.
    Proforma2Window::followClosureReason(reads(), ui->txtPRFM2_CLS_REASON, ui->txtPRFM2_N_WRK_STAT_IND,
                                         ui->lblPRFM2_N_WRK_STAT_IND);
    // A merger: the absorbing office's page, and the merging office's number.
    bool number = false;
    // Read as a number, so "1", "01" and "1.0" all mean a merger, and text that is no number never
    // does.
    const double value = code.toDouble(&number);
    if (!reason.isEmpty() && number && value == 1) {
        ui->SSTab2->setCurrentIndex(0);
        // The merging office's number is copied from the branch number as typed.
        ui->txtBranch_No->setText(ui->txtPRFM2_BRNCH_NO->text());
    }
}

void frmProformA_II::txtPRFM2_N_ST_CD_Change()
{
    // Narrows the district lookup to the districts of the typed state.
    ReturnFieldRules::filterDistricts(m_fields->textBox("txtPRFM2_DIST_CD"), ui->txtPRFM2_N_ST_CD->text().trimmed());
}

void frmProformA_II::txtPRFM2_DIST_CD_Change()
{
    const QString district = ui->txtPRFM2_DIST_CD->text();
    // Narrows the block and centre lookups to the typed district.
    ReturnFieldRules::filterByDistrict(m_fields->textBox("txtPRFM2_N_DEV_BLK_CD"), m_fields->textBox("txtPRFM2_CNTR_CD"),
                                       district);
    // An empty district leaves the block lookup's arguments as they were.
    if (!district.isEmpty())
        m_fields->textBox("txtPRFM2_N_DEV_BLK_CD")->HelpArgs(district);
}

void frmProformA_II::txtPRFM2_N_TECH_STAT_LostFocus()
{
    // A manual office reports no communication facility.
    const bool manual = ui->txtPRFM2_N_TECH_STAT->text().trimmed() == QLatin1String("1");
    for (const char *name : kCommunicationRow)
        m_fields->control(name)->setVisible(!manual);
}

void frmProformA_II::othersBox_GotFocus(const char *name, bool others)
{
    // Passes the box, and whether its code means "others", to openOthers.
    ReturnFieldRules::openOthers(m_fields->control<QLineEdit>(name), others);
}
