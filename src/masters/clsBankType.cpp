#include "clsBankType.h"

#include "Db.h"

#include <QSqlQuery>

const MasterTableSpec &clsBankType::Spec()
{
    static const MasterTableSpec spec = [] {
        auto s = MasterTableSpec::plain(
            MasterConnection::Main, QStringLiteral("BANKTYPE"), {QStringLiteral("Bank_Type"), MasterColumnType::Text},
            {{QStringLiteral("Description"), MasterColumnType::Text},
             {QStringLiteral("ActiveYNflag"), MasterColumnType::Text, QStringLiteral("Y")}});
        s.deleteClearsKey = true;
        s.proposal = MasterProposal::MaxPlusOne; // no retry: a duplicate is reported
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
