#include "ReadOnlyLook.h"

#include <QBrush>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class Look : public QObject
{
public:
    explicit Look(QWidget *window) : QObject(window)
    {
        const auto follow = [this](QWidget *box) {
            box->installEventFilter(this);
            connect(box, &QObject::destroyed, this, [this, box] { m_ownBase.remove(box); });
            show(box);
        };
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            follow(box);
        for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
            follow(box);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ReadOnlyChange)
            show(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void show(QWidget *box)
    {
        const bool locked = box->property("readOnly").toBool();
        const auto own = m_ownBase.constFind(box);
        if (locked == (own != m_ownBase.cend()))
            return;
        QPalette palette = box->palette();
        if (locked) {
            m_ownBase.insert(box, palette.brush(QPalette::Base));
            palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        } else {
            palette.setBrush(QPalette::Base, *own);
            m_ownBase.erase(own);
        }
        box->setPalette(palette);
    }

    // The colour of each box that shows it is locked, from before.
    QHash<const QWidget *, QBrush> m_ownBase;
};

} // namespace

void ReadOnlyLook::attach(QWidget *window)
{
    if (window)
        new Look(window);
}
