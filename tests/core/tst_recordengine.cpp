// The record engine on a small table of its own: key assignment, the one-row
// cache, dirty marking, the save's transaction, failed reads, the delete and
// the numbering.

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "RecordEngine.h"
#include "TestHome.h"
#include "TestSql.h"
#include "modNew.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

using TestSql::run;
using TestSql::scalar;

namespace {

QString tableImage()
{
    return TestSql::tableImage(QStringLiteral("T_DEMO"), QStringLiteral("ID"));
}

// How many statements prepared on the main connection read or write T_DEMO.
int demoStatements()
{
    int n = 0;
    sqlite3 *db = Db::handle(gConnMain());
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (QString::fromUtf8(sqlite3_sql(s)).contains(QLatin1String("T_DEMO")))
            ++n;
    return n;
}

// A register-like table: a two-part key, every field type, audit columns,
// and a check that lets a test make the second UPDATE fail.
const RecordSpec &demoSpec()
{
    static const RecordSpec spec(
        QStringLiteral("T_DEMO"),
        {
            RecordField::text("BK", RecordWrite::Insert).keep().alias(QStringLiteral("BANK")),
            RecordField::text("NO", RecordWrite::Insert).keep(),
            RecordField::integer("ID", RecordWrite::None),
            RecordField::text("NAME", RecordWrite::update(1)),
            RecordField::integer("QTY", RecordWrite::update(2)),
            RecordField::number("AMT", RecordWrite::update(2)),
            RecordField::date("OPENED", RecordWrite::update(2)),
            RecordField::dateTime("STAMP", RecordWrite::update(2)),
            RecordField::text("KIND", RecordWrite::update(1)).clearsTo(QVariant(QStringLiteral("00"))).trimmedOnLoad(),
            RecordField::memory("START_DATE", FieldType::Date),
            RecordField::text("CreatedId", RecordWrite::Insert).clearsTo(FieldClear::UserId),
            RecordField::date("CreatedDateTime", RecordWrite::Insert).clearsTo(FieldClear::Today),
            RecordField::text("UpdatedId", RecordWrite::update(1)).clearsTo(FieldClear::UserId),
            RecordField::date("UpdatedDateTime", RecordWrite::update(1))
                .clearsTo(FieldClear::Today)
                .todayWhenWrittenBy(RecordWrite::update(1)),
        },
        {QStringLiteral("BK"), QStringLiteral("NO")});
    return spec;
}

const RecordSpec &numberedSpec()
{
    static const RecordSpec spec = [] {
        RecordSpec s(QStringLiteral("T_NUM"),
                     {RecordField::integer("NUM", RecordWrite::Insert).keep(),
                      RecordField::text("NAME", RecordWrite::update(1))},
                     {QStringLiteral("NUM")});
        s.reloadSameKey = true;
        s.numberColumn = QStringLiteral("NUM");
        return s;
    }();
    return spec;
}

class DemoRecord : public RecordEngine
{
public:
    DemoRecord() : RecordEngine(demoSpec()) {}
    RECORD_TEXT(BK)
    RECORD_TEXT(NO)
    RECORD_TEXT(NAME)
    RECORD_INTEGER(QTY)
    RECORD_NUMBER(AMT)
    RECORD_DATE(OPENED)
    RECORD_DATETIME(STAMP)
    RECORD_TEXT(KIND)
    RECORD_DATE(START_DATE)
    RECORD_TEXT(CreatedId)
    RECORD_DATE(CreatedDateTime)
    RECORD_TEXT(UpdatedId)
    RECORD_DATE(UpdatedDateTime)
};

class NumberedRecord : public RecordEngine
{
public:
    NumberedRecord() : RecordEngine(numberedSpec()) {}
    RECORD_INTEGER(NUM)
    RECORD_TEXT(NAME)
    using RecordEngine::nextFreeNumber;
};

} // namespace

class tst_RecordEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
        gUserID = QStringLiteral("CLERK");
    }
    void cleanupTestCase() { m_home.reset(); }

    void init()
    {
        Global::ResetTransactionLevel(gConnMain());
        QVERIFY(run(QStringLiteral("DROP TABLE IF EXISTS T_DEMO")));
        QVERIFY(run(QStringLiteral("DROP TABLE IF EXISTS T_NUM")));
        QVERIFY(run(QStringLiteral(
            "CREATE TABLE T_DEMO (ID INTEGER PRIMARY KEY AUTOINCREMENT, BK TEXT, NO TEXT, NAME TEXT, "
            "QTY INTEGER CHECK (QTY IS NULL OR QTY >= 0), AMT REAL, OPENED DATE, STAMP DATE, KIND TEXT, "
            "CreatedId TEXT, CreatedDateTime DATE, UpdatedId TEXT, UpdatedDateTime DATE, UNIQUE (BK, NO))")));
        QVERIFY(run(QStringLiteral("CREATE TABLE T_NUM (NUM INTEGER PRIMARY KEY, NAME TEXT)")));
        QVERIFY(run(QStringLiteral("INSERT INTO T_DEMO (BK, NO, NAME, QTY, AMT, OPENED, KIND, CreatedId, "
                                   "CreatedDateTime, UpdatedId, UpdatedDateTime) "
                                   "VALUES ('001', '10', 'FIRST', 5, 2.5, '2020-01-31', ' 01 ', 'MAKER', "
                                   "'2019-05-01', 'CHECKER', '2019-06-01')")));
        Prompt::takeShown();
    }

    // The key: a new key loads its row (or clears and marks new), the held
    // key reads nothing, the empty key clears and marks dirty.
    void keyAssignment()
    {
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        QVERIFY(r.IsNew()); // no office "" in bank 001
        r.setSTART_DATE(QDate(2024, 1, 1));
        r.setNO(QStringLiteral("10"));
        QVERIFY(!r.IsNew());
        QVERIFY(!r.IsDirty());
        QCOMPARE(r.NAME(), QStringLiteral("FIRST"));
        QCOMPARE(r.QTY(), 5);
        QCOMPARE(r.AMT(), 2.5);
        QCOMPARE(r.OPENED(), QDate(2020, 1, 31));
        QVERIFY(!r.STAMP().isValid());
        QCOMPARE(r.KIND(), QStringLiteral("01")); // trimmed on load
        QCOMPARE(r.CreatedId(), QStringLiteral("MAKER"));
        QCOMPARE(r.START_DATE(), QDate(2024, 1, 1)); // memory only: a found row keeps it

        // The held key is a one-row cache.
        QVERIFY(run(QStringLiteral("UPDATE T_DEMO SET NAME = 'CHANGED'")));
        r.setNO(QStringLiteral("10"));
        QCOMPARE(r.NAME(), QStringLiteral("FIRST"));

        // An unknown key: cleared with the defaults of a new record, keys kept.
        r.setNO(QStringLiteral("99"));
        QVERIFY(r.IsNew());
        QVERIFY(!r.IsDirty());
        QCOMPARE(r.BK(), QStringLiteral("001"));
        QCOMPARE(r.NO(), QStringLiteral("99"));
        QCOMPARE(r.NAME(), QString());
        QCOMPARE(r.KIND(), QStringLiteral("00"));
        QCOMPARE(r.CreatedId(), QStringLiteral("CLERK"));
        QCOMPARE(r.CreatedDateTime(), QDate::currentDate());
        QVERIFY(!r.START_DATE().isValid());

        // The empty key: cleared, dirty, IsNew as it was, the other key kept.
        r.setNO(QStringLiteral("10"));
        QVERIFY(!r.IsNew());
        r.setBK(QString());
        QVERIFY(!r.IsNew());
        QVERIFY(r.IsDirty());
        QCOMPARE(r.NO(), QStringLiteral("10"));
        QCOMPARE(r.NAME(), QString());
        // ... and no row stands behind it any more: a save touches nothing.
        QVERIFY(!r.SaveData());
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_DEMO")).toString(), QStringLiteral("CHANGED"));
    }

    void reloadSameKeyWhenDescribed()
    {
        QVERIFY(run(QStringLiteral("INSERT INTO T_NUM VALUES (7, 'SEVEN')")));
        NumberedRecord r;
        r.setNUM(7);
        r.setNAME(QStringLiteral("EDITED"));
        QVERIFY(r.IsDirty());
        r.setNUM(7);
        QCOMPARE(r.NAME(), QStringLiteral("SEVEN"));
        QVERIFY(!r.IsDirty());
    }

    // Properties by name and alias; an assignment of the held value marks nothing.
    void accessByName()
    {
        DemoRecord r;
        QVERIFY(r.setValue(QStringLiteral("BANK"), QStringLiteral("001")));
        QVERIFY(r.setValue(QStringLiteral("NO"), QStringLiteral("10")));
        QCOMPARE(r.value(QStringLiteral("NAME")).toString(), QStringLiteral("FIRST"));
        QCOMPARE(r.value(QStringLiteral("BK")).toString(), QStringLiteral("001"));
        QVERIFY(!r.value(QStringLiteral("NOPE")).isValid());
        QVERIFY(!r.setValue(QStringLiteral("NOPE"), 1));

        QVERIFY(r.setValue(QStringLiteral("NAME"), QStringLiteral("FIRST")));
        QVERIFY(r.setValue(QStringLiteral("OPENED"), QDate(2020, 1, 31)));
        QVERIFY(r.setValue(QStringLiteral("QTY"), 5));
        QVERIFY(!r.IsDirty());
        QVERIFY(r.setValue(QStringLiteral("NAME"), QStringLiteral("first")));
        QVERIFY(r.IsDirty());
    }

    // A new record saved and read back: every type, quotes and non-Latin text,
    // the empty date as NULL, dates as ISO text, the audit columns.
    void saveAndReload()
    {
        DemoRecord r;
        r.setBK(QStringLiteral("0'2"));
        r.setNO(QStringLiteral("7'7"));
        QVERIFY(r.IsNew());
        const QString name = QStringLiteral("O'Brien & Söhne — शाखा");
        r.setNAME(name);
        r.setQTY(42);
        r.setAMT(1234.75);
        r.setOPENED(QDate(2021, 12, 31));
        r.setSTAMP(QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6)));
        r.setUpdatedDateTime(QDate(2000, 1, 1));
        QVERIFY2(r.SaveData(), qPrintable(r.lastError().description));
        QVERIFY(!r.IsNew());
        QVERIFY(!r.IsDirty());
        QVERIFY(!r.SaveData()); // nothing changed: nothing written
        QVERIFY(!r.lastError().isError());

        QCOMPARE(scalar(QStringLiteral("SELECT OPENED FROM T_DEMO WHERE NO = ?"), {QStringLiteral("7'7")}).toString(),
                 QStringLiteral("2021-12-31"));
        QCOMPARE(scalar(QStringLiteral("SELECT STAMP FROM T_DEMO WHERE NO = ?"), {QStringLiteral("7'7")}).toString(),
                 QStringLiteral("2022-02-03 04:05:06"));
        QCOMPARE(scalar(QStringLiteral("SELECT UpdatedDateTime FROM T_DEMO WHERE NO = ?"), {QStringLiteral("7'7")}).toString(),
                 QDate::currentDate().toString(Qt::ISODate)); // the day of the save, not the held value
        QVERIFY(scalar(QStringLiteral("SELECT KIND FROM T_DEMO WHERE NO = ?"), {QStringLiteral("7'7")}).toString()
                == QStringLiteral("00"));

        DemoRecord back;
        back.setBK(QStringLiteral("0'2"));
        back.setNO(QStringLiteral("7'7"));
        QVERIFY(!back.IsNew());
        QCOMPARE(back.NAME(), name);
        QCOMPARE(back.QTY(), 42);
        QCOMPARE(back.AMT(), 1234.75);
        QCOMPARE(back.OPENED(), QDate(2021, 12, 31));
        QCOMPARE(back.STAMP(), QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(back.CreatedId(), QStringLiteral("CLERK"));

        // A zero date goes back as NULL.
        back.setOPENED(QDate());
        QVERIFY(back.SaveData());
        QVERIFY(scalar(QStringLiteral("SELECT OPENED FROM T_DEMO WHERE NO = ?"), {QStringLiteral("7'7")}).isNull());
    }

    // A statement failing in the middle of the save leaves the table exactly
    // as it was, keeps the flags and the values, and holds the database's text.
    void failedSaveRollsBack_data()
    {
        QTest::addColumn<bool>("newRecord");
        QTest::newRow("insert") << true;
        QTest::newRow("update") << false;
    }
    void failedSaveRollsBack()
    {
        QFETCH(bool, newRecord);
        const QString before = tableImage();
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(newRecord ? QStringLiteral("11") : QStringLiteral("10"));
        QCOMPARE(r.IsNew(), newRecord);
        r.setNAME(QStringLiteral("NEW NAME")); // update 1 succeeds
        r.setQTY(-1);                          // update 2 breaks the check
        QVERIFY(!r.SaveData());
        QVERIFY(r.lastError().description.contains(QLatin1String("CHECK constraint failed")));
        QCOMPARE(r.IsNew(), newRecord);
        QVERIFY(r.IsDirty());
        QCOMPARE(r.NAME(), QStringLiteral("NEW NAME"));
        QCOMPARE(tableImage(), before);
        QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
        QVERIFY(Prompt::shownTexts().isEmpty());

        // Mended, the same object saves.
        r.setQTY(1);
        QVERIFY2(r.SaveData(), qPrintable(r.lastError().description));
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_DEMO WHERE NO = ?"), {r.NO()}).toString(),
                 QStringLiteral("NEW NAME"));
    }

    // The row was removed behind the record: an UPDATE that changes no row
    // is a failure, not a success.
    void updateOfVanishedRowFails()
    {
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("10"));
        QVERIFY(run(QStringLiteral("DELETE FROM T_DEMO")));
        r.setNAME(QStringLiteral("GHOST"));
        QVERIFY(!r.SaveData());
        QVERIFY(r.lastError().isError());
        QVERIFY(r.IsDirty());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_DEMO")).toInt(), 0);
    }

    // A read that fails clears the record (keys kept) and a save is refused
    // until a read succeeds, so one row's values never reach another row.
    void failedReadRefusesSave()
    {
        QVERIFY(run(QStringLiteral("INSERT INTO T_DEMO (BK, NO, NAME) VALUES ('001', '20', 'SECOND')")));
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("10"));
        QCOMPARE(r.NAME(), QStringLiteral("FIRST"));
        QVERIFY(run(QStringLiteral("ALTER TABLE T_DEMO RENAME COLUMN QTY TO QTY_GONE")));
        r.setNO(QStringLiteral("20"));
        QVERIFY(r.loadFailed());
        QCOMPARE(r.NO(), QStringLiteral("20"));
        QCOMPARE(r.NAME(), QString()); // not FIRST's name under SECOND's key
        QVERIFY(!r.IsDirty());
        r.setNAME(QStringLiteral("OVERWRITE"));
        QVERIFY(!r.SaveData());
        QVERIFY(r.lastError().isError());

        QVERIFY(run(QStringLiteral("ALTER TABLE T_DEMO RENAME COLUMN QTY_GONE TO QTY")));
        r.setNO(QStringLiteral("20")); // the same key reads again after a failed read
        QVERIFY(!r.loadFailed());
        QCOMPARE(r.NAME(), QStringLiteral("SECOND"));
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_DEMO WHERE NO = '20'")).toString(), QStringLiteral("SECOND"));
    }

    // A save refused because another user changed the row stays refused at
    // every try, the keys assigned again included: nothing but a read the
    // user asks for (readKey) moves the row the record compares with.
    void refusedSaveStaysRefusedUntilReadAgain()
    {
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("10"));
        r.setNAME(QStringLiteral("MINE"));
        QVERIFY(run(QStringLiteral("UPDATE T_DEMO SET NAME = 'THEIRS', QTY = 6 WHERE NO = '10'")));
        const QString theirs = tableImage();
        for (int click = 0; click < 2; ++click) {
            r.setBK(QStringLiteral("001"));
            r.setNO(QStringLiteral("10"));
            r.setNAME(QStringLiteral("MINE"));
            QVERIFY(!r.SaveData());
            QVERIFY(r.lastError().isChangedMeanwhile());
            QCOMPARE(r.NAME(), QStringLiteral("MINE"));
            QCOMPARE(tableImage(), theirs);
        }
        r.readKey(QStringLiteral("NO"), QStringLiteral("10"));
        QCOMPARE(r.NAME(), QStringLiteral("THEIRS"));
        QCOMPARE(r.QTY(), 6);
        QVERIFY(!r.IsDirty());
        r.setNAME(QStringLiteral("MINE"));
        QVERIFY2(r.SaveData(), qPrintable(r.lastError().description));
        QCOMPARE(scalar(QStringLiteral("SELECT NAME || QTY FROM T_DEMO WHERE NO = '10'")).toString(),
                 QStringLiteral("MINE6"));
        // Asked for again after one's own save, the row is read as stored,
        // another copy's change since included.
        QVERIFY(run(QStringLiteral("UPDATE T_DEMO SET QTY = 7 WHERE NO = '10'")));
        r.readKey(QStringLiteral("NO"), QStringLiteral("10"));
        QCOMPARE(r.QTY(), 7);
        QVERIFY(!r.IsDirty());
    }

    // Nothing to write is no success when the row is no longer as it was
    // read: a save of the unchanged record is refused as a changed one is,
    // and so is writing it again as it was read.
    void unchangedSaveChecksTheRow_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("untouched") << QString();
        QTest::newRow("changed") << "UPDATE T_DEMO SET KIND = '02' WHERE NO = '10'";
        QTest::newRow("deleted") << "DELETE FROM T_DEMO WHERE NO = '10'";
        QTest::newRow("deleted and reused") << "DELETE FROM T_DEMO WHERE NO = '10'; "
                                               "INSERT INTO T_DEMO (BK, NO, NAME) VALUES ('001', '10', 'FIRST')";
    }
    void unchangedSaveChecksTheRow()
    {
        QFETCH(QString, meanwhile);
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("10"));
        for (const QString &sql : meanwhile.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            QVERIFY(run(sql));
        const QString before = tableImage();
        QVERIFY(!r.SaveData());
        QCOMPARE(r.lastError().isChangedMeanwhile(), !meanwhile.isEmpty());
        if (meanwhile.startsWith(QLatin1String("DELETE")) && !meanwhile.contains(QLatin1String("INSERT")))
            QCOMPARE(r.lastError().description,
                     QStringLiteral("The row of T_DEMO no longer exists; nothing was saved."));
        QCOMPARE(tableImage(), before);
        QVERIFY(!r.IsDirty());
        // Written again as it was read (the day's date with it), or refused.
        QCOMPARE(r.updateRow(), meanwhile.isEmpty());
        QCOMPARE(r.lastError().isChangedMeanwhile(), !meanwhile.isEmpty());
        if (!meanwhile.isEmpty())
            QCOMPARE(tableImage(), before);
    }

    // A new row is inserted, never written over one that another user stored
    // under its key meanwhile: the save is refused and says so.
    void newRowUnderAKeyStoredMeanwhile()
    {
        DemoRecord r;
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("11"));
        QVERIFY(r.IsNew());
        r.setNAME(QStringLiteral("MINE"));
        QVERIFY(run(QStringLiteral("INSERT INTO T_DEMO (BK, NO, NAME) VALUES ('001', '11', 'THEIRS')")));
        const QString before = tableImage();
        for (int click = 0; click < 2; ++click) {
            QVERIFY(!r.SaveData());
            QVERIFY(r.lastError().isChangedMeanwhile());
            QCOMPARE(r.lastError().description,
                     QStringLiteral("The row of T_DEMO was stored by someone else meanwhile; nothing was saved."));
            QVERIFY(r.IsNew());
            QCOMPARE(tableImage(), before);
        }
        // Another uniqueness failure keeps the database's own text.
        QVERIFY(run(QStringLiteral("CREATE UNIQUE INDEX T_DEMO_NAME ON T_DEMO (NAME)")));
        r.setNO(QStringLiteral("12"));
        r.setNAME(QStringLiteral("THEIRS"));
        QVERIFY(!r.SaveData());
        QVERIFY(r.lastError().isDuplicateKey());
        QCOMPARE(tableImage(), before);
    }

    void deleteRemovesTheLoadedRowOnly()
    {
        QVERIFY(run(QStringLiteral("INSERT INTO T_DEMO (BK, NO, NAME) VALUES ('002', '10', 'OTHER BANK')")));
        DemoRecord r;
        QVERIFY(!r.deleteRow()); // nothing loaded
        r.setBK(QStringLiteral("001"));
        r.setNO(QStringLiteral("10"));
        QVERIFY(r.deleteRow());
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(BK) FROM T_DEMO")).toString(), QStringLiteral("002"));
        QVERIFY(!r.deleteRow()); // already gone
        r.setNO(QStringLiteral("55"));
        QVERIFY(r.IsNew());
        QVERIFY(!r.deleteRow());
    }

    // A record that goes leaves its prepared statements to the next record
    // on its connection, which loads and saves without preparing them
    // again; statements of a connection closed since are never used.
    void statementsOutliveTheirRecord()
    {
        {
            DemoRecord first;
            first.setBK(QStringLiteral("001"));
            first.setNO(QStringLiteral("10"));
            first.setNAME(QStringLiteral("ONE"));
            QVERIFY(first.SaveData());
        }
        const int kept = demoStatements();
        QVERIFY(kept >= 2); // the load and the UPDATE
        for (int round = 0; round < 3; ++round) {
            DemoRecord next;
            next.setBK(QStringLiteral("001"));
            next.setNO(QStringLiteral("10"));
            QCOMPARE(next.NAME(), QStringLiteral("ONE"));
            next.setNAME(QStringLiteral("ONE"));
            next.setNAME(QStringLiteral("TWO"));
            QVERIFY(next.SaveData());
            next.setNAME(QStringLiteral("ONE"));
            QVERIFY(next.SaveData());
        }
        QCOMPARE(demoStatements(), kept);

        // The connections opened anew, as the login does.
        QVERIFY(modNew::OpenConnections());
        DemoRecord after;
        after.setBK(QStringLiteral("001"));
        after.setNO(QStringLiteral("10"));
        QCOMPARE(after.NAME(), QStringLiteral("ONE"));
        after.setNAME(QStringLiteral("THREE"));
        QVERIFY2(after.SaveData(), qPrintable(after.lastError().description));
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_DEMO WHERE NO = '10'")).toString(), QStringLiteral("THREE"));
    }

    // A new record under a number without reading leaves the record as a load
    // of that free number does, and saves as such.
    void startNewIsALoadThatFindsNothing()
    {
        QVERIFY(run(QStringLiteral("INSERT INTO T_NUM (NUM, NAME) VALUES (3, 'THREE')")));
        NumberedRecord loaded;
        loaded.setNUM(3);
        loaded.setNUM(7);
        NumberedRecord started;
        started.setNUM(3);
        started.setNAME(QStringLiteral("TYPED"));
        started.startNew(7);
        for (const NumberedRecord *r : {&loaded, &started}) {
            QVERIFY(r->IsNew());
            QVERIFY(!r->IsDirty());
            QVERIFY(!r->hasRow());
            QVERIFY(!r->loadFailed());
            QCOMPARE(r->NUM(), 7);
            QCOMPARE(r->NAME(), QString());
        }
        started.setNAME(QStringLiteral("SEVEN"));
        QVERIFY(started.SaveData());
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_NUM WHERE NUM = 7")).toString(), QStringLiteral("SEVEN"));
        QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM T_NUM WHERE NUM = 3")).toString(), QStringLiteral("THREE"));
    }

    void nextFreeNumber_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty") << QList<int>{} << qint64(1);
        QTest::newRow("1,2,3") << QList<int>{1, 2, 3} << qint64(4);
        QTest::newRow("1,2,4") << QList<int>{1, 2, 4} << qint64(3);
        QTest::newRow("2,3") << QList<int>{2, 3} << qint64(4);
        QTest::newRow("1,3") << QList<int>{1, 3} << qint64(2);
        QTest::newRow("5,6,9,10") << QList<int>{5, 6, 9, 10} << qint64(7);
    }
    void nextFreeNumber()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(qint64, expected);
        for (int n : numbers)
            QVERIFY(run(QStringLiteral("INSERT INTO T_NUM (NUM) VALUES (?)"), {n}));
        NumberedRecord r;
        QCOMPARE(r.nextFreeNumber(), std::optional<qint64>(expected));
    }
    void nextFreeNumberReportsFailure()
    {
        QVERIFY(run(QStringLiteral("DROP TABLE T_NUM")));
        NumberedRecord r;
        QVERIFY(!r.nextFreeNumber().has_value());
        QVERIFY(r.lastError().isError());
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(tst_RecordEngine)
#include "tst_recordengine.moc"
