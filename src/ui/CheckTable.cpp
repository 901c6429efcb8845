#include "CheckTable.h"

#include "Global.h"
#include "Prompt.h"
#include "TabPages.h"

#include <QWidget>

void CheckTable::showPage(QWidget *page) { TabPages::showPageOf(page); }

bool CheckTable::run(QWidget *window, const std::vector<CheckSpec> &checks)
{
    for (const CheckSpec &check : checks) {
        if (check.runs && !check.runs())
            continue;
        if (!check.fails())
            continue;
        QWidget *focus = check.focus ? window->findChild<QWidget *>(QLatin1String(check.focus)) : nullptr;
        // The page of the check, or else the page of the box it puts the focus
        // into, is in front before the message.
        showPage(check.page ? window->findChild<QWidget *>(QLatin1String(check.page)) : focus);
        Prompt::show(check.message, Global::AppTitle(), Prompt::Icon::None, Prompt::Ok);
        // Never the focus in a box the clerk cannot see.
        if (focus)
            showPage(focus);
        if (focus && focus->isEnabled() && focus->isVisibleTo(window) && focus->focusPolicy() != Qt::NoFocus)
            focus->setFocus();
        return false;
    }
    return true;
}
