#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

// What the two code-list windows share: their place and keys, the lookup
// pictures, and their questions and messages.
namespace CodeListWindow {

// Moves the window (its MDI frame, when it has one) to the top left corner,
// a frame without minimise and maximise buttons.
void placeTopLeft(QWidget *window);
// Gives a lookup picture its image.
void setPicture(QLabel *picture);
// The "New Record" label, hidden until the record is new: its room is kept
// while it is hidden, so that showing it never widens the window past its
// frame.
void setUpNewFlag(QLabel *label);

// Runs a handler whenever the user leaves a box, before the box's wrapper
// checks it (create it after the wrapper). The window owns it, so that it goes
// before the window's members do.
class LeaveWatcher : public QObject
{
public:
    LeaveWatcher(QLineEdit *box, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_handler;
    bool m_hasFocus = false;
};

// "Do you really want to delete this record?"; true on Yes.
bool confirmDelete();
// A mandatory entry is missing: the message, and the focus to its box.
void refuse(const QString &message, QWidget *box);

} // namespace CodeListWindow
