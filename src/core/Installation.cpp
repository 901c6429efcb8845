#include "Installation.h"

#include "DataSourceRegistry.h"
#include "Global.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Makes the folder's entries (a file just renamed into place) reach the
// disk, so that a power cut never leaves a file half made or a name that
// points nowhere.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool createOne(const QString &file, const QString &kind, QString *error)
{
    if (QFileInfo::exists(file))
        return true;
    const QString tmp = file + QStringLiteral(".new");
    QFile::remove(tmp);
    const QString name = QStringLiteral("zevkul-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tmp);
        ok = db.open();
        if (!ok && error)
            *error = QStringLiteral("Could not create %1: %2").arg(file, db.lastError().text());
        if (ok) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
            ok = db.transaction();
            ok = ok && Installation::runScript(db, QStringLiteral(":/sql/%1_schema.sql").arg(kind), error)
                 && Installation::runScript(db, QStringLiteral(":/sql/%1_seed.sql").arg(kind), error);
            if (ok) {
                ok = db.commit();
                if (!ok && error)
                    *error = db.lastError().text();
            } else {
                db.rollback();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The new file is complete on disk (its commit synced it); its name
    // is given in one step, and the folder synced after it.
    if (ok && (!QFile::rename(tmp, file) || !syncFolder(QFileInfo(file).absolutePath()))) {
        ok = false;
        if (error)
            *error = QStringLiteral("Could not create %1").arg(file);
    }
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

} // namespace

QString Installation::mainDatabaseFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/ZEVKUL.db");
}

QString Installation::masterDatabaseFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/ZEVKULMASTER.db");
}

bool Installation::createDatabases(const QString &programFolder, QString *error)
{
    if (!createOne(mainDatabaseFile(programFolder), QStringLiteral("main"), error)
        || !createOne(masterDatabaseFile(programFolder), QStringLiteral("master"), error))
        return false;
    // The exports write into these folders and never make them themselves.
    for (const QString &folder : {QStringLiteral("ExportProforma1"), QStringLiteral("ExportProforma2")}) {
        if (!QDir(programFolder).mkpath(folder)) {
            if (error)
                *error = QStringLiteral("Could not create %1/%2").arg(programFolder, folder);
            return false;
        }
    }
    return true;
}

bool Installation::registerDataSources(const QString &programFolder, QString *error, const QString &registry)
{
    return DataSourceRegistry::registerDataSource(kConnMain, mainDatabaseFile(programFolder), error, registry)
           && DataSourceRegistry::registerDataSource(kConnMaster, masterDatabaseFile(programFolder), error, registry);
}

bool Installation::runScript(const QSqlDatabase &db, const QString &scriptPath, QString *error)
{
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Could not read %1").arg(scriptPath);
        return false;
    }
    const QByteArray script = f.readAll();
    QByteArray statement;
    QSqlQuery q(db);
    for (const QByteArray &line : script.split('\n')) {
        statement += line;
        statement += '\n';
        // sqlite3_complete knows where a statement ends, triggers included.
        if (!sqlite3_complete(statement.constData()))
            continue;
        const QString sql = QString::fromUtf8(statement).trimmed();
        statement.clear();
        if (!q.exec(sql)) {
            if (error)
                *error = QStringLiteral("%1: %2\n%3").arg(scriptPath, q.lastError().text(), sql.left(300));
            return false;
        }
    }
    return true;
}

namespace {
QString &shippedFolderSet()
{
    static QString folder;
    return folder;
}
} // namespace

QString Installation::shippedFolder()
{
    return shippedFolderSet().isEmpty() ? QCoreApplication::applicationDirPath() : shippedFolderSet();
}

void Installation::setShippedFolder(const QString &folder)
{
    shippedFolderSet() = folder;
}

QString Installation::shippedFile(const QString &programFolder, const QString &relativePath)
{
    const QString own = QDir(programFolder).filePath(relativePath);
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(shippedFolder()).filePath(relativePath);
    // Neither: the installation's own place is named, where it can be put.
    return QFileInfo::exists(shipped) ? shipped : own;
}

bool Installation::isDatabaseFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray header("SQLite format 3\0", 16);
    return f.read(16) == header;
}
