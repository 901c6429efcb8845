#pragma once

#include "SchemaVersion.h"

#include <QSqlDatabase>

// Brings a database file of an older schema version up to SchemaVersion::kCurrent
// when its connection opens: every step of an upgrade runs in one
// transaction, so a file is either upgraded whole or left as it was.
namespace SchemaUpgrade {

// Whether the file open on `db` is the program's file `file` at a version
// this program works on or brings up to its own: marked as that file and of
// a version from 1 to SchemaVersion::kCurrent, or, made before files were
// marked, holding every table of that file with every column it had at the
// file's version. Reads only. The opening checks both files so before it
// upgrades either, so that a start that halts leaves both as they were.
bool recognises(const QSqlDatabase &db, SchemaVersion::File file);

// Upgrades the file open on `db` (before the other file is attached), which
// is to be the program's file `file`; true when it is at the program's
// version afterwards. A file that recognises() refuses is left untouched.
bool upgrade(const QSqlDatabase &db, SchemaVersion::File file);

} // namespace SchemaUpgrade
