#include "Proforma2Window.h"

#include "ReturnWindow.h"
#include "clsParameterMaster.h"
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

bool checkAndStore(QWidget *window, const std::vector<CheckSpec> &checks, const FieldTable &fields,
                   clsPerform_2 &record, QLineEdit *numberBox, const std::function<bool()> &further)
{
    // What leaving a box would refuse is never stored either.
    if (!CheckTable::run(window, checks) || !ReturnWindow::checkLeaves(window, fields) || (further && !further()))
        return false;
    return ReturnWindow::storeReturn(fields, record, numberBox, ReturnWindow::Unchanged::StoresNothing);
}

void followClosureReason(const QLineEdit *reason, QLineEdit *status, QLabel *statusName)
{
    if (status->text() != reason->text())
        status->setText(reason->text());
    statusName->setText(gParameterMaster().GetVal(QStringLiteral("2"), status->text().trimmed()));
}

} // namespace Proforma2Window
