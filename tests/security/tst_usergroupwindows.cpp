/*
 * GUI tests of the user master, the group master and the change-password window, run inside a real
 * MDIMain. init installs a fresh home, wires the security and lookup windows, logs ADMIN in
 * through the shared session, and opens a CallerWindow sub-window that stands for the screen
 * opening masters through LookUp. The tests type with key events so that leaving a box runs its
 * checks, and they save or delete by button or through WindowContract as the toolbar does. They
 * then check the tables and Prompt's record of what was shown. TestSql::SecondCopy opens another
 * connection to the same home to change rows the way another running copy would.
 */
#include "ChildWindow.h"
#include "Db.h"
#include "Global.h"
#include "HelpResolvers.h"
#include "Installation.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "UserSession.h"
#include "WindowContract.h"
#include "WindowRegistry.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsUser.h"
#include "clsUserAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// Computed once, when the test program loads, and compared with message titles below.
const QString kAppTitle = Global::AppTitle();

// The window an administrator works from: it opens the masters through
// LookUp and is told of their saves.
class CallerWindow : public QWidget
{
    Q_OBJECT

public:
    // A master that was opened through LookUp calls this by name after a successful save. The
    // tests expect one empty string per such save, in order, and none on delete, Escape or close.
    Q_INVOKABLE void LookUpResult(const QString &text) { results << text; }
    QStringList results;
};

// The column is spliced into the SQL text as a fixed name, while the id is bound. An invalid
// QVariant means Db::scalar gave nothing, and the not-stored checks rely on that.
QVariant userColumn(const QString &userId, const char *column)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM APPL_USER WHERE User_id = ?").arg(QLatin1String(column)),
                      {userId})
        .value_or(QVariant());
}

// Group counterpart of userColumn, with the same splicing and the same result when nothing is
// found.
QVariant groupColumn(const QString &groupId, const char *column)
{
    return Db::scalar(gConnMain(),
                      QStringLiteral("SELECT %1 FROM APPL_GROUP WHERE Group_id = ?").arg(QLatin1String(column)), {groupId})
        .value_or(QVariant());
}

// The boxes of the user or group master that a row of a table names, the
// record the clerk reads first in it, and the stored name of an id.
struct MasterBoxes
{
    // Only the exact name "frmGroupMaster" counts as a group; any other window name is treated as
    // the user master.
    explicit MasterBoxes(const QString &window) : isGroup(window == QLatin1String("frmGroupMaster")) {}
    bool isGroup;
    const char *idBox() const { return isGroup ? "txtGroup_ID" : "txtUser_ID"; }
    const char *nameBox() const { return isGroup ? "txtGroup_Name" : "txtUser_Name"; }
    // The id that seedClerks stores first for each kind of master, so a test can open a known
    // record.
    QString first() const { return isGroup ? QStringLiteral("CLERKS") : QStringLiteral("RAVI"); }
    QVariant storedName(const QString &id) const
    {
        return isGroup ? groupColumn(id, "Group_Name") : userColumn(id, "User_Name");
    }
};

// The table name is spliced into the SQL text and the group id is bound. -1 marks a failed query.
int count(const char *table, const QString &groupId)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM %1 WHERE Group_id = ?").arg(QLatin1String(table)),
                      {groupId})
        .value_or(-1)
        .toInt();
}

// Two groups; RAVI (password "ravi pass", logged in) and ASHA in CLERKS,
// with two menu rights.
void seedClerks()
{
    // Both groups are active. AUDIT is the other group that the tests move users to and pick from
    // lookups.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES "
                                                "('CLERKS', 'BANK CLERKS', 'Y'), ('AUDIT', 'AUDITORS', 'Y')")));
    // Users are saved through clsUser, so their passwords are hashed as the program stores them.
    // Both users start flagged as logged in.
    for (const auto &[id, name] : {std::pair{"RAVI", "Ravi Kumar"}, std::pair{"ASHA", "Asha Rao"}}) {
        clsUser user;
        user.setUser_ID(QLatin1String(id));
        user.setUser_Name(QLatin1String(name));
        user.setGroup_ID(QStringLiteral("CLERKS"));
        user.setUser_password(QStringLiteral("ravi pass"));
        user.setLoginYNflag(QStringLiteral("Y"));
        QVERIFY(user.SaveData());
    }
    // One right granted and one refused, so a group delete has two rights rows to remove or keep.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES "
                                                "('CLERKS', '3', 'Y'), ('CLERKS', '4', 'N')")));
}

} // namespace

// Every test runs between init and cleanup, so each one starts from a new home, a logged-in ADMIN
// and a waiting caller.
class TestUserGroupWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupAndUserAdded();
    void userChangedGroupFlagsAndLogsIn();
    void unknownGroupIsRefused();
    void unchangedUserSavesNothingAndAnswers();
    void lookupsFillTheBoxes();
    void deleteUser_data();
    void deleteUser();
    void deleteGroupWithUsersAndRights();
    void failedGroupDeleteChangesNothing();
    void lookUpContract_data();
    void lookUpContract();
    void lookUpGivesAWindowOfItsOwnAPlace();
    void escapeClosesTheListFirst_data();
    void escapeClosesTheListFirst();
    void heldEscapeClosesTheListOnly_data();
    void heldEscapeClosesTheListOnly();
    void requiredEntries_data();
    void requiredEntries();
    void failedSaveKeepsTheWindowOpen_data();
    void failedSaveKeepsTheWindowOpen();
    void saveIsForTheIdInTheBox_data();
    void saveIsForTheIdInTheBox();
    void saveOfAnotherIdKeepsTheCallerWaiting();
    void deleteIsForTheIdInTheBox_data();
    void deleteIsForTheIdInTheBox();
    void reopenedWithTheSameGroupReadsAtOnce();
    void changeOwnPassword();
    void passwordSaveRefusesARowChangedMeanwhile_data();
    void passwordSaveRefusesARowChangedMeanwhile();
    void userSaveRefusesARowChangedMeanwhile();
    void failedPasswordSaveKeepsTheWindowOpen();
    void passwordSaveOfAUserBackMeanwhile_data();
    void passwordSaveOfAUserBackMeanwhile();

private:
    // Opens a master for the caller as the access-rights window does.
    QWidget *lookUp(const char *window, const char *preset = nullptr, const QString &value = QString(),
                    QWidget *caller = nullptr);
    // Boxes are found by object name, so these tests follow the windows' widget names.
    QLineEdit *box(QWidget *window, const char *name) const { return window->findChild<QLineEdit *>(QLatin1String(name)); }
    template<typename W>
    W *child(QWidget *window, const char *name) const { return window->findChild<W *>(QLatin1String(name)); }
    // Opens a master straight from its name, with no caller: it loads as
    // soon as the code that opened it is done.
    QWidget *openAlone(const QString &window)
    {
        QWidget *w = m_main->openWindow(window);
        QCoreApplication::processEvents();
        return w;
    }
    // The user types into a box and leaves it with Tab.
    void enter(QWidget *window, const char *name, const QString &text);
    // The user types into a box and stays there.
    void type(QWidget *window, const char *name, const QString &text);
    // Opens the master for the caller with a new user (or group) typed in,
    // each box left with Tab: id, name and a user's group. `typed` gets the
    // boxes with their texts.
    QPointer<QWidget> openTyped(const MasterBoxes &boxes, QMap<QString, QString> *typed);
    // The "new" label is visible only while the id in the box has no stored row.
    bool newFlag(QWidget *window) const { return child<QLabel>(window, "lblNew")->isVisible(); }

    // Recreated in each init and removed last in cleanup, after the windows that use its database.
    std::unique_ptr<TestHome> m_home;
    // QPointer fields read as null once the widget is destroyed; deleting the main window also
    // removes the caller's sub-window.
    QPointer<MDIMain> m_main;
    QPointer<CallerWindow> m_caller;
};

// The command line is set to empty once, before any MDIMain is built.
void TestUserGroupWindows::initTestCase()
{
    MDIMain::setCommandLine(QString());
}

// The order matters: the database exists before the windows are wired, and ADMIN is logged in
// before the main window is built, so that window starts with a session.
void TestUserGroupWindows::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    wireSecurity();
    wireLookups();
    QCOMPARE(gUserAccess().validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin")), QString());
    m_main = new MDIMain;
    m_main->resize(1000, 700);
    m_main->show();
    // The main window must be active before key clicks reach the focused box.
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_caller = new CallerWindow;
    m_caller->setWindowTitle(QStringLiteral("Access Rights Properties"));
    m_caller->resize(300, 200);
    // The caller lives in its own sub-window, deleted on close. It sits at (400,200), so a master
    // placed at the top left corner can be told apart from it.
    QMdiSubWindow *sub = m_main->mdiArea()->addSubWindow(m_caller);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(400, 200);
    sub->show();
    // The setup itself must have shown nothing, so every message a test finds comes from that
    // test.
    QVERIFY(Prompt::takeShown().isEmpty());
}

// Every answer pushed with pushAnswer must have been taken; a leftover answer means an expected
// question never came.
void TestUserGroupWindows::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    // Windows go first, then the session and the registries, and the home last, so nothing still
    // open uses a removed database.
    delete m_main;
    releaseUserAccess();
    HelpResolvers::clear();
    WindowRegistry::clear();
    m_home.reset();
}

// The preset property is set before LookUp, so the window reads that id as it opens. The window is
// returned even when LookUp refuses it, which lookUpContract uses.
QWidget *TestUserGroupWindows::lookUp(const char *window, const char *preset, const QString &value, QWidget *caller)
{
    QWidget *w = m_main->openWindow(QLatin1String(window));
    if (!w)
        return nullptr;
    if (preset)
        w->setProperty(preset, value);
    QMetaObject::invokeMethod(w, "LookUp", Q_ARG(QWidget *, caller ? caller : m_caller.data()));
    return w;
}

// The Tab makes the box lose focus, which is when the masters check and read what was typed.
void TestUserGroupWindows::enter(QWidget *window, const char *name, const QString &text)
{
    type(window, name, text);
    QTest::keyClick(box(window, name), Qt::Key_Tab);
}

// selectAll makes the typed text replace what the box held, and the focus stays in the box, so no
// check runs yet.
void TestUserGroupWindows::type(QWidget *window, const char *name, const QString &text)
{
    QLineEdit *b = box(window, name);
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, text);
}

QPointer<QWidget> TestUserGroupWindows::openTyped(const MasterBoxes &boxes, QMap<QString, QString> *typed)
{
    QPointer<QWidget> master = lookUp(boxes.isGroup ? "frmGroupMaster" : "frmUserMaster");
    if (!master)
        return master;
    *typed = {{boxes.idBox(), QStringLiteral("TELLERS")}, {boxes.nameBox(), QStringLiteral("COUNTER TELLERS")}};
    if (!boxes.isGroup)
        typed->insert(QStringLiteral("txtGroup_ID"), QStringLiteral("CLERKS"));
    for (const char *name : {boxes.idBox(), boxes.nameBox(), "txtGroup_ID"})
        if (typed->contains(QLatin1String(name)))
            enter(master, name, typed->value(QLatin1String(name)));
    return master;
}

// The group master opens for the caller, a new group is typed and saved, and then a user of that
// group is added.
void TestUserGroupWindows::groupAndUserAdded()
{
    QPointer<QWidget> group = lookUp("frmGroupMaster");
    QVERIFY(group);
    QCOMPARE(group->windowTitle(), QStringLiteral("Group Master"));
    // While a master serves it, the caller is disabled and cannot start a second request.
    QVERIFY(!m_caller->isEnabled());
    QCOMPARE(QApplication::focusWidget(), box(group, "txtGroup_ID"));
    // A master opened through LookUp is placed at the top left corner of the workspace.
    QCOMPARE(qobject_cast<QMdiSubWindow *>(group->parentWidget())->pos(), QPoint(0, 0));
    QVERIFY(!newFlag(group));
    QCOMPARE(child<QComboBox>(group, "cboActive")->currentText(), QStringLiteral("Y"));
    // layoutFaults returns one text per layout problem it finds; the joined text must be empty.
    QCOMPARE(WindowDriver::layoutFaults(group).join(u'\n'), QString());

    enter(group, "txtGroup_ID", QStringLiteral("clerks"));
    QCOMPARE(box(group, "txtGroup_ID")->text(), QStringLiteral("CLERKS"));
    QVERIFY(newFlag(group));
    // A name with an apostrophe, typed in small letters.
    enter(group, "txtGroup_Name", QStringLiteral("bank's clerks"));
    QTest::mouseClick(child<QPushButton>(group, "cmdSave"), Qt::LeftButton);
    QCOMPARE(groupColumn(QStringLiteral("CLERKS"), "Group_Name").toString(), QStringLiteral("BANK'S CLERKS"));
    QCOMPARE(groupColumn(QStringLiteral("CLERKS"), "ActiveYN_flag").toString(), QStringLiteral("Y"));
    QCOMPARE(groupColumn(QStringLiteral("CLERKS"), "CreatedId").toString(), QStringLiteral("ADMIN"));
    QCOMPARE(m_caller->results, QStringList{QString()});
    // The master closes after its save, but later, so the check waits for the QPointer to clear.
    QTRY_VERIFY(!group);
    QVERIFY(m_caller->isEnabled());

    // A user of the new group: the caller presets the group.
    QPointer<QWidget> user = lookUp("frmUserMaster", "Group_ID", QStringLiteral("CLERKS"));
    QVERIFY(user);
    QCOMPARE(user->windowTitle(), QStringLiteral("User Master"));
    QVERIFY(!m_caller->isEnabled());
    QCOMPARE(box(user, "txtGroup_ID")->text(), QStringLiteral("CLERKS"));
    QCOMPARE(QApplication::focusWidget(), box(user, "txtUser_ID"));
    QCOMPARE(WindowDriver::layoutFaults(user).join(u'\n'), QString());
    enter(user, "txtUser_ID", QStringLiteral("ravi"));
    QCOMPARE(box(user, "txtUser_ID")->text(), QStringLiteral("RAVI"));
    QVERIFY(newFlag(user));
    QCOMPARE(box(user, "txtGroup_ID")->text(), QString()); // the new user's boxes start empty
    enter(user, "txtUser_Name", QStringLiteral("Ravi Kumar"));
    enter(user, "txtGroup_ID", QStringLiteral("clerks"));
    QCOMPARE(box(user, "txtGroupName")->text(), QStringLiteral("BANK'S CLERKS"));
    QTest::mouseClick(child<QPushButton>(user, "cmdSave"), Qt::LeftButton);
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Name").toString(), QStringLiteral("Ravi Kumar"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "Group_id").toString(), QStringLiteral("CLERKS"));
    // A user saved with no password stores an empty string, not a hash of one.
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Password").toString(), QString());
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "ActiveYNflag").toString(), QStringLiteral("Y"));
    // Without a box for them, the login flag is saved as "N" and the access level as 0.
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "LoginYNflag").toString(), QStringLiteral("N"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "Access_level").toInt(), 0);
    QCOMPARE(m_caller->results, QStringList({QString(), QString()}));
    QTRY_VERIFY(!user);
    QVERIFY(m_caller->isEnabled());
    QVERIFY(Prompt::shown().isEmpty());

    // The new user logs in with the empty password, until they change it.
    clsUserAccess access;
    // An empty stored password admits only an empty entry.
    QCOMPARE(access.validateUser(QStringLiteral("RAVI"), QStringLiteral("x")), QStringLiteral("Worng Password"));
    QCOMPARE(access.validateUser(QStringLiteral("RAVI"), QString()), QString());
    QCOMPARE(access.Group_ID(), QStringLiteral("CLERKS"));
}

// The hash is kept so the save can be shown to leave the password alone.
void TestUserGroupWindows::userChangedGroupFlagsAndLogsIn()
{
    seedClerks();
    const QString hash = userColumn(QStringLiteral("RAVI"), "User_Password").toString();
    QPointer<QWidget> user = lookUp("frmUserMaster", "User_ID", QStringLiteral("RAVI"));
    QVERIFY(user);
    // The preset user shows at once, in a locked id box.
    QCOMPARE(box(user, "txtUser_ID")->text(), QStringLiteral("RAVI"));
    // A preset user cannot be changed to another id from this window.
    QVERIFY(box(user, "txtUser_ID")->isReadOnly());
    QCOMPARE(box(user, "txtUser_Name")->text(), QStringLiteral("Ravi Kumar"));
    QCOMPARE(box(user, "txtGroup_ID")->text(), QStringLiteral("CLERKS"));
    QCOMPARE(box(user, "txtGroupName")->text(), QStringLiteral("BANK CLERKS"));
    QVERIFY(child<QCheckBox>(user, "chkOptLog")->isChecked());
    QCOMPARE(child<QComboBox>(user, "cboActive")->currentText(), QStringLiteral("Y"));
    QVERIFY(!newFlag(user));
    // The stored password is never shown, not even hidden.
    QCOMPARE(box(user, "txtPassword")->text(), QString());
    // The password and access level boxes are hidden, so a user save never writes a password.
    QVERIFY(!box(user, "txtPassword")->isVisible());
    QVERIFY(!box(user, "txtAccess_Level")->isVisible());

    enter(user, "txtGroup_ID", QStringLiteral("audit"));
    QCOMPARE(box(user, "txtGroupName")->text(), QStringLiteral("AUDITORS"));
    QComboBox *active = child<QComboBox>(user, "cboActive");
    active->setFocus();
    QTest::keyClick(active, Qt::Key_Down);
    QCOMPARE(active->currentText(), QStringLiteral("N"));
    // The click lands at (6,8), inside the check box's indicator, so it toggles the box.
    QTest::mouseClick(child<QCheckBox>(user, "chkOptLog"), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!child<QCheckBox>(user, "chkOptLog")->isChecked());
    // call returns true when SaveRecord was invoked; the check of its work is the table itself.
    QVERIFY(WindowContract::call(user, "SaveRecord")); // from the toolbar
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "Group_id").toString(), QStringLiteral("AUDIT"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "ActiveYNflag").toString(), QStringLiteral("N"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "LoginYNflag").toString(), QStringLiteral("N"));
    // The empty password box leaves the stored hash exactly as it was.
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Password").toString(), hash);
    QTRY_VERIFY(!user);

    // Inactive, the user is refused; active again and no longer flagged as
    // logged in, the user logs in with the password kept.
    clsUserAccess access;
    // The active flag is checked at login, and the stored password is still right.
    QCOMPARE(access.validateUser(QStringLiteral("RAVI"), QStringLiteral("ravi pass")), QStringLiteral("User is Inactive"));
    user = lookUp("frmUserMaster", "User_ID", QStringLiteral("RAVI"));
    active = child<QComboBox>(user, "cboActive");
    active->setFocus();
    QTest::keyClick(active, Qt::Key_Up);
    QCOMPARE(active->currentText(), QStringLiteral("Y"));
    QTest::mouseClick(child<QPushButton>(user, "cmdSave"), Qt::LeftButton);
    QTRY_VERIFY(!user);
    // The saved "N" login flag is what lets this login through; with "Y" it would be refused as
    // already logged in.
    QCOMPARE(access.validateUser(QStringLiteral("RAVI"), QStringLiteral("ravi pass")), QString());
    QCOMPARE(access.Group_ID(), QStringLiteral("AUDIT"));
    QVERIFY(Prompt::shown().isEmpty());
}

// An unknown group is refused twice: when the box is left, and when a save comes from the toolbar.
void TestUserGroupWindows::unknownGroupIsRefused()
{
    seedClerks();
    QPointer<QWidget> user = lookUp("frmUserMaster", "User_ID", QStringLiteral("ASHA"));
    enter(user, "txtGroup_ID", QStringLiteral("NOSUCH"));
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Invalid Group"));
    QCOMPARE(shown[0].title, QStringLiteral("Group Error"));
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Warning));
    // On refusal both group boxes are emptied and the focus goes back to the id box, so the entry
    // can be made again.
    QCOMPARE(box(user, "txtGroup_ID")->text(), QString());
    QCOMPARE(box(user, "txtGroupName")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box(user, "txtGroup_ID"));

    // Typed and saved from the toolbar without leaving the box: refused too.
    type(user, "txtGroup_ID", QStringLiteral("GHOSTS"));
    // The toolbar save does not move the focus, so the group typed there is checked by the save
    // itself.
    QVERIFY(WindowContract::call(user, "SaveRecord"));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(user);
    // The row keeps its group, the window stays open and the caller gets no answer.
    QCOMPARE(userColumn(QStringLiteral("ASHA"), "Group_id").toString(), QStringLiteral("CLERKS"));
    QVERIFY(m_caller->results.isEmpty());
}

// Saving an unchanged user answers and closes the window without a statement, which the update
// trigger would otherwise turn into a message.
void TestUserGroupWindows::unchangedUserSavesNothingAndAnswers()
{
    // Any statement on the user table would fail and say so.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER lock_users BEFORE UPDATE ON APPL_USER "
                                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    QPointer<QWidget> user = lookUp("frmUserMaster", "User_ID", QStringLiteral("ADMIN"));
    QCOMPARE(box(user, "txtUser_Name")->text(), QStringLiteral("ADMINISTRATOR"));
    QTest::mouseClick(child<QPushButton>(user, "cmdSave"), Qt::LeftButton);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(m_caller->results, QStringList{QString()});
    QTRY_VERIFY(!user);

    // A user saved without the flag: the save writes "N".
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DROP TRIGGER lock_users")));
    // With the login flag NULL, the box starts unchecked, and saving writes "N" even though
    // nothing else changed.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_USER SET LoginYNflag = NULL")));
    user = lookUp("frmUserMaster", "User_ID", QStringLiteral("ADMIN"));
    QVERIFY(!child<QCheckBox>(user, "chkOptLog")->isChecked());
    QTest::mouseClick(child<QPushButton>(user, "cmdSave"), Qt::LeftButton);
    QTRY_VERIFY(!user);
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "LoginYNflag").toString(), QStringLiteral("N"));
    // A user save keeps the stored password hash intact.
    QVERIFY(Global::VerifyPassword(QStringLiteral("admin"), userColumn(QStringLiteral("ADMIN"), "User_Password").toString()));
}

// Lookup dialogs are answered by a handler instead of a person.
void TestUserGroupWindows::lookupsFillTheBoxes()
{
    seedClerks();
    // The user picks a code in the lookup grid.
    auto pick = [](const QString &code) {
        // The handler selects the grid row whose first column equals the code, presses Return, and
        // gives back the dialog's result as the modal's answer.
        return [code](QDialog *d) {
            auto *grid = d->findChild<QTableView *>(QStringLiteral("dbgrid"));
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                if (grid->model()->index(row, 0).data().toString() == code)
                    grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Return);
            return d->result();
        };
    };
    QPointer<QWidget> user = lookUp("frmUserMaster");
    // F2 in the id box lists the users and reads the one picked.
    Prompt::pushModalHandler(pick(QStringLiteral("ASHA")));
    box(user, "txtUser_ID")->setFocus();
    QTest::keyClick(box(user, "txtUser_ID"), Qt::Key_F2);
    QCOMPARE(box(user, "txtUser_ID")->text(), QStringLiteral("ASHA"));
    QCOMPARE(box(user, "txtUser_Name")->text(), QStringLiteral("Asha Rao"));
    // A click on the group picture lists the groups (from the box's text on:
    // the user empties it first).
    box(user, "txtGroup_ID")->setFocus();
    // Ctrl+A then Delete empties the box, because the list starts from the box's text and would
    // otherwise begin at the current group.
    QTest::keyClick(box(user, "txtGroup_ID"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(user, "txtGroup_ID"), Qt::Key_Delete);
    Prompt::pushModalHandler(pick(QStringLiteral("AUDIT")));
    QLabel *picture = child<QLabel>(user, "ImgGroup");
    // The click lands on the centre of the picture label, which opens the group list like F2 does.
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    QCOMPARE(box(user, "txtGroup_ID")->text(), QStringLiteral("AUDIT"));
    QCOMPARE(box(user, "txtGroupName")->text(), QStringLiteral("AUDITORS"));
    // Closed without a save, so the caller is enabled again without an answer.
    ChildWindow::close(user);
    QTRY_VERIFY(!user);

    QPointer<QWidget> group = lookUp("frmGroupMaster");
    Prompt::pushModalHandler(pick(QStringLiteral("AUDIT")));
    // In the group master the help picture lists the groups, and a pick reads the stored group, so
    // it is not new.
    QLabel *help = child<QLabel>(group, "imgHelp");
    QTest::mouseClick(help, Qt::LeftButton, {}, help->rect().center());
    QCOMPARE(box(group, "txtGroup_ID")->text(), QStringLiteral("AUDIT"));
    QCOMPARE(box(group, "txtGroup_Name")->text(), QStringLiteral("AUDITORS"));
    QVERIFY(!newFlag(group));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestUserGroupWindows::deleteUser_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Yes and No differ only in the answer pushed to the single question.
void TestUserGroupWindows::deleteUser()
{
    QFETCH(bool, yes);
    seedClerks();
    QPointer<QWidget> user = lookUp("frmUserMaster", "User_ID", QStringLiteral("ASHA"));
    // The answer is pushed before DeleteRecord, so the question is answered without a real dialog.
    Prompt::pushAnswer(yes ? Prompt::Yes : Prompt::No);
    QVERIFY(WindowContract::call(user, "DeleteRecord"));
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Do you want to delete the record?"));
    QCOMPARE(shown[0].title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Question));
    // The confirmation offers exactly Yes and No, with the question icon.
    QCOMPARE(shown[0].buttons, Prompt::Yes | Prompt::No);
    QCOMPARE(userColumn(QStringLiteral("ASHA"), "User_Name").isNull(), yes);
    // The other seeded user stays either way, so the group count is 1 after yes and 2 after no.
    QCOMPARE(count("APPL_USER", QStringLiteral("CLERKS")), yes ? 1 : 2);
    // Only a delete that happened empties the boxes; a refusal keeps the record on screen.
    QCOMPARE(box(user, "txtUser_Name")->text().isEmpty(), yes);
    QVERIFY(m_caller->results.isEmpty());
}

// Deleting a group also deletes its users and its rights, and leaves the other group alone.
void TestUserGroupWindows::deleteGroupWithUsersAndRights()
{
    seedClerks();
    QPointer<QWidget> group = lookUp("frmGroupMaster", "Group_ID", QStringLiteral("CLERKS"));
    Prompt::pushAnswer(Prompt::Yes);
    QVERIFY(WindowContract::call(group, "DeleteRecord"));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(count("APPL_GROUP", QStringLiteral("CLERKS")), 0);
    QCOMPARE(count("APPL_USER", QStringLiteral("CLERKS")), 0);
    QCOMPARE(count("APPL_RIGHTS", QStringLiteral("CLERKS")), 0);
    QCOMPARE(count("APPL_GROUP", QStringLiteral("AUDIT")), 1);
    QCOMPARE(box(group, "txtGroup_ID")->text(), QString());
    QCOMPARE(box(group, "txtGroup_Name")->text(), QString());
}

// The trigger aborts the delete of the group row itself. Users and rights are deleted first
// (compare the previous test), so the counts show all three deletes undone together.
void TestUserGroupWindows::failedGroupDeleteChangesNothing()
{
    seedClerks();
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER keep_group BEFORE DELETE ON APPL_GROUP "
                                                "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    QPointer<QWidget> group = lookUp("frmGroupMaster", "Group_ID", QStringLiteral("CLERKS"));
    Prompt::pushAnswer(Prompt::Yes);
    QVERIFY(WindowContract::call(group, "DeleteRecord"));
    const auto shown = Prompt::takeShown();
    // The confirmation is the first message and the database error the second.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1].text.startsWith(QLatin1String("Error Number & Description")));
    // Users and rights deleted before the refusal are back.
    QCOMPARE(count("APPL_GROUP", QStringLiteral("CLERKS")), 1);
    QCOMPARE(count("APPL_USER", QStringLiteral("CLERKS")), 2);
    QCOMPARE(count("APPL_RIGHTS", QStringLiteral("CLERKS")), 2);
    // The window keeps showing the group that was not deleted.
    QCOMPARE(box(group, "txtGroup_ID")->text(), QStringLiteral("CLERKS"));
    QCOMPARE(box(group, "txtGroup_Name")->text(), QStringLiteral("BANK CLERKS"));
}

void TestUserGroupWindows::lookUpContract_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("idBox");
    QTest::newRow("group master") << "frmGroupMaster" << "Group Master" << "txtGroup_ID";
    QTest::newRow("user master") << "frmUserMaster" << "User Master" << "txtUser_ID";
}

// Each row runs the same LookUp rules against one master: a busy master turns away a second
// caller, Escape and Close free the caller without an answer, and a master without a caller stays
// open after saving.
void TestUserGroupWindows::lookUpContract()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, idBox);
    const QByteArray name = window.toLatin1();

    // A second caller while the first is served: told, and not taken.
    QPointer<QWidget> master = lookUp(name);
    auto *other = new CallerWindow;
    m_main->mdiArea()->addSubWindow(other)->show();
    // The second caller gets the master that is already open, plus a message, but no hold on it.
    QCOMPARE(lookUp(name, nullptr, QString(), other), master.data());
    QCOMPARE(Prompt::shownTexts(),
             QStringList{caption + QStringLiteral(" already in use.\nPlease complete previous request.")});
    QCOMPARE(Prompt::takeShown().first().title, kAppTitle);
    // The first caller stays disabled and the second is left enabled, because it was never taken.
    QVERIFY(!m_caller->isEnabled());
    QVERIFY(other->isEnabled());
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), master->parentWidget());

    // Escape closes it without an answer; the caller is back, in front.
    QTest::keyClick(box(master, idBox.toLatin1()), Qt::Key_Escape);
    QTRY_VERIFY(!master);
    QVERIFY(m_caller->isEnabled());
    QVERIFY(m_caller->results.isEmpty());
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), m_caller->parentWidget());

    // The frame's close box (here the toolbar's Close) lets the caller go as well.
    master = lookUp(name);
    QVERIFY(!m_caller->isEnabled());
    // close() on the sub-window is what the frame's close box and the toolbar's Close do.
    QVERIFY(master->parentWidget()->close());
    QTRY_VERIFY(!master);
    QVERIFY(m_caller->isEnabled());

    // Opened without a caller, a save leaves it open.
    master = openAlone(window);
    enter(master, idBox.toLatin1(), QStringLiteral("NEWONE"));
    enter(master, window == QLatin1String("frmGroupMaster") ? "txtGroup_Name" : "txtUser_Name", QStringLiteral("NAME"));
    QVERIFY(WindowContract::call(master, "SaveRecord"));
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCoreApplication::processEvents();
    // processEvents gives a deferred close its chance before the check that the window is still
    // there.
    QVERIFY(master && master->isVisible());
    QVERIFY(!newFlag(master));
    QVERIFY(m_caller->results.isEmpty());
}

// A window made straight from the registry is not yet in the workspace. LookUp puts it there
// beside its caller.
void TestUserGroupWindows::lookUpGivesAWindowOfItsOwnAPlace()
{
    seedClerks();
    // Made straight from the registry, not yet in the workspace: LookUp puts
    // it beside its caller, at the top left corner.
    QPointer<QWidget> group = WindowRegistry::create(QStringLiteral("frmGroupMaster"));
    QVERIFY(group);
    group->setProperty("Group_ID", QStringLiteral("AUDIT"));
    QMetaObject::invokeMethod(group, "LookUp", Q_ARG(QWidget *, m_caller.data()));
    auto *frame = qobject_cast<QMdiSubWindow *>(group->parentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->mdiArea(), m_main->mdiArea());
    QCOMPARE(frame->pos(), QPoint(0, 0));
    // The frame has neither a minimize nor a maximize button while it serves a caller.
    QVERIFY(!(frame->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The preset group is read as LookUp runs, with no key pressed.
    QCOMPARE(box(group, "txtGroup_Name")->text(), QStringLiteral("AUDITORS"));
    QVERIFY(!m_caller->isEnabled());
    QTest::keyClick(box(group, "txtGroup_Name"), Qt::Key_Escape);
    QTRY_VERIFY(!group);
    QVERIFY(m_caller->isEnabled());
}

// F4 and Alt+Down both open a combo's list, and each runs on both masters.
void TestUserGroupWindows::escapeClosesTheListFirst_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QKeyCombination>("opens");
    for (const auto &[name, window] : {std::pair{"user master", "frmUserMaster"}, std::pair{"group master", "frmGroupMaster"}}) {
        QTest::addRow("%s, F4", name) << window << QKeyCombination(Qt::Key_F4);
        QTest::addRow("%s, Alt+Down", name) << window << QKeyCombination(Qt::AltModifier, Qt::Key_Down);
    }
}

// The clerk types a new user (or group), goes on to Active, opens its list
// and leaves it with Escape: only the list closes, and the typing stays. The
// next Escape closes the window, which stores nothing and tells no caller.
void TestUserGroupWindows::escapeClosesTheListFirst()
{
    QFETCH(QString, window);
    QFETCH(QKeyCombination, opens);
    seedClerks();
    const MasterBoxes boxes(window);
    QMap<QString, QString> typed;
    QPointer<QWidget> master = openTyped(boxes, &typed);
    QVERIFY(master);
    auto *active = child<QComboBox>(master, "cboActive");
    // After openTyped the focus is on the last box left, and one to three Tabs reach Active
    // depending on the master. The loop stops as soon as Active has the focus.
    for (int tabs = 0; QApplication::focusWidget() != active && tabs < 3; ++tabs)
        WindowDriver::pressKeyboard(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), active);
    // These are the checks that must hold after the list closes: the typed boxes, the default "Y",
    // and the caller still disabled.
    const auto unchanged = [&] {
        QVERIFY(master && master->isVisible());
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(box(master, it.key().toLatin1())->text(), it.value());
        QCOMPARE(active->currentText(), QStringLiteral("Y"));
        QVERIFY(!m_caller->isEnabled());
    };

    // pressKeyboard delivers keys through the driver to the focused widget.
    WindowDriver::pressKeyboard(opens.key(), opens.keyboardModifiers());
    QTRY_VERIFY(active->view()->isVisible());
    // This Escape must go to the open list and not reach the window.
    WindowDriver::pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!active->view()->isVisible());
    unchanged();
    QCOMPARE(QApplication::focusWidget(), active);
    QCOMPARE(Prompt::shownTexts(), QStringList());

    // With no list open, Escape closes the window.
    WindowDriver::pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!master);
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QVERIFY(m_caller->isEnabled());
    QVERIFY(m_caller->results.isEmpty());
    // An invalid QVariant means no row for the typed id; the escape stored nothing.
    QVERIFY(!boxes.storedName(QStringLiteral("TELLERS")).isValid());
}

// Two ways a held Escape can repeat: as release-and-press pairs without a repeat mark, or as
// presses only. The "lookup" row holds Escape over the group lookup dialog instead of a combo
// list.
void TestUserGroupWindows::heldEscapeClosesTheListOnly_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<WindowDriver::Repeats>("repeats");
    QTest::newRow("user master, list, unmarked release and press")
        << "frmUserMaster" << "list" << WindowDriver::Repeats::ReleaseAndPress;
    QTest::newRow("user master, list, presses alone") << "frmUserMaster" << "list" << WindowDriver::Repeats::PressesOnly;
    QTest::newRow("user master, group lookup, unmarked release and press")
        << "frmUserMaster" << "lookup" << WindowDriver::Repeats::ReleaseAndPress;
    QTest::newRow("group master, list, unmarked release and press")
        << "frmGroupMaster" << "list" << WindowDriver::Repeats::ReleaseAndPress;
}

// As above, with Escape held down for a while on a busy machine, its
// repeats unmarked as the desktop sends them: the list or the lookup grid
// closes, and the window stays with its typing. A new stroke closes it.
void TestUserGroupWindows::heldEscapeClosesTheListOnly()
{
    QFETCH(QString, window);
    QFETCH(QString, opened);
    QFETCH(WindowDriver::Repeats, repeats);
    seedClerks();
    const MasterBoxes boxes(window);
    QMap<QString, QString> typed;
    QPointer<QWidget> master = openTyped(boxes, &typed);
    QVERIFY(master);
    auto *active = child<QComboBox>(master, "cboActive");
    // Where the focus must end up: on the combo for a list, on the group box for a lookup.
    QWidget *focus = active;
    if (opened == "list") {
        for (int tabs = 0; QApplication::focusWidget() != active && tabs < 3; ++tabs)
            WindowDriver::pressKeyboard(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), active);
        WindowDriver::pressKeyboard(Qt::Key_F4);
        QTRY_VERIFY(active->view()->isVisible());
        // holdKey sends the repeated Escapes to the main window, as the desktop would while the
        // key stays down.
        WindowDriver::holdKey(Qt::Key_Escape, repeats, m_main);
        QTRY_VERIFY(!active->view()->isVisible());
    } else {
        // The lookup grid as the clerk has it, held open until Escape.
        focus = box(master, "txtGroup_ID");
        focus->setFocus();
        bool shown = false;
        // singleShot(0) runs once exec has started the dialog's loop. It records whether the grid
        // was visible, then holds Escape over it. The 5000 ms accept ends the dialog even if
        // Escape never closes it.
        Prompt::pushModalHandler([&](QDialog *grid) {
            QTimer::singleShot(0, grid, [&, grid] {
                shown = grid->isVisible();
                WindowDriver::holdKey(Qt::Key_Escape, repeats, m_main);
            });
            QTimer::singleShot(5000, grid, &QDialog::accept); // never blocks the test
            return grid->exec();
        });
        WindowDriver::pressKeyboard(Qt::Key_F2);
        // Proves the held Escape really reached a grid that was visible.
        QVERIFY(shown);
    }
    // keyboardBackTo hands the keyboard back to the main window once the key is released.
    WindowDriver::keyboardBackTo(m_main);
    QVERIFY(master && master->isVisible());
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(box(master, it.key().toLatin1())->text(), it.value());
    QCOMPARE(active->currentText(), QStringLiteral("Y"));
    QVERIFY(!m_caller->isEnabled());
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(Prompt::shownTexts(), QStringList());

    // A fresh press, after the held key is released, closes the window.
    WindowDriver::pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!master);
    QVERIFY(m_caller->isEnabled());
    QVERIFY(m_caller->results.isEmpty());
    QVERIFY(!boxes.storedName(QStringLiteral("TELLERS")).isValid());
}

// A name of blanks only counts as no name. The focus column names the box that must get the focus
// back.
void TestUserGroupWindows::requiredEntries_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("group without id") << "frmGroupMaster" << "" << "ANY" << "Entry of Group ID is mandatory"
                                      << "txtGroup_ID";
    QTest::newRow("group without name") << "frmGroupMaster" << "NEWG" << "   " << "Entry of Name is mandatory"
                                        << "txtGroup_Name";
    QTest::newRow("user without name") << "frmUserMaster" << "NEWU" << "  " << "Entry of Name is mandatory"
                                       << "txtUser_Name";
    QTest::newRow("user without id") << "frmUserMaster" << "" << "Any One" << "Entry of User ID is mandatory"
                                     << "txtUser_ID";
}

void TestUserGroupWindows::requiredEntries()
{
    QFETCH(QString, window);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const bool isGroup = window == QLatin1String("frmGroupMaster");
    // The id is typed only when the row has one, so the "without id" rows save with an empty id
    // box.
    QPointer<QWidget> master = lookUp(window.toLatin1());
    if (!id.isEmpty())
        enter(master, isGroup ? "txtGroup_ID" : "txtUser_ID", id);
    type(master, isGroup ? "txtGroup_Name" : "txtUser_Name", name);
    // The check runs on save, not on leaving the box. The name is typed without a Tab.
    QTest::mouseClick(child<QPushButton>(master, "cmdSave"), Qt::LeftButton);
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].title, kAppTitle);
    // Required-entry messages use the application title, no icon and only Ok.
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::None));
    QCOMPARE(shown[0].buttons, Prompt::Ok);
    QCOMPARE(QApplication::focusWidget(), box(master, focus.toLatin1()));
    QVERIFY(master);
    QVERIFY(m_caller->results.isEmpty());
    // Nothing is inserted, whichever entry was missing.
    QCOMPARE(count(isGroup ? "APPL_GROUP" : "APPL_USER", id), 0);
}

void TestUserGroupWindows::failedSaveKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::newRow("group master") << "frmGroupMaster" << "APPL_GROUP";
    QTest::newRow("user master") << "frmUserMaster" << "APPL_USER";
}

// A trigger makes each insert into the master's table fail with a text of its own.
void TestUserGroupWindows::failedSaveKeepsTheWindowOpen()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    const bool isGroup = window == QLatin1String("frmGroupMaster");
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                     .arg(table)));
    QPointer<QWidget> master = lookUp(window.toLatin1());
    enter(master, isGroup ? "txtGroup_ID" : "txtUser_ID", QStringLiteral("NEWONE"));
    enter(master, isGroup ? "txtGroup_Name" : "txtUser_Name", QStringLiteral("NEW ONE"));
    QTest::mouseClick(child<QPushButton>(master, "cmdSave"), Qt::LeftButton);
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // The database error is shown in the "Error Number=" form, and the trigger's text passes
    // through to the user.
    QVERIFY(shown[0].text.startsWith(QLatin1String("Error Number=")));
    QVERIFY(shown[0].text.contains(QLatin1String("disk full")));
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    // Open as it was, the caller not told and still waiting.
    QCoreApplication::processEvents();
    QVERIFY(master && master->isVisible());
    // Still new, because nothing was stored.
    QVERIFY(newFlag(master));
    QCOMPARE(box(master, isGroup ? "txtGroup_Name" : "txtUser_Name")->text(), QStringLiteral("NEW ONE"));
    QVERIFY(m_caller->results.isEmpty());
    QVERIFY(!m_caller->isEnabled());

    // Once the cause is gone, the same entry saves.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DROP TRIGGER refuse_insert")));
    // The same window, with the same typing, saves once the trigger is dropped; it then answers
    // the caller and closes.
    QTest::mouseClick(child<QPushButton>(master, "cmdSave"), Qt::LeftButton);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(m_caller->results, QStringList{QString()});
    QTRY_VERIFY(!master);
    QCOMPARE(isGroup ? groupColumn(QStringLiteral("NEWONE"), "Group_Name").toString()
                     : userColumn(QStringLiteral("NEWONE"), "User_Name").toString(),
             QStringLiteral("NEW ONE"));
}

// Each master is checked with an id that is stored and with one that is not; otherName is empty
// for the new one.
void TestUserGroupWindows::saveIsForTheIdInTheBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("otherName");
    QTest::newRow("group master, another group") << "frmGroupMaster" << "AUDIT" << "AUDITORS";
    QTest::newRow("group master, a new group") << "frmGroupMaster" << "FRESH" << "";
    QTest::newRow("user master, another user") << "frmUserMaster" << "ASHA" << "Asha Rao";
    QTest::newRow("user master, a new user") << "frmUserMaster" << "FRESH" << "";
}

// The window is opened alone, so a save neither closes it nor answers anyone.
void TestUserGroupWindows::saveIsForTheIdInTheBox()
{
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(QString, otherName);
    seedClerks();
    const MasterBoxes m(window);
    const char *idBox = m.idBox();
    const char *nameBox = m.nameBox();
    const QString first = m.first();
    const QString firstName = m.isGroup ? QStringLiteral("BANK CLERKS") : QStringLiteral("Ravi Kumar");
    auto storedName = [&m](const QString &id) { return m.storedName(id); };

    QPointer<QWidget> master = openAlone(window);
    enter(master, idBox, first);
    QCOMPARE(box(master, nameBox)->text(), firstName);
    enter(master, nameBox, QStringLiteral("CHANGED"));
    // Back to the id box: another id typed, then Save from the toolbar.
    type(master, idBox, other);
    QVERIFY(WindowContract::call(master, "SaveRecord"));

    // Nothing is written; the window shows the record of the id typed, as
    // leaving the box would, and the save stops there.
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    // The first record keeps its stored name, and the "CHANGED" typed for it is dropped.
    QCOMPARE(storedName(first).toString(), firstName);
    QCOMPARE(box(master, nameBox)->text(), otherName);
    if (otherName.isEmpty()) {
        // For an id with no row, the window is on a new, empty record.
        QVERIFY(storedName(other).isNull());
        QVERIFY(newFlag(master));
    } else {
        QCOMPARE(storedName(other).toString(), otherName);
    }
    // Saved again, now that it shows the record, it saves that record.
    enter(master, nameBox, QStringLiteral("SHOWN"));
    // Now the window shows the other record, so the second save writes to it and leaves the first
    // alone.
    QVERIFY(WindowContract::call(master, "SaveRecord"));
    QCOMPARE(storedName(other).toString(), QStringLiteral("SHOWN"));
    QCOMPARE(storedName(first).toString(), firstName);
}

void TestUserGroupWindows::deleteIsForTheIdInTheBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("yes");
    QTest::newRow("group master, another group, yes") << "frmGroupMaster" << "AUDIT" << true;
    QTest::newRow("group master, another group, no") << "frmGroupMaster" << "AUDIT" << false;
    QTest::newRow("group master, no such group") << "frmGroupMaster" << "FRESH" << false;
    QTest::newRow("user master, another user, yes") << "frmUserMaster" << "ASHA" << true;
    QTest::newRow("user master, another user, no") << "frmUserMaster" << "ASHA" << false;
    QTest::newRow("user master, no such user") << "frmUserMaster" << "FRESH" << false;
}

// Delete from the toolbar (which takes no focus) with another id typed over
// the one shown: the record the id box names is shown and, after the usual
// question, deleted; an id nothing is stored under deletes nothing, and the
// clerk is told so. The record shown before stays as it is either way.
void TestUserGroupWindows::deleteIsForTheIdInTheBox()
{
    // The stored name is taken from the table before the window opens, and the first record must
    // still have it at the end.
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(bool, yes);
    seedClerks();
    const MasterBoxes m(window);
    const QString noun = m.isGroup ? QStringLiteral("group") : QStringLiteral("user");
    auto storedName = [&m](const QString &id) { return m.storedName(id); };
    const QString first = m.first();
    const QVariant firstName = storedName(first);
    const QVariant otherName = storedName(other);

    QPointer<QWidget> master = openAlone(window);
    enter(master, m.idBox(), first);
    type(master, m.idBox(), other);
    // A question comes only for a stored id, so an answer is pushed only then; cleanup's
    // pending-answer check would catch a wrong guess.
    const bool stored = !otherName.isNull();
    if (stored)
        Prompt::pushAnswer(yes ? Prompt::Yes : Prompt::No);
    QVERIFY(WindowContract::call(master, "DeleteRecord"));
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    QCOMPARE(storedName(first), firstName);
    if (!stored) {
        // An id with no row gets this message instead of the question, and the window stays on a
        // new record.
        QCOMPARE(shown, QStringList{QStringLiteral("The %1 FRESH is not stored; nothing was deleted.").arg(noun)});
        QVERIFY(newFlag(master));
        return;
    }
    QCOMPARE(shown, QStringList{QStringLiteral("Do you want to delete the record?")});
    QCOMPARE(storedName(other).isNull(), yes);
    // Kept, it is the record the window shows now.
    QCOMPARE(box(master, m.nameBox())->text(), yes ? QString() : otherName.toString());
}

// A save that shows another record first has saved nothing: the caller is
// not answered, and the window stays open on the record it now shows.
void TestUserGroupWindows::saveOfAnotherIdKeepsTheCallerWaiting()
{
    // The caller presets group AUDIT, and the clerk then types an existing user over it.
    seedClerks();
    QPointer<QWidget> user = lookUp("frmUserMaster", "Group_ID", QStringLiteral("AUDIT"));
    QVERIFY(user);
    type(user, "txtUser_ID", QStringLiteral("ASHA"));
    // This save only shows the typed user; it writes nothing, so the caller stays waiting.
    QVERIFY(WindowContract::call(user, "SaveRecord"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QVERIFY(user);
    QVERIFY(m_caller->results.isEmpty());
    QVERIFY(!m_caller->isEnabled());
    QCOMPARE(box(user, "txtUser_Name")->text(), QStringLiteral("Asha Rao"));
    // The user's stored group replaces the preset one once the record is shown.
    QCOMPARE(box(user, "txtGroup_ID")->text(), QStringLiteral("CLERKS"));
    QCOMPARE(userColumn(QStringLiteral("ASHA"), "Group_id").toString(), QStringLiteral("CLERKS"));
}

void TestUserGroupWindows::reopenedWithTheSameGroupReadsAtOnce()
{
    seedClerks();
    QPointer<QWidget> group = lookUp("frmGroupMaster", "Group_ID", QStringLiteral("CLERKS"));
    // Read as it opens, before the focus leaves the locked id box.
    QCOMPARE(QApplication::focusWidget(), box(group, "txtGroup_ID"));
    // The id box is locked, and the name was already read, before the focus ever left it.
    QVERIFY(box(group, "txtGroup_ID")->isReadOnly());
    QCOMPARE(box(group, "txtGroup_Name")->text(), QStringLiteral("BANK CLERKS"));
    QVERIFY(!newFlag(group));
    QTest::keyClick(box(group, "txtGroup_ID"), Qt::Key_Escape);
    QTRY_VERIFY(!group);

    // Changed meanwhile, and opened again with the same group.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_GROUP SET Group_Name = 'CLERKS OF THE BANK', "
                                                "ActiveYN_flag = 'N' WHERE Group_id = 'CLERKS'")));
    // The second opening reads the row as it now stands, so the outside change and the inactive
    // flag show.
    group = lookUp("frmGroupMaster", "Group_ID", QStringLiteral("CLERKS"));
    QCOMPARE(box(group, "txtGroup_Name")->text(), QStringLiteral("CLERKS OF THE BANK"));
    QCOMPARE(child<QComboBox>(group, "cboActive")->currentText(), QStringLiteral("N"));
    enter(group, "txtGroup_Name", QStringLiteral("counter clerks"));
    QTest::mouseClick(child<QPushButton>(group, "cmdSave"), Qt::LeftButton);
    QTRY_VERIFY(!group);
    // The name is stored in capitals, the flag keeps the outside "N", and the other group is
    // untouched.
    QCOMPARE(groupColumn(QStringLiteral("CLERKS"), "Group_Name").toString(), QStringLiteral("COUNTER CLERKS"));
    QCOMPARE(groupColumn(QStringLiteral("CLERKS"), "ActiveYN_flag").toString(), QStringLiteral("N"));
    QCOMPARE(groupColumn(QStringLiteral("AUDIT"), "Group_Name").toString(), QStringLiteral("AUDITORS"));
    QCOMPARE(m_caller->results.size(), 1);
}

// The menu entry opens the window for the logged-in user.
void TestUserGroupWindows::changeOwnPassword()
{
    QAction *entry = m_main->findChild<QAction *>(QStringLiteral("mnuChangePassword"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QPointer<QWidget> window = m_main->activeChild();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Update Password"));
    QCOMPARE(box(window, "txtUser_ID")->text(), QStringLiteral("ADMIN"));
    QVERIFY(box(window, "txtUser_ID")->isReadOnly());
    // The stored password is never read back into the window.
    QCOMPARE(box(window, "txtPassword")->text(), QString());
    QCOMPARE(box(window, "txtConfirmPassword")->text(), QString());
    QCOMPARE(box(window, "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(WindowDriver::layoutFaults(window).join(u'\n'), QString());
    QPushButton *save = child<QPushButton>(window, "cmdSave");

    QTest::mouseClick(save, Qt::LeftButton);
    // An empty password is refused, and the focus goes to the password box.
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Entry of Password is mandatory")});
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPassword"));
    type(window, "txtPassword", QStringLiteral("  new pass "));
    // The confirmation is missing a letter, so this save must fail on the mismatch with the focus
    // on the confirmation.
    type(window, "txtConfirmPassword", QStringLiteral("new pas"));
    QVERIFY(WindowContract::call(window, "SaveRecord"));
    QCOMPARE(Prompt::takeShown().last().text, QStringLiteral("Password is not entered correctly"));
    QCOMPARE(QApplication::focusWidget(), box(window, "txtConfirmPassword"));

    // Choosing the entry again brings the window forward as it is.
    entry->trigger();
    QCOMPARE(m_main->activeChild(), window.data());
    QCOMPARE(box(window, "txtPassword")->text(), QStringLiteral("  new pass "));

    // Spaces around the confirmation do not count; the password keeps its own.
    type(window, "txtConfirmPassword", QStringLiteral("new pass"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(Prompt::shown().isEmpty());
    QTRY_VERIFY(!window);
    const QString stored = userColumn(QStringLiteral("ADMIN"), "User_Password").toString();
    // The stored value is an argon2id hash string, so the plain text never reaches the table.
    QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!stored.contains(QLatin1String("new pass")));

    clsUserAccess access;
    QCOMPARE(access.validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin")), QStringLiteral("Worng Password"));
    QCOMPARE(access.validateUser(QStringLiteral("ADMIN"), QStringLiteral("new pass")), QStringLiteral("Worng Password"));
    // Only the password with its own blanks is accepted; the trimmed form is refused.
    QCOMPARE(access.validateUser(QStringLiteral("ADMIN"), QStringLiteral("  new pass ")), QString());

    // Escape closes it without a save.
    entry->trigger();
    window = m_main->activeChild();
    type(window, "txtPassword", QStringLiteral("other"));
    QTest::keyClick(box(window, "txtPassword"), Qt::Key_Escape);
    QTRY_VERIFY(!window);
    // Escape leaves the hash from the previous save in place.
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "User_Password").toString(), stored);
}

// Each row changes or deletes ADMIN's row in the second copy, either before the window opens or
// after. The refusal column holds the exact text expected.
void TestUserGroupWindows::passwordSaveRefusesARowChangedMeanwhile_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("beforeOpening");
    QTest::addColumn<QString>("refusal");
    const QString changed = QStringLiteral("The user ADMIN has been changed by someone else since it was read; nothing "
                                           "was saved. Read the user again and make the change again.");
    const QString gone = QStringLiteral("The user ADMIN no longer exists; nothing was saved.");
    QTest::newRow("password changed in another copy")
        << QStringLiteral("UPDATE APPL_USER SET User_Password = '%1' WHERE User_id = 'ADMIN'")
               .arg(Global::HashPassword(QStringLiteral("other copy's")))
        << false << changed;
    QTest::newRow("demoted by another administrator")
        << QStringLiteral("UPDATE APPL_USER SET Group_id = 'CLERKS', ActiveYNflag = 'N', UpdatedId = 'OTHER' "
                          "WHERE User_id = 'ADMIN'")
        << false << changed;
    QTest::newRow("deleted meanwhile") << QStringLiteral("DELETE FROM APPL_USER WHERE User_id = 'ADMIN'") << false
                                       << gone;
    QTest::newRow("deleted before the window opened")
        << QStringLiteral("DELETE FROM APPL_USER WHERE User_id = 'ADMIN'") << true << gone;
}

// The user opens Change Password; meanwhile another copy of the program
// changes or deletes the user's row. The save is refused as User Master
// refuses it, plainly, and writes nothing; the window reads the user again
// and takes the password typed again, while a deleted user stays deleted.
void TestUserGroupWindows::passwordSaveRefusesARowChangedMeanwhile()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, beforeOpening);
    QFETCH(QString, refusal);
    seedClerks();
    // The second copy writes through its own connection, which the main connection sees as another
    // program.
    TestSql::SecondCopy other(m_home->folder());
    if (beforeOpening)
        QVERIFY(other.run(meanwhile));
    QPointer<QWidget> window = m_main->openWindow(QStringLiteral("mnuChangePassword"));
    QVERIFY(window);
    if (!beforeOpening)
        QVERIFY(other.run(meanwhile));
    // tableImage gives a picture of the whole table, ordered by id, so the refused save can be
    // shown to have written nothing.
    const QString before = TestSql::tableImage(QStringLiteral("APPL_USER"), QStringLiteral("User_id"));

    type(window, "txtPassword", QStringLiteral("new secret"));
    type(window, "txtConfirmPassword", QStringLiteral("new secret"));
    QTest::mouseClick(child<QPushButton>(window, "cmdSave"), Qt::LeftButton);
    QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, refusal);
    QCOMPARE(shown[0].title, kAppTitle);
    QCOMPARE(shown[0].icon, Prompt::Icon::Warning);
    QCOMPARE(TestSql::tableImage(QStringLiteral("APPL_USER"), QStringLiteral("User_id")), before);
    // Read again: the boxes are empty for the password to be typed again.
    QCoreApplication::processEvents();
    QVERIFY(window && window->isVisible());
    QCOMPARE(box(window, "txtPassword")->text(), QString());
    QCOMPARE(box(window, "txtConfirmPassword")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPassword"));

    type(window, "txtPassword", QStringLiteral("new secret"));
    type(window, "txtConfirmPassword", QStringLiteral("new secret"));
    QVERIFY(WindowContract::call(window, "SaveRecord"));
    // A deleted user stays refused, and the table stays exactly as it was.
    if (refusal.contains(QLatin1String("no longer exists"))) {
        // Never brought back by a password alone.
        shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, refusal);
        QCOMPARE(shown[0].icon, Prompt::Icon::Warning);
        QCOMPARE(TestSql::scalar(QStringLiteral("SELECT count(*) FROM APPL_USER WHERE User_id = 'ADMIN'")).toInt(), 0);
        QCOMPARE(TestSql::tableImage(QStringLiteral("APPL_USER"), QStringLiteral("User_id")), before);
        return;
    }
    // Saved over the row as now stored: the other copy's change stays.
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QTRY_VERIFY(!window);
    QVERIFY(Global::VerifyPassword(QStringLiteral("new secret"),
                                   userColumn(QStringLiteral("ADMIN"), "User_Password").toString()));
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "UpdatedId").toString(), QStringLiteral("ADMIN"));
    // A save after the reread keeps whatever the other copy changed, such as group and active
    // flag, and writes only the password and the update id.
    const bool demoted = meanwhile.contains(QLatin1String("Group_id"));
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "Group_id").toString(),
             demoted ? QStringLiteral("CLERKS") : QStringLiteral("ADMIN"));
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "ActiveYNflag").toString(),
             demoted ? QStringLiteral("N") : QStringLiteral("Y"));
}

// An administrator opens a user; meanwhile the user changes the password in
// another copy of the program. The administrator's save is refused and
// changes nothing; read again, the user saves with the new password kept.
void TestUserGroupWindows::userSaveRefusesARowChangedMeanwhile()
{
    // The Designation is set before the window reads the user, so it belongs to what the window
    // saw.
    seedClerks();
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_USER SET Designation = 'MANAGER' WHERE User_id = 'RAVI'")));
    QPointer<QWidget> master = openAlone(QStringLiteral("frmUserMaster"));
    enter(master, "txtUser_ID", QStringLiteral("RAVI"));
    QCOMPARE(box(master, "txtUser_Name")->text(), QStringLiteral("Ravi Kumar"));

    const QString changed = Global::HashPassword(QStringLiteral("ravi's own"));
    TestSql::SecondCopy other(m_home->folder());
    // The password is changed through the other connection after the window read the row.
    QVERIFY(other.run(QStringLiteral("UPDATE APPL_USER SET User_Password = ? WHERE User_id = 'RAVI'"), {changed}));
    enter(master, "txtUser_Name", QStringLiteral("Ravi K"));
    QVERIFY(WindowContract::call(master, "SaveRecord"));
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QLatin1String("has been changed by someone else since it was read")), qPrintable(shown[0]));
    // The refused save leaves both the old name and the other copy's password hash as they are.
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Name").toString(), QStringLiteral("Ravi Kumar"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Password").toString(), changed);
    QVERIFY(master && master->isVisible());

    // Read again by leaving the id box, changed again: saved, and only the
    // name is written.
    enter(master, "txtUser_ID", QStringLiteral("RAVI"));
    QCOMPARE(box(master, "txtUser_Name")->text(), QStringLiteral("Ravi Kumar"));
    enter(master, "txtUser_Name", QStringLiteral("Ravi K"));
    QVERIFY(WindowContract::call(master, "SaveRecord"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Name").toString(), QStringLiteral("Ravi K"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "User_Password").toString(), changed);
    // The save writes only the name; the password, designation and group stay as stored.
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "Designation").toString(), QStringLiteral("MANAGER"));
    QCOMPARE(userColumn(QStringLiteral("RAVI"), "Group_id").toString(), QStringLiteral("CLERKS"));
}

// An update trigger makes the password save fail with a database error instead of a refusal.
void TestUserGroupWindows::failedPasswordSaveKeepsTheWindowOpen()
{
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER lock_users BEFORE UPDATE ON APPL_USER "
                                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    QPointer<QWidget> window = m_main->openWindow(QStringLiteral("mnuChangePassword"));
    type(window, "txtPassword", QStringLiteral("secret"));
    type(window, "txtConfirmPassword", QStringLiteral("secret"));
    QVERIFY(WindowContract::call(window, "SaveRecord"));
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY(shown[0].text.contains(QLatin1String("locked")));
    QCoreApplication::processEvents();
    QVERIFY(window && window->isVisible());
    // The window stays open with the typed password, so the user can save again.
    QCOMPARE(box(window, "txtPassword")->text(), QStringLiteral("secret"));
    clsUserAccess access;
    // The old password still admits ADMIN, so nothing was written.
    QCOMPARE(access.validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin")), QString());
}

void TestUserGroupWindows::passwordSaveOfAUserBackMeanwhile_data()
{
    QTest::addColumn<bool>("beforeOpening");
    QTest::newRow("deleted before the window opened") << true;
    QTest::newRow("deleted while it was open") << false;
}

// The logged-in user's row is deleted in another copy of the program and
// stored again there (an administrator undoing a mistake). A save while it
// is gone is refused; the first save once it is back stores the password
// over the row as it now stands, and nothing else of it changes.
void TestUserGroupWindows::passwordSaveOfAUserBackMeanwhile()
{
    // The row is deleted either before the window opens or while it is open.
    QFETCH(bool, beforeOpening);
    TestSql::SecondCopy other(m_home->folder());
    QVERIFY(other.run(QStringLiteral("UPDATE APPL_USER SET User_Name = 'Chief', UpdatedId = 'OTHER' WHERE User_id = 'ADMIN'")));
    QVERIFY(other.run(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM APPL_USER WHERE User_id = 'ADMIN'")));
    const QString deleted = QStringLiteral("DELETE FROM APPL_USER WHERE User_id = 'ADMIN'");
    if (beforeOpening)
        QVERIFY(other.run(deleted));
    QPointer<QWidget> window = m_main->openWindow(QStringLiteral("mnuChangePassword"));
    QVERIFY(window);
    if (!beforeOpening)
        QVERIFY(other.run(deleted));
    const auto typePassword = [&] {
        type(window, "txtPassword", QStringLiteral("new secret"));
        type(window, "txtConfirmPassword", QStringLiteral("new secret"));
    };
    typePassword();
    QTest::mouseClick(child<QPushButton>(window, "cmdSave"), Qt::LeftButton);
    // While the row is gone, the save is refused with this exact text and inserts nothing.
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("The user ADMIN no longer exists; nothing was saved.")});
    Prompt::takeShown();
    QCOMPARE(TestSql::scalar(QStringLiteral("SELECT count(*) FROM APPL_USER WHERE User_id = 'ADMIN'")).toInt(), 0);

    // The row comes back exactly as it was kept, including the other copy's name and update id.
    QVERIFY(other.run(QStringLiteral("INSERT INTO APPL_USER SELECT * FROM temp.kept")));
    typePassword();
    QTest::mouseClick(child<QPushButton>(window, "cmdSave"), Qt::LeftButton);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QTRY_VERIFY(!window);
    QVERIFY(Global::VerifyPassword(QStringLiteral("new secret"),
                                   userColumn(QStringLiteral("ADMIN"), "User_Password").toString()));
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "User_Name").toString(), QStringLiteral("Chief"));
    // The save stamps ADMIN as the updater, replacing OTHER.
    QCOMPARE(userColumn(QStringLiteral("ADMIN"), "UpdatedId").toString(), QStringLiteral("ADMIN"));
    // Nothing else of the row moved.
    QCOMPARE(TestSql::rows(gConnMain(), QStringLiteral("SELECT Group_id, User_Name, LoginYNflag, ActiveYNflag, CreatedId "
                                                       "FROM APPL_USER WHERE User_id = 'ADMIN'")),
             TestSql::rows(QSqlDatabase::database(QStringLiteral("second copy"), false),
                           QStringLiteral("SELECT Group_id, User_Name, LoginYNflag, ActiveYNflag, CreatedId FROM temp.kept")));
}

// QTEST_MAIN supplies main, with an application object for the widgets. The .moc include is needed
// for the Q_OBJECT classes declared in this file.
QTEST_MAIN(TestUserGroupWindows)
#include "tst_usergroupwindows.moc"
