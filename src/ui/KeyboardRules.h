#pragma once

class QWidget;

// The keyboard's rules that hold in every window of the program, whatever
// kind of window it is (a child window of the workspace, a dialog, the login):
//
// - Enter on a focused push button presses it, as Space does. Enter in a box
//   is left to the box (the wrappers move on to the next box with it).
// - Tab and Shift+Tab pass over a box that takes no typing (read-only) in
//   the direction the clerk goes, unless the box keeps its stop for a key of
//   its own (keepTabStop).
// - The focus always shows: a window draws its focus frame from its first
//   paint, and after every move of the focus, by the keyboard or the mouse.
//
// The program installs them once at start-up, before its first window.
namespace KeyboardRules {

void install();

// A read-only box that Tab still stops at: a key acts there (F2 opens its
// lookup). False leaves it to the rule again.
void keepTabStop(QWidget *box, bool keep = true);


} // namespace KeyboardRules
