#include "frmCalendar.h"
#include "ui_frmCalendar.h"

#include "ChildWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QPointer<frmCalendar> &theCalendar()
{
    static QPointer<frmCalendar> calendar;
    return calendar;
}

constexpr int kTwipsPerPixel = 15;

} // namespace

frmCalendar::frmCalendar(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmCalendar>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->MonthView1->setSelectedDate(QDate::currentDate());
    // A click on a date, or Enter in the month grid, picks it.
    connect(ui->MonthView1, &QCalendarWidget::clicked, this, &frmCalendar::pick);
    connect(ui->MonthView1, &QCalendarWidget::activated, this, &frmCalendar::pick);
}

frmCalendar::~frmCalendar() = default;

frmCalendar *frmCalendar::current()
{
    return theCalendar();
}

QVariant frmCalendar::LookUp(QWidget *Caller, qint32 xLeft, qint32 xTop)
{
    QPointer<frmCalendar> &calendar = theCalendar();
    const bool opening = !calendar;
    if (opening)
        calendar = new frmCalendar;

    calendar->m_hold.take(Caller, calendar->windowTitle());

    if (opening)
        calendar->m_hold.settle(calendar);
    QWidget *placed = ChildWindow::outer(calendar);
    placed->move(xLeft / kTwipsPerPixel, xTop / kTwipsPerPixel);
    placed->show();
    calendar->show();
    ChildWindow::bringToFront(calendar);
    calendar->ui->MonthView1->setFocus();
    return {};
}

void frmCalendar::pick(const QDate &date)
{
    if (m_picking || !date.isValid())
        return;
    m_picking = true;
    gCalendarDate = date;
    m_hold.answer();
    ChildWindow::close(this);
}

void frmCalendar::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the calendar without a date, as any child window, once
    // no control of it took the key: Escape in the year being typed ends
    // that first, and a list of months takes its own Escape.
    if (event->key() == Qt::Key_Escape) {
        ChildWindow::close(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCalendar::closeEvent(QCloseEvent *event)
{
    m_hold.release();
    QWidget::closeEvent(event);
}
