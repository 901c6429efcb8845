// Escape in a window closes what is open over it first: a list, a menu, a
// dialog, a calendar of ours. Only with nothing open is Escape the window's.
// The keys come as the keyboard sends them, to whatever holds it.

#include "EscapeKey.h"
#include "Prompt.h"
#include "ReturnWindow.h"
#include "TestHome.h"
#include "WindowDriver.h"
#include "frmCalendar.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace WindowDriver;

namespace {

const QString kQuestion = QStringLiteral("Do you really want to close this form?");

// A child window that closes on Escape through its close question, once
// something was typed: a code, a name that completes from a list, a kind
// chosen in a list.
class Form : public QWidget
{
public:
    Form()
    {
        auto *layout = new QFormLayout(this);
        code = new QLineEdit;
        code->setObjectName("txtCode");
        name = new QLineEdit;
        name->setObjectName("txtName");
        auto *names = new QCompleter(QStringList{"ABACUS", "ABBEY", "BANK"}, name);
        names->setCaseSensitivity(Qt::CaseInsensitive);
        name->setCompleter(names);
        kind = new QComboBox;
        kind->setObjectName("cboKind");
        kind->addItems({"Y", "N"});
        layout->addRow("Code", code);
        layout->addRow("Name", name);
        layout->addRow("Kind", kind);
        for (QLineEdit *box : {code, name})
            connect(box, &QLineEdit::textEdited, this, [this] { dirty = true; });
        EscapeKey::closes(this);
    }

    QLineEdit *code;
    QLineEdit *name;
    QComboBox *kind;
    bool dirty = false;

protected:
    void closeEvent(QCloseEvent *event) override { ReturnWindow::confirmClose(event, dirty); }
};

} // namespace

class TestEscapeKey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void popupClosesFirst_data();
    void popupClosesFirst();
    void dialogOfTheWindowFirst();
    void calendarOfOursFirst();
    void onlyAPlainEscapeIsTheWindows();
    void eachWindowItsOwnEscape();
    void heldEscapeCountsOnce_data();
    void heldEscapeCountsOnce();
    void everyStrokeCounts_data();
    void everyStrokeCounts();

private:
    // Opens a form in the workspace with `typed` typed into its code box.
    Form *openForm(const QString &typed);
    // The form is still open with its typing, the focus in the control that
    // had it (`focus`), and nothing was asked.
    void untouched(const QPointer<Form> &form, const QString &typed, const QWidget *focus);
    // Escape now is the form's own: with its typing, the question (No keeps
    // the form, Yes closes it); without, it closes at once.
    void escapeIsTheWindows(QPointer<Form> form);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QMainWindow> m_main;
    QMdiArea *m_area = nullptr;
};

void TestEscapeKey::init()
{
    m_home = std::make_unique<TestHome>();
    m_main = std::make_unique<QMainWindow>();
    m_area = new QMdiArea;
    m_main->setCentralWidget(m_area);
    m_main->resize(1000, 700);
    m_main->show();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestEscapeKey::cleanup()
{
    delete frmCalendar::current();
    m_main.reset();
    QCOMPARE(Prompt::pendingAnswers(), 0);
    m_home.reset();
}

Form *TestEscapeKey::openForm(const QString &typed)
{
    auto *form = new Form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *frame = m_area->addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    m_area->setActiveSubWindow(frame);
    form->code->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->code, typed);
    return form;
}

void TestEscapeKey::untouched(const QPointer<Form> &form, const QString &typed, const QWidget *focus)
{
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->code->text(), typed);
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TestEscapeKey::escapeIsTheWindows(QPointer<Form> form)
{
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    const bool asks = form->dirty;
    if (asks) {
        answer(Prompt::No);
        pressKeyboard(Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts(), QStringList{kQuestion});
        Prompt::takeShown();
        QVERIFY(form && form->isVisible());
        answer(Prompt::Yes);
    }
    pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!frame);
    QCOMPARE(Prompt::shownTexts(), asks ? QStringList{kQuestion} : QStringList());
}

void TestEscapeKey::popupClosesFirst_data()
{
    QTest::addColumn<QString>("popup");
    QTest::newRow("list of a combo box, F4") << "cboKind F4";
    QTest::newRow("list of a combo box, Alt+Down") << "cboKind Alt+Down";
    QTest::newRow("completion list of a box") << "txtName";
    QTest::newRow("menu of a box") << "txtCode menu";
}

void TestEscapeKey::popupClosesFirst()
{
    QFETCH(QString, popup);
    QPointer<Form> form = openForm("12");
    QVERIFY(form->dirty);
    const QString kindBefore = form->kind->currentText();
    QWidget *owner = form->code;
    if (popup.startsWith("cboKind")) {
        owner = form->kind;
        form->kind->setFocus(Qt::TabFocusReason);
        if (popup.endsWith("F4"))
            pressKeyboard(Qt::Key_F4);
        else
            pressKeyboard(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(form->kind->view()->isVisible());
    } else if (popup == "txtName") {
        owner = form->name;
        form->name->setFocus(Qt::TabFocusReason);
        pressKeyboard(Qt::Key_A);
        pressKeyboard(Qt::Key_B);
        QTRY_VERIFY(form->name->completer()->popup()->isVisible());
    } else {
        // As the menu key asks for it.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, form->code->rect().center(),
                                  form->code->mapToGlobal(form->code->rect().center()));
        QApplication::sendEvent(form->code, &menuKey);
    }
    QTRY_VERIFY(QApplication::activePopupWidget());

    pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    keyboardBackTo(m_main.get());
    untouched(form, "12", owner);
    QCOMPARE(form->kind->currentText(), kindBefore);
    if (popup == "txtName")
        QCOMPARE(form->name->text(), QStringLiteral("ab"));
    escapeIsTheWindows(form);
}

void TestEscapeKey::dialogOfTheWindowFirst()
{
    QPointer<Form> form = openForm("7");
    auto *dialog = new QDialog(form);
    auto *box = new QLineEdit(dialog);
    bool reachedDialog = false;
    // While the dialog is up: Escape that reaches a control of the window
    // behind is not the window's; Escape in the dialog closes the dialog.
    QTimer::singleShot(0, dialog, [&] {
        // The desktop gives the dialog the keyboard.
        dialog->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        box->setFocus();
        QTest::keyClick(form->code, Qt::Key_Escape);
        reachedDialog = dialog->isVisible() && form;
        pressKeyboard(Qt::Key_Escape);
    });
    QTimer::singleShot(5000, dialog, &QDialog::accept); // never blocks the test
    QCOMPARE(dialog->exec(), int(QDialog::Rejected));
    delete dialog;
    QVERIFY(reachedDialog);
    keyboardBackTo(m_main.get());
    untouched(form, "7", form->code);
    escapeIsTheWindows(form);
}

void TestEscapeKey::calendarOfOursFirst()
{
    QPointer<Form> form = openForm("7");
    frmCalendar::LookUp(form, 0, 0);
    QPointer<frmCalendar> calendar = frmCalendar::current();
    QVERIFY(calendar);
    QVERIFY(!form->isEnabled());
    QTRY_VERIFY(calendar->isAncestorOf(QApplication::focusWidget()));

    pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!calendar);
    QVERIFY(form->isEnabled());
    untouched(form, "7", form->code);
    escapeIsTheWindows(form);
}

void TestEscapeKey::onlyAPlainEscapeIsTheWindows()
{
    QPointer<Form> form = openForm(QString());
    pressKeyboard(Qt::Key_Escape, Qt::ShiftModifier);
    pressKeyboard(Qt::Key_Escape, Qt::ControlModifier);
    // A held key repeats: the repeats after the Escape of a list close nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), true);
    QApplication::sendEvent(form->code, &repeat);
    untouched(form, QString(), form->code);
    // A window that waits for another one it opened has no Escape.
    form->setEnabled(false);
    QTest::keyClick(form->code, Qt::Key_Escape);
    QVERIFY(form);
    form->setEnabled(true);
    form->code->setFocus();
    escapeIsTheWindows(form);
}

void TestEscapeKey::eachWindowItsOwnEscape()
{
    // Two windows: Escape closes the one it is typed in, and an action of
    // its own runs instead of closing where the window gives one.
    QPointer<Form> first = openForm(QString());
    QPointer<Form> second = openForm(QString());
    int escapes = 0;
    EscapeKey::runs(second, [&escapes] { ++escapes; });
    pressKeyboard(Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QVERIFY(first && second);
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    first->code->setFocus();
    pressKeyboard(Qt::Key_Escape);
    QTRY_VERIFY(!first);
    QVERIFY(second);
    QCOMPARE(escapes, 1);
}

void TestEscapeKey::heldEscapeCountsOnce_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<Repeats>("repeats");
    const std::pair<const char *, Repeats> ways[] = {{"marked repeats", Repeats::Marked},
                                                     {"unmarked release and press", Repeats::ReleaseAndPress},
                                                     {"presses alone", Repeats::PressesOnly}};
    for (const char *open : {"list", "menu", "dialog", "calendar", "question"})
        for (const auto &[way, repeats] : ways)
            QTest::addRow("%s, %s", open, way) << QString::fromLatin1(open) << repeats;
}

// Escape held down, its repeats come as the desktop sends them (on a busy
// machine under X, unmarked): the Escape closes what it was pressed for, a
// list, a menu, a dialog, the calendar, or asks the window's question once,
// and nothing behind it. A new stroke is the window's again.
void TestEscapeKey::heldEscapeCountsOnce()
{
    QFETCH(QString, open);
    QFETCH(Repeats, repeats);
    QPointer<Form> form = openForm("12");
    QWidget *focus = form->code;
    if (open == "list") {
        focus = form->kind;
        form->kind->setFocus(Qt::TabFocusReason);
        pressKeyboard(Qt::Key_F4);
        QVERIFY(form->kind->view()->isVisible());
    } else if (open == "menu") {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, form->code->rect().center(),
                                  form->code->mapToGlobal(form->code->rect().center()));
        QApplication::sendEvent(form->code, &menuKey);
        QTRY_VERIFY(QApplication::activePopupWidget());
    }

    if (open == "dialog") {
        auto *dialog = new QDialog(form);
        new QLineEdit(dialog);
        QTimer::singleShot(0, dialog, [&] {
            dialog->activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
            holdKey(Qt::Key_Escape, repeats, m_main.get());
        });
        QTimer::singleShot(5000, dialog, &QDialog::accept); // never blocks the test
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        delete dialog;
    } else if (open == "calendar") {
        frmCalendar::LookUp(form, 0, 0);
        QPointer<frmCalendar> calendar = frmCalendar::current();
        QTRY_VERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        holdKey(Qt::Key_Escape, repeats, m_main.get());
        QVERIFY(!calendar);
        QVERIFY(form && form->isEnabled());
    } else if (open == "question") {
        answer(Prompt::No);
        holdKey(Qt::Key_Escape, repeats, m_main.get());
        QCOMPARE(Prompt::takeShown().size(), 1);
    } else {
        holdKey(Qt::Key_Escape, repeats, m_main.get());
    }
    keyboardBackTo(m_main.get());
    untouched(form, "12", focus);
    escapeIsTheWindows(form);
}

void TestEscapeKey::everyStrokeCounts_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("released") << "release";
    QTest::newRow("another key pressed") << "key";
    QTest::newRow("its release gone to another program") << "elsewhere";
}

// Escape pressed, its release not seen or seen apart from the next press:
// each press that is not the key held down is a stroke of its own. The
// first closes a list, the second is the window's.
void TestEscapeKey::everyStrokeCounts()
{
    QFETCH(QString, meanwhile);
    QPointer<Form> form = openForm(QString());
    form->kind->setFocus(Qt::TabFocusReason);
    pressKeyboard(Qt::Key_F4);
    QVERIFY(form->kind->view()->isVisible());
    const quint64 at = quint64(1) << 40;
    keyboardEvent(QEvent::KeyPress, Qt::Key_Escape, at, false, m_main.get());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    keyboardBackTo(m_main.get());
    untouched(form, QString(), form->kind);
    if (meanwhile == "release") {
        keyboardEvent(QEvent::KeyRelease, Qt::Key_Escape, at + 90, false, m_main.get());
    } else if (meanwhile == "key") {
        // Shift alone does not end the key held down; a key that types does.
        keyboardEvent(QEvent::KeyPress, Qt::Key_Shift, at + 60, false, m_main.get());
        keyboardEvent(QEvent::KeyPress, Qt::Key_Escape, at + 90, false, m_main.get());
        untouched(form, QString(), form->kind);
        keyboardEvent(QEvent::KeyPress, Qt::Key_A, at + 120, false, m_main.get());
    }
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    // Pressed again after a while: no desktop waits as long to repeat a key.
    keyboardEvent(QEvent::KeyPress, Qt::Key_Escape, at + (meanwhile == "elsewhere" ? 3000 : 400), false, m_main.get());
    QTRY_VERIFY(!frame);
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

QTEST_MAIN(TestEscapeKey)
#include "tst_escapekey.moc"
