// The Proforma II window for NAIOs as bench_windows measures it.

#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "clsCenterMaster.h"
#include "frmProformA_II_B.h"
#include "ui_frmProformA_II_B.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// The statements of the window's work, prepared once.
struct BareStatements : ReturnBare {
    // Office lookups go to the main connection. The population group uses the master connection
    // with the statement clsCenterMaster provides.
    QSqlQuery officeName{gConnMain()};
    QSqlQuery officeByUcn{gConnMain()};
    QSqlQuery group{gConnMaster()};
    QSqlQuery groupName{gConnMain()};
    BareStatements()
        : ReturnBare(QStringLiteral("PRFM2"), QStringLiteral("01"))
    {
        officeName.prepare(
            QStringLiteral("SELECT BRNCH_NAME FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = ? ORDER BY BRNCH_ID LIMIT 1"));
        // Matches the trimmed bank code joined to the trimmed branch number, taking the lowest
        // BRNCH_ID when several rows match.
        officeByUcn.prepare(QStringLiteral("SELECT BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH WHERE trim(BRNCH_BK_CD) || "
                                           "trim(BRNCH_BRNCH_NO) = ? ORDER BY BRNCH_ID LIMIT 1"));
        // Bound below with the centre code and then the district code, in that order.
        group.prepare(clsCenterMaster::popRangeGroupSql());
        groupName.prepare(QStringLiteral("SELECT DESCRIPTION FROM ZEV_KUL_V_POP_RNG_GRP WHERE POP_RNG_GRP_CD = ?"));
    }
};

// Built on the first call and kept for the run, after the connections are open.
BareStatements &bare()
{
    static BareStatements statements;
    return statements;
}
// Gives bareNewReturn the ReturnBare part of the same statements.
ReturnBare &bareCommon() { return bare(); }

// The bare form's controls that show a column, by the column's name.
const ColumnShown kShown[] = {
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
// Date boxes, passed to showColumns as the second group.
const ColumnShown kDates[] = {
    {"dtpPRFM2_DATE", "PRFM2_DATE"}, {"dtpPRFM2_STATUS_DT", "PRFM2_STATUS_DT"},
    {"dtpPRFM2_DT_BRNCHNAME", "PRFM2_DT_BRNCHNAME_CH"}, {"dtpPRFM2_BASE_BRNCH_DT", "PRFM2_BASE_BRNCH_DT"},
    {"dtpPRFM2_ADDR_DT", "PRFM2_ADDR_DT"}, {"dtpPRFM2_LICENSE_DT", "PRFM2_LICENSE_DT"},
    {"dtpPRFM2_ZEV_REF_DT", "PRFM2_ZEV_REF_DT"}, {"dtpPRFM2_DT_OF_BRNCH_CLS", "PRFM2_DT_OF_BRNCH_CLS"},
    {"dtpAPPROVED_DATE", "APPROVED_DATE"}, {"dtpPRFM2_BASE_BRNCH_UCN_DT", "PRFM2_BASE_BRNCH_UCN_DT"},
    {"dtpPRFM2_LICENSE_DT_SURR", "PRFM2_LICENSE_DT_SURR"},
};
// Multi-line remarks, passed as the third group.
const ColumnShown kMemos[] = {
    {"txtPRFM2_REASON_FOR_RELCN", "PRFM2_REASON_FOR_RELCN"},
    {"txtPRFM2_TRAN_REMARKS", "PRFM2_TRAN_REMARKS"},
    {"txtPRFM2_CLS_RMK", "PRFM2_CLS_RMK"},
};


} // namespace

// Measures the real NAIO Proforma II window for kind "01", then sets the bare open and load.
WindowBench naioProforma2Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma2_naio");

    measureReturnWindow<frmProformA_II_B>(bench, QStringLiteral("PRFM2"), QStringLiteral("01"));
    bench.bareOpen = bareNewReturn<Ui::frmProformA_II_B>(bareCommon, [](Ui::frmProformA_II_B &ui, qint64 number) {
        ui.txtPRFM2_ID->setText(QString::number(number));
        ui.dtpPRFM2_DATE->setText(Global::FormatDate(QDate::currentDate()));
    });
    bench.bareLoad = [](QWidget *w, int number) {
        QWidget *form = w;
        BareStatements &s = bare();
        QSqlRecord row;
        // No row for `number` returns false before anything is shown.
        if (!s.loadRow(number, row))
            return false;
        showColumns(form, row, kShown, kDates, kMemos);
        const QString baseUcn = row.value(QStringLiteral("PRFM2_N_BASE_BRNCH_UCN")).toString();
        const QString naio = row.value(QStringLiteral("PRFM2_BRNCH_NO")).toString().trimmed();

        // The names the window looks up: base branch, regional office, the
        // code-list texts, the centre's population group and the stored base
        // branch in the register.
        const QString bank = gBankID.trimmed();
        // Drops as many leading characters as the trimmed bank id has, without checking that they
        // match. With bank "ZK" and UCN "ZK0042 ", the box shows "0042".
        named<QLineEdit>(form, "txtPRFM2_N_BASE_BRNCH")->setText(baseUcn.mid(int(bank.size())).trimmed());
        // Drops the last two characters of the NAIO number, so "004201" gives "0042". std::max
        // keeps the length at zero for a number shorter than two characters.
        named<QLineEdit>(form, "txtPRFM2_BASE_BRNCH")->setText(naio.left(std::max(0, int(naio.size()) - 2)));
        // The office name is looked up from the box just filled above.
        named<QLabel>(form, "lblPRFM2_BASE_BRNCH")->setText(
            BareStatements::first(s.officeName, {named<QLineEdit>(form, "txtPRFM2_BASE_BRNCH")->text()}));
        // These codes are passed as showColumns put them in the boxes, without trimming.
        named<QLabel>(form, "lblRegion")->setText(s.text(QStringLiteral("3"), named<QLineEdit>(form, "txtRegion")->text()));
        named<QLabel>(form, "lblPRFM2_N_WRK_STAT_IND")->setText(s.text(QStringLiteral("2"), named<QLineEdit>(form, "txtPRFM2_N_WRK_STAT_IND")->text()));
        named<QLabel>(form, "lblPRFM2_LICENSE_SURR_FOR")->setText(
            s.text(QStringLiteral("50"), named<QLineEdit>(form, "txtPRFM2_LICENSE_SURR_FOR")->text()));
        named<QLabel>(form, "lblPRFM2_CLS_REASON")->setText(s.text(QStringLiteral("2"), named<QLineEdit>(form, "txtPRFM2_CLS_REASON")->text()));
        named<QLabel>(form, "lblPRFM2_N_BUS_STAT1")->setText(s.text(QStringLiteral("51"), named<QLineEdit>(form, "txtPRFM2_N_BUS_STAT")->text()));
        const QString district = named<QLineEdit>(form, "txtPRFM2_DIST_CD")->text().trimmed();
        const QString centre = named<QLineEdit>(form, "txtPRFM2_CNTR_CD")->text().trimmed();
        // The group is looked up only when both codes are present. Otherwise the group box and
        // label keep their earlier text.
        if (!district.isEmpty() && !centre.isEmpty()) {
            const QString group = BareStatements::first(s.group, {centre, district});
            named<QLineEdit>(form, "txtPRFM2_POP_GRP_CD")->setText(group);
            // The group code is bound as an integer, so a code that is not a number binds 0.
            named<QLabel>(form, "lblPRFM2_POP_GRP_CD")->setText(BareStatements::first(s.groupName, {group.toInt()}));
        }
        // The result is discarded, and the lookup only adds its cost to the bare load.
        BareStatements::first(s.officeByUcn, {baseUcn.trimmed()});
        return true;
    };
    // The bench returned holds the label, the measured window and both callbacks.
    return bench;
}
