#pragma once

#include "LookUpWindow.h"
#include "clsGroup.h"
#include "clsTextBox.h"

#include <memory>

namespace Ui {
class frmGroupMaster;
}

// The group master: adds and changes user groups and deletes a group with
// its users and rights. Opened through LookUp by the access-rights window,
// empty for a new group or with Group_ID preset for a change.
class frmGroupMaster : public LookUpWindow
{
    Q_OBJECT
    // The group the window opens with; set before it loads.
    Q_PROPERTY(QString Group_ID READ presetGroupId WRITE setGroup_ID)

public:
    explicit frmGroupMaster(QWidget *parent = nullptr);
    ~frmGroupMaster() override;

    Q_INVOKABLE void NewRecord();
    Q_INVOKABLE void SaveRecord();
    // Reads the group of the id box.
    Q_INVOKABLE void Pro_GetData();
    Q_INVOKABLE void DeleteRecord();
    // Presets the group; it takes effect when the window loads.
    Q_INVOKABLE void setGroup_ID(const QString &id) { m_presetId = id; }
    QString presetGroupId() const { return m_presetId; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    QStringList shownValues() const override;

private:
    bool ValidateFields();
    void ShowNewFlag();

    std::unique_ptr<Ui::frmGroupMaster> ui;
    clsGroup m_group;
    clsTextBox m_idBox;
    clsTextBox m_nameBox;
    QString m_presetId;
};
