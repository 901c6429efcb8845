#include "MDIMain.h"
#include "TestHome.h"
#include "clsNavBar.h"

#include <QAction>
#include <QToolBar>
#include <QtTest>

namespace {

const QStringList kKeys{"First", "Previous", "Next", "Last"};

// "E" for enabled, "d" for disabled, "h" for hidden, one letter per key of kKeys.
QString navStates(QToolBar *bar)
{
    QString out;
    for (const QString &key : kKeys) {
        QAction *b = bar->findChild<QAction *>(key);
        out += !b->isVisible() ? QLatin1Char('h') : b->isEnabled() ? QLatin1Char('E') : QLatin1Char('d');
    }
    return out;
}

// The toolbar of the main window, as far as the navigation bar sees it.
class Toolbar
{
public:
    explicit Toolbar(bool enabled = true)
    {
        bar.setObjectName("opBar");
        for (const char *key : {"New", "First", "Previous", "Next", "Last", "Exit"}) {
            QAction *action = bar.addAction(QString::fromLatin1(key));
            action->setObjectName(QString::fromLatin1(key));
            action->setEnabled(enabled);
        }
    }
    QAction *button(const QString &key) { return bar.findChild<QAction *>(key); }
    QString states() { return navStates(&bar); }
    bool othersUntouched() { return button("New")->isVisible() && button("Exit")->isVisible(); }
    QToolBar bar;
};

} // namespace

class TestNavBar : public QObject
{
    Q_OBJECT

private slots:
    void setNavbar_data();
    void setNavbar();
    void hideEofBof();
    void findsTheMainWindowsToolbar();
};

void TestNavBar::setNavbar_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<QString>("expected");  // First, Previous, Next, Last

    QTest::newRow("0 between, from disabled") << 0 << false << "EEEE";
    QTest::newRow("1 nothing found") << 1 << true << "dddd";
    QTest::newRow("2 on the first") << 2 << true << "ddEE";
    QTest::newRow("2 on the first, from disabled") << 2 << false << "ddEE";
    QTest::newRow("3 on the last") << 3 << true << "EEdd";
    QTest::newRow("3 on the last, from disabled") << 3 << false << "EEdd";
    QTest::newRow("4 only one") << 4 << true << "dddd";
    QTest::newRow("5 hidden") << 5 << true << "hhhh";
    QTest::newRow("7 unchanged, enabled") << 7 << true << "EEEE";
    QTest::newRow("7 unchanged, disabled") << 7 << false << "dddd";
    QTest::newRow("-1 unchanged") << -1 << true << "EEEE";
}

void TestNavBar::setNavbar()
{
    QFETCH(int, state);
    QFETCH(bool, startEnabled);
    QFETCH(QString, expected);

    Toolbar toolbar(startEnabled);
    clsNavBar(&toolbar.bar).SetNavbar(state);
    QCOMPARE(toolbar.states(), expected);
    QVERIFY(toolbar.othersUntouched());
}

void TestNavBar::hideEofBof()
{
    Toolbar atEnd;
    clsNavBar(&atEnd.bar).EOF_();
    QCOMPARE(atEnd.states(), QStringLiteral("EEdd"));

    Toolbar atStart;
    clsNavBar(&atStart.bar).BOF();
    QCOMPARE(atStart.states(), QStringLiteral("ddEE"));

    Toolbar hidden;
    clsNavBar(&hidden.bar).Hide();
    QCOMPARE(hidden.states(), QStringLiteral("hhhh"));
    QVERIFY(hidden.othersUntouched());
}

void TestNavBar::findsTheMainWindowsToolbar()
{
    TestHome home;
    // No main window yet: nothing to act on, and nothing goes wrong.
    clsNavBar().SetNavbar(1);

    QVERIFY(home.install());
    MDIMain main;
    main.show();
    auto *bar = main.findChild<QToolBar *>(QStringLiteral("opBar"));
    QVERIFY(bar);
    clsNavBar().SetNavbar(3);
    QCOMPARE(navStates(bar), QStringLiteral("EEdd"));
    clsNavBar().SetNavbar(5);
    QCOMPARE(navStates(bar), QStringLiteral("hhhh"));
    QVERIFY(bar->findChild<QAction *>(QStringLiteral("Save"))->isVisible());
}

QTEST_MAIN(TestNavBar)
#include "tst_navbar.moc"
