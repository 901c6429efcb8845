#pragma once

#include <QString>
#include <functional>

class QWidget;

// One window as bench_windows measures it. Each piece of work is given
// twice: through the window (ours) and as the bare work underneath it (the
// same form built alone, the same statements prepared once, the same values
// put into the same controls), run in the same process on the same data.
struct WindowBench
{
    // Prefix of the figure names ("proforma1_naio").
    QString label;

    // Ours: the window as its menu entry creates it, shown, its new return
    // proposed. The caller deletes it.
    std::function<QWidget *()> open;
    // Bare: the same form built alone and shown, and the statements the new
    // return needs. The caller deletes the form.
    std::function<QWidget *()> bareOpen;

    // A stored return to load in round `round`; 0 when there is none.
    std::function<int(int round)> stored;
    // Ours: loads the stored return into the open window; false when it did
    // not show that return.
    std::function<bool(QWidget *window, int number)> load;
    // Bare: the statements the load needs, their values put into the
    // matching controls of the bare form.
    std::function<bool(QWidget *bareForm, int number)> bareLoad;
};

// The windows measured, each in a file of its own.
WindowBench naioProforma1Window();
WindowBench branchProforma1Window();
WindowBench branchProforma2Window();
WindowBench naioProforma2Window();

// Shared by the windows' measures.
// A stored return of one kind ("00", "01") in `table`, whose numbers stand
// in `numberColumn` and kinds in `kindColumn`: returns spread over the table,
// a different one each round; 0 when there is none.
int storedReturnOfKind(const QString &table, const QString &numberColumn, const QString &kindColumn,
                       const QString &kind, int round);
// Loads a return into the open window as its number's lookup does: the
// number into its box, then Pro_GetData. True when the name box shows a name.
bool loadReturnByNumber(QWidget *window, const char *numberBox, const char *nameBox, int number);
