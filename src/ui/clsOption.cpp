#include "clsOption.h"

#include "Global.h"
#include "GlobalUi.h"
#include "clsTextBox.h"

#include <QAbstractButton>
#include <QKeyEvent>

clsOption::clsOption(QObject *parent)
    : QObject(parent)
{
}

void clsOption::OptCtl(QAbstractButton *option)
{
    clsTextBox::Attach(this, m_txt, option);
}

bool clsOption::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event comes first: a button being destroyed still sends
    // events, and it is no longer the button the pointer names.
    if (event->type() != QEvent::KeyPress || watched != m_txt)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    Global::HandleNavigationKey(key);
    // An option button's own arrow keys would move the focus along its group a
    // second time: one control per key press.
    return clsTextBox::IsNavigationKey(key);
}
