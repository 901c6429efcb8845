#include "OdbcIni.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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
    qputenv("ODBCINI", QFile::encodeName(QFileInfo(iniFile).absoluteFilePath()));
    qputenv("ODBCSYSINI", QFile::encodeName(QFileInfo(iniFile).absolutePath()));
    return true;
}
