#include "frmGroupMaster.h"
#include "ui_frmGroupMaster.h"

namespace {
constexpr int kGroups = 92; // help code: the user groups
} // namespace

frmGroupMaster::frmGroupMaster(QWidget *parent)
    : LookUpWindow(parent), ui(std::make_unique<Ui::frmGroupMaster>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setLookupPicture(ui->imgHelp);
    ui->lblNew->hide();
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmGroupMaster::SaveRecord);
}

frmGroupMaster::~frmGroupMaster() = default;

void frmGroupMaster::Form_Load()
{
    m_idBox.TextBoxCtl(ui->txtGroup_ID);
    m_idBox.TextType(clsTextBox::UpperCase);
    m_idBox.HelpCode(kGroups);
    m_idBox.ImageCtl(ui->imgHelp);
    m_idBox.isPrimary(true);
    m_nameBox.TextBoxCtl(ui->txtGroup_Name);
    m_nameBox.TextType(clsTextBox::UpperCase);

    if (!m_presetId.isEmpty()) {
        // The preset group is read at once, not only when the box is left.
        ui->txtGroup_ID->setText(m_presetId);
        ui->txtGroup_ID->setReadOnly(true);
        Pro_GetData();
    } else {
        ui->txtGroup_ID->setReadOnly(false);
        NewRecord();
    }
}

void frmGroupMaster::Form_Unload() { m_presetId.clear(); }

void frmGroupMaster::Pro_GetData()
{
    if (ui->txtGroup_ID->text().trimmed().isEmpty())
        return;
    // The group shown, its id left again: what the clerk typed stays. Any
    // other read shows the group as stored now.
    if (keepsTyping(ui->txtGroup_ID->text(), m_group.Group_ID(), m_group.refusedSinceRead()))
        return;
    {
        const auto asked = m_group.readOnPurpose();
        m_group.setGroup_ID(ui->txtGroup_ID->text());
    }
    if (m_group.ReadFailed()) {
        // The boxes must not show another group's values under this id.
        m_group.ReadError().report();
        ui->txtGroup_Name->clear();
        ui->txtGroup_ID->setFocus();
        return;
    }
    ui->txtGroup_Name->setText(m_group.Group_Name());
    showFlag(ui->cboActive, m_group.ActiveYNflag());
    ShowNewFlag();
    noteShown();
}

QStringList frmGroupMaster::shownValues() const
{
    return {ui->txtGroup_Name->text(), ui->cboActive->currentText()};
}

void frmGroupMaster::ShowNewFlag() { ui->lblNew->setVisible(m_group.IsNew()); }

void frmGroupMaster::NewRecord()
{
    noteNoneShown();
    ui->txtGroup_ID->clear();
    ui->txtGroup_Name->clear();
    ui->cboActive->setCurrentText(QStringLiteral("Y"));
}

bool frmGroupMaster::ValidateFields()
{
    if (ui->txtGroup_ID->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Entry of Group ID is mandatory"), ui->txtGroup_ID);
        return false;
    }
    if (ui->txtGroup_Name->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Entry of Name is mandatory"), ui->txtGroup_Name);
        return false;
    }
    return true;
}

void frmGroupMaster::SaveRecord()
{
    if (!showsBoxRecord(ui->txtGroup_ID->text(), m_group.Group_ID()) || !ValidateFields())
        return;
    m_group.setGroup_Name(ui->txtGroup_Name->text());
    m_group.setActiveYNflag(ui->cboActive->currentText());
    DbError error;
    m_group.SaveData(&error);
    if (!saveSucceeded(error))
        return;
    ShowNewFlag();
    noteShown();
    answerCaller();
}

void frmGroupMaster::DeleteRecord()
{
    // The group the id box names goes: one other than the one shown is read
    // and shown first (the toolbar takes no focus), then asked about as
    // usual; an id no group holds deletes nothing, and the clerk is told.
    // The group shown goes only while it is as it was read.
    const QString id = ui->txtGroup_ID->text();
    if (id.isEmpty() || !showsStoredToDelete(id, m_group.Group_ID(), m_group, QStringLiteral("group")) || !confirmDelete())
        return;
    if (m_group.Delete(id))
        NewRecord();
}
