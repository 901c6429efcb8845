#pragma once

class QLineEdit;

namespace DateCheck {

// Checks the date typed into a date box (day/month/year). A text that is no
// calendar date, also a partly typed one, is refused with "Invalid Date": the
// box is emptied and keeps the focus. Returns whether the date is valid.
bool CheckDate(QLineEdit *box);

} // namespace DateCheck
