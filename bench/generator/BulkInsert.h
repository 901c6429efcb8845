#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// One value of a generated row: NULL, a whole number or a text.
class SqlValue
{
public:
    SqlValue() = default; // NULL
    SqlValue(int v) : m_kind(Kind::Integer), m_int(v) {}
    SqlValue(qint64 v) : m_kind(Kind::Integer), m_int(v) {}
    SqlValue(const QString &v) : m_kind(Kind::Text), m_text(v.toUtf8()) {}
    SqlValue(const char *v) : m_kind(Kind::Text), m_text(v) {}

    void bind(sqlite3_stmt *stmt, int index) const;

private:
    enum class Kind { Null, Integer, Text };
    Kind m_kind = Kind::Null;
    qint64 m_int = 0;
    QByteArray m_text;
};

// A prepared INSERT into one table, run once per row with bound values.
class BulkInsert
{
public:
    // `emptyTexts` are further columns that every row gets as the empty text.
    BulkInsert(sqlite3 *db, const QString &table, const QStringList &columns, const QStringList &emptyTexts = {});
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Inserts one row; the values follow the column list. False on failure
    // (error() tells why).
    bool insert(std::initializer_list<SqlValue> values);
    QString error() const { return m_error; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_columns;
    QString m_error;
};
