// The Proforma I record: key assignment, the all-or-nothing save, loading,
// deleting, numbering and the return's title.

#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "OutOfDate.h"
#include "Proforma1Fixture.h"
#include "Wiring.h"
#include "clsPerform_I.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace Proforma1Fixture;

namespace {

// Table name given to TestSql::tableImage, which snapshots the whole table ordered by PRFM1_ID so
// that a refused save or delete can be compared with the table just before it.
const QString kTableName = QStringLiteral("ZEV_KUL_T_PRFM1");

// One entry of the column description. The same shape is rebuilt from the live table in
// descriptionFollowsTheTable so the two lists can be compared entry by entry.
struct Column
{
    QString name;
    QString type; // Key, Text, Integer or Date
};

const QList<Column> &describedColumns()
{
#define PRFM1_TEST_COLUMN(name, type, statements) {QStringLiteral(#name), QStringLiteral(#type)},
    // The X-macro expands each entry into a name and a type string, both stringised with #. The
    // third argument is dropped, so the list keeps the macro's order. The static is built on the
    // first call and reused afterwards. Positions in this list are the index given to sampleValue,
    // so reordering the macro changes every sample value.
    static const QList<Column> columns{ZEV_KUL_T_PRFM1_COLUMNS(PRFM1_TEST_COLUMN)};
#undef PRFM1_TEST_COLUMN
    return columns;
}

bool isAudit(const QString &column)
{
    // These four columns are filled by the record's save itself, so fillAll never sets them and
    // the round-trip checks treat them apart.
    return column == QLatin1String("CreatedId") || column == QLatin1String("UpdatedId")
           || column == QLatin1String("CreatedDateTime") || column == QLatin1String("UpdatedDateTime");
}

bool isKey(const QString &column)
{
    // The number and the branch type that identify a return. Tests set them through setPRFM1_ID
    // and setPRFM1_BRNCH_TYPE, never through fillAll.
    return column == QLatin1String("PRFM1_ID") || column == QLatin1String("PRFM1_BRNCH_TYPE");
}

// A value of its own for every column a window can fill; texts carry a quote.
QVariant sampleValue(const Column &c, int index, int serial)
{
    // Integers are serial*100 plus the column index. For example, serial 3 at index 7 gives 307,
    // so no two integer columns of one record share a value.
    if (c.type == QLatin1String("Integer"))
        return serial * 100 + index;
    // Dates count index plus serial days from 2021-01-01. For example, index 10 with serial 3
    // gives 2021-01-14.
    if (c.type == QLatin1String("Date"))
        return QDate(2021, 1, 1).addDays(index + serial);
    // Every other type gets the column name, a space, O' and the serial, such as "PRFM1_ADDR O'3".
    // Key-typed columns would land here too, but fillAll never passes them.
    return QStringLiteral("%1 O'%2").arg(c.name).arg(serial);
}

// Sets every column but the number, the branch type and the audit columns.
void fillAll(clsPerform_I &record, int serial)
{
    const QList<Column> &columns = describedColumns();
    // The index runs over the full described list, not only the filled columns, so
    // fullReturnRoundTrips can recompute each value with the same index and serial.
    for (int i = 0; i < columns.size(); ++i)
        if (!isKey(columns[i].name) && !isAudit(columns[i].name))
            record.setValue(columns[i].name, sampleValue(columns[i], i, serial));
}

// A new return of `type` under the next number, fully filled and saved.
int saveNewReturn(const QString &type, int serial)
{
    clsPerform_I record;
    // The branch type is set first because setPRFM1_ID loads by number and type together. A number
    // no return holds leaves the record new.
    record.setPRFM1_BRNCH_TYPE(type);
    // GetnextId only proposes a number. The save may store the return under another free number,
    // which is why the result is read back from PRFM1_ID.
    const int id = record.GetnextId().toInt();
    record.setPRFM1_ID(id);
    fillAll(record, serial);
    // 0 signals a failed save; numbering starts at 1, so no stored return carries 0.
    return record.SaveData() ? record.PRFM1_ID() : 0;
}

QString today()
{
    // ISO yyyy-MM-dd text, the form the audit date columns are compared in when read back as
    // strings.
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

// Each slot runs on a fresh install made in init and removed in cleanup, so no test sees another
// test's rows or prompts.
class TestPerform1 : public Proforma1TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void descriptionFollowsTheTable();
    void newRecordIsEmpty();
    void keyAssignment_data();
    void keyAssignment();
    void sameNumberReadsAgainAndDropsChanges();
    void propertiesMarkDirtyOnlyOnChange();
    void fullReturnRoundTrips();
    void changeKeepsTheAuditColumns();
    void cleanSaveWritesNothing();
    void getDataWritesBackTheRowItRead();
    void nullsLoadAsEmptyValues();
    void quotesAndLongRemarkRoundTrip();
    void failingStatementLeavesTableAsBefore_data();
    void failingStatementLeavesTableAsBefore();
    void saveInsideCallersTransactionFailsWithIt();
    void updateOfVanishedReturnFails();
    void failedLoadClearsAndRefusesSave();
    void deleteRemovesTheLoadedReturn();
    void deleteNeverTouchesAnotherWindowsReturn_data();
    void deleteNeverTouchesAnotherWindowsReturn();
    void deleteFailureIsReported();
    void outOfDateRecordChangesNothing_data();
    void outOfDateRecordChangesNothing();
    void nextId_data();
    void nextId();
    void nextIdReportsFailure();
    void numberIsTakenAtTheSave();
    void newReturnsFillTheGaps();
    void title();
    void helpCodeTen_data();
    void helpCodeTen();
    void unusedNavigationMembers();
};

void TestPerform1::init()
{
    QVERIFY(freshInstall());
}

void TestPerform1::cleanup()
{
    dropInstall();
}

void TestPerform1::descriptionFollowsTheTable()
{
    // The exchange files copy rows by position: the description must name
    // every column of the table, in the table's order, with its type.
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("PRAGMA table_info(ZEV_KUL_T_PRFM1)"));
    QList<Column> table;
    while (q.next()) {
        const QString declared = q.value(2).toString();
        const bool key = q.value(5).toInt() == 1;
        // A pk value of exactly 1 counts as Key. Declared INTEGER or DATE map to their type words,
        // and any other declared type maps to Text.
        table.append({q.value(1).toString(), key                     ? "Key"
                                             : declared == "INTEGER" ? "Integer"
                                             : declared == "DATE"    ? "Date"
                                                                     : "Text"});
    }
    // The count is pinned, so a column added to the table needs this number and the described list
    // changed together.
    QCOMPARE(table.size(), 88);
    const QList<Column> &described = describedColumns();
    QCOMPARE(described.size(), table.size());
    for (int i = 0; i < table.size(); ++i) {
        QCOMPARE(described[i].name, table[i].name);
        QCOMPARE(described[i].type, table[i].type);
    }
}

void TestPerform1::newRecordIsEmpty()
{
    clsPerform_I record;
    // A record that has loaded nothing is neither new nor dirty. Only a setPRFM1_ID call that
    // finds no row makes it new.
    QVERIFY(!record.IsNew());
    QVERIFY(!record.IsDirty());
    QCOMPARE(record.PRFM1_ID(), 0);
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString());
    QCOMPARE(record.CreatedId(), QString()); // the user arrives with the first clear
    QVERIFY(record.PRFM1_DATE().isNull());
    // The record works on the connection named kConnMain, the same one gConnMain() returns to the
    // checks below.
    QCOMPARE(record.database().connectionName(), kConnMain);
}

void TestPerform1::keyAssignment_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("name");

    // The rows rely on the fixture holding return 5 as "00" and return 6 as "01". A load matches
    // number and type together, so 6 under "00" or under an empty type finds nothing.
    QTest::newRow("return of the held type") << "00" << 5 << false << "MAIN BRANCH";
    QTest::newRow("NAIO of the held type") << "01" << 6 << false << "FIELD NAIO";
    QTest::newRow("number of the other type") << "00" << 6 << true << "";
    QTest::newRow("unknown number") << "00" << 77 << true << "";
    QTest::newRow("type not yet set") << "" << 5 << true << "";
}

// Every load replaces all values: the stale bank code typed beforehand is gone whether or not a
// row was found. A load that finds nothing also stamps CreatedId with the current gUserID.
void TestPerform1::keyAssignment()
{
    QFETCH(QString, type);
    QFETCH(int, number);
    QFETCH(bool, isNew);
    QFETCH(QString, name);
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    QVERIFY(addReturn(6, "01", "FIELD NAIO"));
    // gUserID is global and read when the number is set, so it must be assigned before
    // setPRFM1_ID.
    gUserID = "CLERK";

    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE(type);
    record.setPRFM1_BK_CD("stale");
    record.setPRFM1_ID(number);
    QCOMPARE(record.PRFM1_ID(), number);
    QCOMPARE(record.PRFM1_BRNCH_TYPE(), type); // kept by a load that finds nothing too
    QCOMPARE(record.IsNew(), isNew);
    QVERIFY(!record.IsDirty());
    QCOMPARE(record.PRFM1_BRNCH_NAME(), name);
    QCOMPARE(record.PRFM1_BK_CD(), QString());
    QCOMPARE(record.CreatedId(), isNew ? QString("CLERK") : QString());

    // 0 clears the values and leaves IsNew as it was.
    record.setPRFM1_BK_CD("typed");
    record.setPRFM1_ID(0);
    QCOMPARE(record.PRFM1_ID(), 0);
    QCOMPARE(record.PRFM1_BK_CD(), QString());
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString());
    QCOMPARE(record.PRFM1_BRNCH_TYPE(), type);
    // Clearing with 0 stamps UpdatedId with the user even for a loaded return, while CreatedId was
    // checked above only for new ones.
    QCOMPARE(record.UpdatedId(), QString("CLERK"));
    QCOMPARE(record.IsNew(), isNew);
    QVERIFY(!record.IsDirty());
}

void TestPerform1::sameNumberReadsAgainAndDropsChanges()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    record.setPRFM1_BRNCH_NAME("TYPED OVER");
    QVERIFY(record.IsDirty());
    // The row is changed behind the record's back. Setting the same number again must reread it,
    // show '07' and drop the typed name.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_ST_CD = '07' WHERE PRFM1_ID = 5"));
    record.setPRFM1_ID(5);
    QVERIFY(!record.IsDirty());
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString("MAIN BRANCH"));
    QCOMPARE(record.PRFM1_ST_CD(), QString("07"));
}

void TestPerform1::propertiesMarkDirtyOnlyOnChange()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH", {{"PRFM1_Population", 1200}, {"PRFM1_DATE", "2024-03-01"}}));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    // Each setter compares with the value it holds. Writing back the loaded name, the same integer
    // and an equal date leaves the record clean.
    record.setPRFM1_BRNCH_NAME("MAIN BRANCH");
    record.setPRFM1_Population(1200);
    record.setPRFM1_DATE(QDate(2024, 3, 1));
    QVERIFY(!record.IsDirty());
    record.setPRFM1_BRNCH_NAME("Main Branch"); // case counts
    QVERIFY(record.IsDirty());
    // Setting the same number reloads and clears the dirty flag, so each following check sees only
    // the one change made after it.
    record.setPRFM1_ID(5);
    record.setPRFM1_DATE(QDate(2024, 3, 2));
    QVERIFY(record.IsDirty());
    record.setPRFM1_ID(5);
    // The branch type is a property like the others: setting it reads nothing.
    record.setPRFM1_BRNCH_TYPE("01");
    QVERIFY(record.IsDirty());
    // The name still shows the loaded value, which proves setting the type did not reload.
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString("MAIN BRANCH"));
}

void TestPerform1::fullReturnRoundTrips()
{
    gUserID = "CLERK";
    const int id = saveNewReturn("01", 3);
    // init leaves the table empty, so the first proposed and stored number is 1.
    QCOMPARE(id, 1);
    QCOMPARE(returnCount(), 1);

    // The row holds every value, column by column, in the stored forms.
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT * FROM ZEV_KUL_T_PRFM1"));
    QVERIFY(q.next());
    const QSqlRecord row = q.record();
    const QList<Column> &columns = describedColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const QVariant stored = row.value(c.name);
        QVariant expected;
        // Expected values: the key as set, the audit user from gUserID, the audit dates as today,
        // date columns as ISO text, and every other column its sample value.
        if (c.name == "PRFM1_ID")
            expected = 1;
        else if (c.name == "PRFM1_BRNCH_TYPE")
            expected = "01";
        else if (c.name == "CreatedId" || c.name == "UpdatedId")
            expected = "CLERK";
        else if (c.name == "CreatedDateTime" || c.name == "UpdatedDateTime")
            expected = today();
        else if (c.type == "Date")
            expected = sampleValue(c, i, 3).toDate().toString(Qt::ISODate);
        else
            expected = sampleValue(c, i, 3);
        // Compared as strings, so a stored 307 matches the integer sample 307 whether the driver
        // returns a number or text.
        QVERIFY2(stored.toString() == expected.toString(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(c.name, stored.toString(), expected.toString())));
    }

    // A fresh record loads every value back.
    clsPerform_I loaded;
    loaded.setPRFM1_BRNCH_TYPE("01");
    loaded.setPRFM1_ID(1);
    QVERIFY(!loaded.IsNew());
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        if (isKey(c.name) || isAudit(c.name))
            continue;
        // Compared as QVariant with ==, so a date must load back as a QDate and an integer as a
        // number, not as the text stored.
        QVERIFY2(loaded.value(c.name) == sampleValue(c, i, 3), qPrintable(c.name));
    }
    QCOMPARE(loaded.CreatedId(), QString("CLERK"));
    QCOMPARE(loaded.CreatedDateTime(), QDate::currentDate());
    QCOMPARE(loaded.UpdatedDateTime(), QDate::currentDate());
}

void TestPerform1::changeKeepsTheAuditColumns()
{
    // The row is seeded with audit values and two columns the windows never set.
    QVERIFY(addReturn(5, "00", "MAIN BRANCH",
                      {{"CreatedId", "FIRST"}, {"UpdatedId", "FIRST"}, {"CreatedDateTime", "2020-01-02"},
                       {"UpdatedDateTime", "2020-01-03"}, {"PRFM1_CNTR_ID", 44}, {"PRFM1_SIGN_PER", "SIGNER"}}));
    // The user differs from the stored one, so any write to the audit columns would show in the
    // checks below.
    gUserID = "SECOND";
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    record.setPRFM1_BRNCH_NAME("RENAMED");
    // An update keeps every audit column as read: the created and updated user and both dates stay
    // at their seeded values despite the new user.
    QVERIFY(record.SaveData());
    QVERIFY(!record.IsNew());
    QVERIFY(!record.IsDirty());
    QCOMPARE(column(5, "PRFM1_BRNCH_NAME").toString(), QString("RENAMED"));
    QCOMPARE(column(5, "CreatedId").toString(), QString("FIRST"));
    QCOMPARE(column(5, "UpdatedId").toString(), QString("FIRST"));
    QCOMPARE(column(5, "CreatedDateTime").toString(), QString("2020-01-02"));
    QCOMPARE(column(5, "UpdatedDateTime").toString(), QString("2020-01-03"));
    // Columns no window sets are written back as they were read.
    QCOMPARE(column(5, "PRFM1_CNTR_ID").toInt(), 44);
    QCOMPARE(column(5, "PRFM1_SIGN_PER").toString(), QString("SIGNER"));
    QCOMPARE(returnCount(), 1);
}

// A clean record writes nothing; the return changed elsewhere since it was
// read makes that a refusal, never a quiet success.
void TestPerform1::cleanSaveWritesNothing()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    // A clean save returns false with no error set; false here only means nothing was written.
    QVERIFY(!record.SaveData());
    QVERIFY(!record.lastError().isError());
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BRNCH_NAME = 'CHANGED ELSEWHERE'"));
    // After another writer changes the row, the same clean save reports isChangedMeanwhile, and
    // the other writer's name stays in the table.
    QVERIFY(!record.SaveData());
    QVERIFY(record.lastError().isChangedMeanwhile());
    QCOMPARE(column(5, "PRFM1_BRNCH_NAME").toString(), QString("CHANGED ELSEWHERE"));
}

void TestPerform1::getDataWritesBackTheRowItRead()
{
    QVERIFY(addReturn(5, "00", "FIVE"));
    QVERIFY(addReturn(6, "00", "SIX"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    // GetData(6) loads return 6's values into a record that shows number 5.
    record.GetData(6);
    QCOMPARE(record.PRFM1_ID(), 5); // the number shown stays
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString("SIX"));
    QVERIFY(!record.IsDirty());
    // Six's values never land in return five: the save writes the row it read.
    record.setPRFM1_BRNCH_NAME("SIX CHANGED");
    // Both saves update row 6, the row read, even though PRFM1_ID still reads 5.
    QVERIFY(record.SaveData());
    QCOMPARE(column(5, "PRFM1_BRNCH_NAME").toString(), QString("FIVE"));
    QCOMPARE(column(6, "PRFM1_BRNCH_NAME").toString(), QString("SIX CHANGED"));
    record.setPRFM1_BRNCH_NAME("SIX AGAIN");
    QVERIFY(record.SaveData());
    QCOMPARE(column(5, "PRFM1_BRNCH_NAME").toString(), QString("FIVE"));
    QCOMPARE(column(6, "PRFM1_BRNCH_NAME").toString(), QString("SIX AGAIN"));
}

void TestPerform1::nullsLoadAsEmptyValues()
{
    // The type is stored padded and the name NULL, while two text columns carry surrounding
    // spaces.
    QVERIFY(addReturn(5, "  01 ", QString(), {{"PRFM1_BUS_STAT_TYPE", " 2 "}, {"PRFM1_ST_CD", " 07 "}}));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("01");
    record.setPRFM1_ID(5);
    // The load's query compares the type as stored: a padded type is not "01".
    QVERIFY(record.IsNew());

    // With the stored type made exact, the same number now loads.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BRNCH_TYPE = '01'"));
    record.setPRFM1_ID(5);
    QVERIFY(!record.IsNew());
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString());
    // NULL loads as an empty string, 0 for an integer and a null QDate for a date.
    QCOMPARE(record.PRFM1_Population(), 0);
    QVERIFY(record.PRFM1_DATE().isNull());
    QVERIFY(record.APPROVED_DATE().isNull());
    QCOMPARE(record.PRFM1_BUS_STAT_TYPE(), QString("2")); // trimmed on load
    QCOMPARE(record.PRFM1_ST_CD(), QString(" 07 "));      // others as stored

    // A zero date goes back as NULL.
    record.setPRFM1_BRNCH_NAME("NAMED");
    QVERIFY(record.SaveData());
    // Date columns the record never filled are written back as NULL, not as a zero or empty date.
    QVERIFY(column(5, "PRFM1_DATE").isNull());
    QVERIFY(column(5, "PRFM1_ZEV_REF_DT").isNull());
}

void TestPerform1::quotesAndLongRemarkRoundTrip()
{
    // Single and doubled quotes in one name check that the save and the load neither double nor
    // drop a quote.
    const QString name = "O'BRIEN'S ROAD ''BRANCH";
    QString remark;
    // Pieces of "line N it's; " are appended until there are at least 2000 characters, then
    // truncate cuts to exactly 2000. The last piece may be cut mid-word.
    for (int i = 0; remark.size() < 2000; ++i)
        remark += QStringLiteral("line %1 it's; ").arg(i);
    remark.truncate(2000);

    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(1);
    record.setPRFM1_BRNCH_NAME(name);
    record.setPRFM1_TRAN_RMK(remark);
    QVERIFY(record.SaveData());

    clsPerform_I loaded;
    loaded.setPRFM1_BRNCH_TYPE("00");
    loaded.setPRFM1_ID(1);
    QCOMPARE(loaded.PRFM1_BRNCH_NAME(), name);
    QCOMPARE(loaded.PRFM1_TRAN_RMK(), remark);
    // The length check shows nothing is trimmed or cut on the save or the load.
    QCOMPARE(loaded.PRFM1_TRAN_RMK().size(), 2000);
}

void TestPerform1::failingStatementLeavesTableAsBefore_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("refused"); // a column of the statement made to fail

    // For number 2 with no stored row the record is new, so the insert fails. The other two rows
    // make an update of stored return 2 fail.
    QTest::newRow("new return") << false << "PRFM1_GENPERMISSION";
    QTest::newRow("stored return, a column of the key row") << true << "PRFM1_EMAIL_ID";
    QTest::newRow("stored return, the last column") << true << "PRFM1_EC_UPGRADE";
}

void TestPerform1::failingStatementLeavesTableAsBefore()
{
    QFETCH(bool, stored);
    QFETCH(QString, refused);
    // Return 1 is always present, so the count checks show that a failed save neither adds a row
    // nor removes a neighbour.
    QVERIFY(addReturn(1, "00", "OTHER RETURN"));
    if (stored)
        QVERIFY(addReturn(2, "00", "BEFORE", {{"PRFM1_BK_CD", "OLD"}}));

    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(2);
    QCOMPARE(record.IsNew(), !stored);
    fillAll(record, 1);
    // The refusal is set after fillAll, so only SaveData meets it.
    QVERIFY(refuseWritesOf(refused));

    QVERIFY(!record.SaveData());
    QVERIFY2(record.lastError().description.contains("refused by test"), qPrintable(record.lastError().description));
    QVERIFY(Prompt::shown().isEmpty()); // the window shows the error, not the record
    // A failed save rolls back fully: no transaction stays open, IsNew is unchanged and the record
    // stays dirty, so it can retry.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(record.IsNew(), !stored);
    QVERIFY(record.IsDirty());
    QCOMPARE(returnCount(), stored ? 2 : 1);
    if (stored) {
        QCOMPARE(column(2, "PRFM1_BRNCH_NAME").toString(), QString("BEFORE"));
        QCOMPARE(column(2, "PRFM1_BK_CD").toString(), QString("OLD"));
    }

    // The flags were kept, so the same save goes through once the fault is gone.
    QVERIFY(allowWritesOf(refused));
    QVERIFY(record.SaveData());
    QVERIFY(!record.lastError().isError());
    QCOMPARE(returnCount(), 2);
    // After the retry, the once-refused column holds exactly what the record held.
    QCOMPARE(column(2, refused).toString(), record.value(refused).toString());
}

void TestPerform1::saveInsideCallersTransactionFailsWithIt()
{
    QVERIFY(addReturn(1, "00", "TAKEN"));
    QVERIFY(refuseWritesOf("PRFM1_BRNCH_NAME"));
    // The caller opens a transaction and writes PRFM1_BK_CD before the record saves inside it.
    QVERIFY(Global::BeginTransaction(gConnMain()));
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BK_CD = 'CALLER' WHERE PRFM1_ID = 1"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("01");
    record.setPRFM1_ID(2);
    QVERIFY(record.IsNew());
    record.setPRFM1_BRNCH_NAME("REFUSED");
    QVERIFY(!record.SaveData());
    QVERIFY(record.lastError().description.contains("refused by test"));
    QVERIFY(allowWritesOf("PRFM1_BRNCH_NAME"));
    // The failure undid the caller's work too, and closed the transaction.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    // The rollback reaches the caller's own update: the bank code of return 1 is null again, as
    // addReturn left it.
    QVERIFY(column(1, "PRFM1_BK_CD").isNull());
    QCOMPARE(column(1, "PRFM1_BRNCH_NAME").toString(), QString("TAKEN"));
}

void TestPerform1::updateOfVanishedReturnFails()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    // The row vanishes after the load. The update that follows matches nothing and must fail
    // rather than insert, so the count stays 0.
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM1"));
    record.setPRFM1_BRNCH_NAME("RENAMED");
    QVERIFY(!record.SaveData());
    QVERIFY(record.lastError().isError());
    QVERIFY(record.IsDirty());
    QCOMPARE(returnCount(), 0);
}

void TestPerform1::failedLoadClearsAndRefusesSave()
{
    QVERIFY(addReturn(5, "00", "FIVE"));
    QVERIFY(addReturn(6, "00", "SIX", {{"PRFM1_BK_CD", "SIX BANK"}}));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString("FIVE"));

    // hideReturnTable makes queries on the table fail, so the next load fails.
    QVERIFY(hideReturnTable(true));
    record.setPRFM1_ID(6);
    QVERIFY(Prompt::shown().isEmpty());
    // A failed load shows no prompt. It keeps the number and type, clears every value and leaves
    // the failure in lastError.
    QCOMPARE(record.PRFM1_ID(), 6);
    QCOMPARE(record.PRFM1_BRNCH_TYPE(), QString("00"));
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString()); // nothing of return 5 stays
    QVERIFY(record.lastError().isError());
    QVERIFY(hideReturnTable(false));

    // Five's values typed back in must not be written over return 6.
    record.setPRFM1_BRNCH_NAME("FIVE");
    // After a failed load the save is refused, so values typed in can't overwrite return 6's
    // stored row.
    QVERIFY(!record.SaveData());
    QVERIFY(record.lastError().isError());
    QCOMPARE(column(6, "PRFM1_BRNCH_NAME").toString(), QString("SIX"));
    QCOMPARE(column(6, "PRFM1_BK_CD").toString(), QString("SIX BANK"));

    // A good load lifts the refusal.
    record.setPRFM1_ID(6);
    // The successful reload brings back return 6's bank code and allows saving again.
    QCOMPARE(record.PRFM1_BK_CD(), QString("SIX BANK"));
    record.setPRFM1_BRNCH_NAME("SIX RENAMED");
    QVERIFY(record.SaveData());
    QCOMPARE(column(6, "PRFM1_BRNCH_NAME").toString(), QString("SIX RENAMED"));
}

void TestPerform1::deleteRemovesTheLoadedReturn()
{
    QVERIFY(addReturn(5, "01", "FIELD NAIO"));
    QVERIFY(addReturn(6, "01", "KEPT"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("01");
    record.setPRFM1_ID(5);
    // Delete removes the row without a prompt, then clears the number and values but keeps the
    // branch type.
    QVERIFY(record.Delete());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(record.PRFM1_ID(), 0);
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString());
    QCOMPARE(record.PRFM1_BRNCH_TYPE(), QString("01"));
    QCOMPARE(returnCount("PRFM1_ID = 5"), 0);
    QCOMPARE(returnCount(), 1);

    // A return another window deleted meanwhile is gone, as asked.
    record.setPRFM1_ID(6);
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = 6"));
    // Deleting a row that is already gone still succeeds silently and clears the number.
    QVERIFY(record.Delete());
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(record.PRFM1_ID(), 0);
}

void TestPerform1::deleteNeverTouchesAnotherWindowsReturn_data()
{
    QTest::addColumn<QString>("heldType");
    QTest::addColumn<int>("heldNumber");

    // A window showing a new return under a number another window has saved since.
    QTest::newRow("unsaved number") << "00" << 5;
    // A window whose number belongs to a return of the other kind.
    QTest::newRow("other kind") << "01" << 5;
    // Number 0 clears the record before any return exists.
    QTest::newRow("cleared record") << "00" << 0;
}

void TestPerform1::deleteNeverTouchesAnotherWindowsReturn()
{
    QFETCH(QString, heldType);
    QFETCH(int, heldNumber);
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE(heldType);
    // The record is set before return 5 exists, so it holds no loaded row when Delete runs.
    record.setPRFM1_ID(heldNumber);
    QVERIFY(addReturn(5, "00", "SAVED BY THE OTHER WINDOW"));

    // Delete refuses with exactly one prompt, leaves the other window's return 5 in place and
    // keeps the record's number. takeShown then empties the prompt list.
    QVERIFY(!record.Delete());
    QCOMPARE(returnCount("PRFM1_ID = 5"), 1);
    QCOMPARE(Prompt::shownTexts(), QStringList{"This return has not been saved: there is nothing to delete."});
    Prompt::takeShown();
    QCOMPARE(record.PRFM1_ID(), heldNumber);
}

void TestPerform1::deleteFailureIsReported()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(5);
    // A TEMP trigger lives only on this connection. Its RAISE(ABORT) makes the delete statement
    // fail with the given message.
    QVERIFY(Db::run(gConnMain(), "CREATE TEMP TRIGGER keep BEFORE DELETE ON ZEV_KUL_T_PRFM1 "
                                 "BEGIN SELECT RAISE(ABORT, 'kept by test'); END"));
    QVERIFY(!record.Delete());
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // The prompt starts with the fixed error heading and carries the database's message, while the
    // record keeps its number and values.
    QVERIFY2(shown[0].text.startsWith("Error Number & Description"), qPrintable(shown[0].text));
    QVERIFY(shown[0].text.contains("kept by test"));
    QCOMPARE(record.PRFM1_ID(), 5);
    QCOMPARE(record.PRFM1_BRNCH_NAME(), QString("MAIN BRANCH"));
    QCOMPARE(returnCount(), 1);
}

void TestPerform1::outOfDateRecordChangesNothing_data()
{
    // OutOfDate::addRows supplies the deleting and meanwhile columns fetched below.
    OutOfDate::addRows();
}

// A window's return that another copy of the program has changed, or deleted
// and saved another return under its number, since the window read it: the
// window's save or delete changes nothing and says why. A return the other
// copy left alone is saved or deleted as ever, also after a save of its own.
void TestPerform1::outOfDateRecordChangesNothing()
{
    QFETCH(bool, deleting);
    QFETCH(QString, meanwhile);
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(1);
    fillAll(record, 3);
    // The first save inserts and the second updates, so the cases cover a return that has been
    // saved by this record before.
    QVERIFY(record.SaveData());
    record.setPRFM1_ADDR("SAVED ONCE");
    QVERIFY(record.SaveData());
    const int id = record.PRFM1_ID();
    // The update, delete and insert statements are handed to OutOfDate::happen together with the
    // return's number as the bound value, for the case named by meanwhile.
    QVERIFY(OutOfDate::happen(
        meanwhile, m_home->folder(),
        {"UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_PIN = '110001' WHERE PRFM1_ID = ?", "DELETE FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = ?",
         "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME) VALUES (?, '00', 'SECOND CLERK')",
         {id}}));
    // The snapshot is taken after the other copy's change, so a refused action must leave the
    // table exactly as that copy left it.
    const QString before = TestSql::tableImage(kTableName, "PRFM1_ID");

    // The comma operator types the name first and then yields the result of SaveData.
    const bool done = deleting ? record.Delete() : (record.setPRFM1_BRNCH_NAME("TYPED"), record.SaveData());
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    const QString refusal = OutOfDate::refusal(QStringLiteral("Return %1").arg(id), meanwhile, deleting);
    // An empty refusal text means this case expects the action to go through with no prompt.
    if (refusal.isEmpty()) {
        QVERIFY2(done, qPrintable(record.lastError().description));
        QCOMPARE(shown, QStringList());
        if (deleting)
            QCOMPARE(returnCount(), 0);
        else
            QCOMPARE(column(id, "PRFM1_BRNCH_NAME").toString(), QStringLiteral("TYPED"));
        return;
    }
    OutOfDate::verifyRefused(done, shown, record.lastError(), refusal, deleting);
    // The table image is identical to the one taken before: nothing was written or deleted.
    QCOMPARE(TestSql::tableImage(kTableName, "PRFM1_ID"), before);
    // The record keeps what was typed, and its number.
    QCOMPARE(record.PRFM1_ID(), id);
    if (!deleting) {
        QVERIFY(record.IsDirty());
        QCOMPARE(record.PRFM1_BRNCH_NAME(), QStringLiteral("TYPED"));
    }
}

void TestPerform1::nextId_data()
{
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QString>("expected");

    // The proposal is one above the lowest used number whose successor is free, or 1 for an empty
    // table. For {3, 4, 6, 8}, 3+1 is used and 4+1 is free, giving 5. For {2, 3}, 1 is never
    // proposed, giving 4.
    QTest::newRow("empty table") << QList<int>{} << "1";
    QTest::newRow("1 2 3") << QList<int>{1, 2, 3} << "4";
    QTest::newRow("1 2 4") << QList<int>{1, 2, 4} << "3";
    QTest::newRow("2 3, 1 free") << QList<int>{2, 3} << "4";
    QTest::newRow("one number") << QList<int>{7} << "8";
    QTest::newRow("gap after a long run") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 20} << "11";
    QTest::newRow("two gaps") << QList<int>{3, 4, 6, 8} << "5";
    // 1..3000 without 2500 proposes 2500. Adding 2500 back makes an unbroken run that proposes
    // 3001.
    QList<int> run;
    for (int i = 1; i <= 3000; ++i)
        if (i != 2500)
            run << i;
    QTest::newRow("gap far in") << run << "2500";
    run << 2500;
    QTest::newRow("long run") << run << "3001";
}

void TestPerform1::nextId()
{
    QFETCH(QList<int>, used);
    QFETCH(QString, expected);
    // All inserts share one transaction. Alternating types shows a single numbering over both
    // kinds.
    QVERIFY(Global::BeginTransaction(gConnMain()));
    for (int i = 0; i < used.size(); ++i)
        QVERIFY(addReturn(used[i], i % 2 ? "01" : "00")); // one numbering over both kinds
    QVERIFY(Global::CommitTransaction(gConnMain()));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(2);
    const bool wasNew = record.IsNew();
    QCOMPARE(record.GetnextId(), expected);
    // GetnextId only queries: the loaded number and IsNew stay as they were.
    QCOMPARE(record.PRFM1_ID(), 2); // the record itself does not change
    QCOMPARE(record.IsNew(), wasNew);
}

void TestPerform1::nextIdReportsFailure()
{
    QVERIFY(addReturn(1, "00"));
    clsPerform_I record;
    QVERIFY(hideReturnTable(true));
    // A failed query gives an empty string, sets lastError and shows one prompt starting with
    // "Error Number=".
    QCOMPARE(record.GetnextId(), QString());
    QVERIFY(record.lastError().isError());
    const QStringList shown = Prompt::shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("Error Number="), qPrintable(shown[0]));
    QVERIFY(hideReturnTable(false));
    // Once the table is back, one stored return gives 2.
    QCOMPARE(record.GetnextId(), QString("2"));
}

// Two windows propose the same number; each return is stored under the
// next free number at the moment of its save, which the record then holds.
void TestPerform1::numberIsTakenAtTheSave()
{
    clsPerform_I office, naio;
    office.setPRFM1_BRNCH_TYPE("00");
    naio.setPRFM1_BRNCH_TYPE("01");
    // Neither window has saved yet, so both are proposed 1.
    office.setPRFM1_ID(office.GetnextId().toInt());
    naio.setPRFM1_ID(naio.GetnextId().toInt());
    QCOMPARE(naio.PRFM1_ID(), 1);
    QCOMPARE(office.PRFM1_ID(), 1);
    office.setPRFM1_BRNCH_NAME("OFFICE");
    naio.setPRFM1_BRNCH_NAME("NAIO");
    QVERIFY(office.SaveData());
    // The second save finds 1 taken and stores under 2. The record then holds 2 and is neither new
    // nor dirty.
    QVERIFY2(naio.SaveData(), qPrintable(naio.lastError().description));
    QCOMPARE(office.PRFM1_ID(), 1);
    QCOMPARE(naio.PRFM1_ID(), 2);
    QVERIFY(!naio.IsNew());
    QVERIFY(!naio.IsDirty());
    QCOMPARE(column(1, "PRFM1_BRNCH_NAME").toString(), QString("OFFICE"));
    QCOMPARE(column(2, "PRFM1_BRNCH_NAME").toString(), QString("NAIO"));
    QCOMPARE(column(2, "PRFM1_BRNCH_TYPE").toString(), QString("01"));

    // The next save of the NAIO's return changes its own row.
    naio.setPRFM1_BRNCH_NAME("NAIO RENAMED");
    QVERIFY(naio.SaveData());
    QCOMPARE(column(2, "PRFM1_BRNCH_NAME").toString(), QString("NAIO RENAMED"));
    QCOMPARE(returnCount(), 2);

    // A save that fails keeps the number the window showed.
    clsPerform_I third;
    third.setPRFM1_BRNCH_TYPE("00");
    // 9 is only proposed; a failed save keeps it and the record stays new.
    third.setPRFM1_ID(9);
    third.setPRFM1_BRNCH_NAME("THIRD");
    QVERIFY(refuseWritesOf("PRFM1_BRNCH_NAME"));
    QVERIFY(!third.SaveData());
    QCOMPARE(third.PRFM1_ID(), 9);
    QVERIFY(third.IsNew());
    QVERIFY(allowWritesOf("PRFM1_BRNCH_NAME"));
    // The successful save stores under the next free number, 3, since 1 and 2 are taken.
    QVERIFY(third.SaveData());
    QCOMPARE(third.PRFM1_ID(), 3);
}

// New returns fill the gaps first, then the numbering grows: {1, 2, 4, 6}
// and three more returns give 3, 5, 7; a deleted return's number is free again.
void TestPerform1::newReturnsFillTheGaps()
{
    for (int id : {1, 2, 4, 6})
        QVERIFY(addReturn(id, "00"));
    QList<int> numbers;
    for (int serial = 0; serial < 3; ++serial) {
        clsPerform_I record;
        // Types alternate, yet gaps are filled regardless of kind.
        record.setPRFM1_BRNCH_TYPE(serial % 2 ? "01" : "00");
        record.setPRFM1_ID(record.GetnextId().toInt());
        fillAll(record, serial);
        QVERIFY(record.SaveData());
        numbers << record.PRFM1_ID();
    }
    QCOMPARE(numbers, QList<int>({3, 5, 7}));

    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("00");
    record.setPRFM1_ID(2);
    // Deleting return 2 frees its number, so the next proposal is 2 again, and 1 once the table is
    // empty.
    QVERIFY(record.Delete());
    QCOMPARE(record.GetnextId(), QString("2"));
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM1"));
    QCOMPARE(record.GetnextId(), QString("1"));
}

void TestPerform1::title()
{
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    QVERIFY(addReturn(6, "01", QString()));
    clsPerform_I record;
    record.setPRFM1_BRNCH_TYPE("01");
    record.setPRFM1_ID(6);
    // GetTitle reads the name by number and type without loading into the record. A wrong type, a
    // NULL name or an unknown number all give an empty string.
    QCOMPARE(record.GetTitle(5, "00"), QString("MAIN BRANCH"));
    QCOMPARE(record.GetTitle(5, "01"), QString());
    QCOMPARE(record.GetTitle(6, "01"), QString()); // a NULL name
    QCOMPARE(record.GetTitle(9, "00"), QString());
    // A type carrying quotes matches no row and returns empty instead of widening the query.
    QCOMPARE(record.GetTitle(5, "0' OR '1'='1"), QString());
    DbError error;
    QCOMPARE(record.GetTitle(5, "00", &error), QString("MAIN BRANCH"));
    QVERIFY(!error.isError());
    QVERIFY(hideReturnTable(true));
    // The optional DbError pointer receives the failure, and no prompt is shown, unlike GetnextId.
    QCOMPARE(record.GetTitle(5, "00", &error), QString());
    QVERIFY(error.isError());
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(hideReturnTable(false));
    QCOMPARE(record.PRFM1_ID(), 6); // the record is left as it was
    QVERIFY(!record.IsNew());
}

void TestPerform1::helpCodeTen_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("branchType");
    QTest::addColumn<QString>("name");

    QTest::newRow("office return") << "5" << "00" << "MAIN BRANCH";
    QTest::newRow("NAIO return") << "6" << "01" << "FIELD NAIO";
    QTest::newRow("of the other type") << "5" << "01" << "";
    // The code is read as its leading number: " 6 X" reads 6, while "X6" reads 0 and finds
    // nothing.
    QTest::newRow("leading number") << " 6 X" << "01" << "FIELD NAIO";
    QTest::newRow("no number reads 0") << "X6" << "01" << "";
    QTest::newRow("unknown number") << "99" << "00" << "";
    // The export's From box asks without a type.
    QTest::newRow("no type, a branch") << "5" << "" << "MAIN BRANCH";
    QTest::newRow("no type, an NAIO") << "6" << "" << "FIELD NAIO";
    QTest::newRow("no type, unknown number") << "99" << "" << "";
}

void TestPerform1::helpCodeTen()
{
    QFETCH(QString, code);
    QFETCH(QString, branchType);
    QFETCH(QString, name);
    QVERIFY(addReturn(5, "00", "MAIN BRANCH"));
    QVERIFY(addReturn(6, "01", "FIELD NAIO"));
    // Registers the lookups that help code 10 resolves through; HelpResolvers::clear at the end
    // removes them again.
    wireProforma1Lookups();
    QCOMPARE(modNew::GetHelpDescription(10, code, nullptr, branchType), name);
    QVERIFY(!modNew::LastLookupFailed());

    // A database failure is told apart from a number without a return.
    QVERIFY(hideReturnTable(true));
    QCOMPARE(modNew::GetHelpDescription(10, code, nullptr, branchType), QString());
    // LastLookupFailed is true only for the database failure, not for a number without a return.
    QVERIFY(modNew::LastLookupFailed());
    QVERIFY(hideReturnTable(false));
    HelpResolvers::clear();
}

void TestPerform1::unusedNavigationMembers()
{
    // Numbers 2 and 7 are "00"; 4, 9 and 12 are "01".
    for (const auto &[id, type] : QList<QPair<int, QString>>{{2, "00"}, {4, "01"}, {7, "00"}, {9, "01"}, {12, "01"}})
        QVERIFY(addReturn(id, type));
    clsPerform_I record;
    // Gives 13, one above the highest "01" number 12. Once no "01" return remains it gives 1,
    // although "00" returns 2 and 7 are still stored.
    QCOMPARE(record.GetNextNAIOID(), QString("13"));
    QCOMPARE(record.GetFirstCode("00"), 2);
    QCOMPARE(record.GetLastCode("01"), 12);
    // Next and previous stay within the type and skip the other kind's numbers. At either end they
    // return the number passed in.
    QCOMPARE(record.GetNextCode(4, "01"), 9);
    QCOMPARE(record.GetNextCode(12, "01"), 12);
    QCOMPARE(record.GetPreviousCode(7, "00"), 2);
    QCOMPARE(record.GetPreviousCode(2, "00"), 2);
    // A type with no returns gives 0 as the first code.
    QCOMPARE(record.GetFirstCode("02"), 0);
    QCOMPARE(record.GetPopulationnumber("12000"), 0);
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BRNCH_TYPE = '01'"));
    QCOMPARE(record.GetNextNAIOID(), QString("1"));
}

QTEST_MAIN(TestPerform1)
#include "tst_perform1.moc"
