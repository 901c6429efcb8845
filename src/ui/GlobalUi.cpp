/*
 * Gives the data-entry windows their control helpers: Enter and arrow keys move the focus as Tab
 * does, along with text selection, caption measuring, list pruning and the program's multi-size
 * icon.
 */
#include "GlobalUi.h"

#include "KeyboardRules.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>

void Global::HandleNavigationKey(int key)
{
    QWidget *window = QApplication::activeWindow();
    // Keys other than Down, Enter, Return and Up do nothing.
    if (key == Qt::Key_Down || key == Qt::Key_Enter || key == Qt::Key_Return)
        FocusNextControl(window, key);
    if (key == Qt::Key_Up)
        FocusPreviousControl(window, key);
}

void Global::FocusNextControl(QWidget *, int)
{
    KeyboardRules::moveAsTab(true);
}

void Global::FocusPreviousControl(QWidget *, int key)
{
    // Only Up moves backward; any other key passed here is ignored.
    if (key == Qt::Key_Up)
        KeyboardRules::moveAsTab(false);
}

void Global::SelectAllText(QLineEdit *box)
{
    if (box)
        box->setSelection(0, box->text().size());
}

QFont Global::CaptionFont()
{
    // Title bars set their captions in bold more often than not.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int Global::CaptionWidth(const QWidget *window)
{
    // With a title 180 pixels wide in the caption font, the window needs 280.
    return QFontMetrics(CaptionFont()).horizontalAdvance(window->windowTitle()) + kTitleBarExtra;
}

void Global::RemoveSelectedItems(QListWidget *list)
{
    if (!list)
        return;
    // An item with a check box goes when it is ticked, any other when it is selected.
    for (int i = list->count() - 1; i >= 0; --i) {
        const QListWidgetItem *item = list->item(i);
        const QVariant tick = item->data(Qt::CheckStateRole);
        if (tick.isValid() ? tick.toInt() == Qt::Checked : item->isSelected())
            delete list->takeItem(i);
    }
}

QIcon Global::ProgramIcon()
{
    QIcon icon;
    // Each size gets its own file, so every place the icon is shown can pick the nearest size.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zevkul-%1.png").arg(size), QSize(size, size));
    return icon;
}
