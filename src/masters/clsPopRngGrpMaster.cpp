#include "clsPopRngGrpMaster.h"

#include "Db.h"
#include "MasterLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

const MasterTableSpec &clsPopRngGrpMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Main;
        s.table = QStringLiteral("ZEV_KUL_M_POP_RNG_GRP");
        s.key = {QStringLiteral("POP_RNG_GRP_CD"), MasterColumnType::Int};
        s.columns = {{QStringLiteral("POP_RNG_GRP_POP_LW_LMT"), MasterColumnType::Int},
                     {QStringLiteral("POP_RNG_GRP_POP_UP_LMT"), MasterColumnType::Int},
                     {QStringLiteral("POP_RNG_GRP_POP_GRP_CD"), MasterColumnType::Int}};
        s.clearCreatedToday = true;
        s.insertAudit = MasterInsertAudit::Members;
        s.deleteClearsKey = true;
        s.retry = MasterRetry::RenumberNewKey;
        // Offices name their band: such a code is never renumbered.
        s.referencedBy = {{QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_POP_RNG_GRP_CD")}};
        s.proposal = MasterProposal::MaxPlusOne;
        s.emptyProposal = 1;
        return s;
    }();
    return spec;
}

clsPopRngGrpMaster::clsPopRngGrpMaster() : MasterRecord(Spec()) {}

// The band is read through the view that names its population group.
bool clsPopRngGrpMaster::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    return Db::exec(query, QStringLiteral("SELECT * FROM ZEV_KUL_V_POP_RNG_GRP WHERE POP_RNG_GRP_CD = ?"),
                    {code.toInt()}, error);
}

void clsPopRngGrpMaster::loadExtra(const QSqlRecord &row)
{
    m_popName = row.value(QStringLiteral("DESCRIPTION")).toString();
}

QSqlQuery clsPopRngGrpMaster::Pop() const
{
    return MasterLists::open(database(),
                             QStringLiteral("SELECT DISTINCT POP_RNG_GRP_POP_GRP_CD, DESCRIPTION FROM ZEV_KUL_V_POP_RNG_GRP"));
}
