// A.D. centres: codes without surrounding blanks everywhere, a delete that
// removes nothing is a failure, proposals never repeat a code.

#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsAdCenterMaster.h"

#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// Inserts a centre row straight into the table, without clsAdCenterMaster, with 'OLD' as both
// creator and updater so that later checks can tell whether a save rewrote those columns; with no
// jurisdiction given, NULL is bound. A failing QVERIFY here only returns from this helper.
void addCentre(const QString &code, const QString &name, const QVariant &jurisdiction = QVariant())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_AD_CNTR (AD_CNTR_CD, AD_CNTR_NAME, AD_CNTR_ECD_JUR, CreatedId, UpdatedId) "
                    "VALUES (?, ?, ?, 'OLD', 'OLD')",
                    {code, name, jurisdiction}));
}

} // namespace

// QtTest runs init before and cleanup after every slot, so each test function starts from its own
// installation holding centres 7 (SEVEN, NORTH ZONE) and 3 (THREE, SOUTH ZONE).
class TestAdCentres : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blanksAroundTheCode();
    void insertCarriesToday();
    void deleteOfNothingFails();
    void duplicateIsNotRenumbered();
    void codeProposal_data();
    void codeProposal();
    void checks();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestAdCentres::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    addCentre("7", "SEVEN", "NORTH ZONE");
    addCentre("3", "THREE", "SOUTH ZONE");
}

void TestAdCentres::cleanup()
{
    // Destroying the TestHome ends the installation, so no row outlives the test function that
    // made it.
    m_home.reset();
}

void TestAdCentres::blanksAroundTheCode()
{
    clsAdCenterMaster a;
    // Assigning the code loads the row, and the blanks are trimmed first: " 7 " finds the seeded
    // centre 7, so IsNew is false and the name is SEVEN.
    a.setAD_CNTR_CD(" 7 ");
    QVERIFY(!a.IsNew());
    QCOMPARE(a.AD_CNTR_CD(), QString("7"));
    QCOMPARE(a.AD_CNTR_NAME(), QString("SEVEN"));
    a.setAD_CNTR_NAME("SEVENTH");
    QVERIFY(a.SaveData());
    // Read from the table, not from the object, to prove the save reached the row under the
    // trimmed key '7'.
    QCOMPARE(scalar(gConnMaster(), "SELECT AD_CNTR_NAME FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = '7'").toString(),
             QString("SEVENTH"));

    clsAdCenterMaster n;
    // Leading blanks are trimmed on a new code as well, so the row is stored as '12'.
    n.setAD_CNTR_CD("  12");
    QVERIFY(n.IsNew());
    n.setAD_CNTR_NAME("TWELVE");
    QVERIFY(n.SaveData());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = '12'"), 1);

    clsAdCenterMaster d;
    d.setAD_CNTR_CD("12 ");
    // Delete trims "12 " too, removes the row and then clears the held code.
    QVERIFY(d.Delete());
    QCOMPARE(d.AD_CNTR_CD(), QString());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = '12'"), 0);

    // Loading the empty code directly takes the first centre by name.
    clsAdCenterMaster first;
    // After the rename, the names are SEVENTH and THREE, and SEVENTH sorts first, so that centre
    // is loaded.
    first.GetData(QString());
    QCOMPARE(first.AD_CNTR_NAME(), QString("SEVENTH"));

    // A key of blanks only is the empty key.
    a.setAD_CNTR_CD("   ");
    QCOMPARE(a.AD_CNTR_CD(), QString());
    QVERIFY(a.IsDirty());
}

void TestAdCentres::insertCarriesToday()
{
    clsAdCenterMaster a;
    a.setAD_CNTR_CD("20");
    a.setAD_CNTR_NAME("TWENTY");
    a.setCreatedId("MIG");
    // Only the creation id survives the insert: the date set here is replaced by today, and
    // UpdatedId is ADMIN although nothing set it.
    a.setCreatedDateTime(QDate(1999, 1, 1));
    QVERIFY(a.SaveData());
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime FROM ZEV_KUL_M_AD_CNTR "
                   "WHERE AD_CNTR_CD = '20'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("MIG"));
    QCOMPARE(q.value(1).toString(), iso(QDate::currentDate()));
    QCOMPARE(q.value(2).toString(), QString("ADMIN"));
    QCOMPARE(q.value(3).toString(), iso(QDate::currentDate()));

    // An update keeps the creation columns.
    clsAdCenterMaster b;
    b.setAD_CNTR_CD("3");
    b.setAD_CNTR_ECD_JUR("EAST ZONE");
    QVERIFY(b.SaveData());
    // The concatenation gives "OLDOLD" only if the update left both CreatedId and UpdatedId as
    // addCentre wrote them.
    QCOMPARE(scalar(gConnMaster(), "SELECT CreatedId || UpdatedId || AD_CNTR_ECD_JUR FROM ZEV_KUL_M_AD_CNTR "
                                   "WHERE AD_CNTR_CD = '3'")
                 .toString(),
             QString("OLDOLDEAST ZONE"));
}

void TestAdCentres::deleteOfNothingFails()
{
    clsAdCenterMaster a;
    a.setAD_CNTR_CD("7");
    // The row goes away after the object loaded it, so Delete finds nothing to remove and must
    // report exactly one message.
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = '7'"));
    QVERIFY(!a.Delete());
    QCOMPARE(Prompt::takeShown().size(), 1);
    // Unlike a successful delete, a failed one keeps the held code; only centre 3 is left in the
    // table.
    QCOMPARE(a.AD_CNTR_CD(), QString("7"));
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_AD_CNTR"), 1);
}

void TestAdCentres::duplicateIsNotRenumbered()
{
    clsAdCenterMaster a;
    a.setAD_CNTR_CD("8");
    a.setAD_CNTR_NAME("LATE");
    // Another row takes code 8 after the object saw it as new; the save fails instead of choosing
    // another code, and the three rows are 7, 3 and this one.
    addCentre("8", "FIRST");
    QVERIFY(!a.SaveData());
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(a.AD_CNTR_CD(), QString("8"));
    QVERIFY(a.IsNew());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_AD_CNTR"), 3);
    QCOMPARE(scalar(gConnMaster(), "SELECT AD_CNTR_NAME FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = '8'").toString(),
             QString("FIRST"));
}

void TestAdCentres::codeProposal_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("proposal");

    // An empty table proposes "0", not "1".
    QTest::newRow("empty table") << QStringList{} << "0";
    QTest::newRow("one to eight") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "9";
    // As text "9" sorts above "10", so the text maximum plus one would give "10", which is in use;
    // the expected proposal is "11".
    QTest::newRow("nine and ten") << QStringList{"9", "10"} << "11";
    // "A1" is no number and is passed over: 4 + 1 gives "5".
    QTest::newRow("codes that are not numbers") << QStringList{"A1", "4"} << "5";
}

void TestAdCentres::codeProposal()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, proposal);
    // Removes init's centres so that only the row's codes are in the table.
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_AD_CNTR"));
    for (const QString &code : codes)
        addCentre(code, "C" + code);
    clsAdCenterMaster a;
    QCOMPARE(a.GetNextCD(), proposal);
}

void TestAdCentres::checks()
{
    addCentre("9", "NINE", "NORTH ZONE EXTENSION");
    addCentre("10", "SEVEN");
    clsAdCenterMaster a;
    // Lists the other centres whose jurisdiction contains the text, leaving out the given code:
    // for "NORTH" without 7, only 9. Each entry is "code [jurisdiction]", and the list begins and
    // ends with CRLF.
    QCOMPARE(a.Check_AD_CNTR_ECD_JUR("NORTH", "7"), QString("\r\n9 [NORTH ZONE EXTENSION]\r\n"));
    // " 9" is trimmed, so 9 is left out; 3 and 7 contain ZONE, and 10 has no jurisdiction. Their
    // order is not fixed, so the entries are sorted before comparing.
    QStringList both = a.Check_AD_CNTR_ECD_JUR("ZONE", " 9").split("\r\n");
    QCOMPARE(both.takeFirst(), QString());
    QCOMPARE(both.takeLast(), QString());
    both.sort();
    QCOMPARE(both, (QStringList{"3 [SOUTH ZONE]", "7 [NORTH ZONE]"}));
    QCOMPARE(a.Check_AD_CNTR_ECD_JUR("WEST", "7"), QString());
    // True because centre 10 also has the name SEVEN; THREE is held only by the excluded 3, so the
    // result is false. The apostrophe in O'HARA must not break the query.
    QVERIFY(a.Check_AD_CNTR_NAME("SEVEN", "7"));
    QVERIFY(!a.Check_AD_CNTR_NAME("THREE", "3"));
    QVERIFY(!a.Check_AD_CNTR_NAME("O'HARA", "3"));

    // Navigation in text order.
    QCOMPARE(a.GetFirstCode(), QString("10"));
    // In text order the codes are "10" < "3" < "7" < "9", so 9 is last and 10 has no previous
    // code.
    QCOMPARE(a.GetLastCode(), QString("9"));
    QCOMPARE(a.GetNextCode("3"), QString("7"));
    QCOMPARE(a.GetPreviousCode("10"), QString());
}

QTEST_MAIN(TestAdCentres)
#include "tst_adcentres.moc"
