// The Proforma I window for branches and offices as a clerk meets it: opened
// from the menu, a return typed over its five pages with codes picked from
// the lookups and the code lists, saved and read back column by column,
// loaded, changed and deleted; the checks of a save in their order, the date
// rules, and the behaviour of the fields that depend on each other.

#include "Db.h"
#include "Global.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "Proforma1Returns.h"
#include "ReturnFixture.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowContract.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsMaskEdBox.h"
#include "frmProformA_1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace ReturnData;
using namespace WindowDriver;

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM1");
const QString kEmpty = clsMaskEdBox::kEmptyDate;

// A stored branch return; the columns given replace the defaults.
bool storeReturn(int id, const QVariantMap &more = {})
{
    QVariantMap columns = {{"PRFM1_BRNCH_TYPE", "00"}, {"PRFM1_BRNCH_NAME", QStringLiteral("STORED %1").arg(id)},
                           {"PRFM1_ADDR", "OLD BUILDING "}, {"PRFM1_DATE", "2011-03-15"}, {"UpdatedId", "CLERK"},
                           {"CreatedId", "CLERK"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        columns[it.key()] = it.value();
    QStringList names{"PRFM1_ID"}, marks{"?"};
    QVariantList binds{id};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        marks << "?";
        binds << it.value();
    }
    return Db::run(gConnMain(),
                   QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM1 (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                   binds);
}

} // namespace

class TestBranchWindow : public QObject, private ReturnWindowFixture<frmProformA_1>
{
    Q_OBJECT

public:
    TestBranchWindow() : ReturnWindowFixture("mnuProforma1_A") {}

private slots:
    void init();
    void cleanup();

    void opensOnANewReturn();
    void typedReturnIsSavedColumnByColumn();
    void twoWindowsSaveUnderTheirOwnNumbers_data();
    void twoWindowsSaveUnderTheirOwnNumbers();
    void storedReturnLoadsChangesAndDeletes();
    void tabStepsThroughTheLocation();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void permissionPopulation_data();
    void permissionPopulation();
    void dateRules_data();
    void dateRules();
    void generalPermissionOpensTheLicence();
    void loadKeepsTheLicenceOfGeneralPermission();
    void currencyChestShowsOneSide();
    void chestSideIsEmptiedOnlyAfterYes();
    void governmentBusinessStandsAlone();
    void natureOfBusinessBringsTheAdDetails();
    void categoryCKeepsTheStoredLinkUntilSaved();
    void technologicalStatusSetsTheCommunication();
    void othersBoxesOpenForOthers();
    void branchNumberAgainstTheBankCode_data();
    void branchNumberAgainstTheBankCode();
    void ucnPartsHaveSevenDigits();
    void newAndDeleteKeepTheTyping();
    void toolbarSaveChecksWhatLeavingChecks_data();
    void toolbarSaveChecksWhatLeavingChecks();
    void districtOfAnotherStateIsRefused();
    void nearestChestFromTheRegister();
    void buildingKeepsOneTrailingBlank();
    void failedSaveShowsWhyAndKeepsTheReturn();
    void halfTypedDateIsRefusedBeforeTheQuestion();
    void failedLoadShowsACleanReturn();
    void outOfDateReturnIsNotSavedOverAnother();
    void outOfDateSaves_data();
    void outOfDateSaves();

private:
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    QCheckBox *check(const char *name) const { return child<QCheckBox>(m_window, name); }
    QListWidget *list(const char *name) const { return child<QListWidget>(m_window, name); }
    QString text(const char *name) const { return textOf(m_window, name); }
    // Chooses a page of the tabs with the mouse, as the clerk does.
    void showPage(int page);
    int currentPage() const { return child<QTabWidget>(m_window, "SSTab1")->currentIndex(); }
    void tick(const char *name);
    // Adds a code to a list through its Add button and the lookup grid.
    void addCode(const char *button, const QString &code, QStringList *listed = nullptr);
    QStringList entries(const char *name) const;
    // Types a complete branch return into the open window over all pages.
    void typeCompleteReturn();
};

void TestBranchWindow::init()
{
    QVERIFY(installBank([] {
        wireLookups();
        wireRegisterLookups();
        wireProforma1Lookups();
        wireProforma1Windows();
    }));
    QVERIFY(ReturnData::seedStates({{"27", "MAHARASHTRA"}, {"18", "ASSAM"}}));
    QVERIFY(showHost());
}

void TestBranchWindow::cleanup() { tearDown(); }

void TestBranchWindow::showPage(int page)
{
    Proforma1Returns::showPage(m_window, page);
}

void TestBranchWindow::tick(const char *name)
{
    Proforma1Returns::tick(m_window, name);
}

void TestBranchWindow::addCode(const char *button, const QString &code, QStringList *listed)
{
    Proforma1Returns::addCode(m_window, button, code, listed);
}

QStringList TestBranchWindow::entries(const char *name) const
{
    QStringList codes;
    for (int i = 0; i < list(name)->count(); ++i)
        codes << list(name)->item(i)->data(Qt::UserRole).toString();
    return codes;
}

void TestBranchWindow::typeCompleteReturn()
{
    Proforma1Returns::typeBranchReturn(m_window);
}

void TestBranchWindow::opensOnANewReturn()
{
    QVERIFY(storeReturn(1) && storeReturn(2) && storeReturn(4));
    QVERIFY(open());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Proforma I - Branch/Office"));
    QCOMPARE(m_host->frameOf(m_window)->pos(), QPoint(0, 0));
    QCOMPARE(m_host->openFromMenu(QStringLiteral("mnuProforma1_A")), m_window);
    QCOMPARE(m_host->openWindows(), 1);

    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("3"));
    QVERIFY(box("txtPRFM1_ID")->isReadOnly());
    QCOMPARE(text("dtpPRFM1_DATE"), today());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM1_DATE"));
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    QCOMPARE(text("txtPRFM1_BRNCH_TYPE"), QStringLiteral("00"));
    for (const char *date : {"dtpPRFM1_DT_OF_BRNCH_OPN", "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT", "dtpPRFM1_DT_REVAL",
                             "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_OF_CURR_CH_EST"})
        QCOMPARE(text(date), kEmpty);
    for (QCheckBox *c : m_window->findChildren<QCheckBox *>())
        QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    for (const char *name : {"lstCentralGovernment", "lstStateGovBus", "lstNatureofBusiness"})
        QCOMPARE(list(name)->count(), 0);
    for (const char *frame : {"framCurYes", "FramCurrNo", "frmLink"})
        QVERIFY2(child<QWidget>(m_window, frame)->isHidden(), frame);
    for (const char *licence : {"txtPRFM1_LICENSE_NO", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL"})
        QVERIFY2(!box(licence)->isEnabled(), licence);
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    QVERIFY(box("txtPRFM1_BRNCH_NO")->isVisible()); // a public-sector bank
    QVERIFY(!child<QWidget>(m_window, "framIndependant")->isHidden());
    for (const char *hidden : {"txtPRFM1_UCN_PART_1", "txtPRFM1_UCN_PART_2", "txtPRFM1_BRNCH_TYPE",
                               "txtPRFM1_BUS_STAT_TYPE", "txtPRFM1_BASE_BRNCH_ID", "txtPRFM1_CNTR_CD",
                               "txtPRFM1_DEV_BLK_CD", "txtPRFM1_POP_RNG_GRP_CD", "txtPRFM1_AD_CNTR_CD",
                               "txtCCatBankCode", "txtPRFM1_ISO_CERT", "txtPRFM1_BK_WRK_CD2", "txtPRFM1_BRNCH_NO2"})
        QVERIFY2(box(hidden)->isHidden() && box(hidden)->font().bold(), hidden);

    // The pages, some captions with their blanks and the lengths.
    const QStringList pages = {"Location Details", "Business Details", "Currency Chest", "Nature of Business",
                               "AD Category Details"};
    auto *tabs = child<QTabWidget>(m_window, "SSTab1");
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(tabs->tabText(i), pages[i]);
    QCOMPARE(check("chkCC_0")->text(), QStringLiteral("yes"));
    QCOMPARE(check("chkRBOUEC_1")->text(), QStringLiteral("Upgrading NAIO(EC etc)"));
    QCOMPARE(child<QGroupBox>(m_window, "framCurYes")->title(), QStringLiteral("If \"Yes\" then"));
    QCOMPARE(child<QLabel>(m_window, "lblCCatBankCode")->text(), QStringLiteral("Bank  Name :"));
    QCOMPARE(child<QPushButton>(m_window, "cmdCentralGovtDel")->text(), QStringLiteral("D&elete"));
    QCOMPARE(child<QPushButton>(m_window, "DelNatureofBusiness")->text(), QStringLiteral("&Delete"));
    const QList<std::pair<const char *, int>> lengths = {
        {"txtPRFM1_ID", 12}, {"txtPRFM1_LICENSE_NO", 50}, {"txtPRFM1_BRNCH_NO", 6}, {"txtPRFM1_BRNCH_NAME", 100},
        {"txtPRFM1_ZEV_REF_NO", 50}, {"txtPRFM1_ADDR", 255}, {"txtPRFM1_PIN", 6}, {"txtPRFM1_DIST_CD", 5},
        {"txtPopulation", 8}, {"txtPRFM1_BUS_STAT", 2}, {"txtPRFM1_CURR_CH_CD", 8},
        {"txtPRFM1_PRT1_OF_NRST_CURR_CH", 7}, {"txtPRFM1_DISTN_OF_NRST_CURR_CH", 3}, {"txtPRFM1_AD_CAT", 1},
        {"txtPRFM1_UCN_FOR_C_CAT", 7}, {"txtPRFM1_MICR_CD", 20}, {"txtPRFM1_BASE_BRNCH_ID", 7}};
    for (const auto &[name, length] : lengths)
        QVERIFY2(box(name)->maxLength() == length, name);
    QCOMPARE(child<QPlainTextEdit>(m_window, "txtPRFM1_TRAN_RMK")->property("maxLength").toInt(), 2000);

    // Refresh and the record navigation do nothing here.
    for (const char *member : {"QueryRecords", "FirstRecord", "PreviousRecord", "NextRecord", "LastRecord"})
        QVERIFY(!WindowContract::has(m_window, member));
    QVERIFY(Prompt::shown().isEmpty());
    // Every caption readable, no control over another.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());

    // Ticking boxes and typing the remarks or dates leave nothing to ask on closing.
    QPointer<QMdiSubWindow> sub = m_host->frameOf(m_window);
    tick("chkBrOff_0");
    type(child<QPlainTextEdit>(m_window, "txtPRFM1_TRAN_RMK"), "note");
    type(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01012010");
    clickInto(box("txtPRFM1_BRNCH_NAME"));
    QVERIFY(!m_window->IsDirty());
    type(box("txtPRFM1_BRNCH_NAME"), "x");
    QVERIFY(m_window->IsDirty());
    answer(Prompt::No);
    press(Qt::Key_Escape);
    QCOMPARE(Prompt::shownTexts(), QStringList{"Do you really want to close this form?"});
    QVERIFY(sub);
}

void TestBranchWindow::typedReturnIsSavedColumnByColumn()
{
    QVERIFY(open());
    typeCompleteReturn();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(text("lblPRFM1_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(text("lblPRFM1_BUS_STAT"), QStringLiteral("Other branch (please specify)"));
    QCOMPARE(text("lblPRFM1_N_AD_CAT"), QStringLiteral("Category C (linked to a category A/B office)"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("9990123"));
    QCOMPARE(entries("lstCentralGovernment"), QStringList({"2", "6"}));
    QCOMPARE(list("lstCentralGovernment")->item(0)->text(), QStringLiteral("Direct taxes"));

    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QVERIFY(!row.isEmpty());
    const QVariantMap expected = {
        {"PRFM1_BK_CD", "999"}, {"PRFM1_BK_NAME", "TEST BANK"}, {"PRFM1_BRNCH_TYPE", "00"},
        {"PRFM1_BRNCH_NAME", "RAM NAGAR"}, {"PRFM1_BRNCH_NO", "0123"}, {"PRFM1_UCN_PART_1", "9990123"},
        {"PRFM1_UCN_PART_2", ""}, {"PRFM1_BASE_BRNCH_ID", ""}, {"PRFM1_FL_INDEPENDENT", "Y"},
        {"PRFM1_GENPERMISSION", "N"}, {"PRFM1_EC_UPGRADE", "REGULAR"}, {"PRFM1_LICENSE_NO", "LIC/77"},
        {"PRFM1_LICENSE_DT", "2009-03-10"}, {"PRFM1_DT_REVAL", "2010-03-15"}, {"PRFM1_DT_OF_BRNCH_OPN", "2010-03-20"},
        {"PRFM1_DATE", QDate::currentDate().toString(Qt::ISODate)}, {"PRFM1_ZEV_REF_NO", "VUSK/1"},
        {"PRFM1_ZEV_REF_DT", QVariant()}, {"PRFM1_ADDR", "SHOP 4 "}, {"PRFM1_ADDR1", "M G ROAD"},
        {"PRFM1_POST_OFF", "FORT"}, {"PRFM1_PIN", "400001"}, {"PRFM1_ADDR2", "COLABA"}, {"PRFM1_ST_CD", "27"},
        {"PRFM1_ST_NAME", "MAHARASHTRA"}, {"PRFM1_DIST_CD", ""}, {"PRFM1_DIST_NAME", "MUMBAI"},
        {"PRFM1_DEV_BLK_NAME", "MUMBAI CITY"}, {"PRFM1_CNTR_NAME", "MUMBAI"}, {"PRFM1_Population", 1250000},
        {"PRFM1_NAME", "BRANCH MANAGER"}, {"PRFM1_EMAIL_ID", "bm@bank.co.in"}, {"PRFM1_PH_NO", "0221234"},
        {"PRFM1_FAX_NO", "0225678"}, {"PRFM1_BKD_UNBKD", "Y"}, {"PRFM1_BUS_STAT", "80"},
        {"PRFM1_BUS_OTHERS", "KIOSK BRANCH"}, {"PRFM1_GOVT_BUS_IND", " 2, 6"}, {"PRFM1_CENTRE_OTHERS", "PENSIONS"},
        {"PRFM1_STATE_BUS_IND", " 1"}, {"PRFM1_STATE_OTHERS", ""}, {"PRFM1_FL_CURR", "N"},
        {"PRFM1_CURR_CH_CD", ""}, {"PRFM1_CURR_CH_TYP", ""}, {"PRFM1_CURR_CH_AR", ""},
        {"PRFM1_DT_OF_CURR_CH_EST", QVariant()}, {"PRFM1_CURR_CHEST_BK_NAME", "STATE BANK"},
        {"PRFM1_PRT1_OF_NRST_CURR_CH", "0012345"}, {"PRFM1_CURR_CHEST_BRNCH_NAME", "1234567"},
        {"PRFM1_DISTN_OF_NRST_CURR_CH", "12"}, {"PRFM1_REPO_IND", "Y"}, {"PRFM1_SML_COIN_IND", "N"},
        {"PRFM1_NAIO_ATTACHED", "N"}, {"PRFM1_DESIG_CD", " 3, 8"}, {"PRFM1_NATURE_OTHERS", "LEASING"},
        {"PRFM1_AD_CAT", "C"}, {"PRFM1_AD_CNTR_CD", ""}, {"PRFM1_DT_OF_AUTH_OF_AD_CAT", "2010-01-01"},
        {"PRFM1_AUTH_REF_NO", "AD/5"}, {"PRFM1_CCAT_BK_NAME", "LINK BANK"}, {"PRFM1_UCN_FOR_C_CAT", "9990456"},
        {"PRFM1_CCAT_BRNCH_NAME", "2345678"}, {"PRFM1_TECH_STAT", "3"}, {"PRFM1_COMU_FAC", "5"},
        {"PRFM1_COM_OTHERS", "SATELLITE"}, {"PRFM1_MICR_CD", "400002001"}, {"PRFM1_ISO_CERT", ""},
        {"PRFM1_TRAN_RMK", "opened in the market"}, {"PRFM1_BUS_STAT_TYPE", ""}, {"PRFM1_POP_RNG_GRP_CD", ""},
        {"CreatedId", "ADMIN"}, {"UpdatedId", "ADMIN"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(row.contains(it.key()), qPrintable(it.key()));
        const QVariant stored = row.value(it.key());
        const bool same = it.value().isNull() ? stored.isNull() || stored.toString().isEmpty()
                                              : stored.toString() == it.value().toString();
        QVERIFY2(same, qPrintable(it.key() + " holds " + stored.toString()));
    }

    // A new return follows; the focus on its date, where a new return
    // begins. Its kind of opening is unticked, which brings that page
    // forward, as a click on it does.
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("2"));
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QString());
    QCOMPARE(list("lstNatureofBusiness")->count(), 0);
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM1_DATE"));
    QVERIFY(!check("chkBrIndep_0")->isChecked() && !check("chkBrIndep_1")->isChecked());
    QCOMPARE(currentPage(), 1);
}

// Both Proforma I windows open on the same new number. The return saved
// second is stored under the next free number: its window shows that number
// in its number box while it says so, and the first return stays as stored.
void TestBranchWindow::twoWindowsSaveUnderTheirOwnNumbers_data()
{
    QTest::addColumn<bool>("naioFirst");
    QTest::newRow("the branch window saves second") << true;
    QTest::newRow("the NAIO window saves second") << false;
}

void TestBranchWindow::twoWindowsSaveUnderTheirOwnNumbers()
{
    QFETCH(bool, naioFirst);
    const QString branchMenu = QStringLiteral("mnuProforma1_A");
    const QString naioMenu = QStringLiteral("mnuProforma1_B");
    QVERIFY(open());
    QWidget *naio = m_host->openFromMenu(naioMenu);
    QVERIFY(naio && naio != m_window);
    QCOMPARE(textOf(naio, "txtPRFM1_ID"), QStringLiteral("1"));
    QCOMPARE(m_host->openFromMenu(branchMenu), m_window);
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("1"));
    typeCompleteReturn();
    QCOMPARE(m_host->openFromMenu(naioMenu), naio);
    Proforma1Returns::typeNaioReturn(naio);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    QWidget *second = naioFirst ? m_window : naio;
    QCOMPARE(m_host->openFromMenu(naioFirst ? naioMenu : branchMenu), naioFirst ? naio : m_window);
    save();
    QCOMPARE(Prompt::takeShown().last().text, savedUnder(1));

    QCOMPARE(m_host->openFromMenu(naioFirst ? branchMenu : naioMenu), second);
    QCOMPARE(textOf(second, "txtPRFM1_ID"), QStringLiteral("1"));
    QCOMPARE(saveWatching(second, "txtPRFM1_ID"), QStringLiteral("2"));
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(2)}));

    const QVariantMap first = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    const QVariantMap stored = readRow(gConnMain(), kTable, "PRFM1_ID", 2);
    QCOMPARE(first["PRFM1_BRNCH_TYPE"].toString(), naioFirst ? QStringLiteral("01") : QStringLiteral("00"));
    QCOMPARE(first["PRFM1_BRNCH_NAME"].toString(), naioFirst ? QStringLiteral("RAM'S CORNER") : QStringLiteral("RAM NAGAR"));
    QCOMPARE(stored["PRFM1_BRNCH_TYPE"].toString(), naioFirst ? QStringLiteral("00") : QStringLiteral("01"));
    QCOMPARE(stored["PRFM1_BRNCH_NAME"].toString(), naioFirst ? QStringLiteral("RAM NAGAR") : QStringLiteral("RAM'S CORNER"));
    QCOMPARE(storedCount(kTable), 2);
    // The window goes on with a new return under the next number.
    QCOMPARE(textOf(second, "txtPRFM1_ID"), QStringLiteral("3"));
}

void TestBranchWindow::storedReturnLoadsChangesAndDeletes()
{
    QVERIFY(storeReturn(7, {{"PRFM1_DESIG_CD", " 3, 7"}, {"PRFM1_GOVT_BUS_IND", " 1"}, {"PRFM1_FL_CURR", "Y"},
                            {"PRFM1_CURR_CH_TYP", "2"}, {"PRFM1_AD_CAT", "A"}, {"PRFM1_BUS_STAT", "01"},
                            {"PRFM1_EC_UPGRADE", "UPGRADE"}, {"PRFM1_REPO_IND", "X"}, {"PRFM1_Population", 0},
                            {"PRFM1_GENPERMISSION", "Y"}}));
    QVERIFY(storeReturn(8, {{"PRFM1_BRNCH_TYPE", "01"}}));
    QVERIFY(open());
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9"));
    // The lookup lists branch returns only.
    QStringList listed;
    answerLookup("7", &listed);
    box("txtPRFM1_ID")->setFocus();
    QTest::keyClick(box("txtPRFM1_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"7"});
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("STORED 7"));
    QCOMPARE(text("txtPRFM1_ADDR"), QStringLiteral("OLD BUILDING "));
    QCOMPARE(text("dtpPRFM1_DATE"), QStringLiteral("15/03/2011"));
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    QCOMPARE(entries("lstNatureofBusiness"), QStringList({"3", "7"}));
    QCOMPARE(entries("lstCentralGovernment"), QStringList({"1"}));
    QVERIFY(check("chkCC_0")->isChecked() && !check("chkCC_1")->isChecked());
    QVERIFY(!child<QWidget>(m_window, "framCurYes")->isHidden());
    QVERIFY(check("chkRBOUEC_1")->isChecked());
    QVERIFY(!check("chkBrOff_0")->isChecked() && !check("chkBrOff_1")->isChecked());
    QCOMPARE(text("lblPRFM1_CURR_CH_TYP"), QStringLiteral("Small coin depot"));
    QCOMPARE(text("lblPRFM1_N_AD_CAT"), QStringLiteral("Category A"));
    QCOMPARE(text("lblPRFM1_BUS_STAT"), QStringLiteral("Full-fledged branch"));
    QVERIFY(!child<QLabel>(m_window, "lblNew")->isVisible());
    QCOMPARE(currentPage(), 0);

    // Changed and saved: the row changes in place, its creator kept.
    type(box("txtPRFM1_BRNCH_NAME"), "renamed");
    box("txtPRFM1_BRNCH_NAME")->setText("RENAMED");
    tick("chkRBOUEC_0");
    type(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01012011");
    clickInto(box("lblPRFM1_ST_CD"));
    enter(box("lblPRFM1_ST_CD"), "assam");
    enter(box("txtPRFM1_DIST_CD"), "");
    for (const char *name : {"lblPRFM1_DIST_CD", "lblPRFM1_DEV_BLK_CD", "lblPRFM1_CNTR_CD"})
        enter(box(name), "x");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(storedCount(kTable), 2);
    QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 7);
    QCOMPARE(row["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("RENAMED"));
    QCOMPARE(row["PRFM1_EC_UPGRADE"].toString(), QStringLiteral("REGULAR"));
    QCOMPARE(row["PRFM1_DESIG_CD"].toString(), QStringLiteral(" 3, 7"));
    QCOMPARE(row["PRFM1_CURR_CH_TYP"].toString(), QStringLiteral("2"));
    QCOMPARE(row["PRFM1_REPO_IND"].toString(), QString());
    QCOMPARE(row["CreatedId"].toString(), QStringLiteral("CLERK"));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9"));
    QCOMPARE(currentPage(), 0);

    // Loaded again and deleted; No first keeps it.
    Prompt::takeShown();
    pickFromLookup(box("txtPRFM1_ID"), "7");
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(storedCount(kTable), 2);
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList(2, QStringLiteral("Do you really want to delete this record?")));
    QVERIFY(readRow(gConnMain(), kTable, "PRFM1_ID", 7).isEmpty());
    QCOMPARE(storedCount(kTable), 1);
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9")); // after 8, the only one left
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
}

// Each row breaks its own check and every later one, so the message shown is
// the row's: the checks run in this order. Nothing is asked or stored.
void TestBranchWindow::tabStepsThroughTheLocation()
{
    QVERIFY(open());
    showPage(0);
    // Each name before the code to its right; the hidden codes are passed by.
    focus(box("lblPRFM1_ST_CD"));
    QStringList reached;
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, QStringList({"lblPRFM1_DIST_CD", "txtPRFM1_DIST_CD", "lblPRFM1_DEV_BLK_CD", "lblPRFM1_CNTR_CD",
                                   "txtPopulation"}));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::checksInTheirOrder_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // empty: the focus stays where it was
    QTest::addColumn<int>("page");
    const QList<std::tuple<QString, QString, int>> rows = {
        {"Entry of Proforma Code is mandatory", "txtPRFM1_ID", 0},
        {"Entry of Branch No is mandatory", "txtPRFM1_BRNCH_NO", 0},
        {"Entry of Branch Name is mandatory", "txtPRFM1_BRNCH_NAME", 0},
        {"Entry of License No is mandatory", "txtPRFM1_LICENSE_NO", 0},
        {"Entry of LICENSE date is mandatory", "dtpPRFM1_LICENSE_DT", 0},
        {"Entry of Opening date is mandatory", "dtpPRFM1_DT_OF_BRNCH_OPN", 0},
        {"Address is mandatory", "txtPRFM1_ADDR", 0},
        {"Entry of State is mandatory", "lblPRFM1_ST_CD", 0},
        {"Entry of District is mandatory", "lblPRFM1_DIST_CD", 0},
        {"Entry of Development Block is mandatory", "lblPRFM1_DEV_BLK_CD", 0},
        {"Entry of Centre is mandatory", "lblPRFM1_CNTR_CD", 0},
        {"Entry of Status Type is mandatory", "txtPRFM1_BUS_STAT", 1},
        {"Entry of Nature of Business is mandatory ", "lstNatureofBusiness", 3},
        {"Entry of AD Category is mandatory", "txtPRFM1_AD_CAT", 4},
        {"Please Select General Permission Status", "", 0},
        {"Entry of Population of the Centre is mandatory", "txtPopulation", 0},
        {"Please check the population/general permission status.", "", 0},
        {"Please Select whether Upgrading NAIO(Ec etc) or Regular New Branch/Office", "", 0},
        {"Invalid Date", "dtpPRFM1_DT_OF_BRNCH_OPN", 0},
    };
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(std::get<0>(rows[i])))
            << i + 1 << std::get<0>(rows[i]) << std::get<1>(rows[i]) << std::get<2>(rows[i]);
}

void TestBranchWindow::checksInTheirOrder()
{
    QFETCH(int, check);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, page);
    // The branch code is mandatory for the bank kind "A" alone (check 2).
    gBankType = check <= 2 ? QStringLiteral("A") : QStringLiteral("0");
    QVERIFY(open());
    typeCompleteReturn();
    Prompt::takeShown();
    auto set = [this](const char *name, const QString &value) { setTextOf(m_window, name, value); };
    // Applied from the last to the row's own, so that a later breach never
    // undoes an earlier one.
    const std::vector<std::function<void()>> breaks = {
        [&] { set("txtPRFM1_ID", "0"); },
        [&] { set("txtPRFM1_BRNCH_NO", " "); },
        [&] { set("txtPRFM1_BRNCH_NAME", " "); },
        [&] {
            this->check("chkGenPermission_1")->setChecked(true);
            set("txtPRFM1_LICENSE_NO", "");
        },
        [&] {
            this->check("chkGenPermission_1")->setChecked(true);
            set("txtPRFM1_LICENSE_NO", "L1");
            set("dtpPRFM1_LICENSE_DT", kEmpty);
        },
        [&] { set("dtpPRFM1_DT_OF_BRNCH_OPN", kEmpty); },
        [&] {
            for (const char *b :
                 {"txtPRFM1_ADDR", "txtPRFM1_ADDR1", "txtPRFM1_POST_OFF", "txtPRFM1_PIN", "txtPRFM1_ADDR2"})
                set(b, "  ");
        },
        [&] { set("lblPRFM1_ST_CD", " "); },
        [&] { set("lblPRFM1_DIST_CD", ""); },
        [&] { set("lblPRFM1_DEV_BLK_CD", ""); },
        [&] { set("lblPRFM1_CNTR_CD", ""); },
        [&] { set("txtPRFM1_BUS_STAT", " "); },
        [&] { list("lstNatureofBusiness")->clear(); },
        [&] { set("txtPRFM1_AD_CAT", ""); },
        [&] {
            this->check("chkGenPermission_0")->setChecked(false);
            this->check("chkGenPermission_1")->setChecked(false);
        },
        [&] { set("txtPopulation", ""); },
        [&] {
            this->check("chkGenPermission_0")->setChecked(true);
            set("txtPopulation", "50000");
        },
        [&] { this->check("chkRBOUEC_0")->setChecked(false); },
        [&] { set("dtpPRFM1_DT_OF_BRNCH_OPN", "01/06/20"); },
    };
    for (int i = int(breaks.size()) - 1; i >= check - 1; --i)
        breaks[i]();
    // The clerk looked at page 2 and went back to the remarks.
    showPage(2);
    clickInto(child<QPlainTextEdit>(m_window, "txtPRFM1_TRAN_RMK"));
    QWidget *before = QApplication::focusWidget();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? before : m_window->findChild<QWidget *>(focus));
    QCOMPARE(currentPage(), page);
    QCOMPARE(storedCount(kTable), 0);
}

void TestBranchWindow::permissionPopulation_data()
{
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("population");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("refused");
    QTest::newRow("49999 anywhere") << "Y" << "49999" << "27" << false;
    QTest::newRow("50000 in the region") << "Y" << "50000" << "18" << false;
    QTest::newRow("50000 elsewhere") << "Y" << "50000" << "27" << true;
    QTest::newRow("999999 in the region") << "Y" << "999999" << "09" << false;
    QTest::newRow("1000000 in the region") << "Y" << "1000000" << "18" << true;
    QTest::newRow("no permission, any size") << "N" << "1000000" << "27" << false;
}

// General permission holds for centres up to 49,999 people, and up to
// 999,999 in the states of its region.
void TestBranchWindow::permissionPopulation()
{
    QFETCH(QString, permission);
    QFETCH(QString, population);
    QFETCH(QString, state);
    QFETCH(bool, refused);
    QVERIFY(open());
    typeCompleteReturn();
    if (permission == "Y")
        tick("chkGenPermission_0");
    showPage(0);
    enter(box("txtPopulation"), population);
    box("txtPRFM1_ST_CD")->setText(state);
    Prompt::takeShown();
    if (!refused)
        answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Save"));
    const QString refusal = QStringLiteral("Please check the population/general permission status.");
    QCOMPARE(Prompt::shownTexts(), QStringList{refused ? refusal : kReallySave});
    QCOMPARE(storedCount(kTable), 0);
}

void TestBranchWindow::dateRules_data()
{
    QTest::addColumn<QString>("permission"); // "Y", "N" or none
    QTest::addColumn<bool>("regular");
    QTest::addColumn<QString>("rrb");
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("revalidation");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("proforma");
    QTest::addColumn<QString>("left"); // the box typed last and left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: every rule passes
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("focus");
    const QString L = "dtpPRFM1_LICENSE_DT", R = "dtpPRFM1_DT_REVAL", O = "dtpPRFM1_DT_OF_BRNCH_OPN",
                  E = "dtpPRFM1_DT_OF_CURR_CH_EST";
    const QString validity = "Validity Period of Authorisation is Expired";
    const QString revalidate = "Licence Expired!, Revalidation is required ";
    const QString gap = "Gap between Date of Licence and date of Revalidation can be more than one year.In this case "
                        "Revalidation is not required.";
    const QString next = "txtPRFM1_BRNCH_NO"; // after the opening date in the tab order
    QTest::newRow("valid to the day before two years") << "N" << true << "False" << "10/03/2008" << "10/03/2009"
                                                       << "" << "" << O << "09/03/2010" << "" << "" << next;
    QTest::newRow("two years expire") << "N" << true << "False" << "10/03/2008" << "10/03/2009" << "" << "" << O
                                      << "10/03/2010" << validity << O << O;
    QTest::newRow("29 February plus two years") << "N" << true << "False" << "29/02/2008" << "28/02/2009" << "" << ""
                                                << O << "27/02/2010" << "" << "" << next;
    QTest::newRow("29 February expires on 28 February") << "N" << true << "False" << "29/02/2008" << "28/02/2009"
                                                        << "" << "" << O << "28/02/2010" << validity << O << O;
    QTest::newRow("non-RRB within a year") << "N" << true << "False" << "10/03/2009" << "" << "" << "" << O
                                           << "09/03/2010" << "" << "" << next;
    QTest::newRow("non-RRB needs revalidation") << "N" << true << "False" << "10/03/2009" << "" << "" << "" << O
                                                << "10/03/2010" << revalidate << O << R;
    QTest::newRow("RRB needs none") << "N" << true << "True" << "10/03/2009" << "" << "" << "" << O << "10/03/2010"
                                    << "" << "" << next;
    QTest::newRow("upgrading needs none") << "N" << false << "False" << "10/03/2009" << "" << "" << "" << O
                                          << "10/03/2010" << "" << "" << next;
    // A stored return of general permission keeps its licence: no validity rule.
    QTest::newRow("general permission, old licence") << "Y" << true << "False" << "10/03/2005" << "" << "" << "" << O
                                                     << "10/03/2010" << "" << "" << next;
    QTest::newRow("revalidation too early") << "N" << true << "False" << "10/03/2009" << "" << "15/03/2010" << ""
                                            << R << "08/03/2010" << gap << R << R;
    QTest::newRow("revalidation a year on less a day") << "N" << true << "False" << "10/03/2009" << ""
                                                       << "15/03/2010" << "" << R << "09/03/2010" << "" << "" << O;
    QTest::newRow("revalidation after opening") << "N" << true << "False" << "01/01/2010" << "" << "15/01/2011" << ""
                                                << R << "20/01/2011"
                                                << "Opening date is can not be earlier than Revalidation date" << R
                                                << R;
    QTest::newRow("revalidation before licence, no opening") << "N" << true << "False" << "10/03/2009" << "" << ""
                                                             << "" << R << "09/03/2009"
                                                             << "Date of Revalidation can not be  than more than Date "
                                                                "of Licence."
                                                             << R << R;
    QTest::newRow("opening before licence") << "N" << true << "False" << "10/03/2009" << "" << "" << "" << O
                                            << "09/03/2009"
                                            << "Date of Opening can not be earlier than date of Licence." << O << O;
    QTest::newRow("opening after the return date") << "" << false << "False" << "" << "" << "" << "01/01/2011" << O
                                                   << "02/01/2011"
                                                   << "Date of Opening can not be  than more than Performa date." << O
                                                   << O;
    QTest::newRow("chest before opening") << "" << false << "False" << "" << "" << "01/06/2010" << "" << E
                                          << "31/05/2010"
                                          << "Date of Establishment can not be earlier than date of Opening." << E
                                          << E;
}

void TestBranchWindow::dateRules()
{
    QFETCH(QString, permission);
    QFETCH(bool, regular);
    QFETCH(QString, rrb);
    QFETCH(QString, licence);
    QFETCH(QString, revalidation);
    QFETCH(QString, opening);
    QFETCH(QString, proforma);
    QFETCH(QString, left);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    QFETCH(QString, focus);
    gRRB = rrb;
    QVERIFY(open());
    if (permission == "N")
        tick("chkGenPermission_1");
    else if (permission == "Y")
        tick("chkGenPermission_0");
    if (regular)
        tick("chkRBOUEC_0");
    QMap<QString, QString> dates = {{"dtpPRFM1_LICENSE_DT", licence}, {"dtpPRFM1_DT_REVAL", revalidation},
                                    {"dtpPRFM1_DT_OF_BRNCH_OPN", opening},
                                    {"dtpPRFM1_DATE", proforma.isEmpty() ? today() : proforma},
                                    {"dtpPRFM1_DT_OF_CURR_CH_EST", QString()}};
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        clsMaskEdBox::SetText(box(it.key().toLatin1().constData()), it.value());
    if (left == "dtpPRFM1_DT_OF_CURR_CH_EST") {
        showPage(2);
        tick("chkCC_0");
    }
    dates[left] = typed;
    enter(box(left.toLatin1().constData()), QString(typed).remove('/'));
    const auto shown = Prompt::shown();
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Warning));
    }
    for (auto it = dates.cbegin(); it != dates.cend(); ++it) {
        const QString expected = emptied == it.key() || it.value().isEmpty() ? kEmpty : it.value();
        QCOMPARE(text(it.key().toLatin1().constData()), expected);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestBranchWindow::generalPermissionOpensTheLicence()
{
    QVERIFY(open());
    tick("chkGenPermission_1");
    for (const char *licence : {"txtPRFM1_LICENSE_NO", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL"})
        QVERIFY2(box(licence)->isEnabled(), licence);
    enter(box("txtPRFM1_LICENSE_NO"), "l1");
    enter(box("dtpPRFM1_LICENSE_DT"), "01012010");
    // "Yes" empties and closes them.
    tick("chkGenPermission_0");
    QVERIFY(!check("chkGenPermission_1")->isChecked());
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QString());
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), kEmpty);
    QVERIFY(!box("txtPRFM1_LICENSE_NO")->isEnabled());
    // So does taking the "No" back.
    tick("chkGenPermission_1");
    enter(box("txtPRFM1_LICENSE_NO"), "l2");
    tick("chkGenPermission_1");
    QVERIFY(!check("chkGenPermission_0")->isChecked() && !check("chkGenPermission_1")->isChecked());
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QString());
    QVERIFY(!box("dtpPRFM1_DT_REVAL")->isEnabled());
}

// The load shows the stored licence number and revalidation date, whatever
// the answer of general permission does to them as it is set.
void TestBranchWindow::loadKeepsTheLicenceOfGeneralPermission()
{
    QVERIFY(storeReturn(1, {{"PRFM1_GENPERMISSION", "Y"}, {"PRFM1_LICENSE_NO", "OLD LICENCE"},
                            {"PRFM1_LICENSE_DT", "2008-03-10"}, {"PRFM1_DT_REVAL", "2009-03-10"}}));
    QVERIFY(storeReturn(2, {{"PRFM1_GENPERMISSION", "N"}, {"PRFM1_LICENSE_NO", "L2"},
                            {"PRFM1_LICENSE_DT", "2009-01-01"}, {"PRFM1_DT_REVAL", "2010-01-01"}}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QVERIFY(check("chkGenPermission_0")->isChecked());
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QStringLiteral("OLD LICENCE"));
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), QStringLiteral("10/03/2008"));
    QCOMPARE(text("dtpPRFM1_DT_REVAL"), QStringLiteral("10/03/2009"));
    // From "Yes" to a return of "No": the Yes box goes first.
    pickFromLookup(box("txtPRFM1_ID"), "2");
    QVERIFY(check("chkGenPermission_1")->isChecked());
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QStringLiteral("L2"));
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), QStringLiteral("01/01/2009"));
    QCOMPARE(text("dtpPRFM1_DT_REVAL"), QStringLiteral("01/01/2010"));
    QVERIFY(box("txtPRFM1_LICENSE_NO")->isEnabled());
    // Saved as shown.
    pickFromLookup(box("txtPRFM1_ID"), "1");
    leave(box("txtPRFM1_ID"));
    for (const char *name : {"lblPRFM1_ST_CD", "lblPRFM1_DIST_CD", "lblPRFM1_DEV_BLK_CD", "lblPRFM1_CNTR_CD"})
        box(name)->setText("X");
    clsMaskEdBox::SetText(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01/01/2010");
    list("lstNatureofBusiness")->addItem("General banking");
    list("lstNatureofBusiness")->item(0)->setData(Qt::UserRole, 1);
    box("txtPRFM1_BUS_STAT")->setText("01");
    tick("chkRBOUEC_0");
    box("txtPopulation")->setText("100");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QCOMPARE(row["PRFM1_LICENSE_NO"].toString(), QStringLiteral("OLD LICENCE"));
    QCOMPARE(row["PRFM1_DT_REVAL"].toString(), QStringLiteral("2009-03-10"));
}

void TestBranchWindow::currencyChestShowsOneSide()
{
    QVERIFY(open());
    showPage(2);
    tick("chkCC_0");
    QVERIFY(child<QWidget>(m_window, "framCurYes")->isVisible());
    QVERIFY(!child<QWidget>(m_window, "FramCurrNo")->isVisible());
    enter(box("txtPRFM1_CURR_CH_TYP"), "1");
    QCOMPARE(text("lblPRFM1_CURR_CH_TYP"), QStringLiteral("Currency chest"));
    enter(box("dtpPRFM1_DT_OF_CURR_CH_EST"), "01012010");
    enter(box("txtPRFM1_CURR_CH_CD"), "cc1");
    enter(box("txtPRFM1_CURR_CH_AR"), "2");
    // Taking "yes" back hides both; "No" shows the nearest chest, the other side emptied.
    tick("chkCC_0");
    QVERIFY(!child<QWidget>(m_window, "framCurYes")->isVisible());
    QVERIFY(!child<QWidget>(m_window, "FramCurrNo")->isVisible());
    tick("chkCC_1");
    QVERIFY(child<QWidget>(m_window, "FramCurrNo")->isVisible());
    for (const char *name : {"txtPRFM1_CURR_CH_TYP", "lblPRFM1_CURR_CH_TYP", "txtPRFM1_CURR_CH_CD",
                             "txtPRFM1_CURR_CH_AR"})
        QVERIFY2(text(name).isEmpty(), name);
    QCOMPARE(text("dtpPRFM1_DT_OF_CURR_CH_EST"), kEmpty);
    enter(box("txtPRFM1_PRT1_OF_NRST_CURR_CH"), "0012345");
    enter(box("lblPRFM1_BK_WRK_CD3"), "bank");
    tick("chkCC_0");
    QVERIFY(!check("chkCC_1")->isChecked());
    QCOMPARE(text("txtPRFM1_PRT1_OF_NRST_CURR_CH"), QString());
    QCOMPARE(text("lblPRFM1_BK_WRK_CD3"), QString());
    QVERIFY(Prompt::shown().isEmpty());
}

// The save stores only the side of the chest page the answer uses, and
// empties the other only once the clerk has said Yes.
void TestBranchWindow::chestSideIsEmptiedOnlyAfterYes()
{
    QVERIFY(open());
    typeCompleteReturn();
    // The nearest chest's boxes hold values while the answer is "yes".
    showPage(2);
    tick("chkCC_0");
    box("txtPRFM1_PRT1_OF_NRST_CURR_CH")->setText("0012345");
    box("txtPRFM1_DISTN_OF_NRST_CURR_CH")->setText("12");
    enter(box("txtPRFM1_CURR_CH_CD"), "cc9");
    Prompt::takeShown();
    save(false);
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallySave});
    QCOMPARE(text("txtPRFM1_PRT1_OF_NRST_CURR_CH"), QStringLiteral("0012345"));
    QCOMPARE(storedCount(kTable), 0);
    save();
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QCOMPARE(row["PRFM1_FL_CURR"].toString(), QStringLiteral("Y"));
    QCOMPARE(row["PRFM1_CURR_CH_CD"].toString(), QStringLiteral("CC9"));
    QCOMPARE(row["PRFM1_PRT1_OF_NRST_CURR_CH"].toString(), QString());
    QCOMPARE(row["PRFM1_DISTN_OF_NRST_CURR_CH"].toString(), QString());
}

void TestBranchWindow::governmentBusinessStandsAlone()
{
    QVERIFY(open());
    showPage(1);
    // An empty list takes "No Govt. Business"; nothing else follows it.
    QStringList listed;
    addCode("cmdCentralGovtadd", "1", &listed);
    QCOMPARE(listed, QStringList({"1", "2", "3", "4", "5", "6"}));
    listed.clear();
    addCode("cmdCentralGovtadd", "3", &listed);
    QCOMPARE(listed, QStringList({"2", "3", "4", "5", "6"})); // a held code is not offered again
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Can not select any government business, when No Govt. Business selected"});
    QCOMPARE(entries("lstCentralGovernment"), QStringList{"1"});
    // The other way round, in the state list.
    Prompt::takeShown();
    addCode("cmdADDStateGovBus", "4");
    addCode("cmdADDStateGovBus", "1");
    QCOMPARE(Prompt::shownTexts(),
             QStringList{"Can not select No Govt. Business, when any government business selected"});
    QCOMPARE(entries("lstStateGovBus"), QStringList{"4"});
    // A grid closed without a choice adds nothing.
    Prompt::takeShown();
    addCode("cmdADDStateGovBus", "none");
    QCOMPARE(entries("lstStateGovBus"), QStringList{"4"});
    // Delete removes the ticked entries only; their codes are offered again.
    addCode("cmdADDStateGovBus", "2");
    addCode("cmdADDStateGovBus", "5");
    QListWidget *state = list("lstStateGovBus");
    QTest::mouseClick(state->viewport(), Qt::LeftButton, {}, state->visualItemRect(state->item(1)).center());
    QCOMPARE(state->item(1)->checkState(), Qt::Checked);
    QCOMPARE(state->item(0)->checkState(), Qt::Unchecked);
    QTest::mouseClick(child<QPushButton>(m_window, "cmdDelStateGovBus"), Qt::LeftButton);
    QCOMPARE(entries("lstStateGovBus"), QStringList({"4", "5"}));
    listed.clear();
    addCode("cmdADDStateGovBus", "none", &listed);
    QVERIFY(listed.contains("2") && !listed.contains("4"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::natureOfBusinessBringsTheAdDetails()
{
    QVERIFY(open());
    showPage(4);
    QVERIFY(!child<QWidget>(m_window, "frAdDetails")->isVisible());
    showPage(3);
    addCode("cmdAddNatureofBusiness", "1");
    showPage(4);
    QVERIFY(!child<QWidget>(m_window, "frAdDetails")->isVisible());
    showPage(3);
    addCode("cmdAddNatureofBusiness", "3");
    showPage(4);
    QVERIFY(child<QWidget>(m_window, "frAdDetails")->isVisible());
    // Focus on a field brings its page forward.
    focus(check("chkBrIndep_0"));
    QCOMPARE(currentPage(), 1);
    focus(list("lstNatureofBusiness"));
    QCOMPARE(currentPage(), 3);
    focus(box("txtPRFM1_AD_CAT"));
    QCOMPARE(currentPage(), 4);
    showPage(1);
    tick("chkBrIndep_1");
    showPage(0);
    check("chkBrIndep_1")->setChecked(false);
    QCOMPARE(currentPage(), 1);
}

// Category "C" has a link office. Another category empties it on screen;
// the stored return keeps it until the return is saved.
void TestBranchWindow::categoryCKeepsTheStoredLinkUntilSaved()
{
    QVERIFY(storeReturn(1, {{"PRFM1_AD_CAT", "C"}, {"PRFM1_DESIG_CD", " 3"}, {"PRFM1_UCN_FOR_C_CAT", "9990456"},
                            {"PRFM1_CCAT_BK_NAME", "LINK BANK"}, {"PRFM1_CCAT_BRNCH_NAME", "2345678"},
                            {"PRFM1_GENPERMISSION", "Y"}, {"PRFM1_EC_UPGRADE", "REGULAR"},
                            {"PRFM1_DT_OF_BRNCH_OPN", "2010-01-01"}, {"PRFM1_ST_NAME", "A"}, {"PRFM1_DIST_NAME", "B"},
                            {"PRFM1_DEV_BLK_NAME", "C"}, {"PRFM1_CNTR_NAME", "D"}, {"PRFM1_BUS_STAT", "01"},
                            {"PRFM1_Population", 100}}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM1_ID"), "1");
    showPage(4);
    QVERIFY(child<QWidget>(m_window, "frmLink")->isVisible());
    QCOMPARE(text("txtPRFM1_UCN_FOR_C_CAT"), QStringLiteral("9990456"));
    enter(box("txtPRFM1_AD_CAT"), "A");
    QVERIFY(!child<QWidget>(m_window, "frmLink")->isVisible());
    for (const char *name : {"txtPRFM1_UCN_FOR_C_CAT", "LBLPRFM1_UCN_FOR_C_CAT", "LBLCCatBankCode"})
        QVERIFY2(text(name).isEmpty(), name);
    QVERIFY(!box("txtPRFM1_UCN_FOR_C_CAT")->isEnabled());
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_UCN_FOR_C_CAT"].toString(), QStringLiteral("9990456"));
    // "C" again: the frame with empty boxes.
    enter(box("txtPRFM1_AD_CAT"), "C");
    QVERIFY(child<QWidget>(m_window, "frmLink")->isVisible());
    QVERIFY(box("txtPRFM1_UCN_FOR_C_CAT")->isEnabled());
    QCOMPARE(text("txtPRFM1_UCN_FOR_C_CAT"), QString());
    // An abandoned edit leaves the stored link office; a save of "A" empties it.
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("LBLCCatBankCode"), QStringLiteral("LINK BANK"));
    showPage(4);
    enter(box("txtPRFM1_AD_CAT"), "A");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QCOMPARE(row["PRFM1_AD_CAT"].toString(), QStringLiteral("A"));
    QCOMPARE(row["PRFM1_UCN_FOR_C_CAT"].toString(), QString());
    QCOMPARE(row["PRFM1_CCAT_BK_NAME"].toString(), QString());
    QCOMPARE(row["PRFM1_CCAT_BRNCH_NAME"].toString(), QString());
}

void TestBranchWindow::technologicalStatusSetsTheCommunication()
{
    QVERIFY(open());
    showPage(4);
    enter(box("txtPRFM1_TECH_STAT"), "4");
    QCOMPARE(text("txtPRFM1_COMU_FAC"), QStringLiteral("0"));
    QCOMPARE(text("lblPRFM1_COMU_FAC"), QStringLiteral("None"));
    enter(box("txtPRFM1_TECH_STAT"), "1");
    for (const char *name : {"imgPRFM1_COMU_FAC", "lblPRFM1_COMU_FAC1_14", "lblPRFM1_COMU_FAC", "txtPRFM1_COMU_FAC",
                             "Label20", "txtcomothers"})
        QVERIFY2(!child<QWidget>(m_window, name)->isVisible(), name);
    enter(box("txtPRFM1_TECH_STAT"), "2");
    QVERIFY(box("txtPRFM1_COMU_FAC")->isVisible());
    QVERIFY(box("txtcomothers")->isVisible());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::othersBoxesOpenForOthers()
{
    QVERIFY(open());
    showPage(1);
    enter(box("txtPRFM1_BUS_STAT"), "09");
    enter(box("txtBusOthers"), "depot");
    QCOMPARE(text("txtBusOthers"), QStringLiteral("DEPOT"));
    enter(box("txtPRFM1_BUS_STAT"), "01");
    focus(box("txtBusOthers"));
    QCOMPARE(text("txtBusOthers"), QString());
    QVERIFY(box("txtBusOthers")->isReadOnly());
    // Code 16 would hold the character "6" as well; the list with 6 opens the box.
    focus(box("txtCenteOthers"));
    QVERIFY(box("txtCenteOthers")->isReadOnly());
    addCode("cmdCentralGovtadd", "6");
    focus(box("txtCenteOthers"));
    QVERIFY(!box("txtCenteOthers")->isReadOnly());
    showPage(3);
    addCode("cmdAddNatureofBusiness", "8");
    focus(box("txtNaturetOthers"));
    QVERIFY(!box("txtNaturetOthers")->isReadOnly());
    showPage(4);
    enter(box("txtPRFM1_COMU_FAC"), "2");
    focus(box("txtcomothers"));
    QVERIFY(box("txtcomothers")->isReadOnly());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::branchNumberAgainstTheBankCode_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("length");
    QTest::newRow("three characters") << "999" << 4;
    QTest::newRow("two characters") << "12" << 6;
}

void TestBranchWindow::branchNumberAgainstTheBankCode()
{
    QFETCH(QString, bank);
    QFETCH(int, length);
    gBankID = bank;
    QVERIFY(open());
    type(box("txtPRFM1_BRNCH_NO"), "12345678");
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QStringLiteral("12345678").left(length));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), bank + QStringLiteral("12345678").left(length));
    leave(box("txtPRFM1_BRNCH_NO"));
    QVERIFY(Prompt::shown().isEmpty());
    // One digit short, all zeros; an emptied box may be left.
    enter(box("txtPRFM1_BRNCH_NO"), QString(length - 1, '1'));
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Branch No. must be %1 digit. ").arg(length)});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BRNCH_NO"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QString());
    Prompt::takeShown();
    enter(box("txtPRFM1_BRNCH_NO"), QString(length, '0'));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Branch Number"});
    Prompt::takeShown();
    leave(box("txtPRFM1_BRNCH_NO"));
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(QApplication::focusWidget() != box("txtPRFM1_BRNCH_NO"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), bank);
    // The toolbar is not another field: no message.
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Refresh"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::ucnPartsHaveSevenDigits()
{
    QVERIFY(open());
    showPage(2);
    tick("chkCC_1");
    enter(box("txtPRFM1_PRT1_OF_NRST_CURR_CH"), "12345");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-I should be 7 digit"});
    QCOMPARE(text("txtPRFM1_PRT1_OF_NRST_CURR_CH"), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_PRT1_OF_NRST_CURR_CH"));
    Prompt::takeShown();
    leave(box("txtPRFM1_PRT1_OF_NRST_CURR_CH"));
    QVERIFY(Prompt::shown().isEmpty());
    enter(box("lblPRFM1_BRNCH_NO2"), "123");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-II should be 7 digit"});
    Prompt::takeShown();
    enter(box("lblPRFM1_BRNCH_NO2"), "1234567");
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchWindow::toolbarSaveChecksWhatLeavingChecks_data()
{
    QTest::addColumn<QString>("box"); // typed into last and not left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("page"); // in front afterwards; the return is typed up to page 4
    const QString number = "txtPRFM1_BRNCH_NO", opening = "dtpPRFM1_DT_OF_BRNCH_OPN", reval = "dtpPRFM1_DT_REVAL";
    QTest::newRow("branch code of two digits") << number << "01" << "Branch No. must be 4 digit. " << number << 4;
    QTest::newRow("branch code of zeros") << number << "0000" << "Invalid Branch Number" << number << 4;
    QTest::newRow("chest UCN Part I of six") << "txtPRFM1_PRT1_OF_NRST_CURR_CH" << "001234" << "Part-I should be 7 digit"
                                             << "txtPRFM1_PRT1_OF_NRST_CURR_CH" << 2;
    QTest::newRow("link office Part II of five") << "LBLPRFM1_UCN_FOR_C_CAT" << "23456" << "Part-II should be 7 digit"
                                                 << "LBLPRFM1_UCN_FOR_C_CAT" << 4;
    QTest::newRow("opening before the licence") << opening << "09032009"
                                                << "Date of Opening can not be earlier than date of Licence." << opening
                                                << 4;
    QTest::newRow("revalidation within the year")
        << reval << "20032009"
        << "Gap between Date of Licence and date of Revalidation can be more than one year.In this case Revalidation "
           "is not required."
        << reval << 4;
    QTest::newRow("authorisation tomorrow") << "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT"
                                            << QDate::currentDate().addDays(1).toString("ddMMyyyy")
                                            << "Date is later than today" << "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT" << 4;
    QTest::newRow("e-mail without its period") << "txtPRFM1_EMAIL_ID" << "bm@bankcoin" << "Missing the period"
                                               << "txtPRFM1_EMAIL_ID" << 0;
}

// The toolbar takes no focus: a save from it leaves no box, and checks what
// leaving the box would have checked, after the save's own checks.
void TestBranchWindow::toolbarSaveChecksWhatLeavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, page);
    QVERIFY(open());
    typeCompleteReturn();
    toolbarSaveRefuses(m_window, box, typed, message, kTable);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(currentPage(), page);
}

// District 022 of state 02 picked, then state 01 typed: the save names both
// and puts the focus on the district, which no longer fits.
void TestBranchWindow::districtOfAnotherStateIsRefused()
{
    QVERIFY(seedDistrictOfStateTwo());
    QVERIFY(open());
    typeCompleteReturn();
    showPage(0);
    // The state typed over: emptied, then picked from the lookup.
    focus(box("txtPRFM1_ST_CD"));
    QTest::keyClick(box("txtPRFM1_ST_CD"), Qt::Key_Backspace);
    pickFromLookup(box("txtPRFM1_ST_CD"), "02");
    pickFromLookup(box("txtPRFM1_DIST_CD"), "022");
    QCOMPARE(text("lblPRFM1_DIST_CD"), QStringLiteral("DISTRICT TWENTY-TWO"));
    enter(box("txtPRFM1_ST_CD"), "01");
    QCOMPARE(text("lblPRFM1_ST_CD"), QStringLiteral("STATE ONE"));
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"District 022 does not belong to state 01."});
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_DIST_CD"));

    // The state it belongs to again: saved.
    Prompt::takeShown();
    enter(box("txtPRFM1_ST_CD"), "02");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QCOMPARE(row["PRFM1_ST_CD"].toString(), QStringLiteral("02"));
    QCOMPARE(row["PRFM1_DIST_CD"].toString(), QStringLiteral("022"));
}

void TestBranchWindow::nearestChestFromTheRegister()
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_NAME, BRNCH_DIST_CD, "
                                 "BRNCH_CNTR_CD, BRNCH_POP_RNG_GRP_CD) VALUES ('001', '2345', 'CHEST BRANCH', '482', "
                                 "'001', '5'), ('999', '0456', 'BASE BRANCH', '482', '002', '4')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_CD, BK_NAME, START_DATE) VALUES "
                                   "(1, '001', 'CHEST BANK', '2000-01-01')"));
    QVERIFY(storeReturn(1, {{"PRFM1_FL_CURR", "N"}, {"PRFM1_PRT1_OF_NRST_CURR_CH", "0012345"},
                            {"PRFM1_CURR_CHEST_BK_NAME", "TYPED NAME"}, {"PRFM1_BASE_BRNCH_ID", "9990456"}}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("txtPRFM1_BK_WRK_CD2"), QStringLiteral("001"));
    QCOMPARE(text("lblPRFM1_BK_WRK_CD3"), QStringLiteral("CHEST BANK"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO2"), QStringLiteral("2345"));
    QCOMPARE(text("txtPRFM1_PRT2_OF_NRST_CURR_CH"), QStringLiteral("4820015"));
    // The hidden base office, found the same way.
    QCOMPARE(text("lblPRFM1_UCN_PART_11"), QStringLiteral("9990456"));
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), QStringLiteral("0456"));
    QCOMPARE(text("lblPRFM1_BASE_BRNCH_ID"), QStringLiteral("BASE BRANCH"));
    QCOMPARE(text("txtPRFM1_UCN_PART_21"), QStringLiteral("4820024"));
}

// However often a return is loaded and saved, its building line ends with
// exactly one blank.
void TestBranchWindow::buildingKeepsOneTrailingBlank()
{
    QVERIFY(open());
    typeCompleteReturn();
    enter(box("txtPRFM1_ADDR"), "shop 4  ");
    save();
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_ADDR"].toString(), QStringLiteral("SHOP 4 "));
    for (int round = 0; round < 2; ++round) {
        pickFromLookup(box("txtPRFM1_ID"), "1");
        QCOMPARE(text("txtPRFM1_ADDR"), QStringLiteral("SHOP 4 "));
        save();
    }
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_ADDR"].toString(), QStringLiteral("SHOP 4 "));
    QCOMPARE(Prompt::shownTexts().count(savedUnder(1)), 1);
    QCOMPARE(Prompt::shownTexts().count(kSaved), 2);
}

void TestBranchWindow::failedSaveShowsWhyAndKeepsTheReturn()
{
    QVERIFY(open());
    typeCompleteReturn();
    QVERIFY(ReturnData::refuseWrites("INSERT ON main.ZEV_KUL_T_PRFM1"));
    save();
    VERIFY_ADMINISTRATOR_TOLD(2, ReturnData::kFull);
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("RAM NAGAR"));
    QCOMPARE(entries("lstNatureofBusiness"), QStringList({"3", "8"}));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("1"));

    QVERIFY(ReturnData::allowWrites());
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_EC_UPGRADE"].toString(), QStringLiteral("REGULAR"));
}

void TestBranchWindow::halfTypedDateIsRefusedBeforeTheQuestion()
{
    QVERIFY(open());
    typeCompleteReturn();
    showPage(4);
    type(box("dtpPRFM1_DT_OF_AUTH_OF_AD_CAT"), "0101");
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Date"});
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM1_DT_OF_AUTH_OF_AD_CAT"));
    QCOMPARE(storedCount(kTable), 0);
}

void TestBranchWindow::failedLoadShowsACleanReturn()
{
    QVERIFY(storeReturn(1, {{"PRFM1_DESIG_CD", " 3"}, {"PRFM1_FL_CURR", "Y"}}));
    QVERIFY(storeReturn(2));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM1_ID"), "1");
    leave(box("txtPRFM1_ID"));
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("STORED 1"));
    QVERIFY(ReturnData::takeAway(kTable));
    box("txtPRFM1_ID")->setText("2");
    QVERIFY(WindowContract::call(m_window, "Pro_GetData"));
    QVERIFY(ReturnData::bringBack(kTable));
    VERIFY_READ_FAILURE_TOLD(1, kTable);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QString());
    QCOMPARE(text("txtPRFM1_ADDR"), QString());
    QCOMPARE(list("lstNatureofBusiness")->count(), 0);
    QVERIFY(!check("chkCC_0")->isChecked());
    QVERIFY(child<QLabel>(m_window, "lblNew")->isVisible());
    // Nothing of return 1 reaches return 2: the save waits for a good load.
    Prompt::takeShown();
    typeCompleteReturn();
    Prompt::takeShown();
    // Refused before its question: nothing read wrongly is offered for saving.
    m_host->toolbar(QStringLiteral("Save"));
    VERIFY_READ_FAILURE_TOLD(1, kTable);
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 2)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("STORED 2"));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("STORED 1"));
}

// New and Delete on a typed return never stored: the close question first,
// never the delete question.
void TestBranchWindow::newAndDeleteKeepTheTyping()
{
    QVERIFY(open());
    Prompt::takeShown();
    newAndDeleteAskBeforeDroppingTyping(m_window, "txtPRFM1_ID", "txtPRFM1_BRNCH_NAME");
}

// A clerk loads a return and types a new name; meanwhile another copy of the
// program deletes the return and a third saves a new return, which takes its
// number. The clerk's save is refused: the other clerk's return stays as it
// is, and the window keeps what was typed.
void TestBranchWindow::outOfDateReturnIsNotSavedOverAnother()
{
    QVERIFY(open());
    typeCompleteReturn();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    Prompt::takeShown();
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("RAM NAGAR"));
    box("txtPRFM1_BRNCH_NAME")->setFocus();
    box("txtPRFM1_BRNCH_NAME")->selectAll();
    type(box("txtPRFM1_BRNCH_NAME"), "shivaji nagar");

    TestSql::SecondCopy other(m_home->folder());
    QVERIFY(other.run("DELETE FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = 1"));
    QVERIFY(other.run("INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME, PRFM1_DATE) "
                      "VALUES (1, '00', 'SECOND CLERK', '2011-03-15')"));
    const QString before = TestSql::tableImage(kTable, "PRFM1_ID");
    save();
    QCOMPARE(Prompt::shownTexts(),
             QStringList({kReallySave, "Return 1 has been changed by someone else since it was read; nothing was saved. "
                                       "Read the return again and make the change again."}));
    Prompt::takeShown();
    QCOMPARE(TestSql::tableImage(kTable, "PRFM1_ID"), before);
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("1"));
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("SHIVAJI NAGAR"));
}

void TestBranchWindow::outOfDateSaves_data() { OutOfDateWindow::addCases(); }

// Another copy of the program writes meanwhile: the window never saves over
// its row, says so at every click, and says "Record saved" only when it wrote.
void TestBranchWindow::outOfDateSaves()
{
    QFETCH(QString, meanwhile);
    QVERIFY(open());
    OutOfDateWindow::run(outOfDateReturns(m_window, "PRFM1", "00", [this] { typeCompleteReturn(); }, "RAM NAGAR"),
                         meanwhile);
}

QTEST_MAIN(TestBranchWindow)
#include "tst_branchwindow.moc"
