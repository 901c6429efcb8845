#include "SchemaVersion.h"

#include <QSqlQuery>

namespace {

int pragma(const QSqlDatabase &db, const QString &schema, const char *name)
{
    QSqlQuery q(db);
    // A schema name cannot be bound; only the program's own names come here.
    if (!q.exec(QStringLiteral("PRAGMA %1.%2").arg(schema, QLatin1String(name))) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

int SchemaVersion::stored(const QSqlDatabase &db, const QString &schema)
{
    return pragma(db, schema, "user_version");
}

int SchemaVersion::storedMark(const QSqlDatabase &db, const QString &schema)
{
    return pragma(db, schema, "application_id");
}

bool SchemaVersion::isUsable(const QSqlDatabase &db, const QString &schema)
{
    const int version = stored(db, schema);
    return version >= 1 && version <= kCurrent;
}

bool SchemaVersion::isFile(const QSqlDatabase &db, File file, const QString &schema)
{
    return isUsable(db, schema) && storedMark(db, schema) == mark(file);
}
