#include "Wiring.h"

#include "WindowRegistry.h"
#include "frmAbout.h"

void wirePeriphery()
{
    WindowRegistry::add(QStringLiteral("mnuAbout"), [] { return new frmAbout; });
}
