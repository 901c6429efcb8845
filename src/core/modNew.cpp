#include "modNew.h"

#include "ConfigIni.h"
#include "DataSourceRegistry.h"
#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "SchemaUpgrade.h"
#include "SchemaVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

std::function<void(int)> &endHandler()
{
    static std::function<void(int)> h;
    return h;
}
std::function<void()> &bankSetupRunner()
{
    static std::function<void()> r;
    return r;
}
std::function<void()> &loginLauncher()
{
    static std::function<void()> l;
    return l;
}

const char *const kHaltMessage = "Can not open database. Halting application.";

// A committed save survives a crash or a power cut, and an interrupted one
// leaves nothing behind, in both files. The rollback journal keeps a
// transaction that writes both files atomic across them (WAL would not);
// EXTRA also syncs the folder once the journal is deleted, which is the
// moment of the commit. A pragma acts on one schema, so both get it.
bool makeCommitsDurable(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const char *schema : {"main", "other"})
        if (!q.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(QLatin1String(schema)))
            || !q.exec(QStringLiteral("PRAGMA %1.synchronous=EXTRA").arg(QLatin1String(schema))))
            return false;
    return true;
}

// Whether the program can write the file of a schema of the connection: the
// file itself (SQLite opens a file it may not write read-only) and its
// folder, where each save writes and removes its journal.
bool isWritable(const QSqlDatabase &db, const char *schema, const QString &file)
{
    sqlite3 *handle = Db::handle(db);
    return handle && sqlite3_db_readonly(handle, schema) == 0
           && QFileInfo(QFileInfo(file).absolutePath()).isWritable();
}

SchemaVersion::File fileOf(const QString &kind)
{
    return kind == QLatin1String("main") ? SchemaVersion::File::Main : SchemaVersion::File::Master;
}

// Opens one connection on the file its data source names, with the settings
// every connection gets. The file must be the program's own, the one its data
// source is for, of a version the program can work on, and writable; it is
// not changed here (see bringUp).
bool openOne(const QString &dsn, const QString &otherDsn, const QString &kind)
{
    QSqlDatabase db = QSqlDatabase::contains(dsn) ? QSqlDatabase::database(dsn, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dsn);
    if (db.isOpen())
        db.close();
    Global::ResetTransactionLevel(db);

    // QSQLITE would quietly create an empty file; the file must already be a database.
    const QString file = DataSourceRegistry::databaseFile(dsn);
    const QString otherFile = DataSourceRegistry::databaseFile(otherDsn);
    if (file.isEmpty() || !Installation::isDatabaseFile(file) || otherFile.isEmpty()
        || !Installation::isDatabaseFile(otherFile))
        return false;

    db.setDatabaseName(file);
    db.setUserName(QStringLiteral("KUL"));
    db.setPassword(QStringLiteral("wox"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return false;
    // Every open is a connection of its own to the caches that keep
    // something of it (Db::generation).
    Db::generation(db);

    QSqlQuery q(db);
    const bool readable =
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))
        // A row that an INSERT OR REPLACE deletes runs its delete triggers,
        // which keep the returns' row counts.
        && q.exec(QStringLiteral("PRAGMA recursive_triggers=ON"))
        && q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    q.finish(); // the upgrade changes the schema: no statement may still be reading it
    const bool ok = readable && SchemaUpgrade::recognises(db, fileOf(kind)) && isWritable(db, "main", file);
    if (!ok)
        db.close();
    return ok;
}

// Brings the file of an open connection up to the program's layout, once both
// files have passed openOne, and gives the connection the program's functions.
bool bringUp(const QString &dsn, const QString &kind)
{
    QSqlDatabase db = QSqlDatabase::database(dsn, false);
    const SchemaVersion::File own = fileOf(kind);
    const bool ok = SchemaUpgrade::upgrade(db, own) && SchemaVersion::isFile(db, own) && Db::registerFunctions(db);
    if (!ok)
        db.close();
    return ok;
}

// Gives an open connection the other database's tables it reads (once both
// files are at the program's layout), and the settings of its commits.
bool attachOther(const QString &dsn, const QString &otherDsn, const QString &kind)
{
    QSqlDatabase db = QSqlDatabase::database(dsn, false);
    const QString otherFile = DataSourceRegistry::databaseFile(otherDsn);
    const SchemaVersion::File other =
        fileOf(kind) == SchemaVersion::File::Main ? SchemaVersion::File::Master : SchemaVersion::File::Main;
    if (!Db::run(db, QStringLiteral("ATTACH DATABASE ? AS other"), {otherFile})
        || !SchemaVersion::isFile(db, other, QStringLiteral("other")) || !isWritable(db, "other", otherFile)
        || !makeCommitsDurable(db)
        || !Installation::runScript(db, QStringLiteral(":/sql/%1_bridge.sql").arg(kind))) {
        db.close();
        return false;
    }
    return true;
}

} // namespace

QString modNew::ProgramFolder()
{
    const QString home = qEnvironmentVariable("ZEVKUL_HOME");
    if (!home.isEmpty())
        return QFileInfo(home).absoluteFilePath();
    return QCoreApplication::applicationDirPath();
}

QString modNew::ConfigFile() { return ProgramFolder() + QStringLiteral("/config.INI"); }

void modNew::EndProgram(int code)
{
    if (endHandler()) {
        endHandler()(code);
        return;
    }
    std::fflush(nullptr);
    std::exit(code);
}

void modNew::setEndProgramHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }
void modNew::setBankSetupRunner(std::function<void()> runner) { bankSetupRunner() = std::move(runner); }
void modNew::setLoginLauncher(std::function<void()> launcher) { loginLauncher() = std::move(launcher); }

bool modNew::ReadConfiguration()
{
    const ConfigIni ini(ConfigFile());
    const QString section = QStringLiteral("INSTALL");
    struct Key {
        const char *name;
        QString *value;
    };
    const Key keys[] = {{"BANKID", &gBankID}, {"BANKNAME", &gBankName}, {"BANKTYPE", &gBankType},
                        {"ISPUBLIC", &gIsPublic}, {"RRB", &gRRB}};
    for (const Key &k : keys) {
        const QString value = ini.readKey(section, QLatin1String(k.name));
        if (!value.isEmpty()) {
            *k.value = value;
            continue;
        }
        if (!bankSetupRunner()) {
            std::fprintf(stderr, "%s: the key %s of section INSTALL is missing or empty.\n",
                         qPrintable(ConfigFile()), k.name);
            EndProgram(1);
            return false;
        }
        bankSetupRunner()();
        // The set-up window sets the installation values; without a bank the
        // program ends without a word (for RRB the test is on its own value).
        const QString &tested = (k.value == &gRRB) ? gRRB : gBankID;
        if (tested.isEmpty()) {
            EndProgram(0);
            return false;
        }
    }
    return true;
}

bool modNew::OpenConnections()
{
    // Both files are looked at before either is upgraded: a start that halts
    // on one of them leaves the other as it was too.
    if (openOne(kConnMain, kConnMaster, QStringLiteral("main"))
        && openOne(kConnMaster, kConnMain, QStringLiteral("master"))
        && bringUp(kConnMain, QStringLiteral("main")) && bringUp(kConnMaster, QStringLiteral("master"))
        && attachOther(kConnMain, kConnMaster, QStringLiteral("main"))
        && attachOther(kConnMaster, kConnMain, QStringLiteral("master")))
        return true;
    Prompt::show(QString::fromLatin1(kHaltMessage), Global::AppTitle(), Prompt::Icon::None, Prompt::Ok);
    EndProgram(1);
    return false;
}

void modNew::CloseConnections()
{
    for (const QString &name : {kConnMain, kConnMaster}) {
        if (!QSqlDatabase::contains(name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            Global::ResetTransactionLevel(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

bool modNew::Main()
{
    if (!ReadConfiguration())
        return false;
    if (!OpenConnections())
        return false;
    Global::EnsureShortDateFormat();
    if (loginLauncher())
        loginLauncher()();
    return true;
}
