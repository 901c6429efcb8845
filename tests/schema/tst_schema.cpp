// The data model of a new installation: every table and view in its
// database, the frozen column order of the two return tables, the lookup
// definitions, the sequences, the seed rows and the keys.

#include "Db.h"
#include "DbError.h"
#include "Global.h"
#include "SchemaVersion.h"
#include "frmGrid.h"
#include "TestHome.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>
#include <sodium.h>

namespace {

// The column order of the return tables travels in exchange files and must
// never change.
const char *const kPrfm1Columns[] = {
    "PRFM1_ID", "PRFM1_BK_CD", "PRFM1_DATE", "PRFM1_BRNCH_NO", "PRFM1_UCN_PART_1", "PRFM1_UCN_PART_2",
    "PRFM1_BRNCH_TYPE", "PRFM1_BRNCH_NAME", "PRFM1_BKD_UNBKD", "PRFM1_FL_INDEPENDENT", "PRFM1_UCN_II",
    "PRFM1_POST_OFF", "PRFM1_BK_NAME", "PRFM1_ST_NAME", "PRFM1_DIST_NAME", "PRFM1_CNTR_NAME",
    "PRFM1_DEV_BLK_NAME", "PRFM1_CURR_CHEST_BK_NAME", "PRFM1_CURR_CHEST_BRNCH_NAME", "PRFM1_CCAT_BK_NAME",
    "PRFM1_CCAT_BRNCH_NAME", "PRFM1_NATURE_OTHERS", "PRFM1_NAIO_OTHERS", "PRFM1_BUS_OTHERS",
    "PRFM1_COM_OTHERS", "PRFM1_CENTRE_OTHERS", "PRFM1_STATE_OTHERS", "PRFM1_FL_CURR", "PRFM1_LICENSE_NO",
    "PRFM1_AUTH_REF_NO", "PRFM1_LICENSE_DT", "PRFM1_DT_OF_BRNCH_OPN", "PRFM1_DT_REVAL", "PRFM1_CNTR_ID",
    "PRFM1_Population", "PRFM1_CNTR_CD", "PRFM1_DIST_ID", "PRFM1_DIST_CD", "PRFM1_ST_CD",
    "PRFM1_TEHSIL_SUBDIV_CODE", "PRFM1_DEV_BLK_CD", "PRFM1_ADDR", "PRFM1_ADDR1", "PRFM1_ADDR2", "PRFM1_PIN",
    "PRFM1_AD_CNTR_CD", "PRFM1_DESIG_CD", "PRFM1_WRK_STAT_IND", "PRFM1_BUS_STAT_TYPE", "PRFM1_BUS_STAT",
    "PRFM1_GOVT_BUS_IND", "PRFM1_STATE_BUS_IND", "PRFM1_DT_OF_CURR_CH_EST", "PRFM1_CURR_CH_TYP",
    "PRFM1_CURR_CH_CD", "PRFM1_CURR_CH_AR", "PRFM1_PRT1_OF_NRST_CURR_CH", "PRFM1_DISTN_OF_NRST_CURR_CH",
    "PRFM1_REPO_IND", "PRFM1_SML_COIN_IND", "PRFM1_NAIO_ATTACHED", "PRFM1_TECH_STAT", "PRFM1_COMU_FAC",
    "PRFM1_BASE_BRNCH_ID", "PRFM1_AD_CAT", "PRFM1_DT_OF_AUTH_OF_AD_CAT", "PRFM1_UCN_FOR_C_CAT",
    "PRFM1_MICR_CD", "PRFM1_TRAN_RMK", "PRFM1_ISO_CERT", "PRFM1_ZEV_REF_NO", "PRFM1_ZEV_REF_DT",
    "PRFM1_PH_NO", "PRFM1_FAX_NO", "PRFM1_NAME", "PRFM1_POP_RNG_GRP_CD", "PRFM1_EMAIL_ID", "PRFM1_SIGN_PER",
    "PRFM1_SIGN_PER_DEPT", "PRFM1_SIGN_PH_EMAIL", "APPROVAR_ID", "APPROVED_DATE", "UpdatedId", "CreatedId",
    "UpdatedDateTime", "CreatedDateTime", "PRFM1_GENPERMISSION", "PRFM1_EC_UPGRADE"
};

const char *const kPrfm2Columns[] = {
    "PRFM2_ID", "PRFM2_BRNCH_TYPE", "PRFM2_DATE", "PRFM2_BK_CD", "PRFM2_BK_NAME", "PRFM2_BRNCH_NO",
    "PRFM2_BRNCH_NAME", "PRFM2_DT_BRNCHNAME_CH", "PRFM2_UCN_II", "PRFM2_BRNCH_ID", "PRFM2_TRAN_REMARKS",
    "PRFM2_N_BUS_STAT", "PRFM2_STATUS_DT", "PRFM2_BUS_OTHERS", "PRFM2_NAIO_OTHERS", "PRFM2_N_WRK_STAT_IND",
    "PRFM2_WRK_STAT_IND_DT", "PRFM2_N_BUS_STAT_TYPE", "PRFM2_BUS_STAT_TYPE_DT", "PRFM2_DESIG_CD",
    "PRFM2_BUS_STAT_DT", "PRFM2_NATURE_OTHERS", "PRFM2_DESIG_DT", "PRFM2_N_TECH_STAT", "PRFM2_TECH_STAT_DT",
    "PRFM2_N_COMU_FAC", "PRFM2_COMU_FAC_DT", "PRFM2_COM_OTHERS", "PRFM2_N_AD_CAT", "PRFM2_AD_CAT_DT",
    "PRFM2_DT_OF_AUTH_OF_AD_CAT", "PRFM2_AUTH_REF_NO", "PRFM2_N_AD_CNTR_CD", "PRFM2_AD_CNTR_DT",
    "PRFM2_N_UCN_FOR_C_CAT", "PRFM2_CCAT_BK_NAME", "PRFM2_CCAT_BRNCH_NAME", "PRFM2_LINK_CH_DT",
    "PRFM2_UCN_FOR_C_CAT_DT", "PRFM2_N_GOVT_BUS_IND", "PRFM2_GOVT_BUS_IND_DT", "PRFM2_CENTRE_OTHERS",
    "PRFM2_N_STAT_BUS_IND", "PRFM2_STAT_BUS_IND_DT", "PRFM2_STATE_OTHERS", "PRFM2_O_GOVT_BUS_IND",
    "PRFM2_N_CURR_CH_TYP", "PRFM2_CURR_CH_TYP_DT", "PRFM2_CURR_CH_CD", "PRFM2_CURR_CH_AR",
    "PRFM2_DT_OF_AUTH_OF_CH", "PRFM2_N_REPO_IND", "PRFM2_REPO_IND_DT", "PRFM2_N_SML_COIN_IND",
    "PRFM2_SML_COIN_IND_DT", "PRFM2_N_PARENT_CURRENCY", "PRFM2_PARENT_CURRENCY_DT", "PRFM2_N_ADDR",
    "PRFM2_N_ADDR1", "PRFM2_N_ADDR2", "PRFM2_POST_OFF", "PRFM2_PIN", "PRFM2_N_ST_CD", "PRFM2_ST_NAME",
    "PRFM2_DIST_CD", "PRFM2_DIST_NAME", "PRFM2_N_DEV_BLK_CD", "PRFM2_DEV_BLK_NAME", "PRFM2_CNTR_CD",
    "PRFM2_CNTR_NAME", "PRFM2_Population", "PRFM2_POP_GRP_CD", "PRFM2_ADDR_DT", "PRFM2_EMAIL_ID",
    "PRFM2_PH_NO", "PRFM2_FAX_NO", "PRFM2_N_TEHSIL_SUBDIV_CD", "PRFM2_TEHSIL_SUBDIV_DT", "PRFM2_ST_DT",
    "PRFM2_DIST_DT", "PRFM2_DEV_BLK_DT", "PRFM2_CNTR_DT", "PRFM2_N_DIST_ID", "PRFM2_N_CNTR_ID",
    "PRFM2_N_BASE_BRNCH_UCN", "PRFM2_BASE_BRNCH_NAME", "PRFM2_BASE_BRNCH_DT", "PRFM2_BASE_BRNCH_NEW",
    "PRFM2_UCN_I_NEW", "PRFM2_UCN_II_NEW", "PRFM2_BASE_BRNCH_UCN_DT", "PRFM2_N_NAIO_ATTACHED",
    "PRFM2_NAIO_ATTACHED_DT", "PRFM2_CLS_REASON", "PRFM2_DT_OF_BRNCH_CLS", "PRFM2_LICENSE_DT_SURR",
    "PRFM2_CLS_ZEV_REF_DATE", "PRFM2_CLS_RMK", "PRFM2_MER_BK_NAME", "PRFM2_MER_BRNCH_NAME",
    "PRFM2_ABSORB_BRNCH", "PRFM2_MER_BK_CODE", "PRFM2_MRG_BRNCH_UCN", "PRFM2_MRG_BRNCH_UCN_DT",
    "PRFM2_MER_WITH_BK_CD", "PRFM2_CONV_BK_CODE", "PRFM2_CONV_BK_NAME", "PRFM2_CONV_BRNCH_NAME",
    "PRFM2_CLS_BK_CODE", "PRFM2_CLS_BK_NAME", "PRFM2_LICENSE_NO", "PRFM2_LICENSE_DT",
    "PRFM2_LICENSE_AT_REVAL", "PRFM2_LICENSE_DT_REVAL", "PRFM2_LICENSE_SURR_FOR", "PRFM2_LICENSE_SURR_RMK",
    "PRFM2_ZEV_REF_NO", "PRFM2_ZEV_REF_DT", "PRFM2_REASON_FOR_RELCN", "PRFM2_ADVICE_TYPE", "PRFM2_MICR_CODE",
    "APPROVAR_ID", "APPROVED_DATE", "CreatedId", "CreatedDateTime", "UpdatedId", "UpdatedDateTime",
    "PRFM2_O_BUS_STAT", "PRFM2_O_WRK_STAT_IND", "PRFM2_O_BUS_STAT_TYPE", "PRFM2_O_DESIG_CD",
    "PRFM2_O_TECH_STAT", "PRFM2_O_COMU_FAC", "PRFM2_O_AD_CAT", "PRFM2_O_AD_CNTR_CD", "PRFM2_O_UCN_FOR_C_CAT",
    "PRFM2_O_STAT_BUS_IND", "PRFM2_O_CURR_CH_TYP", "PRFM2_O_REPO_IND", "PRFM2_O_SML_COIN_IND",
    "PRFM2_O_PARENT_CURRENCY", "PRFM2_O_ADDR", "PRFM2_O_ADDR1", "PRFM2_O_ADDR2", "PRFM2_O_ST_CD",
    "PRFM2_O_DIST_CD", "PRFM2_O_DEV_BLK_CD", "PRFM2_O_CNTR_CD", "PRFM2_O_TEHSIL_SUBDIV_CD",
    "PRFM2_O_DIST_ID", "PRFM2_O_CNTR_ID", "PRFM2_O_BASE_BRNCH_UCN", "PRFM2_O_NAIO_ATTACHED"
};

const QStringList kMasterTables = {
    "HelpDetails", "ParameterMaster", "ZEV_KUL_M_AD_CNTR", "ZEV_KUL_M_BK", "ZEV_KUL_M_CNTR",
    "ZEV_KUL_M_CNTR_DIST", "ZEV_KUL_M_DEV_BLK", "ZEV_KUL_M_DIST", "ZEV_KUL_M_ST", "ZEV_CNTR_KEY", "ZEV_CNTR_KEY_HELD",
    "ZEV_SEQUENCE"};
const QStringList kMainTables = {
    "APPL_GROUP", "APPL_MENU", "APPL_RIGHTS", "APPL_USER", "BANKTYPE", "ParameterTypeMaster", "ZEV_BRNCH_NO_COUNT",
    "ZEV_KUL_M_BK_GRP", "ZEV_KUL_M_BRNCH", "ZEV_KUL_M_CT", "ZEV_KUL_M_POP_RNG", "ZEV_KUL_M_POP_RNG_GRP",
    "ZEV_KUL_M_REG", "ZEV_KUL_T_BRNCH", "ZEV_KUL_T_PRFM1", "ZEV_KUL_T_PRFM2", "ZEV_ROW_COUNT", "ZEV_SEQUENCE"};
const QStringList kMasterViews = {"ZEV_KUL_V_BK", "ZEV_KUL_V_CNTR", "ZEV_KUL_V_CNTR_DIST", "ZEV_KUL_V_DIST",
                                  "ZEV_KUL_V_MONTH_START", "ZEV_KUL_V_QUARTER_START", "ZEV_KUL_V_ST"};
const QStringList kMainViews = {"APPL_MENU_view", "APPL_USER_view"};

// Lookups read on the main connection; all others on the master connection.
const QList<int> kMainLookups = {10, 11, 19, 20, 91, 92, 93};
// Lookups whose connection is whichever the grid used last.
const QList<int> kEitherLookups = {106, 107};

// The first column of every row of a query.
QStringList strings(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

QStringList objects(const QSqlDatabase &db, const QString &schema, const QString &type)
{
    const QString master = schema == "temp" ? "sqlite_temp_master" : schema + ".sqlite_master";
    return strings(db, QString("SELECT name FROM %1 WHERE type = '%2' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                           .arg(master, type));
}

QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

QStringList columns(const QSqlDatabase &db, const QString &table)
{
    return strings(db, QString("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
}

QString text(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(db, sql, binds).value_or(QVariant()).toString();
}

// The grid's statement for a lookup definition (a row of HelpDetails), with a
// window's filter joined to the definition's own condition as the grid joins them.
QString lookupStatement(const QSqlQuery &def, const QString &filter = {})
{
    QStringList exprs;
    for (int i = 0; i < 6; ++i)
        if (!def.value(4 + i).toString().isEmpty())
            exprs << def.value(4 + i).toString();
    const QString where = frmGrid::WhereClause(filter, def.value("Cond").toString());
    const QString order = def.value("DefOrder").toString().trimmed();
    return "Select " + exprs.join(',') + " from " + def.value("TableName").toString().trimmed() + " " + where
           + (order.isEmpty() ? QString() : " Order by " + order);
}

QSqlDatabase lookupConnection(int id)
{
    return kMainLookups.contains(id) ? gConnMain() : gConnMaster();
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesAndViewsInTheirDatabase();
    void proformaColumnOrder_data();
    void proformaColumnOrder();
    void lookupDefinitions();
    void windowFiltersOnTheirLookup_data();
    void windowFiltersOnTheirLookup();
    void everyViewAnswers();
    void otherDatabaseByBareName();
    void sequences_data();
    void sequences();
    void codesReliedOnByValue_data();
    void codesReliedOnByValue();
    void populationRanges();
    void menuEntries();
    void administrator();
    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();
    void groupTakesItsRights();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestSchema::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
}

void TestSchema::cleanup() { m_home.reset(); }

void TestSchema::tablesAndViewsInTheirDatabase()
{
    QCOMPARE(objects(gConnMaster(), "main", "table"), sorted(kMasterTables));
    QCOMPARE(objects(gConnMain(), "main", "table"), sorted(kMainTables));
    QCOMPARE(objects(gConnMaster(), "main", "view"), sorted(kMasterViews));
    QCOMPARE(objects(gConnMain(), "main", "view"), sorted(kMainViews));
    // Views joining both files exist per connection.
    QCOMPARE(objects(gConnMain(), "temp", "view"), sorted({"ZEV_KUL_V_BRNCH", "ZEV_KUL_V_POP_RNG_GRP"}));
    QCOMPARE(objects(gConnMaster(), "temp", "view"), QStringList{});
    for (const QSqlDatabase &db : {gConnMain(), gConnMaster()}) {
        QCOMPARE(text(db, "PRAGMA main.user_version"), QString::number(SchemaVersion::kCurrent));
        QCOMPARE(text(db, "PRAGMA foreign_keys"), QString("1"));
    }
    // Each file carries the mark of which of the two it is.
    QCOMPARE(text(gConnMain(), "PRAGMA main.application_id"), QString::number(SchemaVersion::kMainMark));
    QCOMPARE(text(gConnMaster(), "PRAGMA main.application_id"), QString::number(SchemaVersion::kMasterMark));
}

void TestSchema::proformaColumnOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");
    QStringList p1, p2;
    for (const char *c : kPrfm1Columns)
        p1 << c;
    for (const char *c : kPrfm2Columns)
        p2 << c;
    QTest::newRow("Proforma I") << "ZEV_KUL_T_PRFM1" << p1;
    QTest::newRow("Proforma II") << "ZEV_KUL_T_PRFM2" << p2;
}

void TestSchema::proformaColumnOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    QCOMPARE(expected.size(), table.endsWith('1') ? 88 : 153);
    QCOMPARE(expected.removeDuplicates(), 0);
    const QStringList actual = columns(gConnMain(), table);
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual.first(), table.endsWith('1') ? QString("PRFM1_ID") : QString("PRFM2_ID"));
    QCOMPARE(actual, expected);
    // "Select *" delivers them in the same order.
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT * FROM " + table));
    const QSqlRecord rec = q.record();
    QCOMPARE(rec.count(), expected.size());
    for (int i = 0; i < rec.count(); ++i)
        QCOMPARE(rec.fieldName(i), expected.at(i));
}

void TestSchema::lookupDefinitions()
{
    // The grid reads these columns by position.
    QSqlQuery defs(gConnMaster());
    QVERIFY(defs.exec("SELECT * FROM HelpDetails ORDER BY HelpID"));
    const QSqlRecord layout = defs.record();
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(layout.fieldName(4 + i), QString("ColExpr%1").arg(i + 1));
        QCOMPARE(layout.fieldName(17 + i), QString("ColCaption%1").arg(i + 1));
        QCOMPARE(layout.fieldName(23 + i), QString("ColWidth%1").arg(i + 1));
    }
    for (const char *named : {"HelpID", "FieldRet", "Top", "Left", "Height", "Width", "Title", "Cond", "TableName",
                              "DefOrder"})
        QVERIFY2(layout.indexOf(named) >= 0, named);

    QList<int> ids;
    while (defs.next()) {
        const int id = defs.value("HelpID").toInt();
        ids << id;
        int columnCount = 0;
        int totalWidth = 0;
        for (int i = 0; i < 6; ++i) {
            if (defs.value(4 + i).toString().isEmpty())
                continue;
            ++columnCount;
            QVERIFY2(!defs.value(17 + i).isNull() && !defs.value(23 + i).isNull(), qPrintable(QString::number(id)));
            totalWidth += defs.value(23 + i).toInt();
        }
        QVERIFY2(columnCount > 0, qPrintable(QString::number(id)));
        QCOMPARE(defs.value("Width").toInt(), totalWidth + 45);
        for (const char *required : {"Top", "Left", "Height", "Title", "TableName", "FieldRet"})
            QVERIFY2(!defs.value(required).isNull(), qPrintable(QString("%1 %2").arg(id).arg(required)));
        const QString sql = lookupStatement(defs);
        QList<QSqlDatabase> conns;
        if (kEitherLookups.contains(id))
            conns = {gConnMain(), gConnMaster()};
        else
            conns = {lookupConnection(id)};
        for (const QSqlDatabase &db : conns) {
            QSqlQuery rows(db);
            QVERIFY2(rows.exec(sql), qPrintable(QString("%1: %2: %3").arg(id).arg(sql, rows.lastError().text())));
            QVERIFY2(rows.record().indexOf(defs.value("FieldRet").toString()) >= 0, qPrintable(QString::number(id)));
            if (kEitherLookups.contains(id)) {
                // The chosen value goes into a dd/MM/yyyy date box.
                QVERIFY(rows.next());
                const QString value = rows.value(defs.value("FieldRet").toString()).toString();
                QVERIFY2(QDate::fromString(value, "dd/MM/yyyy").isValid(), qPrintable(value));
            }
        }
    }
    const QList<int> used = {2,  3,  4,  5,  7,  8,  10, 11, 13, 15, 18, 20, 51, 57, 58, 60,
                             61, 62, 63, 64, 66, 68, 69, 71, 72, 73, 91, 92, 93, 106, 107};
    for (int id : used)
        QVERIFY2(ids.contains(id), qPrintable(QString::number(id)));
}

void TestSchema::windowFiltersOnTheirLookup_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("filter");
    // The conditions the windows give the grid, with sample values.
    QTest::newRow("offices of the bank, branches") << 20 << "BRNCH_BK_CD='001' and brnch_type='00'";
    QTest::newRow("NAIOs of a base branch")
        << 20 << "BRNCH_BK_CD='001' AND BRNCH_TYPE='01' and BRNCH_BASE_BRNCH_UCN='001000001'";
    QTest::newRow("districts of a state") << 3 << "DIST_ST_CD='01' and end_date is null";
    QTest::newRow("blocks of a district") << 4 << "DEV_BLK_DIST_CD='001' and end_date is null";
    QTest::newRow("centres of a district") << 15 << "CNTR_DIST_CD='001'";
    QTest::newRow("banks of a group") << 8 << "BK_GRP_CD='01'";
    QTest::newRow("Proforma I branch returns") << 10 << "PRFM1_BRNCH_TYPE='00'";
    QTest::newRow("Proforma II NAIO returns") << 11 << "PRFM2_BRNCH_TYPE='01'";
    QTest::newRow("NAIO business statuses") << 61 << "code in ('85','86','87','88','89','90','91','92','93','99')";
    QTest::newRow("closure advice") << 57 << "code not in ('0','5','6','7','8','9','10','11')";
    QTest::newRow("chest types") << 64 << "Code<>'0'";
    QTest::newRow("natures not yet chosen") << 73 << "codetype='8' and code not in ('1','6')";
    QTest::newRow("central business not yet chosen") << 62 << "codetype='10' and code not in ('1')";
    QTest::newRow("state business not yet chosen") << 63 << "codetype='12' and code not in ('1')";
}

void TestSchema::windowFiltersOnTheirLookup()
{
    QFETCH(int, id);
    QFETCH(QString, filter);
    QSqlQuery def(gConnMaster());
    QVERIFY(Db::exec(def, "SELECT * FROM HelpDetails WHERE HelpID = ?", {id}));
    QVERIFY(def.next());
    const QString sql = lookupStatement(def, filter);
    QSqlQuery rows(lookupConnection(id));
    QVERIFY2(rows.exec(sql), qPrintable(sql + ": " + rows.lastError().text()));
}

void TestSchema::everyViewAnswers()
{
    for (const QSqlDatabase &db : {gConnMain(), gConnMaster()}) {
        for (const QString &schema : {QString("main"), QString("temp")}) {
            for (const QString &view : objects(db, schema, "view")) {
                QSqlQuery q(db);
                QVERIFY2(q.exec("SELECT * FROM " + view + " LIMIT 5"), qPrintable(view + ": " + q.lastError().text()));
            }
        }
    }
    // The joins give what their readers need.
    QCOMPARE(text(gConnMain(), "SELECT DESCRIPTION FROM ZEV_KUL_V_POP_RNG_GRP WHERE POP_RNG_GRP_CD = 3"),
             QString("Semi-urban"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME, END_DATE) VALUES "
                                   "(1, '07', 'OLD NAME', '2001-01-01'), (2, '07', 'NEW NAME', NULL)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) "
                                   "VALUES (1, '123', 'A DISTRICT', '07')"));
    QCOMPARE(text(gConnMaster(), "SELECT ST_NAME FROM ZEV_KUL_V_DIST WHERE DIST_CD = '123'"), QString("NEW NAME"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP, "
                                   "END_DATE) VALUES (1, 5, 'OLD', '004', 900, '2009-12-31'), "
                                   "(2, 5, 'NEW', '004', 12000, NULL)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, End_date) VALUES "
                                   "(5, '122', '2010-01-01'), (5, '123', NULL)"));
    QCOMPARE(text(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_V_CNTR WHERE CNTR_ID = 5"), QString("4"));
    QCOMPARE(text(gConnMaster(), "SELECT CNTR_NAME || '/' || CNTR_DIST_CD FROM ZEV_KUL_V_CNTR "
                                 "WHERE End_date IS NULL AND CNTR_ID = 5"),
             QString("NEW/123"));
    QCOMPARE(text(gConnMaster(), "SELECT DIST_NAME FROM ZEV_KUL_V_CNTR_DIST WHERE CNTR_DIST_CD = '123'"),
             QString("A DISTRICT"));
    QCOMPARE(text(gConnMain(), "SELECT parent_visible FROM APPL_MENU_view WHERE MENU_NAME = 'mnuHiddenUser'"),
             QString("0"));
    QVERIFY(Db::scalar(gConnMain(), "SELECT parent_visible FROM APPL_MENU_view WHERE MENU_NAME = 'mnuDetails'")
                ->isNull());
    QCOMPARE(text(gConnMain(), "SELECT Group_Name FROM APPL_USER_view WHERE User_id = 'ADMIN'"),
             QString("ADMINISTRATORS"));
    // An office's bank group: its own where the register holds one, else that of
    // its bank's current version.
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_CD, BK_GRP_CD, END_DATE) VALUES "
                                   "(1, '777', '3', '2001-01-01'), (2, '777', '4', NULL)"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BK_GRP_CD) VALUES "
                                 "('777 ', '0001', NULL), ('777', '0002', '9'), ('555', '0003', NULL)"));
    QCOMPARE(strings(gConnMain(), "SELECT BRNCH_BRNCH_NO || '/' || ifnull(BK_GRP_CD, '-') FROM ZEV_KUL_V_BRNCH "
                                  "ORDER BY BRNCH_ID"),
             QStringList({"0001/4", "0002/9", "0003/-"}));
    QCOMPARE(columns(gConnMain(), "ZEV_KUL_V_BRNCH"), columns(gConnMain(), "ZEV_KUL_M_BRNCH"));
}

void TestSchema::otherDatabaseByBareName()
{
    // The master connection reads tables of the main file by their names ...
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE) "
                                 "VALUES ('999', '000101', '01')"));
    QCOMPARE(text(gConnMaster(), "SELECT Max(BRNCH_BRNCH_NO) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '999' "
                                 "AND BRNCH_TYPE = '01' AND BRNCH_BRNCH_NO LIKE '0001%'"),
             QString("000101"));
    QCOMPARE(text(gConnMaster(), "SELECT POP_RNG_GRP_CD FROM ZEV_KUL_M_POP_RNG_GRP "
                                 "WHERE POP_RNG_GRP_POP_LW_LMT <= 10000 AND POP_RNG_GRP_POP_UP_LMT >= 10000"),
             QString("3"));
    // ... and the main connection reads and empties tables of the master file.
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_AD_CNTR (AD_CNTR_CD, AD_CNTR_NAME) VALUES ('1', 'X')"));
    QCOMPARE(text(gConnMain(), "SELECT AD_CNTR_NAME FROM ZEV_KUL_M_AD_CNTR"), QString("X"));
    QVERIFY(Db::run(gConnMain(), "Delete from ZEV_KUL_M_AD_CNTR"));
    QCOMPARE(text(gConnMaster(), "SELECT count(*) FROM ZEV_KUL_M_AD_CNTR"), QString("0"));
    QVERIFY(Db::run(gConnMain(), "Delete from PARAMETERMASTER"));
    QCOMPARE(text(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), QString("0"));
}

void TestSchema::sequences_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<QString>("sequence");
    for (const char *s : {"ZEV_KUL_S_ST", "ZEV_KUL_S_DIS", "ZEV_KUL_S_CNTR", "ZEV_KUL_S_DEV_BLK", "ZEV_KUL_S_BK"})
        QTest::newRow(s) << true << QString(s);
    QTest::newRow("ZEV_KUL_S_CT") << false << QString("ZEV_KUL_S_CT");
}

void TestSchema::sequences()
{
    QFETCH(bool, master);
    QFETCH(QString, sequence);
    const QSqlDatabase own = master ? gConnMaster() : gConnMain();
    const QSqlDatabase other = master ? gConnMain() : gConnMaster();
    QCOMPARE(Db::nextVal(own, sequence).value_or(-1), 1);
    QCOMPARE(Db::nextVal(own, sequence).value_or(-1), 2);
    // A sequence lives beside its table only.
    QVERIFY(!Db::scalar(other, "SELECT 1 FROM main.ZEV_SEQUENCE WHERE SEQ_NAME = ?", {sequence}).has_value());
}

void TestSchema::codesReliedOnByValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // empty: any text
    for (const char *c : {"85", "86", "87", "88", "89", "90", "91", "92", "93", "99", "09", "80", "01"})
        QTest::addRow("business status %s", c) << "51" << c << "";
    QTest::newRow("central government none") << "10" << "1" << "No Govt. Business";
    QTest::newRow("state government none") << "12" << "1" << "No Govt. Business";
    QTest::newRow("government others") << "10" << "6" << "Others";
    QTest::newRow("state others") << "12" << "6" << "Others";
    QTest::newRow("authorised dealer") << "8" << "3" << "";
    QTest::newRow("nature others") << "8" << "8" << "Others";
    QTest::newRow("branch") << "50" << "00" << "";
    QTest::newRow("NAIO") << "50" << "01" << "NAIO";
    QTest::newRow("working") << "2" << "0" << "Working";
    QTest::newRow("merger") << "2" << "1" << "";
    // The closure advice decides which dates the Proforma II window offers.
    for (const char *c : {"2", "3", "4"})
        QTest::addRow("closure advice %s", c) << "2" << c << "";
    QTest::newRow("category C") << "9" << "C" << "";
    QTest::newRow("manual") << "17" << "1" << "Manual";
    QTest::newRow("stand-alone") << "17" << "4" << "";
    QTest::newRow("no communication") << "18" << "0" << "None";
    QTest::newRow("communication others") << "18" << "5" << "Others";
    for (const char *c : {"1", "2", "3", "4"})
        QTest::addRow("population group %s", c) << "7" << c << "";
    QTest::newRow("regional office") << "3" << "1" << "";
    QTest::newRow("chest type") << "13" << "1" << "";
    QTest::newRow("chest area") << "19" << "1" << "";
    QTest::newRow("status type") << "70" << "1" << "";
    QTest::newRow("census group") << "6" << "1" << "";
}

void TestSchema::codesReliedOnByValue()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    const QString value = text(gConnMaster(),
                               "Select description from ParameterMaster where trim(Code)=? and trim(CodeType)=?",
                               {code, type});
    QVERIFY2(!value.isEmpty(), qPrintable(type + "/" + code));
    if (!expected.isEmpty())
        QCOMPARE(value, expected);
    // Its type is described in the code types.
    QVERIFY(!text(gConnMain(), "SELECT Description FROM ParameterTypeMaster WHERE CodeType = ?", {type}).isEmpty());
    // Only the NAIO business statuses lie in 85 to 93 and 99.
    if (type == "51") {
        const QStringList naio = {"85", "86", "87", "88", "89", "90", "91", "92", "93", "99"};
        QCOMPARE(text(gConnMaster(), "SELECT count(*) FROM ParameterMaster WHERE CodeType = '51' AND Code IN "
                                     "('85','86','87','88','89','90','91','92','93','99')"),
                 QString::number(naio.size()));
    }
}

void TestSchema::populationRanges()
{
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT g.POP_RNG_GRP_CD, g.POP_RNG_GRP_POP_LW_LMT, g.POP_RNG_GRP_POP_UP_LMT, "
                   "g.POP_RNG_GRP_POP_GRP_CD, g.DESCRIPTION, r.POP_RNG_GRP_POP_CD "
                   "FROM ZEV_KUL_V_POP_RNG_GRP g LEFT JOIN ZEV_KUL_M_POP_RNG r "
                   "ON r.POP_RNG_GRP_CD = CAST(g.POP_RNG_GRP_CD AS TEXT) ORDER BY g.POP_RNG_GRP_POP_LW_LMT"));
    qint64 next = 0;
    int bands = 0;
    while (q.next()) {
        ++bands;
        // Contiguous from 0, limits inclusive, no overlap.
        QCOMPARE(q.value(1).toLongLong(), next);
        QVERIFY(q.value(2).toLongLong() >= q.value(1).toLongLong());
        next = q.value(2).toLongLong() + 1;
        QVERIFY(!q.value(4).toString().isEmpty());
        // The period reports see the same band with the same population group.
        QCOMPARE(q.value(5).toString(), q.value(3).toString());
        // The band code fits the UCN Part II after district and centre.
        QCOMPARE(q.value(0).toString().size(), 1);
    }
    QVERIFY(bands >= 4);
    QVERIFY(next > 10000000);
    QCOMPARE(text(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_POP_RNG"), QString::number(bands));
}

void TestSchema::menuEntries()
{
    const QStringList entries = {
        "mnuLookupTable", "mnuLookUpTypeMaster", "mnuDetails", "mnuProforma1", "mnuProforma1_A", "mnuProforma1_B",
        "mnuProforma2", "mnuProforma2_A", "mnuProforma2_B", "mnuExport", "mnuExportProforma1", "mnuExportProforma2",
        "mnuImport", "mnuImportProforma1", "mnuImportProforma2", "mnuReports", "mnuProformaI", "mnuProf1",
        "mnuProf1NAIO", "mnuProformaII", "mnuProf2", "mnuProf2NAIO", "mnuData1", "mnuData2", "mnuData3", "mnuData4",
        "mnuData5", "mnuData6", "mnuSecurity", "mnuMenuSecurity", "mnuChangePassword", "mnuWindowlist", "mnuHelp",
        "mnuTextD", "mnuContents", "mnuSepAboutUs", "mnuAbout", "mnuExit", "mnuHiddenGroup", "mnuHiddenAddGroup",
        "mnuHiddenModifyGroup", "mnuHiddenDeleteGroup", "mnuHiddenUser", "mnuHiddenUserMenuAddUser",
        "mnuHiddenUserMenuModifyPassword", "mnuHiddenUserMenuDeleteUser", "mnuHiddenUserMenuSepBar0",
        "mnuHiddenUserMenuChangeGroup", "mnuHiddenAccess", "mnuHiddenAccessAdd", "mnuHiddenAccessModify",
        "mnuHiddenAccessDelete"};
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec("SELECT m.MENU_ID, m.MENU_NAME, m.MENU_PARENT, m.MENU_VISIBLE, m.MENU_ORDER, m.MENU_PROMPT, "
                   "p.MENU_ORDER FROM APPL_MENU m LEFT JOIN APPL_MENU p ON p.MENU_NAME = m.MENU_PARENT "
                   "ORDER BY CAST(m.MENU_ID AS INTEGER)"));
    QStringList names;
    QSet<qint64> orders;
    while (q.next()) {
        names << q.value(1).toString();
        QCOMPARE(q.value(0).toInt(), names.size()); // numbered 1, 2, 3 ... in menu order
        const qint64 order = q.value(4).toLongLong();
        QVERIFY(!orders.contains(order));
        orders << order;
        if (q.value(2).toString().isEmpty())
            QVERIFY(order < 100);
        else // the parent's order followed by two digits
            QCOMPARE(order / 100, q.value(6).toLongLong());
        QVERIFY(!q.value(5).toString().contains('&'));
    }
    QCOMPARE(names, entries);
    QCOMPARE(text(gConnMain(), "SELECT group_concat(MENU_NAME) FROM (SELECT MENU_NAME FROM APPL_MENU "
                               "WHERE MENU_VISIBLE = '0' ORDER BY MENU_ORDER)"),
             QString("mnuLookupTable,mnuLookUpTypeMaster,mnuHiddenGroup,mnuHiddenUser,mnuHiddenAccess"));
    QCOMPARE(text(gConnMain(), "SELECT MENU_PROMPT FROM APPL_MENU WHERE MENU_NAME = 'mnuExit'"), QString("Exit"));
}

void TestSchema::administrator()
{
    QCOMPARE(text(gConnMain(), "SELECT Group_id FROM APPL_USER WHERE User_ID = 'admin'"), QString("ADMIN"));
    QCOMPARE(text(gConnMain(), "SELECT ActiveYNflag || LoginYNflag FROM APPL_USER WHERE User_ID = 'ADMIN'"),
             QString("YN"));
    QCOMPARE(text(gConnMain(), "SELECT ActiveYN_flag FROM APPL_GROUP WHERE Group_id = 'ADMIN'"), QString("Y"));
    const QByteArray hash = text(gConnMain(), "SELECT User_Password FROM APPL_USER WHERE User_ID = 'ADMIN'").toUtf8();
    QVERIFY(sodium_init() >= 0);
    QCOMPARE(crypto_pwhash_str_verify(hash.constData(), "admin", 5), 0);
    QVERIFY(crypto_pwhash_str_verify(hash.constData(), "ADMIN", 5) != 0);
}

void TestSchema::keysRefuseDuplicates_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<QString>("insert");
    QTest::newRow("branch number") << false
                                   << "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO) VALUES ('1', '0007')";
    QTest::newRow("Proforma I number") << false << "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID) VALUES (7)";
    QTest::newRow("Proforma II number") << false << "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID) VALUES (7)";
    QTest::newRow("region") << false << "INSERT INTO ZEV_KUL_M_REG (REG_CD) VALUES (7)";
    QTest::newRow("bank group") << false << "INSERT INTO ZEV_KUL_M_BK_GRP (BK_GRP_CD) VALUES ('7')";
    QTest::newRow("user, any case") << false << "INSERT INTO APPL_USER (User_id) VALUES ('admin')";
    QTest::newRow("code of a type") << true
                                    << "INSERT INTO ParameterMaster (CodeID, Code, CodeType) VALUES (9999, '85', '51')";
    QTest::newRow("code row id") << true << "INSERT INTO ParameterMaster (CodeID, Code, CodeType) VALUES ('1', 'X', 'X')";
    QTest::newRow("A.D. centre") << true << "INSERT INTO ZEV_KUL_M_AD_CNTR (AD_CNTR_CD) VALUES ('7')";
    QTest::newRow("lookup") << true
                            << "INSERT INTO HelpDetails (HelpID, Title, TableName, FieldRet, \"Top\", \"Left\", Height, "
                               "Width) VALUES (2, 'x', 'x', 'x', 0, 0, 0, 0)";
}

void TestSchema::keysRefuseDuplicates()
{
    QFETCH(bool, master);
    QFETCH(QString, insert);
    const QSqlDatabase db = master ? gConnMaster() : gConnMain();
    // The same row twice: the second is refused with the uniqueness code.
    DbError error;
    const bool first = Db::run(db, insert, {}, &error);
    if (!first) // the seed holds it already
        QVERIFY2(error.isDuplicateKey(), qPrintable(error.message()));
    QVERIFY(!Db::run(db, insert, {}, &error));
    QVERIFY2(error.isDuplicateKey(), qPrintable(error.message()));
}

void TestSchema::groupTakesItsRights()
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO APPL_GROUP (Group_id, Group_Name) VALUES ('CLERKS', 'CLERKS')"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES ('clerks', '5', 'Y')"));
    // A right needs its group.
    DbError error;
    QVERIFY(!Db::run(gConnMain(), "INSERT INTO APPL_RIGHTS (Group_ID, MENU_ID, Menu_Access) VALUES ('NONE', '5', 'Y')",
                     {}, &error));
    QVERIFY(Db::run(gConnMain(), "Delete from APPL_GROUP where GROUP_ID='CLERKS'"));
    QCOMPARE(text(gConnMain(), "SELECT count(*) FROM APPL_RIGHTS"), QString("0"));
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
