#include "Wiring.h"

#include "ExportWindow.h"
#include "ImportWindow.h"
#include "WindowRegistry.h"
#include "frmImportOldData.h"

void wireExchange()
{
    // &Export > Proforma 1, Proforma 2.
    WindowRegistry::add(QStringLiteral("mnuExportProforma1"), [] { return new ExportWindow(ExportWindow::Proforma1); });
    WindowRegistry::add(QStringLiteral("mnuExportProforma2"), [] { return new ExportWindow(ExportWindow::Proforma2); });
    // &Import > Proforma 1, Proforma 2.
    WindowRegistry::add(QStringLiteral("mnuImportProforma1"), [] { return new ImportWindow(ImportWindow::Proforma1); });
    WindowRegistry::add(QStringLiteral("mnuImportProforma2"), [] { return new ImportWindow(ImportWindow::Proforma2); });
    // The migration window has no menu entry; it opens under its own name
    // (see the command-line option --window).
    WindowRegistry::add(QStringLiteral("frmImportOldData"), [] { return new frmImportOldData; });
}
