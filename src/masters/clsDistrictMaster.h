#pragma once

#include "MasterRecord.h"

// Districts: a versioned master of the master database, keyed by a
// three-digit code numbered across all states. A key assignment loads the
// newest version of the code, closed or not.
class clsDistrictMaster : public MasterRecord
{
public:
    clsDistrictMaster();
    static const MasterTableSpec &Spec();

    QString DIST_CD() const { return keyText(); }
    void setDIST_CD(const QString &code) { setKeyText(code); }
    MASTER_TEXT_PROPERTY(DIST_NAME)
    MASTER_TEXT_PROPERTY(DIST_ST_CD)
    MASTER_TEXT_PROPERTY(DIST_TYPE)
    MASTER_TEXT_PROPERTY(DIST_H_Q)
    MASTER_TEXT_PROPERTY(DIST_LEAD_BK_WRK_CD)
    MASTER_TEXT_PROPERTY(DIST_LEAD_BK_BR_CD)
    MASTER_TEXT_PROPERTY(DIST_SBI_CIR_CD)
    MASTER_TEXT_PROPERTY(DIST_NOTI_NO)
    MASTER_DATE_PROPERTY(DIST_NOTI_DT)
    MASTER_TEXT_PROPERTY(DIST_RMK)
    MASTER_TEXT_PROPERTY(CENSUS_DST_CD)
    MASTER_DATE_PROPERTY(START_DATE)
    MASTER_TEXT_PROPERTY(DIST_OLD_DIST1)
    MASTER_TEXT_PROPERTY(DIST_OLD_DIST2)
    MASTER_TEXT_PROPERTY(DIST_OLD_DIST3)
    MASTER_TEXT_PROPERTY(DIST_OLD_DIST4)
    MASTER_TEXT_PROPERTY(DIST_OLD_DIST5)

    // The other current districts that carry `name`: "<code> <name> in State:<state>" lines, each ended by CR LF.
    QString Check_DIST_NAME(const QString &name, const QString &code);
    // The name of the current district `districtCode` of state `stateCode`;
    // empty when there is none, and when the read fails, which `error` then
    // tells. Leaves the instance's members alone.
    QString GetDistName(const QString &districtCode, const QString &stateCode, DbError *error = nullptr);
};
