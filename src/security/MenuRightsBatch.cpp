/*
 * Holds one group's APPL_RIGHTS rows in memory, keyed by trimmed menu id and marked Stored, Added
 * or Changed. Load fills the rows as Stored, while setAccess and ensureRow add or mark rows
 * without touching the database. Apply then inserts the Added rows and updates the Changed ones in
 * one transaction, and marks every row Stored once it commits. The writes go to the group of the
 * last Load, so edits need a Load first.
 */
#include "MenuRightsBatch.h"

#include "Db.h"
#include "TransactionScope.h"

#include <QSqlQuery>

namespace {
// Audit times are written as text, yyyy-MM-dd HH:mm:ss in local time.
QVariant now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
} // namespace

MenuRightsBatch::MenuRightsBatch(const QSqlDatabase &db)
    : m_db(db)
{
}

void MenuRightsBatch::Clear()
{
    m_groupId.clear();
    m_rows.clear();
}

bool MenuRightsBatch::Load(const QString &groupId, DbError *error)
{
    // The batch is cleared first, so a failed query leaves no rows but already holds the new group
    // id.
    Clear();
    m_groupId = groupId;
    QSqlQuery rows(m_db);
    rows.setForwardOnly(true);
    if (!Db::exec(rows,
                  QStringLiteral("Select MENU_ID, Menu_Access, CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime "
                                 "from APPL_RIGHTS where Group_id=?"),
                  {groupId}, error))
        return false;
    while (rows.next()) {
        const QString menuId = rows.value(0).toString().trimmed();
        if (m_rows.contains(menuId))
            continue; // the first row of an entry counts
        m_rows.insert(menuId, {rows.value(1).toString(), rows.value(2).toString(), rows.value(3),
                               rows.value(4).toString(), rows.value(5), State::Stored});
    }
    return true;
}

std::optional<QString> MenuRightsBatch::access(const QString &menuId) const
{
    const auto it = m_rows.constFind(menuId.trimmed());
    if (it == m_rows.constEnd())
        return std::nullopt;
    return it->access;
}

void MenuRightsBatch::setAccess(const QString &menuId, bool granted)
{
    const QString key = menuId.trimmed();
    // A new row starts Added with the creator's audit values. An Added row that is edited again
    // stays Added, so Apply still inserts it; only a Stored row turns Changed.
    auto it = m_rows.find(key);
    if (it == m_rows.end()) {
        it = m_rows.insert(key, Row{});
        it->state = State::Added;
        it->createdId = gUserID;
        it->createdDateTime = now();
    } else if (it->state == State::Stored) {
        it->state = State::Changed;
    }
    it->access = granted ? QStringLiteral("Y") : QStringLiteral("N");
    it->updatedId = gUserID;
    it->updatedDateTime = now();
}

bool MenuRightsBatch::ensureRow(const QString &menuId)
{
    const QString key = menuId.trimmed();
    if (m_rows.contains(key))
        return false;
    // The row withholds the entry but gets no audit user or time, unlike a row added by setAccess.
    Row row;
    row.access = QStringLiteral("N");
    row.state = State::Added;
    m_rows.insert(key, row);
    return true;
}

bool MenuRightsBatch::hasChanges() const
{
    for (const Row &row : m_rows)
        if (row.state != State::Stored)
            return true;
    return false;
}

bool MenuRightsBatch::Apply(DbError *error)
{
    // With nothing to write, no transaction is opened.
    if (!hasChanges())
        return true;
    TransactionScope transaction(m_db);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    // QHash order is arbitrary, so the rows are written in no set order; each statement depends
    // only on its own row.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const Row &row = it.value();
        if (row.state == State::Stored)
            continue;
        QSqlQuery q(m_db);
        if (row.state == State::Added) {
            if (!Db::exec(q,
                          QStringLiteral("Insert into APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access, CreatedId, "
                                         "CreatedDateTime, UpdatedId, UpdatedDateTime) values (?,?,?,?,?,?,?)"),
                          {m_groupId, it.key(), row.access, row.createdId, row.createdDateTime, row.updatedId,
                           row.updatedDateTime},
                          error))
                return false;
            continue;
        }
        if (!Db::exec(q,
                      QStringLiteral("Update APPL_RIGHTS set Menu_Access=?, UpdatedId=?, UpdatedDateTime=? "
                                     "where Group_ID=? and MENU_ID=?"),
                      {row.access, row.updatedId, row.updatedDateTime, m_groupId, it.key()}, error))
            return false;
        // The row went away since it was read (the group or the menu was
        // replaced meanwhile): writing it now would grant nothing it shows.
        if (q.numRowsAffected() == 0) {
            if (error)
                *error = DbError::other(
                    QStringLiteral("The rights of the group %1 were removed meanwhile; nothing was saved.").arg(m_groupId));
            return false;
        }
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    // States change only after the commit, so a failed Apply keeps every edit for another try.
    for (Row &row : m_rows)
        row.state = State::Stored;
    return true;
}
