#include "MDIMain.h"

#include "Db.h"
#include "ExternalProgram.h"
#include "Global.h"
#include "GlobalUi.h"
#include "KeyboardRules.h"
#include "Prompt.h"
#include "StatusBar.h"
#include "StatusPanels.h"
#include "ReadOnlyLook.h"
#include "TabPages.h"
#include "UserSession.h"
#include "WindowContract.h"
#include "WindowRegistry.h"
#include "modNew.h"
#include "Mnemonics.h"
#include "BusyPointer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <optional>

namespace {

QPointer<MDIMain> &currentMain()
{
    static QPointer<MDIMain> w;
    return w;
}

std::optional<QString> &commandLineOverride()
{
    static std::optional<QString> c;
    return c;
}

// What a menu entry does when it is chosen.
enum class Act {
    Submenu,    // holds entries
    Window,     // opens the window registered under the entry's name
    Separator,
    WindowList, // lists the open child windows
    SystemHelp,
    ManualHelp,
    Exit,
    Member,     // calls a member by name on the active window
    None,
};

struct MenuDef {
    const char *name;
    const char *caption;
    const char *parent; // nullptr: the menu bar
    bool hidden;
    Act act;
    const char *member = nullptr;
};

// The menu tree in menu order; the names are also those of the menu table,
// through which rights are granted.
const MenuDef kMenus[] = {
    {"mnuLookupTable", "&Lookup Table", nullptr, true, Act::Window},
    {"mnuLookUpTypeMaster", "&Lookup Types ", nullptr, true, Act::Window},
    {"mnuDetails", "&Branch Details", nullptr, false, Act::Submenu},
    {"mnuProforma1", "PROFORMA-I", "mnuDetails", false, Act::Submenu},
    {"mnuProforma1_A", "For Branches/Offices", "mnuProforma1", false, Act::Window},
    {"mnuProforma1_B", "For NAIOs", "mnuProforma1", false, Act::Window},
    {"mnuProforma2", "PROFORMA-II", "mnuDetails", false, Act::Submenu},
    {"mnuProforma2_A", "For Branches/Offices", "mnuProforma2", false, Act::Window},
    {"mnuProforma2_B", "For NAIOs", "mnuProforma2", false, Act::Window},
    {"mnuExport", "&Export", nullptr, false, Act::Submenu},
    {"mnuExportProforma1", "Proforma 1", "mnuExport", false, Act::Window},
    {"mnuExportProforma2", "Proforma 2", "mnuExport", false, Act::Window},
    {"mnuImport", "&Import", nullptr, false, Act::Submenu},
    {"mnuImportProforma1", "Proforma 1", "mnuImport", false, Act::Window},
    {"mnuImportProforma2", "Proforma 2", "mnuImport", false, Act::Window},
    {"mnuReports", "&Reports", nullptr, false, Act::Submenu},
    {"mnuProformaI", "FORMAT OF PROFORMA - I", "mnuReports", false, Act::Submenu},
    {"mnuProf1", "Branches/Offices", "mnuProformaI", false, Act::Window},
    {"mnuProf1NAIO", "NAIOs", "mnuProformaI", false, Act::Window},
    {"mnuProformaII", "FORMAT OF PROFORMA - II", "mnuReports", false, Act::Submenu},
    {"mnuProf2", "Branches/Offices", "mnuProformaII", false, Act::Window},
    {"mnuProf2NAIO", "NAIOs", "mnuProformaII", false, Act::Window},
    {"mnuData1", "1. ST-WISE NO. OF BR/OFF/NAIO OPENED IN A PERIOD ", "mnuReports", false, Act::Window},
    {"mnuData2", "2. ST-WISE NO. OF BR/OFF/NAIO CLOSED IN A PERIOD ", "mnuReports", false, Act::Window},
    {"mnuData3", "3. ST-WISE NO. OF BR/OFF/NAIO STATUS CHD IN A PERIOD ", "mnuReports", false, Act::Window},
    {"mnuData4", "4. TEXT FORMAT OF BR/OFF/NAIO OPENED IN A PERIOD ", "mnuReports", false, Act::Window},
    {"mnuData5", "5. TEXT FORMAT OF BR/OFF/NAIO CLOSED IN A PERIOD ", "mnuReports", false, Act::Window},
    {"mnuData6", "NIL Report", "mnuReports", false, Act::Window},
    {"mnuSecurity", "&Security", nullptr, false, Act::Submenu},
    {"mnuMenuSecurity", "Menu Security", "mnuSecurity", false, Act::Window},
    {"mnuChangePassword", "Change Password", nullptr, false, Act::Window},
    {"mnuWindowlist", "&Window", nullptr, false, Act::WindowList},
    {"mnuHelp", "&Help", nullptr, false, Act::Submenu},
    {"mnuTextD", "KUL System", "mnuHelp", false, Act::SystemHelp},
    {"mnuContents", "User Manual", "mnuHelp", false, Act::ManualHelp},
    {"mnuSepAboutUs", "-", "mnuHelp", false, Act::Separator},
    {"mnuAbout", "Software", "mnuHelp", false, Act::Window},
    {"mnuExit", "E&xit", nullptr, false, Act::Exit},
    {"mnuHiddenGroup", "HiddenGroupMenu", nullptr, true, Act::Submenu},
    {"mnuHiddenAddGroup", "&Add", "mnuHiddenGroup", false, Act::Member, "AddGroup"},
    {"mnuHiddenModifyGroup", "&Modify", "mnuHiddenGroup", false, Act::Member, "ModifyGroup"},
    {"mnuHiddenDeleteGroup", "&Delete", "mnuHiddenGroup", false, Act::Member, "DeleteGroup"},
    {"mnuHiddenUser", "HiddenUserMenu", "mnuHiddenGroup", true, Act::Submenu},
    {"mnuHiddenUserMenuAddUser", "&Add", "mnuHiddenUser", false, Act::Member, "UserMenuAddUser"},
    {"mnuHiddenUserMenuModifyPassword", "&Modify", "mnuHiddenUser", false, Act::Member, "UserMenuModifyPassword"},
    {"mnuHiddenUserMenuDeleteUser", "&Delete", "mnuHiddenUser", false, Act::Member, "UserMenuDeleteUser"},
    {"mnuHiddenUserMenuSepBar0", "-", "mnuHiddenUser", false, Act::Separator},
    {"mnuHiddenUserMenuChangeGroup", "&Change Group", "mnuHiddenUser", false, Act::None},
    {"mnuHiddenAccess", "HiddenAccessMenu", "mnuHiddenGroup", true, Act::Submenu},
    {"mnuHiddenAccessAdd", "&Add", "mnuHiddenAccess", false, Act::None},
    {"mnuHiddenAccessModify", "&Modify", "mnuHiddenAccess", false, Act::None},
    {"mnuHiddenAccessDelete", "&Delete", "mnuHiddenAccess", false, Act::None},
};

const MenuDef *findMenu(const QString &name)
{
    for (const MenuDef &m : kMenus)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Entries that the rights may withhold when the rights themselves cannot be
// read: everything but the way out, the window list and the help.
bool isRightsControlled(const MenuDef &m)
{
    if (m.act != Act::Window && m.act != Act::Submenu && m.act != Act::Member)
        return false;
    for (const MenuDef *d = &m; d; d = d->parent ? findMenu(QLatin1String(d->parent)) : nullptr)
        if (QLatin1String(d->name) == QLatin1String("mnuHelp"))
            return false;
    return true;
}

// The key of a toolbar button: Qt's standard key for the command where it has
// one, less the bindings that would edit a box; else a key of our own that
// edits nothing and is no menu's Alt letter. A key is never bound twice: a
// button shares the key of the menu entry that does the same, or the key with
// which the workspace frame of the active window closes it.
struct ButtonKey {
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination own = {};
    const char *menuEntry = nullptr;
    bool frameHoldsIt = false;
};

struct ButtonDef {
    const char *key;
    const char *caption; // nullptr: a separator
    const char *tooltip;
    const char *member;  // called by name on the active window
    QStyle::StandardPixmap picture;
    ButtonKey keys = {};
};

// Cancel has no command, and its standard key, Escape, closes the child window.
const ButtonDef kButtons[] = {
    {"New", "New", "New", "NewRecord", QStyle::SP_FileIcon, {QKeySequence::New}},
    {"Save", "Save", "Save", "SaveRecord", QStyle::SP_DialogSaveButton, {QKeySequence::Save}},
    // Qt's Delete is the key that deletes a character.
    {"Delete", "Delete", "Delete", "DeleteRecord", QStyle::SP_TrashIcon, {.own = Qt::CTRL | Qt::Key_D}},
    {"Cancel", "Cancel", "Cancel", nullptr, QStyle::SP_DialogCancelButton},
    {"NAVBAR", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"First", "First", "First Record", "FirstRecord", QStyle::SP_MediaSkipBackward, {.own = Qt::ALT | Qt::Key_Home}},
    {"Previous", "Previous", "Previous Record", "PreviousRecord", QStyle::SP_MediaSeekBackward,
     {QKeySequence::Back, Qt::ALT | Qt::Key_Left}},
    {"Next", "Next", "Next Record", "NextRecord", QStyle::SP_MediaSeekForward,
     {QKeySequence::Forward, Qt::ALT | Qt::Key_Right}},
    {"Last", "Last", "Last Record", "LastRecord", QStyle::SP_MediaSkipForward, {.own = Qt::ALT | Qt::Key_End}},
    {"FormBar", nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Refresh", "Query", "Refresh", "QueryRecords", QStyle::SP_BrowserReload, {QKeySequence::Refresh, Qt::Key_F5}},
    {"Form", "Close", "Form", nullptr, QStyle::SP_BrowserStop, {.standard = QKeySequence::Close, .frameHoldsIt = true}},
    {"Help", "Help", "Help", nullptr, QStyle::SP_DialogHelpButton, {.menuEntry = "mnuContents"}},
    {"Exit", "Exit", "Exit", nullptr, QStyle::SP_DialogCloseButton, {QKeySequence::Quit, Qt::CTRL | Qt::Key_Q}},
};

// Whether a key edits or moves within a box or a list: a plain key, or one of
// Qt's editing keys.
bool editsABox(const QKeySequence &key)
{
    if (key.isEmpty())
        return true;
    const QKeyCombination first = key[0];
    const Qt::KeyboardModifiers held = first.keyboardModifiers() & ~Qt::KeypadModifier;
    const bool functionKey = first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35;
    if (!(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !functionKey)
        return true;
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Deselect,
        QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
        QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
        QKeySequence::InsertLineSeparator, QKeySequence::InsertParagraphSeparator, QKeySequence::NextChild,
        QKeySequence::PreviousChild, QKeySequence::Cancel};
    for (QKeySequence::StandardKey standard : editing)
        if (QKeySequence::keyBindings(standard).contains(key))
            return true;
    return false;
}

QList<QKeySequence> buttonKeys(const ButtonKey &keys)
{
    QList<QKeySequence> usable;
    if (keys.standard != QKeySequence::UnknownKey)
        for (const QKeySequence &key : QKeySequence::keyBindings(keys.standard))
            if (!editsABox(key))
                usable << key;
    if (usable.isEmpty() && keys.own != QKeyCombination())
        usable << QKeySequence(keys.own);
    return usable;
}

// Whether a keyboard lock is on, as the kernel's keyboard lights show it.
// Where the lights cannot be read the lock counts as off.
bool lockLightOn(const QString &suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System);
    for (const QString &name : names) {
        QFile f(leds.filePath(name) + QStringLiteral("/brightness"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}


} // namespace

MDIMain::MDIMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZEV - KUL System") + QString(61, QLatin1Char(' ')));
    // The child windows' title bars take it from here.
    setWindowIcon(Global::ProgramIcon());
    // Fill the screen even where no window manager honours the maximised state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    currentMain() = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // A child window larger than the work area is reached whole by scrolling,
    // and the box that gets the focus is scrolled into view.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { scrollIntoView(now); });

    buildMenus();
    buildToolBar();
    buildStatusBar();
    qApp->installEventFilter(this);

    // Loading: the command line, the rights, the user panel, the banner.
    const QString commandLine = commandLineOverride().value_or(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    if (!commandLine.isEmpty())
        Prompt::show(commandLine, Global::AppTitle(), Prompt::Icon::None, Prompt::Ok);
    authorize();
    findChild<QLabel *>(QStringLiteral("sbrPanel4"))->setText(QString());
    m_banner->setText(gBankID.trimmed() + QLatin1Char(' ') + gBankName.trimmed());
}

MDIMain::~MDIMain()
{
    qApp->removeEventFilter(this);
    // The child windows going with the main window move the focus: no main
    // window is left to scroll.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

MDIMain *MDIMain::current() { return currentMain(); }

void MDIMain::setCommandLine(const QString &commandLine) { commandLineOverride() = commandLine; }
QString MDIMain::systemHelpFile() { return QStringLiteral("KulTextHelp.chm"); }
QString MDIMain::manualHelpFile() { return QStringLiteral("ZEVMDBHelp.chm"); }

void MDIMain::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuDef &m : kMenus) {
        const QString name = QLatin1String(m.name);
        const QString caption = QString::fromLatin1(m.caption);
        QWidget *container = m.parent ? static_cast<QWidget *>(menus.value(QLatin1String(m.parent)))
                                      : static_cast<QWidget *>(menuBar());
        QAction *action = nullptr;
        if (m.act == Act::Submenu || m.act == Act::WindowList) {
            auto *menu = new QMenu(caption, container);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            container->addAction(action);
            if (m.act == Act::WindowList) {
                m_windowList = menu;
                connect(menu, &QMenu::aboutToShow, this, &MDIMain::refreshWindowList);
            }
        } else if (m.act == Act::Separator) {
            action = new QAction(container);
            action->setSeparator(true);
            container->addAction(action);
        } else {
            action = new QAction(caption, container);
            container->addAction(action);
            connect(action, &QAction::triggered, this, [this, name] { runMenuEntry(name); });
        }
        action->setObjectName(name);
        action->setVisible(!m.hidden);
        m_entries.insert(name, action);
    }
    // F10 reaches the menu bar, as Alt alone does, and its first menu opens.
    // The menu bar then holds the keyboard until it closes: Enter on an entry
    // without a menu (Change Password, Exit) runs it once, and no key reaches
    // the window behind or the window that opens.
    auto *toMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    toMenus->setContext(Qt::WindowShortcut);
    connect(toMenus, &QShortcut::activated, this, [this] {
        QMenuBar *bar = menuBar();
        // Alt pressed and let go alone is what gives the menu bar the keyboard.
        if (!bar->activeAction()) {
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : this;
            QKeyEvent altPressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(focus, &altPressed);
            QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &altReleased);
        }
        for (QAction *entry : bar->actions())
            if (entry->isVisible() && entry->isEnabled() && entry->menu()) {
                bar->setActiveAction(entry);
                return;
            }
    });

    QAction *manual = m_entries.value(QStringLiteral("mnuContents"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    manual->setShortcutContext(Qt::ApplicationShortcut);
    addAction(manual);
}

void MDIMain::buildToolBar()
{
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("opBar"));
    m_bar->setMovable(false);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_bar);
    for (const ButtonDef &b : kButtons) {
        const QString key = QLatin1String(b.key);
        QAction *action = nullptr;
        if (!b.caption) {
            action = m_bar->addSeparator();
        } else {
            action = m_bar->addAction(style()->standardIcon(b.picture), QString::fromLatin1(b.caption));
            // The buttons take no focus: each has a key, shown with its tip.
            QList<QKeySequence> keys = buttonKeys(b.keys);
            if (b.keys.menuEntry) {
                keys = m_entries.value(QLatin1String(b.keys.menuEntry))->shortcuts();
            } else if (!b.keys.frameHoldsIt) {
                action->setShortcuts(keys);
                action->setShortcutContext(Qt::WindowShortcut);
            }
            QString tip = QString::fromLatin1(b.tooltip);
            if (!keys.isEmpty())
                tip += QStringLiteral(" (%1)").arg(keys.first().toString(QKeySequence::NativeText));
            action->setToolTip(tip);
            connect(action, &QAction::triggered, this, [this, key] { opBar_ButtonClick(key); });
        }
        action->setObjectName(key);
        action->setData(key);
    }

    // The banner: the configured bank in bold red, on the toolbar.
    m_banner = new QLineEdit(m_bar);
    m_banner->setObjectName(QStringLiteral("txtBankName"));
    m_banner->setReadOnly(true);
    m_banner->setFrame(false);
    m_banner->setEnabled(false);
    m_banner->setAlignment(Qt::AlignCenter);
    QFont font = m_banner->font();
    font.setBold(true);
    font.setPointSize(12);
    m_banner->setFont(font);
    QPalette palette = m_banner->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, Qt::red);
    m_banner->setPalette(palette);
    m_banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_bar->addWidget(m_banner);
}

void MDIMain::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("Sbar"));
    setStatusBar(bar);
    const char *const tips[] = {"Status", "CapsLock Status", "NumLock Status", "Current User Logged In", "Form Status", ""};
    QList<QLabel *> panels;
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbrPanel%1").arg(i + 1));
        panel->setToolTip(QString::fromLatin1(tips[i]));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            bar->addWidget(panel, 1);
        else
            bar->addPermanentWidget(panel);
        panels.append(panel);
    }
    m_capsPanel = panels[1];
    m_numPanel = panels[2];
    m_capsPanel->setText(QStringLiteral("CAPS"));
    m_numPanel->setText(QStringLiteral("NUM"));
    panels[5]->setText(QStringLiteral("ZEV"));
    refreshLockKeys();

    StatusPanels::attach(gStatusBar(), panels[0], panels[4]);
    gStatusBar().setMessage(QStringLiteral("Ready"));
}

void MDIMain::refreshLockKeys()
{
    m_capsPanel->setEnabled(lockLightOn(QStringLiteral("capslock")));
    m_numPanel->setEnabled(lockLightOn(QStringLiteral("numlock")));
}

bool MDIMain::eventFilter(QObject *watched, QEvent *event)
{
    // Alt with a letter that the active child window underlines is that
    // window's, before the menu bar's: the override keeps the menu bar's
    // shortcut from firing, and the key itself acts in the window.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QWidget *child = activeChild();
        const auto *receiver = static_cast<QWidget *>(watched);
        if (child && Mnemonics::isAltLetter(key) && (receiver == child || child->isAncestorOf(receiver))) {
            if (event->type() == QEvent::ShortcutOverride) {
                if (Mnemonics::has(child, key)) {
                    event->accept();
                    return true;
                }
            } else if (Mnemonics::press(child, key)) {
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            refreshLockKeys();
    } else if (event->type() == QEvent::ApplicationActivate) {
        refreshLockKeys();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIMain::authorize()
{
    BusyPointer busy;
    UserSession *session = UserSession::current();
    const QString group = session ? session->groupId() : QString();
    const bool admin = group.trimmed().toUpper() == QLatin1String("ADMIN");

    QString failure;
    QSqlQuery rows(gConnMain());
    DbError error;
    if (!Db::exec(rows, QStringLiteral("Select * from APPL_MENU "), {}, &error)) {
        failure = error.message();
        if (!admin)
            disableControlledEntries();
    } else {
        while (rows.next()) {
            QAction *entry = m_entries.value(rows.value(QStringLiteral("MENU_NAME")).toString());
            if (!entry)
                continue;
            const QString menuId = rows.value(QStringLiteral("MENU_ID")).toString();
            QString why;
            const auto right = session ? session->menuRight(menuId, group, &why) : UserSession::MenuRight::Unreadable;
            entry->setEnabled(right == UserSession::MenuRight::Granted);
            if (right == UserSession::MenuRight::Unreadable && failure.isEmpty())
                failure = why.isEmpty() ? QStringLiteral("No user is logged in.") : why;
        }
    }
    // Without readable rights the entries they govern stay closed; say so.
    if (!failure.isEmpty() && !admin)
        Prompt::show(QStringLiteral("The menu rights could not be read; the menu entries they control are "
                                    "disabled.\n")
                         + failure,
                     QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
}

void MDIMain::disableControlledEntries()
{
    for (const MenuDef &m : kMenus)
        if (isRightsControlled(m))
            m_entries.value(QLatin1String(m.name))->setEnabled(false);
}

void MDIMain::pro_Activate(bool show) { m_bar->setVisible(show); }

void MDIMain::scrollIntoView(QWidget *control)
{
    QWidget *viewport = m_mdi->viewport();
    if (!control || !control->isVisible() || !viewport->isAncestorOf(control))
        return;
    constexpr int kMargin = 8;
    const QRect shown = viewport->rect();
    const QRect box(control->mapTo(viewport, QPoint(0, 0)), control->size());
    const auto scroll = [](QScrollBar *bar, int from, int to, int low, int high) {
        // The box's far edge in view, but never its near edge out of it.
        int by = 0;
        if (to + kMargin > high)
            by = to + kMargin - high;
        if (from - kMargin - by < low)
            by = from - kMargin - low;
        if (by != 0)
            bar->setValue(bar->value() + by);
    };
    scroll(m_mdi->verticalScrollBar(), box.top(), box.bottom(), shown.top(), shown.bottom());
    scroll(m_mdi->horizontalScrollBar(), box.left(), box.right(), shown.left(), shown.right());
}

QWidget *MDIMain::activeChild() const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    if (!sub)
        sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QWidget *MDIMain::openWindow(const QString &menuName)
{
    QMdiSubWindow *open = m_open.value(menuName);
    if (open && m_mdi->subWindowList().contains(open)) {
        // To the front as it is; only a minimised window is restored.
        if (open->isMinimized())
            open->showNormal();
        m_mdi->setActiveSubWindow(open);
        return open->widget();
    }
    QWidget *window = WindowRegistry::create(menuName);
    if (!window)
        return nullptr;
    // A window laid out by hand keeps the size it was drawn at: its frame
    // would otherwise shrink it to what it has no layout to tell.
    if (!window->layout() && window->minimumSize() != window->maximumSize())
        window->setFixedSize(window->size());
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    TabPages::attach(window);
    ReadOnlyLook::attach(window);
    m_open.insert(menuName, sub);
    window->show();
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    // A window that puts the focus nowhere itself opens with it in its first
    // control, as Tab would find it.
    if (QWidget *focus = QApplication::focusWidget(); !focus || !window->isAncestorOf(focus))
        if (QWidget *first = KeyboardRules::firstStop(window))
            first->setFocus(Qt::TabFocusReason);
    return window;
}

void MDIMain::runMenuEntry(const QString &name)
{
    const MenuDef *m = findMenu(name);
    if (!m)
        return;
    switch (m->act) {
    case Act::Window:
        openWindow(name);
        break;
    case Act::SystemHelp:
        openHelp(systemHelpFile());
        break;
    case Act::ManualHelp:
        openHelp(manualHelpFile());
        break;
    case Act::Exit:
        close();
        break;
    case Act::Member:
        WindowContract::call(activeChild(), m->member);
        break;
    default:
        break;
    }
}

void MDIMain::refreshWindowList()
{
    for (QAction *a : std::as_const(m_windowActions))
        m_windowList->removeAction(a);
    qDeleteAll(m_windowActions);
    m_windowActions.clear();

    const auto subs = m_mdi->subWindowList();
    QMdiSubWindow *active = m_mdi->currentSubWindow();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs.at(i);
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()), m_windowList);
        a->setCheckable(true);
        a->setChecked(sub == active);
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                m_mdi->setActiveSubWindow(sub);
        });
        m_windowList->addAction(a);
        m_windowActions.append(a);
    }
}

void MDIMain::opBar_ButtonClick(const QString &key)
{
    gStatusBar().setMessage(QString());
    QWidget *active = activeChild();
    if (key == QLatin1String("Form")) {
        if (QMdiSubWindow *sub = m_mdi->currentSubWindow())
            sub->close();
        return;
    }
    if (key == QLatin1String("Exit")) {
        close();
        return;
    }
    if (key == QLatin1String("Help")) {
        openHelp(manualHelpFile());
        return;
    }
    for (const ButtonDef &b : kButtons)
        if (b.member && key == QLatin1String(b.key) && active)
            WindowContract::call(active, b.member);
}

void MDIMain::openHelp(const QString &fileName)
{
    const QString path = QDir(modNew::ProgramFolder()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        Prompt::show(QStringLiteral("The help file \"%1\" was not found.").arg(QDir::toNativeSeparators(path)),
                     Global::AppTitle(), Prompt::Icon::Warning);
        return;
    }
    // The desktop's handler for the file's kind opens it.
    const bool opened = ExternalProgram::start(QStringLiteral("xdg-open"), {path});
    if (!opened)
        Prompt::show(QStringLiteral("No program on this computer opens the help file \"%1\".")
                         .arg(QDir::toNativeSeparators(path)),
                     Global::AppTitle(), Prompt::Icon::Warning);
}

bool MDIMain::ConfirmExit()
{
    return Prompt::show(QStringLiteral("Do you want to Exit ?"), Global::AppTitle(), Prompt::Icon::Question,
                        Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

void MDIMain::closeEvent(QCloseEvent *event)
{
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    // Every child window runs its own close checks; one that stays open
    // keeps the main window open and the user logged in.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    if (UserSession *session = UserSession::current()) {
        QString error;
        if (!session->logout(&error))
            Prompt::show(QStringLiteral("The logout could not be recorded; the user stays marked as logged in.\n")
                             + error,
                         QStringLiteral("Contact Administrator"), Prompt::Icon::Critical);
    }
    UserSession::release();
    event->accept();
    // The program ends with the main window: windows of its own beside it,
    // such as the report viewer, close too, so nothing stays open after the
    // user has left.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && !window->isModal())
            window->close();
}

QList<MDIMain::MenuEntry> MDIMain::menuTable()
{
    QList<MenuEntry> entries;
    for (const MenuDef &m : kMenus)
        entries.append({QLatin1String(m.name), QString::fromLatin1(m.caption),
                        m.parent ? QString::fromLatin1(m.parent) : QString(), !m.hidden});
    return entries;
}
