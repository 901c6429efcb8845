#pragma once

#include "ReportWindow.h"
#include "clsCombo.h"
#include "clsMaskEdBox.h"
#include "clsTextBox.h"

#include <QDate>
#include <memory>

namespace Ui {
class rptNIL;
}

// The window of the NIL report, the letter a bank files when it has nothing
// to report for a period: the period, the return it concerns and the officer
// who signs it. It reads no rows.
class rptNIL : public ReportWindow
{
    Q_OBJECT

public:
    explicit rptNIL(QWidget *parent = nullptr);
    ~rptNIL() override;

protected:
    bool CheckCriteria() override;
    bool Prepare(Handoff &handoff) override;

private:
    // The name proposed for the report's file: the period and the return.
    QString fileName() const;

    std::unique_ptr<Ui::rptNIL> ui;
    clsTextBox m_officer;
    clsTextBox m_designation;
    clsCombo m_type;
    clsMaskEdBox m_from;
    clsMaskEdBox m_to;
    QDate m_first;
    QDate m_last;
};
