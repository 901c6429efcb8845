#include "ExchangeWriter.h"

#include "ExchangeDate.h"

#include <QIODevice>
#include <charconv>
#include <cmath>

namespace {

constexpr qsizetype kFlushAt = 1 << 20;

const char *const kRoot = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
                          "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
                          "\txmlns:rs='urn:schemas-microsoft-com:rowset'\r\n"
                          "\txmlns:z='#RowsetSchema'>\r\n"
                          "<s:Schema id='RowsetSchema'>\r\n"
                          "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n";
const char *const kSchemaEnd = "\t\t<s:extends type='rs:rowbase'/>\r\n"
                               "\t</s:ElementType>\r\n"
                               "</s:Schema>\r\n"
                               "<rs:data>\r\n";
const char *const kEnd = "</rs:data>\r\n</xml>";

// The datatype element's attributes of each kind of column.
const char *datatypeOf(ExchangeColumn::Kind kind)
{
    switch (kind) {
    case ExchangeColumn::Kind::Integer:
        return "dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'";
    case ExchangeColumn::Kind::Float:
        return "dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'";
    case ExchangeColumn::Kind::Boolean:
        return "dt:type='boolean' dt:maxLength='2' rs:fixedlength='true'";
    case ExchangeColumn::Kind::Date:
    case ExchangeColumn::Kind::DateTime:
        return "dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16' rs:fixedlength='true'";
    case ExchangeColumn::Kind::Text:
        break;
    }
    return "dt:type='string' dt:maxLength='536870910' rs:long='true'";
}

// Appends `text` as an attribute value between single quotes: the five
// reserved characters, tabs and line breaks as character references, the
// rest as UTF-8. False (and `out` as it was) for a character that XML
// cannot hold: a control character, a lone surrogate, U+FFFE or U+FFFF.
bool appendEscaped(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // No unit grows beyond six bytes ("&#x27;").
    out.resize(start + text.size() * 6);
    char *p = out.data() + start;
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    auto ref = [&p](const char *r) {
        while (*r)
            *p++ = *r++;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            switch (c) {
            case u'\'': ref("&#x27;"); continue;
            case u'"': ref("&#x22;"); continue;
            case u'<': ref("&#x3c;"); continue;
            case u'>': ref("&#x3e;"); continue;
            case u'&': ref("&#x26;"); continue;
            case u'\t': ref("&#x9;"); continue;
            case u'\r': ref("&#xD;"); continue;
            case u'\n': ref("&#xA;"); continue;
            default:
                if (c < 0x20) {
                    out.resize(start);
                    return false;
                }
                *p++ = char(c);
                continue;
            }
        }
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= n || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) {
                out.resize(start);
                return false;
            }
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[++i]) - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            out.resize(start);
            return false;
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(p - out.constData());
    return true;
}

// Names of columns and tables hold no character XML cannot carry; one that
// did would be left out.
void appendEscapedName(QByteArray &out, const QString &text)
{
    QString kept = text;
    kept.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.isSurrogate()
               || c.unicode() >= 0xFFFE;
    });
    appendEscaped(out, kept);
}

template<typename Number>
void appendNumber(QByteArray &out, Number n)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

} // namespace

ExchangeWriter::ExchangeWriter(QIODevice *out) : m_out(out) {}

bool ExchangeWriter::isXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!first.isLetter() && first != u'_')
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            return false;
    return true;
}

bool ExchangeWriter::begin(const QList<ExchangeColumn> &columns)
{
    m_columns = columns;
    m_rowNames.clear();
    m_buffer.clear();
    m_buffer.reserve(kFlushAt + (1 << 16));
    m_buffer += kRoot;
    for (int i = 0; i < columns.size(); ++i) {
        ExchangeColumn &c = m_columns[i];
        c.attributeName = isXmlName(c.name) ? c.name : QStringLiteral("c%1").arg(i);
        m_buffer += "\t\t<s:AttributeType name='";
        appendEscapedName(m_buffer, c.attributeName);
        m_buffer += '\'';
        if (c.attributeName != c.name) {
            m_buffer += " rs:name='";
            appendEscapedName(m_buffer, c.name);
            m_buffer += '\'';
        }
        m_buffer += " rs:number='";
        appendNumber(m_buffer, i + 1);
        m_buffer += '\'';
        if (c.nullable)
            m_buffer += " rs:nullable='true'";
        m_buffer += " rs:writeunknown='true'";
        if (!c.baseTable.isEmpty()) {
            m_buffer += " rs:basetable='";
            appendEscapedName(m_buffer, c.baseTable);
            m_buffer += "' rs:basecolumn='";
            appendEscapedName(m_buffer, c.name);
            m_buffer += '\'';
        }
        if (c.key)
            m_buffer += " rs:keycolumn='true'";
        m_buffer += ">\r\n\t\t\t<s:datatype ";
        m_buffer += datatypeOf(c.kind);
        if (!c.nullable)
            m_buffer += " rs:maybenull='false'";
        m_buffer += "/>\r\n\t\t</s:AttributeType>\r\n";

        QByteArray rowName = " ";
        appendEscapedName(rowName, c.attributeName);
        rowName += "='";
        m_rowNames.append(rowName);
    }
    m_buffer += kSchemaEnd;
    return flush();
}

bool ExchangeWriter::writeRow(const std::vector<QVariant> &values)
{
    m_buffer += "\t<z:row";
    const int n = int(std::min<size_t>(values.size(), size_t(m_columns.size())));
    for (int i = 0; i < n; ++i) {
        const QVariant &v = values[size_t(i)];
        if (v.isNull())
            continue;
        m_buffer += m_rowNames.at(i);
        if (!appendValue(m_columns.at(i), v))
            return false;
        m_buffer += '\'';
    }
    m_buffer += "/>\r\n";
    return m_buffer.size() < kFlushAt || flush();
}

bool ExchangeWriter::appendValue(const ExchangeColumn &column, const QVariant &value)
{
    const auto refuse = [&](const char *what) {
        return fail(QStringLiteral("The value \"%1\" of %2 is not %3.")
                        .arg(value.toString(), column.name, QLatin1String(what)));
    };
    switch (column.kind) {
    case ExchangeColumn::Kind::Integer:
    case ExchangeColumn::Kind::Boolean: {
        bool whole = false;
        const qlonglong n = value.toLongLong(&whole);
        // A text or a fraction that only begins like a number is not one.
        if (!whole || (value.typeId() == QMetaType::Double && double(n) != value.toDouble())
            || (value.typeId() == QMetaType::QString && QString::number(n) != value.toString()))
            return refuse("a whole number");
        appendNumber(m_buffer, n);
        return true;
    }
    case ExchangeColumn::Kind::Float: {
        bool number = false;
        const double d = value.toDouble(&number);
        if (!number || !std::isfinite(d))
            return refuse("a number");
        appendNumber(m_buffer, d);
        return true;
    }
    case ExchangeColumn::Kind::Date:
    case ExchangeColumn::Kind::DateTime: {
        char date[ExchangeDate::kFileLength];
        const QString text = value.toString();
        if (!ExchangeDate::toFile(text, date))
            return refuse("a date");
        m_buffer.append(date, ExchangeDate::kFileLength);
        return true;
    }
    case ExchangeColumn::Kind::Text:
        break;
    }
    const bool written = value.typeId() == QMetaType::QString
                             ? appendEscaped(m_buffer, *static_cast<const QString *>(value.constData()))
                             : appendEscaped(m_buffer, value.toString());
    if (!written)
        return fail(QStringLiteral("The text of %1 holds a character that an exchange file cannot carry.")
                        .arg(column.name));
    return true;
}

bool ExchangeWriter::finish()
{
    m_buffer += kEnd;
    return flush();
}

bool ExchangeWriter::fail(const QString &why)
{
    m_failure = why;
    return false;
}

bool ExchangeWriter::flush()
{
    // A file may take only part of a block: a disk that fills up takes what
    // still fits, and says nothing of it. The rest is offered again, and
    // that write fails with the system's reason (the disk is full).
    const char *data = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0) {
        const qint64 written = m_out->write(data, left);
        if (written <= 0) {
            m_deviceFailed = true;
            return fail(m_out->errorString());
        }
        data += written;
        left -= written;
    }
    // Keeps its capacity for the next rows.
    m_buffer.resize(0);
    return true;
}
