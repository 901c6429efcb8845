#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmProformA_II.h"

void wireProforma2Windows()
{
    // Branch Details > PROFORMA-II > For Branches/Offices.
    WindowRegistry::add(QStringLiteral("mnuProforma2_A"), [] { return new frmProformA_II; });
}
