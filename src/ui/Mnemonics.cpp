/*
 * Handles Alt plus a letter or digit inside one window, as underlined captions promise. ownersOf
 * collects every reachable button, label with a reachable buddy, group box and tab page whose
 * caption underlines the pressed key. has only tests for such owners, while press also acts on
 * them. A lone owner does its full act: a button is clicked and a checkable group box toggles.
 * When several owners share the letter, each press moves the focus on to the next one, starting
 * after the owner that holds the focus now.
 */
#include "Mnemonics.h"

#include "TabPages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QTabBar>
#include <QTabWidget>

namespace {

// A control that underlines the letter; `page` is the page of a tab bar.
struct Owner {
    QWidget *control = nullptr;
    int page = -1;
};

QKeyCombination pressed(const QKeyEvent *event)
{
    // The keypad flag is dropped so that Alt with a keypad digit compares equal to the mnemonic of
    // that digit.
    return QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
}

bool underlines(const QString &caption, QKeyCombination key)
{
    // mnemonic gives the combination after the ampersand, so "&Save" yields Alt+S, and a caption
    // without one yields an empty sequence that never matches.
    const QKeySequence letter = QKeySequence::mnemonic(caption);
    return !letter.isEmpty() && letter[0] == key;
}

bool inReach(const QWidget *w) { return w && w->isVisible() && w->isEnabled(); }

QList<Owner> ownersOf(QWidget *window, QKeyCombination key)
{
    QList<Owner> found;
    // findChildren searches the whole tree, and its order is the order in which shared letters
    // cycle.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!inReach(w))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (underlines(button->text(), key))
                found << Owner{button};
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            // A label counts only when its buddy can take the press, because the label itself
            // never acts.
            if (inReach(label->buddy()) && underlines(label->text(), key))
                found << Owner{label};
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            if (underlines(frame->title(), key))
                found << Owner{frame};
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // Each enabled, visible page is its own owner, so two pages on one bar can share a
            // letter.
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->isTabEnabled(page) && tabs->isTabVisible(page) && underlines(tabs->tabText(page), key))
                    found << Owner{tabs, page};
        }
    }
    return found;
}

// The first control within `frame` that Tab stops at.
QWidget *firstIn(QWidget *frame)
{
    // Walks the focus chain once around from the frame and skips widgets that hand their focus to
    // a proxy.
    for (QWidget *w = frame->nextInFocusChain(); w && w != frame; w = w->nextInFocusChain())
        if (frame->isAncestorOf(w) && inReach(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

// Where the owner puts the focus.
QWidget *focusOf(const Owner &owner)
{
    if (auto *label = qobject_cast<QLabel *>(owner.control))
        return label->buddy();
    if (qobject_cast<QGroupBox *>(owner.control))
        return firstIn(owner.control);
    return owner.control;
}

// Whether the focus stands where the owner puts it.
bool holdsFocus(const Owner &owner, const QWidget *focus)
{
    if (!focus)
        return false;
    if (auto *tabs = qobject_cast<QTabBar *>(owner.control)) {
        auto *pages = qobject_cast<QTabWidget *>(tabs->parentWidget());
        // A tab owner holds the focus only when its page is current and the focus lies somewhere
        // inside that page.
        return tabs->currentIndex() == owner.page && pages && pages->currentWidget()
               && pages->currentWidget()->isAncestorOf(focus);
    }
    if (qobject_cast<QGroupBox *>(owner.control))
        return owner.control->isAncestorOf(focus);
    return focusOf(owner) == focus;
}

void giveFocus(QWidget *w)
{
    if (w && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::ShortcutFocusReason);
}

// The owner's own act; `alone` when no other control underlines the letter.
void act(const Owner &owner, bool alone)
{
    if (auto *tabs = qobject_cast<QTabBar *>(owner.control)) {
        tabs->setCurrentIndex(owner.page);
        if (auto *pages = qobject_cast<QTabWidget *>(tabs->parentWidget()))
            giveFocus(TabPages::firstBox(pages->currentWidget()));
        return;
    }
    if (auto *frame = qobject_cast<QGroupBox *>(owner.control)) {
        // Toggling happens only for a lone owner; while cycling, the box only passes the focus to
        // its first control.
        if (alone && frame->isCheckable()) {
            frame->setChecked(!frame->isChecked());
            giveFocus(frame);
        } else {
            giveFocus(firstIn(frame));
        }
        return;
    }
    QWidget *target = focusOf(owner);
    auto *button = qobject_cast<QAbstractButton *>(target);
    // A button is pressed where it stands, the focus left where it was; a
    // check box or an option takes the focus with its tick.
    if (button && alone) {
        if (button->isCheckable())
            giveFocus(button);
        button->click();
        return;
    }
    giveFocus(target);
}

} // namespace

bool Mnemonics::isAltLetter(const QKeyEvent *event)
{
    const int key = event->key();
    // Only A–Z and 0–9 qualify, and the modifiers must be Alt alone, so Shift+Alt is refused.
    const bool letter = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    return letter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool Mnemonics::has(QWidget *window, const QKeyEvent *event)
{
    return window && isAltLetter(event) && !ownersOf(window, pressed(event)).isEmpty();
}

bool Mnemonics::press(QWidget *window, const QKeyEvent *event)
{
    if (!window || !isAltLetter(event))
        return false;
    const QList<Owner> owners = ownersOf(window, pressed(event));
    if (owners.isEmpty())
        return false;
    if (owners.size() == 1) {
        act(owners.first(), true);
        return true;
    }
    // The letter underlined twice: each press moves on to the next.
    const QWidget *focus = QApplication::focusWidget();
    // With three owners and the focus on the second, next becomes 2; with the focus on the third
    // it wraps to 0; with no holder it stays 0.
    qsizetype next = 0;
    for (qsizetype i = 0; i < owners.size(); ++i)
        if (holdsFocus(owners.at(i), focus))
            next = (i + 1) % owners.size();
    act(owners.at(next), false);
    return true;
}
