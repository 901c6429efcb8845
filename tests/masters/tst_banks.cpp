// Bank groups and banks: loading, saving, the width of a group's bank codes
// and the three code proposals of the bank master.

#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "clsBank.h"
#include "clsBankGroup.h"

#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// Groups live on the main connection and banks on the master one; maxval is the stored width of
// the group's bank codes, and it is NULL when not given.
void addGroup(const QString &code, const QString &name, const QVariant &maxval = QVariant())
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_BK_GRP (BK_GRP_CD, BK_GRP_NAME, ActiveYNflag, maxval) "
                                 "VALUES (?, ?, 'Y', ?)",
                    {code, name, maxval}));
}

// Banks are versioned rows keyed by BK_TRAN_ID, all starting 2000-01-01. An empty end or closure
// text becomes NULL, and a row with END_DATE NULL is the bank's current version in the queries
// below.
void addBank(int tranId, const QString &code, const QString &workingCode, const QString &group, const QString &name,
             const QString &end = QString(), const QString &closed = QString())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_CD, BK_WRK_CD, BK_GRP_CD, BK_NAME, BK_TYPE, START_DATE, "
                    "END_DATE, BK_DT_OF_CLS_MER) VALUES (?, ?, ?, ?, ?, 'A', '2000-01-01', ?, ?)",
                    {tranId, code, workingCode, group, name, end.isEmpty() ? QVariant() : QVariant(end),
                     closed.isEmpty() ? QVariant() : QVariant(closed)}));
}

// Offices go into the main-database register with type '00' unless told otherwise;
// naioNumberProposal passes '01' for numbers longer than four characters.
void addOffice(const QString &bank, const QString &number, const QString &type = QStringLiteral("00"))
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE) VALUES (?, ?, ?)",
                    {bank, number, type}));
}

void addReturn(const QString &bank, const QString &number)
{
    // This function-local static outlives each call, so return ids keep rising across all test
    // functions and never repeat within one installation.
    static int id = 0;
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BK_CD, PRFM1_BRNCH_NO) VALUES (?, ?, ?)",
                    {++id, bank, number}));
}

// Fills the register and the Proforma I returns from texts such as
// "1,2,4" (register) and "3,3" (returns).
void fill(const QString &bank, const QString &offices, const QString &returns)
{
    // SkipEmptyParts makes an empty text add no rows, as the data rows with "" expect.
    for (const QString &n : offices.split(',', Qt::SkipEmptyParts))
        addOffice(bank, n);
    for (const QString &n : returns.split(',', Qt::SkipEmptyParts))
        addReturn(bank, n);
}

} // namespace

// QtTest runs init and cleanup around every slot, so each test function has its own installation.
class TestBanks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupLoadAndWidth();
    void groupSaveAndDelete();
    void groupCodeProposal();
    void groupFindAndChecks();

    void bankLoadsWithoutCache();
    void bankWorkingCode();
    void bankSaveVersions();
    void bankCodeProposal_data();
    void bankCodeProposal();
    void branchNumberProposal_data();
    void branchNumberProposal();
    void branchNumberProposalFollowsChanges_data();
    void branchNumberProposalFollowsChanges();
    void naioNumberProposal_data();
    void naioNumberProposal();
    void closureAndWorking();
    void bankListsAndChecks();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestBanks::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    QVERIFY(ensureSequences());
    // With the bank sequence at 100, the first bank row the class itself inserts gets BK_TRAN_ID
    // 101, as bankSaveVersions checks. The ids 1, 2, 3 that addBank writes directly stay below it.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 100 WHERE SEQ_NAME = 'ZEV_KUL_S_BK'"));
}

void TestBanks::cleanup()
{
    m_home.reset();
}

void TestBanks::groupLoadAndWidth()
{
    addGroup("1", "NATIONALISED", 3);
    addGroup("2", "PRIVATE");           // no stored width, banks of width 4
    addGroup("3", "FOREIGN");           // neither
    addBank(1, "0101", "W1", "2", "P ONE");
    addBank(2, "0102", "W2", "2", "P TWO");

    clsBankGroup g;
    g.setBK_GRP_CD("1");
    QVERIFY(!g.IsNew());
    QCOMPARE(g.BK_GRP_NAME(), QString("NATIONALISED"));
    QCOMPARE(g.ActiveYNflag(), QString("Y"));
    // A stored maxval is the width: 3.
    QCOMPARE(g.Group_len(), 3);
    g.setBK_GRP_CD("2");
    // With no stored width, the width is the length of the group's bank codes: "0101" gives 4.
    // With neither a stored width nor banks, or for an unknown group, it is 0.
    QCOMPARE(g.Group_len(), 4);
    g.setBK_GRP_CD("3");
    QCOMPARE(g.Group_len(), 0);
    g.setBK_GRP_CD("9");
    QVERIFY(g.IsNew());
    QCOMPARE(g.Group_len(), 0);
    QCOMPARE(g.BK_GRP_NAME(), QString());

    // The same code reads once: a change in between is not seen.
    g.setBK_GRP_CD("1");
    // The second assignment of the same code does not read again, so the rename is not seen; a
    // bank, by contrast, reads on every assignment.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_M_BK_GRP SET BK_GRP_NAME = 'CHANGED' WHERE BK_GRP_CD = '1'"));
    g.setBK_GRP_CD("1");
    QCOMPARE(g.BK_GRP_NAME(), QString("NATIONALISED"));
}

void TestBanks::groupSaveAndDelete()
{
    clsBankGroup g;
    g.setBK_GRP_CD("7");
    QVERIFY(g.IsNew());
    g.setBK_GRP_NAME("REGIONAL RURAL");
    g.setBK_GRP_TYPE("A");
    QVERIFY(g.SaveData());
    QVERIFY(Prompt::shown().isEmpty());
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT ActiveYNflag, EFFECTIVE_DATE, CreatedDateTime, CreatedId, UpdatedId, UpdatedDateTime, maxval "
                   "FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_CD = '7'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Y"));
    // A new group is saved with no effective date, no UpdatedDateTime and no maxval, though
    // UpdatedId is already ADMIN.
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), iso(QDate::currentDate()));
    QCOMPARE(q.value(3).toString(), QString("ADMIN"));
    QCOMPARE(q.value(4).toString(), QString("ADMIN"));
    QVERIFY(q.value(5).isNull());
    QVERIFY(q.value(6).isNull());
    // Releases the result set before the next statements run on this connection.
    q.finish();

    // An update keeps the installation's width.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_M_BK_GRP SET maxval = 3 WHERE BK_GRP_CD = '7'"));
    clsBankGroup h;
    h.setBK_GRP_CD("7");
    h.setBK_GRP_NAME("RRB");
    // Saving the name keeps the maxval written directly, giving "RRB3".
    QVERIFY(h.SaveData());
    QCOMPARE(scalar(gConnMain(), "SELECT BK_GRP_NAME || maxval FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_CD = '7'").toString(),
             QString("RRB3"));

    // A new group whose code another instance took meanwhile is saved once
    // more under the next proposed code.
    clsBankGroup dup;
    dup.setBK_GRP_CD("8");
    dup.setBK_GRP_NAME("LATE");
    addGroup("8", "FIRST");
    // Groups 7 and 8 exist when this save runs, so the next proposal is 9. The object takes it,
    // ends saved and clean, and shows no message.
    QVERIFY(dup.SaveData());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(dup.BK_GRP_CD(), QString("9"));
    QVERIFY(!dup.IsNew());
    QVERIFY(!dup.IsDirty());
    QCOMPARE(scalar(gConnMain(), "SELECT BK_GRP_NAME FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_CD = '9'").toString(),
             QString("LATE"));
    QCOMPARE(scalar(gConnMain(), "SELECT BK_GRP_NAME FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_CD = '8'").toString(),
             QString("FIRST"));

    // A code that banks already name keeps its code: the duplicate is reported.
    addBank(1, "0101", "W1", "12", "NAMED");
    clsBankGroup named;
    named.setBK_GRP_CD("12");
    named.setBK_GRP_NAME("LATE TOO");
    addGroup("12", "EARLY");
    // Because a bank already names group 12, the save does not move to another code: it fails with
    // one message and stays dirty. The four groups are 7, 8, 9 and 12.
    QVERIFY(!named.SaveData());
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(named.BK_GRP_CD(), QString("12"));
    QVERIFY(named.IsDirty());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_BK_GRP"), 4);

    // h holds group 7; a successful delete clears the held code.
    QVERIFY(h.Delete());
    QCOMPARE(h.BK_GRP_CD(), QString());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_BK_GRP WHERE BK_GRP_CD = '7'"), 0);
}

void TestBanks::groupCodeProposal()
{
    clsBankGroup g;
    // With no groups the proposal is "0"; with 5 and 7 it is 7 + 1.
    QCOMPARE(g.GetNextCD(), QString("0"));
    addGroup("5", "A");
    addGroup("7", "B");
    QCOMPARE(g.GetNextCD(), QString("8"));
    // "9" is the largest code as text; "10" is in use: the next is 11.
    addGroup("9", "C");
    addGroup("10", "D");
    QCOMPARE(g.GetNextCD(), QString("11"));
}

void TestBanks::groupFindAndChecks()
{
    addGroup("3", "SAME");
    addGroup("7", "SAME");
    addGroup("4", "OTHER");
    clsBankGroup g;
    g.setBK_GRP_CD("4");
    // The test expects 1 for a name that exists and -1 for one that does not. The object keeps
    // code 4 but holds the searched name, and after the failed search it counts as new.
    QCOMPARE(g.FindId("SAME"), std::optional<int>(1));
    QCOMPARE(g.BK_GRP_CD(), QString("4"));
    QCOMPARE(g.BK_GRP_NAME(), QString("SAME"));
    QCOMPARE(g.FindId("NONE"), std::optional<int>(-1));
    QVERIFY(g.IsNew());
    // Lists the other groups of that name as "code name" lines ending in CRLF, leaving out the
    // given code: 7 only. OTHER, held only by the excluded 4, gives an empty text.
    QCOMPARE(g.Check_BK_GRP_NAME("SAME", "3"), QString("7 SAME\r\n"));
    QCOMPARE(g.Check_BK_GRP_NAME("OTHER", "4"), QString());
    // bakgr returns a query over every group: three rows.
    QSqlQuery all = g.bakgr();
    int rows = 0;
    while (all.next())
        ++rows;
    QCOMPARE(rows, 3);
}

void TestBanks::bankLoadsWithoutCache()
{
    // The first version of 045 ended 2009-12-31, and the second is current, so loading gives the
    // current name FIRST BANK; " 045 " is trimmed.
    addBank(1, "045", "W45", "1", "FIRST BANK OLD", "2009-12-31");
    addBank(2, "045", "W45", "1", "FIRST BANK");
    clsBank b;
    b.setBK_CD(" 045 ");
    QVERIFY(!b.IsNew());
    QCOMPARE(b.BK_CD(), QString("045"));
    QCOMPARE(b.BK_NAME(), QString("FIRST BANK"));
    QCOMPARE(b.BK_WRK_CD(), QString("W45"));

    // Every assignment reads again, also of the code held.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_BK SET BK_NAME = 'RENAMED' WHERE BK_TRAN_ID = 2"));
    b.setBK_CD("045");
    QCOMPARE(b.BK_NAME(), QString("RENAMED"));

    // An empty code clears the fields without making the object dirty, and CreatedId falls back to
    // ADMIN.
    b.setBK_CD("");
    QVERIFY(!b.IsDirty());
    QCOMPARE(b.BK_NAME(), QString());
    QCOMPARE(b.CreatedId(), QString("ADMIN"));

    // An unknown code makes the object new and keeps the code as given.
    b.setBK_CD("999");
    QVERIFY(b.IsNew());
    QCOMPARE(b.BK_CD(), QString("999"));
}

void TestBanks::bankWorkingCode()
{
    // 046 has only a closed version, with both an end date and a closure date.
    addBank(1, "046", "W46", "1", "CLOSED BANK", "2009-12-31", "2009-12-31");
    addBank(2, "047", "W47", "1", "OPEN BANK");
    clsBank b;
    // A bank whose latest version is closed loads by its code ...
    b.setBK_CD("046");
    QVERIFY(!b.IsNew());
    // ... but not by its working code.
    b.setBK_Dummy_CD("W46");
    QVERIFY(b.IsNew());
    QCOMPARE(b.BK_WRK_CD(), QString());
    QCOMPARE(b.BK_CD(), QString("046"));

    // The working code is trimmed and loads bank 047 with its code and name.
    b.setBK_Dummy_CD(" W47");
    QVERIFY(!b.IsNew());
    QCOMPARE(b.BK_CD(), QString("047"));
    QCOMPARE(b.BK_NAME(), QString("OPEN BANK"));

    // A new working code is a change like any other: it is saved.
    b.setBK_WRK_CD("W48");
    QVERIFY(b.IsDirty());
    b.setSTART_DATE(QDate(2011, 4, 1));
    // The save writes a version starting 2011-04-01; the END_DATE IS NULL query reads that current
    // version with W48.
    QVERIFY(b.SaveData());
    QCOMPARE(scalar(gConnMaster(), "SELECT BK_WRK_CD FROM ZEV_KUL_M_BK WHERE BK_CD = '047' AND END_DATE IS NULL").toString(),
             QString("W48"));
    // Assigning the value already held does not mark the object dirty again.
    b.setBK_WRK_CD("W48");
    QVERIFY(!b.IsDirty());

    // A working code whose row cannot be read leaves no other bank's values
    // standing.
    QVERIFY(Db::run(gConnMaster(), "ALTER TABLE ZEV_KUL_M_BK RENAME TO ZEV_KUL_M_BK_AWAY"));
    b.setBK_Dummy_CD("W46");
    QVERIFY(b.IsNew());
    QCOMPARE(b.BK_NAME(), QString());
    QCOMPARE(b.BK_WRK_CD(), QString());
    QVERIFY(b.lastError().isError());
    QVERIFY(Db::run(gConnMaster(), "ALTER TABLE ZEV_KUL_M_BK_AWAY RENAME TO ZEV_KUL_M_BK"));
}

void TestBanks::bankSaveVersions()
{
    addBank(1, "050", "W50", "1", "BANK");
    clsBank b;
    b.setBK_CD("050");
    b.setBK_HO_CITY(12);
    b.setSTART_DATE(QDate(2012, 7, 1));
    // The new version starts 2012-07-01, so the previous one (tran 1) is ended on the day before,
    // 2012-06-30. The new row gets tran 101 from the sequence and carries the unchanged name BANK
    // along with city 12.
    QVERIFY(b.SaveData());
    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_BK WHERE BK_TRAN_ID = 1").toString(),
             QString("2012-06-30"));
    QCOMPARE(scalar(gConnMaster(), "SELECT BK_HO_CITY || BK_NAME FROM ZEV_KUL_M_BK WHERE BK_TRAN_ID = 101").toString(),
             QString("12BANK"));
    // A second save with nothing changed returns false and writes no row: still two.
    QVERIFY(!b.SaveData()); // clean: nothing sent
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_BK"), 2);

    clsBank n;
    n.setBK_CD("051");
    n.setBK_NAME("NEW BANK");
    n.setBK_GRP_CD("1");
    // A new bank saved without a start date still gives exactly one current row for 051.
    QVERIFY(n.SaveData());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_BK WHERE BK_CD = '051' AND END_DATE IS NULL"), 1);

    // A refused insert is reported and leaves the bank as it was.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 0 WHERE SEQ_NAME = 'ZEV_KUL_S_BK'"));
    clsBank d;
    d.setBK_CD("052");
    d.setBK_NAME("DUPLICATE");
    QVERIFY(!d.SaveData());
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(d.IsNew());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_BK WHERE BK_CD = '052'"), 0);

    // Delete removes one of 050's two rows and keeps the held code.
    QVERIFY(b.Delete());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_BK WHERE BK_CD = '050'"), 1);
    QCOMPARE(b.BK_CD(), QString("050"));
}

void TestBanks::bankCodeProposal_data()
{
    // The width is a QVariant so that a row can store maxval as NULL.
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QStringList>("groupCodes");
    QTest::addColumn<QStringList>("otherCodes");
    QTest::addColumn<QString>("proposal");

    // Proposals go one past the largest code of the group and keep the width: 046 gives "047", and
    // an empty group of width 3 gives "001".
    QTest::newRow("after the largest") << QVariant(3) << QStringList{"045", "046"} << QStringList{} << "047";
    QTest::newRow("no banks yet") << QVariant(3) << QStringList{} << QStringList{} << "001";
    // With no stored width and no banks to measure, no code is proposed; "0045" gives width 4 and
    // so "0046".
    QTest::newRow("width unknown") << QVariant() << QStringList{} << QStringList{} << "";
    QTest::newRow("width from the group's banks") << QVariant() << QStringList{"0045"} << QStringList{} << "0046";
    // Codes of every group count: 047 and 048 of group 2 push the proposal to "049". "04A" is no
    // number, so width 3 starts at "001".
    QTest::newRow("code in use by another group") << QVariant(3) << QStringList{"045", "046"}
                                                   << QStringList{"047", "048"} << "049";
    QTest::newRow("not a number") << QVariant(3) << QStringList{"04A"} << QStringList{} << "001";
    // With width 1 and 9 held, nothing fits past the largest, so the lowest free code is taken: 1,
    // 2 and 3 (3 in group 2) are used, giving "4". With 1 to 9 all used, the proposal is empty.
    QTest::newRow("width full takes a gap") << QVariant(1) << QStringList{"1", "2", "9"} << QStringList{"3"} << "4";
    QTest::newRow("width full") << QVariant(1) << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}
                                << QStringList{} << "";
}

void TestBanks::bankCodeProposal()
{
    QFETCH(QVariant, width);
    QFETCH(QStringList, groupCodes);
    QFETCH(QStringList, otherCodes);
    QFETCH(QString, proposal);

    // Both groups get the same width, and tran ids run from 1 over both lists.
    addGroup("1", "GROUP", width);
    addGroup("2", "OTHER", width);
    int tran = 0;
    for (const QString &code : groupCodes)
        addBank(++tran, code, "W" + code, "1", "BANK " + code);
    for (const QString &code : otherCodes)
        addBank(++tran, code, "W" + code, "2", "BANK " + code);
    clsBank b;
    QCOMPARE(b.GetnextId("1"), proposal);
}

void TestBanks::branchNumberProposal_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("offices");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QString>("proposal");

    // Branch numbers are four digits: with nothing held the proposal is "0001", and the first gap
    // in 1, 2, 3, 5 is "0004".
    QTest::newRow("nothing yet") << "045" << "" << "" << "0001";
    QTest::newRow("first gap of the register") << "045" << "1,2,3,5" << "" << "0004";
    // Return numbers are taken too: 3 is held by returns and 4 is free. With register 1, 2, 4 and
    // return 3, the 4 in the register pushes the proposal to "0005".
    QTest::newRow("past the returns") << "045" << "1,2" << "3,3,5" << "0004";
    QTest::newRow("never a number in the register") << "045" << "1,2,4" << "3" << "0005";
    QTest::newRow("other banks do not count") << "047" << "" << "" << "0001";
    // "2" and "0002" are the same number. Six-digit numbers such as 000002 and 000003 are NAIO
    // numbers and are left out, so 0001 gives "0002".
    QTest::newRow("a number in any padding") << "045" << "0001,2,0003,0005" << "" << "0004";
    QTest::newRow("NAIO numbers are another series") << "045" << "0001,000002" << "000003" << "0002";
    // The gap at 2 is filled by a return, so the proposal is "0005" after 0004.
    QTest::newRow("gaps past the first") << "045" << "0001,0003,0004" << "0002" << "0005";
    // An empty or seven-character bank code gives no proposal, and so does a six-character code
    // whose returns hold 1 to 9.
    QTest::newRow("empty bank code") << "" << "" << "" << "";
    QTest::newRow("seven characters") << "1234567" << "" << "" << "";
    QTest::newRow("six characters, all taken") << "123456" << "" << "1,2,3,4,5,6,7,8,9" << "";
}

void TestBanks::branchNumberProposal()
{
    QFETCH(QString, bank);
    QFETCH(QString, offices);
    QFETCH(QString, returns);
    QFETCH(QString, proposal);

    fill(bank, offices, returns);
    // Another bank's offices and returns do not count, unless their number
    // could be the very text proposed.
    fill("046", "01", "1,2");
    clsBank b;
    QCOMPARE(b.GetNextBrnchCode(bank), proposal);
}

// The register keeps how many numbers each bank holds; whatever changes its
// offices, the proposal is what the offices themselves give, and the kept
// count is what counting them gives.
void TestBanks::branchNumberProposalFollowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("proposal");

    // The register of 045 holds 1, 2, 3 and 12; ABCD, 0000 and the NAIO number 000301 do not
    // count, so the first free number is "0004".
    QTest::newRow("nothing changed") << "" << "0004";
    QTest::newRow("an office deleted") << "DELETE FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
                                       << "0002";
    QTest::newRow("several deleted at once")
        << "DELETE FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO IN ('0001', '0002')" << "0001";
    QTest::newRow("the register emptied") << "DELETE FROM ZEV_KUL_M_BRNCH" << "0001";
    QTest::newRow("renumbered out of the series")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = 'B002' WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    QTest::newRow("renumbered as a NAIO")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '000201' WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    QTest::newRow("renumbered to zeros")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '000' WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    QTest::newRow("moved to another bank")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BK_CD = '046' WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    QTest::newRow("bank code removed")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BK_CD = NULL WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    // Bringing in 0005 from 046 leaves 4 free; turning ABCD into 0004 pushes the proposal to
    // "0005".
    QTest::newRow("moved in from another bank")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BK_CD = '045' WHERE BRNCH_BK_CD = '046' AND BRNCH_BRNCH_NO = '0005'"
        << "0004";
    QTest::newRow("letters renumbered into the series")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '0004' WHERE BRNCH_BRNCH_NO = 'ABCD'" << "0005";
    QTest::newRow("renumbered past the largest")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '0009' WHERE BRNCH_BK_CD = '045' AND BRNCH_BRNCH_NO = '0002'"
        << "0002";
    // Rewriting the same values, or replacing an office with an identical key, must not change the
    // counts: still "0004".
    QTest::newRow("the same number written again")
        << "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = BRNCH_BRNCH_NO, BRNCH_BK_CD = BRNCH_BK_CD" << "0004";
    QTest::newRow("an office replaced")
        << "INSERT OR REPLACE INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('045', '0002')" << "0004";
}

void TestBanks::branchNumberProposalFollowsChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, proposal);

    fill("045", "0001,0002,0003,ABCD,0000,000301,12", "");
    fill("046", "0003,0005", "");
    if (!change.isEmpty())
        QVERIFY(TestSql::run(change));
    // After the change, the counts the register keeps must equal a fresh count of its offices.
    QCOMPARE(TestSql::keptBranchNumberCounts(), TestSql::branchNumberCounts());
    clsBank b;
    QCOMPARE(b.GetNextBrnchCode("045"), proposal);
}

void TestBanks::naioNumberProposal_data()
{
    QTest::addColumn<QString>("offices");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QString>("proposal");

    // NAIO numbers are the four-digit base plus two digits: the first under 0123 is "012301", and
    // after 07 comes "012308".
    QTest::newRow("first") << "0123" << "" << "012301";
    QTest::newRow("after the largest") << "0123,012301,012307" << "" << "012308";
    // A return holding 02 pushes the proposal to 03. When 99 is taken, the lowest free 02 is
    // proposed.
    QTest::newRow("past a return") << "012301" << "012302" << "012303";
    QTest::newRow("99 taken, lowest free") << "012301,012399" << "" << "012302";
    // 012401 has another base and 01230 is too short, so neither counts and "012301" is proposed.
    QTest::newRow("other base numbers") << "012401,01230" << "" << "012301";
}

void TestBanks::naioNumberProposal()
{
    QFETCH(QString, offices);
    QFETCH(QString, returns);
    QFETCH(QString, proposal);

    for (const QString &n : offices.split(',', Qt::SkipEmptyParts))
        addOffice("045", n, n.size() > 4 ? "01" : "00");
    for (const QString &n : returns.split(',', Qt::SkipEmptyParts))
        addReturn("045", n);
    clsBank b;
    QCOMPARE(b.GetNextNAIOBrnchCode("045", "0123"), proposal);
    // An empty bank code gives no NAIO proposal.
    QCOMPARE(b.GetNextNAIOBrnchCode("", "0123"), QString());
}

void TestBanks::closureAndWorking()
{
    addBank(1, "060", "W60", "1", "OLD", "2009-12-31");
    addBank(2, "060", "W60", "1", "CURRENT");
    clsBank b;
    // 060 has a current version, so it is working; an unknown code is not.
    QVERIFY(b.isWorking("060"));
    QVERIFY(!b.isWorking("999"));
    b.setBK_CD("060");
    b.setBK_DT_OF_CLS_MER(QDate(2013, 5, 31));
    b.setBK_CLS_MER_REASON_CD("M");
    b.setBK_MER_WITH_BK_WRK_CD("W47");
    // BuildClose ends the current version (tran 2) on the closure date and stores the status, the
    // reason and the merged-with working code.
    QVERIFY(b.BuildClose());
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT END_DATE, BK_DT_OF_CLS_MER, BK_STAT, BK_CLS_MER_REASON_CD, BK_MER_WITH_BK_WRK_CD "
                   "FROM ZEV_KUL_M_BK WHERE BK_TRAN_ID = 2"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("2013-05-31"));
    QCOMPARE(q.value(1).toString(), QString("2013-05-31"));
    QCOMPARE(q.value(2).toString(), QString("M"));
    QCOMPARE(q.value(3).toString(), QString("M"));
    QCOMPARE(q.value(4).toString(), QString("W47"));
    q.finish();
    QVERIFY(!b.isWorking("060"));
    // Nothing is left to close: not a success.
    QVERIFY(!b.BuildClose());
    QCOMPARE(b.getBankGroupCode("060"), QString("1"));
    QCOMPARE(b.getBankGroupCode("999"), QString());
}

void TestBanks::bankListsAndChecks()
{
    addBank(1, "070", "W70", "1", "TWIN");
    addBank(2, "071", "W71", "1", "TWIN");
    addBank(3, "072", "W72", "1", "TWIN", "2001-01-01");
    clsBank b;
    // Lists the other banks of that name as "code name" lines: 071, while 072, whose only row has
    // an end date, is not listed. A name with an apostrophe must not break the query.
    QCOMPARE(b.Check_BANK_NAME("TWIN", "070"), QString("071 TWIN\r\n"));
    QCOMPARE(b.Check_BANK_NAME("O'NEIL", "070"), QString());
    // bk returns all three rows, the ended 072 among them.
    QSqlQuery all = b.bk();
    int rows = 0;
    while (all.next())
        ++rows;
    QCOMPARE(rows, 3);
    QCOMPARE(b.GetFirstCode(), QString("070"));
    QCOMPARE(b.GetNextCode("070"), QString("071"));
    // 072 is the last code, so it has no next one.
    QCOMPARE(b.GetNextCode("072"), QString());
}

QTEST_MAIN(TestBanks)
#include "tst_banks.moc"
