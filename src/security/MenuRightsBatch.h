#pragma once

#include "DbError.h"
#include "Global.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The menu rights of one group as the access-rights window edits them: the
// group's APPL_RIGHTS rows, with the rows added and changed since the load
// held back until Apply writes them all in one transaction.
class MenuRightsBatch
{
public:
    explicit MenuRightsBatch(const QSqlDatabase &db = gConnMain());

    // Loads the rights of a group; whatever was not applied is dropped. On a
    // failure (with `error`) the batch holds no rows.
    bool Load(const QString &groupId, DbError *error = nullptr);
    // Drops every row and every edit; the batch then belongs to no group.
    void Clear();
    QString groupId() const { return m_groupId; }

    // "Y" or "N" as the batch holds it; nullopt when the entry has no row.
    std::optional<QString> access(const QString &menuId) const;
    // Grants or withholds an entry, adding its row when there is none; the
    // logged-in user and the time go into the audit columns.
    void setAccess(const QString &menuId, bool granted);
    // Adds a row that withholds the entry when it has none; true when one was added.
    bool ensureRow(const QString &menuId);

    bool hasChanges() const;
    // Writes every added and changed row in one transaction. On a failure
    // (with `error`) nothing is written and the edits stay in the batch.
    bool Apply(DbError *error = nullptr);

private:
    enum class State { Stored, Added, Changed };
    struct Row {
        QString access;
        QString createdId;
        QVariant createdDateTime;
        QString updatedId;
        QVariant updatedDateTime;
        State state = State::Stored;
    };

    QSqlDatabase m_db;
    QString m_groupId;
    QHash<QString, Row> m_rows; // by menu id, trimmed
};
