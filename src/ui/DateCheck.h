#pragma once

class QLineEdit;
class QString;

namespace DateCheck {

// Checks the date typed into a date box (day/month/year). A text that is no
// calendar date, also a partly typed one, is refused with "Invalid Date": the
// box is emptied and keeps the focus. Returns whether the date is valid.
bool CheckDate(QLineEdit *box);

// Whether a date box's ten-character text is a calendar date that CheckDate
// accepts: every position a digit, a real day of a real month, the year
// 1900 or later.
bool IsDate(const QString &text);

// The first year a date box takes.
constexpr int kFirstYear = 1900;

} // namespace DateCheck
