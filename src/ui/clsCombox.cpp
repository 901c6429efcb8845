#include "clsCombox.h"

#include "Global.h"
#include "GlobalUi.h"
#include "clsTextBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

clsCombox::clsCombox(QObject *parent)
    : QObject(parent)
{
}

void clsCombox::ComboBoxCtl(QComboBox *combo)
{
    clsTextBox::Attach(this, m_mCombo, combo);
}

bool clsCombox::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event comes first: a box being destroyed still sends
    // events, and it is no longer the combo box the pointer names.
    if (event->type() != QEvent::KeyPress || !m_mCombo || watched != m_mCombo)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    Global::HandleNavigationKey(key->key());

    // Control characters, Delete (code 127 here) and characters above 127
    // reach the combo box as they are.
    const QString typed = key->text();
    if (typed.size() != 1 || typed.front().unicode() < 32 || typed.front().unicode() >= 127)
        return false;

    QLineEdit *edit = m_mCombo->lineEdit();
    QString prefix = m_mCombo->currentText();
    if (edit) {
        prefix = edit->text();
        if (edit->hasSelectedText())
            prefix = prefix.left(edit->selectionStart());
    }
    const QString candidate = prefix + typed;
    // The first item, in list order and ignoring case, that begins with the candidate.
    const int found = m_mCombo->findText(candidate, Qt::MatchStartsWith);
    if (found >= 0) {
        m_mCombo->setCurrentIndex(found);
        if (edit) {
            edit->setText(m_mCombo->itemText(found));
            edit->setSelection(candidate.size(), edit->text().size() - candidate.size());
        }
    }
    // The typed character itself is never inserted.
    return true;
}
