// The migration's steps on small old databases: what each phase stores,
// repeated keys, the centres' blocks from QEB, and that a refused row, a
// missing table or a missing data source leaves every table as it was.

#include "MigrationFixture.h"
#include "OdbcRows.h"
#include "TestSql.h"

#include <QtTest>

using namespace MigrationFixture;
using M = OldDataMigration;

namespace {

const QString kStamp = QStringLiteral("2003-07-09 14:25:00");

QVariantMap state(const QString &code, const QVariant &name, const QVariant &creator = QStringLiteral("OLDUSR"))
{
    return {{"ST_CD", code}, {"ST_NAME", name}, {"ST_REG_CD", 3}, {"ST_VUSK_RO_CD", "12"},
            {"ST_NOTI_NO", "N1"}, {"ST_NOTI_DT", QVariant()}, {"st_USR_CD", creator}, {"st_USR_DT", kStamp}};
}

QVariantMap centre(const QString &district, const QString &code, const QString &name, int population = 1200)
{
    return {{"CNTR_DIST_CD", district}, {"CNTR_CD", code}, {"CNTR_NAME", name}, {"CNTR_POP", population},
            {"CNTR_CNS_GRP_CD", 1}, {"CNTR_NOTI_DT", QVariant()}, {"CNTR_USR_CD", "OLDUSR"}, {"CNTR_USR_DT", kStamp}};
}

QVariantMap bankGroup(const QString &code, const QVariant &coop, const QString &name = QStringLiteral("GROUP"))
{
    return {{"BK_GRP_CD", code}, {"BK_GRP_NAME", name}, {"BK_IND_COOP", coop}, {"BK_GRP_USR_CD", "OLDUSR"},
            {"BK_GRP_USR_DT", kStamp}};
}

} // namespace

class TestMigration : public MigrationTestCase
{
    Q_OBJECT


private slots:

    void codeListsReplaceEveryCodeList()
    {
        // Code, code type and text by position; "07" and "7" are one type.
        const QList<QStringList> old = {{"1", "07", "FIRST"},  {"2", "7", "SECOND"}, {"1", "7", "FIRST AGAIN"},
                                        {"3", "5", "THIRD"}, {"3", "5", "THIRD AGAIN"}, {"4", "5", ""}};
        for (const QStringList &r : old)
            m_old.insert("ZEV_KUL_M_LKUP_TYP", {{"LKUP_CD", r[0]}, {"LKUP_TYP", r[1]}, {"LKUP_DESC", r[2]}});
        QStringList shown;
        const M::Report report = run({M::CodeLists}, &shown);
        QVERIFY2(report.ok(), qPrintable(report.message()));
        QCOMPARE(shown.last(), QStringLiteral("Adding : 6"));
        // The line is shown at a readable pace, not for every row.
        QVERIFY(shown.size() < 6);

        const auto stored = rows(gConnMaster(), "ParameterMaster", "CodeType, Code");
        // Every code list of the installation is gone; a code that comes again,
        // next to its first row or not, is one row with the later text; a new
        // code without a text is not stored.
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0]["CodeType"].toString(), QStringLiteral("5"));
        QCOMPARE(stored[0]["Description"].toString(), QStringLiteral("THIRD AGAIN"));
        QCOMPARE(stored[1]["Description"].toString(), QStringLiteral("FIRST AGAIN"));
        QCOMPARE(stored[2]["Code"].toString(), QStringLiteral("2"));
        QCOMPARE(stored[2]["CodeType"].toString(), QStringLiteral("7"));
        QCOMPARE(stored[0]["CreatedId"].toString(), gUserID);
        QCOMPARE(stored[0]["CreatedDateTime"].toString(), today());
        QSet<int> ids;
        for (const auto &r : stored)
            ids.insert(r["CodeID"].toInt());
        QCOMPARE(ids, (QSet<int>{1, 2, 3}));
        // The closing line counts the rows that stand, not the saves.
        QCOMPARE(report.done.first().written, 3);
    }

    void adCentresAndBankGroups()
    {
        m_old.insert("ZEV_KUL_M_AD_CNTR", {{"AD_CNTR_CD", "7"}, {"AD_CNTR_USR_CD", "OLDUSR"}, {"AD_CNTR_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_AD_CNTR", {{"AD_CNTR_CD", "8"}, {"AD_CNTR_NAME", "FIRST"}, {"AD_CNTR_USR_CD", "A1"},
                                           {"AD_CNTR_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_AD_CNTR", {{"AD_CNTR_CD", "8"}, {"AD_CNTR_NAME", "LATER"}, {"AD_CNTR_USR_CD", "A2"},
                                           {"AD_CNTR_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("1", "N"));
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("2", "Y"));
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("3", QVariant()));
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("4", "n"));
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("5", " N "));
        const M::Report report = run({M::AdCentres, M::BankGroups});
        QVERIFY2(report.ok(), qPrintable(report.message()));

        const auto ad = rows(gConnMaster(), "ZEV_KUL_M_AD_CNTR", "AD_CNTR_CD");
        QCOMPARE(ad.size(), 2);
        QCOMPARE(ad[0]["AD_CNTR_NAME"].toString(), QString());
        QVERIFY(!ad[0]["AD_CNTR_NAME"].isNull());
        QCOMPARE(ad[0]["AD_CNTR_ECD_JUR"].toString(), QString());
        QCOMPARE(ad[1]["AD_CNTR_NAME"].toString(), QStringLiteral("LATER"));
        QCOMPARE(ad[1]["CreatedId"].toString(), QStringLiteral("A1"));
        QCOMPARE(ad[1]["UpdatedId"].toString(), gUserID);
        QCOMPARE(ad[1]["CreatedDateTime"].toString(), today());

        const auto groups = rows(gConnMain(), "ZEV_KUL_M_BK_GRP", "BK_GRP_CD");
        QCOMPARE(groups.size(), 5);
        QStringList types;
        for (const auto &g : groups)
            types << g["BK_GRP_TYPE"].toString();
        QCOMPARE(types, (QStringList{"A", "B", "B", "B", "A"}));
        QCOMPARE(groups[0]["ActiveYNflag"].toString(), QStringLiteral("Y"));
        QVERIFY(groups[0]["EFFECTIVE_DATE"].isNull());
        QVERIFY(groups[0]["UpdatedDateTime"].isNull());
        QCOMPARE(groups[0]["CreatedId"].toString(), QStringLiteral("OLDUSR"));
        QCOMPARE(groups[0]["CreatedDateTime"].toString(), QStringLiteral("2003-07-09"));
        QCOMPARE(groups[0]["UpdatedId"].toString(), gUserID);
    }

    void centresWithTheirDistricts()
    {
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "001", "RAMPUR"));
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "002", "SITAPUR"));
        m_old.insert("ZEV_KUL_M_CNTR", centre("002", "001", "RAMPUR"));
        // The first centre again, renamed: a new version, one link.
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "001", "RAMPUR KALAN"));
        const M::Report report = run({M::Centres});
        QVERIFY2(report.ok(), qPrintable(report.message()));

        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR"), 4);
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR", "END_DATE IS NULL"), 3);
        const auto versions = rows(gConnMaster(), "ZEV_KUL_M_CNTR", "CNTR_TRAN_ID", "CNTR_CD = '001' AND CNTR_ID = "
                                   "(SELECT CNTR_ID FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_DIST_CD = '001' LIMIT 1)");
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0]["END_DATE"].toString(), QStringLiteral("1959-12-31"));
        QCOMPARE(versions[1]["CNTR_NAME"].toString(), QStringLiteral("RAMPUR KALAN"));
        for (const auto &v : rows(gConnMaster(), "ZEV_KUL_M_CNTR", "CNTR_TRAN_ID")) {
            QCOMPARE(v["START_DATE"].toString(), QStringLiteral("1960-01-01"));
            QVERIFY(v["CNTR_NOTI_DT"].isNull());
            QCOMPARE(v["CNTR_DEV_BLK_CD"].toString(), QString());
            QCOMPARE(v["CreatedId"].toString(), QStringLiteral("OLDUSR"));
            QCOMPARE(v["UpdatedId"].toString(), QStringLiteral("OLDUSR"));
        }
        // Every centre has exactly one open link, to the district of its row.
        const auto open = rows(gConnMaster(), "ZEV_KUL_M_CNTR_DIST", "CNTR_ID, CNTR_DIST_CD", "End_date IS NULL");
        QCOMPARE(open.size(), 3);
        for (const auto &l : open)
            QCOMPARE(l["EFFECTIVE_DATE"].toString(), QStringLiteral("1960-01-01"));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_V_CNTR", "End_date IS NULL AND CNTR_DIST_CD = '002'"), 1);
    }

    // The centre phase replaces the centres of an earlier run as one load:
    // ids and version numbers follow on as the record's own numbering would
    // give them, a key that comes again (next to its first row or after
    // others) finds the centre written before, and the centres' key and its
    // triggers stand complete afterwards. A refused row leaves all of it as
    // it was.
    void centresReplacedAsOneLoad()
    {
        m_old.insert("ZEV_KUL_M_CNTR", centre("009", "001", "EARLIER"));
        QVERIFY(run({M::Centres}).ok());
        QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 40 WHERE SEQ_NAME = 'ZEV_KUL_S_CNTR'"));
        const QStringList triggers = TestSql::rows(gConnMaster(), "SELECT name, sql FROM sqlite_master WHERE type = "
                                                                  "'trigger' ORDER BY name");
        QCOMPARE(triggers.size(), 13);

        m_old.reset();
        const char *const keys[][2] = {{"001", "001"}, {"001", "002"}, {"001", "002"}, {"002", "001"},
                                       {"003", "005"}, {"001", "001"}, {"002", "001"}, {"001", "001"}};
        for (const auto &k : keys)
            m_old.insert("ZEV_KUL_M_CNTR", centre(k[0], k[1], QStringLiteral("PLACE %1/%2").arg(k[0], k[1])));
        const M::Report report = run({M::Centres});
        QVERIFY2(report.ok(), qPrintable(report.message()));

        // Four centres, numbered from 1 in the order they first came, with a
        // version for every row, numbered on from the sequence.
        QCOMPARE(TestSql::rows(gConnMaster(), "SELECT CNTR_ID, count(*), min(CNTR_TRAN_ID), max(CNTR_TRAN_ID) "
                                              "FROM ZEV_KUL_M_CNTR GROUP BY CNTR_ID"),
                 (QStringList{"1|3|41|48", "2|2|42|43", "3|2|44|47", "4|1|45|45"}));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR", "END_DATE IS NULL"), 4);
        QCOMPARE(Db::scalar(gConnMaster(), "SELECT LAST_VALUE FROM ZEV_SEQUENCE WHERE SEQ_NAME = 'ZEV_KUL_S_CNTR'")
                     .value_or(-1)
                     .toInt(),
                 48);
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR_DIST", "End_date IS NULL"), 4);
        QVERIFY(TestSql::centreKeyIsWhole());
        QCOMPARE(TestSql::centreKey(), (QStringList{"001|001|1", "001|002|2", "002|001|3", "003|005|4"}));
        QCOMPARE(TestSql::rows(gConnMaster(), "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
                 triggers);
        // The triggers keep the key again.
        QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (4, '004')"));
        QVERIFY(TestSql::centreKeyIsWhole());

        // A refused row leaves the tables, the key, its triggers and the
        // sequence as they were.
        const auto image = [] {
            return QStringList{TestSql::tableImage("ZEV_KUL_M_CNTR", "CNTR_TRAN_ID", {}, {}, gConnMaster()),
                               TestSql::tableImage("ZEV_KUL_M_CNTR_DIST", "rowid", {}, {}, gConnMaster()),
                               TestSql::centreKey().join(' '),
                               TestSql::tableImage("ZEV_SEQUENCE", "SEQ_NAME", {}, {}, gConnMaster())}
                   + TestSql::rows(gConnMaster(), "SELECT name, sql FROM sqlite_master ORDER BY name");
        };
        const QStringList before = image();
        m_old.reset();
        m_old.insert("ZEV_KUL_M_CNTR", centre("005", "001", "NEW"));
        m_old.insert("ZEV_KUL_M_CNTR", centre("005", "001", "AGAIN"));
        m_old.insert("ZEV_KUL_M_CNTR", with(centre("005", "002", "REFUSED"), {{"CNTR_POP", "many"}}));
        const M::Report refused = run({M::Centres});
        QVERIFY(refused.failure);
        QCOMPARE(refused.failure->row, 3);
        QCOMPARE(image(), before);
    }

    void geographyMasters()
    {
        m_old.insert("ZEV_KUL_M_ST", state("09", "UTTAR PRADESH", QVariant()));
        m_old.insert("ZEV_KUL_M_DIST", {{"DIST_CD", "001"}, {"DIST_NAME", "AGRA"}, {"DIST_ST_CD", "09"},
                                        {"dist_lead_bk_ucn", "0471234"}, {"DIST_SBI_CIR_CD", "4"},
                                        {"DIST_BKWRD_DIST_TYP", "1"}, {"DIST_USR_CD", "OLDUSR"}, {"DIST_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_DEV_BLK", {{"DEV_BLK_CD", "00101"}, {"DEV_BLK_DIST_CD", "001"}, {"DEV_BLK_USR_DT", kStamp}});
        // A block whose district is padded; the first block again in another
        // district (a new version), then the second again as it was (nothing).
        m_old.insert("ZEV_KUL_M_DEV_BLK", {{"DEV_BLK_CD", "00102"}, {"DEV_BLK_DIST_CD", " 001 "}, {"DEV_BLK_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_DEV_BLK", {{"DEV_BLK_CD", "00101"}, {"DEV_BLK_DIST_CD", "002"}, {"DEV_BLK_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_DEV_BLK", {{"DEV_BLK_CD", "00102"}, {"DEV_BLK_DIST_CD", "001"}, {"DEV_BLK_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_REG", {{"REG_CD", 4}, {"REG_NAME", "WESTERN"}, {"REG_NOTI_DT", "1999-08-15 00:00:00"},
                                       {"REG_EFCT_DT", "2001-01-01 00:00:00"}, {"REG_USR_DT", kStamp}});
        const M::Report report = run({M::DevelopmentBlocks, M::Districts, M::Regions, M::States});
        QVERIFY2(report.ok(), qPrintable(report.message()));
        QCOMPARE(report.done.size(), 4);

        const auto st = rows(gConnMaster(), "ZEV_KUL_M_ST", "ST_TRAN_ID");
        QCOMPARE(st.size(), 1);
        QCOMPARE(st[0]["CreatedId"].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(st[0]["UpdatedId"].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(st[0]["START_DATE"].toString(), QStringLiteral("1960-01-01"));
        QVERIFY(st[0]["ST_NOTI_DT"].isNull());
        QCOMPARE(st[0]["ST_REG_CD"].toInt(), 3);

        const auto dist = rows(gConnMaster(), "ZEV_KUL_M_DIST", "DIST_TRANS_ID");
        QCOMPARE(dist[0]["DIST_LEAD_BK_BR_CD"].toString(), QStringLiteral("0471234"));
        QCOMPARE(dist[0]["DIST_TYPE"].toString(), QStringLiteral("1"));
        QCOMPARE(dist[0]["START_DATE"].toString(), QStringLiteral("1960-01-01"));
        QVERIFY(dist[0]["DIST_NOTI_DT"].isNull());

        const auto blk = rows(gConnMaster(), "ZEV_KUL_M_DEV_BLK", "DEV_BLK_TRAN_ID");
        QCOMPARE(blk.size(), 3);
        QCOMPARE(blk[0]["DEV_BLK_CD"].toString() + blk[0]["DEV_BLK_DIST_CD"].toString(), QStringLiteral("00101001"));
        QCOMPARE(blk[0]["END_DATE"].toString(), QStringLiteral("1959-12-31"));
        QCOMPARE(blk[1]["DEV_BLK_CD"].toString() + blk[1]["DEV_BLK_DIST_CD"].toString(), QStringLiteral("00102001"));
        QVERIFY(blk[1]["END_DATE"].isNull());
        QCOMPARE(blk[2]["DEV_BLK_CD"].toString() + blk[2]["DEV_BLK_DIST_CD"].toString(), QStringLiteral("00101002"));
        QVERIFY(blk[2]["END_DATE"].isNull());
        QCOMPARE(blk[0]["START_DATE"].toString(), QStringLiteral("1960-01-01"));
        QCOMPARE(blk[0]["CreatedDateTime"].toString(), QStringLiteral("2003-07-09"));
        QCOMPARE(blk[0]["CreatedId"].toString(), QString());

        const auto reg = rows(gConnMain(), "ZEV_KUL_M_REG", "REG_CD");
        QCOMPARE(reg[0]["REG_NOTI_DT"].toString(), QStringLiteral("1999-08-15"));
        QCOMPARE(reg[0]["REG_EFCT_DT"].toString(), QStringLiteral("1999-08-15"));
        QCOMPARE(reg[0]["CreatedDateTime"].toString(), QStringLiteral("2003-07-09"));
    }

    // A refused row in the middle of a phase undoes the phase: its table is
    // exactly as before, the phases before it stand, the later ones never run.
    void refusedRowUndoesThePhase_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("a value the rule refuses") << QStringLiteral("rule");
        QTest::newRow("a row the database refuses") << QStringLiteral("database");
    }
    void refusedRowUndoesThePhase()
    {
        QFETCH(QString, why);
        // A first import fills the tables the second one must leave alone.
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("1", "N", "FIRST GROUPS"));
        m_old.insert("ZEV_KUL_M_ST", state("01", "FIRST STATE"));
        QVERIFY(run({M::BankGroups, M::States}).ok());
        const auto groupsBefore = rows(gConnMain(), "ZEV_KUL_M_BK_GRP", "BK_GRP_CD");
        const auto statesBefore = rows(gConnMaster(), "ZEV_KUL_M_ST", "ST_TRAN_ID");

        m_old.reset();
        m_old.insert("ZEV_KUL_M_AD_CNTR", {{"AD_CNTR_CD", "5"}, {"AD_CNTR_USR_DT", kStamp}});
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("1", "N", "NEW"));
        if (why == QLatin1String("rule")) {
            m_old.insert("ZEV_KUL_M_BK_GRP", {{"BK_GRP_CD", "2"}, {"BK_GRP_USR_DT", "not a date"}});
        } else {
            m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("99", "N"));
            QSqlQuery(gConnMain()).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ZEV_KUL_M_BK_GRP "
                                                       "WHEN NEW.BK_GRP_CD = '99' BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
        }
        m_old.insert("ZEV_KUL_M_BK_GRP", bankGroup("3", "Y"));
        m_old.insert("ZEV_KUL_M_ST", state("02", "SECOND STATE"));
        Prompt::takeShown();
        const M::Report report = run({M::AdCentres, M::BankGroups, M::States});

        QVERIFY(!report.ok());
        QVERIFY(report.failure);
        QCOMPARE(report.failure->row, 2);
        QCOMPARE(report.done.size(), 1); // the AD centres stand
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_AD_CNTR"), 1);
        QCOMPARE(rows(gConnMain(), "ZEV_KUL_M_BK_GRP", "BK_GRP_CD"), groupsBefore);
        QCOMPARE(rows(gConnMaster(), "ZEV_KUL_M_ST", "ST_TRAN_ID"), statesBefore);
        const QString message = report.message();
        QVERIFY2(message.contains(QStringLiteral("Group Master")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Old row 2 of ZEV_KUL_M_BK_GRP")), qPrintable(message));
        QVERIFY2(message.contains(why == QLatin1String("rule") ? QStringLiteral("BK_GRP_USR_DT cannot be read")
                                                               : QStringLiteral("refused here")),
                 qPrintable(message));
        // The main connection is usable again at once.
        QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
        QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM ZEV_KUL_M_REG")));
    }

    // Each old value is read by the type its column describes: a text as the
    // old database holds it, a number of a number column as that number. A
    // code goes without the blanks around it, and a number becomes its
    // digits; a value the rule reads is stored as read; one it cannot read,
    // one wider than the column it goes into, or an empty key stops the step
    // with one reason in the closing report and no message meanwhile, and
    // the step's table stays exactly as it was.
    void oldValuesReadByTheirColumns_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("column");   // the old column
        QTest::addColumn<QString>("type");     // its declared type; empty: as the old schema has it
        QTest::addColumn<QVariant>("value");   // its value in the one old row
        QTest::addColumn<QString>("stored");   // the target column read back
        QTest::addColumn<QString>("expected"); // what it holds, or what the refusal says
        QTest::addColumn<bool>("refused");

        const int states = M::States;
        const int groups = M::BankGroups;
        const int centres = M::Centres;
        const int offices = M::Branches;
        const QString longName(300, QLatin1Char('A'));
        // Texts as they stand, codes without their blanks.
        QTest::newRow("name at its width") << states << "ST_NAME" << "" << QVariant(QString(100, QLatin1Char('N')))
                                           << "ST_NAME" << QString(100, QLatin1Char('N')) << false;
        QTest::newRow("padded state code") << states << "ST_CD" << "" << QVariant("01 ") << "ST_CD" << "01" << false;
        QTest::newRow("padded bank group") << groups << "BK_GRP_CD" << "" << QVariant(" 7 ") << "BK_GRP_CD" << "7" << false;
        QTest::newRow("padded office code") << offices << "BRNCH_STAT_IND" << "" << QVariant(" 1 ")
                                            << "BRNCH_WRK_STAT_IND" << "1" << false;
        QTest::newRow("name keeps its blanks") << states << "ST_NAME" << "" << QVariant(" UP ") << "ST_NAME" << " UP "
                                               << false;
        // Numbers of number columns.
        QTest::newRow("REAL 1.0 as a code") << groups << "BK_GRP_CD" << "REAL" << QVariant(1.0) << "BK_GRP_CD" << "1"
                                            << false;
        QTest::newRow("DOUBLE 12.0 as a code") << states << "ST_VUSK_RO_CD" << "DOUBLE" << QVariant(12.0)
                                               << "ST_VUSK_RO_CD" << "12" << false;
        QTest::newRow("INTEGER 9 as a code") << states << "ST_CD" << "INTEGER" << QVariant(9) << "ST_CD" << "9" << false;
        QTest::newRow("NUMERIC 42 as a code") << offices << "BRNCH_CNTR_CD" << "NUMERIC" << QVariant(42)
                                              << "BRNCH_CNTR_CD" << "42" << false;
        QTest::newRow("REAL 1.5 as a code") << groups << "BK_GRP_CD" << "REAL" << QVariant(1.5) << "BK_GRP_CD"
                                            << "BK_GRP_CD cannot be read as a whole number: '1.5'" << true;
        // A whole number to its last digit, or refused where the driver
        // gives it rounded (to 15 digits: "1.0e+20").
        QTest::newRow("REAL 1e20 as a code") << groups << "BK_GRP_CD" << "REAL" << QVariant(1e20) << "BK_GRP_CD"
                                             << "BK_GRP_CD cannot be read to its last digit: '1.0e+20', a number the "
                                                "old database gives only rounded" << true;
        QTest::newRow("DOUBLE of 16 digits as a text")
            << states << "ST_NOTI_NO" << "DOUBLE" << QVariant(1234567890123456.0) << "ST_NOTI_NO"
            << "ST_NOTI_NO cannot be read to its last digit: '1.23456789012346e+15'" << true;
        QTest::newRow("DOUBLE of 15 digits as a text") << states << "ST_NOTI_NO" << "DOUBLE"
                                                       << QVariant(999999999999999.0) << "ST_NOTI_NO"
                                                       << "999999999999999" << false;
        QTest::newRow("INTEGER of 19 digits as a text") << states << "ST_NOTI_NO" << "INTEGER"
                                                        << QVariant(qlonglong(9223372036854775807LL)) << "ST_NOTI_NO"
                                                        << "9223372036854775807" << false;
        QTest::newRow("a text in a REAL column") << groups << "BK_GRP_CD" << "REAL" << QVariant("A1") << "BK_GRP_CD"
                                                 << "A1" << false;
        QTest::newRow("REAL 2.5 as a text") << states << "ST_NOTI_NO" << "REAL" << QVariant(2.5) << "ST_NOTI_NO"
                                            << "2.5" << false;
        QTest::newRow("REAL 4.0 as a text") << states << "ST_NOTI_NO" << "REAL" << QVariant(4.0) << "ST_NOTI_NO"
                                            << "4" << false;
        QTest::newRow("whole number") << centres << "CNTR_POP" << "" << QVariant(3115431) << "CNTR_POP" << "3115431"
                                      << false;
        QTest::newRow("DOUBLE whole number") << centres << "CNTR_POP" << "DOUBLE" << QVariant(1200.0) << "CNTR_POP"
                                             << "1200" << false;
        QTest::newRow("number in blanks") << centres << "CNTR_POP" << "" << QVariant(" 42 ") << "CNTR_POP" << "42"
                                          << false;
        // A population goes to the nearest whole number, a half to the even
        // one; a code takes whole numbers only.
        QTest::newRow("REAL half to the even below") << centres << "CNTR_POP" << "REAL" << QVariant(1200.5)
                                                     << "CNTR_POP" << "1200" << false;
        QTest::newRow("DOUBLE half to the even above") << centres << "CNTR_POP" << "DOUBLE" << QVariant(1201.5)
                                                       << "CNTR_POP" << "1202" << false;
        QTest::newRow("negative half") << centres << "CNTR_POP" << "DOUBLE" << QVariant(-2.5) << "CNTR_POP" << "-2"
                                       << false;
        QTest::newRow("text just above a half") << centres << "CNTR_POP" << "TEXT"
                                                << QVariant("1200.50000000000000001") << "CNTR_POP" << "1201" << false;
        QTest::newRow("text fraction below a half") << centres << "CNTR_POP" << "TEXT" << QVariant(" 1200.49 ")
                                                    << "CNTR_POP" << "1200" << false;
        QTest::newRow("largest 32-bit number") << centres << "CNTR_POP" << "DOUBLE" << QVariant(2147483647.4)
                                               << "CNTR_POP" << "2147483647" << false;
        QTest::newRow("rounded beyond 32 bits")
            << centres << "CNTR_POP" << "DOUBLE" << QVariant(2147483647.5) << "CNTR_POP"
            << "CNTR_POP cannot be read as a whole number: '2147483647.5', beyond the range of a 32-bit number" << true;
        QTest::newRow("INTEGER beyond 32 bits")
            << centres << "CNTR_POP" << "" << QVariant(qlonglong(3000000000LL)) << "CNTR_POP"
            << "CNTR_POP cannot be read as a whole number: '3000000000', beyond the range of a 32-bit number" << true;
        QTest::newRow("REAL fraction as a code number")
            << centres << "CNTR_CNS_GRP_CD" << "REAL" << QVariant(1.5) << "CNTR_CNS_GRP_CD"
            << "CNTR_CNS_GRP_CD cannot be read as a whole number: '1.5'" << true;
        QTest::newRow("text fraction as a code number")
            << states << "ST_REG_CD" << "TEXT" << QVariant("3.5") << "ST_REG_CD"
            << "ST_REG_CD cannot be read as a whole number: '3.5'" << true;
        QTest::newRow("grouped digits") << centres << "CNTR_POP" << "" << QVariant("3,115,431") << "CNTR_POP"
                                        << "CNTR_POP cannot be read as a whole number: '3,115,431'" << true;
        // Dates, day first with one or two digits, or year first.
        QTest::newRow("day-first date") << states << "ST_NOTI_DT" << "" << QVariant("14/06/1985") << "ST_NOTI_DT"
                                        << "1985-06-14" << false;
        QTest::newRow("one-digit month") << states << "ST_NOTI_DT" << "" << QVariant("14/6/1985") << "ST_NOTI_DT"
                                         << "1985-06-14" << false;
        QTest::newRow("one-digit day and month") << states << "ST_NOTI_DT" << "" << QVariant("1/6/1985 10:20:30")
                                                 << "ST_NOTI_DT" << "1985-06-01" << false;
        QTest::newRow("date and time") << states << "ST_NOTI_DT" << "" << QVariant("2001-03-01 14:15:00")
                                       << "ST_NOTI_DT" << "2001-03-01" << false;
        QTest::newRow("day of a day-first time") << groups << "BK_GRP_USR_DT" << "" << QVariant("14/06/1985 10:20:30")
                                                 << "CreatedDateTime" << "1985-06-14" << false;
        QTest::newRow("no such day") << states << "ST_NOTI_DT" << "" << QVariant("2001-02-30") << "ST_NOTI_DT"
                                     << "ST_NOTI_DT cannot be read as a date: '2001-02-30', a day no calendar has" << true;
        QTest::newRow("31 February, day first") << states << "ST_NOTI_DT" << "" << QVariant("31/2/2001") << "ST_NOTI_DT"
                                                << "ST_NOTI_DT cannot be read as a date: '31/2/2001', a day no calendar has"
                                                << true;
        QTest::newRow("month 13 in a required date") << int(M::Banks) << "BK_DT_OF_OPEN" << "" << QVariant("31/13/2001")
                                                     << "BK_DT_OF_OPEN"
                                                     << "BK_DT_OF_OPEN cannot be read as a date: '31/13/2001'" << true;
        QTest::newRow("bad date where NULL gives 1 January 1960")
            << offices << "BRNCH_USR_DT" << "" << QVariant("31/13/2001") << "CreatedDateTime"
            << "BRNCH_USR_DT cannot be read as a date: '31/13/2001'" << true;
        // A time of day is read whole: one that is no time refuses the date.
        QTest::newRow("ISO time") << states << "ST_NOTI_DT" << "" << QVariant("2002-02-15T23:59:59") << "ST_NOTI_DT"
                                  << "2002-02-15" << false;
        QTest::newRow("time with a fraction") << states << "ST_NOTI_DT" << "" << QVariant("2002-02-15 00:00:00.000")
                                              << "ST_NOTI_DT" << "2002-02-15" << false;
        QTest::newRow("time of a 12-hour clock") << groups << "BK_GRP_USR_DT" << "" << QVariant("14/06/1985 1:05:00 PM")
                                                 << "CreatedDateTime" << "1985-06-14" << false;
        QTest::newRow("hour 99") << states << "ST_NOTI_DT" << "" << QVariant("14/6/1985 99:99") << "ST_NOTI_DT"
                                 << "ST_NOTI_DT cannot be read as a date: '14/6/1985 99:99', whose time of day is no time"
                                 << true;
        QTest::newRow("no time after the day") << groups << "BK_GRP_USR_DT" << "" << QVariant("1985-06-14 x:")
                                               << "CreatedDateTime"
                                               << "BK_GRP_USR_DT cannot be read as a date: '1985-06-14 x:', whose time "
                                                  "of day is no time"
                                               << true;
        QTest::newRow("hour 25 after a T") << states << "ST_NOTI_DT" << "" << QVariant("2002-02-15T25:61:99")
                                           << "ST_NOTI_DT"
                                           << "ST_NOTI_DT cannot be read as a date: '2002-02-15T25:61:99', whose time "
                                              "of day is no time"
                                           << true;
        QTest::newRow("13 PM") << offices << "BRNCH_USR_DT" << "" << QVariant("14/06/1985 13:00 PM")
                               << "CreatedDateTime" << "whose time of day is no time" << true;
        QTest::newRow("two-digit year") << states << "ST_NOTI_DT" << "" << QVariant("14/6/85") << "ST_NOTI_DT"
                                        << "ST_NOTI_DT cannot be read as a date: '14/6/85'" << true;
        QTest::newRow("NULL where a value is needed") << states << "ST_NAME" << "" << QVariant() << "ST_NAME"
                                                      << "ST_NAME cannot be read as a text: it holds no value" << true;
        // Wider than the column it goes into, the blanks around a code aside.
        QTest::newRow("state code of 10") << states << "ST_CD" << "" << QVariant("0123456789") << "ST_CD"
                                          << "ST_CD is 10 characters long" << true;
        QTest::newRow("padded state code of 3") << states << "ST_CD" << "" << QVariant(" 001 ") << "ST_CD"
                                                << "ST_CD is 3 characters long" << true;
        QTest::newRow("state name of 300") << states << "ST_NAME" << "" << QVariant(longName) << "ST_NAME"
                                           << "ST_NAME is 300 characters long" << true;
        QTest::newRow("branch number of 7") << offices << "BRNCH_BRNCH_NO" << "" << QVariant("0000001")
                                            << "BRNCH_BRNCH_NO" << "BRNCH_BRNCH_NO is 7 characters long" << true;
        // An empty key is said once, in the report.
        QTest::newRow("empty bank code of an office") << offices << "BRNCH_BK_CD" << "" << QVariant("") << "BRNCH_BK_CD"
                                                      << "(BRNCH_BK_CD '', BRNCH_BRNCH_NO 0001) was refused:\n"
                                                         "BRNCH_BK_CD is empty, and a row is copied by its key."
                                                      << true;
        QTest::newRow("blank branch number") << offices << "BRNCH_BRNCH_NO" << "" << QVariant("   ") << "BRNCH_BRNCH_NO"
                                             << "BRNCH_BRNCH_NO is empty, and a row is copied by its key." << true;
        QTest::newRow("empty state code") << states << "ST_CD" << "" << QVariant("") << "ST_CD"
                                          << "ST_CD is empty, and a row is copied by its key." << true;
    }
    void oldValuesReadByTheirColumns()
    {
        QFETCH(int, box);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        struct Step {
            QString table;
            QSqlDatabase db;
            QString order;
            QVariantMap row;
        };
        const QMap<int, Step> steps = {
            {M::States, {"ZEV_KUL_M_ST", gConnMaster(), "ST_TRAN_ID", state("01", "FIRST STATE")}},
            {M::Centres, {"ZEV_KUL_M_CNTR", gConnMaster(), "CNTR_TRAN_ID", centre("001", "001", "RAMPUR")}},
            {M::BankGroups, {"ZEV_KUL_M_BK_GRP", gConnMain(), "BK_GRP_CD", bankGroup("1", "N")}},
            {M::Banks, {"ZEV_KUL_M_BK", gConnMaster(), "BK_TRAN_ID", oldBank("045")}},
            {M::Branches, {"ZEV_KUL_M_BRNCH", gConnMain(), "BRNCH_ID", oldOffice("045", "0001")}},
        };
        const Step &step = steps.value(box);
        // What an earlier run left in the step's table, for a refusal to keep.
        QList<QVariantMap> before;
        if (refused) {
            m_old.insert(step.table, step.row);
            QVERIFY(run({box}).ok());
            before = rows(step.db, step.table, step.order);
            QVERIFY(!before.isEmpty());
            m_old.exec(QStringLiteral("DELETE FROM ") + step.table);
        }
        if (!type.isEmpty())
            m_old.retype(step.table, column, type);
        m_old.insert(step.table, with(step.row, {{column, value}}));

        Prompt::takeShown();
        const M::Report report = run({box});
        // Whatever happens, the run itself shows nothing: its report says it.
        QCOMPARE(Prompt::takeShown().size(), 0);
        if (!refused) {
            QVERIFY2(report.ok(), qPrintable(report.message()));
            QCOMPARE(rows(step.db, step.table, step.order).first()[stored].toString(), expected);
            return;
        }
        QVERIFY(report.failure);
        const QString message = report.message();
        QVERIFY2(message.contains(expected), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Old row 1 of ") + step.table), qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("Import stopped.")), qPrintable(message));
        QCOMPARE(rows(step.db, step.table, step.order), before);
    }

    // What a floating column's value becomes from the driver's text and the
    // number the driver gives besides (none: it gives none), read as a text:
    // every digit of a whole number, or a refusal where neither gives them.
    void floatingValuesToTheirLastDigit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("number"); // a double, or nothing
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("read");    // empty: refused
        const QVariant none;
        QTest::newRow("the number finer than its text") << "1.23456789012346e+15" << QVariant(1234567890123456.0)
                                                        << false << "1234567890123456";
        QTest::newRow("both rounded alike") << "1.23456789012346e+15" << QVariant(1234567890123460.0) << false << "";
        QTest::newRow("a rounded text alone") << "1.23456789012346e+15" << none << false << "";
        QTest::newRow("a text of every digit") << "1234567890123456" << none << false << "1234567890123456";
        QTest::newRow("15 digits") << "999999999999999" << QVariant(999999999999999.0) << false << "999999999999999";
        QTest::newRow("a fraction") << "0.3" << QVariant(0.30000000000000004) << false << "0.30000000000000004";
        QTest::newRow("a number far from its text") << "12" << QVariant(13.0) << false << "12";
        QTest::newRow("a single's fraction") << "0.1" << QVariant(double(0.1f)) << true << "0.1";
        QTest::newRow("a single finer than its text") << "1.677722E+07" << QVariant(16777216.0) << true << "16777216";
        QTest::newRow("a single rounded alike") << "1.677722E+07" << QVariant(16777220.0) << true << "";
        QTest::newRow("no number") << "A1" << QVariant(0.0) << false << "A1";
    }
    void floatingValuesToTheirLastDigit()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, number);
        QFETCH(bool, single);
        QFETCH(QString, read);
        const QVariant value = OdbcRows::floatingValue(
            text, number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt, single);
        QString why;
        const std::optional<QVariant> v = ReadingRules::readColumn(ReadingRule::Text, QStringLiteral("C"), value, &why);
        if (read.isEmpty()) {
            QVERIFY(!v);
            QCOMPARE(why, QStringLiteral("C cannot be read to its last digit: '%1', a number the old database gives "
                                         "only rounded").arg(text));
        } else {
            QVERIFY2(v, qPrintable(why));
            QCOMPARE(v->toString(), read);
        }
    }

    // Dates and numbers as old texts spell them, read by their rules alone:
    // the forms next to those the whole runs above take, where a reading of
    // the characters one by one could take too much or too little. A value
    // read is given as it is stored (a date as year, month and day); a
    // refusal by its reason.
    void textsReadAsDatesAndNumbers_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const int day = int(ReadingRule::DayOf);
        const int number = int(ReadingRule::Number);
        const int code = int(ReadingRule::CodeNumber);
        const QString notADate = QStringLiteral("C cannot be read as a date: '%1'");
        const QString noTime = notADate + QStringLiteral(", whose time of day is no time");
        const QString notANumber = QStringLiteral("C cannot be read as a whole number: '%1'");
        // The date's form, and what may follow it.
        QTest::newRow("two blanks before the time") << day << "1985-06-14  10:20" << "1985-06-14";
        QTest::newRow("blanks around, a small pm") << day << " 14/6/1985 10:20 pm " << "1985-06-14";
        QTest::newRow("midnight of a 24-hour clock") << day << "29/2/2000 0:00" << "2000-02-29";
        QTest::newRow("a T and nothing after") << day << "1985-06-14T" << noTime.arg("1985-06-14T");
        QTest::newRow("a small t") << day << "1985-06-14t10:20" << notADate.arg("1985-06-14t10:20");
        QTest::newRow("a letter after the day") << day << "1985-06-14x" << notADate.arg("1985-06-14x");
        QTest::newRow("a line break in the time") << day << "1985-06-14 10:20\nx" << notADate.arg("1985-06-14 10:20\nx");
        QTest::newRow("a line break for the blank") << day << "1985-06-14\n10:20" << notADate.arg("1985-06-14\n10:20");
        QTest::newRow("a broken character in the time")
            << day << QStringLiteral("1985-06-14 10:20") + QChar(0xD800)
            << notADate.arg(QStringLiteral("1985-06-14 10:20") + QChar(0xD800));
        QTest::newRow("a year of five digits") << day << "12345-06-14" << notADate.arg("12345-06-14");
        QTest::newRow("a year of five digits, day first") << day << "1/2/20011" << notADate.arg("1/2/20011");
        QTest::newRow("a day of three digits") << day << "123/6/1985" << notADate.arg("123/6/1985");
        QTest::newRow("a one-digit month, year first") << day << "1985-6-14" << notADate.arg("1985-6-14");
        QTest::newRow("digits of another script")
            << day << QString::fromUtf8("\u0661\u0669\u0668\u0665-06-14") << notADate.arg(QString::fromUtf8("\u0661\u0669\u0668\u0665-06-14"));
        QTest::newRow("year 0") << day << "0000-01-01" << notADate.arg("0000-01-01") + QStringLiteral(", a day no calendar has");
        QTest::newRow("29 February 1900") << day << "29/2/1900" << notADate.arg("29/2/1900") + QStringLiteral(", a day no calendar has");
        // The time of day.
        QTest::newRow("12 AM") << day << "1985-06-14 12:00 AM" << "1985-06-14";
        QTest::newRow("0 AM") << day << "1985-06-14 0:00 AM" << noTime.arg("1985-06-14 0:00 AM");
        QTest::newRow("a point without a fraction") << day << "1985-06-14 10:20:30." << noTime.arg("1985-06-14 10:20:30.");
        QTest::newRow("minutes of one digit") << day << "1985-06-14 10:2" << noTime.arg("1985-06-14 10:2");
        QTest::newRow("hours of three digits") << day << "1985-06-14 010:20" << noTime.arg("1985-06-14 010:20");
        // Decimal texts, rounded by their digits or refused where a code is read.
        QTest::newRow("a point and a half") << number << "+.5" << "0";
        QTest::newRow("a point at the end") << number << "5." << "5";
        QTest::newRow("a negative half") << number << "-0.5" << "0";
        QTest::newRow("a half with a zero behind") << number << "2.50" << "2";
        QTest::newRow("just above a half, far behind") << number << "3.5000001" << "4";
        QTest::newRow("a negative one and a half") << number << "-1.5" << "-2";
        QTest::newRow("leading zeros") << number << "000000000000000000001.5" << "2";
        QTest::newRow("an exponent") << number << "1.5e3" << "1500";
        QTest::newRow("the lowest half") << number << "-2147483648.5" << "-2147483648";
        QTest::newRow("beyond 32 bits by its digits")
            << number << "99999999999999999999.5"
            << notANumber.arg("99999999999999999999.5") + QStringLiteral(", beyond the range of a 32-bit number");
        QTest::newRow("a blank before the point") << number << "1 .5" << notANumber.arg("1 .5");
        QTest::newRow("two points") << number << "1..5" << notANumber.arg("1..5");
        QTest::newRow("a point alone") << number << "." << notANumber.arg(".");
        QTest::newRow("zeros after the point of a code") << code << "7.000" << "7";
        QTest::newRow("a far fraction of a code") << code << "7.0001" << notANumber.arg("7.0001");
        QTest::newRow("a negative zero of a code") << code << "-0.0" << "0";
    }
    void textsReadAsDatesAndNumbers()
    {
        QFETCH(int, rule);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString why;
        const std::optional<QVariant> v = ReadingRules::readColumn(ReadingRule(rule), QStringLiteral("C"), text, &why);
        if (!v) {
            QCOMPARE(why, expected);
            return;
        }
        QCOMPARE(v->typeId() == QMetaType::QDate ? v->toDate().toString(Qt::ISODate) : v->toString(), expected);
    }

    void missingOldTableChangesNothing()
    {
        m_old.insert("ZEV_KUL_M_ST", state("01", "FIRST STATE"));
        QVERIFY(run({M::States}).ok());
        const auto before = rows(gConnMaster(), "ZEV_KUL_M_ST", "ST_TRAN_ID");
        m_old.drop("ZEV_KUL_M_ST");
        const M::Report report = run({M::States});
        QVERIFY(report.failure);
        QVERIFY2(report.failure->reason.contains(QStringLiteral("ZEV_KUL_M_ST")), qPrintable(report.failure->reason));
        QCOMPARE(rows(gConnMaster(), "ZEV_KUL_M_ST", "ST_TRAN_ID"), before);
    }

    void noBoxTickedWritesNothing()
    {
        m_old.insert("ZEV_KUL_M_ST", state("01", "FIRST STATE"));
        const qint64 codes = count(gConnMaster(), "ParameterMaster");
        const M::Report report = run({});
        QVERIFY(report.ok());
        QCOMPARE(report.message(), QStringLiteral("No step was ticked; nothing was imported."));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 0);
        QCOMPARE(count(gConnMaster(), "ParameterMaster"), codes);
    }

    void centreBlocksFromQeb()
    {
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "001", "RAMPUR"));
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "002", "SITAPUR"));
        m_old.insert("ZEV_KUL_M_CNTR", centre("001", "001", "RAMPUR KALAN")); // two versions
        QVERIFY(run({M::Centres}).ok());
        // Ordered by CENTER and block: the last block of a centre wins; a
        // district 000 is left out; an unknown centre and a quote change nothing.
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "001"}, {"BRNCH_DEV_BLK_CD", "00107"}, {"CENTER", "001001"}});
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "001"}, {"BRNCH_DEV_BLK_CD", "00103"}, {"CENTER", "001001"}});
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "000"}, {"BRNCH_DEV_BLK_CD", "00199"}, {"CENTER", "001002"}});
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "001"}, {"BRNCH_DEV_BLK_CD", "00105"}, {"CENTER", "009'99"}});
        QStringList shown;
        const M::Report report = run({M::CentreBlocks}, &shown);
        QVERIFY2(report.ok(), qPrintable(report.message()));
        QCOMPARE(shown.last(), QStringLiteral("Updating Center Master : Updating : 3"));
        QCOMPARE(report.centreBlocks->written, 2);
        const auto blocks = rows(gConnMaster(), "ZEV_KUL_M_CNTR", "CNTR_TRAN_ID");
        QCOMPARE(blocks[0]["CNTR_DEV_BLK_CD"].toString(), QStringLiteral("00107")); // every version
        QCOMPARE(blocks[1]["CNTR_DEV_BLK_CD"].toString(), QString());
        QCOMPARE(blocks[2]["CNTR_DEV_BLK_CD"].toString(), QStringLiteral("00107"));

        // Blanks around CENTER or a block take no part in the order: the
        // highest block is kept, not the one that sorts last with its blanks.
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "001"}, {"BRNCH_DEV_BLK_CD", "00108 "}, {"CENTER", " 001001"}});
        m_old.insert("QEB", {{"BRNCH_DIST_CD", "001"}, {"BRNCH_DEV_BLK_CD", " 00104"}, {"CENTER", "001001 "}});
        const M::Report padded = run({M::CentreBlocks});
        QVERIFY2(padded.ok(), qPrintable(padded.message()));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR", "CNTR_DEV_BLK_CD = '00108'"), 2);

        // Ticked with the centre phase, the update runs first and the centre
        // phase then writes the centres anew, without blocks.
        const M::Report both = run({M::CentreBlocks, M::Centres});
        QVERIFY2(both.ok(), qPrintable(both.message()));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_CNTR", "CNTR_DEV_BLK_CD <> ''"), 0);
    }
};

QTEST_MAIN(TestMigration)
#include "tst_migration.moc"
