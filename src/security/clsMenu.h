#pragma once

#include "Global.h"
#include "SecurityRecord.h"

#include <QString>

class QSqlQuery;

// One entry of the menu table APPL_MENU: the name of a main-window menu
// control, its parent entry, visibility, place in the menu and prompt.
// Assigning a new id loads the row.
class clsMenu : public SecurityRecord
{
public:
    explicit clsMenu(const QSqlDatabase &db = gConnMain());

    QString MENU_VISIBLE() const { return m_visible; }
    void setMENU_VISIBLE(const QString &v) { assign(m_visible, v); }
    QString MENU_PARENT() const { return m_parent; }
    void setMENU_PARENT(const QString &v) { assign(m_parent, v); }
    qint32 MENU_ORDER() const { return m_order; }
    void setMENU_ORDER(qint32 v) { assign(m_order, v); }
    QString MENU_ID() const { return m_id; }
    void setMENU_ID(const QString &id);
    QString MENU_NAME() const { return m_name; }
    void setMENU_NAME(const QString &v) { assign(m_name, v); }
    QString MENU_PROMPT() const { return m_prompt; }
    void setMENU_PROMPT(const QString &v) { assign(m_prompt, v); }

    // Inserts (new record) or updates the row. False when nothing was dirty
    // or the statement failed. An insert whose id is taken already takes the
    // next free id and runs once more. A failure keeps the record new and
    // dirty and goes to `error` when given, else to the user.
    bool SaveData(DbError *error = nullptr);
    void GetData(const QString &id);
    // Deletes the entry the record holds; on success the record is cleared.
    bool Delete();
    // The next free id: one more than the highest numeric id, "1" for an
    // empty table; empty when the table cannot be read.
    QString GetNextCD() const;

private:
    void ClearData();
    bool OpenRow(QSqlQuery &rows, const QString &id);
    void LoadFromRecordset(QSqlQuery &rows);
    bool ExecuteSql(DbError *error);

    QString m_id;
    QString m_name;
    QString m_parent;
    QString m_visible = QStringLiteral("1");
    qint32 m_order = 0;
    QString m_prompt;
};
