// The migration from the previous system's database, on an old database of
// the generator (zevkul-generate --old-database FILE): every phase into a new
// installation, against a bare loop that reads the same old rows through the
// same ODBC data source, each value as text as the migration reads them, and
// writes the same rows with statements prepared once, in one transaction (the
// centres into a master file without the centres' key); the peak resident
// size of the whole run; and the workbook writer against a bare libxlsxwriter
// loop writing the same cells.
//
//   bench_migration OLD_DB DIR [--phases-only] [--only PHASE]
//
// --only measures one phase alone, by its name ("Center Master", which is
// followed by the centres' development blocks from QEB), and then ends as
// --phases-only does.

#include "BenchSupport.h"
#include "Db.h"
#include "Generator.h"
#include "BranchUpdate.h"
#include "Global.h"
#include "MemoryTable.h"
#include "OdbcConnection.h"
#include "OdbcIni.h"
#include "OdbcRows.h"
#include "OldDataMigration.h"
#include "OldGenerator.h"
#include "SchemaUpgrade.h"
#include "modExcelStd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

// One bare INSERT of a phase: the target table, its columns, and for each
// column where the value comes from (an old column, or a constant).
struct BareColumn {
    // target names the column of the INSERT. Besides the forms noted on `old`, bareRun reads "@k"
    // as the old row's k-th column by position, and any other text as an old column name looked up
    // in each old table.
    QString target;
    QString old;       // empty: `constant`; "#n": the n-th row number
    // Bound as it stands whenever `old` is empty. It is left a null QVariant by cols(), and by
    // withAudit() when its creator or created argument is empty.
    QVariant constant = {};
};
// One prepared INSERT. bareRun executes every insert of a phase once for each old row, in list
// order.
struct BareInsert {
    QString table;
    QList<BareColumn> columns;
};
// A phase as the bare loop repeats it. box is the part handed to OldDataMigration::run, and name
// is matched against --only and turned into the figures' key. The tables in emptied are cleared
// inside the loop's transaction, and onMain picks the main connection over the master one.
struct BarePhase {
    OldDataMigration::Box box;
    QString name;
    // These are read one after another into the same inserts. The row number behind "#" keeps
    // counting across them, so with 40 rows in the first table, the second table's first row gets
    // 41.
    QStringList oldTables;
    QStringList emptied;
    bool onMain;
    QList<BareInsert> inserts;
};

// Whether an old column holds dates (the generator's names them so).
bool isDateColumn(const QString &old)
{
    // The name is upper-cased first, as some old names are written in lower case: "st_USR_DT"
    // counts, and so does "BK_DT_OF_OPEN" through "_DT_". The forms "#" and "@0" never match.
    const QString upper = old.toUpper();
    return upper.endsWith(QLatin1String("_DT")) || upper.contains(QLatin1String("_DT_"));
}

// Values as the bare loop binds them: texts as they come, dates as the day
// (the old database holds them as ISO text).
QVariant bindable(const QVariant &v, bool date)
{
    // Cuts a date to its first ten characters, so "2001-05-17 00:00:00" becomes "2001-05-17". A
    // null date stays null rather than binding empty text, and any other value is bound unchanged.
    return date && !v.isNull() ? QVariant(v.toString().left(10)) : v;
}

// Runs one phase the plain way and returns the number of old rows read across all its old tables,
// which measurePhases compares with the migration's own count. Any refused statement goes to
// fail().
qint64 bareRun(const BarePhase &phase)
{
    // The old database opened for the phase, as the migration opens it.
    const OdbcConnection connection(OdbcConnection::kOldDataSource, OdbcConnection::kOldUser,
                                    OdbcConnection::kOldPassword);
    if (!connection.isOpen())
        fail(QStringLiteral("cannot open the old database: ") + connection.error());
    const QSqlDatabase old = connection.database();
    const QSqlDatabase target = phase.onMain ? gConnMain() : gConnMaster();
    // A copy of the handle, because transaction() and commit() cannot be called on the const one.
    // It names the same connection the INSERTs are prepared on.
    QSqlDatabase db = target;
    if (!db.transaction())
        fail(QStringLiteral("bare: no transaction"));
    // Emptied inside the transaction, so the DELETEs are timed along with the writes and each
    // round starts from empty tables.
    for (const QString &t : phase.emptied)
        if (!QSqlQuery(target).exec(QStringLiteral("DELETE FROM ") + t))
            fail(QStringLiteral("bare: cannot empty ") + t);
    // Each INSERT is prepared once, before any old row is read, and reused for every row.
    std::vector<std::unique_ptr<QSqlQuery>> inserts;
    for (const BareInsert &ins : phase.inserts) {
        QStringList cols, marks;
        for (const BareColumn &c : ins.columns) {
            cols << c.target;
            marks << QStringLiteral("?");
        }
        auto q = std::make_unique<QSqlQuery>(target);
        if (!q->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ins.table, cols.join(','), marks.join(','))))
            fail(QStringLiteral("bare: ") + q->lastError().text());
        inserts.push_back(std::move(q));
    }
    // n numbers the rows across every old table. It is both the returned count and the value bound
    // for "#" columns.
    qint64 n = 0;
    for (const QString &table : phase.oldTables) {
        // The old rows read as the migration reads them: through ODBC itself,
        // each value as text, the fastest plain way the driver offers.
        OdbcRows rows(old);
        if (!rows.exec(QStringLiteral("Select * from ") + table))
            fail(QStringLiteral("bare: ") + rows.error());
        // The map from each insert column to an old column is rebuilt for every old table, since
        // the same name may sit at another place in each. -1 marks a value that does not come from
        // the old row.
        std::vector<std::vector<int>> at;
        for (const BareInsert &ins : phase.inserts) {
            std::vector<int> idx;
            for (const BareColumn &c : ins.columns)
                idx.push_back(c.old.isEmpty() || c.old.startsWith('#') ? -1
                              : c.old.startsWith('@')                 ? c.old.mid(1).toInt()
                                                                      : rows.indexOf(c.old));
            at.push_back(idx);
        }
        while (rows.next()) {
            ++n;
            // Every insert runs for each row. In the centre phase, the centre and its district row
            // get the same n, so the district row's CNTR_ID matches the centre's.
            for (size_t i = 0; i < inserts.size(); ++i) {
                const QList<BareColumn> &cols = phase.inserts.at(qsizetype(i)).columns;
                for (int c = 0; c < cols.size(); ++c) {
                    const int k = at[i][size_t(c)];
                    // Old values pass through bindable(), with the date test made on the old
                    // column's name. "#" columns take n, and the rest take their constant.
                    inserts[i]->bindValue(c, k >= 0                            ? bindable(rows.value(k), isDateColumn(cols.at(c).old))
                                             : cols.at(c).old.startsWith('#') ? QVariant(n)
                                                                              : cols.at(c).constant);
                }
                if (!inserts[i]->exec())
                    fail(QStringLiteral("bare: ") + inserts[i]->lastError().text());
            }
        }
    }
    if (!db.commit())
        fail(QStringLiteral("bare: commit failed"));
    return n;
}

// Pairs of target and old names, both Latin-1 literals, with the constant left null, so an empty
// old name binds null.
QList<BareColumn> cols(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<BareColumn> out;
    for (const auto &[t, o] : list)
        out << BareColumn{QString::fromLatin1(t), QString::fromLatin1(o)};
    return out;
}

// Adds the four audit columns: both ids come from the creator column and the creation time from
// the created column. The update time is today's ISO date, read when main builds the phases, so it
// stays fixed for the whole run.
QList<BareColumn> withAudit(QList<BareColumn> c, const char *creator, const char *created)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    c << BareColumn{"CreatedId", creator} << BareColumn{"CreatedDateTime", created}
      << BareColumn{"UpdatedId", creator} << BareColumn{"UpdatedDateTime", {}, today};
    return c;
}

QList<BarePhase> barePhases()
{
    using M = OldDataMigration;
    // Every START_DATE the old rows do not supply, and the district rows' EFFECTIVE_DATE, get this
    // fixed day.
    const QVariant start = QStringLiteral("1960-01-01");
    auto startCol = [&] { return BareColumn{"START_DATE", {}, start}; };
    QList<BarePhase> p;
    // Code lists take their columns by position ("@0" to "@2") and number CodeID from the row
    // count. Given empty creator and created names, both ids and the creation time bind null.
    p << BarePhase{M::CodeLists, "lookUp", {"ZEV_KUL_M_LKUP_TYP"}, {"ParameterMaster"}, false,
                   {{"ParameterMaster", withAudit({{"CodeID", "#"}, {"Code", "@0"}, {"CodeType", "@1"}, {"Description", "@2"}},
                                                  "", "")}}};
    p << BarePhase{M::AdCentres, "AD-Centre", {"ZEV_KUL_M_AD_CNTR"}, {"ZEV_KUL_M_AD_CNTR"}, false,
                   {{"ZEV_KUL_M_AD_CNTR", withAudit(cols({{"AD_CNTR_CD", "AD_CNTR_CD"}, {"AD_CNTR_NAME", "AD_CNTR_NAME"},
                                                          {"AD_CNTR_ECD_JUR", "AD_CNTR_ECD_JUR"}}),
                                                     "AD_CNTR_USR_CD", "AD_CNTR_USR_DT")}}};
    p << BarePhase{M::BankGroups, "Group Master", {"ZEV_KUL_M_BK_GRP"}, {"ZEV_KUL_M_BK_GRP"}, true,
                   {{"ZEV_KUL_M_BK_GRP", withAudit(cols({{"BK_GRP_CD", "BK_GRP_CD"}, {"BK_GRP_NAME", "BK_GRP_NAME"},
                                                         {"BK_GRP_TYPE", "BK_IND_COOP"}}),
                                                    "BK_GRP_USR_CD", "BK_GRP_USR_DT")}}};
    // CNTR_TRAN_ID and CNTR_ID both take the row number, so the two are equal in every row the
    // bare loop writes.
    QList<BareColumn> centre = withAudit(cols({{"CNTR_TRAN_ID", "#"}, {"CNTR_ID", "#"}, {"CNTR_NAME", "CNTR_NAME"},
                                               {"CNTR_CD", "CNTR_CD"}, {"CNTR_POP", "CNTR_POP"},
                                               {"CNTR_CNS_GRP_CD", "CNTR_CNS_GRP_CD"}, {"CNTR_NOTI_NO", "CNTR_NOTI_NO"},
                                               {"CNTR_NOTI_DT", "CNTR_NOTI_DT"}, {"CNTR_RMK", "CNTR_RMK"}}),
                                         "CNTR_USR_CD", "CNTR_USR_DT");
    centre << startCol();
    // main also tests the name "Center Master" to decide whether the centre blocks run under
    // --only. The second insert gives each centre its district, keyed by the same row number.
    p << BarePhase{M::Centres, "Center Master", {"ZEV_KUL_M_CNTR"}, {"ZEV_KUL_M_CNTR", "ZEV_KUL_M_CNTR_DIST"}, false,
                   {{"ZEV_KUL_M_CNTR", centre},
                    {"ZEV_KUL_M_CNTR_DIST", withAudit({{"CNTR_ID", "#"}, {"CNTR_DIST_CD", "CNTR_DIST_CD"},
                                                       {"EFFECTIVE_DATE", {}, start}},
                                                      "CNTR_USR_CD", "CNTR_USR_DT")}}};
    QList<BareColumn> block = withAudit(cols({{"DEV_BLK_TRAN_ID", "#"}, {"DEV_BLK_CD", "DEV_BLK_CD"},
                                              {"DEV_BLK_NAME", "DEV_BLK_NAME"}, {"DEV_BLK_DIST_CD", "DEV_BLK_DIST_CD"},
                                              {"DEV_BLK_NOTI_NO", "DEV_BLK_NOTI_NO"}, {"DEV_BLK_NOTI_DT", "DEV_BLK_NOTI_DT"},
                                              {"DEV_BLK_RMK", "DEV_BLK_RMK"}}),
                                        "DEV_BLK_USR_CD", "DEV_BLK_USR_DT");
    block << startCol();
    // The name is kept as written: key() turns it into "developemnt_block" for its figures, and
    // --only must be given the same text.
    p << BarePhase{M::DevelopmentBlocks, "Developemnt Block", {"ZEV_KUL_M_DEV_BLK"}, {"ZEV_KUL_M_DEV_BLK"}, false,
                   {{"ZEV_KUL_M_DEV_BLK", block}}};
    QList<BareColumn> district = withAudit(
        cols({{"DIST_TRANS_ID", "#"}, {"DIST_CD", "DIST_CD"}, {"DIST_NAME", "DIST_NAME"}, {"DIST_ST_CD", "DIST_ST_CD"},
              {"DIST_LEAD_BK_WRK_CD", "DIST_LEAD_BK_WRK_CD"}, {"DIST_LEAD_BK_BR_CD", "dist_lead_bk_ucn"},
              {"DIST_NOTI_NO", "DIST_NOTI_NO"}, {"DIST_NOTI_DT", "DIST_NOTI_DT"}, {"DIST_SBI_CIR_CD", "DIST_SBI_CIR_CD"},
              {"DIST_RMK", "DIST_RMK"}, {"DIST_TYPE", "DIST_BKWRD_DIST_TYP"}, {"DIST_H_Q", "DIST_H_Q"},
              {"DIST_OLD_DIST1", "DIST_OLD_DIST1"}, {"DIST_OLD_DIST2", "DIST_OLD_DIST2"},
              {"DIST_OLD_DIST3", "DIST_OLD_DIST3"}, {"DIST_OLD_DIST4", "DIST_OLD_DIST4"}}),
        "DIST_USR_CD", "DIST_USR_DT");
    district << startCol();
    p << BarePhase{M::Districts, "District Master", {"ZEV_KUL_M_DIST"}, {"ZEV_KUL_M_DIST"}, false,
                   {{"ZEV_KUL_M_DIST", district}}};
    // REG_NOTI_DT feeds both REG_NOTI_DT and REG_EFCT_DT.
    p << BarePhase{M::Regions, "Region Master", {"ZEV_KUL_M_REG"}, {"ZEV_KUL_M_REG"}, true,
                   {{"ZEV_KUL_M_REG", withAudit(cols({{"REG_CD", "REG_CD"}, {"REG_NAME", "REG_NAME"},
                                                      {"REG_NOTI_NO", "REG_NOTI_NO"}, {"REG_NOTI_DT", "REG_NOTI_DT"},
                                                      {"REG_RMK", "REG_RMK"}, {"REG_EFCT_DT", "REG_NOTI_DT"}}),
                                                "REG_USR_CD", "REG_USR_DT")}}};
    // The creator and created names are partly lower case; isDateColumn upper-cases them, so
    // st_USR_DT is still cut to the day.
    QList<BareColumn> st = withAudit(cols({{"ST_TRAN_ID", "#"}, {"ST_CD", "ST_CD"}, {"ST_NAME", "ST_NAME"},
                                           {"ST_REG_CD", "ST_REG_CD"}, {"ST_VUSK_RO_CD", "ST_VUSK_RO_CD"},
                                           {"ST_NOTI_NO", "ST_NOTI_NO"}, {"ST_NOTI_DT", "ST_NOTI_DT"}, {"ST_RMK", "ST_RMK"}}),
                                     "st_USR_CD", "st_USR_DT");
    st << startCol();
    p << BarePhase{M::States, "State Master", {"ZEV_KUL_M_ST"}, {"ZEV_KUL_M_ST"}, false, {{"ZEV_KUL_M_ST", st}}};
    QList<BareColumn> bank = withAudit(
        cols({{"BK_TRAN_ID", "#"}, {"BK_CD", "BK_CD"}, {"BK_WRK_CD", "BK_WRK_CD"}, {"BK_GRP_CD", "BK_GRP_CD"},
              {"BK_NAME", "BK_NAME"}, {"BK_SHRT_NAME", "BK_SHRT_NAME"}, {"BK_HO_ADD1", "BK_HO_BLDG"},
              {"BK_HO_ADD2", "BK_HO_RD"}, {"BK_HO_ADD3", "BK_HO_LOC"}, {"BK_HO_ST", "BK_HO_ST"},
              {"BK_HO_DIST", "BK_HO_DIST"}, {"BK_HO_CITY", "BK_HO_CITY"}, {"BK_HO_PIN", "BK_HO_PIN"},
              {"BK_SCH_UNSCH_FLG", "BK_SCH_UNSCH_FLG"}, {"BK_STAT", "BK_STAT"}, {"BK_DT_OF_OPEN", "BK_DT_OF_OPEN"},
              {"BK_DT_OF_CLS_MER", "BK_DT_OF_CLS_MER"}, {"BK_TOVRIM_RO_CD", "BK_TOVRIM_RO_CD"}, {"BK_RMK", "BK_RMK"},
              {"START_DATE", "BK_DT_OF_OPEN"}}),
        "BK_USR_CD", "BK_USR_DT");
    bank << BareColumn{"BK_TYPE", {}, QStringLiteral("A")};
    // Two old tables, ZEV_KUL_M_BK then ZEV_KUL_M_BK_COOP, feed one target. START_DATE comes from
    // the opening date rather than the fixed day, and every bank is written with BK_TYPE "A".
    p << BarePhase{M::Banks, "Bank Master", {"ZEV_KUL_M_BK", "ZEV_KUL_M_BK_COOP"}, {"ZEV_KUL_M_BK"}, false,
                   {{"ZEV_KUL_M_BK", bank}}};
    QList<BareColumn> office = withAudit(
        cols({{"BRNCH_BK_CD", "BRNCH_BK_CD"}, {"BRNCH_BRNCH_NO", "BRNCH_BRNCH_NO"}, {"BRNCH_NAME", "BRNCH_NAME"},
              {"BRNCH_BUS_STAT", "BRNCH_STAT_NEW_BRNCH"}, {"BRNCH_CNTR_CD", "BRNCH_CNTR_CD"},
              {"BRNCH_DIST_CD", "BRNCH_DIST_CD"}, {"BRNCH_POP_RNG_GRP_CD", "BRNCH_POP_RNG_GRP_CD"},
              {"BRNCH_DEV_BLK_CD", "BRNCH_DEV_BLK_CD"}, {"BRNCH_ADDR", "BRNCH_ADDR"}, {"BRNCH_PH_NO", "BRNCH_PH_NO"},
              {"BRNCH_FAX_NO", "BRNCH_FAX_NO"}, {"BRNCH_EMAIL_ID", "BRNCH_EMAIL_ID"},
              {"BRNCH_BKD_UNBKD", "BRNCH_BKD_UNBKD"}, {"BRNCH_LICENSE_NO", "BRNCH_LICENSE_NO"},
              {"BRNCH_LICENSE_DT", "BRNCH_LICENSE_DT"}, {"BRNCH_ZEV_REF_NO", "BRNCH_REF_NO"},
              {"BRNCH_ZEV_REF_DT", "BRNCH_REF_DT"}, {"BRNCH_RMK", "BRNCH_RMK"},
              {"BRNCH_DT_OF_BRNCH_OPN", "BRNCH_DT_OF_BRNCH_OPN"}, {"BRNCH_DT_OF_BRNCH_CLS", "BRNCH_DT_OF_BRNCH_CLS"},
              {"BRNCH_ISO_CERT", "BRNCH_ISO_CERT"}, {"BRNCH_AD_CNTR_CD", "BRNCH_AD_CNTR_CD"},
              {"BRNCH_DESIG_CD", "BRNCH_DESIG_CD"}, {"BRNCH_WRK_STAT_IND", "BRNCH_STAT_IND"},
              {"BRNCH_GOVT_BUS_IND", "BRNCH_GOVT_BUS_IND"}, {"BRNCH_STATE_BUS_IND", "BRNCH_TREA_SBTREA_IND"},
              {"BRNCH_CURR_CH_TYP", "BRNCH_CURR_CH_TYP"}, {"BRNCH_DT_OF_CURR_CH_EST", "BRNCH_DT_OF_CURR_CH_EST"},
              {"BRNCH_CURR_CH_CD", "BRNCH_CURR_CH_CD"}, {"BRNCH_CURR_CH_AR", "BRNCH_CURR_CH_AR"},
              {"BRNCH_PRT1_OF_NRST_CURR_CH", "BRNCH_PRT1_OF_NRST_CURR_CH"},
              {"BRNCH_DISTN_OF_NRST_CURR_CH", "BRNCH_DISTN_OF_NRST_CURR_CH"}, {"BRNCH_REPO_IND", "BRNCH_REPO_IND"},
              {"BRNCH_SML_COIN_IND", "BRNCH_SML_COIN_IND"}, {"BRNCH_TECH_STAT", "BRNCH_TECH_STAT"},
              {"BRNCH_COMU_FAC", "BRNCH_COMU_FAC"}, {"BRNCH_BASE_BRNCH_UCN", "BRNCH_BASE_BRNCH_UCN"},
              {"BRNCH_AD_CAT", "BRNCH_AUTH_CAT"}, {"BRNCH_DT_OF_AUTH_OF_AD_CAT", "BRNCH_DT_OF_AUTH_OF_AD_CAT"},
              {"BRNCH_AUTH_REF_NO", "BRNCH_AUTH_REF_NO"}, {"BRNCH_UCN_FOR_C_CAT", "BRNCH_UCN_FOR_C_CAT"},
              {"BRNCH_MICR_CD", "BRNCH_MICR_CD"}, {"BRNCH_SIGN_PER", "BRNCH_SIGN_PER"},
              {"BRNCH_SIGN_PER_DEPT", "BRNCH_SIGN_PER_DEPT"}, {"BRNCH_SIGN_PH_EMAIL", "BRNCH_SIGN_PH_EMAIL"}}),
        "BRNCH_USR_CD", "BRNCH_USR_DT");
    // Written on the main connection. Two old tables feed ZEV_KUL_M_BRNCH, and ZEV_KUL_T_BRNCH is
    // emptied as well, though nothing is inserted into it.
    p << BarePhase{M::Branches, "Branch Master", {"ZEV_KUL_M_BRNCH", "ZEV_KUL_M_BRNCH_COOP"},
                   {"ZEV_KUL_M_BRNCH", "ZEV_KUL_T_BRNCH"}, true, {{"ZEV_KUL_M_BRNCH", office}}};
    return p;
}

// "AD-Centre" becomes "ad_centre" and "Center Master" becomes "center_master"; the result names
// the phase's figures.
QString key(const QString &name)
{
    QString k = name.toLower();
    k.replace(QLatin1Char(' '), QLatin1Char('_'));
    k.replace(QLatin1Char('-'), QLatin1Char('_'));
    return k;
}

// Measures every phase, or only the one called `only` when given.
void measurePhases(const QList<BarePhase> &phases, const QString &only)
{
    for (const BarePhase &phase : phases) {
        // An --only name that matches no phase measures nothing here.
        if (!only.isEmpty() && phase.name != only)
            continue;
        // The bare loop first: it also brings the old table into the cache.
        // Each table is run a few times, alternately, and the best of each
        // side kept: a small table's time is mostly the opening and the
        // commit, and a large one meets busy moments of the disk.
        double bare = 1e30;
        double ours = 1e30;
        qint64 bareRows = 0;
        qint64 rows = 0;
        // The bare loop of the centres writes into a master file without the
        // centres' key, its table and triggers, as the file was before it had
        // one: the key is taken out before the loop and made again from the
        // rows it wrote after it, neither timed.
        const bool withoutKey = phase.box == OldDataMigration::Centres;
        // rows is the migration's count from the round before. The first round always runs, and
        // after it the count sets the number of rounds: 500 rows give 15, 5000 give 5 and 50000
        // give 3.
        for (int round = 0; round == 0 || round < (rows < 1000 ? 15 : rows < 20000 ? 5 : 3); ++round) {
            if (withoutKey)
                runSteps(gConnMaster(), SchemaUpgrade::centreKeyRemoval());
            QElapsedTimer t;
            t.start();
            // The bare time covers opening the old database, emptying, preparing, every insert and
            // the commit.
            bareRows = bareRun(phase);
            bare = std::min(bare, double(t.nsecsElapsed()) / 1e9);
            if (withoutKey)
                runSteps(gConnMaster(), SchemaUpgrade::centreKeyMaking());
            t.start();
            // The migration gets this phase's box alone. It runs after the bare loop in each
            // round, so the tables left at the end hold the migration's rows, which
            // measureCentreBlocks then works on.
            const OldDataMigration::Report report = OldDataMigration::run({phase.box}, {});
            ours = std::min(ours, double(t.nsecsElapsed()) / 1e9);
            if (!report.ok() || report.done.isEmpty())
                fail(QStringLiteral("the migration failed: ") + report.message());
            // read counts the old rows the migration took in, the number compared with bareRows
            // below.
            rows = report.done.first().read;
        }
        if (rows != bareRows)
            fail(QStringLiteral("%1: %2 rows against %3 bare").arg(phase.name).arg(rows).arg(bareRows));
        const QString k = key(phase.name);
        figure(QStringLiteral("phase_%1_rows").arg(k), double(rows), "rows");
        // Rates in rows per second. The time is kept at least 1e-9 s so that an instant run does
        // not divide by zero.
        figure(QStringLiteral("phase_%1").arg(k), rows / std::max(ours, 1e-9), "rows/s");
        figure(QStringLiteral("phase_%1_bare").arg(k), bareRows / std::max(bare, 1e-9), "rows/s");
        // The ratio is given the seconds, ours then bare, not the rates.
        ratio(QStringLiteral("phase_%1").arg(k), ours, bare);
    }
}

// The centres' development blocks from QEB, after the centre phase, against
// the same rows read in the statement's own order (CENTER, then block) and
// the same UPDATEs, one for each way CENTER splits into district and centre
// code, prepared once, in one transaction.
void measureCentreBlocks()
{
    const QSqlDatabase main = gConnMain();
    double bare = 1e30;
    double ours = 1e30;
    qint64 bareRows = 0;
    qint64 rows = 0;
    // Three rounds, keeping the best time of each side. The bare time starts after its old
    // connection is open, and the braces close that connection before the migration runs.
    for (int round = 0; round < 3; ++round) {
        {
            const OdbcConnection old(OdbcConnection::kOldDataSource, OdbcConnection::kOldUser,
                                     OdbcConnection::kOldPassword);
            if (!old.isOpen())
                fail(QStringLiteral("cannot open the old database: ") + old.error());
            QElapsedTimer t;
            t.start();
            QSqlDatabase db = main;
            db.transaction();
            QSqlQuery update(main);
            // ZEV_CNTR_KEY maps a district code and centre code to CNTR_ID. An UPDATE whose pair
            // matches no centre changes nothing.
            update.prepare(QStringLiteral("UPDATE ZEV_KUL_M_CNTR SET CNTR_DEV_BLK_CD = ? WHERE CNTR_ID IN "
                                          "(SELECT CNTR_ID FROM ZEV_CNTR_KEY WHERE CNTR_DIST_CD = ? AND CNTR_CD = ?)"));
            OdbcRows qeb(old.database());
            if (!qeb.exec(QStringLiteral("Select * from QEB Where trim(BRNCH_DIST_CD)<>'000' "
                                         "order by CENTER,BRNCH_DEV_BLK_CD")))
                fail(QStringLiteral("bare: ") + qeb.error());
            const int block = qeb.indexOf(QStringLiteral("BRNCH_DEV_BLK_CD"));
            const int centre = qeb.indexOf(QStringLiteral("CENTER"));
            // Reset each round, so like rows it holds the last round's count.
            bareRows = 0;
            while (qeb.next()) {
                ++bareRows;
                const QString code = qeb.value(centre).toString().trimmed();
                const QString blockCode = qeb.value(block).toString().trimmed();
                // CENTER is split at every place, so a trimmed code of n characters gives n + 1
                // UPDATEs. "12345" is tried as "" and "12345", "1" and "2345", and so on up to
                // "12345" and "".
                for (qsizetype split = 0; split <= code.size(); ++split) {
                    update.bindValue(0, blockCode);
                    update.bindValue(1, code.left(split));
                    update.bindValue(2, code.mid(split));
                    if (!update.exec())
                        fail(QStringLiteral("bare: ") + update.lastError().text());
                }
            }
            db.commit();
            bare = std::min(bare, double(t.nsecsElapsed()) / 1e9);
        }
        QElapsedTimer t;
        t.start();
        const OldDataMigration::Report report = OldDataMigration::run({OldDataMigration::CentreBlocks}, {});
        ours = std::min(ours, double(t.nsecsElapsed()) / 1e9);
        if (!report.ok() || !report.centreBlocks)
            fail(QStringLiteral("the centre update failed: ") + report.message());
        // centreBlocks is present only when the report carries the centre update; its read count
        // is the number of QEB rows the migration took.
        rows = report.centreBlocks->read;
    }
    if (rows != bareRows)
        fail(QStringLiteral("centre blocks: %1 rows against %2 bare").arg(rows).arg(bareRows));
    figure(QStringLiteral("centre_blocks_rows"), double(rows), "rows");
    figure(QStringLiteral("centre_blocks"), rows / std::max(ours, 1e-9), "rows/s");
    figure(QStringLiteral("centre_blocks_bare"), bareRows / std::max(bare, 1e-9), "rows/s");
    ratio(QStringLiteral("centre_blocks"), ours, bare);
}

// The branch update of every row of the external table against the same
// bound UPDATEs through the same data sources, in one transaction.
void measureBranchUpdate(const QString &table)
{
    // Each side is measured once, without the repeated rounds of the phases. The bare time starts
    // after both data sources are open.
    double bare = 0;
    qint64 bareRows = 0;
    {
        const OdbcConnection old(OdbcConnection::kOldDataSource, OdbcConnection::kOldUser, OdbcConnection::kOldPassword);
        const OdbcConnection external(OdbcConnection::kExternalDataSource, QString(), QString());
        if (!old.isOpen() || !external.isOpen())
            fail(QStringLiteral("cannot open the data sources: ") + old.error() + external.error());
        QElapsedTimer t;
        t.start();
        // The UPDATEs go to the old database's branch table, so the transaction is taken on that
        // connection.
        QSqlDatabase db = old.database();
        db.transaction();
        QSqlQuery update(db);
        update.prepare(QStringLiteral("Update ZEV_KUL_M_BRNCH set BRNCH_NAME=?, BRNCH_ADDR=?, BRNCH_DT_OF_BRNCH_OPN=?, "
                                      "BRNCH_GOVT_BUS_IND=?, BRNCH_TREA_SBTREA_IND=?, BRNCH_CURR_CH_TYP=?, "
                                      "BRNCH_REPO_IND=?, BRNCH_SML_COIN_IND=? where BRNCH_BK_CD=? and BRNCH_BRNCH_NO=?"));
        {
            OdbcRows rows(external.database());
            if (!rows.exec(QStringLiteral("Select * from ") + table))
                fail(QStringLiteral("bare: ") + rows.error());
            // Columns are found by name. The five indicator values are then taken by position,
            // from Field16's place onward, in the order of the SET list.
            const int f1 = rows.indexOf("Field1"), f4 = rows.indexOf("Field4"), f5 = rows.indexOf("Field5"),
                      f10 = rows.indexOf("Field10"), f16 = rows.indexOf("Field16");
            while (rows.next()) {
                ++bareRows;
                const QString part1 = rows.value(f1).toString().trimmed();
                update.bindValue(0, rows.value(f4).toString().trimmed());
                update.bindValue(1, rows.value(f5).toString().trimmed());
                // The opening date is converted by BranchUpdate::openingDate rather than bound as
                // the external text.
                update.bindValue(2, BranchUpdate::openingDate(rows.value(f10).toString()));
                for (int i = 0; i < 5; ++i)
                    update.bindValue(3 + i, rows.value(f16 + i).toString().trimmed());
                // Field1 holds the bank code and then the branch number, so "0021234" binds bank
                // "002" and branch "1234".
                update.bindValue(8, part1.left(3));
                update.bindValue(9, part1.mid(3));
                update.exec();
            }
        }
        db.commit();
        bare = double(t.nsecsElapsed()) / 1e9;
    }
    QElapsedTimer t;
    t.start();
    // The external table's name is passed through to the migration's update.
    const OldDataMigration::Report report = OldDataMigration::run({OldDataMigration::ExternalUpdate}, {}, table);
    const double ours = double(t.nsecsElapsed()) / 1e9;
    if (!report.branchUpdate || !report.branchUpdate->refusal.isEmpty())
        fail(QStringLiteral("the branch update failed: ") + report.message());
    figure(QStringLiteral("branch_update_rows"), double(report.branchUpdate->read), "rows");
    figure(QStringLiteral("branch_update_refused"), double(report.branchUpdate->refused), "rows");
    // The migration's rate uses its own read count; the bare rate uses bareRows.
    figure(QStringLiteral("branch_update"), report.branchUpdate->read / std::max(ours, 1e-9), "rows/s");
    figure(QStringLiteral("branch_update_bare"), bareRows / std::max(bare, 1e-9), "rows/s");
    ratio(QStringLiteral("branch_update"), ours, bare);
}

void measureWorkbook(const QString &folder)
{
    // 100000 rows of 12 columns: columns 0, 4 and 8 hold numbers and the others hold texts of
    // width 30. For example, cell (2, 4) holds 28 and cell (2, 5) holds "VALUE 2 5".
    const int rows = 100000;
    QList<MemoryTable::Column> columns;
    for (int c = 0; c < 12; ++c)
        columns << MemoryTable::Column{QStringLiteral("COL%1").arg(c), c % 4 == 0 ? MemoryTable::Kind::Double
                                                                                   : MemoryTable::Kind::Text, 30};
    MemoryTable table(columns);
    for (int r = 0; r < rows; ++r) {
        QVariantMap row;
        for (int c = 0; c < 12; ++c)
            row.insert(columns.at(c).name, c % 4 == 0 ? QVariant(double(r * 12 + c))
                                                      : QVariant(QStringLiteral("VALUE %1 %2").arg(r).arg(c)));
        table.addRow(row);
    }
    const QString oursFile = QDir(folder).filePath(QStringLiteral("bench-ours.xls"));
    const QString bareFile = QDir(folder).filePath(QStringLiteral("bench-bare.xlsx"));
    auto ours = [&] {
        // Rewound before each export, since the same table is exported in all three rounds.
        table.rewind();
        if (!modExcelStd::ExportToExcel(table, oursFile, QStringLiteral("book1"), QStringLiteral("NO")).written)
            fail(QStringLiteral("the workbook writer failed"));
    };
    // The bare loop: the same cells straight into libxlsxwriter, in the
    // faster of its two modes.
    auto bare = [&](bool constantMemory) {
        // libxlsxwriter's constant_memory mode writes rows out as it goes and needs them in row
        // order, which this loop keeps. Both modes are timed and the faster one is kept.
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(bareFile).constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "book1");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_bg_color(bold, 0x00CCFF);
        // Row 0 holds the column names in the bold header format, and data rows start at row 1.
        for (int c = 0; c < 12; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).name.toUtf8().constData(), bold);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 12; ++c) {
                const QVariant v = table.cell(r, c);
                if (c % 4 == 0)
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
                else
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
            }
        workbook_close(book);
    };
    // best[0] is ours, best[1] the constant-memory bare loop and best[2] the in-memory one. Each
    // round runs all three in that order.
    double best[3] = {1e30, 1e30, 1e30};
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        ours();
        best[0] = std::min(best[0], double(t.nsecsElapsed()) / 1e9);
        t.start();
        bare(true);
        best[1] = std::min(best[1], double(t.nsecsElapsed()) / 1e9);
        t.start();
        bare(false);
        best[2] = std::min(best[2], double(t.nsecsElapsed()) / 1e9);
    }
    const double bareBest = std::min(best[1], best[2]);
    figure(QStringLiteral("workbook_100000x12"), rows / best[0], "rows/s");
    figure(QStringLiteral("workbook_100000x12_bare"), rows / bareBest, "rows/s");
    ratio(QStringLiteral("workbook_100000x12"), best[0], bareBest);
    QFile::remove(oursFile);
    QFile::remove(bareFile);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_migration OLD_DB DIR [--phases-only] [--only PHASE]\n");
        return 2;
    }
    // Both paths are made absolute before the ODBC ini file and the installation refer to them.
    const QString oldFile = QFileInfo(args.at(1)).absoluteFilePath();
    const QString folder = QFileInfo(args.at(2)).absoluteFilePath();
    if (!QFileInfo::exists(oldFile))
        fail(QStringLiteral("no old database at ") + oldFile);
    QDir().mkpath(folder);
    // The temporary folders are removed only when main returns, so the ini file and the
    // configuration stay on disk through every measurement.
    QTemporaryDir odbc;
    QString error;
    // Two data sources: the old database, and the external file that OldGenerator::externalFile
    // derives from the old database's path, which the branch update reads.
    if (!OdbcIni::use(odbc.filePath(QStringLiteral("odbc.ini")),
                      {{OdbcConnection::kOldDataSource, oldFile},
                       {OdbcConnection::kExternalDataSource, OldGenerator::externalFile(oldFile)}},
                      &error))
        fail(QStringLiteral("cannot write the ODBC ini file: ") + error);
    QTemporaryDir config;
    if (!Generator::ensureInstallation(folder, &error) || !openInstallation(folder, config, &error))
        fail(QStringLiteral("cannot open the installation: ") + error);
    gUserID = QStringLiteral("BENCH");

    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    // The phase name is the argument after --only. If --only is the last argument it names no
    // phase, so every phase is measured, yet the run still ends before the branch update at the
    // check below.
    const QString onlyPhase = only > 0 && only + 1 < args.size() ? args.at(only + 1) : QString();
    measurePhases(barePhases(), onlyPhase);
    // The centres' blocks, on the centres the centre phase has just written.
    if (onlyPhase.isEmpty() || onlyPhase == QLatin1String("Center Master"))
        measureCentreBlocks();
    // The peak of the migration, before the workbook's rows are made.
    rusage usage{};
    // ru_maxrss is counted in kibibytes on Linux, so dividing by 1024 gives MiB.
    getrusage(RUSAGE_SELF, &usage);
    figure(QStringLiteral("peak_resident"), double(usage.ru_maxrss) / 1024.0, "MiB");
    if (args.contains(QStringLiteral("--phases-only")) || only > 0)
        return 0;
    measureBranchUpdate(QString::fromLatin1(OldGenerator::kExternalTable));
    // Writes its two files into the installation folder and removes them afterwards.
    measureWorkbook(folder);
    return 0;
}
