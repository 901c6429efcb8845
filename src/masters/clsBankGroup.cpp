#include "clsBankGroup.h"

#include "Db.h"
#include "MasterChecks.h"
#include "MasterLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

const MasterTableSpec &clsBankGroup::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Main;
        s.table = QStringLiteral("ZEV_KUL_M_BK_GRP");
        s.key = {QStringLiteral("BK_GRP_CD"), MasterColumnType::Text};
        s.columns = {{QStringLiteral("BK_GRP_NAME"), MasterColumnType::Text},
                     {QStringLiteral("BK_GRP_TYPE"), MasterColumnType::Text},
                     {QStringLiteral("EFFECTIVE_DATE"), MasterColumnType::Date},
                     {QStringLiteral("ActiveYNflag"), MasterColumnType::Text, QStringLiteral("Y")}};
        s.clearCreatedToday = true;
        s.insertAudit = MasterInsertAudit::Members;
        s.deleteClearsKey = true;
        s.retry = MasterRetry::RenumberNewKey;
        // Banks name their group: such a code is never renumbered.
        s.referencedBy = {{QStringLiteral("ZEV_KUL_M_BK"), QStringLiteral("BK_GRP_CD")}};
        s.proposal = MasterProposal::MaxPlusOne;
        s.emptyProposal = 0;
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

namespace {

// The group row with the width of its bank codes: the stored maxval, or else
// the longest code among the group's banks (the bank table lives in the
// master database, read here through the attached file).
const QString kGroupSelect = QStringLiteral(
    "SELECT g.*, COALESCE(g.maxval, (SELECT max(length(b.BK_CD)) FROM ZEV_KUL_M_BK b "
    "WHERE b.BK_GRP_CD = g.BK_GRP_CD)) AS GROUP_LEN FROM ZEV_KUL_M_BK_GRP g ");

} // namespace

clsBankGroup::clsBankGroup() : MasterRecord(Spec()) {}

bool clsBankGroup::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    return Db::exec(query, kGroupSelect + QStringLiteral("WHERE g.BK_GRP_CD = ?"), {code.toString()}, error);
}

void clsBankGroup::loadExtra(const QSqlRecord &row)
{
    m_groupLen = row.value(QStringLiteral("GROUP_LEN")).toInt();
}

std::optional<int> clsBankGroup::FindId(const QString &name)
{
    QSqlQuery q(database());
    if (!Db::exec(q, kGroupSelect + QStringLiteral("WHERE g.BK_GRP_NAME = ?"), {name}))
        return std::nullopt;
    LoadFromRecordset(q);
    return IsNew() ? -1 : 1;
}

QSqlQuery clsBankGroup::bakgr() const
{
    return MasterLists::open(database(), QStringLiteral("SELECT BK_GRP_CD, BK_GRP_NAME FROM ZEV_KUL_M_BK_GRP"));
}

QString clsBankGroup::Check_BK_GRP_NAME(const QString &name, const QString &code) const
{
    return MasterLists::joinRows(
        database(),
        QStringLiteral("SELECT BK_GRP_CD, BK_GRP_NAME FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_NAME = ? AND BK_GRP_CD <> ?"),
        {name, code}, MasterChecks::codeAndName);
}
