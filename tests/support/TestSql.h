#pragma once

// Small SQL helpers of the tests that check what a table holds.

#include "Db.h"
#include "Global.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtDebug>

namespace TestSql {

// Runs a statement on the main connection; a failure is printed with its text.
inline bool run(const QString &sql, const QVariantList &binds = {})
{
    DbError e;
    const bool ok = Db::run(gConnMain(), sql, binds, &e);
    if (!ok)
        qWarning() << sql << e.description;
    return ok;
}

// The first value of a query on the main connection; invalid when none.
inline QVariant scalar(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(gConnMain(), sql, binds).value_or(QVariant());
}

// Every row and column of a table in one text, to compare a table before
// and after something that must leave it as it was.
inline QString tableImage(const QString &table, const QString &orderBy)
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + orderBy);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace TestSql
