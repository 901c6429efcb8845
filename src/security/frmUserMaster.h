#pragma once

#include "LookUpWindow.h"
#include "clsGroup.h"
#include "clsTextBox.h"
#include "clsUser.h"

#include <memory>

namespace Ui {
class frmUserMaster;
}

// The user master: adds, changes and deletes users (id, name, group, active
// and logged-in flags). Opened through LookUp by the access-rights window,
// for a new user of a group (Group_ID) or for a user (User_ID). A new user
// starts with the empty password and sets one in the change of password.
class frmUserMaster : public LookUpWindow
{
    Q_OBJECT
    // The group of a new user: loads the window, then fills the group box.
    Q_PROPERTY(QString Group_ID READ groupBoxText WRITE setGroup_ID)
    // The user the window opens with; set before it loads.
    Q_PROPERTY(QString User_ID READ presetUserId WRITE setUser_ID)

public:
    explicit frmUserMaster(QWidget *parent = nullptr);
    ~frmUserMaster() override;

    Q_INVOKABLE void NewRecord();
    Q_INVOKABLE void SaveRecord();
    // Reads the user of the id box and shows it.
    Q_INVOKABLE void Pro_GetData();
    Q_INVOKABLE void DeleteRecord();
    Q_INVOKABLE void setGroup_ID(const QString &id);
    Q_INVOKABLE void setUser_ID(const QString &id) { m_presetId = id; }
    QString groupBoxText() const;
    QString presetUserId() const { return m_presetId; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QStringList shownValues() const override;

private:
    // Shows the name of the group in the group box; false when that group
    // does not exist (the box is then emptied) or could not be read.
    bool ShowGroupName();
    bool ValidateFields();
    void ShowNewFlag();
    void lookUpUser();
    void lookUpGroup();
    void left(QObject *box);

    std::unique_ptr<Ui::frmUserMaster> ui;
    clsUser m_user;
    clsGroup m_group;
    clsTextBox m_idBox;
    clsTextBox m_nameBox;
    clsTextBox m_groupBox;
    clsTextBox m_accessBox;
    clsTextBox m_passwordBox;
    QString m_presetId;
};
