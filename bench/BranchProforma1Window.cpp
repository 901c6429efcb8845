// The Proforma I window for branches and offices as bench_windows measures it.

#include "WindowBench.h"

#include "Db.h"
#include "Global.h"
#include "frmProformA_1.h"
#include "ui_frmProformA_1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlRecord>

namespace {

// The window's statements beyond the common ones: the register's office of a
// UCN Part I (the nearest chest, the base office), prepared once.
struct BranchStatements : ReturnBare {
    // Office rows are read through the main connection and bank names through the master
    // connection. Each query is prepared once in the constructor and reused on every load.
    QSqlQuery office{gConnMain()};
    QSqlQuery bankName{gConnMaster()};
    BranchStatements()
        : ReturnBare(QStringLiteral("PRFM1"), QStringLiteral("00"))
    {
        // Only the bank row with no END_DATE matches, so a bank with ended rows yields just its
        // current name.
        bankName.prepare(QStringLiteral("SELECT BK_NAME FROM ZEV_KUL_M_BK WHERE BK_CD = ? AND END_DATE IS NULL"));
        // The key is the trimmed bank code joined to the trimmed branch number: bank "ZK" and
        // branch "0042" match "ZK0042". The fourth column joins the district, centre and
        // population range group codes, with nulls as empty text. ORDER BY BRNCH_ID LIMIT 1 picks
        // the lowest id when several rows match.
        office.prepare(QStringLiteral(
            "SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_NAME, ifnull(trim(BRNCH_DIST_CD), '') || "
            "ifnull(trim(BRNCH_CNTR_CD), '') || "
            "ifnull(trim(BRNCH_POP_RNG_GRP_CD), '') FROM ZEV_KUL_M_BRNCH WHERE trim(BRNCH_BK_CD) || "
            "trim(BRNCH_BRNCH_NO) = ? ORDER BY BRNCH_ID LIMIT 1"));
    }
    // Returns whether a row matched. `found` gets the four columns in select order only on a match
    // and is left as it was otherwise.
    bool findOffice(const QString &ucn, QStringList &found)
    {
        // The UCN is trimmed before binding, since the key it is compared with is built from
        // trimmed columns.
        office.addBindValue(ucn.trimmed());
        office.exec();
        const bool ok = office.next();
        if (ok)
            found = {office.value(0).toString(), office.value(1).toString(), office.value(2).toString(),
                     office.value(3).toString()};
        // Frees the result set so the same prepared statement can run again on the next lookup.
        office.finish();
        return ok;
    }
    // Looks up the bank's current name through ReturnBare's `first` helper with the code as the
    // only bound value.
    QString bank(const QString &code) { return first(bankName, {code}); }
};

// The statements are built on the first call and kept for the run. Their queries are made on
// gConnMain() and gConnMaster() at that moment, so the first call must come after the
// installation's connections are open.
BranchStatements &bare()
{
    static BranchStatements statements;
    return statements;
}
// Hands the same static object to bareNewReturn as its ReturnBare base.
ReturnBare &bareCommon() { return bare(); }

// The bare form's boxes that show a column, by the column's name.
const ColumnShown kShown[] = {
    {"txtPRFM1_BRNCH_NAME", "PRFM1_BRNCH_NAME"}, {"txtPRFM1_BRNCH_NO", "PRFM1_BRNCH_NO"},
    {"txtPRFM1_ADDR", "PRFM1_ADDR"}, {"txtPRFM1_ADDR1", "PRFM1_ADDR1"}, {"txtPRFM1_ADDR2", "PRFM1_ADDR2"},
    {"txtPRFM1_PIN", "PRFM1_PIN"}, {"txtPopulation", "PRFM1_Population"}, {"txtPRFM1_POST_OFF", "PRFM1_POST_OFF"},
    {"txtPRFM1_AUTH_REF_NO", "PRFM1_AUTH_REF_NO"}, {"txtPRFM1_CNTR_CD", "PRFM1_CNTR_CD"},
    {"txtPRFM1_DEV_BLK_CD", "PRFM1_DEV_BLK_CD"}, {"txtPRFM1_DIST_CD", "PRFM1_DIST_CD"},
    {"txtPRFM1_EMAIL_ID", "PRFM1_EMAIL_ID"}, {"txtBusOthers", "PRFM1_BUS_OTHERS"}, {"txtPRFM1_FAX_NO", "PRFM1_FAX_NO"},
    {"txtPRFM1_LICENSE_NO", "PRFM1_LICENSE_NO"}, {"txtPRFM1_PH_NO", "PRFM1_PH_NO"},
    {"txtPRFM1_ZEV_REF_NO", "PRFM1_ZEV_REF_NO"}, {"txtPRFM1_ST_CD", "PRFM1_ST_CD"}, {"lblPRFM1_ST_CD", "PRFM1_ST_NAME"},
    {"lblPRFM1_DIST_CD", "PRFM1_DIST_NAME"}, {"lblPRFM1_CNTR_CD", "PRFM1_CNTR_NAME"},
    {"lblPRFM1_DEV_BLK_CD", "PRFM1_DEV_BLK_NAME"}, {"txtCenteOthers", "PRFM1_CENTRE_OTHERS"},
    {"txtcomothers", "PRFM1_COM_OTHERS"}, {"txtStateOthers", "PRFM1_STATE_OTHERS"},
    {"txtPRFM1_BUS_STAT_TYPE", "PRFM1_BUS_STAT_TYPE"}, {"txtPRFM1_AD_CAT", "PRFM1_AD_CAT"},
    {"txtPRFM1_AD_CNTR_CD", "PRFM1_AD_CNTR_CD"}, {"txtPRFM1_COMU_FAC", "PRFM1_COMU_FAC"},
    {"txtPRFM1_CURR_CH_CD", "PRFM1_CURR_CH_CD"}, {"txtPRFM1_CURR_CH_TYP", "PRFM1_CURR_CH_TYP"},
    {"txtPRFM1_CURR_CH_AR", "PRFM1_CURR_CH_AR"}, {"txtPRFM1_DISTN_OF_NRST_CURR_CH", "PRFM1_DISTN_OF_NRST_CURR_CH"},
    {"txtPRFM1_ISO_CERT", "PRFM1_ISO_CERT"}, {"txtPRFM1_PRT1_OF_NRST_CURR_CH", "PRFM1_PRT1_OF_NRST_CURR_CH"},
    {"txtPRFM1_UCN_PART_1", "PRFM1_UCN_PART_1"}, {"txtPRFM1_UCN_PART_2", "PRFM1_UCN_PART_2"},
    {"txtPRFM1_POP_RNG_GRP_CD", "PRFM1_POP_RNG_GRP_CD"}, {"txtPRFM1_NAME", "PRFM1_NAME"},
    {"txtPRFM1_MICR_CD", "PRFM1_MICR_CD"}, {"txtPRFM1_TECH_STAT", "PRFM1_TECH_STAT"},
    {"txtPRFM1_BUS_STAT", "PRFM1_BUS_STAT"}, {"txtPRFM1_UCN_FOR_C_CAT", "PRFM1_UCN_FOR_C_CAT"},
    {"txtNaturetOthers", "PRFM1_NATURE_OTHERS"}, {"lblPRFM1_BK_WRK_CD3", "PRFM1_CURR_CHEST_BK_NAME"},
    {"lblPRFM1_BRNCH_NO2", "PRFM1_CURR_CHEST_BRNCH_NAME"}, {"LBLCCatBankCode", "PRFM1_CCAT_BK_NAME"},
    {"LBLPRFM1_UCN_FOR_C_CAT", "PRFM1_CCAT_BRNCH_NAME"},
};
// Date boxes, kept apart from kShown and passed to showColumns as their own group.
const ColumnShown kDates[] = {
    {"dtpPRFM1_DT_REVAL", "PRFM1_DT_REVAL"}, {"dtpPRFM1_DATE", "PRFM1_DATE"},
    {"dtpPRFM1_DT_OF_BRNCH_OPN", "PRFM1_DT_OF_BRNCH_OPN"},
    {"dtpPRFM1_DT_OF_AUTH_OF_AD_CAT", "PRFM1_DT_OF_AUTH_OF_AD_CAT"},
    {"dtpPRFM1_LICENSE_DT", "PRFM1_LICENSE_DT"}, {"dtpPRFM1_DT_OF_CURR_CH_EST", "PRFM1_DT_OF_CURR_CH_EST"},
};
// The Yes/No pairs (the yes box, the column) and the kind of opening.
const std::pair<const char *, const char *> kPairs[] = {
    {"chkBrOff", "PRFM1_REPO_IND"}, {"chkBrIndep", "PRFM1_BKD_UNBKD"}, {"chkBrOffCoin", "PRFM1_SML_COIN_IND"},
    {"chkBrOffCC", "PRFM1_NAIO_ATTACHED"}, {"chkCC", "PRFM1_FL_CURR"}, {"chkGenPermission", "PRFM1_GENPERMISSION"},
};
// The code lists: list, code type, column.
const std::tuple<const char *, const char *, const char *> kLists[] = {
    {"lstCentralGovernment", "10", "PRFM1_GOVT_BUS_IND"}, {"lstStateGovBus", "12", "PRFM1_STATE_BUS_IND"},
    {"lstNatureofBusiness", "8", "PRFM1_DESIG_CD"},
};
// The coded boxes and the code types of their descriptions.
const std::tuple<const char *, const char *, const char *> kDescribed[] = {
    {"PRFM1_AD_CAT", "9", "lblPRFM1_N_AD_CAT"},       {"PRFM1_BUS_STAT", "51", "lblPRFM1_BUS_STAT"},
    {"PRFM1_CURR_CH_TYP", "13", "lblPRFM1_CURR_CH_TYP"}, {"PRFM1_TECH_STAT", "17", "lblPRFM1_TECH_STAT"},
    {"PRFM1_COMU_FAC", "18", "lblPRFM1_COMU_FAC"},    {"PRFM1_CURR_CH_AR", "19", "lblPRFM1_CURR_CH_AR"},
};


} // namespace

// Measures the real window for return PRFM1 with kind "00", then sets bareOpen and bareLoad to do
// the same work on the bare form.
WindowBench branchProforma1Window()
{
    WindowBench bench;
    bench.label = QStringLiteral("proforma1_branch");

    measureReturnWindow<frmProformA_1>(bench, QStringLiteral("PRFM1"), QStringLiteral("00"));
    // A new return shows its number as its id and today's date in the program's date format.
    bench.bareOpen = bareNewReturn<Ui::frmProformA_1>(bareCommon, [](Ui::frmProformA_1 &ui, qint64 number) {
        ui.txtPRFM1_ID->setText(QString::number(number));
        ui.dtpPRFM1_DATE->setText(Global::FormatDate(QDate::currentDate()));
    });
    // Returns false, leaving the form untouched, when loadRow finds no row for `number`.
    bench.bareLoad = [](QWidget *w, int number) {
        QWidget *form = w;
        BranchStatements &s = bare();
        QSqlRecord row;
        if (!s.loadRow(number, row))
            return false;
        // A column missing from the row gives an invalid QVariant, so `value` yields an empty
        // string rather than failing.
        const auto value = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
        showColumns(form, row, kShown, kDates);
        named<QPlainTextEdit>(form, "txtPRFM1_TRAN_RMK")->setPlainText(value("PRFM1_TRAN_RMK"));
        // Each pair is two boxes, NAME_0 checked for "Y" and NAME_1 for "N". With PRFM1_REPO_IND
        // "Y", chkBrOff_0 is checked and chkBrOff_1 cleared, and any other value clears both.
        for (const auto &[pair, column] : kPairs) {
            const QString answer = value(column);
            form->findChild<QCheckBox *>(QLatin1String(pair) + QLatin1String("_0"))->setChecked(answer == "Y");
            form->findChild<QCheckBox *>(QLatin1String(pair) + QLatin1String("_1"))->setChecked(answer == "N");
        }
        // "REGULAR" checks _0 and "UPGRADE" checks _1, and any other value leaves both unchecked.
        named<QCheckBox>(form, "chkRBOUEC_0")->setChecked(value("PRFM1_EC_UPGRADE") == "REGULAR");
        named<QCheckBox>(form, "chkRBOUEC_1")->setChecked(value("PRFM1_EC_UPGRADE") == "UPGRADE");
        QStringList office;
        // A blank code skips the query. On a match the bank code, its name, the branch number and
        // the joined district/centre/group codes fill the chest's boxes.
        if (!value("PRFM1_PRT1_OF_NRST_CURR_CH").trimmed().isEmpty()
            && s.findOffice(value("PRFM1_PRT1_OF_NRST_CURR_CH"), office)) {
            named<QLineEdit>(form, "txtPRFM1_BK_WRK_CD2")->setText(office[0].trimmed());
            named<QLineEdit>(form, "lblPRFM1_BK_WRK_CD3")->setText(s.bank(office[0].trimmed()));
            named<QLineEdit>(form, "txtPRFM1_BRNCH_NO2")->setText(office[1]);
            named<QLineEdit>(form, "txtPRFM1_PRT2_OF_NRST_CURR_CH")->setText(office[3]);
        }
        // The stored base branch id is shown as it stands, even when the lookup below finds
        // nothing.
        named<QLabel>(form, "lblPRFM1_UCN_PART_11")->setText(value("PRFM1_BASE_BRNCH_ID"));
        // Reuses `office` from the lookup above. findOffice overwrites it only on a match, and the
        // boxes are filled only then.
        if (!value("PRFM1_BASE_BRNCH_ID").trimmed().isEmpty() && s.findOffice(value("PRFM1_BASE_BRNCH_ID"), office)) {
            named<QLineEdit>(form, "txtPRFM1_BASE_BRNCH_ID")->setText(office[1]);
            named<QLabel>(form, "lblPRFM1_BASE_BRNCH_ID")->setText(office[2]);
            named<QLineEdit>(form, "txtPRFM1_UCN_PART_21")->setText(office[3]);
        }
        // Spaces are removed before splitting, so "3, 7" becomes "3,7" and gives two entries. Each
        // code costs one text lookup and keeps its integer value under Qt::UserRole, with 0 for a
        // code that is not a number.
        for (const auto &[name, type, column] : kLists) {
            auto *list = form->findChild<QListWidget *>(QLatin1String(name));
            list->clear();
            const QString codes = value(column).remove(QLatin1Char(' '));
            if (codes.isEmpty())
                continue;
            for (const QString &code : codes.split(QLatin1Char(','))) {
                auto *entry = new QListWidgetItem(s.text(QLatin1String(type), code), list);
                entry->setData(Qt::UserRole, code.toInt());
            }
        }
        // Each coded column's trimmed value is described by its code type into the named label.
        for (const auto &[column, type, label] : kDescribed)
            form->findChild<QLabel *>(QLatin1String(label))
                ->setText(s.text(QLatin1String(type), value(column).trimmed()));
        return true;
    };
    // The returned bench carries the label, the measured window and both bare callbacks.
    return bench;
}
