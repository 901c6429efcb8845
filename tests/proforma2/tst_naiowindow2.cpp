// The Proforma II window for NAIOs as a clerk meets it: opened from the
// menu, a change of a NAIO typed with its dates, saved and read back column
// by column; a closure; a stored return loaded, changed and deleted; the
// save checks in their order; the identity rules between the base branch and
// the NAIO number against the length of the bank code; the UCN lengths.

#include "CheckTable.h"
#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "ReturnFixture.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowContract.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsMaskEdBox.h"
#include "frmProformA_II_B.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace ReturnData;
using namespace WindowDriver;

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM2");
const QString kReallyDelete = QStringLiteral("Do you really want to delete this record?");
const QString kReallyClose = QStringLiteral("Do you really want to close this form?");
const QString kEmpty = clsMaskEdBox::kEmptyDate;

// A return written straight into the table; the columns not named stay NULL.
bool storeReturn(int id, const QString &type, const QVariantMap &more = {})
{
    QString columns = QStringLiteral("PRFM2_ID, PRFM2_BRNCH_TYPE, UpdatedId, CreatedId");
    QString marks = QStringLiteral("?, ?, 'CLERK', 'CLERK'");
    QVariantList binds{id, type};
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        columns += QStringLiteral(", ") + it.key();
        marks += QStringLiteral(", ?");
        binds << it.value();
    }
    return Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM2 (%1) VALUES (%2)").arg(columns, marks),
                   binds);
}

// Compares the stored row with the expected values (a null value: NULL).
void compareRow(const QVariantMap &row, const QVariantMap &expected)
{
    QVERIFY(!row.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = row.value(it.key());
        const bool same = it.value().isNull() ? stored.isNull() : stored.toString() == it.value().toString();
        QVERIFY2(same, qPrintable(it.key() + " holds " + (stored.isNull() ? "NULL" : stored.toString())));
    }
}

} // namespace

class TestNaioWindow2 : public QObject, private ReturnWindowFixture<frmProformA_II_B>
{
    Q_OBJECT

public:
    TestNaioWindow2() : ReturnWindowFixture("mnuProforma2_B") {}

private slots:
    void init();
    void cleanup();

    void opensFromTheMenu();
    void typedChangeIsSaved();
    void twoWindowsSaveUnderTheirOwnNumbers_data();
    void twoWindowsSaveUnderTheirOwnNumbers();
    void closureIsSaved();
    void storedReturnLoadsChangesAndDeletes();
    void storedBaseBranchIsFoundInTheRegister();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void datesTiedToChanges_data();
    void datesTiedToChanges();
    void identityRules();
    void bankCodeLengths_data();
    void bankCodeLengths();
    void refusalLeavesEscapeAndToolbar();
    void toolbarSaveChecksWhatLeavingChecks_data();
    void toolbarSaveChecksWhatLeavingChecks();
    void ucnLengths_data();
    void ucnLengths();
    void othersOpenForStatus99();
    void closeAsksOnlyAfterTyping();
    void newAndDeleteKeepTheTyping();
    void branchReturnIsNotShown();
    void namelessReturnOpens();
    void failedSaveKeepsTheReturn();
    void partlyTypedDateIsRefused();
    void absorbingPartTwoIsKept();
    void outOfDateSaves_data();
    void outOfDateSaves();
    void districtOfAnotherStateIsRefused();
    void proposalThatCannotBeReadIsNotGuessed();

private:
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    QPlainTextEdit *memo(const char *name) const { return child<QPlainTextEdit>(m_window, name); }
    QString text(const char *name) const;
    int currentTab() const { return child<QTabWidget>(m_window, "SSTab1")->currentIndex(); }
    // The smallest return the checks let through: number, NAIO number,
    // Part II and name.
    void typeIdentity();
};

void TestNaioWindow2::init()
{
    QVERIFY(installBank([] {
        wireLookups();
        wireRegisterLookups();
        wireProforma2Lookups();
        wireProforma2Windows();
    }));
    QVERIFY(ReturnData::seedStates({{"27", "MAHARASHTRA"}}));
    // Centre 004 of district 101 has 1,250,000 people: population group 7.
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                   "VALUES (1, 1, 'MUMBAI', '004', 1250000)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (1, '101')"));
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_NAME, BRNCH_DIST_CD, "
                    "BRNCH_CNTR_CD, BRNCH_POP_RNG_GRP_CD) VALUES ('999', '0456', 'FORT BRANCH', '101', '004', '7'), "
                    "('999', '0789', 'COLABA BRANCH', '101', '004', '7')"));
    QVERIFY(showHost());
}

void TestNaioWindow2::cleanup() { tearDown(); }

QString TestNaioWindow2::text(const char *name) const { return textOf(m_window, name); }

void TestNaioWindow2::typeIdentity()
{
    enter(box("txtPRFM2_N_BASE_BRNCH"), "0456");
    focus(box("txtPRFM2_BRNCH_NO"));
    QTest::keyClick(box("txtPRFM2_BRNCH_NO"), Qt::Key_End);
    QTest::keyClicks(box("txtPRFM2_BRNCH_NO"), "07");
    leave(box("txtPRFM2_BRNCH_NO"));
    enter(box("txtPRFM1_UCN_PART_2"), "1010047");
    enter(box("txtPRFM2_BRNCH_NAME"), "fort extension counter");
}

void TestNaioWindow2::opensFromTheMenu()
{
    QVERIFY(storeReturn(1, "01"));
    QVERIFY(storeReturn(2, "00"));
    QVERIFY(storeReturn(4, "01"));
    QVERIFY(open());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("PROFORMA-II -NAIOs"));
    QCOMPARE(m_host->frameOf(m_window)->pos(), QPoint(0, 0));
    QVERIFY(!(m_host->frameOf(m_window)->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Its remarks in a column beside the pages, to stand whole on a clerk's screen.
    QCOMPARE(m_window->size(), QSize(1100, 552));
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(251, 245, 225));
    QCOMPARE(m_host->openFromMenu(QStringLiteral("mnuProforma2_B")), m_window);
    QCOMPARE(m_host->openWindows(), 1);

    // A new return: the lowest free number of both kinds, today, population 0.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));
    QCOMPARE(text("dtpPRFM2_DATE"), today());
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    QCOMPARE(text("txtPRFM2_BRNCH_TYPE"), QStringLiteral("01"));
    for (const char *date : {"dtpPRFM2_STATUS_DT", "dtpPRFM2_DT_BRNCHNAME", "dtpPRFM2_BASE_BRNCH_DT",
                             "dtpPRFM2_ADDR_DT", "dtpPRFM2_LICENSE_DT", "dtpPRFM2_ZEV_REF_DT",
                             "dtpPRFM2_DT_OF_BRNCH_CLS", "dtpAPPROVED_DATE", "dtpPRFM2_LICENSE_DT_SURR",
                             "dtpPRFM2_BASE_BRNCH_UCN_DT"})
        QVERIFY2(text(date) == kEmpty, date);
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    QCOMPARE(currentTab(), 0);
    auto *tabs = child<QTabWidget>(m_window, "SSTab1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Location Details"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Closure/Merger/Upgradation"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Changes in Base Branch details"));
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DATE"));
    QVERIFY(box("txtPRFM2_ID")->isReadOnly());
    QVERIFY(box("txtPRFM1_UCN_PART_1")->isReadOnly());
    // The regional office of the first tab is stored nowhere: it takes nothing.
    QVERIFY(!box("txtRegionaloffice")->isEnabled());

    const QList<std::pair<const char *, int>> lengths = {
        {"txtPRFM2_ID", 12}, {"txtPRFM2_N_BASE_BRNCH", 12}, {"lblPRFM2_N_BASE_BRNCH", 100},
        {"txtPRFM2_BRNCH_NO", 6}, {"txtPRFM1_UCN_PART_1", 9}, {"txtPRFM1_UCN_PART_2", 7},
        {"txtPRFM2_BRNCH_NAME", 100}, {"txtPRFM2_N_BUS_STAT", 2}, {"txtNAIOOthers", 100},
        {"txtPRFM2_N_WRK_STAT_IND", 2}, {"txtPRFM2_N_ADDR", 255}, {"txtPRFM2_N_ADDR1", 40}, {"txtPOST_OFF", 40},
        {"txtPRFM2_PIN", 6}, {"txtPRFM2_N_ADDR2", 40}, {"txtPRFM2_N_ST_CD", 2}, {"lblPRFM2_N_ST_CD", 100},
        {"lblPRFM2_DIST_CD", 100}, {"lblPRFM2_N_DEV_BLK_CD", 100}, {"lblPRFM2_CNTR_CD", 100},
        {"txtPopulation", 8}, {"txtPRFM2_LICENSE_NO", 30}, {"txtRegionaloffice", 2}, {"txtPRFM2_CLS_REASON", 2},
        {"txtRegion", 40}, {"txtPRFM2_ABSORB_BRNCH", 100}, {"lblBK_CD", 9}, {"lblPRFM2_MRG_BRNCH_UCN", 7},
        {"TXTBASENAME", 100}, {"txtUCNI", 7}, {"txtUCNII", 7}, {"txtPRFM2_DIST_CD", 3}, {"txtPRFM2_CNTR_CD", 3},
        {"txtPRFM2_N_DEV_BLK_CD", 5}, {"txtPRFM2_POP_GRP_CD", 40}, {"txtPRFM2_BASE_BRNCH", 6},
        {"txtPRFM2_BRNCH_TYPE", 5}, {"txtPRFM2_LICENSE_SURR_FOR", 40}, {"txtBK_CD", 5},
        {"txtPRFM2_MRG_BRNCH_UCN", 6}};
    for (const auto &[name, length] : lengths)
        QVERIFY2(box(name) && box(name)->maxLength() == length, name);
    const QList<std::pair<const char *, int>> memos = {
        {"txtPRFM2_TRAN_REMARKS", 200}, {"txtPRFM2_REASON_FOR_RELCN", 100}, {"txtPRFM2_CLS_RMK", 1000}};
    for (const auto &[name, length] : memos)
        QVERIFY2(memo(name) && memo(name)->property("maxLength").toInt() == length, name);
    for (const char *hidden : {"txtPRFM2_DIST_CD", "txtPRFM2_CNTR_CD", "txtPRFM2_N_DEV_BLK_CD", "txtPRFM2_POP_GRP_CD",
                               "txtPRFM2_BASE_BRNCH", "txtPRFM2_BRNCH_TYPE", "txtPRFM2_LICENSE_SURR_FOR",
                               "txtBK_CD", "txtPRFM2_MRG_BRNCH_UCN"})
        QVERIFY2(!box(hidden)->isVisible(), hidden);
    for (const char *hidden : {"lblPRFM2_POP_GRP_CD", "lblPRFM2_BASE_BRNCH", "lblPRFM2_LICENSE_SURR_FOR",
                               "lblPRFM2_MRG_BRNCH_UCN_I", "lblPRFM2_N_BASE_BRNCH_UCN1", "imgPRFM2_DIST_CD",
                               "imgPRFM2_BASE_BRNCH", "imgPRFM2_LICENSE_SURR_FOR"})
        QVERIFY2(!child<QLabel>(m_window, hidden)->isVisible(), hidden);
    QCOMPARE(child<QPushButton>(m_window, "cmdSave")->text(), QStringLiteral("&Save"));

    // Refresh and the record navigation do nothing here.
    for (const char *member : {"QueryRecords", "FirstRecord", "PreviousRecord", "NextRecord", "LastRecord"})
        QVERIFY(!WindowContract::has(m_window, member));
    for (const char *key : {"Refresh", "First", "Previous", "Next", "Last"})
        m_host->toolbar(QLatin1String(key));
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));
    QVERIFY(Prompt::shown().isEmpty());
    // Every caption readable, no control over another.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());
}

void TestNaioWindow2::typedChangeIsSaved()
{
    QVERIFY(open());
    typeIdentity();
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH"), QStringLiteral("FORT BRANCH"));
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("045607"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("999045607"));
    enter(box("dtpPRFM2_DT_BRNCHNAME"), "15032024");
    pickFromLookup(box("txtPRFM2_N_BUS_STAT"), "85");
    QCOMPARE(text("lblPRFM2_N_BUS_STAT1"), QStringLiteral("Extension counter"));
    enter(box("dtpPRFM2_STATUS_DT"), "01042024");
    // The new address.
    enter(box("txtPRFM2_N_ADDR"), " shop 9 ");
    enter(box("txtPRFM2_N_ADDR1"), "m g road");
    enter(box("txtPOST_OFF"), "fort");
    enter(box("txtPRFM2_PIN"), "400001");
    enter(box("txtPRFM2_N_ADDR2"), "kala ghoda");
    pickFromLookup(box("txtPRFM2_N_ST_CD"), "27");
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("MAHARASHTRA"));
    enter(box("lblPRFM2_DIST_CD"), "mumbai");
    enter(box("lblPRFM2_N_DEV_BLK_CD"), "mumbai city");
    enter(box("lblPRFM2_CNTR_CD"), "mumbai");
    enter(box("txtPopulation"), "1250000");
    enter(box("dtpPRFM2_ADDR_DT"), "02042024");
    type(memo("txtPRFM2_REASON_FOR_RELCN"), "premises sold");
    enter(box("txtPRFM2_LICENSE_NO"), "lic/77");
    enter(box("dtpPRFM2_LICENSE_DT"), "03042024");
    enter(box("dtpPRFM2_ZEV_REF_DT"), "04042024");
    // The new base branch.
    child<QTabWidget>(m_window, "SSTab1")->setCurrentIndex(2);
    enter(box("TXTBASENAME"), "colaba branch");
    enter(box("dtpPRFM2_BASE_BRNCH_DT"), "05042024");
    enter(box("txtUCNI"), "9990789");
    enter(box("txtUCNII"), "1010048");
    enter(box("dtpPRFM2_BASE_BRNCH_UCN_DT"), "06042024");
    type(memo("txtPRFM2_TRAN_REMARKS"), " moved ");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 1),
               {
                   {"PRFM2_BRNCH_TYPE", "01"}, {"PRFM2_N_WRK_STAT_IND", ""}, {"PRFM2_BK_CD", "999"},
                   {"PRFM2_BRNCH_NO", "045607"}, {"PRFM2_BRNCH_NAME", "FORT EXTENSION COUNTER"},
                   {"PRFM2_N_BUS_STAT", "85"}, {"PRFM2_N_TECH_STAT", ""}, {"PRFM2_CURR_CH_CD", ""},
                   {"PRFM2_N_ADDR", "SHOP 9"}, {"PRFM2_N_ADDR1", "M G ROAD"}, {"PRFM2_N_ADDR2", "KALA GHODA"},
                   {"PRFM2_PIN", "400001"}, {"PRFM2_BASE_BRNCH_NEW", "COLABA BRANCH"}, {"PRFM2_UCN_I_NEW", "9990789"},
                   {"PRFM2_UCN_II_NEW", "1010048"}, {"PRFM2_POST_OFF", "FORT"}, {"PRFM2_NAIO_OTHERS", ""},
                   {"PRFM2_UCN_II", "1010047"}, {"PRFM2_Population", 1250000}, {"PRFM2_O_GOVT_BUS_IND", ""},
                   {"PRFM2_N_ST_CD", "27"}, {"PRFM2_DIST_CD", ""}, {"PRFM2_CNTR_CD", ""}, {"PRFM2_N_DEV_BLK_CD", ""},
                   {"PRFM2_POP_GRP_CD", ""}, {"PRFM2_EMAIL_ID", ""}, {"PRFM2_REASON_FOR_RELCN", "PREMISES SOLD"},
                   {"PRFM2_BK_NAME", "TEST BANK"}, {"PRFM2_LICENSE_NO", "LIC/77"}, {"PRFM2_TRAN_REMARKS", "MOVED"},
                   {"PRFM2_CLS_REASON", ""}, {"PRFM2_CLS_RMK", ""}, {"PRFM2_LICENSE_SURR_FOR", ""},
                   {"PRFM2_N_BASE_BRNCH_UCN", "9990456"}, {"PRFM2_N_GOVT_BUS_IND", ""},
                   {"PRFM2_N_STAT_BUS_IND", ""}, {"PRFM2_DESIG_CD", ""},
                   {"PRFM2_DATE", QDate::currentDate().toString(Qt::ISODate)}, {"PRFM2_STATUS_DT", "2024-04-01"},
                   {"PRFM2_DT_BRNCHNAME_CH", "2024-03-15"}, {"PRFM2_BASE_BRNCH_DT", "2024-04-05"},
                   {"PRFM2_ADDR_DT", "2024-04-02"}, {"PRFM2_LICENSE_DT", "2024-04-03"},
                   {"PRFM2_ZEV_REF_DT", "2024-04-04"}, {"PRFM2_DT_OF_BRNCH_CLS", QVariant()},
                   {"APPROVED_DATE", QVariant()}, {"PRFM2_MER_BK_CODE", ""}, {"PRFM2_MER_BK_NAME", ""},
                   {"PRFM2_ABSORB_BRNCH", ""}, {"PRFM2_MER_BRNCH_NAME", ""}, {"PRFM2_MRG_BRNCH_UCN", ""},
                   {"PRFM2_LICENSE_DT_SURR", QVariant()}, {"PRFM2_BASE_BRNCH_NAME", "FORT BRANCH"},
                   {"PRFM2_ST_NAME", "MAHARASHTRA"}, {"PRFM2_DIST_NAME", "MUMBAI"}, {"PRFM2_CNTR_NAME", "MUMBAI"},
                   {"PRFM2_DEV_BLK_NAME", "MUMBAI CITY"}, {"PRFM2_BASE_BRNCH_UCN_DT", "2024-04-06"},
                   {"CreatedId", "ADMIN"}, {"UpdatedId", "ADMIN"},
               });

    // A new return follows, its number next, the focus on its date, where a
    // new return begins.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("2"));
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QString());
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH"), QString());
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QString());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DATE"));
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
}

// Both Proforma II windows open on the same new number. The return saved
// second is stored under the next free number: its window shows that number
// in its number box while it says so, and the first return stays as stored.
void TestNaioWindow2::twoWindowsSaveUnderTheirOwnNumbers_data()
{
    QTest::addColumn<bool>("naioFirst");
    QTest::newRow("the branch window saves second") << true;
    QTest::newRow("the NAIO window saves second") << false;
}

void TestNaioWindow2::twoWindowsSaveUnderTheirOwnNumbers()
{
    QFETCH(bool, naioFirst);
    const QString branchMenu = QStringLiteral("mnuProforma2_A");
    const QString naioMenu = QStringLiteral("mnuProforma2_B");
    QVERIFY(open());
    QWidget *branch = m_host->openFromMenu(branchMenu);
    QVERIFY(branch && branch != m_window);
    QCOMPARE(textOf(branch, "txtPRFM2_ID"), QStringLiteral("1"));
    enter(child<QLineEdit>(branch, "txtPRFM2_BRNCH_NO"), "0789");
    enter(child<QLineEdit>(branch, "txtUCNII"), "1010047");
    enter(child<QLineEdit>(branch, "txtPRFM2_BRNCH_NAME"), "colaba branch");
    QCOMPARE(m_host->openFromMenu(naioMenu), m_window);
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));
    typeIdentity();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    QWidget *second = naioFirst ? branch : m_window;
    QCOMPARE(m_host->openFromMenu(naioFirst ? naioMenu : branchMenu), naioFirst ? m_window : branch);
    save();
    QCOMPARE(Prompt::takeShown().last().text, savedUnder(1));

    QCOMPARE(m_host->openFromMenu(naioFirst ? branchMenu : naioMenu), second);
    QCOMPARE(textOf(second, "txtPRFM2_ID"), QStringLiteral("1"));
    QCOMPARE(saveWatching(second, "txtPRFM2_ID"), QStringLiteral("2"));
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(2)}));

    const QString naioName = QStringLiteral("FORT EXTENSION COUNTER");
    const QString branchName = QStringLiteral("COLABA BRANCH");
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 1),
               {{"PRFM2_BRNCH_TYPE", naioFirst ? "01" : "00"}, {"PRFM2_BRNCH_NAME", naioFirst ? naioName : branchName}});
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 2),
               {{"PRFM2_BRNCH_TYPE", naioFirst ? "00" : "01"}, {"PRFM2_BRNCH_NAME", naioFirst ? branchName : naioName}});
    QCOMPARE(storedCount(kTable), 2);
    // The window goes on with a new return under the next number.
    QCOMPARE(textOf(second, "txtPRFM2_ID"), QStringLiteral("3"));
}

void TestNaioWindow2::closureIsSaved()
{
    QVERIFY(open());
    typeIdentity();
    // Entering the closure reason brings its tab forward; the advice is also
    // the working status, named from the same code list.
    child<QTabWidget>(m_window, "SSTab1")->setCurrentIndex(0);
    focus(box("txtPRFM2_CLS_REASON"));
    QCOMPARE(currentTab(), 1);
    pickFromLookup(box("txtPRFM2_CLS_REASON"), "7");
    QCOMPARE(text("lblPRFM2_CLS_REASON"), QStringLiteral("NAIO closed"));
    QCOMPARE(text("txtPRFM2_N_WRK_STAT_IND"), QStringLiteral("7"));
    QCOMPARE(text("lblPRFM2_N_WRK_STAT_IND"), QStringLiteral("NAIO closed"));
    // Closed (2) is refused as an advice for a NAIO.
    enter(box("txtPRFM2_CLS_REASON"), "2");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Code"});
    QCOMPARE(text("txtPRFM2_CLS_REASON"), QString());
    Prompt::takeShown();
    enter(box("txtPRFM2_CLS_REASON"), "7");
    enter(box("dtpPRFM2_DT_OF_BRNCH_CLS"), "30062024");
    enter(box("dtpAPPROVED_DATE"), "20062024");
    type(memo("txtPRFM2_CLS_RMK"), "wound up at the year end");
    enter(box("dtpPRFM2_LICENSE_DT_SURR"), "01072024");
    pickFromLookup(box("txtRegion"), "6");
    QCOMPARE(text("lblRegion"), QStringLiteral("Chennai"));
    enter(box("txtPRFM2_ABSORB_BRNCH"), "fort branch");
    enter(box("lblBK_CD"), "999045600");
    enter(box("lblPRFM2_MRG_BRNCH_UCN"), "1010047");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 1),
               {{"PRFM2_BRNCH_TYPE", "01"}, {"PRFM2_CLS_REASON", "7"}, {"PRFM2_N_WRK_STAT_IND", "7"},
                {"PRFM2_DT_OF_BRNCH_CLS", "2024-06-30"}, {"APPROVED_DATE", "2024-06-20"},
                {"PRFM2_CLS_RMK", "WOUND UP AT THE YEAR END"}, {"PRFM2_LICENSE_DT_SURR", "2024-07-01"},
                {"PRFM2_O_GOVT_BUS_IND", "6"}, {"PRFM2_ABSORB_BRNCH", "FORT BRANCH"},
                {"PRFM2_MER_BK_NAME", "999045600"}, {"PRFM2_MER_BRNCH_NAME", "1010047"},
                {"PRFM2_ADDR_DT", QVariant()}, {"PRFM2_N_BUS_STAT", ""}});
}

void TestNaioWindow2::storedReturnLoadsChangesAndDeletes()
{
    QVERIFY(storeReturn(7, "01",
                        {{"PRFM2_BRNCH_NO", "045607"}, {"PRFM2_BRNCH_NAME", "STORED NAIO"},
                         {"PRFM2_N_BASE_BRNCH_UCN", "9990456"}, {"PRFM2_BASE_BRNCH_NAME", "OLD NAME"},
                         {"PRFM2_DATE", "2023-05-06"}, {"PRFM2_UCN_II", "1010047"}, {"PRFM2_DIST_CD", "101"},
                         {"PRFM2_CNTR_CD", "004"}, {"PRFM2_ADDR_DT", "2023-05-01"}, {"PRFM2_POP_GRP_CD", "1"}, {"PRFM2_CLS_REASON", " 7 "},
                         {"PRFM2_N_WRK_STAT_IND", "0"}, {"PRFM2_Population", 0}, {"PRFM2_N_GOVT_BUS_IND", " 2"},
                         {"PRFM2_EMAIL_ID", "naio@bank.in"}, {"PRFM2_N_REPO_IND", "1"}}));
    QVERIFY(storeReturn(8, "00", {{"PRFM2_BRNCH_NAME", "A BRANCH"}}));
    QVERIFY(open());
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("9"));
    // The lookup lists NAIO returns only.
    QStringList listed;
    answerLookup("7", &listed);
    box("txtPRFM2_ID")->setFocus();
    QTest::keyClick(box("txtPRFM2_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"7"});
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("7"));
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("STORED NAIO"));
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("045607"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("999045607"));
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QStringLiteral("0456"));
    QCOMPARE(text("txtPRFM2_BASE_BRNCH"), QStringLiteral("0456"));
    QCOMPARE(text("lblPRFM2_BASE_BRNCH"), QStringLiteral("FORT BRANCH"));
    // The stored name replaces the one the register gave.
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH"), QStringLiteral("OLD NAME"));
    QCOMPARE(text("dtpPRFM2_DATE"), QStringLiteral("06/05/2023"));
    QCOMPARE(text("dtpPRFM2_ADDR_DT"), QStringLiteral("01/05/2023"));
    QCOMPARE(text("dtpPRFM2_STATUS_DT"), kEmpty);
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    // The closure reason, trimmed, is the working status too.
    QCOMPARE(text("txtPRFM2_CLS_REASON"), QStringLiteral("7"));
    QCOMPARE(text("txtPRFM2_N_WRK_STAT_IND"), QStringLiteral("7"));
    QCOMPARE(text("lblPRFM2_N_WRK_STAT_IND"), QStringLiteral("NAIO closed"));
    // The population group is derived anew from the centre.
    QCOMPARE(text("txtPRFM2_POP_GRP_CD"), QStringLiteral("7"));
    QCOMPARE(text("lblPRFM2_POP_GRP_CD"), modNew::GetHelpDescription(12, QStringLiteral("7")));
    QVERIFY(!child<QLabel>(m_window, "lblNew")->isVisible());
    QCOMPARE(currentTab(), 0);

    // Changed and saved: the row changes in place; the lists, the e-mail and
    // the technology go empty, the repository stays.
    enter(box("txtPRFM2_BRNCH_NAME"), "renamed");
    enter(box("dtpPRFM2_DT_BRNCHNAME"), "01012024");
    const QString workingStatus = text("txtPRFM2_N_WRK_STAT_IND");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(storedCount(kTable), 2);
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 7),
               {{"PRFM2_BRNCH_NAME", "RENAMED"}, {"PRFM2_DT_BRNCHNAME_CH", "2024-01-01"},
                {"PRFM2_N_WRK_STAT_IND", workingStatus}, {"PRFM2_POP_GRP_CD", "7"}, {"PRFM2_N_GOVT_BUS_IND", ""},
                {"PRFM2_EMAIL_ID", ""}, {"PRFM2_N_REPO_IND", "1"}, {"PRFM2_N_BASE_BRNCH_UCN", "9990456"},
                {"PRFM2_BASE_BRNCH_NAME", "OLD NAME"}, {"PRFM2_DATE", "2023-05-06"}, {"CreatedId", "CLERK"},
                {"UpdatedId", "CLERK"}});
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("9"));

    // Loaded again and saved unchanged: what the load itself derived (the
    // working status from the closure reason) is stored; the next time there
    // is nothing to store and the return stays.
    Prompt::takeShown();
    pickFromLookup(box("txtPRFM2_ID"), "7");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 7)["PRFM2_N_WRK_STAT_IND"].toString(), QStringLiteral("7"));
    Prompt::takeShown();
    pickFromLookup(box("txtPRFM2_ID"), "7");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallySave});
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("7"));

    // Deleted; No first keeps it.
    Prompt::takeShown();
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(storedCount(kTable), 2);
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList(2, kReallyDelete));
    QVERIFY(readRow(gConnMain(), kTable, "PRFM2_ID", 7).isEmpty());
    QCOMPARE(storedCount(kTable), 1);
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("9"));
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    // The proposed return has no row: nothing to delete; its typing goes
    // after the close question, and a new return follows.
    Prompt::takeShown();
    enter(box("txtPRFM2_BRNCH_NAME"), "typed");
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyCloseForm});
    QCOMPARE(storedCount(kTable), 1);
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("9"));
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
}

// The stored base branch's UCN Part I names its office in the register: the
// base branch number is the register's, and so is the name.
void TestNaioWindow2::storedBaseBranchIsFoundInTheRegister()
{
    QVERIFY(storeReturn(4, "01",
                        {{"PRFM2_BRNCH_NAME", "SHIFTED NAIO"}, {"PRFM2_N_BASE_BRNCH_UCN", " 9990789"},
                         {"PRFM2_BASE_BRNCH_NAME", "AS TYPED"}}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM2_ID"), "4");
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QStringLiteral("0789"));
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH"), QStringLiteral("COLABA BRANCH"));
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("0789"));
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH_UCN1"), QStringLiteral(" 9990789"));
}

// Each row breaks its own check and every later one: the message shown is
// the row's, so the checks run in this order. Nothing is asked or stored.
void TestNaioWindow2::checksInTheirOrder_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tab"); // the tab in front at the save; -1: the first
    const QList<std::pair<QString, QString>> checks = {
        {"Entry of Proforma Code is mandatory", "txtPRFM2_ID"},
        {"Entry of NAIO No. is mandatory", "txtPRFM2_BRNCH_NO"},
        {"Entry of Part II is mandatory", "txtPRFM1_UCN_PART_2"},
        {"Entry of NAIO Name is mandatory", "txtPRFM2_BRNCH_NAME"},
        {"Entry of Effective date for Status change is mandatory", "dtpPRFM2_STATUS_DT"},
        {"Entry of Effective date for Base Branch change is mandatory", "dtpPRFM2_BASE_BRNCH_DT"},
        {"Entry of Effective date for Address change is mandatory", "dtpPRFM2_ADDR_DT"},
    };
    for (int i = 0; i < checks.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(checks[i].first)) << i + 1 << checks[i].first << checks[i].second
                                                                    << (i == 5 ? 2 : -1);
    // A box on a tab not in front: its tab comes forward with the focus.
    QTest::addRow("7 on a tab behind") << 7 << checks[6].first << checks[6].second << 1;
}

void TestNaioWindow2::checksInTheirOrder()
{
    QFETCH(int, check);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, tab);
    QVERIFY(open());
    typeIdentity();
    // Every change reported, each without its date.
    box("txtPRFM2_N_BUS_STAT")->setText("85");
    box("TXTBASENAME")->setText("NEW BASE");
    box("txtPRFM2_N_ADDR")->setText("SHOP 9");
    Prompt::takeShown();
    const std::vector<std::function<void()>> breaks = {
        [&] { box("txtPRFM2_ID")->setText("0"); },
        [&] { box("txtPRFM2_BRNCH_NO")->setText("   "); },
        [&] { box("txtPRFM1_UCN_PART_2")->clear(); },
        [&] { box("txtPRFM2_BRNCH_NAME")->setText("  "); },
        [] {},
        [] {},
        [] {},
    };
    // The checks before this one pass.
    if (check > 5)
        clsMaskEdBox::SetText(box("dtpPRFM2_STATUS_DT"), "01/01/2024");
    if (check > 6)
        clsMaskEdBox::SetText(box("dtpPRFM2_BASE_BRNCH_DT"), "01/01/2024");
    for (int i = check - 1; i < int(breaks.size()); ++i)
        breaks[i]();
    child<QTabWidget>(m_window, "SSTab1")->setCurrentIndex(tab >= 0 ? tab : 0);
    WindowDriver::focus(box("dtpPRFM2_DATE"));
    const int front = currentTab();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(),
             focus.isEmpty() ? box("dtpPRFM2_DATE") : m_window->findChild<QWidget *>(focus));
    // The focus is never on a box the clerk cannot see: the tab in front
    // changes only to show it.
    QVERIFY(QApplication::focusWidget()->isVisible());
    if (!child<QTabWidget>(m_window, "SSTab1")->isAncestorOf(QApplication::focusWidget()))
        QCOMPARE(currentTab(), front);
    QCOMPARE(storedCount(kTable), 0);
}

// Which boxes ask for a date of their own.
void TestNaioWindow2::datesTiedToChanges_data()
{
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("message"); // empty: the save goes on to its question
    QTest::newRow("post office alone") << "txtPOST_OFF" << "";
    QTest::newRow("population alone") << "txtPopulation" << "";
    QTest::newRow("pin code alone") << "txtPRFM2_PIN" << "Entry of Effective date for Address change is mandatory";
    QTest::newRow("hidden centre code") << "txtPRFM2_CNTR_CD"
                                        << "Entry of Effective date for Address change is mandatory";
    QTest::newRow("status date alone") << "dtpPRFM2_STATUS_DT" << "";
    QTest::newRow("new base branch's UCN alone") << "txtUCNI" << "";
    QTest::newRow("new base branch's name alone") << "TXTBASENAME"
                                                  << "Entry of Effective date for Base Branch change is mandatory";
}

void TestNaioWindow2::datesTiedToChanges()
{
    QFETCH(QString, filled);
    QFETCH(QString, message);
    QVERIFY(open());
    typeIdentity();
    QLineEdit *b = box(filled.toLatin1().constData());
    if (b->inputMask().isEmpty())
        b->setText("1234567");
    else
        clsMaskEdBox::SetText(b, "01/01/2024");
    Prompt::takeShown();
    if (message.isEmpty())
        answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message.isEmpty() ? kReallySave : message});
    QCOMPARE(storedCount(kTable), 0);
}

void TestNaioWindow2::identityRules()
{
    QVERIFY(open());
    // Entering the base branch brings the closure tab forward and limits the
    // number to 7 - 3 digits.
    focus(box("txtPRFM2_N_BASE_BRNCH"));
    QCOMPARE(currentTab(), 1);
    QCOMPARE(box("txtPRFM2_N_BASE_BRNCH")->maxLength(), 4);
    // Typed digit by digit, the base branch leads the NAIO number.
    QTest::keyClicks(box("txtPRFM2_N_BASE_BRNCH"), "04567");
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QStringLiteral("0456"));
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("0456"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("9990456"));
    QCOMPARE(text("lblPRFM2_N_BASE_BRNCH"), QStringLiteral("FORT BRANCH"));
    leave(box("txtPRFM2_N_BASE_BRNCH"));
    QVERIFY(Prompt::shown().isEmpty());
    focus(box("txtPRFM2_BRNCH_NO"));
    QTest::keyClick(box("txtPRFM2_BRNCH_NO"), Qt::Key_End);
    QTest::keyClicks(box("txtPRFM2_BRNCH_NO"), "079");
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("045607"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("999045607"));
    leave(box("txtPRFM2_BRNCH_NO"));
    QVERIFY(Prompt::shown().isEmpty());

    // Another base branch's serial is refused, the box emptied, the focus kept.
    enter(box("txtPRFM2_BRNCH_NO"), "045507");
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Base Branch No in the NAIO Number should be same as Base Branch No."});
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QString());
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("999"));
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_BRNCH_NO"));
    // Left empty: no message, the save asks for it.
    Prompt::takeShown();
    leave(box("txtPRFM2_BRNCH_NO"));
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(QApplication::focusWidget() != box("txtPRFM2_BRNCH_NO"));
    enter(box("txtPRFM2_BRNCH_NO"), "045601");
    QVERIFY(Prompt::shown().isEmpty());

    // A base branch one digit short, then zeros.
    enter(box("txtPRFM2_N_BASE_BRNCH"), "045");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Branch No. must be 4 digit. "});
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_N_BASE_BRNCH"));
    Prompt::takeShown();
    enter(box("txtPRFM2_N_BASE_BRNCH"), "0000");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Branch Number"});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_N_BASE_BRNCH"));
    // The NAIO number took the zeros as its lead.
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("0000"));

    // With no base branch, any NAIO number of full length passes.
    Prompt::takeShown();
    box("txtPRFM2_N_BASE_BRNCH")->clear();
    box("txtPRFM2_BRNCH_NO")->setFocus();
    box("txtPRFM2_BRNCH_NO")->selectAll();
    QTest::keyClicks(box("txtPRFM2_BRNCH_NO"), "123456");
    leave(box("txtPRFM2_BRNCH_NO"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNaioWindow2::bankCodeLengths_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("baseLength");
    QTest::addColumn<int>("naioLength");
    QTest::newRow("three characters") << "999" << 4 << 6;
    QTest::newRow("five characters") << "99999" << 2 << 4;
    QTest::newRow("two characters") << "99" << 12 << 6;
}

void TestNaioWindow2::bankCodeLengths()
{
    QFETCH(QString, bank);
    QFETCH(int, baseLength);
    QFETCH(int, naioLength);
    gBankID = bank;
    QVERIFY(open());
    box("txtPRFM2_N_BASE_BRNCH")->setFocus();
    QCOMPARE(box("txtPRFM2_N_BASE_BRNCH")->maxLength(), baseLength);
    box("txtPRFM2_BRNCH_NO")->setFocus();
    QCOMPARE(box("txtPRFM2_BRNCH_NO")->maxLength(), naioLength);
    enter(box("txtPRFM2_BRNCH_NO"), QString(naioLength - 1, '1'));
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("NAIO No. must be %1 digit. ").arg(naioLength)});
    Prompt::takeShown();
    enter(box("txtPRFM2_BRNCH_NO"), QString(naioLength, '1'));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), bank + QString(naioLength, '1'));
    // A stored base branch UCN shows its number whatever the bank code's length.
    QVERIFY(storeReturn(5, "01", {{"PRFM2_N_BASE_BRNCH_UCN", bank + QString(baseLength, '2')}, {"PRFM2_BRNCH_NAME", "N"}}));
    pickFromLookup(box("txtPRFM2_ID"), "5");
    QCOMPARE(text("txtPRFM2_N_BASE_BRNCH"), QString(baseLength, '2'));
}

void TestNaioWindow2::refusalLeavesEscapeAndToolbar()
{
    QVERIFY(open());
    QPointer<QMdiSubWindow> sub = m_host->frameOf(m_window);
    type(box("txtPRFM2_BRNCH_NAME"), "x");
    type(box("txtPRFM2_BRNCH_NO"), "04");
    // Another control of the window: refused.
    clickInto(box("txtPRFM2_BRNCH_NAME"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"NAIO No. must be 6 digit. "});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_BRNCH_NO"));
    // The toolbar's Save runs its checks, not the box's.
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Entry of NAIO No. is mandatory"});
    // Escape asks to close; No keeps the window and the box.
    Prompt::takeShown();
    answer(Prompt::No);
    QTest::keyClick(box("txtPRFM2_BRNCH_NO"), Qt::Key_Escape);
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyClose});
    QVERIFY(sub);
    // The close box closes it on Yes.
    answer(Prompt::Yes);
    sub->close();
    QTRY_VERIFY(sub.isNull());
}

void TestNaioWindow2::toolbarSaveChecksWhatLeavingChecks_data()
{
    QTest::addColumn<QString>("box"); // typed into last and not left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString naio = "txtPRFM2_BRNCH_NO";
    QTest::newRow("NAIO number 9") << naio << "9" << "NAIO No. must be 6 digit. ";
    QTest::newRow("NAIO number its base does not lead")
        << naio << "045507" << "Base Branch No in the NAIO Number should be same as Base Branch No.";
    QTest::newRow("base branch of three digits") << "txtPRFM2_N_BASE_BRNCH" << "045" << "Branch No. must be 4 digit. ";
    QTest::newRow("base branch of zeros") << "txtPRFM2_N_BASE_BRNCH" << "0000" << "Invalid Branch Number";
    QTest::newRow("Part II of five digits") << "txtPRFM1_UCN_PART_2" << "10100" << "Part-II should be 7 digit";
    QTest::newRow("status date tomorrow") << "dtpPRFM2_STATUS_DT" << QDate::currentDate().addDays(1).toString("ddMMyyyy")
                                          << "Date is later than today";
}

// The toolbar takes no focus: a save from it leaves no box, and checks what
// leaving the box would have checked, after the save's own checks.
void TestNaioWindow2::toolbarSaveChecksWhatLeavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(open());
    typeIdentity();
    toolbarSaveRefuses(m_window, box, typed, message, kTable);
    QCOMPARE(QApplication::focusWidget(), this->box(box.toLatin1().constData()));
}

void TestNaioWindow2::ucnLengths_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    QTest::newRow("NAIO Part II") << "txtPRFM1_UCN_PART_2" << 7 << "Part-II should be 7 digit";
    QTest::newRow("absorbing Part I") << "lblBK_CD" << 9 << "Part-I should be 9 digit";
    QTest::newRow("absorbing Part II") << "lblPRFM2_MRG_BRNCH_UCN" << 7 << "Part-II should be 7 digit";
    QTest::newRow("new base Part I") << "txtUCNI" << 7 << "Part-I should be 7 digit";
    QTest::newRow("new base Part II") << "txtUCNII" << 7 << "Part-II should be 7 digit";
}

void TestNaioWindow2::ucnLengths()
{
    QFETCH(QString, control);
    QFETCH(int, length);
    QFETCH(QString, message);
    QVERIFY(open());
    QLineEdit *part = box(control.toLatin1().constData());
    CheckTable::showPage(part);
    enter(part, QString(length - 1, '1'));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(part->text(), QString());
    QCOMPARE(QApplication::focusWidget(), part);
    // Empty or full length: nothing to say.
    Prompt::takeShown();
    leave(part);
    enter(part, QString(length + 1, '1'));
    QCOMPARE(part->text(), QString(length, '1'));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNaioWindow2::othersOpenForStatus99()
{
    QVERIFY(open());
    focus(box("txtNAIOOthers"));
    QVERIFY(box("txtNAIOOthers")->isReadOnly());
    enter(box("txtPRFM2_N_BUS_STAT"), "99");
    enter(box("txtNAIOOthers"), "kiosk");
    QCOMPARE(text("txtNAIOOthers"), QStringLiteral("KIOSK"));
    enter(box("txtPRFM2_N_BUS_STAT"), "86");
    QCOMPARE(text("txtNAIOOthers"), QStringLiteral("KIOSK"));
    focus(box("txtNAIOOthers"));
    QCOMPARE(text("txtNAIOOthers"), QString());
    QVERIFY(box("txtNAIOOthers")->isReadOnly());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNaioWindow2::closeAsksOnlyAfterTyping()
{
    QVERIFY(open());
    QPointer<QMdiSubWindow> sub = m_host->frameOf(m_window);
    enter(box("dtpPRFM2_ADDR_DT"), "01012024");
    m_host->toolbar(QStringLiteral("Form"));
    QTRY_VERIFY(sub.isNull());
    QVERIFY(Prompt::shown().isEmpty());

    // A character typed into the locked number box counts as typing.
    QVERIFY(open());
    sub = m_host->frameOf(m_window);
    type(box("txtPRFM2_ID"), "5");
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Form"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyClose});
    QTRY_VERIFY(sub.isNull());
    Prompt::takeShown();

    // A character typed and erased, then a save: the close still asks.
    QVERIFY(open());
    sub = m_host->frameOf(m_window);
    type(box("txtPRFM2_N_ADDR1"), "x");
    QTest::keyClick(box("txtPRFM2_N_ADDR1"), Qt::Key_Backspace);
    typeIdentity();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    Prompt::takeShown();
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Form"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyClose});
    QVERIFY(sub);
    answer(Prompt::Yes);
    press(Qt::Key_Escape);
    QTRY_VERIFY(sub.isNull());
}

// A return of a branch or office, numbered into this window, is neither
// shown as a NAIO's nor saved over.
void TestNaioWindow2::branchReturnIsNotShown()
{
    QVERIFY(storeReturn(8, "00", {{"PRFM2_BRNCH_NAME", "A BRANCH"}, {"PRFM2_BRNCH_NO", "0789"}}));
    QVERIFY(open());
    typeIdentity();
    box("txtPRFM2_ID")->setText("8");
    Prompt::takeShown();
    QVERIFY(WindowContract::call(m_window, "Pro_GetData"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Code"});
    QCOMPARE(text("txtPRFM2_ID"), QString());
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QString());
    Prompt::takeShown();
    typeIdentity();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Entry of Proforma Code is mandatory"});
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 8),
               {{"PRFM2_BRNCH_TYPE", "00"}, {"PRFM2_BRNCH_NAME", "A BRANCH"}, {"PRFM2_BRNCH_NO", "0789"}});
    QCOMPARE(storedCount(kTable), 1);
    // New starts a proper return again, once the typing may go.
    Prompt::takeShown();
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("New"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyCloseForm});
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("9"));
}

// An imported NAIO return without a name is a return all the same: picked
// in the lookup, it opens.
void TestNaioWindow2::namelessReturnOpens()
{
    QVERIFY(storeReturn(7, "01", {{"PRFM2_BRNCH_NO", "045607"}, {"PRFM2_UCN_II", "1010047"}}));
    QVERIFY(open());
    QStringList listed;
    answerLookup("7", &listed);
    box("txtPRFM2_ID")->setFocus();
    QTest::keyClick(box("txtPRFM2_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"7"});
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("7"));
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("045607"));
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    QVERIFY(!child<QLabel>(m_window, "lblNew")->isVisible());
    // Given a name, it is saved in its own row.
    enter(box("txtPRFM2_BRNCH_NAME"), "named at last");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 7)["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("NAMED AT LAST"));
    QCOMPARE(storedCount(kTable), 1);
}

void TestNaioWindow2::failedSaveKeepsTheReturn()
{
    QVERIFY(open());
    typeIdentity();
    QVERIFY(ReturnData::refuseWrites("INSERT ON main.ZEV_KUL_T_PRFM2"));
    Prompt::takeShown();
    save();
    VERIFY_ADMINISTRATOR_TOLD(2, ReturnData::kFull);
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("FORT EXTENSION COUNTER"));
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));

    QVERIFY(ReturnData::allowWrites());
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 1)["PRFM2_BRNCH_NAME"].toString(),
             QStringLiteral("FORT EXTENSION COUNTER"));
}

void TestNaioWindow2::partlyTypedDateIsRefused()
{
    QVERIFY(open());
    typeIdentity();
    // Typed in part and left for the toolbar: the box's own check never ran.
    type(box("dtpPRFM2_LICENSE_DT"), "0104");
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Date"});
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_LICENSE_DT"));
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("FORT EXTENSION COUNTER"));
}

// A stored absorbing office keeps its Part II on screen and in the table.
void TestNaioWindow2::absorbingPartTwoIsKept()
{
    QVERIFY(storeReturn(3, "01",
                        {{"PRFM2_BRNCH_NO", "045607"}, {"PRFM2_BRNCH_NAME", "MERGED NAIO"}, {"PRFM2_UCN_II", "1010047"},
                         {"PRFM2_MRG_BRNCH_UCN", "0456"}, {"PRFM2_MER_BK_NAME", "999045600"},
                         {"PRFM2_MER_BRNCH_NAME", "2020047"}, {"PRFM2_MER_BK_CODE", "999"}}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM2_ID"), "3");
    QCOMPARE(text("lblPRFM2_MRG_BRNCH_UCN"), QStringLiteral("2020047"));
    QCOMPARE(text("lblBK_CD"), QStringLiteral("999045600"));
    QCOMPARE(text("lblPRFM2_MRG_BRNCH_UCN_I"), QStringLiteral("0456"));
    enter(box("txtPRFM2_BRNCH_NAME"), "merged naio 2");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    compareRow(readRow(gConnMain(), kTable, "PRFM2_ID", 3),
               {{"PRFM2_MER_BRNCH_NAME", "2020047"}, {"PRFM2_MRG_BRNCH_UCN", "0456"},
                {"PRFM2_MER_BK_CODE", "999"}, {"PRFM2_BRNCH_NAME", "MERGED NAIO 2"}});
}

// New and Delete on a typed return never stored: the close question first,
// never the delete question.
void TestNaioWindow2::newAndDeleteKeepTheTyping()
{
    QVERIFY(open());
    Prompt::takeShown();
    newAndDeleteAskBeforeDroppingTyping(m_window, "txtPRFM2_ID", "txtPRFM2_BRNCH_NAME");
}

void TestNaioWindow2::outOfDateSaves_data() { OutOfDateWindow::addCases(); }

// Another copy of the program writes meanwhile: the window never saves over
// its row, says so at every click, and says nothing where it wrote nothing.
void TestNaioWindow2::outOfDateSaves()
{
    QFETCH(QString, meanwhile);
    QVERIFY(open());
    OutOfDateWindow::run(
        outOfDateReturns(m_window, "PRFM2", "01", [this] { typeIdentity(); }, "FORT EXTENSION COUNTER"), meanwhile);
}

// The district a loaded return holds belongs to the state of the new
// address, as in the branch window: another state is refused, its box given
// the focus (the district's own box is the window's hidden one).
void TestNaioWindow2::districtOfAnotherStateIsRefused()
{
    QVERIFY(seedDistrictOfStateTwo());
    QVERIFY(open());
    typeIdentity();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    Prompt::takeShown();
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_N_ST_CD = '02', PRFM2_ST_NAME = 'STATE TWO', "
                                 "PRFM2_DIST_CD = '022', PRFM2_DIST_NAME = 'DISTRICT TWENTY-TWO', "
                                 "PRFM2_ADDR_DT = '2024-04-02' WHERE PRFM2_ID = 1"));
    pickFromLookup(box("txtPRFM2_ID"), "1");
    QCOMPARE(text("txtPRFM2_DIST_CD"), QStringLiteral("022"));
    enter(box("txtPRFM2_N_ST_CD"), "01");
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("STATE ONE"));
    const QString before = TestSql::tableImage(kTable, "PRFM2_ID");
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"District 022 does not belong to state 01."});
    QCOMPARE(TestSql::tableImage(kTable, "PRFM2_ID"), before);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_N_ST_CD"));

    // The state it belongs to again, and a new name: saved.
    Prompt::takeShown();
    enter(box("txtPRFM2_N_ST_CD"), "02");
    type(box("txtPRFM2_BRNCH_NAME"), "moved counter");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM2_ID", 1);
    QCOMPARE(row["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("MOVED COUNTER"));
    QCOMPARE(row["PRFM2_N_ST_CD"].toString(), QStringLiteral("02"));
    QCOMPARE(row["PRFM2_DIST_CD"].toString(), QStringLiteral("022"));
}

// A next number that cannot be read is not guessed: the clerk is told, in
// the database's words, and the new return has no number until one can be
// read.
void TestNaioWindow2::proposalThatCannotBeReadIsNotGuessed()
{
    QVERIFY(open());
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));
    QVERIFY(ReturnData::takeAway(kTable));
    m_host->toolbar(QStringLiteral("New"));
    QVERIFY(ReturnData::bringBack(kTable));
    VERIFY_READ_FAILURE_TOLD(1, kTable);
    QCOMPARE(text("txtPRFM2_ID"), QString());
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("New"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));
}

QTEST_MAIN(TestNaioWindow2)
#include "tst_naiowindow2.moc"
