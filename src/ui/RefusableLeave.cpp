#include "RefusableLeave.h"

#include "CheckTable.h"
#include "ReturnFieldRules.h"
#include "clsTextBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {

bool refusing = false;

// Moves the user makes from one control to another.
bool isUserMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
           || reason == Qt::ShortcutFocusReason;
}

// Swallows the one mouse press that was aimed at a control the focus was
// refused to, so that a refused click on a button does not press it.
class SwallowPress : public QObject
{
public:
    explicit SwallowPress(QWidget *target)
        : QObject(target)
    {
        target->installEventFilter(this);
        // The press is on its way now or never: a press that went to another
        // control (a focus proxy's owner) leaves no trap behind.
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        watched->removeEventFilter(this);
        deleteLater();
        return type != QEvent::MouseButtonRelease;
    }
};

} // namespace

RefusableLeave::RefusableLeave(QWidget *box, Check check)
    : QObject(box), m_box(box), m_check(std::move(check))
{
    box->installEventFilter(this);
}

bool RefusableLeave::isRefusing() { return refusing; }

bool RefusableLeave::passes(QWidget *box)
{
    RefusableLeave *leave = nullptr;
    for (QObject *child : box ? box->children() : QObjectList())
        if ((leave = dynamic_cast<RefusableLeave *>(child)))
            break;
    if (!leave || refusing)
        return true;
    const QScopedValueRollback guard(refusing, true);
    QWidget *keep = leave->m_check();
    if (!keep)
        return true;
    CheckTable::showPage(keep);
    keep->setFocus(Qt::OtherFocusReason);
    return false;
}

bool RefusableLeave::leaving(QWidget *to) const
{
    if (!to || to == m_box || !m_box->isVisible())
        return false;
    QWidget *window = clsTextBox::OwnerWindow(m_box);
    return window && window == clsTextBox::OwnerWindow(to) && window->isVisible();
}

bool RefusableLeave::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::FocusOut || refusing)
        return false;
    const auto *focus = static_cast<QFocusEvent *>(event);
    // While the focus leaves, the application already names the control it goes to.
    QWidget *to = QApplication::focusWidget();
    if (!isUserMove(focus->reason()) || !leaving(to))
        return false;

    const QScopedValueRollback guard(refusing, true);
    QPointer<QWidget> target = to;
    QWidget *keep = m_check();
    if (!keep)
        return false;
    refuse(target, keep, focus->reason() == Qt::MouseFocusReason);
    // The box keeps the focus: it never learns that it was about to lose it.
    return keep == m_box;
}

void RefusableLeave::refuse(QWidget *to, QWidget *keep, bool byMouse)
{
    keep->setFocus(Qt::OtherFocusReason);
    if (byMouse && to && to != keep)
        new SwallowPress(to);
}

RefusableLeave *RefusableLeave::requireLength(QLineEdit *box, int length, const QString &message)
{
    return new RefusableLeave(box, [box, length, message] { return ReturnFieldRules::emptyOrLength(box, length, message); });
}
