#include "OdbcRows.h"

#include <QSqlDriver>

#include <algorithm>
#include <cmath>
#include <numeric>

#include <sql.h>
#include <sqlext.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

constexpr qsizetype kBufferUnits = 2048;

// The connection handle of Qt's ODBC driver: a QVariant holding an SQLHANDLE.
SQLHDBC connectionHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

QString wide(const SQLWCHAR *text, qsizetype units)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), units);
}

// The number a number column's text holds, or the text itself when it holds
// none (an engine that types values, not columns, may keep a text there).
QVariant asNumber(QString text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    return text;
}

// The significant digits a number's text spells out, trailing zeros
// included ("1.0e+20" two, "1234567890123460" sixteen).
int spelledDigits(const QString &number)
{
    int digits = 0;
    bool leading = true;
    for (const QChar c : number) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (!c.isDigit())
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

} // namespace

OdbcRows::OdbcRows(const QSqlDatabase &connection) : m_buffer(size_t(kBufferUnits))
{
    SQLHDBC dbc = connectionHandle(connection);
    if (!dbc) {
        m_error = QStringLiteral("The connection is not an open ODBC connection.");
        return;
    }
    SQLHSTMT statement = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement))) {
        fail(SQL_HANDLE_DBC, dbc, QStringLiteral("No statement can be made on the connection."));
        return;
    }
    m_statement = statement;
}

OdbcRows::~OdbcRows()
{
    if (m_statement)
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
}

bool OdbcRows::fail(short handleType, void *handle, const QString &otherwise)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN r = handle ? SQLGetDiagRecW(handleType, handle, 1, state, &native, message,
                                                SQLSMALLINT(std::size(message)), &length)
                               : SQL_ERROR;
    m_error = SQL_SUCCEEDED(r) && length > 0
                  ? wide(message, std::min<qsizetype>(length, qsizetype(std::size(message)) - 1))
                  : otherwise;
    if (m_error.isEmpty())
        m_error = QStringLiteral("The database gave no reason.");
    return false;
}

bool OdbcRows::exec(const QString &statement)
{
    if (!m_statement)
        return false;
    m_names.clear();
    m_kinds.clear();
    m_values.clear();
    m_ordered.clear();
    m_nextOrdered = 0;
    m_isOrdered = false;
    m_error.clear();
    SQLFreeStmt(m_statement, SQL_CLOSE);
    QString text = statement; // a copy of its own: the call takes a writable text
    const SQLRETURN r = SQLExecDirectW(m_statement, reinterpret_cast<SQLWCHAR *>(text.data()), SQLINTEGER(text.size()));
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        return fail(SQL_HANDLE_STMT, m_statement, QStringLiteral("The statement was refused."));
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement, &columns)))
        return fail(SQL_HANDLE_STMT, m_statement, QStringLiteral("The statement returns no rows."));
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT length = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(m_statement, c, name, SQLSMALLINT(std::size(name)), &length, &type, &size,
                                           &digits, &nullable)))
            return fail(SQL_HANDLE_STMT, m_statement, QStringLiteral("The fields of the rows cannot be read."));
        m_names << wide(name, std::min<qsizetype>(length, qsizetype(std::size(name)) - 1));
        m_kinds.push_back(kindOf(type));
    }
    m_values.assign(size_t(m_names.size()), QVariant());
    return true;
}

int OdbcRows::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

OdbcRows::Kind OdbcRows::kindOf(short type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return Kind::Number;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Double;
    case SQL_REAL:
        return Kind::Single;
    default:
        return Kind::Text;
    }
}

QVariant OdbcRows::floatingValue(const QString &text, std::optional<double> number, bool single)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double spelled = t.toDouble(&ok);
    if (!ok || !std::isfinite(spelled))
        return text;
    // The digits every driver spells such a number to.
    const int digits = single ? 6 : 15;
    const auto asValue = [single](double v) { return single ? QVariant(float(v)) : QVariant(v); };
    // The driver's number, when it is the text's to the text's precision,
    // and finer than the text where the two differ.
    const bool finer = number && std::isfinite(*number) && *number != spelled
                       && std::abs(*number - spelled) <= std::abs(spelled) * std::pow(10.0, 1 - digits);
    const double value = finer ? *number : spelled;
    if (finer || value != std::trunc(value) || std::abs(value) < std::pow(10.0, digits))
        return asValue(value);
    // A whole number longer than that: exact when its text spells every
    // digit of it.
    if (spelledDigits(t) >= QString::number(std::abs(value), 'f', 0).size())
        return asValue(value);
    return QVariant::fromValue(RoundedNumber{text});
}

bool OdbcRows::orderBy(const QList<int> &fields, const std::function<QString(const QVariant &)> &key)
{
    // Each row's key made once, as it is read; the rows moved, not copied.
    const size_t width = size_t(fields.size());
    std::vector<std::vector<QVariant>> rows;
    std::vector<QString> keys;
    while (fetch()) {
        for (const int field : fields)
            keys.push_back(key(m_values.at(size_t(field))));
        rows.push_back(std::move(m_values));
        m_values.assign(size_t(m_names.size()), QVariant());
    }
    if (!m_error.isEmpty())
        return false;
    const auto before = [&keys, width](size_t a, size_t b) {
        return std::lexicographical_compare(keys.begin() + ptrdiff_t(a * width), keys.begin() + ptrdiff_t((a + 1) * width),
                                            keys.begin() + ptrdiff_t(b * width), keys.begin() + ptrdiff_t((b + 1) * width));
    };
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Rows that come in order already (as a table kept in the order of its
    // key gives them) are taken as they come.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    m_ordered.clear();
    m_ordered.reserve(rows.size());
    for (const size_t i : order)
        m_ordered.push_back(std::move(rows[i]));
    m_nextOrdered = 0;
    m_isOrdered = true;
    return true;
}

bool OdbcRows::next()
{
    if (!m_isOrdered)
        return fetch();
    if (m_nextOrdered >= m_ordered.size())
        return false;
    m_values = std::move(m_ordered[m_nextOrdered]);
    m_ordered[m_nextOrdered++] = {};
    return true;
}

bool OdbcRows::fetch()
{
    if (!m_statement || !m_error.isEmpty())
        return false;
    const SQLRETURN r = SQLFetch(m_statement);
    if (r == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(r))
        return fail(SQL_HANDLE_STMT, m_statement, QStringLiteral("The next row cannot be read."));
    // The driver hands the values out in the order of the fields.
    for (int i = 0; i < m_names.size(); ++i)
        if (!readValue(i, m_values[size_t(i)]))
            return false;
    return true;
}

bool OdbcRows::readValue(int field, QVariant &out)
{
    const SQLLEN bufferBytes = SQLLEN(m_buffer.size() * sizeof(SQLWCHAR));
    auto *buffer = reinterpret_cast<SQLWCHAR *>(m_buffer.data());
    // Null until the first piece; an empty text is then not NULL.
    QString text;
    // A long value comes in pieces, each but the last filling the buffer.
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(field + 1), SQL_C_WCHAR, buffer, bufferBytes, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return fail(SQL_HANDLE_STMT, m_statement,
                        QStringLiteral("The value of %1 cannot be read as text.").arg(m_names.at(field)));
        if (indicator == SQL_NULL_DATA) {
            out = QVariant();
            return true;
        }
        const bool cut = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= bufferBytes);
        const qsizetype units = cut ? qsizetype(m_buffer.size()) - 1 : qsizetype(indicator) / qsizetype(sizeof(SQLWCHAR));
        // The first piece is the text itself: most values come in one.
        if (text.isNull())
            text = wide(buffer, units);
        else
            text.append(wide(buffer, units));
        if (!cut)
            break;
    }
    if (text.isNull())
        text = QString(QLatin1String(""));
    switch (m_kinds.at(size_t(field))) {
    case Kind::Text:
        out = QVariant(std::move(text));
        break;
    case Kind::Number:
        out = asNumber(std::move(text));
        break;
    case Kind::Double:
    case Kind::Single:
        out = floatingValue(text, numberOf(field), m_kinds.at(size_t(field)) == Kind::Single);
        break;
    }
    return true;
}

std::optional<double> OdbcRows::numberOf(int field)
{
    // A second read of the same value, which not every driver allows: a
    // refusal leaves the text to decide.
    SQLLEN indicator = 0;
    if (m_kinds.at(size_t(field)) == Kind::Single) {
        SQLREAL f = 0;
        const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(field + 1), SQL_C_FLOAT, &f, 0, &indicator);
        if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
            return std::nullopt;
        return double(f);
    }
    SQLDOUBLE d = 0;
    const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(field + 1), SQL_C_DOUBLE, &d, 0, &indicator);
    if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
        return std::nullopt;
    return d;
}
