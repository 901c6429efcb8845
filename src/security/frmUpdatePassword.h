#pragma once

#include "SecurityWindow.h"
#include "clsUser.h"

#include <memory>

namespace Ui {
class frmUpdatePassword;
}

// The change of password of the logged-in user: the new password twice.
// The stored password is never shown; both boxes start empty.
class frmUpdatePassword : public SecurityWindow
{
    Q_OBJECT

public:
    explicit frmUpdatePassword(QWidget *parent = nullptr);
    ~frmUpdatePassword() override;

    Q_INVOKABLE void SaveRecord();
    // Reads the user of the id box.
    Q_INVOKABLE void Pro_GetData();

protected:
    void Form_Activate() override;

private:
    bool ValidateFields();
    // After a save refused because the user was changed or removed
    // meanwhile: reads the user again and empties both boxes.
    void readAgain();

    std::unique_ptr<Ui::frmUpdatePassword> ui;
    clsUser m_user;
};
