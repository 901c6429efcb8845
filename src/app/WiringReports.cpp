#include "Wiring.h"

#include "ProformaPrintWindow.h"
#include "WindowRegistry.h"

void wireReportWindows()
{
    using Kind = ProformaPrintWindow::Kind;
    // Reports > FORMAT OF PROFORMA - I > Branches/Offices, NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProf1"), [] { return new ProformaPrintWindow(Kind::ProformaI); });
    WindowRegistry::add(QStringLiteral("mnuProf1NAIO"), [] { return new ProformaPrintWindow(Kind::ProformaINAIO); });
    // Reports > FORMAT OF PROFORMA - II > Branches/Offices, NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProf2"), [] { return new ProformaPrintWindow(Kind::ProformaII); });
    WindowRegistry::add(QStringLiteral("mnuProf2NAIO"), [] { return new ProformaPrintWindow(Kind::ProformaIINAIO); });
}
