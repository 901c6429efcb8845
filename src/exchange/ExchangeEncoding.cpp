/*
 * Converts an exchange file's bytes to UTF-8 block by block. decode holds the first bytes in
 * m_start until they contain a '>' byte or reach 1024 bytes. startReading then has begin pick the
 * family from the byte-order mark or the declaration's label, converts the held bytes and rewrites
 * that label as "UTF-8". Later blocks go straight to convert. UTF-16 carries its odd byte, a
 * pending high surrogate and the mark still to drop from block to block, and finish checks them at
 * the end. The first refusal is kept in m_failure, and every later call returns false.
 */
#include "ExchangeEncoding.h"

#include <QRegularExpression>
#include <utility>

namespace {

// The first bytes show the encoding once they hold the end of the
// declaration, or this many of them.
constexpr qsizetype kEnough = 1024;

// Unknown stands both for a label missing from the table and for no label at all, since an empty
// name matches no entry; begin tells the two apart by whether m_label is empty.
enum class Label { Unknown, Utf8, Ascii, Latin1, Utf16, Utf16LE, Utf16BE };

// The labels read, as the registry of character sets gives them (the
// common ones among their aliases); compared without regard to case.
Label labelOf(const QString &name)
{
    static const struct {
        const char *name;
        Label label;
    } labels[] = {
        {"UTF-8", Label::Utf8},          {"UTF8", Label::Utf8},
        {"unicode-1-1-utf-8", Label::Utf8}, {"unicode11utf8", Label::Utf8},
        {"unicode20utf8", Label::Utf8},  {"x-unicode20utf8", Label::Utf8},
        {"cp65001", Label::Utf8},
        {"US-ASCII", Label::Ascii},      {"ASCII", Label::Ascii},
        {"ANSI_X3.4-1968", Label::Ascii}, {"ANSI_X3.4-1986", Label::Ascii},
        {"iso-ir-6", Label::Ascii},      {"ISO646-US", Label::Ascii},
        {"us", Label::Ascii},            {"IBM367", Label::Ascii},
        {"cp367", Label::Ascii},         {"csASCII", Label::Ascii},
        {"ISO-8859-1", Label::Latin1},   {"ISO_8859-1", Label::Latin1},
        {"ISO8859-1", Label::Latin1},    {"ISO8859_1", Label::Latin1},
        {"iso-ir-100", Label::Latin1},   {"latin1", Label::Latin1},
        {"l1", Label::Latin1},           {"IBM819", Label::Latin1},
        {"CP819", Label::Latin1},        {"csISOLatin1", Label::Latin1},
        {"UTF-16", Label::Utf16},        {"UTF16", Label::Utf16},
        {"UTF-16LE", Label::Utf16LE},    {"UTF-16BE", Label::Utf16BE},
    };
    // A linear scan in which the first entry equal to the name, ignoring case, decides, so "utf-8"
    // and "Latin1" are found too.
    for (const auto &l : labels)
        if (name.compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0)
            return l.label;
    return Label::Unknown;
}

// Whether `bytes` begin with the `size` bytes of `mark`, NULs included.
template<qsizetype size>
bool startsWith(QByteArrayView bytes, const char (&mark)[size])
{
    // size counts the literal's closing NUL, so size - 1 bytes are compared: for
    // "\x00\x00\xFE\xFF" size is 5, and all four bytes, the NULs among them, must match.
    return bytes.startsWith(QByteArrayView(mark, size - 1));
}

// The label of the XML declaration at the start of `text` (bytes in which
// the declaration stands as ASCII), its place and length; an empty label
// when there is no declaration or it names no encoding.
struct Declared
{
    QString label;
    qsizetype at = -1;
    qsizetype size = 0;
};

// The encoding is sought only up to "?>", or to the end of the text when that is missing, and its
// value must close with the quote it opened with. Read as Latin-1, each byte is one character, so
// at is a byte offset: for <?xml version="1.0" encoding="latin1"?> the label is "latin1", at is 30
// and size is 6.
Declared declaredIn(QByteArrayView text)
{
    Declared d;
    // The sixth byte must be a blank, so a name such as "<?xml-stylesheet" is no declaration;
    // after startsWith the size is at least 5, and the size test guards the read at index 5.
    if (!text.startsWith("<?xml") || text.size() < 6 || !QChar::isSpace(uchar(text.at(5))))
        return d;
    qsizetype end = text.indexOf("?>");
    if (end < 0)
        end = text.size();
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])(.*?)\\1"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString declaration = QString::fromLatin1(text.first(end));
    const QRegularExpressionMatch m = encoding.match(declaration);
    if (m.hasMatch()) {
        d.label = m.captured(2);
        d.at = m.capturedStart(2);
        d.size = m.capturedLength(2);
    }
    return d;
}

// Puts the label in quotes for a message, cutting one longer than 40 characters to its first 40
// followed by "...".
QString named(const QString &label)
{
    constexpr qsizetype kShown = 40;
    return QLatin1Char('"') + (label.size() <= kShown ? label : label.left(kShown) + QStringLiteral("...")) +
           QLatin1Char('"');
}

// Ends the messages that refuse an encoding by naming the ones that are read.
const QString kRead = QStringLiteral("an exchange file is read in UTF-8, US-ASCII, ISO-8859-1 or UTF-16");

// Writes one code point as one to four UTF-8 bytes, chosen by its range; U+00E9 becomes 0xC3 0xA9.
// Callers pass Latin-1 bytes, UTF-16 units outside the surrogate range, or code points joined from
// a surrogate pair.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3F))).append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)))
            .append(char(0x80 | ((c >> 12) & 0x3F)))
            .append(char(0x80 | ((c >> 6) & 0x3F)))
            .append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

// Keeps only the first reason, so a later failure caused by the first does not hide it; returning
// false lets a caller write return fail(...).
bool ExchangeEncoding::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    return false;
}

// After a failure every block is refused. Until the family is known, blocks are only appended to
// m_start: a first block of 10 bytes with no '>' returns true and leaves out unchanged.
bool ExchangeEncoding::decode(QByteArrayView block, QByteArray &out)
{
    if (!m_failure.isEmpty())
        return false;
    if (m_family != Family::Unknown)
        return convert(block, out);
    m_start.append(block);
    // In every form that is read, the declaration's closing '>' shows as a byte 0x3E, so once it
    // arrives the label, if there is one, is held.
    if (m_start.size() < kEnough && !m_start.contains('>'))
        return true;
    return startReading(out);
}

// A file too short to reach either threshold, an empty one included, has its encoding found here;
// an empty file counts as UTF-8 and appends nothing. UTF-16 must then not stop halfway through a
// code unit or after a high surrogate.
bool ExchangeEncoding::finish(QByteArray &out)
{
    if (!m_failure.isEmpty())
        return false;
    if (m_family == Family::Unknown && !startReading(out))
        return false;
    if ((m_family == Family::Utf16LE || m_family == Family::Utf16BE) && (m_oddByte >= 0 || m_high != 0))
        return fail(QStringLiteral("The file ends inside a character of UTF-16."));
    return true;
}

// The held bytes are taken out so they are converted only once; at marks where their conversion
// begins in out, so relabel looks only at this text.
bool ExchangeEncoding::startReading(QByteArray &out)
{
    const QByteArray start = std::exchange(m_start, {});
    if (!begin(start))
        return false;
    const qsizetype at = out.size();
    if (!convert(start, out))
        return false;
    relabel(out, at);
    return true;
}

// UTF-32 is tested first because its little-endian mark FF FE 00 00 begins with the UTF-16
// little-endian mark FF FE and would otherwise be read as UTF-16.
bool ExchangeEncoding::begin(QByteArrayView start)
{
    if (startsWith(start, "\x00\x00\xFE\xFF") || startsWith(start, "\xFF\xFE\x00\x00")
        || startsWith(start, "\x00\x00\x00\x3C") || startsWith(start, "\x3C\x00\x00\x00"))
        return fail(QStringLiteral("The file is written in UTF-32, which is not read: ") + kRead + QLatin1Char('.'));

    // UTF-16 shows itself by its mark, or by the start of its declaration.
    Family order = Family::Unknown;
    // Without a mark, UTF-16 is recognised by "<?" written as two code units in either byte order.
    if (startsWith(start, "\xFF\xFE") || startsWith(start, "\x3C\x00\x3F\x00"))
        order = Family::Utf16LE;
    else if (startsWith(start, "\xFE\xFF") || startsWith(start, "\x00\x3C\x00\x3F"))
        order = Family::Utf16BE;

    if (order != Family::Unknown) {
        // The declaration, read as ASCII from the code units.
        const bool le = order == Family::Utf16LE;
        // from skips a two-byte mark here; m_dropMark then drops the same mark from the converted
        // text.
        const qsizetype from = startsWith(start, "\xFF\xFE") || startsWith(start, "\xFE\xFF") ? 2 : 0;
        QByteArray ascii;
        // Each code unit becomes one byte, '?' for anything beyond ASCII, up to 1024 of them; a
        // last odd byte is left out.
        for (qsizetype i = from; i + 1 < start.size() && ascii.size() < kEnough; i += 2) {
            const char16_t unit = le ? char16_t(uchar(start.at(i)) | uchar(start.at(i + 1)) << 8)
                                     : char16_t(uchar(start.at(i)) << 8 | uchar(start.at(i + 1)));
            ascii.append(unit < 0x80 ? char(unit) : '?');
        }
        m_label = declaredIn(ascii).label;
        const Label label = labelOf(m_label);
        // A UTF-16 file may carry no label, and then the bytes decide. Any label other than the
        // three UTF-16 ones is refused, and the message depends on whether the label is known.
        if (!m_label.isEmpty() && label != Label::Utf16 && label != Label::Utf16LE && label != Label::Utf16BE)
            return fail(label == Label::Unknown
                            ? QStringLiteral("The file is written in the encoding %1, which is not read: %2.")
                                  .arg(named(m_label), kRead)
                            : QStringLiteral("The file is written in UTF-16, but its declaration names the encoding %1.")
                                  .arg(named(m_label)));
        // "UTF-16" fits either order, but UTF-16LE and UTF-16BE must agree with the order the
        // bytes show.
        if ((label == Label::Utf16LE && !le) || (label == Label::Utf16BE && le))
            return fail(QStringLiteral("The file's declaration names the encoding %1, but the file is written in "
                                       "UTF-16 of the other byte order.")
                            .arg(named(m_label)));
        m_family = order;
        m_dropMark = from == 2;
        return true;
    }

    // The UTF-8 mark is skipped only to find the declaration; convert passes it on into out, and
    // relabel skips it there.
    const bool utf8Mark = startsWith(start, "\xEF\xBB\xBF");
    m_label = declaredIn(utf8Mark ? start.sliced(3) : start).label;
    // With no label the file is UTF-8 and an unknown label is refused by name. A UTF-16 label
    // falls through to the refusal below, since a file without the signs of UTF-16 is written in
    // single bytes.
    switch (labelOf(m_label)) {
    case Label::Unknown:
        if (!m_label.isEmpty())
            return fail(QStringLiteral("The file is written in the encoding %1, which is not read: %2.")
                            .arg(named(m_label), kRead));
        m_family = Family::Utf8;
        return true;
    case Label::Utf8:
        m_family = Family::Utf8;
        return true;
    case Label::Ascii:
    case Label::Latin1:
        if (utf8Mark)
            return fail(QStringLiteral("The file begins with the mark of UTF-8, but its declaration names the "
                                       "encoding %1.")
                            .arg(named(m_label)));
        m_family = labelOf(m_label) == Label::Ascii ? Family::Ascii : Family::Latin1;
        return true;
    case Label::Utf16:
    case Label::Utf16LE:
    case Label::Utf16BE:
        break;
    }
    return fail(QStringLiteral("The file's declaration names the encoding %1, but the file is not written in it.")
                    .arg(named(m_label)));
}

// UTF-8 bytes are appended as they stand, US-ASCII only after every byte is checked, and Latin-1
// turns each byte into the code point of its value.
bool ExchangeEncoding::convert(QByteArrayView block, QByteArray &out)
{
    switch (m_family) {
    case Family::Utf8:
        out.append(block);
        break;
    case Family::Ascii:
        // The first byte of 0x80 or above refuses the whole block, so none of it is appended; a
        // byte 0xE9 is named as "0xE9".
        for (qsizetype i = 0; i < block.size(); ++i)
            if (uchar(block.at(i)) >= 0x80)
                return fail(QStringLiteral("The file's declaration names the encoding %1, but the file holds the "
                                           "byte 0x%2, which is not US-ASCII.")
                                .arg(named(m_label),
                                     QString::number(uchar(block.at(i)), 16).toUpper().rightJustified(2, u'0')));
        out.append(block);
        break;
    case Family::Latin1:
        // Each Latin-1 byte becomes at most two UTF-8 bytes, hence room for twice the block.
        out.reserve(out.size() + block.size() * 2);
        for (const char c : block)
            appendUtf8(out, uchar(c));
        break;
    case Family::Utf16LE:
    case Family::Utf16BE:
        if (!convertUtf16(block, out))
            return false;
        break;
    case Family::Unknown:
        return false;
    }
    return true;
}

// Bytes pair into code units across blocks: a byte left at a block's end waits in m_oddByte. In
// little-endian order the waiting byte is the low one.
bool ExchangeEncoding::convertUtf16(QByteArrayView block, QByteArray &out)
{
    const bool le = m_family == Family::Utf16LE;
    // Two bytes yield at most three UTF-8 bytes, and a surrogate pair's four bytes yield four.
    out.reserve(out.size() + block.size() * 3 / 2);
    for (qsizetype i = 0; i < block.size(); ++i) {
        const uchar b = uchar(block.at(i));
        if (m_oddByte < 0) {
            m_oddByte = b;
            continue;
        }
        const char16_t unit = le ? char16_t(b << 8 | m_oddByte) : char16_t(m_oddByte << 8 | b);
        m_oddByte = -1;
        // The flag is cleared at the first unit whether or not it was the mark, so only the file's
        // first unit can be dropped.
        if (std::exchange(m_dropMark, false) && unit == 0xFEFF)
            continue;
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A low surrogate must follow a waiting high one and may stand nowhere else; a high one
        // after a high one is refused as well.
        if (m_high != 0 ? !low : low)
            return fail(QStringLiteral("The file is not UTF-16 throughout: it holds half of a pair of code units "
                                       "alone."));
        if (m_high != 0) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((char32_t(m_high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
            m_high = 0;
        } else if (high) {
            m_high = unit;
        } else {
            appendUtf8(out, unit);
        }
    }
    return true;
}

// Nothing changes without a label or with exactly "UTF-8". The declaration is sought after any
// UTF-8 mark, in at most 4096 bytes. The label is made of ASCII characters, so its place is the
// same counted in converted bytes; replacing "latin1" with "UTF-8" makes out one byte shorter.
void ExchangeEncoding::relabel(QByteArray &out, qsizetype at) const
{
    if (m_label.isEmpty() || m_label == QLatin1String("UTF-8"))
        return;
    if (QByteArrayView(out).sliced(at).startsWith("\xEF\xBB\xBF"))
        at += 3;
    const Declared d = declaredIn(QByteArrayView(out).sliced(at, std::min(out.size() - at, kEnough * 4)));
    if (d.at >= 0)
        out.replace(at + d.at, d.size, "UTF-8");
}
