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

// Sees every key before the control it is typed into, as a window that
// previews its keys does. Only a key typed into a window with an Escape is
// taken: the search goes from the control up through its parents and stops
// at the first window of the desktop on the way, so a key typed into a popup
// (a list, a menu) or into a dialog, which are windows of their own even when
// a control of the window owns them, is never the window's.
class Preview : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || !isEscape(static_cast<QKeyEvent *>(event)))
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
};

void preview()
{
    static QPointer<Preview> installed;
    if (installed || !qApp)
        return;
    installed = new Preview(qApp);
    qApp->installEventFilter(installed);
}

} // namespace

void EscapeKey::closes(QWidget *window)
{
    runs(window, [window] { ChildWindow::close(window); });
}

void EscapeKey::runs(QWidget *window, std::function<void()> action)
{
    if (!window)
        return;
    preview();
    delete escapeOf(window);
    new WindowEscape(window, std::move(action));
}
