#include "BulkInsert.h"

#include <sqlite3.h>

void SqlValue::bind(sqlite3_stmt *stmt, int index) const
{
    switch (m_kind) {
    case Kind::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Kind::Integer:
        sqlite3_bind_int64(stmt, index, m_int);
        break;
    case Kind::Text:
        sqlite3_bind_text(stmt, index, m_text.constData(), int(m_text.size()), SQLITE_TRANSIENT);
        break;
    }
}

BulkInsert::BulkInsert(sqlite3 *db, const QString &table, const QStringList &columns, const QStringList &emptyTexts)
    : m_db(db), m_columns(int(columns.size()))
{
    QStringList marks;
    for (int i = 0; i < m_columns; ++i)
        marks << QStringLiteral("?");
    for (qsizetype i = 0; i < emptyTexts.size(); ++i)
        marks << QStringLiteral("''");
    // OR FAIL: a row refused is refused as under ABORT, and an insert that
    // cannot stop halfway keeps no statement journal, which the triggers of
    // a table (the centres' key, the returns' row counts) would otherwise
    // make every insert write.
    const QByteArray sql = QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES (%3)")
                               .arg(table, (columns + emptyTexts).join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_stmt = nullptr;
    }
}

BulkInsert::~BulkInsert() { sqlite3_finalize(m_stmt); }

bool BulkInsert::insert(std::initializer_list<SqlValue> values)
{
    if (!m_stmt)
        return false;
    if (int(values.size()) != m_columns) {
        m_error = QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(m_columns);
        return false;
    }
    int i = 1;
    for (const SqlValue &v : values)
        v.bind(m_stmt, i++);
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}
