#pragma once

#include "MasterRecord.h"

// Regions: a plain master of the main database, keyed by a region number
// (0 stands for no region).
class clsRegionMaster : public MasterRecord
{
public:
    clsRegionMaster();
    static const MasterTableSpec &Spec();

    int REG_CD() const { return keyNumber(); }
    void setREG_CD(int code) { setKeyNumber(code); }
    MASTER_TEXT_PROPERTY(REG_NAME)
    MASTER_TEXT_PROPERTY(REG_NOTI_NO)
    MASTER_DATE_PROPERTY(REG_NOTI_DT)
    MASTER_DATE_PROPERTY(REG_EFCT_DT)
    MASTER_TEXT_PROPERTY(REG_RMK)

protected:
    // GetData(0) loads the first region in name order.
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;
};
