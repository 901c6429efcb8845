// A database of the previous schema version is upgraded, in one
// transaction, when its connections open.

#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "SchemaVersion.h"
#include "TestHome.h"
#include "modNew.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

int version(const QSqlDatabase &db)
{
    return Db::scalar(db, QStringLiteral("PRAGMA main.user_version")).value_or(-1).toInt();
}

QStringList registerIndexes()
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = 'ZEV_KUL_M_BRNCH' "
                          "AND sql IS NOT NULL ORDER BY name"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Turns the installation's main file back into version 1: the branch number
// alone is unique. `duplicate` leaves it without that index and with one
// office twice, a file the upgrade cannot take.
bool makeVersion1(bool duplicate)
{
    QSqlDatabase db = gConnMain();
    const QStringList steps = {
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_KEY"),
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_NO"),
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_NAME_NC"),
        duplicate ? QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('111', '0001'), "
                                   "('111', '0001')")
                  : QStringLiteral("CREATE UNIQUE INDEX ZEV_KUL_M_BRNCH_NO ON ZEV_KUL_M_BRNCH (BRNCH_BRNCH_NO)"),
        QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('111', '0002')"),
        QStringLiteral("PRAGMA user_version = 1"),
    };
    for (const QString &sql : steps)
        if (!Db::run(db, sql))
            return false;
    for (const QSqlDatabase &other : {gConnMaster()})
        if (!Db::run(other, QStringLiteral("PRAGMA user_version = 1")))
            return false;
    modNew::CloseConnections();
    return true;
}

} // namespace

class tst_SchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void newInstallationIsCurrent()
    {
        TestHome home;
        QVERIFY(home.install());
        QCOMPARE(SchemaVersion::kCurrent, 2);
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
    }

    void version1IsUpgradedWhenOpened()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion1(false));
        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), 2);
        QCOMPARE(version(gConnMaster()), 2);
        QVERIFY(registerIndexes().contains(QStringLiteral("ZEV_KUL_M_BRNCH_KEY")));
        // The office kept its row; another bank may now hold its number, the
        // same bank may not.
        QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT COUNT(*) FROM ZEV_KUL_M_BRNCH")).value_or(0).toInt(), 1);
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) "
                                                    "VALUES ('222', '0002')")));
        DbError error;
        QVERIFY(!Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) "
                                                     "VALUES ('222', '0002')"), {}, &error));
        QVERIFY(error.isDuplicateKey());

        // Opening again finds nothing to do.
        modNew::CloseConnections();
        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), 2);
    }

    // An upgrade that cannot finish leaves the file exactly as it was.
    void failedUpgradeChangesNothing()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion1(true));
        int ended = -1;
        modNew::setEndProgramHandler([&ended](int code) { ended = code; });
        QVERIFY(!modNew::OpenConnections());
        modNew::setEndProgramHandler({});
        QCOMPARE(ended, 1);
        modNew::CloseConnections();
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(Installation::mainDatabaseFile(home.folder()));
        QVERIFY(raw.open());
        QCOMPARE(version(raw), 1);
        QCOMPARE(Db::scalar(raw, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'ZEV_KUL_M_BRNCH_%' "
                                                "AND type = 'index' AND sql IS NOT NULL AND name <> 'ZEV_KUL_M_BRNCH_BK' "
                                                "AND name <> 'ZEV_KUL_M_BRNCH_UCN1' AND name <> 'ZEV_KUL_M_BRNCH_CCAT' "
                                                "AND name <> 'ZEV_KUL_M_BRNCH_NAME'"))
                     .value_or(-1)
                     .toInt(),
                 0);
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
};

QTEST_MAIN(tst_SchemaUpgrade)
#include "tst_schemaupgrade.moc"
