// The bank and branch phases: both old tables of each, the versions of a
// bank that stands in both, the offices of several banks under one number,
// the defaults of the old rows' empty columns, and a refused row undoing
// the phase.

#include "MigrationFixture.h"

#include <QtTest>

using namespace MigrationFixture;
using M = OldDataMigration;

class TestMigrationBanks : public MigrationTestCase
{
    Q_OBJECT


private slots:

    // Three old rows go into ZEV_KUL_M_BK and two into ZEV_KUL_M_BK_COOP, with 002 in both tables.
    // The expected result is two versions of 002, one row each for 001 and 003, and one row for
    // 04501.
    void banksOfBothTables()
    {
        // A NULL BK_USR_CD and a flag padded with blanks. The checks below expect the flag trimmed
        // to "y" and both CreatedId and UpdatedId set to ADMIN.
        m_old.insert("ZEV_KUL_M_BK", with(oldBank("002"), {{"BK_USR_CD", QVariant()}, {"BK_SCH_UNSCH_FLG", " y "}}));
        // An empty but not NULL BK_USR_CD stays empty instead of becoming ADMIN. The padded " NOT
        // " is expected to be stored as "N", and the closing date keeps only its date part.
        m_old.insert("ZEV_KUL_M_BK", with(oldBank("001"), {{"BK_USR_CD", ""}, {"BK_SCH_UNSCH_FLG", "  NOT "},
                                                           {"BK_DT_OF_CLS_MER", "1999-03-31 00:00:00"}}));
        // An empty flag is stored empty rather than defaulted, and a NULL BK_USR_DT does not stop
        // the row.
        m_old.insert("ZEV_KUL_M_BK", with(oldBank("003"), {{"BK_SCH_UNSCH_FLG", ""}, {"BK_USR_DT", QVariant()}}));
        // The bank 002 again among the co-operative banks.
        m_old.insert("ZEV_KUL_M_BK_COOP", oldBank("002", QStringLiteral("1980-04-01 00:00:00")));
        // A code found only in the co-operative table. It is expected to become a single bank of
        // type B.
        m_old.insert("ZEV_KUL_M_BK_COOP", oldBank("04501"));
        QStringList shown;
        // Passing a list makes run() collect each progress line it shows; only the last line is
        // checked.
        const M::Report report = run({M::Banks}, &shown);
        QVERIFY2(report.ok(), qPrintable(report.message()));
        // The counter starts again for the second table.
        QCOMPARE(shown.last(), QStringLiteral("Updating Bank Master : Adding : 2"));
        // The read count covers old rows across both tables: 3 + 2 = 5, with the repeated 002
        // counted once per table.
        QCOMPARE(report.done.first().read, 5);

        // The rows are ordered by BK_TRAN_ID, so versions[0] is the one from the main table,
        // written first.
        const auto versions = rows(gConnMaster(), "ZEV_KUL_M_BK", "BK_TRAN_ID", "BK_CD = '002'");
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0]["BK_TYPE"].toString(), QStringLiteral("A"));
        // The first version ends the day before the co-operative row starts: a start of 1980-04-01
        // gives an END_DATE of 1980-03-31.
        QCOMPARE(versions[0]["END_DATE"].toString(), QStringLiteral("1980-03-31"));
        QCOMPARE(versions[0]["CreatedId"].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(versions[0]["UpdatedId"].toString(), QStringLiteral("ADMIN"));
        QCOMPARE(versions[0]["BK_SCH_UNSCH_FLG"].toString(), QStringLiteral("y"));
        QCOMPARE(versions[0]["START_DATE"].toString(), QStringLiteral("1969-07-19"));
        QCOMPARE(versions[1]["BK_TYPE"].toString(), QStringLiteral("B"));
        // The current version of a bank is the one whose END_DATE is NULL.
        QVERIFY(versions[1]["END_DATE"].isNull());
        QCOMPARE(versions[1]["START_DATE"].toString(), QStringLiteral("1980-04-01"));
        // The later version's CreatedDateTime is the day of the run, while its START_DATE comes
        // from the date passed to oldBank.
        QCOMPARE(versions[1]["CreatedDateTime"].toString(), today());

        const auto one = rows(gConnMaster(), "ZEV_KUL_M_BK", "BK_TRAN_ID", "BK_CD = '001'").first();
        // An empty user code gives an empty CreatedId, unlike the NULL of 002, which gave ADMIN.
        QCOMPARE(one["CreatedId"].toString(), QString());
        QCOMPARE(one["BK_SCH_UNSCH_FLG"].toString(), QStringLiteral("N"));
        QCOMPARE(one["BK_DT_OF_CLS_MER"].toString(), QStringLiteral("1999-03-31"));
        QCOMPARE(one["BK_HO_CITY"].toInt(), 12);
        QCOMPARE(one["BK_HO_ADD1"].toString(), QString());
        const auto three = rows(gConnMaster(), "ZEV_KUL_M_BK", "BK_TRAN_ID", "BK_CD = '003'").first();
        QCOMPARE(three["BK_SCH_UNSCH_FLG"].toString(), QString());
        // No closing date was given for 003, so the column stays NULL rather than taking a default
        // date.
        QVERIFY(three["BK_DT_OF_CLS_MER"].isNull());
        // The co-operative-only code 04501 gets BK_TYPE B, as the co-operative version of 002 did.
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_BK", "BK_CD = '04501' AND BK_TYPE = 'B'"), 1);
    }

    // Two old rows of one bank, the later one renamed: the later one is the
    // current version, whatever blanks stand around either code, and a bank
    // whose code sorts between them with its blanks changes nothing.
    void bankVersionsByTheirCode_data()
    {
        // Each data row sets the blanks around the code of the first and the later old row. Every
        // variant trims to 001.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        QTest::newRow("no blanks") << "001" << "001";
        QTest::newRow("both padded") << " 001 " << " 001 ";
        QTest::newRow("the later padded") << "001" << " 001 ";
        QTest::newRow("the first padded") << " 001" << "001 ";
        QTest::newRow("the first padded behind") << "001  " << "001";
    }
    // The rows go in as first, " 0005", later, "000". The final order check shows that transaction
    // ids follow the trimmed codes, not the insert order.
    void bankVersionsByTheirCode()
    {
        QFETCH(QString, first);
        QFETCH(QString, later);
        m_old.insert("ZEV_KUL_M_BK", with(oldBank(first), {{"BK_NAME", "FIRST NAME"}}));
        m_old.insert("ZEV_KUL_M_BK", oldBank(" 0005"));
        m_old.insert("ZEV_KUL_M_BK", with(oldBank(later), {{"BK_NAME", "RENAMED"}}));
        m_old.insert("ZEV_KUL_M_BK", oldBank("000"));
        const M::Report report = run({M::Banks});
        QVERIFY2(report.ok(), qPrintable(report.message()));
        const auto versions = rows(gConnMaster(), "ZEV_KUL_M_BK", "BK_TRAN_ID", "BK_CD = '001'");
        // Exactly two versions of 001 means the padding did not split it into two banks.
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0]["BK_NAME"].toString(), QStringLiteral("FIRST NAME"));
        // The earlier version is closed and the renamed one is current.
        QVERIFY(!versions[0]["END_DATE"].isNull());
        QCOMPARE(versions[1]["BK_NAME"].toString(), QStringLiteral("RENAMED"));
        QVERIFY(versions[1]["END_DATE"].isNull());
        // The banks in the order of their codes.
        QStringList codes;
        // Walking the rows by BK_TRAN_ID gives "000" first, although it was inserted last, and "
        // 0005" is stored trimmed as 0005.
        for (const QVariantMap &bank : rows(gConnMaster(), "ZEV_KUL_M_BK", "BK_TRAN_ID"))
            codes << bank["BK_CD"].toString();
        QCOMPARE(codes, QStringList({"000", "0005", "001", "001"}));
    }

    // There are five old office rows, one an exact repeat. Four are expected to be written, and
    // the branch history table is expected to be empty after the phase.
    void officesOfBothTables()
    {
        // A NULL user code and a NULL user date are expected to give CreatedId QEB and
        // CreatedDateTime 1960-01-01.
        m_old.insert("ZEV_KUL_M_BRNCH", with(oldOffice("047", "0001", "FIRST BANK OFFICE"),
                                             {{"BRNCH_USR_CD", QVariant()}, {"BRNCH_USR_DT", QVariant()}}));
        // For offices, an empty user code also gives QEB, unlike banks. The user date from
        // oldOffice is kept (2004-02-03 below).
        m_old.insert("ZEV_KUL_M_BRNCH", with(oldOffice("047", "0002"), {{"BRNCH_USR_CD", ""}}));
        // The row before, again: nothing more is written.
        m_old.insert("ZEV_KUL_M_BRNCH", with(oldOffice("047", "0002"), {{"BRNCH_USR_CD", ""}}));
        // Codes are copied without the blanks around them.
        m_old.insert("ZEV_KUL_M_BRNCH", oldOffice(" 048", "0003 "));
        // A co-operative office under a number the bank 047 has too.
        m_old.insert("ZEV_KUL_M_BRNCH_COOP",
                     with(oldOffice("04501", "0001", "CO-OP OFFICE"),
                          {{"BRNCH_PRT1_OF_NRST_CURR_CH", QVariant()}, {"BRNCH_TREA_SBTREA_IND", "7"},
                           {"BRNCH_DT_OF_BRNCH_OPN", "1999-12-01 00:00:00"}, {"BRNCH_AUTH_CAT", "C"}}));
        // A row placed in the branch history table before the run. The phase is expected to clear
        // it (count 0 afterwards).
        QSqlQuery(gConnMain()).exec(QStringLiteral("INSERT INTO ZEV_KUL_T_BRNCH (BRNCH_TRAN_ID, BRNCH_BRNCH_NO) VALUES (1, '9')"));
        QStringList shown;
        const M::Report report = run({M::Branches}, &shown);
        QVERIFY2(report.ok(), qPrintable(report.message()));
        // The counter restarts for the co-operative table; its single row makes it 1.
        QCOMPARE(shown.last(), QStringLiteral("Updating Branch Master : Adding : 1"));
        // Five old rows with one exact repeat give 4 written.
        QCOMPARE(report.done.first().written, 4);
        QCOMPARE(count(gConnMain(), "ZEV_KUL_T_BRNCH"), 0);

        // BRNCH_ID order follows the order of writing: the main table's offices first, then the
        // co-operative one at index 3.
        const auto offices = rows(gConnMain(), "ZEV_KUL_M_BRNCH", "BRNCH_ID");
        QCOMPARE(offices.size(), 4);
        QCOMPARE(offices[0]["BRNCH_BK_CD"].toString(), QStringLiteral("047"));
        QCOMPARE(offices[0]["BRNCH_NAME"].toString(), QStringLiteral("FIRST BANK OFFICE"));
        QCOMPARE(offices[0]["CreatedId"].toString(), QStringLiteral("QEB"));
        QCOMPARE(offices[0]["CreatedDateTime"].toString(), QStringLiteral("1960-01-01"));
        // UpdatedId is the running user, not a value taken from the old row.
        QCOMPARE(offices[0]["UpdatedId"].toString(), gUserID);
        QCOMPARE(offices[0]["BRNCH_TYPE"].toString(), QString());
        QCOMPARE(offices[1]["CreatedId"].toString(), QStringLiteral("QEB"));
        QCOMPARE(offices[1]["CreatedDateTime"].toString(), QStringLiteral("2004-02-03"));
        QCOMPARE(offices[2]["BRNCH_BK_CD"].toString(), QStringLiteral("048"));
        QCOMPARE(offices[2]["BRNCH_BRNCH_NO"].toString(), QStringLiteral("0003"));
        // With no override, CreatedId keeps the user code that the old row itself holds.
        QCOMPARE(offices[2]["CreatedId"].toString(), QStringLiteral("OLDUSR"));
        // Both offices numbered 0001 stand, each with its own values.
        QCOMPARE(offices[3]["BRNCH_BK_CD"].toString(), QStringLiteral("04501"));
        QCOMPARE(offices[3]["BRNCH_BRNCH_NO"].toString(), QStringLiteral("0001"));
        QCOMPARE(offices[3]["BRNCH_NAME"].toString(), QStringLiteral("CO-OP OFFICE"));
        // A NULL BRNCH_PRT1_OF_NRST_CURR_CH is stored as "0".
        QCOMPARE(offices[3]["BRNCH_PRT1_OF_NRST_CURR_CH"].toString(), QStringLiteral("0"));
        // The old and new column names differ: BRNCH_TREA_SBTREA_IND lands in BRNCH_STATE_BUS_IND,
        // and BRNCH_AUTH_CAT lands in BRNCH_AD_CAT.
        QCOMPARE(offices[3]["BRNCH_STATE_BUS_IND"].toString(), QStringLiteral("7"));
        QCOMPARE(offices[3]["BRNCH_AD_CAT"].toString(), QStringLiteral("C"));
        QCOMPARE(offices[3]["BRNCH_DT_OF_BRNCH_OPN"].toString(), QStringLiteral("1999-12-01"));
        // A date column with no value stays NULL, while the fax number text column becomes an
        // empty string, not NULL.
        QVERIFY(offices[3]["BRNCH_LICENSE_DT"].isNull());
        QCOMPARE(offices[3]["BRNCH_FAX_NO"].toString(), QString());
        QVERIFY(!offices[3]["BRNCH_FAX_NO"].isNull());
        QCOMPARE(offices[0]["BRNCH_NAME"].toString(), QStringLiteral("FIRST BANK OFFICE"));
    }

    // An office is one bank code with one branch number, the blanks around
    // them aside, both when it is compared and when it is stored. A later old
    // row of the same office that repeats it exactly changes nothing; one
    // that differs from it stops the step, naming both rows and the first
    // column that differs, and the register stays as it was.
    void repeatedOffice_data()
    {
        QTest::addColumn<QString>("firstTable");
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QString>("laterTable");
        QTest::addColumn<QVariantMap>("later");
        // An empty refusal means the later row must pass. Otherwise the refusal is text that the
        // failure message must contain.
        QTest::addColumn<QString>("refusal"); // empty: the later row passes

        const QString bank = QStringLiteral("ZEV_KUL_M_BRNCH");
        const QString coop = QStringLiteral("ZEV_KUL_M_BRNCH_COOP");
        QTest::newRow("the same row again") << bank << oldOffice("047", "0001") << bank << oldOffice("047", "0001")
                                            << QString();
        // Both keys trim to 047/0001, so the two rows are the same office with the same values and
        // the later one passes.
        QTest::newRow("again with blanks around its key")
            << bank << oldOffice(" 047", "0001 ") << bank << oldOffice("047 ", " 0001") << QString();
        // The key is the same after trimming but the name differs, so the later row is refused and
        // BRNCH_NAME is named as the first differing column.
        QTest::newRow("another name, blanks around its key")
            << bank << oldOffice(" 047", "0001") << bank << oldOffice("047", "0001 ", "OTHER NAME")
            << QStringLiteral("Old row 1 of ZEV_KUL_M_BRNCH has the same key and was copied already; this row differs "
                              "from it first in BRNCH_NAME ('OTHER NAME' here) and would overwrite it.");
        // Here the repeat comes from the co-operative table, so the refused row is row 1 of that
        // table.
        QTest::newRow("another address in the second table")
            << bank << oldOffice("047", "0001") << coop << with(oldOffice("047", "0001"), {{"BRNCH_ADDR", "2, NEW ROAD"}})
            << QStringLiteral("Old row 1 of ZEV_KUL_M_BRNCH has the same key and was copied already; this row differs "
                              "from it first in BRNCH_ADDR ('2, NEW ROAD' here)");
    }
    // A first run stores 047/0009 "EARLIER" so that a refusal can be checked against a register
    // that already holds a row.
    void repeatedOffice()
    {
        QFETCH(QString, firstTable);
        QFETCH(QVariantMap, first);
        QFETCH(QString, laterTable);
        QFETCH(QVariantMap, later);
        QFETCH(QString, refusal);
        m_old.insert("ZEV_KUL_M_BRNCH", oldOffice("047", "0009", "EARLIER"));
        QVERIFY(run({M::Branches}).ok());
        const auto before = rows(gConnMain(), "ZEV_KUL_M_BRNCH", "BRNCH_ID");

        // The old tables are emptied, so the second run sees only the three rows below.
        m_old.reset();
        m_old.insert(firstTable, first);
        m_old.insert("ZEV_KUL_M_BRNCH", oldOffice("047", "0002", "SECOND"));
        m_old.insert(laterTable, later);
        const M::Report report = run({M::Branches});
        if (refusal.isEmpty()) {
            QVERIFY2(report.ok(), qPrintable(report.message()));
            const auto offices = rows(gConnMain(), "ZEV_KUL_M_BRNCH", "BRNCH_ID");
            // Only two offices remain, so 047/0009 from the first run is gone. The phase rebuilds
            // the register from the old rows alone.
            QCOMPARE(offices.size(), 2);
            QCOMPARE(offices[0]["BRNCH_BK_CD"].toString(), QStringLiteral("047"));
            QCOMPARE(offices[0]["BRNCH_BRNCH_NO"].toString(), QStringLiteral("0001"));
            // The name oldOffice gives when none is passed.
            QCOMPARE(offices[0]["BRNCH_NAME"].toString(), QStringLiteral("MAIN BRANCH"));
            return;
        }
        QVERIFY(report.failure);
        QCOMPARE(report.failure->oldTable, laterTable);
        const QString message = report.message();
        // When both rows are in one table, the repeat is old row 3 (after first and 047/0002).
        // From the co-operative table it is row 1.
        const qint64 row = laterTable == firstTable ? 3 : 1;
        QCOMPARE(report.failure->row, row);
        QVERIFY2(message.contains(QStringLiteral("Old row %1 of %2 (BRNCH_BK_CD ").arg(row).arg(laterTable)),
                 qPrintable(message));
        QVERIFY2(message.contains(refusal), qPrintable(message));
        // The refusal leaves the register exactly as the first run left it, including the EARLIER
        // row.
        QCOMPARE(rows(gConnMain(), "ZEV_KUL_M_BRNCH", "BRNCH_ID"), before);
    }

    // A refused row of the second table undoes the whole phase.
    void refusedOfficeUndoesThePhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::newRow("banks") << int(M::Banks);
        QTest::newRow("offices") << int(M::Branches);
    }
    void refusedOfficeUndoesThePhase()
    {
        QFETCH(int, phase);
        // The same scenario drives either phase. Banks live in the master connection and offices
        // in the main one, each ordered by its own id column.
        const bool banks = phase == M::Banks;
        const QString table = banks ? QStringLiteral("ZEV_KUL_M_BK") : QStringLiteral("ZEV_KUL_M_BRNCH");
        const QSqlDatabase db = banks ? gConnMaster() : gConnMain();
        const QString order = banks ? QStringLiteral("BK_TRAN_ID") : QStringLiteral("BRNCH_ID");
        // Builds a bank with the given code, or an office of that bank numbered 0001.
        auto row = [&](const QString &code) { return banks ? oldBank(code) : oldOffice(code, "0001"); };
        m_old.insert(table, row("001"));
        // A successful first run sets the baseline that the failed run must return to.
        QVERIFY(run({phase}).ok());
        // A history row added after the first run, to check that the failed run leaves it as it
        // was.
        QSqlQuery(gConnMain()).exec(QStringLiteral("INSERT INTO ZEV_KUL_T_BRNCH (BRNCH_TRAN_ID, BRNCH_BRNCH_NO) VALUES (7, '9')"));
        const auto before = rows(db, table, order);
        const auto historyBefore = rows(gConnMain(), "ZEV_KUL_T_BRNCH", "BRNCH_TRAN_ID");

        m_old.reset();
        m_old.insert(table, row("002"));
        const QString second = table + QStringLiteral("_COOP");
        m_old.insert(second, row("003"));
        // A NULL name makes the second row of the _COOP table refused, even though the rows before
        // it in both tables were already handled in this run.
        m_old.insert(second, with(row("004"), {{banks ? "BK_NAME" : "BRNCH_NAME", QVariant()}}));
        m_old.insert(second, row("005"));
        const M::Report report = run({phase});
        QVERIFY(report.failure);
        // Rows are counted within their own table: 003 is row 1 and 004 is row 2 of the second
        // table.
        QCOMPARE(report.failure->row, 2);
        QCOMPARE(report.failure->oldTable, second);
        QVERIFY2(report.failure->key.contains(QStringLiteral("004")), qPrintable(report.failure->key));
        QCOMPARE(rows(db, table, order), before);
        // The history table also compares equal to its earlier state, so whatever the phase did to
        // it is undone with the rest.
        QCOMPARE(rows(gConnMain(), "ZEV_KUL_T_BRNCH", "BRNCH_TRAN_ID"), historyBefore);
    }
};

QTEST_MAIN(TestMigrationBanks)
#include "tst_migrationbanks.moc"
