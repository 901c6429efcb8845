#include "KeyboardRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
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
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key))
                return pressButton(watched);
            if (isTab(key))
                return tabPastReadOnly(watched, key);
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
    // The toolkit moves the focus as the key says (the boxes' own checks run
    // as the focus leaves them); where it lands in a box that takes no
    // typing, the same key moves it on, once round the window at most.
    bool tabPastReadOnly(QObject *watched, QKeyEvent *key)
    {
        if (m_tabbing || watched != QApplication::focusWidget())
            return false;
        const QScopedValueRollback busy(m_tabbing, true);
        auto *from = static_cast<QWidget *>(watched);
        QCoreApplication::sendEvent(from, key);
        QSet<QWidget *> passed{from};
        for (QWidget *now = QApplication::focusWidget(); now && takesNoTyping(now) && !passed.contains(now);
             now = QApplication::focusWidget()) {
            passed.insert(now);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(now, &again);
        }
        return true;
    }

    // Enter on a push button or a tool button with the focus presses it;
    // a check box or an option is no button to press.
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

    bool m_tabbing = false;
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

void KeyboardRules::install()
{
    if (installed() || !qApp)
        return;
    installed() = new Rules(qApp);
    qApp->installEventFilter(installed());
}
