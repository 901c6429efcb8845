// The record-class template, exercised through the state master.

#include "MastersFixture.h"
#include "OutOfDate.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsParameterTypeMaster.h"
#include "clsRegionMaster.h"
#include "clsStateMaster.h"

#include <QtTest>
#include <memory>

using namespace MastersFixture;

namespace {

// One version row of a state, written directly.
void addState(int tranId, const QString &code, const QString &name, const QString &start = QString(),
              const QString &end = QString())
{
    // Empty start or end strings are stored as NULL, and a NULL END_DATE is what makes a row the
    // open version that currentVersions counts. Every row gets region 3, which
    // keyAssignmentLoadsAndCaches reads back; QVERIFY returns from this helper on a failed insert,
    // so a caller carries on after a failure.
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME, START_DATE, END_DATE, ST_REG_CD) "
                    "VALUES (?, ?, ?, ?, ?, 3)",
                    {tranId, code, name, start.isEmpty() ? QVariant() : QVariant(start),
                     end.isEmpty() ? QVariant() : QVariant(end)}));
}

// Counts every version of a code, open and closed alike.
int versions(const QString &code)
{
    return count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_ST WHERE ST_CD = ?", {code});
}

// Counts only the open versions of a code; after any correct save or delete this is 1 or 0.
int currentVersions(const QString &code)
{
    return count(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_ST WHERE ST_CD = ? AND END_DATE IS NULL", {code});
}

// Rows written by addState bypass the sequence, so tests align it by hand. After addState(1, ...)
// and setSequence(1), the next version saved gets ST_TRAN_ID 2, as changeClosesAndInsertsVersion
// checks; setting it lower makes it hand out numbers already taken.
void setSequence(int value)
{
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = ? WHERE SEQ_NAME = 'ZEV_KUL_S_ST'", {value}));
}

} // namespace

// Each slot runs on its own installation: QtTest calls init before and cleanup after every test
// function, so no rows or temporary triggers leak from one test to the next.
class TestTemplate : public MastersTestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newInstanceIsEmpty();
    void keyAssignmentLoadsAndCaches();
    void failedLoadClearsAndIsReadAgain();
    void emptyKeyClearsAndMarksDirty();
    void propertiesMarkDirtyOnlyOnChange();
    void insertNewCode();
    void insertWhenOnlyClosedVersionsExist();
    void changeClosesAndInsertsVersion();
    void unsetStartDateStillClosesVersion();
    void cleanSaveWritesNothing();
    void failedVersionSaveLeavesOldVersion();
    void duplicateKeyRetriesOnceAndReports();
    void deleteRemovesLatestVersion();
    void deleteMessages();
    void vanishedRowIsAFailure();
    void outOfDateRecordChangesNothing_data();
    void outOfDateRecordChangesNothing();
    void proposals_data();
    void proposals();
    void navigation();
    void checkName();
    void stateList();
};

void TestTemplate::init()
{
    // The tests assume no state rows at the start: insertNewCode expects ST_TRAN_ID 1 and a single
    // row, and the "empty table" proposal expects 01.
    QVERIFY(freshInstall({"ZEV_KUL_M_ST"}));
}

void TestTemplate::cleanup()
{
    // Runs after a failed test function as well, so the next test never sees a half-finished
    // installation.
    dropInstall();
}

void TestTemplate::newInstanceIsEmpty()
{
    clsStateMaster st;
    // Being new is set only by a key lookup that finds no open version, so an instance with no key
    // is neither new nor dirty.
    QVERIFY(!st.IsNew());
    QVERIFY(!st.IsDirty());
    QCOMPARE(st.ST_CD(), QString());
    QCOMPARE(st.ST_REG_CD(), 0);
    QVERIFY(st.START_DATE().isNull());
    QCOMPARE(st.CreatedId(), QString());
    QCOMPARE(st.database().connectionName(), kConnMaster);
}

void TestTemplate::failedLoadClearsAndIsReadAgain()
{
    addState(1, "07", "KERALA", "2005-01-01");
    addState(2, "08", "GOA", "2005-01-01");
    clsStateMaster st;
    st.setST_CD("07");
    QCOMPARE(st.ST_NAME(), QString("KERALA"));

    // A read that fails must not leave the previous state's name under the new code.
    QVERIFY(Db::run(gConnMaster(), "ALTER TABLE ZEV_KUL_M_ST RENAME TO ZEV_KUL_M_ST_AWAY"));
    // With the table renamed the read fails; the record is cleared and marked new, and the error
    // is kept in lastError rather than thrown.
    st.setST_CD("08");
    QCOMPARE(st.ST_NAME(), QString());
    QVERIFY(st.IsNew());
    QVERIFY(st.lastError().isError());

    // Once the table is back, the same code is read again rather than served from the failure.
    QVERIFY(Db::run(gConnMaster(), "ALTER TABLE ZEV_KUL_M_ST_AWAY RENAME TO ZEV_KUL_M_ST"));
    // The failed read must not count as a loaded key: the caching shown in
    // keyAssignmentLoadsAndCaches would otherwise serve the empty record again here.
    st.setST_CD("08");
    QVERIFY(!st.IsNew());
    QCOMPARE(st.ST_NAME(), QString("GOA"));
}

void TestTemplate::keyAssignmentLoadsAndCaches()
{
    addState(1, "07", "OLD NAME", "2001-01-01", "2004-12-31");
    addState(2, "07", "KERALA", "2005-01-01");
    clsStateMaster st;
    // Of the two versions of 07 only the open one is loaded; versionNumber 2 is that row's
    // ST_TRAN_ID here, not the count of versions.
    st.setST_CD("07");
    QVERIFY(!st.IsNew());
    QVERIFY(!st.IsDirty());
    QCOMPARE(st.ST_NAME(), QString("KERALA"));
    QCOMPARE(st.ST_REG_CD(), 3);
    QCOMPARE(st.START_DATE(), QDate(2005, 1, 1));
    QCOMPARE(st.versionNumber(), 2);

    // The same code again is served from the instance, not the database.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZEV_KUL_M_ST SET ST_NAME = 'CHANGED'"));
    // The name changed in the table is not seen, because assigning the key already held skips the
    // read.
    st.setST_CD("07");
    QCOMPARE(st.ST_NAME(), QString("KERALA"));

    // A code without a current version is new and cleared.
    addState(3, "08", "GONE", "2001-01-01", "2002-01-01");
    // Code 08 has only a closed version, so it counts as new; the id fields fall back to ADMIN,
    // not to empty strings.
    st.setST_CD("08");
    QVERIFY(st.IsNew());
    QVERIFY(!st.IsDirty());
    QCOMPARE(st.ST_NAME(), QString());
    QCOMPARE(st.CreatedId(), QString("ADMIN"));
    QCOMPARE(st.UpdatedId(), QString("ADMIN"));
}

void TestTemplate::emptyKeyClearsAndMarksDirty()
{
    addState(1, "07", "KERALA");
    clsStateMaster st;
    st.setST_CD("07");
    // An empty key clears the fields and marks the record dirty, but keeps the new flag and the
    // version number it had.
    st.setST_CD("");
    QVERIFY(st.IsDirty());
    QVERIFY(!st.IsNew()); // left as it was
    QCOMPARE(st.ST_NAME(), QString());
    QCOMPARE(st.ST_REG_CD(), 0);
    QCOMPARE(st.CreatedId(), QString("ADMIN"));
    QCOMPARE(st.versionNumber(), 1); // the version number is not cleared
}

void TestTemplate::propertiesMarkDirtyOnlyOnChange()
{
    addState(1, "07", "KERALA", "2005-01-01");
    clsStateMaster st;
    st.setST_CD("07");
    // Setters compare with the value held, so writing back the loaded values leaves the record
    // clean.
    st.setST_NAME("KERALA");
    st.setST_REG_CD(3);
    st.setSTART_DATE(QDate(2005, 1, 1));
    QVERIFY(!st.IsDirty());
    st.setST_NAME("kerala"); // case counts
    QVERIFY(st.IsDirty());
}

void TestTemplate::insertNewCode()
{
    clsStateMaster st;
    st.setST_CD("09");
    QVERIFY(st.IsNew());
    // Quotes in the values must come back unchanged, both in the row and through a fresh read at
    // the end.
    st.setST_NAME("O'HARA STATE");
    st.setST_RMK("it's \"quoted\"");
    st.setST_REG_CD(4);
    st.setST_NOTI_DT(QDate(2020, 2, 29));
    st.setSTART_DATE(QDate(2020, 3, 1));
    // The updater and the creation date given here are overridden on insert: the row gets CLERK in
    // both id columns and today in both date columns.
    st.setCreatedId("CLERK");
    st.setUpdatedId("OTHER");
    st.setCreatedDateTime(QDate(1999, 1, 1));
    QVERIFY(st.SaveData());
    QVERIFY(!st.IsNew());
    QVERIFY(!st.IsDirty());
    QVERIFY(Prompt::shown().isEmpty());

    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT ST_TRAN_ID, ST_NAME, ST_RMK, ST_REG_CD, ST_NOTI_DT, START_DATE, CreatedId, UpdatedId, "
                   "CreatedDateTime, UpdatedDateTime, END_DATE FROM ZEV_KUL_M_ST WHERE ST_CD = '09'"));
    QVERIFY(q.next());
    // The first number of a fresh sequence is 1.
    QCOMPARE(q.value(0).toInt(), 1); // from the sequence
    QCOMPARE(q.value(1).toString(), QString("O'HARA STATE"));
    QCOMPARE(q.value(2).toString(), QString("it's \"quoted\""));
    QCOMPARE(q.value(3).toInt(), 4);
    // Dates are stored as ISO text, and a new version is always open, with END_DATE NULL.
    QCOMPARE(q.value(4).toString(), QString("2020-02-29"));
    QCOMPARE(q.value(5).toString(), QString("2020-03-01"));
    // The creator goes into both id columns and today into both dates.
    QCOMPARE(q.value(6).toString(), QString("CLERK"));
    QCOMPARE(q.value(7).toString(), QString("CLERK"));
    QCOMPARE(q.value(8).toString(), iso(QDate::currentDate()));
    QCOMPARE(q.value(9).toString(), iso(QDate::currentDate()));
    QVERIFY(q.value(10).isNull());
    QVERIFY(!q.next());

    clsStateMaster again;
    again.setST_CD("09");
    QCOMPARE(again.ST_NAME(), QString("O'HARA STATE"));
}

void TestTemplate::insertWhenOnlyClosedVersionsExist()
{
    addState(1, "05", "CLOSED", "2000-01-01", "2001-01-01");
    // The closed row holds ST_TRAN_ID 1, so the sequence is moved past it before the save.
    setSequence(1);
    clsStateMaster st;
    st.setST_CD("05");
    QVERIFY(st.IsNew());
    st.setST_NAME("REOPENED");
    QVERIFY(st.SaveData());
    // Saving a code with only closed versions adds a new open row; it does not reopen the old one.
    QCOMPARE(versions("05"), 2);
    QCOMPARE(currentVersions("05"), 1);
    // The closed version stays as it was.
    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_ST WHERE ST_TRAN_ID = 1").toString(),
             QString("2001-01-01"));
}

void TestTemplate::changeClosesAndInsertsVersion()
{
    addState(1, "07", "KERALA", "2005-01-01");
    setSequence(1);
    clsStateMaster st;
    st.setST_CD("07");
    st.setST_NAME("KERALAM");
    // The new start date decides where the old version ends: 2010-06-01 minus one day closes row 1
    // at 2010-05-31.
    st.setSTART_DATE(QDate(2010, 6, 1));
    st.setUpdatedId("EDITOR");
    QVERIFY(st.SaveData());
    QVERIFY(!st.IsDirty());

    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT ST_TRAN_ID, ST_NAME, START_DATE, END_DATE, UpdatedId, UpdatedDateTime "
                   "FROM ZEV_KUL_M_ST WHERE ST_CD = '07' ORDER BY ST_TRAN_ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QString("KERALA"));
    QCOMPARE(q.value(3).toString(), QString("2010-05-31")); // the day before the new start
    // The closing update also stamps the updater and today's date on the old row.
    QCOMPARE(q.value(4).toString(), QString("EDITOR"));
    QCOMPARE(q.value(5).toString(), iso(QDate::currentDate()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toString(), QString("KERALAM"));
    QCOMPARE(q.value(2).toString(), QString("2010-06-01"));
    QVERIFY(q.value(3).isNull());
    QVERIFY(!q.next());
}

void TestTemplate::unsetStartDateStillClosesVersion()
{
    addState(1, "07", "KERALA");
    setSequence(1);
    clsStateMaster st;
    st.setST_CD("07");
    st.setST_NAME("NEW NAME");
    // Without a start date the old version is still closed, here at END_DATE 1899-12-29, so a
    // change never leaves two open versions.
    QVERIFY(st.SaveData());
    QCOMPARE(currentVersions("07"), 1);
    QCOMPARE(scalar(gConnMaster(), "SELECT END_DATE FROM ZEV_KUL_M_ST WHERE ST_TRAN_ID = 1").toString(),
             QString("1899-12-29"));
}

void TestTemplate::cleanSaveWritesNothing()
{
    addState(1, "07", "KERALA");
    clsStateMaster st;
    st.setST_CD("07");
    // A clean save returns false without writing, prompting or setting an error.
    QVERIFY(!st.SaveData());
    QCOMPARE(versions("07"), 1);
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(!st.lastError().isError());

    // With nothing to write the row read must still be there: gone, the
    // save is refused as a changed one would be, at every try.
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_ST"));
    // Even with nothing to write, the save checks that the row read is still there; the loop shows
    // that the refusal repeats on a second click rather than passing once the first has been
    // reported.
    for (int click = 0; click < 2; ++click) {
        QVERIFY(!st.SaveData());
        expectOneMessage("The code 07 no longer exists; nothing was saved.");
        Prompt::takeShown();
        QVERIFY(st.lastError().isChangedMeanwhile());
        QCOMPARE(versions("07"), 0);
    }

    // A new code given nothing but its key is stored all the same.
    clsParameterTypeMaster type;
    // A plain master given only a new key is new but not dirty, and SaveData still stores it:
    // newness alone is reason enough to write.
    type.setCodetype("NK");
    QVERIFY(type.IsNew() && !type.IsDirty());
    QVERIFY(type.SaveData());
    QCOMPARE(scalar(gConnMain(), "SELECT count(*) FROM ParameterTypeMaster WHERE CodeType = 'NK'").toInt(), 1);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestTemplate::failedVersionSaveLeavesOldVersion()
{
    addState(1, "07", "KERALA", "2005-01-01");
    setSequence(1);
    // The trigger makes the insert of the new version fail after the old one has been closed.
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON ZEV_KUL_M_ST "
                                   "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));
    clsStateMaster st;
    st.setST_CD("07");
    st.setST_NAME("KERALAM");
    st.setSTART_DATE(QDate(2010, 6, 1));
    QVERIFY(!st.SaveData());
    // The closing update was undone with the refused insert.
    QCOMPARE(versions("07"), 1);
    QCOMPARE(currentVersions("07"), 1);
    // The sequence advance and the closing update were rolled back together with the refused
    // insert, and no transaction is left open.
    QCOMPARE(scalar(gConnMaster(), "SELECT LAST_VALUE FROM ZEV_SEQUENCE WHERE SEQ_NAME = 'ZEV_KUL_S_ST'").toInt(), 1);
    QCOMPARE(Global::TransactionLevel(gConnMaster()), 0);
    // Still dirty and not new: the same save can be repeated.
    QVERIFY(st.IsDirty());
    QVERIFY(!st.IsNew());
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // A database error during a save is reported with its number and description, titled for the
    // administrator, with a critical icon.
    QVERIFY(shown[0].text.startsWith("Error Number="));
    QVERIFY(shown[0].text.contains("insert refused"));
    QCOMPARE(shown[0].title, QString("Contact Administrator"));
    QCOMPARE(shown[0].icon, Prompt::Icon::Critical);

    QVERIFY(Db::run(gConnMaster(), "DROP TRIGGER refuse"));
    // Since the failed save left the record dirty and not new, the same instance can simply save
    // again.
    QVERIFY(st.SaveData());
    QCOMPARE(versions("07"), 2);
    QCOMPARE(currentVersions("07"), 1);
}

void TestTemplate::duplicateKeyRetriesOnceAndReports()
{
    // The sequence lags behind the table: every number it hands out is taken.
    addState(1, "07", "KERALA");
    addState(2, "08", "GOA");
    // With the sequence at 0 the save draws 1, taken by 07, and its one retry draws 2, taken by
    // 08; a third try would have drawn a free 3 and succeeded, so the failure shows there is
    // exactly one retry.
    setSequence(0);
    clsStateMaster st;
    st.setST_CD("09");
    st.setST_NAME("NEW");
    QVERIFY(!st.SaveData());
    QCOMPARE(versions("09"), 0);
    QVERIFY(st.IsNew());
    QVERIFY(st.IsDirty());
    QCOMPARE(st.lastError().number, DbError::kDuplicateKey);
    // The number shown is DbError::kDuplicateKey as the message text renders it.
    expectOneMessage("Error Number=-2147217900 Description=");
}

void TestTemplate::deleteRemovesLatestVersion()
{
    addState(1, "07", "OLD", "2001-01-01", "2004-12-31");
    addState(2, "07", "KERALA", "2005-01-01");
    clsStateMaster st;
    st.setST_CD("07");
    // Delete removes only the open version, clears the fields and the version number, and keeps
    // the key; the closed version of 07 stays.
    QVERIFY(st.Delete());
    QCOMPARE(versions("07"), 1);
    QCOMPARE(currentVersions("07"), 0);
    QCOMPARE(st.ST_CD(), QString("07")); // the key stays
    QCOMPARE(st.ST_NAME(), QString());
    QCOMPARE(st.versionNumber(), 0);
    QVERIFY(!st.IsNew());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestTemplate::deleteMessages()
{
    addState(1, "07", "KERALA");
    addState(2, "08", "GOA");
    // A child row referencing ST_TRAN_ID 1 makes deleting 07 fail as a constraint violation.
    QVERIFY(Db::run(gConnMaster(), "CREATE TABLE CHILD_OF_ST (ID INTEGER REFERENCES ZEV_KUL_M_ST (ST_TRAN_ID))"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO CHILD_OF_ST VALUES (1)"));
    clsStateMaster st;
    st.setST_CD("07");
    QVERIFY(!st.Delete());
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // A constraint failure gets its own fixed message and title, and the record keeps its loaded
    // fields.
    QCOMPARE(shown[0].text, QString("Cannot Delete the record because related records Exists!"));
    QCOMPARE(shown[0].title, QString("Deletion Error"));
    QCOMPARE(shown[0].icon, Prompt::Icon::Critical);
    QCOMPARE(versions("07"), 1);
    QCOMPARE(st.ST_NAME(), QString("KERALA"));

    // Any other delete failure is shown as a generic error, titled with the application title,
    // with no icon.
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER refuse BEFORE DELETE ON ZEV_KUL_M_ST "
                                   "BEGIN SELECT RAISE(ABORT, 'no deletes'); END"));
    st.setST_CD("08");
    QVERIFY(!st.Delete());
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("Error Number & Description"));
    QVERIFY(shown[0].text.endsWith("no deletes"));
    QCOMPARE(shown[0].title, Global::AppTitle());
    QCOMPARE(shown[0].icon, Prompt::Icon::None);
}

// Another user removed the row while the record held it: neither the save nor
// the delete may report success, and nothing is written in its place.
void TestTemplate::vanishedRowIsAFailure()
{
    addState(1, "07", "KERALA");
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_REG (REG_CD, REG_NAME) VALUES (3, 'WEST')"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZT', 'Test')"));
    clsStateMaster state;
    state.setST_CD("07");
    clsRegionMaster region;
    region.setREG_CD(3);
    clsParameterTypeMaster type;
    type.setCodetype("ZT");
    // All three rows vanish after the records have loaded them, and each record is then edited, so
    // their saves target rows that no longer exist.
    QVERIFY(Db::run(gConnMaster(), "DELETE FROM ZEV_KUL_M_ST"));
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_M_REG"));
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ParameterTypeMaster WHERE CodeType = 'ZT'"));
    state.setST_NAME("KERALAM");
    region.setREG_NAME("WESTERN");
    type.setDescription("Changed");

    // deleteAsks: the record asks yes or no before deleting, so a Yes is queued; deleteSays: the
    // record reports the vanished code. The region does neither, yet its delete must still fail
    // with an error.
    struct Case {
        const char *name;
        MasterRecord *record;
        QString left; // what the table holds of the code afterwards
        QString code;
        bool deleteAsks;
        bool deleteSays;
    };
    const Case cases[] = {
        {"state", &state, "SELECT count(*) FROM ZEV_KUL_M_ST", "07", false, true},
        {"region", &region, "SELECT count(*) FROM ZEV_KUL_M_REG", "3", false, false},
        {"code type", &type, "SELECT count(*) FROM ParameterTypeMaster WHERE CodeType = 'ZT'", "ZT", true, true},
    };
    for (const Case &c : cases) {
        QVERIFY2(!c.record->SaveData(), c.name);
        expectOneMessage(QStringLiteral("The code %1 no longer exists; nothing was saved.").arg(c.code));
        QCOMPARE(Prompt::takeShown().first().title, Global::AppTitle());
        QVERIFY2(c.record->IsDirty() && !c.record->IsNew(), c.name);
        // The refused save must not have inserted the edited record as a new row.
        QCOMPARE(count(c.record->database(), c.left), 0);

        if (c.deleteAsks)
            Prompt::pushAnswer(Prompt::Yes);
        QVERIFY2(!c.record->Delete(), c.name);
        QVERIFY(c.record->lastError().isError());
        const QStringList shown = Prompt::shownTexts();
        // The expected messages are the question, if asked, plus the report, if given.
        QCOMPARE(shown.size(), int(c.deleteAsks) + int(c.deleteSays));
        if (c.deleteSays)
            QCOMPARE(shown.last(), QStringLiteral("The code %1 no longer exists; nothing was deleted.").arg(c.code));
        Prompt::takeShown();
    }
}

void TestTemplate::outOfDateRecordChangesNothing_data()
{
    // Adds the kind, deleting and meanwhile columns, one row per combination that OutOfDate
    // defines for these two kinds.
    OutOfDate::addRows({QStringLiteral("state"), QStringLiteral("code type")});
}

// A code read and saved once by a window, then changed by another copy of the
// program, or deleted and stored again there: the window's save or delete
// changes nothing and says why. A versioned master (the states) and a plain
// one (the code types, asked before a delete) alike.
void TestTemplate::outOfDateRecordChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, deleting);
    QFETCH(QString, meanwhile);
    const bool state = kind == QLatin1String("state");
    const QSqlDatabase db = state ? gConnMaster() : gConnMain();
    const QString table = state ? QStringLiteral("ZEV_KUL_M_ST") : QStringLiteral("ParameterTypeMaster");
    const QString order = state ? QStringLiteral("ST_TRAN_ID") : QStringLiteral("CodeType");
    // Snapshot of the whole table in a fixed order, compared before and after to prove nothing was
    // written.
    const auto image = [&] { return TestSql::tableImage(table, order, QString(), {}, db); };
    clsStateMaster st;
    clsParameterTypeMaster type;
    MasterRecord &record = state ? static_cast<MasterRecord &>(st) : type;
    OutOfDate::OtherCopy other;
    if (state) {
        addState(1, "07", "KERALA", "2005-01-01");
        setSequence(1);
        st.setST_CD("07");
        st.setSTART_DATE(QDate(2010, 6, 1));
        // The record now holds version 2, the row that the other copy's UPDATE targets.
        QVERIFY(st.SaveData()); // a new version, 2
        // The statements the other copy runs: change the row, delete it, and store the code again.
        other = {"UPDATE ZEV_KUL_M_ST SET ST_RMK = 'CHANGED' WHERE ST_TRAN_ID = 2", "DELETE FROM ZEV_KUL_M_ST",
                 "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (3, '07', 'SECOND CLERK')", {}, true};
    } else {
        QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZT', 'Test')"));
        type.setCodetype("ZT");
        type.setDescription("SAVED ONCE");
        QVERIFY(type.SaveData());
        other = {"UPDATE ParameterTypeMaster SET Description = 'CHANGED' WHERE CodeType = 'ZT'",
                 "DELETE FROM ParameterTypeMaster WHERE CodeType = 'ZT'",
                 "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZT', 'SECOND CLERK')", {}, false};
    }
    // Carries out the scenario named in meanwhile from the test home folder, after the record has
    // loaded and saved.
    QVERIFY(OutOfDate::happen(meanwhile, m_home->folder(), other));
    const QString before = image();

    if (deleting && !state)
        Prompt::pushAnswer(Prompt::Yes);
    bool done = false;
    if (deleting)
        done = record.Delete();
    else if (state)
        done = (st.setST_NAME("TYPED"), st.SaveData());
    else
        done = (type.setDescription("TYPED"), type.SaveData());
    QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    // The code type's delete question comes first, so it is dropped before the messages are
    // compared.
    if (deleting && !state)
        shown.removeFirst(); // the question
    const QString refusal =
        OutOfDate::refusal(state ? QStringLiteral("The code 07") : QStringLiteral("The code ZT"), meanwhile, deleting);
    // An empty refusal means that this scenario must go through.
    if (refusal.isEmpty()) {
        QVERIFY2(done, qPrintable(record.lastError().description));
        QCOMPARE(shown, QStringList());
        const QString left = state ? "SELECT group_concat(ST_NAME) FROM ZEV_KUL_M_ST WHERE END_DATE IS NULL"
                                   : "SELECT group_concat(Description) FROM ParameterTypeMaster WHERE CodeType = 'ZT'";
        const QVariant got = scalar(db, left);
        // After a delete no open name is left, so group_concat gives NULL; after a save only TYPED
        // remains.
        QCOMPARE(got.isNull(), deleting);
        QCOMPARE(got.toString(), deleting ? QString() : QStringLiteral("TYPED"));
        return;
    }
    OutOfDate::verifyRefused(done, shown, record.lastError(), refusal, true);
    QCOMPARE(image(), before);
    // A refused save keeps the edit dirty so that it can be retried; a refused delete leaves the
    // record clean.
    QCOMPARE(record.IsDirty(), !deleting);
}

void TestTemplate::proposals_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected");
    // Rows describe GetnextId by example: with codes present it proposes the code after the lowest
    // used number whose successor is free, and 01 on an empty table.
    QTest::newRow("empty table") << QStringList() << "01";
    QTest::newRow("gap") << QStringList{"01", "02", "04"} << "03";
    QTest::newRow("no 01") << QStringList{"02", "03"} << "04";
    // Codes compare as numbers: in text order "10" would sort before "9", but here 9 and 10 are
    // followed by 11.
    QTest::newRow("numeric, not text") << QStringList{"9", "10"} << "11";
    QTest::newRow("foreign code ignored") << QStringList{"AB", "01"} << "02";
    QStringList full;
    // The codes 01 to 99, zero-padded to two digits, leave nothing to propose, so the result is
    // empty.
    for (int i = 1; i <= 99; ++i)
        full << QString::number(i).rightJustified(2, '0');
    QTest::newRow("no free code left") << full << QString();
}

void TestTemplate::proposals()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    int id = 0;
    for (const QString &c : codes)
        addState(++id, c, "S" + c, "2000-01-01", "2001-01-01"); // closed versions count too
    clsStateMaster st;
    QCOMPARE(st.GetnextId(), expected);
    // A proposed code must not be in use by any version.
    if (!expected.isEmpty())
        QCOMPARE(versions(expected), 0);
}

void TestTemplate::navigation()
{
    clsStateMaster st;
    // On an empty table the first, last and next codes are empty strings.
    QCOMPARE(st.GetFirstCode(), QString());
    QCOMPARE(st.GetLastCode(), QString());
    QCOMPARE(st.GetNextCode("01"), QString());
    // Code 03 has only a closed version, yet it is still reached by navigating, so moves run over
    // all codes in text order.
    addState(1, "03", "A", "2000-01-01", "2001-01-01");
    addState(2, "01", "B");
    addState(3, "12", "C");
    QCOMPARE(st.GetFirstCode(), QString("01"));
    QCOMPARE(st.GetLastCode(), QString("12"));
    QCOMPARE(st.GetNextCode("01"), QString("03"));
    QCOMPARE(st.GetNextCode("12"), QString());
    QCOMPARE(st.GetPreviousCode("12"), QString("03"));
    QCOMPARE(st.GetPreviousCode("01"), QString());
    // In text order "02'" lies between 02 and 03, and the quote does not break the lookup.
    QCOMPARE(st.GetNextCode("02'"), QString("03")); // a quote is only a character
}

void TestTemplate::checkName()
{
    addState(1, "01", "O'NEIL");
    addState(2, "02", "O'NEIL");
    addState(3, "03", "O'NEIL", "2000-01-01", "2001-01-01"); // closed: not listed
    clsStateMaster st;
    // Returns the codes of other open rows with the same name, each followed by CRLF; the given
    // code is left out, and closed rows are never listed.
    QCOMPARE(st.Check_ST_NAME("O'NEIL", "01"), QString("02\r\n"));
    QCOMPARE(st.Check_ST_NAME("O'NEIL", ""), QString("01\r\n02\r\n"));
    QCOMPARE(st.Check_ST_NAME("NOBODY", ""), QString());
}

void TestTemplate::stateList()
{
    addState(1, "01", "A", "2000-01-01", "2001-01-01");
    addState(2, "01", "B");
    clsStateMaster st;
    // The list query returns every row, closed versions included: code 01 yields two rows.
    QSqlQuery q = st.state();
    QVERIFY(q.isActive());
    int rows = 0;
    while (q.next())
        ++rows;
    QCOMPARE(rows, 2);
}

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTemplate)
#include "tst_template.moc"
