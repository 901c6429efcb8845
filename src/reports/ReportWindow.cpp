#include "ReportWindow.h"

#include "BusyPointer.h"
#include "EscapeKey.h"
#include "Installation.h"
#include "Prompt.h"
#include "Report.h"
#include "ReportPages.h"
#include "ReportTitle.h"
#include "ReturnWindow.h"
#include "clsMaskEdBox.h"
#include "frmViewerControl.h"
#include "modNew.h"

#include <QPushButton>
#include <QDate>
#include <QLineEdit>

namespace {

const QString kNoRecords = QStringLiteral("No records found...");
const QString kAdministrator = QStringLiteral("Contact Administrator");

} // namespace

ReportWindow::ReportWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeKey::closes(this);
}

void ReportWindow::connectReportButton(QPushButton *button)
{
    // A clerk who reached the button with the keyboard presses Enter.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, &ReportWindow::cmdReport_Click);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        ReturnWindow::placeTopLeft(this);
    }
}

void ReportWindow::refuse(const QString &message, const QString &title, QWidget *box)
{
    Prompt::show(message, title, Prompt::Icon::Warning, Prompt::Ok);
    if (box)
        box->setFocus();
}

bool ReportWindow::CheckPeriod(QLineEdit *from, QLineEdit *to, QDate *first, QDate *last)
{
    const QString title = QStringLiteral("Date Error");
    if (clsMaskEdBox::Text(from) == clsMaskEdBox::kEmptyDate) {
        refuse(QStringLiteral("From Date is Mandatory"), title, nullptr);
        return false;
    }
    if (clsMaskEdBox::Text(to) == clsMaskEdBox::kEmptyDate) {
        refuse(QStringLiteral("To Date is Mandatory"), title, nullptr);
        return false;
    }
    // A date typed but not finished (the report asked for from the keyboard
    // before the box was left) is no date.
    for (QLineEdit *box : {from, to}) {
        if (!clsMaskEdBox::Date(box).isValid()) {
            refuse(QStringLiteral("Invalid Date"), title, box);
            return false;
        }
    }
    if (first)
        *first = clsMaskEdBox::Date(from);
    if (last)
        *last = clsMaskEdBox::Date(to);
    return true;
}

void ReportWindow::tellFailure(const QString &what, const QString &why)
{
    Prompt::show(what + QStringLiteral("\n") + why, kAdministrator, Prompt::Icon::Critical, Prompt::Ok);
}

void ReportWindow::cmdReport_Click()
{
    if (!CheckCriteria())
        return;
    BusyPointer busy;
    Handoff handoff;
    if (!Prepare(handoff))
        return;
    if (handoff.readsRows && handoff.rows.isEmpty()) {
        Prompt::showUntitled(kNoRecords);
        return;
    }
    if (handoff.readsRows && !handoff.codes) {
        // A text that cannot be read is never printed as a code without one.
        DbError error;
        handoff.codes = CodeTexts(handoff.rows, &error);
        if (error.isError()) {
            error.reportRead();
            return;
        }
    }
    handOff(handoff);
}

bool ReportWindow::handOff(Handoff &handoff)
{
    const QString path = Installation::shippedFile(modNew::ProgramFolder(), QStringLiteral("Report/") + handoff.layoutFile);
    QString error;
    std::shared_ptr<Report> report = Report::OpenReport(path, &error);
    if (!report) {
        tellFailure(QStringLiteral("The report could not be made."), error);
        return false;
    }
    report->SetParameterValues(handoff.parameters);
    report->setReportTitle(handoff.title ? *handoff.title
                                         : ReportTitle::Stamped(report->ReportTitle(), QDate::currentDate()));
    report->setFileName(handoff.fileName);
    report->SetTableData(1, std::move(handoff.rows));
    if (handoff.codes)
        report->SetTableData(2, std::move(*handoff.codes));
    if (!report->Fill(&error)) {
        tellFailure(QStringLiteral("The report could not be made."), error);
        return false;
    }
    m_report = report;
    frmViewerControl::Show(report);
    return true;
}
