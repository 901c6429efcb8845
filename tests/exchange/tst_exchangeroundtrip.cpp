// Export, then import, gives back the same rows: every return of a small
// generated installation, exported and imported into the same installation
// emptied of its returns, holds in every column what it held before, of the
// same type and in the same stored form.

#include "Db.h"
#include "GeneratedInstallation.h"
#include "Global.h"
#include "ProformaExchange.h"
#include "ProformaExport.h"
#include "ProformaImport.h"
#include "TestHome.h"
#include "modNew.h"

#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace {

constexpr double kScale = 0.003; // 300 returns of each kind

qint64 count(const QString &sql) { return Db::scalar(gConnMain(), sql).value_or(-1).toLongLong(); }

} // namespace

class TestExchangeRoundTrip : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase();
    void generatedReturnsComeBackExactly_data();
    void generatedReturnsComeBackExactly();
};

void TestExchangeRoundTrip::initTestCase()
{
    QString error;
    QVERIFY2(openGeneratedInstallation(m_home.folder(), kScale, &error), qPrintable(error));
}

void TestExchangeRoundTrip::generatedReturnsComeBackExactly_data()
{
    QTest::addColumn<bool>("second");
    QTest::newRow("Proforma I") << false;
    QTest::newRow("Proforma II") << true;
}

void TestExchangeRoundTrip::generatedReturnsComeBackExactly()
{
    QFETCH(bool, second);
    const ProformaExchange &kind = second ? ProformaExchange::proforma2() : ProformaExchange::proforma1();
    const qint64 returns = count(QStringLiteral("SELECT count(*) FROM ") + kind.table);
    QCOMPARE(returns, qRound64(Generator::kProforma1 * kScale));
    const qint64 last = count(QStringLiteral("SELECT max(%1) FROM %2").arg(kind.keyColumn, kind.table));
    QCOMPARE(last, returns);

    const QString path = kind.exportFolder() + QStringLiteral("/all.xml");
    const auto exported = ProformaExport::run(kind, 1, last, path);
    QCOMPARE(int(exported.result), int(ProformaExport::Result::Written));
    QCOMPARE(exported.rows, returns);

    // The originals aside, the table emptied, and the file imported into it:
    // the numbers 1, 2, ... again, in the order of the file.
    const QString original = m_home.folder() + QStringLiteral("/original-%1.db").arg(kind.table);
    QVERIFY(Db::run(gConnMain(), QStringLiteral("VACUUM main INTO ?"), {original}));
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM ") + kind.table));
    const auto imported = ProformaImport::run(kind, path);
    QVERIFY2(imported.result == ProformaImport::Result::Imported, qPrintable(imported.detail));
    QCOMPARE(imported.first, 1);
    QCOMPARE(imported.last, returns);

    // Every column of every row, its type included.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("ATTACH DATABASE ? AS original"), {original}));
    QList<ExchangeColumn> columns;
    DbError error;
    QVERIFY(kind.columns(columns, &error));
    QStringList differing;
    for (const ExchangeColumn &c : std::as_const(columns))
        differing << QStringLiteral("sum(o.%1 IS NOT n.%1 OR typeof(o.%1) <> typeof(n.%1))").arg(c.name);
    QSqlQuery q(gConnMain());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*), %1 FROM original.%2 o JOIN main.%2 n ON n.%3 = o.%3")
                       .arg(differing.join(QLatin1String(", ")), kind.table, kind.keyColumn)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), returns);
    QStringList faults;
    for (int i = 0; i < columns.size(); ++i)
        if (q.value(i + 1).toLongLong() != 0)
            faults << QStringLiteral("%1 in %2 rows").arg(columns.at(i).name).arg(q.value(i + 1).toLongLong());
    q.finish();
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DETACH DATABASE original")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

QTEST_MAIN(TestExchangeRoundTrip)
#include "tst_exchangeroundtrip.moc"
