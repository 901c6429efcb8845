#pragma once

#include "MasterRecord.h"
#include "PreparedQuery.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

// One version of a bank. BK_CD keys the versions; the working code
// BK_WRK_CD is the second code by which the current version is looked up
// and by which other rows name a bank. Every assignment of a code reads the
// table again (no one-row cache). The class also proposes the codes that
// belong to a bank: the next bank code of a group, the next branch number of
// a bank and the next NAIO number under a base number.
class clsBank : public MasterRecord
{
public:
    clsBank();
    static const MasterTableSpec &Spec();

    QString BK_CD() const { return keyText(); }
    void setBK_CD(const QString &code);
    // Loads the current version that carries this working code.
    void setBK_Dummy_CD(const QString &workingCode);
    MASTER_TEXT_PROPERTY(BK_WRK_CD)
    MASTER_TEXT_PROPERTY(BK_TYPE)
    MASTER_TEXT_PROPERTY(BK_NAME)
    MASTER_TEXT_PROPERTY(BK_GRP_CD)
    MASTER_TEXT_PROPERTY(BK_SHRT_NAME)
    MASTER_TEXT_PROPERTY(BK_SCH_UNSCH_FLG)
    MASTER_TEXT_PROPERTY(BK_TOVRIM_RO_CD)
    MASTER_TEXT_PROPERTY(BK_STAT)
    MASTER_DATE_PROPERTY(BK_DT_OF_OPEN)
    MASTER_TEXT_PROPERTY(BK_HO_ADD1)
    MASTER_TEXT_PROPERTY(BK_HO_ADD2)
    MASTER_TEXT_PROPERTY(BK_HO_ADD3)
    MASTER_TEXT_PROPERTY(BK_HO_ST)
    MASTER_TEXT_PROPERTY(BK_HO_DIST)
    MASTER_INT_PROPERTY(BK_HO_CITY)
    MASTER_TEXT_PROPERTY(BK_HO_PIN)
    MASTER_TEXT_PROPERTY(BK_CP_NAME)
    MASTER_TEXT_PROPERTY(BK_CP_EMAIL)
    MASTER_TEXT_PROPERTY(BK_CP_TELEPHONE1)
    MASTER_TEXT_PROPERTY(BK_CP_TELEPHONE2)
    MASTER_TEXT_PROPERTY(BK_CP_FAX)
    // The bank's code in the central bank's NEQ scheme; kept, never written.
    void setNEQCode(const QString &code) { m_neqCode = code; }
    MASTER_DATE_PROPERTY(BK_DT_OF_CLS_MER)
    MASTER_TEXT_PROPERTY(BK_CLS_MER_REASON_CD)
    MASTER_TEXT_PROPERTY(BK_MER_WITH_BK_WRK_CD)
    MASTER_TEXT_PROPERTY(BK_RMK)
    MASTER_DATE_PROPERTY(START_DATE)

    using MasterRecord::ClearData;
    // Loads the latest version of a bank code, closed or not.
    void GetData(const QString &code);
    // Loads the current version that carries a working code.
    void GetDataByWRK_CD(const QString &code);

    // The group of a bank code (its latest version); empty when none.
    QString getBankGroupCode(const QString &code) const;
    // The next bank code of a group, in the group's code width; never a code
    // in use. Empty when the group's width is unknown, the width is full, or
    // a query fails.
    QString GetnextId(const QString &group);
    // The next branch number of a bank: the smallest number that neither the
    // bank's offices in the register nor its Proforma I returns hold, padded
    // so that bank code and number have seven characters together. Empty for
    // an empty or too long bank code, when no number fits, or when a query
    // fails.
    QString GetNextBrnchCode(const QString &bankCode) const;
    // The next NAIO number under `baseNumber`: the base followed by the
    // two-digit serial after the largest in use. Empty for an empty bank
    // code, when the 99 serials are taken, or when a query fails.
    QString GetNextNAIOBrnchCode(const QString &bankCode, const QString &baseNumber) const;

    // Code and name of every version of every bank of type "A"; inactive
    // when the query fails.
    QSqlQuery bk() const;
    // The other current banks carrying `name`: "<code> <name>\r\n" each.
    QString Check_BANK_NAME(const QString &name, const QString &code) const;
    // Closes the current version on its date of closure or merger, with the
    // reason as its status. True when a current version was closed.
    bool BuildClose();
    // True when the bank's latest version has no date of closure or merger.
    bool isWorking(const QString &code) const;

protected:
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;
    void loadExtra(const QSqlRecord &row) override;

private:
    QString m_neqCode;
    // The statements of the number proposals, prepared once per instance.
    mutable PreparedQuery m_branchGap;
    mutable PreparedQuery m_branchHeld;
    mutable PreparedQuery m_naioSerials;
};
