#pragma once

#include "MasterRecord.h"

#include <QSqlQuery>

// States: a versioned master of the master database, keyed by a two-digit
// code. A key assignment loads the current version of the code.
class clsStateMaster : public MasterRecord
{
public:
    clsStateMaster();
    static const MasterTableSpec &Spec();

    QString ST_CD() const { return keyText(); }
    void setST_CD(const QString &code) { setKeyText(code); }
    MASTER_TEXT_PROPERTY(ST_NAME)
    MASTER_INT_PROPERTY(ST_REG_CD)
    MASTER_TEXT_PROPERTY(ST_VUSK_RO_CD)
    MASTER_TEXT_PROPERTY(ST_TOVRIM_RO_CD)
    MASTER_TEXT_PROPERTY(ST_NOTI_NO)
    MASTER_DATE_PROPERTY(ST_NOTI_DT)
    MASTER_TEXT_PROPERTY(ST_RMK)
    MASTER_TEXT_PROPERTY(CENSUS_ST_CD)
    MASTER_DATE_PROPERTY(START_DATE)

    // Every version of every state (code and name); inactive when the query fails.
    QSqlQuery state();
    // The other current states that carry `name`, each code followed by CR LF;
    // empty when there is none.
    QString Check_ST_NAME(const QString &name, const QString &code);
};
