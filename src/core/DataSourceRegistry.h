#pragma once

#include <QString>

// The user's registry of named data sources: an INI file in the user's
// configuration folder, one section per data source with DSN= and DBQ= (the
// database file). Registration never replaces an existing entry.
namespace DataSourceRegistry {

// The user's registry, under $XDG_CONFIG_HOME (or ~/.config).
QString registryFile();
// The registry kept under another configuration folder: the one the program
// reads when it starts with XDG_CONFIG_HOME set to that folder.
QString registryFileIn(const QString &configFolder);
// The database file of a registered data source; empty when not registered.
QString databaseFile(const QString &dsn);
bool isRegistered(const QString &dsn);
// Registers `dsn` for `file` in `registry` (the user's when empty) unless it
// is registered there already. Returns false (with `error`) only when a
// needed write failed.
bool registerDataSource(const QString &dsn, const QString &file, QString *error = nullptr,
                        const QString &registry = QString());

} // namespace DataSourceRegistry
