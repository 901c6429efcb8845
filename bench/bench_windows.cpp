// The data-entry windows on a generated installation, each against the bare
// work underneath (the same form built alone, the same statements prepared
// once, the same values put into the same controls):
// - opening the window with its new return proposed, shown and painted once;
// - loading a stored return into it, painted once;
// - a save click that changes one field (the office name) of a loaded
//   return, against the one bare UPDATE of that column of a twin of that
//   return (a second copy of it) in a transaction;
// - a save click of a new, fully filled return, against the one bare INSERT
//   of the same full row in a transaction.
// Each pair runs in both orders, the program's side first in one round and
// the bare side first in the next (A B B A), so that neither meets the
// other's warm caches only. The commit's own time within each bare save is
// printed beside the saves (`..._commit_save_change`, `..._commit_save_new`).
// The returns of the rounds are copies the benchmark makes of stored returns
// that the window takes whole; it removes them at the end, and leaves every
// other return as it found it.
//
//   bench_windows PROGRAM_FOLDER [--rounds N]

#include "BenchSupport.h"
#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "Wiring.h"
#include "WindowBench.h"
#include "WindowContract.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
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

// The first paint: the window rendered once, as the screen shows it.
void paint(QWidget *w)
{
    (void)w->grab();
}

// One pair's times over the rounds.
struct Pair {
    std::vector<double> ours, bare;
    // Runs both sides, in the order of the round.
    void run(bool oursFirst, bool keep, const std::function<void()> &a, const std::function<void()> &b)
    {
        double ta = 0, tb = 0;
        if (oursFirst) {
            ta = timed(a);
            tb = timed(b);
        } else {
            tb = timed(b);
            ta = timed(a);
        }
        if (keep) {
            ours.push_back(ta);
            bare.push_back(tb);
        }
    }
    void print(const QString &label, const char *what) const
    {
        if (ours.empty())
            return;
        const QString name = label + QLatin1Char('_') + QLatin1String(what);
        figure(name, median(ours), "ms");
        figure(label + QStringLiteral("_bare_") + QLatin1String(what), median(bare), "ms");
        ratio(name, median(ours), median(bare));
    }
};

QSqlRecord rowOf(const WindowBench &w, qint64 number)
{
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(w.table, w.numberColumn), {number}) || !q.next())
        fail(QStringLiteral("%1: return %2 cannot be read").arg(w.label).arg(number));
    return q.record();
}

qint64 largestNumber(const WindowBench &w)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT ifnull(MAX(%1), 0) FROM %2").arg(w.numberColumn, w.table))
        .value_or(0)
        .toLongLong();
}

// A save click in the window: the question answered Yes; the last message
// must start with `said`, which it returns.
QString saveClick(const WindowBench &w, QWidget *window, const QString &said)
{
    Prompt::pushAnswer(Prompt::Yes);
    WindowContract::call(window, "SaveRecord");
    const QStringList shown = Prompt::shownTexts();
    if (shown.isEmpty() || !shown.last().startsWith(said))
        fail(QStringLiteral("%1: the save said %2").arg(w.label, shown.join(QStringLiteral(" | "))));
    Prompt::takeShown();
    return shown.last();
}

// The number a return was saved under, from the window's message.
qint64 savedNumber(const WindowBench &w, const QString &said)
{
    bool ok = false;
    const qint64 number = said.section(QLatin1Char(' '), -1).toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("%1: no number in \"%2\"").arg(w.label, said));
    return number;
}

// The bare statements of the two saves, prepared once per window.
struct BareSaves {
    QSqlQuery rename{gConnMain()};
    QSqlQuery insert{gConnMain()};
    QSqlQuery copy{gConnMain()};
    explicit BareSaves(const WindowBench &w)
    {
        if (!rename.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(w.table, w.nameColumn, w.numberColumn)))
            fail(rename.lastError().text());
        const QSqlRecord shape = rowOf(w, largestNumber(w));
        QStringList columns;
        for (int c = 0; c < shape.count(); ++c)
            columns << shape.fieldName(c);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(w.table, columns.join(QLatin1Char(',')),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))))
            fail(insert.lastError().text());
        // A stored return copied under the next free number.
        const QStringList rest = columns.mid(1);
        if (!copy.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT (SELECT MAX(%2) + 1 FROM %1), %3 FROM %1 "
                                         "WHERE %2 = ? RETURNING %2")
                              .arg(w.table, w.numberColumn, rest.join(QLatin1Char(',')))))
            fail(copy.lastError().text());
    }
    // One statement in a transaction of its own; the milliseconds its
    // commit took.
    static double inTransaction(QSqlQuery &q)
    {
        QSqlDatabase db = gConnMain();
        if (!db.transaction() || !q.exec() || q.numRowsAffected() != 1)
            fail(QStringLiteral("a bare save failed: ") + q.lastError().text());
        const double committed = timed([&db] {
            if (!db.commit())
                fail(QStringLiteral("a bare save was not committed: ") + db.lastError().text());
        });
        return committed;
    }
    // A copy of return `number` under the next free number, which it returns.
    qint64 copyOf(qint64 number)
    {
        QSqlDatabase db = gConnMain();
        copy.addBindValue(number);
        if (!db.transaction() || !copy.exec() || !copy.next())
            fail(QStringLiteral("return %1 could not be copied: %2").arg(number).arg(copy.lastError().text()));
        const qint64 made = copy.value(0).toLongLong();
        copy.finish();
        if (!db.commit())
            fail(QStringLiteral("the copy of return %1 was not committed").arg(number));
        return made;
    }
};

// Stored returns of the window's kind that the window takes as they are:
// each, filled into a new return, passes every check of a save up to its
// question (answered No). Another program or benchmark may have stored
// returns that are not filled whole; they are passed over.
std::vector<int> fullyFilledReturns(const WindowBench &w, int wanted)
{
    std::vector<int> found;
    for (int i = 0; int(found.size()) < wanted && i < wanted * 10; ++i) {
        const int number = w.stored(i);
        if (number <= 0 || std::find(found.begin(), found.end(), number) != found.end())
            continue;
        std::unique_ptr<QWidget> window(w.open());
        if (!w.bareLoad(window.get(), number))
            continue;
        Prompt::takeShown();
        Prompt::pushAnswer(Prompt::No);
        WindowContract::call(window.get(), "SaveRecord");
        const QStringList shown = Prompt::shownTexts();
        Prompt::takeShown();
        if (shown == QStringList{QStringLiteral("Do you really want to Save?")})
            found.push_back(number);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (found.empty())
        fail(QStringLiteral("%1: no stored return of the window's kind is filled whole").arg(w.label));
    return found;
}

bool measure(const WindowBench &w, int rounds)
{
    const int warmup = 3;
    const int total = rounds + warmup;
    Pair open, load, change, create;
    std::vector<double> changeCommit, createCommit;
    BareSaves bare(w);

    // The returns of the rounds are the benchmark's own: copies of stored
    // returns filled whole, under numbers of their own, so that nothing
    // another program writes meanwhile reaches them. Each is saved once
    // through the window beforehand, so that a timed save writes what the
    // clerk changed and not the window's own forms of the generated values.
    const std::vector<int> templates = fullyFilledReturns(w, 8);
    // The bare UPDATE of each round renames a twin of the window's return,
    // a second copy of the same stored return: were it to rename the
    // window's own, the window's save would meet a row changed since it was
    // read, and rightly refuse it.
    std::vector<qint64> numbers, twins;
    for (int i = 0; i <= total; ++i) {
        numbers.push_back(bare.copyOf(templates[size_t(i) % templates.size()]));
        twins.push_back(bare.copyOf(templates[size_t(i) % templates.size()]));
    }
    std::vector<qint64> added = numbers;
    added.insert(added.end(), twins.begin(), twins.end());
    for (qint64 number : numbers) {
        std::unique_ptr<QWidget> window(w.open());
        if (!w.load(window.get(), int(number)))
            fail(QStringLiteral("%1: return %2 was not shown").arg(w.label).arg(number));
        named<QLineEdit>(window.get(), w.nameBox.constData())->setText(QStringLiteral("BENCH %1").arg(number));
        saveClick(w, window.get(), QStringLiteral("Record saved"));
    }
    QSqlRecord lastNew = rowOf(w, numbers.front());

    for (int i = 0; i < total; ++i) {
        const bool keep = i >= warmup;
        const bool oursFirst = i % 2 == 0;
        std::unique_ptr<QWidget> window, form;
        open.run(oursFirst, keep,
                 [&] {
                     window.reset(w.open());
                     paint(window.get());
                 },
                 [&] {
                     form.reset(w.bareOpen());
                     paint(form.get());
                 });
        const int number = int(numbers[size_t(i)]);
        bool shown = true, bareShown = true;
        load.run(oursFirst, keep,
                 [&] {
                     shown = w.load(window.get(), number);
                     paint(window.get());
                 },
                 [&] {
                     bareShown = w.bareLoad(form.get(), number);
                     paint(form.get());
                 });
        if (!shown || !bareShown)
            fail(QStringLiteral("%1: return %2 was not shown").arg(w.label).arg(number));

        // One field of the loaded return changed, and saved.
        const QString name = QStringLiteral("BENCH %1 ROUND %2").arg(number).arg(i);
        named<QLineEdit>(window.get(), w.nameBox.constData())->setText(name);
        const QSqlRecord unchanged = rowOf(w, number);
        double committed = 0;
        change.run(oursFirst, keep, [&] { saveClick(w, window.get(), QStringLiteral("Record saved")); },
                   [&] {
                       bare.rename.bindValue(0, name);
                       bare.rename.bindValue(1, twins[size_t(i)]);
                       committed = BareSaves::inTransaction(bare.rename);
                   });
        if (keep)
            changeCommit.push_back(committed);
        // The window wrote the name alone, as the bare UPDATE does.
        const QSqlRecord saved = rowOf(w, number);
        for (int c = 0; c < saved.count(); ++c)
            if (saved.fieldName(c) != w.nameColumn && saved.value(c) != unchanged.value(c))
                fail(QStringLiteral("%1: the change of the name also wrote %2").arg(w.label, saved.fieldName(c)));

        // A new return (the window went on to one after the save), filled
        // with the values of the next return of the rounds, and saved.
        if (!w.bareLoad(window.get(), int(numbers[size_t(i) + 1])))
            fail(QStringLiteral("%1: the new return could not be filled").arg(w.label));
        QString said;
        create.run(oursFirst, keep,
                   [&] { said = saveClick(w, window.get(), QStringLiteral("Record saved under number")); },
                   [&] {
                       // The full row the window stored last, under the next free number.
                       const qint64 id = largestNumber(w) + 1;
                       for (int c = 0; c < lastNew.count(); ++c)
                           bare.insert.bindValue(c, c == 0 ? QVariant(id) : lastNew.value(c));
                       committed = BareSaves::inTransaction(bare.insert);
                       added.push_back(id);
                   });
        if (keep)
            createCommit.push_back(committed);
        added.push_back(savedNumber(w, said));
        lastNew = rowOf(w, added.back());
        window.reset();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The installation as it was: every return of the benchmark's own gone.
    QSqlDatabase db = gConnMain();
    db.transaction();
    for (qint64 id : added)
        Db::run(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(w.table, w.numberColumn), {id});
    db.commit();

    open.print(w.label, "open");
    load.print(w.label, "load");
    change.print(w.label, "save_change");
    figure(w.label + QStringLiteral("_commit_save_change"), median(changeCommit), "ms");
    create.print(w.label, "save_new");
    figure(w.label + QStringLiteral("_commit_save_new"), median(createCommit), "ms");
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
