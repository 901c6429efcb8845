// Every window of the program as a clerk meets it on a screen of 1366 x 768:
// each page of each window read whole, nothing running into its neighbour.

#include "CheckTable.h"
#include "MDIMain.h"
#include "ReturnFixture.h"
#include "WindowDriver.h"
#include "WindowRegistry.h"
#include "Wiring.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace WindowDriver;

class TestWindows : public QObject, private ReturnFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { tearDown(); }

    void everyPageReadsWhole_data() { everyWindow(); }
    void everyPageReadsWhole();
    void tabLeavesEveryMultiLineBox_data() { everyWindow(); }
    void tabLeavesEveryMultiLineBox();

private:
    // One row per window the program can open, by the name it is opened under.
    static void everyWindow();
    QWidget *open(const QString &entry);
};

void TestWindows::init()
{
    QVERIFY(installBank([] {
        WindowRegistry::clear();
        wireCore();
        wireMasters();
        wireRegisterWindows();
        wirePeriphery();
        wireLookups();
        wireRegisterLookups();
        wireProforma1Lookups();
        wireProforma2Lookups();
        wireProforma1Windows();
        wireProforma2Windows();
        wireSecurity();
    }));
    QVERIFY(showHost());
}

void TestWindows::everyWindow()
{
    QTest::addColumn<QString>("entry");
    WindowRegistry::clear();
    wireMasters();
    wireRegisterWindows();
    wirePeriphery();
    wireProforma1Windows();
    wireProforma2Windows();
    wireSecurity();
    QStringList names = WindowRegistry::names();
    names.sort();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

QWidget *TestWindows::open(const QString &entry)
{
    QWidget *window = m_host->main()->openWindow(entry);
    QCoreApplication::processEvents();
    return window;
}

void TestWindows::everyPageReadsWhole()
{
    QFETCH(QString, entry);
    m_host->main()->resize(1366, 705);
    QWidget *window = open(entry);
    QVERIFY(window);
    const QString pictures = qEnvironmentVariable("ZEVKUL_PAGE_PICTURES");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        const auto tabs = window->findChildren<QTabWidget *>();
        QTabWidget *outer = tabs.isEmpty() ? nullptr : tabs.first();
        const int pages = outer ? outer->count() : 1;
        for (int page = 0; page < pages; ++page) {
            if (outer)
                outer->setCurrentIndex(page);
            QCoreApplication::processEvents();
            m_host->main()->grab().save(QStringLiteral("%1/%2_%3_main.png").arg(pictures, entry).arg(page));
            window->grab().save(QStringLiteral("%1/%2_%3.png").arg(pictures, entry).arg(page));
        }
        if (outer)
            outer->setCurrentIndex(0);
    }
    QCOMPARE(layoutFaults(window).join(u'\n'), QString());
    Prompt::takeShown();
}

// Tab and Shift+Tab take the clerk out of a remarks box; no tab character is
// typed into it.
void TestWindows::tabLeavesEveryMultiLineBox()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    for (QPlainTextEdit *memo : window->findChildren<QPlainTextEdit *>()) {
        CheckTable::showPage(memo);
        if (!memo->isVisible() || !memo->isEnabled() || memo->isReadOnly())
            continue;
        const QByteArray name = memo->objectName().toLatin1();
        for (const bool back : {false, true}) {
            clickInto(memo);
            QCOMPARE(QApplication::focusWidget(), memo);
            QTest::keyClicks(memo, QStringLiteral("ab"));
            leave(memo, back);
            QVERIFY2(QApplication::focusWidget() != memo, name);
            QVERIFY2(!memo->toPlainText().contains(u'\t'), name);
        }
        QCOMPARE(memo->toPlainText().toUpper(), QStringLiteral("ABAB"));
    }
    Prompt::takeShown();
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
