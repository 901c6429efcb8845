#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmProformA_1.h"
#include "frmProformA_1_B.h"

void wireProforma1Windows()
{
    // Branch Details > PROFORMA-I > For Branches/Offices.
    WindowRegistry::add(QStringLiteral("mnuProforma1_A"), [] { return new frmProformA_1; });
    // Branch Details > PROFORMA-I > For NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProforma1_B"), [] { return new frmProformA_1_B; });
}
