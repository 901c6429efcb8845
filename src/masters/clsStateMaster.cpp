#include "clsStateMaster.h"

#include "MasterLists.h"

const MasterTableSpec &clsStateMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        auto s = MasterTableSpec::versioned(
            MasterConnection::Master, QStringLiteral("ZEV_KUL_M_ST"), {QStringLiteral("ST_CD"), MasterColumnType::Text},
            QStringLiteral("ST_TRAN_ID"), QStringLiteral("ZEV_KUL_S_ST"),
            {{QStringLiteral("ST_NAME"), MasterColumnType::Text},
             {QStringLiteral("ST_REG_CD"), MasterColumnType::Int},
             {QStringLiteral("ST_VUSK_RO_CD"), MasterColumnType::Text},
             {QStringLiteral("ST_TOVRIM_RO_CD"), MasterColumnType::Text},
             {QStringLiteral("ST_NOTI_NO"), MasterColumnType::Text},
             {QStringLiteral("ST_NOTI_DT"), MasterColumnType::Date},
             {QStringLiteral("ST_RMK"), MasterColumnType::Text},
             {QStringLiteral("CENSUS_ST_CD"), MasterColumnType::Text},
             {QStringLiteral("START_DATE"), MasterColumnType::Date}});
        s.load = MasterLoad::CurrentVersion;
        s.deleteRule = MasterDelete::LatestVersion;
        s.retry = MasterRetry::Repeat; // the retry member is the version number
        s.proposal = MasterProposal::LowestGap;
        s.codeWidth = 2;
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

clsStateMaster::clsStateMaster() : MasterRecord(Spec()) {}

QSqlQuery clsStateMaster::state()
{
    return MasterLists::open(database(), QStringLiteral("SELECT ST_CD, ST_NAME FROM ZEV_KUL_M_ST"));
}

QString clsStateMaster::Check_ST_NAME(const QString &name, const QString &code)
{
    return MasterLists::joinRows(database(),
                                 QStringLiteral("SELECT ST_CD FROM ZEV_KUL_V_ST WHERE END_DATE IS NULL "
                                                "AND ST_NAME = ? AND ST_CD <> ?"),
                                 {name, code},
                                 [](const QSqlRecord &row) { return row.value(0).toString(); });
}
