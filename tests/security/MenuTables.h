#pragma once

// What the menu and rights tests read back from the menu tables, and the
// form description file the build writes, put where an installation reads it.

#include "Db.h"
#include "Global.h"
#include "MenuImport.h"
#include "modNew.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace MenuTables {

// Every row of the menu table as "id|name|parent|order|visible|prompt", by id.
inline QStringList menuRows()
{
    QStringList rows;
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT MENU_ID, MENU_NAME, MENU_PARENT, MENU_ORDER, MENU_VISIBLE, MENU_PROMPT "
                                    "FROM APPL_MENU ORDER BY val(MENU_ID)")))
        return {QStringLiteral("unreadable")};
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < 6; ++i)
            cols << q.value(i).toString();
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

// Every rights row as "group|menu id|access", by group and menu id.
inline QStringList rightsRows()
{
    QStringList rows;
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT Group_ID, MENU_ID, Menu_Access FROM APPL_RIGHTS ORDER BY Group_ID, val(MENU_ID)")))
        return {QStringLiteral("unreadable")};
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
    return rows;
}

// The installation's own form description file holds `text`.
inline bool writeForm(const QByteArray &text)
{
    const QString path = QDir(modNew::ProgramFolder()).filePath(QStringLiteral("form/MDIMain.frm"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The form description file the build writes from the main window's menu,
// put where the installation reads it.
inline bool shipForm()
{
    QFile shipped(QStringLiteral(ZEVKUL_FORM_FILE));
    return shipped.open(QIODevice::ReadOnly) && writeForm(shipped.readAll());
}

} // namespace MenuTables
