#include "EscapeKey.h"

#include "ChildWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The Escape of one window: a child of the window, so that it goes with it.
class WindowEscape : public QObject
{
public:
    WindowEscape(QWidget *window, std::function<void()> action)
        : QObject(window), m_action(std::move(action))
    {
    }
    void run() const { m_action(); }

private:
    std::function<void()> m_action;
};

WindowEscape *escapeOf(const QWidget *w)
{
    for (QObject *child : w->children())
        if (auto *escape = dynamic_cast<WindowEscape *>(child))
            return escape;
    return nullptr;
}

// Escape as the clerk presses it: alone, and once (a key held down repeats,
// and the repeat that follows the Escape of a list must not close the window).
bool isEscape(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
           && !key->isAutoRepeat();
}

// Whether a press of Escape repeats the key held down, or is a new stroke.
//
// The toolkit marks a repeat only where the desktop tells it so. Under X a
// held key repeats as a release and a press; the toolkit marks the pair
// only when it finds the press already waiting behind the release, and on a
// busy machine most pairs come unmarked, as a release and a press like the
// clerk's own. X stamps both events of a repeat with one time, while a
// clerk's release and next press never fall in one millisecond: a press
// stamped with the time of the release just before it is a repeat. Some
// desktops repeat with presses alone: a press with no release since the
// last one is the key still held, unless another key was pressed meanwhile
// (only the last key pressed repeats) or it comes later than any desktop
// repeats a key held down (its release went to another program). A time of
// 0 is no desktop's: a key sent by the program itself, which only its mark
// can call a repeat.
class HeldEscape
{
public:
    bool repeats(const QKeyEvent *key)
    {
        const quint64 at = key->timestamp();
        const bool marked = key->isAutoRepeat();
        // The same press again: the shortcut check and the press itself, each
        // from the desktop's window on through the control to its parents.
        if (m_down && at == m_pressedAt && marked == m_marked)
            return m_repeat;
        m_repeat = marked || (at != 0 && (at == m_releasedAt || (m_down && at - m_pressedAt < kRepeatsWithinMs)));
        m_down = true;
        m_pressedAt = at;
        m_marked = marked;
        return m_repeat;
    }

    void released(const QKeyEvent *key)
    {
        m_down = false;
        m_releasedAt = key->timestamp();
    }

    // The next press is a stroke of its own.
    void forget() { m_down = false; }

private:
    // A desktop repeats a key held down at the latest this long after the
    // press, and then many times a second.
    static constexpr quint64 kRepeatsWithinMs = 2000;

    bool m_down = false;
    quint64 m_pressedAt = 0;
    bool m_marked = false;
    bool m_repeat = false;
    quint64 m_releasedAt = 0;
};

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Sees every key before the control it is typed into, as a window that
// previews its keys does. Only a key typed into a window with an Escape is
// taken: the search goes from the control up through its parents and stops
// at the first window of the desktop on the way, so a key typed into a popup
// (a list, a menu) or into a dialog, which are windows of their own even when
// a control of the window owns them, is never the window's.
//
// A repeat of Escape goes nowhere, in whatever window: Escape closes one
// thing a stroke (a list, a menu, a dialog, a calendar, a window), so a key
// held down closes what it was pressed for and never what lay behind it.
class Preview : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress && !isModifierKey(key->key()))
                m_held.forget();
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            m_held.released(key);
            return false;
        }
        if (m_held.repeats(key)) {
            // Taken: no shortcut fires for it, and no control sees it.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isEscape(key))
            return false;
        // A popup holds the keyboard: its Escape closes it, whatever control
        // the key was sent to.
        if (QApplication::activePopupWidget())
            return false;
        for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (const WindowEscape *escape = escapeOf(w)) {
                // A modal dialog over the window (its question, the lookup
                // grid) answers Escape itself.
                const QWidget *modal = QApplication::activeModalWidget();
                if ((modal && modal != w && !modal->isAncestorOf(w)) || !w->isEnabled())
                    return false;
                escape->run();
                return true;
            }
            if (w->isWindow())
                break;
        }
        return false;
    }

private:
    HeldEscape m_held;
};

void installPreview()
{
    static QPointer<Preview> installed;
    if (installed || !qApp)
        return;
    installed = new Preview(qApp);
    qApp->installEventFilter(installed);
}

} // namespace

void EscapeKey::install() { installPreview(); }

void EscapeKey::closes(QWidget *window)
{
    runs(window, [window] { ChildWindow::close(window); });
}

void EscapeKey::runs(QWidget *window, std::function<void()> action)
{
    if (!window)
        return;
    installPreview();
    delete escapeOf(window);
    new WindowEscape(window, std::move(action));
}
