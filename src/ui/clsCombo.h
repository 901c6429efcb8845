#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>

class QKeyEvent;

// Gives a combo box the navigation of the data-entry windows, the selection
// of its text on entry, and the key filter of a kind of value (the kinds of
// clsTextBox; 0 accepts any character).
class clsCombo : public QObject
{
    Q_OBJECT

public:
    explicit clsCombo(QObject *parent = nullptr);

    void cmbType(int kind) { m_type = kind; }
    void TextBoxcmbCtl(QComboBox *combo);
    QComboBox *comboBox() const { return m_cmb; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QKeyEvent *event);

    QPointer<QComboBox> m_cmb;
    int m_type = 0;
};
