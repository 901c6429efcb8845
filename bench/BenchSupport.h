#pragma once

// What the benchmarks share: opening the generated installation they measure
// and timing our work against the bare work it wraps.

#include "Installation.h"
#include "Prompt.h"
#include "modNew.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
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
