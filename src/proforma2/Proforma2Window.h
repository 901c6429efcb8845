#pragma once

#include "CheckTable.h"

#include <functional>
#include <vector>

class FieldTable;
class QLabel;
class ReadFailures;
class RecordWindow;
class QLineEdit;
class QWidget;
class clsPerform_2;

// What the two Proforma II windows (branches and offices, NAIOs) do alike:
// their first show, their checks and store, and the closure reason that is
// also the working status.
namespace Proforma2Window {

// The first show of the window places it at the top left and puts the
// focus on the return's date; a later show changes neither.
void placeOnFirstShow(QWidget *window, bool &placed, QWidget *returnDate);

// The save of a return: refused when a failed read left something in the
// window (ReadFailures), then its checks, what leaving each box checks
// (ReturnWindow::checkLeaves), the window's `further` checks (if any), then
// the store (a new return under the next free number, which numberBox then
// shows). True when the return was stored; a stored return the window did
// not change stores nothing, and a failed store is told with the typed
// return left on screen.
bool checkAndStore(RecordWindow *window, const std::vector<CheckSpec> &checks, const FieldTable &fields,
                   clsPerform_2 &record, QLineEdit *numberBox, const std::function<bool()> &further = {});

// The closure reason is the office's working status too: the status box
// takes the reason's text and its name shows the status's name.
void followClosureReason(ReadFailures &reads, const QLineEdit *reason, QLineEdit *status, QLabel *statusName);

} // namespace Proforma2Window
