#include "Report.h"

#include "Global.h"
#include "ReportPages.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <kainjow/mustache.hpp>
#include <optional>
#include <vector>

namespace mustache = kainjow::mustache;

namespace {

const QString kPageMark = QStringLiteral("<!--page-->");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// A value for the template: an empty text is false, so that a section on
// it ({{#COLUMN}} ... {{/COLUMN}}) shows only for a value, and prints as
// nothing.
mustache::data textValue(const QString &text)
{
    if (text.isEmpty())
        return mustache::data(mustache::data::type::bool_false);
    return mustache::data(utf8(text));
}

// A value as the report prints it: dates day first, whole numbers without a
// decimal part, nothing for an empty value.
QString cellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Global::FormatDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// Values go into the HTML as text: markup characters escaped, a line break
// kept as a line break, a tab as a blank (tabs place the layout's columns).
std::string escapeHtml(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "<br/>"; break;
        case '\r': break;
        case '\t': out += ' '; break;
        default: out += c;
        }
    }
    return out;
}

// "{?bank}" -> "bank"; a name of another form stands as it is.
QString templateName(const QString &parameter)
{
    if (parameter.startsWith(QLatin1String("{?")) && parameter.endsWith(QLatin1Char('}')) && parameter.size() > 3)
        return parameter.mid(2, parameter.size() - 3);
    return parameter;
}

// Group keys in a natural order: numbers by value, other texts as text.
bool keyBefore(const QString &a, const QString &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber && x != y)
        return x < y;
    if (aNumber != bNumber)
        return aNumber;
    return a < b;
}

// Puts a value into a template object without copying it.
void put(mustache::data &object, const std::string &name, mustache::data &&value)
{
    object[name] = std::move(value);
}

// Appends an item to a template list without copying it. (The list holds
// its items in a vector the data object owns; only its accessor is const.)
void append(mustache::data &list, mustache::data &&item)
{
    const_cast<mustache::basic_list<std::string> &>(list.list_value()).push_back(std::move(item));
}

// A mustache tag that opens or closes a section, where it stands.
struct SectionTag {
    bool opens;
    QString name;
    qsizetype from; // the tag's first character
    qsizetype to;   // after its last
};

QList<SectionTag> sectionTags(const QString &templateText)
{
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([#^/])\\s*([^}]*?)\\s*\\}\\}"));
    QList<SectionTag> tags;
    for (auto it = tag.globalMatch(templateText); it.hasNext();) {
        const auto m = it.next();
        tags.append({m.captured(1) != QLatin1String("/"), m.captured(2), m.capturedStart(), m.capturedEnd()});
    }
    return tags;
}

// Which lists of the tables a template opens, and where: the filling builds
// only those.
struct Usage {
    bool rows = false;      // {{#rows}} of the report
    bool pages = false;     // {{#pages}}, each with its {{#rows}}
    bool groups = false;    // {{#groups}}
    bool groupRows = false; // {{#rows}} of a group
    bool codes = false;     // {{#codes}} of a row

    static Usage of(const QString &templateText)
    {
        Usage usage;
        QStringList open;
        for (const SectionTag &t : sectionTags(templateText)) {
            if (!t.opens) {
                if (const qsizetype at = open.lastIndexOf(t.name); at >= 0)
                    open.resize(at);
                continue;
            }
            if (t.name == QLatin1String("rows")) {
                if (open.contains(QLatin1String("groups")))
                    usage.groupRows = true;
                else if (!open.contains(QLatin1String("pages")))
                    usage.rows = true;
            } else if (t.name == QLatin1String("pages")) {
                usage.pages = true;
            } else if (t.name == QLatin1String("groups")) {
                usage.groups = true;
            } else if (t.name == QLatin1String("codes")) {
                usage.codes = true;
            }
            open << t.name;
        }
        return usage;
    }
};

// How the rows of table 1 make the report's pages:
//   rows begin pages   {{#rows}} <!--page--> ... {{/rows}}: each row is a
//                      part of its own, laid out when its pages are needed
//   rows fill pages    {{#pages}} head {{#rows}} ... {{/rows}} foot {{/pages}}:
//                      rows one under the other, as many as a page holds,
//                      each page opened by the head and closed by the foot
//   whole              anything else (groups, no rows): filled at once
// The template's text around the section (the document's head and tail, and
// what it prints before and after the rows) is kept apart.
struct Shape {
    enum Kind { Whole, RowsBeginPages, RowsFillPages } kind = Whole;
    QString before;
    QString pageHead;
    QString row; // the section {{#rows}} ... {{/rows}} itself
    QString pageFoot;
    QString after;

    static Shape of(const QString &text)
    {
        const QList<SectionTag> tags = sectionTags(text);
        QList<const SectionTag *> open;
        const SectionTag *outerOpen = nullptr;
        const SectionTag *outerClose = nullptr;
        const SectionTag *rowsOpen = nullptr;
        const SectionTag *rowsClose = nullptr;
        int tableSections = 0; // top-level sections over the rows
        bool groups = false;
        for (const SectionTag &t : tags) {
            if (t.opens) {
                groups = groups || t.name == QLatin1String("groups");
                if (open.isEmpty() && (t.name == QLatin1String("rows") || t.name == QLatin1String("pages"))) {
                    ++tableSections;
                    if (!outerOpen)
                        outerOpen = &t;
                }
                if (t.name == QLatin1String("rows") && open.size() == 1 && open.first() == outerOpen && outerOpen
                    && outerOpen->name == QLatin1String("pages") && !rowsOpen)
                    rowsOpen = &t;
                open << &t;
                continue;
            }
            if (open.isEmpty() || open.last()->name != t.name)
                return {}; // the template's own check tells what is wrong
            if (open.last() == outerOpen)
                outerClose = &t;
            if (open.last() == rowsOpen)
                rowsClose = &t;
            open.removeLast();
        }
        Shape shape;
        // Rows listed twice, or grouped, make a template that is filled whole.
        if (!outerOpen || !outerClose || groups || tableSections > 1)
            return shape;
        const QString inside = text.mid(outerOpen->to, outerClose->from - outerOpen->to);
        if (outerOpen->name == QLatin1String("rows")) {
            if (!inside.contains(kPageMark))
                return shape;
            shape.kind = RowsBeginPages;
            shape.row = text.mid(outerOpen->from, outerClose->to - outerOpen->from);
        } else {
            if (!rowsOpen || !rowsClose)
                return shape;
            shape.kind = RowsFillPages;
            shape.pageHead = text.mid(outerOpen->to, rowsOpen->from - outerOpen->to);
            shape.row = text.mid(rowsOpen->from, rowsClose->to - rowsOpen->from);
            shape.pageFoot = text.mid(rowsClose->to, outerClose->from - rowsClose->to);
        }
        shape.before = text.left(outerOpen->from);
        shape.after = text.mid(outerClose->to);
        return shape;
    }
};

// What the template sees of the report's tables.
class TemplateData
{
public:
    TemplateData(const ReportTable &rows, const ReportTable &codes, const ReportLayout &layout, const Usage &usage)
        : m_rows(rows), m_groupBy(layout.groupBy), m_sums(layout.sums), m_rowsPerPage(layout.rowsPerPage),
          m_usage(usage)
    {
        for (const QString &c : m_rows.columns())
            m_columnNames.push_back(utf8(c));
        for (const QString &column : m_groupBy)
            if (m_rows.columnIndex(column) < 0)
                m_usage.groups = m_usage.groupRows = false;
        if (m_groupBy.isEmpty())
            m_usage.groups = m_usage.groupRows = false;
        if (m_rowsPerPage <= 0)
            m_usage.pages = false;
        // A row object that goes into one list is made for it; one that goes
        // into several is made once and copied.
        const int lists = int(m_usage.rows) + int(m_usage.pages)
                          + (m_usage.groupRows ? int(m_groupBy.size()) : 0);
        m_shared = lists > 1;
        if (m_usage.codes)
            linkCodes(codes);
    }

    // What the template sees of all rows: their count and totals.
    void fillTotals(mustache::data &root) const
    {
        QVector<int> all(m_rows.rowCount());
        std::iota(all.begin(), all.end(), 0);
        put(root, "rowCount", std::to_string(all.size()));
        put(root, "totals", totalsOf(all));
    }

    // The lists the template opens, filled with every row.
    void fill(mustache::data &root)
    {
        fillTotals(root);
        QVector<int> all(m_rows.rowCount());
        std::iota(all.begin(), all.end(), 0);
        if (m_usage.rows)
            put(root, "rows", listOf(all));
        if (m_usage.pages)
            put(root, "pages", pagesOf(all));
        if (m_usage.groups)
            put(root, "groups", groupsOf(all, 0));
    }

    // The template's object of row `r`, with its codes.
    mustache::data rowObject(int r) const
    {
        const QVector<QVariant> values = m_rows.row(r);
        mustache::data object;
        for (int c = 0; c < values.size(); ++c)
            put(object, m_columnNames[size_t(c)], textValue(cellText(values.at(c))));
        put(object, "rowNumber", std::to_string(r + 1));
        if (m_linkColumn >= 0) {
            mustache::data linked{mustache::data::type::list};
            for (int code : m_codes.value(cellText(values.at(m_linkColumn))))
                append(linked, codeObject(code));
            put(object, "codes", std::move(linked));
        }
        return object;
    }

private:
    // Which rows of table 2 go with each value of the linking column.
    void linkCodes(const ReportTable &codes)
    {
        if (codes.columnCount() == 0)
            return;
        m_linkColumn = m_rows.columnIndex(codes.columns().first());
        if (m_linkColumn < 0)
            return;
        m_codeTable = &codes;
        for (const QString &c : codes.columns())
            m_codeNames.push_back(utf8(c));
        for (int r = 0; r < codes.rowCount(); ++r)
            m_codes[cellText(codes.value(r, 0))].append(r);
    }

    mustache::data codeObject(int r) const
    {
        const QVector<QVariant> values = m_codeTable->row(r);
        mustache::data object;
        for (int c = 0; c < values.size(); ++c)
            put(object, m_codeNames[size_t(c)], textValue(cellText(values.at(c))));
        return object;
    }

    // The object of a row for one more list.
    mustache::data rowFor(int r)
    {
        if (!m_shared)
            return rowObject(r);
        if (m_objects.empty())
            m_objects.resize(size_t(m_rows.rowCount()));
        std::optional<mustache::data> &made = m_objects[size_t(r)];
        if (!made)
            made = rowObject(r);
        return mustache::data(*made);
    }

    mustache::data listOf(const QVector<int> &rows)
    {
        mustache::data list{mustache::data::type::list};
        for (int r : rows)
            append(list, rowFor(r));
        return list;
    }

    // The rows in runs of a page each.
    mustache::data pagesOf(const QVector<int> &rows)
    {
        mustache::data pages{mustache::data::type::list};
        for (qsizetype from = 0; from < rows.size(); from += m_rowsPerPage) {
            mustache::data page;
            put(page, "rows", listOf(rows.mid(from, m_rowsPerPage)));
            append(pages, std::move(page));
        }
        return pages;
    }

    mustache::data totalsOf(const QVector<int> &rows) const
    {
        mustache::data totals;
        for (const QString &column : m_sums) {
            const int c = m_rows.columnIndex(column);
            double sum = 0;
            for (int r : rows)
                if (c >= 0)
                    sum += m_rows.value(r, c).toDouble();
            put(totals, utf8(column), utf8(QString::number(sum, 'g', 15)));
        }
        return totals;
    }

    mustache::data groupsOf(const QVector<int> &rows, int level)
    {
        const int column = m_rows.columnIndex(m_groupBy.at(level));
        QList<QString> keys;
        QHash<QString, QVector<int>> members;
        for (int r : rows) {
            const QString key = cellText(m_rows.value(r, column));
            auto found = members.find(key);
            if (found == members.end()) {
                keys << key;
                found = members.insert(key, {});
            }
            found->append(r);
        }
        std::stable_sort(keys.begin(), keys.end(), keyBefore);
        mustache::data groups{mustache::data::type::list};
        int number = 0;
        for (const QString &key : keys) {
            const QVector<int> &inGroup = members[key];
            // A group shows the columns of its first row.
            mustache::data group = rowObject(inGroup.first());
            put(group, "groupNumber", std::to_string(++number));
            put(group, "rowCount", std::to_string(inGroup.size()));
            put(group, "totals", totalsOf(inGroup));
            if (m_usage.groupRows)
                put(group, "rows", listOf(inGroup));
            if (level + 1 < m_groupBy.size())
                put(group, "groups", groupsOf(inGroup, level + 1));
            append(groups, std::move(group));
        }
        return groups;
    }

    const ReportTable &m_rows;
    const QStringList &m_groupBy;
    const QStringList &m_sums;
    int m_rowsPerPage;
    Usage m_usage;
    bool m_shared = false;
    std::vector<std::string> m_columnNames;
    std::vector<std::optional<mustache::data>> m_objects;
    int m_linkColumn = -1;
    const ReportTable *m_codeTable = nullptr;
    std::vector<std::string> m_codeNames;
    QHash<QString, QVector<int>> m_codes;
};

// The filled HTML cut where the template marks a new page: the part up to
// and with the <body> tag, the pages' parts, and the closing part.
struct FilledParts {
    QString head;
    QStringList parts;
    QString tail;
};

// Where the body of filled HTML begins (after its <body> tag; 0 without
// one) and where it ends (at </body>; its end without one).
qsizetype bodyStart(const QString &html)
{
    const qsizetype at = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype end = at < 0 ? -1 : html.indexOf(QLatin1Char('>'), at);
    return end < 0 ? 0 : end + 1;
}

qsizetype bodyEnd(const QString &html)
{
    const qsizetype at = html.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    return at < 0 ? html.size() : at;
}

FilledParts cutIntoParts(const QString &html)
{
    FilledParts cut;
    const qsizetype headEnd = bodyStart(html);
    const qsizetype tailAt = std::max(bodyEnd(html), headEnd);
    cut.head = html.left(headEnd);
    cut.tail = html.mid(tailAt);
    qsizetype from = headEnd;
    while (from <= tailAt) {
        qsizetype mark = html.indexOf(kPageMark, from);
        if (mark < 0 || mark > tailAt)
            mark = tailAt;
        const QString part = html.mid(from, mark - from);
        if (!part.trimmed().isEmpty())
            cut.parts << part;
        from = mark + kPageMark.size();
    }
    if (cut.parts.isEmpty())
        cut.parts << QString();
    return cut;
}

// A template made ready for filling; false with the reason when it cannot
// be read.
bool compile(const QString &text, const QString &path, std::unique_ptr<mustache::mustache> &made, QString *error)
{
    made = std::make_unique<mustache::mustache>(utf8(text));
    made->set_custom_escape(escapeHtml);
    if (made->is_valid())
        return true;
    if (error)
        *error = QStringLiteral("The report layout \"%1\" could not be filled: %2.")
                     .arg(path, QString::fromStdString(made->error_message()));
    return false;
}

// A filled piece of the template without its page marks.
QString filled(mustache::mustache &piece, const mustache::data &root)
{
    QString html = QString::fromStdString(piece.render(root));
    html.remove(kPageMark);
    return html;
}

// The parts of a report filled whole.
class WholeContent final : public ReportPages::Content
{
public:
    explicit WholeContent(QStringList parts) : m_parts(std::move(parts)) {}
    int unitCount() const override { return int(m_parts.size()); }
    bool isRow(int) const override { return false; }
    QString unitHtml(int unit) const override { return m_parts.at(unit); }

private:
    QStringList m_parts;
};

// A report whose rows are filled when their pages are laid out: what the
// template prints before the rows (on a page of its own), the rows, each a
// part or flowing under the page's head, and what it prints after them.
class RowContent final : public ReportPages::Content
{
public:
    RowContent(std::unique_ptr<TemplateData> data, mustache::data root, std::unique_ptr<mustache::mustache> row,
               int rowCount, bool rowsFlow, int rowsPerPage)
        : m_data(std::move(data)), m_root(std::move(root)), m_row(std::move(row)), m_rowCount(rowCount),
          m_flow(rowsFlow), m_rowsPerPage(rowsPerPage)
    {
    }

    // What the template prints before and after the rows, and around the
    // rows of every page.
    void setAround(QString before, QString after, QString pageHead, QString pageFoot)
    {
        m_before = std::move(before);
        m_after = std::move(after);
        m_pageHead = std::move(pageHead);
        m_pageFoot = std::move(pageFoot);
        m_first = blank(m_before) ? 0 : 1;
        m_last = blank(m_after) ? 0 : 1;
    }

    int unitCount() const override { return m_first + m_rowCount + m_last; }
    bool isRow(int unit) const override { return m_flow && isRowUnit(unit); }
    QString unitHtml(int unit) const override
    {
        if (!isRowUnit(unit))
            return unit < m_first ? m_before : m_after;
        mustache::data one{mustache::data::type::list};
        append(one, m_data->rowObject(unit - m_first));
        put(m_root, "rows", std::move(one));
        return filled(*m_row, m_root);
    }
    QString pageHeadHtml() const override { return m_pageHead; }
    QString pageFootHtml() const override { return m_pageFoot; }
    int rowsPerPage() const override { return m_rowsPerPage; }

private:
    static bool blank(const QString &html) { return html.trimmed().isEmpty(); }
    bool isRowUnit(int unit) const { return unit >= m_first && unit < m_first + m_rowCount; }

    std::unique_ptr<TemplateData> m_data;
    mutable mustache::data m_root;
    std::unique_ptr<mustache::mustache> m_row;
    int m_rowCount;
    bool m_flow;
    int m_rowsPerPage;
    QString m_before, m_after, m_pageHead, m_pageFoot;
    int m_first = 0; // the unit of the first row: 1 after a part before the rows
    int m_last = 0;  // 1 for a part after the rows
};

} // namespace

Report::Report(ReportLayout layout)
    : m_layout(std::move(layout)), m_title(m_layout.storedTitle)
{
    for (const QString &name : m_layout.parameters)
        m_parameters.append({name, QString(), false});
}

Report::~Report() = default;

std::shared_ptr<Report> Report::OpenReport(const QString &path, QString *error)
{
    QString why;
    std::optional<ReportLayout> layout = ReportLayout::read(path, &why);
    if (layout) {
        // A template the filling cannot read is a broken layout.
        const mustache::mustache check(utf8(layout->templateText));
        if (!check.is_valid()) {
            why = QStringLiteral("The report layout \"%1\" is not a valid layout: %2.")
                      .arg(path, QString::fromStdString(check.error_message()));
            layout.reset();
        }
    }
    if (!layout) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::shared_ptr<Report>(new Report(std::move(*layout)));
}

void Report::SetParameterValues(const QList<std::pair<QString, QString>> &values)
{
    for (ParameterField &field : m_parameters) {
        for (const auto &[name, value] : values) {
            if (field.name == name) {
                field.AddCurrentValue(value);
                break;
            }
        }
    }
}

void Report::SetTableData(int table, ReportTable rows)
{
    if (table == 1 || table == 2)
        m_tables[table - 1] = std::move(rows);
}

const ReportTable &Report::TableData(int table) const
{
    return m_tables[table == 2 ? 1 : 0];
}

bool Report::Fill(QString *error)
{
    m_pages.reset();
    mustache::data root;
    mustache::data report;
    report.set("title", textValue(m_title));
    const QString today = Global::FormatDate(QDate::currentDate());
    report.set("date", utf8(today));
    report.set("bankId", utf8(gBankID.trimmed()));
    report.set("bankName", utf8(gBankName.trimmed()));
    root.set("report", report);
    for (const ParameterField &p : m_parameters) {
        const QString name = templateName(p.name);
        // Of two definitions the template sees under one name, the first.
        if (root.get(utf8(name)))
            continue;
        root.set(utf8(name), textValue(p.value));
        if (p.hasValue)
            root.set(utf8(name + QLatin1Char('=') + p.value), mustache::data::type::bool_true);
    }

    const QString &text = m_layout.templateText;
    const Usage usage = Usage::of(text);
    const Shape shape = Shape::of(text);
    auto data = std::make_unique<TemplateData>(m_tables[0], m_tables[1], m_layout, usage);
    std::unique_ptr<mustache::mustache> piece;
    FilledParts cut;
    std::unique_ptr<ReportPages::Content> content;
    if (shape.kind == Shape::Whole) {
        data->fill(root);
        if (!compile(text, m_layout.path, piece, error))
            return false;
        cut = cutIntoParts(QString::fromStdString(piece->render(root)));
        content = std::make_unique<WholeContent>(std::move(cut.parts));
    } else {
        data->fillTotals(root);
        // What stands around the rows is filled now, the rows when their
        // pages are laid out.
        QString around[4];
        const QString *pieces[4] = {&shape.before, &shape.after, &shape.pageHead, &shape.pageFoot};
        for (int i = 0; i < 4; ++i) {
            if (!compile(*pieces[i], m_layout.path, piece, error))
                return false;
            around[i] = QString::fromStdString(piece->render(root));
        }
        // The document's head and tail, and what the template prints before
        // and after the rows.
        const qsizetype headEnd = bodyStart(around[0]);
        const qsizetype tailAt = bodyEnd(around[1]);
        cut.head = around[0].left(headEnd);
        cut.tail = around[1].mid(tailAt);
        std::unique_ptr<mustache::mustache> row;
        if (!compile(shape.row, m_layout.path, row, error))
            return false;
        auto rows = std::make_unique<RowContent>(std::move(data), root, std::move(row), m_tables[0].rowCount(),
                                                 shape.kind == Shape::RowsFillPages, m_layout.rowsPerPage);
        rows->setAround(around[0].mid(headEnd).remove(kPageMark), around[1].left(tailAt).remove(kPageMark),
                        around[2].remove(kPageMark), around[3].remove(kPageMark));
        content = std::move(rows);
    }
    const QString bank = (gBankID.trimmed() + QLatin1Char(' ') + gBankName.trimmed()).trimmed();
    m_pages = std::make_unique<ReportPages>(std::move(content), std::move(cut.head), std::move(cut.tail),
                                            m_layout.page, m_layout.tabStops,
                                            ReportPages::Header{bank, m_title, today});
    return true;
}
