// The update of the old register from an external table: the row checks at
// their limits, the three forms of the opening date, bound values, the
// rejects workbook (written only when a row is refused), and the closing
// message with the counts.

#include "MigrationFixture.h"
#include "OldSchema.h"
#include "WorkbookReader.h"

#include <QDir>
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
        QTest::addColumn<QString>("declared"); // a column of the external table declared otherwise ("Field10 REAL")
        const QString name30(30, QLatin1Char('N'));
        const QString address68(68, QLatin1Char('A'));
        QTest::newRow("name of 30") << QVariantMap{{"Field4", " " + name30 + " "}} << QString() << QString();
        QTest::newRow("name of 31") << QVariantMap{{"Field4", name30 + "X"}} << QStringLiteral("Name too large") << QString();
        QTest::newRow("address of 68") << QVariantMap{{"Field5", address68}} << QString() << QString();
        QTest::newRow("address of 69") << QVariantMap{{"Field5", address68 + "X"}} << QStringLiteral("Address too large") << QString();
        QTest::newRow("Part II blank") << QVariantMap{{"Field2", "   "}} << QStringLiteral("Part II Blank") << QString();
        QTest::newRow("Part II null") << QVariantMap{{"Field2", QVariant()}} << QStringLiteral("Part II Blank") << QString();
        QTest::newRow("blank Part II and long name") << QVariantMap{{"Field2", ""}, {"Field4", name30 + "X"}}
                                                     << QStringLiteral("Name too large") << QString();
        QTest::newRow("no opening date wins") << QVariantMap{{"Field2", ""}, {"Field4", name30 + "X"}, {"Field10", QVariant()}}
                                              << QStringLiteral("Open Date Blank") << QString();
        QTest::newRow("opening date not a date") << QVariantMap{{"Field10", "31/01/2005"}}
                                                 << QStringLiteral("Open Date Invalid") << QString();
        // Values of number columns, read as the migration reads them.
        QTest::newRow("REAL opening date") << QVariantMap{{"Field10", 20050131.0}} << QString() << "Field10 REAL";
        QTest::newRow("REAL opening date with a fraction")
            << QVariantMap{{"Field10", 20050131.5}}
            << QStringLiteral("Field10 cannot be read as a whole number: '20050131.5'") << "Field10 REAL";
        QTest::newRow("DOUBLE indicator") << QVariantMap{{"Field16", 1.0}} << QString() << "Field16 DOUBLE";
        QTest::newRow("DOUBLE indicator with a fraction")
            << QVariantMap{{"Field16", 1.25}} << QStringLiteral("Field16 cannot be read as a whole number: '1.25'")
            << "Field16 DOUBLE";
    }
    void rowsAtTheirLimits()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QString, reason);
        QFETCH(QString, declared);
        if (!declared.isEmpty()) {
            m_old.exec(QStringLiteral("DROP TABLE ") + kTable, QStringLiteral("external-fixture"));
            const QString column = declared.section(QLatin1Char(' '), 0, 0);
            m_old.exec(OldSchema::externalTableStatement(kTable).replace(column + QStringLiteral(" TEXT"), declared),
                       QStringLiteral("external-fixture"));
        }
        m_old.insertExternal(kTable, external("0470001", changes));
        const M::Report report = run({M::ExternalUpdate}, nullptr);
        QVERIFY(report.branchUpdate);
        const QVariantMap stored = office("047", "0001");
        if (reason.isEmpty()) {
            QCOMPARE(report.branchUpdate->updated, 1);
            QCOMPARE(stored["BRNCH_NAME"].toString(), changes.value("Field4", " NEW NAME ").toString().trimmed());
            QVERIFY2(stored["BRNCH_DT_OF_BRNCH_OPN"].toString().startsWith(QStringLiteral("2005-01-31")),
                     qPrintable(stored["BRNCH_DT_OF_BRNCH_OPN"].toString()));
            QCOMPARE(stored["BRNCH_GOVT_BUS_IND"].toString(), QStringLiteral("1"));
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

    // A table name typed in quotes or brackets names the same table; a name
    // the data source holds no table of is refused and changes nothing.
    void tableNameIsChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message"); // empty: the update runs, and lists its rejects in...
        QTest::addColumn<QString>("listed");  // ...the workbook named after the table as typed
        QTest::newRow("empty") << QString() << QStringLiteral("Enter Table Name") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("Enter Table Name") << QString();
        QTest::newRow("empty brackets") << QStringLiteral(" [ ] ") << QStringLiteral("Enter Table Name") << QString();
        QTest::newRow("not a name") << QStringLiteral("EXTT; DELETE FROM EXTT")
                                    << QStringLiteral("The table EXTT; DELETE FROM EXTT could not be read:\n"
                                                      "The data source pobu holds no table of that name.")
                                    << QString();
        QTest::newRow("no such table") << QStringLiteral("NOPE") << QStringLiteral("The table NOPE could not be read:")
                                       << QString();
        QTest::newRow("half a bracket") << QStringLiteral("[EXTT") << QStringLiteral("The table [EXTT could not be read:")
                                        << QString();
        QTest::newRow("plain") << QStringLiteral("EXTT") << QString() << "EXTT_Error.xls";
        QTest::newRow("in double quotes") << QStringLiteral("\"EXTT\"") << QString() << "EXTT_Error.xls";
        QTest::newRow("in brackets, blanks around") << QStringLiteral(" [ EXTT ] ") << QString() << "EXTT_Error.xls";
        QTest::newRow("in back quotes") << QStringLiteral("`EXTT`") << QString() << "EXTT_Error.xls";
        QTest::newRow("in single quotes") << QStringLiteral("'EXTT'") << QString() << "EXTT_Error.xls";
        QTest::newRow("in brackets, small letters") << QStringLiteral("[extt]") << QString() << "extt_Error.xls";
    }
    void tableNameIsChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        QFETCH(QString, listed);
        m_old.insertExternal(kTable, external("0470001"));
        m_old.insertExternal(kTable, external("0479999"));
        const M::Report report = run({M::ExternalUpdate}, nullptr, table);
        if (message.isEmpty()) {
            QVERIFY(report.branchUpdate);
            QCOMPARE(report.branchUpdate->updated, 1);
            QCOMPARE(office("047", "0001")["BRNCH_NAME"].toString(), QStringLiteral("NEW NAME"));
            const QString file = QDir(m_home->folder()).filePath(listed);
            QVERIFY2(QFile::exists(file), qPrintable(file));
            QCOMPARE(WorkbookReader(file).sheets().first().value(1, 4).toString(), QStringLiteral("Part I not found"));
            return;
        }
        QVERIFY(!report.ok());
        QVERIFY2(report.message().startsWith(message), qPrintable(report.message()));
        QCOMPARE(office("047", "0001")["BRNCH_NAME"].toString(), QStringLiteral("OLD NAME"));
        // Nor was the external table touched.
        QCOMPARE(OldDatabaseFixture::queryRows(QSqlDatabase::database(QStringLiteral("external-fixture")),
                                               QStringLiteral("SELECT * FROM EXTT"))
                     .size(),
                 2);
    }

    // A value no cell can hold leaves its cell of the rejects empty; the rest
    // is written, and the closing message lists the cell.
    void cellBeyondWhatACellHoldsIsLeftEmpty()
    {
        const QString huge(40000, QLatin1Char('N'));
        m_old.insertExternal(kTable, external("0470001", {{"Field4", huge}}));
        m_old.insertExternal(kTable, external("0479999"));
        const M::Report report = run({M::ExternalUpdate}, nullptr, kTable);
        QCOMPARE(report.branchUpdate->refused, 2);
        const QString message = report.message();
        QVERIFY2(message.contains(QStringLiteral("The refused rows are listed in ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\n1 cell(s) could not hold their value and were left empty:\n"
                                                 "sheet ERR, row 2, BRNCH_NAME: ")),
                 qPrintable(message));
        const WorkbookReader book(rejectsFile());
        QVERIFY2(book.isValid(), qPrintable(book.error()));
        const auto &sheet = book.sheets().first();
        QCOMPARE(sheet.rowCount(), 3);
        QVERIFY(!sheet.value(1, 3).isValid());
        QCOMPARE(sheet.value(1, 2).toString(), QStringLiteral("0470001"));
        QCOMPARE(sheet.value(1, 4).toString(), QStringLiteral("Name too large"));
        QCOMPARE(sheet.value(2, 3).toString(), QStringLiteral("NEW NAME"));
    }
};

QTEST_MAIN(TestBranchUpdate)
#include "tst_branchupdate.moc"
