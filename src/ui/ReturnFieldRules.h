#pragma once

#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;
class clsTextBox;

// Rules that several fields of the return windows follow alike: the stored
// form of a building line, the values a window saves of its own, the lookup
// filters that the state and the district set, the numbers that follow the
// bank code in a UCN Part I, and the "If others, please specify" boxes.
namespace ReturnFieldRules {

// The building line as stored: its text with exactly one trailing blank, so
// that loading and saving a return again never lets it grow.
QVariant withTrailingBlank(const QVariant &text);
// The empty text and the empty date, for columns a window saves empty.
QVariant emptyText();
QVariant emptyDate();

// The leading number of a box's text, rounded to a whole number; 0 when the
// text begins with none.
qint64 numberIn(const QString &text);

// A state code typed or loaded: the district lookup lists that state's
// current districts and names a district within it. An empty state leaves
// the filter as it was.
void filterDistricts(clsTextBox *district, const QString &state);
// A district code typed or loaded: the development-block and centre lookups
// list that district's own. An empty district leaves the filters as they were.
void filterByDistrict(clsTextBox *block, clsTextBox *centre, const QString &district);

// A number that follows the bank code in a UCN Part I of `ucnLength`
// characters: a bank code longer than 2 characters sets its length, which the
// box takes as its maximum length. A longer text already in the box stays
// until it has been shortened (keepWithin).
void requireLength(QLineEdit *box, int &length, int ucnLength);
void keepWithin(QLineEdit *box, int length);

// The location codes a save stores together, each box nullptr when the
// window shows none: a district of the state, a development block and a
// centre of the district. Each is checked when it and the code it belongs
// to are filled; the first that does not belong is refused with a message
// naming both codes, its page brought forward and its box given the focus
// (the box of the code it belongs to, when the window keeps the box hidden;
// a code that could not be looked up says why). True when all belong.
struct LocationBoxes {
    QLineEdit *state = nullptr;
    QLineEdit *district = nullptr;
    QLineEdit *block = nullptr;
    QLineEdit *centre = nullptr;
};
bool locationFits(const LocationBoxes &boxes);

// A wrong value refused: its message, the box emptied, and the control that
// keeps the focus.
QWidget *refuse(QLineEdit *box, const QString &message, QWidget *keep);
// Whether a number box may be left as it is because it is empty: the clerk
// who entered it on the way to another box, or to load another return, is
// never held there. The save's own checks ask for a number it needs.
bool mayLeaveEmpty(const QLineEdit *box);
// A branch number of exactly `length` characters that is not all zeros; else
// refused with `lengthMessage` or "Invalid Branch Number". nullptr when it may
// be left, as it may when it is empty.
QWidget *branchNumber(QLineEdit *box, int length, const QString &lengthMessage);
// A box left empty or with exactly `length` characters (trimmed); else
// refused with `message`. nullptr when it may be left.
QWidget *emptyOrLength(QLineEdit *box, int length, const QString &message);

// An "If others, please specify" box on entry: typed into only while its
// field holds the code of "others"; otherwise emptied and read-only.
void openOthers(QLineEdit *box, bool others);

} // namespace ReturnFieldRules
