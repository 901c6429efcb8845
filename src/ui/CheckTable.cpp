#include "CheckTable.h"

#include "Global.h"
#include "Prompt.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

void CheckTable::showPage(QWidget *page)
{
    for (QWidget *w = page; w && w->parentWidget(); w = w->parentWidget()) {
        // A tab widget's pages live in its stacked widget.
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
}

bool CheckTable::run(QWidget *window, const std::vector<CheckSpec> &checks)
{
    for (const CheckSpec &check : checks) {
        if (check.runs && !check.runs())
            continue;
        if (!check.fails())
            continue;
        if (check.page)
            showPage(window->findChild<QWidget *>(QLatin1String(check.page)));
        Prompt::show(check.message, Global::AppTitle(), Prompt::Icon::None, Prompt::Ok);
        QWidget *focus = check.focus ? window->findChild<QWidget *>(QLatin1String(check.focus)) : nullptr;
        if (focus && focus->isEnabled() && focus->isVisibleTo(window) && focus->focusPolicy() != Qt::NoFocus)
            focus->setFocus();
        return false;
    }
    return true;
}
