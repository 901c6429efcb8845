#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

// Keeps the focus in a box whose value is wrong: when the user moves the
// focus from the box to another control of the same window (Tab, Enter and
// the arrow keys, a click, an access key), the check runs first and may
// refuse the move; the focus then stays in the box, or goes to the control
// the check names, and the control the user aimed at never receives it.
//
// The check never runs when the focus goes elsewhere: to the toolbar, the
// menus, another window, a message box, or nowhere because the window is
// closing, so Escape and the close box keep working. Moves made by the
// program (a load, a save check setting the focus) are not checked either.
// While one check refuses, no other box's check runs, so two wrong boxes
// never send the focus back and forth.
//
// Create it after the box's wrapper, so that it sees the leave first.
class RefusableLeave : public QObject
{
public:
    // Returns nullptr to let the focus go, or the control that keeps it (the
    // box itself, usually). The check shows its own message.
    using Check = std::function<QWidget *()>;

    // The helper belongs to the box.
    RefusableLeave(QWidget *box, Check check);

    // Whether a check is refusing a move at this moment.
    static bool isRefusing();

    // The check of leaving `box`, run for a save, which leaves no box: true
    // when the box has no refusable leave or its check lets the focus go;
    // otherwise the check has shown its message, and the control it names
    // has its page brought forward and the focus.
    static bool passes(QWidget *box);

    // The leave of a box of a fixed length (a UCN part): empty, or exactly
    // `length` characters once trimmed; any other text is refused with
    // `message` and the box is emptied (ReturnFieldRules::emptyOrLength).
    static RefusableLeave *requireLength(QLineEdit *box, int length, const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leaving(QWidget *to) const;
    void refuse(QWidget *to, QWidget *keep, bool byMouse);

    QPointer<QWidget> m_box;
    Check m_check;
};
