// Development blocks: the newest version loads, every version goes on
// delete, the block code proposal stays within the district.

#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsDevelopmentBlk.h"

#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// Inserts one version of a block; every row shares the start date and the created and updated ids
// and dates, which saveChangedBlockRepeatsAudit expects copied into a new version. An empty end
// stores a null END_DATE, so the version stays open. A failed QVERIFY here returns only from this
// helper.
void addBlock(int tranId, const QString &code, const QString &district, const QString &name,
              const QString &end = QString())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_DEV_BLK (DEV_BLK_TRAN_ID, DEV_BLK_CD, DEV_BLK_DIST_CD, DEV_BLK_NAME, START_DATE, "
                    "END_DATE, CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime) "
                    "VALUES (?, ?, ?, ?, '2000-01-01', ?, 'MIG', '1999-05-05', 'MIG2', '1999-06-06')",
                    {tranId, code, district, name, end.isEmpty() ? QVariant() : QVariant(end)}));
}

// Adds the district whose name DvpDistrictName is expected to return for that code.
void addDistrict(int tranId, const QString &code, const QString &name)
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME) VALUES (?, ?, ?)",
                    {tranId, code, name}));
}

} // namespace

class TestBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsNewestVersion();
    void districtName();
    void saveChangedBlockRepeatsAudit();
    void deleteRemovesEveryVersion();
    void codeProposal_data();
    void codeProposal();
    void nameCheck();

private:
    // Built in init and reset in cleanup, so each test starts on a new installation.
    std::unique_ptr<TestHome> m_home;
};

void TestBlocks::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    QVERIFY(ensureSequences());
    // With the block sequence at 500, the next saved version gets transaction id 501, the id
    // saveChangedBlockRepeatsAudit reads back.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 500 WHERE SEQ_NAME = 'ZEV_KUL_S_DEV_BLK'"));
    addDistrict(1, "123", "NORTH");
    addDistrict(2, "124", "SOUTH");
    // Two closed versions of block 12301; the one with transaction id 2 is what loadsNewestVersion
    // expects to load, even though it ended in 2009.
    addBlock(1, "12301", "123", "OLD NAME", "2004-12-31");
    addBlock(2, "12301", "123", "CLOSED NAME", "2009-12-31");
}

void TestBlocks::cleanup()
{
    m_home.reset();
}

void TestBlocks::loadsNewestVersion()
{
    clsDevelopmentBlk b;
    b.setDEV_BLK_CD("12301");
    QVERIFY(!b.IsNew());
    QVERIFY(!b.IsDirty());
    QCOMPARE(b.DEV_BLK_NAME(), QString("CLOSED NAME"));
    QCOMPARE(b.DEV_BLK_TRAN_ID(), 2);
    // BlockName stays empty after a load, unlike DEV_BLK_NAME.
    QCOMPARE(b.BlockName(), QString());

    b.setDEV_BLK_TRAN_ID(7);
    QVERIFY(b.IsDirty());

    // An unknown code yields a new, empty block whose created date defaults to today and whose
    // district name is empty.
    b.setDEV_BLK_CD("99999");
    QVERIFY(b.IsNew());
    QCOMPARE(b.DEV_BLK_NAME(), QString());
    QCOMPARE(b.CreatedDateTime(), QDate::currentDate());
    QCOMPARE(b.DvpDistrictName(), QString());
}

void TestBlocks::districtName()
{
    clsDevelopmentBlk b;
    b.setDEV_BLK_CD("12301");
    QCOMPARE(b.DvpDistrictName(), QString("NORTH"));
    b.setDEV_BLK_DIST_CD("124");
    QVERIFY(b.IsDirty());
    QCOMPARE(b.DvpDistrictName(), QString("SOUTH"));
    // The held district is not looked up again.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_DIST SET DIST_NAME = 'RENAMED' WHERE DIST_CD = '124'"));
    // Assigning the district already held does not read it again, so the renamed row still shows
    // SOUTH.
    b.setDEV_BLK_DIST_CD("124");
    QCOMPARE(b.DvpDistrictName(), QString("SOUTH"));
    // An empty district code gives an empty district name.
    b.setDEV_BLK_DIST_CD("");
    QCOMPARE(b.DvpDistrictName(), QString());
}

void TestBlocks::saveChangedBlockRepeatsAudit()
{
    clsDevelopmentBlk b;
    b.setDEV_BLK_CD("12301");
    b.setDEV_BLK_NAME("NEW NAME");
    b.setSTART_DATE(QDate(2010, 3, 15));
    // The save ends the newest version the day before the new start (2010-03-15 gives 2010-03-14),
    // leaves version 1 with its old end, and inserts version 501 with no end date.
    QVERIFY(b.SaveData());
    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_DEV_BLK WHERE DEV_BLK_TRAN_ID = 2").toString(),
             QString("2010-03-14"));
    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_DEV_BLK WHERE DEV_BLK_TRAN_ID = 1").toString(),
             QString("2004-12-31"));
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT DEV_BLK_NAME, CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime, END_DATE "
                   "FROM ZEV_KUL_M_DEV_BLK WHERE DEV_BLK_TRAN_ID = 501"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("NEW NAME"));
    // The new version repeats the audit values of the version it replaces, not the logged-in user
    // and today.
    QCOMPARE(q.value(1).toString(), QString("MIG"));
    QCOMPARE(q.value(2).toString(), QString("1999-05-05"));
    QCOMPARE(q.value(3).toString(), QString("MIG2"));
    QCOMPARE(q.value(4).toString(), QString("1999-06-06"));
    QVERIFY(q.value(5).isNull());

    // A new block: the logged-in user, today, no update date.
    clsDevelopmentBlk n;
    n.setDEV_BLK_CD("12302");
    n.setDEV_BLK_DIST_CD("123");
    n.setDEV_BLK_NAME("SECOND");
    QVERIFY(n.SaveData());
    // coalesce turns a null update date into '-', so ADMIN, today's ISO date and '-' together show
    // a new block has no update date.
    QCOMPARE(scalar(gConnMaster(), "SELECT CreatedId || CreatedDateTime || coalesce(UpdatedDateTime, '-') "
                                   "FROM ZEV_KUL_M_DEV_BLK WHERE DEV_BLK_CD = '12302'")
                 .toString(),
             QString("ADMIN") + iso(QDate::currentDate()) + "-");
}

void TestBlocks::deleteRemovesEveryVersion()
{
    addBlock(3, "12301", "123", "CURRENT");
    addBlock(4, "12302", "123", "KEPT");
    clsDevelopmentBlk b;
    b.setDEV_BLK_CD("12301");
    // All three versions of 12301 go and the instance's code is cleared, while block 12302 is
    // left.
    QVERIFY(b.Delete());
    QCOMPARE(b.DEV_BLK_CD(), QString());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_DEV_BLK WHERE DEV_BLK_CD = '12301'"), 0);
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_DEV_BLK"), 1);
}

void TestBlocks::codeProposal_data()
{
    QTest::addColumn<int>("district");
    QTest::addColumn<QList<int>>("serials");
    QTest::addColumn<QString>("proposal");

    // Serials 1 to 99 are the two-digit range a block code holds after its three-digit district.
    QList<int> all;
    for (int s = 1; s <= 99; ++s)
        all << s;
    QList<int> allBut40 = all;
    allBut40.removeOne(40);

    QTest::newRow("district without blocks") << 125 << QList<int>{} << "12501";
    QTest::newRow("another district's block") << 124 << QList<int>{1, 2} << "12402";
    QTest::newRow("after the largest") << 123 << QList<int>{1, 2, 3, 4, 5, 6, 7} << "12308";
    // A two-digit district is padded to three digits: 12 gives 012, then serial 01.
    QTest::newRow("two-digit district") << 12 << QList<int>{} << "01201";
    // With 99 serials but 40 taken, the lowest free serial is proposed.
    QTest::newRow("99 taken, lowest free") << 123 << allBut40 << "12340";
    // No free serial leaves the proposal empty.
    QTest::newRow("every serial taken") << 123 << all << "";
    // A district of four digits does not fit the code, so nothing is proposed.
    QTest::newRow("district beyond three digits") << 1234 << QList<int>{} << "";
}

void TestBlocks::codeProposal()
{
    QFETCH(int, district);
    QFETCH(QList<int>, serials);
    QFETCH(QString, proposal);

    // Each serial becomes a code of district 123 and is stored under district 123, e.g. serial 7
    // gives 12307, whatever district the row asks about.
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_DEV_BLK"));
    int tran = 100;
    for (int serial : serials)
        addBlock(++tran, QString("123%1").arg(serial, 2, 10, QChar('0')), "123", "B");
    // The next district's first block does not count for district 123.
    addBlock(99, "12401", "124", "NEXT");
    clsDevelopmentBlk b;
    QCOMPARE(b.GetNextCD(district), proposal);
}

void TestBlocks::nameCheck()
{
    addBlock(3, "12302", "123", "TWIN");
    addBlock(4, "12303", "123", "TWIN");
    addBlock(5, "12401", "124", "TWIN");
    clsDevelopmentBlk b;
    // Each other block of the district with that name is listed as code, space, name and CRLF; the
    // block's own code is left out.
    QCOMPARE(b.Check_DEV_BLK_NAME("TWIN", "12302", "123"), QString("12303 TWIN\r\n"));
    QCOMPARE(b.Check_DEV_BLK_NAME("TWIN", "00000", "123"), QString("12302 TWIN\r\n12303 TWIN\r\n"));
    // District 124's only TWIN is the block being checked, so nothing is listed.
    QCOMPARE(b.Check_DEV_BLK_NAME("TWIN", "12401", "124"), QString());
    // CLOSED NAME exists only as a version that ended in 2009, and it is not reported.
    QCOMPARE(b.Check_DEV_BLK_NAME("CLOSED NAME", "00000", "123"), QString());
}

QTEST_MAIN(TestBlocks)
#include "tst_blocks.moc"
