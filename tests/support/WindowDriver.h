#pragma once

// Drives the program's windows in a test as a clerk does: a main window that
// opens them from its menus and acts on them from its toolbar, typing into a
// box and leaving it, picking a code from the lookup grid, answering the next
// question, and reading a stored row back.

#include "Prompt.h"

#include <QEvent>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class MDIMain;
class QMdiSubWindow;
class QWidget;

namespace WindowDriver {

// The main window of a test: every menu entry granted to the user "ADMIN",
// shown and active, as large as on a clerk's screen (useClerkScreen), with the
// keyboard's rules of the program's start (KeyboardRules). It goes with its
// child windows when the host goes.
class Host
{
public:
    Host();
    ~Host();
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    MDIMain *main() const { return m_main.get(); }
    // The main window as it stands, maximised, on a screen of 1366 x 768
    // beside a panel of 40 pixels, under a title bar of 23.
    void useClerkScreen();
    // Whether the main window is shown and active.
    bool ready() const;
    // Chooses the menu entry (its action is triggered as a click would) and
    // returns the active child window afterwards.
    QWidget *openFromMenu(const QString &menuName);
    // Clicks a toolbar button ("New", "Save", "Delete", "Form", ...).
    void toolbar(const QString &key);
    // Presses the key that the toolbar button's tip names, in whatever has
    // the focus.
    void toolbarKey(const QString &key);
    QWidget *activeChild() const;
    QMdiSubWindow *frameOf(QWidget *window) const;
    int openWindows() const;

private:
    std::unique_ptr<MDIMain> m_main;
};

// The named child of a window, of the given kind; nullptr when it has none.
template<typename W>
W *child(const QWidget *window, const char *name);

// Puts the focus into the box (as a click would) with its text selected.
void focus(QWidget *box);
// The user types into the box: focus, everything selected, the keys typed.
void type(QWidget *box, const QString &text);
// Types and leaves the box with Tab.
void enter(QWidget *box, const QString &text);
// Leaves the box with Tab (Shift+Tab with `back`).
void leave(QWidget *box, bool back = false);
// Moves the focus to another control with the mouse.
void clickInto(QWidget *control);
// Presses a key in whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses a key as the keyboard sends it: to the window of the desktop that
// holds the keyboard (an open list or menu, a dialog, else the main window),
// which hands it on as the toolkit does.
void pressKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// How a desktop sends the repeats of a key held down.
enum class Repeats {
    Marked,          // presses marked as repeats, each after a release
    ReleaseAndPress, // X on a busy machine: a release and a press stamped with one time, unmarked
    PressesOnly,     // unmarked presses alone, with no release until the key goes up
};
// One key event as the desktop sends it, stamped with its time `at` (in
// milliseconds; 0 is no desktop's), to the window of the desktop that holds
// the keyboard; a press goes by the shortcuts first. When the window that
// held the keyboard has closed, the desktop gives it back to `main`.
void keyboardEvent(QEvent::Type type, Qt::Key key, quint64 at, bool marked = false, QWidget *main = nullptr);
// Holds the key down as long as `repeats` repeats take, then lets it go,
// each event sent as keyboardEvent sends it.
void holdKey(Qt::Key key, Repeats how, QWidget *main, int repeats = 20);
// A popup or a dialog that held the keyboard has closed: where the platform
// leaves the keyboard with it, the desktop gives it back to `main`.
void keyboardBackTo(QWidget *main);

// Scripts the lookup grid's next opening: the row whose first column reads
// `code` is chosen with Enter (the grid closes without a choice when no row
// does). `listed`, when given, receives the codes the grid offered.
void answerLookup(const QString &code, QStringList *listed = nullptr);
// Opens the lookup of the box with F2 and picks `code` through the scripted grid.
void pickFromLookup(QWidget *box, const QString &code);

// The answer to the next question a message box asks.
void answer(Prompt::Button button);

// The row of `table` whose `keyColumn` equals `key`, by column name;
// empty when there is none.
QVariantMap readRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key);

// The text a named control of the window shows: a line box (a date box in its
// ten-character form "__/__/____"), a multi-line box or a label.
QString textOf(const QWidget *window, const char *name);
// Sets a named line box's text as the program does, without typing (a date
// box takes "__/__/____" or a date).
void setTextOf(const QWidget *window, const char *name, const QString &text);

// Runs `visit` with the window as it stands, then with every page of each
// tab control (a page's own tabs too) brought forward in turn; the pages
// shown before are shown again afterwards.
void forEveryPage(QWidget *window, const std::function<void()> &visit);

// What a clerk would see amiss on every page of the window as it is laid out
// now: its title cut short by its frame, controls that cover any part of one
// another or a frame's title, captions cut short, texts cut at their foot,
// texts or pictures that run into a neighbour, names of codes off the line of
// their code, and controls or texts that reach the edge of their frame, page
// or window. Each
// fault names its controls; empty when there is none. Every page is read
// (forEveryPage).
QStringList layoutFaults(QWidget *window);

// The controls shown on any page of the window that its frame, or the work
// area around the frame, cuts off: each names the control; empty when every
// control stands whole inside what the frame shows of the window.
QStringList outOfFrame(QWidget *window);

} // namespace WindowDriver

// A table of cases may hold how a key repeats.
Q_DECLARE_METATYPE(WindowDriver::Repeats)

#include <QWidget>

template<typename W>
W *WindowDriver::child(const QWidget *window, const char *name)
{
    return window ? window->findChild<W *>(QLatin1String(name)) : nullptr;
}
