// The prompt service outside scripted mode: with the window side installed a
// message is a real message box whose chosen button comes back; without it
// nothing blocks and the cautious answer comes back.

#include "Prompt.h"
#include "PromptBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void messageBox_data();
    void messageBox();
    void messageBoxShowsItsWholeTitle();
    void modalWindow();
    void withoutWindowSide_data();
    void withoutWindowSide();
};

void TestPrompt::cleanup()
{
    Prompt::setPresenter({});
    Prompt::setModalRunner({});
}

void TestPrompt::messageBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("boxIcon");
    QTest::newRow("OK") << int(Prompt::Ok) << int(Prompt::Ok) << int(Prompt::Icon::None) << int(QMessageBox::NoIcon);
    QTest::newRow("Yes of Yes/No") << int(Prompt::Yes | Prompt::No) << int(Prompt::Yes)
                                   << int(Prompt::Icon::Question) << int(QMessageBox::Question);
    QTest::newRow("No of Yes/No") << int(Prompt::Yes | Prompt::No) << int(Prompt::No) << int(Prompt::Icon::Critical)
                                  << int(QMessageBox::Critical);
    QTest::newRow("Cancel of OK/Cancel") << int(Prompt::Ok | Prompt::Cancel) << int(Prompt::Cancel)
                                         << int(Prompt::Icon::Warning) << int(QMessageBox::Warning);
}

void TestPrompt::messageBox()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QFETCH(int, icon);
    QFETCH(int, boxIcon);
    PromptBox::install();
    QString seenText, seenTitle;
    int seenButtons = -1, seenIcon = -1;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenButtons = int(box->standardButtons());
        seenIcon = int(box->icon());
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    const Prompt::Button got = Prompt::show(QStringLiteral("Do you really want to Save?"), QStringLiteral("Title"),
                                            Prompt::Icon(icon), Prompt::Buttons(buttons));
    QCOMPARE(int(got), answer);
    QCOMPARE(seenText, QStringLiteral("Do you really want to Save?"));
    QCOMPARE(seenTitle, QStringLiteral("Title"));
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenIcon, boxIcon);
}

// A short message under a long title: the box is as wide as the title needs.
void TestPrompt::messageBoxShowsItsWholeTitle()
{
    PromptBox::install();
    int width = 0;
    int titleNeeds = 0;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        titleNeeds = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    Prompt::show(QStringLiteral("Invalid Code"), QStringLiteral("Contact Administrator - ZEV KUL System"),
                 Prompt::Icon::Information, Prompt::Ok);
    QVERIFY2(width >= titleNeeds + 60, qPrintable(QStringLiteral("%1 of %2").arg(width).arg(titleNeeds)));
}

void TestPrompt::modalWindow()
{
    PromptBox::install();
    QDialog dialog;
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    QCOMPARE(Prompt::execModal(&dialog), int(QDialog::Accepted));
}

void TestPrompt::withoutWindowSide_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << int(Prompt::Ok) << int(Prompt::Ok);
    QTest::newRow("Yes/No") << int(Prompt::Yes | Prompt::No) << int(Prompt::No);
    QTest::newRow("Yes/Cancel") << int(Prompt::Yes | Prompt::Cancel) << int(Prompt::Cancel);
}

void TestPrompt::withoutWindowSide()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QCOMPARE(int(Prompt::show(QStringLiteral("text"), QString(), Prompt::Icon::None, Prompt::Buttons(buttons))), answer);
    QDialog dialog;
    QCOMPARE(Prompt::execModal(&dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
