// The old database of the generator: consistent in itself, and migrated
// whole, every step ticked, into a new installation.

#include "MigrationFixture.h"
#include "OldGenerator.h"
#include "TestSql.h"

#include <QtTest>

using namespace MigrationFixture;
using M = OldDataMigration;

// initTestCase builds one old database with the generator and both slots share it.
// isConsistentInItself queries it directly, and migratesWhole copies it into a fresh installation.
class TestMigrationGenerated : public QObject
{
    Q_OBJECT

    OldDatabaseFixture m_old;

    // Runs a count query on the old database. The count must be named n; if the query gives no
    // row, the empty map yields 0.
    qint64 oldCount(const QString &sql) { return m_old.rows(sql).value(0).value("n").toLongLong(); }

private slots:
    void initTestCase()
    {
        OldGenerator generator(m_old.oldFile(), 0.01, 7);
        QString error;
        QVERIFY2(generator.run(&error), qPrintable(error));
        // The generator's external table is moved to the path the fixture expects before the
        // fixture reopens its files.
        QVERIFY(QFile::rename(OldGenerator::externalFile(m_old.oldFile()), m_old.externalFile()));
        m_old.reopen();
    }

    void isConsistentInItself()
    {
        QVERIFY(oldCount("SELECT count(*) AS n FROM ZEV_KUL_M_BRNCH") > 0);
        QVERIFY(oldCount("SELECT count(*) AS n FROM ZEV_KUL_M_BRNCH_COOP") > 0);
        QVERIFY(oldCount("SELECT count(*) AS n FROM Corr") > 0);
        // Every office in both old tables must have its district, a centre within that district,
        // and, where the block is set, its development block.
        for (const char *table : {"ZEV_KUL_M_BRNCH", "ZEV_KUL_M_BRNCH_COOP"}) {
            const QString t = QLatin1String(table);
            QCOMPARE(oldCount("SELECT count(*) AS n FROM " + t + " b WHERE NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_DIST d "
                              "WHERE d.DIST_CD = b.BRNCH_DIST_CD)"), 0);
            QCOMPARE(oldCount("SELECT count(*) AS n FROM " + t + " b WHERE NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR c "
                              "WHERE c.CNTR_DIST_CD = b.BRNCH_DIST_CD AND c.CNTR_CD = b.BRNCH_CNTR_CD)"), 0);
            QCOMPARE(oldCount("SELECT count(*) AS n FROM " + t + " b WHERE BRNCH_DEV_BLK_CD IS NOT NULL AND NOT EXISTS "
                              "(SELECT 1 FROM ZEV_KUL_M_DEV_BLK k WHERE k.DEV_BLK_CD = b.BRNCH_DEV_BLK_CD)"), 0);
        }
        QCOMPARE(oldCount("SELECT count(*) AS n FROM ZEV_KUL_M_DIST d WHERE NOT EXISTS "
                          "(SELECT 1 FROM ZEV_KUL_M_ST s WHERE s.ST_CD = d.DIST_ST_CD)"), 0);
    }

    void migratesWhole()
    {
        TestHome home;
        QVERIFY(home.install());
        QSet<int> all;
        for (const M::Phase &p : M::phases())
            all.insert(p.box);
        // CentreBlocks is added to every phase's box, yet done must still hold exactly one entry
        // per phase.
        all.insert(M::CentreBlocks);
        const M::Report report = run(all);
        QVERIFY2(report.ok(), qPrintable(report.message()));
        QCOMPARE(report.done.size(), M::phases().size());
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR"), oldCount("SELECT count(*) AS n FROM ZEV_KUL_M_CNTR"));
        QVERIFY(TestSql::centreKeyIsWhole());
        QCOMPARE(TestSql::centreKey().size(), count(gConnMaster(), "ZEV_KUL_M_CNTR"));
        // Every old office row of both tables becomes one new office, with no merging.
        QCOMPARE(count(gConnMain(), "ZEV_KUL_M_BRNCH"),
                 oldCount("SELECT (SELECT count(*) FROM ZEV_KUL_M_BRNCH) + (SELECT count(*) FROM ZEV_KUL_M_BRNCH_COOP) AS n"));
        // Current bank versions (END_DATE NULL) must equal the distinct codes across both old
        // tables, because UNION drops repeated codes.
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_BK", "END_DATE IS NULL"),
                 oldCount("SELECT count(*) AS n FROM (SELECT BK_CD FROM ZEV_KUL_M_BK UNION SELECT BK_CD FROM ZEV_KUL_M_BK_COOP)"));

        // The branch update of the generated external table.
        const M::Report update = run({M::ExternalUpdate}, nullptr, QString::fromLatin1(OldGenerator::kExternalTable));
        QVERIFY2(update.ok(), qPrintable(update.message()));
        QVERIFY(update.branchUpdate->updated > 0);
        // Both counts must be positive, so the generated data exercises both the update path and
        // the refusal path.
        QVERIFY(update.branchUpdate->refused > 0);
    }
};

QTEST_MAIN(TestMigrationGenerated)
#include "tst_migrationgenerated.moc"
