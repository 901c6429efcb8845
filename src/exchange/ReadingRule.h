#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// How the migration turns an old column's value into the value it assigns to
// a record property. Each rule gives a QString, an int or a QDate (the zero
// date is an invalid QDate), or refuses the value with a reason.
//
// An old value is a text, or a number when its column describes numbers
// (OdbcRows). A number becomes a text as its digits, and a fraction as its
// shortest decimal form ("2.5"); a code takes a whole number only, so a
// fraction there is refused, while a number column takes the nearest whole
// number. A number whose last digits the old database does not give
// (OdbcRows::RoundedNumber) is refused by every rule that reads it.
enum class ReadingRule {
    Text,           // the value as text; a NULL is refused
    TextOrEmpty,    // the value as text; a NULL gives the empty text
    Code,           // the value as a code: its text without the blanks around it; a NULL is refused
    CodeOrEmpty,    // the value as a code; a NULL gives the empty text
    CodeOrZero,     // "0" for a NULL, else the value as a code
    Number,         // the value as a 32-bit whole number, a fraction rounded to the nearest (a half to the
                    // even neighbour); a NULL, a non-number or one beyond 32 bits is refused
    CodeNumber,     // a code held as a 32-bit whole number; a fraction is refused besides
    Date,           // the value as a date; a NULL is refused
    DateOrNone,     // the zero date for a NULL, else the value as a date
    DayOf,          // the day of the value, without its time; a NULL is refused
    Jan1960,        // 1 January 1960, whatever the row holds (no old column)
    Literal,        // the literal of the mapping (no old column)
    TextOrAdmin,    // "ADMIN" for a NULL, else the value as text
    DayOfOr1960,    // 1 January 1960 for a NULL, else the day of the value
    FirstCharacter, // the first character of the value as a code; a NULL is refused
    BankGroupType,  // "A" when the value is the code "N", else "B" (a NULL too)
    CodeType,       // the value read as a whole number, written in decimal ("07" gives "7")
};

namespace ReadingRules {

// The date migrated versions start on, and missing creation dates take.
QDate migrationStart();

// Whether the rule reads an old column.
bool readsColumn(ReadingRule rule);

// The value the rule gives for an old value (`literal` for Literal); nothing
// when the rule refuses it, with the reason in `why`: how the rule reads and
// the value as the old row holds it ("as a date: '31/13/2001'").
std::optional<QVariant> read(ReadingRule rule, const QVariant &old, QString *why, const QVariant &literal = {});
// The same for the value of the old column `column`; the reason names the
// column ("BK_GRP_CD cannot be read as a whole number: '1.5'").
std::optional<QVariant> readColumn(ReadingRule rule, const QString &column, const QVariant &old, QString *reason,
                                   const QVariant &literal = {});

// The code a value gives as a key, the one rows are compared and ordered
// by: its text without the blanks around it; empty where it gives none.
QString codeKey(const QVariant &old);

// Whether a value is a number (whole or not), as opposed to a text or a date.
bool isNumeric(const QVariant &value);

// The old value as the text a reason shows.
QString shown(const QVariant &old);
// A text between single quotes, a long one cut short, as a reason shows it.
QString quoted(const QString &text);

} // namespace ReadingRules
