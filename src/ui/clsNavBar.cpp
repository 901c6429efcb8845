/*
 * Drives the four navigation actions of a toolbar by key. Each call first finds the toolbar: the
 * fixed one, or else the first top-level window's child toolbar named opBar, looked up anew every
 * time. It then finds the action whose object name or data string equals the key, and enables,
 * disables or hides it. A missing toolbar or action makes the call do nothing.
 */
#include "clsNavBar.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace {
const QString kFirst = QStringLiteral("First");
const QString kPrevious = QStringLiteral("Previous");
const QString kNext = QStringLiteral("Next");
const QString kLast = QStringLiteral("Last");
} // namespace

clsNavBar::clsNavBar() = default;

clsNavBar::clsNavBar(QToolBar *toolbar)
    : m_toolbar(toolbar), m_fixed(true)
{
}

// A destroyed fixed toolbar yields null through the QPointer; the default bar takes the first
// opBar in the order Qt lists the top-level windows.
QToolBar *clsNavBar::toolbar() const
{
    if (m_fixed)
        return m_toolbar;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *bar = window->findChild<QToolBar *>(QStringLiteral("opBar")))
            return bar;
    return nullptr;
}

QAction *clsNavBar::button(const QString &key) const
{
    QToolBar *bar = toolbar();
    if (!bar)
        return nullptr;
    // The first action matching either its object name or its data wins.
    for (QAction *action : bar->actions())
        if (action->objectName() == key || action->data().toString() == key)
            return action;
    return nullptr;
}

void clsNavBar::setEnabled(const QString &key, bool enabled) const
{
    if (QAction *action = button(key))
        action->setEnabled(enabled);
}

void clsNavBar::Hide()
{
    for (const QString &key : {kNext, kLast, kPrevious, kFirst})
        if (QAction *action = button(key))
            action->setVisible(false);
}

void clsNavBar::EOF_()
{
    setEnabled(kNext, false);
    setEnabled(kLast, false);
}

void clsNavBar::BOF()
{
    setEnabled(kPrevious, false);
    setEnabled(kFirst, false);
}

void clsNavBar::SetNavbar(int state)
{
    // Whether "First"/"Previous" and "Next"/"Last" are enabled in each state.
    struct Row { bool back; bool forward; };
    static constexpr Row rows[] = {
        /* Between      */ {true, true},
        /* NothingFound */ {false, false},
        /* OnFirst      */ {false, true},
        /* OnLast       */ {true, false},
        /* OnlyOne      */ {false, false},
    };
    // Hidden (5) lies past the table, so it is handled before the range check.
    if (state == Hidden) {
        Hide();
        return;
    }
    if (state < Between || state > OnlyOne)
        return;
    // The table is indexed by the state's value, so its rows must follow the enum order: OnLast
    // (3) gives back true and forward false, enabling only First and Previous.
    const Row &row = rows[state];
    setEnabled(kFirst, row.back);
    setEnabled(kPrevious, row.back);
    setEnabled(kNext, row.forward);
    setEnabled(kLast, row.forward);
}
