#pragma once

#include <QSqlDatabase>
#include <QString>

// The version of the database layout this program reads and writes, kept in
// each database file as PRAGMA user_version. A file of another program (or an
// empty one) holds 0; a file written by a newer program holds a higher number.
namespace SchemaVersion {

// The layout of this program (2: the register is keyed by bank code and
// branch number). Raise it with every change to the schema files
// and teach the opening of the connections to bring older files up to it.
constexpr int kCurrent = 2;

// The version stored in a schema of the connection ("main" or an attached
// one); -1 when it cannot be read.
int stored(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));

// Whether the program can work on the file of that schema: one of ours, made
// by this program or an older one (1 up to kCurrent).
bool isUsable(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));

} // namespace SchemaVersion
