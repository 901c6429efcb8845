// The data-entry windows on a generated installation: opening each with its
// new return proposed, and loading a stored return into it, against the
// bare work underneath (the same form built alone, the same statements
// prepared once, the same values put into the same controls).
//
//   bench_windows PROGRAM_FOLDER [--rounds N]

#include "BenchSupport.h"
#include "Global.h"
#include "Prompt.h"
#include "Wiring.h"
#include "WindowBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

template<typename F>
double timed(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Opening and loading one window, ours and bare taking turns each round.
bool measure(const WindowBench &w, int rounds)
{
    const int warmup = 3;
    std::vector<double> open, bareOpen, load, bareLoad;
    for (int i = 0; i < rounds + warmup; ++i) {
        QWidget *window = nullptr;
        QWidget *form = nullptr;
        const double ours = timed([&] { window = w.open(); });
        const double bare = timed([&] { form = w.bareOpen(); });
        const int number = w.stored(i);
        bool shown = true, bareShown = true;
        double oursLoad = 0, bareLoadTook = 0;
        if (number > 0) {
            oursLoad = timed([&] { shown = w.load(window, number); });
            bareLoadTook = timed([&] { bareShown = w.bareLoad(form, number); });
        }
        delete window;
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!shown || !bareShown) {
            std::fprintf(stderr, "%s: return %d was not shown\n", qPrintable(w.label), number);
            return false;
        }
        if (i < warmup)
            continue;
        open.push_back(ours);
        bareOpen.push_back(bare);
        if (number > 0) {
            load.push_back(oursLoad);
            bareLoad.push_back(bareLoadTook);
        }
    }
    figure(w.label + QStringLiteral("_open"), median(open), "ms");
    figure(w.label + QStringLiteral("_bare_open"), median(bareOpen), "ms");
    ratio(w.label + QStringLiteral("_open"), median(open), median(bareOpen));
    if (!load.empty()) {
        figure(w.label + QStringLiteral("_load"), median(load), "ms");
        figure(w.label + QStringLiteral("_bare_load"), median(bareLoad), "ms");
        ratio(w.label + QStringLiteral("_load"), median(load), median(bareLoad));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchArguments args = benchArguments(app.arguments(), "bench_windows", 50, 5);
    const QString folder = args.folder;
    const int rounds = args.rounds;

    QTemporaryDir config;
    QString error;
    if (!openInstallation(folder, config, &error)) {
        std::fprintf(stderr, "cannot open the installation: %s\n", qPrintable(error));
        return 1;
    }
    gUserID = QStringLiteral("ADMIN");
    wireLookups();
    wireRegisterLookups();
    wireProforma1Lookups();
    wireProforma2Lookups();

    const std::vector<WindowBench> windows = {naioProforma1Window(), branchProforma1Window(), branchProforma2Window(),
                                              naioProforma2Window()};
    for (const WindowBench &w : windows)
        if (!measure(w, rounds))
            return 1;
    if (!Prompt::shownTexts().isEmpty()) {
        std::fprintf(stderr, "messages were shown: %s\n", qPrintable(Prompt::shownTexts().join(QStringLiteral(" | "))));
        return 1;
    }
    return 0;
}
