#include "SchemaVersion.h"

#include <QSqlQuery>

int SchemaVersion::stored(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery q(db);
    // A schema name cannot be bound; only the program's own names come here.
    if (!q.exec(QStringLiteral("PRAGMA %1.user_version").arg(schema)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool SchemaVersion::isUsable(const QSqlDatabase &db, const QString &schema)
{
    const int version = stored(db, schema);
    return version >= 1 && version <= kCurrent;
}
