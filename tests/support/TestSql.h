#pragma once

// Small SQL helpers of the tests that check what a table holds.

#include "Db.h"
#include "Global.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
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

// Every row of a query, each as one text of its columns ("<null>" for NULL);
// a failing query is printed.
inline QStringList rows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Every row and column of a table in one text, to compare a table before
// and after something that must leave it as it was.
inline QString tableImage(const QString &table, const QString &orderBy)
{
    return rows(gConnMain(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + orderBy)
        .join(QLatin1Char('\n'));
}

// The branch numbers made of digits alone, not all zeros, in the register,
// counted here from the offices themselves: "bank/width" -> count.
inline QMap<QString, int> branchNumberCounts()
{
    static const QRegularExpression counted(QStringLiteral("^[0-9]*[1-9][0-9]*$"));
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH"));
    QMap<QString, int> counts;
    while (q.next())
        if (!q.value(0).isNull() && counted.match(q.value(1).toString()).hasMatch())
            ++counts[q.value(0).toString() + QLatin1Char('/') + QString::number(q.value(1).toString().size())];
    return counts;
}

// The same counts as the register keeps them (ZEV_BRNCH_NO_COUNT); a kept
// count of zero stands for no number.
inline QMap<QString, int> keptBranchNumberCounts()
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT BRNCH_BK_CD, NO_WIDTH, NO_COUNT FROM ZEV_BRNCH_NO_COUNT WHERE NO_COUNT <> 0"));
    QMap<QString, int> counts;
    while (q.next())
        counts[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] = q.value(2).toInt();
    return counts;
}

} // namespace TestSql
