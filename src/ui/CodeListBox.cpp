#include "CodeListBox.h"

#include "Db.h"
#include "Global.h"
#include "GlobalUi.h"
#include "HelpLookup.h"
#include "ReturnWindow.h"
#include "frmGrid.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

constexpr int kNoGovtBusiness = 1;

bool holds(const QListWidget *list, int code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == code)
            return true;
    return false;
}

} // namespace

QString CodeListBox::Codes(const QListWidget *list)
{
    QStringList codes;
    if (list)
        for (int i = 0; i < list->count(); ++i) {
            const int code = list->item(i)->data(Qt::UserRole).toInt();
            codes << (code < 0 ? QString::number(code) : QLatin1Char(' ') + QString::number(code));
        }
    return codes.join(QLatin1Char(','));
}

void CodeListBox::Fill(QListWidget *list, const QList<std::pair<QString, int>> &entries)
{
    if (!list)
        return;
    list->clear();
    for (const auto &[text, code] : entries) {
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, code);
    }
}

void CodeListBox::Add(QListWidget *list, const Kind &kind)
{
    if (!list)
        return;
    // Codes already listed are not offered again, so a code is listed once.
    QString listed = Codes(list);
    QString condition;
    if (!listed.isEmpty()) {
        listed.remove(QLatin1Char(' '));
        listed.replace(QLatin1String(","), QLatin1String("','"));
        condition = QStringLiteral("codetype='%1' and code not in ('%2')").arg(kind.codeType, listed);
    }
    frmGrid &grid = frmGrid::shared();
    grid.conGrid = gConnMaster();
    grid.WhereStatement = condition;
    grid.ShowHelp(kind.helpCode);
    const QString chosen = grid.ReturnedValue.toString().trimmed();
    // Let the closed window go before the list changes.
    QCoreApplication::processEvents();
    if (chosen.isEmpty())
        return;

    if (kind.government) {
        if (holds(list, kNoGovtBusiness)) {
            ReturnWindow::tell(QStringLiteral("Can not select any government business, when No Govt. Business selected"));
            return;
        }
        if (chosen == QLatin1String("1") && list->count() > 0) {
            ReturnWindow::tell(QStringLiteral("Can not select No Govt. Business, when any government business selected"));
            return;
        }
    }
    // A text that cannot be read adds nothing: the clerk is told and may
    // pick the code again.
    const QString text = modNew::GetHelpDescription(kind.helpCode, chosen);
    if (modNew::LastLookupFailed())
        return modNew::LastLookupError().reportRead();
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, static_cast<int>(Db::val(chosen)));
}

void CodeListBox::RemoveTicked(QListWidget *list) { Global::RemoveSelectedItems(list); }
