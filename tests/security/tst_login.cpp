/*
 * Drives the login window through Qt Test the way a user would, on a fresh installation. A fixture
 * installs the home, replaces ending the program with recording the exit code, opens the window
 * and finds its three controls by object name. Each slot types into the boxes or sends keys, then
 * checks the prompts Prompt recorded, the recorded exit codes, whether a main window now exists
 * and whether the login window has deleted itself. initTestCase must run first so UserSession
 * reaches the shared user access object; the fixture's destructor tears down the windows and that
 * object again before the next slot.
 */
#include "Db.h"
#include "Global.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowDriver.h"
#include "UserSession.h"
#include "clsUser.h"
#include "clsUserAccess.h"
#include "frmlogin.h"
#include "modNew.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The login window as a user meets it, on a fresh installation.
struct LoginFixture {
    // Owns the installation the window opens on; open() makes no window unless install() succeeds.
    TestHome home;
    // Exit codes handed to the end-program handler, in order; empty means the program was never
    // asked to end.
    QList<int> ended;
    // A QPointer because WA_DeleteOnClose lets the window delete itself, which turns this pointer
    // null; the tests wait for that with QTRY_VERIFY(!f.window).
    QPointer<frmlogin> window;
    // Found by object name in open(); a control that is not found stays null and makes open()
    // return false.
    QLineEdit *user = nullptr;
    QLineEdit *pass = nullptr;
    QPushButton *login = nullptr;

    bool open()
    {
        if (!home.install())
            return false;
        // Records the code instead of ending, so a third refusal or an Escape leaves the test
        // process running and the code can be compared.
        modNew::setEndProgramHandler([this](int code) { ended.append(code); });
        window = new frmlogin;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        user = window->findChild<QLineEdit *>(QStringLiteral("txtuser"));
        pass = window->findChild<QLineEdit *>(QStringLiteral("txtpass"));
        login = window->findChild<QPushButton *>(QStringLiteral("cmdLogin"));
        // Callers must check this result, since attempt() dereferences all three pointers without
        // checking.
        return user && pass && login;
    }
    // Clears each box before typing so the preset user is replaced, and types through keyClicks so
    // the box's own key handling, such as making capitals, takes effect before the click.
    void attempt(const QString &id, const QString &password)
    {
        user->clear();
        QTest::keyClicks(user, id);
        pass->clear();
        QTest::keyClicks(pass, password);
        QTest::mouseClick(login, Qt::LeftButton);
    }
    ~LoginFixture()
    {
        // Deleting through the QPointer does nothing once the window has deleted itself, and the
        // main window a login created is deleted too, so no window outlives the slot.
        delete window;
        delete MDIMain::current();
        releaseUserAccess();
    }
};

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensPreset();
    void blankUserIsNotAnAttempt();
    void threeRefusalsEndTheProgram();
    void twoRefusalsThenLogin();
    void escapeEndsTheProgram_data();
    void escapeEndsTheProgram();
    void heldEscapeClosesTheMenuOnly_data();
    void heldEscapeClosesTheMenuOnly();
    void enterOnTheButtonLogsIn();
    void keyboardAloneFromTheButton();
    void unreadableUsersSpendNoAttempt();
};

void TestLogin::initTestCase()
{
    // The provider hands out the global user access object and the releaser frees it; they are set
    // once and serve every slot.
    UserSession::setProvider([] { return static_cast<UserSession *>(&gUserAccess()); });
    UserSession::setReleaser([] { releaseUserAccess(); });
    MDIMain::setCommandLine(QString());
}

void TestLogin::opensPreset()
{
    LoginFixture f;
    QVERIFY(f.open());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Login Module"));
    QCOMPARE(f.user->text(), QStringLiteral("ADMIN"));
    QCOMPARE(f.pass->text(), QString());
    QCOMPARE(f.pass->echoMode(), QLineEdit::Password);
    QCOMPARE(f.window->focusWidget(), f.login);
    // The connections were opened again and work.
    QVERIFY(gConnMain().isOpen());
    QVERIFY(Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_USER")).has_value());
    // Typed letters become capitals; the password is taken as typed.
    f.user->clear();
    QTest::keyClicks(f.user, QStringLiteral("clerk"));
    QCOMPARE(f.user->text(), QStringLiteral("CLERK"));
    QTest::keyClicks(f.pass, QStringLiteral("Pw"));
    QCOMPARE(f.pass->text(), QStringLiteral("Pw"));
    // Enter and the arrow keys move between the boxes.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.user->setFocus();
    QTest::keyClick(f.user, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.pass);
    QTest::keyClick(f.pass, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.user);
    QTest::keyClick(f.user, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.pass);
}

void TestLogin::blankUserIsNotAnAttempt()
{
    LoginFixture f;
    QVERIFY(f.open());
    // A user id of spaces alone is treated as blank: one warning, and the global user id is not
    // overwritten.
    f.attempt(QStringLiteral("   "), QStringLiteral("admin"));
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Enter User ID."));
    QCOMPARE(shown.first().title, QStringLiteral("Login"));
    QCOMPARE(shown.first().icon, Prompt::Icon::Warning);
    QCOMPARE(gUserID, QStringLiteral("ADMIN")); // untouched from the fixture
    // The blank try did not count: two refusals still leave the window open.
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("x"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("x"));
    QVERIFY(f.ended.isEmpty());
    QVERIFY(f.window && f.window->isVisible());
}

void TestLogin::threeRefusalsEndTheProgram()
{
    LoginFixture f;
    QVERIFY(f.open());
    // Unknown user, then wrong password, then "Admin", which another slot shows differs from the
    // accepted "admin" only by case; so the password is compared with case kept.
    f.attempt(QStringLiteral("NOBODY"), QStringLiteral("x"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("wrong"));
    QVERIFY(f.ended.isEmpty());
    // The boxes keep what was typed.
    QCOMPARE(f.user->text(), QStringLiteral("ADMIN"));
    QCOMPARE(f.pass->text(), QStringLiteral("wrong"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("Admin"));

    const auto shown = Prompt::takeShown();
    // Three warnings, one per refusal, then one critical prompt before the program is asked to end
    // with code 0.
    QCOMPARE(shown.size(), 4);
    const QStringList texts = {shown[0].text, shown[1].text, shown[2].text, shown[3].text};
    QCOMPARE(texts, QStringList({QStringLiteral("Invalid UserID"), QStringLiteral("Worng Password"),
                                 QStringLiteral("Worng Password"), QStringLiteral("Sorry Try Again")}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shown[i].title, QStringLiteral("Login Error"));
        QCOMPARE(shown[i].icon, Prompt::Icon::Warning);
    }
    QCOMPARE(shown[3].title, QStringLiteral("Login Error"));
    QCOMPARE(shown[3].icon, Prompt::Icon::Critical);
    QCOMPARE(f.ended, QList<int>({0}));
    QVERIFY(!MDIMain::current());
    // The close with WA_DeleteOnClose deletes the window only once the event loop runs, hence the
    // waiting check.
    QTRY_VERIFY(!f.window);
}

void TestLogin::twoRefusalsThenLogin()
{
    LoginFixture f;
    QVERIFY(f.open());
    // Cleared so the final compare proves the login set the user id rather than the fixture's
    // preset.
    gUserID.clear();
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("x"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("y"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("admin"));
    // Only the two refusals are shown; a successful login adds no prompt.
    QCOMPARE(Prompt::shownTexts(), QStringList({QStringLiteral("Worng Password"), QStringLiteral("Worng Password")}));
    QVERIFY(f.ended.isEmpty());
    QVERIFY(MDIMain::current());
    QVERIFY(MDIMain::current()->isVisible());
    QTRY_VERIFY(!f.window);
    QCOMPARE(gUserID, QStringLiteral("ADMIN"));
    QCOMPARE(gUserAccess().Group_ID(), QStringLiteral("ADMIN"));
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT LoginYNflag FROM APPL_USER WHERE User_id = 'ADMIN'")).value_or(QVariant()).toString(),
             QStringLiteral("Y"));
}

void TestLogin::escapeEndsTheProgram_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("user box") << "txtuser";
    QTest::newRow("password box") << "txtpass";
    QTest::newRow("login button") << "cmdLogin";
}

void TestLogin::escapeEndsTheProgram()
{
    QFETCH(QString, control);
    LoginFixture f;
    QVERIFY(f.open());
    // Escape from any of the three controls ends the program with code 0 and shows no prompt.
    QTest::keyClick(f.window->findChild<QWidget *>(control), Qt::Key_Escape);
    QCOMPARE(f.ended, QList<int>({0}));
    QTRY_VERIFY(!f.window);
    QVERIFY(!MDIMain::current());
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestLogin::heldEscapeClosesTheMenuOnly_data()
{
    QTest::addColumn<WindowDriver::Repeats>("repeats");
    QTest::newRow("unmarked release and press") << WindowDriver::Repeats::ReleaseAndPress;
    QTest::newRow("presses alone") << WindowDriver::Repeats::PressesOnly;
}

// The context menu of the user box open, Escape held down for a while on a
// busy machine (its repeats unmarked, as the desktop sends them): the menu
// closes, the login stays. The next stroke of Escape ends the program.
void TestLogin::heldEscapeClosesTheMenuOnly()
{
    QFETCH(WindowDriver::Repeats, repeats);
    LoginFixture f;
    QVERIFY(f.open());
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.user->setFocus();
    // A keyboard-reason context menu event at the box's centre, as the menu key would send it.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, f.user->rect().center(),
                              f.user->mapToGlobal(f.user->rect().center()));
    QApplication::sendEvent(f.user, &menuKey);
    QTRY_VERIFY(QApplication::activePopupWidget());

    // The key is held with the repeat style of the current data row, and only the popup may close.
    WindowDriver::holdKey(Qt::Key_Escape, repeats, f.window);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.ended.isEmpty());
    QVERIFY(f.window && f.window->isVisible());
    QCOMPARE(f.user->text(), QStringLiteral("ADMIN"));

    // Before the single stroke, so that it arrives at the login window once the menu is gone.
    WindowDriver::keyboardBackTo(f.window);
    WindowDriver::pressKeyboard(Qt::Key_Escape);
    QCOMPARE(f.ended, QList<int>({0}));
    QTRY_VERIFY(!f.window);
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestLogin::enterOnTheButtonLogsIn()
{
    LoginFixture f;
    QVERIFY(f.open());
    QTest::keyClicks(f.pass, QStringLiteral("admin"));
    // The user box is preset to ADMIN, so Return on the focused button logs in at once, with no
    // waiting.
    QTest::keyClick(f.login, Qt::Key_Return);
    QVERIFY(MDIMain::current());
    QVERIFY(f.ended.isEmpty());
}

// The window opens on its Login button: Shift+Tab reaches the password box,
// and Enter there moves on to the button, whose Enter logs in.
void TestLogin::keyboardAloneFromTheButton()
{
    LoginFixture f;
    QVERIFY(f.open());
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QCOMPARE(QApplication::focusWidget(), f.login);
    QTest::keyClick(f.login, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.pass);
    QTest::keyClicks(f.pass, QStringLiteral("admin"));
    // Here Return only moves focus to the button; no main window exists yet.
    QTest::keyClick(f.pass, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.login);
    QVERIFY(!MDIMain::current());
    QTest::keyClick(f.login, Qt::Key_Return);
    QVERIFY(MDIMain::current());
    QVERIFY(f.ended.isEmpty());
}

// The user table cannot be read (a spoilt page of the file): each attempt
// is told so, in the database's words, and none of the three is spent; the
// program goes on. Once the file reads again, the attempts count as ever.
void TestLogin::unreadableUsersSpendNoAttempt()
{
    LoginFixture f;
    QVERIFY(f.open());
    // The intact file, kept so it can be written back after the table is spoilt.
    const QByteArray whole = TestSql::fileBytes();
    QVERIFY(TestSql::spoilTable(QStringLiteral("APPL_USER")));
    // Four tries, more than the three allowed and two of them with the right password; none logs
    // in or ends the program.
    for (const QString &password : {QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("x"),
                                    QStringLiteral("admin")}) {
        f.attempt(QStringLiteral("ADMIN"), password);
        const QList<Prompt::Shown> shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("The database could not be read: database disk image is malformed. Nothing was changed."));
        QCOMPARE(shown[0].title, Global::AppTitle());
        QCOMPARE(shown[0].icon, Prompt::Icon::Warning);
    }
    QVERIFY(f.ended.isEmpty());
    QVERIFY(f.window && f.window->isVisible());
    QVERIFY(!MDIMain::current());

    // Two refusals and then a login succeed only if none of the four unreadable tries was counted;
    // one counted try would make the second refusal the third.
    QVERIFY(TestSql::mendFile(whole));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("wrong"));
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("wrong"));
    QCOMPARE(Prompt::shownTexts(), QStringList({QStringLiteral("Worng Password"), QStringLiteral("Worng Password")}));
    QVERIFY(f.ended.isEmpty());
    f.attempt(QStringLiteral("ADMIN"), QStringLiteral("admin"));
    QVERIFY(MDIMain::current());
    QTRY_VERIFY(!f.window);
    QVERIFY(f.ended.isEmpty());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
