// Population-range bands: loading through the view that names their
// population group, saving in place, the code proposal and the group list.

#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsPopRngGrpMaster.h"

#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// Bands are written through the main connection with the creator "OLD" and no audit dates.
void addBand(int code, int low, int high, int group)
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_M_POP_RNG_GRP (POP_RNG_GRP_CD, POP_RNG_GRP_POP_LW_LMT, POP_RNG_GRP_POP_UP_LMT, "
                    "POP_RNG_GRP_POP_GRP_CD, CreatedId) VALUES (?, ?, ?, ?, 'OLD')",
                    {code, low, high, group}));
}

// Group names are ParameterMaster rows of CodeType '7' on the master connection, with the group
// number stored as text.
void addGroupName(int group, const QString &name)
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (Code, Description, CodeType) VALUES (?, ?, '7')",
                    {QString::number(group), name}));
}

} // namespace

// Each test builds its own TestHome in init() and destroys it in cleanup() rather than using the
// shared fixture base.
class TestPopulation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newInstanceIsEmpty();
    void loadAndClear();
    void saveInPlaceAndInsert();
    void duplicateIsRenumbered();
    void proposalAndGroups();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestPopulation::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    // The band table is emptied and the type-7 parameters removed before seeding. The seed leaves
    // groups 1 and 2 and bands 1 to 3, with both bands 2 and 3 in group 2.
    QVERIFY(emptyTables(gConnMain(), {"ZEV_KUL_M_POP_RNG_GRP"}));
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ParameterMaster WHERE CodeType = '7'"));
    addGroupName(1, "RURAL");
    addGroupName(2, "SEMI-URBAN");
    addBand(1, 0, 9999, 1);
    addBand(2, 10000, 49999, 2);
    addBand(3, 50000, 99999, 2);
}

void TestPopulation::cleanup()
{
    m_home.reset();
}

void TestPopulation::newInstanceIsEmpty()
{
    clsPopRngGrpMaster p;
    QCOMPARE(p.POP_RNG_GRP_CD(), 0);
    QCOMPARE(p.POP_RNG_GRP_POP_LW_LMT(), 0);
    QCOMPARE(p.POP_RNG_GRP_POP_GRP_CD(), 0);
    QCOMPARE(p.PopRngGrpPopName(), QString());
    // A fresh object is neither new nor dirty, and all numbers are 0.
    QVERIFY(!p.IsNew());
    QVERIFY(!p.IsDirty());
}

void TestPopulation::loadAndClear()
{
    clsPopRngGrpMaster p;
    p.setPOP_RNG_GRP_CD(2);
    QVERIFY(!p.IsNew());
    QCOMPARE(p.POP_RNG_GRP_POP_LW_LMT(), 10000);
    QCOMPARE(p.POP_RNG_GRP_POP_UP_LMT(), 49999);
    QCOMPARE(p.POP_RNG_GRP_POP_GRP_CD(), 2);
    // The group name comes from the group's ParameterMaster row, so band 2 shows SEMI-URBAN.
    QCOMPARE(p.PopRngGrpPopName(), QString("SEMI-URBAN"));
    QCOMPARE(p.CreatedId(), QString("OLD"));

    // The same code reads once.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_M_POP_RNG_GRP SET POP_RNG_GRP_POP_UP_LMT = 1 WHERE POP_RNG_GRP_CD = 2"));
    // Setting the key already loaded does not read again, so the database change above stays
    // unseen and the old limit 49999 remains.
    p.setPOP_RNG_GRP_CD(2);
    QCOMPARE(p.POP_RNG_GRP_POP_UP_LMT(), 49999);

    // A code without a band: new, zeros, no name, created today.
    p.setPOP_RNG_GRP_CD(9);
    QVERIFY(p.IsNew());
    QCOMPARE(p.POP_RNG_GRP_POP_LW_LMT(), 0);
    QCOMPARE(p.POP_RNG_GRP_POP_GRP_CD(), 0);
    QCOMPARE(p.PopRngGrpPopName(), QString());
    QCOMPARE(p.CreatedDateTime(), QDate::currentDate());
    // Only the creation date is set for a new code; UpdatedDateTime stays a null date.
    QCOMPARE(p.UpdatedDateTime(), QDate());

    // 0 clears and marks dirty, not new.
    p.setPOP_RNG_GRP_CD(1);
    p.setPOP_RNG_GRP_CD(0);
    QVERIFY(p.IsDirty());
    QVERIFY(!p.IsNew());
    QCOMPARE(p.POP_RNG_GRP_POP_UP_LMT(), 0);
    QCOMPARE(p.PopRngGrpPopName(), QString());
}

void TestPopulation::saveInPlaceAndInsert()
{
    clsPopRngGrpMaster p;
    // The save updates band 1 in place, so there are still three rows. The new limit is stored
    // with SQLite type integer.
    p.setPOP_RNG_GRP_CD(1);
    p.setPOP_RNG_GRP_POP_UP_LMT(9990);
    QVERIFY(p.SaveData());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_POP_RNG_GRP"), 3);
    QCOMPARE(scalar(gConnMain(), "SELECT POP_RNG_GRP_POP_UP_LMT FROM ZEV_KUL_M_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 1").toInt(),
             9990);
    QCOMPARE(scalar(gConnMain(), "SELECT typeof(POP_RNG_GRP_POP_UP_LMT) FROM ZEV_KUL_M_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 1")
                 .toString(),
             QString("integer"));
    // A second save with nothing changed returns false.
    QVERIFY(!p.SaveData());

    // A new band carries the audit members as they stand.
    clsPopRngGrpMaster n;
    n.setPOP_RNG_GRP_CD(4);
    n.setPOP_RNG_GRP_POP_LW_LMT(100000);
    n.setPOP_RNG_GRP_POP_UP_LMT(999999);
    // Group 3 has no name, yet the band is still saved.
    n.setPOP_RNG_GRP_POP_GRP_CD(3);
    QVERIFY(n.SaveData());
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT CreatedId, CreatedDateTime, UpdatedDateTime FROM ZEV_KUL_M_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 4"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("ADMIN"));
    QCOMPARE(q.value(1).toString(), iso(QDate::currentDate()));
    QVERIFY(q.value(2).isNull());
}

void TestPopulation::duplicateIsRenumbered()
{
    // Another instance wrote the band's code meanwhile: the new band is saved
    // once more under the next proposed code.
    clsPopRngGrpMaster p;
    p.setPOP_RNG_GRP_CD(5);
    p.setPOP_RNG_GRP_POP_LW_LMT(1);
    // Band 5 is written before p saves. p is stored under the next proposal, 6, keeps its lower
    // limit 1, and shows no prompt.
    addBand(5, 7, 8, 1);
    QVERIFY(p.SaveData());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(p.POP_RNG_GRP_CD(), 6);
    QVERIFY(!p.IsNew());
    QVERIFY(!p.IsDirty());
    QCOMPARE(scalar(gConnMain(), "SELECT POP_RNG_GRP_POP_LW_LMT FROM ZEV_KUL_M_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 6").toInt(), 1);
    QCOMPARE(scalar(gConnMain(), "SELECT POP_RNG_GRP_POP_LW_LMT FROM ZEV_KUL_M_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 5").toInt(), 7);

    // A stored band is never moved: its failed update is reported.
    QVERIFY(Db::run(gConnMain(), "CREATE TEMP TRIGGER dup BEFORE UPDATE ON main.ZEV_KUL_M_POP_RNG_GRP "
                                 "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: ZEV_KUL_M_POP_RNG_GRP.x'); END"));
    clsPopRngGrpMaster stored;
    stored.setPOP_RNG_GRP_CD(1);
    stored.setPOP_RNG_GRP_POP_UP_LMT(1);
    // The stored band is not renumbered. It keeps code 1, exactly one prompt is shown, and the
    // five rows 1, 2, 3, 5 and 6 stay.
    QVERIFY(!stored.SaveData());
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(stored.POP_RNG_GRP_CD(), 1);
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_POP_RNG_GRP"), 5);
}

void TestPopulation::proposalAndGroups()
{
    clsPopRngGrpMaster p;
    // The stored bands are 1 to 3, so the proposal is 3 plus one, that is 4.
    QCOMPARE(p.GetNextCD(), QString("4"));
    // Pop returns group codes and names. The list is sorted before comparing because the query
    // order is not checked.
    QSqlQuery groups = p.Pop();
    QStringList names;
    while (groups.next())
        names << groups.value(0).toString() + "=" + groups.value(1).toString();
    names.sort();
    QCOMPARE(names, (QStringList{"1=RURAL", "2=SEMI-URBAN"}));

    p.setPOP_RNG_GRP_CD(3);
    QVERIFY(p.Delete());
    QCOMPARE(p.POP_RNG_GRP_CD(), 0);
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_M_POP_RNG_GRP"));
    // With the table empty the proposal falls back to "1".
    QCOMPARE(p.GetNextCD(), QString("1"));
}

QTEST_MAIN(TestPopulation)
#include "tst_population.moc"
