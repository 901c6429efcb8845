#include "CallerHold.h"

#include "ChildWindow.h"
#include "Prompt.h"
#include "WindowContract.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CallerHold::~CallerHold()
{
    if (m_caller)
        m_caller->setEnabled(true);
}

void CallerHold::take(QWidget *caller, const QString &caption)
{
    if (m_caller) {
        Prompt::info(caption + QStringLiteral(" already in use.") + QLatin1Char('\n')
                     + QStringLiteral("Please complete previous request."));
        return;
    }
    if (!caller)
        return;
    m_callerFocus = caller->focusWidget();
    caller->setEnabled(false);
    m_caller = caller;
}

void CallerHold::settle(QWidget *popup) const
{
    if (QMdiSubWindow *callerFrame = ChildWindow::frameOf(m_caller)) {
        if (QMdiArea *area = callerFrame->mdiArea()) {
            ChildWindow::useDialogFrame(area->addSubWindow(popup));
            return;
        }
    }
    popup->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void CallerHold::answer()
{
    if (m_caller)
        WindowContract::callWithText(m_caller, "LookUpResult", QString());
}

void CallerHold::release()
{
    QPointer<QWidget> caller = m_caller;
    QPointer<QWidget> focus = m_callerFocus;
    m_caller = nullptr;
    m_callerFocus = nullptr;
    if (caller) {
        caller->setEnabled(true);
        ChildWindow::bringToFront(caller);
        // The clerk goes on in the control they left, not in the window itself.
        if (focus && caller->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
}
