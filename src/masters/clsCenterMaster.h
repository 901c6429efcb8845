#pragma once

#include "MasterRecord.h"
#include "PreparedQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One version of a centre. A centre has a numeric id shared by all its
// versions and, within its district, a three-digit code; its districts are
// dated links in a table of their own, read into DISTRICTS on every load and
// written by every save, in the same transaction as the centre's version.
class clsCenterMaster : public MasterRecord
{
public:
    // One district the centre is linked to.
    struct District {
        QString CNTR_DIST_CD;
        QString DIST_NAME;
    };

    clsCenterMaster();
    static const MasterTableSpec &Spec();

    // The districts the next SaveData links the centre to: the open links of
    // the last load, changed in memory by the caller (no dirty mark).
    QList<District> &DISTRICTS() { return m_districts; }
    const QList<District> &DISTRICTS() const { return m_districts; }
    // Replaces the districts and marks the centre dirty.
    void setDISTRICTS(const QList<District> &districts);

    // The two parts of the key: assigning either loads the current centre
    // with that part and the other part's present value.
    QString CNTR_DIST_CD() const { return m_districtCode; }
    void setCNTR_DIST_CD(const QString &district);
    QString CNTR_CD() const { return text(QStringLiteral("CNTR_CD")); }
    void setCNTR_CD(const QString &code);
    // Both parts, as assigning the district and then the code leaves the
    // centre, with one load: the centre of the district and the code held
    // before is not read on the way.
    void setDistrictAndCode(const QString &district, const QString &code);
    // The id: assigning one loads the centre's latest version; 0 changes
    // nothing else.
    int CNTR_ID() const { return keyNumber(); }
    void setCNTR_ID(int id);

    // Always empty: no operation fills it.
    QString DIST_NAME() const { return {}; }
    // The name of the centre's census group (code list 6).
    QString CNSGRName() const;

    MASTER_TEXT_PROPERTY(CNTR_NAME)
    MASTER_INT_PROPERTY(CNTR_POP)
    MASTER_INT_PROPERTY(CNTR_CNS_GRP_CD)
    MASTER_TEXT_PROPERTY(CNTR_NOTI_NO)
    MASTER_DATE_PROPERTY(CNTR_NOTI_DT)
    MASTER_TEXT_PROPERTY(CNTR_RMK)
    MASTER_TEXT_PROPERTY(CENSUS_CNT_CD)
    MASTER_TEXT_PROPERTY(CNTR_DEV_BLK_CD)
    MASTER_DATE_PROPERTY(START_DATE)

    // Loads the current centre of a district and code.
    void GetData(const QString &district, const QString &code);
    // Holds a new centre of a district and code without reading the table,
    // as a load that finds none would: for a caller that knows the table
    // holds no such centre (a migration that emptied it).
    void StartNew(const QString &district, const QString &code);
    // Loads the latest version of a centre id, current or closed.
    void GetDataID(int id);

    // Writes the new version and the district links in one transaction on
    // the centre's connection; a new centre takes the next id. A failure
    // changes nothing in the database, is reported and gives false.
    bool SaveData() override;

    // The next centre id (1 for an empty table); 0 when it cannot be read.
    int GetnextId();
    // The next centre code of a district: "000" for a district without
    // centres, else the code after the largest in use (every version
    // counting), or the lowest free one once 999 is taken; never a code in
    // use, and empty when the 1000 codes are taken or the query fails.
    QString GetNextCD(const QString &district);
    // Whether the district has the code, current or not.
    bool IsCenterExists(const QString &district, const QString &code) const;

    // Ids of the centres of the district held in CNTR_DIST_CD.
    int GetFirstCode();
    int GetLastCode();
    int GetPreviousCode(int id);
    // Codes of a district: the next after `code`, the previous before the
    // loaded centre's code; the code itself when there is none.
    QString getnextcentercode(const QString &district, const QString &code);
    QString getPrevcentercode(const QString &district, const QString &code);

    // The population-range group of the current centre of a code and
    // district, limits inclusive, as text; empty when there is no such
    // centre or no range covers its population, and when the read fails,
    // which `error` then tells.
    QString GetPOP_RNG_GRP_CD(const QString &centreCode, const QString &districtCode, DbError *error = nullptr) const;
    // The same as a number; 0 when there is none.
    int GetPop_Range_Group_Code(const QString &districtCode, const QString &centreCode,
                                DbError *error = nullptr) const;

    // The names of the other current centres of the district called `name`,
    // each followed by CR LF.
    QString Check_CNTR_NAME(const QString &name, const QString &code, const QString &district) const;

    // The statements of the lookups, for measuring them bare.
    static QString popRangeGroupSql();
    static QString loadByDistrictAndCodeSql();
    static QString openLinksSql();

protected:
    void clearExtra() override;
    void loadExtra(const QSqlRecord &row) override;
    bool insertRow(DbError *error) override;
    // The id a new centre takes: the next free one (GetnextId's proposal).
    virtual std::optional<int> newCentreId(DbError *error);
    // Ends the centre's open links on START_DATE, before it is linked anew.
    virtual bool endOpenLinks(DbError *error);

private:
    static QString ofCodeAndDistrict(const QString &columns, const QString &condition);
    void keyPartChanged(const QString &value);
    // Ends the centre's open links on START_DATE and links it anew to every
    // district of DISTRICTS from that day.
    bool SaveDistricts(DbError *error);
    void loadDistricts();
    std::optional<QVariant> popRangeGroup(const QString &centreCode, const QString &districtCode,
                                          DbError *error) const;
    int idAggregate(const QString &sql, const QVariantList &binds, int fallback);
    QString codeAggregate(const QString &sql, const QVariantList &binds, const QString &fallback);

    QString m_districtCode;
    QList<District> m_districts;
    // The census group whose name CNSGRName reads, looked up on first read.
    std::optional<int> m_censusGroup;
    mutable std::optional<QString> m_censusGroupName;
    // The lookups that run for every office shown, prepared once.
    PreparedQuery m_byDistrictAndCode;
    PreparedQuery m_openLinks;
    mutable PreparedQuery m_popRangeGroup;
};
