#pragma once

#include <QString>

// The user's registry of named data sources: an INI file in the user's
// configuration folder, one section per data source with DSN= and DBQ= (the
// database file). Registration never replaces an existing entry.
namespace DataSourceRegistry {

QString registryFile();
// The database file of a registered data source; empty when not registered.
QString databaseFile(const QString &dsn);
bool isRegistered(const QString &dsn);
// Registers `dsn` for `file` unless it is registered already. Returns false
// (with `error`) only when a needed write failed.
bool registerDataSource(const QString &dsn, const QString &file, QString *error = nullptr);

} // namespace DataSourceRegistry
