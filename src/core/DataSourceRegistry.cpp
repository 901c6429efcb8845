#include "DataSourceRegistry.h"

#include "ConfigIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataSourceRegistry::registryFile()
{
    return registryFileIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString DataSourceRegistry::registryFileIn(const QString &configFolder)
{
    return configFolder + QStringLiteral("/ZEVKUL/datasources.ini");
}

QString DataSourceRegistry::databaseFile(const QString &dsn)
{
    return ConfigIni(registryFile()).readKey(dsn, QStringLiteral("DBQ"), 4096);
}

bool DataSourceRegistry::isRegistered(const QString &dsn)
{
    return !databaseFile(dsn).isEmpty();
}

bool DataSourceRegistry::registerDataSource(const QString &dsn, const QString &file, QString *error,
                                            const QString &registry)
{
    const QString path = registry.isEmpty() ? registryFile() : registry;
    if (!ConfigIni(path).readKey(dsn, QStringLiteral("DBQ"), 4096).isEmpty())
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Could not create the folder of %1").arg(path);
        return false;
    }
    return ConfigIni(path).writeKeys(dsn, {{QStringLiteral("DSN"), dsn}, {QStringLiteral("DBQ"), file}}, error);
}
