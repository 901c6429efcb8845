#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>

// Gives an editable combo box completion as the user types: a character is
// taken only when it continues the text towards an item of the list, and the
// rest of that item is filled in and selected.
class clsCombox : public QObject
{
    Q_OBJECT

public:
    explicit clsCombox(QObject *parent = nullptr);

    void ComboBoxCtl(QComboBox *combo);
    QComboBox *comboBox() const { return m_mCombo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QComboBox> m_mCombo;
};
