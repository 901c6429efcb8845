#pragma once

class QDialog;
class QWidget;

// The keyboard's rules that hold in every window of the program, whatever
// kind of window it is (a child window of the workspace, a dialog, the login).
// A dialog of the toolkit's (print, page set-up, file) keeps the toolkit's
// keys: Enter there presses its default button.
//
// - Enter on a focused push button presses it, as Space does. Enter in a box
//   is left to the box (the wrappers move on to the next box with it).
// - Tab and Shift+Tab pass over a box that takes no typing (read-only) in
//   the direction the clerk goes, unless the box keeps its stop for a key of
//   its own (keepTabStop).
// - Every other key that moves to the next or the previous control moves
//   exactly as Tab or Shift+Tab does (moveAsTab): Enter and the arrows of
//   the control wrappers, Enter and the arrows on a check box, and the
//   arrows on a button.
// - No key that walks changes a value on its way: Enter and Down walk on,
//   and Up back, from a combo box and from an option (whose choice changes
//   only by the keys that open or choose on purpose: Alt+Down, F4, its
//   letters, Left and Right among options), from a multi-line box's last
//   (first) line, where Enter keeps its new line, and from a one-line box of
//   a child window that no wrapper walks from.
// - The focus always shows: a window draws its focus frame from its first
//   paint, and after every move of the focus, by the keyboard or the mouse.
// - Escape counts once however long it is held (EscapeKey).
//
// The program installs them once at start-up, before its first window.
namespace KeyboardRules {

void install();

// A dialog of the program's own (the lookup grid, the bank set-up, a message
// box, a progress): the rules hold in it. A dialog without the mark is the
// toolkit's.
void ownDialog(QDialog *dialog);

// A read-only box that Tab still stops at: a key acts there (F2 opens its
// lookup). False leaves it to the rule again.
void keepTabStop(QWidget *box, bool keep = true);

// A control whose wrapper moves the focus with Enter and the arrows itself
// (walksOnItsOwn); the rules leave those keys to it.
void walksOnItsOwn(QWidget *control, bool own = true);

// The first control of `container` that Tab stops at: shown, enabled, and
// not a box that takes no typing. nullptr when it has none.
QWidget *firstStop(QWidget *container);

// Moves the focus from the control that has it to the next control (the
// previous one when !forward) exactly as Tab (Shift+Tab) would: the control
// left runs its checks, and the focus stops where Tab stops.
void moveAsTab(bool forward);

} // namespace KeyboardRules
