#pragma once

// What every benchmark of a generated installation does alike: open the
// installation named on the command line on data sources of its own, and
// print its figures and ratios.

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
