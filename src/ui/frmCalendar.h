#pragma once

#include "CallerHold.h"

#include <QDate>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace Ui {
class frmCalendar;
}

// The date last picked in the calendar pop-up.
inline QDate gCalendarDate;

// A pop-up month calendar that hands a picked date back to the window that
// asked for it: the date goes into gCalendarDate and the caller's
// LookUpResult is called with the empty text. The caller is disabled while
// the calendar is open. There is one calendar for the whole program.
class frmCalendar : public QWidget
{
    Q_OBJECT

public:
    ~frmCalendar() override;

    // Opens the calendar for `Caller` at `xLeft`, `xTop` (twips, within the
    // main window's workspace when the caller is in it). While another caller
    // is still held, says so and keeps that caller.
    static QVariant LookUp(QWidget *Caller, qint32 xLeft, qint32 xTop);

    // The open calendar, or nullptr.
    static frmCalendar *current();
    // The window waiting for a date, or nullptr.
    QWidget *caller() const { return m_hold.caller(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmCalendar(QWidget *parent = nullptr);
    void pick(const QDate &date);

    std::unique_ptr<Ui::frmCalendar> ui;
    CallerHold m_hold;
    bool m_picking = false;
};
