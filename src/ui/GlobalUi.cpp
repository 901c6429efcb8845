#include "GlobalUi.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>

namespace {

// Whether the Tab key would stop at this widget.
bool takesTabFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The window the focus moves within: the child window of the main window
// that holds `w`, or else its top-level window.
const QWidget *focusWindowOf(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return p;
    return w->window();
}

QWidget *stepFocus(QWidget *from, bool forward)
{
    if (!from)
        return nullptr;
    QWidget *w = from;
    const QWidget *window = focusWindowOf(from);
    // The focus chain is circular; one lap at most.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (window->isAncestorOf(w) && takesTabFocus(w) && w->focusProxy() == nullptr)
            return w;
    }
    return nullptr;
}

// A move made from the keyboard shows where the focus went as Tab does: the
// window then draws the focus frame of a check box or an option, which it
// leaves out after a click.
void moveFocus(QWidget *to, Qt::FocusReason reason)
{
    if (!to)
        return;
    to->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    to->setFocus(reason);
    to->update();
}

} // namespace

void Global::HandleNavigationKey(int key)
{
    QWidget *window = QApplication::activeWindow();
    if (key == Qt::Key_Down || key == Qt::Key_Enter || key == Qt::Key_Return)
        FocusNextControl(window, key);
    if (key == Qt::Key_Up)
        FocusPreviousControl(window, key);
}

void Global::FocusNextControl(QWidget *, int)
{
    moveFocus(stepFocus(QApplication::focusWidget(), true), Qt::TabFocusReason);
}

void Global::FocusPreviousControl(QWidget *, int key)
{
    if (key != Qt::Key_Up)
        return;
    moveFocus(stepFocus(QApplication::focusWidget(), false), Qt::BacktabFocusReason);
}

void Global::SelectAllText(QLineEdit *box)
{
    if (box)
        box->setSelection(0, box->text().size());
}

int Global::CaptionWidth(const QWidget *window)
{
    // Title bars set their captions in bold more often than not.
    constexpr int kTitleBarExtra = 100;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarExtra;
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
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zevkul-%1.png").arg(size), QSize(size, size));
    return icon;
}
