/*
 * Reads an XML rowset file as rows of values, fed through a RawBreakDevice into a
 * QXmlStreamReader. readSchema must run first: it reads the schema's column declarations into
 * m_columns, m_byName and m_readAs, and stops at the start of the data section. Each readRow then
 * returns the next data row's values in column order, following the insert, update, delete and
 * original wrappers on the m_places stack. It returns false at the end and on failure, and
 * m_failure keeps the first reason. convertAs may change the columns that values are converted as,
 * and countRows counts rows in raw bytes without parsing.
 */
#include "ExchangeReader.h"

#include "ExchangeDate.h"
#include "RawBreakDevice.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// The namespaces of the schema, data-type, rowset and row names, each compared exactly with the
// namespace of an element or attribute.
const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

// An empty text that is not NULL: a null QString would be bound as NULL.
const QString kEmptyText = QStringLiteral("");

// Only "true" or "1" in exactly that case; the Boolean conversion below accepts more forms.
bool isTrue(QStringView value) { return value == u"true" || value == u"1"; }

QString attribute(const QXmlStreamAttributes &attributes, const QString &ns, const QString &name)
{
    return attributes.value(ns, name).toString();
}

// A whole number: a sign and ASCII digits, nothing else. `beyond` tells a
// number too large for 64 bits from a text that is no number.
std::optional<qlonglong> wholeNumber(QStringView text, bool &beyond)
{
    beyond = false;
    const qsizetype first = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? 1 : 0;
    if (first == text.size())
        return std::nullopt;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    beyond = !ok;
    return ok ? std::optional(n) : std::nullopt;
}

// The value of one attribute as `column` holds it; `moment` is how a
// dateTime is stored. Empty when it fits, else why it does not, as the end
// of a sentence that names the value.
QString convert(const ExchangeColumn &column, ExchangeDate::Form moment, QStringView text, QVariant &out)
{
    // An Integer outside the column's least..most range is refused, for example "300" for a range
    // of 0 to 255. A Float refuses infinities, NaN and blanks at either end. A Date column always
    // takes the date alone; a DateTime column takes the form the caller chose.
    switch (column.kind) {
    case ExchangeColumn::Kind::Integer: {
        bool beyond = false;
        const std::optional<qlonglong> n = wholeNumber(text, beyond);
        if (!n && !beyond)
            return QStringLiteral("is not a whole number");
        if (!n || *n < column.least || *n > column.most)
            return QStringLiteral("is beyond the whole numbers the column holds, %1 to %2")
                .arg(column.least)
                .arg(column.most);
        out = QVariant(*n);
        return {};
    }
    case ExchangeColumn::Kind::Float: {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d) || text.trimmed().size() != text.size())
            return QStringLiteral("is not a number");
        out = QVariant(d);
        return {};
    }
    case ExchangeColumn::Kind::Boolean:
        // "true", "1" and "-1" store 1, and "false" and "0" store 0; the words may be in any case.
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1" || text == u"-1")
            out = QVariant(qlonglong(1));
        else if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
            out = QVariant(qlonglong(0));
        else
            return QStringLiteral("is not true or false");
        return {};
    case ExchangeColumn::Kind::Date:
    case ExchangeColumn::Kind::DateTime: {
        QString why;
        const std::optional<QString> stored = ExchangeDate::toStored(
            text, column.kind == ExchangeColumn::Kind::Date ? ExchangeDate::Form::Day : moment, &why);
        if (!stored)
            return why;
        out = *stored;
        return {};
    }
    case ExchangeColumn::Kind::Text:
        break;
    }
    out = text.isEmpty() ? kEmptyText : text.toString();
    return {};
}

// A value as a failure shows it: a long one cut short.
QString shown(QStringView value)
{
    constexpr qsizetype kShown = 60;
    return value.size() <= kShown ? value.toString() : value.left(kShown).toString() + QStringLiteral("...");
}

} // namespace

// The XML reader reads through the wrapping device, not from source directly; failParse and
// readSchema consult that device's failure as well as the reader's own errors.
ExchangeReader::ExchangeReader(QIODevice *source)
    : m_device(std::make_unique<RawBreakDevice>(source)), m_xml(std::make_unique<QXmlStreamReader>(m_device.get()))
{
}

ExchangeReader::~ExchangeReader() = default;

// Keeps only the first reason, so a failure that follows from an earlier one does not replace it.
bool ExchangeReader::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    return false;
}

// The device's own failure explains a stop best, then the XML reader's error, then the caller's
// text, and last a general one.
bool ExchangeReader::failParse(const QString &otherwise)
{
    if (!m_device->failure().isEmpty())
        return fail(m_device->failure());
    if (m_xml->hasError())
        return fail(QStringLiteral("The file cannot be read as XML: %1").arg(m_xml->errorString()));
    return fail(otherwise.isEmpty() ? QStringLiteral("The file cannot be read.") : otherwise);
}

// Copies the target's descriptions over m_readAs position by position, up to the shorter of the
// two lists; columns beyond the target keep the file's own. readSchema reassigns m_readAs, so
// copies made before it are lost. m_converting makes dateTime values Moment instead of Natural.
void ExchangeReader::convertAs(const QList<ExchangeColumn> &target)
{
    for (size_t i = 0; i < m_readAs.size() && i < size_t(target.size()); ++i)
        m_readAs[i] = target.at(qsizetype(i));
    m_converting = true;
}

bool ExchangeReader::readSchema()
{
    QXmlStreamReader &xml = *m_xml;
    // The root element.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A DTD before the root is refused, so the file can declare no entities.
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("The file declares a document type."));
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    if (xml.hasError() || !m_device->failure().isEmpty())
        return failParse();
    // The root must be an element named "xml" that stands in no namespace.
    if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != u"xml" || !xml.namespaceUri().isEmpty())
        return fail(QStringLiteral("The file is not a persisted recordset."));

    // The schema section, then the data section.
    if (!xml.readNextStartElement() || xml.name() != u"Schema" || xml.namespaceUri() != kSchemaNs)
        return failParse(QStringLiteral("The file has no schema section."));
    std::vector<ExchangeColumn> columns;
    std::map<QString, ExchangeColumn> declared; // AttributeTypes declared outside the row's ElementType
    bool rowFound = false;
    // Standalone AttributeTypes are kept by name, and a later one of the same name replaces an
    // earlier one. Only the first ElementType named "row" gives columns: from its own
    // AttributeTypes, and from attribute elements that refer to a kept AttributeType through their
    // type. Everything else is skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == kSchemaNs && xml.name() == u"AttributeType") {
            std::vector<ExchangeColumn> one;
            if (!readColumn(one))
                return false;
            // readColumn pushes exactly one column when it succeeds, so front() is that column.
            declared[one.front().attributeName] = one.front();
            continue;
        }
        if (xml.namespaceUri() != kSchemaNs || xml.name() != u"ElementType"
            || xml.attributes().value(QString(), QStringLiteral("name")) != u"row" || rowFound) {
            xml.skipCurrentElement();
            continue;
        }
        rowFound = true;
        while (xml.readNextStartElement()) {
            if (xml.namespaceUri() == kSchemaNs && xml.name() == u"AttributeType") {
                if (!readColumn(columns))
                    return false;
            } else if (xml.namespaceUri() == kSchemaNs && xml.name() == u"attribute") {
                const QString type = xml.attributes().value(QString(), QStringLiteral("type")).toString();
                const auto it = declared.find(type);
                // Only AttributeTypes met earlier in the schema can be referred to.
                if (it == declared.end())
                    return fail(QStringLiteral("The schema names an undeclared column %1.").arg(type));
                columns.push_back(it->second);
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        return failParse();
    if (!rowFound || columns.empty())
        return fail(QStringLiteral("The schema describes no columns."));

    // Columns stand in the order of their numbers when every one has one.
    if (std::all_of(columns.begin(), columns.end(), [](const ExchangeColumn &c) { return c.number > 0; }))
        std::stable_sort(columns.begin(), columns.end(),
                         [](const ExchangeColumn &a, const ExchangeColumn &b) { return a.number < b.number; });
    // With numbers 2, 1, 3 the columns now stand as 1, 2, 3. When a column lacks a number, toInt
    // gives 0 and the file's order stays; the stable sort also keeps it among equal numbers.
    m_columns = QList<ExchangeColumn>(columns.begin(), columns.end());
    m_byName.clear();
    // Rows name their values by attribute name, so each name must be unique; m_byName maps it to
    // its position.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_byName.contains(m_columns.at(i).attributeName))
            return fail(QStringLiteral("The schema describes %1 twice.").arg(m_columns.at(i).attributeName));
        m_byName.insert(m_columns.at(i).attributeName, i);
    }
    // No position has a guessed column yet; columnOf fills the guesses in as rows are read.
    m_predicted.assign(size_t(m_columns.size()), -1);
    m_readAs.assign(m_columns.cbegin(), m_columns.cend());
    // A row may carry namespaced attributes such as rs:forcenull besides one attribute per column,
    // hence the margin above the column count.
    m_device->setAttributeLimit(int(m_columns.size()) + kAttributeMargin);

    // The data section must be the next element after the schema; readRow reads from inside it.
    if (!xml.readNextStartElement() || xml.name() != u"data" || xml.namespaceUri() != kRowsetNs)
        return failParse(QStringLiteral("The file has no data section."));
    return true;
}

// The column's name falls back to the attribute name, and a missing or non-numeric number is 0. A
// datatype child's type replaces the one on the AttributeType, and its maybenull="false" makes the
// column not nullable. Each child is skipped to its end, so the loop goes on at the next sibling.
bool ExchangeReader::readColumn(std::vector<ExchangeColumn> &into)
{
    QXmlStreamReader &xml = *m_xml;
    const QXmlStreamAttributes a = xml.attributes();
    ExchangeColumn c;
    c.attributeName = attribute(a, QString(), QStringLiteral("name"));
    if (c.attributeName.isEmpty())
        return fail(QStringLiteral("A column of the schema has no name."));
    c.name = a.hasAttribute(kRowsetNs, QStringLiteral("name")) ? attribute(a, kRowsetNs, QStringLiteral("name"))
                                                                 : c.attributeName;
    c.number = a.value(kRowsetNs, QStringLiteral("number")).toInt();
    c.nullable = isTrue(a.value(kRowsetNs, QStringLiteral("nullable")));
    c.key = isTrue(a.value(kRowsetNs, QStringLiteral("keycolumn")));
    c.baseTable = attribute(a, kRowsetNs, QStringLiteral("basetable"));
    QString type = attribute(a, kTypeNs, QStringLiteral("type"));
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == kSchemaNs && xml.name() == u"datatype") {
            const QXmlStreamAttributes d = xml.attributes();
            if (d.hasAttribute(kTypeNs, QStringLiteral("type")))
                type = attribute(d, kTypeNs, QStringLiteral("type"));
            if (d.value(kRowsetNs, QStringLiteral("maybenull")) == u"false")
                c.nullable = false;
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return failParse();
    c.kind = ExchangeColumn::kindOfType(type);
    into.push_back(c);
    return true;
}

// Wrappers are pushed on m_places as they open and popped as they close, and a row is handled by
// the wrapper it stands in. A row in delete is read and dropped; a row in original is kept for the
// changed row of the same update. Any other row is returned and counted in m_rows. False means
// either the data's end or a failure, and failed() tells them apart.
bool ExchangeReader::readRow(std::vector<QVariant> &values)
{
    if (m_dataDone || failed())
        return false;
    QXmlStreamReader &xml = *m_xml;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Place opened = Place::Data;
            if (!placeOf(opened))
                return false;
            if (opened != Place::Data) {
                // Opening an update forgets the previous update's original, so a changed row never
                // takes another update's values.
                if (opened == Place::Update)
                    m_original.clear();
                m_places.push_back(opened);
                break;
            }
            // The count includes namespaced attributes, so it may exceed the columns by at most
            // the margin.
            if (xml.attributes().size() > m_columns.size() + kAttributeMargin)
                return fail(QStringLiteral("Row %1 has %2 attributes; the schema has %3 columns.")
                                .arg(m_rows + 1)
                                .arg(xml.attributes().size())
                                .arg(m_columns.size()));
            const Place place = m_places.empty() ? Place::Data : m_places.back();
            if (place == Place::Delete) {
                if (!readRowEnd())
                    return false;
                break;
            }
            if (place == Place::Original) {
                m_original.assign(size_t(m_columns.size()), QVariant());
                if (!fillRow(m_original) || !readRowEnd())
                    return false;
                break;
            }
            // A changed row lists what changed; the rest stands in its original.
            if (place == Place::Update && m_original.size() == size_t(m_columns.size()))
                values = m_original;
            else
                values.assign(size_t(m_columns.size()), QVariant());
            if (!fillRow(values) || !readRowEnd())
                return false;
            ++m_rows;
            return true;
        }
        case QXmlStreamReader::EndElement:
            if (m_places.empty()) {
                // The end of the data section.
                m_dataDone = true;
                // Checks what follows the data section; a stray element there sets the failure
                // that failed() then reports.
                readToEnd();
                return false;
            }
            m_places.pop_back();
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("The file declares entities."));
        default:
            break;
        }
    }
    return failParse(QStringLiteral("The file ends inside its data section."));
}

// A row element counts as data wherever it stands. insert, update and delete may open only
// directly in the data section, and original only directly in an update. Any other element is
// refused with its name and namespace, for example an update inside an update.
bool ExchangeReader::placeOf(Place &opened)
{
    const QXmlStreamReader &xml = *m_xml;
    const QStringView ns = xml.namespaceUri();
    const QStringView name = xml.name();
    const Place in = m_places.empty() ? Place::Data : m_places.back();
    if (ns == kRowNs && name == u"row") {
        opened = Place::Data;
        return true;
    }
    if (ns == kRowsetNs && in == Place::Data) {
        if (name == u"insert")
            opened = Place::Insert;
        else if (name == u"update")
            opened = Place::Update;
        else if (name == u"delete")
            opened = Place::Delete;
        else
            opened = Place::Data;
        if (opened != Place::Data)
            return true;
    }
    if (ns == kRowsetNs && in == Place::Update && name == u"original") {
        opened = Place::Original;
        return true;
    }
    return fail(QStringLiteral("The element %1 (%2) stands in the data section where the format has none.")
                    .arg(xml.qualifiedName().toString(), ns.toString()));
}

// A row must be empty: text and comments are passed over, any child element is refused, and the
// first end element is the row's own. An invalid token or the document's end means the XML or the
// device failed, which failParse reports.
bool ExchangeReader::readRowEnd()
{
    QXmlStreamReader &xml = *m_xml;
    for (;;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartElement:
            return fail(QStringLiteral("Row %1 holds the element %2; a row holds none.")
                            .arg(m_rows + 1)
                            .arg(xml.qualifiedName().toString()));
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("The file declares entities."));
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            return failParse(QStringLiteral("The file ends inside a row."));
        default:
            break;
        }
    }
}

// After the data section, end tags, text and comments may follow but no element. The stream is
// read to its end, so a late XML or device error still shows.
bool ExchangeReader::readToEnd()
{
    QXmlStreamReader &xml = *m_xml;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return fail(QStringLiteral("The file goes on after its data section."));
    }
    if (xml.hasError() || !m_device->failure().isEmpty())
        return failParse();
    return true;
}

// Rows usually list their attributes in the same order, so the column found at this position in an
// earlier row is tried first and checked by name; a miss looks the name up and becomes the new
// guess. With rows a,b then b,a, the second row misses at both positions and both guesses change.
// -1 names no column.
int ExchangeReader::columnOf(int position, QStringView attributeName)
{
    if (size_t(position) < m_predicted.size()) {
        const int guess = m_predicted[size_t(position)];
        if (guess >= 0 && m_columns.at(guess).attributeName == attributeName)
            return guess;
    }
    const int found = m_byName.value(attributeName.toString(), -1);
    if (size_t(position) < m_predicted.size())
        m_predicted[size_t(position)] = found;
    return found;
}

// Namespaced attributes are passed over, except rs:forcenull, which is kept for later; position
// counts only the others, to match columnOf's guesses. Columns the row does not name keep what
// values held: NULL, or the original's value in an update.
bool ExchangeReader::fillRow(std::vector<QVariant> &values)
{
    const QXmlStreamAttributes attributes = m_xml->attributes();
    QStringView forceNull;
    int position = 0;
    const ExchangeDate::Form moment = m_converting ? ExchangeDate::Form::Moment : ExchangeDate::Form::Natural;
    for (const QXmlStreamAttribute &a : attributes) {
        if (!a.namespaceUri().isEmpty()) {
            if (a.namespaceUri() == kRowsetNs && a.name() == u"forcenull")
                forceNull = a.value();
            continue;
        }
        const int column = columnOf(position++, a.name());
        if (column < 0)
            return fail(QStringLiteral("Row %1 has the attribute %2, which names no column of the file.")
                            .arg(m_rows + 1)
                            .arg(a.qualifiedName().toString()));
        const ExchangeColumn &as = m_readAs[size_t(column)];
        if (const QString why = convert(as, moment, a.value(), values[size_t(column)]); !why.isEmpty())
            return fail(QStringLiteral("Row %1, column %2: \"%3\" %4.").arg(m_rows + 1).arg(as.name, shown(a.value()), why));
    }
    // NULLs are applied after every value, so forcenull wins over a value given in the same row;
    // forcenull="a  b" sets a and b to NULL, and the empty pieces are skipped.
    for (const QStringView name : forceNull.split(u' ', Qt::SkipEmptyParts)) {
        const int column = m_byName.value(name.toString(), -1);
        if (column < 0)
            return fail(QStringLiteral("Row %1 sets %2 to NULL, which names no column of the file.")
                            .arg(m_rows + 1)
                            .arg(name.toString()));
        values[size_t(column)] = QVariant();
    }
    return true;
}

// Reads source from its current place to its end in blocks of 1 MiB and looks at tag names only. A
// "delete" or "original" tag moves the depth up or down, and an opening "row" at depth 0 counts,
// so "<z:row" counts while rows inside "<rs:delete>" do not.
qint64 ExchangeReader::countRows(QIODevice *source)
{
    // Start tags named "row" in any prefix, outside rs:delete and
    // rs:original. A '<' never stands raw inside a value of a well-formed file.
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block;
    QByteArray carry;
    qint64 rows = 0;
    int skipped = 0; // depth inside delete and original sections
    for (;;) {
        block = carry;
        const qsizetype kept = block.size();
        block.resize(kept + kBlock);
        const qint64 n = source->read(block.data() + kept, kBlock);
        // A failed read gives a negative n, which counts as no bytes and ends the scan like the
        // end of the file.
        block.resize(kept + std::max<qint64>(n, 0));
        const bool last = n <= 0;
        carry.clear();
        const char *p = block.constData();
        const char *end = p + block.size();
        while (const char *lt = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)))) {
            const char *q = lt + 1;
            const bool closing = q < end && *q == '/';
            if (closing)
                ++q;
            const char *nameStart = q;
            while (q < end && *q != ' ' && *q != '\t' && *q != '\r' && *q != '\n' && *q != '/' && *q != '>')
                ++q;
            // A name that reaches the end of a block is carried, with its '<', to the front of the
            // next block and scanned there whole; in the last block it is judged as it stands.
            if (q == end && !last) {
                // The name goes on in the next block.
                carry = QByteArray(lt, end - lt);
                break;
            }
            const char *colon = static_cast<const char *>(std::memchr(nameStart, ':', size_t(q - nameStart)));
            // The local name is what follows the first colon of the tag's name, or the whole name
            // when it has no colon.
            const QByteArrayView local(colon ? colon + 1 : nameStart, q - (colon ? colon + 1 : nameStart));
            if (local == "delete" || local == "original")
                skipped += closing ? -1 : 1;
            else if (!closing && skipped == 0 && local == "row")
                ++rows;
            // Scanning resumes after the name; attribute values are passed over because a raw '<'
            // cannot stand in them.
            p = q;
        }
        if (last)
            break;
    }
    return rows;
}
