#pragma once

#include "DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The lists the access-rights window shows: the groups, the users of a group
// and the menu entries whose rights it grants.
namespace SecurityLists {

struct Group {
    QString id;
    QString name;
};

// Every group, by id. False (with `error`) when they cannot be read; `groups`
// keeps what was read until then.
bool groups(const QSqlDatabase &db, QList<Group> &groups, DbError *error = nullptr);

// The ids of the users of a group, in id order.
bool usersOfGroup(const QSqlDatabase &db, const QString &groupId, QStringList &users, DbError *error = nullptr);

struct MenuNode {
    QString id;     // MENU_ID, trimmed
    QString name;   // MENU_NAME, trimmed
    QString parent; // MENU_PARENT, trimmed; empty at the menu bar
    QString prompt;
};

// The menu entries that rights are granted on, in menu order: the visible
// ones whose parent is visible or which have no parent.
bool menuTree(const QSqlDatabase &db, QList<MenuNode> &nodes, DbError *error = nullptr);

} // namespace SecurityLists
