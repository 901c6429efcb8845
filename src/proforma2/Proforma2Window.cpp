#include "Proforma2Window.h"

#include "Db.h"
#include "Global.h"
#include "RecordWindow.h"
#include "ReturnWindow.h"
#include "clsPerform_2.h"

#include <QLabel>
#include <QLineEdit>

namespace Proforma2Window {

void placeOnFirstShow(QWidget *window, bool &placed, QWidget *returnDate)
{
    if (placed)
        return;
    placed = true;
    ReturnWindow::placeTopLeft(window);
    // A new return starts at its date.
    returnDate->setFocus();
}

bool checkAndStore(RecordWindow *window, const std::vector<CheckSpec> &checks, const FieldTable &fields,
                   clsPerform_2 &record, QLineEdit *numberBox, const std::function<bool()> &further)
{
    // The checks read the databases at one moment, each file locked once;
    // the question before the save ends that read.
    const Db::ReadTogether checking({kConnMain, kConnMaster});
    // What a failed read left in the window, or leaving a box would
    // refuse, is never stored either.
    if (window->reads().refuseSave() || !CheckTable::run(window, checks) || !ReturnWindow::checkLeaves(window, fields) || (further && !further()))
        return false;
    return ReturnWindow::storeReturn(fields, record, numberBox, ReturnWindow::Unchanged::StoresNothing);
}

void followClosureReason(ReadFailures &reads, const QLineEdit *reason, QLineEdit *status, QLabel *statusName)
{
    if (status->text() != reason->text())
        status->setText(reason->text());
    reads.showCodeText(statusName, "2", status);
}

} // namespace Proforma2Window
