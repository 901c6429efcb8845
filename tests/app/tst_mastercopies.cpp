// The windows that edit the masters (the Lookup Table, the Lookup Types, the
// User Master and the Group Master) while another copy of the program
// writes the same rows: each one writes only the row it read, and says what
// really happened.

#include "Db.h"
#include "Global.h"
#include "HelpResolvers.h"
#include "MDIMain.h"
#include "OutOfDateMasterWindow.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowDriver.h"
#include "WindowRegistry.h"
#include "Wiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace WindowDriver;

namespace {

QLineEdit *box(QWidget *window, const char *name) { return child<QLineEdit>(window, name); }

// What a window's boxes show, in the order named.
QStringList texts(QWidget *window, std::initializer_list<const char *> names)
{
    QStringList shown;
    for (const char *name : names)
        shown << textOf(window, name);
    return shown;
}

// One column of the row a statement finds; "<none>" when there is none.
QString column(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    const std::optional<QVariant> v = Db::scalar(db, sql, binds);
    return v ? v->toString() : QStringLiteral("<none>");
}

// A code box left with a code its type does not hold says so and empties;
// the window then shows the code as new. The message is taken here.
void leaveWithNewCode(QWidget *codeBox, const QString &code)
{
    enter(codeBox, code);
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Invalid Code")});
    Prompt::takeShown();
}

} // namespace

class TestMasterCopies : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anotherCopyMeanwhile_data();
    void anotherCopyMeanwhile();

private:
    // A window case whose Save and Delete are the toolbar's, and whose
    // change and new row type "TYPED".
    OutOfDate::WindowCase onToolbar();
    OutOfDate::WindowCase lookupTable(QWidget *window);
    OutOfDate::WindowCase lookupTypes(QWidget *window);
    OutOfDate::WindowCase userMaster(QWidget *window);
    OutOfDate::WindowCase groupMaster(QWidget *window);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<Host> m_host;
};

void TestMasterCopies::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    wireMasters();
    wireSecurity();
    wireLookups();
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZT', 'Test type')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType, Remarks) VALUES "
                                   "(9001, '01', 'ONE', 'ZT', 'first'), (9002, '02', 'TWO', 'ZT', 'second')"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES "
                                 "('CLERKS', 'BANK CLERKS', 'Y'), ('AUDIT', 'AUDITORS', 'Y')"));
    // Users as the window stores them, so that a save with nothing changed
    // writes nothing.
    QVERIFY(Db::run(gConnMain(), "INSERT INTO APPL_USER (User_id, Group_id, User_Name, User_Password, Access_level, "
                                 "LoginYNflag, ActiveYNflag, CreatedId, UpdatedId) VALUES "
                                 "('RAVI', 'CLERKS', 'Ravi Kumar', '', 0, 'N', 'Y', 'ADMIN', 'ADMIN'), "
                                 "('ASHA', 'CLERKS', 'Asha Rao', '', 0, 'Y', 'Y', 'ADMIN', 'ADMIN')"));
    m_host = std::make_unique<Host>();
    QVERIFY(m_host->ready());
}

void TestMasterCopies::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    m_host.reset();
    HelpResolvers::clear();
    WindowRegistry::clear();
    m_home.reset();
}

void TestMasterCopies::anotherCopyMeanwhile_data()
{
    OutOfDate::addWindowRows({QStringLiteral("Lookup Table"), QStringLiteral("Lookup Types"),
                              QStringLiteral("User Master"), QStringLiteral("Group Master")});
}

void TestMasterCopies::anotherCopyMeanwhile()
{
    QFETCH(QString, kind);
    QFETCH(QString, act);
    QFETCH(QString, meanwhile);
    QFETCH(int, clicks);
    // The code-list windows hang under their (hidden) menu entries; the
    // access-rights window opens the other two by their names.
    const QString name = kind == QLatin1String("Lookup Table")   ? QStringLiteral("mnuLookupTable")
                         : kind == QLatin1String("Lookup Types") ? QStringLiteral("mnuLookUpTypeMaster")
                         : kind == QLatin1String("User Master")  ? QStringLiteral("frmUserMaster")
                                                                 : QStringLiteral("frmGroupMaster");
    QWidget *window = m_host->main()->openWindow(name);
    QVERIFY(window);
    QCoreApplication::processEvents(); // a master loads once the code that opened it is done
    const OutOfDate::WindowCase w = kind == QLatin1String("Lookup Table")   ? lookupTable(window)
                                    : kind == QLatin1String("Lookup Types") ? lookupTypes(window)
                                    : kind == QLatin1String("User Master")  ? userMaster(window)
                                                                            : groupMaster(window);
    OutOfDate::runWindowCase(w, m_home->folder(), act, meanwhile, clicks);
}

OutOfDate::WindowCase TestMasterCopies::onToolbar()
{
    Host *host = m_host.get();
    OutOfDate::WindowCase w;
    w.save = [host] { host->toolbar(QStringLiteral("Save")); };
    w.remove = [host] { host->toolbar(QStringLiteral("Delete")); };
    w.typed = QStringLiteral("TYPED");
    return w;
}

// Code 01 of the code type ZT; the new code is 77.
OutOfDate::WindowCase TestMasterCopies::lookupTable(QWidget *window)
{
    OutOfDate::WindowCase w = onToolbar();
    w.load = [window] {
        enter(box(window, "txtCodeType"), QStringLiteral("ZT"));
        enter(box(window, "txtCode"), QStringLiteral("01"));
    };
    w.change = [window] { type(box(window, "txtRemarks"), QStringLiteral("TYPED")); };
    w.startNew = [window] {
        enter(box(window, "txtCodeType"), QStringLiteral("ZT"));
        leaveWithNewCode(box(window, "txtCode"), QStringLiteral("77"));
        type(box(window, "txtDescription"), QStringLiteral("SEVENTY-SEVEN"));
        type(box(window, "txtRemarks"), QStringLiteral("TYPED"));
        // Back in the code box, the code typed again; the toolbar takes no focus.
        type(box(window, "txtCode"), QStringLiteral("77"));
    };
    w.screen = [window] { return texts(window, {"txtCodeType", "txtCode", "txtDescription", "txtRemarks"}); };
    w.image = [] { return TestSql::tableImage(QStringLiteral("ParameterMaster"), QStringLiteral("CodeID"), {}, {}, gConnMaster()); };
    w.stored = [](bool newCode) {
        return column(gConnMaster(), QStringLiteral("SELECT Remarks FROM ParameterMaster WHERE CodeType = 'ZT' AND Code = ?"),
                      {newCode ? QStringLiteral("77") : QStringLiteral("01")});
    };
    w.changedBox = [window] { return box(window, "txtRemarks")->text(); };
    w.renameSql = QStringLiteral("UPDATE ParameterMaster SET Remarks = 'SECOND CLERK' WHERE CodeID = 9001");
    w.row = QStringLiteral("The code 01 of the code type ZT");
    w.newRow = QStringLiteral("The code 77 of the code type ZT");
    w.other = {QStringLiteral("UPDATE ParameterMaster SET Description = 'CHANGED' WHERE CodeID = 9001"),
               QStringLiteral("DELETE FROM ParameterMaster WHERE CodeID = 9001"),
               QStringLiteral("INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType, Remarks) "
                              "VALUES (9050, '01', 'SECOND CLERK', 'ZT', 'theirs')"),
               {},
               true};
    w.storeNew = QStringLiteral("INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType, Remarks) "
                                "VALUES (9051, '77', 'THEIRS', 'ZT', 'theirs')");
    return w;
}

// The code type ZT; the new type is NW.
OutOfDate::WindowCase TestMasterCopies::lookupTypes(QWidget *window)
{
    OutOfDate::WindowCase w = onToolbar();
    w.load = [window] { enter(box(window, "txtCodeType"), QStringLiteral("ZT")); };
    w.change = [window] { type(box(window, "txtDescription"), QStringLiteral("TYPED")); };
    w.startNew = [window] {
        leaveWithNewCode(box(window, "txtCodeType"), QStringLiteral("NW"));
        type(box(window, "txtDescription"), QStringLiteral("TYPED"));
        type(box(window, "txtCodeType"), QStringLiteral("NW"));
    };
    w.screen = [window] { return texts(window, {"txtCodeType", "txtDescription"}); };
    w.image = [] { return TestSql::tableImage(QStringLiteral("ParameterTypeMaster"), QStringLiteral("CodeType")); };
    w.stored = [](bool newCode) {
        return column(gConnMain(), QStringLiteral("SELECT Description FROM ParameterTypeMaster WHERE CodeType = ?"),
                      {newCode ? QStringLiteral("NW") : QStringLiteral("ZT")});
    };
    w.changedBox = [window] { return box(window, "txtDescription")->text(); };
    w.renameSql = QStringLiteral("UPDATE ParameterTypeMaster SET Description = 'SECOND CLERK' WHERE CodeType = 'ZT'");
    w.row = QStringLiteral("The code ZT");
    w.newRow = QStringLiteral("The code NW");
    w.other = {QStringLiteral("UPDATE ParameterTypeMaster SET Description = 'CHANGED' WHERE CodeType = 'ZT'"),
               QStringLiteral("DELETE FROM ParameterTypeMaster WHERE CodeType = 'ZT'"),
               QStringLiteral("INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZT', 'SECOND CLERK')"),
               {},
               false};
    w.storeNew = QStringLiteral("INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('NW', 'THEIRS')");
    return w;
}

// The user RAVI; the new user is NEWU.
OutOfDate::WindowCase TestMasterCopies::userMaster(QWidget *window)
{
    OutOfDate::WindowCase w = onToolbar();
    w.load = [window] { enter(box(window, "txtUser_ID"), QStringLiteral("RAVI")); };
    w.change = [window] { type(box(window, "txtUser_Name"), QStringLiteral("TYPED")); };
    w.startNew = [window] {
        enter(box(window, "txtUser_ID"), QStringLiteral("NEWU"));
        type(box(window, "txtUser_Name"), QStringLiteral("TYPED"));
    };
    w.screen = [window] {
        return texts(window, {"txtUser_ID", "txtUser_Name", "txtGroup_ID", "txtGroupName"})
               << child<QComboBox>(window, "cboActive")->currentText()
               << QString::number(child<QCheckBox>(window, "chkOptLog")->isChecked());
    };
    w.image = [] { return TestSql::tableImage(QStringLiteral("APPL_USER"), QStringLiteral("User_id")); };
    w.stored = [](bool newCode) {
        return column(gConnMain(), QStringLiteral("SELECT User_Name FROM APPL_USER WHERE User_id = ?"),
                      {newCode ? QStringLiteral("NEWU") : QStringLiteral("RAVI")});
    };
    w.changedBox = [window] { return box(window, "txtUser_Name")->text(); };
    w.renameSql = QStringLiteral("UPDATE APPL_USER SET User_Name = 'SECOND CLERK' WHERE User_id = 'RAVI'");
    w.row = QStringLiteral("The user RAVI");
    w.newRow = QStringLiteral("The user NEWU");
    w.other = {QStringLiteral("UPDATE APPL_USER SET Designation = 'MANAGER' WHERE User_id = 'RAVI'"),
               QStringLiteral("DELETE FROM APPL_USER WHERE User_id = 'RAVI'"),
               QStringLiteral("INSERT INTO APPL_USER (User_id, User_Name, Group_id) VALUES ('RAVI', 'Second Ravi', 'AUDIT')"),
               {},
               false};
    w.storeNew = QStringLiteral("INSERT INTO APPL_USER (User_id, User_Name) VALUES ('NEWU', 'Theirs')");
    return w;
}

// The group AUDIT (no users); the new group is NEWG.
OutOfDate::WindowCase TestMasterCopies::groupMaster(QWidget *window)
{
    OutOfDate::WindowCase w = onToolbar();
    // Found through the lookup: the id box reads a group when its text
    // changed since it was last left, or when the group is picked.
    w.load = [window] { pickFromLookup(box(window, "txtGroup_ID"), QStringLiteral("AUDIT")); };
    w.change = [window] { type(box(window, "txtGroup_Name"), QStringLiteral("TYPED")); };
    w.startNew = [window] {
        enter(box(window, "txtGroup_ID"), QStringLiteral("NEWG"));
        type(box(window, "txtGroup_Name"), QStringLiteral("TYPED"));
    };
    w.screen = [window] {
        return texts(window, {"txtGroup_ID", "txtGroup_Name"}) << child<QComboBox>(window, "cboActive")->currentText();
    };
    // A group goes with its users and rights.
    w.image = [] {
        return TestSql::tableImage(QStringLiteral("APPL_GROUP"), QStringLiteral("Group_id")) + u'\n'
               + TestSql::tableImage(QStringLiteral("APPL_USER"), QStringLiteral("User_id")) + u'\n'
               + TestSql::tableImage(QStringLiteral("APPL_RIGHTS"), QStringLiteral("Group_ID, MENU_ID"));
    };
    w.stored = [](bool newCode) {
        return column(gConnMain(), QStringLiteral("SELECT Group_Name FROM APPL_GROUP WHERE Group_id = ?"),
                      {newCode ? QStringLiteral("NEWG") : QStringLiteral("AUDIT")});
    };
    w.changedBox = [window] { return box(window, "txtGroup_Name")->text(); };
    w.renameSql = QStringLiteral("UPDATE APPL_GROUP SET Group_Name = 'SECOND CLERK' WHERE Group_id = 'AUDIT'");
    w.row = QStringLiteral("The group AUDIT");
    w.newRow = QStringLiteral("The group NEWG");
    w.other = {QStringLiteral("UPDATE APPL_GROUP SET ActiveYN_flag = 'N' WHERE Group_id = 'AUDIT'"),
               QStringLiteral("DELETE FROM APPL_GROUP WHERE Group_id = 'AUDIT'"),
               QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag) VALUES ('AUDIT', 'SECOND AUDIT', 'Y')"),
               {},
               false};
    w.storeNew = QStringLiteral("INSERT INTO APPL_GROUP (Group_id, Group_Name) VALUES ('NEWG', 'THEIRS')");
    return w;
}

QTEST_MAIN(TestMasterCopies)
#include "tst_mastercopies.moc"
