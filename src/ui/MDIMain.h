#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The multiple-document main window: the menus that open every working
// window, the toolbar whose record commands act on the active child window
// by member name, the bank banner and the status bar. Shown once per run,
// after a successful login.
class MDIMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit MDIMain(QWidget *parent = nullptr);
    ~MDIMain() override;

    // The main window of this run, while it is open.
    static MDIMain *current();

    // Enables each entry that the menu table lists by the rights of the
    // logged-in user's group.
    void authorize();
    // Shows or hides the toolbar.
    Q_INVOKABLE void pro_Activate(bool show);

    QMdiArea *mdiArea() const { return m_mdi; }
    // The child window of the active (or, offscreen, current) sub-window.
    QWidget *activeChild() const;
    // Opens the window of a menu entry, or brings it to the front when it is
    // open already. nullptr when no window is registered for the entry.
    QWidget *openWindow(const QString &menuName);

    // The text shown while the window loads; by default the program's own
    // command-line arguments.
    static void setCommandLine(const QString &commandLine);
    // Opens a help file with the desktop's handler; false when none could.

    static QString systemHelpFile();
    static QString manualHelpFile();

    // One entry of the menu, as the form description file lists it for the
    // menu import.
    struct MenuEntry {
        QString name;
        QString caption;
        QString parent; // empty: an entry of the menu bar
        bool visible = true;
    };
    // Every menu entry, in menu order.
    static QList<MenuEntry> menuTable();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void refreshWindowList();
    void refreshLockKeys();
    void runMenuEntry(const QString &name);
    void opBar_ButtonClick(const QString &key);
    bool ConfirmExit();
    void openHelp(const QString &fileName);
    void disableControlledEntries();
    void scrollIntoView(QWidget *control);

    QMdiArea *m_mdi = nullptr;
    QToolBar *m_bar = nullptr;
    QLineEdit *m_banner = nullptr;
    QMenu *m_windowList = nullptr;
    QList<QAction *> m_windowActions;
    QLabel *m_capsPanel = nullptr;
    QLabel *m_numPanel = nullptr;
    QHash<QString, QAction *> m_entries;
    QHash<QString, QPointer<QMdiSubWindow>> m_open;
};
