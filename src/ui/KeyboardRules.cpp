#include "KeyboardRules.h"

#include "EscapeKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A window whose focus frame shows; popups and tips are left alone.
bool showsFocus(const QWidget *w)
{
    return w && w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

// The toolkit draws the focus frame of a button, a check box or an option
// only once the keyboard has moved the focus in its window: the window is
// marked so from its first paint on, and then shows it after a click too.
void markFocusShown(QWidget *w)
{
    if (QWidget *window = w ? w->window() : nullptr; showsFocus(window)
                                                        && !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget *focus = window->focusWidget())
            focus->update();
    }
}

constexpr char kKeepsTabStop[] = "keepsTabStop";
constexpr char kWalksOnItsOwn[] = "walksOnItsOwn";
constexpr char kOwnDialog[] = "ownDialog";

// Whether a key typed into `watched` is the program's to rule: in its main
// window, its child windows and every window it makes, but not in a dialog
// of the toolkit's (print, page set-up, file, and the dialogs those open),
// where Enter presses the dialog's default button and the toolkit's keys
// hold. Every window of the toolkit that takes keys is a dialog, and the
// program marks its own dialogs where it makes them (ownDialog): a dialog
// without the mark is the toolkit's, whatever window it was opened from.
bool inOwnWindow(const QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    const QWidget *window = static_cast<const QWidget *>(watched)->window();
    // A list or a menu is a window of its own, of the window that opened it.
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    const auto *dialog = qobject_cast<const QDialog *>(window);
    return !dialog || dialog->property(kOwnDialog).toBool();
}

// A box the clerk cannot type into, and in which no key of its own acts.
bool takesNoTyping(const QWidget *w)
{
    const bool box = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
                     || qobject_cast<const QTextEdit *>(w);
    return box && w->property("readOnly").toBool() && !w->property(kKeepsTabStop).toBool();
}

bool isTab(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    return tab && (held & ~Qt::ShiftModifier) == Qt::NoModifier;
}

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether a tab key is being passed on past boxes that take no typing.
bool tabbing = false;

// The toolkit moves the focus as the key says (the boxes' own checks run as
// the focus leaves them); where it lands in a box that takes no typing (or
// one that locks itself as the focus comes), the same key moves it on, once
// round the window at most. The key goes first to `receiver`: the control
// left, or its parent, which moves on from it without the control's own use
// of the key.
void tabOn(QWidget *from, QWidget *receiver, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const QScopedValueRollback busy(tabbing, true);
    QSet<QWidget *> passed;
    for (QWidget *now = from; now && !passed.contains(now) && (now == from || takesNoTyping(now));
         now = QApplication::focusWidget()) {
        passed.insert(now);
        QKeyEvent tab(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(now == from ? receiver : now, &tab);
    }
}

// A check box moves on with Enter, Down and Right, and back with Up and
// Left, as the wrapped controls do; a push button or a tool button with the
// arrows (Enter presses it). The toolkit would move from them by arrows too,
// but past no rule of Tab. Options in a group keep their arrows.
int buttonMove(QObject *watched, const QKeyEvent *key)
{
    const auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->hasFocus() || button->autoExclusive() || button->group()
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    const bool tick = qobject_cast<const QCheckBox *>(button) != nullptr;
    const bool pressed = qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button);
    if (!tick && !pressed)
        return 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return tick ? 1 : 0;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

// The keys with which the clerk walks on (1) or back (-1) from a control
// where Tab would: Enter and Down, and Up.
int walkOf(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Up:
        return -1;
    default:
        return 0;
    }
}

bool inChildWindow(const QWidget *w)
{
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return true;
    return false;
}

// Whether the caret of a multi-line box stands on its last line (its first
// line, for `back`): Down (Up) has no line left to go to.
bool atEdgeLine(const QWidget *w, bool back)
{
    QTextCursor caret;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        caret = memo->textCursor();
    else if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        caret = rich->textCursor();
    else
        return false;
    caret.clearSelection();
    return !caret.movePosition(back ? QTextCursor::Up : QTextCursor::Down);
}

// What a key that walks does on a control whose own use of it would change
// a value the clerk only meant to pass, or do nothing at all:
// - a combo box walks on with Enter and Down and back with Up; its choice
//   changes only by the keys that open it (Alt+Down, Alt+Up, F4) or by its
//   letters;
// - an option walks on and back likewise; the Left and Right arrows still
//   choose among the options of its group;
// - a multi-line box keeps Enter for a new line, and walks on with Down from
//   its last line and back with Up from its first;
// - a one-line box of a child window that no wrapper walks from walks as
//   the wrapped boxes beside it do.
// 1 walks on, -1 back; 0 leaves the key to the control.
int walkFrom(QObject *watched, const QKeyEvent *key, bool &opened)
{
    opened = false;
    auto *w = qobject_cast<QWidget *>(watched);
    const int walk = walkOf(key);
    if (!walk || !w || !w->hasFocus() || w != QApplication::focusWidget())
        return 0;
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (held & Qt::AltModifier) {
            // Alt+Down opens the list on purpose; no wrapper walks on with it.
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                combo->showPopup();
                opened = true;
            }
            return 0;
        }
        return walk;
    }
    if (held != Qt::NoModifier)
        return 0;
    if (qobject_cast<const QRadioButton *>(w))
        return walk;
    if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)) {
        // A text only read (a help page) keeps its arrows for scrolling.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        return !enter && !w->property("readOnly").toBool() && atEdgeLine(w, walk < 0) ? walk : 0;
    }
    if (qobject_cast<const QLineEdit *>(w) && inChildWindow(w) && !w->property(kWalksOnItsOwn).toBool())
        return walk;
    return 0;
}

class Rules : public QObject
{
public:
    explicit Rules(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) { markFocusShown(now); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            if (!inOwnWindow(watched))
                break;
            auto *key = static_cast<QKeyEvent *>(event);
            bool opened = false;
            if (const int walk = walkFrom(watched, key, opened)) {
                KeyboardRules::moveAsTab(walk > 0);
                return true;
            }
            if (opened)
                return true;
            if (const int move = buttonMove(watched, key)) {
                KeyboardRules::moveAsTab(move > 0);
                return true;
            }
            if (isEnter(key))
                return pressButton(watched);
            if (isTab(key) && !tabbing && watched == QApplication::focusWidget()) {
                auto *from = static_cast<QWidget *>(watched);
                tabOn(from, from, key->key(), key->modifiers(), key->text());
                return true;
            }
            break;
        }
        case QEvent::Show:
            if (watched->isWidgetType())
                markFocusShown(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Enter on a push button or a tool button with the focus presses it;
    // a check box or an option is no button to press (a check box moves on).
    static bool pressButton(QObject *watched)
    {
        QAbstractButton *button = qobject_cast<QPushButton *>(watched);
        if (!button)
            button = qobject_cast<QToolButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

QPointer<Rules> &installed()
{
    static QPointer<Rules> rules;
    return rules;
}

} // namespace

void KeyboardRules::keepTabStop(QWidget *box, bool keep)
{
    if (box)
        box->setProperty(kKeepsTabStop, keep);
}

void KeyboardRules::walksOnItsOwn(QWidget *control, bool own)
{
    if (control)
        control->setProperty(kWalksOnItsOwn, own);
}

void KeyboardRules::ownDialog(QDialog *dialog)
{
    if (dialog)
        dialog->setProperty(kOwnDialog, true);
}

QWidget *KeyboardRules::firstStop(QWidget *container)
{
    for (QWidget *w = container ? container->nextInFocusChain() : nullptr; w && w != container;
         w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy() && !takesNoTyping(w))
            return w;
    return nullptr;
}

void KeyboardRules::moveAsTab(bool forward)
{
    QWidget *from = QApplication::focusWidget();
    if (!from)
        return;
    // The move of Tab, not the control's own use of it (a tab character in a
    // remarks box, the next cell of a grid): the control's parent moves on
    // from the control that has the focus.
    QWidget *receiver = from->parentWidget() ? from->parentWidget() : from;
    // The keys as the keyboard sends them.
    if (forward)
        tabOn(from, receiver, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    else
        tabOn(from, receiver, Qt::Key_Backtab, Qt::ShiftModifier, QString());
}

void KeyboardRules::install()
{
    EscapeKey::install();
    if (installed() || !qApp)
        return;
    installed() = new Rules(qApp);
    qApp->installEventFilter(installed());
}
