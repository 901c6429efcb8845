/*
 * Tests the menu record class clsMenu over APPL_MENU and MenuImport, which reads the menu blocks
 * of a VB form file into rows and stores them in place of the old menu. clsMenu is checked for
 * loading a row when its id is set, dirty tracking, numbering of the next id, saving with one
 * retry when the id is taken, and deleting. MenuImport is checked through ReadLine, which parses
 * and may check the entries against a list of the main window's menu controls, and Store, which
 * writes them. Each slot installs a fresh home and compares menuRows() rows, joined as
 * id|name|parent|order|visible|prompt, and rightsRows(). Refusal slots snapshot both tables before
 * a failing read or store and require them unchanged.
 */
#include "Db.h"
#include "Global.h"
#include "MDIMain.h"
#include "MenuImport.h"
#include "MenuTables.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsMenu.h"

#include <QtTest>

namespace {

using namespace MenuTables;

// A group with rights on a few entries.
bool grantSomething()
{
    // CLERKS gets one granted and one denied entry, so a later empty rightsRows() shows that an
    // import dropped rights that were there.
    return Db::run(gConnMain(), QStringLiteral("INSERT OR IGNORE INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES "
                                               "('CLERKS', 'CLERKS', 'Y')"))
           && Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES "
                                                  "('CLERKS', '5', 'Y'), ('CLERKS', '6', 'N')"));
}

// The main window's menu controls, which a form file must list.
QStringList mainWindowMenus()
{
    QStringList controls;
    // The names of every entry in the main window's menu table, in its order; ReadLine compares
    // the file's entries against this list.
    for (const MDIMain::MenuEntry &entry : MDIMain::menuTable())
        controls << entry.name;
    return controls;
}

// Reads the installation's form file, as the main window's menu or (for the
// parser alone) as any menu, and stores it.
bool import(DbError *error = nullptr, bool mainWindowMenu = true)
{
    MenuImport run;
    DbError failure;
    // Without a list of controls the parser accepts any menu, which the parsing slot needs for its
    // made-up files.
    if (!run.ReadLine(MenuImport::FormFile(), mainWindowMenu ? mainWindowMenus() : QStringList()))
        return false;
    const bool stored = run.Store(gConnMain(), &failure);
    // The failure is copied out even on success, where it is the default DbError.
    if (error)
        *error = failure;
    return stored;
}

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void keyAssignment();
    void nextId_data();
    void nextId();
    void saveBindsAndUpdates();
    void takenIdIsRetriedOnce();
    void deleteClears();

    void shippedFileGivesTheMenu_data();
    void shippedFileGivesTheMenu();
    void shippedFileMatchesTheMenuAndTheSeed();
    void parsing_data();
    void parsing();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void failedStoreChangesNothing();
    void damagedFormIsRefused_data();
    void damagedFormIsRefused();
};

void TestMenu::keyAssignment()
{
    TestHome home;
    QVERIFY(home.install());
    clsMenu menu;
    // A fresh record is neither new nor dirty and shows visible as "1".
    QVERIFY(!menu.IsNew());
    QVERIFY(!menu.IsDirty());
    QCOMPARE(menu.MENU_VISIBLE(), QStringLiteral("1"));

    // Setting an id that has a row loads that row and leaves the record clean.
    menu.setMENU_ID(QStringLiteral("5"));
    QVERIFY(!menu.IsNew());
    QVERIFY(!menu.IsDirty());
    QCOMPARE(menu.MENU_NAME(), QStringLiteral("mnuProforma1_A"));
    QCOMPARE(menu.MENU_PARENT(), QStringLiteral("mnuProforma1"));
    QCOMPARE(menu.MENU_ORDER(), 30101);
    QCOMPARE(menu.MENU_PROMPT(), QStringLiteral("For Branches/Offices"));

    // The same id is not read again.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("UPDATE APPL_MENU SET MENU_PROMPT = 'X' WHERE MENU_ID = '5'")));
    // Setting the same id again does not reread the row, so the changed prompt in the table is not
    // seen.
    menu.setMENU_ID(QStringLiteral("5"));
    QCOMPARE(menu.MENU_PROMPT(), QStringLiteral("For Branches/Offices"));

    // Only a real change marks the record dirty.
    menu.setMENU_ORDER(30101);
    menu.setMENU_NAME(QStringLiteral("mnuProforma1_A"));
    QVERIFY(!menu.IsDirty());
    menu.setMENU_VISIBLE(QStringLiteral("0"));
    QVERIFY(menu.IsDirty());

    // An id without a row: new, with the defaults, the id kept.
    menu.setMENU_ID(QStringLiteral("99"));
    QVERIFY(menu.IsNew());
    QVERIFY(!menu.IsDirty());
    QCOMPARE(menu.MENU_ID(), QStringLiteral("99"));
    QCOMPARE(menu.MENU_NAME(), QString());
    QCOMPARE(menu.MENU_ORDER(), 0);
    QCOMPARE(menu.MENU_VISIBLE(), QStringLiteral("1"));

    // The empty id clears and marks dirty; IsNew stays as it was.
    menu.setMENU_ID(QStringLiteral("1"));
    QVERIFY(!menu.IsNew());
    menu.setMENU_ID(QString());
    QVERIFY(menu.IsDirty());
    QVERIFY(!menu.IsNew());
    QCOMPARE(menu.MENU_NAME(), QString());
}

void TestMenu::nextId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("next");
    // The next id is one more than the largest leading number among the ids, compared as numbers:
    // "10" beats "2" to give "11", "7x" counts as 7 to give "8", and a table with no leading
    // number gives "1".
    QTest::newRow("empty table") << QStringList() << "1";
    QTest::newRow("only a text id") << QStringList({"abc"}) << "1";
    QTest::newRow("numeric maximum, not text") << QStringList({"1", "2", "10"}) << "11";
    QTest::newRow("leading number") << QStringList({"7x", "3"}) << "8";
}

void TestMenu::nextId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, next);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_MENU")));
    for (const QString &id : ids)
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_MENU (MENU_ID, MENU_NAME) VALUES (?, 'x')"), {id}));
    QCOMPARE(clsMenu().GetNextCD(), next);
}

void TestMenu::saveBindsAndUpdates()
{
    TestHome home;
    QVERIFY(home.install());
    clsMenu menu;
    // SaveData refuses when nothing is dirty.
    QVERIFY(!menu.SaveData()); // nothing dirty

    menu.setMENU_ID(menu.GetNextCD());
    // The installation's 52 seeded rows make 53 the next id.
    QCOMPARE(menu.MENU_ID(), QStringLiteral("53"));
    // Quotes in name and prompt must come back unchanged from the table, as the row compare below
    // checks.
    menu.setMENU_NAME(QStringLiteral("mnuO'Brien"));
    menu.setMENU_PARENT(QStringLiteral("mnuHelp"));
    menu.setMENU_ORDER(1005);
    menu.setMENU_PROMPT(QStringLiteral("Bank's \"own\" entry"));
    QVERIFY(menu.SaveData());
    QVERIFY(!menu.IsNew());
    QVERIFY(!menu.IsDirty());
    QCOMPARE(menuRows().last(), QStringLiteral("53|mnuO'Brien|mnuHelp|1005|1|Bank's \"own\" entry"));

    menu.setMENU_VISIBLE(QStringLiteral("0"));
    menu.setMENU_PROMPT(QStringLiteral("'; DELETE FROM APPL_MENU; --"));
    // A second save of the same record updates its row: the count stays 53 and the prompt is
    // stored as the text it is.
    QVERIFY(menu.SaveData());
    QCOMPARE(menuRows().size(), 53);
    QCOMPARE(menuRows().last(), QStringLiteral("53|mnuO'Brien|mnuHelp|1005|0|'; DELETE FROM APPL_MENU; --"));
    QVERIFY(Prompt::takeShown().isEmpty());
}

void TestMenu::takenIdIsRetriedOnce()
{
    TestHome home;
    QVERIFY(home.install());
    // Another writer takes the id between the numbering and the save.
    clsMenu menu;
    // The record takes 53 and then another insert takes it first, so SaveData must renumber.
    menu.setMENU_ID(QStringLiteral("53"));
    menu.setMENU_NAME(QStringLiteral("mnuNew"));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO APPL_MENU (MENU_ID, MENU_NAME) VALUES ('53', 'mnuOther')")));
    QVERIFY(menu.SaveData());
    // After the unique failure the save took the next id, 54, and succeeded without a prompt.
    QCOMPARE(menu.MENU_ID(), QStringLiteral("54"));
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT MENU_NAME FROM APPL_MENU WHERE MENU_ID = '54'"))->toString(),
             QStringLiteral("mnuNew"));
    QVERIFY(Prompt::takeShown().isEmpty());

    // A refusal that comes back under the new id too ends after one retry.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_menu BEFORE INSERT ON APPL_MENU BEGIN "
                                                "SELECT RAISE(ABORT, 'UNIQUE constraint failed: APPL_MENU.MENU_ID'); END")));
    clsMenu other;
    other.setMENU_ID(QStringLiteral("60"));
    other.setMENU_NAME(QStringLiteral("mnuRefused"));
    QVERIFY(!other.SaveData());
    // The retry renumbered 60 to 55, one past the largest id then present, and the failed record
    // stays new and dirty.
    QCOMPARE(other.MENU_ID(), QStringLiteral("55"));
    QVERIFY(other.IsNew());
    QVERIFY(other.IsDirty());
    const auto shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Contact Administrator"));
    // One prompt only: the first refusal is retried silently and the second is reported.
    QVERIFY(shown.first().text.startsWith(QStringLiteral("Error Number=-2147217900 Description=")));
    QCOMPARE(menuRows().size(), 54);
}

void TestMenu::deleteClears()
{
    TestHome home;
    QVERIFY(home.install());
    clsMenu menu;
    menu.setMENU_ID(QStringLiteral("38"));
    // A successful delete removes the row and clears the record's fields.
    QVERIFY(menu.Delete());
    QCOMPARE(menu.MENU_ID(), QString());
    QCOMPARE(menu.MENU_NAME(), QString());
    QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM APPL_MENU WHERE MENU_ID = '38'"))->toInt(), 0);

    // This trigger makes every delete fail with a known message.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER keep_menu BEFORE DELETE ON APPL_MENU BEGIN "
                                                "SELECT RAISE(ABORT, 'the menu is kept'); END")));
    menu.setMENU_ID(QStringLiteral("37"));
    QVERIFY(!menu.Delete());
    // A failed delete keeps the record's id and shows one prompt ending in the database's message.
    QCOMPARE(menu.MENU_ID(), QStringLiteral("37"));
    const QStringList texts = Prompt::shownTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral("Error Number & Description")), qPrintable(texts.first()));
    QVERIFY(texts.first().endsWith(QStringLiteral("the menu is kept")));
}

void TestMenu::shippedFileGivesTheMenu_data()
{
    QTest::addColumn<QString>("row");
    // Each row is one expected menu row from the shipped form; the cases cover top level, nesting,
    // returning after a block, a separator and hidden entries.
    QTest::newRow("hidden on the menu bar") << "1|mnuLookupTable||1|0|Lookup Table";
    QTest::newRow("menu bar") << "3|mnuDetails||3|1|Branch Details";
    QTest::newRow("first child") << "4|mnuProforma1|mnuDetails|301|1|PROFORMA-I";
    QTest::newRow("grandchild") << "5|mnuProforma1_A|mnuProforma1|30101|1|For Branches/Offices";
    QTest::newRow("second child after a closed block") << "7|mnuProforma2|mnuDetails|302|1|PROFORMA-II";
    QTest::newRow("after a nested block") << "28|mnuData6|mnuReports|608|1|NIL Report";
    QTest::newRow("separator") << "36|mnuSepAboutUs|mnuHelp|1003|1|-";
    QTest::newRow("menu bar after a block") << "38|mnuExit||11|1|Exit";
    QTest::newRow("hidden child") << "43|mnuHiddenUser|mnuHiddenGroup|1204|0|HiddenUserMenu";
    QTest::newRow("child of a hidden child") << "44|mnuHiddenUserMenuAddUser|mnuHiddenUser|120401|1|Add";
}

void TestMenu::shippedFileGivesTheMenu()
{
    QFETCH(QString, row);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(shipForm());
    // The table is emptied first, so every row found afterwards was written by the import.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM APPL_MENU")));
    QVERIFY(import());
    QVERIFY(menuRows().contains(row));
}

void TestMenu::shippedFileMatchesTheMenuAndTheSeed()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(shipForm());
    QVERIFY(grantSomething());
    // The rows a fresh installation seeds, to compare with what the import makes of the shipped
    // form.
    const QStringList seeded = menuRows();

    QVERIFY(import());
    const QStringList imported = menuRows();
    // A new installation's menu table is what the import makes of the menu.
    QCOMPARE(imported, seeded);
    // Every entry of the main window, in menu order, with its parent and visibility.
    const auto table = MDIMain::menuTable();
    QCOMPARE(imported.size(), table.size());
    // Row i must be entry i of the main window's table: same name, parent and visibility, and as
    // prompt the caption with every "&" removed and cut to 50 characters.
    for (int i = 0; i < table.size(); ++i) {
        const QStringList cols = imported.at(i).split(QLatin1Char('|'));
        QCOMPARE(cols.at(1), table.at(i).name);
        QCOMPARE(cols.at(2), table.at(i).parent);
        QCOMPARE(cols.at(4), table.at(i).visible ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(cols.at(5), QString(table.at(i).caption).remove(QLatin1Char('&')).left(50));
    }
    // Every right went with the old menu.
    QCOMPARE(rightsRows(), QStringList());

    // Twice in a row: the same rows and ids.
    QVERIFY(grantSomething());
    // A second import over the first, after new grants, must give the same rows and ids and must
    // drop the rights again.
    QVERIFY(import());
    QCOMPARE(menuRows(), imported);
    QCOMPARE(rightsRows(), QStringList());
}

void TestMenu::parsing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");

    // Expected captions: "&" is dropped, "&&" too (leaving two spaces), trailing spaces stay, text
    // from "=" on is lost, only 50 characters are kept and doubled quotes vanish.
    QTest::newRow("captions")
        << QByteArray("Begin VB.Menu mnuA\n"
                      "   Caption = \"&Lookup Types \"\n"
                      "End\n"
                      "Begin VB.Menu mnuB\n"
                      "   Caption = \"E&xit\"\n"
                      "End\n"
                      "Begin VB.Menu mnuC\n"
                      "   Caption = \"A=B\"\n"
                      "End\n"
                      "Begin VB.Menu mnuD\n"
                      "   Caption = \"Save && Close\"\n"
                      "End\n"
                      "Begin VB.Menu mnuE\n"
                      "   Caption = \"123456789012345678901234567890123456789012345678901234567890\"\n"
                      "End\n"
                      "Begin VB.Menu mnuF\n"
                      "   Caption = \"Bank's \"\"own\"\" menu\"\n"
                      "End\n")
        << QStringList({"1|mnuA||1|1|Lookup Types ", "2|mnuB||2|1|Exit", "3|mnuC||3|1|A",
                        "4|mnuD||4|1|Save  Close", "5|mnuE||5|1|12345678901234567890123456789012345678901234567890",
                        "6|mnuF||6|1|Bank's own menu"});

    // Only Begin VB.Menu blocks count: the form's own properties, Font blocks, Shortcut lines and
    // code after the form give no rows, and Visible 0 makes the row hidden.
    QTest::newRow("only the menu section counts")
        << QByteArray("VERSION 5.00\r\n"
                      "Begin VB.MDIForm MDIMain\r\n"
                      "   Caption         =   \"Main\"\r\n"
                      "   Visible         =   0   'False\r\n"
                      "   BeginProperty Font\r\n"
                      "      Name = \"Verdana\"\r\n"
                      "   EndProperty\r\n"
                      "   End\r\n"
                      "   Begin VB.Menu mnuFile\r\n"
                      "      Caption         =   \"&File\"\r\n"
                      "      Shortcut        =   ^F\r\n"
                      "      BeginProperty Font\r\n"
                      "      EndProperty\r\n"
                      "      Begin VB.Menu mnuOpen\r\n"
                      "         Caption         =   \"&Open\"\r\n"
                      "         Visible         =   0   'False\r\n"
                      "      End\r\n"
                      "   End\r\n"
                      "End\r\n"
                      "Attribute VB_Name = \"MDIMain\"\r\n"
                      "Private Sub Form_Load()\r\n"
                      "   Caption = \"x\"\r\n"
                      "End Sub\r\n"
                      "End\r\n")
        << QStringList({"1|mnuFile||1|1|File", "2|mnuOpen|mnuFile|101|0|Open"});

    QByteArray many = "Begin VB.Menu mnuTop\n";
    for (int i = 1; i <= 100; ++i)
        many += "   Begin VB.Menu mnuItem" + QByteArray::number(i) + "\n   End\n";
    many += "End\n";
    QStringList manyRows = {"1|mnuTop||1|1|"};
    for (int i = 1; i <= 100; ++i)
        manyRows << QStringLiteral("%1|mnuItem%2|mnuTop|%3|1|").arg(i + 1).arg(i).arg(100 + QString::number(i).left(2).toInt());
    QTest::newRow("the 100th child takes the place of the 10th") << many << manyRows;

    // Orders add two digits per level: d, first child of c at 10101, gets 1010101, and after a
    // block closes, numbering goes on under the right parent.
    QTest::newRow("three levels and back")
        << QByteArray("Begin VB.Menu a\n"
                      " Begin VB.Menu b\n"
                      "  Begin VB.Menu c\n"
                      "   Begin VB.Menu d\n"
                      "   End\n"
                      "  End\n"
                      "  Begin VB.Menu e\n"
                      "  End\n"
                      " End\n"
                      " Begin VB.Menu f\n"
                      " End\n"
                      "End\n"
                      "Begin VB.Menu g\n"
                      "End\n")
        << QStringList({"1|a||1|1|", "2|b|a|101|1|", "3|c|b|10101|1|", "4|d|c|1010101|1|", "5|e|b|10102|1|",
                        "6|f|a|102|1|", "7|g||2|1|"});
}

void TestMenu::parsing()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(writeForm(file));
    DbError error;
    // The parser runs without the main window's list, since these files are made up.
    QVERIFY2(import(&error, false), qPrintable(error.message()));
    QCOMPARE(menuRows(), rows);
}

void TestMenu::refusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    // The empty file is not written, so the form file is missing.
    QTest::newRow("missing") << QByteArray() << "was not found";
    QTest::newRow("no menu") << QByteArray("VERSION 5.00\nBegin VB.MDIForm MDIMain\nEnd\n") << "lists no menu entries";
    QTest::newRow("entry without a name") << QByteArray("Begin VB.Menu mnuA\nEnd\nBegin VB.Menu\nEnd\n")
                                          << "cannot be read at line 3: a menu entry without the name of its control";
    QTest::newRow("caption without a value") << QByteArray("Begin VB.Menu mnuA\n  Caption \"A\"\nEnd\n")
                                             << "cannot be read at line 2: a Caption line without \"=\"";
    QTest::newRow("visible without a value") << QByteArray("Begin VB.Menu mnuA\n  Visible 0\nEnd\n")
                                             << "cannot be read at line 2: a Visible line without \"=\"";
    QByteArray deep;
    for (int i = 0; i < 6; ++i)
        deep += "Begin VB.Menu mnu" + QByteArray::number(i) + "\n";
    for (int i = 0; i < 6; ++i)
        deep += "End\n";
    QTest::newRow("nested too deeply") << deep << "cannot be read at line 6: the menu entry mnu5 is nested too deeply";
    QTest::newRow("cut short") << QByteArray("Begin VB.Menu mnuA\n  Begin VB.Menu mnuB\n  End\n")
                               << "ends inside the menu entry mnuA";
}

void TestMenu::refusedFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(grantSomething());
    if (!file.isEmpty())
        QVERIFY(writeForm(file));
    const QStringList menu = menuRows();
    const QStringList rights = rightsRows();

    MenuImport run;
    // ReadLine is given no list of controls here, so each refusal comes from the parser itself.
    QVERIFY(!run.ReadLine(MenuImport::FormFile()));
    QVERIFY2(run.failure().contains(why), qPrintable(run.failure()));
    // A refused read leaves no entries and does not touch either table.
    QVERIFY(run.entries().isEmpty());
    QCOMPARE(menuRows(), menu);
    QCOMPARE(rightsRows(), rights);
}

void TestMenu::damagedFormIsRefused_data()
{
    QFile shipped(QStringLiteral(ZEVKUL_FORM_FILE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray form = shipped.readAll();
    QList<QByteArray> lines = form.split('\n');
    // The line numbers (from 1) of the first top-level menu's End, of the
    // block of mnuExit and of the form's own End.
    int firstEnd = 0, exitBegin = 0, exitEnd = 0, formEnd = 0;
    // firstEnd is the first line that is exactly "   End", exitBegin the line of mnuExit's Begin,
    // exitEnd the first "   End" after it, and formEnd the last line that is exactly "End".
    for (int i = 0; i < lines.size(); ++i) {
        if (!firstEnd && lines[i] == "   End")
            firstEnd = i + 1;
        if (lines[i].trimmed() == "Begin VB.Menu mnuExit")
            exitBegin = i + 1;
        if (exitBegin && !exitEnd && lines[i] == "   End" && i + 1 > exitBegin)
            exitEnd = i + 1;
        if (lines[i] == "End")
            formEnd = i + 1;
    }
    QVERIFY(firstEnd && exitBegin && exitEnd && formEnd);
    const auto join = [](const QList<QByteArray> &part) { return part.join('\n') + '\n'; };

    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    QTest::newRow("cut after an End") << join(lines.mid(0, firstEnd))
                                      << QStringLiteral("ends at line %1 before the End of the form").arg(firstEnd);
    QList<QByteArray> extra = lines;
    // The inserted End becomes line firstEnd + 1, so the menu entry that follows is reported at
    // firstEnd + 2.
    extra.insert(firstEnd, "End");
    QTest::newRow("an extra End among the menus")
        << join(extra) << QStringLiteral("cannot be read at line %1: a menu entry after the End of the form").arg(firstEnd + 2);
    extra = lines;
    extra.insert(formEnd, "End");
    QTest::newRow("an extra End after the form's")
        << join(extra) << QStringLiteral("cannot be read at line %1: an End that closes no block").arg(formEnd + 1);
    QList<QByteArray> twice = lines;
    // Walking the block backwards while inserting at one place puts a copy of it, in order, right
    // after the original; the copy's Begin lands at line exitEnd + 1.
    for (int i = exitEnd - 1; i >= exitBegin - 1; --i)
        twice.insert(exitEnd, lines[i]);
    QTest::newRow("a block twice") << join(twice)
                                   << QStringLiteral("line %1: the menu entry mnuExit is there a second time").arg(exitEnd + 1);
    QList<QByteArray> renamed = lines;
    renamed[exitBegin - 1].replace("mnuExit", "mnuLeave");
    QTest::newRow("a block renamed") << join(renamed)
                                     << QStringLiteral("line %1: mnuLeave is not a menu of the main window").arg(exitBegin);
    QTest::newRow("one foreign entry")
        << QByteArray("VERSION 5.00\nBegin VB.MDIForm MDIMain\n   Begin VB.Menu mnuForeign\n      Caption = \"x\"\n"
                      "   End\nEnd\nAttribute VB_Name = \"MDIMain\"\n")
        << QStringLiteral("line 3: mnuForeign is not a menu of the main window");
    QList<QByteArray> lacking = lines;
    // Erases from mnuExit's Begin through its End, so a file otherwise whole lacks that entry.
    lacking.erase(lacking.begin() + exitBegin - 1, lacking.begin() + exitEnd);
    QTest::newRow("a block left out") << join(lacking) << QStringLiteral("without the menu entries mnuExit.");
}

// A damaged form file, or one of another menu, changes nothing: an import
// of it would take every right away and leave what it lacks open to all.
void TestMenu::damagedFormIsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(grantSomething());
    QVERIFY(writeForm(file));
    const QStringList menu = menuRows();
    const QStringList rights = rightsRows();
    MenuImport run;
    // With the main window's list, names the window lacks, entries twice over and missing entries
    // are all refused.
    QVERIFY(!run.ReadLine(MenuImport::FormFile(), mainWindowMenus()));
    QVERIFY2(run.failure().contains(why), qPrintable(run.failure()));
    QVERIFY(run.entries().isEmpty());
    QCOMPARE(menuRows(), menu);
    QCOMPARE(rightsRows(), rights);
}

void TestMenu::failedStoreChangesNothing()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(shipForm());
    QVERIFY(grantSomething());
    const QStringList menu = menuRows();
    const QStringList rights = rightsRows();
    // The insert of one entry late in the file is refused.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_exit BEFORE INSERT ON APPL_MENU "
                                                "WHEN NEW.MENU_NAME = 'mnuExit' BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    DbError error;
    QVERIFY(!import(&error));
    // The database's message reaches the caller through the DbError.
    QVERIFY(error.description.contains(QStringLiteral("disk full")));
    // Both tables match the snapshot, so the rows written before the refusal and the dropped
    // rights were undone.
    QCOMPARE(menuRows(), menu);
    QCOMPARE(rightsRows(), rights);
    // No transaction is left open on the main connection after the failed store.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QVERIFY(Prompt::takeShown().isEmpty());
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
