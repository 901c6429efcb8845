#pragma once

#include "MenuRightsBatch.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class frmMenuLoader;
}

class QTreeWidgetItem;

// "Access Rights Properties": the administrator's window for user groups,
// their users and their menu rights. The groups and users are added and
// changed through the group and user master windows; the rights of the group
// chosen on the Security tab are ticked in a tree of the menu entries and
// collect in a batch that Apply (or Ok) writes.
class frmMenuLoader : public QWidget
{
    Q_OBJECT

public:
    explicit frmMenuLoader(QWidget *parent = nullptr);
    ~frmMenuLoader() override;

    Q_INVOKABLE void ValidateButtons();
    Q_INVOKABLE void LoadGroups();
    Q_INVOKABLE void LoadUsers();
    Q_INVOKABLE void NewGroup();
    Q_INVOKABLE void NewUser();
    Q_INVOKABLE void ModifyGroup();
    Q_INVOKABLE void AddGroup();
    Q_INVOKABLE void DeleteGroup();
    Q_INVOKABLE void UserMenuAddUser();
    Q_INVOKABLE void UserMenuDeleteUser();
    Q_INVOKABLE void UserMenuModifyPassword();
    // Called by the group and user master windows after a save.
    Q_INVOKABLE void LookUpResult(const QString &value);
    // Loads the rights of the group chosen on the Security tab into the tree;
    // edits not applied are dropped.
    Q_INVOKABLE void LoadMenu();
    // Builds the tree of the menu entries, then loads the chosen group's rights.
    Q_INVOKABLE void LoadMenuFromDB();
    // The menu import from a form description file: true when the menu table
    // was replaced. Reports its own failures.
    bool ReadLine(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void lstGroups_Click();
    void cmbGroupList_Click();
    void trvMenuList_NodeCheck(QTreeWidgetItem *node);
    void trvMenuList_NodeClick(QTreeWidgetItem *node);
    void cmdApply_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdImportMenu_Click();

    void SetNodeAccess(QTreeWidgetItem *node);
    void EnsureRightsRow(QTreeWidgetItem *node);
    // Writes the batch; false (and the user told) when it could not.
    bool Applying();
    // "&Apply" enabled and the edits marked pending, or neither.
    void setPending(bool pending);
    // Asks whether to save the shown group's edits; true on Yes.
    bool askToSave() const;
    // Opens a group or user master window for this window's request.
    void requestMaster(const QString &kind, const char *window, const char *presetName, const QString &preset);
    QString selectedGroupId() const;
    QString selectedGroupName() const;
    QString comboGroupId() const;
    void reportLoadFailure(const DbError &error) const;

    std::unique_ptr<Ui::frmMenuLoader> ui;
    MenuRightsBatch m_batch;
    bool m_pending = false;
    QString m_shownGroupId;
    QString m_shownGroupName;
    QString m_request; // "Group", "User" or empty
    bool m_filling = false; // the window itself changes ticks and lists
    bool m_placed = false;
};
