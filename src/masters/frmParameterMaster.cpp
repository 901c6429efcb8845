#include "frmParameterMaster.h"
#include "ui_frmParameterMaster.h"

#include "CodeListWindow.h"
#include "Global.h"

namespace {
constexpr int kCodeTypes = 93;       // help code: the code types
constexpr int kCodeOfTypeGiven = 18; // help code: a code of the type in the argument
} // namespace

frmParameterMaster::frmParameterMaster(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmParameterMaster>())
{
    ui->setupUi(this);
    ui->lblNewCodeID->hide();
    ui->lblCodeType1->setBackgroundRole(QPalette::ToolTipBase);
    CodeListWindow::setPicture(ui->imgCodeID);
    CodeListWindow::setPicture(ui->imgCode);

    m_typeBox.TextBoxCtl(ui->txtCodeType);
    m_typeBox.TextType(clsTextBox::UpperCase);
    m_typeBox.ImageCtl(ui->imgCodeID);
    m_typeBox.HelpCode(kCodeTypes);
    m_typeBox.LabelCtl(ui->lblCodeType1);

    m_codeBox.TextBoxCtl(ui->txtCode);
    m_codeBox.TextType(clsTextBox::UpperCase);
    m_codeBox.ImageCtl(ui->imgCode);
    m_codeBox.HelpCode(kCodeOfTypeGiven);
    m_codeBox.LabelTextCtl(ui->txtDescription);

    connect(ui->txtCodeType, &QLineEdit::textChanged, this, &frmParameterMaster::txtCodeType_Change);
    m_codeLeft = std::make_unique<CodeListWindow::LeaveWatcher>(ui->txtCode, [this] { txtCode_LostFocus(); });
    CodeListWindow::setUpKeys(this, {ui->txtDescription, ui->txtRemarks});
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmParameterMaster::SaveRecord);

    NewRecord();
}

frmParameterMaster::~frmParameterMaster() = default;

void frmParameterMaster::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        CodeListWindow::placeTopLeft(this);
    }
}

clsParameterMaster &frmParameterMaster::record()
{
    if (!m_record)
        m_record = std::make_unique<clsParameterMaster>();
    return *m_record;
}

// The code box's lookup lists, and its check looks in, the typed code type.
void frmParameterMaster::txtCodeType_Change()
{
    const QString type = ui->txtCodeType->text();
    if (type.isEmpty()) {
        m_codeBox.HelpCondition(QString());
        m_codeBox.HelpArgs(QString());
        return;
    }
    m_codeBox.HelpCondition(QStringLiteral("CODEType='%1'").arg(Global::QuoteSql(type)));
    m_codeBox.HelpArgs(type.trimmed());
}

void frmParameterMaster::txtCode_LostFocus()
{
    ui->txtCode->setText(ui->txtCode->text().toUpper());
    if (!ui->txtCode->text().trimmed().isEmpty())
        LoadByCode();
}

void frmParameterMaster::LoadByCode()
{
    clsParameterMaster &r = record();
    m_codeId = r.FindId(ui->txtCodeType->text(), ui->txtCode->text());
    m_shownType = ui->txtCodeType->text();
    m_shownCode = ui->txtCode->text();
    ui->txtDescription->setText(r.Value());
    ui->txtRemarks->setText(r.Remarks());
    ShowNewFlag();
}

void frmParameterMaster::ShowNewFlag()
{
    ui->lblNewCodeID->setVisible(record().IsNew());
}

void frmParameterMaster::NewRecord()
{
    m_codeId = record().GetnextId().toInt();
    for (QLineEdit *box : {ui->txtCode, ui->txtCodeType, ui->txtDescription, ui->txtRemarks})
        box->clear();
    ui->lblCodeType1->clear();
    m_shownType.clear();
    m_shownCode.clear();
    ui->txtCodeType->setFocus();
    ShowNewFlag();
}

bool frmParameterMaster::ValidateFields()
{
    if (ui->txtCodeType->text().trimmed().isEmpty()) {
        CodeListWindow::refuse(QStringLiteral("Entry of Code Type is mandatory"), ui->txtCodeType);
        return false;
    }
    if (ui->txtCode->text().trimmed().isEmpty()) {
        CodeListWindow::refuse(QStringLiteral("Entry of Code  is mandatory"), ui->txtCode);
        return false;
    }
    return true;
}

void frmParameterMaster::SaveRecord()
{
    if (!ValidateFields())
        return;
    // From the toolbar the code box may not have been left since it changed.
    // A stored code other than the one whose row the window shows is read
    // and shown first, as leaving the box does, and nothing is saved: no row
    // is ever written with what the window showed of another. A code the
    // type does not hold yet takes what the window shows.
    clsParameterMaster &r = record();
    m_codeId = r.FindId(ui->txtCodeType->text(), ui->txtCode->text());
    if (!r.IsNew() && (ui->txtCodeType->text() != m_shownType || ui->txtCode->text() != m_shownCode)) {
        txtCode_LostFocus();
        return;
    }
    r.setCodeID(m_codeId > 0 ? m_codeId : 0);
    r.setCode(ui->txtCode->text());
    r.setCodetype(ui->txtCodeType->text());
    r.setValue(ui->txtDescription->text());
    r.setRemarks(ui->txtRemarks->text());
    // A failed save has been reported; the entry stays for another try.
    if (!r.SaveData() && r.lastError().isError())
        return;
    ShowNewFlag();
    NewRecord();
    ui->txtCodeType->setFocus();
}

void frmParameterMaster::DeleteRecord()
{
    if (ui->txtCode->text().trimmed().isEmpty())
        return;
    // Likewise the delete acts on the code the boxes show, and on nothing
    // when the type holds no such code.
    clsParameterMaster &r = record();
    m_codeId = r.FindId(ui->txtCodeType->text(), ui->txtCode->text().toUpper());
    if (r.IsNew())
        return;
    if (!CodeListWindow::confirmDelete())
        return;
    if (r.Delete())
        NewRecord();
}
