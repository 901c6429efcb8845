#include "Wiring.h"

#include "PeriodReportWindow.h"
#include "ProformaPrintWindow.h"
#include "WindowRegistry.h"
#include "rptNIL.h"

void wireReportWindows()
{
    using Kind = ProformaPrintWindow::Kind;
    // Reports > FORMAT OF PROFORMA - I > Branches/Offices, NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProf1"), [] { return new ProformaPrintWindow(Kind::ProformaI); });
    WindowRegistry::add(QStringLiteral("mnuProf1NAIO"), [] { return new ProformaPrintWindow(Kind::ProformaINAIO); });
    // Reports > FORMAT OF PROFORMA - II > Branches/Offices, NAIOs.
    WindowRegistry::add(QStringLiteral("mnuProf2"), [] { return new ProformaPrintWindow(Kind::ProformaII); });
    WindowRegistry::add(QStringLiteral("mnuProf2NAIO"), [] { return new ProformaPrintWindow(Kind::ProformaIINAIO); });
    // Reports > 1. ... to 5. ...: the counts and listings of a period.
    for (int report = 1; report <= 5; ++report)
        WindowRegistry::add(QStringLiteral("mnuData%1").arg(report), [report] { return new PeriodReportWindow(report); });
    // Reports > NIL Report.
    WindowRegistry::add(QStringLiteral("mnuData6"), [] { return new rptNIL; });
}
