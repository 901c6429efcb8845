#include "ChildWindow.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

QMdiSubWindow *ChildWindow::frameOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

QWidget *ChildWindow::outer(QWidget *window)
{
    if (QMdiSubWindow *frame = frameOf(window))
        return frame;
    return window;
}

bool ChildWindow::close(QWidget *window)
{
    return window && outer(window)->close();
}

void ChildWindow::placeOnFirstShow(QWidget *window, bool &placed)
{
    if (placed)
        return;
    placed = true;
    if (QMdiSubWindow *frame = frameOf(window)) {
        useDialogFrame(frame);
        frame->move(0, 0);
    }
}

void ChildWindow::useDialogFrame(QMdiSubWindow *frame)
{
    if (!frame)
        return;
    const bool visible = frame->isVisible();
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    if (QLayout *layout = frame->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (visible)
        frame->show();
}

void ChildWindow::bringToFront(QWidget *window)
{
    if (!window)
        return;
    if (QMdiSubWindow *frame = frameOf(window)) {
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        frame->raise();
    } else {
        window->raise();
        window->activateWindow();
    }
    window->setFocus();
}
