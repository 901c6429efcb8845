#pragma once

#include "DbError.h"
#include "OdbcRows.h"
#include "ProgressPacer.h"
#include "ReadingRule.h"
#include "TransactionScope.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How an old row's value reaches a record: the assignment of one property.
template<class R>
using Assign = std::function<void(R &, const QVariant &)>;

// Assignments of the typed setters of a record class (or of its base).
template<class R, class C>
Assign<R> textProperty(void (C::*set)(const QString &))
{
    return [set](R &r, const QVariant &v) { (r.*set)(v.toString()); };
}
template<class R, class C>
Assign<R> numberProperty(void (C::*set)(int))
{
    return [set](R &r, const QVariant &v) { (r.*set)(v.toInt()); };
}
template<class R, class C>
Assign<R> dateProperty(void (C::*set)(const QDate &))
{
    return [set](R &r, const QVariant &v) { (r.*set)(v.toDate()); };
}

// One line of a phase's mapping: the old column (by name, or by position
// when `position` is 0 or more), the reading rule, and the assignment.
template<class R>
struct FieldMap {
    QString oldColumn;
    ReadingRule rule = ReadingRule::Text;
    Assign<R> assign;
    // Part of the old row's key, named when the row is refused.
    bool key = false;
    // The most characters the column it is stored in holds (its width in
    // the data model, or that of the box that edits it); 0: no limit.
    int width = 0;
    QVariant literal = {};
    int position = -1;
};

// Why a phase was undone: the old row that was refused and the reason.
struct PhaseFailure {
    QString phase;
    QString oldTable;
    qint64 row = 0;      // 0: before any row (opening, emptying, committing)
    QString key;         // the old row's key, "COLUMN value, ..."
    QString reason;
    QStringList tables;  // the tables the phase would have replaced

    QString message() const;
};

// What a phase did: rows read from the old tables, and rows that stand in
// its target table afterwards.
struct PhaseResult {
    QString phase;
    qint64 read = 0;
    qint64 written = 0;
};

// One old table a phase reads, and the column its rows are taken in the
// order of, when they are: the order of the code that column is read as
// (the blanks around it never decide which of two rows of one key comes
// last), rows of one code in the order the database gives them.
struct OldPass {
    QString table;
    QString query;
    QString orderedBy = {};
};

// One run of a phase: its old tables opened and checked before anything is
// touched, then its target tables emptied and every old row written through
// the record class, all in one transaction on the target connection. The
// first refused row rolls everything back. Old values reach the reading
// rules as the text the old database holds, or as the number of a number
// column (OdbcRows).
class PhaseRun
{
public:
    PhaseRun(QString phase, QString progressText, QList<OldPass> passes, QStringList emptied,
             const QSqlDatabase &old, const QSqlDatabase &target, ProgressPacer &pacer);
    ~PhaseRun();
    PhaseRun(const PhaseRun &) = delete;
    PhaseRun &operator=(const PhaseRun &) = delete;

    // Runs every old query; false (with the driver's text) when one fails.
    bool open();
    // Finds the mapping's old columns in a pass's result.
    template<class R>
    bool resolve(int pass, const QList<FieldMap<R>> &map);
    // A step of a phase's own in its transaction on the target connection
    // (the centres': see copyCentres); false with `error` set on failure.
    using Step = std::function<bool(const QSqlDatabase &, DbError *)>;
    // Begins the transaction and empties the target tables, in order, or as
    // `emptying` does.
    bool begin(const Step &emptying = {});
    // A record's own step for the converted values of a row (the code lists
    // key differently); by default the mapping's assignments run in order.
    template<class R>
    using Apply = std::function<void(R &, const QList<QVariant> &, qint64 n)>;
    // From now on an old row whose key (the mapping's key columns) an
    // earlier row of the phase already wrote, and which would change what
    // that row wrote, is refused, naming both rows and the first column that
    // differs. A row that repeats the earlier one exactly changes nothing and
    // passes. Keys are compared as they are stored (codes without the blanks
    // around them).
    void refuseChangedRepeats() { m_keysOnce = true; }
    // Copies every row of a pass through the record; false when one is refused.
    template<class R>
    bool copy(int pass, R &record, const QList<FieldMap<R>> &map, const Apply<R> &apply = {});
    // Runs `last`, when given, counts the rows the first emptied table holds
    // and commits.
    bool commit(const Step &last = {});

    const PhaseResult &result() const { return m_result; }
    const std::optional<PhaseFailure> &failure() const { return m_failure; }

private:
    bool fail(int pass, qint64 row, const QString &key, const QString &reason);

    QString m_phase;
    QString m_progress;
    QList<OldPass> m_passes;
    QStringList m_emptied;
    QSqlDatabase m_old;
    QSqlDatabase m_target;
    ProgressPacer &m_pacer;
    std::vector<std::unique_ptr<OdbcRows>> m_queries;
    std::vector<QList<int>> m_columns;
    // The old row (pass, number) that first wrote each key, when repeats
    // that change a row are refused.
    bool m_keysOnce = false;
    QHash<QString, std::pair<int, qint64>> m_written;
    std::optional<TransactionScope> m_transaction;
    PhaseResult m_result;
    std::optional<PhaseFailure> m_failure;
};

template<class R>
bool PhaseRun::resolve(int pass, const QList<FieldMap<R>> &map)
{
    const OdbcRows &rows = *m_queries.at(size_t(pass));
    QList<int> columns;
    for (const FieldMap<R> &f : map) {
        int index = -1;
        if (ReadingRules::readsColumn(f.rule)) {
            index = f.position >= 0 ? (f.position < rows.fieldNames().size() ? f.position : -1) : rows.indexOf(f.oldColumn);
            if (index < 0)
                return fail(pass, 0, QString(),
                            f.position >= 0 ? QStringLiteral("The old table has fewer than %1 columns.").arg(f.position + 1)
                                            : QStringLiteral("The old table has no column %1.").arg(f.oldColumn));
        }
        columns << index;
    }
    if (m_columns.size() <= size_t(pass))
        m_columns.resize(size_t(pass) + 1);
    m_columns[size_t(pass)] = columns;
    return true;
}

template<class R>
bool PhaseRun::copy(int pass, R &record, const QList<FieldMap<R>> &map, const Apply<R> &apply)
{
    OdbcRows &old = *m_queries.at(size_t(pass));
    const QList<int> &columns = m_columns.at(size_t(pass));
    const QStringList &fields = old.fieldNames();
    QList<QVariant> values(map.size());
    qint64 n = 0;
    // A value as a message shows it: quoted when blanks would hide it.
    auto shown = [&](int i) {
        const QString text = ReadingRules::shown(old.value(columns.at(i)));
        return text.isEmpty() || text.trimmed() != text ? ReadingRules::quoted(text) : text;
    };
    auto keyOf = [&] {
        QStringList parts;
        for (int i = 0; i < map.size(); ++i)
            if (map.at(i).key)
                parts << fields.at(columns.at(i)) + QLatin1Char(' ') + shown(i);
        return parts.join(QStringLiteral(", "));
    };
    while (old.next()) {
        ++n;
        ++m_result.read;
        m_pacer.step(m_progress, n);
        QString written; // the key the row writes, when repeats are refused
        for (int i = 0; i < map.size(); ++i) {
            const FieldMap<R> &f = map.at(i);
            const QVariant &raw = columns.at(i) >= 0 ? old.value(columns.at(i)) : QVariant();
            QString reason;
            const std::optional<QVariant> v =
                ReadingRules::readColumn(f.rule, columns.at(i) >= 0 ? fields.at(columns.at(i)) : f.oldColumn, raw,
                                         &reason, f.literal);
            if (!v)
                return fail(pass, n, keyOf(), reason + QLatin1Char('.'));
            if (f.width > 0 && v->typeId() == QMetaType::QString) {
                const QString text = v->toString();
                if (text.size() > f.width)
                    return fail(pass, n, keyOf(),
                                QStringLiteral("%1 is %2 characters long; the column it goes into holds %3: %4.")
                                    .arg(fields.at(columns.at(i)))
                                    .arg(text.size())
                                    .arg(f.width)
                                    .arg(ReadingRules::quoted(text)));
            }
            // A row without its key would be written as no row can be found.
            if (f.key && v->typeId() == QMetaType::QString && v->toString().trimmed().isEmpty())
                return fail(pass, n, keyOf(),
                            QStringLiteral("%1 is empty, and a row is copied by its key.").arg(fields.at(columns.at(i))));
            if (m_keysOnce && f.key)
                written += v->toString() + QChar(0x1F);
            values[i] = *v;
        }
        // The old row that wrote this key before, when repeats are refused.
        std::optional<std::pair<int, qint64>> earlier;
        if (m_keysOnce) {
            const auto found = m_written.constFind(written);
            if (found != m_written.cend())
                earlier = *found;
        }
        // The first assignment that changes what the earlier row wrote.
        int difference = -1;
        if (apply) {
            apply(record, values, n);
        } else {
            for (int i = 0; i < map.size(); ++i) {
                map.at(i).assign(record, values.at(i));
                if (earlier && difference < 0 && record.IsDirty())
                    difference = i;
            }
        }
        if (record.lastError().isError())
            return fail(pass, n, keyOf(), record.lastError().description);
        if (earlier && record.IsDirty()) {
            const QString where =
                difference < 0 || columns.at(difference) < 0
                    ? QString()
                    : QStringLiteral(" first in %1 (%2 here)")
                          .arg(fields.at(columns.at(difference)),
                               ReadingRules::quoted(ReadingRules::shown(old.value(columns.at(difference)))));
            return fail(pass, n, keyOf(),
                        QStringLiteral("Old row %1 of %2 has the same key and was copied already; this row "
                                       "differs from it%3 and would overwrite it.")
                            .arg(earlier->second)
                            .arg(m_passes.at(earlier->first).table, where));
        }
        if (m_keysOnce && !earlier)
            m_written.insert(written, {pass, n});
        if (!record.IsDirty())
            continue; // the row stands in the table as it is
        if (!record.SaveData()) {
            const DbError &e = record.lastError();
            return fail(pass, n, keyOf(),
                        e.isError() ? e.message() : QStringLiteral("The record was not written."));
        }
    }
    if (!old.error().isEmpty())
        return fail(pass, n + 1, QString(), old.error());
    m_pacer.flush();
    return true;
}
