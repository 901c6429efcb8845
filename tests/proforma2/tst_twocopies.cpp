// Two copies of the program saving returns at once on one installation:
// every save is stored under a number of its own, none is lost or stored
// over another, and none is refused while another copy merely holds the
// database for a moment.

#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "TestHome.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

const QStringList kTables = {QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("ZEV_KUL_T_PRFM2")};

// What one copy reported: the numbers it saved, by table.
struct Report {
    QMap<QString, QList<int>> saved;
    QStringList other;
};

Report readReport(QProcess &copy)
{
    Report r;
    const QList<QByteArray> lines = copy.readAllStandardOutput().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 3 && parts[0] == QLatin1String("saved"))
            r.saved[parts[1]] << parts[2].toInt();
        else if (!line.isEmpty() && line != QLatin1String("ready"))
            r.other << line;
    }
    return r;
}

QString nameColumn(const QString &table)
{
    return table.endsWith(QLatin1Char('1')) ? QStringLiteral("PRFM1_BRNCH_NAME") : QStringLiteral("PRFM2_BRNCH_NAME");
}

} // namespace

class TestTwoCopies : public QObject
{
    Q_OBJECT

private slots:
    void everySaveIsStored();
};

void TestTwoCopies::everySaveIsStored()
{
    TestHome home;
    QVERIFY(home.install());
    const QString go = home.folder() + QStringLiteral("/go");
    const int count = 25;

    // The copies find the installation as this test does (ZEVKUL_HOME and
    // the data sources' configuration folder), and wait for the word.
    std::unique_ptr<QProcess> copies[2];
    qint64 pids[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        auto &copy = copies[i];
        copy = std::make_unique<QProcess>();
        copy->start(QStringLiteral(RETURN_SAVER), {go, QString::number(count)});
        QVERIFY(copy->waitForStarted(10000));
        pids[i] = copy->processId();
        QVERIFY(copy->waitForReadyRead(20000));
        QVERIFY(copy->canReadLine());
        QCOMPARE(copy->readLine().trimmed(), QByteArray("ready"));
    }
    {
        QFile word(go);
        QVERIFY(word.open(QIODevice::WriteOnly));
    }
    // Meanwhile a third program holds the returns' file for a moment, as a
    // save does, though longer.
    {
        QSqlDatabase third = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("third"));
        third.setDatabaseName(Installation::mainDatabaseFile(home.folder()));
        third.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        QVERIFY(third.open());
        QSqlQuery hold(third);
        QThread::msleep(50);
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QThread::msleep(800);
        QVERIFY(hold.exec(QStringLiteral("COMMIT")));
        hold = QSqlQuery();
        third.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("third"));

    Report reports[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(copies[i]->waitForFinished(120000));
        reports[i] = readReport(*copies[i]);
        QVERIFY2(copies[i]->exitStatus() == QProcess::NormalExit && copies[i]->exitCode() == 0,
                 qPrintable(reports[i].other.join(QLatin1String(" | ")) + QString::fromUtf8(copies[i]->readAllStandardError())));
        QVERIFY2(reports[i].other.isEmpty(), qPrintable(reports[i].other.join(QLatin1String(" | "))));
    }

    for (const QString &table : kTables) {
        // Every save of both copies is a row of its own, numbered 1 to 50.
        QList<int> all = reports[0].saved.value(table) + reports[1].saved.value(table);
        QCOMPARE(reports[0].saved.value(table).size(), count);
        QCOMPARE(reports[1].saved.value(table).size(), count);
        std::sort(all.begin(), all.end());
        QList<int> expected;
        for (int n = 1; n <= 2 * count; ++n)
            expected << n;
        QCOMPARE(all, expected);
        QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT COUNT(*) FROM ") + table).value_or(-1).toInt(), 2 * count);
        // Each row holds what the copy that reported its number saved.
        for (int i = 0; i < 2; ++i) {
            const QString copyId = QStringLiteral("COPY%1").arg(pids[i]);
            for (int number : reports[i].saved.value(table)) {
                const QString name = Db::scalar(gConnMain(),
                                                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                     .arg(nameColumn(table), table, table.endsWith(QLatin1Char('1'))
                                                                                        ? QStringLiteral("PRFM1_ID")
                                                                                        : QStringLiteral("PRFM2_ID")),
                                                 {number})
                                         .value_or(QVariant())
                                         .toString();
                QVERIFY2(name.startsWith(copyId + QLatin1Char(' ')), qPrintable(name + " under " + copyId));
            }
        }
    }
}

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
