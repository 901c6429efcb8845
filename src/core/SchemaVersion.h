#pragma once

#include <QSqlDatabase>
#include <QString>

// The version of the database layout this program reads and writes, kept in
// each database file as PRAGMA user_version, and the mark that tells which of
// the program's two files a file is, kept as PRAGMA application_id. A file of
// another program (or an empty one) holds neither; a file written by a newer
// program holds a higher version.
namespace SchemaVersion {

// The layout of this program. Raise it with every change to the schema
// files and teach SchemaUpgrade to bring older files up to it.
// 2: the register is keyed by bank code and branch number.
// 3: the files carry their marks; the returns keep their row counts and
//    find a name prefix through an index.
// 4: the register keeps, per bank, the count of its branch numbers made of
//    digits.
// 5: the masters' file finds a centre by district and code through one index.
// 6: that index is kept by triggers that cost a write of the centres little.
// 7: the index holds whoever writes the centres (no version or link is
//    written over) and costs a write of them less.
// 8: a write that names no number is never refused, whatever numbers the
//    centres hold; one that writes a version or link over another is done
//    as SQLite says, and the index follows.
constexpr int kCurrent = 8;

// The program's two files.
enum class File { Main, Master };

// The mark of each file (PRAGMA application_id): "ZKUL" for the returns'
// file, "ZKMS" for the masters'.
constexpr int kMainMark = 0x5A4B554C;
constexpr int kMasterMark = 0x5A4B4D53;
constexpr int mark(File file) { return file == File::Main ? kMainMark : kMasterMark; }

// The version stored in a schema of the connection ("main" or an attached
// one); -1 when it cannot be read.
int stored(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));
// The mark stored in a schema of the connection; 0 for none, -1 when it
// cannot be read.
int storedMark(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));

// Whether the program can work on the file of that schema: one of ours, made
// by this program or an older one (1 up to kCurrent).
bool isUsable(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));
// Whether the file of that schema is the program's file `file`: usable, and
// marked as that one (a file of the other kind, or another program's file
// that happens to carry our version, is not).
bool isFile(const QSqlDatabase &db, File file, const QString &schema = QStringLiteral("main"));

} // namespace SchemaVersion
