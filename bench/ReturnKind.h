#pragma once

#include <QString>
#include <functional>

// One kind of return as bench_proforma measures it: every piece of work is
// given twice, once through the record classes (ours) and once as the bare
// statements it wraps, prepared once and run on the same connection (bare).
struct ReturnWork
{
    // Numbers and saves one new, fully filled return of branch type `type`
    // ("00" or "01"); `serial` varies the values. Its number, 0 on failure.
    std::function<int(const QString &type, int serial)> saveNew;
    // Loads return `id` of branch type `type` with all its columns; false
    // when no row was found or the read failed.
    std::function<bool(int id, const QString &type)> load;
    // The number the next new return would take; empty on failure.
    std::function<QString()> nextId;
    // Selects the returns whose name starts with `prefix`, in number order;
    // how many there are, -1 on failure.
    std::function<int(const QString &prefix)> selectByName;
    // Changes the office name of return `id` and saves it; false on failure.
    // Ours saves the return that `load` read last, which is return `id`.
    std::function<bool(int id, const QString &name)> rename;
};

struct ReturnKind
{
    // Prefix of the figure names ("proforma1").
    QString label;
    // The return table, its number, branch-type and name columns.
    QString table;
    QString idColumn;
    QString typeColumn;
    QString nameColumn;
    ReturnWork ours;
    ReturnWork bare;
};

// The end of the range of the texts that start with `prefix` without regard
// to case (the prefix in small letters, as NOCASE compares, with its last
// character raised by one).
inline QString prefixEnd(const QString &prefix)
{
    QString end = prefix.toLower();
    if (!end.isEmpty())
        end.back() = QChar(end.back().unicode() + 1);
    return end;
}

// The kinds of return measured, each built in a file of its own.
ReturnKind proforma1Kind();
ReturnKind proforma2Kind();
