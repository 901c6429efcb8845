#include "clsRegionMaster.h"

#include "Db.h"

const MasterTableSpec &clsRegionMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        auto s = MasterTableSpec::plain(MasterConnection::Main, QStringLiteral("ZEV_KUL_M_REG"),
                                        {QStringLiteral("REG_CD"), MasterColumnType::Int},
                                        {{QStringLiteral("REG_NAME"), MasterColumnType::Text},
                                         {QStringLiteral("REG_NOTI_NO"), MasterColumnType::Text},
                                         {QStringLiteral("REG_RMK"), MasterColumnType::Text},
                                         {QStringLiteral("REG_NOTI_DT"), MasterColumnType::Date},
                                         {QStringLiteral("REG_EFCT_DT"), MasterColumnType::Date}});
        s.clearCreatedToday = true;
        s.clearUpdatedToday = true;
        s.deleteClearsKey = true;
        s.silentDeleteFailure = true;
        s.insertAudit = MasterInsertAudit::Members;
        s.retry = MasterRetry::RenumberNewKey;
        // States name their region: such a code is never renumbered.
        s.referencedBy = {{QStringLiteral("ZEV_KUL_M_ST"), QStringLiteral("ST_REG_CD")}};
        s.proposal = MasterProposal::MaxPlusOne;
        s.navigation = MasterNavigation::Numeric;
        return s;
    }();
    return spec;
}

clsRegionMaster::clsRegionMaster() : MasterRecord(Spec()) {}

bool clsRegionMaster::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    if (code.toInt() != 0)
        return MasterRecord::selectRow(query, code, error);
    return Db::exec(query, QStringLiteral("SELECT * FROM ZEV_KUL_M_REG ORDER BY REG_NAME"), {}, error);
}
