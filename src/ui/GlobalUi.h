#pragma once

#include <QFont>

class QIcon;
class QLineEdit;
class QListWidget;
class QWidget;

// The part of Global that works on controls: the focus movement of the
// data-entry windows, the removal of list entries and the program's icon.
namespace Global {

// Focus movement of the data-entry windows: Enter and Down go to the next
// control exactly as Tab does, Up to the previous one as Shift+Tab does.
void HandleNavigationKey(int key);
void FocusNextControl(QWidget *window, int key);
void FocusPreviousControl(QWidget *window, int key);
void SelectAllText(QLineEdit *box);
// The width a top-level window needs to show its whole caption beside the
// title bar's icon and buttons.
int CaptionWidth(const QWidget *window);
// The font title bars set captions in, and the room their icon and buttons
// take beside the caption (what CaptionWidth measures with).
QFont CaptionFont();
constexpr int kTitleBarExtra = 100;

void RemoveSelectedItems(QListWidget *list);

// The program's icon: its windows, their title bars and the desktop show it.
QIcon ProgramIcon();

} // namespace Global
