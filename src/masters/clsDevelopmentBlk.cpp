#include "clsDevelopmentBlk.h"

#include "CodeProposal.h"
#include "Db.h"
#include "MasterChecks.h"
#include "MasterLists.h"
#include "clsDistrictMaster.h"

#include <QSqlQuery>
#include <QSqlRecord>

const MasterTableSpec &clsDevelopmentBlk::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Master;
        s.table = QStringLiteral("ZEV_KUL_M_DEV_BLK");
        s.key = {QStringLiteral("DEV_BLK_CD"), MasterColumnType::Text};
        s.versionColumn = QStringLiteral("DEV_BLK_TRAN_ID");
        s.sequence = QStringLiteral("ZEV_KUL_S_DEV_BLK");
        s.columns = {{QStringLiteral("DEV_BLK_NAME"), MasterColumnType::Text},
                     {QStringLiteral("DEV_BLK_DIST_CD"), MasterColumnType::Text},
                     {QStringLiteral("DEV_BLK_NOTI_NO"), MasterColumnType::Text},
                     {QStringLiteral("DEV_BLK_NOTI_DT"), MasterColumnType::Date},
                     {QStringLiteral("DEV_BLK_RMK"), MasterColumnType::Text},
                     {QStringLiteral("CENSUS_DEV_CD"), MasterColumnType::Text},
                     {QStringLiteral("START_DATE"), MasterColumnType::Date}};
        s.clearCreatedToday = true;
        s.load = MasterLoad::LatestVersion;
        s.deleteRule = MasterDelete::AllVersions;
        s.deleteClearsKey = true;
        s.insertAudit = MasterInsertAudit::Members;
        s.retry = MasterRetry::Repeat;
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

namespace {

constexpr int kDistrictDigits = 3;
constexpr int kSerialDigits = 2;

} // namespace

clsDevelopmentBlk::clsDevelopmentBlk() : MasterRecord(Spec()) {}

clsDevelopmentBlk::~clsDevelopmentBlk() = default;

void clsDevelopmentBlk::setDEV_BLK_DIST_CD(const QString &code)
{
    if (code == DEV_BLK_DIST_CD())
        return;
    setText(QStringLiteral("DEV_BLK_DIST_CD"), code);
    lookUpDistrictName(code);
}

void clsDevelopmentBlk::setDEV_BLK_TRAN_ID(int v)
{
    if (v == versionNumber())
        return;
    setVersionNumber(v);
    setIsDirty(true);
}

void clsDevelopmentBlk::loadExtra(const QSqlRecord &row)
{
    lookUpDistrictName(row.value(QStringLiteral("DEV_BLK_DIST_CD")).toString());
}

// The district's name as it is stored now: another window or copy of the
// program may have renamed it since the last block.
void clsDevelopmentBlk::lookUpDistrictName(const QString &code)
{
    if (!m_district)
        m_district = std::make_unique<clsDistrictMaster>();
    const auto fresh = m_district->readOnPurpose();
    m_district->setDIST_CD(code);
    m_districtName = m_district->DIST_NAME();
}

QString clsDevelopmentBlk::GetNextCD(int district)
{
    const QString prefix = CodeProposal::padded(district, kDistrictDigits);
    if (prefix.isEmpty())
        return {};
    QSqlQuery q(database());
    if (!Db::exec(q,
                  QStringLiteral("SELECT DISTINCT substr(DEV_BLK_CD, 4) FROM ZEV_KUL_M_DEV_BLK "
                                 "WHERE DEV_BLK_CD BETWEEN ? AND ? AND length(DEV_BLK_CD) = 5"),
                  {prefix + QStringLiteral("00"), prefix + QStringLiteral("99")}))
        return {};
    const QString serial = CodeProposal::afterLargest(q, 1, kSerialDigits);
    return serial.isEmpty() ? serial : prefix + serial;
}

QString clsDevelopmentBlk::Check_DEV_BLK_NAME(const QString &name, const QString &code, const QString &district) const
{
    return MasterLists::joinRows(database(),
                                 QStringLiteral("SELECT DEV_BLK_CD, DEV_BLK_NAME FROM ZEV_KUL_M_DEV_BLK WHERE END_DATE IS NULL "
                                                "AND DEV_BLK_NAME = ? AND DEV_BLK_CD <> ? AND DEV_BLK_DIST_CD = ?"),
                                 {name, code, district}, MasterChecks::codeAndName);
}
