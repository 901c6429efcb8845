#include "TabPages.h"

#include "ChildWindow.h"
#include "KeyboardRules.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {

// The tab control that holds the control, within the window; nullptr when none.
QTabWidget *tabsHolding(QWidget *control, const QWidget *window)
{
    for (QWidget *w = control ? control->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return tabs;
    return nullptr;
}

// Whether the control is hidden by more than the pages not in front: itself,
// or a frame around it.
bool hiddenBesidesPages(const QWidget *control, const QWidget *window)
{
    for (const QWidget *w = control; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

// The window's outermost tab control that is shown.
QTabWidget *outermostTabs(QWidget *window)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (!tabsHolding(tabs, window) && tabs->isVisible())
            return tabs;
    return nullptr;
}

// Puts the focus into the first box of the page in front, unless it is in a
// box of that page already: where the window's own rule for the page put it,
// or where the clerk left it when the page was last in front.
void focusFirstBox(QTabWidget *tabs, Qt::FocusReason reason)
{
    QWidget *page = tabs->currentWidget();
    QWidget *focus = QApplication::focusWidget();
    if (!page || (focus && page->isAncestorOf(focus) && focus->isVisible()))
        return;
    if (QWidget *first = TabPages::firstBox(page))
        first->setFocus(reason);
}

// What the helper keeps for one window.
class Keeper : public QObject
{
public:
    explicit Keeper(QWidget *window)
        : QObject(window), m_window(window)
    {
        const bool inWorkspace = ChildWindow::frameOf(window) != nullptr;
        QList<QKeySequence> forward{QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
        QList<QKeySequence> back{QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
        if (!inWorkspace) {
            forward << QKeySequence(Qt::CTRL | Qt::Key_Tab);
            back << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << QKeySequence(Qt::CTRL | Qt::Key_Backtab);
        }
        for (const QKeySequence &key : forward)
            addKey(key, 1);
        for (const QKeySequence &key : back)
            addKey(key, -1);

        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            // The page tabs take no Tab stop: typing there would be lost.
            tabs->setFocusPolicy(Qt::NoFocus);
            tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
            // A page chosen with the mouse takes the focus in, as the keys do.
            connect(tabs->tabBar(), &QTabBar::tabBarClicked, this, [tabs, this](int index) {
                if (index == tabs->currentIndex())
                    focusFirstBox(tabs, Qt::MouseFocusReason);
                else
                    m_chosen = {tabs, index};
            });
            connect(tabs, &QTabWidget::currentChanged, this, [tabs, this](int index) {
                if (m_chosen.tabs != tabs || m_chosen.index != index)
                    return;
                m_chosen = {};
                focusFirstBox(tabs, Qt::MouseFocusReason);
            });
        }
        // The page of the box with the focus comes forward. A box that stays
        // hidden all the same (in a frame not shown) does not take the focus
        // from a box the clerk sees.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (!now || !m_window || !m_window->isAncestorOf(now))
                return;
            if (!hiddenBesidesPages(now, m_window))
                TabPages::showPageOf(now);
            else if (m_window->isVisible() && old && old->isVisible() && m_window->isAncestorOf(old))
                old->setFocus(Qt::OtherFocusReason);
        });
    }

private:
    void addKey(const QKeySequence &key, int by)
    {
        auto *shortcut = new QShortcut(key, m_window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, by] {
            QTabWidget *tabs = tabsHolding(QApplication::focusWidget(), m_window);
            if (!tabs)
                tabs = outermostTabs(m_window);
            if (tabs)
                TabPages::step(tabs, by);
        });
    }

    QPointer<QWidget> m_window;
    struct Choice {
        QPointer<QTabWidget> tabs;
        int index = -1;
    } m_chosen;
};

} // namespace

void TabPages::attach(QWidget *window)
{
    if (window)
        new Keeper(window);
}

void TabPages::showPageOf(QWidget *control)
{
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget()) {
        // A tab control's pages live in its stacked widget.
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
}

QWidget *TabPages::firstBox(QWidget *page)
{
    return KeyboardRules::firstStop(page);
}

void TabPages::step(QTabWidget *tabs, int by)
{
    const int count = tabs->count();
    const int current = tabs->currentIndex();
    for (int tried = 1; tried < count; ++tried) {
        const int page = ((current + tried * by) % count + count) % count;
        if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
            tabs->setCurrentIndex(page);
            break;
        }
    }
    focusFirstBox(tabs, Qt::TabFocusReason);
}
