#pragma once

#include "UserSession.h"
#include "clsUser.h"

#include <QString>
#include <memory>

// The logged-in user: who logged in, with which group, the menu rights of a
// group and the logout. One instance serves the run (gUserAccess()).
class clsUserAccess : public UserSession
{
public:
    clsUserAccess();

    QString Group_ID() const { return m_groupId; }
    // Whether the group may use the menu entry. The group ADMIN may use all.
    bool MenuAccess(const QString &menuId, const QString &groupId);
    QString User_ID() const { return m_userId; }
    void setUser_ID(const QString &id);
    // Marks the logged-in user's row as logged out.
    void Logout();
    // Empty when the user is admitted, else the reason of the refusal. When
    // the user's row could not be read, the reason is that failure's message
    // and `unread`, when given, says why.
    QString validateUser(const QString &userId, const QString &password, DbError *unread = nullptr);

    // UserSession
    QString userId() const override { return m_userId; }
    QString groupId() const override { return m_groupId; }
    MenuRight menuRight(const QString &menuId, const QString &groupId, QString *error = nullptr) override;
    bool logout(QString *error = nullptr) override;

private:
    void ClearData();

    QString m_userId;
    QString m_groupId;
    std::unique_ptr<clsUser> m_user;
};

// The login object of this run, created on first use.
clsUserAccess &gUserAccess();
// Drops the login object after the logout.
void releaseUserAccess();
