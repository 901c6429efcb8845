#pragma once

#include "SchemaVersion.h"

#include <QSqlDatabase>

// Brings a database file of an older schema version up to SchemaVersion::kCurrent
// when its connection opens: every step of an upgrade runs in one
// transaction, so a file is either upgraded whole or left as it was.
namespace SchemaUpgrade {

// Upgrades the file open on `db` (before the other file is attached), which
// is to be the program's file `file`; true when it is at the program's
// version afterwards. A file that is not that one of ours (version 0, a
// newer version, the other file's mark, or an older file without the
// tables of that file) is left untouched for the checks of the opening.
bool upgrade(const QSqlDatabase &db, SchemaVersion::File file);

} // namespace SchemaUpgrade
