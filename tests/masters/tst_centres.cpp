// The centre master: loads by district and code and by id, the versioned
// save with its district links in one transaction, the proposals and the
// population-range lookups.

#include "Installation.h"
#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "clsCenterMaster.h"
#include "modNew.h"

#include <QSqlRecord>
#include <QtTest>
#include <limits>
#include <memory>

using namespace MastersFixture;

namespace {

void addCentre(int tranId, int id, const QString &code, const QString &name, int pop,
               const QString &start = QStringLiteral("2000-01-01"), const QString &end = QString())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME, CNTR_POP, START_DATE, "
                    "END_DATE, CreatedId) VALUES (?, ?, ?, ?, ?, ?, ?, 'OLD')",
                    {tranId, id, code, name, pop, start, end.isEmpty() ? QVariant() : QVariant(end)}));
}

void addLink(int id, const QString &district, const QString &effective = QStringLiteral("2000-01-01"),
             const QString &end = QString())
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, EFFECTIVE_DATE, End_date) VALUES (?, ?, ?, ?)",
                    {id, district, effective, end.isEmpty() ? QVariant() : QVariant(end)}));
}

void addDistrict(int tranId, const QString &code, const QString &name)
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME) VALUES (?, ?, ?)",
                    {tranId, code, name}));
}

void addRange(int code, int low, int high)
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_M_POP_RNG_GRP (POP_RNG_GRP_CD, POP_RNG_GRP_POP_LW_LMT, POP_RNG_GRP_POP_UP_LMT, "
                    "POP_RNG_GRP_POP_GRP_CD) VALUES (?, ?, ?, 1)",
                    {code, low, high}));
}

int centreRows()
{
    return count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR");
}

int linkRows()
{
    return count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST");
}

// Everything the centre tables and the centres' key hold, to compare before
// and after a failed save.
QString snapshot()
{
    QString all;
    for (const char *sql : {"SELECT * FROM ZEV_KUL_M_CNTR ORDER BY CNTR_TRAN_ID",
                            "SELECT * FROM ZEV_KUL_M_CNTR_DIST ORDER BY rowid", "SELECT * FROM ZEV_CNTR_KEY"}) {
        QSqlQuery q(gConnMaster());
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                all += q.value(i).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

clsCenterMaster::District link(const QString &district)
{
    return {district, {}};
}

QStringList districtCodes(const clsCenterMaster &c)
{
    QStringList codes;
    for (const auto &d : c.DISTRICTS())
        codes << d.CNTR_DIST_CD;
    codes.sort();
    return codes;
}

// Centre 1 "ALPHA" (code 005 in district 101, two versions, the newest
// current), centre 2 "BETA" (code 007 in 101, latest version closed) and
// centre 3 "GAMMA" (code 005 in 102).
void addStandardCentres()
{
    addDistrict(1, "101", "NORTH");
    addDistrict(2, "102", "SOUTH");
    addCentre(1, 1, "005", "ALPHA OLD", 500, "2000-01-01", "2004-12-31");
    addCentre(2, 1, "005", "ALPHA", 12000, "2005-01-01");
    addCentre(3, 2, "007", "BETA", 700, "2000-01-01", "2009-12-31");
    addCentre(4, 3, "005", "GAMMA", 300);
    addLink(1, "101");
    addLink(1, "102", "2000-01-01", "2003-06-30");
    addLink(2, "101");
    addLink(3, "102");
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 10 WHERE SEQ_NAME = 'ZEV_KUL_S_CNTR'"));
}

} // namespace

class TestCentres : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadByDistrictAndCode();
    void failedLoadClearsAndIsReadAgain();
    void unreadableLinksFailTheLoad_data();
    void unreadableLinksFailTheLoad();
    void loadById();
    void keyPartsAndIdAssignments();
    void saveNewCentreWithLinks();
    void saveChangedCentreEndsLinksAndVersion();
    void failedLinkInsertChangesNothing();
    void failedLinkEndingAbortsSave();
    void duplicateVersionIsNotRenumbered();
    void rowsUnderOddNumbersBlockNoInsert_data();
    void rowsUnderOddNumbersBlockNoInsert();
    void populationRangeGroup_data();
    void populationRangeGroup();
    void bothKeyPartsAtOnce_data();
    void bothKeyPartsAtOnce();
    void lookupsReadTheKeyOfDistrictAndCode_data();
    void lookupsReadTheKeyOfDistrictAndCode();
    void lookupsSurviveReopenedConnections();
    void proposals();
    void centreCodesRunOut();
    void navigationAndChecks();
    void deleteRemovesLatestVersionOnly();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestCentres::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    QVERIFY(ensureSequences());
    QVERIFY(emptyTables(gConnMain(), {"ZEV_KUL_M_POP_RNG_GRP"}));
    addStandardCentres();
}

void TestCentres::cleanup()
{
    m_home.reset();
}

void TestCentres::loadByDistrictAndCode()
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (Code, Description, CodeType) VALUES ('77', 'TOWN', '6')"));
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_CNTR SET CNTR_CNS_GRP_CD = 77 WHERE CNTR_TRAN_ID = 2"));
    clsCenterMaster c;
    QCOMPARE(c.CNSGRName(), QString());
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");
    QVERIFY(!c.IsNew());
    QVERIFY(!c.IsDirty());
    QCOMPARE(c.CNTR_ID(), 1);
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));
    QCOMPARE(c.CNTR_POP(), 12000);
    QCOMPARE(c.START_DATE(), QDate(2005, 1, 1));
    QCOMPARE(c.CNTR_CNS_GRP_CD(), 77);
    QCOMPARE(c.CNSGRName(), QString("TOWN"));
    // Only the open link is read: the centre left district 102 in 2003.
    QCOMPARE(c.DISTRICTS().size(), 1);
    QCOMPARE(c.DISTRICTS().first().CNTR_DIST_CD, QString("101"));
    QCOMPARE(c.DISTRICTS().first().DIST_NAME, QString("NORTH"));
    QCOMPARE(c.DIST_NAME(), QString());

    // The same code in another district is another centre.
    c.setCNTR_DIST_CD("102");
    QCOMPARE(c.CNTR_ID(), 3);
    QCOMPARE(c.CNTR_NAME(), QString("GAMMA"));
    QCOMPARE(c.CNTR_DIST_CD(), QString("102"));

    // A centre whose latest version is closed has no current centre.
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("007");
    QVERIFY(c.IsNew());
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_NAME(), QString());
    QCOMPARE(c.CNTR_CD(), QString("007"));
    QCOMPARE(c.CreatedId(), QString("ADMIN"));
    QVERIFY(c.DISTRICTS().isEmpty());
    // A load that finds nothing leaves the census group's name.
    QCOMPARE(c.CNSGRName(), QString("TOWN"));
}

void TestCentres::failedLoadClearsAndIsReadAgain()
{
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));

    // The centre view cannot be read: GAMMA is not found, and ALPHA's values
    // and links must not stand under the district just assigned.
    const QString view = scalar(gConnMaster(), "SELECT sql FROM sqlite_master WHERE name = 'ZEV_KUL_V_CNTR'").toString();
    QVERIFY(!view.isEmpty());
    QVERIFY(Db::run(gConnMaster(), "DROP VIEW ZEV_KUL_V_CNTR"));
    c.setCNTR_DIST_CD("102");
    QVERIFY(c.IsNew());
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_NAME(), QString());
    QVERIFY(c.DISTRICTS().isEmpty());
    QVERIFY(c.lastError().isError());

    // Once the view is back, the same district is read again.
    QVERIFY(Db::run(gConnMaster(), view));
    c.setCNTR_DIST_CD("102");
    QVERIFY(!c.IsNew());
    QCOMPARE(c.CNTR_ID(), 3);
    QCOMPARE(c.CNTR_NAME(), QString("GAMMA"));
}

void TestCentres::unreadableLinksFailTheLoad_data()
{
    QTest::addColumn<bool>("breaksOff");
    QTest::newRow("links cannot be read") << false;
    QTest::newRow("links break off") << true;
}

// The centre reads, its district links do not (a spoilt page of the file),
// or only in part: the load fails as a failed read of the centre does, and
// a save from there, which would end every open link of the centre and
// write back only the ones read, is refused and writes nothing. Once the
// file reads again, the same key reads the centre whole, and it saves.
void TestCentres::unreadableLinksFailTheLoad()
{
    QFETCH(bool, breaksOff);
    // Centre 1 is also linked to district 103, in a row far from its others
    // (other centres' links lie between): a read of its links that breaks
    // off has read the link to 101.
    for (int i = 0; i < 300; ++i)
        addLink(90 + i % 7, QStringLiteral("%1").arg(200 + i), QStringLiteral("2000-01-01"));
    addDistrict(3, "103", "EAST");
    addLink(1, "103");
    const qint64 farLink = scalar(gConnMaster(), "SELECT max(rowid) FROM ZEV_KUL_M_CNTR_DIST").toLongLong();
    const QByteArray whole = TestSql::fileBytes(QStringLiteral("other"));
    const QString before = snapshot();
    QVERIFY(breaksOff ? TestSql::spoilPageOfRow(QStringLiteral("ZEV_KUL_M_CNTR_DIST"), farLink, QStringLiteral("other"))
                      : TestSql::spoilTable(QStringLiteral("ZEV_KUL_M_CNTR_DIST")));

    // Loaded by its id, which reads the centre's versions alone.
    clsCenterMaster c;
    c.setCNTR_ID(1);
    QVERIFY(c.loadFailed());
    QVERIFY(c.loadError().description.contains("malformed"));
    QVERIFY(c.IsNew());
    QCOMPARE(c.CNTR_NAME(), QString());
    QVERIFY(c.DISTRICTS().isEmpty());

    c.setCNTR_NAME("ALPHA RENAMED");
    c.setSTART_DATE(QDate(2015, 1, 1));
    Prompt::takeShown();
    QVERIFY(!c.SaveData());
    QCOMPARE(Prompt::shown().size(), 1);
    QVERIFY2(Prompt::shownTexts().first().contains("could not be read"), qPrintable(Prompt::shownTexts().first()));
    Prompt::takeShown();

    QVERIFY(TestSql::mendFile(whole, QStringLiteral("other")));
    QCOMPARE(snapshot(), before);
    c.setCNTR_ID(1);
    QVERIFY(!c.loadFailed());
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));
    QCOMPARE(districtCodes(c), (QStringList{"101", "103"}));
    c.setCNTR_NAME("ALPHA RENAMED");
    c.setSTART_DATE(QDate(2015, 1, 1));
    QVERIFY(c.SaveData());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND End_date IS NULL"), 2);
    QVERIFY(TestSql::centreKeyIsWhole());
}

void TestCentres::loadById()
{
    clsCenterMaster c;
    c.setCNTR_DIST_CD("555");
    c.setCNTR_ID(2);
    // The latest version, closed or not; the code comes from the row, the
    // district stays what it was.
    QVERIFY(!c.IsNew());
    QCOMPARE(c.CNTR_NAME(), QString("BETA"));
    QCOMPARE(c.CNTR_CD(), QString("007"));
    QCOMPARE(c.CNTR_DIST_CD(), QString("555"));

    c.setCNTR_ID(1);
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));
    QCOMPARE(districtCodes(c), QStringList{"101"});

    c.setCNTR_ID(99);
    QVERIFY(c.IsNew());
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_NAME(), QString());
}

void TestCentres::keyPartsAndIdAssignments()
{
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");

    // Assigning the held values reads nothing.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_CNTR SET CNTR_NAME = 'CHANGED' WHERE CNTR_ID = 1"));
    c.setCNTR_CD("005");
    c.setCNTR_DIST_CD("101");
    c.setCNTR_ID(1);
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));

    // Id 0 changes nothing but the id.
    c.setCNTR_ID(0);
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_NAME(), QString("ALPHA"));
    QVERIFY(!c.IsDirty());

    // An empty key part clears the centre and marks it dirty, not new.
    c.setCNTR_ID(1);
    c.setCNTR_CD("");
    QVERIFY(c.IsDirty());
    QVERIFY(!c.IsNew());
    QCOMPARE(c.CNTR_NAME(), QString());
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_DIST_CD(), QString("101"));

    // Replacing the districts marks dirty; changing them in memory does not.
    clsCenterMaster d;
    d.setCNTR_DIST_CD("101");
    d.setCNTR_CD("005");
    d.DISTRICTS().append(link("102"));
    QVERIFY(!d.IsDirty());
    d.setDISTRICTS({link("103")});
    QVERIFY(d.IsDirty());
}

void TestCentres::saveNewCentreWithLinks()
{
    clsCenterMaster c;
    c.setCNTR_DIST_CD("102");
    c.setCNTR_CD("009");
    QVERIFY(c.IsNew());
    c.setCNTR_NAME("DELTA");
    c.setCNTR_POP(4500);
    c.setCNTR_NOTI_DT(QDate(2010, 2, 1));
    c.setSTART_DATE(QDate(2010, 3, 15));
    c.DISTRICTS().append(link("102"));
    c.DISTRICTS().append(link("101"));
    QVERIFY(c.SaveData());
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(!c.IsNew());
    QVERIFY(!c.IsDirty());
    QCOMPARE(c.CNTR_ID(), 4); // highest id plus one

    QCOMPARE(scalar(gConnMaster(), "SELECT CNTR_NAME FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 4 AND END_DATE IS NULL").toString(),
             QString("DELTA"));
    QCOMPARE(scalar(gConnMaster(), "SELECT CNTR_TRAN_ID FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 4").toInt(), 11);
    QCOMPARE(scalar(gConnMaster(), "SELECT CNTR_NOTI_DT FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 4").toString(),
             QString("2010-02-01"));
    QCOMPARE(count(gConnMaster(),
                   "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 4 AND EFFECTIVE_DATE = '2010-03-15' "
                   "AND End_date IS NULL AND CreatedId = 'ADMIN'"),
             2);

    QVERIFY(TestSql::centreKeyIsWhole());

    // The new centre is found by either of its districts.
    clsCenterMaster again;
    again.setCNTR_DIST_CD("101");
    again.setCNTR_CD("009");
    QCOMPARE(again.CNTR_ID(), 4);
    QCOMPARE(districtCodes(again), (QStringList{"101", "102"}));
}

void TestCentres::saveChangedCentreEndsLinksAndVersion()
{
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");
    c.setCNTR_POP(15000);
    c.setSTART_DATE(QDate(2010, 3, 15));
    // The centre moves from district 101 to 102.
    c.DISTRICTS().clear();
    c.DISTRICTS().append(link("102"));
    QVERIFY(c.SaveData());

    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = 2").toString(),
             QString("2010-03-14"));
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 1"), 3);
    QCOMPARE(scalar(gConnMaster(), "SELECT CNTR_POP FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 1 AND END_DATE IS NULL").toInt(),
             15000);
    // The open link ends on the new start date; the link ended in 2003 keeps its end.
    QCOMPARE(scalar(gConnMaster(), "SELECT End_date FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND EFFECTIVE_DATE = "
                                   "'2000-01-01' AND CNTR_DIST_CD = '101'")
                 .toString(),
             QString("2010-03-15"));
    QCOMPARE(scalar(gConnMaster(), "SELECT End_date FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND EFFECTIVE_DATE = "
                                   "'2000-01-01' AND CNTR_DIST_CD = '102'")
                 .toString(),
             QString("2003-06-30"));
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND End_date IS NULL "
                                  "AND CNTR_DIST_CD = '102' AND EFFECTIVE_DATE = '2010-03-15'"),
             1);

    QVERIFY(TestSql::centreKeyIsWhole());

    clsCenterMaster moved;
    moved.setCNTR_DIST_CD("101");
    moved.setCNTR_CD("005");
    QVERIFY(moved.IsNew());
    QCOMPARE(moved.GetPOP_RNG_GRP_CD("005", "101"), QString());

    // A save with no districts ends the open links and writes none.
    c.setCNTR_POP(16000);
    c.setSTART_DATE(QDate(2011, 1, 1));
    c.DISTRICTS().clear();
    QVERIFY(c.SaveData());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND End_date IS NULL"), 0);
    QVERIFY(TestSql::centreKeyIsWhole());
}

void TestCentres::failedLinkInsertChangesNothing()
{
    // The second of three districts is refused.
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER refuse_link BEFORE INSERT ON ZEV_KUL_M_CNTR_DIST "
                                   "WHEN NEW.CNTR_DIST_CD = '666' BEGIN SELECT RAISE(ABORT, 'link refused'); END"));
    const QString before = snapshot();

    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");
    c.setCNTR_NAME("ALPHA NEW");
    c.setSTART_DATE(QDate(2012, 1, 1));
    c.setDISTRICTS({link("101"), link("666"), link("102")});
    QVERIFY(!c.SaveData());
    QCOMPARE(snapshot(), before);
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown().first().title, QString("Contact Administrator"));
    QVERIFY(Prompt::shown().first().text.contains("link refused"));
    // The instance stays as it was, so the clerk can mend and save again.
    QVERIFY(c.IsDirty());
    QVERIFY(!c.IsNew());
    QCOMPARE(c.CNTR_ID(), 1);

    c.setDISTRICTS({link("101"), link("102")});
    QVERIFY(c.SaveData());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1 AND End_date IS NULL"), 2);

    // A new centre that fails keeps no id and writes nothing.
    const QString beforeNew = snapshot();
    clsCenterMaster n;
    n.setCNTR_DIST_CD("666");
    n.setCNTR_CD("001");
    n.setCNTR_NAME("NOWHERE");
    n.DISTRICTS().append(link("666"));
    QVERIFY(!n.SaveData());
    QCOMPARE(snapshot(), beforeNew);
    QVERIFY(n.IsNew());
    QCOMPARE(n.CNTR_ID(), 0);
}

void TestCentres::failedLinkEndingAbortsSave()
{
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER refuse_end BEFORE UPDATE OF End_date ON ZEV_KUL_M_CNTR_DIST "
                                   "BEGIN SELECT RAISE(ABORT, 'end refused'); END"));
    const QString before = snapshot();
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("005");
    c.setCNTR_POP(1);
    c.setSTART_DATE(QDate(2012, 1, 1));
    QVERIFY(!c.SaveData());
    QCOMPARE(snapshot(), before);
    QVERIFY(Prompt::shownTexts().first().contains("end refused"));
    QVERIFY(c.IsDirty());
}

void TestCentres::duplicateVersionIsNotRenumbered()
{
    // The sequence lags behind the table: the version number is taken.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = 2 WHERE SEQ_NAME = 'ZEV_KUL_S_CNTR'"));
    const QString before = snapshot();
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("020");
    c.setCNTR_NAME("EPSILON");
    c.DISTRICTS().append(link("101"));
    QVERIFY(!c.SaveData());
    QCOMPARE(snapshot(), before);
    QCOMPARE(Prompt::shown().size(), 1);
    QVERIFY(Prompt::shownTexts().first().startsWith(QString("Error Number=%1").arg(qint32(DbError::kDuplicateKey))));
    QVERIFY(c.IsNew());
    QCOMPARE(c.CNTR_ID(), 0);
}

void TestCentres::populationRangeGroup_data()
{
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("population");
    QTest::addColumn<QString>("group");

    QTest::newRow("lower limit") << "201" << "001" << 0 << "1";
    QTest::newRow("upper limit of the first") << "201" << "001" << 9999 << "1";
    QTest::newRow("lower limit of the second") << "201" << "001" << 10000 << "2";
    QTest::newRow("upper limit of the second") << "201" << "001" << 49999 << "2";
    QTest::newRow("no range covers it") << "201" << "001" << 60000 << "";
    QTest::newRow("no such centre") << "201" << "002" << 5000 << "";
    QTest::newRow("no such district") << "202" << "001" << 5000 << "";
}

void TestCentres::populationRangeGroup()
{
    QFETCH(QString, district);
    QFETCH(QString, code);
    QFETCH(int, population);
    QFETCH(QString, group);

    addRange(1, 0, 9999);
    addRange(2, 10000, 49999);
    // An older, closed version with another population does not count.
    addCentre(20, 20, "001", "OLD", 20000, "2000-01-01", "2009-12-31");
    addCentre(21, 20, "001", "NEW", population, "2010-01-01");
    addLink(20, "201");

    clsCenterMaster c;
    QCOMPARE(c.GetPOP_RNG_GRP_CD(code, district), group);
    QCOMPARE(c.GetPop_Range_Group_Code(district, code), group.toInt());
}

void TestCentres::bothKeyPartsAtOnce_data()
{
    QTest::addColumn<QString>("fromDistrict");
    QTest::addColumn<QString>("fromCode");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("code");
    QTest::newRow("another district, same code") << "101" << "005" << "102" << "005";
    QTest::newRow("another district and code") << "102" << "005" << "101" << "007";
    QTest::newRow("same district, another code") << "101" << "007" << "101" << "005";
    QTest::newRow("the centre held") << "101" << "005" << "101" << "005";
    QTest::newRow("no such centre") << "101" << "005" << "102" << "009";
    QTest::newRow("empty code") << "101" << "005" << "102" << "";
    QTest::newRow("empty district") << "101" << "005" << "" << "005";
}

// Both parts of the key at once leave the centre as the two assignments do.
void TestCentres::bothKeyPartsAtOnce()
{
    QFETCH(QString, fromDistrict);
    QFETCH(QString, fromCode);
    QFETCH(QString, district);
    QFETCH(QString, code);
    clsCenterMaster apart, together;
    for (clsCenterMaster *c : {&apart, &together}) {
        c->setCNTR_DIST_CD(fromDistrict);
        c->setCNTR_CD(fromCode);
    }
    apart.setCNTR_DIST_CD(district);
    apart.setCNTR_CD(code);
    together.setDistrictAndCode(district, code);
    QCOMPARE(together.CNTR_NAME(), apart.CNTR_NAME());
    QCOMPARE(together.CNTR_ID(), apart.CNTR_ID());
    QCOMPARE(together.CNTR_POP(), apart.CNTR_POP());
    QCOMPARE(together.CNTR_DIST_CD(), apart.CNTR_DIST_CD());
    QCOMPARE(together.CNTR_CD(), apart.CNTR_CD());
    QCOMPARE(together.IsNew(), apart.IsNew());
    QCOMPARE(together.IsDirty(), apart.IsDirty());
    QCOMPARE(districtCodes(together), districtCodes(apart));
}

void TestCentres::lookupsReadTheKeyOfDistrictAndCode_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("load") << clsCenterMaster::loadByDistrictAndCodeSql();
    QTest::newRow("population-range group") << clsCenterMaster::popRangeGroupSql();
}

// A code is held by a centre in nearly every district and a district holds
// many centres: the lookup of one centre reads the index of its district and
// code, never the centres of that code or of that district.
void TestCentres::lookupsReadTheKeyOfDistrictAndCode()
{
    QFETCH(QString, sql);
    for (int id = 100; id < 160; ++id) {
        addCentre(id, id, QStringLiteral("%1").arg(id / 10, 3, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(id), 10);
        addLink(id, QString::number(300 + id % 10));
    }
    QSqlQuery plan(gConnMaster());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
    plan.addBindValue(QStringLiteral("015"));
    plan.addBindValue(QStringLiteral("301"));
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString all = steps.join(QLatin1Char('|'));
    QVERIFY2(all.contains(QLatin1String("ZEV_CNTR_KEY_CD (CNTR_DIST_CD=? AND CNTR_CD=?)")), qPrintable(all));
    for (const char *wide : {"ZEV_KUL_M_CNTR_CD", "ZEV_KUL_M_CNTR_DIST_DIST"})
        QVERIFY2(!all.contains(QLatin1String(wide)), qPrintable(all));
    // No table is read whole; the population lookup's one row may be.
    for (const QString &step : std::as_const(steps))
        QVERIFY2(!step.startsWith(QLatin1String("SCAN ")) || step == QLatin1String("SCAN centre"), qPrintable(all));
    // And finds it.
    clsCenterMaster c;
    c.GetData(QStringLiteral("301"), QStringLiteral("015"));
    QCOMPARE(c.CNTR_NAME(), QStringLiteral("C151"));
}

void TestCentres::lookupsSurviveReopenedConnections()
{
    addRange(2, 10000, 49999);
    clsCenterMaster before;
    QCOMPARE(before.GetPOP_RNG_GRP_CD("005", "101"), QString("2"));
    before.GetData("101", "005");
    QVERIFY(modNew::OpenConnections()); // the login window opens them anew
    before.GetPOP_RNG_GRP_CD("005", "101"); // no crash on the statements kept
    before.GetData("101", "005");
    clsCenterMaster after;
    QCOMPARE(after.GetPOP_RNG_GRP_CD("005", "101"), QString("2"));
    after.GetData("101", "005");
    QCOMPARE(after.CNTR_NAME(), QString("ALPHA"));
    QCOMPARE(districtCodes(after), QStringList{"101"});
}

void TestCentres::proposals()
{
    clsCenterMaster c;
    QCOMPARE(c.GetnextId(), 4);
    QCOMPARE(c.GetNextCD("101"), QString("008"));
    QCOMPARE(c.GetNextCD("300"), QString("000"));
    // Every version counts: code 007 of district 101 is closed but in use.
    QVERIFY(c.IsCenterExists("101", "007"));
    QVERIFY(!c.IsCenterExists("102", "007"));

    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_CNTR"));
    QCOMPARE(c.GetnextId(), 1);
    addCentre(30, 1, "000", "A", 1);
    addCentre(31, 2, "001", "B", 1);
    addCentre(32, 7, "009", "C", 1);
    addLink(1, "301");
    addLink(2, "301");
    addLink(7, "301");
    QCOMPARE(c.GetnextId(), 8);
    QCOMPARE(c.GetNextCD("301"), QString("010"));
}

void TestCentres::centreCodesRunOut()
{
    // District 400 holds every code but 500; 999 is taken, so the lowest free
    // code is proposed; with 500 taken too there is none.
    QVERIFY(Db::run(gConnMaster(),
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                    "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME) "
                    "SELECT 1000 + i, 1000 + i, substr('00' || i, -3), 'C' || i FROM n WHERE i <> 500"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) "
                                   "SELECT CNTR_ID, '400' FROM ZEV_KUL_M_CNTR WHERE CNTR_ID >= 1000"));
    clsCenterMaster c;
    QCOMPARE(c.GetNextCD("400"), QString("500"));
    addCentre(2500, 2500, "500", "LAST", 1);
    addLink(2500, "400");
    QCOMPARE(c.GetNextCD("400"), QString());
}

void TestCentres::navigationAndChecks()
{
    addCentre(40, 40, "012", "ALPHA", 1);
    addLink(40, "101");
    clsCenterMaster c;
    c.setCNTR_DIST_CD("101");
    c.setCNTR_CD("007");
    QCOMPARE(c.GetFirstCode(), 1);
    QCOMPARE(c.GetLastCode(), 40);
    QCOMPARE(c.GetPreviousCode(40), 2);
    QCOMPARE(c.GetPreviousCode(1), 0);
    QCOMPARE(c.getnextcentercode("101", "005"), QString("007"));
    QCOMPARE(c.getnextcentercode("101", "012"), QString("012"));
    QCOMPARE(c.getPrevcentercode("101", "ignored"), QString("005"));

    // Names of the other current centres of the district carrying the name.
    QCOMPARE(c.Check_CNTR_NAME("ALPHA", "005", "101"), QString("ALPHA\r\n"));
    QCOMPARE(c.Check_CNTR_NAME("ALPHA", "999", "101"), QString("ALPHA\r\nALPHA\r\n"));
    QCOMPARE(c.Check_CNTR_NAME("ALPHA", "999", "102"), QString());
    QCOMPARE(c.Check_CNTR_NAME("O'HARA", "999", "101"), QString());
}

void TestCentres::deleteRemovesLatestVersionOnly()
{
    clsCenterMaster c;
    c.setCNTR_ID(1);
    QVERIFY(c.Delete());
    QCOMPARE(c.CNTR_ID(), 0);
    QCOMPARE(c.CNTR_NAME(), QString());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 1"), 1);
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 1"), 2);
    QCOMPARE(centreRows(), 3);
    QCOMPARE(linkRows(), 4);
}

// A plain client (SQLite's default settings) stores a centre of its own
// whose versions and links stand under odd numbers: -1, which SQLite shows
// in a BEFORE INSERT trigger for a row the insert numbers itself, 0, other
// negative ones, the largest; alone in the tables, every stored number
// below -1 (so that SQLite numbers the next row -1). The centre record still
// saves a new centre, its version under the sequence's number and its links
// numbered by SQLite, and a plain client still inserts a version and a link
// without a number; the key is whole after each.
void TestCentres::rowsUnderOddNumbersBlockNoInsert_data()
{
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::addColumn<bool>("alone");
    QTest::newRow("-1") << QList<qint64>{-1} << false;
    QTest::newRow("0") << QList<qint64>{0} << false;
    QTest::newRow("-1 and 0") << QList<qint64>{-1, 0} << false;
    QTest::newRow("negative") << QList<qint64>{-7, -2} << false;
    QTest::newRow("largest") << QList<qint64>{std::numeric_limits<qint64>::max()} << false;
    QTest::newRow("-1, 0 and the largest") << QList<qint64>{-1, 0, std::numeric_limits<qint64>::max()} << false;
    QTest::newRow("alone, below -1") << QList<qint64>{-3, -2} << true;
}

void TestCentres::rowsUnderOddNumbersBlockNoInsert()
{
    QFETCH(QList<qint64>, numbers);
    QFETCH(bool, alone);
    if (alone)
        QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_CNTR") && Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_CNTR_DIST"));
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(Installation::masterDatabaseFile(m_home->folder()));
        QVERIFY(plain.open());
        QCOMPARE(Db::scalar(plain, QStringLiteral("PRAGMA recursive_triggers")).value_or(-1).toInt(), 0);
        int code = 900;
        for (const qint64 n : std::as_const(numbers)) {
            QVERIFY(Db::run(plain, "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME) "
                                   "VALUES (?, 90, ?, 'ODD')", {n, QString::number(code++)}));
            QVERIFY(Db::run(plain, "INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (?, 90, '190')",
                            {n}));
        }
        QVERIFY(TestSql::centreKeyIsWhole(plain));
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));

    clsCenterMaster c;
    c.setDistrictAndCode("101", "050");
    QVERIFY(c.IsNew());
    c.setCNTR_NAME("OMEGA");
    c.setSTART_DATE(QDate(2024, 4, 1));
    c.setDISTRICTS({link("101"), link("102")});
    QVERIFY(c.SaveData());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = ? AND End_date IS NULL",
                   {c.CNTR_ID()}),
             2);
    QVERIFY(TestSql::centreKeyIsWhole());
    clsCenterMaster again;
    again.setDistrictAndCode("102", "050");
    QCOMPARE(again.CNTR_NAME(), QString("OMEGA"));

    // A change saved as a new version, its links ended and written anew.
    again.setCNTR_NAME("OMEGA NEW");
    again.setSTART_DATE(QDate(2024, 10, 1));
    QVERIFY(again.SaveData());
    QVERIFY(TestSql::centreKeyIsWhole());

    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_ID, CNTR_CD, CNTR_NAME) VALUES (90, '950', 'ODD')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (90, '191')"));
    QVERIFY(TestSql::centreKeyIsWhole());
    // The odd rows are all still there.
    for (const qint64 n : std::as_const(numbers)) {
        QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = ? AND CNTR_ID = 90", {n}), 1);
        QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = ? AND CNTR_ID = 90", {n}), 1);
    }
}

QTEST_MAIN(TestCentres)
#include "tst_centres.moc"
