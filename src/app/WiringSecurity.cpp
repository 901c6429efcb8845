#include "Wiring.h"

#include "UserSession.h"
#include "clsUserAccess.h"
#include "frmlogin.h"
#include "modNew.h"

// The login window opens the run; the logged-in user answers the main
// window's questions about rights and logout.
void wireSecurity()
{
    UserSession::setProvider([] { return static_cast<UserSession *>(&gUserAccess()); });
    UserSession::setReleaser([] { releaseUserAccess(); });
    modNew::setLoginLauncher([] {
        auto *login = new frmlogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    });
}
