/*
 * Qt Test cases for program start-up: reading the INSTALL section of the configuration file,
 * falling back to bank set-up, the INI writer, data source registration, opening the two database
 * connections, and creating a new installation. Each test constructs a TestHome before it touches
 * any file. Tests replace the end-program handler and the bank set-up runner with lambdas that
 * record the exit code or count the runs, so an ending shows up as a value; -1 means no ending was
 * requested. Helpers in the anonymous namespace stamp, fill or lock database files to build each
 * refusal case.
 */
#include "ConfigIni.h"
#include "DataSourceRegistry.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "SchemaVersion.h"
#include "TestHome.h"
#include "modNew.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// Writes PRAGMA user_version into a database file through a connection of its own.
void setUserVersion(const QString &file, int version)
{
    {
        // The connection name "stamp" keeps this helper apart from the program's connections. The
        // inner block destroys db before removeDatabase, because Qt warns when a connection is
        // removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stamp"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The stray table gives the stamped file a schema that is not the program's own, which the
        // foreign cases rely on.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS notes(x)")));
        // QVERIFY in a void helper only returns from the helper on failure. The failure is still
        // recorded against the calling test.
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stamp"));
}

// Adds an empty table of one column to a database file.
void createEmptyTable(const QString &file, const QString &table)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stamp"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        // This reuses the name "stamp", so it must not run while setUserVersion's connection
        // exists. Both helpers remove that connection before returning.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE %1 (x)").arg(table)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stamp"));
}

// WriteOnly truncates, so the file ends up holding exactly data. If the open fails, the calling
// test is marked failed.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The only prompt text that each openConnectionsRefuses row expects to be shown.
const QString kHalt = QStringLiteral("Can not open database. Halting application.");

// A file the program cannot write while the object lives: without write
// permission, or, for a user who may write any file, marked immutable.
class ReadOnlyFile
{
public:
    // The file is first cut to read permission only. If it still opens for writing, as it does for
    // root, chattr +i is tried, and its success is recorded so the destructor knows whether to
    // undo it.
    explicit ReadOnlyFile(const QString &path) : m_path(path)
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (writable())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    // The immutable flag is cleared before owner read-write is restored, so the file can be
    // changed or removed again after the test.
    ~ReadOnlyFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool isReadOnly() const { return !writable(); }

private:
    // This probes by really opening read-write, so it reflects root's override and the immutable
    // flag, not just the permission bits.
    bool writable() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadWrite);
    }
    QString m_path;
    bool m_immutable = false;
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void readsConfiguration();
    void missingKeyWithoutSetupEnds();
    void setupRunsOnceAndStartupGoesOn();
    void setupClosedWithoutSaving_data();
    void setupClosedWithoutSaving();
    void garbageConfig();
    void writerKeepsOtherLines();
    void failedWriteIsReported();
    void registrationNeverReplaces();
    void openConnections();
    void openConnectionsRefuses_data();
    void openConnectionsRefuses();
    void newInstallationSchema();
    void unwritableFolder();
};

// CRLF line endings are used. BANKID=1 under [OTHER] must not be read. '  012  ' comes back
// trimmed with its leading zero, lowercase banktype is still found, and a 100-character BANKNAME
// keeps only its first 99.
void TestStartup::readsConfiguration()
{
    TestHome home;
    const QString name100 = QString(100, QLatin1Char('N'));
    writeFile(modNew::ConfigFile(), "[OTHER]\r\nBANKID=1\r\n[INSTALL]\r\nBANKID=  012  \r\nBANKNAME=" + name100.toLatin1()
                                        + "\r\nbanktype=1\r\nISPUBLIC=0\r\nRRB=True\r\n");
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QVERIFY(modNew::ReadConfiguration());
    QCOMPARE(ended, -1);
    QCOMPARE(gBankID, QStringLiteral("012"));
    QCOMPARE(gBankName, name100.left(99));
    QCOMPARE(gBankType, QStringLiteral("1"));
    QCOMPARE(gIsPublic, QStringLiteral("0"));
    QCOMPARE(gRRB, QStringLiteral("True"));
}

// An empty BANKNAME counts as missing. With no set-up runner set here, ReadConfiguration fails and
// requests end code 1.
void TestStartup::missingKeyWithoutSetupEnds()
{
    TestHome home;
    writeFile(modNew::ConfigFile(), "[INSTALL]\nBANKID=012\nBANKNAME=\nBANKTYPE=1\nISPUBLIC=0\nRRB=True\n");
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QVERIFY(!modNew::ReadConfiguration());
    QCOMPARE(ended, 1);
}

// With no config file written, the runner is called exactly once, and the keys it writes are read
// straight afterwards without any ending.
void TestStartup::setupRunsOnceAndStartupGoesOn()
{
    TestHome home;
    int runs = 0;
    // A set-up that writes every key, as the bank set-up window does.
    modNew::setBankSetupRunner([&] {
        ++runs;
        home.writeConfig(QStringLiteral("21"), QStringLiteral("FIRST BANK"));
    });
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QVERIFY(modNew::ReadConfiguration());
    QCOMPARE(runs, 1);
    QCOMPARE(ended, -1);
    QCOMPARE(gBankID, QStringLiteral("21"));
    QCOMPARE(gRRB, QStringLiteral("False"));
}

// The runner writes nothing, so the file stays as given. A missing file or a missing RRB ends with
// code 0, while a missing ISPUBLIC lets start-up go on with gIsPublic empty.
void TestStartup::setupClosedWithoutSaving_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("RRB missing") << QByteArray("[INSTALL]\nBANKID=1\nBANKNAME=B\nBANKTYPE=0\nISPUBLIC=1\n") << false;
    QTest::newRow("ISPUBLIC missing") << QByteArray("[INSTALL]\nBANKID=1\nBANKNAME=B\nBANKTYPE=0\nRRB=True\n") << true;
}

void TestStartup::setupClosedWithoutSaving()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, goesOn);
    TestHome home;
    if (!config.isEmpty())
        writeFile(modNew::ConfigFile(), config);
    modNew::setBankSetupRunner([] {});
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QCOMPARE(modNew::ReadConfiguration(), goesOn);
    QCOMPARE(ended, goesOn ? -1 : 0);
    // Closing set-up without saving must end quietly in every row.
    QVERIFY(Prompt::shown().isEmpty());
    if (goesOn)
        QVERIFY(gIsPublic.isEmpty());
}

// Unparseable bytes are handled like a missing section: set-up runs once, and because this runner
// writes nothing, start-up fails.
void TestStartup::garbageConfig()
{
    TestHome home;
    // The explicit length of 22 keeps the embedded zero byte in the data.
    writeFile(modNew::ConfigFile(), QByteArray("\x00\x01garbage\xff\xfe[[[\n=====\n", 22));
    int runs = 0;
    modNew::setBankSetupRunner([&] { ++runs; });
    modNew::setEndProgramHandler([](int) {});
    QVERIFY(!modNew::ReadConfiguration());
    QCOMPARE(runs, 1);
}

// writeKeys changes BANKID in place and adds RRB to INSTALL only. EXTRA and the sections before
// and after stay readable.
void TestStartup::writerKeepsOtherLines()
{
    TestHome home;
    writeFile(modNew::ConfigFile(), "; note\n[OTHER]\nX=1\n[INSTALL]\nBANKID=5\nEXTRA=keep\n[LAST]\nY=2\n");
    ConfigIni ini(modNew::ConfigFile());
    QVERIFY(ini.writeKeys(QStringLiteral("INSTALL"), {{"BANKID", "7"}, {"RRB", "True"}}));
    QCOMPARE(ini.readKey("INSTALL", "BANKID"), QStringLiteral("7"));
    QCOMPARE(ini.readKey("INSTALL", "RRB"), QStringLiteral("True"));
    QCOMPARE(ini.readKey("INSTALL", "EXTRA"), QStringLiteral("keep"));
    QCOMPARE(ini.readKey("OTHER", "X"), QStringLiteral("1"));
    QCOMPARE(ini.readKey("LAST", "Y"), QStringLiteral("2"));
    QCOMPARE(ini.readKey("LAST", "RRB"), QString());
}

void TestStartup::failedWriteIsReported()
{
    TestHome home;
    // A folder where the file should be: no write can succeed, even as root.
    QVERIFY(QDir().mkpath(modNew::ConfigFile()));
    QString error;
    // The optional error argument receives a message whenever writeKeys returns false.
    QVERIFY(!ConfigIni(modNew::ConfigFile()).writeKeys("INSTALL", {{"BANKID", "1"}}, &error));
    QVERIFY(!error.isEmpty());
}

void TestStartup::registrationNeverReplaces()
{
    TestHome home;
    // A second registration under kConnMain still returns true but keeps the first path.
    // Registering main does not register master.
    QVERIFY(DataSourceRegistry::registerDataSource(kConnMain, "/first/ZEVKUL.db"));
    QVERIFY(DataSourceRegistry::registerDataSource(kConnMain, "/second/ZEVKUL.db"));
    QCOMPARE(DataSourceRegistry::databaseFile(kConnMain), QStringLiteral("/first/ZEVKUL.db"));
    QVERIFY(!DataSourceRegistry::isRegistered(kConnMaster));
}

void TestStartup::openConnections()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(gConnMain().isOpen());
    QVERIFY(gConnMaster().isOpen());
    QCOMPARE(gConnMain().userName(), QStringLiteral("KUL"));
    QCOMPARE(gConnMain().password(), QStringLiteral("wox"));

    QSqlQuery q(gConnMain());
    // Foreign key enforcement is switched on for the main connection.
    QVERIFY(q.exec("PRAGMA foreign_keys") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // Each connection sees the other database.
    QVERIFY(q.exec("SELECT count(*) FROM other.sqlite_master") && q.next());
    // A temporary table lives only in this connection's session, so its absence after reopening
    // shows the connection really was replaced.
    QVERIFY(q.exec("CREATE TEMP TABLE marker(x)"));

    // Opening again closes and re-opens both: the temporary table is gone.
    QVERIFY(modNew::OpenConnections());
    QSqlQuery again(gConnMain());
    QVERIFY(!again.exec("SELECT * FROM marker"));
    QVERIFY(Prompt::shown().isEmpty());
}

// Each row names one fault that openConnectionsRefuses applies to a freshly created installation.
void TestStartup::openConnectionsRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("not registered") << "unregistered";
    QTest::newRow("file missing") << "missing";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("master missing") << "master";
    // Files that are databases, but not ours, or of a newer program.
    QTest::newRow("another program's file") << "foreign";
    QTest::newRow("another program's master file") << "foreign master";
    // Made before the marks, with four tables of our names and nothing else.
    QTest::newRow("another program's master file of version 2 with four of our tables") << "four tables";
    QTest::newRow("newer than the program") << "newer";
    // Files that carry our version but are not the one expected.
    QTest::newRow("another program's file with our version") << "foreign current";
    QTest::newRow("the two files swapped") << "swapped";
    // Files the program could read but not write.
    QTest::newRow("read-only database") << "read-only";
    QTest::newRow("read-only master database") << "read-only master";
}

// Every row builds and normally registers both databases, then breaks one thing. OpenConnections
// must return false, request end code 1, show only kHalt with just an OK button, and leave both
// files byte for byte unchanged.
void TestStartup::openConnectionsRefuses()
{
    QFETCH(QString, fault);
    TestHome home;
    home.writeConfig();
    QVERIFY(Installation::createDatabases(home.folder()));
    const QString mainFile = Installation::mainDatabaseFile(home.folder());
    const QString masterFile = Installation::masterDatabaseFile(home.folder());
    if (fault != "unregistered")
        QVERIFY(Installation::registerDataSources(home.folder()));
    if (fault == "missing")
        QFile::remove(mainFile);
    if (fault == "master")
        QFile::remove(masterFile);
    if (fault == "foreign") {
        // Removing the file first makes setUserVersion create a new SQLite file holding a stray
        // table at version 0.
        QFile::remove(mainFile);
        setUserVersion(mainFile, 0);
    }
    if (fault == "foreign master") {
        QFile::remove(masterFile);
        setUserVersion(masterFile, 0);
    }
    if (fault == "four tables") {
        QFile::remove(masterFile);
        // Master is rebuilt as four empty tables with the program's names at version 2, so only
        // the table names match.
        for (const char *table : {"HelpDetails", "ParameterMaster", "ZEV_KUL_M_ST", "ZEV_KUL_M_CNTR"})
            createEmptyTable(masterFile, QLatin1String(table));
        setUserVersion(masterFile, 2);
    }
    if (fault == "newer")
        setUserVersion(mainFile, SchemaVersion::kCurrent + 1);
    if (fault == "foreign current") {
        QFile::remove(mainFile);
        setUserVersion(mainFile, SchemaVersion::kCurrent);
    }
    if (fault == "swapped") {
        // The three renames swap main and master through a temporary name.
        QVERIFY(QFile::rename(mainFile, mainFile + ".aside"));
        QVERIFY(QFile::rename(masterFile, mainFile));
        QVERIFY(QFile::rename(mainFile + ".aside", masterFile));
    }
    // The lock is held until the test ends, so it lasts through OpenConnections and the content
    // comparison.
    std::unique_ptr<ReadOnlyFile> readOnly;
    if (fault.startsWith("read-only")) {
        readOnly = std::make_unique<ReadOnlyFile>(fault == "read-only" ? mainFile : masterFile);
        // Without a lock the row would not test a read-only file, so it is skipped rather than
        // failed.
        if (!readOnly->isReadOnly())
            QSKIP("This user can write any file, and the file system cannot lock one.");
    }
    if (fault == "garbage") {
        QFile::remove(mainFile);
        // The main file is replaced by plain text that is not a SQLite file.
        writeFile(mainFile, "this is not a database at all");
    }
    // A missing file reads as empty. For "missing" both sides are therefore empty, and the exists
    // check shows that no file was created.
    const auto content = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = content(mainFile);
    const QByteArray masterBefore = content(masterFile);

    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QVERIFY(!modNew::OpenConnections());
    QCOMPARE(ended, 1);
    QCOMPARE(Prompt::shownTexts(), QStringList{kHalt});
    QCOMPARE(Prompt::shown().first().buttons, Prompt::Buttons(Prompt::Ok));
    // Nothing was created or changed.
    if (fault == "missing")
        QVERIFY(!QFile::exists(mainFile));
    QCOMPARE(content(mainFile), before);
    QCOMPARE(content(masterFile), masterBefore);
}

void TestStartup::newInstallationSchema()
{
    TestHome home;
    QVERIFY(home.install());
    // Both connections must report the current schema version and have a ZEV_SEQUENCE table.
    for (const QSqlDatabase &db : {gConnMain(), gConnMaster()}) {
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA main.user_version") && q.next());
        QVERIFY(q.value(0).toInt() >= 1);
        QCOMPARE(SchemaVersion::stored(db), SchemaVersion::kCurrent);
        QVERIFY(q.exec("SELECT count(*) FROM ZEV_SEQUENCE") && q.next());
    }
    // An existing file is never overwritten.
    const QDateTime stamp = QFileInfo(Installation::mainDatabaseFile(home.folder())).lastModified();
    // A second createDatabases still succeeds, and the unchanged modification time shows the main
    // file was left alone.
    QVERIFY(Installation::createDatabases(home.folder()));
    QCOMPARE(QFileInfo(Installation::mainDatabaseFile(home.folder())).lastModified(), stamp);
}

void TestStartup::unwritableFolder()
{
    TestHome home;
    // A program folder that cannot hold files (a plain file stands in its way).
    const QString blocked = home.folder() + "/blocked";
    // A plain file named blocked stops a folder from being made at that path.
    writeFile(blocked, "x");
    QString error;
    QVERIFY(!Installation::createDatabases(blocked, &error));
    QVERIFY(!error.isEmpty());
    // The failed call must leave the blocking file as it was.
    QVERIFY(QFileInfo(blocked).isFile());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
