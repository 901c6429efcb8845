#include "ReportFileName.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The words of a text, anything but letters, digits and dashes taken for a
// blank.
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression other(QStringLiteral("[^\\p{L}\\p{M}\\p{N}-]+"));
    QStringList words = QString(text).replace(other, QStringLiteral(" ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A dash alone joins nothing.
    words.removeIf([](const QString &w) { return w.count(QLatin1Char('-')) == w.size(); });
    return words;
}

struct Part {
    QStringList label;
    QStringList value;
};

QString joined(const QStringList &head, const QList<Part> &parts)
{
    QStringList all = head;
    for (const Part &part : parts)
        all << part.label << part.value;
    return all.join(QLatin1Char(' '));
}

} // namespace

QString ReportFileName::Make(const QString &head, const QList<Filter> &filters)
{
    const QStringList first = wordsOf(head);
    QList<Part> parts;
    QStringList values;
    for (const auto &[label, value] : filters) {
        Part part{wordsOf(label), wordsOf(value)};
        if (part.value.isEmpty())
            continue;
        values << value;
        parts << part;
    }
    QString name = joined(first, parts);
    if (name.size() > kLongest) {
        // The mark: four hexadecimal digits of a digest of the values.
        const QString mark = QString::fromLatin1(
            QCryptographicHash::hash(values.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(4)
                .toUpper());
        const qsizetype room = kLongest - mark.size() - 1;
        while (!parts.isEmpty() && joined(first, parts).size() > room) {
            Part &last = parts.last();
            const qsizetype over = joined(first, parts).size() - room;
            if (last.value.size() > 1)
                last.value.removeLast();
            else if (last.value.constFirst().size() - over >= 4)
                last.value.first().chop(over); // one long word: its beginning
            else
                parts.removeLast();
        }
        name = joined(first, parts).left(room).trimmed() + QLatin1Char(' ') + mark;
    }
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

QString ReportFileName::Period(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    return from.toString(format) + QStringLiteral(" to ") + to.toString(format);
}
