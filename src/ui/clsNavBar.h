#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QToolBar;

// Enables, disables or hides the record-navigation buttons ("First",
// "Previous", "Next", "Last") of the main window's toolbar opBar. A button is
// the toolbar action whose object name (or data) is its key.
class clsNavBar
{
public:
    // Navigation states of a query collection, as SetNavbar takes them.
    enum State { Between = 0, NothingFound = 1, OnFirst = 2, OnLast = 3, OnlyOne = 4, Hidden = 5 };

    // Acts on the toolbar "opBar" of the application's main window.
    clsNavBar();
    // Acts on the given toolbar.
    explicit clsNavBar(QToolBar *toolbar);

    // Hides the four buttons.
    void Hide();
    // Disables "Next" and "Last". (EOF itself is the C library's end-of-file macro.)
    void EOF_();
    // Disables "Previous" and "First".
    void BOF();
    // Sets the four buttons by a navigation state; other states change nothing.
    void SetNavbar(int state);

private:
    QToolBar *toolbar() const;
    QAction *button(const QString &key) const;
    void setEnabled(const QString &key, bool enabled) const;

    QPointer<QToolBar> m_toolbar;
    bool m_fixed = false;
};
