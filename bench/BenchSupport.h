#pragma once

// What the benchmarks share: opening the generated installation they measure
// and timing our work against the bare work it wraps.

#include "Installation.h"
#include "Prompt.h"
#include "modNew.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

// The two lines a benchmark prints: a measured figure, and the ratio of our
// work to the bare work it wraps.
inline void figure(const QString &name, double value, const char *unit)
{
    std::printf("figure %s %.4f %s\n", qPrintable(name), value, unit);
}

inline void ratio(const QString &name, double ours, double bare)
{
    std::printf("ratio %s %.3f\n", qPrintable(name), bare > 0 ? ours / bare : 0.0);
}

[[noreturn]] inline void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

// Runs `steps` on `db` in one transaction; a step that fails ends the
// benchmark.
inline void runSteps(QSqlDatabase db, const QStringList &steps)
{
    if (!db.transaction())
        fail(QStringLiteral("no transaction: ") + db.lastError().text());
    QSqlQuery q(db);
    for (const QString &sql : steps)
        if (!q.exec(sql))
            fail(QStringLiteral("%1: %2").arg(sql.left(200), q.lastError().text()));
    q.finish();
    if (!db.commit())
        fail(QStringLiteral("commit failed: ") + db.lastError().text());
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The command line "PROGRAM FOLDER [--rounds N]" of a benchmark: the
// installation's folder and the number of rounds (`rounds` when not given,
// never fewer than `least`). Without a folder it prints the usage and ends
// the program.
struct BenchArguments
{
    QString folder;
    int rounds = 0;
};

inline BenchArguments benchArguments(const QStringList &args, const char *program, int rounds, int least)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER [--rounds N]\n", program);
        std::exit(2);
    }
    BenchArguments parsed{args.at(1), rounds};
    if (const int at = int(args.indexOf(QStringLiteral("--rounds"))); at > 0 && at + 1 < args.size())
        parsed.rounds = std::max(least, args.at(at + 1).toInt());
    return parsed;
}

// Opens the installation in `folder` as the program would, its data sources
// registered in the configuration folder `config` that the caller keeps for
// the run; messages are recorded, never shown. False with `error` on failure.
inline bool openInstallation(const QString &folder, const QTemporaryDir &config, QString *error)
{
    qputenv("ZEVKUL_HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });
    return Installation::registerDataSources(folder, error) && modNew::ReadConfiguration() && modNew::OpenConnections();
}

// Closes the installation open and opens the one in `folder` as the
// program would, its data sources registered in `config`.
inline bool switchInstallation(const QString &folder, const QTemporaryDir &config, QString *error)
{
    modNew::CloseConnections();
    return openInstallation(folder, config, error);
}

// The growth figures: each figure measured on an installation and on one a
// tenth of its size, and their quotient `NAME_growth` (lower is better; 10
// would be a cost that follows the size of the data).
class Growth
{
public:
    void full(const QString &name, double value) { m_full[name] = value; }
    void tenth(const QString &name, double value) { m_tenth[name] = value; }
    void print() const
    {
        for (const auto &[name, value] : m_full)
            if (auto it = m_tenth.find(name); it != m_tenth.end() && it->second > 0)
                std::printf("ratio %s_growth %.3f\n", qPrintable(name), value / it->second);
    }

private:
    std::map<QString, double> m_full, m_tenth;
};

// Microseconds per call of `first` and of `second` over all `items`, the
// best of `rounds` passes each. The two alternate, so that both meet the
// same state of the caches; the result is {first, second}.
template<typename Items, typename First, typename Second>
std::pair<double, double> bestPerCall(const Items &items, int rounds, const First &first, const Second &second)
{
    double best[2] = {-1, -1};
    auto pass = [&](int which, const auto &work) {
        QElapsedTimer t;
        t.start();
        for (const auto &item : items)
            work(item);
        const double us = double(t.nsecsElapsed()) / 1000.0 / double(items.size());
        if (best[which] < 0 || us < best[which])
            best[which] = us;
    };
    for (int r = 0; r < rounds; ++r) {
        pass(0, first);
        pass(1, second);
    }
    return {best[0], best[1]};
}
