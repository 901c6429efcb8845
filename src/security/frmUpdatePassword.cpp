#include "frmUpdatePassword.h"
#include "ui_frmUpdatePassword.h"

#include "Prompt.h"
#include "clsUserAccess.h"

frmUpdatePassword::frmUpdatePassword(QWidget *parent)
    : SecurityWindow(parent), ui(std::make_unique<Ui::frmUpdatePassword>())
{
    ui->setupUi(this);
    setFixedSize(size());
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmUpdatePassword::SaveRecord);
    ui->txtUser_ID->setText(gUserAccess().User_ID());
    Pro_GetData();
    ui->txtPassword->setFocus();
}

frmUpdatePassword::~frmUpdatePassword() = default;

void frmUpdatePassword::Form_Activate() { showToolbar(); }

void frmUpdatePassword::Pro_GetData()
{
    m_user.setUser_ID(ui->txtUser_ID->text());
    // The new password is typed afresh: the stored one is never shown.
    ui->txtPassword->clear();
    ui->txtConfirmPassword->clear();
}

bool frmUpdatePassword::ValidateFields()
{
    if (ui->txtPassword->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Entry of Password is mandatory"), ui->txtPassword);
        return false;
    }
    if (ui->txtPassword->text().trimmed() != ui->txtConfirmPassword->text().trimmed()) {
        refuse(QStringLiteral("Password is not entered correctly"), ui->txtConfirmPassword);
        return false;
    }
    return true;
}

void frmUpdatePassword::SaveRecord()
{
    if (!ValidateFields())
        return;
    if (m_user.IsNew()) {
        // A user the window found gone is looked for again: a row that is
        // back meanwhile is the row this save compares against, as it now
        // stands.
        const auto lookAgain = m_user.readOnPurpose();
        m_user.setUser_ID(ui->txtUser_ID->text());
    } else {
        m_user.setUser_ID(ui->txtUser_ID->text());
    }
    DbError error;
    if (m_user.ReadFailed()) {
        error = m_user.ReadError();
    } else if (m_user.IsNew()) {
        // The user's row was gone when the window read it: a password alone
        // must not bring it back as a new user. Refused as a save of a row
        // gone meanwhile is.
        error = DbError::changedMeanwhile(QStringLiteral("The user %1").arg(ui->txtUser_ID->text()),
                                          QStringLiteral("user"), false);
    } else {
        // Kept with its spaces, as typed.
        const QString password = ui->txtPassword->text();
        m_user.setUser_password(password);
        if (!m_user.CheckPassword(password))
            error = DbError::other(QStringLiteral("The password could not be stored."));
        else
            m_user.SavePassword(&error);
    }
    if (error.isError()) {
        // Not saved: the window stays open, and says why.
        error.report();
        if (error.isChangedMeanwhile())
            readAgain();
        return;
    }
    unload();
}

void frmUpdatePassword::readAgain()
{
    // The user as stored now; the new password is typed again over it.
    {
        const auto asked = m_user.readOnPurpose();
        Pro_GetData();
    }
    ui->txtPassword->setFocus();
}
