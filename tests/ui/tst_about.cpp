/*
 * Tests the About window: its texts and picture, how it closes, where it sits in the workspace,
 * the system-information button, the clickable links and the settings lookup GetKeyValue.
 * LaunchRecorder stands in for the desktop, so every program or link the window starts is recorded
 * instead of run, and Prompt::shown() gives back the message boxes asked. Each test builds its own
 * TestHome first, and the tests ending in _data supply rows of cases to the test of the same name.
 */
#include "LaunchRecorder.h"
#include "MDIMain.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"
#include "WindowRegistry.h"
#include "Wiring.h"
#include "frmAbout.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void contents();
    void closes_data();
    void closes();
    void registeredUnderHelpSoftware();
    void opensAtTopLeftOfWorkspaceWithDialogBorder();
    void systemInfo_data();
    void systemInfo();
    void links();
    void getKeyValue_data();
    void getKeyValue();

private:
    // The exact text of the message expected whenever no system-information program could be
    // started.
    static QString unavailable() { return QStringLiteral("System Information Is Unavailable At This Time"); }
};

void TestAbout::contents()
{
    TestHome home;
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About KUl"));
    QCOMPARE(about.findChild<QLabel *>("Label2")->text(), QStringLiteral("KUL"));
    QCOMPARE(about.findChild<QLabel *>("lblinfo1")->text(), QStringLiteral("For more information , please visit:"));
    QCOMPARE(about.findChild<QLabel *>("lblinfo2")->text(), QStringLiteral("To contact us, please send email to:"));
    QCOMPARE(about.findChild<QLabel *>("lblurl")->text(), frmAbout::kWebAddress);
    QCOMPARE(about.findChild<QLabel *>("lblemail")->text(), frmAbout::kSupportEmail);
    QCOMPARE(about.findChild<QPushButton *>("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
    QCOMPARE(about.findChild<QPushButton *>("cmdOK")->text(), QStringLiteral("&OK"));
    // The picture label must actually hold a pixmap, not just exist.
    QVERIFY(!about.findChild<QLabel *>("Image1")->pixmap().isNull());
    // These labels are only checked for being non-empty; their wording is not fixed here.
    for (const char *name : {"Label3_0", "Label3_1", "Label4"})
        QVERIFY2(!about.findChild<QLabel *>(name)->text().isEmpty(), name);
}

void TestAbout::closes_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("OK") << false;
    QTest::newRow("Escape") << true;
}

void TestAbout::closes()
{
    QFETCH(bool, byEscape);
    TestHome home;
    LaunchRecorder desktop;
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *ok = about.findChild<QPushButton *>("cmdOK");
    // Escape is sent straight to the OK button; either way the window must end up hidden.
    if (byEscape)
        QTest::keyClick(ok, Qt::Key_Escape);
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // Closing must neither start a program nor ask a question.
    QVERIFY(desktop.launches.isEmpty());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestAbout::registeredUnderHelpSoftware()
{
    TestHome home;
    QVERIFY(home.install());
    // The registry is cleared and the periphery wired before the main window exists, and cleared
    // again once it is gone, so this test's registrations don't mix with those of other tests.
    WindowRegistry::clear();
    wirePeriphery();
    {
        // The inner scope destroys the main window before the second clear.
        MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The menu name "mnuAbout" must yield a frmAbout whose parent is an MDI frame.
        auto *about = qobject_cast<frmAbout *>(main.openWindow(QStringLiteral("mnuAbout")));
        QVERIFY(about);
        auto *frame = qobject_cast<QMdiSubWindow *>(about->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->pos(), QPoint(0, 0));
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTest::mouseClick(about->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
        // The frame closes some time after the click, so QTRY retries until the workspace is empty
        // or the timeout passes.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
    }
    WindowRegistry::clear();
}

void TestAbout::opensAtTopLeftOfWorkspaceWithDialogBorder()
{
    TestHome home;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // Another window first, so that the workspace would place the next one elsewhere.
    auto *other = area.addSubWindow(new QWidget);
    other->resize(200, 150);
    other->show();

    // The window goes into a plain QMdiArea here, not through MDIMain, so its top-left place and
    // dialog border must come from frmAbout itself.
    QMdiSubWindow *frame = area.addSubWindow(new frmAbout);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(frame->pos(), QPoint(0, 0));
    QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // OK closes the whole child window.
    QTest::mouseClick(frame->widget()->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    // Only the other window is left, showing that OK closed the About frame and not just its
    // contents.
    QTRY_COMPARE(area.subWindowList().size(), 1);
}

void TestAbout::systemInfo_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("notExecutable");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("expected");  // the program started, or empty for the message

    // Rows take names in the order of kSysInfoPrograms; for example, "first wins over the others"
    // installs them all and expects only programs.at(0) to start.
    const QStringList programs = frmAbout::kSysInfoPrograms;
    QTest::newRow("none installed") << QStringList() << QStringList() << true << QString();
    QTest::newRow("first only") << QStringList{programs.at(0)} << QStringList() << true << programs.at(0);
    QTest::newRow("first wins over the others") << programs << QStringList() << true << programs.at(0);
    QTest::newRow("last only") << QStringList{programs.last()} << QStringList() << true << programs.last();
    // A file of that name without the execute permission counts as not installed, so the message
    // appears and nothing starts.
    QTest::newRow("a file that is no program") << QStringList() << QStringList{programs.at(0)} << true << QString();
    QTest::newRow("start fails") << QStringList{programs.at(0)} << QStringList() << false << QString();
}

void TestAbout::systemInfo()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, notExecutable);
    QFETCH(bool, starts);
    QFETCH(QString, expected);

    TestHome home;
    LaunchRecorder desktop;
    // Set before the click: with false, the launcher refuses the start, as in the "start fails"
    // row.
    desktop.succeed = starts;
    QHash<QString, QString> paths;
    // Full paths are kept by name because the launch records the path found on the search path,
    // not the bare name.
    for (const QString &name : installed)
        paths.insert(name, desktop.install(name));
    for (const QString &name : notExecutable)
        desktop.install(name, false);

    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QPushButton *>("cmdSysInfo"), Qt::LeftButton);

    // An empty expected value means exactly one message, with only an OK button and the program's
    // title.
    if (expected.isEmpty()) {
        QCOMPARE(Prompt::shownTexts(), QStringList{unavailable()});
        QCOMPARE(Prompt::shown().first().buttons, Prompt::Buttons(Prompt::Ok));
        QCOMPARE(Prompt::shown().first().title, Global::AppTitle());
    } else {
        QVERIFY(Prompt::shown().isEmpty());
    }
    // Only ever the first installed program is tried.
    if (installed.isEmpty()) {
        QVERIFY(desktop.launches.isEmpty());
    } else {
        // Exactly one launch even when several are installed; in "start fails" the refused attempt
        // is still recorded.
        QCOMPARE(desktop.launches.size(), 1);
        QCOMPARE(desktop.launches.first().program, paths.value(installed.first()));
        QVERIFY(desktop.launches.first().arguments.isEmpty());
    }
    // The About window stays open in every case.
    QVERIFY(about.isVisible());
}

void TestAbout::links()
{
    TestHome home;
    LaunchRecorder desktop;
    desktop.succeed = false;  // the desktop's failures are its own to report
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    QTest::mouseClick(about.findChild<QLabel *>("lblurl"), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QLabel *>("lblemail"), Qt::LeftButton);
    // A click on the plain caption lblinfo1 must start nothing, so only two launches are expected.
    QTest::mouseClick(about.findChild<QLabel *>("lblinfo1"), Qt::LeftButton);

    QCOMPARE(desktop.launches.size(), 2);
    QCOMPARE(desktop.launches.at(0).program, QStringLiteral("xdg-open"));
    QCOMPARE(desktop.launches.at(0).arguments, QStringList{frmAbout::kWebAddress});
    QCOMPARE(desktop.launches.at(1).program, QStringLiteral("xdg-open"));
    // The e-mail address is handed over with a "mailto:" prefix; no message follows even though
    // both starts failed.
    QCOMPARE(desktop.launches.at(1).arguments, QStringList{QStringLiteral("mailto:") + frmAbout::kSupportEmail});
    QVERIFY(Prompt::shown().isEmpty());
}

void TestAbout::getKeyValue_data()
{
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    // The last row uses a root other than these two and must find nothing.
    const quint32 machine = frmAbout::HKEY_LOCAL_MACHINE;
    const quint32 user = frmAbout::HKEY_CURRENT_USER;
    // A key path reads as organisation, application, then group: "Desk\\Tools\\SysInfo" with PATH
    // finds the value written as SysInfo/PATH under Desk/Tools.
    QTest::newRow("machine value in a group") << machine << "Desk\\Tools\\SysInfo" << "PATH" << true << "/opt/sysinfo/run";
    QTest::newRow("machine value at the top") << machine << "Desk\\Tools" << "Location" << true << "/opt/tools";
    // The user value differs from the machine one, so reading from the wrong scope would fail the
    // row.
    QTest::newRow("user value") << user << "Desk\\Tools\\SysInfo" << "PATH" << true << "/home/me/sysinfo";
    QTest::newRow("value missing") << machine << "Desk\\Tools\\SysInfo" << "NOPE" << false << "";
    QTest::newRow("key missing") << machine << "Desk\\Other" << "PATH" << false << "";
    QTest::newRow("no key name") << machine << "" << "PATH" << false << "";
    QTest::newRow("unknown root") << quint32(0x80000003u) << "Desk\\Tools\\SysInfo" << "PATH" << false << "";
}

void TestAbout::getKeyValue()
{
    QFETCH(quint32, root);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    TestHome home;
    QTemporaryDir machineDir;
    // Both scopes are redirected to folders of this test, so only the values written below are
    // seen.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, machineDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.configFolder());
    {
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Desk", "Tools");
        machine.setValue("Location", "/opt/tools");
        machine.setValue("SysInfo/PATH", "/opt/sysinfo/run");
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Desk", "Tools");
        user.setValue("SysInfo/PATH", "/home/me/sysinfo");
    }

    // A preset value shows that a failed lookup empties the out parameter instead of leaving it
    // untouched.
    QString read = QStringLiteral("stale");
    QCOMPARE(frmAbout::GetKeyValue(root, key, value, read), found);
    QCOMPARE(read, expected);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
