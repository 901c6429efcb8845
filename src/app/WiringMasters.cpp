#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmParameterMaster.h"
#include "frmParameterTypeMaster.h"

void wireMasters()
{
    // The code-list windows hang under hidden menu entries.
    WindowRegistry::add(QStringLiteral("mnuLookupTable"), [] { return new frmParameterMaster; });
    WindowRegistry::add(QStringLiteral("mnuLookUpTypeMaster"), [] { return new frmParameterTypeMaster; });
}
