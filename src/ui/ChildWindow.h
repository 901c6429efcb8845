#pragma once

class QMdiSubWindow;
class QWidget;

// Small helpers for the child windows that live in the main window's
// workspace.
namespace ChildWindow {

// The workspace frame that holds `window`, or nullptr when it stands alone.
QMdiSubWindow *frameOf(const QWidget *window);

// The frame that holds `window`, or the window itself when it stands alone.
QWidget *outer(QWidget *window);

// Closes the window together with its workspace frame.
bool close(QWidget *window);

// Gives a workspace frame a fixed dialog border: title and close box only,
// no minimise or maximise button, no resizing beyond the window's own size.
void useDialogFrame(QMdiSubWindow *frame);

// On the window's first show: its workspace frame gets the dialog border and
// the workspace's top left corner (`placed` remembers that it was done). A
// window standing alone is left where it is.
void placeOnFirstShow(QWidget *window, bool &placed);

// Brings the window (its frame, inside the workspace) to the front and
// gives it the focus.
void bringToFront(QWidget *window);

} // namespace ChildWindow
