#pragma once

#include "MasterRecord.h"

#include <QDate>
#include <QString>
#include <memory>

class clsDistrictMaster;

// One version of a development block. A block belongs to one district; its
// code is the district's three-digit number followed by a two-digit serial.
// Assigning a code loads the code's newest version, closed or not.
class clsDevelopmentBlk : public MasterRecord
{
public:
    clsDevelopmentBlk();
    ~clsDevelopmentBlk() override;
    static const MasterTableSpec &Spec();

    QString DEV_BLK_CD() const { return keyText(); }
    void setDEV_BLK_CD(const QString &code) { setKeyText(code); }
    // Always empty: no operation fills it.
    QString BlockName() const { return {}; }
    MASTER_TEXT_PROPERTY(DEV_BLK_NAME)
    // The name of the block's district, kept in step with DEV_BLK_DIST_CD.
    QString DvpDistrictName() const { return m_districtName; }
    QString DEV_BLK_DIST_CD() const { return text(QStringLiteral("DEV_BLK_DIST_CD")); }
    void setDEV_BLK_DIST_CD(const QString &code);
    int DEV_BLK_TRAN_ID() const { return versionNumber(); }
    void setDEV_BLK_TRAN_ID(int v);
    MASTER_TEXT_PROPERTY(DEV_BLK_NOTI_NO)
    MASTER_TEXT_PROPERTY(DEV_BLK_RMK)
    MASTER_TEXT_PROPERTY(CENSUS_DEV_CD)
    MASTER_DATE_PROPERTY(DEV_BLK_NOTI_DT)
    MASTER_DATE_PROPERTY(START_DATE)

    // The next block code of a district (its number): the district's three
    // digits and the serial after the largest in use, never a code in use;
    // empty when the district's 99 serials are taken or the query fails.
    QString GetNextCD(int district);

    // The other current blocks of the district carrying `name`:
    // "<code> <name>\r\n" each.
    QString Check_DEV_BLK_NAME(const QString &name, const QString &code, const QString &district) const;

protected:
    void clearExtra() override { m_districtName.clear(); }
    void loadExtra(const QSqlRecord &row) override;

private:
    void lookUpDistrictName(const QString &code);

    QString m_districtName;
    std::unique_ptr<clsDistrictMaster> m_district;
};
