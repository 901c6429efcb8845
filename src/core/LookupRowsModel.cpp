#include "LookupRowsModel.h"

#include "Db.h"
#include "Global.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// The declared type of a result column as SQLite reports it (empty for an
// expression), read from the prepared statement without running it.
QByteArray declaredType(const QSqlDatabase &db, const QString &sql, int column)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return {};
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        return {};
    }
    QByteArray type;
    if (column < sqlite3_column_count(stmt))
        type = QByteArray(sqlite3_column_decltype(stmt, column)).toUpper();
    sqlite3_finalize(stmt);
    return type;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

QString quoteName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

LookupRowsModel::LookupRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString LookupRowsModel::sortName() const
{
    return QStringLiteral("zk_c%1").arg(m_src.sortColumn);
}

QString LookupRowsModel::orderClause(Dir dir) const
{
    if (!isOrdered())
        return QString();
    const QString how = dir == Dir::Asc ? QString() : QStringLiteral(" DESC");
    QStringList keys{sortName() + how};
    for (int c = 0; c < m_src.totalColumns; ++c)
        if (c != m_src.sortColumn)
            keys << QStringLiteral("zk_c%1").arg(c) + how;
    return QStringLiteral(" ORDER BY ") + keys.join(QLatin1String(", "));
}

bool LookupRowsModel::read(const QString &condition, const QVariantList &binds, Dir dir, int limit, int offset,
                           QVector<Row> &out, DbError *error) const
{
    // The lookup's query becomes a subquery whose columns get plain names, so
    // that aliases, expressions and repeated names can all be sorted on.
    QStringList names;
    for (int c = 0; c < m_src.totalColumns; ++c)
        names << QStringLiteral("zk_c%1").arg(c);
    QString sql = QStringLiteral("WITH zk_rows(%1) AS (%2) SELECT * FROM zk_rows").arg(names.join(QLatin1Char(',')), m_src.select);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += orderClause(dir) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);

    QSqlQuery query(m_src.db);
    query.setForwardOnly(true);
    if (!Db::exec(query, sql, binds, error))
        return false;
    out.clear();
    const int columns = query.record().count();
    while (query.next()) {
        Row row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = query.value(c);
        out.append(std::move(row));
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = DbError::fromSql(query.lastError());
        return false;
    }
    if (dir == Dir::Desc)
        std::reverse(out.begin(), out.end());
    return true;
}

std::optional<int> LookupRowsModel::countEqual(const QVariant &value, DbError *error) const
{
    QStringList names;
    for (int c = 0; c < m_src.totalColumns; ++c)
        names << QStringLiteral("zk_c%1").arg(c);
    QString sql = QStringLiteral("WITH zk_rows(%1) AS (%2) SELECT count(*) FROM zk_rows WHERE ")
                      .arg(names.join(QLatin1Char(',')), m_src.select);
    QVariantList binds;
    if (value.isNull()) {
        sql += sortName() + QStringLiteral(" IS NULL");
    } else {
        sql += sortName() + QStringLiteral(" = ?");
        binds << value;
    }
    const auto n = Db::scalar(m_src.db, sql, binds, error);
    if (!n)
        return std::nullopt;
    return n->toInt();
}

int LookupRowsModel::trailingRank(const QVector<Row> &rows) const
{
    if (rows.isEmpty() || !isOrdered())
        return 0;
    const QVariant last = rows.last().at(m_src.sortColumn);
    int rank = 0;
    for (int i = int(rows.size()) - 2; i >= 0 && sameValue(rows.at(i).at(m_src.sortColumn), last); --i)
        ++rank;
    return rank;
}

void LookupRowsModel::replaceRows(QVector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LookupRowsModel::detectSortKind()
{
    m_sortKind = SortKind::None;
    if (!isOrdered())
        return;
    const QString probe = QStringLiteral("SELECT * FROM (%1)").arg(m_src.select);
    const QByteArray type = declaredType(m_src.db, probe, m_src.sortColumn);
    auto has = [&type](const char *part) { return type.contains(part); };
    if (has("INT") || has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC")) {
        m_sortKind = SortKind::Number;
    } else if (has("CHAR") || has("TEXT") || has("CLOB")) {
        m_sortKind = SortKind::Text;
    } else if (type.isEmpty()) {
        // An expression: judge by the value it gives.
        const QVariant v = m_rows.isEmpty() ? QVariant() : m_rows.first().at(m_src.sortColumn);
        const int id = v.metaType().id();
        if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double)
            m_sortKind = SortKind::Number;
        else if (id == QMetaType::QString)
            m_sortKind = SortKind::Text;
        else
            m_sortKind = SortKind::Other;
    } else {
        m_sortKind = SortKind::Other;
    }
}

bool LookupRowsModel::open(const Source &source, DbError *error)
{
    clear();
    m_src = source;
    m_dateColumn = QVector<bool>(m_src.shownColumns, false);
    m_numberColumn = QVector<bool>(m_src.shownColumns, false);
    QVector<Row> rows;
    if (!read(QString(), {}, Dir::Asc, kPageRows, 0, rows, error))
        return false;
    m_open = true;
    m_atStart = true;
    m_atEnd = rows.size() < kPageRows;
    m_firstRank = 0;
    m_lastRank = trailingRank(rows);
    replaceRows(std::move(rows));
    detectSortKind();
    return true;
}

bool LookupRowsModel::sortBy(int column, DbError *error)
{
    if (!m_open || column < 0 || column >= m_src.totalColumns)
        return false;
    Source s = m_src;
    s.sortColumn = column;
    const QVector<bool> dates = m_dateColumn, numbers = m_numberColumn;
    const bool ok = open(s, error);
    m_dateColumn = dates;
    m_numberColumn = numbers;
    return ok;
}

void LookupRowsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_src = Source{};
    m_open = false;
    m_atStart = m_atEnd = true;
    m_firstRank = m_lastRank = 0;
    m_sortKind = SortKind::None;
    endResetModel();
}

int LookupRowsModel::findText(const QString &text, DbError *error)
{
    if (!m_open || text.isEmpty() || m_rows.isEmpty() || !isOrdered())
        return -1;
    if (m_sortKind != SortKind::Number && m_sortKind != SortKind::Text)
        return -1;

    // The first row at or after the searched value; it matches when it
    // equals the number or starts with the text. The same read gives the
    // page that follows it.
    const QString from = sortName() + QStringLiteral(" >= ?");
    QVector<Row> page;
    bool found = false;
    if (m_sortKind == SortKind::Number) {
        const double wanted = Db::val(text);
        const QVariant bind = wanted == std::floor(wanted) && std::abs(wanted) < 9e15
                                  ? QVariant(static_cast<qlonglong>(wanted))
                                  : QVariant(wanted);
        if (!read(from, {bind}, Dir::Asc, kPageRows, 0, page, error))
            return -1;
        found = !page.isEmpty() && Db::val(page.first().at(m_src.sortColumn).toString()) == wanted;
    } else {
        // Prefix match without regard to letter case, as the typed text, in
        // capitals or in small letters: each probe is one index seek.
        QStringList probes{text.toUpper(), text, text.toLower()};
        probes.removeDuplicates();
        for (const QString &probe : std::as_const(probes)) {
            if (!read(from, {probe}, Dir::Asc, kPageRows, 0, page, error))
                return -1;
            if (!page.isEmpty() && page.first().at(m_src.sortColumn).toString().startsWith(text, Qt::CaseInsensitive)) {
                found = true;
                break;
            }
        }
    }

    if (found) {
        m_atStart = false; // learnt on the first read before the window
        m_atEnd = page.size() < kPageRows;
        m_firstRank = 0;
        m_lastRank = trailingRank(page);
        replaceRows(std::move(page));
        return 0;
    }

    // No match: the last row becomes the current one.
    QVector<Row> tail;
    if (!read(QString(), {}, Dir::Desc, kPageRows, 0, tail, error))
        return -1;
    if (tail.isEmpty())
        return -1;
    m_atEnd = true;
    m_atStart = tail.size() < kPageRows;
    m_lastRank = trailingRank(tail);
    m_firstRank = 0;
    if (!m_atStart) {
        const QVariant first = tail.first().at(m_src.sortColumn);
        int inPage = 0;
        while (inPage < tail.size() && sameValue(tail.at(inPage).at(m_src.sortColumn), first))
            ++inPage;
        const auto all = countEqual(first, error);
        if (!all)
            return -1;
        m_firstRank = *all - inPage;
    }
    replaceRows(std::move(tail));
    return int(m_rows.size()) - 1;
}

int LookupRowsModel::fetchBefore()
{
    if (!m_open || m_atStart || m_rows.isEmpty() || !isOrdered())
        return 0;
    const QVariant first = m_rows.first().at(m_src.sortColumn);
    QVector<Row> rows;
    DbError error;
    bool ok = true;
    if (m_firstRank > 0) {
        // The earlier rows of the same run of equal values.
        const int take = std::min(m_firstRank, kPageRows);
        const QString cond = first.isNull() ? sortName() + QStringLiteral(" IS NULL") : sortName() + QStringLiteral(" = ?");
        ok = read(cond, first.isNull() ? QVariantList{} : QVariantList{first}, Dir::Asc, take, m_firstRank - take, rows,
                  &error);
        if (ok)
            m_firstRank -= int(rows.size());
    } else {
        if (!first.isNull())
            ok = read(sortName() + QStringLiteral(" < ?"), {first}, Dir::Desc, kPageRows, 0, rows, &error);
        if (ok && rows.isEmpty() && !first.isNull())
            ok = read(sortName() + QStringLiteral(" IS NULL"), {}, Dir::Desc, kPageRows, 0, rows, &error);
        if (ok && !rows.isEmpty()) {
            const QVariant newFirst = rows.first().at(m_src.sortColumn);
            int inPage = 0;
            while (inPage < rows.size() && sameValue(rows.at(inPage).at(m_src.sortColumn), newFirst))
                ++inPage;
            const auto all = countEqual(newFirst, &error);
            ok = all.has_value();
            if (ok)
                m_firstRank = *all - inPage;
        }
    }
    if (!ok || rows.isEmpty()) {
        m_atStart = true;
        return 0;
    }
    const int added = int(rows.size());
    beginInsertRows(QModelIndex(), 0, added - 1);
    rows += m_rows;
    m_rows = std::move(rows);
    endInsertRows();
    return added;
}

bool LookupRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && !m_atEnd;
}

void LookupRowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<Row> rows;
    DbError error;
    bool ok;
    if (!isOrdered()) {
        ok = read(QString(), {}, Dir::Asc, kPageRows, int(m_rows.size()), rows, &error);
    } else {
        const QVariant last = m_rows.last().at(m_src.sortColumn);
        // Rows at or after the last value, skipping the part of its run
        // already held. NULLs sort first, so after a NULL everything follows.
        const QString cond = last.isNull() ? QString() : sortName() + QStringLiteral(" >= ?");
        ok = read(cond, last.isNull() ? QVariantList{} : QVariantList{last}, Dir::Asc, kPageRows, m_lastRank + 1, rows,
                  &error);
        if (ok && !rows.isEmpty()) {
            const bool allSame = std::all_of(rows.cbegin(), rows.cend(), [&](const Row &r) {
                return sameValue(r.at(m_src.sortColumn), last);
            });
            m_lastRank = allSame ? m_lastRank + int(rows.size()) : trailingRank(rows);
        }
    }
    if (!ok || rows.size() < kPageRows)
        m_atEnd = true;
    if (rows.isEmpty())
        return;
    const int from = int(m_rows.size());
    beginInsertRows(QModelIndex(), from, from + int(rows.size()) - 1);
    m_rows += rows;
    endInsertRows();
}

QVariant LookupRowsModel::rawValue(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return QVariant();
    return m_rows.at(row).at(column);
}

void LookupRowsModel::setColumnLook(int column, bool isDate, bool isNumber)
{
    if (column < 0 || column >= m_dateColumn.size())
        return;
    m_dateColumn[column] = isDate;
    m_numberColumn[column] = isNumber;
}

int LookupRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LookupRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_src.shownColumns;
}

QVariant LookupRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_src.shownColumns)
        return QVariant();
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        const QVariant v = rawValue(index.row(), c);
        if (m_dateColumn.value(c)) {
            const QDate d = Global::DateFromSql(v);
            if (d.isValid())
                return Global::FormatDate(d);
        }
        return v;
    }
    if (role == Qt::TextAlignmentRole && m_numberColumn.value(c))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant LookupRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_src.headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
