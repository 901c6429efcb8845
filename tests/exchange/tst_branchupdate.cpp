// The update of the old register from an external table: the row checks at
// their limits, the three forms of the opening date, bound values, the
// rejects workbook (written only when a row is refused), and the closing
// message with the counts.

#include "MigrationFixture.h"
#include "OldSchema.h"
#include "WorkbookReader.h"

#include <QFile>
#include <QtTest>

using namespace MigrationFixture;
using M = OldDataMigration;

namespace {

const QString kTable = QStringLiteral("EXTT");

QVariantMap external(const QVariant &part1, const QVariantMap &changes = {})
{
    QVariantMap row{{"Field1", part1},         {"Field2", "002001 3"}, {"Field4", " NEW NAME "},
                    {"Field5", " NEW ADDRESS "}, {"Field10", "2005/01/31"}, {"Field16", " 1 "},
                    {"Field17", "2"},            {"Field18", "3"},         {"Field19", "4"},
                    {"Field20", "5"}};
    return with(row, changes);
}

} // namespace

class TestBranchUpdate : public MigrationTestCase
{
    Q_OBJECT


    QString rejectsFile() const { return m_home->folder() + QStringLiteral("/EXTT_Error.xls"); }
    QVariantMap office(const QString &bank, const QString &number)
    {
        const auto found = m_old.rows(QStringLiteral("SELECT * FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '%1' "
                                                     "AND BRNCH_BRNCH_NO = '%2'").arg(bank, number));
        return found.isEmpty() ? QVariantMap() : found.first();
    }

protected:
    void prepare() override
    {
        m_old.exec(OldSchema::externalTableStatement(kTable), QStringLiteral("external-fixture"));
        for (int i = 1; i <= 9; ++i)
            m_old.insert("ZEV_KUL_M_BRNCH", oldOffice("047", QStringLiteral("000%1").arg(i), "OLD NAME"));
    }

private slots:

    void rowsAtTheirLimits_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("reason");
        const QString name30(30, QLatin1Char('N'));
        const QString address68(68, QLatin1Char('A'));
        QTest::newRow("name of 30") << QVariantMap{{"Field4", " " + name30 + " "}} << QString();
        QTest::newRow("name of 31") << QVariantMap{{"Field4", name30 + "X"}} << QStringLiteral("Name too large");
        QTest::newRow("address of 68") << QVariantMap{{"Field5", address68}} << QString();
        QTest::newRow("address of 69") << QVariantMap{{"Field5", address68 + "X"}} << QStringLiteral("Address too large");
        QTest::newRow("Part II blank") << QVariantMap{{"Field2", "   "}} << QStringLiteral("Part II Blank");
        QTest::newRow("Part II null") << QVariantMap{{"Field2", QVariant()}} << QStringLiteral("Part II Blank");
        QTest::newRow("blank Part II and long name") << QVariantMap{{"Field2", ""}, {"Field4", name30 + "X"}}
                                                     << QStringLiteral("Name too large");
        QTest::newRow("no opening date wins") << QVariantMap{{"Field2", ""}, {"Field4", name30 + "X"}, {"Field10", QVariant()}}
                                              << QStringLiteral("Open Date Blank");
        QTest::newRow("opening date not a date") << QVariantMap{{"Field10", "31/01/2005"}}
                                                 << QStringLiteral("Open Date Invalid");
    }
    void rowsAtTheirLimits()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QString, reason);
        m_old.insertExternal(kTable, external("0470001", changes));
        const M::Report report = run({M::ExternalUpdate}, nullptr);
        QVERIFY(report.branchUpdate);
        const QVariantMap stored = office("047", "0001");
        if (reason.isEmpty()) {
            QCOMPARE(report.branchUpdate->updated, 1);
            QCOMPARE(stored["BRNCH_NAME"].toString(), changes.value("Field4", " NEW NAME ").toString().trimmed());
            QVERIFY(!QFile::exists(rejectsFile()));
        } else {
            QCOMPARE(report.branchUpdate->refused, 1);
            QCOMPARE(stored["BRNCH_NAME"].toString(), QStringLiteral("OLD NAME"));
            const WorkbookReader book(rejectsFile());
            QVERIFY(book.isValid());
            QCOMPARE(book.sheets().first().value(1, 4).toString(), reason);
        }
    }

    void updatesTheOldRegister()
    {
        // The three forms of the opening date, a quote in a name, an office
        // the register lacks, an empty UCN Part I, and a number two rows share.
        m_old.insertExternal(kTable, external("0470001", {{"Field10", "2005/01/31"}, {"Field4", "O'BRIEN ROAD"}}));
        m_old.insertExternal(kTable, external("0470002", {{"Field10", "2005.01.31"}}));
        m_old.insertExternal(kTable, external(" 0470003 ", {{"Field10", "20050131"}}));
        m_old.insertExternal(kTable, external("0479999"));
        m_old.insertExternal(kTable, external(""));
        m_old.insert("ZEV_KUL_M_BRNCH", oldOffice("047", "0004", "TWIN"));
        m_old.insertExternal(kTable, external("0470004"));
        QStringList shown;
        const M::Report report = run({M::ExternalUpdate, M::States, M::Branches}, &shown, QStringLiteral("  EXTT  "));
        QVERIFY(report.branchUpdate);
        QVERIFY(report.done.isEmpty()); // no phase runs
        QCOMPARE(shown.last(), QStringLiteral("Adding : 0470004"));
        QCOMPARE(report.branchUpdate->read, 6);
        // The row of the number two offices share changes both.
        QCOMPARE(report.branchUpdate->updated, 5);
        QCOMPARE(report.branchUpdate->refused, 2);
        QVERIFY2(report.message().startsWith(QStringLiteral("5 office(s) updated, 2 row(s) refused")),
                 qPrintable(report.message()));

        for (const char *number : {"0001", "0002", "0003"}) {
            const QVariantMap o = office("047", QLatin1String(number));
            QVERIFY2(o["BRNCH_DT_OF_BRNCH_OPN"].toString().startsWith(QStringLiteral("2005-01-31")),
                     qPrintable(o["BRNCH_DT_OF_BRNCH_OPN"].toString()));
            QCOMPARE(o["BRNCH_GOVT_BUS_IND"].toString(), QStringLiteral("1"));
            QCOMPARE(o["BRNCH_TREA_SBTREA_IND"].toString(), QStringLiteral("2"));
            QCOMPARE(o["BRNCH_SML_COIN_IND"].toString(), QStringLiteral("5"));
            QCOMPARE(o["BRNCH_ADDR"].toString(), QStringLiteral("NEW ADDRESS"));
        }
        QCOMPARE(office("047", "0001")["BRNCH_NAME"].toString(), QStringLiteral("O'BRIEN ROAD"));
        QCOMPARE(m_old.rows("SELECT * FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '0004' AND BRNCH_NAME = 'NEW NAME'").size(), 2);

        const WorkbookReader book(rejectsFile());
        QVERIFY(book.isValid());
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.name, QStringLiteral("ERR"));
        QCOMPARE(sheet.rowCount(), 3);
        const QStringList header{"BRNCH_BK_CD", "BRNCH_BRNCH_NO", "PART1", "BRNCH_NAME", "REASON"};
        for (int c = 0; c < header.size(); ++c)
            QCOMPARE(sheet.value(0, c).toString(), header.at(c));
        QCOMPARE(sheet.value(1, 2).toString(), QStringLiteral("0479999"));
        QCOMPARE(sheet.value(1, 4).toString(), QStringLiteral("Part I not found"));
        QVERIFY(!sheet.value(2, 0).isValid());
        QVERIFY(!sheet.value(2, 2).isValid());
        QCOMPARE(sheet.value(2, 4).toString(), QStringLiteral("Part I not found"));
    }

    void noRejectKeepsTheEarlierWorkbook()
    {
        {
            QFile earlier(rejectsFile());
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier list");
        }
        m_old.insertExternal(kTable, external("0470001"));
        const M::Report report = run({M::ExternalUpdate}, nullptr, kTable);
        QCOMPARE(report.branchUpdate->refused, 0);
        QFile earlier(rejectsFile());
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier list"));
    }

    void tableNameIsChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("Enter Table Name");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("Enter Table Name");
        QTest::newRow("not a name") << QStringLiteral("EXTT; DELETE FROM EXTT")
                                    << QStringLiteral("\"EXTT; DELETE FROM EXTT\" is not the name of a table.");
        QTest::newRow("no such table") << QStringLiteral("NOPE") << QStringLiteral("The table NOPE could not be read:");
    }
    void tableNameIsChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        m_old.insertExternal(kTable, external("0470001"));
        const M::Report report = run({M::ExternalUpdate}, nullptr, table);
        QVERIFY(!report.ok());
        QVERIFY2(report.message().startsWith(message), qPrintable(report.message()));
        QCOMPARE(office("047", "0001")["BRNCH_NAME"].toString(), QStringLiteral("OLD NAME"));
        QCOMPARE(m_old.rows("SELECT * FROM EXTT").size(), 0); // nothing else was touched either
    }
};

QTEST_MAIN(TestBranchUpdate)
#include "tst_branchupdate.moc"
