#pragma once

// What the migration tests share: an installation, the old database, the
// rows of a target table as they stand, and a run of the migration.

#include "Db.h"
#include "Global.h"
#include "OldDataMigration.h"
#include "OldDatabaseFixture.h"
#include "Prompt.h"
#include "TestHome.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

namespace MigrationFixture {

// Every row of a table on a connection, each by column name, in `order`.
inline QList<QVariantMap> rows(const QSqlDatabase &db, const QString &table, const QString &order,
                               const QString &where = QString())
{
    QList<QVariantMap> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, order)))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
        out << row;
    }
    return out;
}

inline qint64 count(const QSqlDatabase &db, const QString &table, const QString &where = QString())
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT count(*) FROM %1%2")
               .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Runs the ticked steps; the progress lines shown are kept in `shown`.
inline OldDataMigration::Report run(const QSet<int> &ticked, QStringList *shown = nullptr)
{
    return OldDataMigration::run(ticked, [shown](const QString &text) {
        if (shown)
            *shown << text;
    });
}

inline QString iso(const QDate &d) { return d.toString(Qt::ISODate); }
inline QString today() { return iso(QDate::currentDate()); }

} // namespace MigrationFixture
