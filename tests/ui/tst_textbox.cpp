#include "Db.h"
#include "EntryForm.h"
#include "Global.h"
#include "HelpResolvers.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsTextBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kStates = 2; // help code of state codes
const QString kInvalid = QStringLiteral("Invalid Code");

// State names for the code-to-name lookup, counting the questions; the code
// "fail" stands for a database failure. Another user may rename or remove
// them meanwhile (`names`).
struct States {
    int asked = 0;
    QHash<QString, QString> names{{"07", "ALPHA"}, {"12", "BETA"}, {"19", "GAMMA"}};
    States()
    {
        HelpResolvers::set(kStates, [this](const QVariant &code, const QString &) {
            ++asked;
            HelpResolvers::Answer a;
            if (code.toString() == QLatin1String("fail"))
                a.error = DbError::other(QStringLiteral("disk I/O error"), 10);
            else
                a.name = names.value(code.toString());
            return a;
        });
    }
    ~States() { HelpResolvers::clear(); }
};

QTableView *gridOf(QDialog *d) { return d->findChild<QTableView *>(QStringLiteral("dbgrid")); }

// Picks the row of `code` in the lookup grid, or closes it with Escape.
std::function<int(QDialog *)> pick(const QString &code)
{
    return [code](QDialog *d) {
        QTableView *grid = gridOf(d);
        if (code.isEmpty()) {
            QTest::keyClick(grid, Qt::Key_Escape);
            return d->result();
        }
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == code)
                grid->setCurrentIndex(grid->model()->index(row, 0));
        }
        QTest::keyClick(grid, Qt::Key_Return);
        return d->result();
    };
}

} // namespace

class TestTextBox : public QObject
{
    Q_OBJECT

    // A window with a wrapped box between two plain ones, and the box's name
    // label, name box and picture.
    struct Fixture {
        EntryForm form;
        QLineEdit *prev = form.add(QStringLiteral("txtPrev"));
        QLineEdit *box = form.add(QStringLiteral("txtCode"));
        QLineEdit *next = form.add(QStringLiteral("txtNext"));
        QLabel *label = form.add<QLabel>(QStringLiteral("lblCode"));
        QLineEdit *nameBox = form.add(QStringLiteral("txtName"));
        QLabel *picture = form.add<QLabel>(QStringLiteral("imgCode"));
        clsTextBox wrapper;

        explicit Fixture(int kind = 0)
        {
            wrapper.TextBoxCtl(box);
            wrapper.TextType(kind);
            picture->setMinimumSize(16, 16);
            nameBox->setReadOnly(true);
            nameBox->setFocusPolicy(Qt::NoFocus);
        }
        // The user types `text` into the box and moves on with Tab (or
        // another key that leaves it).
        void enter(const QString &text, Qt::Key leaveWith = Qt::Key_Tab)
        {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, leaveWith);
        }
    };

private slots:
    void init();
    void cleanup();
    void keyFilter_data();
    void keyFilter();
    void typingMarksWindowChanged();
    void childWindowOfTheWorkArea();
    void pastedTextIsFiltered();
    void focusAndNavigation();
    void multiLineBox();
    void attaching();
    void codeWithLabel();
    void windowWritesCountAsChecked();
    void codeWithNameBox();
    void codeTypedAgainIsNamedAgain_data();
    void codeTypedAgainIsNamedAgain();
    void checkAgainAndKeepEntry();
    void keyField();
    void emailAddress();
    void databaseFailureIsNoInvalidCode();
    void lookupFromF2AndPicture();
    void failedReadKeepsTheName();
    void handlersDoNotRecurse();
    void boxesDestroyedWithTheFocus();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestTextBox::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (1, '07', 'ALPHA'), "
                                   "(2, '12', 'BETA'), (3, '19', 'GAMMA')"));
}

void TestTextBox::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    m_home.reset();
}

void TestTextBox::keyFilter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selStart"); // -1: no selection, cursor at the end
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("any text") << 0 << "" << -1 << 0 << "a1.-?" << "a1.-?";
    QTest::newRow("digits") << 1 << "" << -1 << 0 << "a1 b2.-3" << "123";
    QTest::newRow("decimal: one point") << 2 << "" << -1 << 0 << "1.2.3a" << "1.23";
    QTest::newRow("decimal: point replaces selected point") << 2 << "1.5" << 1 << 1 << "." << "1.5";
    QTest::newRow("decimal: point over other selection") << 2 << "1.5" << 2 << 1 << "." << "1.5";
    QTest::newRow("upper case") << 3 << "" << -1 << 0 << "ab1-z" << "AB1-Z";
    QTest::newRow("e-mail: no filter") << 5 << "" << -1 << 0 << "A.b@c" << "A.b@c";
    QTest::newRow("signed: minus after digits") << 6 << "" << -1 << 0 << "12-3" << "12-3";
    QTest::newRow("signed: one minus, one point") << 6 << "" << -1 << 0 << "-1-.2.x" << "-1.2";
    QTest::newRow("signed: minus replaces selected minus") << 6 << "-4" << 0 << 1 << "-" << "-4";
    QTest::newRow("unknown kind: no filter") << 4 << "" << -1 << 0 << "x.-" << "x.-";
}

void TestTextBox::keyFilter()
{
    QFETCH(int, kind);
    QFETCH(QString, initial);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Fixture f(kind);
    QVERIFY(f.form.activate());
    f.box->setFocus();
    f.box->setText(initial);
    if (selStart >= 0)
        f.box->setSelection(selStart, selLength);
    QTest::keyClicks(f.box, typed);
    QCOMPARE(f.box->text(), expected);
}

void TestTextBox::typingMarksWindowChanged()
{
    Fixture f(clsTextBox::Digits);
    f.box->setMaxLength(3);
    QVERIFY(f.form.activate());
    f.box->setFocus();

    // Keys below code 28 are no typing.
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Delete})
        QTest::keyClick(f.box, key);
    QTest::keyClick(f.box, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!f.form.dirty);

    // A refused letter marks the window changed all the same.
    QTest::keyClick(f.box, Qt::Key_A);
    QVERIFY(f.form.dirty);
    QCOMPARE(f.box->text(), QString());

    // Characters beyond ASCII are refused by the number kinds, changed to
    // upper case by kind 3, and the box's length limit holds for them too.
    typeChar(f.box, QChar(0xE9));
    QCOMPARE(f.box->text(), QString());
    f.wrapper.TextType(clsTextBox::UpperCase);
    QTest::keyClicks(f.box, QStringLiteral("ab"));
    typeChar(f.box, QChar(0xE9));
    typeChar(f.box, QChar(0xE9));
    QCOMPARE(f.box->text(), QStringLiteral("AB") + QChar(0xC9));

    // A read-only box takes no typed text, not even turned to upper case.
    f.box->setMaxLength(10);
    f.box->setReadOnly(true);
    QTest::keyClicks(f.box, QStringLiteral("cd"));
    QCOMPARE(f.box->text(), QStringLiteral("AB") + QChar(0xC9));
}

// In the main window's work area the window marked and loaded is the child
// window that holds the box, not the main window.
void TestTextBox::childWindowOfTheWorkArea()
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    auto *form = new EntryForm;
    QLineEdit *box = form->add(QStringLiteral("txtKey"));
    QLineEdit *next = form->add(QStringLiteral("txtNext"));
    clsTextBox wrapper;
    wrapper.TextBoxCtl(box);
    wrapper.isPrimary(true);
    area->addSubWindow(form);
    main.show();
    form->show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("42"));
    next->setFocus();
    QVERIFY(form->dirty);
    QCOMPARE(form->getDataCalls, 1);
}

void TestTextBox::pastedTextIsFiltered()
{
    Fixture f(clsTextBox::Digits);
    QVERIFY(f.form.activate());
    f.box->setFocus();

    QGuiApplication::clipboard()->setText(QStringLiteral("12ab 3.4"));
    QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.box->text(), QStringLiteral("1234"));
    QVERIFY(!f.form.dirty); // the clipboard keys are no typing

    // Decimal: the pasted text joins what is left of the box's text.
    f.wrapper.TextType(clsTextBox::Decimal);
    f.box->setText(QStringLiteral("1.5"));
    f.box->setCursorPosition(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("2.7"));
    QTest::keyClick(f.box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.box->text(), QStringLiteral("1.527"));

    // The Paste of the box's own menu goes through the filter too.
    f.wrapper.TextType(clsTextBox::UpperCase);
    f.box->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("ab-c"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), f.box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.box, &menuEvent);
    QMenu *menu = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            menu = m;
    QVERIFY(menu);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Paste")))
            paste = action;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(f.box->text(), QStringLiteral("AB-C"));

    // Text composed through an input method is typing: filtered, and the
    // window marked changed.
    f.wrapper.TextType(clsTextBox::Digits);
    f.box->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("4\u00E9x2"));
    QApplication::sendEvent(f.box, &composed);
    QCOMPARE(f.box->text(), QStringLiteral("42"));
    QVERIFY(f.form.dirty);
}

void TestTextBox::focusAndNavigation()
{
    States states;
    Fixture f;
    QVERIFY(f.form.activate());
    f.box->setText(QStringLiteral("some text"));
    f.prev->setFocus();
    QTest::keyClick(f.prev, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.box);
    QCOMPARE(f.box->selectedText(), QStringLiteral("some text"));
    f.next->setFocus();
    f.box->setFocus(); // any way in selects the text
    QCOMPARE(f.box->selectedText(), QStringLiteral("some text"));

    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.next);
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.next);
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.prev);
    QCOMPARE(f.box->text(), QStringLiteral("some text"));
}

// A remarks box: its text filtered as in a single-line box, the caret at the
// end of the text on entry, Enter and the arrows moving to the next control.
void TestTextBox::multiLineBox()
{
    EntryForm form;
    QLineEdit *prev = form.add(QStringLiteral("txtPrev"));
    auto *memo = form.add<QPlainTextEdit>(QStringLiteral("txtRemarks"));
    QLineEdit *next = form.add(QStringLiteral("txtNext"));
    clsTextBox wrapper;
    wrapper.TextBoxCtl(memo);
    wrapper.TextType(clsTextBox::UpperCase);
    QVERIFY(memo->font().bold());
    QVERIFY(form.activate());

    memo->setPlainText(QStringLiteral("first line\nsecond"));
    QTest::keyClick(prev, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());

    QTest::keyClicks(memo, QStringLiteral(" ab"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("first line\nsecond AB"));
    QVERIFY(form.dirty);
    QGuiApplication::clipboard()->setText(QStringLiteral("-cd"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo->toPlainText(), QStringLiteral("first line\nsecond AB-CD"));

    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(memo->toPlainText(), QStringLiteral("first line\nsecond AB-CD"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), prev);
    QVERIFY(Prompt::shown().isEmpty());

    memo->setReadOnly(true);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("x"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("first line\nsecond AB-CD"));
}

void TestTextBox::attaching()
{
    Fixture f;
    f.wrapper.HelpCondition(QStringLiteral("ST_CD < '10'"));
    f.wrapper.LabelCtl(f.label);
    f.wrapper.LabelTextCtl(f.nameBox);
    QVERIFY(f.box->font().bold());
    QVERIFY(f.label->font().bold());
    QVERIFY(f.nameBox->font().bold());

    // Attaching the box empties the condition: the lookup lists every state.
    f.wrapper.HelpCode(kStates);
    f.wrapper.TextBoxCtl(f.box);
    QCOMPARE(f.wrapper.HelpCode(), kStates);
    int rows = 0;
    Prompt::pushModalHandler([&rows](QDialog *d) {
        rows = gridOf(d)->model()->rowCount();
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
        return d->result();
    });
    QVERIFY(f.form.activate());
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_F2);
    QCOMPARE(rows, 3);
}

void TestTextBox::codeWithLabel()
{
    States states;
    Fixture f(clsTextBox::Digits);
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelCtl(f.label);
    QVERIFY(f.form.activate());

    f.enter(QStringLiteral("12"));
    QCOMPARE(f.label->text(), QStringLiteral("BETA"));
    QCOMPARE(QApplication::focusWidget(), f.next);
    QVERIFY(Prompt::shown().isEmpty());

    // Left again unchanged: not looked up again.
    f.box->setFocus();
    f.next->setFocus();
    QCOMPARE(states.asked, 1);

    // An unknown code: one message, the box emptied, the focus kept.
    f.enter(QStringLiteral("99"));
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kInvalid);
    QCOMPARE(shown[0].title, Global::AppTitle());
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Information));
    QCOMPARE(f.box->text(), QString());
    QCOMPARE(f.label->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.box);

    // The same code typed again is checked again.
    f.enter(QStringLiteral("99"));
    QCOMPARE(Prompt::shownTexts(), QStringList({kInvalid, kInvalid}));

    // A box the user emptied clears the name beside it without a question.
    f.enter(QStringLiteral("07"));
    QCOMPARE(f.label->text(), QStringLiteral("ALPHA"));
    const int asked = states.asked;
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Backspace);
    QCOMPARE(f.box->text(), QString());
    f.next->setFocus();
    QCOMPARE(f.label->text(), QString());
    QCOMPARE(states.asked, asked);
    QCOMPARE(Prompt::shown().size(), 2);

    // Without a help code nothing has a name.
    f.wrapper.HelpCode(0);
    f.enter(QStringLiteral("07"));
    QCOMPARE(Prompt::shown().size(), 3);
    QCOMPARE(f.box->text(), QString());
}

// What the window writes into the box counts as checked; what the user
// types or picks does not.
void TestTextBox::windowWritesCountAsChecked()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelCtl(f.label);
    QVERIFY(f.form.activate());

    // The window starts a new record: the code typed before is named again.
    f.enter(QStringLiteral("07"));
    QCOMPARE(f.label->text(), QStringLiteral("ALPHA"));
    f.box->clear();
    f.label->clear();
    f.enter(QStringLiteral("07"));
    QCOMPARE(f.label->text(), QStringLiteral("ALPHA"));

    // A code the window loads is not looked up when the box is passed.
    const int asked = states.asked;
    f.box->setText(QStringLiteral("12"));
    f.label->setText(QStringLiteral("BETA"));
    f.box->setFocus();
    f.next->setFocus();
    QCOMPARE(states.asked, asked);
    QCOMPARE(f.label->text(), QStringLiteral("BETA"));

    // A box left empty as it was keeps what stands beside it: a name box the
    // clerk may type into keeps the typed name.
    Fixture typed;
    typed.wrapper.HelpCode(kStates);
    typed.wrapper.LabelTextCtl(typed.nameBox);
    typed.nameBox->setReadOnly(false);
    typed.nameBox->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(typed.form.activate());
    typed.nameBox->setFocus();
    QTest::keyClicks(typed.nameBox, QStringLiteral("NEW DISTRICT"));
    typed.box->setFocus();
    QTest::keyClick(typed.box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), typed.next);
    QCOMPARE(typed.nameBox->text(), QStringLiteral("NEW DISTRICT"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestTextBox::codeWithNameBox()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelTextCtl(f.nameBox);
    QVERIFY(f.form.activate());
    f.enter(QStringLiteral("19"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("GAMMA"));

    f.enter(QStringLiteral("20"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(f.nameBox->text(), QString());
    QCOMPARE(f.box->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.box);

    // With a label and a name box, a refused code gives one message.
    f.wrapper.LabelCtl(f.label);
    f.enter(QStringLiteral("21"));
    QCOMPARE(Prompt::shownTexts(), QStringList({kInvalid, kInvalid}));
    f.enter(QStringLiteral("07"));
    QCOMPARE(f.label->text(), QStringLiteral("ALPHA"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("ALPHA"));

    // Without either, any code is taken.
    Fixture plain;
    plain.wrapper.HelpCode(kStates);
    QVERIFY(plain.form.activate());
    plain.enter(QStringLiteral("55"));
    QCOMPARE(plain.box->text(), QStringLiteral("55"));
    QCOMPARE(Prompt::shown().size(), 2);
}

void TestTextBox::codeTypedAgainIsNamedAgain_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("nameBox");
    const struct {
        const char *name;
        Qt::Key key;
    } keys[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}};
    for (const auto &k : keys) {
        QTest::addRow("label, left with %s", k.name) << int(k.key) << false;
        QTest::addRow("name box, left with %s", k.name) << int(k.key) << true;
    }
}

// The name beside a code is the name as stored when the code was last typed:
// another user may rename the code meanwhile. Only the focus passing through
// the box looks nothing up again.
void TestTextBox::codeTypedAgainIsNamedAgain()
{
    QFETCH(int, key);
    QFETCH(bool, nameBox);
    const auto leaveWith = Qt::Key(key);
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    if (nameBox)
        f.wrapper.LabelTextCtl(f.nameBox);
    else
        f.wrapper.LabelCtl(f.label);
    const auto shown = [&] { return nameBox ? f.nameBox->text() : f.label->text(); };
    QVERIFY(f.form.activate());
    QWidget *const after = leaveWith == Qt::Key_Up ? f.prev : f.next;

    f.enter(QStringLiteral("12"), leaveWith);
    QCOMPARE(shown(), QStringLiteral("BETA"));
    QCOMPARE(QApplication::focusWidget(), after);
    states.names["12"] = QStringLiteral("BETA RENAMED");

    // Passing through: nothing looked up, the name as it was.
    f.box->setFocus();
    QTest::keyClick(f.box, leaveWith);
    QCOMPARE(states.asked, 1);
    QCOMPARE(shown(), QStringLiteral("BETA"));

    // Typed again: the name as stored now.
    f.enter(QStringLiteral("12"), leaveWith);
    QCOMPARE(states.asked, 2);
    QCOMPARE(shown(), QStringLiteral("BETA RENAMED"));
    QCOMPARE(QApplication::focusWidget(), after);
    QVERIFY(Prompt::shown().isEmpty());

    // Gone meanwhile: refused once, however often the box is passed.
    states.names.remove("12");
    f.enter(QStringLiteral("12"), leaveWith);
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(f.box->text(), QString());
    QCOMPARE(shown(), QString());
    QCOMPARE(QApplication::focusWidget(), f.box);
    QTest::keyClick(f.box, leaveWith);
    f.box->setFocus();
    QTest::keyClick(f.box, leaveWith);
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(QApplication::focusWidget(), after);

    // An empty box typed into and emptied again keeps what stands beside it.
    if (nameBox)
        f.nameBox->setText(QStringLiteral("TYPED NAME"));
    else
        f.label->setText(QStringLiteral("TYPED NAME"));
    const int asked = states.asked;
    f.box->setFocus();
    QTest::keyClicks(f.box, QStringLiteral("1"));
    QTest::keyClick(f.box, Qt::Key_Backspace);
    QTest::keyClick(f.box, leaveWith);
    QCOMPARE(shown(), QStringLiteral("TYPED NAME"));
    QCOMPARE(states.asked, asked);
}

// A window that stores the name it shows has the code checked again when it
// saves; a window that keeps the row it shows for a key typed again keeps
// what stands beside it.
void TestTextBox::checkAgainAndKeepEntry()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelTextCtl(f.nameBox);
    QVERIFY(f.form.activate());

    f.enter(QStringLiteral("07"));
    states.names["07"] = QStringLiteral("ALPHA RENAMED");
    QVERIFY(f.wrapper.CheckAgain());
    QCOMPARE(f.nameBox->text(), QStringLiteral("ALPHA RENAMED"));
    QCOMPARE(states.asked, 2);
    // An empty box has no name to read again.
    f.box->clear();
    f.nameBox->clear();
    QVERIFY(f.wrapper.CheckAgain());
    QCOMPARE(states.asked, 2);

    // A code typed and not left yet is left to CheckEntry, which checks it once.
    f.box->setFocus();
    QTest::keyClicks(f.box, QStringLiteral("19"));
    QVERIFY(f.wrapper.CheckAgain());
    QCOMPARE(states.asked, 2);
    QVERIFY(f.wrapper.CheckEntry());
    QCOMPARE(f.nameBox->text(), QStringLiteral("GAMMA"));
    QCOMPARE(states.asked, 3);
    QTest::keyClick(f.box, Qt::Key_Tab);
    QCOMPARE(states.asked, 3);

    // Gone meanwhile: refused as leaving the box refuses it.
    states.names.remove("19");
    QVERIFY(!f.wrapper.CheckAgain());
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(f.box->text(), QString());
    QCOMPARE(f.nameBox->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.box);

    // Kept by the window: the code typed again looks nothing up, and what
    // stands beside it stays; typed once more, it is checked again.
    f.enter(QStringLiteral("12"));
    f.nameBox->setText(QStringLiteral("THE CLERK'S TEXT"));
    const int asked = states.asked;
    f.box->setFocus();
    f.box->selectAll();
    QTest::keyClicks(f.box, QStringLiteral("12"));
    f.wrapper.KeepEntry();
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(f.nameBox->text(), QStringLiteral("THE CLERK'S TEXT"));
    QCOMPARE(states.asked, asked);
    f.enter(QStringLiteral("12"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("BETA"));
    QCOMPARE(states.asked, asked + 1);
}

void TestTextBox::keyField()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.isPrimary(true);
    f.wrapper.LabelCtl(f.label);
    QString textAtLoad;
    f.form.onGetData = [&] { textAtLoad = f.box->text(); };
    QVERIFY(f.form.activate());

    f.enter(QStringLiteral("99"));
    QCOMPARE(f.form.getDataCalls, 1);
    QCOMPARE(textAtLoad, QStringLiteral("99"));
    // No name is looked up for a key field.
    QCOMPARE(states.asked, 0);
    QVERIFY(Prompt::shown().isEmpty());

    f.box->setFocus();
    f.next->setFocus();
    QCOMPARE(f.form.getDataCalls, 1);
    f.enter(QString());
    QCOMPARE(f.form.getDataCalls, 1);
    f.enter(QStringLiteral("12"));
    QCOMPARE(f.form.getDataCalls, 2);
}

void TestTextBox::emailAddress()
{
    Fixture f(clsTextBox::Email);
    QVERIFY(f.form.activate());
    f.enter(QStringLiteral("clerk@bank.co.in"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.next);

    f.enter(QStringLiteral("clerk.bank.co.in"));
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Missing the @"));
    QCOMPARE(shown[0].title, QStringLiteral("Error"));
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Information));
    QCOMPARE(f.box->text(), QStringLiteral("clerk.bank.co.in"));
    QCOMPARE(QApplication::focusWidget(), f.box);

    // Not checked again until changed.
    f.next->setFocus();
    QCOMPARE(Prompt::shown().size(), 1);

    // On a key field the window still loads.
    f.wrapper.isPrimary(true);
    f.enter(QStringLiteral("x@y"));
    QCOMPARE(Prompt::shownTexts().last(), QStringLiteral("Too short"));
    QCOMPARE(f.form.getDataCalls, 1);
}

void TestTextBox::databaseFailureIsNoInvalidCode()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelCtl(f.label);
    QVERIFY(f.form.activate());
    f.enter(QStringLiteral("fail"));
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, Global::AppTitle());
    QCOMPARE(shown[0].text, QStringLiteral("The database could not be read: disk I/O error. Nothing was changed."));
    // The entry stays, and is checked again when the box is next left.
    QCOMPARE(f.box->text(), QStringLiteral("fail"));
    QCOMPARE(QApplication::focusWidget(), f.box);
    f.next->setFocus();
    QCOMPARE(Prompt::shown().size(), 2);
}

void TestTextBox::lookupFromF2AndPicture()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelCtl(f.label);
    QVERIFY(f.form.activate());

    // F2 without a picture attached.
    Prompt::pushModalHandler(pick(QStringLiteral("19")));
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_F2);
    QCOMPARE(f.box->text(), QStringLiteral("19"));
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));
    QCOMPARE(QApplication::focusWidget(), f.box);

    // Closing the grid without a choice leaves the code and its name, with
    // Escape and with the window's close box alike.
    Prompt::pushModalHandler(pick(QString()));
    QTest::keyClick(f.box, Qt::Key_F2);
    QCOMPARE(f.box->text(), QStringLiteral("19"));
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));
    Prompt::pushModalHandler([](QDialog *d) {
        d->close();
        return d->result();
    });
    QTest::keyClick(f.box, Qt::Key_F2);
    QCOMPARE(f.box->text(), QStringLiteral("19"));
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));

    // A click on the picture, with the focus elsewhere, on a key field.
    f.wrapper.ImageCtl(f.picture);
    f.wrapper.isPrimary(true);
    f.next->setFocus();
    f.box->clear(); // the grid starts from the box's text
    Prompt::pushModalHandler(pick(QStringLiteral("07")));
    const int loadsBefore = f.form.getDataCalls;
    QString textAtLoad;
    bool boxHadFocus = false;
    f.form.onGetData = [&] {
        textAtLoad = f.box->text();
        boxHadFocus = f.box->hasFocus();
    };
    QTest::mouseClick(f.picture, Qt::LeftButton);
    QCOMPARE(f.box->text(), QStringLiteral("07"));
    QCOMPARE(f.label->text(), QStringLiteral("ALPHA"));
    QCOMPARE(f.form.getDataCalls, loadsBefore + 1);
    QCOMPARE(textAtLoad, QStringLiteral("07"));
    QVERIFY(boxHadFocus);
    QVERIFY(Prompt::shown().isEmpty());
    // The chosen key is the user's entry: leaving the box checks it again.
    f.next->setFocus();
    QCOMPARE(f.form.getDataCalls, loadsBefore + 2);
    f.box->setFocus();
    f.next->setFocus();
    QCOMPARE(f.form.getDataCalls, loadsBefore + 2);
}

// A name that cannot be read, of a code typed or picked, leaves what stands
// beside the box as it was (it may be the record's stored text): the failure
// is told once for each check, and the entry is checked again until read.
void TestTextBox::failedReadKeepsTheName()
{
    States states;
    Fixture f;
    f.wrapper.HelpCode(kStates);
    f.wrapper.LabelCtl(f.label);
    f.wrapper.LabelTextCtl(f.nameBox);
    f.wrapper.ImageCtl(f.picture);
    QVERIFY(f.form.activate());
    f.enter(QStringLiteral("19"));
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("GAMMA"));
    const QString failed = QStringLiteral("The database could not be read: disk I/O error. Nothing was changed.");

    // Typed: told once, the entry kept with the focus, both names kept.
    f.enter(QStringLiteral("fail"));
    QCOMPARE(Prompt::shownTexts(), QStringList{failed});
    QCOMPARE(f.box->text(), QStringLiteral("fail"));
    QCOMPARE(QApplication::focusWidget(), f.box);
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("GAMMA"));
    // Left again, it is read again, and told again.
    f.next->setFocus();
    QCOMPARE(Prompt::shownTexts(), QStringList({failed, failed}));
    QCOMPARE(f.nameBox->text(), QStringLiteral("GAMMA"));
    // A save's check reads it too, and refuses it while it cannot be read.
    QVERIFY(!f.wrapper.CheckEntry());
    QCOMPARE(Prompt::shown().size(), 3);
    QCOMPARE(f.label->text(), QStringLiteral("GAMMA"));
    // Emptied, the box has no name beside it any more.
    f.box->setFocus();
    f.box->selectAll();
    QTest::keyClick(f.box, Qt::Key_Backspace);
    f.next->setFocus();
    QCOMPARE(f.label->text(), QString());
    QCOMPARE(f.nameBox->text(), QString());
    QCOMPARE(Prompt::shown().size(), 3);

    // Picked in the grid: the box and the names stay as they were.
    f.enter(QStringLiteral("12"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("BETA"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (4, 'fail', 'X')"));
    Prompt::pushModalHandler(pick(QStringLiteral("fail")));
    QTest::mouseClick(f.picture, Qt::LeftButton);
    QCOMPARE(Prompt::shownTexts().mid(3), QStringList{failed});
    QCOMPARE(f.box->text(), QStringLiteral("12"));
    QCOMPARE(f.label->text(), QStringLiteral("BETA"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("BETA"));
    // Read again once the database answers: the code is named.
    HelpResolvers::set(kStates, [](const QVariant &code, const QString &) {
        HelpResolvers::Answer a;
        if (code.toString() == QLatin1String("fail"))
            a.name = QStringLiteral("READ AT LAST");
        return a;
    });
    f.enter(QStringLiteral("fail"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("READ AT LAST"));
    QCOMPARE(Prompt::shown().size(), 4);
}

void TestTextBox::handlersDoNotRecurse()
{
    States states;
    Fixture f;
    f.wrapper.isPrimary(true);
    // A window that answers the load with a message and a focus move.
    f.form.onGetData = [&] {
        Prompt::info(QStringLiteral("Record not found"));
        f.prev->setFocus();
        f.box->setFocus();
        f.next->setFocus();
    };
    QVERIFY(f.form.activate());
    f.enter(QStringLiteral("42"));
    QCOMPARE(f.form.getDataCalls, 1);
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Record not found")});

    // Two wrapped boxes refusing codes in turn: each one message, and the
    // focus stays with the box that refused.
    Prompt::takeShown();
    Fixture g;
    clsTextBox second;
    second.TextBoxCtl(g.next);
    for (clsTextBox *w : {&g.wrapper, &second}) {
        w->HelpCode(kStates);
        w->LabelCtl(g.label);
    }
    QVERIFY(g.form.activate());
    g.box->setFocus();
    QTest::keyClicks(g.box, QStringLiteral("77"));
    QTest::keyClick(g.box, Qt::Key_Return);
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(QApplication::focusWidget(), g.box);

    g.next->setFocus();
    QTest::keyClicks(g.next, QStringLiteral("88"));
    QTest::keyClick(g.next, Qt::Key_Up);
    QCOMPARE(Prompt::shownTexts(), QStringList({kInvalid, kInvalid}));
    QCOMPARE(QApplication::focusWidget(), g.next);
    QCOMPARE(g.next->text(), QString());
    QCOMPARE(g.box->text(), QString());
}

// A window closed while one of its wrapped boxes has the focus: the boxes'
// last events (the focus leaving them as they go) are not the wrappers'
// concern, and no code check runs for a box being destroyed. (The sanitizer
// build of the tests catches a wrapper that takes such a box for a live one.)
void TestTextBox::boxesDestroyedWithTheFocus()
{
    for (const bool multiLine : {false, true}) {
        clsTextBox wrapper;
        clsTextBox other;
        {
            auto form = std::make_unique<EntryForm>();
            QLineEdit *code = form->add(QStringLiteral("txtCode"));
            auto *memo = form->add<QPlainTextEdit>(QStringLiteral("txtRemarks"));
            wrapper.TextBoxCtl(code);
            wrapper.HelpCode(2); // states: a code with no name is refused on leaving
            other.TextBoxCtl(memo);
            QVERIFY(form->activate());
            QWidget *focused = multiLine ? static_cast<QWidget *>(memo) : code;
            focused->setFocus();
            QTest::keyClicks(focused, QStringLiteral("99"));
            QCOMPARE(QApplication::focusWidget(), focused);
        }
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
        // The wrappers outlive their boxes and can take new ones.
        QLineEdit box;
        wrapper.TextBoxCtl(&box);
        QVERIFY(box.font().bold());
    }
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
