#include "DataSourceRegistry.h"

#include "ConfigIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataSourceRegistry::registryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ZEVKUL/datasources.ini");
}

QString DataSourceRegistry::databaseFile(const QString &dsn)
{
    return ConfigIni(registryFile()).readKey(dsn, QStringLiteral("DBQ"), 4096);
}

bool DataSourceRegistry::isRegistered(const QString &dsn)
{
    return !databaseFile(dsn).isEmpty();
}

bool DataSourceRegistry::registerDataSource(const QString &dsn, const QString &file, QString *error)
{
    if (isRegistered(dsn))
        return true;
    const QString path = registryFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Could not create the folder of %1").arg(path);
        return false;
    }
    return ConfigIni(path).writeKeys(dsn, {{QStringLiteral("DSN"), dsn}, {QStringLiteral("DBQ"), file}}, error);
}
