#pragma once

#include <QString>
#include <QtGlobal>

// Deterministic source of fictional data: a seeded random sequence (the same
// seed gives the same data on every machine) and made-up place names.
class FictionalData
{
public:
    explicit FictionalData(quint64 seed) : m_seed(seed), m_state(seed) {}

    quint64 next();
    // A whole number in [0, n).
    qint64 below(qint64 n) { return n <= 0 ? 0 : qint64(next() % quint64(n)); }
    // A whole number in [lo, hi].
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return double(next() >> 11) * (1.0 / 9007199254740992.0) < p; }

    // Names that depend only on the seed and the number, so they can be
    // derived again without being stored.
    QString placeName(quint64 number) const;
    QString personName(quint64 number) const;

    static quint64 mix(quint64 x);

private:
    quint64 m_seed;
    quint64 m_state;
};
