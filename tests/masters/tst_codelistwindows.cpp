#include "CodeListWindow.h"
#include "Wiring.h"
#include "Db.h"
#include "Global.h"
#include "MDIMain.h"
#include "UserSession.h"
#include "WindowRegistry.h"
#include "HelpResolvers.h"
#include "KeyboardRules.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowContract.h"
#include "clsParameterMaster.h"
#include "clsParameterTypeMaster.h"
#include "frmParameterMaster.h"
#include "frmParameterTypeMaster.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kInvalid = QStringLiteral("Invalid Code");
const QString kTypeMandatory = QStringLiteral("Entry of Code Type is mandatory");
const QString kCodeMandatory = QStringLiteral("Entry of Code  is mandatory");
const QString kReallyDelete = QStringLiteral("Do you really want to delete this record?");

// A main window whose work area holds the window under test, as the menu
// entry opens it.
template<typename Window>
struct Host {
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    Window *window = new Window;
    QMdiSubWindow *sub = nullptr;

    Host()
    {
        main.setCentralWidget(area);
        main.resize(900, 600);
        sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->move(120, 80);
        main.show();
        window->show();
        area->setActiveSubWindow(sub);
        QApplication::setActiveWindow(&main);
    }
    bool ready() { return QTest::qWaitForWindowActive(&main); }

    template<typename W = QLineEdit>
    W *child(const char *name) const
    {
        return window->template findChild<W *>(QLatin1String(name));
    }
    QLineEdit *box(const char *name) const { return child(name); }
    // The user types into a box and leaves it with Tab (or another key
    // that leaves it).
    void enter(const char *name, const QString &text, Qt::Key leaveWith = Qt::Key_Tab) const
    {
        QLineEdit *b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, leaveWith);
        QVERIFY(!b->hasFocus() || !Prompt::shown().isEmpty());
    }
    void type(const char *name, const QString &text) const
    {
        QLineEdit *b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // The user loads a code: types its code type and the code, leaving each box.
    void loadCode(const QString &type, const QString &code) const
    {
        enter("txtCodeType", type);
        enter("txtCode", code);
    }
    bool newFlag() const { return child<QLabel>("lblNewCodeID")->isVisible(); }
    // A toolbar command: the toolbar takes no focus.
    void toolbar(const char *member) const { QVERIFY(WindowContract::call(window, member)); }
};

struct CodeRow {
    QString description;
    QString remarks;
    int id = 0;
};

std::optional<CodeRow> codeRow(const QString &type, const QString &code)
{
    QSqlQuery q(gConnMaster());
    q.prepare("SELECT Description, Remarks, CodeID FROM ParameterMaster WHERE CodeType = ? AND Code = ?");
    q.addBindValue(type);
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return CodeRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()};
}

int maxCodeId() { return Db::scalar(gConnMaster(), "SELECT max(CodeID) FROM ParameterMaster").value_or(0).toInt(); }

std::optional<QString> typeDescription(const QString &type)
{
    auto v = Db::scalar(gConnMain(), "SELECT Description FROM ParameterTypeMaster WHERE CodeType = ?", {type});
    if (!v || v->isNull())
        return std::nullopt;
    return v->toString();
}

// An administrator: every menu entry granted.
class AdminSession : public UserSession
{
public:
    QString userId() const override { return QStringLiteral("ADMIN"); }
    QString groupId() const override { return QStringLiteral("ADMIN"); }
    MenuRight menuRight(const QString &, const QString &, QString *) override { return MenuRight::Granted; }
    bool logout(QString *) override { return true; }
};

} // namespace

class TestCodeListWindows : public QObject
{
    Q_OBJECT

private slots:
    // The keyboard's rules of the program's start.
    void initTestCase() { KeyboardRules::install(); }
    void init();
    void cleanup();

    void codeWindowOpens();
    void codeSaveNeedsTypeAndCode();
    void codeBoxLoadsAndChecks();
    void typeBoxNamesTheType();
    void codeLookupListsTheTypedType();
    void editExistingCode();
    void changedTypeSavesAsItsOwnRow();
    void toolbarSaveWithoutLeavingTheBox();
    void deleteCode_data();
    void deleteCode();
    void deleteTakesTheShownCode();
    void deleteNothingWhenNoRowMatches_data();
    void deleteNothingWhenNoRowMatches();
    void toolbarSaveOfAnotherCodeShowsItFirst();
    void deletedTypeTypedAgainIsInserted();
    void failedSaveKeepsTheEntry();
    void codeTypedAgainReadsItsNameAgain_data();
    void codeTypedAgainReadsItsNameAgain();
    void busySaveThenSameKeyKeepsTheTyping_data();
    void busySaveThenSameKeyKeepsTheTyping();
    void escapeCloses();

    void fromTheMainWindow();
    void typeWindow();
    void typeWindowNewTypeAndDelete();
    void typeWindowShowsAnotherTypeFirst();
    void typeWindowFailedSave();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestCodeListWindows::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    wireLookups();
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES "
                                 "('ZT', 'Test type'), ('ZU', 'Other type')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType, Remarks) VALUES "
                                   "(9001, '01', 'ONE', 'ZT', 'first'), (9002, '02', 'TWO', 'ZT', 'second'), "
                                   "(9003, '01', 'U-ONE', 'ZU', 'u')"));
}

void TestCodeListWindows::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    HelpResolvers::clear();
    m_home.reset();
}

void TestCodeListWindows::codeWindowOpens()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Parameter Master"));
    for (const char *name : {"txtCodeType", "txtCode", "txtDescription", "txtRemarks"})
        QVERIFY(h.box(name)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));
    QVERIFY(!h.newFlag());
    QCOMPARE(h.sub->pos(), QPoint(0, 0));
    QVERIFY(!(h.sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(h.sub->isVisible());
    QCOMPARE(h.box("txtCode")->maxLength(), 10);
    QCOMPARE(h.box("txtDescription")->maxLength(), 100);
    QCOMPARE(h.box("txtRemarks")->maxLength(), 250);
    // Records are not navigated here, and typing marks nothing.
    for (const char *member : {"QueryRecords", "FirstRecord", "NextRecord", "Pro_GetData"})
        QVERIFY(!WindowContract::has(h.window, member));
    QVERIFY(h.window->metaObject()->indexOfProperty("IsDirty") < 0);
}

void TestCodeListWindows::codeSaveNeedsTypeAndCode()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    const int before = maxCodeId();
    QTest::mouseClick(h.child<QPushButton>("cmdSave"), Qt::LeftButton);
    QCOMPARE(Prompt::shownTexts(), QStringList{kTypeMandatory});
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));

    // Type 51 and a code of blanks, saved from the toolbar while still in the box.
    h.enter("txtCodeType", QStringLiteral("51"));
    h.type("txtCode", QStringLiteral("   "));
    h.toolbar("SaveRecord");
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, kCodeMandatory);
    QCOMPARE(shown[1].title, Global::AppTitle());
    QCOMPARE(int(shown[1].icon), int(Prompt::Icon::None));
    QCOMPARE(QApplication::focusWidget(), h.box("txtCode"));
    QCOMPARE(maxCodeId(), before);
}

void TestCodeListWindows::codeBoxLoadsAndChecks()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("zt")); // upper case as typed
    QCOMPARE(h.box("txtCodeType")->text(), QStringLiteral("ZT"));
    h.enter("txtCode", QStringLiteral("02"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("TWO"));
    QCOMPARE(h.box("txtRemarks")->text(), QStringLiteral("second"));
    QVERIFY(!h.newFlag());
    QVERIFY(Prompt::shown().isEmpty());

    // A code the type does not hold.
    h.enter("txtCode", QStringLiteral("09"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(h.box("txtCode")->text(), QString());
    QCOMPARE(h.box("txtDescription")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCode"));
    QVERIFY(h.newFlag());

    // Enter moves on from the boxes without a wrapper too.
    h.box("txtDescription")->setFocus();
    QTest::keyClick(h.box("txtDescription"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), h.box("txtRemarks"));
    QTest::keyClick(h.box("txtRemarks"), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), h.box("txtDescription"));
}

void TestCodeListWindows::typeBoxNamesTheType()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZU"));
    QCOMPARE(h.child<QLabel>("lblCodeType1")->text(), QStringLiteral("Other type"));
    h.enter("txtCodeType", QStringLiteral("QQ"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(h.box("txtCodeType")->text(), QString());
    QCOMPARE(h.child<QLabel>("lblCodeType1")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));
}

void TestCodeListWindows::codeLookupListsTheTypedType()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZT"));
    QStringList listed;
    Prompt::pushModalHandler([&listed](QDialog *d) {
        auto *grid = d->findChild<QTableView *>(QStringLiteral("dbgrid"));
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            listed << grid->model()->index(row, 0).data().toString();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        return d->result();
    });
    h.box("txtCode")->setFocus();
    QTest::keyClick(h.box("txtCode"), Qt::Key_F2);
    QCOMPARE(listed, QStringList({"01", "02"}));
    QCOMPARE(h.box("txtCode")->text(), QStringLiteral("02"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("TWO"));
}

void TestCodeListWindows::editExistingCode()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
    h.type("txtDescription", QStringLiteral("ONE'S TEXT"));
    h.type("txtRemarks", QStringLiteral("changed"));
    const int before = maxCodeId();
    QTest::mouseClick(h.child<QPushButton>("cmdSave"), Qt::LeftButton);

    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    const auto row = codeRow("ZT", "01");
    QVERIFY(row);
    QCOMPARE(row->description, QStringLiteral("ONE'S TEXT"));
    QCOMPARE(row->remarks, QStringLiteral("changed"));
    QCOMPARE(row->id, 9001);
    QCOMPARE(maxCodeId(), before);
    // The window starts over, with no "New Record".
    for (const char *name : {"txtCodeType", "txtCode", "txtDescription", "txtRemarks"})
        QVERIFY(h.box(name)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));
    QVERIFY(!h.newFlag());
}

void TestCodeListWindows::changedTypeSavesAsItsOwnRow()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    // Code 02 of ZT loaded, then the type changed to ZU, which has no 02.
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("02"));
    h.type("txtCodeType", QStringLiteral("ZU"));
    h.type("txtRemarks", QStringLiteral("copied")); // straight from the type box
    const int next = maxCodeId() + 1;
    h.toolbar("SaveRecord");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    auto copy = codeRow("ZU", "02");
    QVERIFY(copy);
    QCOMPARE(copy->description, QStringLiteral("TWO"));
    QCOMPARE(copy->remarks, QStringLiteral("copied"));
    QCOMPARE(copy->id, next);
    QCOMPARE(codeRow("ZT", "02")->remarks, QStringLiteral("second"));

    // Code 01 of ZT, type changed to ZU, which holds 01: that row is shown
    // first and nothing is written over it; shown, it is saved as changed.
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
    h.type("txtCodeType", QStringLiteral("ZU"));
    h.type("txtRemarks", QStringLiteral("updated"));
    h.toolbar("SaveRecord");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(codeRow("ZU", "01")->remarks, QStringLiteral("u"));
    QCOMPARE(codeRow("ZU", "01")->description, QStringLiteral("U-ONE"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("U-ONE"));
    QCOMPARE(h.box("txtRemarks")->text(), QStringLiteral("u"));
    h.type("txtRemarks", QStringLiteral("updated"));
    h.toolbar("SaveRecord");
    QCOMPARE(codeRow("ZU", "01")->remarks, QStringLiteral("updated"));
    QCOMPARE(codeRow("ZU", "01")->description, QStringLiteral("U-ONE"));
    QCOMPARE(codeRow("ZT", "01")->remarks, QStringLiteral("first"));
    QCOMPARE(maxCodeId(), next);
}

void TestCodeListWindows::toolbarSaveWithoutLeavingTheBox()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZT"));
    h.box("txtDescription")->setText(QStringLiteral("SEVENTY-SEVEN"));
    h.type("txtCode", QStringLiteral("77"));
    const int next = maxCodeId() + 1;
    h.toolbar("SaveRecord");
    QVERIFY(Prompt::shown().isEmpty());
    const auto row = codeRow("ZT", "77");
    QVERIFY(row);
    QCOMPARE(row->id, next);
    QCOMPARE(row->description, QStringLiteral("SEVENTY-SEVEN"));
    QCOMPARE(Db::scalar(gConnMaster(), "SELECT CreatedId FROM ParameterMaster WHERE CodeID = ?", {next}).value_or(QVariant()).toString(),
             QStringLiteral("ADMIN"));
}

void TestCodeListWindows::deleteCode_data()
{
    QTest::addColumn<QList<Prompt::Button>>("answers");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("No") << QList<Prompt::Button>{Prompt::No} << false;
    QTest::newRow("Yes") << QList<Prompt::Button>{Prompt::Yes} << true;
}

void TestCodeListWindows::deleteCode()
{
    QFETCH(QList<Prompt::Button>, answers);
    QFETCH(bool, deleted);
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    // With an empty code box nothing is asked.
    h.toolbar("DeleteRecord");
    QVERIFY(Prompt::shown().isEmpty());

    h.loadCode(QStringLiteral("ZT"), QStringLiteral("02"));
    for (auto a : answers)
        Prompt::pushAnswer(a);
    h.toolbar("DeleteRecord");
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), answers.size());
    // One question, the window's own.
    QCOMPARE(shown[0].text, kReallyDelete);
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::None));
    QCOMPARE(shown[0].buttons, Prompt::Yes | Prompt::No);
    QCOMPARE(!codeRow("ZT", "02"), deleted);
    QVERIFY(codeRow("ZT", "01"));
    QCOMPARE(h.box("txtCode")->text(), deleted ? QString() : QStringLiteral("02"));
    QCOMPARE(h.box("txtDescription")->text(), deleted ? QString() : QStringLiteral("TWO"));
}

// Delete ordered from the toolbar while the focus is still in the box deletes
// what the box shows, never the row loaded before.
void TestCodeListWindows::deleteTakesTheShownCode()
{
    {
        Host<frmParameterMaster> h;
        QVERIFY(h.ready());
        h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
        h.type("txtCode", QStringLiteral("02"));
        Prompt::pushAnswer(Prompt::Yes);
        h.toolbar("DeleteRecord");
        QVERIFY(codeRow("ZT", "01"));
        QVERIFY(!codeRow("ZT", "02"));
        QVERIFY(h.box("txtCode")->text().isEmpty());
    }
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZT"));
    h.type("txtCodeType", QStringLiteral("ZU"));
    Prompt::pushAnswer(Prompt::Yes);
    h.toolbar("DeleteRecord");
    QVERIFY(typeDescription("ZT"));
    QVERIFY(!typeDescription("ZU"));
}

// Delete from the toolbar after code 01 of ZT was loaded, with boxes that name
// no stored code: a code ZT does not hold, or a type that lacks 01.
void TestCodeListWindows::deleteNothingWhenNoRowMatches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("code the type does not hold") << "txtCode" << "09";
    QTest::newRow("type that lacks the code") << "txtCodeType" << "ZV";
}

void TestCodeListWindows::deleteNothingWhenNoRowMatches()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES ('ZV', 'Third')"));
    const int rows = Db::scalar(gConnMaster(), "SELECT count(*) FROM ParameterMaster").value_or(-1).toInt();
    {
        Host<frmParameterMaster> h;
        QVERIFY(h.ready());
        h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
        h.type(qPrintable(box), text);
        h.toolbar("DeleteRecord");
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
        QCOMPARE(codeRow("ZT", "01")->description, QStringLiteral("ONE"));
        QCOMPARE(Db::scalar(gConnMaster(), "SELECT count(*) FROM ParameterMaster").value_or(-1).toInt(), rows);
        QCOMPARE(h.box(qPrintable(box))->text(), text);
    }
    if (box != "txtCodeType")
        return;
    // The type window likewise: type ZT loaded, then a type the table lacks.
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZT"));
    h.type("txtCodeType", QStringLiteral("ZW"));
    h.toolbar("DeleteRecord");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QVERIFY(typeDescription("ZT"));
}

// A stored code typed again and saved from the toolbar without leaving the
// code box updates its row, whatever the window loaded before.
void TestCodeListWindows::toolbarSaveOfAnotherCodeShowsItFirst()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    const int before = maxCodeId();
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
    h.type("txtRemarks", QStringLiteral("once"));
    h.toolbar("SaveRecord");
    QCOMPARE(codeRow("ZT", "01")->remarks, QStringLiteral("once"));

    // A stored code typed over a new entry, and not left: the save shows its
    // row first and writes nothing, as leaving the box would.
    h.enter("txtCodeType", QStringLiteral("ZT"));
    h.box("txtDescription")->setText(QStringLiteral("ONE AGAIN"));
    h.box("txtRemarks")->setText(QStringLiteral("twice"));
    h.type("txtCode", QStringLiteral("01"));
    h.toolbar("SaveRecord");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(codeRow("ZT", "01")->description, QStringLiteral("ONE"));
    QCOMPARE(codeRow("ZT", "01")->remarks, QStringLiteral("once"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("ONE"));
    QCOMPARE(h.box("txtRemarks")->text(), QStringLiteral("once"));

    // Shown, the code is changed and saved in its row; no new row.
    h.box("txtDescription")->setText(QStringLiteral("ONE AGAIN"));
    h.box("txtRemarks")->setText(QStringLiteral("twice"));
    h.toolbar("SaveRecord");
    const auto row = codeRow("ZT", "01");
    QCOMPARE(row->id, 9001);
    QCOMPARE(row->description, QStringLiteral("ONE AGAIN"));
    QCOMPARE(row->remarks, QStringLiteral("twice"));
    QCOMPARE(maxCodeId(), before);
    QVERIFY(h.box("txtCode")->text().isEmpty());

    // Another stored code typed over a loaded one is shown, not written over.
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
    h.type("txtCode", QStringLiteral("02"));
    h.toolbar("SaveRecord");
    QCOMPARE(codeRow("ZT", "02")->description, QStringLiteral("TWO"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("TWO"));
    QCOMPARE(codeRow("ZT", "01")->description, QStringLiteral("ONE AGAIN"));
}

// A type deleted and typed again with a description is a new row again.
void TestCodeListWindows::deletedTypeTypedAgainIsInserted()
{
    for (const bool leaveTheBox : {true, false}) {
        Host<frmParameterTypeMaster> h;
        QVERIFY(h.ready());
        h.enter("txtCodeType", QStringLiteral("ZU"));
        Prompt::pushAnswer(Prompt::Yes);
        h.toolbar("DeleteRecord");
        QVERIFY(!typeDescription("ZU"));
        Prompt::takeShown();

        if (leaveTheBox) {
            h.type("txtCodeType", QStringLiteral("ZU"));
            h.box("txtDescription")->setFocus();
            Prompt::takeShown();
        }
        h.type("txtCodeType", QStringLiteral("ZU"));
        h.box("txtDescription")->setText(QStringLiteral("Back again"));
        h.toolbar("SaveRecord");
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
        QCOMPARE(typeDescription("ZU"), std::optional<QString>(QStringLiteral("Back again")));
    }
}

void TestCodeListWindows::failedSaveKeepsTheEntry()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.ParameterMaster "
                                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    h.loadCode(QStringLiteral("ZT"), QStringLiteral("01"));
    h.type("txtRemarks", QStringLiteral("lost?"));
    h.toolbar("SaveRecord");
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY(shown[0].text.contains(QStringLiteral("disk is full")));
    // Nothing written, and nothing typed is lost.
    QCOMPARE(codeRow("ZT", "01")->remarks, QStringLiteral("first"));
    QCOMPARE(h.box("txtCodeType")->text(), QStringLiteral("ZT"));
    QCOMPARE(h.box("txtCode")->text(), QStringLiteral("01"));
    QCOMPARE(h.box("txtRemarks")->text(), QStringLiteral("lost?"));

    // Once the fault is gone the same entry saves.
    QVERIFY(Db::run(gConnMaster(), "DROP TRIGGER temp.refuse"));
    h.toolbar("SaveRecord");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(codeRow("ZT", "01")->remarks, QStringLiteral("lost?"));
}

namespace {

// The keys that leave a box, each a row of the table.
void addLeavingKeys(const QString &prefix = QString())
{
    const struct {
        const char *name;
        Qt::Key key;
    } keys[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}};
    for (const auto &k : keys)
        QTest::addRow("%sleft with %s", qPrintable(prefix), k.name) << int(k.key);
}

} // namespace

void TestCodeListWindows::codeTypedAgainReadsItsNameAgain_data()
{
    QTest::addColumn<int>("key");
    addLeavingKeys();
}

// Another user renames the code type shown, and the code: the type typed
// again shows the type's description as stored now, and so does the code
// typed again its text. The focus passing through reads nothing.
void TestCodeListWindows::codeTypedAgainReadsItsNameAgain()
{
    QFETCH(int, key);
    const auto leaveWith = Qt::Key(key);
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    auto *typeName = h.child<QLabel>("lblCodeType1");
    h.enter("txtCodeType", QStringLiteral("ZT"), leaveWith);
    h.enter("txtCode", QStringLiteral("01"), leaveWith);
    QCOMPARE(typeName->text(), QStringLiteral("Test type"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("ONE"));
    {
        const TestSql::SecondCopy main(m_home->folder());
        QVERIFY(main.run("UPDATE ParameterTypeMaster SET Description = 'RENAMED TYPE' WHERE CodeType = 'ZT'"));
        const TestSql::SecondCopy master(m_home->folder(), true);
        QVERIFY(master.run("UPDATE ParameterMaster SET Description = 'RENAMED ONE' WHERE CodeID = 9001"));
    }
    h.box("txtCodeType")->setFocus();
    QTest::keyClick(h.box("txtCodeType"), leaveWith);
    QCOMPARE(typeName->text(), QStringLiteral("Test type"));

    h.enter("txtCodeType", QStringLiteral("ZT"), leaveWith);
    QCOMPARE(typeName->text(), QStringLiteral("RENAMED TYPE"));
    h.enter("txtCode", QStringLiteral("01"), leaveWith);
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("RENAMED ONE"));
    QCOMPARE(h.box("txtRemarks")->text(), QStringLiteral("first"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    // A type removed meanwhile is refused when typed again.
    {
        const TestSql::SecondCopy main(m_home->folder());
        QVERIFY(main.run("DELETE FROM ParameterTypeMaster WHERE CodeType = 'ZT'"));
    }
    h.enter("txtCodeType", QStringLiteral("ZT"), leaveWith);
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(h.box("txtCodeType")->text(), QString());
    QCOMPARE(typeName->text(), QString());
}

void TestCodeListWindows::busySaveThenSameKeyKeepsTheTyping_data()
{
    QTest::addColumn<bool>("types");
    QTest::addColumn<bool>("newKey");
    QTest::addColumn<int>("key");
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up};
    int k = 0;
    for (bool types : {false, true})
        for (bool newKey : {false, true})
            for (int i = 0; i < 2; ++i) {
                const Qt::Key key = keys[k++ % 4];
                QTest::addRow("%s, %s, left with %s", types ? "Lookup Types" : "Lookup Table",
                              newKey ? "new key" : "stored key",
                              key == Qt::Key_Tab      ? "Tab"
                              : key == Qt::Key_Return ? "Enter"
                              : key == Qt::Key_Down   ? "Down"
                                                      : "Up")
                    << types << newKey << int(key);
            }
}

// Another copy of the program holds the database while the clerk saves: the
// save is told as busy, refuses nothing and stores nothing. The key typed
// again then keeps the typing, as it does before any save, and the next
// save stores it.
void TestCodeListWindows::busySaveThenSameKeyKeepsTheTyping()
{
    QFETCH(bool, types);
    QFETCH(bool, newKey);
    QFETCH(int, key);
    const auto leaveWith = Qt::Key(key);
    std::unique_ptr<Host<frmParameterMaster>> codes;
    std::unique_ptr<Host<frmParameterTypeMaster>> typeList;
    QWidget *window = nullptr;
    if (types) {
        typeList = std::make_unique<Host<frmParameterTypeMaster>>();
        QVERIFY(typeList->ready());
        window = typeList->window;
    } else {
        codes = std::make_unique<Host<frmParameterMaster>>();
        QVERIFY(codes->ready());
        window = codes->window;
    }
    const auto box = [window](const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); };
    const auto enter = [&](const char *name, const QString &text, Qt::Key with) {
        types ? typeList->enter(name, text, with) : codes->enter(name, text, with);
    };
    const auto type = [&](const char *name, const QString &text) {
        types ? typeList->type(name, text) : codes->type(name, text);
    };
    const char *keyBox = types ? "txtCodeType" : "txtCode";
    const QString keyText = newKey ? QStringLiteral("NW") : types ? QStringLiteral("ZT") : QStringLiteral("01");
    const QStringList typedBoxes = types ? QStringList{"txtDescription"} : QStringList{"txtDescription", "txtRemarks"};

    if (!types)
        enter("txtCodeType", QStringLiteral("ZT"), Qt::Key_Tab);
    enter(keyBox, keyText, Qt::Key_Tab);
    if (newKey) {
        // A key the table does not hold is refused on leaving; typed again
        // and not left, it is saved as a new row.
        QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
        Prompt::takeShown();
    }
    for (const QString &b : typedBoxes)
        type(b.toLatin1().constData(), QStringLiteral("TYPED ") + b.mid(3).toUpper());
    if (newKey)
        type(keyBox, keyText);
    const auto screen = [&] {
        QStringList shown;
        for (const char *b : {"txtCodeType", "txtCode", "txtDescription", "txtRemarks"})
            if (QLineEdit *e = box(b))
                shown << e->text();
        return shown;
    };
    const QStringList typed = screen();
    const auto image = [types] {
        return types ? TestSql::tableImage(QStringLiteral("ParameterTypeMaster"), QStringLiteral("CodeType"))
                     : TestSql::tableImage(QStringLiteral("ParameterMaster"), QStringLiteral("CodeID"), {}, {}, gConnMaster());
    };
    const QString before = image();
    const bool flagBefore = window->findChild<QLabel *>(QStringLiteral("lblNewCodeID"))->isVisible();
    {
        const TestSql::ShortBusyWait wait;
        const TestSql::SecondCopy other(m_home->folder(), !types);
        QVERIFY(other.holdForWriting());
        QVERIFY(WindowContract::call(window, "SaveRecord"));
        QVERIFY(other.release());
    }
    QCOMPARE(Prompt::shownTexts(), QStringList{DbError::busyText()});
    Prompt::takeShown();
    QCOMPARE(image(), before);
    QCOMPARE(screen(), typed);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblNewCodeID"))->isVisible(), flagBefore);

    // The key typed again: nothing read over the typing, nothing refused.
    if (!types)
        enter("txtCodeType", QStringLiteral("ZT"), leaveWith);
    enter(keyBox, keyText, leaveWith);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(screen(), typed);

    QVERIFY(WindowContract::call(window, "SaveRecord"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    if (types) {
        QCOMPARE(typeDescription(keyText), std::optional<QString>(QStringLiteral("TYPED DESCRIPTION")));
    } else {
        const auto row = codeRow(QStringLiteral("ZT"), keyText);
        QVERIFY(row);
        QCOMPARE(row->description, QStringLiteral("TYPED DESCRIPTION"));
        QCOMPARE(row->remarks, QStringLiteral("TYPED REMARKS"));
    }
    QCOMPARE(box(keyBox)->text(), QString());
}

void TestCodeListWindows::escapeCloses()
{
    Host<frmParameterMaster> h;
    QVERIFY(h.ready());
    QPointer<QMdiSubWindow> sub = h.sub;
    h.type("txtCodeType", QStringLiteral("ZT"));
    QTest::keyClick(h.box("txtCodeType"), Qt::Key_Escape);
    QTRY_VERIFY(sub.isNull());
    QVERIFY(Prompt::shown().isEmpty());

    Host<frmParameterTypeMaster> t;
    QVERIFY(t.ready());
    QPointer<QMdiSubWindow> typeSub = t.sub;
    t.type("txtDescription", QStringLiteral("x"));
    QTest::keyClick(t.box("txtDescription"), Qt::Key_Escape);
    QTRY_VERIFY(typeSub.isNull());
}

void TestCodeListWindows::fromTheMainWindow()
{
    AdminSession session;
    UserSession::setProvider([&session] { return static_cast<UserSession *>(&session); });
    MDIMain::setCommandLine(QString());
    WindowRegistry::add(QStringLiteral("mnuLookupTable"), [] { return new frmParameterMaster; });
    WindowRegistry::add(QStringLiteral("mnuLookUpTypeMaster"), [] { return new frmParameterTypeMaster; });
    auto main = std::make_unique<MDIMain>();
    main->show();
    QApplication::setActiveWindow(main.get());
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto *bar = main->findChild<QToolBar *>(QStringLiteral("opBar"));
    auto click = [bar](const char *key) {
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(bar->findChild<QAction *>(key)));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    };

    auto *window = qobject_cast<frmParameterMaster *>(main->openWindow(QStringLiteral("mnuLookupTable")));
    QVERIFY(window);
    QCOMPARE(main->activeChild(), window);
    auto *type = window->findChild<QLineEdit *>(QStringLiteral("txtCodeType"));
    auto *code = window->findChild<QLineEdit *>(QStringLiteral("txtCode"));
    auto *text = window->findChild<QLineEdit *>(QStringLiteral("txtDescription"));
    QCOMPARE(QApplication::focusWidget(), type);
    QTest::keyClicks(type, QStringLiteral("zt"));
    QTest::keyClick(type, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), code);
    QTest::keyClicks(code, QStringLiteral("01"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(text->text(), QStringLiteral("ONE"));
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("UNO"));

    // Refresh and the record navigation do nothing here; Save saves.
    for (const char *key : {"Refresh", "First", "Previous", "Next", "Last"})
        click(key);
    QCOMPARE(text->text(), QStringLiteral("UNO"));
    click("Save");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(codeRow("ZT", "01")->description, QStringLiteral("UNO"));
    QVERIFY(text->text().isEmpty());

    // The code-type window beside it; Escape closes it at once.
    auto *types = main->openWindow(QStringLiteral("mnuLookUpTypeMaster"));
    QVERIFY(qobject_cast<frmParameterTypeMaster *>(types));
    QCOMPARE(main->mdiArea()->subWindowList().size(), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZT"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 1);

    main.reset();
    WindowRegistry::clear();
    UserSession::setProvider({});
}

void TestCodeListWindows::typeWindow()
{
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Parameter Type Master"));
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));
    QVERIFY(!h.newFlag());
    QCOMPARE(h.sub->pos(), QPoint(0, 0));
    QCOMPARE(h.box("txtDescription")->maxLength(), 250);
    QVERIFY(WindowContract::has(h.window, "Pro_GetData"));
    QVERIFY(!WindowContract::has(h.window, "QueryRecords"));

    h.toolbar("SaveRecord");
    QCOMPARE(Prompt::shownTexts(), QStringList{kTypeMandatory});
    Prompt::takeShown();

    // An existing type: its description, edited and saved.
    h.enter("txtCodeType", QStringLiteral("zu"));
    QCOMPARE(h.box("txtCodeType")->text(), QStringLiteral("ZU"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("Other type"));
    QVERIFY(!h.newFlag());
    h.type("txtDescription", QStringLiteral("Bank's own list"));
    QTest::mouseClick(h.child<QPushButton>("cmdSave"), Qt::LeftButton);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(typeDescription("ZU"), std::optional<QString>(QStringLiteral("Bank's own list")));
    QVERIFY(h.box("txtCodeType")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));

    // A type the table does not hold is refused when the box is left.
    h.enter("txtCodeType", QStringLiteral("NEW"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(h.box("txtCodeType")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), h.box("txtCodeType"));
    QVERIFY(h.newFlag());
}

void TestCodeListWindows::typeWindowNewTypeAndDelete()
{
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    // A new type is saved from the toolbar while the focus is still in its box.
    h.type("txtCodeType", QStringLiteral("NW"));
    h.box("txtDescription")->setText(QStringLiteral("New list"));
    h.toolbar("SaveRecord");
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(typeDescription("NW"), std::optional<QString>(QStringLiteral("New list")));
    // A new type without a description is stored too, never passed over as
    // if saved.
    h.type("txtCodeType", QStringLiteral("NE"));
    h.toolbar("SaveRecord");
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(typeDescription("NE"), std::optional<QString>(QString()));

    // Deleting a type asks once and keeps its codes.
    h.enter("txtCodeType", QStringLiteral("ZT"));
    Prompt::pushAnswer(Prompt::No);
    h.toolbar("DeleteRecord");
    QVERIFY(typeDescription("ZT"));
    QCOMPARE(h.box("txtCodeType")->text(), QStringLiteral("ZT"));
    Prompt::pushAnswer(Prompt::Yes);
    h.toolbar("DeleteRecord");
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallyDelete, kReallyDelete}));
    QVERIFY(!typeDescription("ZT"));
    QVERIFY(codeRow("ZT", "01"));
    QVERIFY(h.box("txtCodeType")->text().isEmpty());
}

// Another stored type typed over the one shown, and not left: the save
// shows it and writes nothing over it.
void TestCodeListWindows::typeWindowShowsAnotherTypeFirst()
{
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    h.enter("txtCodeType", QStringLiteral("ZT"));
    h.type("txtDescription", QStringLiteral("Renamed list"));
    h.type("txtCodeType", QStringLiteral("ZU"));
    h.toolbar("SaveRecord");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(typeDescription("ZU"), std::optional<QString>(QStringLiteral("Other type")));
    QCOMPARE(typeDescription("ZT"), std::optional<QString>(QStringLiteral("Test type")));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("Other type"));
}

void TestCodeListWindows::typeWindowFailedSave()
{
    Host<frmParameterTypeMaster> h;
    QVERIFY(h.ready());
    QVERIFY(Db::run(gConnMain(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.ParameterTypeMaster "
                                 "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    h.type("txtCodeType", QStringLiteral("NW"));
    h.box("txtDescription")->setText(QStringLiteral("New list"));
    h.toolbar("SaveRecord");
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown()[0].title, QStringLiteral("Contact Administrator"));
    QVERIFY(!typeDescription("NW"));
    QCOMPARE(h.box("txtCodeType")->text(), QStringLiteral("NW"));
    QCOMPARE(h.box("txtDescription")->text(), QStringLiteral("New list"));
}

QTEST_MAIN(TestCodeListWindows)
#include "tst_codelistwindows.moc"
