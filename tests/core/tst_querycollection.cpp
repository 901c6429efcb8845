// The shared navigation of the query collections and the criteria forms, on a
// small collection of its own.

#include "CollectionKeys.h"
#include "Db.h"
#include "Global.h"
#include "QueryCollection.h"
#include "RecordEngine.h"
#include "StatusBar.h"
#include "TestHome.h"

#include <QtTest>
#include <memory>

namespace {

// Describes table T_Q to the engine, with ID as the only key column. It is built once on the first
// call and shared by every Criteria.
const RecordSpec &criteriaSpec()
{
    static const RecordSpec spec(QStringLiteral("T_Q"),
                                 {RecordField::integer("ID", RecordWrite::Insert).keep(),
                                  RecordField::text("KIND", RecordWrite::update(1)),
                                  RecordField::text("NAME", RecordWrite::update(1)),
                                  RecordField::date("OPENED", RecordWrite::update(1))},
                                 {QStringLiteral("ID")});
    return spec;
}

// Its KIND, NAME and OPENED values serve only as search criteria for DemoCollection.
class Criteria : public RecordEngine
{
public:
    Criteria() : RecordEngine(criteriaSpec()) {}
    RECORD_TEXT(KIND)
    RECORD_TEXT(NAME)
    RECORD_DATE(OPENED)
};

class DemoCollection : public QueryCollection
{
public:
    // Turns the filled criteria into a WHERE clause plus bind values and loads the matching IDs.
    // Passing a missing table name forces the query to fail.
    bool SelectRecords(const Criteria &criteria, const QString &table = QStringLiteral("T_Q"))
    {
        // KIND must match the trimmed value, NAME is matched as a prefix and OPENED as a lower
        // bound. The data rows show that an empty value adds no condition, while a KIND of blanks
        // only asks for the empty string.
        static const QList<QueryCriterion> list = {
            {QStringLiteral("KIND"), QStringLiteral("KIND"), QueryCriterion::Equal},
            {QStringLiteral("NAME"), QStringLiteral("NAME"), QueryCriterion::Prefix},
            {QStringLiteral("OPENED"), QStringLiteral("OPENED"), QueryCriterion::From},
        };
        QVariantList binds;
        // condition fills binds, which then go unchanged to selectKeys.
        const QString where = condition(list, criteria, binds);
        // DISTINCT and ORDER BY ID give the ascending key lists the data rows expect.
        return selectKeys(gConnMain(), QStringLiteral("SELECT DISTINCT ID FROM ") + table + where
                                           + QStringLiteral(" ORDER BY ID"), binds);
    }
    // The answer is 0 whenever no row is current, as freshCollection and stepping check.
    int ID() const { return currentKey(); }
    // Runs the given SQL with no binds, so a test can feed keys that repeat.
    bool selectRaw(const QString &sql) { return selectKeys(gConnMain(), sql, {}); }
};

// Reads the shared status bar, where a move writes its position as n/m.
QString message()
{
    return gStatusBar().Message();
}

} // namespace

class tst_QueryCollection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test home must be installed before the main connection is used. The table and its
        // ten rows are then made once for all the slots.
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
        QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TABLE T_Q (ID INTEGER PRIMARY KEY, KIND TEXT, NAME TEXT, OPENED DATE)")));
        // A name prefix reads this index, as the names of offices and returns do.
        QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE INDEX T_Q_NAME ON T_Q (NAME COLLATE NOCASE)")));
        // The rows cover mixed case, a quote, an underscore, a percent sign, an accented capital
        // and small letter, an empty KIND and NULL dates.
        const QList<QVariantList> rows = {
            {3, "00", "ALPHA BRANCH", "2020-01-01"}, {8, "01", "Abc naio", "2021-06-30"},
            {12, "", "O'HARA ROAD", QVariant()},     {15, "00", "BETA", "2022-03-15"},
            {21, "02", "abacus", "2019-12-31"},      {30, "03", "ZULU_1 POINT", QVariant()},
            {31, "03", "zuluX", QVariant()},         {32, "03", QString::fromUtf8("Élan"), QVariant()},
            {33, "03", QString::fromUtf8("élan"), QVariant()}, {34, "03", "50% OFF", QVariant()},
        };
        for (const QVariantList &r : rows)
            QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO T_Q VALUES (?, ?, ?, ?)"), r));
    }
    void cleanupTestCase() { m_home.reset(); }

    void criteria_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("opened");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("none: every key, ascending") << QString() << QString() << QDate()
                                                    << QList<int>{3, 8, 12, 15, 21, 30, 31, 32, 33, 34};
        QTest::newRow("equal, trimmed") << QStringLiteral(" 00 ") << QString() << QDate() << QList<int>{3, 15};
        // Blanks trim to the empty string, which only row 12 holds as its KIND.
        QTest::newRow("blanks only ask for the empty value") << QStringLiteral("  ") << QString() << QDate() << QList<int>{12};
        // ab finds Abc naio and abacus, because an ASCII prefix ignores case.
        QTest::newRow("prefix in capitals") << QString() << QStringLiteral("ab") << QDate() << QList<int>{8, 21};
        // The trailing blank is kept, so only ALPHA BRANCH, with a blank after ALPHA, matches.
        QTest::newRow("prefix not trimmed") << QString() << QStringLiteral("alpha ") << QDate() << QList<int>{3};
        QTest::newRow("quote matches, never breaks") << QString() << QStringLiteral("o'h") << QDate() << QList<int>{12};
        // The prefix keeps the meaning LIKE gives it, read through the index.
        QTest::newRow("a last letter z, small or capital") << QString() << QStringLiteral("z") << QDate() << QList<int>{30, 31};
        // The underscore in zulu_ matches the literal underscore of row 30 and the X of row 31.
        QTest::newRow("underscore: any one character") << QString() << QStringLiteral("zulu_") << QDate()
                                                       << QList<int>{30, 31};
        // 5%f matches 50% OFF, with % standing for the characters in between and f meeting F.
        QTest::newRow("percent: any characters") << QString() << QStringLiteral("5%f") << QDate() << QList<int>{34};
        QTest::newRow("a wildcard first") << QString() << QStringLiteral("%lan") << QDate() << QList<int>{32, 33};
        // é matches only the small form, because LIKE folds the case of ASCII letters only.
        QTest::newRow("letters beyond ASCII keep their case") << QString() << QString::fromUtf8("é") << QDate()
                                                              << QList<int>{32};
        // No KIND holds 0', yet the query still succeeds with an empty list.
        QTest::newRow("quote in an equality") << QStringLiteral("0'") << QString() << QDate() << QList<int>{};
        // From is inclusive, so row 8, opened on 2021-06-30 itself, is kept along with row 15, and
        // NULL dates drop out.
        QTest::newRow("date lower bound") << QString() << QString() << QDate(2021, 6, 30) << QList<int>{8, 15};
        // The conditions combine with AND: only row 15 is KIND 00, starts with B and was opened on
        // or after 2020-01-01.
        QTest::newRow("all together") << QStringLiteral("00") << QStringLiteral("b") << QDate(2020, 1, 1) << QList<int>{15};
    }
    void criteria()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QDate, opened);
        QFETCH(QList<int>, keys);
        Criteria c;
        c.setKIND(kind);
        c.setNAME(name);
        c.setOPENED(opened);
        DemoCollection q;
        QVERIFY(q.SelectRecords(c));
        QCOMPARE(collectionKeys(q), keys);
        // The key list and Count must both agree with the expected keys.
        QCOMPARE(q.Count(), keys.size());
    }

    void freshCollection()
    {
        DemoCollection q;
        // A collection that has never searched reports both ends at once and answers 0 to every
        // move.
        QVERIFY(q.IsEOF());
        QVERIFY(q.IsBOF());
        QCOMPARE(q.Count(), 0);
        QCOMPARE(q.FirstRecord(), 0);
        QCOMPARE(q.NextRecord(), 0);
        QCOMPARE(q.PrevRecord(), 0);
        QCOMPARE(q.LastRecord(), 0);
        QCOMPARE(q.ID(), 0);
    }

    void nothingFound()
    {
        gStatusBar().setMessage(QStringLiteral("before"));
        Criteria c;
        c.setKIND(QStringLiteral("99"));
        DemoCollection q;
        // NavState(0) is called before the search.
        q.NavState(0);
        QVERIFY(q.SelectRecords(c));
        QCOMPARE(message(), QStringLiteral("No Record found"));
        QCOMPARE(q.navigationState(), int(QueryCollection::NothingFound));
        QCOMPARE(q.Count(), 0);
        // Unlike a fresh collection, a search that finds nothing leaves both end flags false.
        QVERIFY(!q.IsEOF());
        QVERIFY(!q.IsBOF());
        // Moves on an empty result must leave the status bar as it is.
        gStatusBar().setMessage(QStringLiteral("kept"));
        QCOMPARE(q.FirstRecord(), 0);
        QCOMPARE(q.LastRecord(), 0);
        QCOMPARE(message(), QStringLiteral("kept"));
    }

    void singleRow()
    {
        Criteria c;
        c.setNAME(QStringLiteral("BETA"));
        DemoCollection q;
        QVERIFY(q.SelectRecords(c));
        // One row gives 1/1 and sets both end flags at once.
        QCOMPARE(message(), QStringLiteral("1/1"));
        QCOMPARE(q.navigationState(), int(QueryCollection::SingleRow));
        QVERIFY(q.IsEOF());
        QVERIFY(q.IsBOF());
        QCOMPARE(q.ID(), 15);
    }

    void stepping()
    {
        Criteria c;
        c.setOPENED(QDate(2019, 12, 31));
        DemoCollection q;
        QVERIFY(q.SelectRecords(c)); // 3, 8, 15, 21
        QCOMPARE(message(), QStringLiteral("1/4"));
        QCOMPARE(q.navigationState(), int(QueryCollection::AtFirst));
        QVERIFY(q.IsBOF());
        QVERIFY(!q.IsEOF());

        // Before the first row: 0, nothing written; forward again gives the first.
        QCOMPARE(q.PrevRecord(), 0);
        QCOMPARE(message(), QStringLiteral("1/4"));
        // Stepping off the front clears IsBOF and the current key, so ID is 0 until a move lands
        // on a row again.
        QVERIFY(!q.IsBOF());
        QCOMPARE(q.ID(), 0);
        // A second step back stays off the front rather than going further, so one step forward
        // returns key 3.
        QCOMPARE(q.PrevRecord(), 0);
        QCOMPARE(q.NextRecord(), 3);

        QCOMPARE(q.NextRecord(), 8);
        QCOMPARE(message(), QStringLiteral("2/4"));
        QCOMPARE(q.navigationState(), int(QueryCollection::Between));
        QCOMPARE(q.LastRecord(), 21);
        QCOMPARE(message(), QStringLiteral("4/4"));
        QCOMPARE(q.navigationState(), int(QueryCollection::AtLast));
        QVERIFY(q.IsEOF());

        // Beyond the last row: 0, the message stays; back gives the last again.
        QCOMPARE(q.NextRecord(), 0);
        QCOMPARE(message(), QStringLiteral("4/4"));
        // Past the end IsEOF is false, just as IsBOF was off the front.
        QVERIFY(!q.IsEOF());
        QCOMPARE(q.NextRecord(), 0);
        QCOMPARE(q.PrevRecord(), 21);
        QCOMPARE(message(), QStringLiteral("4/4"));
        QCOMPARE(q.PrevRecord(), 15);
        QCOMPARE(message(), QStringLiteral("3/4"));
        QCOMPARE(q.FirstRecord(), 3);
        QCOMPARE(q.navigationState(), int(QueryCollection::AtFirst));
        QCOMPARE(q.NextRecord(), 8);
        // Stepping back to the first row gives AtFirst again, as FirstRecord did.
        QCOMPARE(q.PrevRecord(), 3);
        QCOMPARE(q.navigationState(), int(QueryCollection::AtFirst));
    }

    // Clear leaves the collection usable; a failed query answers 0 and keeps
    // the status bar and the state.
    void clearAndFailure()
    {
        Criteria c;
        DemoCollection q;
        QVERIFY(q.SelectRecords(c));
        // After Clear the collection behaves like a fresh one, and the same object can search
        // again.
        q.Clear();
        QCOMPARE(q.Count(), 0);
        QVERIFY(q.IsEOF());
        QCOMPARE(q.FirstRecord(), 0);
        QVERIFY(q.SelectRecords(c));
        QCOMPARE(q.Count(), 10);

        gStatusBar().setMessage(QStringLiteral("kept"));
        const int state = q.navigationState();
        // The missing table makes the SELECT fail, so the ten keys are emptied while the message
        // and the state keep their earlier values.
        QVERIFY(!q.SelectRecords(c, QStringLiteral("NO_SUCH_TABLE")));
        QCOMPARE(q.Count(), 0);
        QCOMPARE(q.FirstRecord(), 0);
        QCOMPARE(message(), QStringLiteral("kept"));
        QCOMPARE(q.navigationState(), state);
    }

    // A key that the statement gives twice stands once in the list.
    void repeatedKeysCountOnce()
    {
        DemoCollection q;
        // The eight IDs above 10 come twice, yet Count stays 10, so PrevRecord from 34 lands on 33
        // rather than on 34 again.
        QVERIFY(q.selectRaw(QStringLiteral("SELECT ID FROM T_Q UNION ALL SELECT ID FROM T_Q WHERE ID > 10 ORDER BY 1")));
        QCOMPARE(q.Count(), 10);
        QCOMPARE(message(), QStringLiteral("1/10"));
        QCOMPARE(q.LastRecord(), 34);
        QCOMPARE(q.PrevRecord(), 33);
    }

private:
    // Owns the test home from initTestCase until cleanupTestCase releases it.
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(tst_QueryCollection)
#include "tst_querycollection.moc"
