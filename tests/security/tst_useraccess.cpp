/*
 * Tests login, menu rights and logout of clsUserAccess on a freshly installed database. Users are
 * added through clsUser, so their passwords are hashed the way the program stores them.
 * validateUser returns an empty string when the user is admitted and otherwise the refusal text to
 * show. The login state is checked in the LoginYNflag column. gUserID, gUserAccess and
 * releaseUserAccess hold the session that a successful login fills and a logout or release clears.
 */
#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsUser.h"
#include "clsUserAccess.h"

#include <QtTest>

namespace {

// Saves one new user with the flags exactly as passed. The name is the id in small letters, and an
// empty password or login flag is passed on unchanged.
void addUser(const QString &id, const QString &group, const QString &password, const QString &active,
             const QString &login)
{
    clsUser user;
    user.setUser_ID(id);
    user.setGroup_ID(group);
    user.setUser_Name(id.toLower());
    user.setUser_password(password);
    user.setActiveYNflag(active);
    user.setLoginYNflag(login);
    QVERIFY(user.SaveData());
}

// Gives an empty string when no value comes back, so a missing row and a NULL flag read alike.
QString loginFlag(const QString &id)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT LoginYNflag FROM APPL_USER WHERE User_id = ?"), {id})
        .value_or(QVariant())
        .toString();
}

} // namespace

class TestUserAccess : public QObject
{
    Q_OBJECT

private slots:
    void validateUser_data();
    void validateUser();
    void menuAccess_data();
    void menuAccess();
    void unreadableRights();
    void logout();
    void logoutFailureIsReturned();
    void logoutOfADeletedUser();
};

// The rows also fix the order of the checks. An inactive user with a wrong password hears "Worng
// Password", so the password is checked before the active flag. ADMIN is admitted even when
// flagged as logged in. A user with an empty password is admitted only with an empty entry.
void TestUserAccess::validateUser_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("group");
    QTest::newRow("unknown id") << "NOBODY" << "x" << "Invalid UserID" << "";
    QTest::newRow("wrong password") << "CLERK" << "PW1" << "Worng Password" << "";
    QTest::newRow("trailing blank") << "CLERK" << "pw1 " << "Worng Password" << "";
    QTest::newRow("inactive, wrong password") << "IDLE" << "nope" << "Worng Password" << "";
    QTest::newRow("inactive") << "IDLE" << "pw2" << "User is Inactive" << "";
    QTest::newRow("already logged in") << "BUSY" << "pw3" << "Already Logged in" << "";
    QTest::newRow("empty password") << "NOPASS" << "" << "" << "OPS";
    QTest::newRow("empty password, typed one") << "NOPASS" << "x" << "Worng Password" << "";
    QTest::newRow("admitted") << "CLERK" << "pw1" << "" << "OPS";
    QTest::newRow("ADMIN flagged logged in") << "ADMIN" << "admin" << "" << "ADMIN";
    QTest::newRow("admin in small letters") << "admin" << "admin" << "" << "ADMIN";
}

// Each row installs its own home and four extra users.
void TestUserAccess::validateUser()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, result);
    QFETCH(QString, group);
    TestHome home;
    QVERIFY(home.install());
    addUser(QStringLiteral("CLERK"), QStringLiteral("OPS"), QStringLiteral("pw1"), QStringLiteral("Y"), QStringLiteral("N"));
    addUser(QStringLiteral("IDLE"), QStringLiteral("OPS"), QStringLiteral("pw2"), QStringLiteral("N"), QStringLiteral("N"));
    addUser(QStringLiteral("BUSY"), QStringLiteral("OPS"), QStringLiteral("pw3"), QStringLiteral("Y"), QStringLiteral("Y"));
    addUser(QStringLiteral("NOPASS"), QStringLiteral("OPS"), QString(), QStringLiteral("Y"), QString());
    // ADMIN is marked as logged in for the row that shows ADMIN is admitted regardless.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_USER SET LoginYNflag = 'Y' WHERE User_id = 'ADMIN'")));
    // gUserID is emptied so that the checks below see whether validateUser set it.
    gUserID.clear();

    clsUserAccess access;
    QCOMPARE(access.validateUser(id, password), result);
    if (result.isEmpty()) {
        // gUserID and User_ID keep the id as typed, so "admin" stays in small letters even though
        // the row is ADMIN.
        QCOMPARE(gUserID, id); // as typed
        QCOMPARE(access.User_ID(), id);
        QCOMPARE(access.Group_ID(), group);
        // A successful login sets the login flag, which is what refuses a second login in
        // logout().
        QCOMPARE(loginFlag(id), QStringLiteral("Y"));
    } else {
        // A refusal leaves the session empty; it never keeps a half-filled user.
        QCOMPARE(gUserID, QString());
        QCOMPARE(access.User_ID(), QString());
        QCOMPARE(access.Group_ID(), QString());
    }
    // validateUser only returns its text and never shows a message itself.
    QVERIFY(Prompt::takeShown().isEmpty());
}

// The ADMIN group is granted every menu without any rows, after blanks are trimmed and case is
// ignored. Group and menu ids are trimmed. Only an exact 'Y' grants; 'y', NULL, a missing row and
// another group all refuse.
void TestUserAccess::menuAccess_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("menuId");
    QTest::addColumn<bool>("granted");
    QTest::newRow("ADMIN, no rows") << "ADMIN" << "5" << true;
    QTest::newRow("admin in small letters with blanks") << "  admin " << "5" << true;
    QTest::newRow("granted") << "OPS" << "5" << true;
    QTest::newRow("granted, blanks around") << " OPS " << " 5 " << true;
    QTest::newRow("refused") << "OPS" << "6" << false;
    QTest::newRow("small y") << "OPS" << "7" << false;
    QTest::newRow("null right") << "OPS" << "8" << false;
    QTest::newRow("no row") << "OPS" << "9" << false;
    QTest::newRow("other group") << "AUDIT" << "5" << false;
}

// The rights are inserted as rows for OPS, and the menu ids are stored as text.
void TestUserAccess::menuAccess()
{
    QFETCH(QString, group);
    QFETCH(QString, menuId);
    QFETCH(bool, granted);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name) VALUES ('OPS', 'Operations')")));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES "
                                                "('OPS', '5', 'Y'), ('OPS', '6', 'N'), ('OPS', '7', 'y'), ('OPS', '8', NULL)")));
    clsUserAccess access;
    QCOMPARE(access.MenuAccess(menuId, group), granted);
    // The bool form and the three-way menuRight must agree on every row.
    QCOMPARE(access.menuRight(menuId, group) == UserSession::MenuRight::Granted, granted);
}

// Renaming the rights table makes every read of it fail.
void TestUserAccess::unreadableRights()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("ALTER TABLE APPL_RIGHTS RENAME TO APPL_RIGHTS_GONE")));
    clsUserAccess access;
    QString error;
    // menuRight tells an unreadable table apart from a refusal, and its error text names the
    // table.
    QCOMPARE(access.menuRight(QStringLiteral("5"), QStringLiteral("OPS"), &error), UserSession::MenuRight::Unreadable);
    QVERIFY(error.contains(QLatin1String("APPL_RIGHTS")));
    // MenuAccess turns an unreadable table into a refusal, but ADMIN is still granted because its
    // answer needs no read.
    QVERIFY(!access.MenuAccess(QStringLiteral("5"), QStringLiteral("OPS")));
    QVERIFY(access.MenuAccess(QStringLiteral("5"), QStringLiteral("ADMIN")));
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Uses the shared session object that the program's windows use.
void TestUserAccess::logout()
{
    TestHome home;
    QVERIFY(home.install());
    addUser(QStringLiteral("CLERK"), QStringLiteral("OPS"), QStringLiteral("pw1"), QStringLiteral("Y"), QStringLiteral("N"));
    clsUserAccess &access = gUserAccess();
    QCOMPARE(access.validateUser(QStringLiteral("CLERK"), QStringLiteral("pw1")), QString());
    QCOMPARE(loginFlag(QStringLiteral("CLERK")), QStringLiteral("Y"));
    // Logged in elsewhere now: refused.
    QCOMPARE(clsUserAccess().validateUser(QStringLiteral("CLERK"), QStringLiteral("pw1")), QStringLiteral("Already Logged in"));

    access.Logout();
    QCOMPARE(loginFlag(QStringLiteral("CLERK")), QStringLiteral("N"));
    // releaseUserAccess drops the shared object, so the next gUserAccess() call gives an empty
    // one. The second release leaves no session behind for the next test.
    releaseUserAccess();
    QCOMPARE(gUserAccess().User_ID(), QString());
    QCOMPARE(gUserAccess().Group_ID(), QString());
    releaseUserAccess();
}

// A logout that fails is reported to the caller rather than ignored.
void TestUserAccess::logoutFailureIsReturned()
{
    TestHome home;
    QVERIFY(home.install());
    clsUserAccess access;
    QCOMPARE(access.validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin")), QString());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER lock_users BEFORE UPDATE ON APPL_USER "
                                                "BEGIN SELECT RAISE(ABORT, 'users are locked'); END")));
    QString error;
    // The database message reaches the caller, and the flag stays "Y".
    QVERIFY(!access.logout(&error));
    QVERIFY(error.contains(QLatin1String("users are locked")));
    QCOMPARE(loginFlag(QStringLiteral("ADMIN")), QStringLiteral("Y"));
    QVERIFY(Prompt::takeShown().isEmpty()); // the caller tells the user
}

// The logged-in user's row is deleted while the session is still open.
void TestUserAccess::logoutOfADeletedUser()
{
    TestHome home;
    QVERIFY(home.install());
    addUser(QStringLiteral("CLERK"), QStringLiteral("OPS"), QStringLiteral("pw1"), QStringLiteral("Y"), QStringLiteral("N"));
    clsUserAccess access;
    QCOMPARE(access.validateUser(QStringLiteral("CLERK"), QStringLiteral("pw1")), QString());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_USER WHERE User_id = 'CLERK'")));
    QString error;
    // With the row gone, logout still reports success and inserts nothing.
    QVERIFY(access.logout(&error));
    // The logout never brings the row back.
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_USER WHERE User_id = 'CLERK'")).value_or(QVariant()).toInt(), 0);
}

// QTEST_MAIN supplies main. The .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestUserAccess)
#include "tst_useraccess.moc"
