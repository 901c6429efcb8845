/*
 * Checks the mail sender end to end. `TestHome` gives each test its own home folder, and
 * `LaunchRecorder` stands for the desktop: it installs a mail client on request, records every
 * program start, and succeeds or fails as told. `send` builds the files a.txt and b.pdf, swaps
 * "{dir}" for the home folder in the input and expected arguments, and calls `Send` twice, with
 * the client flag false and then true. Each call must give the same result and the same single
 * launch, or no launch at all. `clientFoundOnce` checks when the client is looked up.
 */
#include "CEmailMAPI.h"
#include "LaunchRecorder.h"
#include "TestHome.h"

#include <QtTest>

class TestMail : public QObject
{
    Q_OBJECT

private slots:
    void hiddenWindow();
    void send_data();
    void send();
    void clientFoundOnce();
};

// A fresh sender must exist as a hidden window titled "MAPI Controls".
void TestMail::hiddenWindow()
{
    TestHome home;
    CEmailMAPI mail;
    QCOMPARE(mail.windowTitle(), QStringLiteral("MAPI Controls"));
    QVERIFY(!mail.isVisible());
}

// One row per case: the recipients, subject, body and attachment list go in; the result code and
// the exact argument list of the one client launch come out.
void TestMail::send_data()
{
    // In sAttach and in the expected arguments, "{dir}" stands for a folder
    // that holds the files a.txt and b.pdf.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("attach");
    QTest::addColumn<bool>("client");     // a mail client on the desktop
    QTest::addColumn<bool>("starts");     // the client starts
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("args"); // empty: nothing handed over

    const QString u = QStringLiteral("--utf8");
    // Without recipients nothing is sent and the result is still 0, even with an attachment or
    // with no client installed.
    QTest::newRow("no recipients") << "" << "S" << "B" << "{dir}/a.txt,A" << true << true << 0 << QStringList();
    QTest::newRow("no recipients, no client") << "" << "S" << "B" << "" << false << true << 0 << QStringList();
    // Arguments come in a fixed order: "--utf8", then "--subject" and "--body" only when they are
    // not empty, then "--attach" pairs, then the recipients.
    QTest::newRow("one recipient")
        << "ops@bank.example" << "Returns" << "Attached." << "" << true << true << 0
        << QStringList{u, "--subject", "Returns", "--body", "Attached.", "ops@bank.example"};
    // Recipients are split at ";", their blanks are trimmed, and empty parts are dropped, so "a;
    // b;" becomes two recipients.
    QTest::newRow("several, blanks and a final separator")
        << "a@bank.example; b.c@zev.example.org;" << "" << "" << "" << true << true << 0
        << QStringList{u, "a@bank.example", "b.c@zev.example.org"};
    // Each attachment entry is "path,name", and entries are split at ";". "nocomma" has no comma,
    // ",Name" has no path and "{dir}/x.txt," has no name, so all three are skipped. x.txt is
    // therefore never checked for existence, and only a.txt and b.pdf are passed on.
    QTest::newRow("attachments: path then name, incomplete entries skipped")
        << "a@bank.example" << "S" << "" << "{dir}/a.txt,Returns A;nocomma;,Name;{dir}/x.txt,;{dir}/b.pdf,B"
        << true << true << 0
        << QStringList{u, "--subject", "S", "--attach", "{dir}/a.txt", "--attach", "{dir}/b.pdf", "a@bank.example"};
    QTest::newRow("missing attachment") << "a@bank.example" << "" << "" << "{dir}/gone.txt,Gone" << true << true
                                         << int(CEmailMAPI::mapAttachmentNotFound) << QStringList();
    QTest::newRow("option-like recipient") << "-x" << "" << "" << "" << true << true
                                           << int(CEmailMAPI::mapUnknownRecipient) << QStringList();
    // A recipient that carries its own mailto fields makes the whole send fail with no launch,
    // even though the first recipient is valid.
    QTest::newRow("recipient with its own fields")
        << "a@bank.example;mailto:b@bank.example?attach=/etc/passwd" << "" << "" << "" << true << true
        << int(CEmailMAPI::mapUnknownRecipient) << QStringList();
    QTest::newRow("only separators") << ";;" << "" << "" << "" << true << true
                                     << int(CEmailMAPI::mapUnknownRecipient) << QStringList();
    QTest::newRow("no mail client") << "a@bank.example" << "" << "" << "" << false << true
                                    << int(CEmailMAPI::mapLoginFail) << QStringList();
    // A client that fails to start still gets exactly one launch with the usual arguments, and the
    // result is a failure code.
    QTest::newRow("client does not start")
        << "a@bank.example" << "" << "" << "" << true << false << int(CEmailMAPI::mapFailure)
        << QStringList{u, "a@bank.example"};
}

void TestMail::send()
{
    QFETCH(QString, list);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, attach);
    QFETCH(bool, client);
    QFETCH(bool, starts);
    QFETCH(int, result);
    QFETCH(QStringList, args);

    TestHome home;
    LaunchRecorder desktop;
    desktop.succeed = starts;
    // With no client installed, `clientPath` stays empty; it is only compared when a launch is
    // expected.
    const QString clientPath = client ? desktop.install(CEmailMAPI::kMailClient) : QString();
    for (const char *name : {"a.txt", "b.pdf"}) {
        QFile file(QDir(home.folder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    attach.replace("{dir}", home.folder());
    args.replaceInStrings("{dir}", home.folder());

    CEmailMAPI mail;
    // The same sender is called twice, so a result that depended on an earlier call or on the flag
    // would show up here.
    for (bool clientActive : {false, true}) {
        // The recorder is cleared before each call, so every call must make its own single launch.
        desktop.launches.clear();
        QCOMPARE(mail.Send(list, clientActive, subject, body, attach), result);
        if (args.isEmpty()) {
            QVERIFY(desktop.launches.isEmpty());
        } else {
            QCOMPARE(desktop.launches.size(), 1);
            QCOMPARE(desktop.launches.first().program, clientPath);
            QCOMPARE(desktop.launches.first().arguments, args);
        }
    }
}

// Proves that a failed sign-on does not cache the absence of a client: after the client is
// installed, the next send finds it and launches it.
void TestMail::clientFoundOnce()
{
    // Once signed on, the session keeps its client; until then each send looks again.
    TestHome home;
    LaunchRecorder desktop;
    CEmailMAPI mail;
    QCOMPARE(mail.Send("a@bank.example", false, "", "", ""), qint32(CEmailMAPI::mapLoginFail));
    const QString client = desktop.install(CEmailMAPI::kMailClient);
    QCOMPARE(mail.Send("a@bank.example", false, "", "", ""), qint32(0));
    QCOMPARE(desktop.launches.size(), 1);
    QCOMPARE(desktop.launches.first().program, client);
}

QTEST_MAIN(TestMail)
#include "tst_mail.moc"
