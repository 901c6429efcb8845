#pragma once

#include <QSqlDatabase>
#include <QString>

// The files of one installation: the two database files in the program
// folder, created with their full schema and seed rows, and the two data
// sources that point at them.
namespace Installation {

QString mainDatabaseFile(const QString &programFolder);
QString masterDatabaseFile(const QString &programFolder);

// Creates whichever of the two database files is missing, and the two
// folders of the exchange files beside them (ExportProforma1,
// ExportProforma2) when they are missing. An existing file is left alone.
// On failure nothing half-made is left behind.
bool createDatabases(const QString &programFolder, QString *error = nullptr);

// Registers "zirere" and "kulmdbmaster" for the folder's files in `registry`
// (the user's registry when empty), keeping any existing registration.
bool registerDataSources(const QString &programFolder, QString *error = nullptr, const QString &registry = QString());

// Runs every statement of a SQL script (a Qt resource or file path) on `db`.
bool runScript(const QSqlDatabase &db, const QString &scriptPath, QString *error = nullptr);

// Whether `path` is an SQLite database file that can be read.
bool isDatabaseFile(const QString &path);

// A file that ships with the program, named by its path under a program
// folder ("Report/rptNIL.rpt", "form/MDIMain.frm"): the installation's own
// copy in `programFolder` where the administrator has put one there, else
// the one in the folder the program's files ship in (when neither has it,
// the installation's own path, for the message that it is missing). An
// installation apart from the executable ($ZEVKUL_HOME) works without
// copies of its own.
QString shippedFile(const QString &programFolder, const QString &relativePath);
// The folder the program's files ship in: the executable's, unless set.
QString shippedFolder();
// Replaces that folder (tests); an empty text gives back the executable's.
void setShippedFolder(const QString &folder);

} // namespace Installation
