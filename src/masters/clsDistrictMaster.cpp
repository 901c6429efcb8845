#include "clsDistrictMaster.h"

#include "Db.h"
#include "MasterLists.h"

const MasterTableSpec &clsDistrictMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        QList<MasterColumn> columns;
        for (const char *name : {"DIST_NAME", "DIST_ST_CD", "DIST_TYPE", "DIST_H_Q", "DIST_LEAD_BK_WRK_CD",
                                 "DIST_LEAD_BK_BR_CD", "DIST_SBI_CIR_CD", "DIST_NOTI_NO", "DIST_OLD_DIST1",
                                 "DIST_OLD_DIST2", "DIST_OLD_DIST3", "DIST_OLD_DIST4", "DIST_OLD_DIST5"})
            columns.append({QString::fromLatin1(name), MasterColumnType::Text});
        columns << MasterColumn{QStringLiteral("DIST_NOTI_DT"), MasterColumnType::Date}
                << MasterColumn{QStringLiteral("DIST_RMK"), MasterColumnType::Text}
                << MasterColumn{QStringLiteral("CENSUS_DST_CD"), MasterColumnType::Text}
                << MasterColumn{QStringLiteral("START_DATE"), MasterColumnType::Date};
        auto s = MasterTableSpec::versioned(MasterConnection::Master, QStringLiteral("ZEV_KUL_M_DIST"),
                                            {QStringLiteral("DIST_CD"), MasterColumnType::Text},
                                            QStringLiteral("DIST_TRANS_ID"), QStringLiteral("ZEV_KUL_S_DIS"), columns);
        s.load = MasterLoad::LatestVersion;
        s.deleteRule = MasterDelete::CurrentVersions;
        s.insertAudit = MasterInsertAudit::TodayBothIds;
        s.retry = MasterRetry::Repeat;
        s.proposal = MasterProposal::LowestGap;
        s.codeWidth = 3;
        s.emptyProposal = 0; // an empty table proposes 000
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

clsDistrictMaster::clsDistrictMaster() : MasterRecord(Spec()) {}

QString clsDistrictMaster::Check_DIST_NAME(const QString &name, const QString &code)
{
    return MasterLists::joinRows(database(),
                                 QStringLiteral("SELECT DIST_CD, DIST_NAME, ST_NAME FROM ZEV_KUL_V_DIST "
                                                "WHERE END_DATE IS NULL AND DIST_NAME = ? AND DIST_CD <> ?"),
                                 {name, code}, [](const QSqlRecord &row) {
                                     return row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString()
                                            + QStringLiteral(" in State:") + row.value(2).toString();
                                 });
}

QString clsDistrictMaster::GetDistName(const QString &districtCode, const QString &stateCode, DbError *error)
{
    DbError failure;
    const QString name = statementValue(QStringLiteral("SELECT DIST_NAME FROM ZEV_KUL_V_DIST WHERE END_DATE IS NULL "
                                                       "AND DIST_ST_CD = ? AND DIST_CD = ?"),
                                        {stateCode, districtCode}, &failure)
                             .value_or(QVariant())
                             .toString();
    if (error)
        *error = failure;
    return failure.isError() ? QString() : name;
}
