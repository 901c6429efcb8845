#include "ExchangeDate.h"

#include <QDate>

namespace {

// The number of `count` digits at `at`; -1 when one of them is no digit.
int digits(QStringView text, int at, int count)
{
    int n = 0;
    for (int i = at; i < at + count; ++i) {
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
    if (text.size() < (withTime ? 19 : 10) || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    m.year = digits(text, 0, 4);
    m.month = digits(text, 5, 2);
    m.day = digits(text, 8, 2);
    if (m.year < 0 || m.month < 0 || m.day < 0 || !QDate::isValid(m.year, m.month, m.day))
        return false;
    if (!withTime)
        return true;
    if (text.at(13) != u':' || text.at(16) != u':')
        return false;
    m.hour = digits(text, 11, 2);
    m.minute = digits(text, 14, 2);
    m.second = digits(text, 17, 2);
    return m.hour >= 0 && m.hour < 24 && m.minute >= 0 && m.minute < 60 && m.second >= 0 && m.second < 60;
}

void put(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool ExchangeDate::toFile(QStringView stored, char (&out)[kFileLength])
{
    Moment m;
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

std::optional<QString> ExchangeDate::toStored(QStringView value, Form form)
{
    Moment m;
    if (value.size() == 10) {
        if (!readMoment(value, false, m))
            return std::nullopt;
        return value.toString();
    }
    if (value.size() < 19 || (value.at(10) != u'T' && value.at(10) != u' ') || !readMoment(value, true, m))
        return std::nullopt;
    // What may follow: a fraction of a second, then a zone (Z or +hh:mm).
    qsizetype at = 19;
    if (at < value.size() && value.at(at) == u'.') {
        ++at;
        const qsizetype first = at;
        while (at < value.size() && value.at(at).isDigit())
            ++at;
        if (at == first)
            return std::nullopt;
    }
    if (at < value.size()) {
        const QStringView zone = value.mid(at);
        const bool utc = zone == u"Z";
        const bool offset = zone.size() == 6 && (zone.at(0) == u'+' || zone.at(0) == u'-') && zone.at(3) == u':'
                            && digits(zone, 1, 2) >= 0 && digits(zone, 4, 2) >= 0;
        if (!utc && !offset)
            return std::nullopt;
    }
    const bool midnight = m.hour == 0 && m.minute == 0 && m.second == 0;
    if (form == Form::Day && !midnight)
        return std::nullopt;
    QString stored = value.left(19).toString();
    stored[10] = u' ';
    if (midnight && form != Form::Moment)
        stored.truncate(10);
    return stored;
}
