#include "SchemaUpgrade.h"

#include "Installation.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

namespace {

using SchemaVersion::File;

// The version that brought the files' marks: a file of ours of that version
// or a later one is always marked.
constexpr int kMarkedFrom = 3;

// The tables a version added to a file; a file of an older version lacks
// them. The columns of the tables have not changed since version 1, so the
// tables and columns of a file at any version are those of the schema file
// less the tables of the later versions. A version that adds a table or a
// column adds its line here.
struct Added
{
    int version;
    File file;
    const char *table;
};
const Added kAdded[] = {
    {3, File::Main, "ZEV_ROW_COUNT"},
    {4, File::Main, "ZEV_BRNCH_NO_COUNT"},
    {5, File::Master, "ZEV_CNTR_KEY"},
    {8, File::Master, "ZEV_CNTR_KEY_HELD"},
};

using Layout = QMap<QString, QStringList>; // table -> its columns

// The tables and columns of a schema of the connection ("main" by default).
Layout layoutOf(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"))
{
    Layout layout;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT m.name, c.name FROM %1.sqlite_master AS m, pragma_table_info(m.name, '%1') AS c "
                               "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!'")
                    .arg(schema)))
        return layout;
    while (q.next())
        layout[q.value(0).toString()] << q.value(1).toString();
    return layout;
}

// The schema file of `file`, run once into memory: its tables with their
// columns, and the statement that made each of its objects, in the order
// the file makes them.
struct SchemaFile
{
    Layout layout;
    QList<std::pair<QString, QString>> objects; // name -> its CREATE statement
};

const SchemaFile &schemaFile(File file)
{
    const auto make = [](const char *kind) {
        const QString name = QStringLiteral("zevkul-layout-") + QLatin1String(kind);
        SchemaFile made;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()
                && Installation::runScript(db, QStringLiteral(":/sql/%1_schema.sql").arg(QLatin1String(kind)))) {
                made.layout = layoutOf(db);
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid")))
                    while (q.next())
                        made.objects.append({q.value(0).toString(), q.value(1).toString()});
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return made;
    };
    static const SchemaFile main = make("main");
    static const SchemaFile master = make("master");
    return file == File::Main ? main : master;
}

// The statements of the schema file of `file` that make the objects whose
// names start with `prefix`, in the file's order.
QStringList statementsOf(File file, const QString &prefix)
{
    QStringList statements;
    for (const auto &[name, sql] : schemaFile(file).objects)
        if (name.startsWith(prefix))
            statements << sql;
    return statements;
}

// Whether the file open on `db` holds every table of the program's file
// `file` at `version`, each with every column it had then.
bool holdsLayoutOf(const QSqlDatabase &db, File file, int version)
{
    Layout expected = schemaFile(file).layout;
    for (const Added &a : kAdded)
        if (a.file == file && a.version > version)
            expected.remove(QLatin1String(a.table));
    if (expected.isEmpty())
        return false;
    const Layout found = layoutOf(db);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QStringList columns = found.value(it.key());
        for (const QString &c : it.value())
            if (!columns.contains(c, Qt::CaseInsensitive))
                return false;
    }
    return true;
}

// Version 1 to 2: a branch number is unique within its bank only (the
// register holds several banks' offices after a migration), and office names
// are found by a prefix in any case through an index. Only the main file has
// the register; the master file just takes the new number.
QStringList toVersion2(File file)
{
    if (file != File::Main)
        return {};
    return {
        QStringLiteral("DROP INDEX IF EXISTS ZEV_KUL_M_BRNCH_NO"),
        QStringLiteral("CREATE INDEX ZEV_KUL_M_BRNCH_NO ON ZEV_KUL_M_BRNCH (BRNCH_BRNCH_NO)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_M_BRNCH_NAME_NC ON ZEV_KUL_M_BRNCH (BRNCH_NAME COLLATE NOCASE)"),
        QStringLiteral("CREATE UNIQUE INDEX ZEV_KUL_M_BRNCH_KEY ON ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO)"),
        // The returns' lookups sort by name and date through indexes of their own.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_NAME ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_NAME)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_DATE ON ZEV_KUL_T_PRFM1 (PRFM1_DATE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_NAME ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_NAME)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_DATE ON ZEV_KUL_T_PRFM2 (PRFM2_DATE)"),
    };
}

// Version 2 to 3: the file carries the mark of which of the program's files
// it is; the return tables keep their row counts (the next free return
// number is then found without counting the table), a return's name prefix
// in any case reads an index, and the reports' period counts have theirs.
// The statements are those of the schema file for a new installation.
QStringList toVersion3(File file)
{
    QStringList steps{QStringLiteral("PRAGMA application_id = %1").arg(SchemaVersion::mark(file))};
    if (file != File::Main)
        return steps;
    steps << QStringLiteral("CREATE TABLE ZEV_ROW_COUNT (TABLE_NAME TEXT PRIMARY KEY, ROW_COUNT INTEGER NOT NULL) "
                            "WITHOUT ROWID");
    for (const char *t : {"PRFM1", "PRFM2"}) {
        const QString table = QStringLiteral("ZEV_KUL_T_%1").arg(QLatin1String(t));
        steps << QStringLiteral("INSERT INTO ZEV_ROW_COUNT (TABLE_NAME, ROW_COUNT) SELECT '%1', COUNT(*) FROM %1")
                     .arg(table)
              << QStringLiteral("CREATE TRIGGER %1_COUNT_IN AFTER INSERT ON %1 BEGIN UPDATE ZEV_ROW_COUNT SET "
                                "ROW_COUNT = ROW_COUNT + 1 WHERE TABLE_NAME = '%1'; END")
                     .arg(table)
              << QStringLiteral("CREATE TRIGGER %1_COUNT_OUT AFTER DELETE ON %1 BEGIN UPDATE ZEV_ROW_COUNT SET "
                                "ROW_COUNT = ROW_COUNT - 1 WHERE TABLE_NAME = '%1'; END")
                     .arg(table)
              << QStringLiteral("CREATE INDEX %1_NAME_NC ON %1 (%2_BRNCH_NAME COLLATE NOCASE)")
                     .arg(table, QLatin1String(t));
    }
    // The period counts of the reports read these indexes alone.
    steps << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_OPN_COUNT ON ZEV_KUL_T_PRFM1 "
                            "(PRFM1_DT_OF_BRNCH_OPN, PRFM1_ST_NAME, PRFM1_ST_CD, PRFM1_BRNCH_NO)")
          << QStringLiteral("CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_CLS_COUNT ON ZEV_KUL_T_PRFM2 "
                            "(PRFM2_DT_OF_BRNCH_CLS, PRFM2_ST_NAME, PRFM2_UCN_II, PRFM2_BRNCH_NO, PRFM2_BUS_STAT_DT, "
                            "PRFM2_STATUS_DT, PRFM2_GOVT_BUS_IND_DT, PRFM2_STAT_BUS_IND_DT, PRFM2_TECH_STAT_DT)");
    return steps;
}

// Version 3 to 4: each bank's branch numbers made of digits alone (not all
// zeros) are counted by width and the count kept by the register's triggers,
// so that the next branch number is found from the count and the end of the
// bank's index without counting its offices. The statements are those of the
// schema file for a new installation.
QStringList toVersion4(File file)
{
    if (file != File::Main)
        return {};
    // Whether the office row `row` (OLD or NEW) holds a number that counts.
    const auto counts = [](const char *row) {
        return QStringLiteral("%1.BRNCH_BK_CD IS NOT NULL AND %1.BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' "
                              "AND %1.BRNCH_BRNCH_NO GLOB '*[1-9]*'")
            .arg(QLatin1String(row));
    };
    const QString moved = QStringLiteral("(OLD.BRNCH_BK_CD IS NOT NEW.BRNCH_BK_CD OR OLD.BRNCH_BRNCH_NO IS NOT "
                                         "NEW.BRNCH_BRNCH_NO) AND ");
    const QString join = QStringLiteral("INSERT INTO ZEV_BRNCH_NO_COUNT (BRNCH_BK_CD, NO_WIDTH, NO_COUNT) VALUES "
                                        "(NEW.BRNCH_BK_CD, length(NEW.BRNCH_BRNCH_NO), 1) "
                                        "ON CONFLICT DO UPDATE SET NO_COUNT = NO_COUNT + 1;");
    const QString leave = QStringLiteral("UPDATE ZEV_BRNCH_NO_COUNT SET NO_COUNT = NO_COUNT - 1 "
                                         "WHERE BRNCH_BK_CD = OLD.BRNCH_BK_CD AND NO_WIDTH = length(OLD.BRNCH_BRNCH_NO);");
    const QString moving = QStringLiteral("AFTER UPDATE OF BRNCH_BK_CD, BRNCH_BRNCH_NO ON ZEV_KUL_M_BRNCH");
    const auto trigger = [](const char *name, const QString &when, const QString &condition, const QString &body) {
        return QStringLiteral("CREATE TRIGGER ZEV_KUL_M_BRNCH_NO_%1 %2 WHEN %3 BEGIN %4 END")
            .arg(QLatin1String(name), when, condition, body);
    };
    return {
        QStringLiteral("CREATE TABLE ZEV_BRNCH_NO_COUNT (BRNCH_BK_CD TEXT NOT NULL, NO_WIDTH INTEGER NOT NULL, "
                       "NO_COUNT INTEGER NOT NULL, PRIMARY KEY (BRNCH_BK_CD, NO_WIDTH)) WITHOUT ROWID"),
        QStringLiteral("INSERT INTO ZEV_BRNCH_NO_COUNT (BRNCH_BK_CD, NO_WIDTH, NO_COUNT) "
                       "SELECT BRNCH_BK_CD, length(BRNCH_BRNCH_NO), count(*) FROM ZEV_KUL_M_BRNCH AS NEW WHERE %1 "
                       "GROUP BY 1, 2")
            .arg(counts("NEW")),
        trigger("IN", QStringLiteral("AFTER INSERT ON ZEV_KUL_M_BRNCH"), counts("NEW"), join),
        trigger("OUT", QStringLiteral("AFTER DELETE ON ZEV_KUL_M_BRNCH"), counts("OLD"), leave),
        trigger("MOVE_OUT", moving, moved + counts("OLD"), leave),
        trigger("MOVE_IN", moving, moved + counts("NEW"), join),
    };
}

// Version 4 to 5: the master file keeps, in ZEV_CNTR_KEY, the centre of
// each district and code. The key took its present shape at version 7, and a
// file of version 4 gets it in that shape from the step to 7: this step has
// nothing of its own to do.
QStringList toVersion5(File)
{
    return {};
}

// Version 5 to 6: the key's triggers cost a write of the centres little. A
// file of version 5 gets the key of version 7 from the step to 7.
QStringList toVersion6(File)
{
    return {};
}

// Version 6 to 7: the centres' key holds whoever writes (no version or link
// is written over) and costs a write of the centres less (see the schema
// file): the key of version 5 or 6, if the file has one, gives way to the
// key of the schema file. The main file only takes the new number.
QStringList toVersion7(File file)
{
    if (file != File::Master)
        return {};
    return SchemaUpgrade::centreKeyRemoval() + SchemaUpgrade::centreKeyMaking();
}

// Version 7 to 8: the centres' key no longer refuses a write that names a
// number another version or link holds (the check refused every insert that
// named none once a row was stored under -1); it notes the row that holds
// the number and takes out its pairs once the row is written over. The
// key's rows stay as they are: only its triggers, and the table of the
// note, are made anew. The main file only takes the new number.
QStringList toVersion8(File file)
{
    if (file != File::Master)
        return {};
    return SchemaUpgrade::centreKeyTriggersAnew();
}

QStringList stepsFrom(int version, File file)
{
    switch (version) {
    case 1:
        return toVersion2(file);
    case 2:
        return toVersion3(file);
    case 3:
        return toVersion4(file);
    case 4:
        return toVersion5(file);
    case 5:
        return toVersion6(file);
    case 6:
        return toVersion7(file);
    case 7:
        return toVersion8(file);
    default:
        return {};
    }
}

} // namespace

namespace {

// Every trigger the centres' key has had since version 5, and the table of
// the note (version 8), each taken out if the file has it.
QStringList centreKeyTriggerRemoval()
{
    QStringList steps;
    for (const char *t : {"CNTR_TAKEN", "CNTR_RENUMBER", "CNTR_RENUMBERED", "CNTR_IN", "CNTR_OUT", "CNTR_MOVE",
                          "DIST_TAKEN", "DIST_RENUMBER", "DIST_RENUMBERED", "DIST_IN", "DIST_OUT", "DIST_MOVE",
                          "HELD_OUT"})
        steps << QStringLiteral("DROP TRIGGER IF EXISTS ZEV_CNTR_KEY_%1").arg(QLatin1String(t));
    return steps << QStringLiteral("DROP TABLE IF EXISTS ZEV_CNTR_KEY_HELD");
}

} // namespace

QStringList SchemaUpgrade::centreKeyRemoval()
{
    return centreKeyTriggerRemoval() << QStringLiteral("DROP TABLE IF EXISTS ZEV_CNTR_KEY");
}

QStringList SchemaUpgrade::centreKeyTriggersAnew()
{
    // The key's table and its index stay; the table of the note and every
    // trigger come from the schema file.
    QStringList steps = centreKeyTriggerRemoval();
    for (const QString &sql : statementsOf(File::Master, QStringLiteral("ZEV_CNTR_KEY")))
        if (sql.startsWith(QLatin1String("CREATE TRIGGER")) || sql.startsWith(QLatin1String("CREATE TABLE ZEV_CNTR_KEY_HELD")))
            steps << sql;
    return steps;
}

QStringList SchemaUpgrade::centreKeyMaking()
{
    // The table of the schema file, filled by one statement from the centres,
    // then its index and its triggers: nothing is written row by row.
    const QStringList made = statementsOf(File::Master, QStringLiteral("ZEV_CNTR_KEY"));
    const auto isTable = [](const QString &sql) { return sql.startsWith(QLatin1String("CREATE TABLE")); };
    QStringList steps;
    for (const QString &sql : made)
        if (isTable(sql))
            steps << sql;
    steps << centreKeyFill();
    for (const QString &sql : made)
        if (!isTable(sql))
            steps << sql;
    return steps;
}

QString SchemaUpgrade::centreKeyFill(const QString &condition)
{
    return QStringLiteral("INSERT INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID) SELECT DISTINCT l.CNTR_DIST_CD, "
                          "c.CNTR_CD, c.CNTR_ID FROM ZEV_KUL_M_CNTR c JOIN ZEV_KUL_M_CNTR_DIST l ON l.CNTR_ID = c.CNTR_ID "
                          "WHERE c.CNTR_CD IS NOT NULL%1")
        .arg(condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

bool SchemaUpgrade::recognises(const QSqlDatabase &db, File file)
{
    const int version = SchemaVersion::stored(db);
    if (version < 1 || version > SchemaVersion::kCurrent)
        return false;
    const int mark = SchemaVersion::storedMark(db);
    if (mark == SchemaVersion::mark(file))
        return true;
    // A file made before the marks, known by the whole of its layout: a few
    // tables of our names do not make another program's file ours.
    return mark == 0 && version < kMarkedFrom && holdsLayoutOf(db, file, version);
}

bool SchemaUpgrade::upgrade(const QSqlDatabase &db, File file)
{
    const int version = SchemaVersion::stored(db);
    if (version < 1 || version >= SchemaVersion::kCurrent)
        return version >= 0;
    // Only a file of ours, and the one expected, is ever changed.
    if (!recognises(db, file))
        return false;
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return false;
    QSqlQuery q(conn);
    // One step per version, in order; the last sets the version it reaches.
    for (int v = version; v < SchemaVersion::kCurrent; ++v) {
        for (const QString &sql : stepsFrom(v, file)) {
            if (!q.exec(sql)) {
                q.finish();
                conn.rollback();
                return false;
            }
        }
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion::kCurrent))) {
        conn.rollback();
        return false;
    }
    q.finish();
    if (!conn.commit()) {
        conn.rollback();
        return false;
    }
    return true;
}
