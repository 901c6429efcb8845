#pragma once

// What the benchmarks share: opening the generated installation they
// measure, timing our work against the bare work it wraps, and printing
// their figures and ratios.

#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "modNew.h"

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace BenchSupport {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline void figure(const char *name, double value, const char *unit)
{
    std::printf("figure %s %.4f %s\n", name, value, unit);
}

// Ours divided by the bare work it wraps.
inline void ratio(const char *name, double ours, double bare)
{
    std::printf("ratio %s %.3f\n", name, bare > 0 ? ours / bare : 0.0);
}

// Reads "PROGRAM_FOLDER [--rounds N]", registers the installation's data
// sources in `config` and opens both connections with the installation's
// values; `rounds` keeps its value unless given. False (with a message on
// stderr) when that cannot be done.
inline bool openInstallation(const QStringList &args, const char *program, QTemporaryDir &config, int *rounds)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER [--rounds N]\n", program);
        return false;
    }
    const QString folder = args.at(1);
    if (const int at = int(args.indexOf(QStringLiteral("--rounds"))); at > 0 && at + 1 < args.size())
        *rounds = std::max(3, args.at(at + 1).toInt());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("ZEVKUL_HOME", folder.toLocal8Bit());
    QString error;
    if (!Installation::registerDataSources(folder, &error)) {
        std::fprintf(stderr, "cannot register the data sources: %s\n", qPrintable(error));
        return false;
    }
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });
    return modNew::ReadConfiguration() && modNew::OpenConnections();
}

} // namespace BenchSupport

#include <QElapsedTimer>
#include <QString>
#include <utility>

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
