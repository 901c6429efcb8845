#include "Wiring.h"

#include "UserSession.h"
#include "WindowRegistry.h"
#include "clsUserAccess.h"
#include "frmGroupMaster.h"
#include "frmUpdatePassword.h"
#include "frmUserMaster.h"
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

    // The user and group masters open under their own names, for the
    // access-rights window's LookUp; every user changes their own password.
    WindowRegistry::add(QStringLiteral("frmGroupMaster"), [] { return new frmGroupMaster; });
    WindowRegistry::add(QStringLiteral("frmUserMaster"), [] { return new frmUserMaster; });
    WindowRegistry::add(QStringLiteral("mnuChangePassword"), [] { return new frmUpdatePassword; });
}
