#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "PreparedQuery.h"
#include "Prompt.h"
#include "StatementCache.h"
#include "TestHome.h"
#include "TestSql.h"
#include "TransactionScope.h"
#include "modNew.h"

#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Five rows, 1 to 5.
const QString kFiveRows =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) SELECT i FROM n");

int rowCount(const QString &table, const QSqlDatabase &db = gConnMain())
{
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).value_or(-1).toInt();
}

void makeTables()
{
    QVERIFY(Db::run(gConnMain(), "CREATE TABLE parent(id INTEGER PRIMARY KEY, name TEXT)"));
    QVERIFY(Db::run(gConnMain(), "CREATE TABLE child(id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent(id))"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_SEQUENCE(SEQ_NAME, LAST_VALUE) VALUES ('S_TEST', 0)"));
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void sqlFunctions_data();
    void sqlFunctions();
    void errorMapping();
    void errorMessage();
    void busyIsToldAsBusy_data();
    void busyIsToldAsBusy();
    void fullDiskIsToldAsFull_data();
    void fullDiskIsToldAsFull();
    void readFailureIsToldPlainly();
    void nestedCommit();
    void innerRollbackUndoesAll();
    void levelsArePerConnection();
    void failedSecondStatementLeavesNothing();
    void sequenceInsideTransaction();
    void killedInsideTransaction();
    void commitsAreDurable();
    void boundValuesRoundTrip();
    void everyOpenIsAGenerationOfItsOwn();
    void keptStatementsLiveWhileHeld();
    void keptStatementsOfAConnectionOpenedAgain();
    void preparedQueryNeverResetsARunHeld();
    void readsTogetherSeeOneMoment();
    void readsTogetherNeverOutlastAQuestionOrAWrite();
    void readsTogetherEndWhenTheirCommitFails();
};

void TestDatabase::sqlFunctions_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QVariant>("result");
    QTest::newRow("val digits") << "val('012')" << QVariant(12);
    QTest::newRow("val leading number") << "val('12AB')" << QVariant(12);
    QTest::newRow("val none") << "val('AB')" << QVariant(0);
    QTest::newRow("val empty") << "val('')" << QVariant(0);
    QTest::newRow("val blanks") << "val('  7 ')" << QVariant(7);
    QTest::newRow("val decimal") << "val('2.5x')" << QVariant(2.5);
    QTest::newRow("val null") << "val(NULL) IS NULL" << QVariant(1);
    QTest::newRow("to_number text") << "to_number('x') IS NULL" << QVariant(1);
    QTest::newRow("to_number") << "to_number('0042')" << QVariant(42);
    QTest::newRow("mid") << "mid('ABCDEF', 2, 3)" << QVariant("BCD");
    QTest::newRow("mid rest") << "mid('ABCDEF', 4)" << QVariant("DEF");
    QTest::newRow("joining") << "trim(' 01 ') || trim('002 ')" << QVariant("01002");
}

void TestDatabase::sqlFunctions()
{
    QFETCH(QString, expr);
    QFETCH(QVariant, result);
    TestHome home;
    QVERIFY(home.install());
    for (const QSqlDatabase &db : {gConnMain(), gConnMaster()}) {
        const auto v = Db::scalar(db, "SELECT " + expr);
        QVERIFY(v.has_value());
        if (result.metaType().id() == QMetaType::Double)
            QCOMPARE(v->toDouble(), result.toDouble());
        else
            QCOMPARE(v->toString(), result.toString());
    }
    QCOMPARE(Db::val(QStringLiteral("07A")), 7.0);
}

void TestDatabase::errorMapping()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'a')"));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO child VALUES (1, 1)"));

    DbError dup;
    QVERIFY(!Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'b')", {}, &dup));
    QVERIFY(dup.isDuplicateKey());
    QCOMPARE(dup.number, DbError::kDuplicateKey);

    DbError related;
    QVERIFY(!Db::run(gConnMain(), "DELETE FROM parent WHERE id = 1", {}, &related));
    QVERIFY(related.isRelatedRecords());
    QCOMPARE(related.displayNumber(), QStringLiteral("-2147467259"));

    DbError other;
    QVERIFY(!Db::run(gConnMain(), "SELECT * FROM no_such_table", {}, &other));
    QVERIFY(other.isError());
    QVERIFY(!other.isRelatedRecords() && !other.isDuplicateKey());
    QVERIFY(other.description.contains("no_such_table"));
}

void TestDatabase::errorMessage()
{
    TestHome home;
    const DbError e = DbError::other(QStringLiteral("disk I/O error"), 10);
    e.report();
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown().first().text, QStringLiteral("Error Number=10 Description=disk I/O error"));
    QCOMPARE(Prompt::shown().first().title, QStringLiteral("Contact Administrator"));
}

// Another copy of the program holds the file past the wait: met at a
// statement, at the commit of a transaction, or in a failure that the
// driver passes on with the database's text alone, it is the one busy
// database, told as such wherever it is shown.
void TestDatabase::busyIsToldAsBusy_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("statement") << "statement";
    QTest::newRow("commit") << "commit";
    QTest::newRow("driver's commit") << "driver";
}

void TestDatabase::busyIsToldAsBusy()
{
    QFETCH(QString, where);
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    DbError busy;
    if (where == QLatin1String("driver")) {
        busy = DbError::fromSql(QSqlError(QStringLiteral("Unable to commit transaction"),
                                          QStringLiteral("database is locked"), QSqlError::TransactionError));
    } else {
        const TestSql::ShortBusyWait wait;
        const TestSql::SecondCopy other(home.folder());
        if (where == QLatin1String("statement")) {
            QVERIFY(other.holdForWriting());
            QVERIFY(!Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'a')", {}, &busy));
        } else {
            QVERIFY(other.holdForReading());
            TransactionScope transaction(gConnMain());
            QVERIFY(transaction.isActive());
            QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'a')"));
            QVERIFY(!transaction.commit());
            busy = transaction.error();
            QCOMPARE(Global::TransactionLevel(), 0);
        }
    }
    const QString text = QStringLiteral("The database is busy with the work of another user, and nothing was "
                                        "changed. Please try again.");
    QVERIFY(busy.isBusy());
    QCOMPARE(busy.description, text);
    QCOMPARE(busy.message(), text);
    busy.report();
    busy.reportDeleteRefusal();
    QCOMPARE(Prompt::shownTexts(), QStringList({text, text}));
    QCOMPARE(rowCount("parent"), 0);
}

// The disk of the database fills up: met at a statement (the file may grow
// no further), at the commit, or in a failure the driver passes on with the
// database's text alone, it is told in plain words as a full disk, as the
// export tells it, and the transaction leaves nothing behind.
void TestDatabase::fullDiskIsToldAsFull_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("statement") << "statement";
    QTest::newRow("driver's commit") << "driver";
    QTest::newRow("number alone") << "number";
}

void TestDatabase::fullDiskIsToldAsFull()
{
    QFETCH(QString, where);
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    DbError full;
    if (where == QLatin1String("driver")) {
        full = DbError::fromSql(QSqlError(QStringLiteral("Unable to commit transaction"),
                                          QStringLiteral("database or disk is full"), QSqlError::TransactionError));
    } else if (where == QLatin1String("number")) {
        full = DbError::other(QStringLiteral("database or disk is full"), 13);
    } else {
        // The file may not grow: a row larger than a page needs a new one.
        const qint64 pages = Db::scalar(gConnMain(), "PRAGMA main.page_count").value_or(0).toLongLong();
        QVERIFY(Db::run(gConnMain(), QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages)));
        TransactionScope transaction(gConnMain());
        QVERIFY(transaction.isActive());
        QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'a')"));
        QVERIFY(!Db::run(gConnMain(), "INSERT INTO parent VALUES (2, ?)", {QString(20000, QLatin1Char('x'))}, &full));
        transaction.rollback();
        QCOMPARE(Global::TransactionLevel(), 0);
    }
    const QString text = QStringLiteral("The database cannot be written: No space left on device\nNothing was changed.");
    QVERIFY(full.isDiskFull());
    QCOMPARE(full.message(), text);
    full.report();
    full.reportDeleteRefusal();
    QCOMPARE(Prompt::shownTexts(), QStringList({text, text}));
    QVERIFY(!Prompt::shown().first().title.contains(QLatin1String("Administrator")));
    QCOMPARE(rowCount("parent"), 0);
}

// A read that fails is told with the database's own words, plainly.
void TestDatabase::readFailureIsToldPlainly()
{
    TestHome home;
    QVERIFY(home.install());
    DbError error;
    QVERIFY(!Db::scalar(gConnMain(), "SELECT 1 FROM no_such_table", {}, &error));
    QVERIFY(error.isError());
    QCOMPARE(error.readMessage(),
             QStringLiteral("The database could not be read: no such table: no_such_table. Nothing was changed."));
    error.reportRead();
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown().first().title, Global::AppTitle());
    // A busy database is told as busy.
    const DbError busy = DbError::fromSql(QSqlError(QString(), QStringLiteral("database is locked"),
                                                    QSqlError::StatementError, QStringLiteral("5")));
    QCOMPARE(busy.readMessage(), DbError::busyText());
}

void TestDatabase::nestedCommit()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Global::BeginTransaction());
    QCOMPARE(Global::TransactionLevel(), 2);
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'a')"));
    QVERIFY(Global::CommitTransaction());
    QCOMPARE(Global::TransactionLevel(), 1);
    // Still inside the outer transaction: a rollback now would undo the row.
    QVERIFY(Global::CommitTransaction());
    QCOMPARE(Global::TransactionLevel(), 0);
    QVERIFY(Global::RollbackTransaction());
    QCOMPARE(rowCount("parent"), 1);
    // A commit with nothing open does not take the depth below zero.
    DbError e;
    QVERIFY(!Global::CommitTransaction(gConnMain(), &e));
    QCOMPARE(Global::TransactionLevel(), 0);
}

void TestDatabase::innerRollbackUndoesAll()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'outer')"));
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (2, 'inner')"));
    QVERIFY(Global::RollbackTransaction());
    QCOMPARE(Global::TransactionLevel(), 0);
    QCOMPARE(rowCount("parent"), 0);
    // The outer level learns that its work did not reach the database.
    QVERIFY(!Global::CommitTransaction());
    QCOMPARE(Global::TransactionLevel(), 0);
    // The next Begin starts a real transaction again.
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (3, 'again')"));
    QVERIFY(Global::RollbackTransaction());
    QCOMPARE(rowCount("parent"), 0);
}

void TestDatabase::levelsArePerConnection()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::run(gConnMaster(), "CREATE TABLE m(x)"));
    QVERIFY(Global::BeginTransaction(gConnMaster()));
    QCOMPARE(Global::TransactionLevel(gConnMaster()), 1);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO m VALUES (1)"));
    QVERIFY(Global::RollbackTransaction(gConnMaster()));
    QCOMPARE(rowCount("m", gConnMaster()), 0);
}

void TestDatabase::failedSecondStatementLeavesNothing()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'kept')"));
    {
        TransactionScope tx(gConnMain());
        QVERIFY(tx.isActive());
        QVERIFY(Db::run(gConnMain(), "UPDATE parent SET name = 'changed' WHERE id = 1"));
        QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (2, 'new')"));
        DbError e;
        QVERIFY(!Db::run(gConnMain(), "INSERT INTO child VALUES (1, 99)", {}, &e));
        QVERIFY(e.isRelatedRecords());
        // Leaving the scope without commit() undoes everything.
    }
    QCOMPARE(Global::TransactionLevel(), 0);
    QCOMPARE(rowCount("parent"), 1);
    QCOMPARE(Db::scalar(gConnMain(), "SELECT name FROM parent").value().toString(), QStringLiteral("kept"));
}

void TestDatabase::sequenceInsideTransaction()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QCOMPARE(Db::nextVal(gConnMain(), "S_TEST").value(), 1);
    {
        TransactionScope tx(gConnMain());
        QCOMPARE(Db::nextVal(gConnMain(), "S_TEST").value(), 2);
    }
    // The rolled-back number is handed out again.
    QCOMPARE(Db::nextVal(gConnMain(), "S_TEST").value(), 2);
    DbError e;
    QVERIFY(!Db::nextVal(gConnMain(), "NO_SUCH_SEQ", &e).has_value());
    QVERIFY(e.isError());
}

void TestDatabase::killedInsideTransaction()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'before')"));
    modNew::CloseConnections();

    // A second process opens the same installation, writes inside a
    // transaction and is killed before it commits.
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--write-and-die")});
    child.start();
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QVERIFY(modNew::OpenConnections());
    QCOMPARE(rowCount("parent"), 1);
    QCOMPARE(Db::scalar(gConnMain(), "SELECT name FROM parent").value().toString(), QStringLiteral("before"));
    // The database is whole and writable again.
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (2, 'after')"));
    QCOMPARE(Db::scalar(gConnMain(), "PRAGMA integrity_check").value().toString(), QStringLiteral("ok"));
}

// Both connections, on their own file and on the attached one, commit by
// deleting the rollback journal and sync the folder afterwards, so that a
// committed save survives a power cut.
void TestDatabase::commitsAreDurable()
{
    TestHome home;
    QVERIFY(home.install());
    for (int round = 0; round < 2; ++round) { // the login opens the connections again
        for (const QSqlDatabase &db : {gConnMain(), gConnMaster()}) {
            for (const QString schema : {"main", "other"}) {
                const QString where = db.connectionName() + " " + schema;
                QCOMPARE(Db::scalar(db, "PRAGMA " + schema + ".journal_mode").value_or(QVariant()).toString(),
                         QStringLiteral("delete"));
                QVERIFY2(Db::scalar(db, "PRAGMA " + schema + ".synchronous").value_or(0).toInt() == 3, qPrintable(where));
            }
        }
        QVERIFY(modNew::OpenConnections());
    }
}

void TestDatabase::boundValuesRoundTrip()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    const QString name = QStringLiteral("D'SOUZA \"& SONS\"; DROP TABLE parent; --");
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (?, ?)", {1, name}));
    QCOMPARE(Db::scalar(gConnMain(), "SELECT name FROM parent WHERE name = ?", {name}).value().toString(), name);
}

// A connection closed and opened again often gets its SQLite handle back at
// the same address; its generation is new all the same, and what a cache kept
// of the earlier open is dropped.
void TestDatabase::everyOpenIsAGenerationOfItsOwn()
{
    TestHome home;
    QVERIFY(home.install());
    QVERIFY(Db::generation(gConnMain()) != 0);
    QVERIFY(Db::generation(gConnMain()) != Db::generation(gConnMaster()));
    QCOMPARE(Db::generation(QSqlDatabase()), quint64(0));

    Db::ConnectionMark mark;
    QVERIFY(!mark.matches(gConnMain()));
    QVERIFY(mark.renew(gConnMain()));
    QVERIFY(mark.matches(gConnMain()));
    QVERIFY(!mark.renew(gConnMain()));

    QSet<quint64> generations{Db::generation(gConnMain()), Db::generation(gConnMaster())};
    for (int open = 0; open < 20; ++open) {
        QSqlQuery kept(gConnMain());
        QVERIFY(kept.prepare(QStringLiteral("SELECT count(*) FROM ZEV_SEQUENCE")));
        QVERIFY(Db::isPreparedOn(kept, gConnMain()));
        QVERIFY(modNew::OpenConnections()); // closes both connections and opens them again
        QVERIFY(!Db::isPreparedOn(kept, gConnMain()));
        QVERIFY(!mark.matches(gConnMain()));
        QVERIFY(mark.renew(gConnMain()));
        const quint64 main = Db::generation(gConnMain());
        const quint64 master = Db::generation(gConnMaster());
        QVERIFY(!generations.contains(main) && !generations.contains(master) && main != master);
        generations << main << master;
    }
}

// A statement handed out stays prepared, and its rows are not reset, for as
// long as its holder keeps it, however many others the bounded cache takes in
// and drops meanwhile.
void TestDatabase::keptStatementsLiveWhileHeld()
{
    TestHome home;
    QVERIFY(home.install());
    StatementCache cache(4);
    std::shared_ptr<QSqlQuery> held = cache.take(gConnMain(), kFiveRows);
    QVERIFY(held);
    const QSqlQuery *const first = held.get();
    QVERIFY(held->exec() && held->next());
    QCOMPARE(held->value(0).toInt(), 1);

    // Far more statements than the cache keeps, each run once.
    for (int i = 0; i < 40; ++i) {
        const std::shared_ptr<QSqlQuery> other = cache.take(gConnMain(), QStringLiteral("SELECT %1").arg(i));
        QVERIFY(other && other->exec() && other->next());
        QCOMPARE(other->value(0).toInt(), i);
        QVERIFY(cache.size() <= cache.capacity());
    }
    // The same text asked for while it is held: a statement of its own.
    const std::shared_ptr<QSqlQuery> second = cache.take(gConnMain(), kFiveRows);
    QVERIFY(second && second.get() != first);
    QVERIFY(second->exec() && second->next());
    QCOMPARE(second->value(0).toInt(), 1);
    // The first holder reads on where it was.
    QVERIFY(Db::isPreparedOn(*held, gConnMain()));
    QVERIFY(held->next());
    QCOMPARE(held->value(0).toInt(), 2);
    held->finish();

    // Let go, it serves again; the same text on the other connection is
    // another statement, of that connection.
    held.reset();
    const std::shared_ptr<QSqlQuery> again = cache.take(gConnMain(), kFiveRows);
    QCOMPARE(again.get(), first);
    const std::shared_ptr<QSqlQuery> onMaster = cache.take(gConnMaster(), kFiveRows);
    QVERIFY(onMaster && onMaster.get() != first);
    QVERIFY(Db::isPreparedOn(*onMaster, gConnMaster()));

    DbError error;
    QVERIFY(!cache.take(gConnMain(), QStringLiteral("SELECT * FROM no_such_table"), &error));
    QVERIFY(error.description.contains(QLatin1String("no_such_table")));
}

// Statements are known by the open of their connection: one held across a
// close is left finalised (and harmless) to its holder, and the connection
// opened again, often with its handle at the same address, gets its own.
void TestDatabase::keptStatementsOfAConnectionOpenedAgain()
{
    TestHome home;
    QVERIFY(home.install());
    StatementCache cache(8);
    for (int open = 0; open < 5; ++open) {
        std::shared_ptr<QSqlQuery> held = cache.take(gConnMain(), kFiveRows);
        QVERIFY(held && held->exec() && held->next());
        const std::shared_ptr<QSqlQuery> idle = cache.take(gConnMain(), QStringLiteral("SELECT 42"));
        QVERIFY(idle);
        QVERIFY(modNew::OpenConnections()); // closes both connections and opens them again
        QVERIFY(!Db::isPreparedOn(*held, gConnMain()));
        held.reset();
        for (const QString &sql : {kFiveRows, QStringLiteral("SELECT 42")}) {
            const std::shared_ptr<QSqlQuery> fresh = cache.take(gConnMain(), sql);
            QVERIFY(fresh);
            QVERIFY(Db::isPreparedOn(*fresh, gConnMain()));
            QVERIFY(fresh->exec() && fresh->next());
            QCOMPARE(fresh->value(0).toInt(), sql == kFiveRows ? 1 : 42);
            fresh->finish();
        }
        QVERIFY(cache.size() <= cache.capacity());
    }
    // A connection that is closed prepares nothing, and says so.
    modNew::CloseConnections();
    DbError error;
    QVERIFY(!cache.take(gConnMain(), kFiveRows, &error));
    QVERIFY(error.isError());
}

// A run asked for while an earlier run's rows are still being read goes to
// a statement of its own; a connection opened again leaves a held run alone.
void TestDatabase::preparedQueryNeverResetsARunHeld()
{
    TestHome home;
    QVERIFY(home.install());
    PreparedQuery query(kFiveRows + QStringLiteral(" WHERE i >= ?"));
    std::shared_ptr<QSqlQuery> outer = query.run(gConnMain(), {2});
    QVERIFY(outer && outer->next());
    QCOMPARE(outer->value(0).toInt(), 2);
    {
        const std::shared_ptr<QSqlQuery> inner = query.run(gConnMain(), {4});
        QVERIFY(inner && inner.get() != outer.get() && inner->next());
        QCOMPARE(inner->value(0).toInt(), 4);
    }
    QVERIFY(outer->next());
    QCOMPARE(outer->value(0).toInt(), 3);
    outer->finish();
    const QSqlQuery *const kept = outer.get();
    outer.reset();
    // Let go, the kept statement serves the next run.
    std::shared_ptr<QSqlQuery> next = query.run(gConnMain(), {5});
    QCOMPARE(next.get(), kept);
    QVERIFY(next->next());
    QCOMPARE(next->value(0).toInt(), 5);

    // Held across a reopen: the holder keeps a finalised statement; the next
    // run prepares on the new open.
    QVERIFY(modNew::OpenConnections());
    const std::shared_ptr<QSqlQuery> afterReopen = query.run(gConnMain(), {1});
    QVERIFY(afterReopen && afterReopen.get() != kept && afterReopen->next());
    QCOMPARE(afterReopen->value(0).toInt(), 1);
    QVERIFY(!Db::isPreparedOn(*next, gConnMain()));
}

// Run as a child process by killedInsideTransaction.
static int writeAndDie()
{
    if (!modNew::OpenConnections())
        return 2;
    Global::BeginTransaction();
    Db::run(gConnMain(), "UPDATE parent SET name = 'half' WHERE id = 1");
    Db::run(gConnMain(), "INSERT INTO parent VALUES (5, 'half')");
    ::kill(::getpid(), SIGKILL);
    return 3;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--write-and-die") == 0)
        return writeAndDie();
    TestDatabase tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_database.moc"

// Reads held together see the files at one moment, and a look at what was
// written since sees that moment too; the next look after their end sees
// what another copy wrote meanwhile. A connection in a transaction already
// is left to it.
void TestDatabase::readsTogetherSeeOneMoment()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    const TestSql::SecondCopy other(home.folder());
    Db::WriteWatch watch;
    watch.renew(gConnMain());
    {
        const Db::ReadTogether together({kConnMain, kConnMaster});
        QCOMPARE(rowCount("parent"), 0);
        QVERIFY(!watch.renew(gConnMain()));
        // Another copy cannot commit while this one reads (its wait cut
        // short here).
        const QSqlDatabase second = QSqlDatabase::database(QStringLiteral("second copy"), false);
        QVERIFY(Db::run(second, "PRAGMA busy_timeout = 100"));
        QVERIFY(!Db::run(second, "INSERT INTO parent VALUES (1, 'a')"));
        QVERIFY(Db::run(second, "PRAGMA busy_timeout = 5000"));
        QCOMPARE(rowCount("parent"), 0);
        QVERIFY(!watch.renew(gConnMain()));
    }
    QVERIFY(other.run("INSERT INTO parent VALUES (1, 'a')"));
    QVERIFY(watch.renew(gConnMain()));
    QCOMPARE(rowCount("parent"), 1);

    // Inside a transaction of the connection's own, nothing is begun nor
    // ended: the transaction goes on to its own commit.
    QVERIFY(Global::BeginTransaction(gConnMain()));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (2, 'b')"));
    {
        const Db::ReadTogether together({kConnMain});
        QCOMPARE(rowCount("parent"), 2);
    }
    QCOMPARE(Global::TransactionLevel(), 1);
    QVERIFY(Global::RollbackTransaction(gConnMain()));
    QCOMPARE(rowCount("parent"), 1);

    // Closed and opened again meanwhile: the new open is not ended by the
    // old one's end.
    {
        const Db::ReadTogether together({kConnMain});
        QVERIFY(modNew::OpenConnections());
        QVERIFY(Global::BeginTransaction(gConnMain()));
    }
    QCOMPARE(Global::TransactionLevel(), 1);
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (3, 'c')"));
    QVERIFY(Global::CommitTransaction(gConnMain()));
    QCOMPARE(rowCount("parent"), 2);
}

// Nothing waits for the user, and nothing writes, while files are held for
// reading: a question ends the reads held together first (another copy
// writes while it is shown), and so does a write transaction of the
// program itself, on that connection or another one of the same file.
void TestDatabase::readsTogetherNeverOutlastAQuestionOrAWrite()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    const TestSql::SecondCopy other(home.folder());
    const TestSql::ShortBusyWait wait;
    {
        const Db::ReadTogether together({kConnMain, kConnMaster});
        QCOMPARE(rowCount("parent"), 0);
        bool written = false;
        Prompt::whileShown([&](const Prompt::Shown &) { written = other.run("INSERT INTO parent VALUES (1, 'a')"); });
        Prompt::info(QStringLiteral("A question"));
        Prompt::whileShown({});
        QVERIFY(written);
        // What follows reads the file anew.
        QCOMPARE(rowCount("parent"), 1);
    }
    for (const QString &connection : {kConnMain, kConnMaster}) {
        const Db::ReadTogether together({kConnMain, kConnMaster});
        QVERIFY(rowCount("ZEV_SEQUENCE", QSqlDatabase::database(connection, false)) > 0);
        TransactionScope transaction(QSqlDatabase::database(connection, false));
        QVERIFY(transaction.isActive());
        QVERIFY(Db::run(QSqlDatabase::database(connection, false), "UPDATE ZEV_SEQUENCE SET LAST_VALUE = LAST_VALUE + 1"));
        QVERIFY2(transaction.commit(), qPrintable(transaction.error().description));
    }
    QVERIFY(other.run("INSERT INTO parent VALUES (2, 'b')"));
}

// Something wrote inside reads held together (nothing should), and another
// copy of the program reads the file, so that their commit cannot take it:
// they end all the same, at their end or at the start of a save, with no
// transaction left open and the nesting count at rest; what was written
// inside them is not kept, and the saves that follow work.
void TestDatabase::readsTogetherEndWhenTheirCommitFails()
{
    TestHome home;
    QVERIFY(home.install());
    makeTables();
    const TestSql::SecondCopy other(home.folder());
    const TestSql::ShortBusyWait wait;
    sqlite3 *const main = Db::handle(gConnMain());
    for (const bool saveStarts : {false, true}) {
        {
            const Db::ReadTogether together({kConnMain, kConnMaster});
            QCOMPARE(rowCount("parent"), 0);
            QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (9, 'stray')"));
            QVERIFY(other.holdForReading());
            if (saveStarts) {
                // The save's transaction begins; the other copy lets go
                // before it commits.
                TransactionScope transaction(gConnMain());
                QVERIFY2(transaction.isActive(), qPrintable(transaction.error().description));
                QCOMPARE(Global::TransactionLevel(gConnMain()), 1);
                QVERIFY(other.release());
                QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (1, 'saved')"));
                QVERIFY2(transaction.commit(), qPrintable(transaction.error().description));
            }
        }
        QVERIFY(sqlite3_get_autocommit(main));
        QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
        if (!saveStarts)
            QVERIFY(other.release());
        QCOMPARE(TestSql::rows(gConnMain(), "SELECT id FROM parent"), saveStarts ? QStringList{"1"} : QStringList());
    }

    // Later saves begin, write and commit as ever; the other copy writes too.
    TransactionScope transaction(gConnMain());
    QVERIFY2(transaction.isActive(), qPrintable(transaction.error().description));
    QVERIFY(Db::run(gConnMain(), "INSERT INTO parent VALUES (2, 'b')"));
    QVERIFY2(transaction.commit(), qPrintable(transaction.error().description));
    QVERIFY(other.run("INSERT INTO parent VALUES (3, 'c')"));
    QCOMPARE(rowCount("parent"), 3);
}
