#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The pop-up side of the LookUp contract: a window that answers one caller
// at a time holds that caller disabled until it closes, tells it of a result
// through its LookUpResult, and then gives it back enabled and in front.
class CallerHold
{
public:
    CallerHold() = default;
    // A caller still held when the pop-up goes (the workspace being torn
    // down) is enabled again, but nothing is brought to the front.
    ~CallerHold();
    CallerHold(const CallerHold &) = delete;
    CallerHold &operator=(const CallerHold &) = delete;

    // Holds and disables `caller` when none is held. While an earlier caller
    // is held, says that the pop-up of that `caption` is in use and keeps the
    // earlier one.
    void take(QWidget *caller, const QString &caption);
    QWidget *caller() const { return m_caller; }
    bool isHeld() const { return m_caller; }
    // Puts a pop-up that has no place yet into the workspace of the held
    // caller, as a child window with a fixed frame; beside a caller outside
    // any workspace it becomes a small tool window.
    void settle(QWidget *popup) const;
    // Calls the held caller's LookUpResult with the empty text.
    void answer();
    // Lets the caller go: enabled again and brought to the front, with the
    // focus in the control that had it when the caller was taken.
    void release();

private:
    QPointer<QWidget> m_caller;
    QPointer<QWidget> m_callerFocus;
};
