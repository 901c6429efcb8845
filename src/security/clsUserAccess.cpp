#include "clsUserAccess.h"

#include "Db.h"

#include <QSqlQuery>

namespace {
std::unique_ptr<clsUserAccess> &instance()
{
    static std::unique_ptr<clsUserAccess> access;
    return access;
}
} // namespace

clsUserAccess &gUserAccess()
{
    if (!instance())
        instance() = std::make_unique<clsUserAccess>();
    return *instance();
}

void releaseUserAccess() { instance().reset(); }

clsUserAccess::clsUserAccess() { ClearData(); }

void clsUserAccess::ClearData()
{
    m_userId.clear();
    m_groupId.clear();
}

void clsUserAccess::setUser_ID(const QString &id)
{
    m_userId = id;
    m_groupId.clear();
}

QString clsUserAccess::validateUser(const QString &userId, const QString &password, DbError *unread)
{
    clsUser user(gConnMain());
    user.setUser_ID(userId);
    // A user table that cannot be read refuses nobody's id or password: the
    // failure is told for what it is.
    if (user.ReadFailed()) {
        if (unread)
            *unread = user.ReadError();
        return user.ReadError().readMessage();
    }
    if (user.IsNew())
        return QStringLiteral("Invalid UserID");
    if (!user.CheckPassword(password))
        return QStringLiteral("Worng Password");
    if (user.ActiveYNflag() != QLatin1String("Y"))
        return QStringLiteral("User is Inactive");
    if (user.User_ID().toUpper() != QLatin1String("ADMIN") && user.LoginYNflag() == QLatin1String("Y"))
        return QStringLiteral("Already Logged in");

    gUserID = userId;
    m_userId = userId;
    m_groupId = user.Group_ID();
    user.setLoginYNflag(QStringLiteral("Y"));
    user.SaveData();
    return QString();
}

UserSession::MenuRight clsUserAccess::menuRight(const QString &menuId, const QString &groupId, QString *error)
{
    if (groupId.trimmed().toUpper() == QLatin1String("ADMIN"))
        return MenuRight::Granted;
    QSqlQuery rows(gConnMain());
    DbError failure;
    if (!Db::exec(rows, QStringLiteral("Select Menu_Access from APPL_RIGHTS where Group_id=? and menu_ID=?"),
                  {groupId.trimmed(), menuId.trimmed()}, &failure)) {
        if (error)
            *error = failure.message();
        return MenuRight::Unreadable;
    }
    if (!rows.next())
        return MenuRight::Denied;
    return rows.value(0).toString() == QLatin1String("Y") ? MenuRight::Granted : MenuRight::Denied;
}

bool clsUserAccess::MenuAccess(const QString &menuId, const QString &groupId)
{
    return menuRight(menuId, groupId) == MenuRight::Granted;
}

bool clsUserAccess::logout(QString *error)
{
    if (!m_user)
        m_user = std::make_unique<clsUser>(gConnMain());
    m_user->setUser_ID(m_userId);
    // A user whose row went away during the run has nothing left to mark;
    // the logout never writes the row back.
    if (m_userId.isEmpty() || m_user->IsNew())
        return true;
    m_user->setLoginYNflag(QStringLiteral("N"));
    if (!m_user->IsDirty())
        return true;
    DbError failure;
    if (m_user->SaveData(&failure))
        return true;
    if (error)
        *error = failure.message();
    return false;
}

void clsUserAccess::Logout() { logout(); }
