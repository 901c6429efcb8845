#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "WindowContract.h"

#include <QLineEdit>

int storedReturnOfKind(const QString &table, const QString &numberColumn, const QString &kindColumn,
                       const QString &kind, int round)
{
    const auto count = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, kindColumn),
                                  {kind})
                           .value_or(0)
                           .toLongLong();
    if (count == 0)
        return 0;
    return Db::scalar(gConnMain(),
                      QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ? ORDER BY %2 LIMIT 1 OFFSET ?")
                          .arg(table, numberColumn, kindColumn),
                      {kind, (qint64(round) * 7919) % count})
        .value_or(0)
        .toInt();
}

bool loadReturnByNumber(QWidget *window, const char *numberBox, const char *nameBox, int number)
{
    window->findChild<QLineEdit *>(QLatin1String(numberBox))->setText(QString::number(number));
    WindowContract::call(window, "Pro_GetData");
    return !window->findChild<QLineEdit *>(QLatin1String(nameBox))->text().isEmpty();
}
