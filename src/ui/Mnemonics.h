#pragma once

class QKeyEvent;
class QWidget;

// A window's Alt letters: the controls whose caption underlines a letter (a
// button, a label of a box, a frame's or a page's title) and what pressing
// Alt with that letter does to each, as the toolkit does it.
namespace Mnemonics {

// Whether the key is Alt with a letter or a digit, nothing else held.
bool isAltLetter(const QKeyEvent *event);
// Whether a shown, enabled control of `window` underlines the letter of `event`.
bool has(QWidget *window, const QKeyEvent *event);
// Acts on the control of `window` that underlines the letter: a button is
// pressed, a box takes the focus, a page comes forward with the focus in its
// first box. Where several underline it, the focus steps to the next of them
// instead. False when none does.
bool press(QWidget *window, const QKeyEvent *event);

} // namespace Mnemonics
