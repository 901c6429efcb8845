#include "CodeListWindow.h"

#include "Global.h"
#include "HelpResolvers.h"
#include "Prompt.h"
#include "clsParameterMaster.h"
#include "clsParameterTypeMaster.h"
#include "clsTextBox.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>

namespace {

QWidget *frameOf(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    return sub ? static_cast<QWidget *>(sub) : window;
}

} // namespace

void CodeListWindow::placeTopLeft(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        // A fixed-size window: no minimise or maximise button on its frame.
        const Qt::WindowFlags fixed = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                      | Qt::WindowCloseButtonHint;
        if (sub->windowFlags() != fixed) {
            sub->setWindowFlags(fixed);
            sub->show();
        }
    }
    frameOf(window)->move(0, 0);
}

void CodeListWindow::setPicture(QLabel *picture)
{
    picture->setPixmap(picture->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
}

void CodeListWindow::setUpNewFlag(QLabel *label)
{
    QSizePolicy keep = label->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keep);
    label->hide();
}

CodeListWindow::LeaveWatcher::LeaveWatcher(QLineEdit *box, std::function<void()> handler)
    : m_handler(std::move(handler)), m_hasFocus(box->hasFocus())
{
    box->installEventFilter(this);
}

bool CodeListWindow::LeaveWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_hasFocus = true;
    if (event->type() == QEvent::FocusOut && m_hasFocus && clsTextBox::IsLeaving(static_cast<QFocusEvent *>(event))) {
        m_hasFocus = false;
        if (static_cast<QWidget *>(watched)->isVisible())
            m_handler();
    }
    return false;
}

bool CodeListWindow::confirmDelete()
{
    return Prompt::show(QStringLiteral("Do you really want to delete this record?"), Global::AppTitle(),
                        Prompt::Icon::None, Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

void CodeListWindow::refuse(const QString &message, QWidget *box)
{
    Prompt::show(message, Global::AppTitle(), Prompt::Icon::None);
    box->setFocus();
}
