#include "CheckedList.h"

#include <QAbstractItemModel>
#include <QListWidget>

void CheckedList::attach(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The box shows the selection; it is never toggled on its own, so a
    // click changes the selection and the tick once.
    const auto tickAll = [list] {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            const Qt::CheckState state = item->isSelected() ? Qt::Checked : Qt::Unchecked;
            if (item->data(Qt::CheckStateRole) != QVariant(int(state)))
                item->setCheckState(state);
        }
    };
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, tickAll);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, tickAll);
    tickAll();
}
