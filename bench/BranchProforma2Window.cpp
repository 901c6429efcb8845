// The Proforma II window for branches and offices as bench_windows measures it.

#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "frmProformA_II.h"
#include "ui_frmProformA_II.h"

#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// The statements of the window's work, prepared once (a list of codes once
// per number of codes).
struct BareStatements : ReturnBare {
    // The advertising centre's name is read from the master connection.
    QSqlQuery adCentre{gConnMaster()};
    // Prepared list statements keyed by how many codes they take, since the IN clause has one
    // placeholder per code. Each is made the first time that count is met and reused after.
    QHash<int, std::shared_ptr<QSqlQuery>> codeLists;
    BareStatements()
        : ReturnBare(QStringLiteral("PRFM2"), QStringLiteral("00"))
    {
        adCentre.prepare(QStringLiteral("SELECT AD_CNTR_NAME FROM ZEV_KUL_M_AD_CNTR WHERE AD_CNTR_CD = ?"));
    }
    // The entries of a stored list of codes.
    void fill(QListWidget *list, const QString &type, QString codes)
    {
        // The list is cleared first, so an empty or blank column leaves it empty.
        list->clear();
        codes.remove(QLatin1Char(' '));
        if (codes.isEmpty())
            return;
        const QStringList wanted = codes.split(QLatin1Char(','));
        // operator[] inserts an empty pointer for a count not seen before, which is what the test
        // below detects. For "8,12,15" the key is 3 and the statement ends "Code IN (?,?,?)".
        std::shared_ptr<QSqlQuery> &q = codeLists[int(wanted.size())];
        if (!q) {
            q = std::make_shared<QSqlQuery>(gConnMaster());
            q->prepare(QStringLiteral("SELECT Description, Code FROM ParameterMaster WHERE trim(CodeType) = ? AND "
                                      "Code IN (%1)")
                           .arg(QStringList(wanted.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        }
        // The code type is bound first and then the codes in stored order, matching the
        // placeholders' order.
        q->addBindValue(type);
        for (const QString &c : wanted)
            q->addBindValue(c);
        q->exec();
        // Entries follow the database's row order, not the stored order. A code missing from
        // ParameterMaster adds no entry, and a code stored twice matches one row only once.
        while (q->next()) {
            auto *item = new QListWidgetItem(q->value(0).toString(), list);
            item->setData(Qt::UserRole, q->value(1).toInt());
        }
        // Releases the result so the statement can be executed again for the next list with this
        // many codes.
        q->finish();
    }
};

// Built on the first call and kept for the run. Its queries bind to the connections open at that
// moment.
BareStatements &bare()
{
    static BareStatements statements;
    return statements;
}
// Gives bareNewReturn the common part of the same static statements.
ReturnBare &bareCommon() { return bare(); }

// The bare form's controls that show a column, by the column's name.
const ColumnShown kShown[] = {
    {"txtPRFM2_N_WRK_STAT_IND", "PRFM2_N_WRK_STAT_IND"}, {"txtPRFM2_BRNCH_NO", "PRFM2_BRNCH_NO"},
    {"txtPRFM2_BRNCH_NAME", "PRFM2_BRNCH_NAME"}, {"txtPRFM2_N_BUS_STAT", "PRFM2_N_BUS_STAT"},
    {"txtPRFM2_N_TECH_STAT", "PRFM2_N_TECH_STAT"}, {"txtPRFM2_N_COMU_FAC", "PRFM2_N_COMU_FAC"},
    {"txtBusOthers", "PRFM2_BUS_OTHERS"}, {"txtPRFM2_N_UCN_FOR_C_CAT", "PRFM2_N_UCN_FOR_C_CAT"},
    {"txtPRFM2_N_CURR_CH_TYP", "PRFM2_N_CURR_CH_TYP"}, {"txtPRFM2_CURR_CH_CD", "PRFM2_CURR_CH_CD"},
    {"txtPRFM2_CURR_CH_AR", "PRFM2_CURR_CH_AR"}, {"txtPRFM2_N_ADDR", "PRFM2_N_ADDR"},
    {"txtPRFM2_N_ADDR1", "PRFM2_N_ADDR1"}, {"txtPRFM2_N_ADDR2", "PRFM2_N_ADDR2"}, {"txtPRFM2_PIN", "PRFM2_PIN"},
    {"txtPRFM2_POST_OFF", "PRFM2_POST_OFF"}, {"txtPopulation", "PRFM2_Population"},
    {"txtRegionaloffice", "PRFM2_O_GOVT_BUS_IND"}, {"txtUCNII", "PRFM2_UCN_II"}, {"txtPRFM2_N_ST_CD", "PRFM2_N_ST_CD"},
    {"txtPRFM2_DIST_CD", "PRFM2_DIST_CD"}, {"txtPRFM2_CNTR_CD", "PRFM2_CNTR_CD"},
    {"txtPRFM2_N_DEV_BLK_CD", "PRFM2_N_DEV_BLK_CD"}, {"txtPRFM2_POP_GRP_CD", "PRFM2_POP_GRP_CD"},
    {"txtPRFM2_EMAIL_ID", "PRFM2_EMAIL_ID"}, {"txtPRFM2_PH_NO", "PRFM2_PH_NO"}, {"txtPRFM2_FAX_NO", "PRFM2_FAX_NO"},
    {"txtPRFM2_LICENSE_NO", "PRFM2_LICENSE_NO"}, {"txtPRFM2_LICENSE_AT_REVAL", "PRFM2_LICENSE_AT_REVAL"},
    {"txtPRFM2_ZEV_REF_NO", "PRFM2_ZEV_REF_NO"}, {"txtPRFM2_CLS_REASON", "PRFM2_CLS_REASON"},
    {"lblPRFM2_N_BK_FOR_C_CAT", "PRFM2_CCAT_BK_NAME"}, {"lblBK_CD", "PRFM2_MER_BK_NAME"},
    {"lblPRFM2_MRG_BRNCH_UCN", "PRFM2_MER_BRNCH_NAME"}, {"lblPRFM2_N_BASE_BRNCH_UCN", "PRFM2_CONV_BRNCH_NAME"},
    {"lblPRFM2_N_UCN_FOR_C_CAT", "PRFM2_CCAT_BRNCH_NAME"}, {"lblPRFM2_N_DEV_BLK_CD", "PRFM2_DEV_BLK_NAME"},
    {"lblPRFM2_CNTR_CD", "PRFM2_CNTR_NAME"}, {"lblPRFM2_N_ST_CD", "PRFM2_ST_NAME"},
    {"lblPRFM2_DIST_CD", "PRFM2_DIST_NAME"}, {"txtNaturetOthers", "PRFM2_NATURE_OTHERS"},
    {"txtCenteOthers", "PRFM2_CENTRE_OTHERS"}, {"txtcomothers", "PRFM2_COM_OTHERS"},
    {"txtStateOthers", "PRFM2_STATE_OTHERS"}, {"txtPRFM2_N_BK_BRNCH_UCN", "PRFM2_CONV_BK_CODE"},
    {"txtBK_CD", "PRFM2_MER_BK_CODE"}, {"txtBranch_No", "PRFM2_CLS_BK_CODE"}, {"lblBranch_No", "PRFM2_CLS_BK_NAME"},
    {"txtPRFM2_MRG_BRNCH_UCN", "PRFM2_MRG_BRNCH_UCN"}, {"txtPRFM2_N_BASE_BRNCH_UCN", "PRFM2_N_BASE_BRNCH_UCN"},
    {"txtPRFM2_N_AD_CAT", "PRFM2_N_AD_CAT"}, {"txtPRFM2_AD_CNTR_CD", "PRFM2_N_AD_CNTR_CD"},
    {"txtPRFM2_AUTH_REF_NO", "PRFM2_AUTH_REF_NO"},
};
// Multi-line remarks, passed to showColumns as a third group after the dates.
const ColumnShown kMemos[] = {
    {"txtPRFM2_REASON_FOR_RELCN", "PRFM2_REASON_FOR_RELCN"}, {"txtPRFM2_TRAN_REMARKS", "PRFM2_TRAN_REMARKS"},
    {"txtPRFM2_CLS_RMK", "PRFM2_CLS_RMK"},
};
// Date boxes, passed to showColumns apart from the plain boxes.
const ColumnShown kDates[] = {
    {"dtpPRFM2_DATE", "PRFM2_DATE"}, {"dtpPRFM2_CLS_ZEV_REF_DATE", "PRFM2_CLS_ZEV_REF_DATE"},
    {"dtpPRFM2_STATUS_DT", "PRFM2_STATUS_DT"}, {"dtpPRFM2_DT_BRNCHNAME", "PRFM2_DT_BRNCHNAME_CH"},
    {"dtpPRFM2_BUS_STAT_DT", "PRFM2_BUS_STAT_DT"}, {"dtpPRFM2_TECH_STAT_DT", "PRFM2_TECH_STAT_DT"},
    {"dtpPRFM2_COMU_FAC_DT", "PRFM2_COMU_FAC_DT"}, {"dtpPRFM2_AD_CAT_DT", "PRFM2_AD_CAT_DT"},
    {"DTPPRFM2_LINK_CH_DT", "PRFM2_LINK_CH_DT"}, {"dtpPRFM2_GOVT_BUS_IND_DT", "PRFM2_GOVT_BUS_IND_DT"},
    {"dtpPRFM2_STAT_BUS_IND_DT", "PRFM2_STAT_BUS_IND_DT"}, {"dtpPRFM2_DT_OF_AUTH_OF_CH", "PRFM2_DT_OF_AUTH_OF_CH"},
    {"dtpPRFM2_CURR_CH_TYP_DT", "PRFM2_CURR_CH_TYP_DT"}, {"dtpPRFM2_REPO_IND_DT", "PRFM2_REPO_IND_DT"},
    {"dtpPRFM2_SML_COIN_IND_DT", "PRFM2_SML_COIN_IND_DT"}, {"dtpPRFM2_ADDR_DT", "PRFM2_ADDR_DT"},
    {"dtpPRFM2_LICENSE_DT", "PRFM2_LICENSE_DT"}, {"dtpPRFM2_ZEV_REF_DT", "PRFM2_ZEV_REF_DT"},
    {"dtpPRFM2_DT_OF_BRNCH_CLS", "PRFM2_DT_OF_BRNCH_CLS"}, {"dtpPRFM2_LICENSE_DT_SURR", "PRFM2_LICENSE_DT_SURR"},
    {"dtpPRFM2_DT_OF_AUTH_OF_AD_CAT", "PRFM2_DT_OF_AUTH_OF_AD_CAT"},
};
// The names of codes shown beside their boxes: box, code type, name.
struct CodeName {
    // Name of the box whose text is the code.
    const char *box;
    // Code type passed to `text` with the code.
    const char *type;
    // Label that receives the code's description.
    const char *label;
};
// Two rows can share a code type with different boxes, as the two "2" and two "3" entries do.
const CodeName kNames[] = {
    {"txtPRFM2_N_WRK_STAT_IND", "2", "lblPRFM2_N_WRK_STAT_IND"}, {"txtPRFM2_CLS_REASON", "2", "lblPRFM2_CLS_REASON"},
    {"txtPRFM2_N_TECH_STAT", "17", "lblPRFM2_N_TECH_STAT"}, {"txtPRFM2_N_CURR_CH_TYP", "13", "lblPRFM2_N_CURR_CH_TYP"},
    {"txtPRFM2_N_BUS_STAT", "51", "lblPRFM2_N_BUS_STAT1"}, {"txtPRFM2_N_COMU_FAC", "18", "lblPRFM2_N_COMU_FAC"},
    {"txtPRFM2_CURR_CH_AR", "19", "lblPRFM2_CURR_CH_AR"}, {"txtPRFM2_N_AD_CAT", "9", "lblPRFM2_N_AD_CAT"},
    {"txtRegionaloffice", "3", "lblRegionalOffice"}, {"txtPRFM2_LICENSE_AT_REVAL", "3", "lblLicenceDetails"},
};

} // namespace

// Measures the real Proforma II window for kind "00", then sets bareOpen and bareLoad on the bare
// form.
WindowBench branchProforma2Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma2_branch");

    measureReturnWindow<frmProformA_II>(bench, QStringLiteral("PRFM2"), QStringLiteral("00"));
    // Besides the id and today's date, a new return starts with population "0".
    bench.bareOpen = bareNewReturn<Ui::frmProformA_II>(bareCommon, [](Ui::frmProformA_II &ui, qint64 number) {
        ui.txtPRFM2_ID->setText(QString::number(number));
        ui.dtpPRFM2_DATE->setText(Global::FormatDate(QDate::currentDate()));
        ui.txtPopulation->setText(QStringLiteral("0"));
    });
    // Returns false without touching the form when no row exists for `number`.
    bench.bareLoad = [](QWidget *form, int number) {
        BareStatements &s = bare();
        QSqlRecord row;
        if (!s.loadRow(number, row))
            return false;
        const auto value = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
        // Must run before the kNames loop below, which reads the codes back from the boxes filled
        // here.
        showColumns(form, row, kShown, kDates, kMemos);
        // The converted branch's bank name goes to a label that kShown does not cover.
        named<QLabel>(form, "lblPRFM2_N_BK_BRNCH_UCN")->setText(value("PRFM2_CONV_BK_NAME"));
        // Code types 10, 12 and 8 select the descriptions for the three lists.
        s.fill(named<QListWidget>(form, "lstCentralGovernment"), QStringLiteral("10"), value("PRFM2_N_GOVT_BUS_IND"));
        s.fill(named<QListWidget>(form, "lstStateGovBus"), QStringLiteral("12"), value("PRFM2_N_STAT_BUS_IND"));
        s.fill(named<QListWidget>(form, "lstNatureofBusiness"), QStringLiteral("8"), value("PRFM2_DESIG_CD"));
        // These indicators are stored as "1" and "0": "1" checks _0, "0" checks _1, and anything
        // else clears both.
        named<QCheckBox>(form, "chkPRFM2_N_REPO_IND_0")->setChecked(value("PRFM2_N_REPO_IND") == QLatin1String("1"));
        named<QCheckBox>(form, "chkPRFM2_N_REPO_IND_1")->setChecked(value("PRFM2_N_REPO_IND") == QLatin1String("0"));
        named<QCheckBox>(form, "chkPRFM2_N_SML_COIN_IND_0")
            ->setChecked(value("PRFM2_N_SML_COIN_IND") == QLatin1String("1"));
        named<QCheckBox>(form, "chkPRFM2_N_SML_COIN_IND_1")
            ->setChecked(value("PRFM2_N_SML_COIN_IND") == QLatin1String("0"));
        // Each box's trimmed text is described by its code type, so a box left empty by
        // showColumns gives whatever `text` returns for an empty code.
        for (const CodeName &n : kNames)
            named<QLabel>(form, n.label)->setText(s.text(QLatin1String(n.type), named<QLineEdit>(form, n.box)->text().trimmed()));
        // The advertising centre's code is trimmed before lookup, and its name is shown beside the
        // box.
        named<QLabel>(form, "lblPRFM2_AD_CNTR_CD")
            ->setText(BareStatements::first(s.adCentre, {value("PRFM2_N_AD_CNTR_CD").trimmed()}));
        return true;
    };
    return bench;
}
