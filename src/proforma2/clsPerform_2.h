#pragma once

#include "RecordEngine.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One Proforma II return: the report of a change to a branch, office or NAIO
// of the bank (or of its closure, merger or conversion), one row of
// ZEV_KUL_T_PRFM2. Returns of both kinds (PRFM2_BRNCH_TYPE "00" branch or
// office, "01" NAIO) share one numbering.
//
// Assigning ID loads the return of that number (a number without a row gives
// a new, cleared return); assigning the number held does nothing; 0 empties
// the record. SaveData inserts the key row of a new return and then writes
// the other columns in five UPDATEs, all in one transaction; a failure leaves
// the table as it was, keeps IsNew and IsDirty and leaves the reason in
// lastError(). The record shows no message of its own, except for a refused
// Delete.
class clsPerform_2 : public RecordEngine
{
public:
    clsPerform_2();

    // The columns of ZEV_KUL_T_PRFM2 in their fixed order: the exchange files
    // carry the rows by position. The last 26 hold the previous values of
    // the reported items; the record neither reads nor writes them.
    static QStringList tableColumns();
    static const QStringList &unnamedColumns();

    // One property per named column (the description in clsPerform_2.cpp maps
    // each to its column; STATE_BUS_IND is stored in PRFM2_N_STAT_BUS_IND,
    // ZEV_REGION_OFF in PRFM2_O_GOVT_BUS_IND). ID is the return number.
    RECORD_TEXT(PRFM2_UCN_II)
    RECORD_TEXT(PRFM2_BK_NAME)
    RECORD_TEXT(PRFM2_UCN_II_NEW)
    RECORD_TEXT(PRFM2_UCN_I_NEW)
    RECORD_TEXT(PRFM2_BASE_BRNCH_NEW)
    RECORD_TEXT(PRFM2_ST_NAME)
    RECORD_TEXT(PRFM2_DIST_NAME)
    RECORD_TEXT(PRFM2_CNTR_NAME)
    RECORD_TEXT(PRFM2_NATURE_OTHERS)
    RECORD_TEXT(PRFM2_NAIO_OTHERS)
    RECORD_TEXT(PRFM2_BUS_OTHERS)
    RECORD_TEXT(PRFM2_COM_OTHERS)
    RECORD_TEXT(PRFM2_CONV_BK_CODE)
    RECORD_TEXT(PRFM2_MER_BK_CODE)
    RECORD_TEXT(PRFM2_CLS_BK_CODE)
    RECORD_TEXT(PRFM2_CLS_BK_NAME)
    RECORD_TEXT(PRFM2_CENTRE_OTHERS)
    RECORD_TEXT(PRFM2_STATE_OTHERS)
    RECORD_TEXT(PRFM2_DEV_BLK_NAME)
    RECORD_TEXT(PRFM2_BASE_BRNCH_NAME)
    RECORD_TEXT(PRFM2_CCAT_BK_NAME)
    RECORD_TEXT(PRFM2_MER_BK_NAME)
    RECORD_TEXT(PRFM2_MER_BRNCH_NAME)
    RECORD_TEXT(PRFM2_CONV_BK_NAME)
    RECORD_TEXT(PRFM2_CONV_BRNCH_NAME)
    RECORD_TEXT(PRFM2_CCAT_BRNCH_NAME)
    RECORD_INTEGER(ID)
    RECORD_INTEGER(BRNCH_ID)
    RECORD_TEXT(BRNCH_NAME)
    RECORD_TEXT(PRFM2_ABSORB_BRNCH)
    RECORD_TEXT(BRNCH_TYPE)
    RECORD_TEXT(BRNCH_NO)
    RECORD_TEXT(POP_GRP_CD)
    RECORD_TEXT(PIN)
    RECORD_TEXT(PRFM2_POST_OFF)
    RECORD_DATE(PRFM2_DATE)
    RECORD_TEXT(CNTR_CD)
    RECORD_INTEGER(DIST_ID)
    RECORD_DATE(CNTR_DT)
    RECORD_DATE(DIST_DT)
    RECORD_TEXT(DIST_CD)
    RECORD_TEXT(ST_CD)
    RECORD_TEXT(TEHSIL_SUBDIV_CD)
    RECORD_DATE(TEHSIL_SUBDIV_DT)
    RECORD_TEXT(PRFM2_AUTH_REF_NO)
    RECORD_DATE(PRFM2_DT_OF_AUTH_OF_AD_CAT)
    RECORD_DATE(PRFM2_LINK_CH_DT)
    RECORD_DATE(ST_DT)
    RECORD_TEXT(DEV_BLK_CD)
    RECORD_DATE(ADDR_DT)
    RECORD_DATE(PRFM2_DT_BRNCHNAME_CH)
    RECORD_DATE(PRFM2_BASE_BRNCH_DT)
    RECORD_TEXT(ADDR)
    RECORD_DATE(DEV_BLK_DT)
    RECORD_TEXT(AD_CNTR_CD)
    RECORD_TEXT(WRK_STAT_IND)
    RECORD_TEXT(BUS_STAT_TYPE)
    RECORD_TEXT(DESIG_CD)
    RECORD_DATE(AD_CNTR_DT)
    RECORD_DATE(DESIG_DT)
    RECORD_DATE(WRK_STAT_IND_DT)
    RECORD_DATE(BUS_STAT_TYPE_DT)
    RECORD_TEXT(BUS_STAT)
    RECORD_TEXT(GOVT_BUS_IND)
    RECORD_TEXT(ZEV_REGION_OFF)
    RECORD_DATE(GOVT_BUS_IND_DT)
    RECORD_DATE(BUS_STAT_DT)
    RECORD_DATE(STAT_BUS_IND_DT)
    RECORD_DATE(CURR_CH_TYP_DT)
    RECORD_TEXT(STATE_BUS_IND)
    RECORD_TEXT(CURR_CH_TYP)
    RECORD_TEXT(CURR_CH_CD)
    RECORD_TEXT(REPO_IND)
    RECORD_TEXT(CURR_CH_AR)
    RECORD_INTEGER(PARENT_CURRENCY)
    RECORD_INTEGER(PRFM2_Population)
    RECORD_DATE(PARENT_CURRENCY_DT)
    RECORD_DATE(REPO_IND_DT)
    RECORD_DATE(SML_COIN_IND_DT)
    RECORD_TEXT(SML_COIN_IND)
    RECORD_DATE(NAIO_ATTACHED_DT)
    RECORD_TEXT(NAIO_ATTACHED)
    RECORD_DATE(TECH_STAT_DT)
    RECORD_TEXT(TECH_STAT)
    RECORD_DATE(COMU_FAC_DT)
    RECORD_TEXT(COMU_FAC)
    RECORD_TEXT(BASE_BRNCH_UCN)
    RECORD_TEXT(UCN_FOR_C_CAT)
    RECORD_DATE(UCN_FOR_C_CAT_DT)
    RECORD_DATE(AD_CAT_DT)
    RECORD_DATE(BASE_BRNCH_UCN_DT)
    RECORD_DATE(APPROVED_DATE)
    RECORD_DATE(PRFM2_CLS_ZEV_REF_DATE)
    RECORD_TEXT(APPROVAR_ID)
    RECORD_TEXT(TRAN_REMARKS)
    RECORD_TEXT(MICR_CODE)
    RECORD_TEXT(AD_CAT)
    RECORD_DATE(LICENSE_DT)
    RECORD_DATE(LICENSE_DT_REVAL)
    RECORD_DATE(ZEV_REF_DT)
    RECORD_DATE(DT_OF_AUTH_OF_CH)
    RECORD_DATE(DT_OF_BRNCH_CLS)
    RECORD_DATE(LICENSE_DT_SURR)
    RECORD_DATE(MRG_BRNCH_UCN_DT)
    RECORD_DATE(STATUS_DT)
    RECORD_TEXT(PH_NO)
    RECORD_TEXT(FAX_NO)
    RECORD_TEXT(EMAIL_ID)
    RECORD_TEXT(LICENSE_NO)
    RECORD_TEXT(LICENSE_AT_REVAL)
    RECORD_TEXT(ZEV_REF_NO)
    RECORD_TEXT(ADVICE_TYPE)
    RECORD_TEXT(CLS_REASON)
    RECORD_TEXT(CLS_RMK)
    RECORD_TEXT(LICENSE_SURR_FOR)
    RECORD_TEXT(LICENSE_SURR_RMK)
    RECORD_TEXT(REASON_FOR_RELCN)
    RECORD_TEXT(MRG_BRNCH_UCN)
    RECORD_TEXT(ADDR1)
    RECORD_TEXT(ADDR2)
    RECORD_TEXT(BK_CD)
    RECORD_TEXT(PRFM2_MER_WITH_BK_CD)
    RECORD_TEXT(UpdatedId)
    RECORD_TEXT(CreatedId)
    RECORD_DATE(UpdatedDateTime)
    RECORD_DATE(CreatedDateTime)

    // Loads the return of `id`, which becomes the number held: a save then
    // writes into the row the values came from.
    void GetData(int id);
    // A new return under `id`, without reading (see RecordEngine::startNew).
    void startNew(qint64 id) override;
    // The save of the engine; it also remembers the kind of the row written.
    bool SaveData() override;
    // Deletes the return the record loaded or saved, as long as it is still
    // of the kind it had then, and empties the record (ID 0, IsNew and
    // IsDirty as they were). A record without such a row deletes nothing and
    // is emptied all the same. A refused delete is shown and leaves the
    // record as it was.
    bool Delete();
    // The lowest free successor of the return numbers, as text; empty when
    // the database fails (see lastError()).
    QString GetnextId();
    // The neighbours of a return number, both kinds together; the given
    // number when there is none.
    int GetNextCode(int code);
    int GetPreviousCode(int code);
    // The smallest and the largest return number; 0 for an empty table.
    int GetFirstCode();
    int GetLastCode();
    // The bank group of a bank's current version; "0" when there is no such
    // bank or the database fails.
    QString GetGroupCode(const QString &bankCode);
    // The office name of a return of the given kind; empty when there is
    // none, or when the read fails (then `error` says why). The record is
    // not touched.
    QString GetTitle(int id, const QString &branchType, DbError *error = nullptr);

    // The kind of return ("00" or "01") that the loads by number read; a
    // number of a return of another kind reads as no return, so it is never
    // shown, changed or saved as one of this kind. Empty (at first): any kind.
    void setLoadKind(const QString &kind) { m_loadKind = kind; }

protected:
    void loadKey(int assignedField) override;

private:
    // The kind of the row behind the record, as loaded or saved.
    QString m_rowKind;
    QString m_loadKind;
};
