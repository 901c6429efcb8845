#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmImportOldData.h"

// The migration window has no menu entry; it opens under its own name (see
// the command-line option --window).
void wireExchange()
{
    WindowRegistry::add(QStringLiteral("frmImportOldData"), [] { return new frmImportOldData; });
}
