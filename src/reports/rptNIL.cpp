#include "rptNIL.h"
#include "ui_rptNIL.h"

#include "Global.h"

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
    return CheckPeriod(ui->dtpFrom_DATE, ui->dtpTo_date);
}

bool rptNIL::Prepare(Handoff &handoff)
{
    handoff.layoutFile = QStringLiteral("rptNIL.rpt");
    handoff.readsRows = false;
    handoff.parameters = {{QStringLiteral("{?BANK}"), gBankID.trimmed()},
                          {QStringLiteral("{?NAME}"), gBankName},
                          {QStringLiteral("{?FromDate}"), clsMaskEdBox::Text(ui->dtpFrom_DATE)},
                          {QStringLiteral("{?ToDate}"), clsMaskEdBox::Text(ui->dtpTo_date)},
                          {QStringLiteral("{?Officer}"), ui->txtOfficer->text().trimmed()},
                          {QStringLiteral("{?Desig}"), ui->txtDesig->text().trimmed()},
                          {QStringLiteral("{?typ}"), ui->cmbType->currentText().trimmed()}};
    return true;
}
