/*
 * Tests the single-user record class against a freshly installed database. Each slot builds its
 * own TestHome, installs it, drives a clsUser through key assignment, setters, SaveData and
 * Delete, then reads APPL_USER directly through the helpers below to see what reached the table.
 * Failures are provoked by a temporary trigger, a renamed table, or a row inserted behind the
 * record's back. Prompt::takeShown shows which messages the record put in front of the user. The
 * global gUserID is the current user whose id a new record stamps into its created and updated
 * ids.
 */
#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsUser.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// The column name is spliced into the SQL text, while the id is bound as a parameter, so only
// fixed column names from this file belong here. When Db::scalar gives no value, an invalid
// QVariant comes back, and the isNull checks further down rely on that.
QVariant column(const QString &userId, const QString &name)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM APPL_USER WHERE User_id = ?").arg(name), {userId})
        .value_or(QVariant());
}

// A failed query gives -1 rather than 0, so the delete checks cannot mistake a broken read for a
// missing row.
int userRows(const QString &userId)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_USER WHERE User_id = ?"), {userId})
        .value_or(-1)
        .toInt();
}

// Refuses every change to the user table from now on.
void lockUserTable()
{
    // A TEMP trigger lives only on this connection and goes away with the home's database.
    // RAISE(ABORT) fails the UPDATE with the text 'users are locked', which the error messages
    // later carry.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER lock_users_u BEFORE UPDATE ON APPL_USER "
                                                "BEGIN SELECT RAISE(ABORT, 'users are locked'); END")));
}

} // namespace

// Each slot installs its own home, so the slots share no rows and may run in any order.
class TestUser : public QObject
{
    Q_OBJECT

private slots:
    void seededAdministrator();
    void keyAssignment();
    void newUserWithApostrophes();
    void updateWritesTheChangedColumns();
    void unchangedRecordSavesNothing();
    void failedSaveStaysDirty_data();
    void failedSaveStaysDirty();
    void unreadRowIsNeverWrittenBack();
    void deleteAndFind();
};

// The installed home seeds ADMIN with the password "admin". User_password gives the stored hash,
// not the text, which is why VerifyPassword can check it. The password check is case-sensitive,
// and an empty password fails against a stored hash.
void TestUser::seededAdministrator()
{
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    user.setUser_ID(QStringLiteral("ADMIN"));
    QVERIFY(!user.IsNew());
    QCOMPARE(user.Group_ID(), QStringLiteral("ADMIN"));
    QCOMPARE(user.ActiveYNflag(), QStringLiteral("Y"));
    QVERIFY(Global::VerifyPassword(QStringLiteral("admin"), user.User_password()));
    QVERIFY(user.CheckPassword(QStringLiteral("admin")));
    QVERIFY(!user.CheckPassword(QStringLiteral("ADMIN")));
    QVERIFY(!user.CheckPassword(QString()));
}

// A freshly built record is neither new nor dirty until a key is set.
void TestUser::keyAssignment()
{
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    QVERIFY(!user.IsNew());
    QVERIFY(!user.IsDirty());

    user.setUser_ID(QStringLiteral("ADMIN"));
    QCOMPARE(user.User_Name(), QStringLiteral("ADMINISTRATOR"));
    QVERIFY(!user.IsDirty());

    // The same key reads nothing again: the record is a one-row cache.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_USER SET User_Name = 'CHANGED'")));
    user.setUser_ID(QStringLiteral("ADMIN"));
    QCOMPARE(user.User_Name(), QStringLiteral("ADMINISTRATOR"));

    // Another capitalisation is another key: it reloads and takes the stored id.
    user.setUser_ID(QStringLiteral("admin"));
    // "admin" differs from the cached "ADMIN" as a string, so the record reads again. The lookup
    // finds the row regardless of case, and User_ID then takes the stored spelling.
    QCOMPARE(user.User_Name(), QStringLiteral("CHANGED"));
    QCOMPARE(user.User_ID(), QStringLiteral("ADMIN"));

    // A key without a row: new, cleared, the key kept as given.
    gUserID = QStringLiteral("CLERK");
    user.setUser_ID(QStringLiteral("NOBODY"));
    QVERIFY(user.IsNew());
    QVERIFY(!user.IsDirty());
    QCOMPARE(user.User_ID(), QStringLiteral("NOBODY"));
    QCOMPARE(user.User_Name(), QString());
    // A new record defaults its active flag to "Y", not to empty.
    QCOMPARE(user.ActiveYNflag(), QStringLiteral("Y"));
    QCOMPARE(user.CreatedId(), QStringLiteral("CLERK"));
    QCOMPARE(user.UpdatedId(), QStringLiteral("CLERK"));

    // The empty key clears and marks dirty, leaving IsNew as it was.
    user.setUser_ID(QStringLiteral("ADMIN"));
    QVERIFY(!user.IsNew());
    user.setUser_ID(QString());
    QVERIFY(user.IsDirty());
    QVERIFY(!user.IsNew());
    QCOMPARE(user.User_Name(), QString());

    // Only a real change marks the record dirty.
    user.setUser_ID(QStringLiteral("ADMIN"));
    // Each of these values equals what was read: the name is "CHANGED" after the table-wide
    // update, and "admin" matches the stored hash. None of them may mark the record dirty.
    user.setUser_Name(QStringLiteral("CHANGED"));
    user.setActiveYNflag(QStringLiteral("Y"));
    user.setUser_password(QStringLiteral("admin"));
    QVERIFY(!user.IsDirty());
    // The comparison is case-sensitive, so a change in case alone counts as a change.
    user.setUser_Name(QStringLiteral("changed"));
    QVERIFY(user.IsDirty());
}

// Apostrophes in the id, the name and the password must be stored as typed, neither doubled nor
// cut off.
void TestUser::newUserWithApostrophes()
{
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    user.setUser_ID(QStringLiteral("O'BRIEN"));
    QVERIFY(user.IsNew());
    user.setUser_Name(QStringLiteral("Mary O'Neil"));
    user.setGroup_ID(QStringLiteral("ADMIN"));
    user.setUser_password(QStringLiteral("s3cret'"));
    user.setAccess_Level(2);
    user.setActiveDateTime(QDate(2024, 3, 1));
    // The record is new, so SaveData inserts. Afterwards it must be neither new nor dirty, so a
    // second SaveData would write nothing.
    QVERIFY(user.SaveData());
    QVERIFY(!user.IsNew());
    QVERIFY(!user.IsDirty());
    QVERIFY(Prompt::takeShown().isEmpty());

    QCOMPARE(column(QStringLiteral("O'BRIEN"), QStringLiteral("User_Name")).toString(), QStringLiteral("Mary O'Neil"));
    QCOMPARE(column(QStringLiteral("O'BRIEN"), QStringLiteral("Access_level")).toInt(), 2);
    // A QDate set on the record is stored as ISO text (yyyy-MM-dd).
    QCOMPARE(column(QStringLiteral("O'BRIEN"), QStringLiteral("Active_Date")).toString(), QStringLiteral("2024-03-01"));
    // The save stamps the creation date as today's date, not as a time of day.
    QCOMPARE(column(QStringLiteral("O'BRIEN"), QStringLiteral("CreatedDateTime")).toString(),
             QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(column(QStringLiteral("O'BRIEN"), QStringLiteral("UpdatedId")).toString(), QStringLiteral("ADMIN"));
    // Only the hash is stored.
    const QString stored = column(QStringLiteral("O'BRIEN"), QStringLiteral("User_Password")).toString();
    QVERIFY(!stored.contains(QLatin1String("s3cret")));
    QVERIFY(Global::VerifyPassword(QStringLiteral("s3cret'"), stored));

    // A second record reads the row back, which proves the values came from the table and not from
    // the first record's memory.
    clsUser again;
    again.setUser_ID(QStringLiteral("O'BRIEN"));
    QVERIFY(!again.IsNew());
    QCOMPARE(again.User_Name(), QStringLiteral("Mary O'Neil"));
    QCOMPARE(again.ActiveDateTime(), QDate(2024, 3, 1));
    QVERIFY(again.CheckPassword(QStringLiteral("s3cret'")));
    // A trailing blank is part of the password; nothing is trimmed before the check.
    QVERIFY(!again.CheckPassword(QStringLiteral("s3cret' ")));
}

// Before reading, the row gets values that the record will not touch: a Designation, an old update
// stamp and a NULL access level.
void TestUser::updateWritesTheChangedColumns()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_USER SET Designation = 'CHIEF', UpdatedId = 'OLD', "
                                                "UpdatedDateTime = '2001-01-01', Access_level = NULL")));
    gUserID = QStringLiteral("SOMEONE");
    clsUser user;
    user.setUser_ID(QStringLiteral("ADMIN"));
    QCOMPARE(user.Access_Level(), qint16(0));
    user.setLoginYNflag(QStringLiteral("Y"));
    QVERIFY(user.SaveData());
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("LoginYNflag")).toString(), QStringLiteral("Y"));
    // The update stamp's id stays as stored even though gUserID now names another user. Only the
    // date column is set to today.
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("UpdatedId")).toString(), QStringLiteral("OLD"));
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("UpdatedDateTime")).toString(),
             QDate::currentDate().toString(Qt::ISODate));
    // Only the changed column is written: what the record did not change
    // stays as stored.
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("Designation")).toString(), QStringLiteral("CHIEF"));
    QVERIFY(column(QStringLiteral("ADMIN"), QStringLiteral("Access_level")).isNull());
    QVERIFY(Global::VerifyPassword(QStringLiteral("admin"),
                                   column(QStringLiteral("ADMIN"), QStringLiteral("User_Password")).toString()));
}

// With nothing changed, SaveData returns false and runs no statement at all; otherwise the locked
// table would have produced a message.
void TestUser::unchangedRecordSavesNothing()
{
    TestHome home;
    QVERIFY(home.install());
    lockUserTable(); // any statement would fail and show a message
    clsUser user;
    user.setUser_ID(QStringLiteral("ADMIN"));
    QVERIFY(!user.SaveData());
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Two ways a save can fail: the insert meets an id that already exists, or the update is aborted
// by a trigger.
void TestUser::failedSaveStaysDirty_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("insert of a taken id") << true;
    QTest::newRow("refused update") << false;
}

// The test checks what a failed save leaves behind: flags, messages and the stored row.
void TestUser::failedSaveStaysDirty()
{
    QFETCH(bool, insert);
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    if (insert) {
        user.setUser_ID(QStringLiteral("CLERK"));
        user.setUser_Name(QStringLiteral("First"));
        // Someone else takes the id before the save.
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_USER (User_id, User_Name) VALUES ('CLERK', 'Other')")));
    } else {
        user.setUser_ID(QStringLiteral("ADMIN"));
        user.setUser_Name(QStringLiteral("Renamed"));
        lockUserTable();
    }
    // Failure leaves IsNew and IsDirty as they were, so the same record can be saved again once
    // the cause is gone.
    QVERIFY(!user.SaveData());
    QCOMPARE(user.IsNew(), insert);
    QVERIFY(user.IsDirty());
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    if (insert) {
        // The id taken meanwhile is named plainly.
        QCOMPARE(shown.first().text, QStringLiteral("The user CLERK was stored by someone else meanwhile; nothing was saved."));
        QCOMPARE(shown.first().title, Global::AppTitle());
    } else {
        // Any other database error gets the generic title, with a text that begins "Error
        // Number=".
        QCOMPARE(shown.first().title, QStringLiteral("Contact Administrator"));
        QVERIFY(shown.first().text.startsWith(QLatin1String("Error Number=")));
    }

    // The caller may take the error instead of the message.
    DbError error;
    // Given a DbError to fill, SaveData reports through it and shows nothing. The caller then
    // decides what to tell the user.
    QVERIFY(!user.SaveData(&error));
    QVERIFY(error.isError());
    QVERIFY(Prompt::takeShown().isEmpty());
    // The stored row is the other writer's or the seeded one, never the record's.
    QCOMPARE(column(user.User_ID(), QStringLiteral("User_Name")).toString(),
             insert ? QStringLiteral("Other") : QStringLiteral("ADMINISTRATOR"));
}

// The row cannot be read when its key is set, but the table is back by the time of the save.
void TestUser::unreadRowIsNeverWrittenBack()
{
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    // The read of the row fails; by the time of the save the table is back.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("ALTER TABLE APPL_USER RENAME TO APPL_USER_AWAY")));
    user.setUser_ID(QStringLiteral("ADMIN"));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("ALTER TABLE APPL_USER_AWAY RENAME TO APPL_USER")));
    // Setting a flag makes the record dirty even though its other fields were never filled from a
    // row.
    user.setLoginYNflag(QStringLiteral("N"));
    DbError error;
    // The save is refused rather than writing the blank fields of an unread record over the
    // administrator's row.
    QVERIFY(!user.SaveData(&error));
    QVERIFY(error.isError());
    QVERIFY(user.IsDirty());
    // The administrator's row is as it was, password included.
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("User_Name")).toString(), QStringLiteral("ADMINISTRATOR"));
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("Group_id")).toString(), QStringLiteral("ADMIN"));
    QVERIFY(Global::VerifyPassword(QStringLiteral("admin"),
                                   column(QStringLiteral("ADMIN"), QStringLiteral("User_Password")).toString()));

    // The same key is read again now that it can be.
    user.setUser_ID(QStringLiteral("ADMIN"));
    QCOMPARE(user.User_Name(), QStringLiteral("ADMINISTRATOR"));
    user.setLoginYNflag(QStringLiteral("Y"));
    // Now the row was read, so the save writes only the changed flag and leaves the name as
    // stored.
    QVERIFY(user.SaveData());
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("LoginYNflag")).toString(), QStringLiteral("Y"));
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("User_Name")).toString(), QStringLiteral("ADMINISTRATOR"));
    QVERIFY(Prompt::takeShown().isEmpty());
}

// FindId turns a user name into its id and gives an empty string when no row has that name.
void TestUser::deleteAndFind()
{
    TestHome home;
    QVERIFY(home.install());
    clsUser user;
    QCOMPARE(user.FindId(QStringLiteral("ADMINISTRATOR")), QStringLiteral("ADMIN"));
    QCOMPARE(user.FindId(QStringLiteral("O'Nobody")), QString());

    user.setUser_ID(QStringLiteral("GONE"));
    user.setUser_Name(QStringLiteral("Gone"));
    QVERIFY(user.SaveData());
    // Delete clears User_ID but leaves the other fields of the record as they were.
    QVERIFY(user.Delete(QStringLiteral("GONE")));
    QCOMPARE(user.User_ID(), QString());
    QCOMPARE(user.User_Name(), QStringLiteral("Gone"));
    QCOMPARE(userRows(QStringLiteral("GONE")), 0);
    // An id without a row deletes nothing and succeeds.
    QVERIFY(user.Delete(QStringLiteral("NEVER")));
    QVERIFY(Prompt::takeShown().isEmpty());

    // A user that other rows refer to stays, and the user is told why.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TABLE T_USES (u TEXT REFERENCES APPL_USER (User_id))")));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO T_USES VALUES ('ADMIN')")));
    user.setUser_ID(QStringLiteral("ADMIN"));
    QVERIFY(!user.Delete(QStringLiteral("ADMIN")));
    // When the delete is refused, the key stays and the row is still there.
    QCOMPARE(user.User_ID(), QStringLiteral("ADMIN"));
    QCOMPARE(userRows(QStringLiteral("ADMIN")), 1);
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Cannot Delete the record because related records Exists!"));
    QCOMPARE(shown.first().title, QStringLiteral("Deletion Error"));
}

// QTEST_MAIN supplies main, which runs the private slots. The .moc include is needed because
// TestUser is a Q_OBJECT declared in this .cpp file.
QTEST_MAIN(TestUser)
#include "tst_user.moc"
