#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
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
// number column whose text is a number is then handed on as that number (of
// a whole or decimal column a qlonglong when whole in its text, a double
// otherwise; of a floating column a double, a float for single precision),
// so that a rule tells the number 1.0 of a REAL column from the text "1.0";
// any other value stays the text it is.
//
// A floating column's text is only as exact as the driver spells it (often
// 15 significant digits: 1234567890123456.0 reads "1.23456789012346e+15"),
// so its value is asked of the driver once more as a number, which drivers
// that keep the stored number give to the last digit. A whole number that
// neither gives to its last digit is handed on as a RoundedNumber, which no
// reading rule takes.
class OdbcRows
{
public:
    // A whole number of a floating column whose last digits the database's
    // driver gives neither in its text nor as a number.
    struct RoundedNumber {
        QString text; // as the driver spells it
    };

    // The value of a floating column (of single-precision numbers when
    // `single`) from the driver's text and, when it gave one, its number: a
    // double (a float), a RoundedNumber, or the text itself when it spells
    // no number.
    static QVariant floatingValue(const QString &text, std::optional<double> number, bool single = false);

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

    // Reads every row at once and hands them on ordered by the keys that
    // `key` makes of the values of `fields`, compared as texts, rows of equal
    // keys in the order the database gave them. False (error() says why)
    // when a row cannot be read.
    bool orderBy(const QList<int> &fields, const std::function<QString(const QVariant &)> &key);

    // The database's own words for the last failure; empty while none.
    const QString &error() const { return m_error; }

private:
    bool fail(short handleType, void *handle, const QString &otherwise);
    bool readValue(int field, QVariant &out);

    // How a column's values are handed on: as text, as the number its text
    // holds, or as a floating number.
    enum class Kind : unsigned char { Text, Number, Double, Single };
    static Kind kindOf(short sqlType);

    bool fetch();
    std::optional<double> numberOf(int field);

    void *m_statement = nullptr; // the SQLHSTMT
    QStringList m_names;
    std::vector<Kind> m_kinds;
    std::vector<QVariant> m_values;
    std::vector<char16_t> m_buffer;
    // The rows read ahead by orderBy, in their order, and the next one.
    std::vector<std::vector<QVariant>> m_ordered;
    size_t m_nextOrdered = 0;
    bool m_isOrdered = false;
    QString m_error;
};

Q_DECLARE_METATYPE(OdbcRows::RoundedNumber)
