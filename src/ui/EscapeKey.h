#pragma once

#include <functional>

class QWidget;

// The Escape key of a window. Typed in any control of the window, Escape is
// the window's before the control sees it, and runs the window's Escape: by
// default it closes the window with its workspace frame, through the
// window's close question.
//
// What is open over the window has Escape first: a combo box's list, a
// completer's list, a menu or any other popup, a dialog or message box it
// runs, a window of its own that it opened. Escape then closes that only and
// leaves the window and its typing as they are; the next Escape is the
// window's. A window that is disabled (it waits for a window it opened) has
// no Escape.
//
// Escape counts once however long it is held: its repeats close nothing, in
// any window of the program or of the toolkit, so the Escape that closed a
// list, a menu or a dialog never goes on to close the window behind it.
namespace EscapeKey {

// Puts the rules above in force for the whole program (at start-up; a
// window given an Escape puts them in force as well).
void install();

// Escape closes `window` as its close box does (ChildWindow::close).
void closes(QWidget *window);

// Escape runs `action` for `window` (a window that stands alone and closes
// otherwise).
void runs(QWidget *window, std::function<void()> action);

} // namespace EscapeKey
