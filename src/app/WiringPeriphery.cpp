#include "WindowRegistry.h"
#include "frmAbout.h"

// Help > "Software" opens the about box.
void wirePeriphery()
{
    WindowRegistry::add(QStringLiteral("mnuAbout"), [] { return new frmAbout; });
}
