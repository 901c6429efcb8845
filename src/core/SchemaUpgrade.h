#pragma once

#include <QSqlDatabase>

// Brings a database file of an older schema version up to SchemaVersion::kCurrent
// when its connection opens: every step of an upgrade runs in one
// transaction, so a file is either upgraded whole or left as it was.
namespace SchemaUpgrade {

// Upgrades the file open on `db` (before the other file is attached); true
// when it is at the program's version afterwards. A file of version 0 (not
// one of ours) or of a newer version is left alone for the version check.
bool upgrade(const QSqlDatabase &db);

} // namespace SchemaUpgrade
