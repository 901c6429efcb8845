// The register query collection: its criteria over the register view, the
// bank group of an office's bank, and the status bar texts.

#include "CollectionKeys.h"
#include "Db.h"
#include "Global.h"
#include "StatusBar.h"
#include "TestHome.h"
#include "clsBranch.h"
#include "clsBranchs.h"

#include <QtTest>
#include <memory>

class tst_Branchs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
        // Bank 111 has two rows, with groups 4 and 5; the criteria rows expect group 5, the row
        // with the higher BK_TRAN_ID, to decide which offices match.
        QVERIFY(Db::run(gConnMaster(), QStringLiteral("INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_CD, BK_NAME, BK_GRP_CD) "
                                                      "VALUES (1, '111', 'BANK ONE', '4'), (2, '111', 'BANK ONE', '5'), "
                                                      "(3, '222', 'BANK TWO', '6')")));
        // Office 9 has no opening date and office 12 has an empty state code; the date and
        // blank-value rows depend on both.
        QVERIFY(Db::run(gConnMain(), QStringLiteral(
            "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_ID, BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME, BRNCH_ST_CD, "
            "BRNCH_DT_OF_BRNCH_OPN, BRNCH_RMK) VALUES "
            "(3, '111', '0001', '00', 'Alpha Road', '07', '2010-05-01', NULL), "
            "(7, '111', '0002', '00', 'ALPINE', '07', '2015-01-01', 'o''clock'), "
            "(9, '222', '0001', '00', 'BETA', '08', NULL, NULL), "
            "(12, '111', '000101', '01', 'al naio', '', '2020-01-01', NULL)")));
    }
    void cleanupTestCase() { m_home.reset(); }

    void criteria_data()
    {
        QTest::addColumn<QStringList>("criteria"); // property=value
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("message");
        // With no criteria, each office comes back once in key order, and the status bar reads
        // position 1 of the count.
        QTest::newRow("none: every office once, ascending") << QStringList{} << QList<int>{3, 7, 9, 12} << "1/4";
        QTest::newRow("name prefix in any case") << QStringList{"BRNCH_NAME=al"} << QList<int>{3, 7, 12} << "1/3";
        // The trailing blank is kept, so "al " matches only 'al naio' and not 'Alpha Road' or
        // 'ALPINE'.
        QTest::newRow("name prefix keeps its blank") << QStringList{"BRNCH_NAME=al "} << QList<int>{12} << "1/1";
        // Unlike a name, a code is trimmed: " 00" and "07 " match offices 3 and 7, which are both
        // type 00 and state 07.
        QTest::newRow("type and state, trimmed") << QStringList{"BRNCH_TYPE= 00", "BRNCH_ST_CD=07 "} << QList<int>{3, 7}
                                                 << "1/2";
        QTest::newRow("bank group of the bank's current version") << QStringList{"BK_GRP_CD=5"} << QList<int>{3, 7, 12}
                                                                  << "1/3";
        // 2015-01-01 matches office 7 (the same day) and office 12 (later); office 9 has no date
        // and is left out.
        QTest::newRow("opened on or after") << QStringList{"BRNCH_DT_OF_BRNCH_OPN=2015-01-01"} << QList<int>{7, 12} << "1/2";
        QTest::newRow("a quote matches") << QStringList{"BRNCH_RMK=O'C"} << QList<int>{7} << "1/1";
        // A value of blanks only matches the empty state code of office 12, not the null one.
        QTest::newRow("blanks ask for an empty value") << QStringList{"BRNCH_ST_CD=  "} << QList<int>{12} << "1/1";
        QTest::newRow("nothing") << QStringList{"BRNCH_BK_CD=333"} << QList<int>{} << "No Record found";
    }
    void criteria()
    {
        QFETCH(QStringList, criteria);
        QFETCH(QList<int>, keys);
        clsBranch c;
        for (const QString &a : criteria) {
            // Each entry is split at its first '='; the text after it becomes a QDate when it
            // parses as an ISO date and stays a string otherwise.
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            const QString property = a.left(eq), value = a.mid(eq + 1);
            const QDate date = QDate::fromString(value, Qt::ISODate);
            // Keys of a criteria record are stored, never loaded.
            QVERIFY(c.setValue(property, date.isValid() ? QVariant(date) : QVariant(value)));
        }
        clsBranchs q;
        QVERIFY(q.SelectRecords(c));
        QTEST(gStatusBar().Message(), "message");
        QCOMPARE(collectionKeys(q), keys);
        QCOMPARE(q.Count(), keys.size());
    }

    void statesAndClear()
    {
        clsBranch c;
        c.setBRNCH_NAME(QStringLiteral("BETA"));
        clsBranchs q;
        QVERIFY(q.SelectRecords(c));
        // One match gives SingleRow, and the cursor is then at both EOF and BOF.
        QCOMPARE(q.navigationState(), int(QueryCollection::SingleRow));
        QCOMPARE(q.BRNCH_ID(), 9);
        QVERIFY(q.IsEOF() && q.IsBOF());
        q.Clear();
        QCOMPARE(q.Count(), 0);
        // Clear empties the collection and resets the current key to 0.
        QCOMPARE(q.BRNCH_ID(), 0);
        // An empty name drops the criterion, so all four offices come back.
        c.setBRNCH_NAME(QString());
        QVERIFY(q.SelectRecords(c));
        QCOMPARE(q.navigationState(), int(QueryCollection::AtFirst));
        QCOMPARE(q.LastRecord(), 12);
        // After LastRecord the status bar reads 4/4, while a fresh selection reads 1/4.
        QCOMPARE(gStatusBar().Message(), QStringLiteral("4/4"));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(tst_Branchs)
#include "tst_branchs.moc"
