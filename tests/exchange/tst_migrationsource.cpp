// The migration when the old database's data source is not registered: the
// driver manager's own text is shown and nothing changes. (A program of its
// own: the driver manager reads the ini file once per process.)

#include "MigrationFixture.h"
#include "OdbcIni.h"

#include <QtTest>

using namespace MigrationFixture;

class TestMigrationSource : public QObject
{
    Q_OBJECT

private slots:
    void missingDataSourceChangesNothing()
    {
        QTemporaryDir odbc;
        QVERIFY(OdbcIni::use(odbc.filePath(QStringLiteral("odbc.ini")), {{QStringLiteral("OTHER"), odbc.filePath("x.db")}}));
        TestHome home;
        QVERIFY(home.install());
        const qint64 codes = count(gConnMaster(), "ParameterMaster");
        const OldDataMigration::Report report = run({OldDataMigration::CodeLists, OldDataMigration::States});
        QVERIFY(!report.connectionError.isEmpty());
        QVERIFY2(report.connectionError.contains(QStringLiteral("Data source name not found")),
                 qPrintable(report.connectionError));
        QVERIFY(report.message().startsWith(QStringLiteral("The old database could not be opened")));
        QCOMPARE(count(gConnMaster(), "ParameterMaster"), codes);
    }
};

QTEST_MAIN(TestMigrationSource)
#include "tst_migrationsource.moc"
