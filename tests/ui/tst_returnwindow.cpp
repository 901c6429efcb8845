// The shared way of the return windows, on a small window of the test's own:
// the field table and its walker, the check table, the refusable leave, and
// the close question, driven through the main window as a clerk meets them.

#include "CheckTable.h"
#include "EscapeKey.h"
#include "FieldTable.h"
#include "Global.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "RefusableLeave.h"
#include "ReturnWindow.h"
#include "TestHome.h"
#include "WindowDriver.h"
#include "WindowRegistry.h"
#include "clsMaskEdBox.h"
#include "clsTextBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace WindowDriver;

namespace {

const char *const kEntry = "mnuProforma1_B";

// A record seen by property name, remembering the order of the writes.
struct FakeRecord {
    QVariantMap values;
    QStringList written;
    QVariant value(const QString &name) const { return values.value(name); }
    void setValue(const QString &name, const QVariant &v)
    {
        values.insert(name, v);
        written << name;
    }
};

// A small return window: a key, a code with its name, a name, a number, a
// date, a Yes/No pair and remarks on two pages, and two boxes whose leave is
// refused while they do not hold three characters.
class SmallForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty MEMBER dirty)

public:
    SmallForm()
    {
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName("tabs");
        auto *first = new QWidget;
        first->setObjectName("pageFirst");
        auto *second = new QWidget;
        second->setObjectName("pageSecond");
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");
        auto *a = new QFormLayout(first);
        for (const char *name : {"txtKey", "txtCode", "txtName", "txtCount", "dtpDate", "txtThree", "txtOther"}) {
            auto *box = new QLineEdit;
            box->setObjectName(name);
            a->addRow(name, box);
        }
        child<QLineEdit>("dtpDate")->setInputMask("99/99/9999;_");
        auto *label = new QLabel;
        label->setObjectName("lblCode");
        a->addRow(label);
        auto *yes = new QCheckBox("Yes");
        yes->setObjectName("chkYes");
        auto *no = new QCheckBox("No");
        no->setObjectName("chkNo");
        a->addRow(yes, no);
        auto *save = new QPushButton("&Save");
        save->setObjectName("cmdSave");
        a->addRow(save);
        auto *b = new QFormLayout(second);
        auto *memo = new QPlainTextEdit;
        memo->setObjectName("txtMemo");
        memo->setProperty("maxLength", 10);
        b->addRow(memo);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(tabs);

        connect(child<QLineEdit>("txtName"), &QLineEdit::textChanged, this, [this] { changes << "txtName"; });
        connect(child<QLineEdit>("txtCode"), &QLineEdit::textChanged, this, [this] { changes << "txtCode"; });
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
        ReturnWindow::makeExclusive(yes, no);
        EscapeKey::closes(this);

        fields.attach();
        for (const char *name : {"txtThree", "txtOther"}) {
            auto *box = child<QLineEdit>(name);
            new RefusableLeave(box, [box, name]() -> QWidget * {
                if (box->text().size() == 3)
                    return nullptr;
                ReturnWindow::tell(QStringLiteral("%1 must be 3").arg(QLatin1String(name)));
                box->clear();
                return box;
            });
        }
    }

    template<typename W>
    W *child(const char *name) const { return findChild<W *>(QLatin1String(name)); }

    Q_INVOKABLE void Pro_GetData() { ++loads; }

    bool dirty = false;
    int loads = 0;
    int saves = 0;
    QStringList changes;
    FieldTable fields{this,
                      {
                          {.control = "txtKey", .wrapper = FieldWrapper::TextBox, .textType = clsTextBox::Digits,
                           .isKey = true, .property = "KEY", .value = FieldValue::Number, .loadOrder = 1, .saveOrder = 5},
                          {.control = "txtCode", .wrapper = FieldWrapper::TextBox, .textType = clsTextBox::UpperCase,
                           .nameBox = "lblCode", .property = "CODE", .loadOrder = 3, .saveOrder = 1},
                          {.control = "txtName", .wrapper = FieldWrapper::TextBox, .textType = clsTextBox::UpperCase,
                           .property = "NAME", .loadOrder = 2, .saveOrder = 2,
                           .stored = [](const QVariant &v) { return QVariant(v.toString() + "!"); }},
                          {.control = "txtCount", .wrapper = FieldWrapper::TextBox, .textType = clsTextBox::Digits,
                           .property = "COUNT", .value = FieldValue::Number, .loadOrder = 4, .saveOrder = 3},
                          {.control = "dtpDate", .wrapper = FieldWrapper::DateBox, .property = "DATE",
                           .value = FieldValue::Date, .loadOrder = 5, .saveOrder = 4},
                          {.control = "chkYes", .property = "ANSWER", .value = FieldValue::YesNo, .loadOrder = 6,
                           .saveOrder = 6, .noControl = "chkNo"},
                          {.control = "txtMemo", .wrapper = FieldWrapper::TextBox, .property = "MEMO", .loadOrder = 7,
                           .saveOrder = 7},
                          {.control = "txtThree", .wrapper = FieldWrapper::TextBox},
                          {.control = "txtOther", .wrapper = FieldWrapper::TextBox},
                          {.property = "KIND", .saveOrder = 8, .fixed = [] { return QVariant("01"); }},
                      }};

protected:
    void closeEvent(QCloseEvent *event) override { ReturnWindow::confirmClose(event, dirty); }
};

} // namespace

class TestReturnWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadWalksTheLoadOrder();
    void saveWalksTheSaveOrder();
    void loadLeavesBoxesShowingTheirValue();
    void readableValues_data();
    void readableValues();
    void wrappersGetTheirSettings();
    void checksStopAtTheFirstFailure();
    void refusedLeaveKeepsTheFocus_data();
    void refusedLeaveKeepsTheFocus();
    void refusedClickPressesNothing();
    void leaveElsewhereIsNeverRefused();
    void twoWrongBoxesNeverBounce();
    void escapeAndCloseStillWork();
    void yesNoPairExcludes();
    void destroyedWindowRunsNoLeave();

private:
    SmallForm *open();

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<Host> m_host;
};

void TestReturnWindow::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    WindowRegistry::add(QLatin1String(kEntry), [] { return new SmallForm; });
    m_host = std::make_unique<Host>();
    QVERIFY(m_host->ready());
}

void TestReturnWindow::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    m_host.reset();
    WindowRegistry::clear();
    m_home.reset();
}

SmallForm *TestReturnWindow::open()
{
    auto *form = qobject_cast<SmallForm *>(m_host->openFromMenu(QLatin1String(kEntry)));
    if (form)
        ReturnWindow::placeTopLeft(form);
    return form;
}

void TestReturnWindow::loadWalksTheLoadOrder()
{
    SmallForm *f = open();
    QVERIFY(f);
    FakeRecord r;
    r.values = {{"KEY", 12}, {"CODE", "AB"}, {"NAME", "X'Y"}, {"COUNT", QVariant()}, {"DATE", QDate(2011, 3, 15)},
                {"ANSWER", "N"}, {"MEMO", "two\nlines"}};
    f->fields.load(RecordAccess::of(r));
    QCOMPARE(f->changes, QStringList({"txtName", "txtCode"}));
    QCOMPARE(f->child<QLineEdit>("txtKey")->text(), "12");
    QCOMPARE(f->child<QLineEdit>("txtName")->text(), "X'Y");
    QCOMPARE(f->child<QLineEdit>("txtCount")->text(), "0");
    QCOMPARE(f->child<QLineEdit>("dtpDate")->displayText(), "15/03/2011");
    QVERIFY(!f->child<QCheckBox>("chkYes")->isChecked());
    QVERIFY(f->child<QCheckBox>("chkNo")->isChecked());
    QCOMPARE(f->child<QPlainTextEdit>("txtMemo")->toPlainText(), "two\nlines");

    // An empty date shows the empty form; a part of the order loads alone.
    r.values["DATE"] = QDate();
    r.values["ANSWER"] = QString();
    r.values["NAME"] = "OTHER";
    f->fields.load(RecordAccess::of(r), 5, 6);
    QCOMPARE(clsMaskEdBox::Text(f->child<QLineEdit>("dtpDate")), clsMaskEdBox::kEmptyDate);
    QVERIFY(!f->child<QCheckBox>("chkNo")->isChecked());
    QCOMPARE(f->child<QLineEdit>("txtName")->text(), "X'Y");
    // Nothing the load wrote marks the window changed.
    QVERIFY(!f->dirty);
}

void TestReturnWindow::saveWalksTheSaveOrder()
{
    SmallForm *f = open();
    QVERIFY(f);
    type(f->child<QLineEdit>("txtName"), "abc");
    f->child<QLineEdit>("txtCode")->setText("Z9");
    f->child<QLineEdit>("txtCount")->setText("42");
    f->child<QLineEdit>("txtKey")->setText("7");
    f->child<QCheckBox>("chkYes")->setChecked(true);
    f->child<QPlainTextEdit>("txtMemo")->setPlainText("0123456789ABC");
    FakeRecord r;
    f->fields.save(RecordAccess::of(r));
    QCOMPARE(r.written, QStringList({"CODE", "NAME", "COUNT", "DATE", "KEY", "ANSWER", "MEMO", "KIND"}));
    QCOMPARE(r.values["NAME"].toString(), "ABC!");
    QCOMPARE(r.values["COUNT"].toInt(), 42);
    QCOMPARE(r.values["KEY"].toInt(), 7);
    QVERIFY(!r.values["DATE"].toDate().isValid());
    QCOMPARE(r.values["ANSWER"].toString(), "Y");
    QCOMPARE(r.values["MEMO"].toString(), "0123456789"); // the multi-line box's maximum length
    QCOMPARE(r.values["KIND"].toString(), "01");
    QVERIFY(f->dirty);
}

// A box that already shows the value a load gives it is not written again:
// a second load of the same record changes nothing and signals nothing. A
// date box the clerk typed into, and the box with the focus, are written all
// the same.
void TestReturnWindow::loadLeavesBoxesShowingTheirValue()
{
    SmallForm *f = open();
    QVERIFY(f);
    FakeRecord r;
    r.values = {{"KEY", 12}, {"CODE", "AB"}, {"NAME", "XY"}, {"COUNT", 3}, {"DATE", QDate()}, {"ANSWER", "Y"},
                {"MEMO", QString()}};
    f->fields.load(RecordAccess::of(r));
    auto *date = f->child<QLineEdit>("dtpDate");
    QSignalSpy dateChanges(date, &QLineEdit::textChanged);
    QSignalSpy memoChanges(f->child<QPlainTextEdit>("txtMemo"), &QPlainTextEdit::textChanged);
    f->changes.clear();
    f->fields.load(RecordAccess::of(r));
    QCOMPARE(f->changes, QStringList());
    QCOMPARE(dateChanges.count(), 0);
    QCOMPARE(memoChanges.count(), 0);

    // Typed into and emptied again: the load writes the box, which then
    // counts as untyped.
    type(date, "1");
    QTest::keyClick(date, Qt::Key_Backspace);
    QCOMPARE(clsMaskEdBox::Text(date), clsMaskEdBox::kEmptyDate);
    QVERIFY(f->fields.typedInto("dtpDate"));
    dateChanges.clear();
    f->fields.load(RecordAccess::of(r));
    QCOMPARE(dateChanges.count(), 1);
    QVERIFY(!f->fields.typedInto("dtpDate"));

    auto *name = f->child<QLineEdit>("txtName");
    name->setFocus();
    QVERIFY(QTest::qWaitFor([name] { return name->hasFocus(); }));
    name->setCursorPosition(0);
    f->fields.load(RecordAccess::of(r));
    QCOMPARE(name->cursorPosition(), 2);
}

void TestReturnWindow::readableValues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::newRow("number") << "txtCount" << "120" << true;
    QTest::newRow("empty number") << "txtCount" << "" << false;
    QTest::newRow("empty date") << "dtpDate" << "" << true;
    QTest::newRow("whole date") << "dtpDate" << "29/02/2012" << true;
    QTest::newRow("half a date") << "dtpDate" << "01/02/20" << false;
    QTest::newRow("no calendar date") << "dtpDate" << "29/02/2011" << false;
    QTest::newRow("any text") << "txtName" << "" << true;
}

void TestReturnWindow::readableValues()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, readable);
    SmallForm *f = open();
    QVERIFY(f);
    const QByteArray name = control.toLatin1();
    f->child<QLineEdit>(name.constData())->setText(text);
    QCOMPARE(f->fields.readable(*f->fields.field(name.constData())), readable);
}

void TestReturnWindow::wrappersGetTheirSettings()
{
    SmallForm *f = open();
    QVERIFY(f);
    auto *count = f->child<QLineEdit>("txtCount");
    type(count, "1a2");
    QCOMPARE(count->text(), "12");
    QVERIFY(count->font().bold());
    QVERIFY(f->child<QLabel>("lblCode")->font().bold());
    QVERIFY(f->fields.textBox("txtCode"));
    QVERIFY(f->fields.dateBox("dtpDate"));
    QVERIFY(!f->fields.textBox("chkYes"));
    // The key field loads the window when it is left with a new value.
    enter(f->child<QLineEdit>("txtKey"), "5");
    QCOMPARE(f->loads, 1);
    // A date later than today is refused by the date box's wrapper.
    enter(f->child<QLineEdit>("dtpDate"), Global::FormatDate(QDate::currentDate().addDays(2)));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Date is later than today"});
}

void TestReturnWindow::checksStopAtTheFirstFailure()
{
    SmallForm *f = open();
    QVERIFY(f);
    int thirdRan = 0;
    const std::vector<CheckSpec> checks = {
        {.runs = [] { return false; }, .fails = [] { return true; }, .message = "skipped"},
        {.fails = [f] { return f->fields.blank("txtName"); }, .message = "Name is mandatory", .focus = "txtName",
         .page = "pageFirst"},
        {.fails = [f] { return f->fields.blank("txtMemo"); }, .message = "Remarks are mandatory", .focus = "txtMemo",
         .page = "pageSecond"},
        {.fails = [&thirdRan] { ++thirdRan; return false; }, .message = "never"},
    };
    f->child<QLineEdit>("txtName")->setText("   ");
    QVERIFY(!CheckTable::run(f, checks));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Name is mandatory"});
    QCOMPARE(Prompt::shown().first().title, Global::AppTitle());
    QCOMPARE(QApplication::focusWidget(), f->child<QLineEdit>("txtName"));
    QCOMPARE(thirdRan, 0);

    Prompt::takeShown();
    f->child<QLineEdit>("txtName")->setText("N");
    QVERIFY(!CheckTable::run(f, checks));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Remarks are mandatory"});
    QCOMPARE(f->child<QTabWidget>("tabs")->currentWidget()->objectName(), "pageSecond");
    QCOMPARE(QApplication::focusWidget(), f->child<QPlainTextEdit>("txtMemo"));

    Prompt::takeShown();
    f->child<QPlainTextEdit>("txtMemo")->setPlainText("R");
    QVERIFY(CheckTable::run(f, checks));
    QCOMPARE(thirdRan, 1);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestReturnWindow::refusedLeaveKeepsTheFocus_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Tab") << 0;
    QTest::newRow("Shift+Tab") << 1;
    QTest::newRow("Enter") << 2;
    QTest::newRow("click") << 3;
}

void TestReturnWindow::refusedLeaveKeepsTheFocus()
{
    QFETCH(int, how);
    SmallForm *f = open();
    QVERIFY(f);
    auto *three = f->child<QLineEdit>("txtThree");
    type(three, "12");
    switch (how) {
    case 0: leave(three); break;
    case 1: leave(three, true); break;
    case 2: QTest::keyClick(three, Qt::Key_Return); break;
    default: clickInto(f->child<QLineEdit>("txtName")); break;
    }
    QCOMPARE(Prompt::shownTexts(), QStringList{"txtThree must be 3"});
    QCOMPARE(QApplication::focusWidget(), three);
    QVERIFY(three->text().isEmpty());

    // A right value lets the focus go.
    Prompt::takeShown();
    type(three, "123");
    leave(three);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f->child<QLineEdit>("txtOther"));
}

void TestReturnWindow::refusedClickPressesNothing()
{
    SmallForm *f = open();
    QVERIFY(f);
    auto *three = f->child<QLineEdit>("txtThree");
    type(three, "1");
    QTest::mouseClick(f->child<QPushButton>("cmdSave"), Qt::LeftButton);
    QCOMPARE(Prompt::shownTexts(), QStringList{"txtThree must be 3"});
    QCOMPARE(f->saves, 0);
    QCOMPARE(QApplication::focusWidget(), three);
    // The next click is the user's own again.
    type(three, "123");
    QTest::mouseClick(f->child<QPushButton>("cmdSave"), Qt::LeftButton);
    QCOMPARE(f->saves, 1);
}

void TestReturnWindow::leaveElsewhereIsNeverRefused()
{
    SmallForm *f = open();
    QVERIFY(f);
    auto *three = f->child<QLineEdit>("txtThree");
    type(three, "1");
    // The toolbar takes no focus; its commands run on the window as it is.
    m_host->toolbar("Refresh");
    // Another window of the work area.
    auto *other = new QLineEdit;
    QMdiSubWindow *sub = m_host->main()->mdiArea()->addSubWindow(other);
    sub->show();
    m_host->main()->mdiArea()->setActiveSubWindow(sub);
    other->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), other);
    // Back in the window, the program moving the focus (a load, a check) is no leave.
    m_host->main()->mdiArea()->setActiveSubWindow(m_host->frameOf(f));
    three->setFocus();
    f->child<QLineEdit>("txtName")->setFocus();
    // Another top-level window taking over.
    three->setFocus(Qt::MouseFocusReason);
    QWidget popup;
    popup.show();
    QApplication::setActiveWindow(&popup);
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(three->text(), "1");
}

void TestReturnWindow::twoWrongBoxesNeverBounce()
{
    SmallForm *f = open();
    QVERIFY(f);
    auto *three = f->child<QLineEdit>("txtThree");
    auto *other = f->child<QLineEdit>("txtOther");
    other->setText("9");
    type(three, "1");
    clickInto(other);
    QCOMPARE(Prompt::shownTexts(), QStringList{"txtThree must be 3"});
    QCOMPARE(QApplication::focusWidget(), three);
    QCOMPARE(other->text(), "9");
    QTest::qWait(20);
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(QApplication::focusWidget(), three);
}

void TestReturnWindow::escapeAndCloseStillWork()
{
    {
        SmallForm *f = open();
        QVERIFY(f);
        QPointer<QMdiSubWindow> sub = m_host->frameOf(f);
        type(f->child<QLineEdit>("txtThree"), "1"); // the window is changed now
        answer(Prompt::No);
        press(Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts(), QStringList{"Do you really want to close this form?"});
        QVERIFY(sub);
        answer(Prompt::Yes);
        press(Qt::Key_Escape);
        QTRY_VERIFY(sub.isNull());
        QCOMPARE(Prompt::shownTexts().size(), 2);
    }
    Prompt::takeShown();
    SmallForm *f = open();
    QVERIFY(f);
    QPointer<QMdiSubWindow> sub = m_host->frameOf(f);
    f->child<QLineEdit>("txtOther")->setFocus(Qt::MouseFocusReason);
    f->child<QLineEdit>("txtOther")->setText("1");
    // Not changed by typing: the close box closes it without a question.
    QVERIFY(sub->close());
    QTRY_VERIFY(sub.isNull());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestReturnWindow::yesNoPairExcludes()
{
    SmallForm *f = open();
    QVERIFY(f);
    auto *yes = f->child<QCheckBox>("chkYes");
    auto *no = f->child<QCheckBox>("chkNo");
    const auto click = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    click(yes);
    QVERIFY(yes->isChecked() && !no->isChecked());
    click(no);
    QVERIFY(!yes->isChecked() && no->isChecked());
    click(no);
    QVERIFY(!yes->isChecked() && !no->isChecked());
    yes->setChecked(true);
    no->setChecked(true);
    QVERIFY(!yes->isChecked());
}

// A window destroyed while one of its boxes has the focus runs none of the
// box's leave handlers: they would reach a window half gone.
void TestReturnWindow::destroyedWindowRunsNoLeave()
{
    // The window sits in a frame that stays, as in the workspace.
    QWidget frame;
    auto *window = new QWidget(&frame);
    auto *box = new QLineEdit(window);
    auto *other = new QLineEdit(window);
    int left = 0;
    new ReturnWindow::FocusHandlers(box, {}, [&left] { ++left; });
    frame.show();
    QApplication::setActiveWindow(&frame);
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    box->setFocus();
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(left, 1);
    box->setFocus();
    delete window;
    QCOMPARE(left, 1);
}

QTEST_MAIN(TestReturnWindow)
#include "tst_returnwindow.moc"
