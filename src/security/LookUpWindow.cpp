#include "LookUpWindow.h"

#include "ChildWindow.h"
#include "Global.h"
#include "Prompt.h"
#include "WindowContract.h"

#include <QCloseEvent>
#include <QTimer>

LookUpWindow::LookUpWindow(QWidget *parent)
    : SecurityWindow(parent)
{
}

void LookUpWindow::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

QVariant LookUpWindow::LookUp(QWidget *Caller)
{
    m_hold.take(Caller, windowTitle());
    ensureLoaded();
    if (!ChildWindow::frameOf(this))
        m_hold.settle(this);
    ChildWindow::outer(this)->show();
    show();
    // In front, with the focus where the load put it, or on the first control.
    QWidget *focus = focusWidget();
    ChildWindow::bringToFront(this);
    if (focus && focus != this)
        focus->setFocus();
    else
        focusNextChild();
    return {};
}

void LookUpWindow::showEvent(QShowEvent *event)
{
    SecurityWindow::showEvent(event);
    // Shown without LookUp (straight from its menu name): it loads once the
    // code that showed it has had its turn to set the presets.
    if (!m_loaded)
        QTimer::singleShot(0, this, &LookUpWindow::ensureLoaded);
}

bool LookUpWindow::showsBoxRecord(const QString &boxId, const QString &heldId)
{
    if (boxId.trimmed().isEmpty() || boxId.compare(heldId, Qt::CaseInsensitive) == 0)
        return true;
    WindowContract::call(this, "Pro_GetData");
    return false;
}

bool LookUpWindow::keepsTyping(const QString &boxId, const QString &heldId, bool refused) const
{
    return !refused && !m_shown.isEmpty() && boxId.compare(heldId, Qt::CaseInsensitive) == 0
           && shownValues() != m_shown;
}

bool LookUpWindow::showsStoredToDelete(const QString &boxId, const QString &heldId, const SecurityRecord &record,
                                       const QString &noun)
{
    if (boxId.compare(heldId, Qt::CaseInsensitive) == 0)
        return true;
    WindowContract::call(this, "Pro_GetData");
    if (record.ReadFailed())
        return false;
    if (!record.IsNew())
        return true;
    Prompt::show(QStringLiteral("The %1 %2 is not stored; nothing was deleted.").arg(noun, boxId.trimmed()),
                 Global::AppTitle(), Prompt::Icon::Information);
    return false;
}

bool LookUpWindow::saveSucceeded(const DbError &error)
{
    if (!error.isError())
        return true;
    error.report();
    return false;
}

bool LookUpWindow::answerCaller()
{
    if (!m_hold.isHeld())
        return false;
    m_hold.answer();
    unload();
    return true;
}

void LookUpWindow::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    m_hold.release();
    SecurityWindow::closeEvent(event);
}
