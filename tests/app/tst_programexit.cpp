// The program's own way out: a start that cannot open its databases tells
// the clerk and ends with its exit code, and nothing fails on the way out
// (no crash, no report of the C library or a sanitizer).
//
// The program runs in a process of its own, as this test program started
// with --as-program: the program's run from its start, with the message
// boxes answered OK and written to the standard output.

#include "Installation.h"
#include "Program.h"
#include "Prompt.h"
#include "TestHome.h"
#include "modNew.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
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

} // namespace

class TestProgramExit : public QObject
{
    Q_OBJECT

private slots:
    void haltingStartEndsCleanly_data();
    void haltingStartEndsCleanly();
};

void TestProgramExit::haltingStartEndsCleanly_data()
{
    QTest::addColumn<QString>("damaged");
    // With the master file cut off, the returns' file is open already when
    // the start halts: the process ends with a connection open.
    QTest::newRow("master file cut in half") << "master";
    QTest::newRow("returns' file cut in half") << "main";
}

void TestProgramExit::haltingStartEndsCleanly()
{
    QFETCH(QString, damaged);
    {
        TestHome home;
        QVERIFY(home.install());
        modNew::CloseConnections();
        const QString file = damaged == QLatin1String("master") ? Installation::masterDatabaseFile(home.folder())
                                                                 : Installation::mainDatabaseFile(home.folder());
        QVERIFY(cutInHalf(file));

        // The program finds the installation as this test does (ZEVKUL_HOME
        // and the data sources' configuration folder).
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {QLatin1String(kAsProgram)});
        QVERIFY(program.waitForStarted(10000));
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());

        QCOMPARE(out, QStringLiteral("shown: Can not open database. Halting application.\n"));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QCOMPARE(program.exitCode(), 1);
        for (const char *report : kReports)
            QVERIFY2(!err.contains(QLatin1String(report)), qPrintable(err));
    }
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kAsProgram) == 0) {
        Prompt::beginScript();
        Prompt::whileShown([](const Prompt::Shown &message) {
            std::printf("shown: %s\n", qPrintable(message.text));
            std::fflush(stdout);
        });
        argv[1] = argv[0];
        return Program::run(argc - 1, argv + 1);
    }
    QApplication app(argc, argv);
    TestProgramExit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programexit.moc"
