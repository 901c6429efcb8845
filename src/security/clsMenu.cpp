#include "clsMenu.h"

#include "Db.h"

#include <QSqlQuery>

clsMenu::clsMenu(const QSqlDatabase &db)
    : SecurityRecord(db)
{
}

void clsMenu::setMENU_ID(const QString &id)
{
    assignKey(m_id, id, [this] { ClearData(); }, [this](const QString &key) { GetData(key); });
}

void clsMenu::ClearData()
{
    m_name.clear();
    m_prompt.clear();
    m_parent.clear();
    m_order = 0;
    m_visible = QStringLiteral("1");
}

bool clsMenu::OpenRow(QSqlQuery &rows, const QString &id)
{
    if (!id.isEmpty())
        return openRows(rows, QStringLiteral("Select * from APPL_MENU where MENU_ID=?"), {id.trimmed()});
    return openRows(rows, QStringLiteral("Select * from APPL_MENU order by MENU_NAME"), {});
}

void clsMenu::LoadFromRecordset(QSqlQuery &rows)
{
    if (!nextRow(rows)) {
        ClearData();
        return;
    }
    m_name = rows.value(QStringLiteral("MENU_NAME")).toString();
    m_prompt = rows.value(QStringLiteral("MENU_PROMPT")).toString();
    m_parent = rows.value(QStringLiteral("MENU_PARENT")).toString();
    m_visible = rows.value(QStringLiteral("MENU_VISIBLE")).toString();
    m_order = rows.value(QStringLiteral("MENU_ORDER")).toInt();
}

void clsMenu::GetData(const QString &id)
{
    // A row that cannot be read loads nothing, and is never saved over.
    QSqlQuery rows;
    if (OpenRow(rows, id))
        LoadFromRecordset(rows);
}

QString clsMenu::GetNextCD() const
{
    DbError error;
    const auto highest = Db::scalar(
        m_db, QStringLiteral("Select Max(") + Global::ValExpression(QStringLiteral("MENU_ID")) + QStringLiteral(") from APPL_MENU"),
        {}, &error);
    if (!highest)
        return error.isError() ? QString() : QStringLiteral("1");
    return QString::number(qint64(highest->isNull() ? 0 : highest->toDouble()) + 1);
}

bool clsMenu::ExecuteSql(DbError *error)
{
    if (m_isNew)
        return executeSave(QStringLiteral("Insert into APPL_MENU  ( MENU_ID,MENU_NAME,MENU_PARENT,MENU_VISIBLE,MENU_ORDER,"
                                          "MENU_PROMPT) values (?,?,?,?,?,?)"),
                           {m_id, m_name, m_parent, m_visible, m_order, m_prompt}, error);
    return executeSave(QStringLiteral("Update APPL_MENU  set  MENU_NAME =?, MENU_PROMPT=?, MENU_PARENT=?, MENU_VISIBLE=?,"
                                      " MENU_order=? where MENU_ID =?"),
                       {m_name, m_prompt, m_parent, m_visible, m_order, m_id.trimmed()}, error);
}

bool clsMenu::SaveData(DbError *error)
{
    if (!m_isDirty)
        return false;
    if (saveRefused(QStringLiteral("menu entry"), m_id, error))
        return false;
    DbError failure;
    if (ExecuteSql(&failure))
        return true;
    // An id taken in the meantime: one more try under the next free id.
    if (m_isNew && failure.isDuplicateKey()) {
        const QString next = GetNextCD();
        if (!next.isEmpty() && next != m_id) {
            m_id = next;
            failure = DbError();
            if (ExecuteSql(&failure))
                return true;
        }
    }
    if (error)
        *error = failure;
    else
        failure.report();
    return false;
}

bool clsMenu::Delete()
{
    if (!executeDelete(QStringLiteral("Delete from APPL_MENU where MENU_ID=?"), {m_id}))
        return false;
    m_id.clear();
    ClearData();
    return true;
}
