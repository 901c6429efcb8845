#pragma once

class QLabel;
class StatusBar;

// Shows a status bar's texts in the main window's panels and gives its
// signal: after a save or a delete the normal pointer comes back and the
// two-tone signal sounds.
namespace StatusPanels {

// The panels the texts go to from now on (either may be nullptr); replaces
// the panels attached before. A panel that is destroyed is simply left out.
void attach(StatusBar &bar, QLabel *messagePanel, QLabel *formPanel);

} // namespace StatusPanels
