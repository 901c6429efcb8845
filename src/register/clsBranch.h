#pragma once

#include "RecordEngine.h"

#include <QDate>
#include <QSqlQueryModel>
#include <QString>
#include <memory>

// One office of the register ZEV_KUL_M_BRNCH: a branch, an NAIO or another
// office of a bank, keyed by its bank code and branch number. Besides the
// row it holds, it answers questions about other offices (by their UCN
// Part I, the bank code followed by the branch number) without touching that
// row.
//
// Every column property has its column name; most have also an alias
// without the BRNCH_ prefix. START_DATE, END_DATE, BRNCH_REF_TRAN_ID and
// BRNCH_REF_TRAN_TYPE are held in memory only; BK_GRP_CD is read, never
// written. A save inserts the key row of a new office and then writes the
// other columns in four UPDATEs, all in one transaction; a failed save is
// shown with the database's text and leaves the record as it was.
class clsBranch : public RecordEngine
{
public:
    clsBranch();
    ~clsBranch() override;
    static const RecordSpec &Spec();

    QString FilterRecords() const { return m_filterRecords; }
    void setFilterRecords(const QString &filter) { m_filterRecords = filter; }
    void setDatabaseObj(const QSqlDatabase &db) { RecordEngine::setDatabaseObj(db); }
    QSqlDatabase DatabaseObj() const { return database(); }

    void ClearData() override;
    // Writes the record when it is dirty; a failure is shown (the database's
    // text alone) and keeps IsNew and IsDirty. A new office whose number
    // another user stored meanwhile is refused and left to the caller to
    // tell (lastError()), so that it can offer another number with it.
    bool SaveData() override;
    // A new office of this bank under this number, without reading: the
    // next save inserts it, or is refused when the number is taken by then.
    void startNewOffice(const QString &bankCode, const QString &branchNumber);
    // The four UPDATEs alone for the loaded office; the flags stay.
    bool BranchBuildUpdate();
    // Loads the first office registered with this number, of any bank.
    void GetData(const QString &branchNumber);
    // Loads the office of this bank with this number (both trimmed).
    void GetDataFromBankAndBranch(const QString &bankCode, const QString &branchNumber);
    // Deletes the loaded office; then the branch number is empty and the
    // record cleared. False when no office was removed; a refusal of the
    // database is shown.
    bool Delete();
    // The next branch number: one more than the highest number of a branch
    // (type "00") in the register, 1 when there is none, with leading zeros
    // up to the width the bank code leaves in a UCN Part I ("0181" after bank
    // code "047"). Empty when the register cannot be read (lastError() says
    // why): no number is proposed then.
    QString GetnextId();

    RECORD_TEXT(UpdatedId)
    RECORD_TEXT(CreatedId)
    RECORD_DATE(UpdatedDateTime)
    RECORD_DATE(CreatedDateTime)
    // The key. Assigning a new bank code loads the office of that bank with
    // the held number; a new number through BRNCH_BRNCH_NO loads the office
    // with that number (of any bank: the one registered first), through its
    // alias BRNCH_NO the office of the held bank. The empty text clears the
    // record and marks it dirty; the held value reads nothing.
    QString BRNCH_BK_CD() const;
    void setBRNCH_BK_CD(const QString &code);
    QString BRNCH_BRNCH_NO() const;
    void setBRNCH_BRNCH_NO(const QString &number);
    RECORD_TEXT(BRNCH_AD_CNTR_CD)
    RECORD_INTEGER(BRNCH_CNTR_ID)
    RECORD_INTEGER(BRNCH_DIST_ID)
    RECORD_TEXT(BRNCH_MER_WITH_BR_CD)
    RECORD_TEXT(BRNCH_MER_WITH_BK_CD)
    RECORD_TEXT(BRNCH_WRK_STAT_IND)
    RECORD_TEXT(BRNCH_BUS_STAT_TYPE)
    RECORD_TEXT(BRNCH_BUS_STAT)
    RECORD_TEXT(BRNCH_CURR_CH_AR)
    RECORD_TEXT(BRNCH_PRT1_OF_NRST_CURR_CH)
    RECORD_TEXT(BRNCH_BASE_BRNCH_UCN)
    RECORD_TEXT(BRNCH_UCN_FOR_C_CAT)
    RECORD_INTEGER(BRNCH_REF_TRAN_ID)
    RECORD_INTEGER(BRNCH_REF_TRAN_TYPE)
    RECORD_DATE(BRNCH_ZEV_REF_DT)
    RECORD_DATE(BRNCH_DT_OF_BRNCH_OPN)
    RECORD_DATE(BRNCH_DT_OF_BRNCH_CLS)
    RECORD_DATE(BRNCH_LICENSE_DT)
    RECORD_DATE(BRNCH_LIC_SRND_DT)
    RECORD_DATE(BRNCH_DT_OF_CURR_CH_EST)
    RECORD_DATE(BRNCH_DT_OF_AUTH_OF_AD_CAT)
    RECORD_DATE(BRNCH_DT_REVAL)
    RECORD_DATE(END_DATE)
    RECORD_TEXT(BRNCH_TYPE)
    RECORD_TEXT(BRNCH_CNTR_CD)
    RECORD_TEXT(BRNCH_DIST_CD)
    RECORD_TEXT(BRNCH_POP_RNG_GRP_CD)
    RECORD_TEXT(BRNCH_ST_CD)
    RECORD_TEXT(BRNCH_TEHSIL_SUBDIV_CD)
    RECORD_TEXT(BRNCH_DEV_BLK_CD)
    RECORD_TEXT(BRNCH_POST_OFF)
    RECORD_TEXT(BRNCH_BK_NAME)
    RECORD_TEXT(BRNCH_ST_NAME)
    RECORD_TEXT(BRNCH_DIST_NAME)
    RECORD_TEXT(BRNCH_CNTR_NAME)
    RECORD_TEXT(BRNCH_DEV_BLK_NAME)
    RECORD_TEXT(BRNCH_NRST_CURR_CH_NAME)
    RECORD_TEXT(BRNCH_ADDR)
    RECORD_TEXT(BRNCH_ADDR1)
    RECORD_TEXT(BRNCH_ADDR2)
    RECORD_TEXT(BRNCH_PIN)
    RECORD_TEXT(BRNCH_PH_NO)
    RECORD_TEXT(BRNCH_FAX_NO)
    RECORD_TEXT(BRNCH_EMAIL_ID)
    RECORD_TEXT(BRNCH_BKD_UNBKD)
    RECORD_TEXT(BRNCH_LICENSE_NO)
    RECORD_TEXT(BRNCH_ZEV_REF_NO)
    RECORD_TEXT(BRNCH_RMK)
    RECORD_TEXT(BRNCH_CLS_REASON)
    RECORD_TEXT(BRNCH_CLS_RMK)
    RECORD_TEXT(BRNCH_ISO_CERT)
    RECORD_TEXT(BRNCH_DESIG_CD)
    RECORD_TEXT(BRNCH_GOVT_BUS_IND)
    RECORD_TEXT(BRNCH_STATE_BUS_IND)
    RECORD_TEXT(BRNCH_CURR_CH_TYP)
    RECORD_TEXT(BRNCH_CURR_CH_CD)
    RECORD_TEXT(BRNCH_DISTN_OF_NRST_CURR_CH)
    RECORD_TEXT(BRNCH_REPO_IND)
    RECORD_TEXT(BRNCH_SML_COIN_IND)
    RECORD_TEXT(BRNCH_NAIO_ATTACHED)
    RECORD_TEXT(BRNCH_TECH_STAT)
    RECORD_TEXT(BRNCH_COMU_FAC)
    RECORD_TEXT(BRNCH_AD_CAT)
    RECORD_TEXT(BRNCH_AUTH_REF_NO)
    RECORD_TEXT(BRNCH_MICR_CD)
    RECORD_TEXT(BRNCH_SIGN_PER)
    RECORD_TEXT(BRNCH_SIGN_PER_DEPT)
    RECORD_TEXT(BRNCH_SIGN_PH_EMAIL)
    RECORD_TEXT(BRNCH_DESIGNATION)
    RECORD_TEXT(BRNCH_NAME)
    RECORD_TEXT(BK_GRP_CD)

    // --- lookups of other offices; the held row and flags stay as they are ---
    // The office of a UCN Part I (the first registered when several share it):
    // its bank code and branch number as stored, and its UCN Part II.
    // Each lookup gives what it gives for "none" also when its read fails,
    // and then tells the failure in `error` (no error: the answer stands).
    bool GetBankCode(const QString &ucn1, QString &bankCode, QString &branchNumber, QString *ucn2 = nullptr,
                     DbError *error = nullptr);
    bool GetBank(const QString &ucn1, QString *ucn2 = nullptr, DbError *error = nullptr);
    QString GetBankNameFormUCN(const QString &ucn1, DbError *error = nullptr);
    // Register keys BRNCH_ID in ascending order; the given code when there is
    // no further key (or on failure), 0 for an empty register.
    int GetNextCode(int code);
    int GetPreviousCode(int code);
    int GetFirstCode();
    int GetLastCode();
    // The offices that name this office (bank code followed by branch number)
    // as their C-category link: columns UCN1 and BRNCH_NAME, for a table view.
    // The model belongs to the record and shows the last link query made on
    // it; nothing when the query fails.
    QSqlQueryModel *GetCCATBRANCHES(const QString &bankCode, const QString &branchNumber, DbError *error = nullptr);
    // UCN Part II of the office of this bank and number; empty when none.
    QString GetUCN2(const QString &bankCode, const QString &branchNumber, DbError *error = nullptr);
    QString GetADCatFromUCN(const QString &ucn1, DbError *error = nullptr);
    QString GetADCenterFromUCN(const QString &ucn1, DbError *error = nullptr);

    QString BK_CD() const { return BRNCH_BK_CD(); }
    void setBK_CD(const QString &code) { setBRNCH_BK_CD(code); }
    QString BRNCH_NO() const { return BRNCH_BRNCH_NO(); }
    void setBRNCH_NO(const QString &number);
    RECORD_TEXT(AD_CNTR_CD)
    RECORD_INTEGER(CNTR_ID)
    RECORD_INTEGER(DIST_ID)
    RECORD_TEXT(MER_WITH_BR_CD)
    RECORD_TEXT(MER_WITH_BK_CD)
    RECORD_TEXT(WRK_STAT_IND)
    RECORD_TEXT(BUS_STAT_TYPE)
    RECORD_TEXT(BUS_STAT)
    RECORD_TEXT(CURR_CH_AR)
    RECORD_TEXT(PRT1_OF_NRST_CURR_CH)
    RECORD_TEXT(BASE_BRNCH_UCN)
    RECORD_TEXT(UCN_FOR_C_CAT)
    RECORD_INTEGER(REF_TRAN_ID)
    RECORD_INTEGER(REF_TRAN_TYPE)
    RECORD_DATE(ZEV_REF_DT)
    RECORD_DATE(DT_OF_BRNCH_OPN)
    RECORD_DATE(DT_OF_BRNCH_CLS)
    RECORD_DATE(LICENSE_DT)
    RECORD_DATE(START_DATE)
    RECORD_DATE(LIC_SRND_DT)
    RECORD_DATE(DT_OF_CURR_CH_EST)
    RECORD_DATE(DT_OF_AUTH_OF_AD_CAT)
    RECORD_DATE(DT_REVAL)
    RECORD_TEXT(CNTR_CD)
    RECORD_TEXT(DIST_CD)
    RECORD_TEXT(POP_RNG_GRP_CD)
    RECORD_TEXT(ST_CD)
    RECORD_TEXT(TEHSIL_SUBDIV_CD)
    RECORD_TEXT(DEV_BLK_CD)
    RECORD_TEXT(ADDR)
    RECORD_TEXT(ADDR1)
    RECORD_TEXT(ADDR2)
    RECORD_TEXT(PIN)
    RECORD_TEXT(PH_NO)
    RECORD_TEXT(FAX_NO)
    RECORD_TEXT(EMAIL_ID)
    RECORD_TEXT(BKD_UNBKD)
    RECORD_TEXT(LICENSE_NO)
    RECORD_TEXT(ZEV_REF_NO)
    RECORD_TEXT(RMK)
    RECORD_TEXT(CLS_REASON)
    RECORD_TEXT(CLS_RMK)
    RECORD_TEXT(ISO_CERT)
    RECORD_TEXT(DESIG_CD)
    RECORD_TEXT(GOVT_BUS_IND)
    RECORD_TEXT(STATE_BUS_IND)
    RECORD_TEXT(CURR_CH_TYP)
    RECORD_TEXT(CURR_CH_CD)
    RECORD_TEXT(DISTN_OF_NRST_CURR_CH)
    RECORD_TEXT(REPO_IND)
    RECORD_TEXT(SML_COIN_IND)
    RECORD_TEXT(NAIO_ATTACHED)
    RECORD_TEXT(TECH_STAT)
    RECORD_TEXT(COMU_FAC)
    RECORD_TEXT(AD_CAT)
    RECORD_TEXT(AUTH_REF_NO)
    RECORD_TEXT(MICR_CD)
    RECORD_TEXT(SIGN_PER)
    RECORD_TEXT(SIGN_PER_DEPT)
    RECORD_TEXT(SIGN_PH_EMAIL)
    RECORD_TEXT(DESIGNATION)
    RECORD_TEXT(NAME)

    // The bank code of the office with this register key; empty when none.
    QString Get_BK_CODE(int branchId, DbError *error = nullptr);
    // The branch number of the office with this register key; empty when none.
    QString Get_BRNCH_NO(int branchId, DbError *error = nullptr);
    // The number of offices linked as above, as decimal text; "0" on failure.
    QString NOGetCCATBRANCHES(const QString &bankCode, const QString &branchNumber, DbError *error = nullptr);

protected:
    void assignKeyProperty(const QString &property, int field, const QVariant &value) override;
    void loadKey(int assignedField) override;
    void clearExtra() override { m_filterRecords.clear(); }

private:
    // The statement of one column of the first office of a UCN Part I.
    static QString ucnColumnSql(const QString &expression);
    // The text of a lookup's first value; empty for none and on failure
    // (then `error` says why).
    QString lookupText(const QString &sql, const QVariantList &binds, DbError *error);
    QString ucnText(const QString &expression, const QString &ucn1, DbError *error);
    void reportFailure() const;

    QString m_filterRecords;
    bool m_loadByNumberOnly = false;
    std::unique_ptr<QSqlQueryModel> m_links;
};
