// The returns on a generated installation: saving a new, fully filled
// return, saving a change of one field of a loaded return, loading one by
// number, proposing the next number and selecting by a name prefix, each
// through the record classes and as the bare statements it wraps, measured
// in the same run. The same figures are then measured on an installation a
// tenth the size, made by the generator in the same run, and each figure's
// growth (full size / a tenth) is printed.
//
//   bench_proforma DIR [--rounds N]   the figures; the installation is left as it was
//   bench_proforma DIR --saves N      N new returns of each kind and branch type,
//                                     saved one after another into DIR as a clerk would
//
// DIR is a program folder filled by zevkul-generate.

#include "BenchSupport.h"
#include "Db.h"
#include "Global.h"
#include "ReturnKind.h"
#include "TenthInstallation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

const QStringList kBranchTypes = {QStringLiteral("00"), QStringLiteral("01")};

struct Options
{
    int rounds = 5;
    int saves = 0; // > 0: the clerk's run instead of the figures
};

// Where the figures of the run go: the installation measured (the one given,
// or the one a tenth its size, whose figures carry "_tenth").
struct Run
{
    QString suffix;
    Growth *growth = nullptr;
    bool tenth = false;
};
Run g_run;

// Both figures of one comparison and their ratio; ours also to the growth.
void compare(const ReturnKind &kind, const QString &what, double ours, double bare, const char *unit)
{
    const QString name = kind.label + g_run.suffix + QLatin1Char('_') + what;
    figure(name, ours, unit);
    figure(kind.label + g_run.suffix + QStringLiteral("_bare_") + what, bare, unit);
    ratio(name, ours, bare);
    const QString grown = kind.label + QLatin1Char('_') + what;
    if (g_run.tenth)
        g_run.growth->tenth(grown, ours);
    else
        g_run.growth->full(grown, ours);
}

double elapsedUs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1000.0;
}

// Times one pair, ours and bare, appending milliseconds to each side's list:
// ours first in two pairs, the bare side first in the next two (A B B A).
// `betweenBareAndOurs` runs, untimed, when the bare side went first.
void timePair(int pair, const std::function<void()> &ours, const std::function<void()> &bare,
              std::vector<double> &oursTimes, std::vector<double> &bareTimes,
              const std::function<void()> &betweenBareAndOurs = {})
{
    auto time = [](const std::function<void()> &work, std::vector<double> &times) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(elapsedUs(t) / 1000.0);
    };
    if (pair % 4 < 2) {
        time(ours, oursTimes);
        time(bare, bareTimes);
    } else {
        time(bare, bareTimes);
        if (betweenBareAndOurs)
            betweenBareAndOurs();
        time(ours, oursTimes);
    }
}

struct Stored
{
    int id = 0;
    QString type;
};

// Returns of both branch types spread over the whole table.
std::vector<Stored> sampleReturns(const ReturnKind &kind, int wanted)
{
    std::vector<Stored> out;
    for (const QString &type : kBranchTypes) {
        QSqlQuery q(gConnMain());
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                .arg(kind.idColumn, kind.table, kind.typeColumn);
        if (!Db::exec(q, sql, {type}))
            fail(QStringLiteral("cannot read the numbers of %1").arg(kind.table));
        std::vector<int> ids;
        while (q.next())
            ids.push_back(q.value(0).toInt());
        const size_t step = std::max<size_t>(1, ids.size() / size_t(wanted / 2));
        for (size_t i = 0; i < ids.size(); i += step)
            out.push_back({ids[i], type});
    }
    if (out.empty())
        fail(QStringLiteral("%1 holds no returns: fill the installation with zevkul-generate").arg(kind.table));
    return out;
}

// Three-letter beginnings of names the table holds.
std::vector<QString> samplePrefixes(const ReturnKind &kind, int wanted)
{
    std::vector<QString> out;
    QSqlQuery q(gConnMain());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT DISTINCT upper(substr(%1, 1, 3)) FROM %2 WHERE length(%1) >= 3 "
                                       "AND upper(substr(%1, 1, 3)) NOT GLOB '*[^A-Z]*' ORDER BY 1 LIMIT ?")
                            .arg(kind.nameColumn, kind.table);
    if (!Db::exec(q, sql, {wanted * 7}))
        fail(QStringLiteral("cannot read the names of %1").arg(kind.table));
    std::vector<QString> all;
    while (q.next())
        all.push_back(q.value(0).toString());
    for (size_t i = 0; i < all.size(); i += 7)
        out.push_back(all[i]);
    return out;
}

QVariantList rowWithoutNumber(const ReturnKind &kind, int id)
{
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind.table, kind.idColumn), {id}) || !q.next())
        fail(QStringLiteral("return %1 was not saved").arg(id));
    QVariantList values;
    const QSqlRecord row = q.record();
    for (int c = 0; c < row.count(); ++c)
        if (row.fieldName(c) != kind.idColumn)
            values << row.value(c);
    return values;
}

void removeReturns(const std::vector<int> &ids, const ReturnKind &kind)
{
    QSqlQuery q(gConnMain());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind.table, kind.idColumn)))
        fail(QStringLiteral("cannot remove the returns saved by the benchmark"));
    Global::BeginTransaction(gConnMain());
    for (int id : ids) {
        q.bindValue(0, id);
        q.exec();
    }
    Global::CommitTransaction(gConnMain());
}

// Saving new returns, ours and bare in turn; every row is removed afterwards.
void measureSaves(const ReturnKind &kind, int saves)
{
    std::vector<double> ours, bare;
    std::vector<int> saved;
    for (int i = 0; i < saves; ++i) {
        const QString &type = kBranchTypes.at(i % 2);
        int ourId = 0, bareId = 0;
        timePair(
            i, [&] { ourId = kind.ours.saveNew(type, i); }, [&] { bareId = kind.bare.saveNew(type, i); }, ours, bare);
        if (ourId <= 0 || bareId <= 0)
            fail(QStringLiteral("a save of %1 failed").arg(kind.label));
        saved.push_back(ourId);
        saved.push_back(bareId);
        // The bare side must do the very same work: the same row but for its number.
        if (i == 0 && rowWithoutNumber(kind, ourId) != rowWithoutNumber(kind, bareId))
            fail(QStringLiteral("the bare save of %1 writes another row than the record").arg(kind.label));
    }
    removeReturns(saved, kind);
    compare(kind, QStringLiteral("save_new"), median(ours), median(bare), "ms");
}

// A change of one field (the office name) of a loaded return, saved:
// ours and bare in turn, each first in every other pair; the names are put
// back afterwards.
void measureChanges(const ReturnKind &kind, int saves)
{
    const std::vector<Stored> sample = sampleReturns(kind, saves);
    std::vector<std::pair<int, QString>> names;
    std::vector<double> ours, bare;
    for (size_t i = 0; i < sample.size() && int(i) < saves; ++i) {
        const Stored &s = sample[i];
        if (!kind.ours.load(s.id, s.type))
            fail(QStringLiteral("return %1 could not be loaded").arg(s.id));
        names.push_back({s.id, Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                          .arg(kind.nameColumn, kind.table, kind.idColumn),
                                          {s.id})
                                   .value_or(QVariant())
                                   .toString()});
        const QString name = QStringLiteral("CHANGED NAME %1").arg(i);
        timePair(
            int(i),
            [&] {
                if (!kind.ours.rename(s.id, name))
                    fail(QStringLiteral("the change of return %1 was not saved").arg(s.id));
            },
            [&] {
                if (!kind.bare.rename(s.id, name + QStringLiteral(" AGAIN")))
                    fail(QStringLiteral("the bare change of return %1 failed").arg(s.id));
            },
            ours, bare,
            // The record holds the name it saved last: the change is another one.
            [&] { kind.ours.load(s.id, s.type); });
    }
    for (const auto &[id, name] : names)
        kind.bare.rename(id, name);
    compare(kind, QStringLiteral("save_change"), median(ours), median(bare), "ms");
}

void measureLoads(const ReturnKind &kind, int rounds)
{
    const std::vector<Stored> sample = sampleReturns(kind, 2000);
    figure(kind.label + QStringLiteral("_returns_sampled"), double(sample.size()), "returns");
    auto work = [](const std::function<bool(int, const QString &)> &load) {
        return [&load](const Stored &s) {
            if (!load(s.id, s.type))
                fail(QStringLiteral("return %1 could not be loaded").arg(s.id));
        };
    };
    const auto [ours, bare] = bestPerCall(sample, rounds, work(kind.ours.load), work(kind.bare.load));
    compare(kind, QStringLiteral("load_by_number"), ours, bare, "us");
}

void measureNextId(const ReturnKind &kind, int rounds)
{
    std::vector<double> ours, bare;
    const int calls = std::max(10, rounds * 4);
    for (int i = 0; i < calls + 1; ++i) {
        QElapsedTimer t;
        t.start();
        const QString ourNumber = kind.ours.nextId();
        const double ourUs = elapsedUs(t);
        t.restart();
        const QString bareNumber = kind.bare.nextId();
        const double bareUs = elapsedUs(t);
        if (ourNumber.isEmpty() || ourNumber != bareNumber)
            fail(QStringLiteral("%1 proposes %2, the bare query %3").arg(kind.label, ourNumber, bareNumber));
        if (i > 0) { // the first call warms up
            ours.push_back(ourUs);
            bare.push_back(bareUs);
        }
    }
    compare(kind, QStringLiteral("next_id"), median(ours), median(bare), "us");
}

void measureSelectByName(const ReturnKind &kind, int rounds)
{
    const std::vector<QString> prefixes = samplePrefixes(kind, 10);
    if (prefixes.empty())
        fail(QStringLiteral("%1 holds no names").arg(kind.table));
    auto work = [&kind](const std::function<int(const QString &)> &select, bool check) {
        return [&kind, &select, check](const QString &prefix) {
            const int found = select(prefix);
            if (found < 0 || (check && found != kind.bare.selectByName(prefix)))
                fail(QStringLiteral("selecting %1 by the name prefix %2 failed").arg(kind.label, prefix));
        };
    };
    // Once untimed, checking that both find the same returns.
    double rows = 0;
    for (const QString &prefix : prefixes) {
        work(kind.ours.selectByName, true)(prefix);
        rows += kind.bare.selectByName(prefix);
    }
    rows /= double(prefixes.size());
    figure(kind.label + g_run.suffix + QStringLiteral("_select_by_name_rows"), rows, "returns");
    const auto [ours, bare] =
        bestPerCall(prefixes, rounds, work(kind.ours.selectByName, false), work(kind.bare.selectByName, false));
    compare(kind, QStringLiteral("select_by_name"), ours / 1000.0, bare / 1000.0, "ms");
    // What grows with the data is the number of returns a prefix finds;
    // the cost of each is what an index keeps.
    compare(kind, QStringLiteral("select_by_name_per_return"), ours / rows, bare / rows, "us");
}

// A clerk's day: new returns saved one after another, kept in the installation.
void clerkSaves(const ReturnKind &kind, int saves)
{
    for (const QString &type : kBranchTypes) {
        std::vector<double> took;
        for (int i = 0; i < saves; ++i) {
            QElapsedTimer t;
            t.start();
            if (kind.ours.saveNew(type, i) <= 0)
                fail(QStringLiteral("save %1 of %2 (type %3) failed").arg(i + 1).arg(kind.label, type));
            took.push_back(elapsedUs(t) / 1000.0);
        }
        double total = 0;
        for (double ms : took)
            total += ms;
        figure(QStringLiteral("%1_clerk_save_%2").arg(kind.label, type), total / double(saves), "ms");
        figure(QStringLiteral("%1_clerk_save_%2_median").arg(kind.label, type), median(took), "ms");
    }
}

// Every figure of one kind of return.
void runKind(const ReturnKind &kind, const Options &options)
{
    if (options.saves > 0) {
        clerkSaves(kind, options.saves);
        return;
    }
    measureLoads(kind, options.rounds);
    measureNextId(kind, options.rounds);
    measureSelectByName(kind, options.rounds);
    measureSaves(kind, std::max(20, options.rounds * 20));
    measureChanges(kind, std::max(20, options.rounds * 20));
}

// The scale of a generated installation, from its Proforma I returns.
double scaleOf()
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT COUNT(*) FROM ZEV_KUL_T_PRFM1")).value_or(0).toDouble()
           / double(Generator::kProforma1);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_proforma DIR [--rounds N] [--saves N]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString folder;
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            options.rounds = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--saves") && i + 1 < args.size())
            options.saves = args[++i].toInt(&ok);
        else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            folder = args[i];
        else
            return usage();
        if (!ok || options.rounds < 1 || options.saves < 0)
            return usage();
    }
    if (folder.isEmpty())
        return usage();

    QTemporaryDir config;
    QString error;
    if (!openInstallation(folder, config, &error))
        fail(QStringLiteral("cannot open the installation in %1 %2").arg(folder, error));
    if (gUserID.isEmpty())
        gUserID = QStringLiteral("BENCH");

    if (options.saves > 0) {
        runKind(proforma1Kind(), options);
        runKind(proforma2Kind(), options);
        return 0;
    }
    Growth growth;
    g_run = {QString(), &growth, false};
    const double scale = scaleOf();
    figure(QStringLiteral("scale"), scale, "");
    runKind(proforma1Kind(), options);
    runKind(proforma2Kind(), options);

    TenthInstallation tenth;
    if (!tenth.make(scale / 10.0, &error) || !switchInstallation(tenth.folder(), tenth.config(), &error))
        fail(QStringLiteral("cannot make the installation a tenth the size: ") + error);
    if (gUserID.isEmpty())
        gUserID = QStringLiteral("BENCH");
    g_run = {QStringLiteral("_tenth"), &growth, true};
    figure(QStringLiteral("tenth_scale"), scaleOf(), "");
    runKind(proforma1Kind(), options);
    runKind(proforma2Kind(), options);
    modNew::CloseConnections();
    growth.print();
    return 0;
}
