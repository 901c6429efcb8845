#pragma once

#include <QString>
#include <functional>

// The logged-in user as the main window sees it: the group whose rights
// decide the menu entries, the right to one entry, and the logout. The users
// subsystem provides it; the application's wiring connects it at start-up.
class UserSession
{
public:
    enum class MenuRight { Denied, Granted, Unreadable };

    virtual ~UserSession() = default;

    virtual QString userId() const = 0;
    virtual QString groupId() const = 0;
    // Whether the group may use the menu entry; Unreadable when the rights
    // could not be read (`error` then says why).
    virtual MenuRight menuRight(const QString &menuId, const QString &groupId, QString *error = nullptr) = 0;
    // Marks the user as logged out. False (with `error`) when that could not be recorded.
    virtual bool logout(QString *error = nullptr) = 0;

    // The session of this run, created on first use; nullptr when none is wired.
    static UserSession *current();
    // Forgets the session after the logout; the next use starts a new one.
    static void release();

    static void setProvider(std::function<UserSession *()> provider);
    static void setReleaser(std::function<void()> releaser);
};
