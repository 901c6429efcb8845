// The data generator: a new installation filled with consistent fictional
// data, the same data for the same seed, and a second run that replaces the
// first.

#include "DataSourceRegistry.h"
#include "Db.h"
#include "Generator.h"
#include "Global.h"
#include "Installation.h"
#include "TestHome.h"
#include "TestSql.h"
#include "modNew.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

constexpr double kScale = 0.02;

qint64 count(const QSqlDatabase &db, const QString &sql)
{
    return Db::scalar(db, sql).value_or(-1).toLongLong();
}

// A digest of every row of the generated tables.
QByteArray digest(const QSqlDatabase &main, const QSqlDatabase &master)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QList<QPair<QSqlDatabase, QString>> tables = {
        {master, "ZEV_KUL_M_ST ORDER BY ST_TRAN_ID"},     {master, "ZEV_KUL_M_DIST ORDER BY DIST_TRANS_ID"},
        {master, "ZEV_KUL_M_DEV_BLK ORDER BY 1"},         {master, "ZEV_KUL_M_CNTR ORDER BY 1"},
        {master, "ZEV_KUL_M_CNTR_DIST ORDER BY CNTR_ID"}, {master, "ZEV_KUL_M_BK ORDER BY 1"},
        {master, "ZEV_KUL_M_AD_CNTR ORDER BY 1"},         {main, "ZEV_KUL_M_BRNCH ORDER BY BRNCH_ID"},
        {main, "ZEV_KUL_T_PRFM1 ORDER BY 1"},             {main, "ZEV_KUL_T_PRFM2 ORDER BY 1"},
        {main, "ZEV_KUL_M_BK_GRP ORDER BY 1"},            {main, "ZEV_KUL_M_CT ORDER BY 1"}};
    for (const auto &[db, table] : tables) {
        QSqlQuery q(db);
        if (!q.exec("SELECT * FROM " + table))
            qWarning() << q.lastError().text();
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i)
                hash.addData(q.value(i).toString().toUtf8() + '\x1f');
    }
    return hash.result();
}

// Reads the data sources from the generated installation's own registry,
// as the program does when started with the variables the generator names
// (TestHome puts the user's back).
void useOwnRegistry(const QString &folder)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Generator::configFolder(folder)));
}

} // namespace

class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    void newInstallationFilled();
    void sameSeedSameData();
    void usesTheConfiguredBank();
};

void TestGenerator::newInstallationFilled()
{
    TestHome home;
    QString error;
    QVERIFY2(Generator::ensureInstallation(home.folder(), &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(home.folder() + "/config.INI"));
    Generator generator(home.folder(), kScale);
    QVERIFY2(generator.run(&error), qPrintable(error));
    // The data sources are registered in the installation's own registry,
    // never in the user's; the configuration names the bank. Started with
    // that registry, the program's own start-up opens the connections.
    QVERIFY(!QFileInfo::exists(DataSourceRegistry::registryFile()));
    useOwnRegistry(home.folder());
    QCOMPARE(DataSourceRegistry::databaseFile(kConnMain), Installation::mainDatabaseFile(home.folder()));
    QVERIFY(modNew::ReadConfiguration());
    QVERIFY(!gBankID.isEmpty());
    QVERIFY(modNew::OpenConnections());
    const QSqlDatabase main = gConnMain(), master = gConnMaster();

    struct Volume { QSqlDatabase db; const char *table; qint64 atScaleOne; };
    for (const Volume &v : {Volume{master, "ZEV_KUL_M_DIST", Generator::kDistricts},
                            Volume{master, "ZEV_KUL_M_DEV_BLK", Generator::kBlocks},
                            Volume{master, "ZEV_KUL_M_CNTR", Generator::kCentres},
                            Volume{master, "ZEV_KUL_M_CNTR_DIST", Generator::kCentres},
                            Volume{main, "ZEV_KUL_M_BRNCH", Generator::kOffices},
                            Volume{main, "ZEV_KUL_T_PRFM1", Generator::kProforma1},
                            Volume{main, "ZEV_KUL_T_PRFM2", Generator::kProforma2}})
        QCOMPARE(count(v.db, QString("SELECT count(*) FROM ") + v.table), qRound64(v.atScaleOne * kScale));
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_KUL_M_ST"), 1);
    // The centres' key holds every district and code of the centres.
    QVERIFY(TestSql::centreKeyIsWhole(master));
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_CNTR_KEY"), qRound64(Generator::kCentres * kScale));

    // Every office stands in a current centre of its district, in the band of
    // that centre's population, under a number unique in the register.
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_KUL_M_BRNCH b JOIN ZEV_KUL_V_CNTR c "
                           "ON c.CNTR_DIST_CD = b.BRNCH_DIST_CD AND c.CNTR_CD = b.BRNCH_CNTR_CD "
                           "AND c.End_date IS NULL AND c.CNTR_ID = b.BRNCH_CNTR_ID "
                           "JOIN ZEV_KUL_M_POP_RNG_GRP g ON g.POP_RNG_GRP_CD = b.BRNCH_POP_RNG_GRP_CD "
                           "AND c.CNTR_POP BETWEEN g.POP_RNG_GRP_POP_LW_LMT AND g.POP_RNG_GRP_POP_UP_LMT"),
             count(main, "SELECT count(*) FROM ZEV_KUL_M_BRNCH"));
    QCOMPARE(count(main, "SELECT count(*) FROM ZEV_KUL_M_BRNCH WHERE length(BRNCH_BK_CD || BRNCH_BRNCH_NO) <> "
                         "CASE BRNCH_TYPE WHEN '00' THEN 7 ELSE 9 END"),
             0);
    QCOMPARE(count(main, "SELECT count(*) FROM ZEV_KUL_M_BRNCH n WHERE BRNCH_TYPE = '01' AND NOT EXISTS "
                         "(SELECT 1 FROM ZEV_KUL_M_BRNCH b WHERE b.BRNCH_TYPE = '00' "
                         "AND n.BRNCH_BASE_BRNCH_UCN = b.BRNCH_BK_CD || b.BRNCH_BRNCH_NO "
                         "AND n.BRNCH_BRNCH_NO LIKE b.BRNCH_BRNCH_NO || '__')"),
             0);
    QVERIFY(count(main, "SELECT count(*) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_TYPE = '01'") > 0);
    // Codes are those of the code lists and masters.
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_KUL_M_BRNCH b WHERE NOT EXISTS (SELECT 1 FROM ParameterMaster p "
                           "WHERE p.CodeType = '51' AND p.Code = b.BRNCH_BUS_STAT)"),
             0);
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_KUL_M_DEV_BLK b WHERE NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_DIST d "
                           "WHERE d.DIST_CD = b.DEV_BLK_DIST_CD) OR length(DEV_BLK_CD) <> 5"),
             0);
    // The installation's bank is a bank whose code has its group's width.
    QCOMPARE(count(master, "SELECT count(*) FROM ZEV_KUL_M_BK k JOIN ZEV_KUL_M_BK_GRP g ON g.BK_GRP_CD = k.BK_GRP_CD "
                           "WHERE length(k.BK_CD) <> g.maxval"),
             0);
    QCOMPARE(Db::scalar(master, "SELECT BK_NAME FROM ZEV_KUL_M_BK WHERE BK_CD = ?", {gBankID}).value_or(QVariant()).toString(),
             gBankName);
    // Returns report the register's offices; UCN Part II is district, centre and band.
    QCOMPARE(count(main, "SELECT count(*) FROM ZEV_KUL_T_PRFM2 WHERE length(PRFM2_UCN_II) <> 7"), 0);
    QCOMPARE(count(main, "SELECT count(*) FROM ZEV_KUL_T_PRFM1 p WHERE NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_BRNCH b "
                         "WHERE b.BRNCH_BRNCH_NO = p.PRFM1_BRNCH_NO AND b.BRNCH_TYPE = p.PRFM1_BRNCH_TYPE)"),
             0);
    QVERIFY(count(main, "SELECT count(*) FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_DT_OF_BRNCH_CLS IS NOT NULL") > 0);
    // Every e-mail address passes the windows' own check.
    for (const char *sql : {"SELECT DISTINCT BRNCH_EMAIL_ID FROM ZEV_KUL_M_BRNCH",
                            "SELECT DISTINCT PRFM1_EMAIL_ID FROM ZEV_KUL_T_PRFM1"}) {
        QSqlQuery addresses(main);
        QVERIFY(addresses.exec(sql));
        int checked = 0;
        while (addresses.next()) {
            QString message;
            QVERIFY2(Global::ValidateEmail(addresses.value(0).toString(), message),
                     qPrintable(addresses.value(0).toString() + ": " + message));
            ++checked;
        }
        QVERIFY(checked > 0);
    }
    // Numbering goes on after the generated rows.
    QCOMPARE(Db::nextVal(master, "ZEV_KUL_S_CNTR").value_or(-1),
             count(master, "SELECT max(CNTR_TRAN_ID) FROM ZEV_KUL_M_CNTR") + 1);
    QCOMPARE(Db::nextVal(main, "ZEV_KUL_S_CT").value_or(-1), count(main, "SELECT max(CT_TRAN_ID) FROM ZEV_KUL_M_CT") + 1);
    // The seed rows stay.
    QCOMPARE(count(main, "SELECT count(*) FROM APPL_USER WHERE User_id = 'ADMIN'"), 1);
}

void TestGenerator::sameSeedSameData()
{
    QByteArray first, again, other;
    QString error;
    for (quint64 seed : {Generator::kDefaultSeed, Generator::kDefaultSeed, Generator::kDefaultSeed + 1}) {
        TestHome home;
        QVERIFY(home.install());
        modNew::CloseConnections();
        Generator generator(home.folder(), kScale, seed);
        QVERIFY2(generator.run(&error), qPrintable(error));
        QVERIFY(modNew::OpenConnections());
        (first.isEmpty() ? first : again.isEmpty() ? again : other) = digest(gConnMain(), gConnMaster());
    }
    QCOMPARE(again, first);
    QVERIFY(other != first);

    // A second run on the same installation replaces the first.
    TestHome home;
    QVERIFY(home.install());
    modNew::CloseConnections();
    for (int run = 0; run < 2; ++run) {
        Generator generator(home.folder(), kScale);
        QVERIFY2(generator.run(&error), qPrintable(error));
    }
    QVERIFY(modNew::OpenConnections());
    QCOMPARE(digest(gConnMain(), gConnMaster()), first);
}

void TestGenerator::usesTheConfiguredBank()
{
    TestHome home;
    home.writeConfig("12345", "A CO-OPERATIVE BANK", "1");
    QString error;
    QVERIFY2(Generator::ensureInstallation(home.folder(), &error), qPrintable(error));
    Generator generator(home.folder(), 0.01);
    QVERIFY2(generator.run(&error), qPrintable(error));
    useOwnRegistry(home.folder());
    QVERIFY(modNew::OpenConnections());
    // Five-character bank code: two-digit branch numbers, at most 99 branches.
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD <> '12345'"), 0);
    QCOMPARE(count(gConnMain(), "SELECT max(length(BRNCH_BRNCH_NO)) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_TYPE = '00'"), 2);
    QVERIFY(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_TYPE = '00'") <= 99);
    QCOMPARE(Db::scalar(gConnMaster(), "SELECT BK_NAME FROM ZEV_KUL_M_BK WHERE BK_CD = '12345'").value_or(QVariant()).toString(),
             QString("A CO-OPERATIVE BANK"));
}

QTEST_MAIN(TestGenerator)
#include "tst_generator.moc"
