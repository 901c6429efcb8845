#include "MasterLists.h"

#include "Db.h"

QSqlQuery MasterLists::open(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Db::exec(query, sql, binds))
        query.finish();
    return query;
}

QString MasterLists::joinRows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                              const std::function<QString(const QSqlRecord &)> &line)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Db::exec(query, sql, binds))
        return QString();
    QString result;
    while (query.next())
        result += line(query.record()) + QStringLiteral("\r\n");
    return result;
}
