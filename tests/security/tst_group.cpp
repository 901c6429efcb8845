/*
 * Tests clsGroup against a freshly installed database: how assigning a key loads or resets the
 * record, how saving inserts or updates and reports a clash, how FindId turns a name into an id,
 * and how Delete removes a group with its users and rights together or not at all. Each test
 * builds and installs its own TestHome before touching gConnMain(), which seedClerks and the two
 * helpers also use. Prompt::takeShown returns what the code showed the user, so a test can check
 * that nothing, or exactly one message, appeared.
 */
#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsGroup.h"

#include <QtTest>

namespace {

int rows(const QString &table, const QString &groupId)
{
    // The table name is put into the SQL text and the group id is bound. When the query gives no
    // value the result is -1, so a failed read never equals a real count such as 0.
    return Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM %1 WHERE Group_id = ?").arg(table), {groupId})
        .value_or(-1)
        .toInt();
}

QVariant column(const QString &groupId, const QString &name)
{
    // The column name is put into the SQL text. With no matching row an invalid QVariant comes
    // back, and its toString() is an empty string.
    return Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM APPL_GROUP WHERE Group_id = ?").arg(name), {groupId})
        .value_or(QVariant());
}

// A group with two users and two menu rights, and another group beside it.
void seedClerks()
{
    // After seeding, CLERKS has two users and two rights, and AUDIT has one of each. The delete
    // tests compare against these counts.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES "
                                                "('CLERKS', 'BANK CLERKS', 'Y'), ('AUDIT', 'AUDITORS', 'Y')")));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_USER (User_id, Group_id, User_Name) VALUES "
                                                "('RAVI', 'CLERKS', 'Ravi'), ('ASHA', 'CLERKS', 'Asha'), "
                                                "('MENON', 'AUDIT', 'Menon')")));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES "
                                                "('CLERKS', '3', 'Y'), ('CLERKS', '4', 'N'), ('AUDIT', '3', 'Y')")));
}

} // namespace

class TestGroup : public QObject
{
    Q_OBJECT

private slots:
    void keyAssignment();
    void insertAndUpdate();
    void findId();
    void deleteTakesUsersAndRights();
    void failedDeleteLeavesAllThreeTables_data();
    void failedDeleteLeavesAllThreeTables();
};

void TestGroup::keyAssignment()
{
    TestHome home;
    QVERIFY(home.install());
    // The current user is set before any key is assigned, so a new group's CreatedId and UpdatedId
    // both come out as CLERK.
    gUserID = QStringLiteral("CLERK");
    clsGroup group;
    QVERIFY(!group.IsNew());
    QVERIFY(!group.IsDirty());

    group.setGroup_ID(QStringLiteral("ADMIN"));
    QVERIFY(!group.IsNew());
    QCOMPARE(group.Group_Name(), QStringLiteral("ADMINISTRATORS"));
    QCOMPARE(group.ActiveYNflag(), QStringLiteral("Y"));
    QCOMPARE(group.CreatedDateTime(), QDate::currentDate());

    // The held key reads nothing again; another capitalisation does.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_GROUP SET Group_Name = 'CHANGED'")));
    // Assigning the key already held does not reload, so the row's change to CHANGED is not seen.
    // "admin" is a different string, so it reloads, and Group_ID then reads ADMIN, not the
    // spelling given.
    group.setGroup_ID(QStringLiteral("ADMIN"));
    QCOMPARE(group.Group_Name(), QStringLiteral("ADMINISTRATORS"));
    group.setGroup_ID(QStringLiteral("admin"));
    QCOMPARE(group.Group_Name(), QStringLiteral("CHANGED"));
    QCOMPARE(group.Group_ID(), QStringLiteral("ADMIN"));

    // A key without a row: new, with the defaults of a new group.
    group.setGroup_ID(QStringLiteral("NONE"));
    QVERIFY(group.IsNew());
    QVERIFY(!group.IsDirty());
    QCOMPARE(group.Group_ID(), QStringLiteral("NONE"));
    QCOMPARE(group.Group_Name(), QString());
    QCOMPARE(group.ActiveYNflag(), QStringLiteral("Y"));
    QCOMPARE(group.CreatedId(), QStringLiteral("CLERK"));
    QCOMPARE(group.UpdatedId(), QStringLiteral("CLERK"));
    // A new record has no creation date until it is saved.
    QVERIFY(!group.CreatedDateTime().isValid());

    // Only a real change marks it dirty; the empty key clears and marks it.
    group.setActiveYNflag(QStringLiteral("Y"));
    QVERIFY(!group.IsDirty());
    group.setActiveYNflag(QStringLiteral("N"));
    QVERIFY(group.IsDirty());
    // ADMIN is loaded first so that the empty key has a real row to clear. Afterwards the record
    // is dirty but not new.
    group.setGroup_ID(QStringLiteral("ADMIN"));
    group.setGroup_ID(QString());
    QVERIFY(group.IsDirty());
    QVERIFY(!group.IsNew());
    QCOMPARE(group.Group_Name(), QString());
}

void TestGroup::insertAndUpdate()
{
    TestHome home;
    QVERIFY(home.install());
    clsGroup group;
    // The quote in the key and the name checks that these values reach the table unchanged.
    group.setGroup_ID(QStringLiteral("O'NEIL"));
    // Nothing changed yet: nothing to save.
    QVERIFY(!group.SaveData());
    group.setGroup_Name(QStringLiteral("O'NEIL & SONS"));
    group.setActiveYNflag(QStringLiteral("N"));
    QVERIFY(group.SaveData());
    QVERIFY(!group.IsNew());
    QVERIFY(!group.IsDirty());
    QVERIFY(Prompt::takeShown().isEmpty());
    QCOMPARE(column(QStringLiteral("O'NEIL"), QStringLiteral("Group_Name")).toString(), QStringLiteral("O'NEIL & SONS"));
    QCOMPARE(column(QStringLiteral("O'NEIL"), QStringLiteral("ActiveYN_flag")).toString(), QStringLiteral("N"));
    QCOMPARE(column(QStringLiteral("O'NEIL"), QStringLiteral("CreatedId")).toString(), QStringLiteral("ADMIN"));
    QCOMPARE(column(QStringLiteral("O'NEIL"), QStringLiteral("UpdatedId")).toString(), QStringLiteral("ADMIN"));
    QCOMPARE(column(QStringLiteral("O'NEIL"), QStringLiteral("CreatedDateTime")).toString(),
             QDate::currentDate().toString(Qt::ISODate));

    // An update writes UpdatedId back as it was loaded, and today's date.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_GROUP SET UpdatedId = 'OLD', UpdatedDateTime = "
                                                "'2001-01-01' WHERE Group_id = 'ADMIN'")));
    // The current user changes just before ADMIN is loaded, yet the stored UpdatedId stays OLD.
    gUserID = QStringLiteral("SOMEONE");
    clsGroup admin;
    admin.setGroup_ID(QStringLiteral("ADMIN"));
    admin.setGroup_Name(QStringLiteral("ALL POWERS"));
    QVERIFY(admin.SaveData());
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("Group_Name")).toString(), QStringLiteral("ALL POWERS"));
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("UpdatedId")).toString(), QStringLiteral("OLD"));
    QCOMPARE(column(QStringLiteral("ADMIN"), QStringLiteral("UpdatedDateTime")).toString(),
             QDate::currentDate().toString(Qt::ISODate));

    // A refused insert keeps the record new and dirty, and says why: the
    // id was taken meanwhile.
    clsGroup twin;
    twin.setGroup_ID(QStringLiteral("TWIN"));
    twin.setGroup_Name(QStringLiteral("FIRST"));
    // The row is written after twin has its key but before it saves, so the insert finds the id
    // taken.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name) VALUES ('TWIN', 'OTHER')")));
    DbError error;
    QVERIFY(!twin.SaveData(&error));
    QVERIFY(error.isChangedMeanwhile());
    // The message names the group id it tried to store.
    QCOMPARE(error.description, QStringLiteral("The group TWIN was stored by someone else meanwhile; nothing was saved."));
    QVERIFY(twin.IsNew());
    QVERIFY(twin.IsDirty());
    QCOMPARE(column(QStringLiteral("TWIN"), QStringLiteral("Group_Name")).toString(), QStringLiteral("OTHER"));
}

void TestGroup::findId()
{
    TestHome home;
    QVERIFY(home.install());
    seedClerks();
    clsGroup group;
    // The lookup goes by Group_Name and returns the id. An unknown name, even one with a quote,
    // gives an empty string, and so does an empty name.
    QCOMPARE(group.FindId(QStringLiteral("BANK CLERKS")), QStringLiteral("CLERKS"));
    QCOMPARE(group.FindId(QStringLiteral("AUDITORS")), QStringLiteral("AUDIT"));
    QCOMPARE(group.FindId(QStringLiteral("NOBODY'S")), QString());
    QCOMPARE(group.FindId(QString()), QString());
}

void TestGroup::deleteTakesUsersAndRights()
{
    TestHome home;
    QVERIFY(home.install());
    seedClerks();
    clsGroup group;
    group.setGroup_ID(QStringLiteral("CLERKS"));
    // The id to delete is passed in, apart from the key the record holds.
    QVERIFY(group.Delete(QStringLiteral("CLERKS")));
    QCOMPARE(rows(QStringLiteral("APPL_GROUP"), QStringLiteral("CLERKS")), 0);
    QCOMPARE(rows(QStringLiteral("APPL_USER"), QStringLiteral("CLERKS")), 0);
    QCOMPARE(rows(QStringLiteral("APPL_RIGHTS"), QStringLiteral("CLERKS")), 0);
    // The group beside it keeps its user and rights.
    QCOMPARE(rows(QStringLiteral("APPL_USER"), QStringLiteral("AUDIT")), 1);
    QCOMPARE(rows(QStringLiteral("APPL_RIGHTS"), QStringLiteral("AUDIT")), 1);
    // Level 0 shows the transaction the delete opened is closed again.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QVERIFY(Prompt::takeShown().isEmpty());

    // The same id, assigned again, is read again: there is no row now.
    group.setGroup_ID(QStringLiteral("CLERKS"));
    // The key is the one held before the delete, yet it is read again and now finds no row.
    QVERIFY(group.IsNew());
    QCOMPARE(group.Group_Name(), QString());

    // An id without a group deletes nothing and succeeds.
    QVERIFY(group.Delete(QStringLiteral("NEVER")));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestGroup::failedDeleteLeavesAllThreeTables_data()
{
    QTest::addColumn<QString>("table");
    // There is one row per table, so the refusal comes at each of the three deletes in turn.
    QTest::newRow("users refused") << QStringLiteral("APPL_USER");
    QTest::newRow("rights refused") << QStringLiteral("APPL_RIGHTS");
    QTest::newRow("group refused") << QStringLiteral("APPL_GROUP");
}

void TestGroup::failedDeleteLeavesAllThreeTables()
{
    QFETCH(QString, table);
    TestHome home;
    QVERIFY(home.install());
    seedClerks();
    // A TEMP trigger lives only on this connection. It aborts any delete on the chosen table with
    // the text 'kept'.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                     .arg(table)));
    clsGroup group;
    group.setGroup_ID(QStringLiteral("CLERKS"));
    QVERIFY(!group.Delete(QStringLiteral("CLERKS")));

    // Whichever table refuses, all three counts stay as seeded and the transaction level is back
    // to 0. Nothing is half deleted.
    QCOMPARE(rows(QStringLiteral("APPL_GROUP"), QStringLiteral("CLERKS")), 1);
    QCOMPARE(rows(QStringLiteral("APPL_USER"), QStringLiteral("CLERKS")), 2);
    QCOMPARE(rows(QStringLiteral("APPL_RIGHTS"), QStringLiteral("CLERKS")), 2);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(group.Group_ID(), QStringLiteral("CLERKS"));
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // Exactly one message is shown, and it carries the database's own error text.
    QVERIFY(shown.first().text.startsWith(QLatin1String("Error Number & Description")));
    QVERIFY(shown.first().text.contains(QLatin1String("kept")));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestGroup)
#include "tst_group.moc"
