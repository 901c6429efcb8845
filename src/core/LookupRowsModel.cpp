#include "LookupRowsModel.h"

#include "Db.h"
#include "Global.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// The declared type of a result column as SQLite reports it (empty for an
// expression), read from the prepared statement.
QByteArray declaredType(const QSqlQuery &query, int column)
{
    sqlite3_stmt *stmt = Db::statementOf(query);
    if (!stmt || column >= sqlite3_column_count(stmt))
        return {};
    return QByteArray(sqlite3_column_decltype(stmt, column)).toUpper();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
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
    // By the place of each result column, which serves the lookup's own
    // query and the wrapped one alike.
    const QString how = dir == Dir::Asc ? QString() : QStringLiteral(" DESC");
    QStringList keys{QString::number(m_src.sortColumn + 1) + how};
    QList<int> ties = m_src.tieColumns;
    if (ties.isEmpty())
        for (int c = 0; c < m_src.totalColumns; ++c)
            ties << c;
    for (const int c : std::as_const(ties))
        if (c != m_src.sortColumn)
            keys << QString::number(c + 1) + how;
    return QStringLiteral(" ORDER BY ") + keys.join(QLatin1String(", "));
}

QString LookupRowsModel::statementShape(const Source &source)
{
    QStringList ties;
    for (const int c : source.tieColumns)
        ties << QString::number(c);
    if (!source.db.isOpen())
        return QString();
    return source.db.connectionName() + QLatin1Char('|') + QString::number(Db::generation(source.db))
           + QLatin1Char('|')
           + QString::number(source.sortColumn) + QLatin1Char('|') + QString::number(source.totalColumns)
           + QLatin1Char('|') + ties.join(QLatin1Char(',')) + QLatin1Char('|') + source.select;
}

QString LookupRowsModel::withRows() const
{
    // The lookup's query becomes a named subquery whose columns get plain
    // names, so that aliases, expressions and repeated names can all be
    // sorted and searched on.
    QStringList names;
    for (int c = 0; c < m_src.totalColumns; ++c)
        names << QStringLiteral("zk_c%1").arg(c);
    return QStringLiteral("WITH zk_rows(%1) AS (%2) ").arg(names.join(QLatin1Char(',')), m_src.select);
}

bool LookupRowsModel::read(const QString &condition, const QVariantList &binds, Dir dir, int limit, int offset,
                           QVector<Row> &out, DbError *error) const
{
    // Each shape of statement is prepared once per lookup (and kept for the
    // next opening of the same lookup): a keystroke then costs one run of an
    // index seek.
    const QString key = condition + (dir == Dir::Asc ? QStringLiteral("|A") : QStringLiteral("|D"));
    auto prepare = [&]() -> std::shared_ptr<QSqlQuery> {
        // A read from the top needs no wrapping: the lookup's query itself.
        QString sql = condition.isEmpty()
                          ? m_src.select
                          : withRows() + QStringLiteral("SELECT * FROM zk_rows WHERE ") + condition;
        sql += orderClause(dir) + QStringLiteral(" LIMIT ? OFFSET ?");
        auto query = std::make_shared<QSqlQuery>(m_src.db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            if (error)
                *error = DbError::fromSql(query->lastError());
            return nullptr;
        }
        m_statements.insert(key, query);
        return query;
    };
    auto run = [&](QSqlQuery &query) {
        int i = 0;
        for (const QVariant &v : binds)
            query.bindValue(i++, v);
        query.bindValue(i++, limit);
        query.bindValue(i, offset);
        return query.exec();
    };
    // Held here while its rows are read, whatever the model drops meanwhile.
    std::shared_ptr<QSqlQuery> statement = m_statements.value(key);
    // A kept statement whose connection was closed since is prepared anew.
    const bool kept = statement && Db::isPreparedOn(*statement, m_src.db);
    if (!kept)
        statement = prepare();
    if (!statement)
        return false;
    out.clear();
    bool ran = run(*statement);
    if (!ran && kept) {
        statement = prepare();
        if (!statement)
            return false;
        ran = run(*statement);
    }
    QSqlQuery &query = *statement;
    if (!ran) {
        if (error)
            *error = DbError::fromSql(query.lastError());
        return false;
    }
    const int columns = query.record().count();
    while (query.next()) {
        Row row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = query.value(c);
        out.append(std::move(row));
    }
    const bool failed = query.lastError().isValid();
    if (failed && error)
        *error = DbError::fromSql(query.lastError());
    query.finish();
    if (failed)
        return false;
    if (dir == Dir::Desc)
        std::reverse(out.begin(), out.end());
    return true;
}

std::optional<int> LookupRowsModel::countEqual(const QVariant &value, DbError *error) const
{
    QString sql = withRows() + QStringLiteral("SELECT count(*) FROM zk_rows WHERE ");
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
    // Other rows in the same places: the view repaints them, and only a
    // difference in their number is inserted or removed.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_rows.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_rows.resize(after);
        endInsertRows();
    }
    m_rows = std::move(rows);
    if (after > 0 && m_shownColumns > 0)
        emit dataChanged(index(0, 0), index(after - 1, m_shownColumns - 1));
}

void LookupRowsModel::detectSortKind()
{
    m_sortKind = SortKind::None;
    if (!isOrdered())
        return;
    // The statement of the first read, prepared by open().
    const std::shared_ptr<QSqlQuery> first = m_statements.value(QStringLiteral("|A"));
    const QByteArray type = first ? declaredType(*first, m_src.sortColumn) : QByteArray();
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
    // Rows of the same shape as the last lookup's go in as new rows; any
    // other change resets the model, which makes the view lay itself out anew.
    const bool sameShape = m_rows.isEmpty() && source.shownColumns == m_shownColumns;
    if (!sameShape) {
        beginResetModel();
        m_shownColumns = source.shownColumns;
    }
    resetState();
    // The statements of the last lookup serve again when it is the same
    // lookup in the same order on the same open connection.
    const QString shape = statementShape(source);
    if (shape != m_statementsFor) {
        m_statements.clear();
        m_statementsFor = shape;
    }
    m_src = source;
    m_headers = source.headers;
    m_dateColumn = QVector<bool>(m_src.shownColumns, false);
    m_numberColumn = QVector<bool>(m_src.shownColumns, false);
    QVector<Row> rows;
    const bool ok = read(QString(), {}, Dir::Asc, m_firstRows, 0, rows, error);
    if (ok) {
        m_open = true;
        m_atEnd = rows.size() < m_firstRows;
        m_lastRank = trailingRank(rows);
    } else {
        resetState();
        rows.clear();
    }
    if (!sameShape) {
        m_rows = std::move(rows);
        endResetModel();
    } else {
        if (!rows.isEmpty()) {
            beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
            m_rows = std::move(rows);
            endInsertRows();
        }
        if (m_shownColumns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_shownColumns - 1);
    }
    if (ok)
        detectSortKind();
    return ok;
}

bool LookupRowsModel::sortBy(int column, const QList<int> &tieColumns, DbError *error)
{
    if (!m_open || column < 0 || column >= m_src.totalColumns)
        return false;
    Source s = m_src;
    s.sortColumn = column;
    s.tieColumns = tieColumns;
    const QVector<bool> dates = m_dateColumn, numbers = m_numberColumn;
    const bool ok = open(s, error);
    m_dateColumn = dates;
    m_numberColumn = numbers;
    return ok;
}

void LookupRowsModel::resetState()
{
    m_rows.clear();
    m_src = Source{};
    m_open = false;
    m_atStart = m_atEnd = true;
    m_firstRank = m_lastRank = 0;
    m_sortKind = SortKind::None;
}

void LookupRowsModel::clear()
{
    beginResetModel();
    resetState();
    m_statements.clear();
    m_statementsFor.clear();
    m_shownColumns = 0;
    m_headers.clear();
    endResetModel();
}

void LookupRowsModel::release()
{
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    resetState();
}

int LookupRowsModel::findText(const QString &text, DbError *error)
{
    if (!m_open || text.isEmpty() || m_rows.isEmpty() || !isOrdered())
        return -1;
    // A sort column that is neither a number nor a text (a date, say) is not
    // searched: the search starts from the first row and stays there.
    if (m_sortKind != SortKind::Number && m_sortKind != SortKind::Text)
        return toStart(error) ? 0 : -1;

    // The first row at or after the searched value (a number, or the first
    // value that starts with the text); the same read gives the page that
    // follows it.
    const QString from = sortName() + QStringLiteral(" >= ?");
    QVector<Row> page;
    bool found = false;
    if (m_sortKind == SortKind::Number) {
        const double wanted = Db::val(text);
        const QVariant bind = wanted == std::floor(wanted) && std::abs(wanted) < 9e15
                                  ? QVariant(static_cast<qlonglong>(wanted))
                                  : QVariant(wanted);
        if (!read(from, {bind}, Dir::Asc, m_firstRows, 0, page, error))
            return -1;
        found = !page.isEmpty() && Db::val(page.first().at(m_src.sortColumn).toString()) == wanted;
    } else {
        bool failed = false;
        found = findCaseless(text, QString(), page, failed, error);
        if (failed)
            return -1;
    }

    if (found) {
        m_atStart = false; // learnt on the first read before the window
        m_atEnd = page.size() < m_firstRows;
        m_firstRank = 0;
        m_lastRank = trailingRank(page);
        replaceRows(std::move(page));
        return 0;
    }

    // No match: the last row becomes the current one.
    return toEnd(error);
}

bool LookupRowsModel::findCaseless(const QString &text, const QString &known, QVector<Row> &page, bool &failed,
                                   DbError *error) const
{
    // As "like 'text%'" compares them, letters match in capitals or in small
    // letters. The rows are in the order of their characters, where every
    // capital comes before every small letter: the text's letters are taken
    // one by one, the capital first, and each choice is one index seek for
    // the first row that starts so. The first row that also matches the
    // rest of the text is the first match.
    auto hasCase = [](QChar c) { return c.unicode() < 128 && c.isLetter(); };
    if (known.isEmpty()) {
        // Every spelling of the text comes at or after its earliest one, all
        // its letters in capitals: when the first row from there matches, it
        // is the first match, found with one seek (names are mostly kept in
        // capitals).
        QString earliest;
        for (const QChar c : text)
            earliest += hasCase(c) ? c.toUpper() : c;
        if (!read(sortName() + QStringLiteral(" >= ?"), {earliest}, Dir::Asc, m_firstRows, 0, page, error)) {
            failed = true;
            return false;
        }
        const QString first = page.isEmpty() ? QString() : page.first().at(m_src.sortColumn).toString();
        bool match = first.size() >= text.size();
        for (qsizetype i = 0; match && i < text.size(); ++i)
            match = first.at(i) == text.at(i) || (hasCase(text.at(i)) && first.at(i) == earliest.at(i))
                    || (hasCase(text.at(i)) && first.at(i) == text.at(i).toLower());
        if (match)
            return true;
    }
    const QChar next = text.at(known.size());
    QString choices(next);
    if (hasCase(next))
        choices = QString(next.toUpper()) + next.toLower();
    for (const QChar choice : std::as_const(choices)) {
        QString prefix = known + choice;
        // Characters without a case (digits, say) leave no choice: they are
        // all taken at once, so that a code of digits costs one seek.
        while (prefix.size() < text.size() && !hasCase(text.at(prefix.size())))
            prefix += text.at(prefix.size());
        if (!read(sortName() + QStringLiteral(" >= ?"), {prefix}, Dir::Asc, m_firstRows, 0, page, error)) {
            failed = true;
            return false;
        }
        const QString first = page.isEmpty() ? QString() : page.first().at(m_src.sortColumn).toString();
        if (!first.startsWith(prefix))
            continue; // no row starts so
        if (first.startsWith(text, Qt::CaseInsensitive))
            return true;
        if (prefix.size() < text.size() && findCaseless(text, prefix, page, failed, error))
            return true;
        if (failed)
            return false;
    }
    return false;
}

int LookupRowsModel::toEnd(DbError *error)
{
    if (!m_open || !isOrdered())
        return -1;
    QVector<Row> tail;
    if (!read(QString(), {}, Dir::Desc, m_firstRows, 0, tail, error))
        return -1;
    if (tail.isEmpty())
        return -1;
    m_atEnd = true;
    m_atStart = tail.size() < m_firstRows;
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

bool LookupRowsModel::toStart(DbError *error)
{
    if (!m_open || m_atStart)
        return true;
    QVector<Row> head;
    if (!read(QString(), {}, Dir::Asc, m_firstRows, 0, head, error))
        return false;
    m_atStart = true;
    m_atEnd = head.size() < m_firstRows;
    m_firstRank = 0;
    m_lastRank = trailingRank(head);
    replaceRows(std::move(head));
    return true;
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
        // Without an order the rows are numbered by their place in the read.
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
    return parent.isValid() ? 0 : m_shownColumns;
}

QVariant LookupRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_shownColumns)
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
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
