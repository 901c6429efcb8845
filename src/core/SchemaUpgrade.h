#pragma once

#include "SchemaVersion.h"

#include <QSqlDatabase>
#include <QStringList>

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

// The statements that take the centres' key out of a master file: its
// tables and the triggers that keep it (the upgrade to version 7 takes out
// the key of version 5 or 6; a benchmark measures the file without it).
QStringList centreKeyRemoval();
// The statements that give a master file's centres' key the triggers of the
// schema file, and the table of their note, in place of those it has; the
// key's rows stay (the upgrade to version 8).
QStringList centreKeyTriggersAnew();
// The statements that make the centres' key of the schema file in a master
// file without one and fill it from the centres the file holds: the table,
// one statement that fills it, then its index and its triggers.
QStringList centreKeyMaking();
// The one statement that fills the centres' key from the centres the file
// holds (those of `condition`, on the versions `c`, when given), for a key
// that holds none of their pairs yet.
QString centreKeyFill(const QString &condition = QString());

} // namespace SchemaUpgrade
