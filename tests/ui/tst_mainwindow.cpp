/*
 * Drives the MDI main window through `MainFixture`. The fixture prepares a test home, points the
 * `UserSession` provider and releaser hooks at a `FakeSession`, and registers three child windows
 * by menu name in `WindowRegistry`; its destructor removes the main window and then clears every
 * hook. The child windows record, in order, which record members the toolbar and its keys call on
 * them by name, and `RecordWindow` asks before closing when it is dirty. `Prompt` queues the
 * answers pushed by a test and hands the messages shown back through `takeShown`/`shownTexts`. The
 * tests cover the title and banner, the menu tree and rights, the toolbar, exit and logout, help,
 * and moving the focus by keys.
 */
#include "Db.h"
#include "Global.h"
#include "ExternalProgram.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "StatusBar.h"
#include "TestHome.h"
#include "UserSession.h"
#include "WindowContract.h"
#include "WindowRegistry.h"
#include "clsTextBox.h"
#include "modNew.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The logged-in user, as the tests want it.
class FakeSession : public UserSession
{
public:
    // `menuRight` compares this group trimmed and in capitals, so " admin " counts as ADMIN.
    QString group = QStringLiteral("ADMIN");
    // Holds MENU_ID values from the menu table, not control names.
    QSet<QString> granted; // menu ids with the right
    bool unreadable = false;
    bool logoutFails = false;
    int logouts = 0;

    QString userId() const override { return QStringLiteral("CLERK"); }
    QString groupId() const override { return group; }
    // The ADMIN check comes first, so ADMIN stays granted even when `unreadable` is set; other
    // groups get Unreadable together with an error text, or Granted/Denied from `granted`.
    MenuRight menuRight(const QString &menuId, const QString &groupId, QString *error) override
    {
        if (groupId.trimmed().toUpper() == QLatin1String("ADMIN"))
            return MenuRight::Granted;
        if (unreadable) {
            if (error)
                *error = QStringLiteral("no such table: APPL_RIGHTS");
            return MenuRight::Unreadable;
        }
        return granted.contains(menuId) ? MenuRight::Granted : MenuRight::Denied;
    }
    // Every call is counted, failing ones too. The error text is written only when the logout
    // fails and the caller passed a place for it.
    bool logout(QString *error) override
    {
        ++logouts;
        if (logoutFails && error)
            *error = QStringLiteral("Error Number=8 Description=attempt to write a readonly database");
        return !logoutFails;
    }
};

// A data-entry window with record members and its own close check.
class RecordWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty READ isDirty WRITE setIsDirty)
public:
    // `box` is created by its member initializer before this body runs, so it can already be named
    // and laid out here.
    RecordWindow()
    {
        setWindowTitle(QStringLiteral("Record Window"));
        box->setObjectName(QStringLiteral("box"));
        (new QVBoxLayout(this))->addWidget(box);
    }
    // The object name "box" lets a failing focus check name the widget.
    QLineEdit *box = new QLineEdit(this);
    // Member names in the order they were called; a call through the toolbar or a key adds one
    // entry.
    QStringList calls;
    bool dirty = false;
    bool isDirty() const { return dirty; }
    void setIsDirty(bool d) { dirty = d; }
    // `Q_INVOKABLE` makes these members reachable by name through the meta-object; the toolbar
    // finds them that way and skips any name a window lacks.
    Q_INVOKABLE void NewRecord() { calls << QStringLiteral("NewRecord"); }
    Q_INVOKABLE void SaveRecord() { calls << QStringLiteral("SaveRecord"); }
    Q_INVOKABLE void DeleteRecord() { calls << QStringLiteral("DeleteRecord"); }
    Q_INVOKABLE void QueryRecords() { calls << QStringLiteral("QueryRecords"); }
    Q_INVOKABLE void FirstRecord() { calls << QStringLiteral("FirstRecord"); }
    Q_INVOKABLE void PreviousRecord() { calls << QStringLiteral("PreviousRecord"); }
    Q_INVOKABLE void NextRecord() { calls << QStringLiteral("NextRecord"); }
    Q_INVOKABLE void LastRecord() { calls << QStringLiteral("LastRecord"); }

protected:
    // Only a dirty window asks. A No answer ignores the event and keeps the window open; otherwise
    // the event stays accepted and the window closes.
    void closeEvent(QCloseEvent *event) override
    {
        if (dirty && !Prompt::yesNo(QStringLiteral("Do you really want to close this form?")))
            event->ignore();
    }
};

// A window with only some members (as a change-of-password window).
class PartialWindow : public QWidget
{
    Q_OBJECT
public:
    // Only `SaveRecord` and `AddGroup` exist here, so any other toolbar or hidden-menu call must
    // pass this window by.
    PartialWindow() { setWindowTitle(QStringLiteral("Partial Window")); }
    QStringList calls;
    Q_INVOKABLE void SaveRecord() { calls << QStringLiteral("SaveRecord"); }
    Q_INVOKABLE void AddGroup() { calls << QStringLiteral("AddGroup"); }
};

// A window with no member of the contract (as the report windows).
class PlainWindow : public QWidget
{
    Q_OBJECT
public:
    PlainWindow() { setWindowTitle(QStringLiteral("Plain Window")); }
};

// A data-entry window of three controls: two wrapped text boxes around a
// check box.
class BoxesWindow : public QWidget
{
    Q_OBJECT
public:
    // The members below are built in declaration order, first, middle, last, which also gives
    // their focus chain order: the two text boxes wrap the check box.
    explicit BoxesWindow(const QString &title)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(middle), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        // Only the two line edits are wrapped; the middle check box is left plain, so landing on
        // it shows that the key moves the focus rather than some box-to-box link.
        firstBox.TextBoxCtl(first);
        lastBox.TextBoxCtl(last);
    }
    QLineEdit *first = new QLineEdit(this);
    QCheckBox *middle = new QCheckBox(this);
    QLineEdit *last = new QLineEdit(this);
    clsTextBox firstBox;
    clsTextBox lastBox;
};

// Fields are destroyed in reverse order, so the session and home outlive the main window that uses
// them.
struct MainFixture {
    TestHome home;
    FakeSession session;
    // Counts calls of the releaser hook; exit must release the session exactly once.
    int releases = 0;
    // A `QPointer` turns null when the main window deletes itself on exit, so tests can wait on
    // `!main`, and the destructor's delete then does nothing.
    QPointer<MDIMain> main;

    // Returns false, with no hook set, when the home cannot be installed; tests check this with
    // `QVERIFY`.
    bool install()
    {
        if (!home.install())
            return false;
        // The provider returns this fixture's own session, so tests change `group`, `granted` and
        // the failure flags before `open()`.
        UserSession::setProvider([this] { return static_cast<UserSession *>(&session); });
        UserSession::setReleaser([this] { ++releases; });
        // An empty command line keeps the startup prompt from appearing in every test except
        // `commandLine`.
        MDIMain::setCommandLine(QString());
        // Only these three menu entries have windows; other entries open nothing.
        WindowRegistry::add(QStringLiteral("mnuProforma1_A"), [] { return new RecordWindow; });
        WindowRegistry::add(QStringLiteral("mnuChangePassword"), [] { return new PartialWindow; });
        WindowRegistry::add(QStringLiteral("mnuExportProforma1"), [] { return new PlainWindow; });
        return true;
    }
    MDIMain *open()
    {
        main = new MDIMain;
        main->show();
        return main;
    }
    // Opens the main window and makes it the active one, so that keys and
    // focus changes reach it as they reach a user's; nullptr when it is not.
    MDIMain *openActive()
    {
        open();
        QApplication::setActiveWindow(main);
        return QTest::qWaitForWindowActive(main) ? main.data() : nullptr;
    }
    // Finds a menu or toolbar action by object name; returns null when the name is absent.
    QAction *entry(const QString &name) const { return main->findChild<QAction *>(name); }
    QToolButton *button(const QString &key) const
    {
        auto *bar = main->findChild<QToolBar *>(QStringLiteral("opBar"));
        // Toolbar actions are named by key ("New", "Form", …), and `widgetForAction` yields the
        // button a real click would hit.
        return qobject_cast<QToolButton *>(bar->widgetForAction(bar->findChild<QAction *>(key)));
    }
    void click(const QString &key) const { QTest::mouseClick(button(key), Qt::LeftButton); }
    template<typename W>
    W *openChild(const QString &menuName) const
    {
        entry(menuName)->trigger();
        return qobject_cast<W *>(main->activeChild());
    }
    QList<QMdiSubWindow *> children() const { return main->mdiArea()->subWindowList(); }
    // The main window is deleted while the session hooks still point here, and only then are the
    // registry, hooks and launcher reset for the next test.
    ~MainFixture()
    {
        delete main;
        WindowRegistry::clear();
        UserSession::setProvider({});
        UserSession::setReleaser({});
        ExternalProgram::setLauncher({});
    }
};

// Status panels are named "sbrPanel1" to "sbrPanel6"; a missing one would make this dereference
// null.
QString panelText(MDIMain *main, int panel)
{
    return main->findChild<QLabel *>(QStringLiteral("sbrPanel%1").arg(panel))->text();
}

// The menu table as the installation holds it: name -> id.
QList<QPair<QString, QString>> menuRows()
{
    QList<QPair<QString, QString>> rows;
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT MENU_NAME, MENU_ID FROM APPL_MENU ORDER BY MENU_ORDER"));
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowAndBanner();
    void menuTreeMatchesTheMenuTable();
    void toolBar();
    void rights_data();
    void rights();
    void unreadableRightsFailClosed_data();
    void unreadableRightsFailClosed();
    void toolbarCallsMembersByName();
    void toolbarKeys_data();
    void toolbarKeys();
    void toolbarKeysCloseAndExit();
    void closeButtonRunsTheWindowsOwnCheck();
    void eachWindowOnce();
    void hiddenMenusCallMembers();
    void windowList();
    void exit_data();
    void exit();
    void exitKeptOpenByAChild();
    void failedLogoutIsReported();
    void commandLine();
    void help();
    void keysMoveTheFocusWithinTheirWindow_data();
    void keysMoveTheFocusWithinTheirWindow();
    void keysShowTheFocusAsTabDoes_data();
    void keysShowTheFocusAsTabDoes();
};

void TestMainWindow::windowAndBanner()
{
    MainFixture f;
    QVERIFY(f.install());
    gBankID = QStringLiteral(" 012 ");
    gBankName = QStringLiteral(" SAMPLE BANK ");
    MDIMain *main = f.open();
    // The title is the name followed by exactly 61 blanks.
    QCOMPARE(main->windowTitle(), QStringLiteral("ZEV - KUL System") + QString(61, QLatin1Char(' ')));
    QVERIFY(main->windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(MDIMain::current(), main);

    auto *banner = main->findChild<QLineEdit *>(QStringLiteral("txtBankName"));
    QVERIFY(banner);
    QCOMPARE(banner->parentWidget(), main->findChild<QToolBar *>(QStringLiteral("opBar")));
    // Both globals are trimmed and joined by one blank: " 012 " and " SAMPLE BANK " give "012
    // SAMPLE BANK".
    QCOMPARE(banner->text(), QStringLiteral("012 SAMPLE BANK"));
    QVERIFY(banner->isReadOnly());
    // The banner is disabled, so its red colour has to be set in the Disabled palette group to
    // show.
    QVERIFY(!banner->isEnabled());
    QVERIFY(banner->font().bold());
    QCOMPARE(banner->font().pointSize(), 12);
    QCOMPARE(banner->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(banner->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::red));

    auto *sbar = main->findChild<QStatusBar *>(QStringLiteral("Sbar"));
    QVERIFY(sbar);
    // Six panels, each with a fixed tip; the sixth has none.
    const QStringList tips = {"Status", "CapsLock Status", "NumLock Status", "Current User Logged In", "Form Status", ""};
    for (int i = 1; i <= 6; ++i) {
        auto *panel = sbar->findChild<QLabel *>(QStringLiteral("sbrPanel%1").arg(i));
        QVERIFY(panel);
        QCOMPARE(panel->toolTip(), tips.at(i - 1));
    }
    QCOMPARE(panelText(main, 1), QStringLiteral("Ready"));
    QCOMPARE(panelText(main, 4), QString());
    QCOMPARE(panelText(main, 6), QStringLiteral("ZEV"));
    gStatusBar().setMessage(QStringLiteral("2/9"));
    gStatusBar().setFormMessage(QStringLiteral("form"));
    QCOMPARE(panelText(main, 1), QStringLiteral("2/9"));
    QCOMPARE(panelText(main, 5), QStringLiteral("form"));

    // `pro_Activate` hides and shows the toolbar; the menus are not tested here.
    main->pro_Activate(false);
    QVERIFY(main->findChild<QToolBar *>(QStringLiteral("opBar"))->isHidden());
    main->pro_Activate(true);
    QVERIFY(!main->findChild<QToolBar *>(QStringLiteral("opBar"))->isHidden());
}

void TestMainWindow::menuTreeMatchesTheMenuTable()
{
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.open();
    QSqlQuery q(gConnMain());
    // Every row of the menu table must have an action with the same caption, visibility, parent
    // and position.
    QVERIFY(q.exec(QStringLiteral("SELECT MENU_NAME, MENU_PARENT, MENU_VISIBLE, MENU_PROMPT FROM APPL_MENU ORDER BY MENU_ORDER")));
    QStringList topLevel;
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString name = q.value(0).toString();
        const QString parent = q.value(1).toString();
        QAction *a = f.entry(name);
        QVERIFY2(a, qPrintable(name));
        // The caption as the menu table records it: without "&", at most 50 characters.
        const QString prompt = q.value(3).toString();
        // A prompt of "-" marks a separator.
        if (prompt == QLatin1String("-"))
            QVERIFY2(a->isSeparator(), qPrintable(name));
        else
            QCOMPARE(a->text().remove(QLatin1Char('&')).left(50), prompt);
        // MENU_VISIBLE is the text "1" for visible entries; any other value means hidden.
        QCOMPARE(a->isVisible(), q.value(2).toString() == QLatin1String("1"));
        // Under the right parent, in menu order.
        QWidget *container = parent.isEmpty() ? static_cast<QWidget *>(main->menuBar())
                                              : static_cast<QWidget *>(main->findChild<QMenu *>(parent));
        QVERIFY2(container && container->actions().contains(a), qPrintable(name));
        if (parent.isEmpty())
            topLevel << name;
    }
    // The seeded table has 52 rows; a change to the seed data has to change this count.
    QCOMPARE(rows, 52);
    QStringList barOrder;
    for (QAction *a : main->menuBar()->actions())
        barOrder << a->objectName();
    // The menu bar holds the top-level rows alone, in table order.
    QCOMPARE(barOrder, topLevel);
    // A few captions exactly as the menus show them.
    QCOMPARE(f.entry(QStringLiteral("mnuExit"))->text(), QStringLiteral("E&xit"));
    QCOMPARE(f.entry(QStringLiteral("mnuData3"))->text(),
             QStringLiteral("3. ST-WISE NO. OF BR/OFF/NAIO STATUS CHD IN A PERIOD "));
    QCOMPARE(f.entry(QStringLiteral("mnuContents"))->shortcut(), QKeySequence(Qt::Key_F1));
    // All entries that can be chosen are enabled for the ADMIN group.
    for (const auto &row : menuRows())
        QVERIFY2(!f.entry(row.first)->isVisible() || f.entry(row.first)->isEnabled(), qPrintable(row.first));
}

void TestMainWindow::toolBar()
{
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.open();
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("opBar"));
    QCOMPARE(main->toolBarArea(bar), Qt::TopToolBarArea);
    struct Button {
        const char *key, *caption, *tip;
    };
    // A null caption marks a separator. The 14 entries are followed by the banner, which makes the
    // 15 actions counted below.
    const Button expected[] = {{"New", "New", "New"},
                               {"Save", "Save", "Save"},
                               {"Delete", "Delete", "Delete"},
                               {"Cancel", "Cancel", "Cancel"},
                               {"NAVBAR", nullptr, nullptr},
                               {"First", "First", "First Record"},
                               {"Previous", "Previous", "Previous Record"},
                               {"Next", "Next", "Next Record"},
                               {"Last", "Last", "Last Record"},
                               {"FormBar", nullptr, nullptr},
                               {"Refresh", "Query", "Refresh"},
                               {"Form", "Close", "Form"},
                               {"Help", "Help", "Help"},
                               {"Exit", "Exit", "Exit"}};
    QList<QAction *> actions = bar->actions();
    QCOMPARE(actions.size(), 15); // the 14 buttons and the banner
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(actions[i]->objectName(), QLatin1String(expected[i].key));
        QCOMPARE(actions[i]->isSeparator(), expected[i].caption == nullptr);
        if (expected[i].caption) {
            QCOMPARE(actions[i]->text(), QLatin1String(expected[i].caption));
            // The tip names the button's key, which the menu entry "User
            // Manual" holds for Help and the window's frame for Close; Cancel,
            // which does nothing, has none.
            QString key = actions[i]->shortcut().toString(QKeySequence::NativeText);
            if (expected[i].key == QLatin1String("Help"))
                key = QStringLiteral("F1");
            if (expected[i].key == QLatin1String("Form"))
                key = QKeySequence::keyBindings(QKeySequence::Close).first().toString(QKeySequence::NativeText);
            // A tip reads "tip (key)", or the bare tip when no key exists.
            QCOMPARE(actions[i]->toolTip(), key.isEmpty() ? QLatin1String(expected[i].tip)
                                                           : QLatin1String(expected[i].tip) + " (" + key + ")");
            // Cancel is the only button without a key.
            QCOMPARE(key.isEmpty(), expected[i].key == QLatin1String("Cancel"));
            QVERIFY(!actions[i]->icon().isNull());
            // Each picture fills its button as the others do, none a speck among them.
            const QSize drawn = actions[i]->icon().actualSize(bar->iconSize());
            // The icon drawn at the bar's icon size must be at least three quarters as wide: with
            // a width of 24 it needs at least 18.
            QVERIFY2(drawn.width() * 4 >= bar->iconSize().width() * 3, expected[i].key);
        }
    }
}

void TestMainWindow::rights_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QString>("menuTable");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // Used for rows where every listed entry must be enabled.
    const QStringList all = {"mnuDetails", "mnuProforma1_A", "mnuExport", "mnuChangePassword", "mnuExit", "mnuHelp"};
    QTest::newRow("ADMIN sees all") << "ADMIN" << QStringList() << "seed" << all << QStringList();
    QTest::newRow("admin, small letters and blanks") << " admin " << QStringList() << "seed" << all << QStringList();
    // The granted values are MENU_IDs; the entries they enable and those they leave disabled are
    // listed next.
    QTest::newRow("group with some rights")
        << "OPS" << QStringList({"3", "4", "5", "38"}) << "seed"
        << QStringList({"mnuDetails", "mnuProforma1", "mnuProforma1_A", "mnuExit"})
        << QStringList({"mnuProforma1_B", "mnuProforma2", "mnuExport", "mnuChangePassword", "mnuHelp", "mnuWindowlist"});
    // With no menu rows, nothing can be denied and every entry stays enabled.
    QTest::newRow("empty menu table") << "OPS" << QStringList() << "empty" << all << QStringList();
    // A row whose name has no control is ignored; mnuExport is denied to a group with no rights,
    // and mnuDetails and mnuExit, which have no row, stay enabled.
    QTest::newRow("rows naming no control")
        << "OPS" << QStringList() << "strangers" << QStringList({"mnuDetails", "mnuExit"}) << QStringList({"mnuExport"});
}

void TestMainWindow::rights()
{
    QFETCH(QString, group);
    QFETCH(QStringList, granted);
    QFETCH(QString, menuTable);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    MainFixture f;
    QVERIFY(f.install());
    if (menuTable != QLatin1String("seed"))
        QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_MENU")));
    if (menuTable == QLatin1String("strangers"))
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_MENU (MENU_ID, MENU_NAME) VALUES "
                                                    "('90', 'mnuNoSuchEntry'), ('91', 'mnuExport')")));
    f.session.group = group;
    f.session.granted = QSet<QString>(granted.begin(), granted.end());
    f.open();
    for (const QString &name : enabled)
        QVERIFY2(f.entry(name)->isEnabled(), qPrintable(name));
    for (const QString &name : disabled)
        QVERIFY2(!f.entry(name)->isEnabled(), qPrintable(name));
    // Visibility never changes with the rights.
    QVERIFY(f.entry(QStringLiteral("mnuExport"))->isVisible());
    QVERIFY(!f.entry(QStringLiteral("mnuLookupTable"))->isVisible());
    // Rights that can be read never show a message or leave a busy cursor behind.
    QVERIFY(Prompt::takeShown().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestMainWindow::unreadableRightsFailClosed_data()
{
    // `failing` picks the menu table or the session's rights lookup to break; `told` says whether
    // one message must appear.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("told");
    QTest::newRow("menu table, other group") << "menu" << "OPS" << true;
    // ADMIN needs no rights lookup, so a missing menu table leaves it fully enabled and silent.
    QTest::newRow("menu table, ADMIN") << "menu" << "ADMIN" << false;
    QTest::newRow("rights table, other group") << "rights" << "OPS" << true;
}

void TestMainWindow::unreadableRightsFailClosed()
{
    QFETCH(QString, failing);
    QFETCH(QString, group);
    QFETCH(bool, told);
    MainFixture f;
    QVERIFY(f.install());
    f.session.group = group;
    f.session.granted = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    if (failing == QLatin1String("menu"))
        QVERIFY(Db::run(gConnMain(), QStringLiteral("ALTER TABLE APPL_MENU RENAME TO APPL_MENU_GONE")));
    else
        f.session.unreadable = true;
    f.open();

    const bool admin = group == QLatin1String("ADMIN");
    for (const char *name : {"mnuDetails", "mnuProforma1_A", "mnuExport", "mnuReports", "mnuSecurity",
                             "mnuMenuSecurity", "mnuChangePassword"})
        QVERIFY2(f.entry(QLatin1String(name))->isEnabled() == admin, name);
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), told ? 1 : 0);
    if (told) {
        QVERIFY(shown.first().text.startsWith(QLatin1String("The menu rights could not be read")));
        QCOMPARE(shown.first().title, QStringLiteral("Contact Administrator"));
    }
    if (failing == QLatin1String("menu")) {
        // The way out and the help stay open.
        for (const char *name : {"mnuExit", "mnuHelp", "mnuContents", "mnuWindowlist"})
            QVERIFY2(f.entry(QLatin1String(name))->isEnabled(), name);
    }
}

void TestMainWindow::toolbarCallsMembersByName()
{
    MainFixture f;
    QVERIFY(f.install());
    f.open();

    // No child window: the buttons only clear the message.
    gStatusBar().setMessage(QStringLiteral("1/5"));
    // With no child window, each button only clears the status message.
    for (const char *key : {"New", "Save", "First", "Refresh", "Form"})
        f.click(QLatin1String(key));
    QCOMPARE(gStatusBar().Message(), QString());

    auto *record = f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A"));
    QVERIFY(record);
    // Nine keys give eight calls: Cancel has no member on `RecordWindow`, and Refresh calls
    // `QueryRecords`.
    const QStringList keys = {"New", "Save", "Delete", "Cancel", "First", "Previous", "Next", "Last", "Refresh"};
    for (const QString &key : keys) {
        gStatusBar().setMessage(QStringLiteral("1/5"));
        f.click(key);
        // Every click clears the status message, whether or not a member ran.
        QCOMPARE(gStatusBar().Message(), QString());
    }
    QCOMPARE(record->calls, QStringList({"NewRecord", "SaveRecord", "DeleteRecord", "FirstRecord", "PreviousRecord",
                                         "NextRecord", "LastRecord", "QueryRecords"}));

    // A window with only some members takes only those.
    auto *partial = f.openChild<PartialWindow>(QStringLiteral("mnuChangePassword"));
    QVERIFY(partial);
    // The partial window is now active, so only its `SaveRecord` runs, and the record window gets
    // nothing.
    for (const QString &key : keys)
        f.click(key);
    QCOMPARE(partial->calls, QStringList({"SaveRecord"}));

    // A window without members is not affected; the others hear nothing.
    QVERIFY(f.openChild<PlainWindow>(QStringLiteral("mnuExportProforma1")));
    for (const QString &key : keys)
        f.click(key);
    // Clicks with the plain window active reach no one, so both earlier counts stay as they were.
    QCOMPARE(record->calls.size(), 8);
    QCOMPARE(partial->calls.size(), 1);
    QVERIFY(Prompt::takeShown().isEmpty());
    QCOMPARE(f.children().size(), 3);
}

void TestMainWindow::toolbarKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("member");
    QTest::newRow("New") << "New" << "NewRecord";
    QTest::newRow("Save") << "Save" << "SaveRecord";
    QTest::newRow("Delete") << "Delete" << "DeleteRecord";
    QTest::newRow("First") << "First" << "FirstRecord";
    QTest::newRow("Previous") << "Previous" << "PreviousRecord";
    QTest::newRow("Next") << "Next" << "NextRecord";
    QTest::newRow("Last") << "Last" << "LastRecord";
    // The row name is Query, but the toolbar action is named Refresh.
    QTest::newRow("Query") << "Refresh" << "QueryRecords";
}

// Each record button is reached from a box of the active window by its key,
// which leaves the box as it was.
void TestMainWindow::toolbarKeys()
{
    QFETCH(QString, button);
    QFETCH(QString, member);
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.openActive();
    QVERIFY(main);
    auto *record = f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A"));
    QVERIFY(record);
    record->box->setFocus();
    // Text is typed and the cursor placed at 2, so that any key the box itself handled would show
    // as a changed text or cursor.
    QTest::keyClicks(record->box, QStringLiteral("12345"));
    record->box->setCursorPosition(2);

    QAction *action = f.main->findChild<QToolBar *>(QStringLiteral("opBar"))->findChild<QAction *>(button);
    const QList<QKeySequence> keys = action->shortcuts();
    QVERIFY(!keys.isEmpty());
    for (const QKeySequence &key : keys) {
        // Never a key that types, edits or moves in a box, nor a menu's Alt letter.
        const QKeyCombination first = key[0];
        // Every shortcut needs Ctrl or Alt, or is a function key from F1 to F35, so it cannot type
        // into a box.
        QVERIFY2(first.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)
                     || (first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35),
                 qPrintable(key.toString()));
        // Alt with a plain letter is kept for menu mnemonics.
        QVERIFY2(!(first.keyboardModifiers() == Qt::AltModifier && first.key() >= Qt::Key_A && first.key() <= Qt::Key_Z),
                 qPrintable(key.toString()));
        // None may equal a standard editing or moving key on this platform.
        for (auto editing : {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::SelectAll,
                             QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
                             QKeySequence::DeleteEndOfWord, QKeySequence::Undo, QKeySequence::Cancel})
            QVERIFY2(!QKeySequence::keyBindings(editing).contains(key), qPrintable(key.toString()));
        // The key goes to the focused box, so the shortcut must reach the toolbar from there.
        QTest::keySequence(record->box, key);
    }
    // One call per key: an action with two shortcuts must give two calls of its member.
    QCOMPARE(record->calls, QStringList(keys.size(), member));
    QCOMPARE(record->box->text(), QStringLiteral("12345"));
    QCOMPARE(record->box->cursorPosition(), 2);
    QCOMPARE(QApplication::focusWidget(), record->box);

    // No key of the main window's menus and toolbar is bound twice, nor
    // as one of the keys of the window's frame.
    QWidget *frame = record->parentWidget();
    QList<QKeySequence> bound;
    for (QAction *a : frame->findChildren<QAction *>())
        bound << a->shortcuts();
    for (QAction *a : main->findChildren<QAction *>())
        for (const QKeySequence &key : a->shortcuts()) {
            // Actions owned by the frame are skipped by walking up the parent chain, since they
            // are already in `bound`.
            QObject *owner = a->parent();
            while (owner && owner != frame)
                owner = owner->parent();
            if (owner)
                continue;
            // Any second binding of a key, or a clash with a frame key, fails here.
            QVERIFY2(!bound.contains(key), qPrintable(key.toString()));
            bound << key;
        }
}

// The keys of Close and Exit run the window's and the main window's own
// questions.
void TestMainWindow::toolbarKeysCloseAndExit()
{
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.openActive();
    QVERIFY(main);
    auto *record = f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A"));
    QVERIFY(record);
    record->dirty = true;
    record->box->setFocus();
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("opBar"));
    const QString tip = bar->findChild<QAction *>(QStringLiteral("Form"))->toolTip();
    // The key is read back from the tip: "Form (X)" gives "X", the part after "(" with the final
    // ")" removed.
    const QKeySequence close(tip.section(u'(', 1).chopped(1));
    QVERIFY(!close.isEmpty());
    // Each pushed answer serves the next question asked.
    Prompt::pushAnswer(Prompt::No);
    QTest::keySequence(record->box, close);
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(f.children().size(), 1);
    Prompt::pushAnswer(Prompt::Yes);
    QTest::keySequence(record->box, close);
    // `QTRY_` waits, since the sub-window may go away only after the event loop runs.
    QTRY_COMPARE(f.children().size(), 0);
    Prompt::takeShown();

    Prompt::pushAnswer(Prompt::No);
    // The Exit key asks the exit question, and a No keeps the main window.
    QTest::keySequence(main, bar->findChild<QAction *>(QStringLiteral("Exit"))->shortcut());
    QCOMPARE(Prompt::shownTexts(), QStringList{"Do you want to Exit ?"});
    QVERIFY(main->isVisible());
}

void TestMainWindow::closeButtonRunsTheWindowsOwnCheck()
{
    MainFixture f;
    QVERIFY(f.install());
    f.open();
    auto *record = f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A"));
    record->dirty = true;

    Prompt::pushAnswer(Prompt::No);
    // The Close button sends a close request, so the window's own `closeEvent` decides.
    f.click(QStringLiteral("Form"));
    QCOMPARE(Prompt::shownTexts(), QStringList({QStringLiteral("Do you really want to close this form?")}));
    QCOMPARE(f.children().size(), 1);

    Prompt::pushAnswer(Prompt::Yes);
    f.click(QStringLiteral("Form"));
    QTRY_COMPARE(f.children().size(), 0);
    // Closed, the entry opens a new window.
    QVERIFY(f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A")));
    QCOMPARE(f.children().size(), 1);
}

void TestMainWindow::eachWindowOnce()
{
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.open();
    QWidget *first = f.openChild<PlainWindow>(QStringLiteral("mnuExportProforma1"));
    QVERIFY(f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A")));
    QCOMPARE(f.children().size(), 2);
    // Choosing the entry again brings the open window to the front, as it
    // was: a maximised window stays maximised, a minimised one is restored.
    f.entry(QStringLiteral("mnuExportProforma1"))->trigger();
    QCOMPARE(f.children().size(), 2);
    QCOMPARE(main->activeChild(), first);
    auto *firstSub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    QVERIFY(firstSub);
    firstSub->showMaximized();
    f.entry(QStringLiteral("mnuExportProforma1"))->trigger();
    QVERIFY(firstSub->isMaximized());
    firstSub->showMinimized();
    f.entry(QStringLiteral("mnuExportProforma1"))->trigger();
    QVERIFY(!firstSub->isMinimized());
    QCOMPARE(main->activeChild(), first);
    // An entry whose window is not built yet opens nothing.
    for (const char *name : {"mnuImportProforma1", "mnuProf1", "mnuData6", "mnuAbout", "mnuLookupTable"}) {
        f.entry(QLatin1String(name))->trigger();
        QCOMPARE(f.children().size(), 2);
    }
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMainWindow::hiddenMenusCallMembers()
{
    MainFixture f;
    QVERIFY(f.install());
    f.open();
    auto *partial = f.openChild<PartialWindow>(QStringLiteral("mnuChangePassword"));
    // Hidden entries call members of the active child by name; only `AddGroup` exists on
    // `PartialWindow`, and the other names are passed by.
    for (const char *name : {"mnuHiddenAddGroup", "mnuHiddenModifyGroup", "mnuHiddenUserMenuChangeGroup",
                             "mnuHiddenAccessAdd"})
        f.entry(QLatin1String(name))->trigger();
    QCOMPARE(partial->calls, QStringList({"AddGroup"}));
    QVERIFY(!f.entry(QStringLiteral("mnuHiddenGroup"))->isVisible());
    QVERIFY(!f.entry(QStringLiteral("mnuHiddenUser"))->isVisible());
    QVERIFY(!f.entry(QStringLiteral("mnuHiddenAccess"))->isVisible());
}

void TestMainWindow::windowList()
{
    MainFixture f;
    QVERIFY(f.install());
    MDIMain *main = f.open();
    QWidget *plain = f.openChild<PlainWindow>(QStringLiteral("mnuExportProforma1"));
    QVERIFY(f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A")));
    auto *menu = main->findChild<QMenu *>(QStringLiteral("mnuWindowlist"));
    // `aboutToShow` is emitted by hand to rebuild the list without popping up the menu.
    emit menu->aboutToShow();
    QList<QAction *> listed = menu->actions();
    QCOMPARE(listed.size(), 2);
    QVERIFY(listed[0]->text().endsWith(QLatin1String("Plain Window")));
    QVERIFY(listed[1]->text().endsWith(QLatin1String("Record Window")));
    // The active window, the last one opened, is the checked entry.
    QVERIFY(listed[1]->isChecked());
    listed[0]->trigger();
    QCOMPARE(main->activeChild(), plain);

    // The list follows the windows that are open.
    main->mdiArea()->currentSubWindow()->close();
    QTRY_COMPARE(f.children().size(), 1);
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(menu->actions().first()->text().endsWith(QLatin1String("Record Window")));
}

void TestMainWindow::exit_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("menu entry") << "menu";
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("close box") << "window";
}

void TestMainWindow::exit()
{
    QFETCH(QString, way);
    MainFixture f;
    QVERIFY(f.install());
    f.open();
    QVERIFY(f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A")));
    // A window of the program's own beside the main window, as the report
    // viewer is.
    QPointer<QWidget> beside = new QWidget;
    beside->setAttribute(Qt::WA_DeleteOnClose);
    beside->show();
    // The three ways out must ask the same question and give the same result.
    auto leave = [&] {
        if (way == QLatin1String("menu"))
            f.entry(QStringLiteral("mnuExit"))->trigger();
        else if (way == QLatin1String("toolbar"))
            f.click(QStringLiteral("Exit"));
        else
            f.main->close();
    };

    // On No nothing changes: no logout, the child stays, and the side window stays.
    Prompt::pushAnswer(Prompt::No);
    leave();
    const auto asked = Prompt::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, QStringLiteral("Do you want to Exit ?"));
    QCOMPARE(asked.first().title, Global::AppTitle());
    QCOMPARE(asked.first().icon, Prompt::Icon::Question);
    QCOMPARE(asked.first().buttons, Prompt::Yes | Prompt::No);
    QVERIFY(f.main && f.main->isVisible());
    QCOMPARE(f.session.logouts, 0);
    QCOMPARE(f.children().size(), 1);
    QVERIFY(beside && beside->isVisible());

    // On Yes the session logs out once and is released once, and the main window deletes itself.
    Prompt::pushAnswer(Prompt::Yes);
    leave();
    QCOMPARE(f.session.logouts, 1);
    QCOMPARE(f.releases, 1);
    QTRY_VERIFY(!f.main);
    // The window beside it closes too: no window is left, so the program ends.
    QTRY_VERIFY(!beside);
    // The side window closes too, and quitting on the last window closed stays on.
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    // Only the exit question was asked; the clean record window asked nothing.
    QVERIFY(Prompt::takeShown().size() == 1);
}

void TestMainWindow::exitKeptOpenByAChild()
{
    MainFixture f;
    QVERIFY(f.install());
    f.open();
    f.openChild<RecordWindow>(QStringLiteral("mnuProforma1_A"))->dirty = true;
    // The answers are used in order: Yes to the exit question, then No to the form's own question.
    Prompt::pushAnswer(Prompt::Yes); // leave
    Prompt::pushAnswer(Prompt::No);  // but keep the unsaved form
    f.main->close();
    QCOMPARE(Prompt::shownTexts(), QStringList({QStringLiteral("Do you want to Exit ?"),
                                                QStringLiteral("Do you really want to close this form?")}));
    QVERIFY(f.main && f.main->isVisible());
    QCOMPARE(f.children().size(), 1);
    // The dirty form cancels the whole exit, so no logout is done.
    QCOMPARE(f.session.logouts, 0);
}

void TestMainWindow::failedLogoutIsReported()
{
    MainFixture f;
    QVERIFY(f.install());
    // A failed logout gives a second message, which carries the session's error text.
    f.session.logoutFails = true;
    f.open();
    Prompt::pushAnswer(Prompt::Yes);
    f.main->close();
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1].text.startsWith(QLatin1String("The logout could not be recorded")));
    QVERIFY(shown[1].text.contains(QLatin1String("readonly database")));
    QCOMPARE(shown[1].title, QStringLiteral("Contact Administrator"));
    // The exit goes on.
    QTRY_VERIFY(!f.main);
}

void TestMainWindow::commandLine()
{
    MainFixture f;
    QVERIFY(f.install());
    // A command line given at startup is shown once in an Ok-only message before anything else.
    MDIMain::setCommandLine(QStringLiteral("/import C:\\data\\file.xml"));
    f.open();
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("/import C:\\data\\file.xml"));
    QCOMPARE(shown.first().title, Global::AppTitle());
    QCOMPARE(shown.first().buttons, Prompt::Ok);
    // Cleared again so no later test sees it.
    MDIMain::setCommandLine(QString());
}

void TestMainWindow::help()
{
    MainFixture f;
    QVERIFY(f.install());
    QStringList opened;
    bool handlerWorks = true;
    // Records the file name only for an "xdg-open" call with one argument; the return value says
    // whether the launch worked.
    ExternalProgram::setLauncher([&](const QString &program, const QStringList &arguments) {
        if (program == QLatin1String("xdg-open") && arguments.size() == 1)
            opened << QFileInfo(arguments.first()).fileName();
        return handlerWorks;
    });
    // An empty manual is created in the home folder; its existence alone lets help open.
    QFile file(QDir(f.home.folder()).filePath(MDIMain::manualHelpFile()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    MDIMain *main = f.open();

    // Menu, button and F1 must each open the same manual; the F1 key needs an active main window.
    f.entry(QStringLiteral("mnuContents"))->trigger();
    f.click(QStringLiteral("Help"));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F1);
    QCOMPARE(opened, QStringList({"ZEVMDBHelp.chm", "ZEVMDBHelp.chm", "ZEVMDBHelp.chm"}));
    QVERIFY(Prompt::takeShown().isEmpty());

    // The system description is not installed: the user is told so.
    f.entry(QStringLiteral("mnuTextD"))->trigger();
    QCOMPARE(opened.size(), 3);
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QLatin1String("KulTextHelp.chm")));
    QVERIFY(shown.first().text.contains(QLatin1String("not found")));

    // No program opens help files on this desktop.
    handlerWorks = false;
    f.entry(QStringLiteral("mnuContents"))->trigger();
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(QLatin1String("No program")));
}

QTEST_MAIN(TestMainWindow)
// Enter, Down and Up move the focus as Tab would, within the child window
// that holds it: never into another child window.
void TestMainWindow::keysMoveTheFocusWithinTheirWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromLast");
    QTest::addColumn<QString>("lands");
    // Enter and Down from the last box wrap to the first box of the same window, and Up from the
    // first wraps to the last. Enter from the first lands on the check box.
    QTest::newRow("Enter in the last box") << int(Qt::Key_Return) << true << "first";
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << true << "first";
    QTest::newRow("Down in the last box") << int(Qt::Key_Down) << true << "first";
    QTest::newRow("Up in the first box") << int(Qt::Key_Up) << false << "last";
    QTest::newRow("Enter in the first box") << int(Qt::Key_Return) << false << "middle";
}

void TestMainWindow::keysMoveTheFocusWithinTheirWindow()
{
    QFETCH(int, key);
    QFETCH(bool, fromLast);
    QFETCH(QString, lands);
    MainFixture f;
    QVERIFY(f.install());
    WindowRegistry::add(QStringLiteral("mnuProforma1_B"), [] { return new BoxesWindow(QStringLiteral("One")); });
    WindowRegistry::add(QStringLiteral("mnuProforma2_B"), [] { return new BoxesWindow(QStringLiteral("Two")); });
    MDIMain *main = f.openActive();
    QVERIFY(main);
    auto *one = f.openChild<BoxesWindow>(QStringLiteral("mnuProforma1_B"));
    auto *two = f.openChild<BoxesWindow>(QStringLiteral("mnuProforma2_B"));
    QVERIFY(one && two);

    // Back to the first window, whose boxes were made first.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(one->parentWidget()));
    QLineEdit *from = fromLast ? one->last : one->first;
    from->setFocus();
    QCOMPARE(QApplication::focusWidget(), from);
    QTest::keyClick(from, Qt::Key(key));
    const QHash<QString, QWidget *> targets{{"first", one->first}, {"middle", one->middle}, {"last", one->last}};
    QWidget *now = QApplication::focusWidget();
    QVERIFY2(now == targets.value(lands), now ? qPrintable(now->objectName() + " in " + now->window()->objectName()) : "none");
    // Moving the focus must not switch the active child.
    QCOMPARE(main->activeChild(), static_cast<QWidget *>(one));
}

void TestMainWindow::keysShowTheFocusAsTabDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromLast");
    // Up starts in the last box, the others in the first, so each key moves toward the check box.
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << true;
}

// The check box reached with Enter, Down or Up shows its focus frame just as
// when it is reached with Tab, in a main window where no Tab was pressed yet.
void TestMainWindow::keysShowTheFocusAsTabDoes()
{
    QFETCH(int, key);
    QFETCH(bool, fromLast);
    // A window of boxes in a new main window where no key was pressed yet.
    const auto boxes = [](MainFixture &f) -> BoxesWindow * {
        if (!f.install())
            return nullptr;
        WindowRegistry::add(QStringLiteral("mnuProforma1_B"), [] { return new BoxesWindow(QStringLiteral("One")); });
        return f.openActive() ? f.openChild<BoxesWindow>(QStringLiteral("mnuProforma1_B")) : nullptr;
    };
    // Puts the focus on a box by mouse, which shows no focus frame, moves it to the check box by
    // Tab (Shift+Tab from the last box) or by the key, and captures the check box.
    const auto reach = [boxes](bool byTab, int key, bool fromLast, QImage *seen) {
        MainFixture f;
        BoxesWindow *window = boxes(f);
        if (!window)
            return false;
        QLineEdit *from = fromLast ? window->last : window->first;
        from->setFocus(Qt::MouseFocusReason);
        if (byTab)
            QTest::keyClick(from, Qt::Key_Tab, fromLast ? Qt::ShiftModifier : Qt::NoModifier);
        else
            QTest::keyClick(from, Qt::Key(key));
        if (QApplication::focusWidget() != window->middle)
            return false;
        *seen = window->middle->grab().toImage();
        return true;
    };
    QImage byTab, byKey, byMouse;
    QVERIFY(reach(true, 0, fromLast, &byTab));
    QVERIFY(reach(false, key, fromLast, &byKey));
    // The check box must look the same whether reached by the key or by Tab.
    QCOMPARE(byKey, byTab);
    // A click shows none: the frame drawn above is the focus frame.
    MainFixture f;
    BoxesWindow *window = boxes(f);
    QVERIFY(window);
    // Mouse focus draws no frame, so this image differs from the Tab one, showing that the
    // difference checked above is the focus frame.
    window->middle->setFocus(Qt::MouseFocusReason);
    byMouse = window->middle->grab().toImage();
    QVERIFY(byMouse != byTab);
}

#include "tst_mainwindow.moc"
