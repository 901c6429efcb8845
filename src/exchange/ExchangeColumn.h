#pragma once

#include <QString>
#include <limits>

// One column of a recordset in an exchange file, as its schema section
// describes it.
struct ExchangeColumn
{
    // How the values of a column are written and read back.
    enum class Kind {
        Integer,  // int, i1 ... i8, ui1 ... ui8: a whole number
        Float,    // float, r4, r8, number: a number with a fraction
        Boolean,  // boolean: stored as 1 or 0
        Date,     // a day: stored as "yyyy-MM-dd"; a file writes it as a dateTime at midnight
        DateTime, // dateTime and its kin: stored as the database's date text
        Text,     // string and everything else: the text as written
    };

    QString name;          // the column's real name
    QString attributeName; // the name its values carry in the rows: the real
                           // name, or "cK" when that is not an XML name
    Kind kind = Kind::Text;
    // The whole numbers a column of Kind::Integer holds.
    qint64 least = std::numeric_limits<qint64>::min();
    qint64 most = std::numeric_limits<qint64>::max();
    int number = 0;        // rs:number, its place from 1; 0 when not given
    bool nullable = true;
    bool key = false;
    QString baseTable; // the table the column comes from, when known

    // The kind of values of an XML-Data type name (dt:type); unknown types
    // are read as text.
    static Kind kindOfType(const QString &type);
    // Whether values of the kind are dates (written as dateTime values).
    static bool isDate(Kind kind) { return kind == Kind::Date || kind == Kind::DateTime; }
};
