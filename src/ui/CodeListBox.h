#pragma once

#include <QList>
#include <QString>
#include <utility>

class QListWidget;

// A list box of chosen codes of one code list, as the return windows keep
// them: each entry shows the code's text and carries the code's number
// (Qt::UserRole). Its Add button picks a code from the lookup grid, its
// Delete button removes the ticked entries.
namespace CodeListBox {

// The codes of a list as a return stores them: each code with its sign
// position (a blank before a code of zero or more), joined by "," without
// other blanks (" 5, 12"); empty for an empty list.
QString Codes(const QListWidget *list);

// Empties the list and shows the entries, each a code's text with its
// number (Qt::UserRole).
void Fill(QListWidget *list, const QList<std::pair<QString, int>> &entries);

// Which codes an Add button offers.
struct Kind {
    // The code type of ParameterMaster ("8", "10", "12").
    QString codeType;
    // The lookup definition that lists them, which also names a code.
    int helpCode = 0;
    // A government business list: code 1, "No Govt. Business", stands alone.
    bool government = false;
};

// The Add button: opens the lookup grid (master connection) on the codes of
// the kind that the list does not hold yet and adds the chosen one as the
// last entry. A grid closed without a choice adds nothing. In a government
// list a chosen code that would stand beside "No Govt. Business" is refused
// with its message and nothing is added.
void Add(QListWidget *list, const Kind &kind);

// The Delete button: removes the ticked entries, from the last to the first.
void RemoveTicked(QListWidget *list);

} // namespace CodeListBox
