/*
 * Qt Test cases that drive list, option-button, combo and completing-combo widgets on an EntryForm
 * through their wrapper classes, checking where keyboard focus lands and what the widget then
 * holds. Each test builds a TestHome and an EntryForm and adds named widgets in their tab order.
 * It then attaches one wrapper to the widget under test and calls form.activate() before any key
 * is sent, because QApplication::focusWidget only reports focus inside an active window.
 */
#include "EntryForm.h"
#include "TestHome.h"
#include "clsCombo.h"
#include "clsCombox.h"
#include "clsListBox.h"
#include "clsOption.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

// QTest runs each private slot as one test function, and runs comboFilter once for each row that
// comboFilter_data adds.
class TestListWrappers : public QObject
{
    Q_OBJECT

private slots:
    void listBoxNavigation();
    void optionNavigation();
    void comboFilter_data();
    void comboFilter();
    void comboSelectsAndNavigates();
    void comboxCompletion();
};

// Return and Down move focus to the next control and Up to the previous one. The arrows also reach
// the list itself and change its current row.
void TestListWrappers::listBoxNavigation()
{
    TestHome home;
    EntryForm form;
    auto *prev = form.add(QStringLiteral("txtPrev"));
    auto *list = form.add<QListWidget>(QStringLiteral("lstNature"));
    auto *next = form.add(QStringLiteral("txtNext"));
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // Starting at row 0, Down takes the list to row 1 and the later Up brings it back to 0.
    list->setCurrentRow(0);
    clsListBox wrapper;
    wrapper.ListBoxcmbCtl(list);
    QVERIFY(form.activate());

    // Each step puts focus back on the list first, because the key before it moved focus away.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), next);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), next);
    // The list handles the arrow as well.
    QCOMPARE(list->currentRow(), 1);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), prev);
    QCOMPARE(list->currentRow(), 0);
}

// Two option buttons, each with its own clsOption, between two text boxes: the arrow keys and
// Return only move focus and never change which button is checked.
void TestListWrappers::optionNavigation()
{
    TestHome home;
    EntryForm form;
    auto *prev = form.add(QStringLiteral("txtPrev"));
    auto *first = form.add<QRadioButton>(QStringLiteral("optKind_0"));
    auto *second = form.add<QRadioButton>(QStringLiteral("optKind_1"));
    auto *next = form.add(QStringLiteral("txtNext"));
    // Each option button needs a wrapper of its own; one wrapper is attached to one control.
    clsOption w1, w2;
    w1.OptCtl(first);
    w2.OptCtl(second);
    QVERIFY(form.activate());

    // One control per key press, as the Tab key goes: an option group is one
    // stop, and the option button's own arrow keys neither move nor choose.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), next);
    // Neither button becomes checked, so the wrapper consumed the Down that would otherwise move
    // and check within the group.
    QVERIFY(!first->isChecked() && !second->isChecked());

    // The second button is checked beforehand so that Up and Return can be shown to keep the
    // choice.
    second->setChecked(true);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), prev);
    QVERIFY(second->isChecked());
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), next);
    QVERIFY(second->isChecked());
}

// The kind column is passed to clsCombo::cmbType, and typed is sent key by key. For kind 2,
// "1.2.3x" becomes "1.23": the second point and the letter are refused. For kind 6, "1-2-.3.a"
// becomes "1-2.3": the second minus, the second point and the letter are refused.
void TestListWrappers::comboFilter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("any") << 0 << "ab1.-" << "ab1.-";
    QTest::newRow("digits") << 1 << "a1b2.3" << "123";
    QTest::newRow("decimal") << 2 << "1.2.3x" << "1.23";
    QTest::newRow("upper case") << 3 << "abc1" << "ABC1";
    QTest::newRow("signed decimal") << 6 << "1-2-.3.a" << "1-2.3";
}

void TestListWrappers::comboFilter()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TestHome home;
    EntryForm form;
    // The combo box is made editable so that the typed keys reach its line edit and currentText
    // shows the filtered text.
    auto *combo = form.add<QComboBox>(QStringLiteral("cmbType"));
    combo->setEditable(true);
    form.add(QStringLiteral("txtNext"));
    clsCombo wrapper;
    // The filter kind is set on the wrapper before the combo box is attached.
    wrapper.cmbType(kind);
    wrapper.TextBoxcmbCtl(combo);
    QVERIFY(form.activate());
    combo->setFocus();
    QTest::keyClicks(combo, typed);
    QCOMPARE(combo->currentText(), expected);
    // Unlike the text-box wrapper, typing does not mark the window changed.
    QVERIFY(!form.dirty);
}

// An editable combo box through clsCombo: gaining focus selects its text, Down moves forward and
// Up moves back.
void TestListWrappers::comboSelectsAndNavigates()
{
    TestHome home;
    EntryForm form;
    auto *prev = form.add(QStringLiteral("txtPrev"));
    auto *combo = form.add<QComboBox>(QStringLiteral("cmbType"));
    auto *next = form.add(QStringLiteral("txtNext"));
    combo->setEditable(true);
    combo->addItems({QStringLiteral("NIL"), QStringLiteral("OPENED")});
    clsCombo wrapper;
    wrapper.TextBoxcmbCtl(combo);
    QVERIFY(form.activate());

    combo->setFocus();
    // On focus the wrapper selects the whole current text "NIL", so a typed key would replace it.
    QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("NIL"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(combo->currentIndex(), 1); // the combo box's own handling too
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), prev);
}

// Type-ahead completion through clsCombox: each printable key below 128 extends the typed prefix
// to the first item that starts with it, ignoring case, and selects the completed tail.
void TestListWrappers::comboxCompletion()
{
    TestHome home;
    EntryForm form;
    auto *combo = form.add<QComboBox>(QStringLiteral("cmbName"));
    auto *next = form.add(QStringLiteral("txtNext"));
    combo->setEditable(true);
    // With NoInsert, Return does not add the edited text to the list as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({QStringLiteral("Bombay"), QStringLiteral("apricot"), QStringLiteral("Apple"),
                     QStringLiteral("Bangalore")});
    // The test starts with no current item and an empty edit line, so the first key completes from
    // nothing.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    clsCombox wrapper;
    wrapper.ComboBoxCtl(combo);
    QVERIFY(form.activate());
    combo->setFocus();
    QLineEdit *edit = combo->lineEdit();

    // The first item in list order, ignoring case.
    QTest::keyClick(combo, Qt::Key_A);
    // "a" matches both "apricot" and "Apple", and "apricot" comes first at index 1. Only "a" stays
    // unselected.
    QCOMPARE(edit->text(), QStringLiteral("apricot"));
    QCOMPARE(edit->selectedText(), QStringLiteral("pricot"));
    QCOMPARE(combo->currentIndex(), 1);

    // "p" replaces the selection, and "ap" still completes to "apricot". "P" then makes "apP",
    // which only "Apple" matches, so the text takes the item's case and "le" is selected.
    QTest::keyClicks(combo, QStringLiteral("pP"));
    QCOMPARE(edit->text(), QStringLiteral("Apple"));
    QCOMPARE(edit->selectedText(), QStringLiteral("le"));

    // No item continues with "x": nothing changes.
    QTest::keyClick(combo, Qt::Key_X);
    QCOMPARE(edit->text(), QStringLiteral("Apple"));
    QCOMPARE(edit->selectedText(), QStringLiteral("le"));

    // Backspace behaves as in a plain combo box: it removes the selection.
    QTest::keyClick(combo, Qt::Key_Backspace);
    // Backspace deletes the selected "le" from "Apple" and leaves "App".
    QCOMPARE(edit->text(), QStringLiteral("App"));

    // Characters above 127 are inserted without completion.
    typeChar(combo, QChar(0xE9));
    // The é is appended to "App" with no completion and no selection.
    QCOMPARE(edit->text(), QStringLiteral("Appé"));

    // Delete behaves as in a plain combo box too (the keyboard gives it the
    // character code 127).
    edit->setCursorPosition(0);
    QTest::sendKeyEvent(QTest::Press, combo, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, combo, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
    QCOMPARE(edit->text(), QStringLiteral("ppé"));

    // Return leaves the completing combo box for the next control.
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), next);
}

QTEST_MAIN(TestListWrappers)
#include "tst_listwrappers.moc"
