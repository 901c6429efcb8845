// Districts, regions, cities and bank types: where each departs from the
// template that tst_template covers through the state master.

#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsBankType.h"
#include "clsCityMaster.h"
#include "clsDistrictMaster.h"
#include "clsRegionMaster.h"
#include "clsStateMaster.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// Adds one district version through the master connection with a fixed start date of 2000-01-01;
// an empty end string becomes SQL NULL, which marks the version as open. A failed QVERIFY returns
// from this helper only, so the calling test keeps running, but it is already marked failed.
void addDistrict(int tranId, const QString &code, const QString &name, const QString &state,
                 const QString &end = QString())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD, START_DATE, END_DATE) "
                    "VALUES (?, ?, ?, ?, '2000-01-01', ?)",
                    {tranId, code, name, state, end.isEmpty() ? QVariant() : QVariant(end)}));
}

// States get no START_DATE here. As with districts, an empty end string stores NULL and so leaves
// the state version open.
void addState(int tranId, const QString &code, const QString &name, const QString &end = QString())
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME, END_DATE) VALUES (?, ?, ?, ?)",
                    {tranId, code, name, end.isEmpty() ? QVariant() : QVariant(end)}));
}

// Regions, cities and bank types are written through the main connection, while states and
// districts go through the master connection.
void addRegion(int code, const QString &name)
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_REG (REG_CD, REG_NAME) VALUES (?, ?)", {code, name}));
}

void addCity(int tranId, int code, const QString &name, int state, const QString &end = QString())
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_M_CT (CT_TRAN_ID, CT_CD, CT_NAME, CT_ST_CD, START_DATE, END_DATE) "
                    "VALUES (?, ?, ?, ?, '2000-01-01', ?)",
                    {tranId, code, name, state, end.isEmpty() ? QVariant() : QVariant(end)}));
}

} // namespace

// Each slot runs against a fresh install made in init() and dropped in cleanup(), so no test sees
// rows left by another.
class TestGeography : public MastersTestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void districtLoadsNewestVersion();
    void districtSaveAndAudit();
    void districtDeleteRemovesCurrentVersions();
    void districtProposals_data();
    void districtProposals();
    void districtNames();

    void regionProposalAndNavigation();
    void regionEmptyKey();
    void regionInsertAndUpdateRoundTrip();
    void regionDeleteIsSilent();
    void regionDuplicateRenumbersNewRegion();
    void regionNeverRenumbersNamedOrStoredRegion();

    void cityLoadsNewestVersion();
    void cityStateName_data();
    void cityStateName();
    void cityNewAndChangedVersions();
    void cityDeleteRemovesAllVersions();

    void bankTypeClearAndFind();
    void bankTypeSaveDeleteAndPropose();
    void bankTypeDuplicateIsNotRetried();
};

void TestGeography::init()
{
    // The first list names the tables the helpers fill through the master connection, and the
    // second names those filled through the main connection.
    QVERIFY(freshInstall({"ZEV_KUL_M_ST", "ZEV_KUL_M_DIST"}, {"ZEV_KUL_M_REG", "ZEV_KUL_M_CT", "BANKTYPE"}));
}

void TestGeography::cleanup()
{
    dropInstall();
}

// --- districts ---

void TestGeography::districtLoadsNewestVersion()
{
    addState(1, "05", "STATE", "2001-01-01"); // only a closed version
    addDistrict(1, "010", "OLD", "05", "2001-01-01");
    // Both versions are closed. The district still loads, and it takes trans id 2, the later of
    // the two; the state master below does the opposite with a closed-only state.
    addDistrict(2, "010", "NEWEST CLOSED", "05", "2003-01-01");
    clsDistrictMaster d;
    // Districts work on the master connection, unlike the region, city and bank-type classes
    // below, which use the main connection.
    QCOMPARE(d.database().connectionName(), kConnMaster);
    d.setDIST_CD("010");
    QVERIFY(!d.IsNew());
    QCOMPARE(d.DIST_NAME(), QString("NEWEST CLOSED"));
    QCOMPARE(d.versionNumber(), 2);
    // The state master finds no current version in the same situation.
    clsStateMaster s;
    s.setST_CD("05");
    QVERIFY(s.IsNew());
}

void TestGeography::districtSaveAndAudit()
{
    addDistrict(1, "010", "PUNE", "05");
    // Setting the district sequence to 1 makes the next version's trans id 2, which the checks
    // below expect for the new row.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 1 WHERE SEQ_NAME = 'ZEV_KUL_S_DIS'"));
    clsDistrictMaster d;
    d.setDIST_CD("010");
    // The apostrophe checks that the value is bound or quoted, not pasted into the SQL text.
    d.setDIST_OLD_DIST3("O'03");
    // A start date of 2011-01-01 closes the earlier version on the day before, 2010-12-31, and the
    // new version stays open with a NULL end date.
    d.setSTART_DATE(QDate(2011, 1, 1));
    d.setCreatedId("MAKER");
    d.setUpdatedId("CHECKER");
    QVERIFY(d.SaveData());
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT DIST_TRANS_ID, END_DATE, DIST_OLD_DIST3, CreatedId, UpdatedId, CreatedDateTime "
                   "FROM ZEV_KUL_M_DIST ORDER BY DIST_TRANS_ID"));
    // Rows are ordered by trans id, so the first row is the old version that the save has just
    // closed.
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QString("2010-12-31"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), QString("O'03"));
    // The district writes both of its ids, and today as both dates.
    QCOMPARE(q.value(3).toString(), QString("MAKER"));
    QCOMPARE(q.value(4).toString(), QString("CHECKER"));
    QCOMPARE(q.value(5).toString(), iso(QDate::currentDate()));
}

void TestGeography::districtDeleteRemovesCurrentVersions()
{
    // One closed version and two open ones. Delete removes only the open versions A and B, so one
    // row survives.
    addDistrict(1, "010", "OLD", "05", "2001-01-01");
    addDistrict(2, "010", "A", "05");
    addDistrict(3, "010", "B", "05");
    clsDistrictMaster d;
    d.setDIST_CD("010");
    QVERIFY(d.Delete());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_DIST"), 1);
    QCOMPARE(count(gConnMaster(), "SELECT DIST_TRANS_ID FROM ZEV_KUL_M_DIST"), 1);
    // The district keeps its key after a delete, whereas regions and cities clear theirs to 0.
    QCOMPARE(d.DIST_CD(), QString("010"));
}

void TestGeography::districtProposals_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected");
    // With no districts the proposal is the three-digit, zero-padded "000".
    QTest::newRow("empty") << QStringList() << "000";
    // With 001, 002 and 004 stored the proposal is 003, not 000, so the code fills the gap between
    // stored codes.
    QTest::newRow("gap") << QStringList{"001", "002", "004"} << "003";
    QStringList full;
    // All 1000 codes from 000 to 999 are taken, and the expected proposal is an empty string.
    for (int i = 0; i <= 999; ++i)
        full << QString::number(i).rightJustified(3, '0');
    QTest::newRow("full") << full << QString();
}

void TestGeography::districtProposals()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    // The up to 1000 inserts of the "full" row run inside one transaction and are committed
    // together.
    QVERIFY(Global::BeginTransaction(gConnMaster()));
    int id = 0;
    for (const QString &c : codes)
        addDistrict(++id, c, "D", "01");
    QVERIFY(Global::CommitTransaction(gConnMaster()));
    clsDistrictMaster d;
    QCOMPARE(d.GetnextId(), expected);
}

void TestGeography::districtNames()
{
    addState(1, "01", "ANDHRA");
    addState(2, "02", "ASSAM");
    addDistrict(1, "001", "RAM'S TOWN", "01");
    addDistrict(2, "002", "RAM'S TOWN", "02");
    addDistrict(3, "003", "RAM'S TOWN", "02", "2001-01-01"); // closed: not listed
    clsDistrictMaster d;
    // Loading 003 brings in its closed version, so DIST_NAME holds that version's name.
    d.setDIST_CD("003");
    // GetDistName matches both the district code and the state code and skips closed versions; the
    // check at 190 shows it leaves the loaded members unchanged.
    QCOMPARE(d.GetDistName("001", "01"), QString("RAM'S TOWN"));
    QCOMPARE(d.GetDistName("001", "02"), QString()); // the code lives in another state
    QCOMPARE(d.GetDistName("003", "02"), QString()); // closed
    QCOMPARE(d.DIST_NAME(), QString("RAM'S TOWN")); // members untouched
    // Check_DIST_NAME lists every open district with that name except the given code, one per line
    // as "code name in State:statename" ending in CRLF. The closed 003 is left out, and no match
    // gives an empty string.
    QCOMPARE(d.Check_DIST_NAME("RAM'S TOWN", "009"),
             QString("001 RAM'S TOWN in State:ANDHRA\r\n002 RAM'S TOWN in State:ASSAM\r\n"));
    QCOMPARE(d.Check_DIST_NAME("RAM'S TOWN", "001"), QString("002 RAM'S TOWN in State:ASSAM\r\n"));
    QCOMPARE(d.Check_DIST_NAME("NOWHERE", ""), QString());
}

// --- regions ---

void TestGeography::regionProposalAndNavigation()
{
    // On an empty table the proposal is "1" and there is no first code.
    clsRegionMaster r;
    QCOMPARE(r.database().connectionName(), kConnMain);
    QCOMPARE(r.GetnextId(), QString("1"));
    QCOMPARE(r.GetFirstCode(), QString());
    addRegion(1, "NORTH");
    addRegion(2, "SOUTH");
    addRegion(7, "EAST");
    // With codes 1, 2 and 7 the proposal is 8, the maximum plus one. Unlike the district proposal,
    // the gap at 3 is not filled.
    QCOMPARE(r.GetnextId(), QString("8"));
    addRegion(9, "A");
    addRegion(10, "B");
    // Codes are ordered as numbers, so 9 comes before 10 even though "10" sorts first as text.
    QCOMPARE(r.GetNextCode("9"), QString("10")); // numeric order
    QCOMPARE(r.GetPreviousCode("10"), QString("9"));
    // The last code has no next code, and the call returns an empty string.
    QCOMPARE(r.GetNextCode("10"), QString());
    QCOMPARE(r.GetFirstCode(), QString("1"));
    QCOMPARE(r.GetLastCode(), QString("10"));
}

void TestGeography::regionEmptyKey()
{
    addRegion(3, "WEST");
    clsRegionMaster r;
    r.setREG_CD(3);
    QCOMPARE(r.REG_NAME(), QString("WEST"));
    // addRegion writes no audit dates, so the loaded CreatedDateTime is a null date.
    QVERIFY(r.CreatedDateTime().isNull());
    // Key 0 clears the loaded members and marks the object dirty but not new. It also sets today's
    // dates and the default "ADMIN" creator.
    r.setREG_CD(0);
    QVERIFY(r.IsDirty());
    QVERIFY(!r.IsNew());
    QCOMPARE(r.REG_NAME(), QString());
    QCOMPARE(r.CreatedDateTime(), QDate::currentDate());
    QCOMPARE(r.UpdatedDateTime(), QDate::currentDate());
    QCOMPARE(r.CreatedId(), QString("ADMIN"));
    // GetData(0) takes the first region in name order; the key stays 0.
    addRegion(4, "CENTRAL");
    r.GetData(0);
    QCOMPARE(r.REG_NAME(), QString("CENTRAL"));
    QCOMPARE(r.REG_CD(), 0);
}

void TestGeography::regionInsertAndUpdateRoundTrip()
{
    clsRegionMaster r;
    // Code 5 is not stored, so the object becomes new and the save below inserts it.
    r.setREG_CD(5);
    QVERIFY(r.IsNew());
    r.setREG_NAME("NORTH-EAST");
    r.setREG_RMK("it's remote");
    r.setREG_NOTI_NO("N'1");
    r.setREG_NOTI_DT(QDate(2001, 2, 3));
    // On insert the creator and creation date are written exactly as set here, and only
    // UpdatedDateTime becomes today.
    r.setCreatedId("OLDUSER");
    r.setCreatedDateTime(QDate(1998, 5, 6));
    QVERIFY(r.SaveData());
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT REG_RMK, REG_NOTI_NO, REG_NOTI_DT, CreatedId, CreatedDateTime, UpdatedDateTime "
                   "FROM ZEV_KUL_M_REG WHERE REG_CD = 5"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("it's remote"));
    QCOMPARE(q.value(1).toString(), QString("N'1"));
    QCOMPARE(q.value(2).toString(), QString("2001-02-03"));
    QCOMPARE(q.value(3).toString(), QString("OLDUSER")); // the members as they stand
    QCOMPARE(q.value(4).toString(), QString("1998-05-06"));
    QCOMPARE(q.value(5).toString(), iso(QDate::currentDate()));

    // A second instance loads code 5 and changes only the remark. The save updates the single row
    // in place, keeps the notice date and creator, and writes the new UpdatedId.
    clsRegionMaster again;
    again.setREG_CD(5);
    again.setREG_RMK("that's changed");
    again.setUpdatedId("EDITOR");
    QVERIFY(again.SaveData());
    QVERIFY(q.exec("SELECT REG_RMK, REG_NOTI_DT, CreatedId, UpdatedId FROM ZEV_KUL_M_REG WHERE REG_CD = 5"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("that's changed"));
    QCOMPARE(q.value(1).toString(), QString("2001-02-03"));
    QCOMPARE(q.value(2).toString(), QString("OLDUSER"));
    QCOMPARE(q.value(3).toString(), QString("EDITOR"));
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_REG"), 1);
}

void TestGeography::regionDeleteIsSilent()
{
    addRegion(3, "WEST");
    addRegion(4, "EAST");
    // A referencing row on region 3 makes its delete fail. The test expects no prompt and the
    // loaded members kept.
    QVERIFY(Db::run(gConnMain(), "CREATE TABLE USES_REG (R INTEGER REFERENCES ZEV_KUL_M_REG (REG_CD))"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO USES_REG VALUES (3)"));
    clsRegionMaster r;
    r.setREG_CD(3);
    QVERIFY(!r.Delete());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(r.REG_CD(), 3);
    QCOMPARE(r.REG_NAME(), QString("WEST"));

    // Region 4 has no references. Its delete succeeds and resets the key to 0 and the name to
    // empty.
    r.setREG_CD(4);
    QVERIFY(r.Delete());
    QCOMPARE(r.REG_CD(), 0);
    QCOMPARE(r.REG_NAME(), QString());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_REG"), 1);
}

void TestGeography::regionDuplicateRenumbersNewRegion()
{
    addRegion(1, "NORTH");
    clsRegionMaster r;
    r.setREG_CD(2);
    QVERIFY(r.IsNew());
    r.setREG_NAME("LATE");
    // The code is taken after the object became new and before it saves. The save then retries
    // under the next proposal, 3 (the maximum 2 plus one), and no prompt appears.
    addRegion(2, "EARLY"); // another instance took the code meanwhile
    QVERIFY(r.SaveData()); // the retry's own result
    QCOMPARE(r.REG_CD(), 3);
    QCOMPARE(scalar(gConnMain(), "SELECT REG_NAME FROM ZEV_KUL_M_REG WHERE REG_CD = 3").toString(), QString("LATE"));
    QCOMPARE(scalar(gConnMain(), "SELECT REG_NAME FROM ZEV_KUL_M_REG WHERE REG_CD = 2").toString(), QString("EARLY"));
    QVERIFY(!r.IsNew());
    QVERIFY(!r.IsDirty());
    QVERIFY(Prompt::shown().isEmpty());

    // Inside a caller's transaction the refusal undoes the caller's work as
    // well; nothing is retried on its own.
    QVERIFY(Global::BeginTransaction(gConnMain()));
    // This row belongs to the caller's transaction. The check at 322 shows it vanishes along with
    // the refused insert, and code 21 is never written.
    addRegion(20, "CALLER'S ROW");
    clsRegionMaster inner;
    inner.setREG_CD(4);
    inner.setREG_NAME("INNER");
    addRegion(4, "TAKEN");
    // After the refusal the transaction level is back to 0, the key stays 4, and exactly one error
    // message is shown.
    QVERIFY(!inner.SaveData());
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_REG WHERE REG_CD IN (4, 20, 21)"), 0);
    QCOMPARE(inner.REG_CD(), 4);
    expectOneMessage("Error Number=-2147217900");
}

void TestGeography::regionNeverRenumbersNamedOrStoredRegion()
{
    // A new region whose code states already name keeps its code.
    addState(1, "01", "ANDHRA");
    // Every state now names region 2. A new region 2 that meets a duplicate therefore keeps its
    // code instead of being renumbered.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_ST SET ST_REG_CD = 2"));
    clsRegionMaster r;
    r.setREG_CD(2);
    r.setREG_NAME("LATE");
    addRegion(2, "EARLY");
    // The failed save leaves the object new and dirty with code 2, and only the row "EARLY" is
    // stored.
    QVERIFY(!r.SaveData());
    QCOMPARE(r.REG_CD(), 2);
    QVERIFY(r.IsNew());
    QVERIFY(r.IsDirty());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_REG"), 1);
    expectOneMessage("Error Number=-2147217900");
    // Clearing the shown prompts lets the next expectOneMessage count only the second refusal.
    Prompt::takeShown();

    // A stored region refused as a duplicate is reported, never renumbered.
    QVERIFY(Db::run(gConnMain(), "CREATE UNIQUE INDEX TEST_REG_NAME ON ZEV_KUL_M_REG (REG_NAME)"));
    addRegion(5, "WEST");
    clsRegionMaster stored;
    stored.setREG_CD(5);
    stored.setREG_NAME("EARLY");
    // Region 5 is refused, keeps code 5, stays dirty, and its stored name remains WEST.
    QVERIFY(!stored.SaveData());
    QCOMPARE(stored.REG_CD(), 5);
    QVERIFY(stored.IsDirty());
    QCOMPARE(scalar(gConnMain(), "SELECT REG_NAME FROM ZEV_KUL_M_REG WHERE REG_CD = 5").toString(), QString("WEST"));
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_REG"), 2);
    expectOneMessage("Error Number=-2147217900");
}

// --- cities ---

void TestGeography::cityLoadsNewestVersion()
{
    // Both versions are closed. The load picks trans id 2 (MUMBAI), and the next code is the
    // maximum 40 plus one, that is 41.
    addCity(1, 40, "BOMBAY", 0, "1995-01-01");
    addCity(2, 40, "MUMBAI", 0, "2020-01-01");
    clsCityMaster c;
    QCOMPARE(c.database().connectionName(), kConnMain);
    c.setCT_CD(40);
    QVERIFY(!c.IsNew());
    QCOMPARE(c.CT_NAME(), QString("MUMBAI"));
    QCOMPARE(c.CT_TRAN_ID(), 2);
    QCOMPARE(c.GetNextCD(), QString("41"));
}

void TestGeography::cityStateName_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");
    // State 7 must match the stored code "07", so the lookup pads the number to two digits. The
    // last three rows cover no state, a closed state and an unknown state, each giving an empty
    // name.
    QTest::newRow("padded code") << 7 << "KERALA";
    QTest::newRow("two digits") << 12 << "GOA";
    QTest::newRow("no state") << 0 << "";
    QTest::newRow("closed state") << 13 << "";
    QTest::newRow("unknown state") << 55 << "";
}

void TestGeography::cityStateName()
{
    QFETCH(int, state);
    QFETCH(QString, name);
    addState(1, "07", "KERALA");
    addState(2, "12", "GOA");
    addState(3, "13", "GONE", "2001-01-01");
    addCity(1, 40, "CITY", state);
    clsCityMaster c;
    c.setCT_CD(40);
    QCOMPARE(c.CityStateName(), name);
    // Reading the state name alone does not mark the city dirty.
    QVERIFY(!c.IsDirty());
    // Changing the state code renews the name and marks the city dirty.
    c.setCT_ST_CD(state == 7 ? 12 : 7);
    QVERIFY(c.IsDirty());
    QCOMPARE(c.CityStateName(), QString(state == 7 ? "GOA" : "KERALA"));
}

void TestGeography::cityNewAndChangedVersions()
{
    clsCityMaster c;
    // Code 9 is not stored, so the object is new and the save inserts trans id 1 with creator
    // ADMIN and NULL audit dates.
    c.setCT_CD(9);
    QVERIFY(c.IsNew());
    c.setCT_NAME("O'CITY");
    QVERIFY(c.SaveData());
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT CT_TRAN_ID, CreatedId, CreatedDateTime, UpdatedDateTime FROM ZEV_KUL_M_CT WHERE CT_CD = 9"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QString("ADMIN"));
    QVERIFY(q.value(2).isNull()); // the audit members as they stand: no dates
    QVERIFY(q.value(3).isNull());

    clsCityMaster again;
    again.setCT_CD(9);
    QCOMPARE(again.CT_NAME(), QString("O'CITY"));
    again.setCT_NAME("NEW CITY");
    // A start date of 2022-01-01 closes the first version on 2021-12-31, and the new version stays
    // open.
    again.setSTART_DATE(QDate(2022, 1, 1));
    QVERIFY(again.SaveData());
    QVERIFY(q.exec("SELECT CT_NAME, END_DATE FROM ZEV_KUL_M_CT WHERE CT_CD = 9 ORDER BY CT_TRAN_ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QString("2021-12-31"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("NEW CITY"));
    QVERIFY(q.value(1).isNull());

    // A refused insert leaves the closed version open again.
    QVERIFY(Db::run(gConnMain(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON ZEV_KUL_M_CT "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses the third insert. The close of version 2 is undone, so one open version
    // and two rows remain, the object stays dirty, and one prompt is shown.
    again.setCT_NAME("THIRD");
    QVERIFY(!again.SaveData());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_CT WHERE CT_CD = 9 AND END_DATE IS NULL"), 1);
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_CT WHERE CT_CD = 9"), 2);
    QVERIFY(again.IsDirty());
    QCOMPARE(Prompt::shownTexts().size(), 1);
}

void TestGeography::cityDeleteRemovesAllVersions()
{
    // Deleting city 40 removes both of its versions, including the closed one, and leaves city 41.
    addCity(1, 40, "A", 0, "1995-01-01");
    addCity(2, 40, "B", 0);
    addCity(3, 41, "C", 0);
    clsCityMaster c;
    c.setCT_CD(40);
    QVERIFY(c.Delete());
    // After the delete the key is cleared to 0 and the name to empty.
    QCOMPARE(c.CT_CD(), 0);
    QCOMPARE(c.CT_NAME(), QString());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_CT"), 1);
    c.setCT_CD(41); // the cleared key loads again
    QCOMPARE(c.CT_NAME(), QString("C"));
}

// --- bank types ---

void TestGeography::bankTypeClearAndFind()
{
    // The doubled quote stores PEOPLE'S BANK in SQL.
    QVERIFY(Db::run(gConnMain(), "INSERT INTO BANKTYPE (Bank_Type, Description, ActiveYNflag) VALUES "
                                 "('1', 'PUBLIC SECTOR', 'Y'), ('2', 'PEOPLE''S BANK', 'N')"));
    clsBankType b;
    QCOMPARE(b.database().connectionName(), kConnMain);
    // An unknown code makes the object new with flag "Y" and creator and updater "ADMIN".
    b.setBank_Type("9");
    QVERIFY(b.IsNew());
    QCOMPARE(b.ActiveYNflag(), QString("Y"));
    QCOMPARE(b.CreatedId(), QString("ADMIN"));
    QCOMPARE(b.UpdatedId(), QString("ADMIN"));

    // FindId searches by description and returns 1 when found, loading the row's members but not
    // its key.
    QCOMPARE(b.FindId("PEOPLE'S BANK"), QVariant(1));
    QVERIFY(!b.IsNew());
    QCOMPARE(b.ActiveYNflag(), QString("N"));
    QCOMPARE(b.Bank_Type(), QString("9")); // the key is not taken from the row
    QVERIFY(b.CreatedDateTime().isNull()); // Null audit dates load as the zero date

    // A missing description returns -1, makes the object new again, clears the description and
    // keeps the key.
    QCOMPARE(b.FindId("NO SUCH TYPE"), QVariant(-1));
    QVERIFY(b.IsNew());
    QCOMPARE(b.Description(), QString());
    QCOMPARE(b.Bank_Type(), QString("9"));

    b.GetData(QString()); // the first type in description order
    // In description order "PEOPLE'S BANK" comes before "PUBLIC SECTOR" because E sorts before U.
    QCOMPARE(b.Description(), QString("PEOPLE'S BANK"));
}

void TestGeography::bankTypeSaveDeleteAndPropose()
{
    clsBankType b;
    // An empty table proposes "1".
    QCOMPARE(b.GetnextId(), QString("1"));
    b.setBank_Type("01");
    b.setDescription("CO-OP'S");
    QVERIFY(b.SaveData());
    b.setBank_Type("2");
    b.setDescription("RURAL");
    QVERIFY(b.SaveData());
    // The codes "01" and "2" compare as numbers, so the maximum is 2 and the proposal is "3".
    QCOMPARE(b.GetnextId(), QString("3")); // numeric maximum, never a code in use
    // Setting a stored key loads its row, so the save below updates "01" in place.
    b.setBank_Type("01");
    QCOMPARE(b.Description(), QString("CO-OP'S"));
    b.setDescription("CO-OP'S BANKS");
    b.setActiveYNflag("N");
    QVERIFY(b.SaveData());
    QCOMPARE(scalar(gConnMain(), "SELECT Description || ActiveYNflag FROM BANKTYPE WHERE Bank_Type = '01'").toString(),
             QString("CO-OP'S BANKSN"));
    // The insert of type "2" filled CreatedDateTime with today's date.
    QCOMPARE(scalar(gConnMain(), "SELECT CreatedDateTime FROM BANKTYPE WHERE Bank_Type = '2'").toString(),
             iso(QDate::currentDate()));
    // Delete clears the key to an empty string and leaves only type "2".
    QVERIFY(b.Delete());
    QCOMPARE(b.Bank_Type(), QString());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM BANKTYPE"), 1);
}

void TestGeography::bankTypeDuplicateIsNotRetried()
{
    clsBankType b;
    b.setBank_Type("1");
    b.setDescription("FIRST");
    // The code is taken before the save. Unlike regions, bank types are not renumbered: the save
    // fails with a message, nothing is written, and the object stays new and dirty.
    QVERIFY(Db::run(gConnMain(), "INSERT INTO BANKTYPE (Bank_Type, Description) VALUES ('1', 'OTHER')"));
    QVERIFY(!b.SaveData());
    expectOneMessage("The code 1 was stored by someone else meanwhile; nothing was saved.");
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM BANKTYPE"), 1);
    QVERIFY(b.IsNew());
    QVERIFY(b.IsDirty());
}

QTEST_MAIN(TestGeography)
#include "tst_geography.moc"
