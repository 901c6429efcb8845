// The branch master window as a clerk meets it: opened by its name in the
// main window, typed over its six tabs, saved, loaded, changed and deleted.

#include "DiskFull.h"
#include "HelpResolvers.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "RegisterFixture.h"
#include "TestHome.h"
#include "WindowContract.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsMaskEdBox.h"
#include "OutOfDateWindow.h"
#include "TestSql.h"
#include "frmBranchMaster.h"
#include "clsBranch.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace WindowDriver;
using RegisterFixture::insertOffice;
using RegisterFixture::office;

namespace {

const QString kBank = QStringLiteral("999");
const QString kSaveQuestion = QStringLiteral("Do you really want to Save?");
const QString kSaved = QStringLiteral("Record saved");
const QString kDeleteQuestion = QStringLiteral("Do you really want to delete this record?");

QString iso(const QString &ddmmyyyy)
{
    return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
}

} // namespace

class TestBranchMaster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnANewBranch();
    void newBranchOverAllTabs();
    void proposalFillsTheUcnPartOne();
    void loadChangeSave();
    void failingLinkCountDoesNotStopTheLoad();
    void loadShowsTheBranch();
    void otherOfficesAreNotShown();
    void saveWithoutLeavingTheNumber();
    void toolbarSaveChecksWhatLeavingChecks_data();
    void toolbarSaveChecksWhatLeavingChecks();
    void effectiveDateMayLieAhead();
    void failedSaveKeepsTheWindow();
    void validation_data();
    void validation();
    void codeLists();
    void deleteOnlyWhatIsShown();
    void saveOnlyWhatIsShown();
    void locationCodesBelongTogether();
    void mergedWithOffice();
    void closeQuestion();
    void outOfDateSaves_data();
    void outOfDateSaves();
    void proposalThatCannotBeReadIsNotGuessed();
    void busyDatabaseIsToldPlainly_data();
    void busyDatabaseIsToldPlainly();
    void namesAreSavedAsStored_data();
    void namesAreSavedAsStored();
    void codeGoneMeanwhileIsNotSaved();
    void unreadablePopulationRangesAreToldAndNothingIsSaved();
    void unreadableBranchIsNeverSaved();
    void unreadableCentreShowsNothingOfTheBranchBefore();
    void unreadableCodeListsShowNothingOfTheBranchBefore();
    void fullDiskIsToldAsFull_data();
    void fullDiskIsToldAsFull();

private:
    QWidget *open();
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    template<typename W>
    W *get(const char *name) const { return child<W>(m_window, name); }
    void enterIn(const char *name, const QString &text) const { enter(box(name), text); }
    // Everything a save needs, typed into a new branch's boxes.
    void typeMandatory() const;
    void save(Prompt::Button reply = Prompt::Yes);

    RegisterFixture::Session m_session;
    QWidget *m_window = nullptr;
};

void TestBranchMaster::init()
{
    QVERIFY(m_session.start());
    // A branch, an NAIO and another office of the bank, another bank's branch
    // under a number of ours, and an office that links to branch 000042 as
    // its C-category link office.
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "000041"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "OLD BRANCH"}, {"BRNCH_WRK_STAT_IND", "1"}, {"BRNCH_ST_CD", "27"},
                          {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"}, {"BRNCH_POP_RNG_GRP_CD", "2"},
                          {"BRNCH_DEV_BLK_CD", "51701"}, {"BRNCH_ADDR", "MAIN ROAD 1"}, {"BRNCH_BKD_UNBKD", "0"},
                          {"BRNCH_REPO_IND", "1"}, {"BRNCH_GOVT_BUS_IND", " 2, 4"}, {"BRNCH_DESIG_CD", " 13"},
                          {"BRNCH_CLS_REASON", "2"}, {"BRNCH_NRST_CURR_CH_NAME", "NEAR CHEST"},
                          {"BRNCH_LICENSE_DT", "2001-02-03"}, {"BRNCH_DT_OF_BRNCH_OPN", "2001-03-04"},
                          {"BRNCH_MER_WITH_BK_CD", "888"}, {"BRNCH_MER_WITH_BR_CD", "000007"},
                          {"UpdatedDateTime", "2020-05-06"}, {"BRNCH_UCN_FOR_C_CAT", " 8880007 "}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "004101"}, {"BRNCH_TYPE", "01"},
                          {"BRNCH_NAME", "AN NAIO"}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "888"}, {"BRNCH_BRNCH_NO", "000007"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "ABSORBING BRANCH"}, {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"},
                          {"BRNCH_POP_RNG_GRP_CD", "5"}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "888"}, {"BRNCH_BRNCH_NO", "000040"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "OTHER BANK BRANCH"}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "000030"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "LINKED BRANCH"}, {"BRNCH_UCN_FOR_C_CAT", "999000042"}}));
    // A nature of business whose code holds a 3 without being 3.
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType) "
                                   "VALUES (9013, '13', 'Forex services', '8')"));
    QVERIFY(m_session.show());
}

void TestBranchMaster::cleanup()
{
    m_window = nullptr;
    QVERIFY(m_session.finish());
}

QWidget *TestBranchMaster::open()
{
    m_window = m_session.open(QStringLiteral("frmBranchMaster"));
    return m_window;
}

void TestBranchMaster::typeMandatory() const
{
    enterIn("txtBRNCH_NAME", "NEW BRANCH");
    get<QTabWidget>("SSTab1")->setCurrentIndex(0);
    enterIn("txtBRNCH_ADDR", "12 STATION ROAD");
    enterIn("txtBRNCH_ST_CD", "27");
    enterIn("txtBRNCH_DIST_CD", "517");
    enterIn("txtBRNCH_DEV_BLK_CD", "51701");
    enterIn("txtBRNCH_CNTR_CD", "001");
    enterIn("dtpBRNCH_LICENSE_DT", "01/02/2003");
    enterIn("dtpBRNCH_DT_OF_BRNCH_OPN", "02/03/2004");
    enterIn("dtpStart_Date", "03/04/2005");
}

void TestBranchMaster::save(Prompt::Button reply)
{
    answer(reply);
    m_session.host().toolbar(QStringLiteral("Save"));
}

void TestBranchMaster::opensOnANewBranch()
{
    QVERIFY(open());
    QVERIFY(qobject_cast<frmBranchMaster *>(m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Branch Master"));
    QCOMPARE(m_session.host().frameOf(m_window)->pos(), QPoint(0, 0));
    auto *tabs = get<QTabWidget>("SSTab1");
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    QCOMPARE(captions, QStringList({"Contact Details", "Currency Chest", " Business Details", "Indicators",
                                    "AD Cat. Details", "Closure Details"}));
    // The next number after the bank's branches; NAIOs do not count.
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0042"));
    QCOMPARE(get<QLabel>("lblUCN_I")->text(), QStringLiteral("9990042"));
    QCOMPARE(QApplication::focusWidget(), box("txtBRNCH_BRNCH_NO"));
    QCOMPARE(clsMaskEdBox::Text(box("dtpStart_Date")), clsMaskEdBox::kEmptyDate);
    QVERIFY(get<QGroupBox>("fraBaseBranch")->isHidden());
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(251, 245, 225));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->maxLength(), 6);
    QCOMPARE(box("txtBRNCH_NAME")->maxLength(), 100);
    QCOMPARE(box("txtBRNCH_ADDR")->maxLength(), 255);
    QCOMPARE(box("txtBRNCH_UCN_FOR_C_CAT")->maxLength(), 7);
    // No record navigation here; no visible menu entry opens the window.
    for (const char *member : {"QueryRecords", "FirstRecord", "NextRecord"})
        QVERIFY(!WindowContract::has(m_window, member));
    QVERIFY(!m_session.host().main()->findChild<QAction *>(QStringLiteral("frmBranchMaster")));
    // Every caption readable, no control over another, on every tab.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());
}

// With bank 047 the next branch after 0180 is proposed as 0181: bank code
// and branch number make the seven characters of the UCN Part I.
void TestBranchMaster::proposalFillsTheUcnPartOne()
{
    const QString bank = gBankID;
    gBankID = QStringLiteral("047");
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "047"}, {"BRNCH_BRNCH_NO", "0180"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "BRANCH 180"}}));
    QVERIFY(open());
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0181"));
    QCOMPARE(get<QLabel>("lblUCN_I")->text(), QStringLiteral("0470181"));
    gBankID = bank;
}

void TestBranchMaster::newBranchOverAllTabs()
{
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000042");
    enterIn("txtBRNCH_NAME", "camp branch");
    enterIn("txtBRNCH_WRK_STAT_IND", "0");
    QCOMPARE(get<QLabel>("lblBRNCH_WRK_STAT_IND")->text(), QStringLiteral("Working"));
    enterIn("txtBRNCH_BUS_STAT", "01");
    QCOMPARE(get<QLabel>("lblBRNCH_BUS_STAT")->text(), QStringLiteral("Full-fledged branch"));
    enterIn("txtBRNCH_ZEV_REF_NO", "ref/77");
    enterIn("dtpBRNCH_ZEV_REF_DT", "01/01/2001");
    enterIn("dtpBRNCH_DT_OF_BRNCH_OPN", "02/02/2002");
    enterIn("txtBRNCH_LICENSE_NO", "lic-9");
    enterIn("dtpBRNCH_LICENSE_DT", "03/03/2003");
    enterIn("dtpBRNCH_DT_REVAL", "04/04/2004");
    clickInto(get<QCheckBox>("chkBRNCH_BKD_UNBKD_1"));

    // Contact details: the location gives the names and the UCN Part II.
    enterIn("txtBRNCH_ADDR", "12 station road");
    enterIn("txtBRNCH_ADDR1", "mg road");
    enterIn("txtBRNCH_ADDR2", "camp");
    enterIn("txtBRNCH_POST_OFF", "camp po");
    enterIn("txtBRNCH_PIN", "411001");
    enterIn("txtBRNCH_ST_CD", "27");
    QCOMPARE(box("lblBRNCH_ST_CD")->text(), QStringLiteral("MAHARASHTRA"));
    pickFromLookup(box("txtBRNCH_DIST_CD"), "517");
    QCOMPARE(box("lblBRNCH_DIST_CD")->text(), QStringLiteral("PUNE"));
    enterIn("txtBRNCH_DEV_BLK_CD", "51701");
    enterIn("txtBRNCH_CNTR_CD", "001");
    QCOMPARE(box("lblBRNCH_CNTR_CD")->text(), QStringLiteral("PUNE CITY"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("5"));
    QCOMPARE(get<QLabel>("lblUCN_II")->text(), QStringLiteral("5170015"));
    enterIn("txtBRNCH_SIGN_PER", "a manager");
    enterIn("txtBRNCH_SIGN_PER_DEPT", "branch banking");
    enterIn("txtBRNCH_DESIGNATION", "chief manager");
    enterIn("txtBRNCH_EMAIL_ID", "camp@bank.org.in");
    enterIn("txtBRNCH_PH_NO", "020-1234");
    enterIn("txtBRNCH_FAX_NO", "020-5678");

    // Currency chest.
    get<QTabWidget>("SSTab1")->setCurrentIndex(1);
    enterIn("txtBRNCH_CURR_CH_TYP", "1");
    QCOMPARE(get<QLabel>("lblBRNCH_CURR_CH_TYP")->text(), QStringLiteral("Currency chest"));
    enterIn("txtBRNCH_CURR_CH_CD", "cc-1");
    enterIn("dtpBRNCH_DT_OF_CURR_CH_EST", "05/05/2005");
    enterIn("txtBRNCH_CURR_CH_AR", "3");
    enterIn("txtBRNCH_PRT1_OF_NRST_CURR_CH", "999000041");
    enterIn("lblBRNCH_NRST_CURR_CH_Name", "OLD CHEST");
    enterIn("txtBRNCH_DISTN_OF_NRST_CURR_CH", "12");

    // Business details: codes picked from the lookups, one removed again.
    get<QTabWidget>("SSTab1")->setCurrentIndex(2);
    for (auto [button, code] : {std::pair{"cmdCentralGovtadd", "4"}, std::pair{"cmdCentralGovtadd", "2"},
                                std::pair{"cmdADDStateGovBus", "3"}, std::pair{"cmdAddNatureofBusiness", "1"},
                                std::pair{"cmdAddNatureofBusiness", "3"}, std::pair{"cmdAddNatureofBusiness", "5"}}) {
        answerLookup(code);
        QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton);
    }
    auto *nature = get<QListWidget>("lstNatureofBusiness");
    QCOMPARE(nature->count(), 3);
    nature->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(get<QPushButton>("DelNatureofBusiness"), Qt::LeftButton);
    QCOMPARE(nature->count(), 2);

    // Indicators.
    get<QTabWidget>("SSTab1")->setCurrentIndex(3);
    enterIn("txtBRNCH_TECH_STAT", "3");
    enterIn("txtBRNCH_COMU_FAC", "4");
    enterIn("txtBRNCH_ISO_CERT", "9001");
    enterIn("txtBRNCH_MICR_CD", "411002003");
    clickInto(get<QCheckBox>("chkRepOff_0"));
    clickInto(get<QCheckBox>("chkBRNCH_SML_COIN_IND_1"));

    // A.D. details: shown for a nature of business 3.
    get<QTabWidget>("SSTab1")->setCurrentIndex(4);
    QVERIFY(!get<QGroupBox>("Frame15")->isHidden());
    enterIn("txtBRNCH_AD_CAT", "A");
    enterIn("txtBRNCH_AUTH_REF_NO", "auth-1");
    enterIn("txtBRNCH_UCN_FOR_C_CAT", "9990041");
    enterIn("txtBRNCH_AD_CNTR_CD", "14");
    QCOMPARE(get<QLabel>("lblBRNCH_AD_CNTR_CD")->text(), QStringLiteral("MUMBAI AD"));
    enterIn("dtpBRNCH_DT_OF_AUTH_OF_AD_CAT", "06/06/2006");

    get<QTabWidget>("SSTab1")->setCurrentIndex(5);
    type(get<QPlainTextEdit>("txtBRNCH_RMK"), "opened in camp");
    enterIn("dtpStart_Date", "07/07/2007");

    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    const QSqlRecord row = office(kBank, "000042");
    QVERIFY(!row.isEmpty());
    const QVariantMap expected{
        {"BRNCH_TYPE", "00"}, {"BRNCH_BK_NAME", "TEST BANK"}, {"BRNCH_NAME", "CAMP BRANCH"},
        {"BRNCH_WRK_STAT_IND", "0"}, {"BRNCH_BUS_STAT", "01"}, {"BRNCH_ZEV_REF_NO", "REF/77"},
        {"BRNCH_ZEV_REF_DT", iso("01/01/2001")}, {"BRNCH_DT_OF_BRNCH_OPN", iso("02/02/2002")},
        {"BRNCH_LICENSE_NO", "LIC-9"}, {"BRNCH_LICENSE_DT", iso("03/03/2003")}, {"BRNCH_DT_REVAL", iso("04/04/2004")},
        {"BRNCH_BKD_UNBKD", "1"}, {"BRNCH_ADDR", "12 STATION ROAD"}, {"BRNCH_ADDR1", "MG ROAD"},
        {"BRNCH_ADDR2", "CAMP"}, {"BRNCH_POST_OFF", "CAMP PO"}, {"BRNCH_PIN", "411001"}, {"BRNCH_ST_CD", "27"},
        {"BRNCH_ST_NAME", "MAHARASHTRA"}, {"BRNCH_DIST_CD", "517"}, {"BRNCH_DIST_NAME", "PUNE"},
        {"BRNCH_DEV_BLK_CD", "51701"}, {"BRNCH_DEV_BLK_NAME", "HAVELI"}, {"BRNCH_CNTR_CD", "001"},
        {"BRNCH_CNTR_NAME", "PUNE CITY"}, {"BRNCH_POP_RNG_GRP_CD", "5"}, {"BRNCH_SIGN_PER", "A MANAGER"},
        {"BRNCH_SIGN_PER_DEPT", "BRANCH BANKING"}, {"BRNCH_DESIGNATION", "CHIEF MANAGER"},
        {"BRNCH_EMAIL_ID", "camp@bank.org.in"}, {"BRNCH_PH_NO", "020-1234"}, {"BRNCH_FAX_NO", "020-5678"},
        {"BRNCH_CURR_CH_TYP", "1"}, {"BRNCH_CURR_CH_CD", "CC-1"}, {"BRNCH_DT_OF_CURR_CH_EST", iso("05/05/2005")},
        {"BRNCH_CURR_CH_AR", "3"}, {"BRNCH_PRT1_OF_NRST_CURR_CH", "999000041"},
        {"BRNCH_NRST_CURR_CH_NAME", "OLD CHEST"}, {"BRNCH_DISTN_OF_NRST_CURR_CH", "12"},
        {"BRNCH_GOVT_BUS_IND", " 4, 2"}, {"BRNCH_STATE_BUS_IND", " 3"}, {"BRNCH_DESIG_CD", " 1, 3"},
        {"BRNCH_TECH_STAT", "3"}, {"BRNCH_COMU_FAC", "4"}, {"BRNCH_ISO_CERT", "9001"},
        {"BRNCH_MICR_CD", "411002003"}, {"BRNCH_REPO_IND", "1"}, {"BRNCH_SML_COIN_IND", "0"},
        {"BRNCH_NAIO_ATTACHED", "0"}, {"BRNCH_AD_CAT", "A"}, {"BRNCH_AUTH_REF_NO", "AUTH-1"},
        {"BRNCH_UCN_FOR_C_CAT", "9990041"}, {"BRNCH_AD_CNTR_CD", "14"},
        {"BRNCH_DT_OF_AUTH_OF_AD_CAT", iso("06/06/2006")}, {"BRNCH_RMK", "OPENED IN CAMP"},
        {"BRNCH_CLS_RMK", ""}, {"BRNCH_DT_OF_BRNCH_CLS", QVariant()}, {"CreatedId", "ADMIN"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(row.value(it.key()) == it.value() || (it.value().toString().isEmpty() && row.value(it.key()).toString().isEmpty()),
                 qPrintable(it.key() + ": " + row.value(it.key()).toString()));

    // The window starts a new branch after the last one.
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0043"));
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());

    // Read back: the offices that name it as their link office are listed.
    enterIn("txtBRNCH_BRNCH_NO", "000042");
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("CAMP BRANCH"));
    QCOMPARE(get<QLabel>("lblNOOFCCATBR")->text(), QStringLiteral("1 branch/es linked with this branch"));
    auto *grid = get<QTableView>("dgCCAT");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("999000030"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("LINKED BRANCH"));
    QCOMPARE(get<QListWidget>("lstCentralGovernment")->count(), 2);
    QVERIFY(get<QCheckBox>("chkBRNCH_BKD_UNBKD_1")->isChecked());
    QVERIFY(get<QCheckBox>("chkRepOff_0")->isChecked());
    QVERIFY(get<QCheckBox>("chkBRNCH_SML_COIN_IND_1")->isChecked());
    QCOMPARE(box("lblBRNCH_NRST_CURR_CH_Name")->text(), QStringLiteral("OLD CHEST"));
    // The loaded branch, its A.D. details and linked offices shown: nothing covered, nothing cut.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());
}

void TestBranchMaster::loadShowsTheBranch()
{
    QVERIFY(open());
    get<QTabWidget>("SSTab1")->setCurrentIndex(3);
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(get<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OLD BRANCH"));
    // A working status above 0 tints the window (not the licence frame).
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(250, 220, 209));
    QCOMPARE(get<QGroupBox>("fraLicense")->palette().color(QPalette::Window), QColor(251, 245, 225));
    // The group derived from the centre replaces the stored one.
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("5"));
    QCOMPARE(get<QLabel>("lblUCN_II")->text(), QStringLiteral("5170015"));
    QCOMPARE(box("lblBRNCH_ST_CD")->text(), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(get<QLabel>("lblBRNCH_CLS_REASON")->text(), QStringLiteral("Closed"));
    QCOMPARE(box("txtBRNCH_UCN_FOR_C_CAT")->text(), QStringLiteral("8880007"));
    QCOMPARE(box("lblBRNCH_NRST_CURR_CH_Name")->text(), QStringLiteral("NEAR CHEST"));
    QCOMPARE(clsMaskEdBox::Text(box("dtpStart_Date")), QStringLiteral("06/05/2020"));
    QCOMPARE(clsMaskEdBox::Text(box("dtpBRNCH_LICENSE_DT")), QStringLiteral("03/02/2001"));
    QVERIFY(get<QCheckBox>("chkBRNCH_BKD_UNBKD_0")->isChecked());
    QVERIFY(!get<QCheckBox>("chkBRNCH_BKD_UNBKD_1")->isChecked());
    QVERIFY(get<QCheckBox>("chkRepOff_0")->isChecked());
    QVERIFY(get<QCheckBox>("chkBRNCH_NAIO_ATTACHED_1")->isChecked());
    QCOMPARE(get<QListWidget>("lstCentralGovernment")->count(), 2);
    QVERIFY(get<QListWidget>("lstCentralGovernment")->item(0)->flags() & Qt::ItemIsUserCheckable);
    // No office links to it.
    QVERIFY(get<QLabel>("lblNOOFCCATBR")->text().isEmpty());
    QCOMPARE(get<QTableView>("dgCCAT")->model()->rowCount(), 0);
    // The nature of business 13 shows the A.D. details on their tab.
    get<QTabWidget>("SSTab1")->setCurrentIndex(4);
    QVERIFY(!get<QGroupBox>("Frame15")->isHidden());

    m_session.host().toolbar(QStringLiteral("New"));
    QVERIFY(box("lblBRNCH_NRST_CURR_CH_Name")->text().isEmpty());
    enterIn("txtBRNCH_BRNCH_NO", "000041");

    // A number not in the register: an empty branch under that number, today
    // as its effective date; New takes the tint away.
    enterIn("txtBRNCH_BRNCH_NO", "000077");
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());
    QCOMPARE(clsMaskEdBox::Text(box("dtpStart_Date")), Global::FormatDate(QDate::currentDate()));
    QVERIFY(!get<QCheckBox>("chkBRNCH_BKD_UNBKD_0")->isChecked());
    QVERIFY(!get<QCheckBox>("chkBRNCH_BKD_UNBKD_1")->isChecked());
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(251, 245, 225));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchMaster::failingLinkCountDoesNotStopTheLoad()
{
    QVERIFY(open());
    // While the branch loads, the register stops answering the link query:
    // a table of the connection's own hides it from the statements after
    // (from the last date box the load changes on).
    const QMetaObject::Connection hiding =
        connect(box("dtpBRNCH_DT_OF_BRNCH_OPN"), &QLineEdit::textChanged, this, [] {
            Db::run(gConnMain(), "CREATE TEMP TABLE IF NOT EXISTS ZEV_KUL_M_BRNCH (x)");
        });
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    disconnect(hiding);
    QVERIFY(Db::run(gConnMain(), "DROP TABLE temp.ZEV_KUL_M_BRNCH"));
    QVERIFY(get<QLabel>("lblNOOFCCATBR")->text().isEmpty());
    // The names after the count are filled all the same.
    QCOMPARE(get<QLabel>("lblBRNCH_CLS_REASON")->text(), QStringLiteral("Closed"));
    QCOMPARE(get<QLabel>("lblBRNCH_MER_WITH_BK_CD")->text(), QStringLiteral("OTHER BANK"));
    // The failure is told once, in the database's own words; it is no
    // "none linked".
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.startsWith(QLatin1String("The database could not be read: ")), qPrintable(shown.first().text));
    // The absorbing office's name, read after the count, could not be read either.
    QVERIFY2(shown.first().text.endsWith(QLatin1String(". Nothing was changed.\nThe boxes that could not be read: "
                                                       "C-Catagory Branches Linked to this Branch, Absorbing "
                                                       "Branch/Office/NAIO.")),
             qPrintable(shown.first().text));

    // The branch read again, now whole, saves as ever.
    enterIn("txtBRNCH_BRNCH_NO", "0042");
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(Prompt::shownTexts(), QStringList());
    enterIn("txtBRNCH_NAME", "RENAMED");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
}

void TestBranchMaster::loadChangeSave()
{
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    enterIn("txtBRNCH_NAME", "RENAMED BRANCH");
    enterIn("txtBRNCH_ADDR1", "NEW ROAD");
    enterIn("dtpStart_Date", "01/06/2021");
    clickInto(get<QCheckBox>("chkBRNCH_BKD_UNBKD_1"));
    get<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto *government = get<QListWidget>("lstCentralGovernment");
    government->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(get<QPushButton>("cmdCentralGovtDel"), Qt::LeftButton);
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));

    const QSqlRecord row = office(kBank, "000041");
    QCOMPARE(row.value("BRNCH_NAME").toString(), QStringLiteral("RENAMED BRANCH"));
    QCOMPARE(row.value("BRNCH_ADDR1").toString(), QStringLiteral("NEW ROAD"));
    QCOMPARE(row.value("BRNCH_BKD_UNBKD").toString(), QStringLiteral("1"));
    QCOMPARE(row.value("BRNCH_GOVT_BUS_IND").toString().size(), 2);
    // What the window did not change stays, the nearest chest's name included.
    QCOMPARE(row.value("BRNCH_ADDR").toString(), QStringLiteral("MAIN ROAD 1"));
    QCOMPARE(row.value("BRNCH_NRST_CURR_CH_NAME").toString(), QStringLiteral("NEAR CHEST"));
    QCOMPARE(row.value("BRNCH_LICENSE_DT").toString(), QStringLiteral("2001-02-03"));
    QCOMPARE(row.value("BRNCH_TYPE").toString(), QStringLiteral("00"));
    QCOMPARE(RegisterFixture::offices(), 5);
}

void TestBranchMaster::otherOfficesAreNotShown()
{
    QVERIFY(open());
    // An NAIO of the bank is refused: the window starts a new branch.
    enterIn("txtBRNCH_BRNCH_NO", "004101");
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0042"));
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());

    // Another bank's branch under this number is not ours: a new branch of
    // ours may take the number, and the other bank's row stays as it was.
    enterIn("txtBRNCH_BRNCH_NO", "000040");
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());
    typeMandatory();
    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    QCOMPARE(office(kBank, "000040").value("BRNCH_NAME").toString(), QStringLiteral("NEW BRANCH"));
    QCOMPARE(office("888", "000040").value("BRNCH_NAME").toString(), QStringLiteral("OTHER BANK BRANCH"));
    QCOMPARE(office("888", "000040").value("BRNCH_BK_NAME").toString(), QString());

    // Typed without leaving the box, an NAIO's number is not saved over it;
    // what the clerk typed stays for another number.
    typeMandatory();
    type(box("txtBRNCH_BRNCH_NO"), "004101");
    save();
    QCOMPARE(Prompt::takeShown().size(), 2);
    QCOMPARE(office(kBank, "004101").value("BRNCH_TYPE").toString(), QStringLiteral("01"));
    QCOMPARE(office(kBank, "004101").value("BRNCH_NAME").toString(), QStringLiteral("AN NAIO"));
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("NEW BRANCH"));
    QCOMPARE(QApplication::focusWidget(), box("txtBRNCH_BRNCH_NO"));
    type(box("txtBRNCH_BRNCH_NO"), "000060");
    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    QCOMPARE(office(kBank, "000060").value("BRNCH_NAME").toString(), QStringLiteral("NEW BRANCH"));
}

void TestBranchMaster::saveWithoutLeavingTheNumber()
{
    QVERIFY(open());
    typeMandatory();
    // The clerk types a number and saves from the toolbar at once.
    type(box("txtBRNCH_BRNCH_NO"), "000050");
    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    const QSqlRecord row = office(kBank, "000050");
    QCOMPARE(row.value("BRNCH_TYPE").toString(), QStringLiteral("00"));
    QCOMPARE(row.value("BRNCH_BK_NAME").toString(), QStringLiteral("TEST BANK"));
    QCOMPARE(row.value("BRNCH_NAME").toString(), QStringLiteral("NEW BRANCH"));

    // The next branch in the same place: the codes typed again are named
    // again, though they equal the last ones typed.
    typeMandatory();
    QCOMPARE(box("lblBRNCH_ST_CD")->text(), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(box("lblBRNCH_CNTR_CD")->text(), QStringLiteral("PUNE CITY"));
    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    QCOMPARE(office(kBank, "0051").value("BRNCH_ST_NAME").toString(), QStringLiteral("MAHARASHTRA"));
}

void TestBranchMaster::toolbarSaveChecksWhatLeavingChecks_data()
{
    QTest::addColumn<QString>("box"); // typed into last and not left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("e-mail without its period") << "txtBRNCH_EMAIL_ID" << "bm@bankcoin" << "Missing the period";
    QTest::newRow("state without a name") << "txtBRNCH_ST_CD" << "55" << "Invalid Code";
    QTest::newRow("opening tomorrow") << "dtpBRNCH_DT_OF_BRNCH_OPN"
                                      << QDate::currentDate().addDays(1).toString("ddMMyyyy")
                                      << "Date is later than today";
    QTest::newRow("effective date in the year 212") << "dtpStart_Date" << "01120212" << "Invalid Date";
}

// The toolbar takes no focus: a save from it leaves no box, and checks what
// leaving the box would have checked, after the save's own checks.
void TestBranchMaster::toolbarSaveChecksWhatLeavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(open());
    typeMandatory();
    Prompt::takeShown();
    QLineEdit *typedInto = this->box(box.toLatin1().constData());
    type(typedInto, typed);
    m_session.host().toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QVERIFY(office(kBank, "0042").isEmpty());
    QCOMPARE(QApplication::focusWidget(), typedInto);
}

// The effective date is checked as a date, but one after today stands.
void TestBranchMaster::effectiveDateMayLieAhead()
{
    QVERIFY(open());
    typeMandatory();
    Prompt::takeShown();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    enterIn("dtpStart_Date", tomorrow.toString("ddMMyyyy"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(box("dtpStart_Date")->displayText(), tomorrow.toString("dd/MM/yyyy"));
    save();
    QCOMPARE(Prompt::shownTexts().last(), kSaved);
    QVERIFY(!office(kBank, "0042").isEmpty());
}

void TestBranchMaster::failedSaveKeepsTheWindow()
{
    QVERIFY(open());
    for (const char *event : {"INSERT", "UPDATE"})
        QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TRIGGER \"refuse %1\" BEFORE %1 ON ZEV_KUL_M_BRNCH "
                                                    "WHEN NEW.BRNCH_NAME = 'REFUSED' BEGIN "
                                                    "SELECT RAISE(ABORT, 'no such branch name'); END")
                                     .arg(QLatin1String(event))));
    typeMandatory();
    enterIn("txtBRNCH_NAME", "REFUSED");
    save();
    const QStringList shown = Prompt::shownTexts();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.last().contains("no such branch name"), qPrintable(shown.last()));
    QVERIFY(office(kBank, "0042").isEmpty());
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("REFUSED"));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0042"));

    // Mended, the same window saves.
    Prompt::takeShown();
    enterIn("txtBRNCH_NAME", "ACCEPTED");
    save();
    QCOMPARE(Prompt::shownTexts().last(), kSaved);
    QCOMPARE(office(kBank, "0042").value("BRNCH_NAME").toString(), QStringLiteral("ACCEPTED"));

    // A stored branch renamed, its save failed, New, its number entered
    // again: the window shows what is stored, not the name never saved.
    Prompt::takeShown();
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    typeMandatory();
    enterIn("txtBRNCH_NAME", "REFUSED");
    save();
    QVERIFY2(Prompt::shownTexts().last().contains("no such branch name"), qPrintable(Prompt::shownTexts().last()));
    m_session.host().toolbar(QStringLiteral("New"));
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OLD BRANCH"));
    QCOMPARE(office(kBank, "000041").value("BRNCH_NAME").toString(), QStringLiteral("OLD BRANCH"));
}

void TestBranchMaster::validation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("everything empty") << "" << "" << "Entry of Branch No is mandatory" << "txtBRNCH_BRNCH_NO";
    QTest::newRow("no number") << "txtBRNCH_BRNCH_NO" << "" << "Entry of Branch No is mandatory" << "txtBRNCH_BRNCH_NO";
    QTest::newRow("no name") << "txtBRNCH_NAME" << "  " << "Entry of Branch Name is mandatory" << "txtBRNCH_NAME";
    QTest::newRow("state without a name") << "lblBRNCH_ST_CD" << "" << "Entry of State is mandatory" << "lblBRNCH_ST_CD";
    QTest::newRow("no district") << "lblBRNCH_DIST_CD" << "" << "Entry of District is mandatory" << "lblBRNCH_DIST_CD";
    QTest::newRow("no block") << "lblBRNCH_DEV_BLK_CD" << "" << "Entry of Development Block is mandatory"
                              << "lblBRNCH_DEV_BLK_CD";
    QTest::newRow("no centre") << "lblBRNCH_CNTR_CD" << "" << "Entry of Center is mandatory" << "lblBRNCH_CNTR_CD";
    QTest::newRow("no address") << "txtBRNCH_ADDR" << "" << "Address is mandatory" << "txtBRNCH_ADDR";
    QTest::newRow("pin only") << "txtBRNCH_PIN" << "411001" << "Entry of Building No.is mandatory" << "txtBRNCH_ADDR";
    QTest::newRow("no licence date") << "dtpBRNCH_LICENSE_DT" << "" << "Entry of LICENSE date is mandatory"
                                     << "dtpBRNCH_LICENSE_DT";
    QTest::newRow("no opening date") << "dtpBRNCH_DT_OF_BRNCH_OPN" << "" << "Entry of Opening date is mandatory"
                                     << "dtpBRNCH_DT_OF_BRNCH_OPN";
    QTest::newRow("no effective date") << "dtpStart_Date" << "" << "Entry of Effective Date is mandatory"
                                       << "dtpStart_Date";
    QTest::newRow("half an effective date") << "dtpStart_Date" << "12/0" << "Invalid Date" << "dtpStart_Date";
    QTest::newRow("half a closure date") << "dtpBRNCH_DT_OF_BRNCH_CLS" << "3" << "Invalid Date"
                                         << "dtpBRNCH_DT_OF_BRNCH_CLS";
}

void TestBranchMaster::validation()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    QVERIFY(open());
    if (control.isEmpty()) {
        // Nothing typed at all, and the proposed number taken away.
        box("txtBRNCH_BRNCH_NO")->clear();
        m_session.host().toolbar(QStringLiteral("Save"));
        QCOMPARE(Prompt::shownTexts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>(focus));
        return;
    }
    typeMandatory();
    if (control == QLatin1String("txtBRNCH_ADDR") || control == QLatin1String("txtBRNCH_PIN"))
        box("txtBRNCH_ADDR")->clear();
    QWidget *target = m_window->findChild<QWidget *>(control);
    auto *line = qobject_cast<QLineEdit *>(target);
    QVERIFY(line);
    if (control.startsWith(QLatin1String("lbl"))) {
        line->clear(); // a code whose name was not found
    } else {
        // Typed from the toolbar's point of view: the box is not left.
        get<QTabWidget>("SSTab1")->setCurrentIndex(control == QLatin1String("dtpBRNCH_DT_OF_BRNCH_CLS") ? 5 : 0);
        type(line, typed);
        if (typed.isEmpty())
            line->clear();
    }
    get<QTabWidget>("SSTab1")->setCurrentIndex(2);
    m_session.host().toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>(focus));
    QCOMPARE(RegisterFixture::offices(), 5);
}

void TestBranchMaster::codeLists()
{
    QVERIFY(open());
    get<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto *government = get<QListWidget>("lstCentralGovernment");
    auto *add = get<QPushButton>("cmdCentralGovtadd");
    // Closing the lookup without a choice adds nothing.
    Prompt::pushModalHandler([](QDialog *d) {
        d->reject();
        return d->result();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(government->count(), 0);
    answerLookup("1");
    QTest::mouseClick(add, Qt::LeftButton);
    answerLookup("6");
    QTest::mouseClick(add, Qt::LeftButton);
    // The codes in the list are not offered again.
    QStringList listed;
    answerLookup("3", &listed);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(listed, QStringList({"2", "3", "4", "5"}));
    QCOMPARE(government->count(), 3);
    QCOMPARE(frmBranchMaster::CodeList(government), QStringLiteral(" 1, 6, 3"));
    QCOMPARE(government->item(1)->text(), QStringLiteral("Others"));
    // Delete with nothing ticked removes nothing; ticked first and last go.
    QTest::mouseClick(get<QPushButton>("cmdCentralGovtDel"), Qt::LeftButton);
    QCOMPARE(government->count(), 3);
    government->item(0)->setCheckState(Qt::Checked);
    government->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(get<QPushButton>("cmdCentralGovtDel"), Qt::LeftButton);
    QCOMPARE(frmBranchMaster::CodeList(government), QStringLiteral(" 6"));

    // The A.D. details follow the nature of business when its list is left.
    auto *nature = get<QListWidget>("lstNatureofBusiness");
    answerLookup("2");
    QTest::mouseClick(get<QPushButton>("cmdAddNatureofBusiness"), Qt::LeftButton);
    clickInto(nature);
    clickInto(government);
    QVERIFY(get<QGroupBox>("Frame15")->isHidden());
    QVERIFY(get<QTableView>("dgCCAT")->isHidden());
    answerLookup("3");
    QTest::mouseClick(get<QPushButton>("cmdAddNatureofBusiness"), Qt::LeftButton);
    clickInto(nature);
    clickInto(government);
    QVERIFY(!get<QGroupBox>("Frame15")->isHidden());
    // An A.D. category "C" hides the linked offices.
    get<QTabWidget>("SSTab1")->setCurrentIndex(4);
    enterIn("txtBRNCH_AD_CAT", "C");
    QVERIFY(get<QTableView>("dgCCAT")->isHidden());

    // The pairs exclude each other; unticking leaves both unticked.
    auto *unbanked = get<QCheckBox>("chkBRNCH_BKD_UNBKD_0");
    auto *banked = get<QCheckBox>("chkBRNCH_BKD_UNBKD_1");
    clickInto(unbanked);
    clickInto(banked);
    QVERIFY(banked->isChecked() && !unbanked->isChecked());
    clickInto(banked);
    QVERIFY(!banked->isChecked() && !unbanked->isChecked());
}

void TestBranchMaster::deleteOnlyWhatIsShown()
{
    QVERIFY(open());
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "000043"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "SECOND BRANCH"}}));
    // The empty box deletes nothing and asks nothing; nor does a new branch.
    box("txtBRNCH_BRNCH_NO")->clear();
    m_session.host().toolbar(QStringLiteral("Delete"));
    enterIn("txtBRNCH_BRNCH_NO", "000099");
    m_session.host().toolbar(QStringLiteral("Delete"));
    QVERIFY(Prompt::shown().isEmpty());

    // Loaded 000041, then 000043 typed and not left: Delete shows 000043 and
    // asks about it; No keeps both.
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    type(box("txtBRNCH_BRNCH_NO"), "000043");
    answer(Prompt::No);
    m_session.host().toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("SECOND BRANCH"));
    QVERIFY(!office(kBank, "000043").isEmpty());
    answer(Prompt::Yes);
    m_session.host().toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kDeleteQuestion});
    QVERIFY(office(kBank, "000043").isEmpty());
    QVERIFY(!office(kBank, "000041").isEmpty());
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());

    // An NAIO's number never deletes the NAIO.
    type(box("txtBRNCH_BRNCH_NO"), "004101");
    m_session.host().toolbar(QStringLiteral("Delete"));
    QVERIFY(!office(kBank, "004101").isEmpty());
}

// A save, like a delete, is for the branch the window shows: a number typed
// over it and not left names another branch, which is shown first.
void TestBranchMaster::saveOnlyWhatIsShown()
{
    QVERIFY(open());
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "000043"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "SECOND BRANCH"}, {"BRNCH_ADDR", "SECOND ROAD"}}));
    const auto rowOf = [](const QString &number) {
        QStringList values;
        const QSqlRecord row = office(kBank, number);
        for (int i = 0; i < row.count(); ++i)
            values << row.value(i).toString();
        return values;
    };
    const QStringList first = rowOf("000041");
    const QStringList second = rowOf("000043");

    // Load 000041, type 000043 into the number box without leaving it, Save.
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OLD BRANCH"));
    type(box("txtBRNCH_BRNCH_NO"), "000043");
    m_session.host().toolbar(QStringLiteral("Save"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(rowOf("000043"), second);
    QCOMPARE(rowOf("000041"), first);
    // The clerk now sees what is stored under 000043, and saves it as shown.
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("SECOND BRANCH"));
    QCOMPARE(box("txtBRNCH_ADDR")->text(), QStringLiteral("SECOND ROAD"));
    typeMandatory();
    enterIn("txtBRNCH_NAME", "SECOND BRANCH RENAMED");
    save();
    QCOMPARE(Prompt::takeShown().last().text, kSaved);
    QCOMPARE(office(kBank, "000043").value("BRNCH_NAME").toString(), QStringLiteral("SECOND BRANCH RENAMED"));
    QCOMPARE(rowOf("000041"), first);

    // A new branch typed in full, then a stored branch's number typed over
    // its proposal: that branch is shown, and nothing is saved.
    const QStringList renamed = rowOf("000043");
    typeMandatory();
    type(box("txtBRNCH_BRNCH_NO"), "000043");
    m_session.host().toolbar(QStringLiteral("Save"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(rowOf("000043"), renamed);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("SECOND BRANCH RENAMED"));
}

// The location a save stores: a district of the state, a block and a centre
// of the district. What no longer fits is refused, naming both codes, with
// the focus on it.
void TestBranchMaster::locationCodesBelongTogether()
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES "
                                   "(2, '01', 'STATE ONE'), (3, '02', 'STATE TWO')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) VALUES "
                                   "(2, '022', 'DISTRICT TWENTY-TWO', '02'), (3, '518', 'SATARA', '27')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DEV_BLK (DEV_BLK_TRAN_ID, DEV_BLK_CD, DEV_BLK_NAME, "
                                   "DEV_BLK_DIST_CD) VALUES (2, '51801', 'WAI', '518')"));
    QVERIFY(open());
    typeMandatory();
    const auto refusedAt = [this](const QString &message, const char *focus) {
        Prompt::takeShown();
        m_session.host().toolbar(QStringLiteral("Save"));
        QCOMPARE(Prompt::shownTexts(), QStringList{message});
        QVERIFY(office(kBank, "0042").isEmpty());
        QCOMPARE(QApplication::focusWidget(), box(focus));
    };

    // District 022 of state 02 picked, then state 01 typed.
    enterIn("txtBRNCH_ST_CD", "02");
    enterIn("txtBRNCH_DIST_CD", "022");
    enterIn("txtBRNCH_ST_CD", "01");
    refusedAt("District 022 does not belong to state 01.", "txtBRNCH_DIST_CD");
    if (QTest::currentTestFailed())
        return;
    // Back in state 27, another district of it: the block and the centre of
    // district 517 no longer fit.
    enterIn("txtBRNCH_ST_CD", "27");
    enterIn("txtBRNCH_DIST_CD", "518");
    refusedAt("Development block 51701 does not belong to district 518.", "txtBRNCH_DEV_BLK_CD");
    if (QTest::currentTestFailed())
        return;
    enterIn("txtBRNCH_DEV_BLK_CD", "51801");
    refusedAt("Centre 001 does not belong to district 518.", "txtBRNCH_CNTR_CD");
    if (QTest::currentTestFailed())
        return;
    // District 517 again: block 51801 is of another district.
    enterIn("txtBRNCH_DIST_CD", "517");
    refusedAt("Development block 51801 does not belong to district 517.", "txtBRNCH_DEV_BLK_CD");
    if (QTest::currentTestFailed())
        return;
    enterIn("txtBRNCH_DEV_BLK_CD", "51701");
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts().last(), kSaved);
    QCOMPARE(office(kBank, "0042").value("BRNCH_DIST_CD").toString(), QStringLiteral("517"));
}

void TestBranchMaster::mergedWithOffice()
{
    // The bank's own office 000007, registered before the absorbing one: the
    // number alone would name it.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '000007', BRNCH_NAME = 'OWN NAIO SEVEN' "
                                 "WHERE BRNCH_BK_CD = '999' AND BRNCH_BRNCH_NO = '004101'"));
    QVERIFY(open());
    get<QTabWidget>("SSTab1")->setCurrentIndex(5);
    enterIn("txtBRNCH_MER_WITH_BK_CD", "888");
    QCOMPARE(get<QLabel>("lblBRNCH_MER_WITH_BK_CD")->text(), QStringLiteral("OTHER BANK"));
    enterIn("txtBRNCH_MER_WITH_BR_CD", "000007");
    QCOMPARE(get<QLabel>("lblPRFM2_MRG_BRNCH_UCN_I")->text(), QStringLiteral("888000007"));
    QCOMPARE(get<QLabel>("lblPRFM2_MRG_BRNCH_UCN_II")->text(), QStringLiteral("5170015"));
    QCOMPARE(get<QLabel>("lblBRNCH_MER_WITH_BR_CD")->text(), QStringLiteral("ABSORBING BRANCH"));

    // A loaded branch keeps the composed UCN Part I and the office's name.
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(get<QLabel>("lblPRFM2_MRG_BRNCH_UCN_I")->text(), QStringLiteral("888000007"));
    QCOMPARE(get<QLabel>("lblBRNCH_MER_WITH_BR_CD")->text(), QStringLiteral("ABSORBING BRANCH"));
    QCOMPARE(get<QLabel>("lblBRNCH_MER_WITH_BK_CD")->text(), QStringLiteral("OTHER BANK"));
}

void TestBranchMaster::closeQuestion()
{
    QVERIFY(open());
    QPointer<QMdiSubWindow> frame = m_session.host().frameOf(m_window);
    type(box("txtBRNCH_NAME"), "X");
    answer(Prompt::No);
    press(Qt::Key_Escape);
    QCOMPARE(Prompt::takeShown().first().text, QStringLiteral("Do you really want to close this form?"));
    QVERIFY(!frame.isNull());
    answer(Prompt::Yes);
    press(Qt::Key_Escape);
    QTRY_VERIFY(frame.isNull());
    QCOMPARE(Prompt::takeShown().size(), 1);

    // Nothing typed: it closes without a question.
    QVERIFY(open());
    frame = m_session.host().frameOf(m_window);
    m_session.host().toolbar(QStringLiteral("Form"));
    QTRY_VERIFY(frame.isNull());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestBranchMaster::outOfDateSaves_data() { OutOfDateWindow::addCases(); }

// Another copy of the program writes meanwhile: the window never saves over
// an office stored or changed by it, says so at every click, keeps what the
// clerk typed, and offers the next free number for a new branch whose number
// was taken.
void TestBranchMaster::outOfDateSaves()
{
    QFETCH(QString, meanwhile);
    QVERIFY(open());
    OutOfDateWindow::Window w;
    w.window = m_window;
    w.host = &m_session.host();
    w.folder = m_session.folder();
    w.table = QStringLiteral("ZEV_KUL_M_BRNCH");
    w.orderBy = QStringLiteral("BRNCH_ID");
    w.numberColumn = QStringLiteral("BRNCH_BRNCH_NO");
    w.numberBox = "txtBRNCH_BRNCH_NO";
    w.nameBox = "txtBRNCH_NAME";
    w.nameColumn = QStringLiteral("BRNCH_NAME");
    w.newName = QStringLiteral("NEW BRANCH");
    w.typeNew = [this] { typeMandatory(); };
    w.load = [this](const QString &number) { enterIn("txtBRNCH_BRNCH_NO", number); };
    const QString office = QStringLiteral(" WHERE BRNCH_BK_CD = '999' AND BRNCH_BRNCH_NO = ?");
    w.changeSql = QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = 'SECOND CLERK'") + office;
    w.deleteSql = QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH") + office;
    w.insertSql = QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME) "
                                 "VALUES ('999', ?, '00', 'SECOND CLERK')");
    w.changedRefusal = [](const QString &number) {
        return QStringLiteral("The office %1 of bank 999 has been changed by someone else since it was read; nothing "
                              "was saved. Read the office again and make the change again.")
            .arg(number);
    };
    w.goneRefusal = [](const QString &number) {
        return QStringLiteral("The office %1 of bank 999 no longer exists; nothing was saved.").arg(number);
    };
    w.takenShows = [](const QString &taken, const QString &next) {
        return QStringLiteral("Office %1 was stored by someone else meanwhile; nothing was saved. The next free "
                              "number, %2, is proposed in its place.")
            .arg(taken, next);
    };
    w.takenRefused = true;
    // The effective date shows the day of the last save and goes to the
    // record at every save: a branch saved unchanged is written again.
    w.unchangedStoredAgain = true;
    OutOfDateWindow::run(w, meanwhile);
}

// A next number that cannot be read is not guessed: the administrator is
// told, and the box stays empty for the clerk's own number.
void TestBranchMaster::proposalThatCannotBeReadIsNotGuessed()
{
    QVERIFY(open());
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0042"));
    // A table of the connection's own hides the register's numbers.
    QVERIFY(Db::run(gConnMain(), "CREATE TEMP TABLE ZEV_KUL_M_BRNCH (x)"));
    m_session.host().toolbar(QStringLiteral("New"));
    QVERIFY(Db::run(gConnMain(), "DROP TABLE temp.ZEV_KUL_M_BRNCH"));
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, Global::AppTitle());
    QVERIFY2(shown.first().text.startsWith(QLatin1String("The database could not be read: ")), qPrintable(shown.first().text));
    QVERIFY2(shown.first().text.contains(QLatin1String("BRNCH_BRNCH_NO")), qPrintable(shown.first().text));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QString());
    QCOMPARE(get<QLabel>("lblUCN_I")->text(), kBank);

    // The clerk's own number is saved as a new branch.
    enterIn("txtBRNCH_BRNCH_NO", "0050");
    typeMandatory();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    QCOMPARE(office(kBank, "0050").value("BRNCH_NAME").toString(), QStringLiteral("NEW BRANCH"));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("0051"));
}

// Another copy of the program holds the register longer than a save waits,
// for writing (the save waits at its start) or for reading (it waits at its
// commit): a new branch or a change is told plainly as a busy database, the
// register stays as it was, the typing stays, and the next try saves it.
void TestBranchMaster::busyDatabaseIsToldPlainly_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("number");
    QTest::newRow("new branch, held for writing") << false << "";
    QTest::newRow("new branch, held for reading past the commit") << true << "";
    QTest::newRow("change, held for writing") << false << "000041";
    QTest::newRow("change, held for reading past the commit") << true << "000041";
}

void TestBranchMaster::busyDatabaseIsToldPlainly()
{
    QFETCH(bool, reading);
    QFETCH(QString, number);
    QVERIFY(open());
    if (!number.isEmpty())
        enterIn("txtBRNCH_BRNCH_NO", number);
    typeMandatory();
    enterIn("txtBRNCH_NAME", "TYPED NAME");
    const QString saved = number.isEmpty() ? QStringLiteral("0042") : number;
    const QString before = TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID"));
    Prompt::takeShown();
    {
        const TestSql::ShortBusyWait wait;
        const TestSql::SecondCopy other(m_session.folder());
        QVERIFY(reading ? other.holdForReading() : other.holdForWriting());
        save();
        QVERIFY(other.release());
    }
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, QStringLiteral("The database is busy with the work of "
                                                                              "another user, and nothing was changed. "
                                                                              "Please try again.")}));
    QCOMPARE(TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID")), before);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("TYPED NAME"));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), saved);

    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    QCOMPARE(office(kBank, saved).value("BRNCH_NAME").toString(), QStringLiteral("TYPED NAME"));
    QCOMPARE(RegisterFixture::offices(), number.isEmpty() ? 6 : 5);
}

// Another user renames a code of the branch's location while the branch is
// shown: the code typed again shows the name as stored now, whichever key
// leaves its box, and a save stores the name as stored then, typed again or
// not.
void TestBranchMaster::namesAreSavedAsStored_data()
{
    QTest::addColumn<QString>("codeBox");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("rename");
    QTest::addColumn<int>("key"); // 0: not typed again
    const QString state = QStringLiteral("UPDATE ZEV_KUL_M_ST SET ST_NAME = ? WHERE ST_CD = '27'");
    const struct {
        const char *name;
        Qt::Key key;
    } keys[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}};
    for (const auto &k : keys)
        QTest::addRow("state typed again, left with %s", k.name)
            << "txtBRNCH_ST_CD" << "27" << "lblBRNCH_ST_CD" << "BRNCH_ST_NAME" << state << int(k.key);
    QTest::newRow("state") << "txtBRNCH_ST_CD" << "27" << "lblBRNCH_ST_CD" << "BRNCH_ST_NAME" << state << 0;
    QTest::newRow("district") << "txtBRNCH_DIST_CD" << "517" << "lblBRNCH_DIST_CD" << "BRNCH_DIST_NAME"
                              << "UPDATE ZEV_KUL_M_DIST SET DIST_NAME = ? WHERE DIST_CD = '517'" << 0;
    QTest::newRow("district typed again") << "txtBRNCH_DIST_CD" << "517" << "lblBRNCH_DIST_CD" << "BRNCH_DIST_NAME"
                                          << "UPDATE ZEV_KUL_M_DIST SET DIST_NAME = ? WHERE DIST_CD = '517'"
                                          << int(Qt::Key_Return);
    QTest::newRow("development block") << "txtBRNCH_DEV_BLK_CD" << "51701" << "lblBRNCH_DEV_BLK_CD"
                                       << "BRNCH_DEV_BLK_NAME"
                                       << "UPDATE ZEV_KUL_M_DEV_BLK SET DEV_BLK_NAME = ? WHERE DEV_BLK_CD = '51701'"
                                       << 0;
    QTest::newRow("centre") << "txtBRNCH_CNTR_CD" << "001" << "lblBRNCH_CNTR_CD" << "BRNCH_CNTR_NAME"
                            << "UPDATE ZEV_KUL_M_CNTR SET CNTR_NAME = ? WHERE CNTR_ID = 1" << 0;
    QTest::newRow("centre typed again") << "txtBRNCH_CNTR_CD" << "001" << "lblBRNCH_CNTR_CD" << "BRNCH_CNTR_NAME"
                                        << "UPDATE ZEV_KUL_M_CNTR SET CNTR_NAME = ? WHERE CNTR_ID = 1"
                                        << int(Qt::Key_Down);
}

void TestBranchMaster::namesAreSavedAsStored()
{
    QFETCH(QString, codeBox);
    QFETCH(QString, code);
    QFETCH(QString, nameBox);
    QFETCH(QString, column);
    QFETCH(QString, rename);
    QFETCH(int, key);
    const QByteArray codeName = codeBox.toLatin1(), nameName = nameBox.toLatin1();
    const QString renamed = QStringLiteral("RENAMED MEANWHILE");
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    const QString before = textOf(m_window, nameName.constData());
    QVERIFY(!before.isEmpty());
    {
        const TestSql::SecondCopy other(m_session.folder(), true);
        QVERIFY(other.run(rename, {renamed}));
    }
    if (key != 0) {
        QLineEdit *codeEdit = box(codeName.constData());
        // Passing through reads nothing.
        focus(codeEdit);
        press(Qt::Key(key));
        QVERIFY(!codeEdit->hasFocus());
        QCOMPARE(textOf(m_window, nameName.constData()), before);
        type(codeEdit, code);
        press(Qt::Key(key));
        QVERIFY(!codeEdit->hasFocus());
        QCOMPARE(textOf(m_window, nameName.constData()), renamed);
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    }
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    const QSqlRecord row = office(kBank, "000041");
    QCOMPARE(row.value(column).toString(), renamed);
    QCOMPARE(row.value("BRNCH_NAME").toString(), QStringLiteral("OLD BRANCH"));
}

// A code of the location removed by another user meanwhile: the save, after
// its question, refuses it as leaving its box does, on its page, and stores
// nothing.
void TestBranchMaster::codeGoneMeanwhileIsNotSaved()
{
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    enterIn("txtBRNCH_NAME", "CHANGED NAME");
    get<QTabWidget>("SSTab1")->setCurrentIndex(3);
    const QString before = TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID"));
    {
        const TestSql::SecondCopy other(m_session.folder(), true);
        QVERIFY(other.run(QStringLiteral("DELETE FROM ZEV_KUL_M_ST WHERE ST_CD = '27'")));
    }
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, QStringLiteral("Invalid Code")}));
    QCOMPARE(TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID")), before);
    QCOMPARE(get<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), box("txtBRNCH_ST_CD"));
    QVERIFY(box("txtBRNCH_ST_CD")->text().isEmpty());
    QVERIFY(box("lblBRNCH_ST_CD")->text().isEmpty());
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("CHANGED NAME"));

    // The state the clerk then gives is saved with its name.
    Prompt::takeShown();
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (9, '27', 'NEW STATE')"));
    enterIn("txtBRNCH_ST_CD", "27");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    QCOMPARE(office(kBank, "000041").value("BRNCH_ST_NAME").toString(), QStringLiteral("NEW STATE"));
    QCOMPARE(office(kBank, "000041").value("BRNCH_NAME").toString(), QStringLiteral("CHANGED NAME"));
}

// The population-range bands cannot be read (their pages spoilt, as a
// failing disk leaves them): the branch loads with the group it stores, the
// clerk is told once in the database's own words, the group is not taken
// for "none", and no save stores anything, until the window starts over.
void TestBranchMaster::unreadablePopulationRangesAreToldAndNothingIsSaved()
{
    QVERIFY(open());
    QVERIFY(TestSql::spoilTable(QStringLiteral("ZEV_KUL_M_POP_RNG_GRP")));
    const QByteArray before = TestSql::fileBytes();
    const QString row = TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID"));

    enterIn("txtBRNCH_BRNCH_NO", "000041");
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text,
             QStringLiteral("The database could not be read: database disk image is malformed. Nothing was changed.\n"
                            "The box that could not be read: Population Range Group Code."));
    QCOMPARE(shown.first().title, Global::AppTitle());
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OLD BRANCH"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("2"));
    QCOMPARE(get<QLabel>("lblUCN_II")->text(), QStringLiteral("5170012"));

    // An ordinary save, from the toolbar and from the button, stores nothing.
    enterIn("txtBRNCH_NAME", "RENAMED BRANCH");
    m_session.host().toolbar(QStringLiteral("Save"));
    QTest::mouseClick(get<QPushButton>("cmdSave"), Qt::LeftButton);
    const QStringList refused = Prompt::shownTexts();
    QCOMPARE(refused.size(), 2);
    QCOMPARE(refused.first(), refused.last());
    QVERIFY2(refused.first().contains(QLatin1String("could not be read from the database (database disk image is "
                                                    "malformed), so nothing was saved")),
             qPrintable(refused.first()));
    QVERIFY(!refused.contains(kSaveQuestion)); // the question is never asked
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("RENAMED BRANCH"));
    QCOMPARE(TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID")), row);
    QCOMPARE(TestSql::fileBytes(), before);
    QCOMPARE(office(kBank, "000041").value("BRNCH_POP_RNG_GRP_CD").toString(), QStringLiteral("2"));

    // Another centre's group cannot be read either: told, once, as the
    // centre is typed; and still nothing is saved.
    Prompt::takeShown();
    enterIn("txtBRNCH_CNTR_CD", "002");
    QCOMPARE(Prompt::shownTexts(), QStringList({shown.first().text}));
    Prompt::takeShown();
    m_session.host().toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList({refused.first()}));
    QCOMPARE(TestSql::fileBytes(), before);

    // A new branch starts over; its centre's group cannot be read either,
    // which is told, and the branch is not saved without it.
    m_session.host().toolbar(QStringLiteral("New"));
    Prompt::takeShown();
    typeMandatory();
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(box("txtBRNCH_POP_RNG_GRP_CD")->text().isEmpty());
    m_session.host().toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList({refused.first()}));
    QCOMPARE(TestSql::fileBytes(), before);
}

// The branch itself cannot be read: nothing of another branch is shown, the
// clerk is told, and neither a save nor a delete acts on it.
void TestBranchMaster::unreadableBranchIsNeverSaved()
{
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000030");
    QVERIFY(TestSql::spoilTable(QStringLiteral("ZEV_KUL_M_BRNCH")));
    const QByteArray before = TestSql::fileBytes();
    Prompt::takeShown();
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text,
             QStringLiteral("The database could not be read: database disk image is malformed. Nothing was changed.\n"
                            "The boxes that could not be read: Branch Number, C-Catagory Branches Linked to this Branch."));
    QCOMPARE(box("txtBRNCH_BRNCH_NO")->text(), QStringLiteral("000041"));
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());

    typeMandatory();
    Prompt::takeShown();
    m_session.host().toolbar(QStringLiteral("Save"));
    m_session.host().toolbar(QStringLiteral("Delete"));
    const QStringList told = Prompt::shownTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY(!told.contains(kSaveQuestion) && !told.contains(kDeleteQuestion));
    QCOMPARE(TestSql::fileBytes(), before);
}

// Branch 000101 lies in centre 369 "RATANHALLI" of district 003; branch
// 000114 in centre 369 "KUDACHI" of district 004, whose row sits on a page of
// the centres far from RATANHALLI's (hundreds of other centres between). The
// page of KUDACHI cannot be read: loading 000114 after 000101 shows nothing
// of 000101, names the boxes that could not be read in one message, and
// refuses to save. Once the file reads again, the same number typed again
// reads the branch again, and it saves.
void TestBranchMaster::unreadableCentreShowsNothingOfTheBranchBefore()
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) "
                                   "VALUES (3, '003', 'BIJAPUR', '27'), (4, '004', 'BELGAUM', '27')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                   "VALUES (3, 3, 'RATANHALLI', '369', 120000)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                                   "SELECT 100 + i, 100 + i, 'A CENTRE OF ANOTHER DISTRICT, NUMBER ' || i, "
                                   "printf('%03d', i), 500 FROM n"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                   "VALUES (900, 900, 'KUDACHI', '369', 120000)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (3, '003'), "
                                   "(900, '004')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DEV_BLK (DEV_BLK_TRAN_ID, DEV_BLK_CD, DEV_BLK_NAME, "
                                   "DEV_BLK_DIST_CD) VALUES (3, '00301', 'INDI', '003'), (4, '00401', 'ATHANI', '004')"));
    for (const auto &[number, name, district, group] :
         {std::tuple{"000101", "FIRST OFFICE", "003", "5"}, std::tuple{"000114", "FOURTEENTH OFFICE", "004", "4"}})
        QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", number}, {"BRNCH_TYPE", "00"},
                              {"BRNCH_NAME", name}, {"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", district},
                              {"BRNCH_DEV_BLK_CD", QString::fromLatin1(district) + "01"}, {"BRNCH_CNTR_CD", "369"},
                              {"BRNCH_POP_RNG_GRP_CD", group}, {"BRNCH_ADDR", "MAIN ROAD"},
                              {"BRNCH_GOVT_BUS_IND", " 2"}, {"BRNCH_LICENSE_DT", "2001-02-03"},
                              {"BRNCH_DT_OF_BRNCH_OPN", "2001-03-04"}, {"UpdatedDateTime", "2020-05-06"}}));
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000101");
    QCOMPARE(box("lblBRNCH_CNTR_CD")->text(), QStringLiteral("RATANHALLI"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("5"));
    Prompt::takeShown();

    const QByteArray whole = TestSql::fileBytes(QStringLiteral("other"));
    QVERIFY(TestSql::spoilPageOfRow(QStringLiteral("ZEV_KUL_M_CNTR"), 900, QStringLiteral("other")));
    const QByteArray before = TestSql::fileBytes();
    enterIn("txtBRNCH_BRNCH_NO", "000114");
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text,
             QStringLiteral("The database could not be read: database disk image is malformed. Nothing was changed.\n"
                            "The boxes that could not be read: Population Range Group Code, Center."));
    QCOMPARE(shown.first().title, Global::AppTitle());
    // Everything shown is this branch's, or empty where it could not be read.
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("FOURTEENTH OFFICE"));
    QCOMPARE(box("txtBRNCH_CNTR_CD")->text(), QStringLiteral("369"));
    QCOMPARE(box("lblBRNCH_CNTR_CD")->text(), QString());
    QCOMPARE(box("lblBRNCH_DIST_CD")->text(), QStringLiteral("BELGAUM"));
    QCOMPARE(box("lblBRNCH_ST_CD")->text(), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("4"));
    QCOMPARE(get<QLabel>("lblUCN_II")->text(), QStringLiteral("0043694"));

    // The typing stays; the save is refused, once, and names the box.
    enterIn("txtBRNCH_NAME", "RENAMED OFFICE");
    m_session.host().toolbar(QStringLiteral("Save"));
    const QStringList refused = Prompt::shownTexts();
    Prompt::takeShown();
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(QLatin1String("so nothing was saved")), qPrintable(refused.first()));
    QVERIFY2(refused.first().contains(QLatin1String("Center")), qPrintable(refused.first()));
    QCOMPARE(TestSql::fileBytes(), before);

    // The number typed again, the file still unreadable: read again, told again.
    enterIn("txtBRNCH_BRNCH_NO", "000114");
    QCOMPARE(Prompt::shownTexts(), QStringList{shown.first().text});
    Prompt::takeShown();
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("FOURTEENTH OFFICE"));

    // Mended: the same number typed again reads the branch whole, and the
    // branch saves with the centre's name as stored.
    QVERIFY(TestSql::mendFile(whole, QStringLiteral("other")));
    enterIn("txtBRNCH_NAME", "RENAMED OFFICE");
    enterIn("txtBRNCH_BRNCH_NO", "000114");
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("FOURTEENTH OFFICE"));
    QCOMPARE(box("lblBRNCH_CNTR_CD")->text(), QStringLiteral("KUDACHI"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("5"));
    enterIn("txtBRNCH_NAME", "RENAMED OFFICE");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    const QSqlRecord saved = office(kBank, "000114");
    QCOMPARE(saved.value("BRNCH_NAME").toString(), QStringLiteral("RENAMED OFFICE"));
    QCOMPARE(saved.value("BRNCH_CNTR_NAME").toString(), QStringLiteral("KUDACHI"));
    QCOMPARE(saved.value("BRNCH_POP_RNG_GRP_CD").toString(), QStringLiteral("5"));
    QCOMPARE(saved.value("BRNCH_GOVT_BUS_IND").toString(), QStringLiteral(" 2"));
}

// The code lists cannot be read (their table's pages spoilt): a branch
// loaded after 000041 shows none of 000041's codes in its lists and none of
// its texts beside its codes, and the message names those boxes.
void TestBranchMaster::unreadableCodeListsShowNothingOfTheBranchBefore()
{
    QVERIFY(insertOffice({{"BRNCH_BK_CD", kBank}, {"BRNCH_BRNCH_NO", "000050"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "CODED BRANCH"}, {"BRNCH_WRK_STAT_IND", "1"}, {"BRNCH_GOVT_BUS_IND", " 4"},
                          {"BRNCH_CLS_REASON", "2"}}));
    QVERIFY(open());
    enterIn("txtBRNCH_BRNCH_NO", "000041");
    QCOMPARE(get<QListWidget>("lstCentralGovernment")->count(), 2);
    QCOMPARE(get<QListWidget>("lstNatureofBusiness")->count(), 1);
    QVERIFY(!get<QLabel>("lblBRNCH_CLS_REASON")->text().isEmpty());
    QVERIFY(!get<QLabel>("lblBRNCH_WRK_STAT_IND")->text().isEmpty());
    Prompt::takeShown();

    QVERIFY(TestSql::spoilTable(QStringLiteral("ParameterMaster")));
    enterIn("txtBRNCH_BRNCH_NO", "000050");
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QLatin1String("The database could not be read: database disk image is malformed. "
                                                    "Nothing was changed.\nThe boxes that could not be read: ")),
             qPrintable(shown.first()));
    for (const char *caption : {"Working Status", "Type of Central Government Business", "Closure Reason"})
        QVERIFY2(shown.first().contains(QLatin1String(caption)), qPrintable(shown.first()));
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("CODED BRANCH"));
    QCOMPARE(get<QListWidget>("lstCentralGovernment")->count(), 0);
    QCOMPARE(get<QListWidget>("lstNatureofBusiness")->count(), 0);
    QCOMPARE(get<QLabel>("lblBRNCH_CLS_REASON")->text(), QString());
    QCOMPARE(get<QLabel>("lblBRNCH_WRK_STAT_IND")->text(), QString());
}

// The disk of the database is full: a save is told as a full disk, in plain words, the database is
// left as it was, the typing stays, and a save that fits goes through.
void TestBranchMaster::fullDiskIsToldAsFull_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("new branch") << "";
    QTest::newRow("change") << "000041";
}

void TestBranchMaster::fullDiskIsToldAsFull()
{
    QFETCH(QString, number);
    QVERIFY(open());
    if (!number.isEmpty())
        enterIn("txtBRNCH_BRNCH_NO", number);
    typeMandatory();
    get<QPlainTextEdit>("txtBRNCH_RMK")->setPlainText(QStringLiteral("LONG REMARKS"));
    const QByteArray before = TestSql::fileBytes();
    Prompt::takeShown();
    {
        const DiskFull full(m_session.folder(), 0);
        save();
    }
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, DbError::diskFullText()}));
    QVERIFY(!Prompt::shown().last().title.contains(QLatin1String("Administrator")));
    QCOMPARE(TestSql::fileBytes(), before);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("NEW BRANCH"));

    // Room again: the same save stores the branch.
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kSaveQuestion, kSaved}));
    const QString saved = number.isEmpty() ? QStringLiteral("0042") : number;
    QCOMPARE(office(kBank, saved).value("BRNCH_RMK").toString(), QStringLiteral("LONG REMARKS"));
}

QTEST_MAIN(TestBranchMaster)
#include "tst_branchmaster.moc"
