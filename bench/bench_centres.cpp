// Centre lookups on a generated installation: the population-range group of
// a centre and the load of a centre by district and code, each against the
// bare query it wraps, measured in the same run. The same figures are then
// measured on an installation a tenth the size, generated for the run, and
// each figure's growth (full size / a tenth) is printed. The installation
// is measured before and after the other, and each of its figures is the
// better of the two.
//
//   bench_centres DIR      (DIR: program folder filled by zevkul-generate)

#include "BenchSupport.h"
#include "Db.h"
#include "Global.h"
#include "TenthInstallation.h"
#include "clsCenterMaster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

struct Key {
    QString district;
    QString code;
};

// Current centres spread over the whole table, plus a few pairs that match
// nothing (a lookup of an unknown centre must stay cheap too).
QVector<Key> sampleKeys(int wanted)
{
    QVector<Key> keys;
    QSqlQuery q(gConnMaster());
    const auto count = q.exec(QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_CNTR_DIST WHERE End_date IS NULL")) && q.next()
                           ? q.value(0).toLongLong()
                           : 0;
    const qint64 step = qMax<qint64>(1, count / wanted);
    q.prepare(QStringLiteral("SELECT l.CNTR_DIST_CD, c.CNTR_CD FROM ZEV_KUL_M_CNTR_DIST l "
                             "JOIN ZEV_KUL_M_CNTR c ON c.CNTR_ID = l.CNTR_ID AND c.END_DATE IS NULL "
                             "WHERE l.End_date IS NULL AND l.rowid % ? = 0 LIMIT ?"));
    q.addBindValue(step);
    q.addBindValue(wanted);
    if (q.exec())
        while (q.next())
            keys.append({q.value(0).toString(), q.value(1).toString()});
    for (int i = 0; i < keys.size() / 20; ++i)
        keys.append({keys.at(i).district, QStringLiteral("99X")});
    return keys;
}

// Microseconds per lookup, ours and bare, each the best of its passes.
struct Lookup {
    double ours = 0;
    double bare = 0;
};
using Lookups = std::map<QString, Lookup>;

// The lookups on the open installation.
Lookups measureAll(const QString &suffix)
{
    const QVector<Key> keys = sampleKeys(2000);
    if (keys.isEmpty())
        fail(QStringLiteral("the installation holds no centres"));
    figure(QStringLiteral("centres_sampled") + suffix, keys.size(), "keys");
    const int rounds = 7;
    Lookups measured;

    // Population-range group: the class against the one statement it runs.
    clsCenterMaster centre;
    QString sink;
    QSqlQuery bare(gConnMaster());
    bare.setForwardOnly(true);
    bare.prepare(clsCenterMaster::popRangeGroupSql());
    const auto [bareGroup, ourGroup] = bestPerCall(
        keys, rounds,
        [&](const Key &k) {
            bare.addBindValue(k.code);
            bare.addBindValue(k.district);
            bare.exec();
            if (bare.next())
                sink = bare.value(0).toString();
            bare.finish();
        },
        [&](const Key &k) { sink = centre.GetPOP_RNG_GRP_CD(k.code, k.district); });
    measured[QStringLiteral("pop_rng_grp_cd")] = {ourGroup, bareGroup};

    // Load by district and code: the class against the two statements it
    // wraps, the select of the centre's row and that of its open links.
    QSqlQuery bareLoad(gConnMaster());
    bareLoad.setForwardOnly(true);
    bareLoad.prepare(clsCenterMaster::loadByDistrictAndCodeSql());
    QSqlQuery bareLinks(gConnMaster());
    bareLinks.setForwardOnly(true);
    bareLinks.prepare(clsCenterMaster::openLinksSql());
    const auto [bareLoadUs, ourLoadUs] = bestPerCall(
        keys, rounds,
        [&](const Key &k) {
            bareLoad.addBindValue(k.code);
            bareLoad.addBindValue(k.district);
            bareLoad.exec();
            const QVariant id = bareLoad.next() ? bareLoad.value(QStringLiteral("CNTR_ID")) : QVariant(0);
            bareLoad.finish();
            bareLinks.addBindValue(id);
            bareLinks.exec();
            while (bareLinks.next())
                sink = bareLinks.value(0).toString();
            bareLinks.finish();
        },
        [&](const Key &k) {
            centre.GetData(k.district, k.code);
            sink = centre.CNTR_NAME();
        });
    measured[QStringLiteral("centre_load")] = {ourLoadUs, bareLoadUs};
    return measured;
}

// Both figures of each lookup and their ratio, under names that `suffix`
// marks ("" or "_tenth"); ours also to the growth figures.
void report(const Lookups &measured, const QString &suffix, Growth &growth, bool tenth)
{
    for (const auto &[name, l] : measured) {
        figure(name + QStringLiteral("_bare") + suffix, l.bare, "us");
        figure(name + suffix, l.ours, "us");
        ratio(name + suffix, l.ours, l.bare);
        if (tenth)
            growth.tenth(name, l.ours);
        else
            growth.full(name, l.ours);
    }
}

// The scale of a generated installation, from its centres.
double scaleOf()
{
    return Db::scalar(gConnMaster(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_CNTR")).value_or(0).toDouble()
           / double(Generator::kCentres);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_centres DIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir config;
    QString error;
    if (!openInstallation(folder, config, &error)) {
        std::fprintf(stderr, "cannot open the installation in %s %s\n", argv[1], qPrintable(error));
        return 1;
    }
    const double scale = scaleOf();
    figure(QStringLiteral("scale"), scale, "");
    Lookups full = measureAll(QString());

    TenthInstallation tenth;
    if (!tenth.make(scale / 10.0, &error) || !switchInstallation(tenth.folder(), tenth.config(), &error))
        fail(QStringLiteral("cannot make the installation a tenth the size: ") + error);
    figure(QStringLiteral("tenth_scale"), scaleOf(), "");
    const Lookups small = measureAll(QStringLiteral("_tenth"));

    // The installation measured again, once the other has been made beside
    // it: each of its figures is the better of the two measurements, so that
    // a busy moment of the machine in either does not pass for growth.
    if (!switchInstallation(folder, config, &error))
        fail(QStringLiteral("cannot open the installation again: ") + error);
    for (const auto &[name, l] : measureAll(QString())) {
        full[name].ours = std::min(full[name].ours, l.ours);
        full[name].bare = std::min(full[name].bare, l.bare);
    }
    modNew::CloseConnections();
    Growth growth;
    report(full, QString(), growth, false);
    report(small, QStringLiteral("_tenth"), growth, true);
    growth.print();
    return 0;
}
