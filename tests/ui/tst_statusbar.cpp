/*
 * Checks that StatusBar passes its message and form message to the labels given to
 * StatusPanels::attach, both through its setters and through the "Message" property. It also
 * checks which messages and cursor changes each status code gives, and that the bar keeps working
 * after its panels are destroyed.
 */
#include "StatusBar.h"
#include "StatusPanels.h"

#include <QLabel>
#include <QtTest>
#include <memory>

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void textsReachTheirPanels();
    void status_data();
    void status();
    void panelsGone();
};

void TestStatusBar::textsReachTheirPanels()
{
    QLabel message, form;
    StatusBar bar;
    StatusPanels::attach(bar, &message, &form);
    bar.setMessage(QStringLiteral("3/17"));
    QCOMPARE(bar.Message(), QStringLiteral("3/17"));
    QCOMPARE(message.text(), QStringLiteral("3/17"));
    bar.setFormMessage(QStringLiteral("Proforma I"));
    QCOMPARE(bar.FormMessage(), QStringLiteral("Proforma I"));
    QCOMPARE(form.text(), QStringLiteral("Proforma I"));
    // Setting the form message must leave the message panel alone; each text has its own panel.
    QCOMPARE(message.text(), QStringLiteral("3/17"));
    // Through the property system, as other windows may reach it.
    QVERIFY(bar.setProperty("Message", QStringLiteral("No Record found")));
    QCOMPARE(message.text(), QStringLiteral("No Record found"));
    // One instance serves the program.
    QCOMPARE(&gStatusBar(), &gStatusBar());
}

void TestStatusBar::status_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Codes 0 to 3 map to fixed messages. Codes 7 and -1 leave the "before" text that status()
    // sets, so any other code keeps the current message.
    QTest::newRow("clear") << 0 << "";
    QTest::newRow("ready") << 1 << "Ready";
    QTest::newRow("saved") << 2 << "Record Saved";
    QTest::newRow("deleted") << 3 << "Record Deleted";
    QTest::newRow("other code") << 7 << "before";
    QTest::newRow("negative code") << -1 << "before";
}

void TestStatusBar::status()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QLabel panel;
    StatusBar bar;
    StatusPanels::attach(bar, &panel, nullptr);
    bar.setMessage(QStringLiteral("before"));
    // The wait cursor is pushed before setStatus so the test can see which codes pop it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bar.setStatus(code);
    QCOMPARE(bar.Status(), code);
    QCOMPARE(bar.Message(), message);
    QCOMPARE(panel.text(), message);
    // Saved and deleted leave the normal pointer.
    QCOMPARE(QApplication::overrideCursor() == nullptr, code == 2 || code == 3);
    // The override-cursor stack is application-wide, so it is emptied here to keep the next row
    // from inheriting this row's cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestStatusBar::panelsGone()
{
    StatusBar bar;
    {
        // One label serves as both panels and is destroyed at the end of this block, before the
        // setters below run.
        auto panel = std::make_unique<QLabel>();
        StatusPanels::attach(bar, panel.get(), panel.get());
    }
    bar.setMessage(QStringLiteral("kept"));
    bar.setFormMessage(QStringLiteral("form"));
    QCOMPARE(bar.Message(), QStringLiteral("kept"));
    QCOMPARE(bar.FormMessage(), QStringLiteral("form"));
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
