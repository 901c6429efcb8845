// The Proforma I window for NAIOs as bench_windows measures it.

#include "WindowBench.h"

#include "Proforma1Bare.h"

#include "Db.h"
#include "Global.h"
#include "WindowContract.h"
#include "frmProformA_1_B.h"
#include "ui_frmProformA_1_B.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// The statements of the window's work, prepared once.
using BareStatements = Proforma1Bare;

BareStatements &bare()
{
    static BareStatements statements(QStringLiteral("01"));
    return statements;
}

// The bare form's controls that show a column, by the column's name.
const std::pair<const char *, const char *> kShown[] = {
    {"txtPRFM1_BASE_BRNCH_ID", "PRFM1_BASE_BRNCH_ID"}, {"txtPRFM1_BRNCH_NAME", "PRFM1_BRNCH_NAME"},
    {"txtPRFM1_BRNCH_NO", "PRFM1_BRNCH_NO"}, {"txtPRFM1_BUS_STAT_TYPE", "PRFM1_BUS_STAT_TYPE"},
    {"txtPRFM1_ADDR", "PRFM1_ADDR"}, {"txtNAIOOthers", "PRFM1_NAIO_OTHERS"}, {"txtPRFM1_ADDR1", "PRFM1_ADDR1"},
    {"txtPRFM1_ADDR2", "PRFM1_ADDR2"}, {"txtPRFM1_PIN", "PRFM1_PIN"}, {"txtPOST_OFF", "PRFM1_POST_OFF"},
    {"txtPRFM1_UCN_PART_21", "PRFM1_UCN_II"}, {"txtPopulation", "PRFM1_Population"},
    {"txtPRFM1_CNTR_CD", "PRFM1_CNTR_CD"}, {"txtPRFM1_DEV_BLK_CD", "PRFM1_DEV_BLK_CD"},
    {"txtPRFM1_DIST_CD", "PRFM1_DIST_CD"}, {"txtPRFM1_EMAIL_ID", "PRFM1_EMAIL_ID"},
    {"txtPRFM1_FAX_NO", "PRFM1_FAX_NO"}, {"txtPRFM1_LICENSE_NO", "PRFM1_LICENSE_NO"},
    {"txtPRFM1_PH_NO", "PRFM1_PH_NO"}, {"txtPRFM1_ZEV_REF_NO", "PRFM1_ZEV_REF_NO"}, {"txtPRFM1_ST_CD", "PRFM1_ST_CD"},
    {"txtPRFM1_UCN_PART_1", "PRFM1_UCN_PART_1"}, {"txtPRFM1_UCN_PART_2", "PRFM1_UCN_PART_2"},
    {"txtPRFM1_POP_RNG_GRP_CD", "PRFM1_POP_RNG_GRP_CD"}, {"txtPRFM1_NAME", "PRFM1_NAME"},
    {"lblPRFM1_ST_CD", "PRFM1_ST_NAME"}, {"lblPRFM1_DIST_CD", "PRFM1_DIST_NAME"},
    {"lblPRFM1_CNTR_CD", "PRFM1_CNTR_NAME"}, {"lblPRFM1_DEV_BLK_CD", "PRFM1_DEV_BLK_NAME"},
    {"txtPRFM1_BUS_STAT", "PRFM1_BUS_STAT"},
};
const std::pair<const char *, const char *> kDates[] = {
    {"dtpPRFM1_DT_REVAL", "PRFM1_DT_REVAL"}, {"dtpPRFM1_DATE", "PRFM1_DATE"},
    {"dtpPRFM1_DT_OF_BRNCH_OPN", "PRFM1_DT_OF_BRNCH_OPN"}, {"dtpPRFM1_LICENSE_DT", "PRFM1_LICENSE_DT"},
};

// Builds the form alone, as plain widgets.
class BareForm : public QWidget
{
public:
    BareForm() { ui.setupUi(this); }
    Ui::frmProformA_1_B ui;
};

} // namespace

WindowBench naioProforma1Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma1_naio");

    bench.open = [] {
        auto *window = new frmProformA_1_B;
        window->show();
        return static_cast<QWidget *>(window);
    };
    bench.bareOpen = [] {
        auto *form = new BareForm;
        form->show();
        const qint64 number = bare().proposeNew();
        form->ui.txtPRFM1_ID->setText(QString::number(number));
        form->ui.dtpPRFM1_DATE->setText(Global::FormatDate(QDate::currentDate()));
        return static_cast<QWidget *>(form);
    };

    bench.stored = [](int round) {
        // NAIO returns spread over the table, a different one each round.
        const auto count = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ZEV_KUL_T_PRFM1 WHERE "
                                                                  "PRFM1_BRNCH_TYPE = '01'"))
                               .value_or(0)
                               .toLongLong();
        if (count == 0)
            return 0;
        return Db::scalar(gConnMain(),
                          QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BRNCH_TYPE = '01' "
                                         "ORDER BY PRFM1_ID LIMIT 1 OFFSET ?"),
                          {(qint64(round) * 7919) % count})
            .value_or(0)
            .toInt();
    };
    bench.load = [](QWidget *window, int number) {
        auto *id = window->findChild<QLineEdit *>(QStringLiteral("txtPRFM1_ID"));
        id->setText(QString::number(number));
        WindowContract::call(window, "Pro_GetData");
        auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtPRFM1_BRNCH_NAME"));
        return !name->text().isEmpty();
    };
    bench.bareLoad = [](QWidget *w, int number) {
        auto *form = static_cast<BareForm *>(w);
        BareStatements &s = bare();
        s.load.addBindValue(number);
        if (!s.load.exec() || !s.load.next())
            return false;
        const QSqlRecord row = s.load.record();
        for (const auto &[control, column] : kShown)
            form->findChild<QLineEdit *>(QLatin1String(control))->setText(row.value(QLatin1String(column)).toString());
        for (const auto &[control, column] : kDates)
            form->findChild<QLineEdit *>(QLatin1String(control))
                ->setText(Global::FormatDate(Global::DateFromSql(row.value(QLatin1String(column)))));
        form->ui.txtPRFM1_TRAN_RMK->setPlainText(row.value(QStringLiteral("PRFM1_TRAN_RMK")).toString());
        const QString status = row.value(QStringLiteral("PRFM1_BUS_STAT")).toString().trimmed();
        const QString type = row.value(QStringLiteral("PRFM1_BUS_STAT_TYPE")).toString().trimmed();
        s.load.finish();
        form->ui.lblPRFM1_BUS_STAT->setText(s.text(QStringLiteral("51"), status));
        form->ui.lblPRFM1_BUS_STAT_TYPE->setText(s.text(QStringLiteral("70"), type));
        return true;
    };
    return bench;
}
