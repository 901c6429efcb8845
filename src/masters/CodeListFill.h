#pragma once

#include <QString>

class QListWidget;
class ReadFailures;

namespace CodeListFill {

// Shows in `list` the texts of the comma-separated `codes` of the code list
// `type`, as a return or the register stores them (CodeListBox::Fill). A
// read that fails leaves the list as it was and is noted in `reads` under
// the list's name; true when the codes were read.
bool fill(ReadFailures &reads, QListWidget *list, const QString &type, const QString &codes);

} // namespace CodeListFill
