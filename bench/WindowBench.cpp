/*
 * Carries out the steps shared by the window measures: it picks a stored return per round, loads
 * it into a window through its number box, runs the bare statements under a return window, and
 * copies a loaded row into a bare form's controls by control name. ReturnBare's queries are
 * prepared once and reused. Each call binds its values by position, runs the query and finishes
 * it, so the next call starts with fresh bindings.
 */
#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "WindowContract.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>

int storedReturnOfKind(const QString &table, const QString &numberColumn, const QString &kindColumn,
                       const QString &kind, int round)
{
    const auto count = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, kindColumn),
                                  {kind})
                           .value_or(0)
                           .toLongLong();
    // Without a stored return of the kind, the modulo below would divide by zero, so 0 is returned
    // first.
    if (count == 0)
        return 0;
    // The offset moves 7919 rows per round, modulo the count. With 50 returns, round 1 takes
    // offset 7919 % 50 = 19 and round 2 takes offset 38, both in number order.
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
    // Success is judged by what the name box shows, not by anything Pro_GetData returns.
    return !window->findChild<QLineEdit *>(QLatin1String(nameBox))->text().isEmpty();
}

ReturnBare::ReturnBare(const QString &prefix, const QString &branchType)
    : next(gConnMain()), load(gConnMain()), codeText(gConnMaster())
{
    // The next number of a table without gaps (as generated): the largest
    // plus one, the fastest plain way to the number the record proposes.
    next.prepare(QStringLiteral("SELECT ifnull(MAX(%1_ID), 0) + 1 FROM ZEV_KUL_T_%1").arg(prefix));
    // The branch type is written into the SQL text, so only the number is bound at each call.
    load.prepare(QStringLiteral("SELECT * FROM ZEV_KUL_T_%1 WHERE %1_ID = ? AND %1_BRNCH_TYPE = '%2'")
                     .arg(prefix, branchType));
    codeText.prepare(
        QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(Code) = ? AND trim(CodeType) = ?"));
}

qint64 ReturnBare::proposeNew()
{
    next.exec();
    const qint64 number = next.next() ? next.value(0).toLongLong() : 1;
    next.finish();
    // The proposed number is then looked up as the record would look it up; the row read is
    // discarded.
    load.addBindValue(number);
    load.exec();
    load.next();
    load.finish();
    return number;
}

bool ReturnBare::loadRow(int number, QSqlRecord &row)
{
    load.addBindValue(number);
    // When no row is found, `row` keeps whatever it held before.
    const bool found = load.exec() && load.next();
    if (found)
        row = load.record();
    load.finish();
    return found;
}

QString ReturnBare::text(const QString &type, const QString &code) { return first(codeText, {code, type}); }

QString ReturnBare::first(QSqlQuery &q, const QVariantList &binds)
{
    for (const QVariant &v : binds)
        q.addBindValue(v);
    q.exec();
    const QString t = q.next() ? q.value(0).toString() : QString();
    q.finish();
    return t;
}

void showColumns(QWidget *form, const QSqlRecord &row, std::span<const ColumnShown> boxes,
                 std::span<const ColumnShown> dates, std::span<const ColumnShown> memos)
{
    for (const auto &[control, column] : boxes)
        form->findChild<QLineEdit *>(QLatin1String(control))->setText(row.value(QLatin1String(column)).toString());
    // Stored dates are converted to the program's display form before they are shown.
    for (const auto &[control, column] : dates)
        form->findChild<QLineEdit *>(QLatin1String(control))
            ->setText(Global::FormatDate(Global::DateFromSql(row.value(QLatin1String(column)))));
    for (const auto &[control, column] : memos)
        form->findChild<QPlainTextEdit *>(QLatin1String(control))->setPlainText(row.value(QLatin1String(column)).toString());
}
