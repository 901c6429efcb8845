#include "ReturnWindow.h"

#include "CheckTable.h"
#include "ChildWindow.h"
#include "FieldTable.h"
#include "Global.h"
#include "Prompt.h"
#include "RecordEngine.h"
#include "RefusableLeave.h"
#include "clsMaskEdBox.h"
#include "clsTextBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QStyle>
#include <QWidget>

void ReturnWindow::placeTopLeft(QWidget *window)
{
    if (QMdiSubWindow *frame = ChildWindow::frameOf(window))
        ChildWindow::useDialogFrame(frame);
    ChildWindow::outer(window)->move(0, 0);
}

bool ReturnWindow::askClose() { return ask(QStringLiteral("Do you really want to close this form?")); }

bool ReturnWindow::confirmClose(QCloseEvent *event, bool dirty)
{
    if (dirty && !askClose()) {
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}

bool ReturnWindow::ask(const QString &question)
{
    return Prompt::show(question, Global::AppTitle(), Prompt::Icon::None, Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

void ReturnWindow::tell(const QString &message)
{
    Prompt::show(message, Global::AppTitle(), Prompt::Icon::None, Prompt::Ok);
}

void ReturnWindow::useTipColour(std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        w->setPalette(p);
        // A label paints its background only when asked to.
        w->setAutoFillBackground(true);
    }
}

void ReturnWindow::showLookupPictures(std::initializer_list<QLabel *> images)
{
    const QPixmap picture = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
    for (QLabel *image : images)
        image->setPixmap(picture);
}

void ReturnWindow::makeExclusive(QAbstractButton *yes, QAbstractButton *no)
{
    QObject::connect(yes, &QAbstractButton::toggled, no, [no](bool on) {
        if (on)
            no->setChecked(false);
    });
    QObject::connect(no, &QAbstractButton::toggled, yes, [yes](bool on) {
        if (on)
            yes->setChecked(false);
    });
}

ReturnWindow::FocusHandlers::FocusHandlers(QWidget *box, std::function<void()> gotFocus,
                                           std::function<void()> lostFocus)
    : QObject(box), m_got(std::move(gotFocus)), m_lost(std::move(lostFocus)), m_hasFocus(box->hasFocus()),
      m_boxClass(box->metaObject())
{
    box->installEventFilter(this);
}

bool ReturnWindow::FocusHandlers::eventFilter(QObject *watched, QEvent *event)
{
    // A box being destroyed with its window still loses the focus, but it is
    // no longer the box it was, nor is its window: the handlers are left out.
    if (watched->metaObject() != m_boxClass)
        return false;
    if (event->type() == QEvent::FocusIn) {
        m_hasFocus = true;
        if (m_got)
            m_got();
    } else if (event->type() == QEvent::FocusOut && m_hasFocus
               && clsTextBox::IsLeaving(static_cast<QFocusEvent *>(event))) {
        m_hasFocus = false;
        if (m_lost && static_cast<QWidget *>(watched)->isVisible()) {
            m_lost();
            // The handler put the focus back: the box keeps it and its other
            // handlers never learn that it was about to go.
            if (QApplication::focusWidget() == watched) {
                m_hasFocus = true;
                return true;
            }
        }
    }
    return false;
}

namespace {

// A box the clerk can reach: enabled, and not hidden by the window (a page
// of a tab control that is not in front still counts as shown).
bool inUse(const QWidget *box, const QWidget *window)
{
    if (!box->isEnabled())
        return false;
    for (const QWidget *w = box; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    return true;
}

// The window's controls in the order Tab visits them.
QList<QWidget *> inTabOrder(QWidget *window)
{
    QList<QWidget *> controls;
    // The chain is a ring through the whole main window; one round of it.
    qsizetype steps = window->window()->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = window->nextInFocusChain(); w && w != window && steps-- > 0; w = w->nextInFocusChain())
        if (window->isAncestorOf(w))
            controls << w;
    return controls;
}

} // namespace

bool ReturnWindow::checkLeaves(QWidget *window, const FieldTable &fields, const std::function<bool()> &dateRules)
{
    // Nothing typed, nothing to check: the walk through the tab order is
    // left out.
    if (!fields.anyTyped())
        return true;
    bool datesTyped = false;
    for (QWidget *control : inTabOrder(window)) {
        const QByteArray name = control->objectName().toLatin1();
        clsTextBox *text = fields.textBox(name.constData());
        clsMaskEdBox *date = fields.dateBox(name.constData());
        // Only what the clerk typed: a box the window filled (a stored
        // return, a new one) was never left with its value.
        const bool typed = (text && text->Typed()) || (date && date->Typed());
        if (!typed || !inUse(control, window))
            continue;
        if (text && !text->CheckEntry()) {
            CheckTable::showPage(control);
            return false;
        }
        if (date) {
            datesTyped = true;
            if (!date->Accepts()) {
                // The box comes forward before its message.
                CheckTable::showPage(control);
                date->CheckEntry();
                return false;
            }
        }
        if (!RefusableLeave::passes(control))
            return false;
    }
    return !datesTyped || !dateRules || dateRules();
}

QString ReturnWindow::savedUnder(qint64 number)
{
    return QStringLiteral("Record saved under number %1").arg(number);
}

bool ReturnWindow::storeReturn(const FieldTable &fields, RecordEngine &record, QLineEdit *numberBox,
                               Unchanged unchanged, const std::function<void()> &beforeCopy)
{
    if (!ask(QStringLiteral("Do you really want to Save?")))
        return false;
    if (beforeCopy)
        beforeCopy();
    fields.save(RecordAccess::of(record));
    const bool isNew = record.IsNew();
    // A stored return the window did not change is written again as it was
    // read, or checked to be still as it was read: either way one that is
    // gone or changed is refused.
    const bool again = !isNew && !record.IsDirty() && unchanged == Unchanged::StoredAgain;
    if (!(again ? record.updateRow() : record.SaveData())) {
        if (record.lastError().isError())
            record.lastError().report();
        return false;
    }
    if (isNew) {
        // Another window, or another copy of the program, may have taken
        // the number shown meanwhile: the clerk sees the one the return got.
        const QString number = QString::number(record.heldNumber());
        if (numberBox->text() != number)
            numberBox->setText(number);
        tell(savedUnder(record.heldNumber()));
        return true;
    }
    tell(QStringLiteral("Record saved"));
    return true;
}

bool ReturnWindow::confirmDelete(const QLineEdit *numberBox)
{
    return !numberBox->text().isEmpty() && ask(QStringLiteral("Do you really want to delete this record?"));
}
