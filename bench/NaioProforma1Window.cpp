// The Proforma I window for NAIOs as bench_windows measures it.

#include "WindowBench.h"

#include "Global.h"
#include "frmProformA_1_B.h"
#include "ui_frmProformA_1_B.h"

#include <QSqlRecord>

namespace {

// The statements of the window's work, prepared once.
ReturnBare &bare()
{
    // A plain ReturnBare for return PRFM1 of kind "01" is enough here. With no extra statements,
    // bare itself is passed to bareNewReturn below, where the other windows need a bareCommon
    // wrapper.
    static ReturnBare statements(QStringLiteral("PRFM1"), QStringLiteral("01"));
    return statements;
}

// The bare form's controls that show a column, by the column's name.
const ColumnShown kShown[] = {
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
// Date boxes, passed to showColumns apart from the plain boxes.
const ColumnShown kDates[] = {
    {"dtpPRFM1_DT_REVAL", "PRFM1_DT_REVAL"}, {"dtpPRFM1_DATE", "PRFM1_DATE"},
    {"dtpPRFM1_DT_OF_BRNCH_OPN", "PRFM1_DT_OF_BRNCH_OPN"}, {"dtpPRFM1_LICENSE_DT", "PRFM1_LICENSE_DT"},
};


} // namespace

WindowBench naioProforma1Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma1_naio");

    measureReturnWindow<frmProformA_1_B>(bench, QStringLiteral("PRFM1"), QStringLiteral("01"));
    // A new return shows its number as its id and today's date.
    bench.bareOpen = bareNewReturn<Ui::frmProformA_1_B>(bare, [](Ui::frmProformA_1_B &ui, qint64 number) {
        ui.txtPRFM1_ID->setText(QString::number(number));
        ui.dtpPRFM1_DATE->setText(Global::FormatDate(QDate::currentDate()));
    });
    bench.bareLoad = [](QWidget *w, int number) {
        QWidget *form = w;
        ReturnBare &s = bare();
        QSqlRecord row;
        // No row for `number` makes the load report false with the form unchanged.
        if (!s.loadRow(number, row))
            return false;
        showColumns(form, row, kShown, kDates);
        named<QPlainTextEdit>(form, "txtPRFM1_TRAN_RMK")->setPlainText(row.value(QStringLiteral("PRFM1_TRAN_RMK")).toString());
        // Both codes are trimmed before lookup, and code types 51 and 70 describe the status and
        // its type.
        const QString status = row.value(QStringLiteral("PRFM1_BUS_STAT")).toString().trimmed();
        const QString type = row.value(QStringLiteral("PRFM1_BUS_STAT_TYPE")).toString().trimmed();
        named<QLabel>(form, "lblPRFM1_BUS_STAT")->setText(s.text(QStringLiteral("51"), status));
        named<QLabel>(form, "lblPRFM1_BUS_STAT_TYPE")->setText(s.text(QStringLiteral("70"), type));
        // Reports success whether or not the descriptions were found.
        return true;
    };
    return bench;
}
