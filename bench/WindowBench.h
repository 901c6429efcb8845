#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <span>
#include <utility>

class QSqlRecord;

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
    // matching controls of the bare form. The controls are found by name,
    // so the same fills the window's own boxes (a new return, fully filled
    // with a stored return's values, for its save).
    std::function<bool(QWidget *bareForm, int number)> bareLoad;

    // The window's return table, its number and name columns, and the
    // window's name box.
    QString table;
    QString numberColumn;
    QString nameColumn;
    QByteArray nameBox;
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

// The bare statements under a return window's work, prepared once on the
// connections the windows use: the next free return number, the load of a
// return of one branch type, and the text of a code of the code lists. The
// return's table is ZEV_KUL_T_<prefix>, its columns <prefix>_ID and
// <prefix>_BRNCH_TYPE ("PRFM1", "PRFM2").
struct ReturnBare {
    QSqlQuery next;
    QSqlQuery load;
    QSqlQuery codeText;

    ReturnBare(const QString &prefix, const QString &branchType);

    // A new return: its number proposed and looked for (no row).
    qint64 proposeNew();
    // The stored return of the window's branch type; false when there is none.
    bool loadRow(int number, QSqlRecord &row);
    // The text of a code of the code lists; empty when there is none.
    QString text(const QString &type, const QString &code);
    // The first column of the first row; empty when there is none.
    static QString first(QSqlQuery &q, const QVariantList &binds);
};

// The named control of a form or window, of the given kind.
template<typename W>
W *named(QWidget *form, const char *name)
{
    return form->findChild<W *>(QLatin1String(name));
}

// A window's form built alone from its .ui file, as plain widgets.
template<typename Ui>
class BareForm : public QWidget
{
public:
    BareForm() { ui.setupUi(this); }
    Ui ui;
};

// The bare form built and shown, a new return proposed, and its number put
// in by `show` (with whatever else a new return shows).
template<typename Ui>
std::function<QWidget *()> bareNewReturn(std::function<ReturnBare &()> bare,
                                         std::function<void(Ui &ui, qint64 number)> show)
{
    return [bare, show] {
        auto *form = new BareForm<Ui>;
        form->show();
        show(form->ui, bare().proposeNew());
        return static_cast<QWidget *>(form);
    };
}

// A control of the bare form and the column it shows.
using ColumnShown = std::pair<const char *, const char *>;
// Puts a loaded row's columns into the bare form: text boxes, date boxes (as
// the program writes dates) and multi-line boxes.
void showColumns(QWidget *form, const QSqlRecord &row, std::span<const ColumnShown> boxes,
                 std::span<const ColumnShown> dates, std::span<const ColumnShown> memos = {});

// What the measurement of a return window takes alike: the window opened
// as its menu entry does, a stored return of the branch type for each
// round (see ReturnBare for the prefix), and its load through its number
// box and Pro_GetData.
template<typename Window>
void measureReturnWindow(WindowBench &bench, const QString &prefix, const QString &branchType)
{
    bench.open = [] {
        auto *window = new Window;
        window->show();
        return static_cast<QWidget *>(window);
    };
    bench.stored = [prefix, branchType](int round) {
        return storedReturnOfKind(QStringLiteral("ZEV_KUL_T_") + prefix, prefix + QStringLiteral("_ID"),
                                  prefix + QStringLiteral("_BRNCH_TYPE"), branchType, round);
    };
    const QByteArray numberBox = ("txt" + prefix + "_ID").toLatin1();
    const QByteArray nameBox = ("txt" + prefix + "_BRNCH_NAME").toLatin1();
    bench.table = QStringLiteral("ZEV_KUL_T_") + prefix;
    bench.numberColumn = prefix + QStringLiteral("_ID");
    bench.nameColumn = prefix + QStringLiteral("_BRNCH_NAME");
    bench.nameBox = nameBox;
    bench.load = [numberBox, nameBox](QWidget *window, int number) {
        return loadReturnByNumber(window, numberBox.constData(), nameBox.constData(), number);
    };
}
