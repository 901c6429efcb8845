#include "frmUserMaster.h"
#include "ui_frmUserMaster.h"

#include "HelpLookup.h"
#include "Prompt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kUsers = 91;  // help code: the users
constexpr int kGroups = 92; // help code: the user groups
} // namespace

frmUserMaster::frmUserMaster(QWidget *parent)
    : LookUpWindow(parent), ui(std::make_unique<Ui::frmUserMaster>())
{
    ui->setupUi(this);
    setFixedSize(size());
    QFont verdana = font();
    verdana.setPointSizeF(8.25);
    setFont(verdana);
    setLookupPicture(ui->imgHelp);
    setLookupPicture(ui->ImgGroup);
    ui->lblNew->hide();
    QPalette tip = ui->txtGroupName->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    ui->txtGroupName->setPalette(tip);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmUserMaster::SaveRecord);
}

frmUserMaster::~frmUserMaster() = default;

void frmUserMaster::Form_Load()
{
    m_idBox.TextBoxCtl(ui->txtUser_ID);
    m_idBox.TextType(clsTextBox::UpperCase);
    m_groupBox.TextBoxCtl(ui->txtGroup_ID);
    m_groupBox.TextType(clsTextBox::UpperCase);
    m_accessBox.TextBoxCtl(ui->txtAccess_Level);
    m_accessBox.TextType(clsTextBox::Digits);
    m_nameBox.TextBoxCtl(ui->txtUser_Name);
    m_passwordBox.TextBoxCtl(ui->txtPassword);
    // The window sees the keys and the leaving of these boxes before their
    // wrappers do: its own lookups and checks run there.
    for (QObject *watched : {static_cast<QObject *>(ui->txtUser_ID), static_cast<QObject *>(ui->txtGroup_ID),
                             static_cast<QObject *>(ui->imgHelp), static_cast<QObject *>(ui->ImgGroup)})
        watched->installEventFilter(this);

    if (!m_presetId.isEmpty()) {
        ui->txtUser_ID->setText(m_presetId);
        ui->txtUser_ID->setReadOnly(true);
        ui->txtPassword->setReadOnly(true);
        Pro_GetData();
    } else {
        ui->txtUser_ID->setReadOnly(false);
        NewRecord();
    }
}

void frmUserMaster::Form_Activate() { showToolbar(); }

void frmUserMaster::Form_Unload() { m_presetId.clear(); }

void frmUserMaster::setGroup_ID(const QString &id)
{
    ensureLoaded();
    ui->txtGroup_ID->setText(id);
}

QString frmUserMaster::groupBoxText() const { return ui->txtGroup_ID->text(); }

bool frmUserMaster::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F2)
            break;
        if (watched == ui->txtUser_ID)
            lookUpUser();
        else if (watched == ui->txtGroup_ID)
            lookUpGroup();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // Taking the press on a picture brings its release here too: the two
        // make the click that opens the lookup.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || (watched != ui->imgHelp && watched != ui->ImgGroup))
            break;
        const bool clicked = event->type() == QEvent::MouseButtonRelease
                             && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint());
        if (clicked)
            watched == ui->imgHelp ? lookUpUser() : lookUpGroup();
        return true;
    }
    case QEvent::FocusOut:
        if (clsTextBox::IsLeaving(static_cast<QFocusEvent *>(event)) && static_cast<QWidget *>(watched)->isVisible())
            left(watched);
        break;
    default:
        break;
    }
    return LookUpWindow::eventFilter(watched, event);
}

void frmUserMaster::left(QObject *box)
{
    // Leaving the id box reads the user every time, also when the id did
    // not change; leaving the group box checks the group.
    if (box == ui->txtUser_ID) {
        if (!ui->txtUser_ID->text().isEmpty())
            Pro_GetData();
    } else if (box == ui->txtGroup_ID) {
        ShowGroupName();
    }
}

// The box takes the focus before its lookup opens, as with any wrapped box:
// the box left for it is checked first, not over the picked value.
void frmUserMaster::lookUpUser()
{
    ui->txtUser_ID->setFocus();
    if (!modNew::ShowLookup(kUsers, ui->txtUser_ID).value_or(QString()).isEmpty())
        Pro_GetData();
}

void frmUserMaster::lookUpGroup()
{
    ui->txtGroup_ID->setFocus();
    if (!modNew::ShowLookup(kGroups, ui->txtGroup_ID).value_or(QString()).isEmpty())
        ShowGroupName();
}

void frmUserMaster::Pro_GetData()
{
    if (ui->txtUser_ID->text().trimmed().isEmpty())
        return;
    // The user shown, its id left again: what the clerk typed stays. Any
    // other read shows the user as stored now.
    if (keepsTyping(ui->txtUser_ID->text(), m_user.User_ID(), m_user.refusedSinceRead()))
        return;
    {
        const auto asked = m_user.readOnPurpose();
        m_user.setUser_ID(ui->txtUser_ID->text());
    }
    if (m_user.ReadFailed()) {
        // The boxes must not show another user's values under this id.
        NewRecord();
        m_user.ReadError().report();
        return;
    }
    ui->txtGroup_ID->setText(m_user.Group_ID());
    ui->chkOptLog->setChecked(m_user.LoginYNflag() == QLatin1String("Y"));
    // The stored password is a hash that nothing shows: the hidden box stays empty.
    ui->txtPassword->clear();
    showFlag(ui->cboActive, m_user.ActiveYNflag());
    ui->txtUser_Name->setText(m_user.User_Name());
    ui->txtAccess_Level->setText(QString::number(m_user.Access_Level()));
    ShowGroupName();
    ShowNewFlag();
    noteShown();
}

QStringList frmUserMaster::shownValues() const
{
    return {ui->txtGroup_ID->text(), ui->chkOptLog->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"),
            ui->txtPassword->text(), ui->cboActive->currentText(), ui->txtUser_Name->text(),
            ui->txtAccess_Level->text()};
}

bool frmUserMaster::ShowGroupName()
{
    ui->txtGroupName->clear();
    const QString id = ui->txtGroup_ID->text();
    if (id.trimmed().isEmpty())
        return true;
    m_group.setGroup_ID(id);
    if (m_group.ReadFailed()) {
        m_group.ReadError().report();
        ui->txtGroup_ID->setFocus();
        return false;
    }
    if (m_group.IsNew()) {
        Prompt::show(QStringLiteral("Invalid Group"), QStringLiteral("Group Error"), Prompt::Icon::Warning);
        ui->txtGroup_ID->clear();
        ui->txtGroup_ID->setFocus();
        return false;
    }
    ui->txtGroupName->setText(m_group.Group_Name());
    return true;
}

void frmUserMaster::ShowNewFlag() { ui->lblNew->setVisible(m_user.IsNew()); }

void frmUserMaster::NewRecord()
{
    noteNoneShown();
    ui->txtGroup_ID->clear();
    ui->txtGroupName->clear();
    ui->txtUser_Name->clear();
    ui->txtAccess_Level->clear();
    ui->txtPassword->clear();
    ui->cboActive->setCurrentText(QStringLiteral("Y"));
    ui->chkOptLog->setChecked(false);
}

bool frmUserMaster::ValidateFields()
{
    // Without an id there is no row to write: the save would do nothing.
    if (ui->txtUser_ID->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Entry of User ID is mandatory"), ui->txtUser_ID);
        return false;
    }
    if (ui->txtUser_Name->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Entry of Name is mandatory"), ui->txtUser_Name);
        return false;
    }
    // A group typed and not yet checked (the toolbar takes no focus) is
    // checked now; a user is never saved into a group that does not exist.
    const QString group = ui->txtGroup_ID->text();
    if (!group.trimmed().isEmpty() && (group.compare(m_group.Group_ID(), Qt::CaseInsensitive) != 0 || m_group.IsNew()))
        return ShowGroupName();
    return true;
}

void frmUserMaster::SaveRecord()
{
    if (!showsBoxRecord(ui->txtUser_ID->text(), m_user.User_ID()) || !ValidateFields())
        return;
    m_user.setGroup_ID(ui->txtGroup_ID->text());
    m_user.setLoginYNflag(ui->chkOptLog->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    m_user.setActiveYNflag(ui->cboActive->currentText());
    m_user.setUser_Name(ui->txtUser_Name->text());
    m_user.setAccess_Level(static_cast<qint16>(ui->txtAccess_Level->text().toInt()));
    // The password is not touched: a new user starts with the empty one.
    DbError error;
    m_user.SaveData(&error);
    if (!saveSucceeded(error))
        return;
    ShowNewFlag();
    noteShown();
    answerCaller();
}

void frmUserMaster::DeleteRecord()
{
    // The user the id box names goes: one other than the one shown is read
    // and shown first (the toolbar takes no focus), then asked about as
    // usual; an id no user holds deletes nothing, and the clerk is told.
    // The user goes only while it is as it was read, and a refused delete
    // leaves the window as it is.
    const QString id = ui->txtUser_ID->text();
    if (id.isEmpty() || !showsStoredToDelete(id, m_user.User_ID(), m_user, QStringLiteral("user")) || !confirmDelete())
        return;
    if (m_user.Delete(id))
        NewRecord();
}
