// The Proforma I window for NAIOs as a clerk meets it: opened from the menu,
// a return typed with codes picked from the lookups, saved, read back from the
// database column by column, loaded by number, changed, deleted; the checks
// of a save in their order, the date rules, and the base branch and NAIO
// numbers against the length of the bank code.

#include "Db.h"
#include "DiskFull.h"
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
#include "frmProformA_1_B.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

using namespace ReturnData;
using namespace WindowDriver;

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM1");
const QString kReallyClose = QStringLiteral("Do you really want to close this form?");
const QString kEmpty = clsMaskEdBox::kEmptyDate;

// Returns stored under the numbers given (branch type "01" unless said).
bool storeReturns(const QList<int> &ids, const QString &type = QStringLiteral("01"))
{
    for (int id : ids)
        if (!Db::run(gConnMain(),
                     "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME, PRFM1_ADDR, "
                     "PRFM1_DATE, UpdatedId, CreatedId) VALUES (?, ?, ?, 'OLD BUILDING ', '2011-03-15', 'CLERK', 'CLERK')",
                     {id, type, QStringLiteral("STORED %1").arg(id)}))
            return false;
    return true;
}

} // namespace

class TestNaioWindow : public QObject, private ReturnWindowFixture<frmProformA_1_B>
{
    Q_OBJECT

public:
    TestNaioWindow() : ReturnWindowFixture("mnuProforma1_B") {}

private slots:
    void init();
    void cleanup();

    void opensFromTheMenu();
    void typedReturnIsSaved();
    void storedReturnLoadsChangesAndDeletes();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void atmStatusesSkipTheLicence();
    void dateRules_data();
    void dateRules();
    void bankCodeLengths_data();
    void bankCodeLengths();
    void numbersRefuseTheLeave();
    void toolbarSaveChecksWhatLeavingChecks_data();
    void toolbarSaveChecksWhatLeavingChecks();
    void businessStatusHidesTheLicence();
    void dateEnteredWithTheMouse();
    void partTwoHasSevenDigits();
    void closeAsksOnlyAfterTyping();
    void newAndDeleteKeepTheTyping();
    void failedSaveKeepsTheReturn();
    void busyDatabaseIsToldPlainly_data();
    void busyDatabaseIsToldPlainly();
    void fullDiskIsToldAsFull();
    void buildingDoesNotGrow();
    void failedLoadShowsACleanReturn();
    void namelessReturnOpens();
    void outOfDateSaves_data();
    void outOfDateSaves();
    void districtOfAnotherStateIsRefused();
    void revalidatedLicenceExpiredOnlyWarns();

private:
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    QString text(const char *name) const;
    // Types a complete NAIO return of status 85 into the open window, the
    // codes picked from their lookups.
    void typeCompleteReturn();
};

void TestNaioWindow::init()
{
    QVERIFY(installBank([] {
        wireLookups();
        wireProforma1Lookups();
        wireProforma1Windows();
    }));
    QVERIFY(ReturnData::seedStates({{"27", "MAHARASHTRA"}, {"29", "KARNATAKA"}}));
    QVERIFY(showHost());
}

void TestNaioWindow::cleanup() { tearDown(); }

QString TestNaioWindow::text(const char *name) const
{
    if (auto *memo = child<QPlainTextEdit>(m_window, name))
        return memo->toPlainText();
    if (auto *label = child<QLabel>(m_window, name))
        return label->text();
    QLineEdit *b = box(name);
    return b->inputMask().isEmpty() ? b->text() : clsMaskEdBox::Text(b);
}

void TestNaioWindow::typeCompleteReturn()
{
    Proforma1Returns::typeNaioReturn(m_window);
}

void TestNaioWindow::opensFromTheMenu()
{
    QVERIFY(storeReturns({1, 2, 4}));
    QVERIFY(open());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Proforma I - NAIO"));
    QCOMPARE(m_host->frameOf(m_window)->pos(), QPoint(0, 0));
    QVERIFY(!(m_host->frameOf(m_window)->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Once only: the entry brings the open window forward.
    QCOMPARE(m_host->openFromMenu(QStringLiteral("mnuProforma1_B")), m_window);
    QCOMPARE(m_host->openWindows(), 1);

    // A new return: the lowest free number, today, population 0.
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("3"));
    QCOMPARE(text("dtpPRFM1_DATE"), today());
    QCOMPARE(text("txtPopulation"), QStringLiteral("0"));
    for (const char *date : {"dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL", "dtpPRFM1_DT_OF_BRNCH_OPN"})
        QCOMPARE(text(date), kEmpty);
    QVERIFY(child<QLabel>(m_window, "lblNewRecord")->isVisible());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM1_DATE"));
    QVERIFY(box("txtPRFM1_ID")->isReadOnly());
    QVERIFY(box("txtPRFM1_BRNCH_NO")->isVisible()); // a public-sector bank

    const QList<std::pair<const char *, int>> lengths = {
        {"txtPRFM1_ID", 12}, {"txtPRFM1_BUS_STAT", 2}, {"txtNAIOOthers", 100}, {"txtPRFM1_BASE_BRNCH_ID", 6},
        {"txtPRFM1_UCN_PART_11", 12}, {"txtPRFM1_UCN_PART_21", 7}, {"txtPRFM1_BRNCH_NO", 6},
        {"txtPRFM1_BRNCH_NAME", 100}, {"txtPRFM1_ZEV_REF_NO", 40}, {"txtPRFM1_LICENSE_NO", 50},
        {"txtPRFM1_ADDR", 255}, {"txtPRFM1_ADDR1", 40}, {"txtPOST_OFF", 40}, {"txtPRFM1_PIN", 6},
        {"txtPRFM1_ADDR2", 40}, {"txtPRFM1_ST_CD", 2}, {"lblPRFM1_ST_CD", 100}, {"lblPRFM1_DIST_CD", 100},
        {"lblPRFM1_DEV_BLK_CD", 100}, {"lblPRFM1_CNTR_CD", 100}, {"txtPopulation", 8}, {"txtPRFM1_NAME", 40},
        {"txtPRFM1_EMAIL_ID", 40}, {"txtPRFM1_PH_NO", 20}, {"txtPRFM1_FAX_NO", 20}, {"txtPRFM1_DIST_CD", 3},
        {"txtPRFM1_CNTR_CD", 3}, {"txtPRFM1_DEV_BLK_CD", 5}, {"txtPRFM1_POP_RNG_GRP_CD", 12},
        {"txtPRFM1_UCN_PART_1", 12}, {"txtPRFM1_UCN_PART_2", 12}, {"txtPRFM1_BUS_STAT_TYPE", 2}};
    for (const auto &[name, length] : lengths)
        QVERIFY2(box(name)->maxLength() == length, name);
    QCOMPARE(child<QPlainTextEdit>(m_window, "txtPRFM1_TRAN_RMK")->property("maxLength").toInt(), 2000);
    for (const char *hidden : {"txtPRFM1_DIST_CD", "txtPRFM1_CNTR_CD", "txtPRFM1_DEV_BLK_CD", "txtPRFM1_POP_RNG_GRP_CD",
                               "txtPRFM1_UCN_PART_1", "txtPRFM1_UCN_PART_2", "txtPRFM1_BUS_STAT_TYPE"})
        QVERIFY2(!box(hidden)->isVisible() && box(hidden)->font().bold(), hidden);
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(251, 245, 225));
    QCOMPARE(child<QPushButton>(m_window, "cmdSave")->text(), QStringLiteral("&Save"));

    // Refresh and the record navigation do nothing here.
    for (const char *member : {"QueryRecords", "FirstRecord", "PreviousRecord", "NextRecord", "LastRecord"})
        QVERIFY(!WindowContract::has(m_window, member));
    for (const char *key : {"Refresh", "First", "Previous", "Next", "Last"})
        m_host->toolbar(QLatin1String(key));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("3"));
    QVERIFY(Prompt::shown().isEmpty());
    // Every caption readable, no control over another.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());
}

void TestNaioWindow::typedReturnIsSaved()
{
    QVERIFY(open());
    typeCompleteReturn();
    QCOMPARE(text("lblPRFM1_BUS_STAT"), QStringLiteral("Extension counter"));
    QCOMPARE(text("lblPRFM1_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(text("txtPRFM1_UCN_PART_11"), QStringLiteral("9990456"));
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), QStringLiteral("999045601"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QVERIFY(!row.isEmpty());
    const QVariantMap expected = {
        {"PRFM1_BK_CD", "999"}, {"PRFM1_BRNCH_TYPE", "01"}, {"PRFM1_BKD_UNBKD", "Y"}, {"PRFM1_FL_INDEPENDENT", "Y"},
        {"PRFM1_BUS_STAT", "85"}, {"PRFM1_NAIO_OTHERS", ""}, {"PRFM1_BASE_BRNCH_ID", "0456"},
        {"PRFM1_UCN_II", "1234567"}, {"PRFM1_BRNCH_NO", "045601"}, {"PRFM1_UCN_PART_1", "999045601"},
        {"PRFM1_UCN_PART_2", ""}, {"PRFM1_BRNCH_NAME", "RAM'S CORNER"}, {"PRFM1_ZEV_REF_NO", "REF/1"},
        {"PRFM1_LICENSE_NO", "LIC-9"}, {"PRFM1_LICENSE_DT", "2010-01-01"}, {"PRFM1_DT_REVAL", QVariant()},
        {"PRFM1_DT_OF_BRNCH_OPN", "2010-06-30"}, {"PRFM1_DATE", QDate::currentDate().toString(Qt::ISODate)},
        {"PRFM1_ADDR", "SHOP 4 "}, {"PRFM1_ADDR1", "M G ROAD"}, {"PRFM1_POST_OFF", "FORT"}, {"PRFM1_PIN", "400001"},
        {"PRFM1_ADDR2", "COLABA"}, {"PRFM1_ST_CD", "27"}, {"PRFM1_ST_NAME", "MAHARASHTRA"},
        {"PRFM1_DIST_NAME", "MUMBAI"}, {"PRFM1_DEV_BLK_NAME", "MUMBAI CITY"}, {"PRFM1_CNTR_NAME", "MUMBAI"},
        {"PRFM1_DIST_CD", ""}, {"PRFM1_CNTR_CD", ""}, {"PRFM1_DEV_BLK_CD", ""}, {"PRFM1_POP_RNG_GRP_CD", ""},
        {"PRFM1_Population", 1250000}, {"PRFM1_NAME", "BRANCH MANAGER"}, {"PRFM1_EMAIL_ID", "bm@bank.co.in"},
        {"PRFM1_PH_NO", "022 1234"}, {"PRFM1_FAX_NO", "022 5678"}, {"PRFM1_TRAN_RMK", "OPENED IN THE MARKET"},
        {"PRFM1_BK_NAME", "TEST BANK"}, {"PRFM1_BUS_STAT_TYPE", ""}, {"PRFM1_AD_CAT", ""}, {"PRFM1_MICR_CD", ""},
        {"PRFM1_ZEV_REF_DT", QVariant()}, {"PRFM1_DT_OF_AUTH_OF_AD_CAT", QVariant()},
        {"PRFM1_DT_OF_CURR_CH_EST", QVariant()}, {"CreatedId", "ADMIN"}, {"UpdatedId", "ADMIN"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = row.value(it.key());
        const bool same = it.value().isNull() ? stored.isNull() : stored.toString() == it.value().toString();
        QVERIFY2(same, qPrintable(it.key() + " holds " + stored.toString()));
    }

    // A new return follows, its number next; the focus on its date, where a
    // new return begins.
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("2"));
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QString());
    QCOMPARE(QApplication::focusWidget(), box("dtpPRFM1_DATE"));
    // Leaving the number of the new return keeps its date.
    leave(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_ID"));
    leave(box("txtPRFM1_ID"));
    QCOMPARE(text("dtpPRFM1_DATE"), today());
}

void TestNaioWindow::storedReturnLoadsChangesAndDeletes()
{
    QVERIFY(storeReturns({7}));
    QVERIFY(storeReturns({8}, QStringLiteral("00")));
    QVERIFY(open());
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9"));
    // The lookup lists NAIO returns only.
    QStringList listed;
    answerLookup("7", &listed);
    box("txtPRFM1_ID")->setFocus();
    QTest::keyClick(box("txtPRFM1_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"7"});
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("7"));
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("STORED 7"));
    QCOMPARE(text("dtpPRFM1_DATE"), QStringLiteral("15/03/2011"));
    QCOMPARE(text("dtpPRFM1_DT_REVAL"), kEmpty);
    QVERIFY(!child<QLabel>(m_window, "lblNewRecord")->isVisible());

    // Completed and saved: the stored row changes in place.
    typeCompleteReturn();
    type(box("txtPRFM1_BRNCH_NAME"), "renamed");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    QCOMPARE(storedCount(kTable), 2);
    QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 7);
    QCOMPARE(row["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("RENAMED"));
    QCOMPARE(row["PRFM1_BUS_STAT"].toString(), QStringLiteral("85"));
    QCOMPARE(row["CreatedId"].toString(), QStringLiteral("CLERK"));
    QCOMPARE(row["UpdatedId"].toString(), QStringLiteral("CLERK"));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9"));

    // Loaded again and deleted; No first keeps it.
    Prompt::takeShown();
    pickFromLookup(box("txtPRFM1_ID"), "7");
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), QStringLiteral("0456"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QStringLiteral("045601"));
    QVERIFY(child<QCheckBox>(m_window, "chkBrIndep_0")->isChecked());
    answer(Prompt::No);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(storedCount(kTable), 2);
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts(), QStringList(2, QStringLiteral("Do you really want to delete this record?")));
    QVERIFY(readRow(gConnMain(), kTable, "PRFM1_ID", 7).isEmpty());
    QCOMPARE(storedCount(kTable), 1);
    // Only return 8 is left: the next number is 9.
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("9"));
    QVERIFY(child<QLabel>(m_window, "lblNewRecord")->isVisible());
}

// Each row breaks its own check and every later one: the message shown is
// the row's, so the checks run in this order. Nothing is asked or stored.
void TestNaioWindow::checksInTheirOrder_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QStringList messages = {
        "Entry of Proforma Code is mandatory", "Entry of Base Branch UCN Part II is mandatory",
        "Address is mandatory", "Entry of State is mandatory", "Entry of District is mandatory",
        "Entry of Development Block is mandatory", "Entry of Centre is mandatory",
        "Entry of Business Status is mandatory", "Entry of NAIO No. is mandatory", "Entry of Branch Name is mandatory",
        "Entry of License No is mandatory", "Entry of Base Branch No. is mandatory", "Entry of NAIO no. is mandatory",
        "Entry of LICENSE date is mandatory", "Entry of Opening date is mandatory", "Invalid Date",
        "Entry of Population of the Centre is mandatory"};
    const QStringList focus = {"", "txtPRFM1_UCN_PART_21", "txtPRFM1_ADDR", "txtPRFM1_ST_CD", "lblPRFM1_DIST_CD",
                               "lblPRFM1_DEV_BLK_CD", "lblPRFM1_CNTR_CD", "", "txtPRFM1_BRNCH_NO",
                               "txtPRFM1_BRNCH_NAME", "txtPRFM1_LICENSE_NO", "txtPRFM1_BASE_BRNCH_ID",
                               "txtPRFM1_BRNCH_NO", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_OF_BRNCH_OPN",
                               "dtpPRFM1_DATE", "txtPopulation"};
    for (int i = 0; i < messages.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(messages[i])) << i + 1 << messages[i] << focus[i];
}

void TestNaioWindow::checksInTheirOrder()
{
    QFETCH(int, check);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The NAIO number is mandatory for the bank kind "A" alone (check 9).
    gBankType = check <= 9 ? QStringLiteral("A") : QStringLiteral("0");
    QVERIFY(open());
    typeCompleteReturn();
    Prompt::takeShown();
    auto set = [this](const char *name, const QString &value) {
        QLineEdit *b = box(name);
        if (b->inputMask().isEmpty())
            b->setText(value);
        else
            clsMaskEdBox::SetText(b, value);
    };
    const std::vector<std::function<void()>> breaks = {
        [&] { set("txtPRFM1_ID", "0"); },
        [&] { set("txtPRFM1_UCN_PART_21", "0000000"); },
        [&] {
            for (const char *b : {"txtPRFM1_ADDR", "txtPRFM1_ADDR1", "txtPOST_OFF", "txtPRFM1_PIN", "txtPRFM1_ADDR2"})
                set(b, "  ");
        },
        [&] { set("lblPRFM1_ST_CD", " "); },
        [&] { set("lblPRFM1_DIST_CD", ""); },
        [&] { set("lblPRFM1_DEV_BLK_CD", ""); },
        [&] { set("lblPRFM1_CNTR_CD", ""); },
        [&] { child<QLabel>(m_window, "lblPRFM1_BUS_STAT")->clear(); },
        [&] { set("txtPRFM1_BRNCH_NO", " "); },
        [&] { set("txtPRFM1_BRNCH_NAME", ""); },
        [&] { set("txtPRFM1_LICENSE_NO", ""); },
        [&] { set("txtPRFM1_BASE_BRNCH_ID", "0000"); },
        [&] { set("txtPRFM1_BRNCH_NO", ""); },
        [&] { set("dtpPRFM1_LICENSE_DT", kEmpty); },
        [&] { set("dtpPRFM1_DT_OF_BRNCH_OPN", kEmpty); },
        [&] { set("dtpPRFM1_DATE", "01/01/20"); },
        [&] { set("txtPopulation", ""); },
    };
    for (int i = check - 1; i < int(breaks.size()); ++i)
        breaks[i]();
    QWidget *before = QApplication::focusWidget();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? before : m_window->findChild<QWidget *>(focus));
    QCOMPARE(storedCount(kTable), 0);
}

void TestNaioWindow::atmStatusesSkipTheLicence()
{
    QVERIFY(open());
    typeCompleteReturn();
    // On-site ATM: no licence, no base branch, no NAIO number, no Part II.
    type(box("txtPRFM1_BUS_STAT"), "90");
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QString());
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), kEmpty);
    box("txtPRFM1_BASE_BRNCH_ID")->setText(QString());
    box("txtPRFM1_UCN_PART_21")->clear();
    QVERIFY(!box("txtPRFM1_BASE_BRNCH_ID")->isVisible());
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save")); // the status box is left for the toolbar: no check of the code
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallySave}); // answered No
    // Status 92 is no ATM: the base branch's Part II is missing first.
    Prompt::takeShown();
    type(box("txtPRFM1_BUS_STAT"), "92");
    leave(box("txtPRFM1_BUS_STAT"));
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Entry of Base Branch UCN Part II is mandatory"});
    QCOMPARE(storedCount(kTable), 0);
}

void TestNaioWindow::dateRules_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("revalidation");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("returnDate");
    QTest::addColumn<QString>("left");       // the box typed last and left
    QTest::addColumn<QString>("message");    // empty: no rule fails
    QTest::addColumn<QString>("emptied");    // the box emptied, or none
    QTest::addColumn<QString>("focus");      // where the focus is afterwards
    const QString L = "dtpPRFM1_LICENSE_DT", R = "dtpPRFM1_DT_REVAL", O = "dtpPRFM1_DT_OF_BRNCH_OPN";
    const QString gap = "Gap bettween Date of Licence and date of Revalidation can be more than six months.In this "
                        "case Revalidation is not required.";
    const QString expired = "Licence Expired!, Revalidation is required ";
    const QString alsoExpired = "Revalidated Licence is also expired";
    const QString next = "txtPRFM1_ADDR"; // after the date boxes in the tab order
    QTest::newRow("revalidation too early") << "01/01/2010" << "29/06/2010" << "" << "" << R << gap << R << R;
    QTest::newRow("revalidation six months on") << "01/01/2010" << "30/06/2010" << "" << "" << R << "" << "" << O;
    QTest::newRow("revalidation before licence") << "01/01/2010" << "01/12/2009" << "" << "" << R << gap << R << R;
    QTest::newRow("opening before licence") << "01/02/2010" << "" << "31/01/2010" << "" << O
                                            << "Date of Opening can not be earlier than date of Licence." << O << O;
    QTest::newRow("opening within six months") << "01/01/2010" << "" << "30/06/2010" << "" << O << "" << "" << next;
    QTest::newRow("licence lapsed") << "01/01/2010" << "" << "01/07/2010" << "" << O << expired << O << R;
    QTest::newRow("month end lapsed") << "31/08/2010" << "" << "28/02/2011" << "" << O << expired << O << R;
    QTest::newRow("month end in time") << "31/08/2010" << "" << "27/02/2011" << "" << O << "" << "" << next;
    QTest::newRow("revalidation lapsed") << "01/01/2010" << "01/07/2010" << "02/10/2010" << "" << O << alsoExpired
                                         << O << O;
    QTest::newRow("revalidation in time") << "01/01/2010" << "01/07/2010" << "30/09/2010" << "" << O << "" << ""
                                          << next;
    QTest::newRow("revalidation alone lapsed") << "" << "01/01/2010" << "01/07/2010" << "" << O << alsoExpired << ""
                                               << next;
    QTest::newRow("opening after the return date") << "" << "" << "02/01/2011" << "01/01/2011" << O
                                                   << "Date of Opening can not be  than more than Performa date." << O
                                                   << O;
    QTest::newRow("opening on the return date") << "" << "" << "01/01/2011" << "01/01/2011" << O << "" << "" << next;
}

void TestNaioWindow::dateRules()
{
    QFETCH(QString, licence);
    QFETCH(QString, revalidation);
    QFETCH(QString, opening);
    QFETCH(QString, returnDate);
    QFETCH(QString, left);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    QFETCH(QString, focus);
    QVERIFY(open());
    const QList<std::pair<const char *, QString>> dates = {{"dtpPRFM1_LICENSE_DT", licence},
                                                          {"dtpPRFM1_DT_REVAL", revalidation},
                                                          {"dtpPRFM1_DT_OF_BRNCH_OPN", opening},
                                                          {"dtpPRFM1_DATE", returnDate.isEmpty() ? today() : returnDate}};
    QString typed;
    for (const auto &[name, value] : dates) {
        if (left == QLatin1String(name))
            typed = value;
        else
            clsMaskEdBox::SetText(box(name), value);
    }
    enter(box(left.toLatin1().constData()), QString(typed).remove('/'));
    const auto shown = Prompt::shown();
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Warning));
    }
    for (const auto &[name, value] : dates) {
        const QString expected = emptied == QLatin1String(name) ? kEmpty : value.isEmpty() ? kEmpty : value;
        QCOMPARE(text(name), expected);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestNaioWindow::bankCodeLengths_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("baseLength");
    QTest::addColumn<int>("naioLength");
    QTest::newRow("three characters") << "999" << 4 << 6;
    QTest::newRow("two characters") << "12" << 6 << 6;
    QTest::newRow("four characters") << "1234" << 3 << 5;
}

void TestNaioWindow::bankCodeLengths()
{
    QFETCH(QString, bank);
    QFETCH(int, baseLength);
    QFETCH(int, naioLength);
    gBankID = bank;
    QVERIFY(open());
    const QString base = QStringLiteral("0456789").left(baseLength);
    const QString naio = (base + QStringLiteral("0123456")).left(naioLength);
    type(box("txtPRFM1_BASE_BRNCH_ID"), QStringLiteral("04567890"));
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), base);
    QCOMPARE(text("txtPRFM1_UCN_PART_11"), bank + base);
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), base);
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), bank + base);
    leave(box("txtPRFM1_BASE_BRNCH_ID"));
    QVERIFY(Prompt::shown().isEmpty());
    type(box("txtPRFM1_BRNCH_NO"), QStringLiteral("0456789012"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QStringLiteral("0456789012").left(naioLength));
    box("txtPRFM1_BRNCH_NO")->setText(naio);
    QCOMPARE(text("txtPRFM1_UCN_PART_1"), bank + naio);
    leave(box("txtPRFM1_BRNCH_NO"));
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));

    // A base branch number one digit short.
    enter(box("txtPRFM1_BASE_BRNCH_ID"), base.left(baseLength - 1));
    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Base Branch No. must be %1 digit. ").arg(baseLength)});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BASE_BRNCH_ID"));
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), QString());
    // Zeros of the right length.
    Prompt::takeShown();
    enter(box("txtPRFM1_BASE_BRNCH_ID"), QString(baseLength, '0'));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Branch Number"});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BASE_BRNCH_ID"));
}

void TestNaioWindow::numbersRefuseTheLeave()
{
    QVERIFY(open());
    // Leaving an empty base branch number for the toolbar: no message.
    focus(box("txtPRFM1_BASE_BRNCH_ID"));
    m_host->toolbar(QStringLiteral("Refresh"));
    QVERIFY(Prompt::shown().isEmpty());
    // An empty box may be left for another field; a short number may not.
    clickInto(box("txtPRFM1_BRNCH_NAME"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BRNCH_NAME"));
    type(box("txtPRFM1_BASE_BRNCH_ID"), "045");
    clickInto(box("txtPRFM1_BRNCH_NAME"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Base Branch No. must be 4 digit. "});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BASE_BRNCH_ID"));

    // A NAIO number that does not start with the base branch number.
    Prompt::takeShown();
    enter(box("txtPRFM1_BASE_BRNCH_ID"), "0456");
    enter(box("txtPRFM1_BRNCH_NO"), "046701");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Base Branch No in the NAIO Number should be same as Base Branch No."});
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BASE_BRNCH_ID"));
    // A NAIO number short of its length is refused with its length.
    Prompt::takeShown();
    enter(box("txtPRFM1_BRNCH_NO"), "04560");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Branch No. must be 6 digit. "});
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BRNCH_NO"));

    // A stored base branch number longer than the bank code allows is shown
    // whole, and refused when left.
    enter(box("txtPRFM1_BRNCH_NO"), "045601");
    Prompt::takeShown();
    QVERIFY(storeReturns({5}));
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BASE_BRNCH_ID = '045601' WHERE PRFM1_ID = 5"));
    pickFromLookup(box("txtPRFM1_ID"), "5");
    focus(box("txtPRFM1_BASE_BRNCH_ID"));
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), QStringLiteral("045601"));
    leave(box("txtPRFM1_BASE_BRNCH_ID"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Base Branch No. must be 4 digit. "});
    QCOMPARE(box("txtPRFM1_BASE_BRNCH_ID")->maxLength(), 4);
}

void TestNaioWindow::toolbarSaveChecksWhatLeavingChecks_data()
{
    QTest::addColumn<QString>("box"); // typed into last and not left
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString base = "txtPRFM1_BASE_BRNCH_ID", naio = "txtPRFM1_BRNCH_NO", opening = "dtpPRFM1_DT_OF_BRNCH_OPN";
    QTest::newRow("base branch of three digits") << base << "045" << "Base Branch No. must be 4 digit. " << base;
    QTest::newRow("NAIO number 9") << naio << "9" << "Branch No. must be 6 digit. " << naio;
    QTest::newRow("NAIO number its base does not lead")
        << naio << "046701" << "Base Branch No in the NAIO Number should be same as Base Branch No." << base;
    QTest::newRow("Part II of five digits") << "txtPRFM1_UCN_PART_21" << "12345" << "Part-II should be 7 digit"
                                            << "txtPRFM1_UCN_PART_21";
    QTest::newRow("opening before the licence") << opening << "31122009"
                                                << "Date of Opening can not be earlier than date of Licence." << opening;
    QTest::newRow("licence lapsed at the opening") << opening << "01072010"
                                                   << "Licence Expired!, Revalidation is required "
                                                   << "dtpPRFM1_DT_REVAL";
    QTest::newRow("opening tomorrow") << opening << QDate::currentDate().addDays(1).toString("ddMMyyyy")
                                      << "Date is later than today" << opening;
    QTest::newRow("e-mail without its period") << "txtPRFM1_EMAIL_ID" << "bm@bankcoin" << "Missing the period"
                                               << "txtPRFM1_EMAIL_ID";
    QTest::newRow("state without a name") << "txtPRFM1_ST_CD" << "55" << "Invalid Code" << "txtPRFM1_ST_CD";
}

// The toolbar takes no focus: a save from it leaves no box, and checks what
// leaving the box would have checked, after the save's own checks.
void TestNaioWindow::toolbarSaveChecksWhatLeavingChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(open());
    typeCompleteReturn();
    toolbarSaveRefuses(m_window, box, typed, message, kTable);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// The clerk clicks into a date to type another one over it: the whole date
// is replaced, wherever the click landed, and a year before 1900 is no date.
void TestNaioWindow::dateEnteredWithTheMouse()
{
    QVERIFY(open());
    QLineEdit *licence = box("dtpPRFM1_LICENSE_DT");
    setTextOf(m_window, "dtpPRFM1_LICENSE_DT", QStringLiteral("01/12/2026"));
    // The click lands on the first digit of the year.
    QPoint onTheYear(0, licence->height() / 2);
    while (onTheYear.x() < licence->width() && licence->cursorPositionAt(onTheYear) < 6)
        onTheYear.rx()++;
    QTest::mouseClick(licence, Qt::LeftButton, {}, onTheYear);
    QCOMPARE(QApplication::focusWidget(), licence);
    QTest::keyClicks(licence, QStringLiteral("02122026"));
    leave(licence);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), QStringLiteral("02/12/2026"));

    enter(licence, QStringLiteral("01120212"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Invalid Date"});
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), kEmpty);
    QCOMPARE(QApplication::focusWidget(), licence);
}

void TestNaioWindow::businessStatusHidesTheLicence()
{
    gIsPublic = QStringLiteral("0");
    QVERIFY(open());
    QVERIFY(!box("txtPRFM1_BRNCH_NO")->isVisible());
    enter(box("txtPRFM1_LICENSE_NO"), "L1");
    enter(box("dtpPRFM1_LICENSE_DT"), "01012010");
    box("txtPRFM1_BASE_BRNCH_ID")->setText("0456");
    enter(box("txtPRFM1_BUS_STAT"), "90");
    for (const char *hidden : {"txtPRFM1_LICENSE_NO", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL",
                               "txtPRFM1_BASE_BRNCH_ID", "txtPRFM1_BRNCH_NO"})
        QVERIFY2(!box(hidden)->isVisible(), hidden);
    QVERIFY(!child<QLabel>(m_window, "Label4")->isVisible());
    QCOMPARE(text("txtPRFM1_LICENSE_NO"), QString());
    QCOMPARE(text("dtpPRFM1_LICENSE_DT"), kEmpty);
    enter(box("txtPRFM1_BUS_STAT"), "85");
    for (const char *shown : {"txtPRFM1_LICENSE_NO", "dtpPRFM1_LICENSE_DT", "dtpPRFM1_DT_REVAL",
                              "txtPRFM1_BASE_BRNCH_ID", "txtPRFM1_BRNCH_NO"})
        QVERIFY2(box(shown)->isVisible(), shown);
    QCOMPARE(text("txtPRFM1_BASE_BRNCH_ID"), QStringLiteral("0456"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QStringLiteral("0456"));

    // "If others" is open for status 99 only.
    focus(box("txtNAIOOthers"));
    QVERIFY(box("txtNAIOOthers")->isReadOnly());
    enter(box("txtPRFM1_BUS_STAT"), "99");
    enter(box("txtNAIOOthers"), "kiosk");
    QCOMPARE(text("txtNAIOOthers"), QStringLiteral("KIOSK"));
    type(box("txtPRFM1_BUS_STAT"), "86");
    clickInto(box("txtPRFM1_BRNCH_NAME"));
    QCOMPARE(text("txtNAIOOthers"), QStringLiteral("KIOSK"));
    focus(box("txtNAIOOthers"));
    QCOMPARE(text("txtNAIOOthers"), QString());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNaioWindow::partTwoHasSevenDigits()
{
    QVERIFY(open());
    enter(box("txtPRFM1_UCN_PART_21"), "12345");
    QCOMPARE(Prompt::shownTexts(), QStringList{"Part-II should be 7 digit"});
    QCOMPARE(text("txtPRFM1_UCN_PART_21"), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_UCN_PART_21"));
    Prompt::takeShown();
    leave(box("txtPRFM1_UCN_PART_21"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BRNCH_NO"));
}

void TestNaioWindow::closeAsksOnlyAfterTyping()
{
    QVERIFY(open());
    QPointer<QMdiSubWindow> sub = m_host->frameOf(m_window);
    enter(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01012010");
    QTest::mouseClick(child<QCheckBox>(m_window, "chkBrIndep_1"), Qt::LeftButton, {}, QPoint(6, 8));
    m_host->toolbar(QStringLiteral("Form"));
    QTRY_VERIFY(sub.isNull());
    QVERIFY(Prompt::shown().isEmpty());

    // Backspace alone changes nothing; a letter the population box refuses does.
    QVERIFY(open());
    sub = m_host->frameOf(m_window);
    focus(box("txtPopulation"));
    press(Qt::Key_Backspace);
    QVERIFY(!m_window->IsDirty());
    QTest::keyClicks(box("txtPopulation"), "x");
    QCOMPARE(text("txtPopulation"), QString());
    QVERIFY(m_window->IsDirty());
    // Escape from a base branch number of the wrong length asks only the question.
    type(box("txtPRFM1_BASE_BRNCH_ID"), "1");
    answer(Prompt::No);
    press(Qt::Key_Escape);
    QCOMPARE(Prompt::shownTexts(), QStringList{kReallyClose});
    QVERIFY(sub);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_BASE_BRNCH_ID"));
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Form"));
    QTRY_VERIFY(sub.isNull());
    QCOMPARE(Prompt::shownTexts().last(), kReallyClose);
}

void TestNaioWindow::failedSaveKeepsTheReturn()
{
    QVERIFY(open());
    typeCompleteReturn();
    QVERIFY(ReturnData::refuseWrites("INSERT ON main.ZEV_KUL_T_PRFM1"));
    Prompt::takeShown();
    save();
    VERIFY_ADMINISTRATOR_TOLD(2, ReturnData::kFull);
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("RAM'S CORNER"));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("1"));

    QVERIFY(ReturnData::allowWrites());
    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_BRNCH_NAME"].toString(),
             QStringLiteral("RAM'S CORNER"));
}

// Another copy of the program holds the database longer than a save waits:
// for writing (the save waits at its start) or for reading (the save waits
// at its commit). The clerk is told plainly that nothing was changed and
// that the save can be tried again; the typed return stays, and the next
// try stores it.
void TestNaioWindow::busyDatabaseIsToldPlainly_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("held for writing") << false;
    QTest::newRow("held for reading past the commit") << true;
}

void TestNaioWindow::busyDatabaseIsToldPlainly()
{
    QFETCH(bool, reading);
    QVERIFY(open());
    typeCompleteReturn();
    Prompt::takeShown();
    {
        const TestSql::ShortBusyWait wait;
        const TestSql::SecondCopy other(m_home->folder());
        QVERIFY(reading ? other.holdForReading() : other.holdForWriting());
        save();
        const QList<Prompt::Shown> shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().text, QStringLiteral("The database is busy with the work of another user, and nothing "
                                                   "was changed. Please try again."));
        QCOMPARE(shown.last().title, Global::AppTitle());
        QCOMPARE(shown.last().icon, Prompt::Icon::Information);
        QVERIFY(other.release());
    }
    QCOMPARE(storedCount(kTable), 0);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("RAM'S CORNER"));
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);

    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("RAM'S CORNER"));
}

// The disk of the database is full: the save is told as a full disk in plain words, the database is left as it
// was, the typed return stays, and once there is room the same save stores it.
void TestNaioWindow::fullDiskIsToldAsFull()
{
    QVERIFY(open());
    typeCompleteReturn();
    const QByteArray before = TestSql::fileBytes();
    Prompt::takeShown();
    {
        const DiskFull full(m_home->folder(), 0);
        save();
    }
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, DbError::diskFullText()}));
    QCOMPARE(TestSql::fileBytes(), before);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("RAM'S CORNER"));

    Prompt::takeShown();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("RAM'S CORNER"));
}

void TestNaioWindow::buildingDoesNotGrow()
{
    QVERIFY(open());
    typeCompleteReturn();
    enter(box("txtPRFM1_ADDR"), "shop 4 ");
    save();
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_ADDR"].toString(), QStringLiteral("SHOP 4 "));
    // Loaded and saved again, twice: the building stays as it was stored.
    for (int round = 0; round < 2; ++round) {
        pickFromLookup(box("txtPRFM1_ID"), "1");
        QCOMPARE(text("txtPRFM1_ADDR"), QStringLiteral("SHOP 4 "));
        save();
    }
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_ADDR"].toString(), QStringLiteral("SHOP 4 "));
    QCOMPARE(Prompt::shownTexts().count(savedUnder(1)), 1);
    QCOMPARE(Prompt::shownTexts().count(kSaved), 2);
}

void TestNaioWindow::failedLoadShowsACleanReturn()
{
    QVERIFY(storeReturns({1, 2}));
    QVERIFY(open());
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QStringLiteral("STORED 1"));
    // The table cannot be read while the next return loads.
    focus(box("txtPRFM1_BRNCH_NAME"));
    QVERIFY(ReturnData::takeAway(kTable));
    box("txtPRFM1_ID")->setText("2");
    QVERIFY(WindowContract::call(m_window, "Pro_GetData"));
    QVERIFY(ReturnData::bringBack(kTable));
    VERIFY_READ_FAILURE_TOLD(1, kTable);
    QCOMPARE(text("txtPRFM1_BRNCH_NAME"), QString());
    QCOMPARE(text("txtPRFM1_ADDR"), QString());
    QCOMPARE(text("dtpPRFM1_DATE"), kEmpty);
    QVERIFY(child<QLabel>(m_window, "lblNewRecord")->isVisible());
    // Nothing of return 1 can reach return 2: the save waits for a good load.
    Prompt::takeShown();
    enter(box("txtPRFM1_BRNCH_NAME"), "typed after");
    for (const char *b : {"txtPRFM1_ADDR", "lblPRFM1_DIST_CD", "lblPRFM1_DEV_BLK_CD", "lblPRFM1_CNTR_CD"})
        box(b)->setText("X");
    pickFromLookup(box("txtPRFM1_BUS_STAT"), "90");
    pickFromLookup(box("txtPRFM1_ST_CD"), "27");
    clsMaskEdBox::SetText(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01/01/2010");
    clsMaskEdBox::SetText(box("dtpPRFM1_DATE"), "01/01/2010");
    // Refused before its question: nothing read wrongly is offered for saving.
    m_host->toolbar(QStringLiteral("Save"));
    VERIFY_READ_FAILURE_TOLD(1, kTable);
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 2)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("STORED 2"));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_BRNCH_NAME"].toString(), QStringLiteral("STORED 1"));
}

// New and Delete on a typed return never stored: the close question first,
// never the delete question.
void TestNaioWindow::newAndDeleteKeepTheTyping()
{
    QVERIFY(open());
    Prompt::takeShown();
    newAndDeleteAskBeforeDroppingTyping(m_window, "txtPRFM1_ID", "txtPRFM1_BRNCH_NAME");
}

// An imported NAIO return without a name is a return all the same: picked
// in the lookup, it opens.
void TestNaioWindow::namelessReturnOpens()
{
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NO, PRFM1_ADDR, "
                                 "PRFM1_DATE, UpdatedId, CreatedId) VALUES (6, '01', '045601', 'OLD BUILDING ', "
                                 "'2011-03-15', 'CLERK', 'CLERK')"));
    QVERIFY(open());
    QStringList listed;
    answerLookup("6", &listed);
    box("txtPRFM1_ID")->setFocus();
    QTest::keyClick(box("txtPRFM1_ID"), Qt::Key_F2);
    QCOMPARE(listed, QStringList{"6"});
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(text("txtPRFM1_ID"), QStringLiteral("6"));
    QCOMPARE(text("txtPRFM1_BRNCH_NO"), QStringLiteral("045601"));
    QCOMPARE(text("txtPRFM1_ADDR"), QStringLiteral("OLD BUILDING "));
    QVERIFY(!child<QLabel>(m_window, "lblNewRecord")->isVisible());
}

void TestNaioWindow::outOfDateSaves_data() { OutOfDateWindow::addCases(); }

// Another copy of the program writes meanwhile: the window never saves over
// its row, says so at every click, and says "Record saved" only when it wrote.
void TestNaioWindow::outOfDateSaves()
{
    QFETCH(QString, meanwhile);
    QVERIFY(open());
    OutOfDateWindow::run(outOfDateReturns(m_window, "PRFM1", "01", [this] { typeCompleteReturn(); }, "RAM'S CORNER"),
                         meanwhile);
}

// The district a loaded return holds belongs to the state the clerk gives
// it, as in the branch window: another state is refused, its box given the
// focus (the district's own box is the window's hidden one).
void TestNaioWindow::districtOfAnotherStateIsRefused()
{
    QVERIFY(seedDistrictOfStateTwo());
    QVERIFY(open());
    typeCompleteReturn();
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, savedUnder(1)}));
    Prompt::takeShown();
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_ST_CD = '02', PRFM1_ST_NAME = 'STATE TWO', "
                                 "PRFM1_DIST_CD = '022', PRFM1_DIST_NAME = 'DISTRICT TWENTY-TWO' WHERE PRFM1_ID = 1"));
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("txtPRFM1_DIST_CD"), QStringLiteral("022"));
    enter(box("txtPRFM1_ST_CD"), "01");
    QCOMPARE(text("lblPRFM1_ST_CD"), QStringLiteral("STATE ONE"));
    const QString before = TestSql::tableImage(kTable, "PRFM1_ID");
    Prompt::takeShown();
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"District 022 does not belong to state 01."});
    QCOMPARE(TestSql::tableImage(kTable, "PRFM1_ID"), before);
    QCOMPARE(QApplication::focusWidget(), box("txtPRFM1_ST_CD"));

    // The state it belongs to again: saved.
    Prompt::takeShown();
    enter(box("txtPRFM1_ST_CD"), "02");
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({kReallySave, kSaved}));
    const QVariantMap row = readRow(gConnMain(), kTable, "PRFM1_ID", 1);
    QCOMPARE(row["PRFM1_ST_CD"].toString(), QStringLiteral("02"));
    QCOMPARE(row["PRFM1_DIST_CD"].toString(), QStringLiteral("022"));
}

// A revalidated licence expired by the day of opening, with no licence date
// to go by, is a warning: leaving the opening date and saving both warn, and
// the return is saved.
void TestNaioWindow::revalidatedLicenceExpiredOnlyWarns()
{
    QVERIFY(open());
    typeCompleteReturn();
    save();
    Prompt::takeShown();
    // An ATM's return (no licence date) that holds a revalidation date.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BUS_STAT = '90', PRFM1_LICENSE_DT = NULL, "
                                 "PRFM1_LICENSE_NO = '', PRFM1_DT_REVAL = '2010-01-01' WHERE PRFM1_ID = 1"));
    pickFromLookup(box("txtPRFM1_ID"), "1");
    QCOMPARE(text("dtpPRFM1_DT_REVAL"), QStringLiteral("01/01/2010"));
    const QString alsoExpired = QStringLiteral("Revalidated Licence is also expired");
    enter(box("dtpPRFM1_DT_OF_BRNCH_OPN"), "01072010");
    QCOMPARE(Prompt::shownTexts(), QStringList{alsoExpired});
    QCOMPARE(text("dtpPRFM1_DT_OF_BRNCH_OPN"), QStringLiteral("01/07/2010"));
    Prompt::takeShown();
    answer(Prompt::Ok);
    save();
    QCOMPARE(Prompt::shownTexts(), QStringList({alsoExpired, kReallySave, kSaved}));
    QCOMPARE(readRow(gConnMain(), kTable, "PRFM1_ID", 1)["PRFM1_DT_OF_BRNCH_OPN"].toString(),
             QStringLiteral("2010-07-01"));
}

QTEST_MAIN(TestNaioWindow)
#include "tst_naiowindow.moc"
