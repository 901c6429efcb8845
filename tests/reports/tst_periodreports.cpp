// What the reports of a period count and list, on returns whose answers are
// known: both ends of the period count, a return is counted once however
// many of its dates lie in the period, closed offices stay out of the count
// of changes, a UCN Part II without a population range is not counted, the
// filters find a name with an apostrophe, and the listings hold every return
// of the period in date order.

#include "ReportsFixture.h"
#include "TestHome.h"
#include "clsPeriodReport.h"

#include <QtTest>

using namespace ReportsData;

namespace {

const QDate kFrom(2010, 4, 1);
const QDate kTo(2011, 3, 31);

QVariantMap opening(int id, const QString &date, const QString &stateCode, const QString &state,
                    const QString &type = "00")
{
    return {{"PRFM1_ID", id}, {"PRFM1_BRNCH_TYPE", type}, {"PRFM1_BRNCH_NO", QString::number(100 + id)},
            {"PRFM1_DT_OF_BRNCH_OPN", date}, {"PRFM1_ST_CD", stateCode}, {"PRFM1_ST_NAME", state}};
}

QVariantMap change(int id, const QString &state, const QString &ucn2, const QVariantMap &dates,
                   const QString &type = "00")
{
    QVariantMap row{{"PRFM2_ID", id}, {"PRFM2_BRNCH_TYPE", type}, {"PRFM2_BRNCH_NO", QString::number(200 + id)},
                    {"PRFM2_ST_NAME", state}, {"PRFM2_UCN_II", ucn2}, {"PRFM2_N_ST_CD", "27"}};
    row.insert(dates);
    return row;
}

// The rows of a report, each as "count|state|range|name|group" (reports 2, 3)
// or "count|state" (report 1), sorted.
QStringList countsOf(int report, const clsPeriodReport::Filters &filters = {}, const QDate &from = kFrom,
                     const QDate &to = kTo)
{
    ReportTable rows;
    DbError error;
    if (!clsPeriodReport(report).Rows(from, to, filters, rows, &error)) {
        qWarning("%s", qPrintable(error.message()));
        return {QStringLiteral("failed")};
    }
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << rows.value(r, c).toString();
        out << cells.join('|');
    }
    out.sort();
    return out;
}

QList<int> listed(int report, const clsPeriodReport::Filters &filters = {})
{
    ReportTable rows;
    if (!clsPeriodReport(report).Rows(kFrom, kTo, filters, rows))
        return {-1};
    QList<int> ids;
    for (int r = 0; r < rows.rowCount(); ++r)
        ids << rows.value(r, 0).toInt();
    return ids;
}

} // namespace

class TestPeriodReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openedByState();
    void closedByStateAndPopulation();
    void changedByStateAndPopulation();
    void filtersOfTheCounts();
    void listings();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestPeriodReports::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
}

void TestPeriodReports::cleanup() { m_home.reset(); }

void TestPeriodReports::openedByState()
{
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(1, "2010-03-31", "27", "MAHARASHTRA")));   // the day before
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(2, "2010-04-01", "27", "MAHARASHTRA")));   // From
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(3, "2010-09-15", "27", "MAHARASHTRA", "01"))); // an NAIO
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(4, "2011-03-31", "29", "KARNATAKA")));     // To
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(5, "2011-04-01", "29", "KARNATAKA")));     // the day after
    QCOMPARE(countsOf(1), (QStringList{"1|KARNATAKA", "2|MAHARASHTRA"}));
    // A period run backwards finds nothing.
    QCOMPARE(countsOf(1, {}, kTo, kFrom), QStringList());
}

void TestPeriodReports::closedByStateAndPopulation()
{
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(1, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-04-01"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(2, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2011-03-31"}})));
    // Another centre of the same population range: a row of its own.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(3, "GOA", "0010023", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-05-05"}})));
    // A range the population ranges do not hold, and a closure out of the period.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(4, "GOA", "0010029", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-05-05"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(5, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2011-04-01"}})));
    // An office not closed at all.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(6, "GOA", "0010013", {{"PRFM2_STATUS_DT", "2010-05-05"}})));
    QCOMPARE(countsOf(2), (QStringList{"1|GOA|3|10,000 to 49,999|2", "2|GOA|3|10,000 to 49,999|2"}));
}

void TestPeriodReports::changedByStateAndPopulation()
{
    // Two changes in the period: counted once.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(1, "GOA", "0010011",
                                               {{"PRFM2_BUS_STAT_DT", "2010-06-01"}, {"PRFM2_TECH_STAT_DT", "2011-03-31"}})));
    // Each of the five dates counts.
    const char *dates[] = {"PRFM2_BUS_STAT_DT", "PRFM2_STATUS_DT", "PRFM2_GOVT_BUS_IND_DT", "PRFM2_STAT_BUS_IND_DT",
                           "PRFM2_TECH_STAT_DT"};
    for (int i = 0; i < 5; ++i)
        QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(10 + i, "KERALA", "0020027", {{dates[i], "2010-04-01"}})));
    // A closed office is left out, whatever it changed in the period.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(20, "GOA", "0010011",
                                               {{"PRFM2_STATUS_DT", "2010-06-01"}, {"PRFM2_DT_OF_BRNCH_CLS", "2012-01-01"}})));
    // A change out of the period, and a range the population ranges do not hold.
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(21, "GOA", "0010011", {{"PRFM2_STATUS_DT", "2011-04-01"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(22, "GOA", "001001", {{"PRFM2_STATUS_DT", "2010-06-01"}})));
    QCOMPARE(countsOf(3), (QStringList{"1|GOA|1|Below 5,000|1", "5|KERALA|7|10,00,000 and above|4"}));
}

void TestPeriodReports::filtersOfTheCounts()
{
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(1, "2010-05-01", "35", "DADRA'S ISLES")));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(2, "2010-05-01", "27", "MAHARASHTRA")));
    // A name with an apostrophe finds its rows.
    QCOMPARE(countsOf(1, {QString(), "DADRA'S ISLES", {}}), (QStringList{"1|DADRA'S ISLES"}));
    // Code and name both apply, each trimmed.
    QCOMPARE(countsOf(1, {" 27 ", "MAHARASHTRA ", {}}), (QStringList{"1|MAHARASHTRA"}));
    QCOMPARE(countsOf(1, {"35", "MAHARASHTRA", {}}), QStringList());

    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(1, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-05-05"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(2, "GOA", "0010015", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-05-05"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(3, "KERALA", "0010015", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-05-05"}})));
    // The counts of Proforma II take the name and the population range; the
    // state code is not theirs.
    QCOMPARE(countsOf(2, {"99", "GOA", "5"}), (QStringList{"1|GOA|5|1,00,000 to 4,99,999|3"}));
    QCOMPARE(countsOf(2, {QString(), QString(), "5"}).size(), 2);
}

void TestPeriodReports::listings()
{
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(7, "2011-03-31", "27", "MAHARASHTRA")));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(3, "2010-04-01", "27", "MAHARASHTRA", "01")));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(5, "2010-04-01", "29", "KARNATAKA")));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM1", opening(9, "2011-04-01", "29", "KARNATAKA")));
    // Every return of the period, NAIOs beside branches, by date and number.
    QCOMPARE(listed(4), (QList<int>{3, 5, 7}));
    QCOMPARE(listed(4, {"29", "KARNATAKA", {}}), (QList<int>{5}));
    ReportTable rows;
    QVERIFY(clsPeriodReport(4).Rows(kFrom, kTo, {}, rows));
    QCOMPARE(rows.columnCount(), 88);
    QCOMPARE(rows.value(0, "PRFM1_DT_OF_BRNCH_OPN"), QVariant(QDate(2010, 4, 1)));

    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(1, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2011-03-31"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(2, "GOA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-04-01"}}, "01")));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(3, "GOA", "0010013", {{"PRFM2_STATUS_DT", "2010-06-01"}})));
    QVERIFY(storeRow("ZEV_KUL_T_PRFM2", change(4, "KERALA", "0010013", {{"PRFM2_DT_OF_BRNCH_CLS", "2010-06-01"}})));
    // Only closures, and the state code is not a filter of this listing.
    QCOMPARE(listed(5), (QList<int>{2, 4, 1}));
    QCOMPARE(listed(5, {"99", "GOA", {}}), (QList<int>{2, 1}));
    QVERIFY(clsPeriodReport(5).Rows(kFrom, kTo, {}, rows));
    QCOMPARE(rows.columnCount(), 153);
}

QTEST_MAIN(TestPeriodReports)
#include "tst_periodreports.moc"
