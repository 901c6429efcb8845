#include "ReadingRule.h"

#include "Global.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

using ReadingRules::isNumeric;

QString asText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return Global::FormatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? Global::FormatDate(dt.date())
                                        : Global::FormatDate(dt.date()) + dt.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// A date from a date value or from its text (ISO, or day first).
std::optional<QDate> asDate(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? std::optional(v.toDateTime().date()) : std::nullopt;
    default:
        break;
    }
    const QString text = v.toString().trimmed();
    if (text.size() >= 10) {
        const QString day = text.left(10);
        QDate d = QDate::fromString(day, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(day, Global::kShortDateFormat);
        const QString rest = text.mid(10).trimmed();
        const bool timeOnly = rest.isEmpty() || (rest.startsWith(QLatin1Char('T')) ? rest.mid(1) : rest)
                                                    .contains(QLatin1Char(':'));
        if (d.isValid() && timeOnly)
            return d;
    }
    return std::nullopt;
}

// A whole number as the old value gives it; halves go to the even neighbour.
std::optional<int> asNumber(const QVariant &v)
{
    double d = 0;
    if (isNumeric(v)) {
        d = v.toDouble();
    } else {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(d))
        return std::nullopt;
    d = std::nearbyint(d);
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(d);
}

std::optional<QVariant> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

bool ReadingRules::isNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QDate ReadingRules::migrationStart() { return QDate(1960, 1, 1); }

bool ReadingRules::readsColumn(ReadingRule rule) { return rule != ReadingRule::Jan1960 && rule != ReadingRule::Literal; }

QString ReadingRules::shown(const QVariant &old) { return isNull(old) ? QStringLiteral("NULL") : asText(old); }

QString ReadingRules::quoted(const QString &text)
{
    constexpr qsizetype kShown = 60;
    return QLatin1Char('\'') + (text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...")) + QLatin1Char('\'');
}

std::optional<QVariant> ReadingRules::read(ReadingRule rule, const QVariant &old, QString *why, const QVariant &literal)
{
    const bool null = isNull(old);
    // The reason names the rule and the value as the old row holds it.
    const auto refuseAs = [&](const char *as) {
        return refuse(why, QStringLiteral("as %1: %2")
                               .arg(QLatin1String(as),
                                    null ? QStringLiteral("it holds no value") : quoted(asText(old))));
    };
    switch (rule) {
    case ReadingRule::Text:
        if (null)
            return refuseAs("a text");
        return asText(old);
    case ReadingRule::TextOrEmpty:
        return null ? QString(QLatin1String("")) : asText(old);
    case ReadingRule::Number: {
        const std::optional<int> n = null ? std::nullopt : asNumber(old);
        if (!n)
            return refuseAs("a whole number");
        return *n;
    }
    case ReadingRule::Date:
    case ReadingRule::DayOf: {
        const std::optional<QDate> d = null ? std::nullopt : asDate(old);
        if (!d)
            return refuseAs("a date");
        return *d;
    }
    case ReadingRule::DateOrNone: {
        if (null)
            return QDate();
        const std::optional<QDate> d = asDate(old);
        if (!d)
            return refuseAs("a date");
        return *d;
    }
    case ReadingRule::Jan1960:
        return migrationStart();
    case ReadingRule::Literal:
        return literal;
    case ReadingRule::TextOrAdmin:
        return null ? QStringLiteral("ADMIN") : asText(old);
    case ReadingRule::DayOfOr1960:
        return null ? read(ReadingRule::Jan1960, old, why) : read(ReadingRule::DayOf, old, why);
    case ReadingRule::TextOrZero:
        return null ? QStringLiteral("0") : asText(old);
    case ReadingRule::FirstCharacter:
        if (null)
            return refuseAs("a text");
        return asText(old).trimmed().left(1);
    case ReadingRule::BankGroupType:
        return !null && asText(old) == QLatin1String("N") ? QStringLiteral("A") : QStringLiteral("B");
    case ReadingRule::CodeType: {
        const std::optional<int> n = null ? std::nullopt : asNumber(old);
        if (!n)
            return refuseAs("a code type number");
        return QString::number(*n);
    }
    }
    return refuse(why, QStringLiteral("by no reading rule"));
}
