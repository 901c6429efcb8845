// A database of an older schema version is upgraded, in one transaction,
// when its connections open; a file that is not the expected one of ours is
// never touched.

#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "SchemaVersion.h"
#include "TestHome.h"
#include "TestSql.h"
#include "clsCenterMaster.h"
#include "modNew.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

int version(const QSqlDatabase &db)
{
    return Db::scalar(db, QStringLiteral("PRAGMA main.user_version")).value_or(-1).toInt();
}

int mark(const QSqlDatabase &db)
{
    return Db::scalar(db, QStringLiteral("PRAGMA main.application_id")).value_or(-1).toInt();
}

int scalarInt(const QString &sql)
{
    return Db::scalar(gConnMain(), sql).value_or(-1).toInt();
}

QStringList registerIndexes()
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = 'ZEV_KUL_M_BRNCH' "
                          "AND sql IS NOT NULL ORDER BY name"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString queryPlan(const QString &sql)
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps.join(QLatin1Char('|'));
}

bool runAll(const QSqlDatabase &db, const QStringList &steps)
{
    for (const QString &sql : steps)
        if (!Db::run(db, sql)) {
            qWarning() << "failed:" << sql;
            return false;
        }
    return true;
}

// Every trigger of the centres' key of a new master file.
const char *const kCentreKeyTriggers[] = {"CNTR_TAKEN", "CNTR_RENUMBER", "CNTR_RENUMBERED", "CNTR_IN",
                                          "CNTR_OUT",   "CNTR_MOVE",     "DIST_TAKEN",      "DIST_RENUMBER",
                                          "DIST_RENUMBERED", "DIST_IN",    "DIST_OUT",        "DIST_MOVE",
                                          "HELD_OUT"};

// The statements that take the centres' key out of the master file.
QStringList withoutCentreKey()
{
    QStringList steps;
    for (const char *t : kCentreKeyTriggers)
        steps << QStringLiteral("DROP TRIGGER ZEV_CNTR_KEY_%1").arg(QLatin1String(t));
    return steps << QStringLiteral("DROP TABLE ZEV_CNTR_KEY_HELD") << QStringLiteral("DROP TABLE ZEV_CNTR_KEY");
}

// The refusal of version 7 of a row given the number another holds, by an
// insert (TAKEN) or an update (RENUMBER), on the versions (CNTR) or the
// links (DIST): it took the number -1 that SQLite shows for a row numbered
// by the insert for a number asked for.
QString version7Refusal(const char *table, bool update)
{
    const bool versions = QLatin1String(table) == QLatin1String("CNTR");
    const QString number = versions ? QStringLiteral("CNTR_TRAN_ID") : QStringLiteral("rowid");
    const QString name = versions ? QStringLiteral("ZEV_KUL_M_CNTR") : QStringLiteral("ZEV_KUL_M_CNTR_DIST");
    const QString what = versions ? QStringLiteral("version") : QStringLiteral("link");
    const QString event = update ? QStringLiteral("BEFORE UPDATE OF %1rowid, _rowid_, oid ON %2 WHEN NEW.%3 IS NOT OLD.%3")
                                       .arg(versions ? QStringLiteral("CNTR_TRAN_ID, ") : QString(), name, number)
                                 : QStringLiteral("BEFORE INSERT ON %1").arg(name);
    return QStringLiteral("CREATE TRIGGER ZEV_CNTR_KEY_%1_%2 %3 BEGIN SELECT RAISE(FAIL, 'UNIQUE constraint failed: "
                          "%4.%5 (a centre''s %6 is never written over)') FROM %4 WHERE %5 = NEW.%5; END")
        .arg(QLatin1String(table), update ? QStringLiteral("RENUMBER") : QStringLiteral("TAKEN"), event, name, number,
             what);
}

// Turns the installation's files back into version 7: the key's rows as
// they are, kept by the triggers of that version, which refused a row given
// a number another holds, and with it every insert that named no number
// once a row stood under -1.
bool makeVersion7()
{
    QStringList steps;
    for (const char *t : kCentreKeyTriggers)
        steps << QStringLiteral("DROP TRIGGER ZEV_CNTR_KEY_%1").arg(QLatin1String(t));
    steps << QStringLiteral("DROP TABLE ZEV_CNTR_KEY_HELD");
    for (const char *table : {"CNTR", "DIST"})
        steps << version7Refusal(table, false) << version7Refusal(table, true);
    // The pairs a version or a link gives: joined with the other table's
    // rows of the centre, put in unless held.
    const QString join = QStringLiteral("CREATE TRIGGER ZEV_CNTR_KEY_%1_%2 AFTER %3 BEGIN "
                                        "INSERT OR FAIL INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID) SELECT %4, "
                                        "NEW.CNTR_ID FROM %5 WHERE o.CNTR_ID = NEW.CNTR_ID AND %6 IS NOT NULL "
                                        "ON CONFLICT DO NOTHING; END");
    const QString leave = QStringLiteral("DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND %1 = OLD.%1 AND NOT "
                                         "EXISTS (SELECT 1 FROM %2 s WHERE s.CNTR_ID = OLD.CNTR_ID AND s.%1 = OLD.%1);");
    struct Side {
        const char *name, *table, *column, *joined, *other, *coded;
    };
    const Side sides[] = {
        {"CNTR", "ZEV_KUL_M_CNTR", "CNTR_CD", "o.CNTR_DIST_CD, NEW.CNTR_CD", "ZEV_KUL_M_CNTR_DIST o", "NEW.CNTR_CD"},
        {"DIST", "ZEV_KUL_M_CNTR_DIST", "CNTR_DIST_CD", "NEW.CNTR_DIST_CD, o.CNTR_CD", "ZEV_KUL_M_CNTR o", "o.CNTR_CD"},
    };
    for (const Side &s : sides) {
        const QString table = QLatin1String(s.table);
        const QString column = QLatin1String(s.column);
        const QString out = leave.arg(column, table);
        steps << join.arg(QLatin1String(s.name), QStringLiteral("IN"), QStringLiteral("INSERT ON ") + table,
                          QLatin1String(s.joined), QLatin1String(s.other), QLatin1String(s.coded))
              << QStringLiteral("CREATE TRIGGER ZEV_CNTR_KEY_%1_OUT AFTER DELETE ON %2 BEGIN %3 END")
                     .arg(QLatin1String(s.name), table, out);
        QString move = join.arg(QLatin1String(s.name), QStringLiteral("MOVE"),
                                QStringLiteral("UPDATE OF CNTR_ID, %1 ON %2 WHEN OLD.CNTR_ID IS NOT NEW.CNTR_ID OR "
                                               "OLD.%1 IS NOT NEW.%1")
                                    .arg(column, table),
                                QLatin1String(s.joined), QLatin1String(s.other), QLatin1String(s.coded));
        steps << move.replace(QStringLiteral(" BEGIN "), QStringLiteral(" BEGIN ") + out + QLatin1Char(' '));
    }
    const QString version = QStringLiteral("PRAGMA main.user_version = 7");
    return runAll(gConnMaster(), steps << version) && runAll(gConnMain(), {version});
}

// Turns the installation's files back into version 6: a key of the centres
// that lets a row be written over (so that, without recursive triggers, its
// pairs stay behind).
bool makeVersion6()
{
    if (!makeVersion7())
        return false;
    QStringList steps;
    for (const char *t : {"CNTR_TAKEN", "CNTR_RENUMBER", "DIST_TAKEN", "DIST_RENUMBER"})
        steps << QStringLiteral("DROP TRIGGER ZEV_CNTR_KEY_%1").arg(QLatin1String(t));
    const QString version = QStringLiteral("PRAGMA main.user_version = 6");
    return runAll(gConnMaster(), steps << version) && runAll(gConnMain(), {version});
}

// Turns the installation's files back into version 4: no key of the centres
// by district and code.
bool makeVersion4()
{
    const QString version = QStringLiteral("PRAGMA main.user_version = 4");
    return runAll(gConnMaster(), withoutCentreKey() << version) && runAll(gConnMain(), {version});
}

// Turns the installation's files back into version 5: the key of the
// centres as that version made it, a pair without a code included, kept by
// triggers that gather their rows in temporary tables.
bool makeVersion5()
{
    QStringList steps = withoutCentreKey();
    steps << QStringLiteral("CREATE TABLE ZEV_CNTR_KEY (CNTR_DIST_CD TEXT NOT NULL, CNTR_CD TEXT, CNTR_ID INTEGER NOT NULL)")
          << QStringLiteral("INSERT INTO ZEV_CNTR_KEY SELECT DISTINCT l.CNTR_DIST_CD, c.CNTR_CD, c.CNTR_ID "
                            "FROM ZEV_KUL_M_CNTR c JOIN ZEV_KUL_M_CNTR_DIST l ON l.CNTR_ID = c.CNTR_ID")
          << QStringLiteral("CREATE UNIQUE INDEX ZEV_CNTR_KEY_CD ON ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID)")
          << QStringLiteral("CREATE INDEX ZEV_CNTR_KEY_ID ON ZEV_CNTR_KEY (CNTR_ID, CNTR_DIST_CD, CNTR_CD)");
    // Each table kept one part of a pair: the versions the code (compared
    // by IS), the links the district.
    struct Side {
        const char *name, *table, *column, *compare, *other, *joined, *otherColumn, *otherCompare;
    };
    const Side sides[] = {
        {"CNTR", "ZEV_KUL_M_CNTR", "CNTR_CD", "IS", "ZEV_KUL_M_CNTR_DIST", "o.CNTR_DIST_CD, NEW.CNTR_CD", "CNTR_DIST_CD", "="},
        {"DIST", "ZEV_KUL_M_CNTR_DIST", "CNTR_DIST_CD", "=", "ZEV_KUL_M_CNTR", "NEW.CNTR_DIST_CD, o.CNTR_CD", "CNTR_CD", "IS"},
    };
    for (const Side &s : sides) {
        const QString leave = QStringLiteral("DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND %1 %2 OLD.%1 AND "
                                             "NOT EXISTS (SELECT 1 FROM %3 s WHERE s.CNTR_ID = OLD.CNTR_ID AND s.%1 %2 OLD.%1);")
                                  .arg(QLatin1String(s.column), QLatin1String(s.compare), QLatin1String(s.table));
        const QString join = QStringLiteral("INSERT INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID) SELECT DISTINCT %1, "
                                            "NEW.CNTR_ID FROM %2 o WHERE o.CNTR_ID = NEW.CNTR_ID AND NOT EXISTS (SELECT 1 "
                                            "FROM ZEV_CNTR_KEY k WHERE k.CNTR_ID = NEW.CNTR_ID AND k.%3 %4 NEW.%3 AND "
                                            "k.%5 %6 o.%5);")
                                 .arg(QLatin1String(s.joined), QLatin1String(s.other), QLatin1String(s.column),
                                      QLatin1String(s.compare), QLatin1String(s.otherColumn), QLatin1String(s.otherCompare));
        const QString trigger = QStringLiteral("CREATE TRIGGER ZEV_CNTR_KEY_%1_%2 AFTER %3 ON %4 %5 BEGIN %6 END");
        const QString name = QLatin1String(s.name);
        const QString table = QLatin1String(s.table);
        steps << trigger.arg(name, QStringLiteral("IN"), QStringLiteral("INSERT"), table, QString(), join)
              << trigger.arg(name, QStringLiteral("OUT"), QStringLiteral("DELETE"), table, QString(), leave)
              << trigger.arg(name, QStringLiteral("MOVE"), QStringLiteral("UPDATE OF CNTR_ID, ") + QLatin1String(s.column),
                             table, QStringLiteral("WHEN OLD.CNTR_ID IS NOT NEW.CNTR_ID OR OLD.%1 IS NOT NEW.%1")
                                        .arg(QLatin1String(s.column)),
                             leave + QLatin1Char(' ') + join);
    }
    const QString version = QStringLiteral("PRAGMA main.user_version = 5");
    return runAll(gConnMaster(), steps << version) && runAll(gConnMain(), {version});
}

// Turns the installation's files back into version 3: the register keeps no
// count of its branch numbers.
bool makeVersion3()
{
    if (!makeVersion4())
        return false;
    QStringList mainSteps;
    for (const char *t : {"IN", "OUT", "MOVE_IN", "MOVE_OUT"})
        mainSteps << QStringLiteral("DROP TRIGGER ZEV_KUL_M_BRNCH_NO_%1").arg(QLatin1String(t));
    mainSteps << QStringLiteral("DROP TABLE ZEV_BRNCH_NO_COUNT");
    const QString version = QStringLiteral("PRAGMA main.user_version = 3");
    return runAll(gConnMain(), mainSteps << version) && runAll(gConnMaster(), {version});
}

// Turns the installation's files back into version 2, as the program before
// this layout made them: no marks, no kept row counts, no name index that
// ignores case.
bool makeVersion2()
{
    if (!makeVersion3())
        return false;
    QStringList mainSteps;
    for (const char *t : {"PRFM1", "PRFM2"})
        mainSteps << QStringLiteral("DROP TRIGGER ZEV_KUL_T_%1_COUNT_IN").arg(QLatin1String(t))
                  << QStringLiteral("DROP TRIGGER ZEV_KUL_T_%1_COUNT_OUT").arg(QLatin1String(t))
                  << QStringLiteral("DROP INDEX ZEV_KUL_T_%1_NAME_NC").arg(QLatin1String(t));
    mainSteps << QStringLiteral("DROP TABLE ZEV_ROW_COUNT") << QStringLiteral("DROP INDEX ZEV_KUL_T_PRFM1_OPN_COUNT")
              << QStringLiteral("DROP INDEX ZEV_KUL_T_PRFM2_CLS_COUNT");
    const QStringList both = {QStringLiteral("PRAGMA main.application_id = 0"), QStringLiteral("PRAGMA main.user_version = 2")};
    return runAll(gConnMain(), mainSteps + both) && runAll(gConnMaster(), both);
}

// Turns the installation's files back into version 1: the branch number
// alone is unique. `duplicate` leaves it without that index and with one
// office twice, a file the upgrade cannot take.
bool makeVersion1(bool duplicate)
{
    if (!makeVersion2())
        return false;
    const QStringList steps = {
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_KEY"),
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_NO"),
        QStringLiteral("DROP INDEX ZEV_KUL_M_BRNCH_NAME_NC"),
        duplicate ? QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('111', '0001'), "
                                   "('111', '0001')")
                  : QStringLiteral("CREATE UNIQUE INDEX ZEV_KUL_M_BRNCH_NO ON ZEV_KUL_M_BRNCH (BRNCH_BRNCH_NO)"),
        QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('111', '0002')"),
        QStringLiteral("PRAGMA main.user_version = 1"),
    };
    return runAll(gConnMain(), steps) && runAll(gConnMaster(), {QStringLiteral("PRAGMA main.user_version = 1")});
}

// Every row of a query on the master connection, each as one text, sorted.
QStringList rowsOf(const QString &sql)
{
    QStringList rows = TestSql::rows(gConnMaster(), sql);
    rows.sort();
    return rows;
}

// Centres whose versions and links make every kind of pair: a code held by
// centres of several districts, a closed version and link, a centre in two
// districts, two links to one district, a code changed between versions and
// a centre without a code.
bool addCentres()
{
    return runAll(gConnMaster(),
                  {QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME, END_DATE) "
                                  "VALUES (1, 1, '001', 'OLD NAME', '2020-01-01'), (2, 1, '001', 'NEW NAME', NULL), "
                                  "(3, 2, '001', 'OTHER', NULL), (4, 3, NULL, 'NO CODE', NULL), "
                                  "(5, 4, '002', 'TWICE', NULL), (6, 5, '003', 'RENAMED', '2021-01-01'), "
                                  "(7, 5, '004', 'RENAMED', NULL)"),
                   QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, End_date) VALUES "
                                  "(1, '101', '2020-01-01'), (1, '102', NULL), (2, '101', NULL), (3, '103', NULL), "
                                  "(4, '101', NULL), (4, '101', NULL), (5, '104', NULL)")});
}

// Two centres of a plain client's, 6 and 7, whose versions and links
// stand under the numbers -1, 0, -9 and the largest.
QStringList oddNumberedCentres()
{
    return {QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME) VALUES "
                           "(-1, 6, '021', 'MINUS ONE'), (0, 6, '022', 'ZERO'), (-9, 7, '023', 'NEGATIVE'), "
                           "(9223372036854775807, 7, '024', 'LARGEST')"),
            QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (-1, 6, '111'), "
                           "(0, 6, '112'), (-9, 7, '113'), (9223372036854775807, 7, '114')")};
}

// What a write by a plain client comes to.
enum Outcome { Refused, Kept, Written };

// The statements that made the centres' key (its table, index and triggers)
// in a master file, as the file keeps them.
QStringList centreKeyObjects(const QSqlDatabase &db)
{
    return TestSql::rows(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                                            "WHERE name LIKE 'ZEV!_CNTR!_KEY%' ESCAPE '!' ORDER BY name"));
}

// The same objects as the schema file of a new master file makes them.
QStringList newCentreKeyObjects()
{
    QStringList objects;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("new-master"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open() && Installation::runScript(db, QStringLiteral(":/sql/master_schema.sql")))
            objects = centreKeyObjects(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("new-master"));
    return objects;
}

// The statement listing of `sql`, without running it, holds no temporary
// table or sorter in the program of a trigger it fires.
bool triggersNeedNoTemporaryTable(const QString &sql)
{
    QSqlQuery q(gConnMaster());
    if (!q.exec(QStringLiteral("EXPLAIN ") + sql)) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    bool inTrigger = false;
    int triggers = 0;
    while (q.next()) {
        const QString op = q.value(1).toString();
        if (op == QLatin1String("Init") && q.value(5).toString().startsWith(QLatin1String("-- TRIGGER"))) {
            inTrigger = true;
            ++triggers;
        }
        if (inTrigger && (op == QLatin1String("OpenEphemeral") || op == QLatin1String("SorterOpen"))) {
            qWarning() << sql << "opens a temporary table in a trigger";
            return false;
        }
    }
    if (triggers == 0)
        qWarning() << sql << "fires no trigger";
    return triggers > 0;
}

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the connections where they must refuse: false when they opened, or
// when the program was not ended with the halting message.
bool refusedToOpen()
{
    int ended = -1;
    modNew::setEndProgramHandler([&ended](int code) { ended = code; });
    const bool opened = modNew::OpenConnections();
    modNew::setEndProgramHandler({});
    modNew::CloseConnections();
    return !opened && ended == 1
           && Prompt::takeShown().last().text == QLatin1String("Can not open database. Halting application.");
}

} // namespace

class tst_SchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void newInstallationIsCurrent()
    {
        TestHome home;
        QVERIFY(home.install());
        QCOMPARE(SchemaVersion::kCurrent, 8);
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
        QCOMPARE(mark(gConnMain()), SchemaVersion::kMainMark);
        QCOMPARE(mark(gConnMaster()), SchemaVersion::kMasterMark);
    }

    void version1IsUpgradedWhenOpened()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion1(false));
        modNew::CloseConnections();
        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
        QCOMPARE(mark(gConnMain()), SchemaVersion::kMainMark);
        QVERIFY(registerIndexes().contains(QStringLiteral("ZEV_KUL_M_BRNCH_KEY")));
        // The office kept its row; another bank may now hold its number, the
        // same bank may not.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM ZEV_KUL_M_BRNCH")), 1);
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) "
                                                    "VALUES ('222', '0002')")));
        DbError error;
        QVERIFY(!Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) "
                                                     "VALUES ('222', '0002')"), {}, &error));
        QVERIFY(error.isDuplicateKey());

        // Opening again finds nothing to do.
        modNew::CloseConnections();
        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
    }

    // A file of version 2 holding returns: the upgrade marks both files,
    // counts the returns, keeps the count as returns come and go, and gives
    // the name prefix its index.
    void version2IsUpgradedWhenOpened()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion2());
        for (int id : {1, 2, 3, 5})
            QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, "
                                                        "PRFM1_BRNCH_NAME) VALUES (?, '00', 'Shop')"),
                            {id}));
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID) VALUES (7), (8)")));
        modNew::CloseConnections();

        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
        QCOMPARE(mark(gConnMain()), SchemaVersion::kMainMark);
        QCOMPARE(mark(gConnMaster()), SchemaVersion::kMasterMark);
        QCOMPARE(scalarInt(QStringLiteral("SELECT ROW_COUNT FROM ZEV_ROW_COUNT WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM1'")), 4);
        QCOMPARE(scalarInt(QStringLiteral("SELECT ROW_COUNT FROM ZEV_ROW_COUNT WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM2'")), 2);
        QVERIFY(queryPlan(QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BRNCH_NAME LIKE 'sh%'"))
                    .contains(QLatin1String("ZEV_KUL_T_PRFM1_NAME_NC")));
        for (const char *index : {"ZEV_KUL_T_PRFM1_OPN_COUNT", "ZEV_KUL_T_PRFM2_CLS_COUNT"})
            QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'index' AND name = '%1'")
                                   .arg(QLatin1String(index))),
                     1);

        // The count follows what any statement does to the table, a row
        // replaced included.
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID) VALUES (4), (6)")));
        QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID < 3")));
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT OR REPLACE INTO ZEV_KUL_T_PRFM1 (PRFM1_ID) VALUES (5)")));
        QCOMPARE(scalarInt(QStringLiteral("SELECT ROW_COUNT FROM ZEV_ROW_COUNT WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM1'")), 4);
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM ZEV_KUL_T_PRFM1")), 4);
    }

    // A file of version 3 holding offices: the upgrade counts each bank's
    // branch numbers made of digits by width, and the count then follows
    // what any statement does to the register.
    void version3IsUpgradedWhenOpened()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion3());
        QVERIFY(Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES "
                                                    "('045', '0001'), ('045', '0002'), ('045', '0004'), "
                                                    "('045', '000101'), ('045', 'ABCD'), ('045', '0000'), ('045', '12'), "
                                                    "('046', '0001'), (NULL, '0006'), ('047', NULL)")));
        modNew::CloseConnections();

        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
        const QMap<QString, int> expected = {{"045/4", 3}, {"045/6", 1}, {"045/2", 1}, {"046/4", 1}};
        QCOMPARE(TestSql::keptBranchNumberCounts(), expected);
        QCOMPARE(TestSql::branchNumberCounts(), expected);

        for (const char *sql : {"INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('045', '0003')",
                                "DELETE FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '0001'",
                                "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '0005' WHERE BRNCH_BRNCH_NO = 'ABCD'",
                                "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BK_CD = '046' WHERE BRNCH_BRNCH_NO = '0004'",
                                "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BK_CD = '045' WHERE BRNCH_BK_CD IS NULL",
                                "INSERT OR REPLACE INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('045', '0002')"}) {
            QVERIFY(Db::run(gConnMain(), QString::fromLatin1(sql)));
            QCOMPARE(TestSql::keptBranchNumberCounts(), TestSql::branchNumberCounts());
        }
        const QMap<QString, int> after = {{"045/4", 4}, {"045/6", 1}, {"045/2", 1}, {"046/4", 1}};
        QCOMPARE(TestSql::keptBranchNumberCounts(), after);
    }

    // The centres' key, in a new installation and in files of versions 4,
    // 5, 6 and 7 upgraded when opened: it starts complete, is made as a new
    // installation makes it, and follows whatever any statement does to the
    // versions and the links, rows written one by one or many in one
    // statement.
    void centreKeyFollowsTheCentres_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("new installation") << 0;
        QTest::newRow("upgraded from version 4") << 4;
        QTest::newRow("upgraded from version 5") << 5;
        QTest::newRow("upgraded from version 6") << 6;
        QTest::newRow("upgraded from version 7") << 7;
    }
    void centreKeyFollowsTheCentres()
    {
        QFETCH(int, from);
        TestHome home;
        QVERIFY(home.install());
        if (from == 4)
            QVERIFY(makeVersion4());
        if (from == 5)
            QVERIFY(makeVersion5());
        if (from == 6)
            QVERIFY(makeVersion6());
        if (from == 7)
            QVERIFY(makeVersion7());
        QVERIFY(addCentres());
        if (from == 5) // the key of version 5 holds a pair without a code
            QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM ZEV_CNTR_KEY WHERE CNTR_CD IS NULL")).size(), 1);
        if (from > 0) {
            modNew::CloseConnections();
            QVERIFY(modNew::OpenConnections());
            QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
            QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        }
        QCOMPARE(centreKeyObjects(gConnMaster()), newCentreKeyObjects());
        QVERIFY(TestSql::centreKeyIsWhole());
        // Every pair but the one of the centre without a code.
        QCOMPARE(TestSql::centreKey().size(), 6);

        for (const char *sql : {
                 "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME) VALUES (8, 3, '005', 'CODED')",
                 "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (5, '105'), (9, '106')",
                 "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (9, 9, '006'), (10, 9, '006')",
                 "DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = 6",
                 "DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = 9",
                 "DELETE FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 4 AND rowid = (SELECT min(rowid) FROM "
                 "ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 4)",
                 "UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = '007' WHERE CNTR_TRAN_ID = 3",
                 "UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = NULL WHERE CNTR_TRAN_ID = 8",
                 "UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = '003' WHERE CNTR_TRAN_ID = 4",
                 "UPDATE ZEV_KUL_M_CNTR SET CNTR_ID = 2 WHERE CNTR_TRAN_ID = 5",
                 "UPDATE ZEV_KUL_M_CNTR_DIST SET CNTR_DIST_CD = '107' WHERE CNTR_ID = 1",
                 "UPDATE ZEV_KUL_M_CNTR_DIST SET CNTR_ID = 4 WHERE CNTR_ID = 3",
                 "UPDATE ZEV_KUL_M_CNTR_DIST SET End_date = '2022-01-01' WHERE CNTR_ID = 2",
                 "INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (13, 5, '008')",
                 // Whatever the statement says on a conflict, the key's own
                 // conflicts leave it as it is.
                 "INSERT OR FAIL INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (11, 5, '008')",
                 "INSERT OR ABORT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (5, '104')",
                 "INSERT OR IGNORE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (12, 2, '001')",
                 "INSERT OR ROLLBACK INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (2, '101')",
                 "DELETE FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_ID = 4",
                 // A bulk load: links before their centres, then the centres,
                 // each many rows in one statement, then many codes moved at once.
                 "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                 "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) SELECT i, printf('%03d', 200 + i % 7) FROM n",
                 "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
                 "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME) "
                 "SELECT i, 100 + i % 400, CASE WHEN i % 50 THEN printf('%03d', i % 13) END, 'BULK' FROM n",
                 "UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = printf('%03d', CNTR_ID % 11) WHERE CNTR_ID BETWEEN 150 AND 250",
                 "DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID % 3 = 0",
             }) {
            QVERIFY2(Db::run(gConnMaster(), QString::fromLatin1(sql)), sql);
            QVERIFY2(TestSql::centreKeyIsWhole(), sql);
        }
        QVERIFY(TestSql::centreKey().size() > 300); // the bulk load's pairs among them
        QVERIFY(Db::run(gConnMaster(), QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR")));
        QCOMPARE(TestSql::centreKey(), QStringList());
    }

    // A file of version 7 in which a plain client stored versions and links
    // under odd numbers, -1 among them, which made that version refuse every
    // insert of a link that named no number. Opened, it is upgraded with
    // every row kept and the key's triggers of a new file; the centre record
    // then saves a new centre, and a plain client inserts without a number.
    void version7WithRowsUnderOddNumbersIsUpgraded()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(addCentres());
        QVERIFY(makeVersion7());
        const QString newLink = QStringLiteral("INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (2, '120')");
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
            plain.setDatabaseName(Installation::masterDatabaseFile(home.folder()));
            QVERIFY(plain.open());
            QVERIFY(runAll(plain, oddNumberedCentres()));
            DbError refused; // as version 7 had it
            QVERIFY(!Db::run(plain, newLink, {}, &refused));
            QVERIFY2(refused.description.contains(QLatin1String("is never written over")), qPrintable(refused.description));
            plain.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        const auto everyRow = [] {
            return QStringList{TestSql::rows(gConnMaster(), QStringLiteral("SELECT rowid, * FROM ZEV_KUL_M_CNTR ORDER BY 1"))
                                   .join(QLatin1Char(' ')),
                               TestSql::rows(gConnMaster(),
                                             QStringLiteral("SELECT rowid, * FROM ZEV_KUL_M_CNTR_DIST ORDER BY 1"))
                                   .join(QLatin1Char(' ')),
                               TestSql::centreKey().join(QLatin1Char(' '))};
        };
        const QStringList before = everyRow();
        QVERIFY(TestSql::centreKeyIsWhole());

        modNew::CloseConnections();
        QVERIFY(modNew::OpenConnections());
        QCOMPARE(version(gConnMaster()), SchemaVersion::kCurrent);
        QCOMPARE(version(gConnMain()), SchemaVersion::kCurrent);
        QCOMPARE(everyRow(), before);
        QCOMPARE(centreKeyObjects(gConnMaster()), newCentreKeyObjects());

        // The versions stored above stand under numbers the sequence has not given.
        QVERIFY(Db::run(gConnMaster(), QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = 100 WHERE SEQ_NAME = "
                                                      "'ZEV_KUL_S_CNTR'")));
        clsCenterMaster centre;
        centre.setDistrictAndCode(QStringLiteral("121"), QStringLiteral("001"));
        QVERIFY(centre.IsNew());
        centre.setCNTR_NAME(QStringLiteral("NEW PLACE"));
        centre.setSTART_DATE(QDate(2024, 4, 1));
        centre.setDISTRICTS({{QStringLiteral("121"), {}}, {QStringLiteral("122"), {}}});
        QVERIFY(centre.SaveData());
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(TestSql::centreKeyIsWhole());
        clsCenterMaster again;
        again.setDistrictAndCode(QStringLiteral("122"), QStringLiteral("001"));
        QCOMPARE(again.CNTR_NAME(), QStringLiteral("NEW PLACE"));

        QVERIFY(Db::run(gConnMaster(), newLink));
        QVERIFY(TestSql::centreKeyIsWhole());
    }

    // A client of SQLite's own, with its default settings (recursive
    // triggers off: a row that a REPLACE deletes runs no delete trigger),
    // writes the centres, whose versions and links stand also under the
    // numbers -1, 0, -9 and the largest. A write that names a number another
    // row holds does what SQLite says of it: a plain INSERT is refused as a
    // taken key and changes nothing, OR IGNORE and DO NOTHING write nothing,
    // an upsert updates the row, a REPLACE writes over it. A write that
    // names no number, or a free one, goes through. The key holds its pairs
    // after every statement.
    void centreKeyHoldsForAPlainClient_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("check"); // after a write: what it wrote
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QStringList &statements, Outcome outcome,
                            const QByteArray &check = {}, const char *expected = "") {
            QTest::newRow(name) << statements << int(outcome) << QString::fromLatin1(check)
                                << QString::fromLatin1(expected);
        };
        const char *version = "SELECT CNTR_ID || '/' || ifnull(CNTR_CD, '-') FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = ";
        const char *link = "SELECT CNTR_ID || '/' || CNTR_DIST_CD FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = ";
        const auto at = [](const char *query, const char *number) { return QByteArray(query) + number; };
        // A number another row holds.
        row("version under a taken number", {"INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (7, 2, '009')"},
            Refused);
        row("version under -1, taken", {"INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (-1, 2, '009')"},
            Refused);
        row("version under 0, taken, OR FAIL", {"INSERT OR FAIL INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                                "VALUES (0, 2, '009')"},
            Refused);
        row("link under -1, taken", {"INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (-1, 2, '109')"},
            Refused);
        row("version replaced", {"INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (7, 2, '009')"},
            Written, at(version, "7"), "2/009");
        row("version under -1 replaced, REPLACE INTO", {"REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                                        "VALUES (-1, 5, '001')"},
            Written, at(version, "-1"), "5/001");
        row("version under the largest number replaced by its rowid",
            {"INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (rowid, CNTR_ID, CNTR_CD) VALUES (9223372036854775807, 5, NULL)"},
            Written, at(version, "9223372036854775807"), "5/-");
        row("versions replaced among new ones", {"INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                                 "SELECT value, 9, '012' FROM (SELECT 6 AS value UNION ALL SELECT 0 "
                                                 "UNION ALL SELECT 21)"},
            Written, "SELECT group_concat(CNTR_TRAN_ID) FROM (SELECT CNTR_TRAN_ID FROM ZEV_KUL_M_CNTR WHERE CNTR_ID = 9 "
                     "ORDER BY 1)", "0,6,21");
        row("version renumbered over another", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR SET CNTR_TRAN_ID = 2 WHERE CNTR_TRAN_ID = 7"},
            Written, at(version, "2"), "5/004");
        row("version renumbered over -1 by its rowid", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR SET _rowid_ = -1 WHERE "
                                                        "CNTR_TRAN_ID = 3"},
            Written, at(version, "-1"), "2/001");
        row("every version renumbered at once", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR SET CNTR_TRAN_ID = CNTR_TRAN_ID + 1 "
                                                 "WHERE CNTR_TRAN_ID < 100"},
            Written);
        row("version upserted", {"INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (-1, 2, '009') "
                                 "ON CONFLICT DO UPDATE SET CNTR_ID = excluded.CNTR_ID, CNTR_CD = excluded.CNTR_CD"},
            Written, at(version, "-1"), "2/009");
        row("version kept by OR IGNORE", {"INSERT OR IGNORE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                          "VALUES (5, 1, '013')"},
            Kept);
        row("version under 0 kept by DO NOTHING", {"INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                                   "VALUES (0, 1, '013') ON CONFLICT DO NOTHING"},
            Kept);
        row("link replaced", {"INSERT OR REPLACE INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (1, 2, '109')"},
            Written, at(link, "1"), "2/109");
        row("link under -1 replaced", {"REPLACE INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (-1, 5, '110')"},
            Written, at(link, "-1"), "5/110");
        row("link renumbered over another", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR_DIST SET oid = 1 WHERE rowid = 3"}, Written,
            at(link, "1"), "2/101");
        row("link renumbered over 0", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR_DIST SET rowid = 0 WHERE rowid = 7"}, Written,
            at(link, "0"), "5/104");
        row("link upserted", {"INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (-9, 4, '115') "
                              "ON CONFLICT DO UPDATE SET CNTR_DIST_CD = excluded.CNTR_DIST_CD"},
            Written, at(link, "-9"), "7/115");
        row("link kept by OR IGNORE", {"INSERT OR IGNORE INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) "
                                       "VALUES (-1, 2, '109')"},
            Kept);
        row("link replaced in a savepoint rolled back",
            {"SAVEPOINT s", "REPLACE INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) VALUES (-1, 5, '110')",
             "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (5, '117')", "ROLLBACK TO s", "RELEASE s"},
            Kept);
        row("version replaced in a savepoint kept", {"SAVEPOINT s", "REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, "
                                                     "CNTR_CD) VALUES (0, 5, '118')", "RELEASE s"},
            Written, at(version, "0"), "5/118");
        row("writes over in a transaction rolled back",
            {"BEGIN", "REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) VALUES (-1, 5, '001')",
             "UPDATE OR REPLACE ZEV_KUL_M_CNTR_DIST SET rowid = 0 WHERE rowid = 7", "ROLLBACK"},
            Kept);
        // No number, or a free one.
        row("new version without a number", {"INSERT INTO ZEV_KUL_M_CNTR (CNTR_ID, CNTR_CD) VALUES (1, '014')"}, Written,
            "SELECT count(*) FROM ZEV_KUL_M_CNTR WHERE CNTR_CD = '014'", "1");
        row("new version without a number, REPLACE INTO", {"REPLACE INTO ZEV_KUL_M_CNTR (CNTR_ID, CNTR_CD) VALUES (1, '014')"},
            Written, "SELECT count(*) FROM ZEV_KUL_M_CNTR WHERE CNTR_CD = '014'", "1");
        row("new link without a number", {"INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (2, '110')"},
            Written, "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_DIST_CD = '110'", "1");
        row("new link without a number, OR IGNORE", {"INSERT OR IGNORE INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) "
                                                     "VALUES (2, '110')"},
            Written, "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_DIST_CD = '110'", "1");
        row("new link under a NULL number", {"INSERT INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) "
                                             "VALUES (NULL, 2, '110')"},
            Written, "SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE CNTR_DIST_CD = '110'", "1");
        row("new links without a number, many at once", {"INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) "
                                                         "SELECT CNTR_ID, '116' FROM ZEV_KUL_M_CNTR"},
            Written, "SELECT count(*) = (SELECT count(*) FROM ZEV_KUL_M_CNTR) FROM ZEV_KUL_M_CNTR_DIST "
                     "WHERE CNTR_DIST_CD = '116'", "1");
        row("new version by OR REPLACE", {"INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                          "VALUES (30, 2, '011')"},
            Written, at(version, "30"), "2/011");
        row("version renumbered to a free number", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR SET CNTR_TRAN_ID = 31 WHERE "
                                                    "CNTR_TRAN_ID = -1"},
            Written, at(version, "31"), "6/021");
        row("code moved by OR REPLACE", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR SET CNTR_CD = '015' WHERE CNTR_TRAN_ID = 2"},
            Written, at(version, "2"), "1/015");
        row("link renumbered to a free number", {"UPDATE OR REPLACE ZEV_KUL_M_CNTR_DIST SET rowid = 40 WHERE rowid = -1"},
            Written, at(link, "40"), "6/111");
    }
    void centreKeyHoldsForAPlainClient()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, outcome);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(addCentres());
        const QString centres = QStringLiteral("SELECT rowid, * FROM ZEV_KUL_M_CNTR");
        const QString links = QStringLiteral("SELECT rowid, * FROM ZEV_KUL_M_CNTR_DIST");
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
            plain.setDatabaseName(Installation::masterDatabaseFile(home.folder()));
            QVERIFY(plain.open());
            QCOMPARE(Db::scalar(plain, QStringLiteral("PRAGMA recursive_triggers")).value_or(-1).toInt(), 0);
            QVERIFY(runAll(plain, oddNumberedCentres()));
            QVERIFY(TestSql::centreKeyIsWhole(plain));
            const QStringList centresBefore = TestSql::rows(plain, centres);
            const QStringList linksBefore = TestSql::rows(plain, links);
            for (const QString &sql : std::as_const(statements)) {
                DbError error;
                const bool done = Db::run(plain, sql, {}, &error);
                QCOMPARE(!done, outcome == Refused);
                if (!done) // told, and taken by the program, as a taken key
                    QVERIFY2(error.isDuplicateKey(), qPrintable(error.description));
                QVERIFY2(TestSql::centreKeyIsWhole(plain), qPrintable(sql));
            }
            if (outcome == Written) {
                QVERIFY(TestSql::rows(plain, centres) != centresBefore || TestSql::rows(plain, links) != linksBefore);
                if (!check.isEmpty())
                    QCOMPARE(Db::scalar(plain, check).value_or(QVariant()).toString(), expected);
            } else {
                QCOMPARE(TestSql::rows(plain, centres), centresBefore);
                QCOMPARE(TestSql::rows(plain, links), linksBefore);
            }
            plain.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        QVERIFY(TestSql::centreKeyIsWhole());
    }

    // No statement of the key's triggers gathers rows in a temporary table:
    // SQLite would open one, and a page cache of its own, for every row
    // written.
    void centreWritesNeedNoTemporaryTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("centre inserted") << "INSERT OR FAIL INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                            "VALUES (20, 3, '009')";
        QTest::newRow("code moved") << "UPDATE ZEV_KUL_M_CNTR SET CNTR_CD = '010' WHERE CNTR_TRAN_ID = 2";
        QTest::newRow("id moved") << "UPDATE ZEV_KUL_M_CNTR SET CNTR_ID = 4 WHERE CNTR_TRAN_ID = 2";
        QTest::newRow("centre deleted") << "DELETE FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = 2";
        QTest::newRow("link inserted") << "INSERT OR FAIL INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) "
                                          "VALUES (3, '108')";
        QTest::newRow("district moved") << "UPDATE ZEV_KUL_M_CNTR_DIST SET CNTR_DIST_CD = '109' WHERE rowid = 2";
        QTest::newRow("link moved") << "UPDATE ZEV_KUL_M_CNTR_DIST SET CNTR_ID = 1 WHERE rowid = 2";
        QTest::newRow("link deleted") << "DELETE FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = 2";
        QTest::newRow("centre written over") << "INSERT OR REPLACE INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD) "
                                                "VALUES (2, 3, '009')";
        QTest::newRow("centre renumbered over another") << "UPDATE OR REPLACE ZEV_KUL_M_CNTR SET CNTR_TRAN_ID = 3 "
                                                           "WHERE CNTR_TRAN_ID = 2";
        QTest::newRow("link written over") << "REPLACE INTO ZEV_KUL_M_CNTR_DIST (rowid, CNTR_ID, CNTR_DIST_CD) "
                                              "VALUES (2, 3, '108')";
        QTest::newRow("link renumbered over another") << "UPDATE OR REPLACE ZEV_KUL_M_CNTR_DIST SET rowid = 3 WHERE rowid = 2";
    }
    void centreWritesNeedNoTemporaryTable()
    {
        QFETCH(QString, sql);
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(triggersNeedNoTemporaryTable(sql));
    }

    // An upgrade that cannot finish leaves the file exactly as it was.
    void failedUpgradeChangesNothing()
    {
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion1(true));
        modNew::CloseConnections();
        const QString mainFile = Installation::mainDatabaseFile(home.folder());
        const QByteArray before = contentOf(mainFile);
        QVERIFY(refusedToOpen());
        QCOMPARE(contentOf(mainFile), before);
    }

    // Files made before the marks are recognised by the whole of their
    // layout: the two files swapped, or another program's file carrying an
    // old version of ours, are neither upgraded nor opened. Nor is a file of ours upgraded when the
    // other file makes the start halt: both files are left as they were.
    void olderFilesNotOursAreLeftAlone_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("files swapped") << "swapped";
        QTest::newRow("another program's file of version 2") << "foreign";
        QTest::newRow("an older main file beside another program's master file") << "foreign master";
        QTest::newRow("an older main file beside a master file of a newer program") << "newer master";
    }
    void olderFilesNotOursAreLeftAlone()
    {
        QFETCH(QString, fault);
        TestHome home;
        QVERIFY(home.install());
        QVERIFY(makeVersion2());
        modNew::CloseConnections();
        const QString mainFile = Installation::mainDatabaseFile(home.folder());
        const QString masterFile = Installation::masterDatabaseFile(home.folder());
        // Writes `file` anew as another program's database.
        const auto writeForeign = [](const QString &file, const QStringList &steps) {
            QVERIFY(QFile::remove(file));
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(file);
                QVERIFY(other.open());
                QVERIFY(runAll(other, steps));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        };
        if (fault == QLatin1String("swapped")) {
            const QString aside = mainFile + QStringLiteral(".aside");
            QVERIFY(QFile::rename(mainFile, aside));
            QVERIFY(QFile::rename(masterFile, mainFile));
            QVERIFY(QFile::rename(aside, masterFile));
        } else if (fault == QLatin1String("foreign")) {
            writeForeign(mainFile, {QStringLiteral("CREATE TABLE notes (x)"), QStringLiteral("PRAGMA user_version = 2")});
        } else if (fault == QLatin1String("foreign master")) {
            writeForeign(masterFile, {QStringLiteral("CREATE TABLE notes (x)")});
        } else {
            writeForeign(masterFile, {QStringLiteral("CREATE TABLE notes (x)"),
                                      QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion::kCurrent + 1)});
        }
        const QByteArray mainBefore = contentOf(mainFile);
        const QByteArray masterBefore = contentOf(masterFile);
        QVERIFY(refusedToOpen());
        QCOMPARE(contentOf(mainFile), mainBefore);
        QCOMPARE(contentOf(masterFile), masterBefore);
    }
};

QTEST_MAIN(tst_SchemaUpgrade)
#include "tst_schemaupgrade.moc"
