// The office register on a generated installation: loading an office by bank
// and number, a UCN lookup, a query by name prefix, saving an office and the
// bank's number proposals, each against the bare prepared SQL that does the
// same work on the same rows, measured in the same run. The same figures are
// then measured on an installation a tenth the size, made by the generator
// in the same run, and each figure's growth (full size / a tenth) is printed.
//
//   bench_register PROGRAM_FOLDER [--rounds N]

#include "BenchSupport.h"
#include "ReturnKind.h"
#include "TenthInstallation.h"
#include "Db.h"
#include "Global.h"
#include "clsBank.h"
#include "clsBranch.h"
#include "clsBranchs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A statement prepared once, as the bare side runs it.
QSqlQuery prepared(const QString &sql)
{
    QSqlQuery q(gConnMain());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(QStringLiteral("bare statement failed: ") + q.lastError().text() + QStringLiteral("\n") + sql);
    return q;
}

// Runs a prepared query with `binds` and reads every value of every row;
// the number of rows.
int readAll(QSqlQuery &q, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        fail(QStringLiteral("bare statement failed: ") + q.lastError().text());
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++rows;
    }
    q.finish();
    return rows;
}

// Times `ours` and `bare` over the same items 0..items-1, alternately, best
// of `rounds` passes each; milliseconds per item.
struct Pair {
    double ours = 0;
    double bare = 0;
};
Pair measure(int rounds, int items, const std::function<void(int)> &ours, const std::function<void(int)> &bare)
{
    std::vector<int> all(static_cast<size_t>(items));
    for (int i = 0; i < items; ++i)
        all[static_cast<size_t>(i)] = i;
    const auto [a, b] = bestPerCall(all, rounds, ours, bare);
    return {a / 1000.0, b / 1000.0};
}

// The installation measured: the one given, or the one a tenth its size,
// whose figures carry "tenth_".
struct Run
{
    Growth *growth = nullptr;
    bool tenth = false;
};
Run g_run;

void report(const char *name, const char *bareName, const Pair &p)
{
    const QString prefix = g_run.tenth ? QStringLiteral("tenth_") : QString();
    figure(prefix + QLatin1String(name), p.ours, "ms");
    figure(prefix + QLatin1String(bareName), p.bare, "ms");
    ratio(prefix + QLatin1String(name), p.ours, p.bare);
    if (g_run.tenth)
        g_run.growth->tenth(QLatin1String(name), p.ours);
    else
        g_run.growth->full(QLatin1String(name), p.ours);
}

struct Office {
    QString bank;
    QString number;
    QString namePrefix;
};


// Every figure, on the installation open.
void measureAll(int rounds)
{

    // Offices spread over the register, in a fixed order.
    std::vector<Office> offices;
    {
        QSqlQuery q(gConnMain());
        // About 470 of them, whatever the register's size.
        const qint64 step = std::max<qint64>(
            1, Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_BRNCH")).value_or(0).toLongLong()
                   / 470);
        Db::exec(q, QStringLiteral("SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO, upper(substr(BRNCH_NAME, 1, 5)) FROM "
                                   "ZEV_KUL_M_BRNCH WHERE BRNCH_ID % ? = 0 ORDER BY (BRNCH_ID * 7919) % 10007"),
                 {step});
        while (q.next())
            offices.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    const int items = int(std::min<size_t>(offices.size(), 400));
    if (items < 10)
        fail(QStringLiteral("the register holds too few offices; fill it with zevkul-generate"));
    figure(g_run.tenth ? "tenth_offices" : "offices",
           Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_BRNCH")).value_or(0).toDouble(), "rows");

    // Loading an office by bank and number, every column.
    {
        clsBranch office;
        QSqlQuery bare = prepared(QStringLiteral("SELECT ") + clsBranch::Spec().selectList()
                                  + QStringLiteral(" FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?"));
        const Pair p = measure(
            rounds, items,
            [&](int i) {
                office.setBK_CD(offices[i].bank);
                office.setBRNCH_NO(offices[i].number);
                if (office.IsNew())
                    fail(QStringLiteral("office not found: ") + offices[i].number);
            },
            [&](int i) {
                if (readAll(bare, {offices[i].bank, offices[i].number}) != 1)
                    fail(QStringLiteral("bare load found no office"));
            });
        report("office_load", "bare_office_select", p);
    }

    // The office of a UCN Part I, with its UCN Part II.
    {
        clsBranch office;
        QSqlQuery bare = prepared(QStringLiteral(
            "SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_DIST_CD, BRNCH_CNTR_CD, BRNCH_POP_RNG_GRP_CD FROM ZEV_KUL_M_BRNCH "
            "WHERE trim(BRNCH_BK_CD) || trim(BRNCH_BRNCH_NO) = ? LIMIT 1"));
        const Pair p = measure(
            rounds, items,
            [&](int i) {
                QString bank, number, ucn2;
                if (!office.GetBankCode(offices[i].bank + offices[i].number, bank, number, &ucn2))
                    fail(QStringLiteral("UCN not found"));
            },
            [&](int i) {
                if (readAll(bare, {offices[i].bank + offices[i].number}) != 1)
                    fail(QStringLiteral("bare UCN lookup found nothing"));
            });
        report("ucn_lookup", "bare_ucn_select", p);
    }

    // The query collection on a name prefix, keys read to the end.
    {
        clsBranchs collection;
        clsBranch criteria;
        // The same offices: a range of the name index that ignores case.
        QSqlQuery bare = prepared(QStringLiteral("SELECT BRNCH_ID FROM ZEV_KUL_M_BRNCH WHERE BRNCH_NAME >= ? COLLATE NOCASE "
                                                 "AND BRNCH_NAME < ? COLLATE NOCASE ORDER BY BRNCH_ID"));
        const auto range = [](const QString &prefix) { return QVariantList{prefix, prefixEnd(prefix)}; };
        const int queries = std::min(items, 100);
        long rows = 0;
        for (int i = 0; i < queries; ++i) {
            criteria.setBRNCH_NAME(offices[i].namePrefix);
            if (!collection.SelectRecords(criteria)
                || readAll(bare, range(offices[i].namePrefix)) != collection.Count())
                fail(QStringLiteral("the name query and the bare one found different offices"));
            rows += collection.Count();
        }
        const double perQuery = double(rows) / double(queries);
        figure(g_run.tenth ? "tenth_name_query_rows" : "name_query_rows", perQuery, "rows");
        const Pair p = measure(
            rounds, queries,
            [&](int i) {
                criteria.setBRNCH_NAME(offices[i].namePrefix);
                collection.SelectRecords(criteria);
            },
            [&](int i) { readAll(bare, range(offices[i].namePrefix)); });
        report("name_prefix_query", "bare_name_prefix_select", p);
        // What grows with the data is the number of offices a prefix finds;
        // the cost of each is what an index keeps.
        report("name_prefix_query_per_office", "bare_name_prefix_select_per_office",
               {p.ours / perQuery, p.bare / perQuery});
    }

    // Saving a changed office: its remark changed, against the one bare
    // UPDATE of the changed columns (the remark, and the day's date the
    // office record writes on every save) in one transaction. The bare side
    // writes the same change into a twin office: written into the record's
    // own office, it would be a change made under the record, whose next
    // save is then rightly refused; and writing the remark the record
    // stored last changes nothing, which SQLite does not write at all.
    {
        const int saves = std::min(items / 2, 20);
        std::vector<std::unique_ptr<clsBranch>> records;
        for (int i = 0; i < saves; ++i) {
            records.push_back(std::make_unique<clsBranch>());
            records.back()->setBK_CD(offices[i].bank);
            records.back()->setBRNCH_NO(offices[i].number);
        }
        // The remark and date of every office written, put back at the end.
        QSqlQuery read = prepared(QStringLiteral("SELECT BRNCH_RMK, UpdatedDateTime FROM ZEV_KUL_M_BRNCH "
                                                 "WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?"));
        std::vector<std::pair<QVariant, QVariant>> before;
        for (int i = 0; i < 2 * saves; ++i) {
            read.bindValue(0, offices[i].bank);
            read.bindValue(1, offices[i].number);
            if (!read.exec() || !read.next())
                fail(QStringLiteral("office %1 of bank %2 cannot be read").arg(offices[i].number, offices[i].bank));
            before.emplace_back(read.value(0), read.value(1));
            read.finish();
        }
        QSqlQuery update = prepared(QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_RMK = ?, UpdatedDateTime = ? "
                                                   "WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?"));
        int change = 0;
        const Pair p = measure(
            std::max(3, rounds / 3), saves,
            [&](int i) {
                clsBranch &office = *records[size_t(i)];
                office.setBRNCH_RMK(QStringLiteral("bench %1").arg(++change));
                if (!office.SaveData())
                    fail(QStringLiteral("save failed: ") + office.lastError().description);
            },
            [&](int i) {
                const Office &twin = offices[size_t(saves + i)];
                QSqlDatabase db = gConnMain();
                db.transaction();
                update.bindValue(0, QStringLiteral("bench %1").arg(++change));
                update.bindValue(1, Global::SqlDate(QDate::currentDate()));
                update.bindValue(2, twin.bank);
                update.bindValue(3, twin.number);
                if (!update.exec() || update.numRowsAffected() != 1)
                    fail(QStringLiteral("bare update failed"));
                db.commit();
            });
        report("office_save", "bare_office_update", p);
        QSqlDatabase db = gConnMain();
        db.transaction();
        for (int i = 0; i < 2 * saves; ++i) {
            update.bindValue(0, before[size_t(i)].first);
            update.bindValue(1, before[size_t(i)].second);
            update.bindValue(2, offices[i].bank);
            update.bindValue(3, offices[i].number);
            if (!update.exec())
                fail(QStringLiteral("office %1 of bank %2 was not put back").arg(offices[i].number, offices[i].bank));
        }
        if (!db.commit())
            fail(QStringLiteral("the offices were not put back"));
    }

    // The bank's next branch number and next NAIO number.
    {
        clsBank bank;
        const QString bankCode = gBankID;
        const int width = 7 - int(bankCode.size());
        const QString zero = QString(width, QLatin1Char('0'));
        const QString proposal = bank.GetNextBrnchCode(bankCode);
        if (proposal.isEmpty())
            fail(QStringLiteral("no branch number proposed"));
        figure("proposed_branch_number", proposal.toDouble(), "number");
        // Bare: the kept count of the bank's numbers of its width and the
        // end of the bank's index, in one statement, then one look at both
        // indexes for the number after the largest; both prepared once. The
        // generated register has no gap, so the count always equals the
        // largest here.
        const QString nines(width, QLatin1Char('9'));
        QSqlQuery ends = prepared(QStringLiteral(
            "SELECT (SELECT NO_COUNT FROM ZEV_BRNCH_NO_COUNT WHERE BRNCH_BK_CD = ? AND NO_WIDTH = ?), "
            "(SELECT BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO > ? "
            "AND BRNCH_BRNCH_NO <= ? AND length(BRNCH_BRNCH_NO) = ? AND BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' "
            "ORDER BY BRNCH_BRNCH_NO DESC LIMIT 1)"));
        QSqlQuery held = prepared(QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?) "
            "OR EXISTS (SELECT 1 FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ? AND PRFM1_BRNCH_NO = ?)"));
        const QVariantList endBinds = {bankCode, width, bankCode, zero, nines, width};
        const Pair branch = measure(
            rounds, 200, [&](int) { (void)bank.GetNextBrnchCode(bankCode); },
            [&](int) {
                for (int i = 0; i < endBinds.size(); ++i)
                    ends.bindValue(i, endBinds.at(i));
                if (!ends.exec() || !ends.next())
                    fail(QStringLiteral("bare count failed"));
                const qint64 taken = ends.value(0).toLongLong();
                const qint64 largest = ends.value(1).toLongLong();
                ends.finish();
                if (taken != largest)
                    fail(QStringLiteral("the bank's branch numbers have a gap"));
                const QString n = QString::number(largest + 1).rightJustified(width, QLatin1Char('0'));
                readAll(held, {bankCode, n, bankCode, n});
            });
        report("next_branch_number", "bare_next_branch_number", branch);

        // A base branch with NAIOs under it.
        const QString base = Db::scalar(gConnMain(), QStringLiteral("SELECT substr(BRNCH_BRNCH_NO, 1, ?) FROM ZEV_KUL_M_BRNCH "
                                                                    "WHERE BRNCH_TYPE = '01' ORDER BY BRNCH_ID LIMIT 1"),
                                        {width})
                                 .value_or(QVariant())
                                 .toString();
        if (base.isEmpty() || bank.GetNextNAIOBrnchCode(bankCode, base).isEmpty())
            fail(QStringLiteral("no NAIO number proposed"));
        QSqlQuery serials = prepared(QStringLiteral(
            "SELECT max(s) FROM (SELECT substr(BRNCH_BRNCH_NO, ?) AS s FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? "
            "AND BRNCH_BRNCH_NO BETWEEN ? AND ? AND length(BRNCH_BRNCH_NO) = ? "
            "UNION SELECT substr(PRFM1_BRNCH_NO, ?) FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ? "
            "AND PRFM1_BRNCH_NO BETWEEN ? AND ? AND length(PRFM1_BRNCH_NO) = ?)"));
        const QVariantList binds = {base.size() + 1, bankCode, base + QStringLiteral("00"), base + QStringLiteral("99"),
                                    base.size() + 2, base.size() + 1, bankCode, base + QStringLiteral("00"),
                                    base + QStringLiteral("99"), base.size() + 2};
        const Pair naio = measure(
            rounds, 200, [&](int) { (void)bank.GetNextNAIOBrnchCode(bankCode, base); },
            [&](int) { readAll(serials, binds); });
        report("next_naio_number", "bare_next_naio_number", naio);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchArguments args = benchArguments(app.arguments(), "bench_register", 15, 3);
    QTemporaryDir config;
    QString error;
    if (!openInstallation(args.folder, config, &error))
        fail(QStringLiteral("cannot open the installation: ") + error);
    gUserID = QStringLiteral("BENCH");
    Growth growth;
    g_run = {&growth, false};
    const double scale = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_M_BRNCH")).value_or(0).toDouble()
                         / double(Generator::kOffices);
    measureAll(args.rounds);

    TenthInstallation tenth;
    if (!tenth.make(scale / 10.0, &error) || !switchInstallation(tenth.folder(), tenth.config(), &error))
        fail(QStringLiteral("cannot make the installation a tenth the size: ") + error);
    gUserID = QStringLiteral("BENCH");
    g_run = {&growth, true};
    measureAll(args.rounds);
    modNew::CloseConnections();
    growth.print();
    return 0;
}
