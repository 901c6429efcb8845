/*
 * Qt Test cases for the help-code lookups as the application wires them.
 * modNew::GetHelpDescription turns a help code and a typed code into a stored name, and
 * modNew::ShowLookup opens a grid dialog and writes the chosen code back into a field. init
 * installs a fresh TestHome, wires the lookups and inserts a few master rows into the main and
 * master connections. cleanup checks that no queued prompt answer is left, clears HelpResolvers
 * and drops the home. Modal dialogs are answered by handlers pushed through
 * Prompt::pushModalHandler before the call that opens them.
 */
#include "Db.h"
#include "EntryForm.h"
#include "Global.h"
#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "Wiring.h"
#include "clsParameterMaster.h"
#include "clsTextBox.h"
#include "modNew.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// The help codes of the register and of the Proforma I returns, which the
// application wires beside the masters'.
void wireOfficesAndReturns()
{
    // Only the rename tests call this, because their rows include help codes 10, 19, 20 and 92.
    // realHelpCodes expects those codes to answer nothing.
    wireRegisterLookups();
    wireProforma1Lookups();
}

} // namespace

// The help codes as the application wires them, on a few rows of each master.
class TestLookupWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void realHelpCodes_data();
    void realHelpCodes();
    // Both rename tests share renamedCodes. This one adds the empty-code row, which only the
    // direct lookup can use.
    void namesAreReadAsStored_data() { renamedCodes(true); }
    void namesAreReadAsStored();
    // Without the empty-code row: an empty box is not typed again, so the keyboard test has
    // nothing to check for it.
    void codeTypedAgainInItsBox_data() { renamedCodes(false); }
    void codeTypedAgainInItsBox();
    void codeListConditionLeavesNoFilter();
    void databaseFailureIsReported();
    void lookupThroughTheCentreGrid();
    void manyLookupsInOneRun();

private:
    // Codes of each lookup and how another copy renames them.
    static void renamedCodes(bool withEmptyCode);
    // Made in init and reset in cleanup, so every test runs on a newly installed home and
    // databases.
    std::unique_ptr<TestHome> m_home;
};

void TestLookupWiring::init()
{
    m_home = std::make_unique<TestHome>();
    // The home must be installed before the lookups are wired and the rows are inserted through
    // its connections.
    QVERIFY(m_home->install());
    wireLookups();
    const QSqlDatabase main = gConnMain(), master = gConnMaster();
    // Each row names the connection it goes to. The two city rows share code 12, and help code 6
    // must give "CITY", the row with the higher CT_TRAN_ID. Centres 55 and 56 both lie in district
    // 101, for help codes 5 and 15 and the grid test.
    const QList<QPair<QSqlDatabase, QString>> rows{
        {main, "INSERT INTO ZEV_KUL_M_REG (REG_CD, REG_NAME) VALUES (3, 'NORTH')"},
        {main, "INSERT INTO ZEV_KUL_M_CT (CT_TRAN_ID, CT_CD, CT_NAME, CT_ST_CD) VALUES (1, 12, 'OLD CITY', 7)"},
        {main, "INSERT INTO ZEV_KUL_M_CT (CT_TRAN_ID, CT_CD, CT_NAME, CT_ST_CD) VALUES (2, 12, 'CITY', 7)"},
        {main, "INSERT INTO ZEV_KUL_M_BK_GRP (BK_GRP_CD, BK_GRP_NAME) VALUES ('1', 'GROUP ONE')"},
        {master, "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (1, '07', 'ALPHA')"},
        {master, "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) VALUES (1, '101', 'DIST A', '07')"},
        {master, "INSERT INTO ZEV_KUL_M_DEV_BLK (DEV_BLK_TRAN_ID, DEV_BLK_CD, DEV_BLK_NAME, DEV_BLK_DIST_CD) "
                 "VALUES (1, '10101', 'BLOCK A', '101')"},
        {master, "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD) VALUES (1, 55, 'CENTRE X', '004')"},
        {master, "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD) VALUES (2, 56, 'CENTRE Y', '005')"},
        {master, "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (55, '101'), (56, '101')"},
        {master, "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_WRK_CD, BK_CD, BK_NAME, BK_GRP_CD) "
                 "VALUES (1, 'W1', '0001', 'BANK ONE', '1')"},
        {master, "INSERT INTO ZEV_KUL_M_AD_CNTR (AD_CNTR_CD, AD_CNTR_NAME) VALUES ('0042', 'AD ONE')"},
        {main, "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME) "
               "VALUES ('999', '000041', '00', 'OFFICE A')"},
        {main, "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME) VALUES (5, '00', 'RETURN A')"},
        {main, "INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES ('CLERKS', 'BANK CLERKS', 'Y')"},
        // A blank code, as an old database may hold one: the name of an
        // empty regional-office box.
        {master, "INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType) VALUES (90001, ' ', 'NO OFFICE', '3')"},
    };
    // A failing insert is reported with its SQL text, so the broken row can be seen.
    for (const auto &[db, sql] : rows)
        QVERIFY2(Db::run(db, sql), qPrintable(sql));
}

void TestLookupWiring::cleanup()
{
    // Every modal answer a test queued must have been used by a dialog.
    QCOMPARE(Prompt::pendingAnswers(), 0);
    // Help codes wired by one test, such as those of wireOfficesAndReturns, are cleared before the
    // next init wires them again.
    HelpResolvers::clear();
    m_home.reset();
}

// code is the typed code and argument a parent code such as a state, district or group. name is
// the expected result and fieldAfter the field's text after the lookup. For example, centre id 55
// gives "CENTRE X" and rewrites the field to its code "004".
void TestLookupWiring::realHelpCodes_data()
{
    QTest::addColumn<int>("helpCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("1 region") << 1 << "3" << "" << "NORTH" << "3";
    // A region code that is not a number gives no name and leaves the field as typed.
    QTest::newRow("1 not a number") << 1 << "x3" << "" << "" << "x3";
    QTest::newRow("2 state") << 2 << "07" << "" << "ALPHA" << "07";
    QTest::newRow("2 no such state") << 2 << "99" << "" << "" << "99";
    QTest::newRow("3 district") << 3 << "101" << "" << "DIST A" << "101";
    QTest::newRow("3 district of its state") << 3 << "101" << "07" << "DIST A" << "101";
    // District 101 belongs to state 07, so the argument 08 yields an empty name.
    QTest::newRow("3 district of another state") << 3 << "101" << "08" << "" << "101";
    QTest::newRow("4 block") << 4 << "10101" << "" << "BLOCK A" << "10101";
    QTest::newRow("4 block of its district") << 4 << "10101" << "101" << "BLOCK A" << "10101";
    QTest::newRow("4 block of another district") << 4 << "10101" << "102" << "" << "10101";
    QTest::newRow("5 centre id shows its code") << 5 << "55" << "" << "CENTRE X" << "004";
    QTest::newRow("6 city, newest version") << 6 << "12" << "" << "CITY" << "12";
    QTest::newRow("7 bank group") << 7 << "1" << "" << "GROUP ONE" << "1";
    QTest::newRow("8 bank") << 8 << "0001" << "" << "BANK ONE" << "0001";
    QTest::newRow("8 bank of its group") << 8 << "0001" << "1" << "BANK ONE" << "0001";
    QTest::newRow("8 bank of another group") << 8 << "0001" << "2" << "" << "0001";
    QTest::newRow("8 no such bank") << 8 << "0009" << "" << "" << "0009";
    QTest::newRow("12 population group") << 12 << "3" << "" << "Semi-urban" << "3";
    QTest::newRow("12 no number reads 0") << 12 << "AB" << "" << "" << "AB";
    QTest::newRow("13 A.D. centre") << 13 << "0042" << "" << "AD ONE" << "0042";
    QTest::newRow("15 centre in its district") << 15 << "005" << "101" << "CENTRE Y" << "005";
    QTest::newRow("16 working code") << 16 << "W1" << "" << "BANK ONE" << "W1";
    QTest::newRow("17 code-list row") << 17 << "82" << "" << "Full-fledged branch" << "82";
    QTest::newRow("18 code of the type given") << 18 << "01" << "51" << "Full-fledged branch" << "01";
    QTest::newRow("61 business status") << 61 << "05" << "" << "Currency chest office" << "05";
    QTest::newRow("58 population group") << 58 << "3" << "" << "Urban" << "3";
    QTest::newRow("93 code type") << 93 << "3" << "" << "ZEV regional office" << "3";
    QTest::newRow("91 user") << 91 << "ADMIN" << "" << "ADMINISTRATOR" << "ADMIN";
    QTest::newRow("14 never") << 14 << "1" << "" << "" << "1";
    // The register, the returns and the groups are not wired yet.
    for (int c : {9, 10, 11, 19, 20, 92})
        QTest::addRow("%d not wired", c) << c << "1" << "" << "" << "1";
}

void TestLookupWiring::realHelpCodes()
{
    QFETCH(int, helpCode);
    QFETCH(QString, code);
    QFETCH(QString, argument);
    QFETCH(QString, name);
    QFETCH(QString, fieldAfter);
    QLineEdit field;
    field.setText(code);
    // Passing the field lets the lookup rewrite it, as help code 5 does. The other rows expect the
    // typed code back.
    QCOMPARE(modNew::GetHelpDescription(helpCode, code, &field, argument), name);
    QCOMPARE(field.text(), fieldAfter);
    QVERIFY(!modNew::LastLookupFailed());
    // Asked again, the shared instance answers the same.
    QCOMPARE(modNew::GetHelpDescription(helpCode, code, nullptr, argument), name);
}

// Builds the rows of both rename tests. Each row holds an UPDATE with one bound value that renames
// exactly the row its lookup reads. masterFile chooses whether that row lives in the master
// database or the main one.
void TestLookupWiring::renamedCodes(bool withEmptyCode)
{
    QTest::addColumn<int>("helpCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("masterFile");
    QTest::addColumn<QString>("rename");
    // The key that leaves the code's box (codeTypedAgainInItsBox): each in turn.
    QTest::addColumn<int>("key");

    // A local table of plain literals; each entry becomes one QTest row below.
    const struct {
        const char *name;
        int helpCode;
        const char *code;
        const char *argument;
        bool masterFile;
        const char *rename;
    } rows[] = {
        {"1 region", 1, "3", "", false, "UPDATE ZEV_KUL_M_REG SET REG_NAME = ? WHERE REG_CD = 3"},
        {"2 state", 2, "07", "", true, "UPDATE ZEV_KUL_M_ST SET ST_NAME = ? WHERE ST_CD = '07'"},
        {"3 district", 3, "101", "", true, "UPDATE ZEV_KUL_M_DIST SET DIST_NAME = ? WHERE DIST_CD = '101'"},
        {"3 district of its state", 3, "101", "07", true,
         "UPDATE ZEV_KUL_M_DIST SET DIST_NAME = ? WHERE DIST_CD = '101'"},
        {"4 block", 4, "10101", "", true, "UPDATE ZEV_KUL_M_DEV_BLK SET DEV_BLK_NAME = ? WHERE DEV_BLK_CD = '10101'"},
        {"5 centre id", 5, "55", "", true, "UPDATE ZEV_KUL_M_CNTR SET CNTR_NAME = ? WHERE CNTR_ID = 55"},
        {"6 city, newest version", 6, "12", "", false, "UPDATE ZEV_KUL_M_CT SET CT_NAME = ? WHERE CT_TRAN_ID = 2"},
        {"7 bank group", 7, "1", "", false, "UPDATE ZEV_KUL_M_BK_GRP SET BK_GRP_NAME = ? WHERE BK_GRP_CD = '1'"},
        {"8 bank", 8, "0001", "", true, "UPDATE ZEV_KUL_M_BK SET BK_NAME = ? WHERE BK_CD = '0001'"},
        {"12 population group", 12, "3", "", true,
         "UPDATE ParameterMaster SET Description = ? WHERE CodeID = 36"},
        {"13 A.D. centre", 13, "0042", "", true, "UPDATE ZEV_KUL_M_AD_CNTR SET AD_CNTR_NAME = ? WHERE AD_CNTR_CD = '0042'"},
        {"15 centre in its district", 15, "005", "101", true, "UPDATE ZEV_KUL_M_CNTR SET CNTR_NAME = ? WHERE CNTR_ID = 56"},
        {"16 working code", 16, "W1", "", true, "UPDATE ZEV_KUL_M_BK SET BK_NAME = ? WHERE BK_WRK_CD = 'W1'"},
        {"17 code-list row", 17, "82", "", true, "UPDATE ParameterMaster SET Description = ? WHERE CodeID = 82"},
        {"18 code of the type given", 18, "01", "51", true,
         "UPDATE ParameterMaster SET Description = ? WHERE CodeType = '51' AND Code = '01'"},
        {"61 business status", 61, "05", "", true,
         "UPDATE ParameterMaster SET Description = ? WHERE CodeType = '51' AND Code = '05'"},
        {"93 code type", 93, "3", "", false, "UPDATE ParameterTypeMaster SET Description = ? WHERE CodeType = '3'"},
        {"91 user", 91, "ADMIN", "", false, "UPDATE APPL_USER SET User_Name = ? WHERE User_ID = 'ADMIN'"},
        {"92 group", 92, "CLERKS", "", false, "UPDATE APPL_GROUP SET Group_Name = ? WHERE Group_id = 'CLERKS'"},
        {"20 office by its number", 20, "000041", "", false,
         "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = ? WHERE BRNCH_BRNCH_NO = '000041'"},
        {"20 office of its bank", 20, "000041", "999", false,
         "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = ? WHERE BRNCH_BRNCH_NO = '000041'"},
        {"19 UCN Part I", 19, "999000041", "", false,
         "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = ? WHERE BRNCH_BRNCH_NO = '000041'"},
        {"10 Proforma I return", 10, "5", "00", false,
         "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BRNCH_NAME = ? WHERE PRFM1_ID = 5"},
    };
    // The leaving keys rotate with k++ % 4: row 0 uses Tab, row 1 Return, row 2 Down, row 3 Up,
    // row 4 Tab again. Over the table every key is used.
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up};
    int k = 0;
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.helpCode << QString::fromLatin1(r.code) << QString::fromLatin1(r.argument)
                              << r.masterFile << QString::fromLatin1(r.rename) << int(keys[k++ % 4]);
    // The name of the empty code is looked up once and kept, until a write;
    // an empty box is not typed again, so this row is only for the lookup.
    if (withEmptyCode)
        QTest::newRow("51 empty code") << 51 << "" << "" << true
                                       << "UPDATE ParameterMaster SET Description = ? WHERE CodeID = 90001"
                                       << int(Qt::Key_Tab);
}

// A name fills boxes that the clerk edits and saves: every lookup shows the
// name as stored now, also when another copy of the program renamed the row
// since the same code was looked up.
void TestLookupWiring::namesAreReadAsStored()
{
    QFETCH(int, helpCode);
    QFETCH(QString, code);
    QFETCH(QString, argument);
    QFETCH(bool, masterFile);
    QFETCH(QString, rename);
    // Wired here because some rows use help codes 10, 19, 20 or 92.
    wireOfficesAndReturns();
    const QString before = modNew::GetHelpDescription(helpCode, code, nullptr, argument);
    // The first lookup must find a name, which proves the row exists before it is renamed.
    QVERIFY(!before.isEmpty());
    {
        // The braces end the second copy before the lookup is repeated. That copy writes the same
        // database folder in the file that masterFile picks.
        const TestSql::SecondCopy other(m_home->folder(), masterFile);
        QVERIFY(other.run(rename, {QStringLiteral("RENAMED BY ANOTHER COPY")}));
    }
    QCOMPARE(modNew::GetHelpDescription(helpCode, code, nullptr, argument), QStringLiteral("RENAMED BY ANOTHER COPY"));
    // The program's own write, through its own connection, alike.
    QVERIFY(Db::run(masterFile ? gConnMaster() : gConnMain(), rename, {QStringLiteral("RENAMED HERE")}));
    QCOMPARE(modNew::GetHelpDescription(helpCode, code, nullptr, argument), QStringLiteral("RENAMED HERE"));
}

// The same in a code's box, as a clerk meets it: the code typed again, and
// the box left by the keyboard alone, shows the name as stored now; the
// focus only passing through the box reads nothing.
void TestLookupWiring::codeTypedAgainInItsBox()
{
    QFETCH(int, helpCode);
    QFETCH(QString, code);
    QFETCH(QString, argument);
    QFETCH(bool, masterFile);
    QFETCH(QString, rename);
    QFETCH(int, key);
    // Wired here because some rows use help codes 10, 19, 20 or 92.
    wireOfficesAndReturns();
    EntryForm form;
    QLineEdit *prev = form.add(QStringLiteral("txtPrev"));
    QLineEdit *box = form.add(QStringLiteral("txtCode"));
    QLineEdit *next = form.add(QStringLiteral("txtNext"));
    // The name box is read-only and takes no focus, so Tab and the arrows pass over it from
    // txtNext.
    QLineEdit *name = form.add(QStringLiteral("lblCode"));
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    clsTextBox wrapper;
    // The wrapper gets the code box, the help code, its argument and the box that shows the name.
    wrapper.TextBoxCtl(box);
    wrapper.HelpCode(helpCode);
    wrapper.HelpArgs(argument);
    wrapper.LabelTextCtl(name);
    QVERIFY(form.activate());
    // Only Up moves back to txtPrev; Tab, Return and Down move on to txtNext.
    QWidget *const after = key == Qt::Key_Up ? prev : next;
    // selectAll lets the typed code replace what the box already holds. Each pass also checks that
    // the leaving key put focus where expected.
    const auto typeAndLeave = [&] {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), after);
    };

    // The first pass fills the name box from the row as inserted in init.
    typeAndLeave();
    const QString before = name->text();
    QVERIFY(!before.isEmpty());
    {
        const TestSql::SecondCopy other(m_home->folder(), masterFile);
        QVERIFY(other.run(rename, {QStringLiteral("RENAMED BY ANOTHER COPY")}));
    }
    // The box is entered and left with no typing, so the name must stay as it was even though the
    // row was renamed.
    box->setFocus();
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(name->text(), before);
    // Typing the code again reads the row afresh and shows the new name.
    typeAndLeave();
    QCOMPARE(name->text(), QStringLiteral("RENAMED BY ANOTHER COPY"));
    // No message box may appear. On failure the texts of any that did are printed.
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
}

// A condition on a code list applies only to that lookup. Help code 61 with "Code not in
// ('05','06')" gives no name for 05 and still names 01.
void TestLookupWiring::codeListConditionLeavesNoFilter()
{
    const QString notNaio = "Code not in ('05','06')";
    QCOMPARE(modNew::GetHelpDescription(61, "05", nullptr, QString(), notNaio), QString());
    // An excluded code counts as having no name, not as a failed lookup.
    QVERIFY(!modNew::LastLookupFailed());
    QCOMPARE(modNew::GetHelpDescription(61, "01", nullptr, QString(), notNaio), QStringLiteral("Full-fledged branch"));
    // Afterwards the shared code list holds no filter.
    QCOMPARE(gParameterMaster().GetVal("51", "05"), QStringLiteral("Currency chest office"));
    // Other code-list help codes ignore the condition.
    QCOMPARE(modNew::GetHelpDescription(60, "00", nullptr, QString(), "1=0"), gParameterMaster().GetVal("50", "00"));
}

// Dropping the table that help code 13 reads makes its lookup fail. The failure is reported
// through LastLookupFailed, with an error that names the table.
void TestLookupWiring::databaseFailureIsReported()
{
    QVERIFY(Db::run(gConnMaster(), "DROP TABLE ZEV_KUL_M_AD_CNTR"));
    QCOMPARE(modNew::GetHelpDescription(13, "0042"), QString());
    QVERIFY(modNew::LastLookupFailed());
    QVERIFY(modNew::LastLookupError().description.contains("ZEV_KUL_M_AD_CNTR"));
    // A code that simply has no name is no failure.
    QCOMPARE(modNew::GetHelpDescription(2, "98"), QString());
    QVERIFY(!modNew::LastLookupFailed());
}

// Help code 5 opens the centre grid. Return on the grid named "dbgrid" takes its current row, so
// the result is "CENTRE Y" and the field gets that centre's code "005".
void TestLookupWiring::lookupThroughTheCentreGrid()
{
    // The centre lookup writes back the chosen centre's code.
    QLineEdit field;
    field.setText("56");
    // The handler must be pushed before ShowLookup because the dialog is modal. It answers with
    // the dialog's own result after the key press.
    Prompt::pushModalHandler([](QDialog *d) {
        QTest::keyClick(d->findChild<QTableView *>("dbgrid"), Qt::Key_Return);
        return d->result();
    });
    QCOMPARE(modNew::ShowLookup(5, &field), std::optional<QString>(QStringLiteral("CENTRE Y")));
    QCOMPARE(field.text(), QStringLiteral("005"));
    QVERIFY(Prompt::shown().isEmpty());
}

// A clerk opens one lookup after another all day: each distinct lookup
// prepares statements of its own, far more than the lookup window keeps, and
// every one still opens with its rows, also after the connections were
// closed and opened again (as a new login does).
void TestLookupWiring::manyLookupsInOneRun()
{
    // The code lists the shipped database leaves empty get a few codes.
    for (const char *type : {"24", "4", "23", "25", "55", "56", "57", "14", "15", "60", "5", "02"})
        for (const char *code : {"1", "2", "10"})
            QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (Code, Description, CodeType) VALUES (?, ?, ?)",
                            {code, QStringLiteral("LIST %1 CODE %2").arg(type, code), type}));

    // One lookup to open: its help code, an extra condition on the code list, and an argument.
    struct Lookup {
        int helpCode;
        QString condition;
        QString argument;
    };
    QList<Lookup> lookups;
    // Help codes 51 to 73 without 55 give 22 lookups.
    for (int c = 51; c <= 73; ++c)
        if (c != 55) // no code list, no lookup
            lookups.append({c, {}, {}});
    // Help codes 101 to 105 add 5 more.
    for (int c = 101; c <= 105; ++c)
        lookups.append({c, {}, {}});
    // The conditions the return windows give their code lists.
    lookups.append({57, "Code not in ('0','2','3','4','5','6')", {}});
    lookups.append({61, "Code not in ('05','06')", {}});
    lookups.append({73, "Code <> '1'", {}});
    // The codes of one code type after another, as the code-list window asks.
    for (const char *type : {"2", "3", "6", "7", "8", "9", "10", "12", "13", "17", "18", "19", "50", "51", "70", "14", "02"})
        lookups.append({18, QStringLiteral("CodeType='%1'").arg(type), type});
    // 22 + 5 + 3 conditioned lookups + 17 code types for help code 18 make 47.
    QVERIFY(lookups.size() >= 40);

    // Runs every lookup once. Each time it computes the expected rows straight from
    // ParameterMaster and compares them with the rows the grid shows.
    auto openEach = [&lookups] {
        for (const Lookup &l : std::as_const(lookups)) {
            // A label for failure messages, such as "61 (Code not in ('05','06')) / ".
            const QString where = QStringLiteral("%1 (%2) / %3").arg(l.helpCode).arg(l.condition, l.argument);
            // The rows its definition and condition name.
            QString cond = Db::scalar(gConnMaster(), "SELECT Cond FROM HelpDetails WHERE HelpID = ?", {l.helpCode})
                               .value_or(QVariant())
                               .toString();
            // The definition's Cond from HelpDetails and the lookup's own condition are each put
            // in parentheses and joined with AND. An empty one is left out.
            QStringList conditions;
            for (const QString &c : {cond, l.condition})
                if (!c.isEmpty())
                    conditions << QLatin1Char('(') + c + QLatin1Char(')');
            QStringList expected;
            QSqlQuery q(gConnMaster());
            QVERIFY2(q.exec("SELECT Code, Description FROM ParameterMaster WHERE " + conditions.join(" AND ")),
                     qPrintable(where));
            while (q.next())
                expected << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            // At least two rows are needed, so that Down moves the grid to a row other than the
            // first before one is chosen.
            QVERIFY2(expected.size() >= 2, qPrintable(where));

            QStringList shown;
            QString chosenCode, chosenName;
            bool opened = false;
            Prompt::pushModalHandler([&](QDialog *d) {
                opened = true;
                auto *grid = d->findChild<QTableView *>("dbgrid");
                QAbstractItemModel *rows = grid->model();
                // The model may hold only part of the rows at first, so it is fetched to the end
                // before the rows are compared.
                while (rows->canFetchMore({}))
                    rows->fetchMore({});
                for (int r = 0; r < rows->rowCount(); ++r)
                    shown << rows->index(r, 0).data().toString() + QLatin1Char('=') + rows->index(r, 1).data().toString();
                // Down moves to another row. Its code and name are noted before Return chooses it.
                QTest::keyClick(grid, Qt::Key_Down);
                chosenCode = rows->index(grid->currentIndex().row(), 0).data().toString();
                chosenName = rows->index(grid->currentIndex().row(), 1).data().toString();
                QTest::keyClick(grid, Qt::Key_Return);
                return d->result();
            });
            QLineEdit field;
            const QString name = modNew::ShowLookup(l.helpCode, &field, l.condition, false, l.argument).value_or(QString());
            QVERIFY2(opened, qPrintable(where));
            QVERIFY2(Prompt::shown().isEmpty(), qPrintable(where + ": " + Prompt::shownTexts().join(u'|')));
            // Both lists are sorted, because only the set of rows is compared and not their order.
            shown.sort();
            expected.sort();
            QVERIFY2(shown == expected, qPrintable(where + ": " + shown.join(u',') + " / " + expected.join(u',')));
            // The chosen row's code must be written into the field, and its name returned.
            QVERIFY2(!chosenCode.isEmpty() && field.text() == chosenCode, qPrintable(where));
            QVERIFY2(name == chosenName, qPrintable(where + ": " + name + " / " + chosenName));
        }
    };
    openEach();
    QVERIFY(modNew::OpenConnections()); // closes both connections and opens them again
    // The second pass repeats every lookup on the reopened connections.
    openEach();
}

QTEST_MAIN(TestLookupWiring)
#include "tst_lookupwiring.moc"
