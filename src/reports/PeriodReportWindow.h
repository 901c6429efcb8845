#pragma once

#include "ReportWindow.h"
#include "clsMaskEdBox.h"
#include "clsPeriodReport.h"
#include "clsTextBox.h"

#include <memory>

namespace Ui {
class PeriodReportWindow;
}

// The windows of the reports of a period: rptDataEntry1 to rptDataEntry3
// count the offices opened, closed and changed in the period by state (and
// population group), rptDataEntry4 and rptDataEntry5 list the offices opened
// and closed. One form serves the five: the period (both dates required,
// the From date also from a list of first days), the state by code or name
// and, for the counts of Proforma II, the population group.
class PeriodReportWindow : public ReportWindow
{
    Q_OBJECT

public:
    // `report` is 1 to 5.
    explicit PeriodReportWindow(int report, QWidget *parent = nullptr);
    ~PeriodReportWindow() override;

protected:
    bool CheckCriteria() override;
    bool Prepare(Handoff &handoff) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Kind;
    static const Kind &kindOf(int report);
    // The click on the date picture: a first day from the list goes into
    // the From box.
    void Image1_Click();
    void arrangeRows();
    // The name proposed for the report's file: what it is, its period and
    // its filters.
    QString fileName(const clsPeriodReport::Filters &filters) const;

    const Kind &m_kind;
    std::unique_ptr<Ui::PeriodReportWindow> ui;
    QWidget *m_dateImage = nullptr;
    clsTextBox m_stateCode;
    clsTextBox m_stateName;
    clsTextBox m_population;
    clsMaskEdBox m_from;
    clsMaskEdBox m_to;
    QDate m_first;
    QDate m_last;
};
