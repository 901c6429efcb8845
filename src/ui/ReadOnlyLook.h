#pragma once

class QWidget;

// A box that takes no typing (read-only) shows it: it stands on the
// information-tip colour, as the names beside the codes do, and gets its own
// colour back when it takes typing again. Attach it to a window once its
// boxes are made; it follows every box of the window as it is locked and
// unlocked.
namespace ReadOnlyLook {

void attach(QWidget *window);

} // namespace ReadOnlyLook
