#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class FieldTable;
class QAbstractButton;
class QLineEdit;
class RecordEngine;
class QLabel;
class QCloseEvent;
class QWidget;

// What the data-entry windows of the returns share beyond their field and
// check tables: their place and frame, Escape, the close question, the
// Yes/No pairs and the handlers of a box's entry and leave.
namespace ReturnWindow {

// Puts the window (its workspace frame) at the top left corner of the work
// area, in a fixed frame without minimise and maximise buttons. Call it
// once the window is in its frame.
void placeTopLeft(QWidget *window);

// The close request of a window: with unsaved changes, "Do you really want
// to close this form?"; No keeps the window open. Returns whether it closes.
bool confirmClose(QCloseEvent *event, bool dirty);
// The window's close question itself; true on Yes.
bool askClose();

// A Yes/No question of the window (no icon, the program's title); true on Yes.
bool ask(const QString &question);
// An OK message of the window (no icon, the program's title).
void tell(const QString &message);

// What the store of a stored return the window did not change does. Either
// way a return that another user changed or deleted since it was read is
// refused, as a changed one is.
enum class Unchanged {
    StoredAgain,   // the row is written again as it was read, "Record saved"
                   // is shown and the store gives true
    StoresNothing, // nothing is written or shown and the store gives false
};

// What leaving each box checks, run by a save after its own checks and
// before its question: a save from the toolbar leaves no box, and a save
// never stores what leaving a box would refuse. In the window's tab order,
// every box in use (shown, or on a page behind, and enabled) that the clerk
// has typed into since the window last wrote it has its wrapper's check and
// its refusable leave run; then, when a date was typed, `dateRules`, the
// rules that leaving a date box runs. False at the first refusal, which has
// shown its message and put the focus where leaving would.
bool checkLeaves(QWidget *window, const FieldTable &fields, const std::function<bool()> &dateRules = {});

// The store of a checked return: asks "Do you really want to Save?", runs
// beforeCopy (if any) on Yes, copies the fields into the record and saves
// it; a stored return shows "Record saved". A new return is stored under the
// next free number at the moment of the save: numberBox then shows that
// number, and the message says it ("Record saved under number 12"). True
// when the return was stored (see Unchanged for a return not changed); false
// on No, or when the store failed, which is told with the database's reason
// (the typed return stays on screen for another try, and a return changed
// meanwhile is refused again at every try until it is read again).
bool storeReturn(const FieldTable &fields, RecordEngine &record, QLineEdit *numberBox, Unchanged unchanged,
                 const std::function<void()> &beforeCopy = {});
// The message that confirms the store of a new return under `number`.
QString savedUnder(qint64 number);
// The question before deleting the return whose number box is numberBox:
// false, without a question, while the box is empty; else true on Yes.
bool confirmDelete(const QLineEdit *numberBox);

// Names of codes, and boxes the window fills itself, show on the
// information-tip colour.
void useTipColour(std::initializer_list<QWidget *> controls);
// The pictures that open a lookup show the lookup's icon.
void showLookupPictures(std::initializer_list<QLabel *> images);

// Two check boxes of which at most one is ticked: ticking one unticks the
// other, also when the program ticks it; unticking changes nothing else.
void makeExclusive(QAbstractButton *yes, QAbstractButton *no);

// Runs handlers when the box gets the focus and when the focus really leaves
// it for another control (not for a popup menu or another application).
// The watcher belongs to the box; create it after the box's wrapper.
class FocusHandlers : public QObject
{
public:
    FocusHandlers(QWidget *box, std::function<void()> gotFocus, std::function<void()> lostFocus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_got;
    std::function<void()> m_lost;
    bool m_hasFocus = false;
    const QMetaObject *m_boxClass;
};

} // namespace ReturnWindow
