#pragma once

#include <QElapsedTimer>
#include <utility>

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
