#include "clsBankType.h"

#include "Db.h"

#include <QSqlQuery>

const MasterTableSpec &clsBankType::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Main;
        s.table = QStringLiteral("BANKTYPE");
        s.key = {QStringLiteral("Bank_Type"), MasterColumnType::Text};
        s.columns = {
            {QStringLiteral("Description"), MasterColumnType::Text},
            {QStringLiteral("ActiveYNflag"), MasterColumnType::Text, QStringLiteral("Y")},
        };
        s.load = MasterLoad::Row;
        s.deleteRule = MasterDelete::Row;
        s.deleteClearsKey = true;
        s.insertAudit = MasterInsertAudit::TodayCreatorTwice;
        s.retry = MasterRetry::None;
        s.proposal = MasterProposal::MaxPlusOne;
        return s;
    }();
    return spec;
}

clsBankType::clsBankType() : MasterRecord(Spec()) {}

QVariant clsBankType::FindId(const QString &description)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!Db::exec(query, QStringLiteral("SELECT * FROM BANKTYPE WHERE Description = ?"), {description}))
        return QVariant();
    LoadFromRecordset(query);
    return IsNew() ? -1 : 1;
}

bool clsBankType::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    if (!code.toString().isEmpty())
        return MasterRecord::selectRow(query, code, error);
    return Db::exec(query, QStringLiteral("SELECT * FROM BANKTYPE ORDER BY Description"), {}, error);
}
