#pragma once

class QListWidget;

// A list box with a check box per entry, whose ticked entries are its
// selected ones: a click (or the space key) on an entry ticks or unticks it,
// entries added later included. Global::RemoveSelectedItems then removes
// exactly the ticked entries.
namespace CheckedList {

void attach(QListWidget *list);

} // namespace CheckedList
