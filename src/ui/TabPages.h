#pragma once

class QTabWidget;
class QWidget;

// The pages of a window's tab controls within reach of the keyboard, and the
// page of the box that has the focus always in front.
//
// Ctrl+PageDown and Ctrl+PageUp bring the next or previous page forward and
// put the focus into its first box (or into the box of the page where the
// window's own rule for the page, or the clerk's last visit, put it); so does
// a page chosen with the mouse. The
// pages stepped through are those of the tab control that holds the focus, or
// the window's outermost one while the focus is outside every tab control.
// Ctrl+Tab and Ctrl+Shift+Tab step too, where the main window does not take
// them: within its workspace they step between the open windows, except in a
// page, where the tab control takes them first.
//
// Whatever puts the focus into a box on a page that is not in front (a check,
// a rule, the clerk) brings that page forward. The page tabs themselves take
// no Tab stop.
namespace TabPages {

// Sets it up for the window and every tab control in it. The helper belongs
// to the window; call it once the window is in its workspace frame, if it
// goes into one.
void attach(QWidget *window);

// Brings forward every page, of nested tab controls too, that holds the control.
void showPageOf(QWidget *control);

// The first control of the page that Tab would stop at (a box that takes no
// typing is passed over); nullptr when none.
QWidget *firstBox(QWidget *page);

// Steps to the next (or, with a negative step, the previous) page that can be
// shown, around the end, and puts the focus into its first box.
void step(QTabWidget *tabs, int by);

} // namespace TabPages
