#include "clsListBox.h"

#include "Global.h"
#include "GlobalUi.h"
#include "clsTextBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

clsListBox::clsListBox(QObject *parent)
    : QObject(parent)
{
}

void clsListBox::ListBoxcmbCtl(QAbstractItemView *list)
{
    clsTextBox::Attach(this, m_lstBox, list);
}

bool clsListBox::eventFilter(QObject *watched, QEvent *event)
{
    // The list still handles the key itself after the focus has moved. The
    // kind of event comes first: a list being destroyed still sends events,
    // and it is no longer the list the pointer names.
    if (event->type() == QEvent::KeyPress && watched == m_lstBox)
        Global::HandleNavigationKey(static_cast<QKeyEvent *>(event)->key());
    return false;
}
