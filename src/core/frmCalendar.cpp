#include "frmCalendar.h"
#include "ui_frmCalendar.h"

#include "ChildWindow.h"
#include "Prompt.h"
#include "WindowContract.h"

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

frmCalendar::~frmCalendar()
{
    // Gone without being closed (the workspace is being torn down): the
    // caller is enabled again, but nothing is brought to the front.
    if (m_caller)
        m_caller->setEnabled(true);
}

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

    if (!calendar->m_caller) {
        if (Caller) {
            Caller->setEnabled(false);
            calendar->m_caller = Caller;
        }
    } else {
        Prompt::info(calendar->windowTitle() + QStringLiteral(" already in use.") + QLatin1Char('\n')
                     + QStringLiteral("Please complete previous request."));
    }

    if (opening)
        calendar->settle();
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
    if (m_caller)
        WindowContract::callWithText(m_caller, "LookUpResult", QString());
    ChildWindow::close(this);
}

void frmCalendar::settle()
{
    // The calendar lives in the workspace of the window that asked for it;
    // a caller outside any workspace gets a small tool window.
    if (QMdiSubWindow *callerFrame = ChildWindow::frameOf(m_caller)) {
        if (QMdiArea *area = callerFrame->mdiArea()) {
            ChildWindow::useDialogFrame(area->addSubWindow(this));
            return;
        }
    }
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void frmCalendar::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the calendar without a date, as any child window.
    if (event->key() == Qt::Key_Escape) {
        ChildWindow::close(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCalendar::closeEvent(QCloseEvent *event)
{
    release();
    QWidget::closeEvent(event);
}

void frmCalendar::release()
{
    QPointer<QWidget> caller = m_caller;
    m_caller = nullptr;
    if (caller) {
        caller->setEnabled(true);
        ChildWindow::bringToFront(caller);
    }
}
