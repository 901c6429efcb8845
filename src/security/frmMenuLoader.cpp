#include "frmMenuLoader.h"
#include "ui_frmMenuLoader.h"

#include "ChildWindow.h"
#include "MDIMain.h"
#include "MenuImport.h"
#include "Prompt.h"
#include "SecurityLists.h"
#include "WindowContract.h"
#include "clsGroup.h"
#include "clsUser.h"
#include "BusyPointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QTreeWidgetItem>

namespace {

constexpr int kTagRole = Qt::UserRole;     // MENU_ID of a tree node
constexpr int kGroupIdRole = Qt::UserRole; // Group_id of a group list entry
constexpr int kSecurityTab = 1;

const QString kRequestGroup = QStringLiteral("Group");
const QString kRequestUser = QStringLiteral("User");


// Sets a flag for the lifetime of the guard and restores it afterwards.
struct FlagGuard {
    explicit FlagGuard(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;
    bool &m_flag;
    bool m_old;
};

QString tagOf(const QTreeWidgetItem *node) { return node->data(0, kTagRole).toString(); }

bool confirmDeletion(const QString &text)
{
    return Prompt::show(text, QStringLiteral("Confirm Deletion"), Prompt::Icon::Warning,
                        Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

} // namespace

frmMenuLoader::frmMenuLoader(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmMenuLoader>())
{
    ui->setupUi(this);
    // Kept for maintenance, never shown.
    ui->cmdImportMenu->hide();
    ui->fmeUserDetails->hide();

    connect(ui->lstGroups, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            lstGroups_Click();
    });
    connect(ui->cmbGroupList, &QComboBox::activated, this, [this] { cmbGroupList_Click(); });
    connect(ui->lstUsers, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ValidateButtons();
    });
    connect(ui->trvMenuList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        if (!m_filling)
            trvMenuList_NodeCheck(node);
    });
    connect(ui->trvMenuList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        if (!m_filling)
            trvMenuList_NodeClick(node);
    });
    connect(ui->cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(ui->cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(ui->cmdImportMenu, &QPushButton::clicked, this, [this] { cmdImportMenu_Click(); });
    connect(ui->cmdGroupAdd, &QPushButton::clicked, this, &frmMenuLoader::AddGroup);
    connect(ui->cmdGrpMod, &QPushButton::clicked, this, &frmMenuLoader::ModifyGroup);
    connect(ui->cmdGroupDelete, &QPushButton::clicked, this, &frmMenuLoader::DeleteGroup);
    connect(ui->cmdUserAdd, &QPushButton::clicked, this, &frmMenuLoader::UserMenuAddUser);
    connect(ui->cmdUserModify, &QPushButton::clicked, this, &frmMenuLoader::UserMenuModifyPassword);
    connect(ui->cmdUserDelete, &QPushButton::clicked, this, &frmMenuLoader::UserMenuDeleteUser);
    for (QCheckBox *box : ui->fmeUserDetails->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, [this] { setPending(true); });

    // The batch starts with no group, so the tree shows nothing ticked until
    // the first group is chosen.
    m_batch.Clear();
    LoadMenuFromDB();
    LoadGroups();
    ValidateButtons();
    m_pending = false;
    ui->cmdApply->setEnabled(true);
    ui->tabProperties->setCurrentIndex(kSecurityTab);
}

frmMenuLoader::~frmMenuLoader() = default;

void frmMenuLoader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ChildWindow::placeOnFirstShow(this, m_placed);
}

// --- lists of groups and users ---

QString frmMenuLoader::selectedGroupId() const
{
    const QListWidgetItem *item = ui->lstGroups->currentItem();
    return item ? item->data(kGroupIdRole).toString() : QString();
}

QString frmMenuLoader::selectedGroupName() const
{
    const QListWidgetItem *item = ui->lstGroups->currentItem();
    return item ? item->text() : QString();
}

QString frmMenuLoader::comboGroupId() const
{
    return ui->cmbGroupList->currentIndex() < 0 ? QString() : ui->cmbGroupList->currentData().toString();
}

void frmMenuLoader::ValidateButtons()
{
    ui->tabProperties->setTabEnabled(kSecurityTab, ui->cmbGroupList->count() > 0);
    const bool group = ui->lstGroups->currentItem() != nullptr;
    ui->cmdGroupDelete->setEnabled(group);
    ui->cmdUserAdd->setEnabled(group);
    const bool user = ui->lstUsers->currentItem() != nullptr;
    ui->cmdUserModify->setEnabled(user);
    ui->cmdUserDelete->setEnabled(user);
    ui->cmdGroupAdd->setEnabled(true);
    ui->cmdGrpMod->setEnabled(true);
}

void frmMenuLoader::LoadGroups()
{
    BusyPointer busy;
    QList<SecurityLists::Group> groups;
    const bool read = SecurityLists::groups(gConnMain(), groups);
    {
        FlagGuard filling(m_filling);
        ui->lstGroups->clear();
        ui->cmbGroupList->clear();
        // Each entry keeps its group's id: two groups may share a name.
        for (const SecurityLists::Group &g : std::as_const(groups)) {
            auto *item = new QListWidgetItem(g.name, ui->lstGroups);
            item->setData(kGroupIdRole, g.id);
            ui->cmbGroupList->addItem(g.name, g.id);
        }
        ui->cmbGroupList->setCurrentIndex(-1);
    }
    if (!read || groups.isEmpty())
        return;
    ui->cmbGroupList->setCurrentIndex(0);
    cmbGroupList_Click();
    ui->lstGroups->setCurrentRow(0);
}

void frmMenuLoader::LoadUsers()
{
    BusyPointer busy;
    QStringList users;
    SecurityLists::usersOfGroup(gConnMain(), selectedGroupId(), users);
    {
        FlagGuard filling(m_filling);
        ui->lstUsers->clear();
        ui->lstUsers->addItems(users);
    }
    if (ui->lstUsers->count() > 0)
        ui->lstUsers->setCurrentRow(0);
    ValidateButtons();
}

void frmMenuLoader::lstGroups_Click()
{
    // The Security tab follows the group chosen here.
    const int row = ui->lstGroups->currentRow();
    if (row >= 0 && row < ui->cmbGroupList->count()) {
        ui->cmbGroupList->setCurrentIndex(row);
        cmbGroupList_Click();
    }
    LoadUsers();
    ValidateButtons();
}

// --- the menu tree and the rights ---

void frmMenuLoader::LoadMenuFromDB()
{
    BusyPointer busy;
    QList<SecurityLists::MenuNode> nodes;
    DbError error;
    const bool read = SecurityLists::menuTree(gConnMain(), nodes, &error);
    {
        FlagGuard filling(m_filling);
        ui->trvMenuList->clear();
        QHash<QString, QTreeWidgetItem *> byName;
        for (const SecurityLists::MenuNode &node : std::as_const(nodes)) {
            QTreeWidgetItem *parent = nullptr;
            if (!node.parent.isEmpty()) {
                parent = byName.value(node.parent);
                // Under a hidden entry: not granted here, as its parent is not.
                if (!parent)
                    continue;
            }
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->trvMenuList);
            item->setText(0, node.prompt);
            item->setData(0, kTagRole, node.id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            byName.insert(node.name, item);
        }
        ui->trvMenuList->expandAll();
    }
    if (!read)
        reportLoadFailure(error);
    LoadMenu();
}

void frmMenuLoader::LoadMenu()
{
    BusyPointer busy;
    DbError error;
    const bool read = m_batch.Load(comboGroupId(), &error);
    m_shownGroupId = comboGroupId();
    m_shownGroupName = ui->cmbGroupList->currentText();
    {
        FlagGuard filling(m_filling);
        // Each entry shows its own row only: a parent may be clear while
        // children are ticked.
        for (QTreeWidgetItemIterator it(ui->trvMenuList); *it; ++it) {
            const auto access = m_batch.access(tagOf(*it));
            (*it)->setCheckState(0, access && *access == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (!read)
        reportLoadFailure(error);
}

void frmMenuLoader::reportLoadFailure(const DbError &error) const
{
    Prompt::show(QStringLiteral("The menu rights could not be read.\n") + error.message(),
                 QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
}

void frmMenuLoader::trvMenuList_NodeCheck(QTreeWidgetItem *node)
{
    BusyPointer busy;
    SetNodeAccess(node);
    setPending(true);
}

void frmMenuLoader::SetNodeAccess(QTreeWidgetItem *node)
{
    // The whole subtree follows the entry; its parent stays as it is.
    const Qt::CheckState state = node->checkState(0);
    m_batch.setAccess(tagOf(node), state == Qt::Checked);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        {
            FlagGuard filling(m_filling);
            child->setCheckState(0, state);
        }
        SetNodeAccess(child);
    }
}

void frmMenuLoader::trvMenuList_NodeClick(QTreeWidgetItem *node) { EnsureRightsRow(node); }

void frmMenuLoader::EnsureRightsRow(QTreeWidgetItem *node)
{
    BusyPointer busy;
    if (m_batch.ensureRow(tagOf(node)))
        setPending(true);
}

void frmMenuLoader::setPending(bool pending)
{
    m_pending = pending;
    ui->cmdApply->setEnabled(pending);
}

bool frmMenuLoader::Applying()
{
    BusyPointer busy;
    DbError error;
    if (!m_batch.Apply(&error)) {
        // Nothing was written: the edits stay for another try.
        Prompt::show(QStringLiteral("The Security Settings for Group: ") + m_shownGroupName
                         + QStringLiteral(" could not be saved; they are still pending.\n") + error.message(),
                     QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
        return false;
    }
    setPending(false);
    return true;
}

bool frmMenuLoader::askToSave() const
{
    return Prompt::show(QStringLiteral("The Security Settings for Group: ") + m_shownGroupName
                            + QStringLiteral(" have changed,\nDo you want to Save Current Settings?"),
                        QStringLiteral("Settings Changed"), Prompt::Icon::Warning, Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

void frmMenuLoader::cmbGroupList_Click()
{
    // A group deleted meanwhile took its rights with it: its edits have
    // nothing left to apply to.
    if (m_pending && ui->cmbGroupList->findData(m_shownGroupId) < 0)
        setPending(false);
    if (m_pending) {
        if (comboGroupId() == m_shownGroupId)
            return;
        if (askToSave()) {
            if (!Applying()) {
                // The edits stay, and with them the group they belong to.
                const int shown = ui->cmbGroupList->findData(m_shownGroupId);
                ui->cmbGroupList->setCurrentIndex(shown);
                return;
            }
        } else {
            setPending(false);
        }
    }
    LoadMenu();
}

void frmMenuLoader::cmdApply_Click() { Applying(); }

void frmMenuLoader::cmdOk_Click()
{
    if (m_pending && !Applying())
        return;
    ChildWindow::close(this);
}

void frmMenuLoader::cmdCancel_Click()
{
    if (!m_pending) {
        ChildWindow::close(this);
        return;
    }
    if (askToSave()) {
        Applying();
        return;
    }
    setPending(false);
    LoadMenu();
}

// --- the menu import ---

void frmMenuLoader::cmdImportMenu_Click()
{
    if (ReadLine(MenuImport::FormFile()))
        Prompt::show(QStringLiteral("Menu Import Complete."));
}

bool frmMenuLoader::ReadLine(const QString &path)
{
    const QString unchanged = QStringLiteral("\nThe menu and the rights are as they were.");
    MenuImport import;
    bool imported = false;
    {
        BusyPointer busy;
        // The file must describe this main window's menu, entry for entry:
        // a control the table leaves out would be open to every group.
        QStringList controls;
        for (const MDIMain::MenuEntry &entry : MDIMain::menuTable())
            controls << entry.name;
        if (import.ReadLine(path, controls)) {
            DbError error;
            imported = import.Store(gConnMain(), &error);
            if (!imported)
                Prompt::show(QStringLiteral("The menu could not be imported.\n") + error.message() + unchanged,
                             QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
        }
    }
    if (!imported) {
        if (!import.failure().isEmpty())
            Prompt::show(import.failure() + unchanged, QStringLiteral("Menu Import"), Prompt::Icon::Warning);
        return false;
    }
    // Every right went with the old menu: nothing is pending any more.
    LoadMenuFromDB();
    setPending(false);
    return true;
}

// --- groups and users ---

void frmMenuLoader::requestMaster(const QString &kind, const char *window, const char *presetName,
                                  const QString &preset)
{
    m_request = kind;
    MDIMain *main = MDIMain::current();
    QWidget *master = main ? main->openWindow(QLatin1String(window)) : nullptr;
    if (!master)
        return;
    if (presetName)
        master->setProperty(presetName, preset);
    QMetaObject::invokeMethod(master, "LookUp", Qt::DirectConnection, Q_ARG(QWidget *, this));
}

void frmMenuLoader::AddGroup() { requestMaster(kRequestGroup, "frmGroupMaster", nullptr, QString()); }
void frmMenuLoader::NewGroup() { AddGroup(); }

void frmMenuLoader::ModifyGroup()
{
    requestMaster(kRequestGroup, "frmGroupMaster", "Group_ID", selectedGroupId());
}

void frmMenuLoader::UserMenuAddUser()
{
    requestMaster(kRequestUser, "frmUserMaster", "Group_ID", selectedGroupId());
}
void frmMenuLoader::NewUser() { UserMenuAddUser(); }

void frmMenuLoader::UserMenuModifyPassword()
{
    const QListWidgetItem *user = ui->lstUsers->currentItem();
    requestMaster(kRequestUser, "frmUserMaster", "User_ID", user ? user->text() : QString());
}

void frmMenuLoader::LookUpResult(const QString &)
{
    if (m_request == kRequestUser)
        LoadUsers();
    else if (m_request == kRequestGroup)
        LoadGroups();
    m_request.clear();
}

void frmMenuLoader::DeleteGroup()
{
    const QListWidgetItem *item = ui->lstGroups->currentItem();
    if (!item)
        return;
    if (confirmDeletion(QStringLiteral("Are You Sure you want to\nDelete Group: ") + item->text()
                        + QStringLiteral("?\n(Note: All respective Users will be Deleted)"))) {
        // The group goes with its users and its rights, or nothing goes.
        if (clsGroup(gConnMain()).Delete(item->data(kGroupIdRole).toString()))
            LoadGroups();
    }
    ValidateButtons();
}

void frmMenuLoader::UserMenuDeleteUser()
{
    const QListWidgetItem *item = ui->lstUsers->currentItem();
    if (!item)
        return;
    const QString id = item->text();
    if (!confirmDeletion(QStringLiteral("Are You Sure you want to\nDelete User: ") + id + QStringLiteral("?")))
        return;
    clsUser(gConnMain()).Delete(id);
    LoadUsers();
    ValidateButtons();
}
