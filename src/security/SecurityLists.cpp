/*
 * Three read-only lookups for the access-rights window. Each one empties its output list, runs one
 * forward-only query and appends every row in the order the query returns. A failed query
 * therefore leaves the list empty, and no state is kept between calls.
 */
#include "SecurityLists.h"

#include "Db.h"

#include <QSqlQuery>

bool SecurityLists::groups(const QSqlDatabase &db, QList<Group> &groups, DbError *error)
{
    groups.clear();
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!Db::exec(rows, QStringLiteral("Select Group_ID, Group_Name from APPL_GROUP Order by Group_ID"), {}, error))
        return false;
    while (rows.next())
        groups.append({rows.value(0).toString(), rows.value(1).toString()});
    return true;
}

bool SecurityLists::usersOfGroup(const QSqlDatabase &db, const QString &groupId, QStringList &users, DbError *error)
{
    users.clear();
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!Db::exec(rows, QStringLiteral("Select User_ID from APPL_USER_view Where Group_ID=? order by User_ID"), {groupId},
                  error))
        return false;
    while (rows.next())
        users.append(rows.value(0).toString());
    return true;
}

bool SecurityLists::menuTree(const QSqlDatabase &db, QList<MenuNode> &nodes, DbError *error)
{
    nodes.clear();
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!Db::exec(rows,
                  QStringLiteral("Select MENU_ID, MENU_NAME, MENU_PARENT, MENU_PROMPT from APPL_MENU_view "
                                 "where menu_visible='1' and (parent_visible <> '0' or parent_visible is null) "
                                 "order by Menu_Order, val(MENU_ID)"),
                  {}, error))
        return false;
    while (rows.next())
        nodes.append({rows.value(0).toString().trimmed(), rows.value(1).toString().trimmed(),
                      rows.value(2).toString().trimmed(), rows.value(3).toString()});
    return true;
}
