#pragma once

#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;
class clsTextBox;

// Rules that several fields of the return windows follow alike: the stored
// form of a building line, the values a window saves of its own, the lookup
// filters that the state and the district set, and the checks of a box's
// length and of an "If others, please specify" box.
namespace ReturnFieldRules {

// The building line as stored: its text with exactly one trailing blank, so
// that loading and saving a return again never lets it grow.
QVariant withTrailingBlank(const QVariant &text);
// The empty text and the empty date, for columns a window saves empty.
QVariant emptyText();
QVariant emptyDate();

// The leading number of a box's text, rounded to a whole number; 0 when the
// text begins with none.
qint64 leadingNumber(const QString &text);

// A state code typed or loaded: the district lookup lists that state's
// current districts and names a district within it. An empty state leaves
// the filter as it was.
void filterDistricts(clsTextBox *district, const QString &state);
// A district code typed or loaded: the development-block and centre lookups
// list that district's own. An empty district leaves the filters as they were.
void filterByDistrict(clsTextBox *block, clsTextBox *centre, const QString &district);

// The check of a box that must be left empty or with exactly `length`
// characters (trimmed): on a wrong length shows `message`, empties the box
// and returns it to keep the focus; nullptr when the box may be left.
QWidget *emptyOrLength(QLineEdit *box, int length, const QString &message);

// A branch number of exactly `length` characters that is not all zeros:
// shows `lengthMessage` (or "Invalid Branch Number"), empties the box and
// returns it to keep the focus; nullptr when the number may be left.
QWidget *branchNumber(QLineEdit *box, int length, const QString &lengthMessage);

// Gives a box the length its value must have as its maximum length; a longer
// text already in it stays until it has been shortened.
void limitLength(QLineEdit *box, int length);

// An "If others, please specify" box on entry: typed into only while its
// field holds the code of "others"; otherwise emptied and read-only.
void openOthers(QLineEdit *box, bool others);

} // namespace ReturnFieldRules
