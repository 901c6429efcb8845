// The Proforma II window for branches and offices as a clerk meets it:
// opened from the menu, a change of address and status typed with their
// effective dates and the codes picked from the lookups, saved and read back
// column by column; a closure by merger; the checks of a save in their order;
// the code lists and their government rules; the office numbers; a stored
// NAIO number; a failed save; delete.

#include "Db.h"
#include "Global.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "ReturnFixture.h"
#include "TestHome.h"
#include "WindowContract.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsMaskEdBox.h"
#include "frmProformA_II.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace ReturnData;
using namespace WindowDriver;

namespace {

// The table that every save and check in this file reads back through readRow and storedCount.
const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM2");
// The text an empty date box shows. Empty dates are compared against it, not against an empty
// string.
const QString kEmpty = clsMaskEdBox::kEmptyDate;

// A stored return of the given kind.
bool storeReturn(int id, const QString &type, const QString &name)
{
    // Inserts a return directly, without the window. It stores the given number, kind and name
    // plus fixed values that storedReturnLoadsAsStored reads back, such as category "C" with its
    // link office, repo indicator "0" and designation codes " 5, 8". It sets no UCN Part II, so
    // failedSaveKeepsTheTypedReturn must type one before a save passes.
    return Db::run(gConnMain(),
                   "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_BRNCH_NAME, PRFM2_BRNCH_NO, "
                   "PRFM2_DATE, PRFM2_N_AD_CAT, PRFM2_N_UCN_FOR_C_CAT, PRFM2_CCAT_BK_NAME, PRFM2_CCAT_BRNCH_NAME, "
                   "PRFM2_N_REPO_IND, PRFM2_DESIG_CD, CreatedId, UpdatedId) "
                   "VALUES (?, ?, ?, '0456', '2011-03-15', 'C', '9990001', 'LINK BANK', '5230011', '0', ' 5, 8', "
                   "'CLERK', 'CLERK')",
                   {id, type, name});
}

} // namespace

// Drives frmProformA_II as a clerk would, through the fixture's host m_host and the opened window
// m_window. Each slot starts from an installation made in init and torn down in cleanup.
class TestBranchWindow2 : public QObject, private ReturnWindowFixture<frmProformA_II>
{
    Q_OBJECT

public:
    // The fixture opens the window through this menu entry; opensFromTheMenu checks that the entry
    // leads to the same window.
    TestBranchWindow2() : ReturnWindowFixture("mnuProforma2_A") {}

private slots:
    void init();
    void cleanup();

    void opensFromTheMenu();
    void changeOfAddressAndStatusIsSaved();
    void storedReturnLoadsAsStored();
    void closureByMerger();
    void closureReasonOffersItsDate_data();
    void closureReasonOffersItsDate();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void governmentListRules();
    void natureOfBusinessListsEachCodeOnce();
    void branchNumberAndUcnParts();
    void toolbarSaveChecksWhatLeavingChecks_data();
    void toolbarSaveChecksWhatLeavingChecks();
    void linkOfficeFollowsTheCategory();
    void technologyAndOthersBoxes();
    void addressLookupsFollowStateAndDistrict();
    void districtOfAnotherStateIsRefused();
    void nameThatCannotBeReadIsKept();
    void naioNumberIsNoReturnHere();
    void failedSaveKeepsTheTypedReturn();
    void halfTypedDatesAreRefused();
    void deleteAsksAndStartsANewReturn();
    void newAndDeleteKeepTheTyping();
    void outOfDateSaves_data();
    void outOfDateSaves();

private:
    // Every helper finds its control by object name in m_window, so renaming a control in the
    // window breaks the tests that use it.
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    QListWidget *list(const char *name) const { return child<QListWidget>(m_window, name); }
    QTabWidget *tabs() const { return child<QTabWidget>(m_window, "SSTab1"); }
    QString text(const char *name) const { return textOf(m_window, name); }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(m_window, button), Qt::LeftButton); }
    // Opens a lookup with a button and answers it with code; listed, when given, collects the
    // codes the lookup offered.
    void addCode(const char *button, const QString &code, QStringList *listed = nullptr);
    // Clicks at (6, 8), near the check box's top-left corner, instead of the centre QTest clicks
    // by default.
    void tick(const char *box) { QTest::mouseClick(child<QCheckBox>(m_window, box), Qt::LeftButton, {}, QPoint(6, 8)); }
    void showPage(int page) { tabs()->setCurrentIndex(page); }
    // The header every return needs: branch number, UCN Part II, name.
    void typeHeader();
};

void TestBranchWindow2::init()
{
    // The wiring runs while the bank is installed and connects the general lookups and the
    // Proforma II lookups and windows.
    QVERIFY(installBank([] {
        wireLookups();
        wireProforma2Lookups();
        wireProforma2Windows();
    }));
    // Seeds states 27 and 29, then districts 519 and 520 of state 27 and 572 of state 29. The
    // address tests expect state 27 to offer only 519 and 520, and expect 572 to be refused under
    // 27.
    QVERIFY(ReturnData::seedStates({{"27", "MAHARASHTRA"}, {"29", "KARNATAKA"}}));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD, "
                                   "START_DATE) VALUES (1, '519', 'MUMBAI', '27', '2000-01-01'), "
                                   "(2, '520', 'PUNE', '27', '2000-01-01'), (3, '572', 'BENGALURU', '29', '2000-01-01')"));
    QVERIFY(showHost());
}

void TestBranchWindow2::cleanup() { tearDown(); }

void TestBranchWindow2::addCode(const char *button, const QString &code, QStringList *listed)
{
    // The answer is queued before the click because the click opens the lookup.
    answerLookup(code, listed);
    click(button);
}

// Branch number "0456" for bank "999" gives UCN Part I "9990456", and the name is saved
// upper-cased as "FORT BRANCH". These fill the first four mandatory checks of a save.
void TestBranchWindow2::typeHeader()
{
    enter(box("txtPRFM2_BRNCH_NO"), "0456");
    enter(box("txtUCNII"), "5190011");
    enter(box("txtPRFM2_BRNCH_NAME"), "fort branch");
}

void TestBranchWindow2::opensFromTheMenu()
{
    // Stored numbers 1, 2 and 4 of both kinds leave 3 as the lowest free number, which the new
    // return must propose.
    QVERIFY(storeReturn(1, "00", "ONE") && storeReturn(2, "01", "TWO") && storeReturn(4, "00", "FOUR"));
    QVERIFY(open());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("PROFORMA - II Branch/Office"));
    // The window's frame sits at the host's origin and has neither a minimise nor a maximise
    // button.
    QCOMPARE(m_host->frameOf(m_window)->pos(), QPoint(0, 0));
    QVERIFY(!(m_host->frameOf(m_window)->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Opening the entry again returns the window already open instead of a second one.
    QCOMPARE(m_host->openFromMenu(QStringLiteral("mnuProforma2_A")), m_window);
    QCOMPARE(m_host->openWindows(), 1);
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(251, 245, 225));

    // A new return: the lowest free number of both kinds, today, population 0.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));
    QVERIFY(box("txtPRFM2_ID")->isReadOnly());
    QCOMPARE(text("dtpPRFM2_DATE"), today());
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    QCOMPARE(text("txtPRFM2_BRNCH_TYPE"), QStringLiteral("00"));
    // These dates start empty, unlike the return date, which starts at today.
    for (const char *date : {"dtpPRFM2_STATUS_DT", "dtpPRFM2_DT_OF_AUTH_OF_AD_CAT", "dtpPRFM2_LICENSE_DT_SURR",
                             "dtpPRFM2_DT_BRNCHNAME", "DTPPRFM2_LINK_CH_DT"})
        QCOMPARE(text(date), kEmpty);
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DATE"));

    // The tabs, their captions with their blanks, and the inner tabs.
    QCOMPARE(tabs()->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < tabs()->count(); ++i)
        captions << tabs()->tabText(i);
    // The captions are compared as they stand, leading and trailing blanks included.
    QCOMPARE(captions, QStringList({" Nature of Business", " AD Details", " Central Govt. ", "State Govt.", " Address",
                                    "Licence Details", "Closure/Merger/Conversion"}));
    auto *inner = child<QTabWidget>(m_window, "SSTab2");
    QCOMPARE(inner->tabText(0), QStringLiteral("Merger"));
    QCOMPARE(inner->tabText(1), QStringLiteral("Conversion"));
    // Captions are compared verbatim, spelling included.
    QCOMPARE(text("lblCapPRFM2_REASON_FOR_RELCN"), QStringLiteral("Reason For Reloction :"));
    QCOMPARE(text("lblCapPRFM2_N_BUS_STAT"), QStringLiteral("Business Status: "));
    QCOMPARE(child<QGroupBox>(m_window, "frAdDetails")->title(), QStringLiteral("A.D.Details"));
    QCOMPARE(child<QGroupBox>(m_window, "fraCCat")->title(), QStringLiteral("Link Office Details"));
    QVERIFY(!child<QGroupBox>(m_window, "fraCCat")->isHidden());
    QCOMPARE(child<QPushButton>(m_window, "cmdSave")->text(), QStringLiteral("&Save"));
    QCOMPARE(child<QPushButton>(m_window, "DelNatureofBusiness")->text(), QStringLiteral("&Delete"));

    // The typing limit of each box. The branch number starts at 6 here, but
    // branchNumberAndUcnParts finds it at 4 once a number has been entered for bank "999".
    const QList<std::pair<const char *, int>> lengths = {
        {"txtPRFM2_ID", 12}, {"txtPRFM2_BRNCH_NO", 6}, {"txtUCNII", 7}, {"txtPRFM2_BRNCH_NAME", 100},
        {"txtPRFM2_N_BUS_STAT", 2}, {"txtBusOthers", 100}, {"txtPRFM2_N_WRK_STAT_IND", 2},
        {"txtPRFM2_N_BUS_STAT_TYPE", 10}, {"txtPRFM2_BRNCH_TYPE", 5}, {"txtNaturetOthers", 100},
        {"txtPRFM2_N_TECH_STAT", 1}, {"txtPRFM2_N_COMU_FAC", 1}, {"txtcomothers", 100}, {"txtPRFM2_N_AD_CAT", 12},
        {"txtPRFM2_AUTH_REF_NO", 20}, {"txtPRFM2_AD_CNTR_CD", 1}, {"lblPRFM2_N_BK_FOR_C_CAT", 100},
        {"txtPRFM2_N_BK_FOR_C_CAT", 12}, {"txtPRFM2_N_UCN_FOR_C_CAT", 7}, {"lblPRFM2_N_UCN_FOR_C_CAT", 7},
        {"txtCenteOthers", 100}, {"txtStateOthers", 100}, {"txtPRFM2_N_CURR_CH_TYP", 12}, {"txtPRFM2_CURR_CH_CD", 8},
        {"txtPRFM2_CURR_CH_AR", 12}, {"txtPRFM2_N_ADDR", 255}, {"txtPRFM2_N_ADDR1", 40}, {"txtPRFM2_POST_OFF", 40},
        {"txtPRFM2_PIN", 6}, {"txtPRFM2_N_ADDR2", 40}, {"txtPRFM2_N_ST_CD", 2}, {"lblPRFM2_N_ST_CD", 100},
        {"txtPRFM2_DIST_CD", 3}, {"lblPRFM2_DIST_CD", 100}, {"lblPRFM2_N_DEV_BLK_CD", 100},
        {"txtPRFM2_N_DEV_BLK_CD", 5}, {"lblPRFM2_CNTR_CD", 100}, {"txtPRFM2_CNTR_CD", 3}, {"txtPopulation", 8},
        {"txtPRFM2_POP_GRP_CD", 1}, {"txtPRFM2_EMAIL_ID", 40}, {"txtPRFM2_PH_NO", 20}, {"txtPRFM2_FAX_NO", 20},
        {"txtPRFM2_LICENSE_NO", 30}, {"txtPRFM2_LICENSE_AT_REVAL", 2}, {"txtPRFM2_ZEV_REF_NO", 40},
        {"txtPRFM2_CLS_REASON", 2}, {"txtRegionaloffice", 2}, {"lblBK_CD", 7}, {"lblPRFM2_MRG_BRNCH_UCN", 7},
        {"txtBranch_No", 9}, {"lblBranch_No", 100}, {"txtPRFM2_N_BK_BRNCH_UCN", 2}, {"lblPRFM2_N_BASE_BRNCH_UCN", 7},
        {"txtPRFM2_N_BASE_BRNCH_UCN", 6}, {"txtBK_CD", 5}, {"txtPRFM2_MRG_BRNCH_UCN", 6}};
    // The box's name is the failure message.
    for (const auto &[name, length] : lengths)
        QVERIFY2(box(name)->maxLength() == length, name);
    // QPlainTextEdit has no maxLength property of its own, so the limit is read from a dynamic
    // property with that name.
    for (const auto &[memo, length] :
         {std::pair{"txtPRFM2_TRAN_REMARKS", 2000}, {"txtPRFM2_REASON_FOR_RELCN", 100}, {"txtPRFM2_CLS_RMK", 200}})
        QCOMPARE(child<QPlainTextEdit>(m_window, memo)->property("maxLength").toInt(), length);
    // The hidden carriers take part in the load and the save only.
    for (const char *hidden : {"txtPRFM2_N_WRK_STAT_IND", "txtPRFM2_N_BUS_STAT_TYPE", "txtPRFM2_BRNCH_TYPE",
                               "txtPRFM2_AD_CNTR_CD", "txtPRFM2_N_BK_FOR_C_CAT", "txtPRFM2_N_DEV_BLK_CD",
                               "txtPRFM2_CNTR_CD", "txtPRFM2_POP_GRP_CD", "txtBranch_No", "lblBranch_No",
                               "txtPRFM2_N_BASE_BRNCH_UCN", "txtBK_CD", "txtPRFM2_MRG_BRNCH_UCN"})
        QVERIFY2(box(hidden)->isHidden(), hidden);
    // isHidden reads each label's own flag, not whether its page is in front.
    for (const char *hidden : {"lblUCN_C_CAT_I", "lblUCN_C_CAT_II", "lblPRFM2_MRG_BRNCH_UCN_I",
                               "lblPRFM2_MRG_BRNCH_UCN_II", "lblUCN_I_PRFM2_BASE", "lblUCN_IIPRFM2_BASE",
                               "imgPRFM2_BRNCH_NO", "lblPRFM2_POP_GRP_CD"})
        QVERIFY2(child<QLabel>(m_window, hidden)->isHidden(), hidden);

    // The toolbar's navigation does nothing here.
    for (const char *member : {"QueryRecords", "FirstRecord", "PreviousRecord", "NextRecord", "LastRecord"})
        QVERIFY(!WindowContract::has(m_window, member));
    // Opening the window shows no message.
    QVERIFY(Prompt::shown().isEmpty());
    // Every caption readable, no control over another.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());

    // Opened and closed without typing: no question.
    m_host->toolbar(QStringLiteral("Form"));
    // The "Form" toolbar action closes the window. With nothing typed it closes at once and leaves
    // no window open.
    QCOMPARE(m_host->openWindows(), 0);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow2::changeOfAddressAndStatusIsSaved()
{
    QVERIFY(open());
    typeHeader();
    // Bank "999" and branch "0456" give UCN Part I "9990456" as soon as the header is typed.
    QCOMPARE(text("lblUCN_I"), QStringLiteral("9990456"));
    // Status "09" is one of the two codes, 09 and 80, that open txtBusOthers, so the text typed
    // there is kept.
    pickFromLookup(box("txtPRFM2_N_BUS_STAT"), "09");
    QCOMPARE(text("lblPRFM2_N_BUS_STAT1"), QStringLiteral("Other office (please specify)"));
    enter(box("dtpPRFM2_STATUS_DT"), "01042024");
    enter(box("txtBusOthers"), "regional hub");
    enter(box("dtpPRFM2_DT_BRNCHNAME"), "02042024");

    showPage(0);
    // Codes 5 and 8 are stored together in PRFM2_DESIG_CD as " 5, 8". The second shows as "Others"
    // and opens txtNaturetOthers.
    addCode("cmdAddNatureofBusiness", "5");
    addCode("cmdAddNatureofBusiness", "8");
    enter(box("txtNaturetOthers"), "wealth desk");
    enter(box("dtpPRFM2_BUS_STAT_DT"), "03042024");
    pickFromLookup(box("txtPRFM2_N_TECH_STAT"), "3");
    enter(box("dtpPRFM2_TECH_STAT_DT"), "04042024");

    showPage(4);
    pickFromLookup(box("txtPRFM2_N_CURR_CH_TYP"), "2");
    enter(box("txtPRFM2_CURR_CH_CD"), "cc12");
    enter(box("dtpPRFM2_CURR_CH_TYP_DT"), "05042024");
    // Each pair stores the opposite digit to its box's suffix: ticking REPO_IND_0 stores "1", and
    // ticking SML_COIN_IND_1 stores "0".
    tick("chkPRFM2_N_REPO_IND_0");
    enter(box("dtpPRFM2_REPO_IND_DT"), "06042024");
    tick("chkPRFM2_N_SML_COIN_IND_1");
    enter(box("dtpPRFM2_SML_COIN_IND_DT"), "07042024");
    // The blanks around " shop 4 " are trimmed and the text is upper-cased to "SHOP 4".
    enter(box("txtPRFM2_N_ADDR"), " shop 4 ");
    enter(box("txtPRFM2_N_ADDR1"), "m g road");
    enter(box("txtPRFM2_POST_OFF"), "fort");
    enter(box("txtPRFM2_PIN"), "400001");
    enter(box("txtPRFM2_N_ADDR2"), "colaba");
    pickFromLookup(box("txtPRFM2_N_ST_CD"), "27");
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("MAHARASHTRA"));
    pickFromLookup(box("txtPRFM2_DIST_CD"), "519");
    QCOMPARE(text("lblPRFM2_DIST_CD"), QStringLiteral("MUMBAI"));
    enter(box("lblPRFM2_N_DEV_BLK_CD"), "mumbai city");
    enter(box("lblPRFM2_CNTR_CD"), "mumbai");
    // The population's "0" is erased and the box left empty. The return still stores 0 and shows
    // "0" when loaded back.
    focus(box("txtPopulation"));
    QTest::keyClick(box("txtPopulation"), Qt::Key_Backspace);
    leave(box("txtPopulation"));
    enter(box("dtpPRFM2_ADDR_DT"), "08042024");
    enter(box("txtPRFM2_EMAIL_ID"), "fort@bank.in");
    enter(box("txtPRFM2_PH_NO"), "022 1234");
    showPage(5);
    // Trailing blanks of a memo are trimmed on save, giving "MORE ROOM".
    type(child<QPlainTextEdit>(m_window, "txtPRFM2_REASON_FOR_RELCN"), "more room  ");
    type(child<QPlainTextEdit>(m_window, "txtPRFM2_TRAN_REMARKS"), "shifted");
    // No check has fired while typing; the failure message lists any message that was shown.
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    save();
    // A new return's save asks once, then reports the number it was stored under.
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM2_ID", 1);
    QVERIFY(!row.isEmpty());
    // Every column the test expects, typed or not. Untouched text columns store "" and untouched
    // dates store null. The bank code and name come from the installation, and both user columns
    // hold ADMIN.
    const QVariantMap expected = {
        {"PRFM2_BRNCH_TYPE", "00"}, {"PRFM2_BK_CD", "999"}, {"PRFM2_BK_NAME", "TEST BANK"},
        {"PRFM2_BRNCH_NO", "0456"}, {"PRFM2_UCN_II", "5190011"}, {"PRFM2_BRNCH_NAME", "FORT BRANCH"},
        {"PRFM2_DT_BRNCHNAME_CH", "2024-04-02"}, {"PRFM2_N_BUS_STAT", "09"}, {"PRFM2_STATUS_DT", "2024-04-01"},
        {"PRFM2_BUS_OTHERS", "REGIONAL HUB"}, {"PRFM2_DESIG_CD", " 5, 8"}, {"PRFM2_NATURE_OTHERS", "WEALTH DESK"},
        {"PRFM2_BUS_STAT_DT", "2024-04-03"}, {"PRFM2_N_TECH_STAT", "3"}, {"PRFM2_TECH_STAT_DT", "2024-04-04"},
        {"PRFM2_N_COMU_FAC", ""}, {"PRFM2_COMU_FAC_DT", QVariant()}, {"PRFM2_N_CURR_CH_TYP", "2"},
        {"PRFM2_CURR_CH_CD", "CC12"}, {"PRFM2_CURR_CH_TYP_DT", "2024-04-05"}, {"PRFM2_N_REPO_IND", "1"},
        {"PRFM2_REPO_IND_DT", "2024-04-06"}, {"PRFM2_N_SML_COIN_IND", "0"}, {"PRFM2_SML_COIN_IND_DT", "2024-04-07"},
        {"PRFM2_N_ADDR", "SHOP 4"}, {"PRFM2_N_ADDR1", "M G ROAD"}, {"PRFM2_POST_OFF", "FORT"},
        {"PRFM2_PIN", "400001"}, {"PRFM2_N_ADDR2", "COLABA"}, {"PRFM2_N_ST_CD", "27"},
        {"PRFM2_ST_NAME", "MAHARASHTRA"}, {"PRFM2_DIST_CD", "519"}, {"PRFM2_DIST_NAME", "MUMBAI"},
        {"PRFM2_DEV_BLK_NAME", "MUMBAI CITY"}, {"PRFM2_CNTR_NAME", "MUMBAI"}, {"PRFM2_Population", 0},
        {"PRFM2_ADDR_DT", "2024-04-08"}, {"PRFM2_EMAIL_ID", "FORT@BANK.IN"}, {"PRFM2_PH_NO", "022 1234"},
        {"PRFM2_REASON_FOR_RELCN", "MORE ROOM"}, {"PRFM2_TRAN_REMARKS", "SHIFTED"}, {"PRFM2_N_GOVT_BUS_IND", ""},
        {"PRFM2_N_STAT_BUS_IND", ""}, {"PRFM2_N_AD_CAT", ""}, {"PRFM2_N_UCN_FOR_C_CAT", ""},
        {"PRFM2_CLS_REASON", ""}, {"PRFM2_N_WRK_STAT_IND", ""}, {"PRFM2_DATE", QDate::currentDate().toString(Qt::ISODate)},
        {"PRFM2_DT_OF_AUTH_OF_AD_CAT", QVariant()}, {"PRFM2_LICENSE_DT_SURR", QVariant()},
        {"CreatedId", "ADMIN"}, {"UpdatedId", "ADMIN"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = row.value(it.key());
        // A null expectation demands a null column. Otherwise values are compared as text, so a
        // stored 0 and an expected 0 agree whatever their type.
        const bool same = it.value().isNull() ? stored.isNull() : stored.toString() == it.value().toString();
        QVERIFY2(same, qPrintable(it.key() + " holds '" + stored.toString() + "'"));
    }

    // A new return follows, with the focus on its date, where a new return
    // begins.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("2"));
    // After a save the window starts a new return, number 2, with its lists emptied and its boxes
    // unticked.
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    QCOMPARE(list("lstNatureofBusiness")->count(), 0);
    QVERIFY(!child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_0")->isChecked());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DATE"));
    // Typing was done: closing asks.
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Form"));
    QCOMPARE(m_host->openWindows(), 1);

    // Loaded back through the number's lookup, every box as saved.
    pickFromLookup(box("txtPRFM2_ID"), "1");
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("FORT BRANCH"));
    QCOMPARE(text("lblUCN_I"), QStringLiteral("9990456"));
    // Stored dates show as dd/MM/yyyy.
    QCOMPARE(text("dtpPRFM2_STATUS_DT"), QStringLiteral("01/04/2024"));
    QCOMPARE(text("dtpPRFM2_DATE"), today());
    QCOMPARE(text("txtPRFM2_N_ADDR"), QStringLiteral("SHOP 4"));
    QCOMPARE(text("lblPRFM2_DIST_CD"), QStringLiteral("MUMBAI"));
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    QCOMPARE(text("lblPRFM2_N_TECH_STAT"), QStringLiteral("Fully computerised, networked"));
    QCOMPARE(text("lblPRFM2_N_CURR_CH_TYP"), QStringLiteral("Small coin depot"));
    // The stored " 5, 8" becomes two list entries, the second labelled "Others".
    QCOMPARE(list("lstNatureofBusiness")->count(), 2);
    QCOMPARE(list("lstNatureofBusiness")->item(1)->text(), QStringLiteral("Others"));
    QVERIFY(child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_0")->isChecked());
    QVERIFY(!child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_1")->isChecked());
    QVERIFY(child<QCheckBox>(m_window, "chkPRFM2_N_SML_COIN_IND_1")->isChecked());
    QVERIFY(!child<QLabel>(m_window, "lblNew")->isVisible());
    // A loaded return shows the first page.
    QCOMPARE(tabs()->currentIndex(), 0);

    // Saved unchanged: nothing to store, the return stays on screen.
    Prompt::takeShown();
    save();
    // Saving an unchanged return asks, stores nothing and keeps the same return on screen.
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallySave});
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("1"));
    // Changed and saved: the row changes in place.
    type(box("txtPRFM2_PH_NO"), "022 9999");
    save();
    // The list still holds the question from the unchanged save, then this save's question and
    // kSaved. An update reports kSaved instead of a number.
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kReallySave, kSaved}));
    QCOMPARE(storedCount(kTable), 1);
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 1)["PRFM2_PH_NO"].toString(), QStringLiteral("022 9999"));
    // The designation codes untouched by the change are stored again as they were.
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 1)["PRFM2_DESIG_CD"].toString(), QStringLiteral(" 5, 8"));
}

void TestBranchWindow2::storedReturnLoadsAsStored()
{
    // A category "C" office keeps its link office exactly as stored.
    QVERIFY(storeReturn(7, "00", "LINKED"));
    QVERIFY(open());
    // The number after the stored 7 is proposed.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("8"));
    QStringList listed;
    // F2 in the number box opens its lookup, and the stored 7 is the only return offered.
    answerLookup("7", &listed);
    box("txtPRFM2_ID")->setFocus();
    QTest::keyClick(box("txtPRFM2_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"7"});
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("LINKED"));
    QCOMPARE(text("dtpPRFM2_DATE"), QStringLiteral("15/03/2011"));
    QCOMPARE(text("txtPRFM2_N_AD_CAT"), QStringLiteral("C"));
    QCOMPARE(text("txtPRFM2_N_UCN_FOR_C_CAT"), QStringLiteral("9990001"));
    QCOMPARE(text("lblUCN_C_CAT_I"), QStringLiteral("9990001"));
    QCOMPARE(text("lblPRFM2_N_BK_FOR_C_CAT"), QStringLiteral("LINK BANK"));
    QCOMPARE(text("lblPRFM2_N_UCN_FOR_C_CAT"), QStringLiteral("5230011"));
    QVERIFY(!child<QGroupBox>(m_window, "fraCCat")->isHidden());
    // The stored repo indicator "0" ticks the second box of the pair, chkPRFM2_N_REPO_IND_1.
    QVERIFY(child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_1")->isChecked());
    QCOMPARE(list("lstNatureofBusiness")->count(), 2);
    // Each entry carries its code under Qt::UserRole, and " 5, 8" puts 5 first.
    QCOMPARE(list("lstNatureofBusiness")->item(0)->data(Qt::UserRole).toInt(), 5);
    QCOMPARE(text("lblPRFM2_N_AD_CAT"), QStringLiteral("Category C (linked to a category A/B office)"));
}

void TestBranchWindow2::closureByMerger()
{
    QVERIFY(open());
    typeHeader();
    showPage(6);
    QStringList offered;
    answerLookup("1", &offered);
    // The focus is given as if by a mouse, then F2 opens the reasons' lookup.
    box("txtPRFM2_CLS_REASON")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box("txtPRFM2_CLS_REASON"), Qt::Key_F2);
    // The reasons of a NAIO are not offered.
    QCOMPARE(offered, QStringList({"1", "2", "3", "4"}));
    // Reason 1 fills its label and sets the rest of the page.
    QCOMPARE(text("lblPRFM2_CLS_REASON"), QStringLiteral("Merged with another office"));
    // The merger: surrender date offered, the Merger page, the merging office's number.
    QVERIFY(box("dtpPRFM2_LICENSE_DT_SURR")->isVisible());
    QVERIFY(!box("dtpPRFM2_CLS_ZEV_REF_DATE")->isVisible());
    QVERIFY(!child<QLabel>(m_window, "lbAPPROVED_DATE")->isVisible());
    QCOMPARE(child<QTabWidget>(m_window, "SSTab2")->currentIndex(), 0);
    // A merger copies the branch number into txtBranch_No.
    QCOMPARE(text("txtBranch_No"), QStringLiteral("0456"));
    // The reason is the working status too.
    QCOMPARE(text("txtPRFM2_N_WRK_STAT_IND"), QStringLiteral("1"));
    QCOMPARE(text("lblPRFM2_N_WRK_STAT_IND"), QStringLiteral("Merged with another office"));

    enter(box("dtpPRFM2_DT_OF_BRNCH_CLS"), "31032024");
    enter(box("dtpPRFM2_LICENSE_DT_SURR"), "01042024");
    // Regional office 14 shows as "Mumbai".
    pickFromLookup(box("txtRegionaloffice"), "14");
    QCOMPARE(text("lblRegionalOffice"), QStringLiteral("Mumbai"));
    // The absorbing office by its UCN.
    enter(box("lblBK_CD"), "9990123");
    enter(box("lblPRFM2_MRG_BRNCH_UCN"), "5190002");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM2_ID", 1);
    QCOMPARE(row["PRFM2_CLS_REASON"].toString(), QStringLiteral("1"));
    QCOMPARE(row["PRFM2_N_WRK_STAT_IND"].toString(), QStringLiteral("1"));
    // The stored columns pin the mapping: txtBranch_No goes to PRFM2_CLS_BK_CODE, and the
    // absorbing office's UCN parts go to PRFM2_MER_BK_NAME and PRFM2_MER_BRNCH_NAME, whatever the
    // column names suggest.
    QCOMPARE(row["PRFM2_CLS_BK_CODE"].toString(), QStringLiteral("0456"));
    QCOMPARE(row["PRFM2_MER_BK_NAME"].toString(), QStringLiteral("9990123"));
    QCOMPARE(row["PRFM2_MER_BRNCH_NAME"].toString(), QStringLiteral("5190002"));
    QCOMPARE(row["PRFM2_DT_OF_BRNCH_CLS"].toString(), QStringLiteral("2024-03-31"));
    QCOMPARE(row["PRFM2_LICENSE_DT_SURR"].toString(), QStringLiteral("2024-04-01"));
    // The reference date is hidden for reason 1 and stored as null.
    QVERIFY(row["PRFM2_CLS_ZEV_REF_DATE"].isNull());
    // The regional office is stored in PRFM2_O_GOVT_BUS_IND.
    QCOMPARE(row["PRFM2_O_GOVT_BUS_IND"].toString(), QStringLiteral("14"));

    // Loaded back: the closure page as it was typed.
    pickFromLookup(box("txtPRFM2_ID"), "1");
    QCOMPARE(text("txtPRFM2_CLS_REASON"), QStringLiteral("1"));
    QCOMPARE(text("lblBK_CD"), QStringLiteral("9990123"));
    QCOMPARE(text("lblPRFM2_MRG_BRNCH_UCN"), QStringLiteral("5190002"));
    QCOMPARE(text("dtpPRFM2_LICENSE_DT_SURR"), QStringLiteral("01/04/2024"));
    QCOMPARE(text("lblRegionalOffice"), QStringLiteral("Mumbai"));
    QCOMPARE(text("lblPRFM2_N_WRK_STAT_IND"), QStringLiteral("Merged with another office"));
}

void TestBranchWindow2::closureReasonOffersItsDate_data()
{
    // One row per reason typed: whether the surrender date and the reference date show, and
    // whether the Merger page comes to the front.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("surrender");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("merger");
    // Reason 1 keeps only the surrender date and selects the Merger page. Reason 2 keeps only the
    // reference date. Reasons 3 and 4 keep only the surrender date.
    QTest::newRow("1 merged") << "1" << true << false << true;
    // "01" selects the Merger page like 1, yet both dates stay shown as they were before any
    // reason was typed.
    QTest::newRow("01 merges, dates as they were") << "01" << true << true << true;
    QTest::newRow("2 closed") << "2" << false << true << false;
    QTest::newRow("3 converted") << "3" << true << false << false;
    QTest::newRow("4 taken over") << "4" << true << false << false;
    // A reason without a rule of its own, or one that is not a number, leaves both dates shown and
    // the Conversion page in front.
    QTest::newRow("other reasons keep both") << "7" << true << true << false;
    QTest::newRow("no number") << "X" << true << true << false;
}

void TestBranchWindow2::closureReasonOffersItsDate()
{
    QFETCH(QString, reason);
    QFETCH(bool, surrender);
    QFETCH(bool, reference);
    QFETCH(bool, merger);
    QVERIFY(open());
    typeHeader();
    showPage(6);
    // The Conversion page is put in front first, so that a switch to the Merger page can be seen.
    child<QTabWidget>(m_window, "SSTab2")->setCurrentIndex(1);
    type(box("txtPRFM2_CLS_REASON"), reason);
    QCOMPARE(box("dtpPRFM2_LICENSE_DT_SURR")->isVisible(), surrender);
    QCOMPARE(child<QLabel>(m_window, "Label17")->isVisible(), surrender);
    QCOMPARE(box("dtpPRFM2_CLS_ZEV_REF_DATE")->isVisible(), reference);
    QCOMPARE(child<QLabel>(m_window, "lbAPPROVED_DATE")->isVisible(), reference);
    // The dates offered stand one under the other below the date of closure
    // (with its hint, as every date), the regional office after them: a date
    // hidden leaves no gap.
    QVERIFY(child<QLabel>(m_window, "lblHintPRFM2_DT_OF_BRNCH_CLS")->isVisible());
    // Trace for reason "2": the surrender date is hidden, so the reference date stands 28 pixels
    // below the closure date and the regional office 56 below it.
    int top = box("dtpPRFM2_DT_OF_BRNCH_CLS")->y();
    for (const char *row : {"dtpPRFM2_LICENSE_DT_SURR", "dtpPRFM2_CLS_ZEV_REF_DATE", "txtRegionaloffice"}) {
        if (!box(row)->isVisible())
            continue;
        top += 28;
        QCOMPARE(box(row)->y(), top);
    }
    // The Merger page is index 0 and the Conversion page index 1.
    QCOMPARE(child<QTabWidget>(m_window, "SSTab2")->currentIndex(), merger ? 0 : 1);
    QCOMPARE(text("txtBranch_No"), merger ? QStringLiteral("0456") : QString());
    // The working status follows whatever reason is typed.
    QCOMPARE(text("txtPRFM2_N_WRK_STAT_IND"), reason);
    // A new return (its typing may go) leaves the arrangement of the dates
    // as it was.
    answer(Prompt::Yes);
    m_window->NewRecord();
    // isHidden reads the box's own flag, whichever page is in front.
    QCOMPARE(!box("dtpPRFM2_CLS_ZEV_REF_DATE")->isHidden(), reference);
    // The working status copied from the reason is cleared.
    QCOMPARE(text("txtPRFM2_N_WRK_STAT_IND"), QString());
}

// Each row fills a return that passes every check, then undoes one thing:
// the check of that thing fails with its message, its box focused and its
// page in front (a header box leaves the page as it was). Nothing is asked
// or stored.
void TestBranchWindow2::checksInTheirOrder_data()
{
    // One row per check, in the order the save makes them; the row name is that position.
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("page");
    // Pages are 0 Nature of Business, 1 AD Details, 2 Central Govt., 3 State Govt., 4 Address, 5
    // Licence Details and 6 Closure.
    QTest::newRow("1") << "id" << "Entry of Proforma Code is mandatory" << "txtPRFM2_ID" << 0;
    QTest::newRow("2") << "branch" << "Entry of Branch Number is mandatory" << "txtPRFM2_BRNCH_NO" << 0;
    QTest::newRow("3") << "ucn" << "Entry of Part II is mandatory" << "txtUCNII" << 0;
    QTest::newRow("4") << "name" << "Entry of Branch Name is mandatory" << "txtPRFM2_BRNCH_NAME" << 0;
    // The status date sits in the header. Page 3 is put in front before this save and must stay in
    // front.
    QTest::newRow("5") << "dtpPRFM2_STATUS_DT" << "Entry of Effective date for Status change is mandatory"
                       << "dtpPRFM2_STATUS_DT" << 3;
    QTest::newRow("6") << "dtpPRFM2_BUS_STAT_DT"
                       << "Entry of Effective date for Nature of Business change is mandatory"
                       << "dtpPRFM2_BUS_STAT_DT" << 0;
    QTest::newRow("7") << "dtpPRFM2_TECH_STAT_DT" << "Entry of Effective date for Tech. Status change is mandatory"
                       << "dtpPRFM2_TECH_STAT_DT" << 0;
    QTest::newRow("8") << "dtpPRFM2_COMU_FAC_DT" << "Entry of Effective date for Comm. Status change is mandatory"
                       << "dtpPRFM2_COMU_FAC_DT" << 0;
    QTest::newRow("9") << "dtpPRFM2_AD_CAT_DT" << "Entry of Effective date for AD Category change is mandatory"
                       << "dtpPRFM2_AD_CAT_DT" << 1;
    // Clearing the link office's Part II fails the group check, which focuses the group's bank
    // name box.
    QTest::newRow("10") << "lblPRFM2_N_UCN_FOR_C_CAT" << "Enter all Link Office Details"
                        << "lblPRFM2_N_BK_FOR_C_CAT" << 1;
    QTest::newRow("11") << "DTPPRFM2_LINK_CH_DT" << "Enter the Effective date for change in Link Office Details"
                        << "DTPPRFM2_LINK_CH_DT" << 1;
    QTest::newRow("12") << "dtpPRFM2_GOVT_BUS_IND_DT"
                        << "Entry of Effective date for Central Govt. Business change is mandatory"
                        << "dtpPRFM2_GOVT_BUS_IND_DT" << 2;
    QTest::newRow("13") << "dtpPRFM2_STAT_BUS_IND_DT"
                        << "Entry of Effective date for State Govt. Business change is mandatory"
                        << "dtpPRFM2_STAT_BUS_IND_DT" << 3;
    QTest::newRow("14") << "dtpPRFM2_ADDR_DT" << "Entry of Effective date for Address change is mandatory"
                        << "dtpPRFM2_ADDR_DT" << 4;
    QTest::newRow("15") << "dtpPRFM2_CURR_CH_TYP_DT" << "Entry of Effective date for Currency Chest change is mandatory"
                        << "dtpPRFM2_CURR_CH_TYP_DT" << 4;
    QTest::newRow("16") << "dtpPRFM2_REPO_IND_DT" << "Entry of Effective date for Repo. Indicator change is mandatory"
                        << "dtpPRFM2_REPO_IND_DT" << 4;
    QTest::newRow("17") << "dtpPRFM2_SML_COIN_IND_DT"
                        << "Entry of Effective date for Small Coin Indicator change is mandatory"
                        << "dtpPRFM2_SML_COIN_IND_DT" << 4;
    // A date left half-typed is checked after every effective-date check.
    QTest::newRow("half-typed date") << "half" << "Invalid Date" << "dtpPRFM2_ZEV_REF_DT" << 5;
}

void TestBranchWindow2::checksInTheirOrder()
{
    QFETCH(QString, undo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, page);
    QVERIFY(open());
    // Every change with its date: the return passes every check.
    if (undo != QLatin1String("branch"))
        enter(box("txtPRFM2_BRNCH_NO"), "0456");
    if (undo != QLatin1String("ucn"))
        enter(box("txtUCNII"), "5190011");
    if (undo != QLatin1String("name"))
        enter(box("txtPRFM2_BRNCH_NAME"), "fort");
    // Each change is given with its effective date, so none of checks 5 to 17 fires.
    pickFromLookup(box("txtPRFM2_N_BUS_STAT"), "01");
    enter(box("dtpPRFM2_STATUS_DT"), "01042024");
    addCode("cmdAddNatureofBusiness", "1");
    enter(box("dtpPRFM2_BUS_STAT_DT"), "01042024");
    enter(box("txtPRFM2_N_TECH_STAT"), "3");
    enter(box("dtpPRFM2_TECH_STAT_DT"), "01042024");
    enter(box("txtPRFM2_N_COMU_FAC"), "2");
    enter(box("dtpPRFM2_COMU_FAC_DT"), "01042024");
    showPage(1);
    // Category "C" needs the link office details and their date, which checks 10 and 11 look at.
    enter(box("txtPRFM2_N_AD_CAT"), "C");
    enter(box("dtpPRFM2_AD_CAT_DT"), "01042024");
    enter(box("lblPRFM2_N_BK_FOR_C_CAT"), "link bank");
    enter(box("txtPRFM2_N_UCN_FOR_C_CAT"), "9990001");
    enter(box("lblPRFM2_N_UCN_FOR_C_CAT"), "5190001");
    enter(box("DTPPRFM2_LINK_CH_DT"), "01042024");
    showPage(2);
    addCode("cmdCentralGovtadd", "2");
    enter(box("dtpPRFM2_GOVT_BUS_IND_DT"), "01042024");
    showPage(3);
    addCode("cmdADDStateGovBus", "3");
    enter(box("dtpPRFM2_STAT_BUS_IND_DT"), "01042024");
    showPage(4);
    enter(box("txtPRFM2_POST_OFF"), "fort");
    enter(box("dtpPRFM2_ADDR_DT"), "01042024");
    enter(box("txtPRFM2_N_CURR_CH_TYP"), "1");
    enter(box("dtpPRFM2_CURR_CH_TYP_DT"), "01042024");
    tick("chkPRFM2_N_REPO_IND_1");
    enter(box("dtpPRFM2_REPO_IND_DT"), "01042024");
    tick("chkPRFM2_N_SML_COIN_IND_0");
    enter(box("dtpPRFM2_SML_COIN_IND_DT"), "01042024");
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    // Undone without the checks of leaving a box, as a half-typed box stands.
    if (undo == QLatin1String("id"))
        box("txtPRFM2_ID")->clear();
    else if (undo == QLatin1String("half"))
        clsMaskEdBox::SetText(box("dtpPRFM2_ZEV_REF_DT"), QStringLiteral("12/0_/____"));
    else if (undo.startsWith(QLatin1String("lbl")))
        box(qPrintable(undo))->clear();
    else if (undo.contains(QLatin1String("DT")))
        clsMaskEdBox::SetText(box(qPrintable(undo)), kEmpty);
    // The header's status date: the page in front stays in front.
    showPage(undo == QLatin1String("dtpPRFM2_STATUS_DT") ? page : 0);

    // Clears earlier messages, leaving only what the save shows.
    Prompt::takeShown();
    // The save comes from the toolbar, which takes no focus, so no box is left and only the save's
    // checks run.
    m_host->toolbar(QStringLiteral("Save"));
    // Only the first failing check is reported.
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(tabs()->currentIndex(), page);
    QCOMPARE(QApplication::focusWidget(), box(qPrintable(focus)));
    QCOMPARE(storedCount(kTable), 0);
}

void TestBranchWindow2::governmentListRules()
{
    QVERIFY(open());
    showPage(2);
    // An empty list accepts "No Govt. Business", which then stands alone.
    QStringList offered;
    // An empty list offers 6 codes, and "1" adds "No Govt. Business".
    addCode("cmdCentralGovtadd", "1", &offered);
    QCOMPARE(offered.size(), 6);
    QCOMPARE(list("lstCentralGovernment")->count(), 1);
    QCOMPARE(list("lstCentralGovernment")->item(0)->text(), QStringLiteral("No Govt. Business"));
    offered.clear();
    // A listed code is not offered again, and any other code is refused once "1" is listed.
    addCode("cmdCentralGovtadd", "2", &offered);
    QVERIFY(!offered.contains(QStringLiteral("1")));
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Can not select any government business, when No Govt. Business selected"});
    QCOMPARE(list("lstCentralGovernment")->count(), 1);

    // The ticked entry goes with Delete.
    list("lstCentralGovernment")->item(0)->setSelected(true);
    // Delete removes the selected entries.
    click("cmdCentralGovtDel");
    QCOMPARE(list("lstCentralGovernment")->count(), 0);

    // Other business refuses "No Govt. Business"; a lookup closed adds nothing.
    addCode("cmdCentralGovtadd", "2");
    addCode("cmdCentralGovtadd", "6");
    // A lookup closed without a choice adds nothing, so the list holds 2 and 6.
    addCode("cmdCentralGovtadd", "no choice");
    Prompt::takeShown();
    addCode("cmdCentralGovtadd", "1");
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Can not select No Govt. Business, when any government business selected"});
    QCOMPARE(list("lstCentralGovernment")->count(), 2);
    QCOMPARE(m_window->property("IsDirty").toBool(), false);

    // The state list keeps the same rule.
    showPage(3);
    // The state list: "1" first, then another code refused.
    addCode("cmdADDStateGovBus", "1");
    Prompt::takeShown();
    addCode("cmdADDStateGovBus", "4");
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Can not select any government business, when No Govt. Business selected"});
    QCOMPARE(list("lstStateGovBus")->count(), 1);

    // "Others" opens its box; the stored text lists the codes in their order.
    type(box("txtCenteOthers"), "x");
    // The central list holds 2 and 6, and its others box takes typing, upper-cased. The state list
    // holds only "1", so its box stays read-only and empty.
    QCOMPARE(text("txtCenteOthers"), QStringLiteral("X"));
    type(box("txtStateOthers"), "y");
    QCOMPARE(text("txtStateOthers"), QString());
    QVERIFY(box("txtStateOthers")->isReadOnly());
}

void TestBranchWindow2::natureOfBusinessListsEachCodeOnce()
{
    QVERIFY(open());
    addCode("cmdAddNatureofBusiness", "3");
    QStringList offered;
    addCode("cmdAddNatureofBusiness", "1", &offered);
    // Code 3, already listed, is not offered again.
    QCOMPARE(offered, QStringList({"1", "2", "4", "5", "6", "7", "8"}));
    // No government rule here: code 1 stands beside others.
    QCOMPARE(list("lstNatureofBusiness")->count(), 2);
    QVERIFY(Prompt::shown().isEmpty());
    // Without code 8 the others box is read-only and ignores typing.
    type(box("txtNaturetOthers"), "z");
    QVERIFY(box("txtNaturetOthers")->isReadOnly());
    addCode("cmdAddNatureofBusiness", "8");
    type(box("txtNaturetOthers"), "z");
    // With code 8 listed the box accepts typing, upper-cased.
    QCOMPARE(text("txtNaturetOthers"), QStringLiteral("Z"));
}

void TestBranchWindow2::branchNumberAndUcnParts()
{
    QVERIFY(open());
    // Bank "999": 4 digits make the UCN Part I.
    QLineEdit *branch = box("txtPRFM2_BRNCH_NO");
    // A number shorter than 4 digits is refused with its message and emptied, and the box keeps
    // the focus.
    enter(branch, "123");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Branch No. must be 4 digit. "});
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QString());
    QCOMPARE(QApplication::focusWidget(), branch);
    // For bank "999" the box's limit is 4.
    QCOMPARE(branch->maxLength(), 4);
    Prompt::takeShown();
    // All zeros are refused as a branch number.
    enter(branch, "0000");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Branch Number"});
    QCOMPARE(QApplication::focusWidget(), branch);
    Prompt::takeShown();
    enter(branch, "23456");
    QCOMPARE(text("txtPRFM2_BRNCH_NO"), QStringLiteral("2345"));
    QCOMPARE(text("lblUCN_I"), QStringLiteral("9992345"));
    QVERIFY(Prompt::shown().isEmpty());

    // The UCN parts: empty or 7 digits.
    enter(box("txtUCNII"), "123456");
    // A Part II of 6 digits is refused and emptied.
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-II should be 7 digit"});
    QCOMPARE(text("txtUCNII"), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtUCNII"));
    Prompt::takeShown();
    // An empty Part II is accepted on leaving; the save's check 3 requires it later.
    enter(box("txtUCNII"), "");
    QVERIFY(Prompt::shown().isEmpty());
    showPage(6);
    // "99901" has 5 digits and is refused as Part I.
    enter(box("lblBK_CD"), "99901");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-I should be 7 digit"});
    Prompt::takeShown();
    // The base branch's UCN box is on the Conversion page of the closure tabs.
    child<QTabWidget>(m_window, "SSTab2")->setCurrentIndex(1);
    enter(box("lblPRFM2_N_BASE_BRNCH_UCN"), "1");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-I should be 7 digit"});
}

void TestBranchWindow2::toolbarSaveChecksWhatLeavingChecks_data()
{
    QTest::addColumn<QString>("box"); // typed into last and not left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Tomorrow's date, as the digits a clerk types into a date box.
    const QString tomorrow = QDate::currentDate().addDays(1).toString("ddMMyyyy");
    QTest::newRow("branch number of two digits") << "txtPRFM2_BRNCH_NO" << "04" << "Branch No. must be 4 digit. ";
    QTest::newRow("branch number of zeros") << "txtPRFM2_BRNCH_NO" << "0000" << "Invalid Branch Number";
    QTest::newRow("Part II of five digits") << "txtUCNII" << "51900" << "Part-II should be 7 digit";
    QTest::newRow("link office Part I of five") << "txtPRFM2_N_UCN_FOR_C_CAT" << "99904" << "Part-I should be 7 digit";
    QTest::newRow("status date tomorrow") << "dtpPRFM2_STATUS_DT" << tomorrow << "Date is later than today";
}

// The toolbar takes no focus: a save from it leaves no box, and checks what
// leaving the box would have checked, after the save's own checks.
void TestBranchWindow2::toolbarSaveChecksWhatLeavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(open());
    typeHeader();
    // The helper leaves the typed value in the box and saves from the toolbar, expecting this
    // message.
    toolbarSaveRefuses(m_window, box, typed, message, kTable);
    // this->box names the helper function because the fetched QString box hides it here. The focus
    // must stay on the refused box.
    QCOMPARE(QApplication::focusWidget(), this->box(box.toLatin1().constData()));
}

void TestBranchWindow2::linkOfficeFollowsTheCategory()
{
    QVERIFY(open());
    showPage(1);
    auto *frame = child<QGroupBox>(m_window, "fraCCat");
    // Lower-case "c" is taken as category C and shows the link office group.
    enter(box("txtPRFM2_N_AD_CAT"), "c");
    QVERIFY(frame->isVisible());
    enter(box("lblPRFM2_N_BK_FOR_C_CAT"), "link bank");
    enter(box("txtPRFM2_N_UCN_FOR_C_CAT"), "9990001");
    QCOMPARE(text("txtPRFM2_N_UCN_FOR_C_CAT"), QStringLiteral("9990001"));
    QCOMPARE(text("lblUCN_C_CAT_I"), QStringLiteral("9990001"));
    enter(box("lblPRFM2_N_UCN_FOR_C_CAT"), "52300");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-II should be 7 digit"});
    Prompt::takeShown();

    // Category "A" reports no link office: the frame goes, emptied.
    type(box("txtPRFM2_N_AD_CAT"), "a");
    // Category A hides the group and empties every box in it.
    QVERIFY(!frame->isVisible());
    QCOMPARE(text("lblPRFM2_N_BK_FOR_C_CAT"), QString());
    QCOMPARE(text("txtPRFM2_N_UCN_FOR_C_CAT"), QString());
    QCOMPARE(text("lblUCN_C_CAT_I"), QString());
    QVERIFY(child<QGroupBox>(m_window, "frAdDetails")->isVisible());
    type(box("txtPRFM2_N_AD_CAT"), "c");
    QVERIFY(frame->isVisible());
    // Going back to C shows the group empty, because the removed values are not restored.
    QCOMPARE(text("lblPRFM2_N_BK_FOR_C_CAT"), QString());
}

void TestBranchWindow2::technologyAndOthersBoxes()
{
    QVERIFY(open());
    // Communication facility 5 opens txtcomothers, which upper-cases its text.
    enter(box("txtPRFM2_N_COMU_FAC"), "5");
    enter(box("txtcomothers"), "radio");
    QCOMPARE(text("txtcomothers"), QStringLiteral("RADIO"));
    // A manual office: the communication row goes when the status is left.
    enter(box("txtPRFM2_N_TECH_STAT"), "1");
    // Tech status 1 hides every widget of the communication row once the status box is left.
    for (const char *name : {"txtPRFM2_N_COMU_FAC", "lblPRFM2_N_COMU_FAC", "lbl1PRFM2_N_COMU_FAC_0", "Label23",
                             "txtcomothers", "lblPRFM2_COMU_FAC_DT", "dtpPRFM2_COMU_FAC_DT", "imgPRFM2_N_COMU_FAC"})
        QVERIFY2(!m_window->findChild<QWidget *>(QLatin1String(name))->isVisible(), name);
    enter(box("txtPRFM2_N_TECH_STAT"), "2");
    QVERIFY(box("txtPRFM2_N_COMU_FAC")->isVisible());
    // Hiding the row does not clear its others text.
    QCOMPARE(text("txtcomothers"), QStringLiteral("RADIO"));

    // The business status's "others" box opens for 09 and 80 only.
    enter(box("txtPRFM2_N_BUS_STAT"), "09");
    type(box("txtBusOthers"), "hub");
    QCOMPARE(text("txtBusOthers"), QStringLiteral("HUB"));
    // Any status other than 09 and 80 empties txtBusOthers and makes it read-only.
    enter(box("txtPRFM2_N_BUS_STAT"), "01");
    box("txtBusOthers")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(text("txtBusOthers"), QString());
    QVERIFY(box("txtBusOthers")->isReadOnly());

    // Yes/No pairs: one answer at most, or none.
    showPage(4);
    auto *yes = child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_0");
    auto *no = child<QCheckBox>(m_window, "chkPRFM2_N_REPO_IND_1");
    tick("chkPRFM2_N_REPO_IND_1");
    // Ticking Yes after No unticks No, and ticking Yes again leaves the pair unanswered.
    tick("chkPRFM2_N_REPO_IND_0");
    QVERIFY(yes->isChecked() && !no->isChecked());
    tick("chkPRFM2_N_REPO_IND_0");
    QVERIFY(!yes->isChecked() && !no->isChecked());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow2::addressLookupsFollowStateAndDistrict()
{
    QVERIFY(open());
    showPage(4);
    // State 27 offers only its own districts, 519 and 520.
    pickFromLookup(box("txtPRFM2_N_ST_CD"), "27");
    QStringList offered;
    answerLookup("520", &offered);
    box("txtPRFM2_DIST_CD")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box("txtPRFM2_DIST_CD"), Qt::Key_F2);
    QCOMPARE(offered, QStringList({"519", "520"}));
    QCOMPARE(text("lblPRFM2_DIST_CD"), QStringLiteral("PUNE"));
    // A district of another state has no name here.
    enter(box("txtPRFM2_DIST_CD"), "572");
    // District 572 belongs to state 29 and is refused with "Invalid Code".
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Code"});
}

// District 022 of state 02 picked, then state 01 typed: the save names both
// and puts the focus on the district, which no longer fits.
void TestBranchWindow2::districtOfAnotherStateIsRefused()
{
    // Seeds district 022 of state 02, which this test picks.
    QVERIFY(seedDistrictOfStateTwo());
    QVERIFY(open());
    typeHeader();
    showPage(4);
    pickFromLookup(box("txtPRFM2_N_ST_CD"), "02");
    pickFromLookup(box("txtPRFM2_DIST_CD"), "022");
    enter(box("dtpPRFM2_ADDR_DT"), "01012024");
    enter(box("txtPRFM2_N_ST_CD"), "01");
    // Earlier messages are cleared, so only the save's refusal is compared.
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    // The save names both codes, stores nothing and puts the focus on the district.
    QCOMPARE(Prompt::shownTexts(), QStringList{"District 022 does not belong to state 01."});
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_DIST_CD"));

    Prompt::takeShown();
    // Back on state 02 the district fits, and the return is stored as number 1.
    enter(box("txtPRFM2_N_ST_CD"), "02");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(storedCount(kTable), 1);
}

// A state typed again whose name cannot be read keeps the name stored
// beside it: the failure is told once in the database's words, the save is
// refused (and told so) while the name cannot be read, and once it can, the
// return is stored with the name as it stands.
void TestBranchWindow2::nameThatCannotBeReadIsKept()
{
    QVERIFY(open());
    typeHeader();
    showPage(4);
    pickFromLookup(box("txtPRFM2_N_ST_CD"), "27");
    pickFromLookup(box("txtPRFM2_DIST_CD"), "520");
    enter(box("dtpPRFM2_ADDR_DT"), "01012024");
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(text("lblPRFM2_DIST_CD"), QStringLiteral("PUNE"));

    // Removes the state table so the state's name cannot be read.
    QVERIFY(takeAway("ZEV_KUL_M_ST"));
    Prompt::takeShown();
    enter(box("txtPRFM2_N_ST_CD"), "27");
    // One message, in the database's words, naming the table.
    VERIFY_READ_FAILURE_TOLD(1, "ZEV_KUL_M_ST");
    QCOMPARE(text("txtPRFM2_N_ST_CD"), QStringLiteral("27"));
    // The code and the name read earlier stay as they were, and the focus stays on the state.
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_N_ST_CD"));

    // The save reads it first, and stores nothing while it cannot.
    Prompt::takeShown();
    // The save reads the name first and refuses while it cannot be read.
    m_host->toolbar(QStringLiteral("Save"));
    VERIFY_READ_FAILURE_TOLD(1, "ZEV_KUL_M_ST");
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("lblPRFM2_N_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM2_N_ST_CD"));

    // With the table back, the save stores the code and the names as they stand.
    QVERIFY(bringBack("ZEV_KUL_M_ST"));
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM2_ID", 1);
    QCOMPARE(row["PRFM2_N_ST_CD"].toString(), QStringLiteral("27"));
    QCOMPARE(row["PRFM2_ST_NAME"].toString(), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(row["PRFM2_DIST_CD"].toString(), QStringLiteral("520"));
    QCOMPARE(row["PRFM2_DIST_NAME"].toString(), QStringLiteral("PUNE"));
}

void TestBranchWindow2::naioNumberIsNoReturnHere()
{
    // A NAIO (kind "01") is stored as number 1, and the window proposes 2, so the two kinds share
    // one run of numbers.
    QVERIFY(storeReturn(1, "01", "STORED NAIO"));
    QVERIFY(open());
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("2"));
    // The lookup offers none; the number typed in reads as no return.
    box("txtPRFM2_ID")->setText(QStringLiteral("1"));
    QVERIFY(WindowContract::call(m_window, "Pro_GetData"));
    // Number 1 holds no branch return, so the window shows a new return.
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    QCOMPARE(text("txtPRFM2_N_AD_CAT"), QString());
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    QCOMPARE(text("dtpPRFM2_DATE"), today());

    // It is never saved over the NAIO: the branch return typed under its
    // number is a new return, stored under the next free number.
    typeHeader();
    // The save stores the return under the next free number, 2, and row 1 keeps the NAIO.
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(2)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM2_ID", 1);
    QCOMPARE(row["PRFM2_BRNCH_TYPE"].toString(), QStringLiteral("01"));
    QCOMPARE(row["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("STORED NAIO"));
    const QVariantMap stored = readRow(gConnMain(), kTable, "PRFM2_ID", 2);
    QCOMPARE(stored["PRFM2_BRNCH_TYPE"].toString(), QStringLiteral("00"));
    QCOMPARE(stored["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("FORT BRANCH"));
    // Delete leaves it too: the window holds a return never stored, so
    // nothing is asked and nothing deleted.
    box("txtPRFM2_ID")->setText(QStringLiteral("1"));
    QVERIFY(WindowContract::call(m_window, "Pro_GetData"));
    Prompt::takeShown();
    // The window holds a return that was never stored, so Delete asks nothing and both rows
    // remain.
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCOMPARE(storedCount(kTable), 2);
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 1)["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("STORED NAIO"));
}

void TestBranchWindow2::failedSaveKeepsTheTypedReturn()
{
    // Return 5 of type "00", stored without a UCN Part II.
    QVERIFY(storeReturn(5, "00", "STORED"));
    // Its changes carry their dates: it passes the checks of a save.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_BUS_STAT_DT = '2011-03-01', PRFM2_AD_CAT_DT = "
                                 "'2011-03-01', PRFM2_LINK_CH_DT = '2011-03-01', PRFM2_REPO_IND_DT = '2011-03-01'"));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM2_ID"), "5");
    // Part II is mandatory for a save and storeReturn sets none, so it is typed here.
    enter(box("txtUCNII"), "5190011");
    type(box("txtPRFM2_BRNCH_NAME"), "renamed");
    // Updates of this table are refused from here on, so the save fails in the database.
    QVERIFY(ReturnData::refuseWrites("UPDATE ON main.ZEV_KUL_T_PRFM2"));
    save();
    VERIFY_ADMINISTRATOR_TOLD(2, ReturnData::kFull);
    // After the failed save the typed name and number stay on screen, while the stored row is
    // unchanged.
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("RENAMED"));
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("5"));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 5)["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("STORED"));

    // Picked again, the return shows what is stored, never what was not.
    pickFromLookup(box("txtPRFM2_ID"), "5");
    // Picking the return again shows the stored name, and the typing of the failed save is gone.
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("STORED"));

    QVERIFY(ReturnData::allowWrites());
    Prompt::takeShown();
    // The typing is given again now that writes are allowed.
    enter(box("txtUCNII"), "5190011");
    type(box("txtPRFM2_BRNCH_NAME"), "renamed");
    save();
    // An update reports kSaved instead of a number.
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 5)["PRFM2_BRNCH_NAME"].toString(), QStringLiteral("RENAMED"));
}

void TestBranchWindow2::halfTypedDatesAreRefused()
{
    QVERIFY(open());
    typeHeader();
    // The authorisation date is checked when it is left.
    showPage(1);
    // "3102" is half a date. It is refused when the box is left, emptied to kEmpty, and the box
    // keeps the focus.
    enter(box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"), "3102");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Date"});
    QCOMPARE(text("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"), kEmpty);
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"));
    enter(box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"), "15012024");
    // A date left half-typed (the box never left) stops the save with its page.
    Prompt::takeShown();
    showPage(0);
    // SetText writes the half-typed text without leaving the box, so only the save sees it.
    clsMaskEdBox::SetText(box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"), QStringLiteral("15/01/20__"));
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Date"});
    // The save brings the date's page, AD Details, to the front.
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"));
    QCOMPARE(storedCount(kTable), 0);
    enter(box("dtpPRFM2_DT_OF_AUTH_OF_AD_CAT"), "15012024");
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    // The date is stored in ISO form.
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM2_ID", 1)["PRFM2_DT_OF_AUTH_OF_AD_CAT"].toString(),
             QStringLiteral("2024-01-15"));
}

void TestBranchWindow2::deleteAsksAndStartsANewReturn()
{
    QVERIFY(storeReturn(1, "00", "ONE") && storeReturn(2, "00", "TWO"));
    QVERIFY(open());
    // Returns 1 and 2 are stored, so 3 is proposed.
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));
    // A new return has nothing to delete: nothing is asked, nothing
    // deleted, and the next new return follows.
    m_host->toolbar(QStringLiteral("Delete"));
    // On a new return, Delete asks nothing, deletes nothing and keeps number 3.
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(storedCount(kTable), 2);
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));

    pickFromLookup(box("txtPRFM2_ID"), "1");
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("ONE"));
    // Answering No to the delete question keeps the return both on screen and stored.
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(storedCount(kTable), 2);
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QStringLiteral("ONE"));
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Delete"));
    // Both Delete clicks asked the same question, so it appears twice.
    QCOMPARE(Prompt::shownTexts(), QStringList(2, QStringLiteral("Do you really want to delete this record?")));
    QVERIFY(readRow(gConnMain(), kTable, "PRFM2_ID", 1).isEmpty());
    QCOMPARE(storedCount(kTable), 1);
    QCOMPARE(text("txtPRFM2_ID"), QStringLiteral("3"));
    QCOMPARE(text("txtPRFM2_BRNCH_NAME"), QString());
    // After the delete a new return shows, marked by lblNew.
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    // An emptied number asks nothing.
    Prompt::takeShown();
    // With the number emptied, Delete asks nothing.
    box("txtPRFM2_ID")->clear();
    m_host->toolbar(QStringLiteral("Delete"));
    QVERIFY(Prompt::shown().isEmpty());
}

// New and Delete on a typed return never stored: the close question first,
// never the delete question.
void TestBranchWindow2::newAndDeleteKeepTheTyping()
{
    QVERIFY(open());
    Prompt::takeShown();
    // The shared helper gets the number box and a box to type into, and checks New and Delete on
    // that typing.
    newAndDeleteAskBeforeDroppingTyping(m_window, "txtPRFM2_ID", "txtPRFM2_BRNCH_NAME");
}

// The rows come from the shared OutOfDateWindow cases, each naming what the other copy writes
// meanwhile.
void TestBranchWindow2::outOfDateSaves_data() { OutOfDateWindow::addCases(); }

// Another copy of the program writes meanwhile: the window never saves over
// its row, says so at every click, and says nothing where it wrote nothing.
void TestBranchWindow2::outOfDateSaves()
{
    QFETCH(QString, meanwhile);
    QVERIFY(open());
    // Builds the case from table prefix "PRFM2", kind "00", the header typing and the name it
    // saves as, "FORT BRANCH".
    OutOfDateWindow::run(outOfDateReturns(m_window, "PRFM2", "00", [this] { typeHeader(); }, "FORT BRANCH"), meanwhile);
}

// QTEST_MAIN creates the application and runs every private slot of the class.
QTEST_MAIN(TestBranchWindow2)
#include "tst_branchwindow2.moc"
