// The centre lookup on a generated installation: opening it with its first
// screen, and each keystroke of an incremental search, against the bare
// indexed query that fetches the same screen or finds the same row.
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
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCentreLookup = 5;
const QString kColumns = QStringLiteral("CNTR_ID,CNTR_DIST_CD,CNTR_CD,CNTR_NAME,CNTR_POP");

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void figure(const char *name, double value, const char *unit)
{
    std::printf("figure %s %.4f %s\n", name, value, unit);
}

void ratio(const char *name, double ours, double bare)
{
    std::printf("ratio %s %.3f\n", name, bare > 0 ? ours / bare : 0.0);
}

// One run of a bare query, prepared and read to the end, in milliseconds.
double bareQuery(const QString &sql, const QVariantList &binds, int *rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(gConnMaster());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        std::fprintf(stderr, "bare query failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    q.exec();
    int n = 0;
    while (q.next()) {
        for (int c = 0; c < 5; ++c)
            (void)q.value(c);
        ++n;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rows)
        *rows = n;
    return ms;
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
    if (!Installation::registerDataSources(folder, &error)) {
        std::fprintf(stderr, "cannot register the data sources: %s\n", qPrintable(error));
        return 1;
    }
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });
    if (!modNew::OpenConnections())
        return 1;

    const auto defOrder = Db::scalar(gConnMaster(), QStringLiteral("SELECT DefOrder FROM HelpDetails WHERE HelpID=?"),
                                     {kCentreLookup});
    if (!defOrder || defOrder->toString() != QLatin1String("CNTR_ID")) {
        std::fprintf(stderr, "the centre lookup is expected sorted by CNTR_ID\n");
        return 1;
    }
    const qint64 centres =
        Db::scalar(gConnMaster(), QStringLiteral("SELECT max(CNTR_ID) FROM ZEV_KUL_M_CNTR")).value_or(0).toLongLong();
    figure("centres", double(centres), "rows");

    frmGrid &grid = frmGrid::shared();
    const int screen = grid.rows()->firstReadRows();
    figure("screen_rows", screen, "rows");
    const QString bareScreen = QStringLiteral("SELECT ") + kColumns
                               + QStringLiteral(" FROM ZEV_KUL_V_CNTR WHERE End_date is null ORDER BY CNTR_ID LIMIT ")
                               + QString::number(screen);
    const QString bareFind = QStringLiteral("SELECT ") + kColumns
                             + QStringLiteral(" FROM ZEV_KUL_V_CNTR WHERE End_date is null AND CNTR_ID = ? "
                                              "ORDER BY CNTR_ID LIMIT 1");
    int mostRowsHeld = 0;
    const int warmup = 5;

    // Opening the lookup until its first screen is in the grid.
    std::vector<double> open, bareOpen;
    for (int i = 0; i < rounds + warmup; ++i) {
        QElapsedTimer t;
        double took = 0;
        int shown = 0;
        grid.conGrid = gConnMaster();
        Prompt::pushModalHandler([&](QDialog *) {
            took = double(t.nsecsElapsed()) / 1e6;
            shown = grid.rows()->rowCount();
            return int(QDialog::Rejected);
        });
        t.start();
        grid.ShowHelp(kCentreLookup);
        int bareRows = 0;
        const double bare = bareQuery(bareScreen, {}, &bareRows);
        if (shown != bareRows || shown != screen) {
            std::fprintf(stderr, "first screen holds %d rows, the bare query %d\n", shown, bareRows);
            return 1;
        }
        mostRowsHeld = std::max(mostRowsHeld, shown);
        if (i >= warmup) {
            open.push_back(took);
            bareOpen.push_back(bare);
        }
    }

    // Typing centre ids digit by digit; each keystroke moves to the row.
    std::vector<double> keys, bareKeys;
    int targets = std::max(5, rounds / 5);
    for (int k = 0; k < targets + 1; ++k) {
        const qint64 id = 1 + (qint64(k) * 104729) % std::max<qint64>(1, centres);
        const QString digits = QString::number(id);
        bool wrong = false;
        grid.conGrid = gConnMaster();
        Prompt::pushModalHandler([&](QDialog *) {
            for (int n = 1; n <= digits.size(); ++n) {
                // Both sides find the row in warm pages: the bare query reads
                // it once untimed, so neither pays for the first read from disk.
                bareQuery(bareFind, {digits.left(n).toLongLong()});
                QElapsedTimer t;
                t.start();
                QTest::keyClick(grid.dbgrid(), digits.at(n - 1).toLatin1());
                const double took = double(t.nsecsElapsed()) / 1e6;
                const qint64 want = digits.left(n).toLongLong();
                const QModelIndex at = grid.dbgrid()->currentIndex();
                if (grid.rows()->rawValue(at.row(), 0).toLongLong() != want && want != 0)
                    wrong = true;
                mostRowsHeld = std::max(mostRowsHeld, grid.rows()->rowCount());
                int found = 0;
                const double bare = bareQuery(bareFind, {want}, &found);
                if (found != 1)
                    wrong = true;
                if (k > 0) { // the first id warms up
                    keys.push_back(took);
                    bareKeys.push_back(bare);
                }
            }
            return int(QDialog::Rejected);
        });
        grid.ShowHelp(kCentreLookup);
        if (wrong) {
            std::fprintf(stderr, "the search did not land on centre %s\n", qPrintable(digits));
            return 1;
        }
    }

    figure("lookup_open_first_screen", median(open), "ms");
    figure("bare_first_screen_query", median(bareOpen), "ms");
    figure("lookup_keystroke", median(keys), "ms");
    figure("bare_find_row_query", median(bareKeys), "ms");
    figure("lookup_most_rows_held", mostRowsHeld, "rows");
    ratio("lookup_open_first_screen", median(open), median(bareOpen));
    ratio("lookup_keystroke", median(keys), median(bareKeys));
    return 0;
}
