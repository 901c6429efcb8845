// The Proforma I query collection: its criteria and the navigation it shares
// with the other query collections.

#include "CollectionKeys.h"
#include "Proforma1Fixture.h"
#include "StatusBar.h"
#include "clsPerformS_I.h"
#include "clsPerform_I.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Proforma1Fixture;

namespace {

using Criteria = QList<QPair<QString, QVariant>>;

// The returns the criteria tests search.
bool addSearchedReturns()
{
    // Four returns built so that each criteria row selects a different set. Returns 1 and 3 hold
    // state code "07", while return 4 holds " 07" with a leading blank. Returns 2 and 4 are type
    // "01". The names start "ABC", "abc", "XYZ" and "ABD". Return 3 opened 2023-12-31, a day
    // before the 2024 cutoffs. The && chain stops at the first insert that fails and returns
    // false.
    return addReturn(1, "00", "ABC MAIN", {{"PRFM1_ST_CD", "07"}, {"PRFM1_DT_OF_BRNCH_OPN", "2024-01-10"},
                                           {"PRFM1_NAME", "MANAGER"}, {"PRFM1_MICR_CD", "400002"}})
           && addReturn(2, "01", "abc field naio", {{"PRFM1_ST_CD", "08"}, {"PRFM1_DT_OF_BRNCH_OPN", "2024-02-01"},
                                                    {"PRFM1_NAME", "clerk"}, {"PRFM1_BASE_BRNCH_ID", "O'NEIL"}})
           && addReturn(3, "00", "XYZ CITY", {{"PRFM1_ST_CD", "07"}, {"PRFM1_DT_OF_BRNCH_OPN", "2023-12-31"},
                                              {"PRFM1_DATE", "2024-01-05"}, {"PRFM1_WRK_STAT_IND", "0"}})
           && addReturn(4, "01", "ABD NAIO", {{"PRFM1_ST_CD", " 07"}, {"PRFM1_LICENSE_DT", "2024-06-30"}});
}

} // namespace

// Each slot runs on an installation created in init and dropped in cleanup, so returns added by
// one test are never seen by another.
class TestPerformS1 : public Proforma1TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void criteria_data();
    void criteria();
    void everyCriterionIsRead();
    void namePrefixReadsItsIndex();
    void navigation();
    void nothingFound();
    void createdAndClearedCollections();
    void failedQueryChangesNothing();
};

void TestPerformS1::init()
{
    QVERIFY(freshInstall());
    // The status bar is emptied so that a message left by an earlier test cannot satisfy the
    // message checks, and so createdAndClearedCollections can expect an empty message.
    gStatusBar().setMessage(QString());
}

void TestPerformS1::cleanup()
{
    dropInstall();
}

void TestPerformS1::criteria_data()
{
    // Each row gives the column-value pairs set on the criteria record and the return numbers
    // expected, in ascending order.
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("nothing filled: every return") << Criteria{} << QList<int>{1, 2, 3, 4};
    QTest::newRow("type 01: the NAIOs") << Criteria{{"PRFM1_BRNCH_TYPE", "01"}} << QList<int>{2, 4};
    // The type is matched as a prefix: "0" begins both "00" and "01", so all four returns are
    // found.
    QTest::newRow("type 0: both kinds begin so") << Criteria{{"PRFM1_BRNCH_TYPE", "0"}} << QList<int>{1, 2, 3, 4};
    // Names are matched without regard to case: "abc" finds "ABC MAIN" and "abc field naio" but
    // not "ABD NAIO".
    QTest::newRow("name typed in lower case") << Criteria{{"PRFM1_BRNCH_NAME", "abc"}} << QList<int>{1, 2};
    QTest::newRow("name prefix") << Criteria{{"PRFM1_BRNCH_NAME", "ab"}} << QList<int>{1, 2, 4};
    QTest::newRow("contact prefix") << Criteria{{"PRFM1_NAME", "Cl"}} << QList<int>{2};
    // The criterion is trimmed to "07" and finds returns 1 and 3. Return 4's stored " 07" keeps
    // its blank and does not match.
    QTest::newRow("code with blanks around it") << Criteria{{"PRFM1_ST_CD", " 07  "}} << QList<int>{1, 3};
    // Criteria are combined. "07" alone gives returns 1 and 3, and the name prefix "X" leaves only
    // 3 ("XYZ CITY").
    QTest::newRow("two criteria") << Criteria{{"PRFM1_ST_CD", "07"}, {"PRFM1_BRNCH_NAME", "X"}} << QList<int>{3};
    // Date criteria select on or after the date. 2024-01-10 keeps return 1 (same day) and return 2
    // (2024-02-01). It drops return 3 (2023-12-31) and return 4, which has no opening date.
    QTest::newRow("opened on or after")
        << Criteria{{"PRFM1_DT_OF_BRNCH_OPN", QDate(2024, 1, 10)}} << QList<int>{1, 2};
    QTest::newRow("return dated from") << Criteria{{"PRFM1_DATE", QDate(2024, 1, 5)}} << QList<int>{3};
    QTest::newRow("licence dated from") << Criteria{{"PRFM1_LICENSE_DT", QDate(2024, 6, 30)}} << QList<int>{4};
    // "0" is not treated as an empty criterion; only return 3 holds it.
    QTest::newRow("working status 0 is a value")
        << Criteria{{"PRFM1_WRK_STAT_IND", "0"}} << QList<int>{3};
    QTest::newRow("a quote matches literally") << Criteria{{"PRFM1_BASE_BRNCH_ID", "O'NEIL"}} << QList<int>{2};
    // The quote and the text after it stay part of the name prefix, so no name matches and nothing
    // extra is selected.
    QTest::newRow("a quote in a prefix") << Criteria{{"PRFM1_BRNCH_NAME", "ABC' OR 'A'='A"}} << QList<int>{};
    QTest::newRow("no match") << Criteria{{"PRFM1_MICR_CD", "999"}} << QList<int>{};
    // Columns that are not criteria are not looked at.
    QTest::newRow("not a criterion") << Criteria{{"PRFM1_BK_NAME", "NONE SUCH"}} << QList<int>{1, 2, 3, 4};
}

void TestPerformS1::criteria()
{
    QFETCH(Criteria, criteria);
    QFETCH(QList<int>, expected);
    QVERIFY(addSearchedReturns());
    clsPerform_I filled;
    // setValue by column name reaches every criterion without a setter per column.
    for (const auto &[column, value] : criteria)
        filled.setValue(column, value);
    clsPerformS_I found;
    QVERIFY(found.SelectRecords(filled));
    QCOMPARE(found.Count(), expected.size());
    // collectionKeys gives the keys in the collection's order, so this also checks that the
    // selection comes in ascending order.
    QCOMPARE(collectionKeys(found), expected);
    // The criteria record is only read.
    QVERIFY(!filled.IsNew());
    // Each criterion must read back unchanged, including the untrimmed " 07  ".
    for (const auto &[column, value] : criteria)
        QCOMPARE(filled.value(column), value);
}

void TestPerformS1::everyCriterionIsRead()
{
    // Each of the 42 criteria, set alone to a value no return holds, selects nothing.
    QVERIFY(addSearchedReturns());
    const QStringList texts = {
        "PRFM1_BRNCH_TYPE", "PRFM1_NAME", "PRFM1_BRNCH_NAME", "PRFM1_BK_CD", "PRFM1_BKD_UNBKD", "PRFM1_BRNCH_NO",
        "PRFM1_ZEV_REF_NO", "PRFM1_LICENSE_NO", "PRFM1_UCN_PART_1", "PRFM1_UCN_PART_2", "PRFM1_ST_CD",
        "PRFM1_DIST_CD", "PRFM1_DEV_BLK_CD", "PRFM1_CNTR_CD", "PRFM1_POP_RNG_GRP_CD", "PRFM1_EMAIL_ID",
        "PRFM1_PH_NO", "PRFM1_FAX_NO", "PRFM1_BUS_STAT_TYPE", "PRFM1_BUS_STAT", "PRFM1_BASE_BRNCH_ID",
        "PRFM1_CURR_CH_TYP", "PRFM1_CURR_CH_CD", "PRFM1_CURR_CH_AR", "PRFM1_PRT1_OF_NRST_CURR_CH",
        "PRFM1_DISTN_OF_NRST_CURR_CH", "PRFM1_AD_CAT", "PRFM1_AUTH_REF_NO", "PRFM1_UCN_FOR_C_CAT",
        "PRFM1_AD_CNTR_CD", "PRFM1_TECH_STAT", "PRFM1_COMU_FAC", "PRFM1_ISO_CERT", "PRFM1_MICR_CD",
        "PRFM1_WRK_STAT_IND"};
    const QStringList dates = {"PRFM1_ZEV_REF_DT",        "PRFM1_LICENSE_DT",           "PRFM1_DT_OF_BRNCH_OPN",
                               "PRFM1_DT_OF_CURR_CH_EST", "PRFM1_DT_OF_AUTH_OF_AD_CAT", "PRFM1_DT_REVAL",
                               "PRFM1_DATE"};
    // There are 35 text columns and 7 date columns. A criterion dropped from or added to either
    // list changes this count.
    QCOMPARE(texts.size() + dates.size(), 42);
    for (const QString &column : texts + dates) {
        clsPerform_I filled;
        // A date criterion selects on or after its date, so 2099-01-01 excludes every stored date.
        // Text columns get "NONE SUCH", which no return holds.
        filled.setValue(column, dates.contains(column) ? QVariant(QDate(2099, 1, 1)) : QVariant("NONE SUCH"));
        clsPerformS_I found;
        QVERIFY(found.SelectRecords(filled));
        // The column name is the failure message, so it names the criterion that was ignored.
        QVERIFY2(found.Count() == 0, qPrintable(column));
    }
}

// A name prefix in any case is found through the name index that ignores
// case, not by reading every return.
void TestPerformS1::namePrefixReadsItsIndex()
{
    clsPerform_I filled;
    filled.setPRFM1_BRNCH_NAME("ram");
    QVariantList binds;
    // Builds the same WHERE text and bound values that clsPerformS_I builds from its criteria and
    // the filled record. binds receives the values in placeholder order.
    const QString sql = QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1")
                        + QueryCollection::condition(clsPerformS_I::criteria(), filled, binds);
    QSqlQuery plan(gConnMain());
    // SQLite's EXPLAIN QUERY PLAN returns one row per step, and its fourth column (index 3) holds
    // the readable detail.
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
    for (int i = 0; i < binds.size(); ++i)
        plan.bindValue(i, binds.at(i));
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // The joined steps are shown on failure, so a full scan of the table can be seen in the
    // message.
    QVERIFY2(steps.join('|').contains(QLatin1String("USING COVERING INDEX ZEV_KUL_T_PRFM1_NAME_NC")),
             qPrintable(steps.join('|')));
}

void TestPerformS1::navigation()
{
    // Returns 4, 9 and 12 are type "00". Return 15 is "01" and falls outside the selection, so the
    // count is 3.
    QVERIFY(addReturn(4, "00", "A"));
    QVERIFY(addReturn(9, "00", "B"));
    QVERIFY(addReturn(12, "00", "C"));
    QVERIFY(addReturn(15, "01", "D"));
    clsPerform_I filled;
    filled.setPRFM1_BRNCH_TYPE("00");
    clsPerformS_I found;
    QVERIFY(found.SelectRecords(filled));
    // The status bar shows position/count after each move, here "1/3" on the first record.
    QCOMPARE(gStatusBar().Message(), QString("1/3"));
    QCOMPARE(found.PRFM1_ID(), 4);
    QVERIFY(found.IsBOF());
    QVERIFY(!found.IsEOF());

    QCOMPARE(found.LastRecord(), 12);
    QCOMPARE(gStatusBar().Message(), QString("3/3"));
    QVERIFY(found.IsEOF());
    // Moving past the last record gives 0 and an id of 0, with neither BOF nor EOF set. The status
    // bar keeps "3/3".
    QCOMPARE(found.NextRecord(), 0);
    QCOMPARE(gStatusBar().Message(), QString("3/3"));
    QCOMPARE(found.PRFM1_ID(), 0);
    QVERIFY(!found.IsEOF());
    QVERIFY(!found.IsBOF());
    // From past the end, PrevRecord comes back to the last record, 12.
    QCOMPARE(found.PrevRecord(), 12);
    QCOMPARE(gStatusBar().Message(), QString("3/3"));
    QCOMPARE(found.PrevRecord(), 9);
    QCOMPARE(gStatusBar().Message(), QString("2/3"));
    QCOMPARE(found.PrevRecord(), 4);
    // Before the first record, PrevRecord gives 0 and the bar shows "1/3". NextRecord from there
    // returns to 4.
    QCOMPARE(found.PrevRecord(), 0);
    QCOMPARE(gStatusBar().Message(), QString("1/3"));
    QCOMPARE(found.NextRecord(), 4);
    QCOMPARE(found.FirstRecord(), 4);
    QCOMPARE(found.Count(), 3);

    // A further selection replaces the list.
    filled.setPRFM1_BRNCH_TYPE("01");
    // With a single record, the collection is at both BOF and EOF.
    QVERIFY(found.SelectRecords(filled));
    QCOMPARE(found.Count(), 1);
    QCOMPARE(gStatusBar().Message(), QString("1/1"));
    QVERIFY(found.IsEOF());
    QVERIFY(found.IsBOF());
}

void TestPerformS1::nothingFound()
{
    QVERIFY(addReturn(4, "00", "A"));
    clsPerform_I filled;
    filled.setPRFM1_BRNCH_NAME("Z");
    clsPerformS_I found;
    QVERIFY(found.SelectRecords(filled));
    // An empty selection shows "No Record found". Moving in it returns 0 and leaves that message
    // in place.
    QCOMPARE(gStatusBar().Message(), QString("No Record found"));
    QCOMPARE(found.Count(), 0);
    QCOMPARE(found.FirstRecord(), 0);
    QCOMPARE(found.LastRecord(), 0);
    QCOMPARE(found.PRFM1_ID(), 0);
    QCOMPARE(gStatusBar().Message(), QString("No Record found"));
}

void TestPerformS1::createdAndClearedCollections()
{
    QVERIFY(addReturn(4, "00", "A"));
    clsPerformS_I found;
    // A collection that has never selected behaves as an empty one and writes nothing to the
    // status bar.
    QCOMPARE(found.Count(), 0);
    QCOMPARE(found.PRFM1_ID(), 0);
    QCOMPARE(found.FirstRecord(), 0);
    QCOMPARE(found.NextRecord(), 0);
    QVERIFY(found.IsEOF());
    QVERIFY(found.IsBOF());
    QCOMPARE(gStatusBar().Message(), QString());

    // A criteria record with nothing filled selects every return.
    QVERIFY(found.SelectRecords(clsPerform_I()));
    QCOMPARE(found.Count(), 1);
    // Clear empties the list and puts the collection back at both BOF and EOF.
    found.Clear();
    QCOMPARE(found.Count(), 0);
    QCOMPARE(found.PRFM1_ID(), 0);
    QCOMPARE(found.LastRecord(), 0);
    QCOMPARE(found.PrevRecord(), 0);
    QVERIFY(found.IsEOF());
    QVERIFY(found.IsBOF());
}

void TestPerformS1::failedQueryChangesNothing()
{
    QVERIFY(addReturn(4, "00", "A"));
    QVERIFY(addReturn(5, "00", "B"));
    clsPerformS_I found;
    QVERIFY(found.SelectRecords(clsPerform_I()));
    // The move to 5 sets the status bar to "2/2" before the failing select.
    QCOMPARE(found.NextRecord(), 5);
    // With the return table hidden the select fails: SelectRecords returns false, shows no prompt
    // and leaves the status bar at "2/2".
    QVERIFY(hideReturnTable(true));
    QVERIFY(!found.SelectRecords(clsPerform_I()));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(gStatusBar().Message(), QString("2/2"));
    // The table is brought back before the test ends.
    QVERIFY(hideReturnTable(false));
}

QTEST_MAIN(TestPerformS1)
#include "tst_performs1.moc"
