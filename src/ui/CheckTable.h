#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// One check a data-entry window runs before it saves: when it runs, when it
// fails, its message, the control that gets the focus and the page (of a tab
// widget) brought forward for it.
struct CheckSpec {
    // nullptr: the check always runs.
    std::function<bool()> runs;
    std::function<bool()> fails;
    QString message;
    // Object names; nullptr leaves the focus, or the page, where it is.
    const char *focus = nullptr;
    const char *page = nullptr;
};

// Walks a window's check table in its order. The first check that fails
// brings its page forward (or, when it names none, the page of its control),
// shows its message in an OK box, puts the focus on its control when that
// control can take it, its page in front, and ends the walk.
namespace CheckTable {

// True when every check passed.
bool run(QWidget *window, const std::vector<CheckSpec> &checks);

// Brings the page forward in the tab or stacked widget that holds it.
void showPage(QWidget *page);

} // namespace CheckTable
