#include "Wiring.h"

#include "ExportWindow.h"
#include "ImportWindow.h"
#include "WindowRegistry.h"

void wireExchangeWindows()
{
    // &Export > Proforma 1, Proforma 2.
    WindowRegistry::add(QStringLiteral("mnuExportProforma1"), [] { return new ExportWindow(ExportWindow::Proforma1); });
    WindowRegistry::add(QStringLiteral("mnuExportProforma2"), [] { return new ExportWindow(ExportWindow::Proforma2); });
    // &Import > Proforma 1, Proforma 2.
    WindowRegistry::add(QStringLiteral("mnuImportProforma1"), [] { return new ImportWindow(ImportWindow::Proforma1); });
    WindowRegistry::add(QStringLiteral("mnuImportProforma2"), [] { return new ImportWindow(ImportWindow::Proforma2); });
}
