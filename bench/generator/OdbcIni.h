#pragma once

#include <QList>
#include <QString>

// A user ODBC ini file of our own, for tests and benchmarks: each data
// source is an SQLite database file reached through the SQLite ODBC driver.
// Setting ODBCINI to the file makes the driver manager read it instead of
// the machine's.
namespace OdbcIni {

struct DataSource {
    QString name;
    QString databaseFile;
};

// The SQLite ODBC driver library the build found.
QString sqliteDriver();

// Writes the ini file; false (with `error`) when it cannot be written.
bool write(const QString &iniFile, const QList<DataSource> &sources, QString *error = nullptr);

// Writes the ini file and points ODBCINI (and ODBCSYSINI, at its folder) at it.
bool use(const QString &iniFile, const QList<DataSource> &sources, QString *error = nullptr);

} // namespace OdbcIni
