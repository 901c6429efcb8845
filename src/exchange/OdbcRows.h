#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The rows of a statement on an ODBC connection, read forward once, every
// value fetched as the text the database holds, then taken by the type its
// column describes.
//
// Qt's ODBC driver fetches a value in the type its column declares and lets
// the database's driver convert it on the way: a day-first date in a date
// column comes back as NULL, "3,115,431" in a number column as 3. What the
// migration reads from the previous system's database must reach its reading
// rules as the old row holds it, so those rows are fetched here, through the
// ODBC interface of the same connection, each value as text. A value of a
// number column (whole, decimal or floating) whose text is a number is then
// handed on as that number (a qlonglong when whole in its text, a double
// otherwise), so that a rule tells the number 1.0 of a REAL column from the
// text "1.0"; any other value stays the text it is.
class OdbcRows
{
public:
    // `connection` is open through Qt's ODBC driver; it stays the caller's
    // and must outlive the rows.
    explicit OdbcRows(const QSqlDatabase &connection);
    ~OdbcRows();
    OdbcRows(const OdbcRows &) = delete;
    OdbcRows &operator=(const OdbcRows &) = delete;

    // Runs a statement that returns rows; false (error() says why) when the
    // database refuses it.
    bool exec(const QString &statement);

    // The names of the fields, in their order.
    const QStringList &fieldNames() const { return m_names; }
    // The place of the field of that name, in any case; -1 when none.
    int indexOf(const QString &name) const;

    // Moves to the next row (the first on the first call). False after the
    // last row, or when a row cannot be read: error() then says why.
    bool next();
    // A value of the current row: its text (an empty text is not NULL), the
    // number of a number column, or a null QVariant for NULL.
    const QVariant &value(int field) const { return m_values.at(size_t(field)); }

    // The database's own words for the last failure; empty while none.
    const QString &error() const { return m_error; }

private:
    bool fail(short handleType, void *handle, const QString &otherwise);
    bool readValue(int field, QVariant &out);

    void *m_statement = nullptr; // the SQLHSTMT
    QStringList m_names;
    std::vector<bool> m_numbers;
    std::vector<QVariant> m_values;
    std::vector<char16_t> m_buffer;
    QString m_error;
};
