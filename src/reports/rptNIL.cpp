#include "rptNIL.h"
#include "ui_rptNIL.h"

#include "Global.h"
#include "ReportFileName.h"

namespace {

// The returns a NIL report can concern, with their item data.
const char *const kTypes[] = {"Poforma I", "Proforma II", "Both Proforma  I & Proforma II "};

} // namespace

rptNIL::rptNIL(QWidget *parent)
    : ReportWindow(parent), ui(std::make_unique<Ui::rptNIL>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("rptNIL"));
    for (int i = 0; i < int(std::size(kTypes)); ++i)
        ui->cmbType->addItem(QLatin1String(kTypes[i]), i);
    ui->cmbType->setCurrentIndex(-1);
    ui->cmbType->setInsertPolicy(QComboBox::NoInsert);

    m_officer.TextBoxCtl(ui->txtOfficer);
    m_officer.TextType(clsTextBox::UpperCase);
    m_designation.TextBoxCtl(ui->txtDesig);
    m_designation.TextType(clsTextBox::UpperCase);
    m_type.TextBoxcmbCtl(ui->cmbType);
    m_from.MaskEdBoxCtl(ui->dtpFrom_DATE);
    m_to.MaskEdBoxCtl(ui->dtpTo_date);

    connectReportButton(ui->cmdReport);
}

rptNIL::~rptNIL() = default;

bool rptNIL::CheckCriteria()
{
    return CheckPeriod(ui->dtpFrom_DATE, ui->dtpTo_date, &m_first, &m_last);
}

QString rptNIL::fileName() const
{
    // The return the report concerns: a listed one (however its capitals
    // were typed) by its own name, the first item's text having a letter
    // missing; any other text as typed.
    static const char *const kNames[] = {"Proforma I", "Proforma II", "Proforma I and II"};
    QString type = ui->cmbType->currentText().trimmed();
    for (int i = 0; i < int(std::size(kTypes)); ++i) {
        if (type.compare(QLatin1String(kTypes[i]).trimmed(), Qt::CaseInsensitive) == 0) {
            type = QLatin1String(kNames[i]);
            break;
        }
    }
    return ReportFileName::Make(QStringLiteral("NIL report ") + ReportFileName::Period(m_first, m_last),
                                {{QString(), type}});
}

bool rptNIL::Prepare(Handoff &handoff)
{
    handoff.layoutFile = QStringLiteral("rptNIL.rpt");
    handoff.readsRows = false;
    handoff.fileName = fileName();
    handoff.parameters = {{QStringLiteral("{?BANK}"), gBankID.trimmed()},
                          {QStringLiteral("{?NAME}"), gBankName},
                          {QStringLiteral("{?FromDate}"), clsMaskEdBox::Text(ui->dtpFrom_DATE)},
                          {QStringLiteral("{?ToDate}"), clsMaskEdBox::Text(ui->dtpTo_date)},
                          {QStringLiteral("{?Officer}"), ui->txtOfficer->text().trimmed()},
                          {QStringLiteral("{?Desig}"), ui->txtDesig->text().trimmed()},
                          {QStringLiteral("{?typ}"), ui->cmbType->currentText().trimmed()}};
    return true;
}
