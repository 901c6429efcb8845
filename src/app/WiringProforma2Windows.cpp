#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmProformA_II.h"
#include "frmProformA_II_B.h"

void wireProforma2Windows()
{
    // Branch Details > PROFORMA-II > For Branches/Offices.
    WindowRegistry::add(QStringLiteral("mnuProforma2_A"), [] { return new frmProformA_II; });
    // Branch Details > PROFORMA-II > For NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProforma2_B"), [] { return new frmProformA_II_B; });
}
