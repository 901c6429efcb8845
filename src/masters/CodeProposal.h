#pragma once

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

// Shared rules of the code proposals: a proposed code is never one in use,
// and a number that does not fit its code's width is refused, never cut.
namespace CodeProposal {

// The first number from `start` up to `last` that `used` does not hold; when
// there is none, the first such number from `first` up to `start - 1`.
std::optional<qint64> nextFree(const QSet<qint64> &used, qint64 start, qint64 first, qint64 last);

// The largest number that fits `width` decimal digits (0 for a width < 1).
qint64 widest(int width);

// `number` in decimal, padded on the left with zeros to `width`; the empty
// text when it needs more than `width` characters.
QString padded(qint64 number, int width);

// The value of a text made of decimal digits only; nothing otherwise.
std::optional<qint64> digits(const QString &text);

// The next code of `width` digits after the largest in use, from `first`
// when none is; once the width is full, the lowest free one; empty when all
// are taken. The codes in use are the rows of `query` (run, positioned before
// its first row): column 0 a code, where texts that are not all digits do not
// count; an optional column 1 tells whether the code counts for the largest
// (else every code does).
QString afterLargest(QSqlQuery &query, qint64 first, int width);

} // namespace CodeProposal
