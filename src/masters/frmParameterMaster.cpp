#include "frmParameterMaster.h"
#include "ui_frmParameterMaster.h"

#include "CodeListWindow.h"
#include "EscapeKey.h"
#include "Global.h"

namespace {
constexpr int kCodeTypes = 93;       // help code: the code types
constexpr int kCodeOfTypeGiven = 18; // help code: a code of the type in the argument
} // namespace

frmParameterMaster::frmParameterMaster(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmParameterMaster>())
{
    ui->setupUi(this);
    CodeListWindow::setUpNewFlag(ui->lblNewCodeID);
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
    EscapeKey::closes(this);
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
    // The code shown, typed again over the clerk's change: the change stays,
    // and the code box's check leaves the text box alone, unless a save of
    // it was refused (then the clerk asks for the code as stored). A save
    // that only failed (a busy database) refused nothing. Any other read
    // shows the code as stored now.
    if (!m_shownCode.isEmpty() && ui->txtCodeType->text() == m_shownType && ui->txtCode->text() == m_shownCode
        && (ui->txtDescription->text() != m_shownValue || ui->txtRemarks->text() != m_shownRemarks)
        && !r.refusedSinceRead()) {
        m_codeBox.KeepEntry();
        return;
    }
    r.FindId(ui->txtCodeType->text(), ui->txtCode->text());
    // A find leaves the record's flag alone; after a refused save it is still
    // dirty, and the row as stored is read again as the code's own load,
    // which leaves nothing to write.
    if (r.IsDirty()) {
        const auto asked = r.readOnPurpose();
        r.setCode(ui->txtCode->text());
    }
    showsRecord();
    ui->txtDescription->setText(r.Value());
    ui->txtRemarks->setText(r.Remarks());
    ShowNewFlag();
}

void frmParameterMaster::showsRecord()
{
    m_shownType = ui->txtCodeType->text();
    m_shownCode = ui->txtCode->text();
    m_shownValue = record().Value();
    m_shownRemarks = record().Remarks();
}

void frmParameterMaster::ShowNewFlag()
{
    ui->lblNewCodeID->setVisible(record().IsNew());
}

void frmParameterMaster::NewRecord()
{
    // A new code takes its row number when it is stored (clsParameterMaster).
    record();
    for (QLineEdit *box : {ui->txtCode, ui->txtCodeType, ui->txtDescription, ui->txtRemarks})
        box->clear();
    ui->lblCodeType1->clear();
    for (QString *shown : {&m_shownType, &m_shownCode, &m_shownValue, &m_shownRemarks})
        shown->clear();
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
    clsParameterMaster &r = record();
    const QString type = ui->txtCodeType->text();
    const QString code = ui->txtCode->text();
    if (type != m_shownType || code != m_shownCode) {
        // From the toolbar the code box may not have been left since it
        // changed. A stored code other than the one whose row the window
        // shows is read and shown first, as leaving the box does, and nothing
        // is saved: no row is ever written with what the window showed of
        // another. A code the type does not hold yet takes what the window
        // shows.
        r.FindId(type, code);
        if (!r.IsNew()) {
            txtCode_LostFocus();
            return;
        }
        showsRecord();
    }
    // The record holds the row the window shows, as it was read when the
    // code box was left, and the save finds it unchanged or is refused; or
    // it holds a code the type did not hold then, which is inserted and
    // never written over a row stored meanwhile. Nothing is read again here.
    if (r.IsNew())
        r.setCodeID(0);
    r.setValue(ui->txtDescription->text());
    r.setRemarks(ui->txtRemarks->text());
    // A failed or refused save has been reported; the entry stays as typed,
    // and the next Save is compared against the same row again.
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
    // Likewise the delete acts on the code the boxes show: another code than
    // the one whose row is shown is read and shown first, and nothing is
    // deleted when the type holds no such code.
    ui->txtCode->setText(ui->txtCode->text().toUpper());
    if (ui->txtCodeType->text() != m_shownType || ui->txtCode->text() != m_shownCode)
        LoadByCode();
    clsParameterMaster &r = record();
    if (r.IsNew())
        return;
    // One question; the row is deleted only while it is as it was read.
    if (!CodeListWindow::confirmDelete())
        return;
    if (r.DeleteAsked())
        NewRecord();
}
