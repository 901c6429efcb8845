#include "Wiring.h"

#include "UserSession.h"
#include "WindowRegistry.h"
#include "clsUserAccess.h"
#include "frmMenuLoader.h"
#include "frmlogin.h"
#include "modNew.h"

// The login window opens the run; the logged-in user answers the main
// window's questions about rights and logout.
void wireSecurity()
{
    UserSession::setProvider([] { return static_cast<UserSession *>(&gUserAccess()); });
    UserSession::setReleaser([] { releaseUserAccess(); });
    // Security > "Menu Security".
    WindowRegistry::add(QStringLiteral("mnuMenuSecurity"), [] { return new frmMenuLoader; });
    modNew::setLoginLauncher([] {
        auto *login = new frmlogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    });
}
