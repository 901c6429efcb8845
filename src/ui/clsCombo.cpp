#include "clsCombo.h"

#include "Global.h"
#include "GlobalUi.h"
#include "clsTextBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

clsCombo::clsCombo(QObject *parent)
    : QObject(parent)
{
}

void clsCombo::TextBoxcmbCtl(QComboBox *combo)
{
    clsTextBox::Attach(this, m_cmb, combo);
}

bool clsCombo::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event comes first: a box being destroyed still sends
    // events, and it is no longer the combo box the pointer names.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress)
        return false;
    if (!m_cmb || watched != m_cmb)
        return false;
    if (event->type() == QEvent::FocusIn) {
        static_cast<QObject *>(m_cmb.data())->event(event);
        Global::SelectAllText(m_cmb->lineEdit());
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        return keyPress(static_cast<QKeyEvent *>(event));
    return false;
}

bool clsCombo::keyPress(QKeyEvent *event)
{
    // The combo box still handles the key itself after the focus has moved.
    Global::HandleNavigationKey(event->key());
    const QString text = event->text();
    if (text.size() != 1 || !clsTextBox::IsTypedChar(text.front()))
        return false;

    QChar c = text.front();
    const QString remaining = m_cmb->lineEdit() ? clsTextBox::RemainingText(m_cmb->lineEdit()) : m_cmb->currentText();
    if (!clsTextBox::FilterChar(m_type, c, remaining))
        return true;
    if (c != text.front() && m_cmb->lineEdit()) {
        m_cmb->lineEdit()->insert(QString(c));
        return true;
    }
    return false;
}
