// The Proforma II window for NAIOs as bench_windows measures it.

#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "frmProformA_II_B.h"
#include "ui_frmProformA_II_B.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// The statements of the window's work, prepared once.
struct BareStatements {
    QSqlQuery next{gConnMain()};
    QSqlQuery load{gConnMain()};
    QSqlQuery officeName{gConnMain()};
    QSqlQuery officeByUcn{gConnMain()};
    QSqlQuery codeText{gConnMaster()};
    QSqlQuery group{gConnMaster()};
    QSqlQuery groupName{gConnMain()};
    BareStatements()
    {
        next.prepare(QStringLiteral(
            "WITH s AS (SELECT (SELECT COUNT(*) FROM ZEV_KUL_T_PRFM2) AS n, (SELECT MIN(PRFM2_ID) FROM "
            "ZEV_KUL_T_PRFM2) AS lo, (SELECT MAX(PRFM2_ID) FROM ZEV_KUL_T_PRFM2) AS hi) SELECT CASE WHEN n = 0 "
            "THEN 1 WHEN hi - lo + 1 = n THEN hi + 1 ELSE (SELECT a.PRFM2_ID + 1 FROM ZEV_KUL_T_PRFM2 a WHERE NOT "
            "EXISTS (SELECT 1 FROM ZEV_KUL_T_PRFM2 b WHERE b.PRFM2_ID = a.PRFM2_ID + 1) ORDER BY a.PRFM2_ID LIMIT "
            "1) END FROM s"));
        load.prepare(QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ? AND PRFM2_BRNCH_TYPE = '01'"));
        officeName.prepare(
            QStringLiteral("SELECT BRNCH_NAME FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = ? ORDER BY BRNCH_ID LIMIT 1"));
        officeByUcn.prepare(QStringLiteral("SELECT BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH WHERE trim(BRNCH_BK_CD) || "
                                           "trim(BRNCH_BRNCH_NO) = ? ORDER BY BRNCH_ID LIMIT 1"));
        codeText.prepare(
            QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(Code) = ? AND trim(CodeType) = ?"));
        group.prepare(QStringLiteral(
            "SELECT g.POP_RNG_GRP_CD FROM (SELECT coalesce(CNTR_POP, 0) AS pop FROM ZEV_KUL_V_CNTR WHERE End_date IS "
            "NULL AND CNTR_CD = ? AND CNTR_DIST_CD = ? LIMIT 1) c JOIN ZEV_KUL_M_POP_RNG_GRP g ON c.pop BETWEEN "
            "g.POP_RNG_GRP_POP_LW_LMT AND g.POP_RNG_GRP_POP_UP_LMT ORDER BY g.POP_RNG_GRP_CD LIMIT 1"));
        groupName.prepare(QStringLiteral("SELECT DESCRIPTION FROM ZEV_KUL_V_POP_RNG_GRP WHERE POP_RNG_GRP_CD = ?"));
    }
    // The first column of the first row; empty when there is none.
    static QString first(QSqlQuery &q, const QVariantList &binds)
    {
        for (const QVariant &v : binds)
            q.addBindValue(v);
        q.exec();
        const QString t = q.next() ? q.value(0).toString() : QString();
        q.finish();
        return t;
    }
    QString text(const QString &type, const QString &code) { return first(codeText, {code, type}); }
};

BareStatements &bare()
{
    static BareStatements statements;
    return statements;
}

// The bare form's controls that show a column, by the column's name.
const std::pair<const char *, const char *> kShown[] = {
    {"txtPRFM2_N_WRK_STAT_IND", "PRFM2_N_WRK_STAT_IND"}, {"txtPRFM2_BRNCH_TYPE", "PRFM2_BRNCH_TYPE"},
    {"txtPRFM2_BRNCH_NO", "PRFM2_BRNCH_NO"}, {"txtPRFM2_BRNCH_NAME", "PRFM2_BRNCH_NAME"},
    {"txtPRFM2_N_BUS_STAT", "PRFM2_N_BUS_STAT"}, {"txtPRFM2_N_ADDR", "PRFM2_N_ADDR"},
    {"txtPRFM2_N_ADDR1", "PRFM2_N_ADDR1"}, {"txtPRFM2_N_ADDR2", "PRFM2_N_ADDR2"}, {"txtPRFM2_PIN", "PRFM2_PIN"},
    {"txtUCNII", "PRFM2_UCN_II_NEW"}, {"TXTBASENAME", "PRFM2_BASE_BRNCH_NEW"}, {"txtUCNI", "PRFM2_UCN_I_NEW"},
    {"txtPopulation", "PRFM2_Population"}, {"txtPOST_OFF", "PRFM2_POST_OFF"}, {"txtNAIOOthers", "PRFM2_NAIO_OTHERS"},
    {"txtPRFM1_UCN_PART_2", "PRFM2_UCN_II"}, {"txtRegion", "PRFM2_O_GOVT_BUS_IND"},
    {"txtPRFM2_N_ST_CD", "PRFM2_N_ST_CD"}, {"txtPRFM2_DIST_CD", "PRFM2_DIST_CD"}, {"txtPRFM2_CNTR_CD", "PRFM2_CNTR_CD"},
    {"txtPRFM2_N_DEV_BLK_CD", "PRFM2_N_DEV_BLK_CD"}, {"txtBK_CD", "PRFM2_MER_BK_CODE"},
    {"lblBK_CD", "PRFM2_MER_BK_NAME"}, {"txtPRFM2_ABSORB_BRNCH", "PRFM2_ABSORB_BRNCH"},
    {"lblPRFM2_MRG_BRNCH_UCN", "PRFM2_MER_BRNCH_NAME"}, {"txtPRFM2_MRG_BRNCH_UCN", "PRFM2_MRG_BRNCH_UCN"},
    {"txtPRFM2_LICENSE_NO", "PRFM2_LICENSE_NO"}, {"txtPRFM2_CLS_REASON", "PRFM2_CLS_REASON"},
    {"txtPRFM2_LICENSE_SURR_FOR", "PRFM2_LICENSE_SURR_FOR"}, {"lblPRFM2_N_DEV_BLK_CD", "PRFM2_DEV_BLK_NAME"},
    {"lblPRFM2_CNTR_CD", "PRFM2_CNTR_NAME"}, {"lblPRFM2_N_ST_CD", "PRFM2_ST_NAME"},
    {"lblPRFM2_DIST_CD", "PRFM2_DIST_NAME"}, {"lblPRFM2_N_BASE_BRNCH", "PRFM2_BASE_BRNCH_NAME"},
};
const std::pair<const char *, const char *> kDates[] = {
    {"dtpPRFM2_DATE", "PRFM2_DATE"}, {"dtpPRFM2_STATUS_DT", "PRFM2_STATUS_DT"},
    {"dtpPRFM2_DT_BRNCHNAME", "PRFM2_DT_BRNCHNAME_CH"}, {"dtpPRFM2_BASE_BRNCH_DT", "PRFM2_BASE_BRNCH_DT"},
    {"dtpPRFM2_ADDR_DT", "PRFM2_ADDR_DT"}, {"dtpPRFM2_LICENSE_DT", "PRFM2_LICENSE_DT"},
    {"dtpPRFM2_ZEV_REF_DT", "PRFM2_ZEV_REF_DT"}, {"dtpPRFM2_DT_OF_BRNCH_CLS", "PRFM2_DT_OF_BRNCH_CLS"},
    {"dtpAPPROVED_DATE", "APPROVED_DATE"}, {"dtpPRFM2_BASE_BRNCH_UCN_DT", "PRFM2_BASE_BRNCH_UCN_DT"},
    {"dtpPRFM2_LICENSE_DT_SURR", "PRFM2_LICENSE_DT_SURR"},
};
const std::pair<const char *, const char *> kMemos[] = {
    {"txtPRFM2_REASON_FOR_RELCN", "PRFM2_REASON_FOR_RELCN"},
    {"txtPRFM2_TRAN_REMARKS", "PRFM2_TRAN_REMARKS"},
    {"txtPRFM2_CLS_RMK", "PRFM2_CLS_RMK"},
};

// Builds the form alone, as plain widgets.
class BareForm : public QWidget
{
public:
    BareForm() { ui.setupUi(this); }
    Ui::frmProformA_II_B ui;
};

} // namespace

WindowBench naioProforma2Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma2_naio");

    bench.open = [] {
        auto *window = new frmProformA_II_B;
        window->show();
        return static_cast<QWidget *>(window);
    };
    bench.bareOpen = [] {
        auto *form = new BareForm;
        form->show();
        BareStatements &s = bare();
        const QString number = BareStatements::first(s.next, {});
        BareStatements::first(s.load, {number.toLongLong()});
        form->ui.txtPRFM2_ID->setText(number.isEmpty() ? QStringLiteral("1") : number);
        form->ui.dtpPRFM2_DATE->setText(Global::FormatDate(QDate::currentDate()));
        return static_cast<QWidget *>(form);
    };

    bench.stored = [](int round) {
        return storedReturnOfKind(QStringLiteral("ZEV_KUL_T_PRFM2"), QStringLiteral("PRFM2_ID"),
                                  QStringLiteral("PRFM2_BRNCH_TYPE"), QStringLiteral("01"), round);
    };
    bench.load = [](QWidget *window, int number) {
        return loadReturnByNumber(window, "txtPRFM2_ID", "txtPRFM2_BRNCH_NAME", number);
    };
    bench.bareLoad = [](QWidget *w, int number) {
        auto *form = static_cast<BareForm *>(w);
        BareStatements &s = bare();
        s.load.addBindValue(number);
        if (!s.load.exec() || !s.load.next())
            return false;
        const QSqlRecord row = s.load.record();
        const auto value = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
        for (const auto &[control, column] : kShown)
            form->findChild<QLineEdit *>(QLatin1String(control))->setText(value(column));
        for (const auto &[control, column] : kDates)
            form->findChild<QLineEdit *>(QLatin1String(control))
                ->setText(Global::FormatDate(Global::DateFromSql(row.value(QLatin1String(column)))));
        for (const auto &[control, column] : kMemos)
            form->findChild<QPlainTextEdit *>(QLatin1String(control))->setPlainText(value(column));
        const QString baseUcn = value("PRFM2_N_BASE_BRNCH_UCN");
        const QString naio = value("PRFM2_BRNCH_NO").trimmed();
        s.load.finish();

        // The names the window looks up: base branch, regional office, the
        // code-list texts, the centre's population group and the stored base
        // branch in the register.
        const QString bank = gBankID.trimmed();
        form->ui.txtPRFM2_N_BASE_BRNCH->setText(baseUcn.mid(int(bank.size())).trimmed());
        form->ui.txtPRFM2_BASE_BRNCH->setText(naio.left(std::max(0, int(naio.size()) - 2)));
        form->ui.lblPRFM2_BASE_BRNCH->setText(
            BareStatements::first(s.officeName, {form->ui.txtPRFM2_BASE_BRNCH->text()}));
        form->ui.lblRegion->setText(s.text(QStringLiteral("3"), form->ui.txtRegion->text()));
        form->ui.lblPRFM2_N_WRK_STAT_IND->setText(s.text(QStringLiteral("2"), form->ui.txtPRFM2_N_WRK_STAT_IND->text()));
        form->ui.lblPRFM2_LICENSE_SURR_FOR->setText(
            s.text(QStringLiteral("50"), form->ui.txtPRFM2_LICENSE_SURR_FOR->text()));
        form->ui.lblPRFM2_CLS_REASON->setText(s.text(QStringLiteral("2"), form->ui.txtPRFM2_CLS_REASON->text()));
        form->ui.lblPRFM2_N_BUS_STAT1->setText(s.text(QStringLiteral("51"), form->ui.txtPRFM2_N_BUS_STAT->text()));
        const QString district = form->ui.txtPRFM2_DIST_CD->text().trimmed();
        const QString centre = form->ui.txtPRFM2_CNTR_CD->text().trimmed();
        if (!district.isEmpty() && !centre.isEmpty()) {
            const QString group = BareStatements::first(s.group, {centre, district});
            form->ui.txtPRFM2_POP_GRP_CD->setText(group);
            form->ui.lblPRFM2_POP_GRP_CD->setText(BareStatements::first(s.groupName, {group.toInt()}));
        }
        BareStatements::first(s.officeByUcn, {baseUcn.trimmed()});
        return true;
    };
    return bench;
}
