#include "frmParameterTypeMaster.h"
#include "ui_frmParameterTypeMaster.h"

#include "CodeListWindow.h"
#include "EscapeKey.h"

namespace {
constexpr int kCodeTypes = 93; // help code: the code types
} // namespace

frmParameterTypeMaster::frmParameterTypeMaster(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmParameterTypeMaster>())
{
    ui->setupUi(this);
    CodeListWindow::setUpNewFlag(ui->lblNewCodeID);
    CodeListWindow::setPicture(ui->imgCodeType);

    m_typeBox.TextBoxCtl(ui->txtCodeType);
    m_typeBox.TextType(clsTextBox::UpperCase);
    m_typeBox.ImageCtl(ui->imgCodeType);
    m_typeBox.HelpCode(kCodeTypes);
    m_typeBox.LabelTextCtl(ui->txtDescription);

    m_typeLeft = std::make_unique<CodeListWindow::LeaveWatcher>(ui->txtCodeType, [this] {
        if (!ui->txtCodeType->text().isEmpty())
            Pro_GetData();
    });
    EscapeKey::closes(this);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmParameterTypeMaster::SaveRecord);

    NewRecord();
}

frmParameterTypeMaster::~frmParameterTypeMaster() = default;

void frmParameterTypeMaster::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        CodeListWindow::placeTopLeft(this);
    }
}

clsParameterTypeMaster &frmParameterTypeMaster::record()
{
    if (!m_record)
        m_record = std::make_unique<clsParameterTypeMaster>();
    return *m_record;
}

void frmParameterTypeMaster::Pro_GetData()
{
    clsParameterTypeMaster &r = record();
    const QString type = ui->txtCodeType->text().toUpper();
    // The type shown, typed again over the clerk's change: the change stays,
    // and the type box's check leaves the description alone, unless a save
    // of it was refused (then the clerk asks for the type as stored). A save
    // that only failed (a busy database) refused nothing. Any other read
    // shows the type as stored now.
    if (!m_shownType.isEmpty() && type == m_shownType && ui->txtDescription->text() != m_shownDescription
        && !r.refusedSinceRead()) {
        m_typeBox.KeepEntry();
        return;
    }
    {
        const auto asked = r.readOnPurpose();
        r.setCodetype(type);
    }
    m_shownType = r.Codetype();
    m_shownDescription = r.Description();
    ui->txtDescription->setText(r.Description());
    ShowNewFlag();
}

void frmParameterTypeMaster::ShowNewFlag()
{
    ui->lblNewCodeID->setVisible(record().IsNew());
}

void frmParameterTypeMaster::NewRecord()
{
    record();
    m_shownType.clear();
    m_shownDescription.clear();
    ui->txtCodeType->clear();
    ui->txtDescription->clear();
    ui->txtCodeType->setFocus();
    ShowNewFlag();
}

bool frmParameterTypeMaster::ValidateFields()
{
    if (ui->txtCodeType->text().trimmed().isEmpty()) {
        CodeListWindow::refuse(QStringLiteral("Entry of Code Type is mandatory"), ui->txtCodeType);
        return false;
    }
    return true;
}

void frmParameterTypeMaster::SaveRecord()
{
    if (!ValidateFields())
        return;
    clsParameterTypeMaster &r = record();
    // From the toolbar the type box may not have been left since it changed:
    // a stored type other than the one shown is read and shown first, as
    // leaving the box does, and nothing is saved over it. A type the table
    // does not hold takes the description the window shows. The type shown
    // is not read again: its save finds the row as it was read, or is
    // refused.
    if (ui->txtCodeType->text() != m_shownType) {
        r.setCodetype(ui->txtCodeType->text());
        if (!r.IsNew()) {
            Pro_GetData();
            return;
        }
        m_shownType = ui->txtCodeType->text();
        m_shownDescription = r.Description();
    }
    r.setDescription(ui->txtDescription->text());
    // A failed or refused save has been reported; the entry stays for
    // another try, compared against the same row.
    if (!r.SaveData() && r.lastError().isError())
        return;
    ShowNewFlag();
    NewRecord();
    ui->txtCodeType->setFocus();
}

void frmParameterTypeMaster::DeleteRecord()
{
    if (ui->txtCodeType->text().trimmed().isEmpty())
        return;
    // From the toolbar the type box may not have been left since it changed:
    // the delete acts on the type the box shows, read and shown first when
    // it is another than the one shown, and on nothing when the table does
    // not hold it.
    if (ui->txtCodeType->text().toUpper() != m_shownType)
        Pro_GetData();
    if (record().IsNew())
        return;
    // One question; the type is deleted only while it is as it was read.
    if (!CodeListWindow::confirmDelete())
        return;
    if (record().DeleteAsked())
        NewRecord();
}
