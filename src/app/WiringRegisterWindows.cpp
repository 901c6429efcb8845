#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmBranchMaster.h"
#include "frmNAIOMaster.h"

void wireRegisterWindows()
{
    // No visible menu entry opens the register windows; they are known by
    // their own names.
    WindowRegistry::add(QStringLiteral("frmBranchMaster"), [] { return new frmBranchMaster; });
    WindowRegistry::add(QStringLiteral("frmNAIOMaster"), [] { return new frmNAIOMaster; });
}
