#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// What the user, group and password windows share: each is a fixed-size
// child window at the top left corner of the workspace, Escape anywhere in
// it closes it, and it goes when it is closed.
class SecurityWindow : public QWidget
{
    Q_OBJECT

protected:
    explicit SecurityWindow(QWidget *parent = nullptr);

    // Runs whenever the window becomes the active child window.
    virtual void Form_Activate() {}
    // Asks the main window to show its toolbar.
    static void showToolbar();
    // Closes the window with its workspace frame.
    void unload();

    // A required entry is missing: says so, and puts the focus into its box.
    static void refuse(const QString &message, QWidget *box);
    // "Do you want to delete the record?"; true on Yes.
    static bool confirmDelete();
    // Shows a stored flag in its drop-down list; a value the list does not
    // hold shows blank.
    static void showFlag(QComboBox *list, const QString &value);
    // Gives a lookup picture its image.
    static void setLookupPicture(QLabel *picture);

    void showEvent(QShowEvent *event) override;

private:
    void place();

    bool m_placed = false;
};
