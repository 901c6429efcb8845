/*
 * Converts date values between the database's text and the dateTime form of exchange files. toFile
 * turns a stored day, or a day with time, into "yyyy-MM-ddThh:mm:ss". toStored takes a file value,
 * a day alone or a day and time with a "T" or a blank, and accepts an all-zero fraction of a
 * second. A zone is shifted into this installation's local time, and the result is checked against
 * what the column form keeps. Parsing works on fixed positions through readMoment, and output is
 * built with put.
 */
#include "ExchangeDate.h"

#include <QDate>
#include <QDateTime>

namespace {

// The number of `count` ASCII digits at `at`; -1 when one of them is none.
int digits(QStringView text, qsizetype at, int count)
{
    // Callers check the length first; this only tests and sums the characters.
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

struct Moment
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads "yyyy-MM-dd" and, when `withTime`, the time "hh:mm:ss" after a
// separator at 10; the rest of the text is the caller's.
bool readMoment(QStringView text, bool withTime, Moment &m)
{
    // The length and separator checks come before any digit read, so fixed indices stay within the
    // text.
    if (text.size() < (withTime ? 19 : 10) || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    m.year = digits(text, 0, 4);
    m.month = digits(text, 5, 2);
    m.day = digits(text, 8, 2);
    // QDate::isValid also refuses days such as 2023-02-30.
    if (m.year < 0 || m.month < 0 || m.day < 0 || !QDate::isValid(m.year, m.month, m.day))
        return false;
    if (!withTime)
        return true;
    if (text.at(13) != u':' || text.at(16) != u':')
        return false;
    m.hour = digits(text, 11, 2);
    m.minute = digits(text, 14, 2);
    m.second = digits(text, 17, 2);
    // Second 60 is refused.
    return m.hour >= 0 && m.hour < 24 && m.minute >= 0 && m.minute < 60 && m.second >= 0 && m.second < 60;
}

// Writes count digits right to left, zero-padded: put(out, 7, 2) gives "07". Higher digits of a
// longer value are dropped.
void put(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// The seconds a zone ("Z", "+hh:mm", "-hh:mm") is ahead of UTC; nothing
// for a text that is no zone. Zones lie from -14:00 to +14:00.
std::optional<int> zoneOffset(QStringView zone)
{
    if (zone == u"Z")
        return 0;
    if (zone.size() != 6 || (zone.at(0) != u'+' && zone.at(0) != u'-') || zone.at(3) != u':')
        return std::nullopt;
    const int hours = digits(zone, 1, 2);
    const int minutes = digits(zone, 4, 2);
    // "+05:30" gives 19800 and "-14:00" gives -50400, while "+14:01" is refused.
    if (hours < 0 || minutes < 0 || minutes >= 60 || hours * 60 + minutes > 14 * 60)
        return std::nullopt;
    return (zone.at(0) == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
}

// The database's form of a day, with its time of day or without.
QString storedForm(QDate day, QTime time, bool withTime)
{
    // Nineteen characters with no terminator; fromLatin1 takes its length explicitly, and 10
    // characters give the day alone.
    char text[19];
    put(text, day.year(), 4);
    text[4] = '-';
    put(text + 5, day.month(), 2);
    text[7] = '-';
    put(text + 8, day.day(), 2);
    text[10] = ' ';
    put(text + 11, time.hour(), 2);
    text[13] = ':';
    put(text + 14, time.minute(), 2);
    text[16] = ':';
    put(text + 17, time.second(), 2);
    return QString::fromLatin1(text, withTime ? 19 : 10);
}

std::optional<QString> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

bool ExchangeDate::toFile(QStringView stored, char (&out)[kFileLength])
{
    Moment m;
    // A day alone keeps the zeroed time of Moment: "2024-03-05" becomes "2024-03-05T00:00:00".
    if (stored.size() == 10) {
        if (!readMoment(stored, false, m))
            return false;
    } else if (stored.size() != 19 || stored.at(10) != u' ' || !readMoment(stored, true, m)) {
        return false;
    }
    put(out, m.year, 4);
    out[4] = '-';
    put(out + 5, m.month, 2);
    out[7] = '-';
    put(out + 8, m.day, 2);
    out[10] = 'T';
    put(out + 11, m.hour, 2);
    out[13] = ':';
    put(out + 14, m.minute, 2);
    out[16] = ':';
    put(out + 17, m.second, 2);
    return true;
}

std::optional<QString> ExchangeDate::toStored(QStringView value, Form form, QString *why)
{
    const QString notADate = QStringLiteral("is not a date");
    Moment m;
    if (value.size() == 10) {
        if (!readMoment(value, false, m))
            return refuse(why, notADate);
        // A valid day is returned exactly as given, whatever the form.
        return value.toString();
    }
    if (value.size() < 19 || (value.at(10) != u'T' && value.at(10) != u' ') || !readMoment(value, true, m))
        return refuse(why, notADate);

    // What may follow: a fraction of a second, then a zone.
    qsizetype at = 19;
    // ".000" is accepted, ".5" is refused for its fraction, and a dot with no digits is not a
    // date.
    if (at < value.size() && value.at(at) == u'.') {
        const qsizetype first = ++at;
        bool whole = true;
        while (at < value.size() && digits(value, at, 1) >= 0)
            whole = whole && value.at(at++) == u'0';
        if (at == first)
            return refuse(why, notADate);
        if (!whole)
            return refuse(why, QStringLiteral("has a fraction of a second, which the column does not keep"));
    }
    QDate day(m.year, m.month, m.day);
    QTime time(m.hour, m.minute, m.second);
    // Anything left after the seconds and the fraction must be a zone.
    const bool zoned = at < value.size();
    if (zoned) {
        const QStringView zone = value.mid(at);
        const std::optional<int> offset = zoneOffset(zone);
        if (!offset)
            return refuse(why, zone.front() == u'+' || zone.front() == u'-' || zone.front() == u'Z'
                                   ? QStringLiteral("is not a date: %1 is no time zone").arg(zone.toString())
                                   : notADate);
        // The UTC moment is the value minus its offset: "2024-03-05T23:00:00-02:00" is 01:00 UTC
        // on the 6th, and is then shown in local time.
        const QDateTime here = QDateTime(day, time, Qt::UTC).addSecs(-*offset).toLocalTime();
        day = here.date();
        time = here.time();
        if (!here.isValid() || day.year() < 1 || day.year() > 9999)
            return refuse(why, QStringLiteral("lies beyond the years a date can hold in this installation's time"));
    }
    // A time other than midnight is always kept; midnight keeps its time only for Form::Moment.
    const bool midnight = time == QTime(0, 0);
    if (form == Form::Day && !midnight)
        return refuse(why, zoned ? QStringLiteral("is %1 in this installation's time; the column keeps the day alone")
                                       .arg(QDateTime(day, time).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                                 : QStringLiteral("has a time of day; the column keeps the day alone"));
    return storedForm(day, time, !midnight || form == Form::Moment);
}
