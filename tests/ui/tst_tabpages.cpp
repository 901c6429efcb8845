// The pages of a window's tab controls from the keyboard, for a window that
// stands on its own (the main window's workspace takes Ctrl+Tab for itself),
// and the focus that never rests on a box the clerk cannot see.

#include "EntryForm.h"
#include "TabPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QtTest>

namespace {

// A header box above a tab control of three pages, each with two boxes; the
// middle page's second box stands in a frame that can be hidden.
struct PagedForm {
    EntryForm form;
    QLineEdit *header = form.add(QStringLiteral("header"));
    QTabWidget *tabs = form.add<QTabWidget>(QStringLiteral("tabs"));
    QList<QLineEdit *> boxes;
    QGroupBox *frame = nullptr;

    PagedForm()
    {
        for (int page = 0; page < 3; ++page) {
            auto *widget = new QWidget;
            auto *layout = new QVBoxLayout(widget);
            for (int i = 0; i < 2; ++i) {
                auto *box = new QLineEdit;
                box->setObjectName(QStringLiteral("box%1%2").arg(page).arg(i));
                if (page == 1 && i == 1) {
                    frame = new QGroupBox;
                    (new QVBoxLayout(frame))->addWidget(box);
                    layout->addWidget(frame);
                } else {
                    layout->addWidget(box);
                }
                boxes << box;
            }
            tabs->addTab(widget, QStringLiteral("Page %1").arg(page));
        }
        TabPages::attach(&form);
    }
    QLineEdit *box(int page, int i) const { return boxes.at(page * 2 + i); }
};

} // namespace

class TestTabPages : public QObject
{
    Q_OBJECT

private slots:
    void keysStepThroughThePages_data();
    void keysStepThroughThePages();
    void focusBringsItsPageForward();
    void hiddenBoxTakesNoFocus();
};

void TestTabPages::keysStepThroughThePages_data()
{
    QTest::addColumn<QKeySequence>("forward");
    QTest::addColumn<QKeySequence>("back");
    QTest::newRow("Ctrl+PageDown, Ctrl+PageUp") << QKeySequence(Qt::CTRL | Qt::Key_PageDown)
                                                << QKeySequence(Qt::CTRL | Qt::Key_PageUp);
    QTest::newRow("Ctrl+Tab, Ctrl+Shift+Tab") << QKeySequence(Qt::CTRL | Qt::Key_Tab)
                                              << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
}

void TestTabPages::keysStepThroughThePages()
{
    QFETCH(QKeySequence, forward);
    QFETCH(QKeySequence, back);
    PagedForm f;
    QVERIFY(f.form.activate());
    f.header->setFocus();
    QTest::keyClicks(f.header, QStringLiteral("12"));
    // From the header: the next page, the focus in its first box.
    QTest::keySequence(QApplication::focusWidget(), forward);
    QCOMPARE(f.tabs->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.box(1, 0));
    QTest::keySequence(QApplication::focusWidget(), forward);
    QCOMPARE(f.tabs->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), f.box(2, 0));
    // Around the end, and back.
    QTest::keySequence(QApplication::focusWidget(), forward);
    QCOMPARE(f.tabs->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), f.box(0, 0));
    QTest::keySequence(QApplication::focusWidget(), back);
    QCOMPARE(f.tabs->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), f.box(2, 0));
    // A page that cannot be chosen is passed over.
    f.tabs->setTabEnabled(0, false);
    QTest::keySequence(QApplication::focusWidget(), forward);
    QCOMPARE(f.tabs->currentIndex(), 1);
    QCOMPARE(f.header->text(), QStringLiteral("12"));
}

void TestTabPages::focusBringsItsPageForward()
{
    PagedForm f;
    QVERIFY(f.form.activate());
    f.header->setFocus();
    // A check or a rule that puts the focus into a box behind.
    f.box(2, 1)->setFocus();
    QCOMPARE(f.tabs->currentIndex(), 2);
    QVERIFY(f.box(2, 1)->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.box(2, 1));
}

void TestTabPages::hiddenBoxTakesNoFocus()
{
    PagedForm f;
    QVERIFY(f.form.activate());
    f.frame->hide();
    f.header->setFocus();
    f.box(1, 1)->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.header);
    QCOMPARE(f.tabs->currentIndex(), 0);
    // A box on a page behind is shown as soon as its frame is.
    f.frame->show();
    f.box(1, 1)->setFocus();
    QCOMPARE(f.tabs->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.box(1, 1));
}

QTEST_MAIN(TestTabPages)
#include "tst_tabpages.moc"
