// Writes of the centres on a generated installation, into its master file
// with the centres' key and into the same file without it (its table and
// the triggers that keep it taken out), each opened as the program opens
// its master file, in the same run. 60,000 new centres are inserted with
// their district links; the code of each is moved by an UPDATE of its
// version, then moved back as the centre record moves a code (the newest
// version closed, the open link ended, a new version and link under the
// new code); each is deleted with its versions and links. Every kind is one
// transaction, with the statements the record classes run, prepared once.
// Last, the same centres are inserted as a plain client inserts many at
// once: one INSERT ... SELECT of the versions and one of the links, from a
// table of the new centres that both files read alike (a temporary one).
// Each ratio is the file with the key against the file without it, the
// best of a few rounds of each, alternately first. Both files are copies in
// a temporary folder: the installation is only read. Last, the upgrade of
// the copy without the key, marked as of version 4, is timed as the program
// opens it.
//
// With --odd-numbers, a plain client (SQLite's default settings) first
// stores into both copies a centre whose version and link stand under the
// numbers -1 and 0, as a tool of the bank's may; every write is measured on
// top of them, the inserts that name no number included.
//
//   bench_centre_writes DIR [--centres N] [--rounds N] [--odd-numbers]

#include "BenchSupport.h"
#include "DataSourceRegistry.h"
#include "Db.h"
#include "Global.h"
#include "SchemaUpgrade.h"
#include "SchemaVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace {

// The district and code of each new centre: as many in each district, one
// district after the other as the generator and an old database hold their
// centres, under codes the generator leaves free (a district holds up to
// 800).
struct NewCentres
{
    qint64 firstId = 0; // ids (and version numbers) from here
    qint64 count = 0;
    QStringList districts;
    qint64 perDistrict() const { return (count + districts.size() - 1) / districts.size(); }
    QString code(qint64 i, int base) const
    {
        return QStringLiteral("%1").arg(base + i % perDistrict(), 3, 10, QLatin1Char('0'));
    }
    QString district(qint64 i) const { return districts.at(int(i / perDistrict())); }
};

// Opens the installation in `folder` with its master file `master` (a copy),
// as the program opens its files, the data sources registered in `config`.
void openWithMaster(const QString &folder, const QString &master, const QTemporaryDir &config)
{
    modNew::CloseConnections();
    qputenv("ZEVKUL_HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QFile::remove(DataSourceRegistry::registryFile());
    QString error;
    if (!DataSourceRegistry::registerDataSource(kConnMain, Installation::mainDatabaseFile(folder), &error)
        || !DataSourceRegistry::registerDataSource(kConnMaster, master, &error) || !modNew::ReadConfiguration()
        || !modNew::OpenConnections())
        fail(QStringLiteral("cannot open %1: %2").arg(master, error));
}

// Stores, as a plain client with SQLite's default settings, a centre of
// its own (id -1, beside every id the benchmark writes) whose two versions
// and two links stand under the numbers -1 and 0.
void storeUnderOddNumbers(const QString &file)
{
    const QString name = QStringLiteral("plain-client");
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        plain.setDatabaseName(file);
        if (!plain.open())
            fail(QStringLiteral("cannot open ") + file);
        runSteps(plain, {QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, END_DATE) "
                                        "VALUES (-1, -1, 'ODD PLACE', '998', '2020-03-31'), (0, -1, 'ODD PLACE', '999', NULL)"),
                         QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD, End_date) "
                                        "SELECT -1, -1, min(DIST_CD), '2020-04-01' FROM ZEV_KUL_M_DIST UNION ALL "
                                        "SELECT 0, -1, max(DIST_CD), NULL FROM ZEV_KUL_M_DIST")});
        plain.close();
    }
    QSqlDatabase::removeDatabase(name);
}

qint64 scalar(const QString &sql)
{
    return Db::scalar(gConnMaster(), sql).value_or(-1).toLongLong();
}

// The kinds of write, each in one transaction; seconds each.
struct Times {
    double insert = 1e30, update = 1e30, change = 1e30, remove = 1e30, insertSelect = 1e30;
};

Times writeCentres(const NewCentres &n, bool keyed)
{
    QSqlDatabase db = gConnMaster();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The statements of clsCenterMaster's save of a new centre (its version,
    // then its link) and of a changed one (the newest version closed and the
    // open links ended first), the UPDATE that moves a code, and the deletes.
    QSqlQuery version(db), link(db), move(db), close(db), endLinks(db), dropVersion(db), dropLinks(db);
    if (!version.prepare(QStringLiteral("INSERT OR FAIL INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID,CNTR_ID,CNTR_NAME,CNTR_CD,"
                                        "CNTR_POP,CNTR_CNS_GRP_CD,CNTR_NOTI_NO,CNTR_NOTI_DT,CNTR_RMK,CENSUS_CNT_CD,"
                                        "CNTR_DEV_BLK_CD,START_DATE,CreatedId,CreatedDateTime,UpdatedId,UpdatedDateTime) "
                                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))
        || !link.prepare(QStringLiteral("INSERT OR FAIL INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, EFFECTIVE_DATE, "
                                        "CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime) VALUES (?, ?, ?, ?, ?, ?, ?)"))
        || !move.prepare(QStringLiteral("UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = ? WHERE CNTR_TRAN_ID = ?"))
        || !close.prepare(QStringLiteral("UPDATE ZEV_KUL_M_CNTR SET END_DATE = ?, UpdatedId = ?, UpdatedDateTime = ? "
                                         "WHERE CNTR_TRAN_ID = (SELECT MAX(CNTR_TRAN_ID) FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = ?)"))
        || !endLinks.prepare(QStringLiteral("UPDATE ZEV_KUL_M_CNTR_DIST SET End_date = ? WHERE CNTR_ID = ? "
                                            "AND End_date IS NULL"))
        || !dropVersion.prepare(QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = ?"))
        || !dropLinks.prepare(QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = ?")))
        fail(QStringLiteral("cannot prepare: ") + db.lastError().text());
    const auto run = [](QSqlQuery &q, const QVariantList &binds) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        if (!q.exec())
            fail(QStringLiteral("write failed: ") + q.lastError().text());
    };
    const auto timed = [&db](const std::function<void()> &work) {
        QElapsedTimer t;
        t.start();
        if (!db.transaction())
            fail(QStringLiteral("no transaction"));
        work();
        if (!db.commit())
            fail(QStringLiteral("commit failed: ") + db.lastError().text());
        return double(t.nsecsElapsed()) / 1e9;
    };
    // What the key holds of the new centres: all of them, or nothing.
    const auto keyHolds = [&](qint64 expected) {
        if (keyed && scalar(QStringLiteral("SELECT count(*) FROM ZEV_CNTR_KEY WHERE CNTR_ID >= %1").arg(n.firstId))
                         != expected)
            fail(QStringLiteral("the centres' key does not hold the new centres as it should"));
    };

    Times t;
    // A version of centre i under version number `tran`, and its link.
    const auto save = [&](qint64 i, qint64 tran, const QString &code, const QString &start) {
        const qint64 id = n.firstId + i;
        run(version, {tran, id, QStringLiteral("NEW PLACE %1").arg(i), code, 1000 + i % 90000, 1, QString(), QVariant(),
                      QString(), QVariant(), QVariant(), start, QStringLiteral("BENCH"), today, QStringLiteral("BENCH"),
                      today});
        run(link, {id, n.district(i), start, QStringLiteral("BENCH"), today, QStringLiteral("BENCH"), today});
    };
    t.insert = timed([&] {
        for (qint64 i = 0; i < n.count; ++i)
            save(i, n.firstId + i, n.code(i, 800), QStringLiteral("2024-04-01"));
    });
    keyHolds(n.count);
    t.update = timed([&] {
        for (qint64 i = 0; i < n.count; ++i)
            run(move, {n.code(i, 900), n.firstId + i});
    });
    keyHolds(n.count);
    if (keyed && scalar(QStringLiteral("SELECT count(*) FROM ZEV_CNTR_KEY WHERE CNTR_ID >= %1 AND CNTR_CD < '900'")
                            .arg(n.firstId))
                     != 0)
        fail(QStringLiteral("the centres' key still holds a code moved"));
    // The code moved back as the record moves it: a new version under it.
    t.change = timed([&] {
        for (qint64 i = 0; i < n.count; ++i) {
            run(close, {QStringLiteral("2024-09-30"), QStringLiteral("BENCH"), today, n.firstId + i});
            run(endLinks, {QStringLiteral("2024-10-01"), n.firstId + i});
            save(i, n.firstId + n.count + i, n.code(i, 800), QStringLiteral("2024-10-01"));
        }
    });
    keyHolds(2 * n.count);
    t.remove = timed([&] {
        for (qint64 i = 0; i < n.count; ++i) {
            run(dropVersion, {n.firstId + i});
            run(dropLinks, {n.firstId + i});
        }
    });
    keyHolds(0);

    // The same centres at once, from a temporary table of them (not timed),
    // then taken out again (not timed either).
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TEMP TABLE BENCH_NEW (CNTR_ID INTEGER PRIMARY KEY, CNTR_DIST_CD TEXT, "
                                   "CNTR_CD TEXT)"))
            || !db.transaction() || !q.prepare(QStringLiteral("INSERT INTO temp.BENCH_NEW VALUES (?, ?, ?)")))
            fail(QStringLiteral("cannot make the table of new centres: ") + q.lastError().text());
        for (qint64 i = 0; i < n.count; ++i)
            run(q, {n.firstId + i, n.district(i), n.code(i, 800)});
        if (!db.commit())
            fail(QStringLiteral("commit failed: ") + db.lastError().text());
    }
    t.insertSelect = timed([&] {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID,CNTR_ID,CNTR_NAME,CNTR_CD,CNTR_POP,"
                                   "CNTR_CNS_GRP_CD,CNTR_NOTI_NO,CNTR_NOTI_DT,CNTR_RMK,CENSUS_CNT_CD,CNTR_DEV_BLK_CD,"
                                   "START_DATE,CreatedId,CreatedDateTime,UpdatedId,UpdatedDateTime) "
                                   "SELECT CNTR_ID, CNTR_ID, 'NEW PLACE ' || CNTR_ID, CNTR_CD, 1000 + CNTR_ID % 90000, 1, "
                                   "'', NULL, '', NULL, NULL, '2024-04-01', 'BENCH', '%1', 'BENCH', '%1' "
                                   "FROM temp.BENCH_NEW ORDER BY CNTR_ID")
                        .arg(today))
            || !q.exec(QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, EFFECTIVE_DATE, CreatedId, "
                                      "CreatedDateTime, UpdatedId, UpdatedDateTime) "
                                      "SELECT CNTR_ID, CNTR_DIST_CD, '2024-04-01', 'BENCH', '%1', 'BENCH', '%1' "
                                      "FROM temp.BENCH_NEW ORDER BY CNTR_ID")
                           .arg(today)))
            fail(QStringLiteral("write failed: ") + q.lastError().text());
    });
    keyHolds(n.count);
    runSteps(db, {QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_ID >= %1").arg(n.firstId),
                  QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID >= %1").arg(n.firstId),
                  QStringLiteral("DROP TABLE temp.BENCH_NEW")});
    keyHolds(0);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_centre_writes DIR [--centres N] [--rounds N]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const auto option = [&args](const char *name, qint64 fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toLongLong() : fallback;
    };
    const qint64 centres = option("--centres", 60000);
    const int rounds = int(std::max<qint64>(2, option("--rounds", 3)));
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });

    // The two copies of the master file, one without the centres' key.
    QTemporaryDir copies;
    QTemporaryDir config;
    if (!copies.isValid() || !config.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString master = Installation::masterDatabaseFile(folder);
    const QString withKey = copies.filePath(QStringLiteral("with-key.db"));
    const QString withoutKey = copies.filePath(QStringLiteral("without-key.db"));
    if (!QFile::copy(master, withKey) || !QFile::copy(master, withoutKey))
        fail(QStringLiteral("cannot copy ") + master);
    if (args.contains(QLatin1String("--odd-numbers")))
        for (const QString &copy : {withKey, withoutKey})
            storeUnderOddNumbers(copy);
    openWithMaster(folder, withoutKey, config);
    runSteps(gConnMaster(), SchemaUpgrade::centreKeyRemoval());
    if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'ZEV!_CNTR!_KEY%' ESCAPE '!'")) != 0)
        fail(QStringLiteral("the copy without the key still has a part of it"));

    NewCentres n;
    n.count = centres;
    // Ids and version numbers after every one in use: a new centre's version
    // takes its id, its second version the id plus the count.
    n.firstId = scalar(QStringLiteral("SELECT max(max(CNTR_ID), max(CNTR_TRAN_ID)) FROM ZEV_KUL_M_CNTR")) + 1;
    QSqlQuery q(gConnMaster());
    q.exec(QStringLiteral("SELECT DIST_CD FROM ZEV_KUL_M_DIST WHERE END_DATE IS NULL ORDER BY DIST_CD"));
    while (q.next())
        n.districts << q.value(0).toString();
    q.finish();
    if (n.districts.isEmpty() || n.perDistrict() > 99)
        fail(QStringLiteral("the installation has too few districts for %1 new centres").arg(centres));
    figure(QStringLiteral("centres"), double(scalar(QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_CNTR"))), "rows");
    figure(QStringLiteral("centres_written"), double(centres), "rows");

    // Each round writes into both files, the bare one first in one round and
    // second in the next; the best of each is kept.
    Times ours, bare;
    const auto keep = [](Times &best, const Times &t) {
        best.insert = std::min(best.insert, t.insert);
        best.update = std::min(best.update, t.update);
        best.change = std::min(best.change, t.change);
        best.remove = std::min(best.remove, t.remove);
        best.insertSelect = std::min(best.insertSelect, t.insertSelect);
    };
    for (int r = 0; r < rounds; ++r)
        for (const bool keyed : {r % 2 == 1, r % 2 == 0}) {
            openWithMaster(folder, keyed ? withKey : withoutKey, config);
            keep(keyed ? ours : bare, writeCentres(n, keyed));
        }
    const std::map<QString, std::pair<double, double>> measured = {
        {QStringLiteral("centre_insert"), {ours.insert, bare.insert}},
        {QStringLiteral("centre_code_update"), {ours.update, bare.update}},
        {QStringLiteral("centre_code_new_version"), {ours.change, bare.change}},
        {QStringLiteral("centre_delete"), {ours.remove, bare.remove}},
        {QStringLiteral("centre_insert_select"), {ours.insertSelect, bare.insertSelect}}};
    for (const auto &[name, times] : measured) {
        figure(name, times.first, "s");
        figure(name + QStringLiteral("_bare"), times.second, "s");
        ratio(name, times.first, times.second);
    }

    // The upgrade that makes the key of a master file of version 4: the copy
    // without the key, marked as of that version, opened as the program
    // opens it.
    openWithMaster(folder, withoutKey, config);
    runSteps(gConnMaster(), {QStringLiteral("PRAGMA main.user_version = 4")});
    modNew::CloseConnections();
    QElapsedTimer t;
    t.start();
    openWithMaster(folder, withoutKey, config);
    figure(QStringLiteral("upgrade_from_version_4"), double(t.nsecsElapsed()) / 1e9, "s");
    if (SchemaVersion::stored(gConnMaster()) != SchemaVersion::kCurrent
        || scalar(QStringLiteral("SELECT count(*) FROM ZEV_CNTR_KEY"))
               != scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT CNTR_DIST_CD, CNTR_CD, CNTR_ID FROM "
                                        "ZEV_KUL_V_CNTR WHERE CNTR_CD IS NOT NULL)")))
        fail(QStringLiteral("the upgraded file's key is not whole"));
    modNew::CloseConnections();
    return 0;
}
