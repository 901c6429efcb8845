// The NAIO master window as a clerk meets it: an office shown by bank code
// and NAIO number, and the register stepped through from the toolbar.

#include "HelpResolvers.h"
#include "MDIMain.h"
#include "OutOfDate.h"
#include "Prompt.h"
#include "RegisterFixture.h"
#include "TestHome.h"
#include "TestSql.h"
#include "WindowContract.h"
#include "WindowDriver.h"
#include "Wiring.h"
#include "clsMaskEdBox.h"
#include "frmNAIOMaster.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QtTest>

using namespace WindowDriver;
using RegisterFixture::insertOffice;

namespace {
const QString kLast = QStringLiteral("You are on Last Record");
const QString kFirst = QStringLiteral("You are on First Record");
} // namespace

class TestNAIOMaster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opens();
    void loadByKey();
    void browseBothWays();
    void emptyRegister();
    void steppedOfficeIsComplete();
    void savesNothing_data();
    void savesNothing();
    void lookupsFollowTheCodes();

private:
    void smallRegister();
    QWidget *open();
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_window, name); }
    QString label(const char *name) const { return child<QLabel>(m_window, name)->text(); }
    QString shownNaio() const { return box("txtBRNCH_BK_CD")->text() + '/' + box("txtBRNCH_BRNCH_NO")->text(); }

    RegisterFixture::Session m_session;
    QWidget *m_window = nullptr;
};

void TestNAIOMaster::init()
{
    QVERIFY(m_session.start());
    QVERIFY(m_session.show());
}

void TestNAIOMaster::cleanup()
{
    m_window = nullptr;
    QVERIFY(m_session.finish());
}

// A branch, its NAIO, and another bank's NAIO under the same number, in this
// order of their register keys.
void TestNAIOMaster::smallRegister()
{
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "001234"}, {"BRNCH_TYPE", "00"},
                          {"BRNCH_NAME", "BASE BRANCH"}, {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"},
                          {"BRNCH_POP_RNG_GRP_CD", "5"}, {"BRNCH_BKD_UNBKD", "1"}, {"BRNCH_WRK_STAT_IND", "0"}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "123401"}, {"BRNCH_TYPE", "01"},
                          {"BRNCH_NAME", "FIRST NAIO"}, {"BK_GRP_CD", "01"}, {"BRNCH_WRK_STAT_IND", "2"},
                          {"BRNCH_BUS_STAT_TYPE", "2"}, {"BRNCH_BUS_STAT", "85"}, {"BRNCH_ST_CD", "27"},
                          {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"}, {"BRNCH_POP_RNG_GRP_CD", "3"},
                          {"BRNCH_BASE_BRNCH_UCN", "999001234"}, {"BRNCH_BKD_UNBKD", "0"},
                          {"BRNCH_CLS_REASON", "7"}, {"BRNCH_MER_WITH_BK_CD", "999"},
                          {"BRNCH_MER_WITH_BR_CD", "001234"}, {"BRNCH_ZEV_REF_DT", "2010-11-12"},
                          {"UpdatedDateTime", "2019-01-02"}}));
    QVERIFY(insertOffice({{"BRNCH_BK_CD", "888"}, {"BRNCH_BRNCH_NO", "123401"}, {"BRNCH_TYPE", "01"},
                          {"BRNCH_NAME", "OTHER BANK NAIO"}, {"BRNCH_MER_WITH_BK_CD", "X7"},
                          {"BRNCH_POP_RNG_GRP_CD", "ABC"}, {"BK_GRP_CD", "02"}}));
}

QWidget *TestNAIOMaster::open()
{
    m_window = m_session.open(QStringLiteral("frmNAIOMaster"));
    return m_window;
}

void TestNAIOMaster::opens()
{
    QVERIFY(open());
    QVERIFY(qobject_cast<frmNAIOMaster *>(m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("NAIO Master"));
    QCOMPARE(m_session.host().frameOf(m_window)->pos(), QPoint(0, 0));
    QCOMPARE(child<QTabWidget>(m_window, "SSTab1")->currentIndex(), 2);
    QVERIFY(box("txtBRNCH_ID")->isHidden());
    QVERIFY(child<QWidget>(m_window, "cmdSave")->isHidden());
    QCOMPARE(box("txtBRNCH_WRK_STAT_IND")->maxLength(), 1);
    QCOMPARE(box("txtBRNCH_ID")->maxLength(), 10);
    QVERIFY(!WindowContract::has(m_window, "DeleteRecord"));
    // Every caption readable, no control over another, on every tab.
    QCOMPARE(layoutFaults(m_window).join(u'\n'), QString());
}

void TestNAIOMaster::loadByKey()
{
    smallRegister();
    QVERIFY(open());
    enter(box("txtBRNCH_BK_CD"), "999");
    QCOMPARE(label("lblBRNCH_BK_CD"), QStringLiteral("TEST BANK"));
    enter(box("txtBRNCH_BRNCH_NO"), "123401");
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("FIRST NAIO"));
    QCOMPARE(label("lblUCN_I"), QStringLiteral("999123401"));
    QCOMPARE(box("txtBRNCH_BASE_BRNCH_ID")->text(), QStringLiteral("1234"));
    QCOMPARE(label("lblUCN2_II"), QStringLiteral("5170015"));
    // The derived group replaces the stored one.
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("5"));
    QCOMPARE(label("lblUCN_II"), QStringLiteral("5170015"));
    QCOMPARE(label("lblBRNCH_POP_RNG_GRP_CD"), QStringLiteral("Urban"));
    QCOMPARE(label("lblBRNCH_ST_CD"), QStringLiteral("MAHARASHTRA"));
    QCOMPARE(label("lblBRNCH_WRK_STAT_IND"), QStringLiteral("Closed"));
    QCOMPARE(label("lblBRNCH_CLS_REASON"), QStringLiteral("NAIO closed"));
    QCOMPARE(label("lblBRNCH_BUS_STAT"), QStringLiteral("Extension counter"));
    QCOMPARE(label("lblBank_Group_ID"), QStringLiteral("PUBLIC SECTOR"));
    // The kind and the NAIO kind are named too.
    QCOMPARE(label("lblBRNCH_TYPE"), QStringLiteral("NAIO"));
    QCOMPARE(label("lblBRNCH_BUS_STAT_TYPE"), QStringLiteral("NAIO"));
    QCOMPARE(label("lblPRFM2_MRG_BRNCH_UCN_I"), QStringLiteral("999001234"));
    QCOMPARE(label("lblBRNCH_MER_WITH_BR_CD"), QStringLiteral("BASE BRANCH"));
    QVERIFY(child<QCheckBox>(m_window, "chkBRNCH_BKD_UNBKD_0")->isChecked());
    QVERIFY(!child<QCheckBox>(m_window, "chkBRNCH_BKD_UNBKD_1")->isChecked());
    QCOMPARE(clsMaskEdBox::Text(box("dtpBRNCH_ZEV_REF_DT")), QStringLiteral("12/11/2010"));
    QCOMPARE(clsMaskEdBox::Text(box("dtpStart_Date")), QStringLiteral("02/01/2019"));
    // A working status above 0 tints the window, not the licence frame.
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(250, 220, 209));
    QCOMPARE(child<QGroupBox>(m_window, "fraLicense")->palette().color(QPalette::Window), QColor(251, 245, 225));

    // The same number in another bank is that bank's NAIO.
    m_session.host().toolbar(QStringLiteral("New"));
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());
    enter(box("txtBRNCH_BK_CD"), "888");
    enter(box("txtBRNCH_BRNCH_NO"), "123401");
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OTHER BANK NAIO"));

    // Keys that name no office: both boxes of the pair unticked.
    enter(box("txtBRNCH_BRNCH_NO"), "555501");
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());
    QVERIFY(!child<QCheckBox>(m_window, "chkBRNCH_BKD_UNBKD_0")->isChecked());
    QVERIFY(!child<QCheckBox>(m_window, "chkBRNCH_BKD_UNBKD_1")->isChecked());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNAIOMaster::browseBothWays()
{
    smallRegister();
    QVERIFY(open());
    // Freshly opened: nothing before, the first office after.
    m_session.host().toolbar(QStringLiteral("Previous"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kFirst});
    Prompt::takeShown();
    QStringList forwards;
    for (int i = 0; i < 4; ++i) {
        m_session.host().toolbar(QStringLiteral("Next"));
        forwards << shownNaio();
    }
    // Next on the last office shows it again, without a message.
    QCOMPARE(forwards, QStringList({"999/001234", "999/123401", "888/123401", "888/123401"}));
    QStringList backwards;
    for (int i = 0; i < 3; ++i) {
        m_session.host().toolbar(QStringLiteral("Previous"));
        backwards << shownNaio();
    }
    QCOMPARE(backwards, QStringList({"999/123401", "999/001234", "999/001234"}));
    QVERIFY(Prompt::shown().isEmpty());
    m_session.host().toolbar(QStringLiteral("Last"));
    QCOMPARE(shownNaio(), QStringLiteral("888/123401"));
    // New keeps the place: Next goes on from the last office reached.
    m_session.host().toolbar(QStringLiteral("First"));
    m_session.host().toolbar(QStringLiteral("New"));
    QVERIFY(box("txtBRNCH_NAME")->text().isEmpty());
    m_session.host().toolbar(QStringLiteral("Next"));
    QCOMPARE(shownNaio(), QStringLiteral("999/123401"));
}

void TestNAIOMaster::emptyRegister()
{
    QVERIFY(open());
    m_session.host().toolbar(QStringLiteral("First"));
    m_session.host().toolbar(QStringLiteral("Last"));
    QVERIFY(Prompt::shown().isEmpty());
    m_session.host().toolbar(QStringLiteral("Next"));
    QCOMPARE(Prompt::shownTexts(), QStringList{kLast});
}

void TestNAIOMaster::steppedOfficeIsComplete()
{
    smallRegister();
    QVERIFY(open());
    m_session.host().toolbar(QStringLiteral("Last"));
    // A merger bank code that is no number and a group that is no number:
    // the office is shown to its end.
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("OTHER BANK NAIO"));
    QCOMPARE(label("lblBank_Group_ID"), QStringLiteral("PRIVATE SECTOR"));
    QCOMPARE(box("txtBRNCH_MER_WITH_BK_CD")->text(), QStringLiteral("X7"));
    QVERIFY(label("lblBRNCH_POP_RNG_GRP_CD").isEmpty());
    m_session.host().toolbar(QStringLiteral("Previous"));
    // The absorbing office is filled as the load by key fills it.
    QCOMPARE(box("txtBRNCH_MER_WITH_BR_CD")->text(), QStringLiteral("001234"));
    QCOMPARE(label("lblPRFM2_MRG_BRNCH_UCN_I"), QStringLiteral("999001234"));
    QCOMPARE(label("lblPRFM2_MRG_BRNCH_UCN_II"), QStringLiteral("5170015"));
    QCOMPARE(label("lblBRNCH_TYPE"), QStringLiteral("NAIO"));
    QCOMPARE(label("lblUCN_I"), QStringLiteral("999123401"));
    // After a step both the window and the licence frame are tinted.
    QCOMPARE(child<QGroupBox>(m_window, "fraLicense")->palette().color(QPalette::Window), QColor(250, 220, 209));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestNAIOMaster::savesNothing_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nobody else at work") << QString();
    QTest::newRow("changed") << "changed";
    QTest::newRow("deleted and reused") << "reused";
    QTest::newRow("deleted") << "deleted";
}

// Browsing only: whatever another copy of the program did to the office
// shown, a save and a delete write nothing and say nothing, twice over.
void TestNAIOMaster::savesNothing()
{
    QFETCH(QString, meanwhile);
    smallRegister();
    QVERIFY(open());
    m_session.host().toolbar(QStringLiteral("First"));
    QCOMPARE(shownNaio(), QStringLiteral("999/001234"));
    type(box("txtBRNCH_NAME"), "CHANGED");
    const QString key = QStringLiteral(" WHERE BRNCH_BK_CD = '999' AND BRNCH_BRNCH_NO = '001234'");
    QVERIFY(OutOfDate::happen(meanwhile, m_session.folder(),
                              {QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = 'SECOND CLERK'") + key,
                               QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH") + key,
                               QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, "
                                              "BRNCH_NAME) VALUES ('999', '001234', '00', 'SECOND CLERK')"),
                               {}}));
    const QString before = TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID"));
    for (int click = 0; click < 2; ++click) {
        m_session.host().toolbar(QStringLiteral("Save"));
        m_session.host().toolbar(QStringLiteral("Delete"));
    }
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID")), before);
    QCOMPARE(box("txtBRNCH_NAME")->text(), QStringLiteral("CHANGED"));
    // What was typed makes the close ask.
    QPointer<QMdiSubWindow> frame = m_session.host().frameOf(m_window);
    answer(Prompt::Yes);
    press(Qt::Key_Escape);
    QTRY_VERIFY(frame.isNull());
    QCOMPARE(Prompt::shownTexts(), QStringList{"Do you really want to close this form?"});
}

void TestNAIOMaster::lookupsFollowTheCodes()
{
    smallRegister();
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) "
                                   "VALUES (2, '518', 'SATARA', '27')"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                   "VALUES (3, 3, 'WAI', '009', 40000)"));
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (3, '518')"));
    QVERIFY(open());
    auto listedBy = [this](const char *name) {
        QStringList listed;
        answerLookup(QString(), &listed);
        box(name)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box(name), Qt::Key_F2);
        return listed;
    };
    // The bank group limits the banks; an emptied group lifts the limit.
    QCOMPARE(listedBy("txtBRNCH_BK_CD"), QStringList({"888", "999"}));
    enter(box("txtBank_Group_ID"), "02");
    QCOMPARE(listedBy("txtBRNCH_BK_CD"), QStringList({"888"}));
    box("txtBank_Group_ID")->clear();
    QCOMPARE(listedBy("txtBRNCH_BK_CD"), QStringList({"888", "999"}));
    // The bank limits the NAIO numbers to its NAIOs.
    enter(box("txtBRNCH_BK_CD"), "999");
    QCOMPARE(listedBy("txtBRNCH_BRNCH_NO"), QStringList({"123401"}));
    // The district limits the centres, and derives the group of the one typed.
    child<QTabWidget>(m_window, "SSTab1")->setCurrentIndex(0);
    enter(box("txtBRNCH_DIST_CD"), "518");
    QCOMPARE(listedBy("txtBRNCH_CNTR_CD"), QStringList({"009"}));
    enter(box("txtBRNCH_CNTR_CD"), "009");
    QCOMPARE(label("lblBRNCH_CNTR_CD"), QStringLiteral("WAI"));
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("3"));
    QCOMPARE(label("lblUCN_II"), QStringLiteral("5180093"));
    // Either code emptied: no UCN Part II, the group box as it was.
    box("txtBRNCH_CNTR_CD")->clear();
    QVERIFY(label("lblUCN_II").isEmpty());
    QCOMPARE(box("txtBRNCH_POP_RNG_GRP_CD")->text(), QStringLiteral("3"));
    QVERIFY(Prompt::shown().isEmpty());
}

QTEST_MAIN(TestNAIOMaster)
#include "tst_naiomaster.moc"
