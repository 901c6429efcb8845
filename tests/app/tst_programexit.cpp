// The program's own ways out, each with its exit code, and nothing failing
// on the way out (no crash, no report of the C library or a sanitizer): a
// start that cannot open its databases, the login window closed without a
// login, and Exit after a login.
//
// The program runs in a process of its own, as this test program started
// with --as-program: the program's run from its start, with the message
// boxes answered (Yes where asked, else OK) and written to the standard
// output, and the clerk's part played on its windows as they show.

#include "Installation.h"
#include "Program.h"
#include "Prompt.h"
#include "ReportScratch.h"
#include "TestHome.h"
#include "modNew.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>

namespace {

const char *const kAsProgram = "--as-program";

// What a failure on the way out writes to the standard error: the C
// library's heap checks and the sanitizers' reports.
const char *const kReports[] = {"corrupted", "double free", "free(): invalid", "malloc():", "AddressSanitizer",
                                "LeakSanitizer", "runtime error:", "Segmentation fault"};

bool cutInHalf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2);
}

// In the program's process: what the clerk does, "cancel" (closes the login
// window) or "exit" (logs in as ADMIN, then leaves the main window).
QString &clerk()
{
    static QString what;
    return what;
}

void playTheClerk()
{
    QWidget *login = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<QMainWindow *>(window)) {
            window->close();
            return;
        }
        if (window->objectName() == QLatin1String("frmlogin"))
            login = window;
    }
    if (login && clerk() == QLatin1String("cancel")) {
        login->close();
        return;
    }
    if (login) {
        login->findChild<QLineEdit *>(QStringLiteral("txtuser"))->setText(QStringLiteral("ADMIN"));
        login->findChild<QLineEdit *>(QStringLiteral("txtpass"))->setText(QStringLiteral("admin"));
        login->findChild<QPushButton *>(QStringLiteral("cmdLogin"))->click();
    }
    QTimer::singleShot(50, playTheClerk);
}

// The environment the program runs in: this test's (ZEVKUL_HOME and the
// data sources' configuration folder, so that the program finds the
// installation as the test does), and `folder` for files of the run's own.
// The font library keeps a few blocks of its own to the end, which a leak
// check built into the program would report; they are not ours.
QProcessEnvironment programEnvironment(const QString &folder)
{
    const QString fontLeaks = folder + QStringLiteral("/font-leaks.supp");
    QFile supp(fontLeaks);
    if (supp.open(QIODevice::WriteOnly))
        supp.write("leak:libfontconfig.so\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=%1:print_suppressions=0").arg(fontLeaks));
    return environment;
}

// Runs the program in a process of its own until it ends, the clerk
// playing `clerk` (none: the start alone).
bool runProgram(QProcess &program, const QProcessEnvironment &environment, const QString &clerk)
{
    program.setProcessEnvironment(environment);
    QStringList arguments = {QLatin1String(kAsProgram)};
    if (!clerk.isEmpty())
        arguments << clerk;
    program.start(QCoreApplication::applicationFilePath(), arguments);
    return program.waitForStarted(10000) && program.waitForFinished(60000);
}

} // namespace

class TestProgramExit : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanly_data();
    void endsCleanly();
    void startLeavesWhatLinksLeadToAlone();
};

void TestProgramExit::endsCleanly_data()
{
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("clerk");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("exitCode");
    const QString halt = QStringLiteral("shown: Can not open database. Halting application.\n");
    // With the master file cut off, the returns' file is open already when
    // the start halts: the process ends with a connection open.
    QTest::newRow("halting start, master file cut in half") << "master" << "" << halt << 1;
    QTest::newRow("halting start, returns' file cut in half") << "main" << "" << halt << 1;
    QTest::newRow("login window closed") << "" << "cancel" << "" << 0;
    QTest::newRow("exit after a login") << "" << "exit" << "shown: Do you want to Exit ?\n" << 0;
}

void TestProgramExit::endsCleanly()
{
    QFETCH(QString, damaged);
    QFETCH(QString, clerk);
    QFETCH(QString, shown);
    QFETCH(int, exitCode);
    TestHome home;
    QVERIFY(home.install());
    modNew::CloseConnections();
    if (!damaged.isEmpty())
        QVERIFY(cutInHalf(damaged == QLatin1String("master") ? Installation::masterDatabaseFile(home.folder())
                                                             : Installation::mainDatabaseFile(home.folder())));

    QProcess program;
    QVERIFY(runProgram(program, programEnvironment(home.folder()), clerk));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());

    QCOMPARE(out, shown);
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QCOMPARE(program.exitCode(), exitCode);
    for (const char *report : kReports)
        QVERIFY2(!err.contains(QLatin1String(report)), qPrintable(err));
}

void TestProgramExit::startLeavesWhatLinksLeadToAlone()
{
    // Anyone may put into a shared temporary folder a link named as a
    // report folder the program left behind, or as its lock: the start
    // clears what was left behind and never what a link leads to.
    TestHome home;
    QVERIFY(home.install());
    modNew::CloseConnections();
    const QDir folder(home.folder());
    const QDir temp(folder.filePath(QStringLiteral("temp")));
    const QDir work(folder.filePath(QStringLiteral("work")));
    QVERIFY(temp.mkpath(QStringLiteral(".")) && work.mkpath(QStringLiteral("inner")));
    for (const QString &name : {QStringLiteral("returns.db"), QStringLiteral("inner/notes.txt")}) {
        QFile file(work.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    const QString prefix = temp.filePath(QLatin1String(ReportScratch::kPrefix));
    QVERIFY(QFile::link(work.path(), prefix + QStringLiteral("999999-x")));
    QVERIFY(temp.mkpath(prefix + QStringLiteral("999998-y")));
    QVERIFY(QFile::link(work.filePath(QStringLiteral("returns.db")), prefix + QStringLiteral("999998-y.lock")));
    // A folder a killed copy left behind, which goes.
    QVERIFY(temp.mkpath(prefix + QStringLiteral("999997-z")));

    QProcessEnvironment environment = programEnvironment(home.folder());
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess program;
    QVERIFY(runProgram(program, environment, QStringLiteral("cancel")));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             program.readAllStandardError().constData());

    for (const QString &name : {QStringLiteral("returns.db"), QStringLiteral("inner/notes.txt")}) {
        QFile file(work.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly) && file.readAll() == "kept", qPrintable(name));
    }
    QVERIFY(QFileInfo(prefix + QStringLiteral("999999-x")).isSymLink());
    QVERIFY(QFileInfo(prefix + QStringLiteral("999998-y.lock")).isSymLink());
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("999997-z")));
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kAsProgram) == 0) {
        Prompt::beginScript();
        Prompt::whileShown([](const Prompt::Shown &message) {
            std::printf("shown: %s\n", qPrintable(message.text));
            std::fflush(stdout);
        });
        if (argc > 2) {
            clerk() = QString::fromLocal8Bit(argv[2]);
            if (clerk() == QLatin1String("exit"))
                Prompt::pushAnswer(Prompt::Yes);
            qAddPreRoutine([] { QTimer::singleShot(50, playTheClerk); });
        }
        // The program sees its own name alone.
        int programArgc = 1;
        return Program::run(programArgc, argv);
    }
    QApplication app(argc, argv);
    TestProgramExit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programexit.moc"
