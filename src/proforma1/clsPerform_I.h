#pragma once

#include "DbError.h"
#include "RecordEngine.h"

#include <QDate>
#include <QString>

// The 88 columns of the Proforma I return table ZEV_KUL_T_PRFM1, in the
// table's own order (exchange files copy rows by position: never reorder).
// Each line gives the column, which is also the name of its property in
// clsPerform_I, its type, and the statements of the save that write it:
// I the INSERT of a new return's key row, U1, U2, U3 the three UPDATEs.
// Key is the return number, a whole number whose assignment loads the
// return. The INSERT writes the day's date into CreatedDateTime and
// UpdatedDateTime, whatever the record holds.
//
// X(column, Key | Text | Integer | Date, statements)
#define ZEV_KUL_T_PRFM1_COLUMNS(X) \
    X(PRFM1_ID, Key, I) \
    X(PRFM1_BK_CD, Text, U1) \
    X(PRFM1_DATE, Date, U1) \
    X(PRFM1_BRNCH_NO, Text, U3) \
    X(PRFM1_UCN_PART_1, Text, U3) \
    X(PRFM1_UCN_PART_2, Text, U3) \
    X(PRFM1_BRNCH_TYPE, Text, U1) \
    X(PRFM1_BRNCH_NAME, Text, U1) \
    X(PRFM1_BKD_UNBKD, Text, U3) \
    X(PRFM1_FL_INDEPENDENT, Text, U3) \
    X(PRFM1_UCN_II, Text, U3) \
    X(PRFM1_POST_OFF, Text, U3) \
    X(PRFM1_BK_NAME, Text, U3) \
    X(PRFM1_ST_NAME, Text, U3) \
    X(PRFM1_DIST_NAME, Text, U3) \
    X(PRFM1_CNTR_NAME, Text, U3) \
    X(PRFM1_DEV_BLK_NAME, Text, U3) \
    X(PRFM1_CURR_CHEST_BK_NAME, Text, U3) \
    X(PRFM1_CURR_CHEST_BRNCH_NAME, Text, U3) \
    X(PRFM1_CCAT_BK_NAME, Text, U3) \
    X(PRFM1_CCAT_BRNCH_NAME, Text, U3) \
    X(PRFM1_NATURE_OTHERS, Text, U3) \
    X(PRFM1_NAIO_OTHERS, Text, U3) \
    X(PRFM1_BUS_OTHERS, Text, U3) \
    X(PRFM1_COM_OTHERS, Text, U3) \
    X(PRFM1_CENTRE_OTHERS, Text, U3) \
    X(PRFM1_STATE_OTHERS, Text, U3) \
    X(PRFM1_FL_CURR, Text, U3) \
    X(PRFM1_LICENSE_NO, Text, U3) \
    X(PRFM1_AUTH_REF_NO, Text, U3) \
    X(PRFM1_LICENSE_DT, Date, U3) \
    X(PRFM1_DT_OF_BRNCH_OPN, Date, U3) \
    X(PRFM1_DT_REVAL, Date, U3) \
    X(PRFM1_CNTR_ID, Integer, U1) \
    X(PRFM1_Population, Integer, U1) \
    X(PRFM1_CNTR_CD, Text, U1) \
    X(PRFM1_DIST_ID, Integer, U1) \
    X(PRFM1_DIST_CD, Text, U1) \
    X(PRFM1_ST_CD, Text, U1) \
    X(PRFM1_TEHSIL_SUBDIV_CODE, Text, U1) \
    X(PRFM1_DEV_BLK_CD, Text, U1) \
    X(PRFM1_ADDR, Text, U1) \
    X(PRFM1_ADDR1, Text, U1) \
    X(PRFM1_ADDR2, Text, U1) \
    X(PRFM1_PIN, Text, U1) \
    X(PRFM1_AD_CNTR_CD, Text, U1) \
    X(PRFM1_DESIG_CD, Text, U1) \
    X(PRFM1_WRK_STAT_IND, Text, U1) \
    X(PRFM1_BUS_STAT_TYPE, Text, U1) \
    X(PRFM1_BUS_STAT, Text, U1) \
    X(PRFM1_GOVT_BUS_IND, Text, U1) \
    X(PRFM1_STATE_BUS_IND, Text, U1) \
    X(PRFM1_DT_OF_CURR_CH_EST, Date, U1) \
    X(PRFM1_CURR_CH_TYP, Text, U2) \
    X(PRFM1_CURR_CH_CD, Text, U2) \
    X(PRFM1_CURR_CH_AR, Text, U2) \
    X(PRFM1_PRT1_OF_NRST_CURR_CH, Text, U2) \
    X(PRFM1_DISTN_OF_NRST_CURR_CH, Text, U2) \
    X(PRFM1_REPO_IND, Text, U2) \
    X(PRFM1_SML_COIN_IND, Text, U2) \
    X(PRFM1_NAIO_ATTACHED, Text, U2) \
    X(PRFM1_TECH_STAT, Text, U2) \
    X(PRFM1_COMU_FAC, Text, U2) \
    X(PRFM1_BASE_BRNCH_ID, Text, U2) \
    X(PRFM1_AD_CAT, Text, U2) \
    X(PRFM1_DT_OF_AUTH_OF_AD_CAT, Date, U2) \
    X(PRFM1_UCN_FOR_C_CAT, Text, U2) \
    X(PRFM1_MICR_CD, Text, U2) \
    X(PRFM1_TRAN_RMK, Text, U2) \
    X(PRFM1_ISO_CERT, Text, U2) \
    X(PRFM1_ZEV_REF_NO, Text, U2) \
    X(PRFM1_ZEV_REF_DT, Date, U3) \
    X(PRFM1_PH_NO, Text, U2) \
    X(PRFM1_FAX_NO, Text, U2) \
    X(PRFM1_NAME, Text, U2) \
    X(PRFM1_POP_RNG_GRP_CD, Text, U2) \
    X(PRFM1_EMAIL_ID, Text, I | U3) \
    X(PRFM1_SIGN_PER, Text, I | U3) \
    X(PRFM1_SIGN_PER_DEPT, Text, I | U3) \
    X(PRFM1_SIGN_PH_EMAIL, Text, I | U3) \
    X(APPROVAR_ID, Text, I | U3) \
    X(APPROVED_DATE, Date, I | U3) \
    X(UpdatedId, Text, I | U3) \
    X(CreatedId, Text, I) \
    X(UpdatedDateTime, Date, I) \
    X(CreatedDateTime, Date, I) \
    X(PRFM1_GENPERMISSION, Text, U3) \
    X(PRFM1_EC_UPGRADE, Text, U3)

// One Proforma I return (branch type "00" a branch or office, "01" an
// NAIO) of ZEV_KUL_T_PRFM1, on the main connection.
//
// Order of use by a window: set PRFM1_BRNCH_TYPE, then PRFM1_ID (the number
// shown, or GetnextId() for a new return), read IsNew(); set the properties
// from the fields and call SaveData(); Delete() deletes the return shown.
//
// - Every assignment of PRFM1_ID reads the return of that number and the
//   held branch type again, also the number already held (unsaved changes
//   go); no row: the record is cleared (number and type kept) and new. 0
//   clears the record and leaves IsNew. IsDirty is false afterwards.
// - Any other property marks the record dirty only when its value changes;
//   none of them reads the database, PRFM1_BRNCH_TYPE included.
// - SaveData inserts the key row of a new return and then runs the three
//   UPDATEs, all in one transaction: a failure leaves the table as it was,
//   keeps IsNew and IsDirty, shows nothing and leaves the database's error
//   in lastError() for the window to show. A load that failed refuses saves
//   until a load succeeds.
// - Delete removes only the return the record loaded (or saved), so it is
//   always of the record's own branch type.
class clsPerform_I : public RecordEngine
{
public:
    clsPerform_I();

    // The description of the table the record is made from.
    static const RecordSpec &tableSpec();

    int PRFM1_ID() const;
    void setPRFM1_ID(int id);

#define PRFM1_PROPERTY(column, type, statements) PRFM1_PROPERTY_##type(column)
#define PRFM1_PROPERTY_Key(column)
#define PRFM1_PROPERTY_Text(column) RECORD_TEXT(column)
#define PRFM1_PROPERTY_Integer(column) RECORD_INTEGER(column)
#define PRFM1_PROPERTY_Date(column) RECORD_DATE(column)
    ZEV_KUL_T_PRFM1_COLUMNS(PRFM1_PROPERTY)
#undef PRFM1_PROPERTY
#undef PRFM1_PROPERTY_Key
#undef PRFM1_PROPERTY_Text
#undef PRFM1_PROPERTY_Integer
#undef PRFM1_PROPERTY_Date

    // Loads the return `id` of the held branch type into the properties;
    // PRFM1_ID keeps its value, a save writes to the row that was read.
    void GetData(int id);
    // The name of return `id` of branch type `type`; empty when there is
    // none, and on a failure (then `error` says why). The record is left as it is.
    QString GetTitle(int id, const QString &type, DbError *error = nullptr);
    // Deletes the return the record holds; true when it is gone. The record is
    // then cleared and its number 0. A failure is shown and changes nothing.
    bool Delete();
    // The number proposed for the next new return, one numbering over both
    // branch types: the lowest free successor of the numbers in use. Empty
    // when the database failed; the failure has then been shown.
    QString GetnextId();

    // Members kept for callers of the record's interface; nothing in the
    // system calls them.
    QString GetNextNAIOID();
    int GetNextCode(int id, const QString &type);
    int GetPreviousCode(int id, const QString &type);
    int GetFirstCode(const QString &type);
    int GetLastCode(const QString &type);
    int GetPopulationnumber(const QString &text) const;

protected:
    void loadKey(int assignedField) override;
    void assignKeyProperty(const QString &property, int field, const QVariant &value) override;
};
