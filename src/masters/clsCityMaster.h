#pragma once

#include "MasterRecord.h"

#include <memory>

class clsStateMaster;

// Cities: a versioned master of the main database, keyed by a city number.
// A key assignment loads the newest version of the city, closed or not, and
// the name of its state through a state master of its own.
class clsCityMaster : public MasterRecord
{
public:
    clsCityMaster();
    ~clsCityMaster() override;
    static const MasterTableSpec &Spec();

    int CT_CD() const { return keyNumber(); }
    void setCT_CD(int code) { setKeyNumber(code); }
    MASTER_TEXT_PROPERTY(CT_NAME)
    int CT_ST_CD() const { return number(QStringLiteral("CT_ST_CD")); }
    // Renews CityStateName when the code changes.
    void setCT_ST_CD(int code);
    QString CityStateName() const { return m_stateName; }
    int CT_TRAN_ID() const { return versionNumber(); }
    void setCT_TRAN_ID(int version);
    MASTER_TEXT_PROPERTY(CT_NOTI_NO)
    MASTER_TEXT_PROPERTY(CT_RMK)
    MASTER_DATE_PROPERTY(CT_NOTI_DT)
    MASTER_DATE_PROPERTY(START_DATE)

    // The next free city number (largest plus one); empty on failure.
    QString GetNextCD() { return GetnextId(); }

protected:
    void clearExtra() override { m_stateName.clear(); }
    void loadExtra(const QSqlRecord &row) override;

private:
    void lookUpState();

    std::unique_ptr<clsStateMaster> m_state;
    QString m_stateName;
};
