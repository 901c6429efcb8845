// The migration window as an administrator meets it: opened by its name,
// its boxes ticked from the keyboard, Import run, the progress line and the
// closing message read back; while a run goes on the window stays open and
// Import starts nothing.

#include "ChildWindow.h"
#include "MDIMain.h"
#include "MigrationFixture.h"
#include "StartWindow.h"
#include "frmImportOldData.h"
#include "WindowDriver.h"
#include "Wiring.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace MigrationFixture;

class TestMigrationWindow : public MigrationTestCase
{
    Q_OBJECT


    QWidget *open()
    {
        QWidget *w = m_host->main()->openWindow(QStringLiteral("frmImportOldData"));
        if (w) {
            w->activateWindow();
            QTest::qWait(0);
        }
        return w;
    }

    // A click on the box itself.
    static void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    void addStates(int n)
    {
        for (int i = 1; i <= n; ++i)
            m_old.insert("ZEV_KUL_M_ST", {{"ST_CD", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))},
                                          {"ST_NAME", QStringLiteral("STATE %1").arg(i)}, {"ST_REG_CD", 1},
                                          {"ST_VUSK_RO_CD", "1"}, {"st_USR_DT", "2001-01-01 00:00:00"}});
    }

public:
    TestMigrationWindow() : MigrationTestCase(true) {}

private slots:
    void initTestCase() { wireExchange(); }

    void showsItsControls()
    {
        QWidget *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Import Old Data"));
        QCOMPARE(ChildWindow::frameOf(w)->pos(), QPoint(0, 0));
        const QList<std::pair<const char *, const char *>> boxes = {
            {"Check1", "lookUp"},         {"Check2", "AD-Centre"},     {"Check3", "Group Master"},
            {"Check4", "Center Master"},  {"Check5", "Developemnt Block"}, {"Check6", "District Master"},
            {"Check7", "Region Master"},  {"Check8", "State Master"},  {"Check9", "Bank Master"},
            {"Check10", "Branch Master"}, {"Check12", "Update Dev Blks in Center Master"}};
        for (const auto &[name, caption] : boxes) {
            auto *box = WindowDriver::child<QCheckBox>(w, name);
            QVERIFY2(box, name);
            QCOMPARE(box->text(), QString::fromLatin1(caption));
            QVERIFY(box->isVisible());
            QVERIFY(!box->isChecked());
        }
        QVERIFY(!WindowDriver::child<QCheckBox>(w, "Check11")->isVisible());
        QVERIFY(!WindowDriver::child<QLineEdit>(w, "txtTable")->isVisible());
        QVERIFY(!WindowDriver::child<QPushButton>(w, "cmdStart")->isVisible());
        QCOMPARE(WindowDriver::child<QPushButton>(w, "cmdImport")->text(), QStringLiteral("&Import"));
        QCOMPARE(WindowDriver::child<QPushButton>(w, "cmdStart")->text(), QStringLiteral("&Start"));
        QCOMPARE(WindowDriver::textOf(w, "Label1"), QString());
        QVERIFY2(WindowDriver::layoutFaults(w).isEmpty(), qPrintable(WindowDriver::layoutFaults(w).join('\n')));
    }

    void importsFromTheKeyboard()
    {
        addStates(12);
        QWidget *w = open();
        auto *states = WindowDriver::child<QCheckBox>(w, "Check8");
        WindowDriver::focus(states);
        WindowDriver::press(Qt::Key_Space);
        QVERIFY(states->isChecked());
        WindowDriver::focus(WindowDriver::child<QPushButton>(w, "cmdImport"));
        Prompt::takeShown();
        WindowDriver::press(Qt::Key_Space);

        QCOMPARE(WindowDriver::textOf(w, "Label1"), QStringLiteral("Updating State Master : Adding : 12"));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 12);
        const auto shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, Prompt::Icon::Information);
        QVERIFY2(shown.first().text.contains(QStringLiteral("State Master: 12 row(s) written")),
                 qPrintable(shown.first().text));
        QVERIFY(WindowDriver::child<QPushButton>(w, "cmdImport")->isEnabled());
    }

    void staysOpenWhileItRuns()
    {
        addStates(3);
        QWidget *w = open();
        QPointer<QWidget> window = w;
        auto *import = WindowDriver::child<QPushButton>(w, "cmdImport");
        auto *states = WindowDriver::child<QCheckBox>(w, "Check8");
        tick(states);
        QVERIFY(states->isChecked());
        bool checked = false;
        bool importEnabled = true;
        bool closed = true;
        // Runs while the run lets the window system work: the first progress line.
        QTimer::singleShot(0, import, [&] {
            checked = true;
            importEnabled = import->isEnabled();
            import->click(); // a second run is not started
            WindowDriver::press(Qt::Key_Escape);
            ChildWindow::close(w);
            closed = !window || !w->isVisible();
        });
        Prompt::takeShown();
        QTest::mouseClick(import, Qt::LeftButton);
        QVERIFY(checked);
        QVERIFY(!importEnabled);
        QVERIFY(!closed);
        QVERIFY(window);
        QCOMPARE(Prompt::takeShown().size(), 1); // one run, one closing message
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 3);
        // Once the run is over, Escape closes it from a box.
        WindowDriver::focus(WindowDriver::child<QCheckBox>(w, "Check1"));
        WindowDriver::press(Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    // A step holds its transaction open while the progress line is painted:
    // what a clerk does in another window meanwhile would be saved inside it
    // and undone with a step that fails. So the clerk's keys and clicks reach
    // no other window until the run is over.
    void otherWindowsWaitForTheRun()
    {
        addStates(3);
        QWidget *other = m_host->main()->openWindow(QStringLiteral("mnuExportProforma1"));
        QVERIFY(other);
        auto *to = WindowDriver::child<QLineEdit>(other, "txtToProforma");
        auto *exportButton = WindowDriver::child<QPushButton>(other, "cmdExport");
        QWidget *w = open();
        tick(WindowDriver::child<QCheckBox>(w, "Check8"));
        const QString before = to->text();
        bool during = false;
        QString typedDuring;
        int shownDuring = -1;
        QString answeredDuring;
        QTimer::singleShot(0, w, [&] {
            during = qobject_cast<frmImportOldData *>(w)->isRunning();
            QTest::keyClicks(to, QStringLiteral("12"));
            typedDuring = to->text();
            // Export would answer with a message of its own.
            QTest::mouseClick(exportButton, Qt::LeftButton);
            shownDuring = int(Prompt::shown().size());
            // A message the run shows meanwhile is answered as usual.
            QDialog message;
            auto *answer = new QLineEdit(&message);
            message.setModal(true);
            message.show();
            QTest::keyClicks(answer, QStringLiteral("ok"));
            answeredDuring = answer->text();
        });
        Prompt::takeShown();
        QTest::mouseClick(WindowDriver::child<QPushButton>(w, "cmdImport"), Qt::LeftButton);
        QVERIFY(during);
        QCOMPARE(typedDuring, before);
        QCOMPARE(shownDuring, 0);
        QCOMPARE(answeredDuring, QStringLiteral("ok"));
        QCOMPARE(Prompt::takeShown().size(), 1); // the run's own closing message
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 3);

        // Once the run is over the other window takes the clerk's keys again.
        QTest::keyClicks(to, QStringLiteral("12"));
        QCOMPARE(to->text(), before + QStringLiteral("12"));
    }

    // A refused old row is said once, in the closing message, naming its
    // table and row; no other message comes in the middle of the run.
    void failedStepIsShownAsAFailure_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("said");
        QTest::newRow("a state without its name")
            << "Check8" << "ZEV_KUL_M_ST"
            << QVariantMap{{"ST_CD", "01"}, {"ST_REG_CD", 1}, {"ST_VUSK_RO_CD", "1"}, {"st_USR_DT", "2001-01-01 00:00:00"}}
            << "Old row 1 of ZEV_KUL_M_ST (ST_CD 01) was refused:\nST_NAME cannot be read as a text: it holds no value.";
        QTest::newRow("an office without its bank code")
            << "Check10" << "ZEV_KUL_M_BRNCH" << oldOffice(" ", "0001")
            << "Old row 1 of ZEV_KUL_M_BRNCH (BRNCH_BK_CD ' ', BRNCH_BRNCH_NO 0001) was refused:\n"
               "BRNCH_BK_CD is empty, and a row is copied by its key.";
    }
    void failedStepIsShownAsAFailure()
    {
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(QString, said);
        m_old.insert(table, row);
        QWidget *w = open();
        tick(WindowDriver::child<QCheckBox>(w, qPrintable(box)));
        QVERIFY(WindowDriver::child<QCheckBox>(w, qPrintable(box))->isChecked());
        Prompt::takeShown();
        QTest::mouseClick(WindowDriver::child<QPushButton>(w, "cmdImport"), Qt::LeftButton);
        const auto shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, Prompt::Icon::Critical);
        QVERIFY2(shown.first().text.contains(said), qPrintable(shown.first().text));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 0);
        QCOMPARE(count(gConnMain(), "ZEV_KUL_M_BRNCH"), 0);
    }

    // "--window frmImportOldData" opens the window once the main window shows.
    void opensByItsNameFromTheCommandLine()
    {
        QCOMPARE(StartWindow::requested({"zevkul", "--window", "frmImportOldData"}), QStringLiteral("frmImportOldData"));
        QCOMPARE(StartWindow::requested({"zevkul"}), QString());
        StartWindow opener(QStringLiteral("frmImportOldData"));
        qApp->installEventFilter(&opener);
        m_host->main()->hide();
        m_host->main()->show();
        QTRY_VERIFY(qobject_cast<frmImportOldData *>(m_host->activeChild()));
        qApp->removeEventFilter(&opener);
    }

    // The hidden box of the branch update runs it in place of the phases;
    // without a table name it asks for one and changes nothing.
    void hiddenBranchUpdateAsksForItsTable()
    {
        addStates(2);
        QWidget *w = open();
        WindowDriver::child<QCheckBox>(w, "Check11")->setChecked(true);
        tick(WindowDriver::child<QCheckBox>(w, "Check8"));
        Prompt::takeShown();
        QTest::mouseClick(WindowDriver::child<QPushButton>(w, "cmdImport"), Qt::LeftButton);
        const auto shown = Prompt::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Enter Table Name"));
        QCOMPARE(count(gConnMaster(), "ZEV_KUL_M_ST"), 0);
    }
};

QTEST_MAIN(TestMigrationWindow)
#include "tst_migrationwindow.moc"
