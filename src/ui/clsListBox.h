#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

// Gives a list box the navigation of the data-entry windows: Enter and Down
// move to the next control, Up to the previous one.
class clsListBox : public QObject
{
    Q_OBJECT

public:
    explicit clsListBox(QObject *parent = nullptr);

    void ListBoxcmbCtl(QAbstractItemView *list);
    QAbstractItemView *listBox() const { return m_lstBox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemView> m_lstBox;
};
