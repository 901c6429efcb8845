#include "clsAdCenterMaster.h"

#include "Db.h"
#include "MasterLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

const MasterTableSpec &clsAdCenterMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Master;
        s.table = QStringLiteral("ZEV_KUL_M_AD_CNTR");
        s.key = {QStringLiteral("AD_CNTR_CD"), MasterColumnType::Text};
        s.columns = {{QStringLiteral("AD_CNTR_NAME"), MasterColumnType::Text},
                     {QStringLiteral("AD_CNTR_ECD_JUR"), MasterColumnType::Text}};
        s.clearCreatedToday = true;
        s.insertAudit = MasterInsertAudit::TodayBothIds;
        s.deleteClearsKey = true;
        s.proposal = MasterProposal::MaxPlusOne;
        s.emptyProposal = 0;
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

clsAdCenterMaster::clsAdCenterMaster() : MasterRecord(Spec()) {}

// The empty code (reached only by a direct GetData) loads the first centre
// in name order.
bool clsAdCenterMaster::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    const QString trimmed = code.toString().trimmed();
    if (trimmed.isEmpty())
        return Db::exec(query, QStringLiteral("SELECT * FROM ZEV_KUL_M_AD_CNTR ORDER BY AD_CNTR_NAME"), {}, error);
    return Db::exec(query, QStringLiteral("SELECT * FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = ?"), {trimmed}, error);
}

// A delete that removed no row is a failure, not a success.
bool clsAdCenterMaster::deleteRows(DbError *error)
{
    return runOnReadRow(QStringLiteral("DELETE FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = ?"), {keyText().trimmed()},
                        error, QStringLiteral("A.D. centre %1 does not exist.").arg(keyText().trimmed()), true);
}

QString clsAdCenterMaster::Check_AD_CNTR_ECD_JUR(const QString &text, const QString &code) const
{
    const QString found = MasterLists::joinRows(
        database(),
        QStringLiteral("SELECT AD_CNTR_CD, AD_CNTR_ECD_JUR FROM ZEV_KUL_M_AD_CNTR "
                       "WHERE AD_CNTR_CD <> ? AND AD_CNTR_ECD_JUR LIKE '%' || ? || '%'"),
        {code.trimmed(), text},
        [](const QSqlRecord &row) {
            return row.value(0).toString() + QStringLiteral(" [") + row.value(1).toString() + QLatin1Char(']');
        });
    // The list starts on a line of its own.
    return found.isEmpty() ? found : QStringLiteral("\r\n") + found;
}

bool clsAdCenterMaster::Check_AD_CNTR_NAME(const QString &name, const QString &code) const
{
    return Db::scalar(database(),
                      QStringLiteral("SELECT 1 FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD <> ? AND AD_CNTR_NAME = ?"),
                      {code.trimmed(), name})
        .has_value();
}
