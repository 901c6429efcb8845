// The Proforma II query collection: each criterion tests the column in which
// the record stores its property, in its form, and the shared navigation
// walks the result.

#include "CollectionKeys.h"
#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "StatusBar.h"
#include "TestHome.h"
#include "clsPerform_2.h"
#include "clsPerformS_II.h"

#include <QtTest>
#include <functional>
#include <memory>

using Criterion = std::function<void(clsPerform_2 &)>;
// Registering the criterion type with the meta-type system lets the data table hold a
// std::function column and lets QFETCH read it back.
Q_DECLARE_METATYPE(Criterion)

namespace {

// A return row holding `value` in `column`; every row gets a type and a name
// so that the criteria that are not filled have something to pass over.
void addReturn(int id, const QString &column = QString(), const QVariant &value = QVariant(),
               const QString &type = QStringLiteral("00"), const QString &name = QStringLiteral("SOME OFFICE"))
{
    // The base insert already names the type and name columns, so a row that sets either of them,
    // or sets no extra column, uses the three-column form; naming a column twice in one insert
    // would not be accepted.
    if (column.isEmpty() || column == QLatin1String("PRFM2_BRNCH_TYPE") || column == QLatin1String("PRFM2_BRNCH_NAME")) {
        // The value replaces the default type only when the type column is the one under test; for
        // example, addReturn(1, "PRFM2_BRNCH_TYPE", "00") stores type "00" with name "SOME
        // OFFICE". An empty QVariant becomes an empty string here, not NULL.
        const QString t = column == QLatin1String("PRFM2_BRNCH_TYPE") ? value.toString() : type;
        const QString n = column == QLatin1String("PRFM2_BRNCH_NAME") ? value.toString() : name;
        QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_BRNCH_NAME) "
                                     "VALUES (?, ?, ?)",
                        {id, t, n}));
        return;
    }
    // Only the column name is spliced into the text, because a placeholder can bind a value but
    // not an identifier; id, type, name and value are all bound.
    QVERIFY(Db::run(gConnMain(),
                    QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_BRNCH_NAME, %1) "
                                   "VALUES (?, ?, ?, ?)")
                        .arg(column),
                    {id, type, name, value}));
}

} // namespace

// Each slot runs against a freshly installed home and an emptied PRFM2 table. The status-bar
// message is the main observable side effect of SelectRecords and of navigation.
class TestPerformS2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachCriterionTestsItsStoredColumn_data();
    void eachCriterionTestsItsStoredColumn();
    void criteriaCombineAndEmptyCriteriaSelectAll();
    void branchTypePrefixSelectsByKind();
    void quotesMatchLiterally();
    void navigationWalksTheResult();
    void noMatchAndFailure();

private:
    // Recreated in init and released in cleanup, so no test sees another's home.
    std::unique_ptr<TestHome> m_home;
};

void TestPerformS2::init()
{
    // Installed first, because the delete and every insert below use the main connection that the
    // home provides.
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    // Emptying the table means each test's ids are the only rows a selection can return.
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM2"));
    // Cleared so that any message checked later was set by the current test.
    gStatusBar().setMessage(QString());
}

void TestPerformS2::cleanup()
{
    // Any text that Prompt recorded during the test fails it, so a selection must never raise a
    // prompt, not even on failure.
    QCOMPARE(Prompt::shownTexts(), QStringList());
    m_home.reset();
}

// Rows 2 and 4 match, row 1 holds another value, row 3 none.
void TestPerformS2::eachCriterionTestsItsStoredColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<Criterion>("criterion");
    QTest::addColumn<QVariant>("match");
    QTest::addColumn<QVariant>("alsoMatch");
    QTest::addColumn<QVariant>("other");

    // Builds a row whose criterion calls the given setter with `typed`; the member pointer and the
    // string are captured by value, so the lambda outlives this function.
    auto text = [](const char *row, const char *column, void (clsPerform_2::*set)(const QString &),
                   const QString &typed, const QString &match, const QString &alsoMatch, const QString &other) {
        QTest::newRow(row) << QString::fromLatin1(column)
                           << Criterion([set, typed](clsPerform_2 &c) { (c.*set)(typed); }) << QVariant(match)
                           << QVariant(alsoMatch) << QVariant(other);
    };
    // Since "K77" must be rejected while "K7" is accepted, these columns are compared for
    // equality, not by prefix.
    auto equal = [&](const char *row, const char *column, void (clsPerform_2::*set)(const QString &)) {
        // The typed value is trimmed; the stored one is compared as it stands.
        text(row, column, set, QStringLiteral(" K7 "), QStringLiteral("K7"), QStringLiteral("K7"),
             QStringLiteral("K77"));
    };
    // Rows dated 2020-06-01 and 2021-01-15 match and 2020-05-31 does not, so the date acts as an
    // inclusive lower bound.
    auto from = [](const char *row, const char *column, void (clsPerform_2::*set)(const QDate &)) {
        QTest::newRow(row) << QString::fromLatin1(column)
                           << Criterion([set](clsPerform_2 &c) { (c.*set)(QDate(2020, 6, 1)); })
                           << QVariant(QStringLiteral("2020-06-01")) << QVariant(QStringLiteral("2021-01-15"))
                           << QVariant(QStringLiteral("2020-05-31"));
    };

    // "01" accepts "011" but not "00": the branch type is matched as a prefix.
    text("1 branch type", "PRFM2_BRNCH_TYPE", &clsPerform_2::setBRNCH_TYPE, "01", "01", "011", "00");
    // Lower-case "nort" accepts "NORTH ROAD" and "NORTHERN" but not "SOUTH NORTH", so the name
    // match ignores case and anchors at the start.
    text("2 branch name", "PRFM2_BRNCH_NAME", &clsPerform_2::setBRNCH_NAME, "nort", "NORTH ROAD", "NORTHERN",
         "SOUTH NORTH");
    equal("3 bank", "PRFM2_BK_CD", &clsPerform_2::setBK_CD);
    equal("4 branch number", "PRFM2_BRNCH_NO", &clsPerform_2::setBRNCH_NO);
    equal("5 reference number", "PRFM2_ZEV_REF_NO", &clsPerform_2::setZEV_REF_NO);
    equal("6 licence number", "PRFM2_LICENSE_NO", &clsPerform_2::setLICENSE_NO);
    equal("7 state", "PRFM2_N_ST_CD", &clsPerform_2::setST_CD);
    equal("8 district", "PRFM2_DIST_CD", &clsPerform_2::setDIST_CD);
    equal("9 development block", "PRFM2_N_DEV_BLK_CD", &clsPerform_2::setDEV_BLK_CD);
    equal("10 centre", "PRFM2_CNTR_CD", &clsPerform_2::setCNTR_CD);
    equal("11 population group", "PRFM2_POP_GRP_CD", &clsPerform_2::setPOP_GRP_CD);
    equal("12 e-mail", "PRFM2_EMAIL_ID", &clsPerform_2::setEMAIL_ID);
    equal("13 telephone", "PRFM2_PH_NO", &clsPerform_2::setPH_NO);
    equal("14 fax", "PRFM2_FAX_NO", &clsPerform_2::setFAX_NO);
    equal("15 business status type", "PRFM2_N_BUS_STAT_TYPE", &clsPerform_2::setBUS_STAT_TYPE);
    equal("16 business status", "PRFM2_N_BUS_STAT", &clsPerform_2::setBUS_STAT);
    equal("17 chest type", "PRFM2_N_CURR_CH_TYP", &clsPerform_2::setCURR_CH_TYP);
    equal("18 chest code", "PRFM2_CURR_CH_CD", &clsPerform_2::setCURR_CH_CD);
    equal("19 chest area", "PRFM2_CURR_CH_AR", &clsPerform_2::setCURR_CH_AR);
    equal("20 AD category", "PRFM2_N_AD_CAT", &clsPerform_2::setAD_CAT);
    equal("21 link office", "PRFM2_N_UCN_FOR_C_CAT", &clsPerform_2::setUCN_FOR_C_CAT);
    equal("22 AD centre", "PRFM2_N_AD_CNTR_CD", &clsPerform_2::setAD_CNTR_CD);
    equal("23 technology", "PRFM2_N_TECH_STAT", &clsPerform_2::setTECH_STAT);
    equal("24 communication", "PRFM2_N_COMU_FAC", &clsPerform_2::setCOMU_FAC);
    equal("25 MICR code", "PRFM2_MICR_CODE", &clsPerform_2::setMICR_CODE);
    equal("26 working status", "PRFM2_N_WRK_STAT_IND", &clsPerform_2::setWRK_STAT_IND);
    from("27 reference date", "PRFM2_ZEV_REF_DT", &clsPerform_2::setZEV_REF_DT);
    from("28 licence date", "PRFM2_LICENSE_DT", &clsPerform_2::setLICENSE_DT);
}

void TestPerformS2::eachCriterionTestsItsStoredColumn()
{
    QFETCH(QString, column);
    QFETCH(Criterion, criterion);
    QFETCH(QVariant, match);
    QFETCH(QVariant, alsoMatch);
    QFETCH(QVariant, other);

    addReturn(1, column, other);
    addReturn(2, column, match);
    // Row 3 leaves the tested column NULL, which must never match a filled criterion.
    addReturn(3, column, QVariant());
    addReturn(4, column, alsoMatch);
    // The type and name criteria: row 3 holds neither (an empty type and name).
    if (column == QLatin1String("PRFM2_BRNCH_TYPE") || column == QLatin1String("PRFM2_BRNCH_NAME"))
        QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE ZEV_KUL_T_PRFM2 SET %1 = NULL WHERE PRFM2_ID = 3").arg(column)));

    clsPerform_2 criteria;
    criterion(criteria);
    // The flag is sampled after the setter has run, so only changes made by SelectRecords would
    // show up at the last check.
    const bool dirtyBefore = criteria.IsDirty();
    clsPerformS_II collection;
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(collectionKeys(collection), QList<int>({2, 4}));
    QCOMPARE(criteria.IsDirty(), dirtyBefore); // the criteria record is only read
}

void TestPerformS2::criteriaCombineAndEmptyCriteriaSelectAll()
{
    // Row 2 differs only in its type ("01"); every other row keeps the default "00".
    addReturn(1, "PRFM2_DIST_CD", "101");
    addReturn(2, "PRFM2_DIST_CD", "101", "01");
    addReturn(3, "PRFM2_DIST_CD", "102");
    addReturn(4, "PRFM2_DIST_CD", "101");

    clsPerformS_II collection;
    clsPerform_2 criteria;
    // A criteria record with nothing set applies no filter at all.
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(collection.Count(), 4);
    // The message reads position/count and names the first record after a selection.
    QCOMPARE(gStatusBar().Message(), QStringLiteral("1/4"));

    criteria.setDIST_CD("101");
    criteria.setBRNCH_TYPE("00");
    QVERIFY(collection.SelectRecords(criteria));
    // Both criteria must hold: row 2 fails the type and row 3 fails the district.
    QCOMPARE(collectionKeys(collection), QList<int>({1, 4}));
}

void TestPerformS2::branchTypePrefixSelectsByKind()
{
    // Ids are inserted out of order; the expected key lists are ascending, so the result is
    // ordered by id.
    addReturn(3, QString(), QVariant(), "01");
    addReturn(1, QString(), QVariant(), "00");
    addReturn(7, QString(), QVariant(), "01");
    addReturn(5, QString(), QVariant(), "00");

    clsPerformS_II collection;
    clsPerform_2 criteria;
    criteria.setBRNCH_TYPE("01");
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(gStatusBar().Message(), QStringLiteral("1/2"));
    QCOMPARE(collectionKeys(collection), QList<int>({3, 7}));

    // A one-character prefix takes in both kinds.
    criteria.setBRNCH_TYPE("0");
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(collectionKeys(collection), QList<int>({1, 3, 5, 7}));
}

void TestPerformS2::quotesMatchLiterally()
{
    // Row 2 guards against a quote that is dropped or turned into a space instead of being
    // matched.
    addReturn(1, "PRFM2_BRNCH_NAME", "D'SOUZA ROAD");
    addReturn(2, "PRFM2_BRNCH_NAME", "D SOUZA ROAD");
    addReturn(5, "PRFM2_EMAIL_ID", "o'neil@bank.example");

    clsPerformS_II collection;
    clsPerform_2 byName;
    byName.setBRNCH_NAME("d'souza");
    QVERIFY(collection.SelectRecords(byName));
    QCOMPARE(collectionKeys(collection), QList<int>({1}));

    clsPerform_2 byMail;
    // The e-mail criterion is compared for equality, so here the quote sits inside a whole-value
    // comparison, not a prefix.
    byMail.setEMAIL_ID("o'neil@bank.example");
    QVERIFY(collection.SelectRecords(byMail));
    QCOMPARE(collectionKeys(collection), QList<int>({5}));
}

void TestPerformS2::navigationWalksTheResult()
{
    // Default rows, type "00" and a name, so an empty criteria record selects all three.
    addReturn(10);
    addReturn(20);
    addReturn(30);
    clsPerformS_II collection;
    clsPerform_2 criteria;
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(gStatusBar().Message(), QStringLiteral("1/3"));
    QCOMPARE(collection.PRFM2_ID(), 10);
    QVERIFY(collection.IsBOF());
    QCOMPARE(collection.LastRecord(), 30);
    QCOMPARE(gStatusBar().Message(), QStringLiteral("3/3"));
    QVERIFY(collection.IsEOF());
    // Stepping past the last record returns 0 and leaves the message unchanged.
    QCOMPARE(collection.NextRecord(), 0);
    QCOMPARE(gStatusBar().Message(), QStringLiteral("3/3"));
    // After stepping off the end, one step back lands on the last record again.
    QCOMPARE(collection.PrevRecord(), 30);
    QCOMPARE(gStatusBar().Message(), QStringLiteral("3/3"));
    QCOMPARE(collection.PrevRecord(), 20);
    QCOMPARE(gStatusBar().Message(), QStringLiteral("2/3"));
    QCOMPARE(collection.FirstRecord(), 10);
    // Stepping before the first record returns 0, and the next step returns to the first record
    // rather than to the second.
    QCOMPARE(collection.PrevRecord(), 0);
    QCOMPARE(collection.NextRecord(), 10);

    // After Clear the count is 0 and navigation returns 0, yet SelectRecords can refill the
    // collection.
    collection.Clear();
    QCOMPARE(collection.Count(), 0);
    QCOMPARE(collection.FirstRecord(), 0);
    QVERIFY(collection.SelectRecords(criteria)); // usable again after Clear
    QCOMPARE(collection.Count(), 3);
}

void TestPerformS2::noMatchAndFailure()
{
    addReturn(1);
    clsPerformS_II collection;
    clsPerform_2 criteria;
    criteria.setBK_CD("NONE");
    // An empty result still counts as success; only the message and the zero accessors report it.
    QVERIFY(collection.SelectRecords(criteria));
    QCOMPARE(gStatusBar().Message(), QStringLiteral("No Record found"));
    QCOMPARE(collection.Count(), 0);
    QCOMPARE(collection.FirstRecord(), 0);
    QCOMPARE(collection.PRFM2_ID(), 0);

    // A query the database refuses: false, no message, the status bar as it was.
    gStatusBar().setMessage(QStringLiteral("kept"));
    // Renaming the table makes the next query fail without changing the collection's code.
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE ZEV_KUL_T_PRFM2 RENAME TO PRFM2_AWAY"));
    // On failure SelectRecords returns false, leaves the message as it was and keeps the
    // collection empty.
    QVERIFY(!collection.SelectRecords(criteria));
    QCOMPARE(gStatusBar().Message(), QStringLiteral("kept"));
    QCOMPARE(collection.Count(), 0);
    // Renamed back so that the table exists again under its usual name.
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE PRFM2_AWAY RENAME TO ZEV_KUL_T_PRFM2"));
}

// The moc include below is needed because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestPerformS2)
#include "tst_performs2.moc"
