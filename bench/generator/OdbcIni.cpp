#include "OdbcIni.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <dlfcn.h>

QString OdbcIni::sqliteDriver() { return QStringLiteral(ZEVKUL_SQLITE_ODBC_DRIVER); }

bool OdbcIni::write(const QString &iniFile, const QList<DataSource> &sources, QString *error)
{
    QFile file(iniFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    for (const DataSource &s : sources) {
        // StepAPI streams the rows of a query instead of loading them first.
        out << '[' << s.name << "]\n"
            << "Driver=" << sqliteDriver() << '\n'
            << "Database=" << QFileInfo(s.databaseFile).absoluteFilePath() << '\n'
            << "StepAPI=1\n"
            << "Timeout=5000\n\n";
    }
    out.flush();
    return file.flush();
}

bool OdbcIni::use(const QString &iniFile, const QList<DataSource> &sources, QString *error)
{
    if (!write(iniFile, sources, error))
        return false;
    // The driver (and the installer library it reads the data sources with)
    // is loaded and unloaded with every connection; held loaded here, it is
    // loaded once for the whole run, and a sanitizer can name its frames.
    static void *const driver = dlopen(QFile::encodeName(sqliteDriver()).constData(), RTLD_NOW | RTLD_NODELETE);
    static void *const installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    Q_UNUSED(driver);
    Q_UNUSED(installer);
    qputenv("ODBCINI", QFile::encodeName(QFileInfo(iniFile).absoluteFilePath()));
    qputenv("ODBCSYSINI", QFile::encodeName(QFileInfo(iniFile).absolutePath()));
    return true;
}
