#pragma once

// The bare statements under the Proforma I windows' work, prepared once on
// the connections the windows use: the next free return number, the load of
// a return of one branch type, and the text of a code of the code lists.

#include "Db.h"
#include "Global.h"
#include "WindowBench.h"
#include "WindowContract.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QString>
#include <QWidget>
#include <functional>

struct Proforma1Bare {
    QSqlQuery next{gConnMain()};
    QSqlQuery load{gConnMain()};
    QSqlQuery codeText{gConnMaster()};

    explicit Proforma1Bare(const QString &branchType)
    {
        next.prepare(QStringLiteral(
            "WITH s AS (SELECT (SELECT COUNT(*) FROM ZEV_KUL_T_PRFM1) AS n, (SELECT MIN(PRFM1_ID) FROM "
            "ZEV_KUL_T_PRFM1) AS lo, (SELECT MAX(PRFM1_ID) FROM ZEV_KUL_T_PRFM1) AS hi) SELECT CASE WHEN n = 0 "
            "THEN 1 WHEN hi - lo + 1 = n THEN hi + 1 ELSE (SELECT a.PRFM1_ID + 1 FROM ZEV_KUL_T_PRFM1 a WHERE NOT "
            "EXISTS (SELECT 1 FROM ZEV_KUL_T_PRFM1 b WHERE b.PRFM1_ID = a.PRFM1_ID + 1) ORDER BY a.PRFM1_ID LIMIT "
            "1) END FROM s"));
        load.prepare(QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = ? AND PRFM1_BRNCH_TYPE = '%1'")
                         .arg(branchType));
        codeText.prepare(
            QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(Code) = ? AND trim(CodeType) = ?"));
    }

    // A new return: its number proposed and looked for (no row), shown with today's date.
    qint64 proposeNew()
    {
        next.exec();
        const qint64 number = next.next() ? next.value(0).toLongLong() : 1;
        next.finish();
        load.addBindValue(number);
        load.exec();
        load.next();
        load.finish();
        return number;
    }

    QString text(const QString &type, const QString &code)
    {
        codeText.addBindValue(code);
        codeText.addBindValue(type);
        codeText.exec();
        const QString t = codeText.next() ? codeText.value(0).toString() : QString();
        codeText.finish();
        return t;
    }
};

// A window's form built alone from its .ui file, as plain widgets.
template<typename Ui>
class Proforma1BareForm : public QWidget
{
public:
    Proforma1BareForm() { ui.setupUi(this); }
    Ui ui;
};

// What the measurement of a Proforma I window takes alike for both branch
// types: the window opened as its menu entry does, the bare form opened on
// the next number, a stored return of the type for each round, and its load
// through Pro_GetData.
template<typename Window, typename Ui>
void measureProforma1Window(WindowBench &bench, const QString &branchType, std::function<Proforma1Bare &()> bare)
{
    const auto bareForm = [](qint64 number) {
        auto *form = new Proforma1BareForm<Ui>;
        form->show();
        form->ui.txtPRFM1_ID->setText(QString::number(number));
        form->ui.dtpPRFM1_DATE->setText(Global::FormatDate(QDate::currentDate()));
        return static_cast<QWidget *>(form);
    };
    bench.open = [] {
        auto *window = new Window;
        window->show();
        return static_cast<QWidget *>(window);
    };
    bench.bareOpen = [bare, bareForm] { return bareForm(bare().proposeNew()); };
    bench.stored = [branchType](int round) {
        // Returns of the type spread over the table, a different one each round.
        const auto count = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_T_PRFM1 WHERE "
                                                                  "PRFM1_BRNCH_TYPE = ?"),
                                      {branchType})
                               .value_or(0)
                               .toLongLong();
        if (count == 0)
            return 0;
        return Db::scalar(gConnMain(),
                          QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BRNCH_TYPE = ? "
                                         "ORDER BY PRFM1_ID LIMIT 1 OFFSET ?"),
                          {branchType, (qint64(round) * 7919) % count})
            .value_or(0)
            .toInt();
    };
    bench.load = [](QWidget *window, int number) {
        window->findChild<QLineEdit *>(QStringLiteral("txtPRFM1_ID"))->setText(QString::number(number));
        WindowContract::call(window, "Pro_GetData");
        return !window->findChild<QLineEdit *>(QStringLiteral("txtPRFM1_BRNCH_NAME"))->text().isEmpty();
    };
}
