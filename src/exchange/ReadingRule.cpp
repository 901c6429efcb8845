#include "ReadingRule.h"

#include "Global.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

using ReadingRules::isNumeric;

bool isFloating(const QVariant &v)
{
    const int type = v.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// A floating number as digits: a whole one without a point or an exponent
// (1.0 gives "1", 20050131.0 "20050131"), any other in its shortest exact
// decimal form.
QString digitsOf(double d)
{
    return d == std::trunc(d) ? QString::number(d, 'f', 0) : QString::number(d, 'f', QLocale::FloatingPointShortest);
}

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
        return digitsOf(v.toDouble());
    default:
        return v.toString();
    }
}

// Whether a number holds a fraction (a whole number never does).
bool isFraction(const QVariant &v)
{
    if (!isFloating(v))
        return false;
    const double d = v.toDouble();
    return d != std::trunc(d);
}

enum class DateRead { Read, NotADate, NoSuchDay };

// A date from a date value, or from a text as old data writes one: year,
// month and day ("1985-06-14"), or day first with one or two digits for day
// and month ("14/6/1985", "14/06/1985"), each perhaps followed by a time of
// day (after a blank or a "T"), which is dropped.
DateRead asDate(const QVariant &v, QDate *out)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        *out = v.toDate();
        return out->isValid() ? DateRead::Read : DateRead::NotADate;
    case QMetaType::QDateTime:
        *out = v.toDateTime().date();
        return out->isValid() ? DateRead::Read : DateRead::NotADate;
    default:
        break;
    }
    if (isNumeric(v))
        return DateRead::NotADate;
    static const QRegularExpression form(QStringLiteral(
        "^(?:([0-9]{4})-([0-9]{2})-([0-9]{2})|([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}))(?:[ T](.*))?$"));
    const QRegularExpressionMatch m = form.match(v.toString().trimmed());
    if (!m.hasMatch())
        return DateRead::NotADate;
    const QString time = m.captured(7).trimmed();
    if (m.hasCaptured(7) && !time.contains(QLatin1Char(':')))
        return DateRead::NotADate;
    const bool yearFirst = m.hasCaptured(1);
    const int year = m.captured(yearFirst ? 1 : 6).toInt();
    const int month = m.captured(yearFirst ? 2 : 5).toInt();
    const int day = m.captured(yearFirst ? 3 : 4).toInt();
    *out = QDate(year, month, day);
    return out->isValid() ? DateRead::Read : DateRead::NoSuchDay;
}

// A whole number as the old value gives it, in the range of a 32-bit number;
// nothing for a fraction, a text that is no number, or one out of range.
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
    if (!std::isfinite(d) || d != std::trunc(d))
        return std::nullopt;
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
    const auto refuseAs = [&](const char *as, const QString &after = QString()) {
        return refuse(why, QStringLiteral("as %1: %2%3")
                               .arg(QLatin1String(as),
                                    null ? QStringLiteral("it holds no value") : quoted(asText(old)), after));
    };
    // A code is a text without the blanks around it; a number gives its
    // digits, and a fraction is no code.
    const auto code = [&]() -> std::optional<QVariant> {
        if (isFraction(old))
            return refuseAs("a whole number");
        return asText(old).trimmed();
    };
    const auto date = [&]() -> std::optional<QVariant> {
        QDate d;
        switch (asDate(old, &d)) {
        case DateRead::Read:
            return d;
        case DateRead::NoSuchDay:
            return refuseAs("a date", QStringLiteral(", a day no calendar has"));
        case DateRead::NotADate:
            break;
        }
        return refuseAs("a date");
    };
    switch (rule) {
    case ReadingRule::Text:
        if (null)
            return refuseAs("a text");
        return asText(old);
    case ReadingRule::TextOrEmpty:
        return null ? QString(QLatin1String("")) : asText(old);
    case ReadingRule::Code:
        if (null)
            return refuseAs("a code");
        return code();
    case ReadingRule::CodeOrEmpty:
        return null ? QString(QLatin1String("")) : code();
    case ReadingRule::CodeOrZero:
        return null ? QStringLiteral("0") : code();
    case ReadingRule::Number: {
        const std::optional<int> n = null ? std::nullopt : asNumber(old);
        if (!n)
            return refuseAs("a whole number");
        return *n;
    }
    case ReadingRule::Date:
    case ReadingRule::DayOf:
        if (null)
            return refuseAs("a date");
        return date();
    case ReadingRule::DateOrNone:
        if (null)
            return QDate();
        return date();
    case ReadingRule::Jan1960:
        return migrationStart();
    case ReadingRule::Literal:
        return literal;
    case ReadingRule::TextOrAdmin:
        return null ? QStringLiteral("ADMIN") : asText(old);
    case ReadingRule::DayOfOr1960:
        return null ? read(ReadingRule::Jan1960, old, why) : read(ReadingRule::DayOf, old, why);
    case ReadingRule::FirstCharacter: {
        if (null)
            return refuseAs("a text");
        const std::optional<QVariant> c = code();
        if (!c)
            return c;
        return c->toString().left(1);
    }
    case ReadingRule::BankGroupType:
        return !null && asText(old).trimmed() == QLatin1String("N") ? QStringLiteral("A") : QStringLiteral("B");
    case ReadingRule::CodeType: {
        const std::optional<int> n = null ? std::nullopt : asNumber(old);
        if (!n)
            return refuseAs("a code type number");
        return QString::number(*n);
    }
    }
    return refuse(why, QStringLiteral("by no reading rule"));
}

std::optional<QVariant> ReadingRules::readColumn(ReadingRule rule, const QString &column, const QVariant &old,
                                                 QString *reason, const QVariant &literal)
{
    QString why;
    std::optional<QVariant> v = read(rule, old, &why, literal);
    if (!v && reason)
        *reason = QStringLiteral("%1 cannot be read %2").arg(column, why);
    return v;
}
