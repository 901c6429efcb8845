#include "ReadingRule.h"

#include "Global.h"
#include "OdbcRows.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>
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

bool isRounded(const QVariant &v) { return v.metaType() == QMetaType::fromType<OdbcRows::RoundedNumber>(); }

// A floating number as digits: a whole one without a point or an exponent
// (1.0 gives "1", 20050131.0 "20050131"), every digit of it, any other in
// the shortest decimal form that reads back as the same number of its own
// precision (a float's 0.1 is "0.1").
QString digitsOf(double d)
{
    return d == std::trunc(d) ? QString::number(d, 'f', 0) : QString::number(d, 'f', QLocale::FloatingPointShortest);
}
QString digitsOf(float f)
{
    if (f == std::trunc(f))
        return digitsOf(double(f));
    char text[64];
    const std::to_chars_result r = std::to_chars(std::begin(text), std::end(text), f, std::chars_format::fixed);
    return QString::fromLatin1(text, r.ptr - text);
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
        return digitsOf(v.toDouble());
    case QMetaType::Float:
        return digitsOf(v.toFloat());
    default:
        if (isRounded(v))
            return v.value<OdbcRows::RoundedNumber>().text;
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

enum class DateRead { Read, NotADate, NoSuchDay, NoSuchTime };

// A reader of a text from its start: ASCII digits and marks, as old data
// writes dates, times and decimal numbers. Read by hand, not by a pattern:
// nearly every old row carries dates.
class Scan
{
public:
    explicit Scan(QStringView text) : m_text(text) {}

    void restart() { m_at = 0; }
    bool atEnd() const { return m_at >= m_text.size(); }
    QStringView rest() const { return m_text.mid(m_at); }

    // The mark `c` next, passed over.
    bool skip(char c)
    {
        if (atEnd() || m_text[m_at] != QLatin1Char(c))
            return false;
        ++m_at;
        return true;
    }
    // The digits next, as many as there are, passed over.
    QStringView digits()
    {
        const qsizetype from = m_at;
        while (!atEnd() && isDigit(m_text[m_at]))
            ++m_at;
        return m_text.mid(from, m_at - from);
    }
    // A number of `least` to `most` digits next, passed over.
    bool number(int least, int most, int *value)
    {
        int digits = 0;
        *value = 0;
        while (digits < most && !atEnd() && isDigit(m_text[m_at])) {
            *value = *value * 10 + (m_text[m_at].unicode() - '0');
            ++m_at;
            ++digits;
        }
        return digits >= least;
    }

    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// Whether a text is a time of day as old data writes one: hours and minutes,
// perhaps seconds and their fraction, on a 24-hour clock or a 12-hour one
// with AM or PM ("10:20", "10:20:30", "10:20:30.000", "1:05:00 PM").
bool isTimeOfDay(QStringView text)
{
    Scan scan(text);
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    if (!scan.number(1, 2, &hour) || !scan.skip(':') || !scan.number(2, 2, &minute))
        return false;
    if (scan.skip(':')) {
        if (!scan.number(2, 2, &second))
            return false;
        if (scan.skip('.') && !scan.number(1, 9, &fraction))
            return false;
    }
    const QStringView rest = scan.rest().trimmed();
    const bool twelve = rest.compare(u"AM", Qt::CaseInsensitive) == 0 || rest.compare(u"PM", Qt::CaseInsensitive) == 0;
    if (!rest.isEmpty() && !twelve)
        return false;
    return (twelve ? hour >= 1 && hour <= 12 : hour <= 23) && minute <= 59 && second <= 59;
}

// Whether a text may follow a date as its time of day at all: one line of
// whole characters (a line break or a broken character ends the date's
// form, whatever follows).
bool isOneLine(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n'))
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// A date from a date value, or from a text as old data writes one (blanks
// around it aside): year, month and day ("1985-06-14"), or day first with
// one or two digits for day and month ("14/6/1985", "14/06/1985"), each
// perhaps followed by a time of day (after a blank or a "T"), which must be
// one and is then dropped.
DateRead asDate(const QVariant &v, QDate *out)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        *out = v.toDate();
        return out->isValid() ? DateRead::Read : DateRead::NotADate;
    case QMetaType::QDateTime:
        *out = v.toDateTime().date();
        return out->isValid() ? DateRead::Read : DateRead::NotADate;
    case QMetaType::QString:
        break;
    default:
        if (isNumeric(v))
            return DateRead::NotADate;
        break;
    }
    const QString held = v.toString();
    Scan scan(QStringView(held).trimmed());
    int year = 0;
    int month = 0;
    int day = 0;
    if (!(scan.number(4, 4, &year) && scan.skip('-') && scan.number(2, 2, &month) && scan.skip('-')
          && scan.number(2, 2, &day))) {
        scan.restart();
        if (!(scan.number(1, 2, &day) && scan.skip('/') && scan.number(1, 2, &month) && scan.skip('/')
              && scan.number(4, 4, &year)))
            return DateRead::NotADate;
    }
    const bool timed = !scan.atEnd();
    if (timed && !scan.skip(' ') && !scan.skip('T'))
        return DateRead::NotADate;
    const QStringView time = scan.rest();
    if (timed && !isOneLine(time))
        return DateRead::NotADate;
    *out = QDate(year, month, day);
    if (!out->isValid())
        return DateRead::NoSuchDay;
    if (timed && !isTimeOfDay(time.trimmed()))
        return DateRead::NoSuchTime;
    return DateRead::Read;
}

enum class NumberRead { Read, NotANumber, Fraction, OutOfRange };

// The nearest whole number to a number's decimal text (a sign, digits, and
// perhaps a point and more digits), a half to the even neighbour, read from
// its digits (a double would round a long fraction first); nothing when the
// text is no such number. `hasFraction` tells whether the text has one (a
// digit other than 0 after the point).
std::optional<double> roundedDecimal(QStringView text, bool *hasFraction = nullptr)
{
    Scan scan(text);
    const bool negative = scan.skip('-');
    if (!negative)
        scan.skip('+');
    QStringView whole = scan.digits();
    const QStringView fraction = scan.skip('.') ? scan.digits() : QStringView();
    if (!scan.atEnd() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // Beyond 17 digits the whole part is out of any 32-bit range anyway.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    double n = whole.size() > 17 ? 1e18 : whole.toDouble();
    const QChar first = fraction.isEmpty() ? QLatin1Char('0') : fraction.front();
    const auto isNonZero = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    const QStringView behindFirst = fraction.mid(1);
    const bool moreThanHalf = std::any_of(behindFirst.begin(), behindFirst.end(), isNonZero);
    if (hasFraction)
        *hasFraction = std::any_of(fraction.begin(), fraction.end(), isNonZero);
    if (first > QLatin1Char('5') || (first == QLatin1Char('5') && (moreThanHalf || std::fmod(n, 2.0) != 0)))
        n += 1;
    return negative ? -n : n;
}

// A 32-bit whole number as the old value gives it; a fraction goes to the
// nearest whole number (a half to the even one) when `round`, and is
// refused otherwise.
NumberRead asNumber(const QVariant &v, bool round, int *out)
{
    double d = 0;
    if (isNumeric(v)) {
        d = v.toDouble();
        if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::ULongLong) {
            const qlonglong whole = v.toLongLong();
            if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()
                || (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<int>::max())))
                return NumberRead::OutOfRange;
            *out = int(whole);
            return NumberRead::Read;
        }
    } else {
        const QString text = v.toString().trimmed();
        bool ok = false;
        d = text.toDouble(&ok);
        if (!ok)
            return NumberRead::NotANumber;
        // The digits after a point decide, not the double nearest to them.
        bool hasFraction = false;
        if (text.contains(QLatin1Char('.'))) {
            if (const std::optional<double> n = roundedDecimal(text, &hasFraction); n && hasFraction) {
                if (!round)
                    return NumberRead::Fraction;
                d = *n;
            }
        }
    }
    if (std::isnan(d))
        return NumberRead::NotANumber;
    if (d != std::trunc(d)) {
        if (!round)
            return NumberRead::Fraction;
        d = std::nearbyint(d); // the default rounding: to the nearest, a half to the even
    }
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return NumberRead::OutOfRange;
    *out = int(d);
    return NumberRead::Read;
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
        case DateRead::NoSuchTime:
            return refuseAs("a date", QStringLiteral(", whose time of day is no time"));
        case DateRead::NotADate:
            break;
        }
        return refuseAs("a date");
    };
    const auto number = [&](bool round, const char *as) -> std::optional<QVariant> {
        int n = 0;
        switch (null ? NumberRead::NotANumber : asNumber(old, round, &n)) {
        case NumberRead::Read:
            return n;
        case NumberRead::OutOfRange:
            return refuseAs(as, QStringLiteral(", beyond the range of a 32-bit number"));
        case NumberRead::NotANumber:
        case NumberRead::Fraction:
            break;
        }
        return refuseAs(as);
    };
    // A number whose last digits are not known is no value of any rule.
    if (isRounded(old) && readsColumn(rule))
        return refuse(why, QStringLiteral("to its last digit: %1, a number the old database gives only rounded")
                               .arg(quoted(asText(old))));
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
    case ReadingRule::Number:
        return number(true, "a whole number");
    case ReadingRule::CodeNumber:
        return number(false, "a whole number");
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
        const std::optional<QVariant> n = number(false, "a code type number");
        if (!n)
            return n;
        return QString::number(n->toInt());
    }
    }
    return refuse(why, QStringLiteral("by no reading rule"));
}

QString ReadingRules::codeKey(const QVariant &old)
{
    return read(ReadingRule::CodeOrEmpty, old, nullptr).value_or(QVariant()).toString();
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
