#include "SchemaUpgrade.h"

#include "SchemaVersion.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

int userVersion(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA main.user_version")) && q.next() ? q.value(0).toInt() : -1;
}

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// Version 1 to 2: a branch number is unique within its bank only (the
// register holds several banks' offices after a migration), and office names
// are found by a prefix in any case through an index. Only the main file has
// the register; the master file just takes the new number.
QStringList toVersion2(const QSqlDatabase &db)
{
    QStringList steps;
    if (hasTable(db, QStringLiteral("ZEV_KUL_M_BRNCH")))
        steps = {
            QStringLiteral("DROP INDEX IF EXISTS ZEV_KUL_M_BRNCH_NO"),
            QStringLiteral("CREATE INDEX ZEV_KUL_M_BRNCH_NO ON ZEV_KUL_M_BRNCH (BRNCH_BRNCH_NO)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_M_BRNCH_NAME_NC ON ZEV_KUL_M_BRNCH (BRNCH_NAME COLLATE NOCASE)"),
            QStringLiteral("CREATE UNIQUE INDEX ZEV_KUL_M_BRNCH_KEY ON ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO)"),
        };
    // The returns' lookups sort by name and date through indexes of their own.
    if (hasTable(db, QStringLiteral("ZEV_KUL_T_PRFM1")))
        steps << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_NAME ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_NAME)")
              << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_DATE ON ZEV_KUL_T_PRFM1 (PRFM1_DATE)")
              << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_NAME ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_NAME)")
              << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_DATE ON ZEV_KUL_T_PRFM2 (PRFM2_DATE)");
    steps << QStringLiteral("PRAGMA user_version = 2");
    return steps;
}

} // namespace

bool SchemaUpgrade::upgrade(const QSqlDatabase &db)
{
    const int version = userVersion(db);
    if (version < 1 || version >= SchemaVersion::kCurrent)
        return version >= 0;
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return false;
    QSqlQuery q(conn);
    // One step per version, in order; the last sets the version it reaches.
    for (int v = version; v < SchemaVersion::kCurrent; ++v) {
        const QStringList steps = v == 1 ? toVersion2(conn) : QStringList();
        for (const QString &sql : steps) {
            if (!q.exec(sql)) {
                q.finish();
                conn.rollback();
                return false;
            }
        }
    }
    q.finish();
    if (!conn.commit()) {
        conn.rollback();
        return false;
    }
    return true;
}
