// The lookup grid on a generated installation: for the centre lookup and the
// lookups of the Proforma I and Proforma II returns, each sorted by its code
// or number and by its name, opening the lookup with its first screen, and
// each keystroke of an incremental search, against bare statements, prepared
// once, that read the same rows in the same order (for the opening, the
// lookup's definition and its first screen).
//
//   bench_lookup PROGRAM_FOLDER [--rounds N]

#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "LookupRowsModel.h"
#include "Prompt.h"
#include "frmGrid.h"
#include "modNew.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void figure(const QString &name, double value, const char *unit)
{
    std::printf("figure %s %.4f %s\n", qPrintable(name), value, unit);
}

void ratio(const QString &name, double ours, double bare)
{
    std::printf("ratio %s %.3f\n", qPrintable(name), bare > 0 ? ours / bare : 0.0);
}

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

// One lookup as a clerk meets it: its help code, the connection it reads,
// the column it is sorted by, and how the same rows are read bare.
struct Case {
    QString name;
    int helpId;
    bool onMain;
    QString sortField;  // DefOrder while measuring
    bool numeric;       // a number, typed as digits; else a text, typed as its first characters
    QString columns;    // the lookup's columns, hidden ones included
    QString from;       // FROM and WHERE of the lookup
    QString order;      // the sort column and the key that breaks its ties
    int sortColumn;     // place of the sort column among `columns`
};

// A bare statement, prepared once, that reads a page of rows to the end.
class Bare
{
public:
    Bare(const QSqlDatabase &db, const QString &sql)
        : m_query(db)
    {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            fail(QStringLiteral("bare statement refused: ") + m_query.lastError().text() + QLatin1Char('\n') + sql);
    }
    // Runs it and reads every value; milliseconds, and the rows in `out`.
    double run(const QVariantList &binds, std::vector<QVariant> *firstColumn = nullptr)
    {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < binds.size(); ++i)
            m_query.bindValue(i, binds.at(i));
        if (!m_query.exec())
            fail(QStringLiteral("bare statement failed: ") + m_query.lastError().text());
        const int columns = m_query.record().count();
        std::vector<QVariant> first;
        while (m_query.next()) {
            for (int c = 0; c < columns; ++c) {
                const QVariant v = m_query.value(c);
                if (c == m_sortColumn)
                    first.push_back(v);
            }
        }
        m_query.finish();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (firstColumn)
            *firstColumn = std::move(first);
        return ms;
    }
    void setSortColumn(int c) { m_sortColumn = c; }

private:
    QSqlQuery m_query;
    int m_sortColumn = 0;
};

// What is typed into the lookup to find the row of a sort value: the digits
// of a number, the first letters of a name.
QString typedFor(const QVariant &value, bool numeric)
{
    const QString text = value.toString().trimmed();
    return numeric ? text : text.left(4);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_lookup PROGRAM_FOLDER [--rounds N]\n");
        return 2;
    }
    const QString folder = args.at(1);
    int rounds = 200;
    if (const int at = int(args.indexOf(QStringLiteral("--rounds"))); at > 0 && at + 1 < args.size())
        rounds = std::max(5, args.at(at + 1).toInt());

    // Data sources of our own, pointing at the installation.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("ZEVKUL_HOME", folder.toLocal8Bit());
    QString error;
    if (!Installation::registerDataSources(folder, &error))
        fail(QStringLiteral("cannot register the data sources: ") + error);
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });
    if (!modNew::OpenConnections())
        return 1;

    figure(QStringLiteral("centres"),
           Db::scalar(gConnMaster(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_CNTR")).value_or(0).toDouble(), "rows");
    figure(QStringLiteral("proforma1_returns"),
           Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_T_PRFM1")).value_or(0).toDouble(), "rows");
    figure(QStringLiteral("proforma2_returns"),
           Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_T_PRFM2")).value_or(0).toDouble(), "rows");

    const QString centreColumns = QStringLiteral("CNTR_CD,CNTR_NAME,CNTR_POP,CNTR_DIST_CD,CNTR_TRAN_ID,CNTR_DIST_CD,CNTR_ID");
    const QString centreFrom = QStringLiteral(" FROM ZEV_KUL_V_CNTR WHERE End_date is null");
    const QString p1Columns = QStringLiteral("PRFM1_ID,PRFM1_BRNCH_NO,PRFM1_BRNCH_NAME,PRFM1_DATE,rowid");
    const QString p2Columns = QStringLiteral("PRFM2_ID,PRFM2_BRNCH_NO,PRFM2_BRNCH_NAME,PRFM2_DATE,rowid");
    const std::vector<Case> cases = {
        {"centre_by_code", 15, false, "CNTR_CD", false, centreColumns, centreFrom, "CNTR_CD, CNTR_ID, CNTR_TRAN_ID, CNTR_DIST_CD", 0},
        {"centre_by_name", 15, false, "CNTR_NAME", false, centreColumns, centreFrom, "CNTR_NAME, CNTR_TRAN_ID, CNTR_DIST_CD", 1},
        {"proforma1_by_number", 10, true, "PRFM1_ID", true, p1Columns, " FROM ZEV_KUL_T_PRFM1", "PRFM1_ID", 0},
        {"proforma1_by_name", 10, true, "PRFM1_BRNCH_NAME", false, p1Columns, " FROM ZEV_KUL_T_PRFM1",
         "PRFM1_BRNCH_NAME, rowid", 2},
        {"proforma2_by_number", 11, true, "PRFM2_ID", true, p2Columns, " FROM ZEV_KUL_T_PRFM2", "PRFM2_ID", 0},
        {"proforma2_by_name", 11, true, "PRFM2_BRNCH_NAME", false, p2Columns, " FROM ZEV_KUL_T_PRFM2",
         "PRFM2_BRNCH_NAME, rowid", 2},
    };

    frmGrid &grid = frmGrid::shared();
    const int screen = grid.rows()->firstReadRows();
    figure(QStringLiteral("screen_rows"), screen, "rows");
    const int warmup = 5;

    for (const Case &c : cases) {
        const QSqlDatabase db = c.onMain ? gConnMain() : gConnMaster();
        // The lookup opens sorted as the clerk last left it.
        const QVariant savedOrder = Db::scalar(gConnMaster(), QStringLiteral("SELECT DefOrder FROM HelpDetails WHERE HelpID=?"),
                                               {c.helpId})
                                        .value_or(QVariant());
        if (!Db::run(gConnMaster(), QStringLiteral("UPDATE HelpDetails SET DefOrder=? WHERE HelpID=?"), {c.sortField, c.helpId}))
            fail(QStringLiteral("cannot set the order of lookup ") + QString::number(c.helpId));

        const QString select = QStringLiteral("SELECT ") + c.columns + c.from;
        const QString where = c.from.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        const QString sortName = c.order.section(QLatin1Char(','), 0, 0).trimmed();
        Bare bareScreen(db, select + QStringLiteral(" ORDER BY ") + c.order + QStringLiteral(" LIMIT ") + QString::number(screen));
        Bare bareFind(db, select + where + sortName + QStringLiteral(" >= ? ORDER BY ") + c.order + QStringLiteral(" LIMIT ")
                              + QString::number(screen));
        bareScreen.setSortColumn(c.sortColumn);
        // Opening a lookup reads its definition, then its first screen.
        Bare bareDefinition(gConnMaster(), QStringLiteral("SELECT * FROM HelpDetails WHERE HelpID=?"));
        bareFind.setSortColumn(c.sortColumn);

        // Opening the lookup until its first screen is in the grid.
        std::vector<double> open, bareOpen;
        for (int i = 0; i < rounds + warmup; ++i) {
            QElapsedTimer t;
            double took = 0;
            std::vector<QVariant> shown;
            grid.conGrid = db;
            Prompt::pushModalHandler([&](QDialog *) {
                took = double(t.nsecsElapsed()) / 1e6;
                for (int r = 0; r < grid.rows()->rowCount(); ++r)
                    shown.push_back(grid.rows()->rawValue(r, c.sortColumn));
                return int(QDialog::Rejected);
            });
            t.start();
            grid.ShowHelp(c.helpId);
            std::vector<QVariant> bareRows;
            const double bare = bareDefinition.run({c.helpId}) + bareScreen.run({}, &bareRows);
            if (int(shown.size()) != screen || int(bareRows.size()) != screen)
                fail(QStringLiteral("%1: the first screen holds %2 rows, the bare statement %3")
                         .arg(c.name)
                         .arg(shown.size())
                         .arg(bareRows.size()));
            if (i >= warmup) {
                open.push_back(took);
                bareOpen.push_back(bare);
            }
        }

        // Sort values spread over the whole table, typed keystroke by keystroke.
        std::vector<QVariant> targets;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            const int count = std::max(5, rounds / 5) + 1;
            q.prepare(QStringLiteral("SELECT %1 %2 ORDER BY random() LIMIT %3").arg(sortName, c.from).arg(count));
            if (!q.exec())
                fail(q.lastError().text());
            while (q.next())
                if (!typedFor(q.value(0), c.numeric).isEmpty())
                    targets.push_back(q.value(0));
        }
        std::vector<double> keys, bareKeys;
        for (size_t k = 0; k < targets.size(); ++k) {
            const QString typed = typedFor(targets[k], c.numeric);
            bool wrong = false;
            grid.conGrid = db;
            Prompt::pushModalHandler([&](QDialog *) {
                for (int n = 1; n <= typed.size(); ++n) {
                    const QString part = typed.left(n);
                    const QVariant bind = c.numeric ? QVariant(part.toLongLong()) : QVariant(part);
                    // Both sides find the row in warm pages: the bare statement
                    // reads it once untimed, so neither pays for the first read
                    // from disk.
                    bareFind.run({bind});
                    QElapsedTimer t;
                    t.start();
                    QTest::keyClick(grid.dbgrid(), part.at(n - 1).toLatin1());
                    const double took = double(t.nsecsElapsed()) / 1e6;
                    std::vector<QVariant> found;
                    const double bare = bareFind.run({bind}, &found);
                    const QModelIndex at = grid.dbgrid()->currentIndex();
                    const QString landed = grid.rows()->rawValue(at.row(), c.sortColumn).toString();
                    if (c.numeric ? landed.toLongLong() != part.toLongLong() && part.toLongLong() != 0
                                  : !landed.startsWith(part, Qt::CaseInsensitive))
                        wrong = true;
                    if (found.empty())
                        wrong = true;
                    if (k > 0) { // the first target warms up
                        keys.push_back(took);
                        bareKeys.push_back(bare);
                    }
                }
                return int(QDialog::Rejected);
            });
            grid.ShowHelp(c.helpId);
            if (wrong)
                fail(QStringLiteral("%1: the search did not land on %2").arg(c.name, typed));
        }

        Db::run(gConnMaster(), QStringLiteral("UPDATE HelpDetails SET DefOrder=? WHERE HelpID=?"), {savedOrder, c.helpId});

        figure(c.name + QStringLiteral("_open_first_screen"), median(open), "ms");
        figure(c.name + QStringLiteral("_bare_first_screen"), median(bareOpen), "ms");
        figure(c.name + QStringLiteral("_keystroke"), median(keys), "ms");
        figure(c.name + QStringLiteral("_bare_keystroke"), median(bareKeys), "ms");
        ratio(c.name + QStringLiteral("_open_first_screen"), median(open), median(bareOpen));
        ratio(c.name + QStringLiteral("_keystroke"), median(keys), median(bareKeys));
        std::fflush(stdout);
    }
    return 0;
}
