/*
 * Drives the "Access Rights Properties" window through a real main window with mouse and key
 * events, and checks both what it shows and the rows it writes to the rights table. Each test
 * builds a Fixture, which installs a home with the extra groups CLERKS and CASHIERS and their
 * users, may seed APPL_RIGHTS with grant, then logs in as ADMIN and opens the window from the
 * Security menu. The Fixture's helpers find tree entries by a path of prompts and click them as a
 * user would. Message boxes go through Prompt: an answer is queued with pushAnswer before the
 * action that asks, and the shown boxes are read back with takeShown or shownTexts. rightsRows and
 * menuRows give table contents as "group|menu id|access" strings, compared against expected lists.
 */
#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "MDIMain.h"
#include "MenuImport.h"
#include "MenuTables.h"
#include "Prompt.h"
#include "TestHome.h"
#include "UserSession.h"
#include "Wiring.h"
#include "clsUser.h"
#include "clsUserAccess.h"
#include "frmMenuLoader.h"
#include "frmlogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

using namespace MenuTables;

// The one question shown asks whether to save the edits of the group.
void expectSaveQuestion(const QString &group)
{
    // Exactly one recorded box is required, so a failure message shown before or after the
    // question would fail the test.
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    // The text carries the group's display name, not its id; for example, "COUNTER CLERKS" is used
    // for the group CLERKS.
    QCOMPARE(shown.first().text, QStringLiteral("The Security Settings for Group: ") + group
                                     + QStringLiteral(" have changed,\nDo you want to Save Current Settings?"));
    QCOMPARE(shown.first().title, QStringLiteral("Settings Changed"));
    QCOMPARE(shown.first().icon, Prompt::Icon::Warning);
    // Compared as a flag combination, so any extra button on the question would fail this check.
    QCOMPARE(shown.first().buttons, Prompt::Yes | Prompt::No);
}

// The two answers to that question.
void saveAnswers()
{
    // Feeds both cancelAsks and changingTheGroup, so each runs once declining the save and once
    // accepting it.
    QTest::addColumn<bool>("save");
    QTest::newRow("No drops the edits") << false;
    QTest::newRow("Yes applies them") << true;
}

bool addGroup(const QString &id, const QString &name)
{
    // Writes the group row directly with SQL, marked active with 'Y'. The bool result lets install
    // chain each step with &&.
    return Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES (?, ?, 'Y')"),
                   {id, name});
}

bool addUser(const QString &id, const QString &group, const QString &password = QString())
{
    // Users are saved through clsUser::SaveData rather than raw SQL. The name is derived from the
    // id, so "CLERK1" gets "CLERK1 NAME", which usersThroughTheUserMaster later reads back in the
    // master.
    clsUser user;
    user.setUser_ID(id);
    user.setGroup_ID(group);
    user.setUser_Name(id + QStringLiteral(" NAME"));
    user.setUser_password(password);
    return user.SaveData();
}

// The administrator at work in "Access Rights Properties", opened from
// Security > "Menu Security" of the main window, on an installation with two
// more groups (CASHIERS and CLERKS) and their users.
struct Fixture {
    TestHome home;
    // QPointer members turn null when the widget deletes itself. This lets tests wait with
    // QTRY_VERIFY(!f.window) and lets the destructor delete a main window that already closed.
    QPointer<MDIMain> main;
    QPointer<frmMenuLoader> window;

    bool install()
    {
        // Short-circuit evaluation: the first failing insert stops the chain, and install returns
        // false, which the tests catch with QVERIFY.
        return home.install() && addGroup(QStringLiteral("CLERKS"), QStringLiteral("COUNTER CLERKS"))
               && addGroup(QStringLiteral("CASHIERS"), QStringLiteral("CASH COUNTER"))
               && addUser(QStringLiteral("CLERK1"), QStringLiteral("CLERKS"), QStringLiteral("pw1"))
               && addUser(QStringLiteral("CLERK2"), QStringLiteral("CLERKS"))
               && addUser(QStringLiteral("CASHIER1"), QStringLiteral("CASHIERS"));
    }

    bool open()
    {
        // A non-empty result from validateUser is treated as a failed login. open must run after
        // install and any grant calls so the window reads the seeded rows.
        if (!gUserAccess().validateUser(QStringLiteral("ADMIN"), QStringLiteral("admin")).isEmpty())
            return false;
        main = new MDIMain;
        main->show();
        if (!QTest::qWaitForWindowExposed(main))
            return false;
        // Opens the window through the same action as the Security menu entry, so it is created by
        // the wiring from wireSecurity rather than constructed here.
        main->findChild<QAction *>(QStringLiteral("mnuMenuSecurity"))->trigger();
        // The window must be the active MDI child right after the trigger; otherwise the cast
        // yields null and open fails.
        window = qobject_cast<frmMenuLoader *>(main->activeChild());
        return window != nullptr;
    }

    // For tests that need no seeded rights rows before opening.
    bool installAndOpen() { return install() && open(); }

    // Grants as "group|menu id|access", each a row of the rights table.
    static bool grant(const QStringList &rows)
    {
        for (const QString &row : rows) {
            // Each row must have exactly three '|'-separated fields: group, menu id and access
            // flag.
            const QStringList cols = row.split(QLatin1Char('|'));
            // Stops at the first insert that fails, leaving any earlier rows in the table.
            if (!Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES (?, ?, ?)"),
                         {cols.at(0), cols.at(1), cols.at(2)}))
                return false;
        }
        return true;
    }

    ~Fixture()
    {
        // Deleting main also deletes the window, its MDI child, through Qt parent ownership. If
        // main already closed, the QPointer is null and the delete does nothing.
        delete main;
        releaseUserAccess();
    }

    template<typename W>
    W *child(const char *name) const
    {
        // Lookup is by object name and type inside the window. A renamed or retyped widget yields
        // null here.
        return window->findChild<W *>(QLatin1String(name));
    }
    QTreeWidget *tree() const { return child<QTreeWidget>("trvMenuList"); }
    QComboBox *combo() const { return child<QComboBox>("cmbGroupList"); }
    QListWidget *groups() const { return child<QListWidget>("lstGroups"); }
    QListWidget *users() const { return child<QListWidget>("lstUsers"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    // Index 0 holds the group and user lists; index 1 holds the Security tab with the tree, where
    // opens expects the window to start.
    void showTab(int index) const { child<QTabWidget>("tabProperties")->setCurrentIndex(index); }

    // The tree entry at a path of prompts, such as "Export > Proforma 1".
    QTreeWidgetItem *entry(const QString &path) const
    {
        QTreeWidgetItem *found = nullptr;
        // Walks one prompt at a time, first among the top-level items and then among the children
        // of the last match. For "Export > Proforma 1", it finds the top-level "Export" and then
        // its child "Proforma 1".
        for (const QString &prompt : path.split(QStringLiteral(" > "))) {
            QTreeWidgetItem *next = nullptr;
            const int count = found ? found->childCount() : tree()->topLevelItemCount();
            // The first child with matching column-0 text wins, so a repeated prompt at one level
            // resolves to the earlier entry.
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *c = found ? found->child(i) : tree()->topLevelItem(i);
                if (c->text(0) == prompt)
                    next = c;
            }
            // A missing step ends the walk with null, whatever deeper prompts remain.
            if (!next)
                return nullptr;
            found = next;
        }
        return found;
    }
    bool ticked(const QString &path) const
    {
        const QTreeWidgetItem *item = entry(path);
        // Warns before returning false, so a missing entry can be told apart from one that is
        // present but clear.
        if (!item)
            qWarning("No entry %s in the tree", qPrintable(path));
        return item && item->checkState(0) == Qt::Checked;
    }

    // The administrator clicks the check box of an entry.
    void clickBox(const QString &path) const
    {
        QTreeWidgetItem *item = entry(path);
        QVERIFY2(item, qPrintable(path));
        // Scrolling first matters because visualItemRect gives an empty rectangle for an item
        // outside the viewport.
        tree()->scrollToItem(item);
        QStyleOptionViewItem option;
        // Rebuilds the option the tree would draw this item with, so the style reports where the
        // check indicator sits rather than the test assuming its offset.
        option.initFrom(tree());
        option.rect = tree()->visualItemRect(item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text(0);
        const QRect box = tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree());
        const Qt::CheckState before = item->checkState(0);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, box.center());
        // The click must have toggled the box. In a void helper, QVERIFY only returns from the
        // helper; QtTest still records the failure for the calling test.
        QVERIFY(item->checkState(0) != before);
    }
    // ... or clicks the entry's text.
    void clickText(const QString &path) const
    {
        QTreeWidgetItem *item = entry(path);
        QVERIFY2(item, qPrintable(path));
        tree()->scrollToItem(item);
        const QRect r = tree()->visualItemRect(item);
        // Clicks 5 pixels inside the right end of the item's rectangle, away from the box on the
        // left, so the entry is selected without toggling; clickAddsAWithheldRow relies on the box
        // staying clear.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
    }
    // ... or picks it and presses the space bar.
    void spaceOn(const QString &path) const
    {
        clickText(path);
        // The click makes the entry current, and Space then toggles the current item.
        QTest::keyClick(tree(), Qt::Key_Space);
    }

    // The administrator picks a group in the drop-down list with the arrow keys.
    void chooseGroup(const QString &name) const
    {
        // A name missing from the list fails here, before any key is sent.
        const int target = combo()->findText(name);
        QVERIFY2(target >= 0, qPrintable(name));
        combo()->setFocus();
        // Each step is one key press on the focused combo. Going from index 0 to 2 means two Down
        // presses, passing through the group between; zero steps sends nothing.
        const int steps = target - combo()->currentIndex();
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(combo(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    // ... or in the list of groups.
    void clickGroup(int row) const
    {
        // The group list lives on tab 0, so that tab is shown before its item rectangle is used.
        // Tests then call showTab(1) before working the tree again.
        showTab(0);
        QListWidgetItem *item = groups()->item(row);
        QTest::mouseClick(groups()->viewport(), Qt::LeftButton, {}, groups()->visualItemRect(item).center());
    }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void clickUser(int row) const
    {
        // Assumes the user list is already on screen, as after an earlier clickGroup.
        QTest::mouseClick(users()->viewport(), Qt::LeftButton, {}, users()->visualItemRect(users()->item(row)).center());
    }
    // A button opens a master window, which this window waits for.
    QWidget *openMaster(const char *button, const QString &title) const
    {
        click(button);
        QWidget *w = main->activeChild();
        // Accepts the new active child only if its title matches and this window has been disabled
        // while the master is open; otherwise the result is null.
        if (!w || w->windowTitle() != title || window->isEnabled())
            return nullptr;
        return w;
    }
    // The master saves and closes; this window takes over again.
    void saveMaster(QWidget *master) const
    {
        // Watches the master so the wait below ends when it has been deleted after saving.
        QPointer<QWidget> open(master);
        QTest::mouseClick(master->findChild<QPushButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QTRY_VERIFY(!open);
        // This window must be usable again once the master is gone.
        QVERIFY(window->isEnabled());
    }
    // True only while the window exists and is the sole MDI sub-window, so a master left open or a
    // second copy makes it false.
    bool isOpen() const { return window && main->mdiArea()->subWindowList().size() == 1; }
};

QStringList texts(const QListWidget *list)
{
    // Item texts in display order, for direct comparison with expected lists.
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The user types into a box of a window and leaves it with Tab.
void enter(QWidget *window, const char *name, const QString &text)
{
    auto *box = window->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(box, name);
    box->setFocus();
    // selectAll makes the typed text replace what the box already holds.
    box->selectAll();
    QTest::keyClicks(box, text);
    // Leaves the box with Tab as a user would. Text typed in lower case is later listed in upper
    // case, for example "tellers" as "TELLERS".
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

// Each private slot runs as one test in declaration order. A slot ending in _data supplies rows to
// the slot of the same name without that suffix.
class TestMenuLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opens();
    void treeHoldsTheVisibleEntries();
    void grantedEntriesAreEnabledAtTheNextLogin();
    void clearingAParentWithholdsTheSubtree();
    void clickAddsAWithheldRow();
    void cancelAsks_data();
    void cancelAsks();
    void okAppliesAndCloses();
    void changingTheGroup_data();
    void changingTheGroup();
    void groupsOfOneName();
    void failedApplyKeepsTheEdits();
    void vanishedRowIsNotApplied();
    void listsFollowTheGroup();
    void noGroups();
    void userDelete();
    void groupsThroughTheGroupMaster();
    void usersThroughTheUserMaster();
    void groupDelete();
    void importFromTheWindow();
};

void TestMenuLoader::initTestCase()
{
    // The program's own wiring: the menu entry and the group and user masters.
    wireSecurity();
    MDIMain::setCommandLine(QString());
}

void TestMenuLoader::opens()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Access Rights Properties"));
    // At the top left of the work area, on the Security tab, with the first group.
    QCOMPARE(f.window->parentWidget()->pos(), QPoint(0, 0));
    QCOMPARE(f.child<QTabWidget>("tabProperties")->currentIndex(), 1);
    QCOMPARE(texts(f.groups()), QStringList({"ADMINISTRATORS", "CASH COUNTER", "COUNTER CLERKS"}));
    // The drop-down holds the same three groups as the list.
    QCOMPARE(f.combo()->count(), 3);
    QCOMPARE(f.combo()->currentText(), QStringLiteral("ADMINISTRATORS"));
    QCOMPARE(f.groups()->currentRow(), 0);
    QCOMPARE(texts(f.users()), QStringList({"ADMIN"}));
    QVERIFY(f.button("cmdApply")->isEnabled());
    QVERIFY(f.button("cmdGroupDelete")->isEnabled());
    QVERIFY(f.button("cmdUserDelete")->isEnabled());
    // The import button and the user details frame start hidden.
    QVERIFY(!f.button("cmdImportMenu")->isVisible());
    QVERIFY(!f.child<QWidget>("fmeUserDetails")->isVisible());
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::treeHoldsTheVisibleEntries()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    QStringList tags;
    // The iterator visits parents before their children, and Qt::UserRole holds each entry's menu
    // id.
    for (QTreeWidgetItemIterator it(f.tree()); *it; ++it)
        tags << (*it)->data(0, Qt::UserRole).toString();
    // The entries of the menu bar from "Branch Details" to "Exit", with all
    // they hold; hidden entries and the entries under them are not there.
    QStringList expected;
    // Ids 3 through 38 give 36 entries, 9 of them top level.
    for (int id = 3; id <= 38; ++id)
        expected << QString::number(id);
    QCOMPARE(tags, expected);
    QCOMPARE(f.tree()->topLevelItemCount(), 9);
    QVERIFY(f.entry(QStringLiteral("Branch Details > PROFORMA-I > For NAIOs")));
    // A separator entry with the prompt "-" is kept in the tree.
    QVERIFY(f.entry(QStringLiteral("Help > -")));
    QVERIFY(!f.entry(QStringLiteral("Lookup Table")));
    QVERIFY(!f.entry(QStringLiteral("HiddenGroupMenu")));
}

void TestMenuLoader::grantedEntriesAreEnabledAtTheNextLogin()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    // A parent and its subtree, with a click on its box; a single entry with
    // the space bar; a child of an entry that stays withheld.
    f.clickBox(QStringLiteral("Export"));
    // Ticking a parent's box ticks its whole subtree.
    QVERIFY(f.ticked(QStringLiteral("Export > Proforma 1")));
    QVERIFY(f.ticked(QStringLiteral("Export > Proforma 2")));
    f.spaceOn(QStringLiteral("Change Password"));
    f.clickBox(QStringLiteral("Reports > NIL Report"));
    // Ticking a child leaves its parent clear.
    QVERIFY(!f.ticked(QStringLiteral("Reports")));
    QVERIFY(rightsRows().isEmpty()); // nothing before Apply
    f.click("cmdApply");
    QVERIFY(!f.button("cmdApply")->isEnabled());
    // As the asserts pair them, Export gave 10 to 12, NIL Report 28 and Change Password 31.
    // Reports was never clicked, so it gets no row at all.
    QCOMPARE(rightsRows(), QStringList({"CLERKS|10|Y", "CLERKS|11|Y", "CLERKS|12|Y", "CLERKS|28|Y", "CLERKS|31|Y"}));
    // Both the creating and the updating user are recorded as the logged-in ADMIN.
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT CreatedId || '/' || UpdatedId FROM APPL_RIGHTS WHERE MENU_ID = '11'"))
                 ->toString(),
             QStringLiteral("ADMIN/ADMIN"));
    QVERIFY(Prompt::takeShown().isEmpty());

    // The administrator leaves; a clerk logs in.
    Prompt::pushAnswer(Prompt::Yes);
    f.main->close();
    QTRY_VERIFY(!f.main);
    QCOMPARE(Prompt::shownTexts(), QStringList({"Do you want to Exit ?"}));
    Prompt::takeShown();
    // The login form deletes itself on close. CLERK1 is the one user given a password by install.
    auto *login = new frmlogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    auto *user = login->findChild<QLineEdit *>(QStringLiteral("txtuser"));
    user->clear();
    QTest::keyClicks(user, QStringLiteral("CLERK1"));
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtpass")), QStringLiteral("pw1"));
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("cmdLogin")), Qt::LeftButton);
    // After login, the new main window is fetched rather than created here.
    f.main = MDIMain::current();
    QVERIFY(f.main);
    QCOMPARE(gUserAccess().Group_ID(), QStringLiteral("CLERKS"));

    // These checks use the main window's action names, not prompts. mnuReports stays disabled even
    // though a child under it was granted, because it has no row of its own.
    const QStringList enabled = {"mnuExport", "mnuExportProforma1", "mnuExportProforma2", "mnuData6", "mnuChangePassword"};
    const QStringList disabled = {"mnuDetails", "mnuProforma1_A", "mnuImport", "mnuReports", "mnuData1",
                                  "mnuSecurity", "mnuMenuSecurity", "mnuHelp", "mnuExit"};
    for (const QString &name : enabled)
        QVERIFY2(f.main->findChild<QAction *>(name)->isEnabled(), qPrintable(name));
    for (const QString &name : disabled)
        QVERIFY2(!f.main->findChild<QAction *>(name)->isEnabled(), qPrintable(name));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::clearingAParentWithholdsTheSubtree()
{
    Fixture f;
    QVERIFY(f.install());
    // Granted before: the whole of Branch Details.
    QVERIFY(f.grant({"CASHIERS|3|Y", "CASHIERS|4|Y", "CASHIERS|5|Y", "CASHIERS|6|Y", "CASHIERS|7|N", "CASHIERS|8|Y",
                     "CASHIERS|9|Y"}));
    QVERIFY(f.open());
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    // Each entry shows its own row: PROFORMA-II is clear under a ticked parent.
    QVERIFY(f.ticked(QStringLiteral("Branch Details")));
    QVERIFY(!f.ticked(QStringLiteral("Branch Details > PROFORMA-II")));
    QVERIFY(f.ticked(QStringLiteral("Branch Details > PROFORMA-II > For NAIOs")));

    // Clearing PROFORMA-I clears its child as well, while the parent stays ticked.
    f.clickBox(QStringLiteral("Branch Details > PROFORMA-I"));
    QVERIFY(!f.ticked(QStringLiteral("Branch Details > PROFORMA-I > For Branches/Offices")));
    QVERIFY(f.ticked(QStringLiteral("Branch Details")));
    // Clearing the top entry clears the whole subtree, including entries that were already clear.
    f.clickBox(QStringLiteral("Branch Details"));
    for (const QString &path : {QStringLiteral("Branch Details > PROFORMA-II"), QStringLiteral("Branch Details > PROFORMA-II > For NAIOs")})
        QVERIFY(!f.ticked(path));
    f.click("cmdApply");
    // All seven rows become N, including id 7, which was N before.
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|3|N", "CASHIERS|4|N", "CASHIERS|5|N", "CASHIERS|6|N", "CASHIERS|7|N",
                                        "CASHIERS|8|N", "CASHIERS|9|N"}));
}

void TestMenuLoader::clickAddsAWithheldRow()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    // Apply with nothing pending writes nothing and leaves the button disabled.
    f.click("cmdApply"); // nothing pending: nothing written
    QVERIFY(!f.button("cmdApply")->isEnabled());
    QVERIFY(rightsRows().isEmpty());

    // A click on the text alone leaves the box clear but still counts as an edit, which Apply
    // writes as a withheld row.
    f.clickText(QStringLiteral("Window"));
    QVERIFY(!f.ticked(QStringLiteral("Window")));
    QVERIFY(f.button("cmdApply")->isEnabled());
    f.click("cmdApply");
    QCOMPARE(rightsRows(), QStringList({"CLERKS|32|N"}));
    // A second click finds the row: nothing new to apply.
    f.clickText(QStringLiteral("Window"));
    QVERIFY(!f.button("cmdApply")->isEnabled());
    // The hidden detail boxes count as edits too.
    f.child<QCheckBox>("chkPrint")->click();
    QVERIFY(f.button("cmdApply")->isEnabled());
}

void TestMenuLoader::cancelAsks_data() { saveAnswers(); }

void TestMenuLoader::cancelAsks()
{
    QFETCH(bool, save);
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    f.clickBox(QStringLiteral("Import"));
    // The answer must be queued before the click, because the question is asked during the Cancel
    // handler.
    Prompt::pushAnswer(save ? Prompt::Yes : Prompt::No);
    f.click("cmdCancel");
    expectSaveQuestion(QStringLiteral("COUNTER CLERKS"));
    // Either way the window stays open, with nothing left pending.
    QVERIFY(f.isOpen());
    QVERIFY(!f.button("cmdApply")->isEnabled());
    QCOMPARE(f.ticked(QStringLiteral("Import")), save);
    QCOMPARE(f.ticked(QStringLiteral("Import > Proforma 2")), save);
    QCOMPARE(rightsRows(), save ? QStringList({"CLERKS|13|Y", "CLERKS|14|Y", "CLERKS|15|Y"}) : QStringList());

    // Nothing pending now: Cancel closes at once.
    f.click("cmdCancel");
    QVERIFY(Prompt::takeShown().isEmpty());
    QTRY_VERIFY(!f.window);
}

void TestMenuLoader::okAppliesAndCloses()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    f.clickBox(QStringLiteral("Security > Menu Security"));
    // Ok applies without asking and closes the window.
    f.click("cmdOk");
    QVERIFY(Prompt::takeShown().isEmpty());
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|30|Y"}));
    QTRY_VERIFY(!f.window);
    QCOMPARE(f.main->mdiArea()->subWindowList().size(), 0);

    // Leaving by the close box drops what was not applied.
    f.main->findChild<QAction *>(QStringLiteral("mnuMenuSecurity"))->trigger();
    f.window = qobject_cast<frmMenuLoader *>(f.main->activeChild());
    QVERIFY(f.window);
    // A reopened window starts on the first group, so the cashiers are chosen again.
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    QVERIFY(f.ticked(QStringLiteral("Security > Menu Security")));
    f.clickBox(QStringLiteral("Exit"));
    // Closes through the sub-window itself, not a button. No answer is queued, no question is
    // expected, and the Exit edit is not written.
    f.main->mdiArea()->subWindowList().first()->close();
    QTRY_VERIFY(!f.window);
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|30|Y"}));
}

void TestMenuLoader::changingTheGroup_data() { saveAnswers(); }

void TestMenuLoader::changingTheGroup()
{
    QFETCH(bool, save);
    Fixture f;
    QVERIFY(f.install());
    // Gives CASHIERS an Exit row, so switching between groups shows a visible difference.
    QVERIFY(f.grant({"CASHIERS|38|Y"}));
    QVERIFY(f.open());
    // No pending edits: another group simply loads.
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    QVERIFY(f.ticked(QStringLiteral("Exit")));
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    QVERIFY(!f.ticked(QStringLiteral("Exit")));
    QVERIFY(Prompt::takeShown().isEmpty());

    f.clickBox(QStringLiteral("Help"));
    // The shown group picked again from the list: nothing asked, the edits stay.
    emit f.combo()->activated(f.combo()->currentIndex());
    QVERIFY(Prompt::takeShown().isEmpty());
    QVERIFY(f.ticked(QStringLiteral("Help > User Manual")));
    QVERIFY(f.button("cmdApply")->isEnabled());

    // Queued for the question raised when leaving a group that has pending edits.
    Prompt::pushAnswer(save ? Prompt::Yes : Prompt::No);
    // One Up press, from COUNTER CLERKS at index 2 to CASH COUNTER at 1.
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    // The question names the group being left, not the one chosen.
    expectSaveQuestion(QStringLiteral("COUNTER CLERKS"));
    // The chosen group's own rights are shown.
    QVERIFY(f.ticked(QStringLiteral("Exit")));
    QVERIFY(!f.ticked(QStringLiteral("Help")));
    QVERIFY(!f.button("cmdApply")->isEnabled());
    const QStringList clerks = {"CLERKS|33|Y", "CLERKS|34|Y", "CLERKS|35|Y", "CLERKS|36|Y", "CLERKS|37|Y"};
    // Yes adds the five Help rows, ids 33 to 37, for CLERKS. Either way the CASHIERS row is
    // untouched, and the new group shows no pending edits.
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|38|Y"}) + (save ? clerks : QStringList()));
}

void TestMenuLoader::groupsOfOneName()
{
    Fixture f;
    QVERIFY(f.install());
    // Every group but ADMIN now shares one name, so only the list position tells them apart.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_GROUP SET Group_Name = 'TELLERS' WHERE Group_id <> 'ADMIN'")));
    QVERIFY(f.grant({"CLERKS|31|Y"}));
    QVERIFY(f.open());
    QCOMPARE(texts(f.groups()), QStringList({"ADMINISTRATORS", "TELLERS", "TELLERS"}));

    // The second TELLERS is the group CLERKS (the groups come by id).
    f.clickGroup(2);
    // The drop-down follows the list by position: row 2 selects combo index 2.
    QCOMPARE(f.combo()->currentIndex(), 2);
    QCOMPARE(texts(f.users()), QStringList({"CLERK1", "CLERK2"}));
    f.showTab(1);
    QVERIFY(f.ticked(QStringLiteral("Change Password")));
    f.clickBox(QStringLiteral("Exit"));
    f.click("cmdApply");
    // The Exit edit is added to CLERKS alone, beside its seeded row.
    QCOMPARE(rightsRows(), QStringList({"CLERKS|31|Y", "CLERKS|38|Y"}));

    // The first TELLERS is CASHIERS, with rights of its own.
    f.clickGroup(1);
    QCOMPARE(texts(f.users()), QStringList({"CASHIER1"}));
    f.showTab(1);
    QVERIFY(!f.ticked(QStringLiteral("Change Password")));
    QVERIFY(!f.ticked(QStringLiteral("Exit")));
    f.clickBox(QStringLiteral("Window"));
    f.click("cmdApply");
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|32|Y", "CLERKS|31|Y", "CLERKS|38|Y"}));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::failedApplyKeepsTheEdits()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    // The last row of the batch is refused.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_rights BEFORE INSERT ON APPL_RIGHTS "
                                                "WHEN NEW.MENU_ID = '12' BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    f.clickBox(QStringLiteral("Export"));
    f.click("cmdApply");
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Contact Administrator"));
    QCOMPARE(shown.first().icon, Prompt::Icon::Critical);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("The Security Settings for Group: COUNTER CLERKS could not be saved")));
    QVERIFY(shown.first().text.contains(QStringLiteral("disk full")));
    // None of the three rows remain, so the batch is written as a whole or not at all.
    QVERIFY(rightsRows().isEmpty());
    // No transaction is left open after the failure.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    // The failed edits stay pending and ticked, ready for another Apply.
    QVERIFY(f.button("cmdApply")->isEnabled());
    QVERIFY(f.ticked(QStringLiteral("Export > Proforma 2")));

    // Ok does not close over edits it could not save; the group stays.
    f.click("cmdOk");
    // Ok tries to save, shows the failure and keeps the window open.
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(f.isOpen());
    Prompt::pushAnswer(Prompt::Yes);
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    // Yes to the question leads to a save that fails again, so the window stays on the group whose
    // edits could not be written.
    QCOMPARE(Prompt::takeShown().size(), 2); // the question, then the failure
    QCOMPARE(f.combo()->currentText(), QStringLiteral("COUNTER CLERKS"));
    QVERIFY(f.ticked(QStringLiteral("Export")));

    // Once the database takes them, the same edits go in whole.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DROP TRIGGER refuse_rights")));
    f.click("cmdOk");
    QVERIFY(Prompt::takeShown().isEmpty());
    // After the trigger is dropped, the same pending edits go in complete, and Ok closes the
    // window.
    QCOMPARE(rightsRows(), QStringList({"CLERKS|10|Y", "CLERKS|11|Y", "CLERKS|12|Y"}));
    QTRY_VERIFY(!f.window);
}

void TestMenuLoader::vanishedRowIsNotApplied()
{
    Fixture f;
    QVERIFY(f.install());
    QVERIFY(f.grant({"CASHIERS|38|Y"}));
    QVERIFY(f.open());
    f.chooseGroup(QStringLiteral("CASH COUNTER"));
    // Window is new and would be inserted; Exit changes the seeded row to N.
    f.clickBox(QStringLiteral("Window"));
    f.clickBox(QStringLiteral("Exit"));
    // Someone else removes the row being changed.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_RIGHTS")));
    f.click("cmdApply");
    const QStringList shown = Prompt::shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("were removed meanwhile")), qPrintable(shown.first()));
    Prompt::takeShown();
    // Nothing is written, not even the new Window row, and the edits stay pending.
    QVERIFY(rightsRows().isEmpty());
    QVERIFY(f.button("cmdApply")->isEnabled());
}

void TestMenuLoader::listsFollowTheGroup()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.clickGroup(2);
    QCOMPARE(f.combo()->currentText(), QStringLiteral("COUNTER CLERKS"));
    QCOMPARE(texts(f.users()), QStringList({"CLERK1", "CLERK2"}));
    // Showing a group selects its first user, which enables Modify.
    QCOMPARE(f.users()->currentRow(), 0);
    QVERIFY(f.button("cmdUserModify")->isEnabled());
    // Removes the cashiers' only user while the window is open.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_USER WHERE Group_id = 'CASHIERS'")));
    f.clickGroup(1);
    // Selecting the group reads its users again: an empty list disables Modify and Delete, but Add
    // stays enabled.
    QVERIFY(texts(f.users()).isEmpty());
    QVERIFY(!f.button("cmdUserModify")->isEnabled());
    QVERIFY(!f.button("cmdUserDelete")->isEnabled());
    QVERIFY(f.button("cmdUserAdd")->isEnabled());
}

void TestMenuLoader::noGroups()
{
    Fixture f;
    QVERIFY(f.install());
    QVERIFY(f.open());
    // The groups go while the window is open; the list is read again.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_USER WHERE User_id <> 'ADMIN'")));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_GROUP")));
    // The reload methods are called directly, groups before users before buttons.
    f.window->LoadGroups();
    f.window->LoadUsers();
    f.window->ValidateButtons();
    QCOMPARE(f.groups()->count(), 0);
    QCOMPARE(f.combo()->count(), 0);
    // With no group, the Security tab is disabled, and so are Delete and user Add; group Add and
    // Modify stay enabled.
    QVERIFY(!f.child<QTabWidget>("tabProperties")->isTabEnabled(1));
    QVERIFY(!f.button("cmdGroupDelete")->isEnabled());
    QVERIFY(!f.button("cmdUserAdd")->isEnabled());
    QVERIFY(f.button("cmdGroupAdd")->isEnabled());
    QVERIFY(f.button("cmdGrpMod")->isEnabled());
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::userDelete()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.clickGroup(2);
    // Selects the second user, CLERK2.
    QTest::mouseClick(f.users()->viewport(), Qt::LeftButton, {}, f.users()->visualItemRect(f.users()->item(1)).center());
    // No keeps the user in both the list and the table.
    Prompt::pushAnswer(Prompt::No);
    f.click("cmdUserDelete");
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Are You Sure you want to\nDelete User: CLERK2?"));
    QCOMPARE(shown.first().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(shown.first().icon, Prompt::Icon::Warning);
    QCOMPARE(texts(f.users()), QStringList({"CLERK1", "CLERK2"}));

    Prompt::pushAnswer(Prompt::Yes);
    f.click("cmdUserDelete");
    QCOMPARE(Prompt::takeShown().size(), 1);
    // Yes removes the user from the list and from APPL_USER, with only the one confirmation shown.
    QCOMPARE(texts(f.users()), QStringList({"CLERK1"}));
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_USER WHERE User_id = 'CLERK2'"))->toInt(), 0);
}

void TestMenuLoader::groupsThroughTheGroupMaster()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    // The group buttons are on tab 0.
    f.showTab(0);
    QWidget *master = f.openMaster("cmdGroupAdd", QStringLiteral("Group Master"));
    QVERIFY(master);
    enter(master, "txtGroup_ID", QStringLiteral("tellers"));
    enter(master, "txtGroup_Name", QStringLiteral("tellers"));
    f.saveMaster(master);
    // The new group is listed upper case at the end, and the drop-down grows to 4 entries.
    QCOMPARE(texts(f.groups()), QStringList({"ADMINISTRATORS", "CASH COUNTER", "COUNTER CLERKS", "TELLERS"}));
    QCOMPARE(f.combo()->count(), 4);

    // Modify: the master opens on the selected group.
    f.clickGroup(1);
    master = f.openMaster("cmdGrpMod", QStringLiteral("Group Master"));
    QVERIFY(master);
    // Modify opens the master on the selected group's id.
    QCOMPARE(master->findChild<QLineEdit *>(QStringLiteral("txtGroup_ID"))->text(), QStringLiteral("CASHIERS"));
    // The name box is checked only after Tab leaves the id box.
    QTest::keyClick(master->findChild<QLineEdit *>(QStringLiteral("txtGroup_ID")), Qt::Key_Tab);
    QCOMPARE(master->findChild<QLineEdit *>(QStringLiteral("txtGroup_Name"))->text(), QStringLiteral("CASH COUNTER"));
    enter(master, "txtGroup_Name", QStringLiteral("cash desk"));
    f.saveMaster(master);
    QCOMPARE(texts(f.groups()), QStringList({"ADMINISTRATORS", "CASH DESK", "COUNTER CLERKS", "TELLERS"}));
    // The new name shows at the same index in both the list and the drop-down.
    QCOMPARE(f.combo()->itemText(1), QStringLiteral("CASH DESK"));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::usersThroughTheUserMaster()
{
    Fixture f;
    QVERIFY(f.installAndOpen());
    f.clickGroup(2);
    QWidget *master = f.openMaster("cmdUserAdd", QStringLiteral("User Master"));
    QVERIFY(master);
    // Add opens the master with the selected group's id already filled in.
    QCOMPARE(master->findChild<QLineEdit *>(QStringLiteral("txtGroup_ID"))->text(), QStringLiteral("CLERKS"));
    enter(master, "txtUser_ID", QStringLiteral("clerk3"));
    enter(master, "txtUser_Name", QStringLiteral("Third Clerk"));
    enter(master, "txtGroup_ID", QStringLiteral("clerks"));
    f.saveMaster(master);
    QCOMPARE(texts(f.users()), QStringList({"CLERK1", "CLERK2", "CLERK3"}));

    // Modify: the master opens on the selected user, who moves to the cashiers.
    f.clickUser(0);
    master = f.openMaster("cmdUserModify", QStringLiteral("User Master"));
    QVERIFY(master);
    // Modify fills the master from the saved user, including the name derived in addUser.
    QCOMPARE(master->findChild<QLineEdit *>(QStringLiteral("txtUser_ID"))->text(), QStringLiteral("CLERK1"));
    QCOMPARE(master->findChild<QLineEdit *>(QStringLiteral("txtUser_Name"))->text(), QStringLiteral("CLERK1 NAME"));
    enter(master, "txtGroup_ID", QStringLiteral("cashiers"));
    f.saveMaster(master);
    // Moving CLERK1 to the cashiers removes it from the CLERKS list at once; it is listed under
    // CASHIERS when that group is shown.
    QCOMPARE(texts(f.users()), QStringList({"CLERK2", "CLERK3"}));
    f.clickGroup(1);
    QCOMPARE(texts(f.users()), QStringList({"CASHIER1", "CLERK1"}));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenuLoader::groupDelete()
{
    Fixture f;
    QVERIFY(f.install());
    QVERIFY(f.grant({"CLERKS|38|Y", "CASHIERS|38|Y"}));
    QVERIFY(f.open());
    // Edits pending for the group about to go.
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    // Leaves Help edits pending for the group about to be deleted.
    f.clickBox(QStringLiteral("Help"));

    // Row 2 is the group already shown, so selecting it asks nothing.
    f.clickGroup(2);
    Prompt::pushAnswer(Prompt::No);
    f.click("cmdGroupDelete");
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Are You Sure you want to\nDelete Group: COUNTER CLERKS?\n"
                                                "(Note: All respective Users will be Deleted)"));
    QCOMPARE(shown.first().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(shown.first().icon, Prompt::Icon::Warning);
    // No keeps all three groups.
    QCOMPARE(f.groups()->count(), 3);

    Prompt::pushAnswer(Prompt::Yes);
    f.click("cmdGroupDelete");
    // Only the question: the edits went with the group, nothing is asked of them.
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(texts(f.groups()), QStringList({"ADMINISTRATORS", "CASH COUNTER"}));
    QCOMPARE(f.combo()->currentText(), QStringLiteral("ADMINISTRATORS"));
    QCOMPARE(texts(f.users()), QStringList({"ADMIN"}));
    QVERIFY(!f.button("cmdApply")->isEnabled());
    // The deleted group's rights row and its users are gone; CASHIERS keeps its row.
    QCOMPARE(rightsRows(), QStringList({"CASHIERS|38|Y"}));
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_USER WHERE Group_id = 'CLERKS'"))->toInt(), 0);
}

void TestMenuLoader::importFromTheWindow()
{
    Fixture f;
    QVERIFY(f.install());
    QVERIFY(f.grant({"CLERKS|38|Y"}));
    QVERIFY(f.open());
    f.chooseGroup(QStringLiteral("COUNTER CLERKS"));
    // Leaves Help edits pending to show that a refused import does not touch them.
    f.clickBox(QStringLiteral("Help"));

    // No form file: said so, and nothing changes.
    f.button("cmdImportMenu")->click();
    auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QStringLiteral("was not found")));
    // The rights rows and the ticks, including the pending Help ticks, are unchanged.
    QVERIFY(shown.first().text.endsWith(QStringLiteral("The menu and the rights are as they were.")));
    QCOMPARE(rightsRows(), QStringList({"CLERKS|38|Y"}));
    QVERIFY(f.ticked(QStringLiteral("Exit")));
    QVERIFY(f.ticked(QStringLiteral("Help")));

    // The file the program ships beside itself, the installation holding none
    // of its own: the menu is read again and every tick is clear.
    Installation::setShippedFolder(QFileInfo(QFileInfo(QStringLiteral(ZEVKUL_FORM_FILE)).absolutePath()).absolutePath());
    // The installation holds no "form" entry of its own.
    QVERIFY(!QFileInfo::exists(QDir(f.home.folder()).filePath(QStringLiteral("form"))));
    f.button("cmdImportMenu")->click();
    QCOMPARE(Prompt::shownTexts(), QStringList({"Menu Import Complete."}));
    Prompt::takeShown();
    // A complete import empties the rights table, including the seeded Exit row, and drops the
    // pending edits.
    QVERIFY(rightsRows().isEmpty());
    QVERIFY(!f.button("cmdApply")->isEnabled());
    int ticked = 0;
    int nodes = 0;
    for (QTreeWidgetItemIterator it(f.tree()); *it; ++it, ++nodes)
        ticked += (*it)->checkState(0) == Qt::Checked;
    QCOMPARE(ticked, 0);
    // The rebuilt tree again has ids 3 to 38, 36 entries, none ticked.
    QCOMPARE(nodes, 36);

    // A file of one foreign entry: refused, naming its line; the menu and
    // the rights stay.
    QVERIFY(f.grant({"CLERKS|38|Y"}));
    // A snapshot of the menu table, to show that a refused file leaves it unchanged.
    const QStringList menu = menuRows();
    // A form file whose only menu entry is unknown to the main window.
    QVERIFY(writeForm("VERSION 5.00\nBegin VB.MDIForm MDIMain\n   Begin VB.Menu mnuForeign\n   End\nEnd\n"));
    f.button("cmdImportMenu")->click();
    shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(QStringLiteral("line 3: mnuForeign is not a menu of the main window")),
             qPrintable(shown.first().text));
    QVERIFY(shown.first().text.endsWith(QStringLiteral("The menu and the rights are as they were.")));
    QCOMPARE(menuRows(), menu);
    QCOMPARE(rightsRows(), QStringList({"CLERKS|38|Y"}));
}

// QTEST_MAIN creates the application and runs every test slot. The moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMenuLoader)
#include "tst_menuloader.moc"
