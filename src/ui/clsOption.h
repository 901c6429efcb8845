#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

// Gives an option button the navigation of the data-entry windows: Enter and
// Down move to the next control, Up to the previous one.
class clsOption : public QObject
{
    Q_OBJECT

public:
    explicit clsOption(QObject *parent = nullptr);

    void OptCtl(QAbstractButton *option);
    QAbstractButton *option() const { return m_txt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractButton> m_txt;
};
