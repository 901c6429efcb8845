#include "CodeProposal.h"

#include "modStrings.h"

#include <QSqlRecord>

std::optional<qint64> CodeProposal::nextFree(const QSet<qint64> &used, qint64 start, qint64 first, qint64 last)
{
    for (qint64 n = qMax(start, first); n <= last; ++n)
        if (!used.contains(n))
            return n;
    for (qint64 n = first; n < start && n <= last; ++n)
        if (!used.contains(n))
            return n;
    return std::nullopt;
}

qint64 CodeProposal::widest(int width)
{
    qint64 n = 0;
    for (int i = 0; i < qMin(width, 18); ++i)
        n = n * 10 + 9;
    return n;
}

QString CodeProposal::padded(qint64 number, int width)
{
    const QString text = QString::number(number);
    if (number < 0 || width < 1 || text.size() > width)
        return {};
    return modStrings::PadString(text, width, modStrings::AlignRight, QStringLiteral("0"));
}

std::optional<qint64> CodeProposal::digits(const QString &text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toLongLong();
}

QString CodeProposal::afterLargest(QSqlQuery &query, qint64 first, int width)
{
    QSet<qint64> used;
    std::optional<qint64> largest;
    const bool flagged = query.record().count() > 1;
    while (query.next())
        if (const auto n = digits(query.value(0).toString())) {
            used.insert(*n);
            if (!flagged || query.value(1).toBool())
                largest = qMax(largest.value_or(*n), *n);
        }
    const auto next = nextFree(used, largest ? *largest + 1 : first, first, widest(width));
    return next ? padded(*next, width) : QString();
}
