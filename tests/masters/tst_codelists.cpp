// The code lists: clsParameterMaster, clsParameterTypeMaster, gParameterMaster.

#include "CodeListBox.h"
#include "Installation.h"
#include "MastersFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "clsParameterMaster.h"
#include "clsParameterTypeMaster.h"
#include "modNew.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

using namespace MastersFixture;

namespace {

void addCode(int id, const QString &type, const QString &code, const QString &text)
{
    QVERIFY(Db::run(gConnMaster(),
                    "INSERT INTO ParameterMaster (CodeID, CodeType, Code, Description, CreatedId, UpdatedId) "
                    "VALUES (?, ?, ?, ?, 'MAKER', 'CHECKER')",
                    {id, type, code, text}));
}

// Counts the statements a connection runs that read the code lists.
class CodeListReads
{
public:
    explicit CodeListReads(const QSqlDatabase &db)
        : m_handle(Db::handle(db))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &CodeListReads::traced, this);
    }
    ~CodeListReads() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    CodeListReads(const CodeListReads &) = delete;
    CodeListReads &operator=(const CodeListReads &) = delete;
    int count() const { return m_count; }

private:
    static int traced(unsigned, void *self, void *statement, void *)
    {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).contains("FROM ParameterMaster"))
            ++static_cast<CodeListReads *>(self)->m_count;
        return 0;
    }
    sqlite3 *m_handle;
    int m_count = 0;
};

// Another copy of the program, in a process of its own, writes the text of
// a code into the master file of the installation and ends.
const char *const kWriteTextFlag = "--write-code-text";

int writeCodeText(const QString &masterFile, const QString &text)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    db.setDatabaseName(masterFile);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open() || !Db::run(db, "UPDATE ParameterMaster SET Description = ? WHERE CodeID = 1", {text}))
        return 1;
    return 0;
}

bool writeInAnotherProcess(const QString &programFolder, const QString &text)
{
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(),
               {QLatin1String(kWriteTextFlag), Installation::masterDatabaseFile(programFolder), text});
    return copy.waitForFinished(30000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

int rows(QSqlQuery q)
{
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

} // namespace

class TestCodeLists : public MastersTestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getVal();
    void emptyCodeTextIsReadOnce();
    void emptyCodeTextOutlivesNoWrite_data();
    void emptyCodeTextOutlivesNoWrite();
    void emptyCodeTextInTransactions();
    void fillList_data();
    void fillList();
    void fillListKeepsCallersText();
    void recordSets();
    void nextId();
    void keyAssignments();
    void findId();
    void insertTakesNextId();
    void updateRow();
    void updateRefusedAsDuplicateIsNotRenumbered();
    void deleteAsks();
    void setVal();
    void codeTypes();
    void sharedInstance();
};

void TestCodeLists::init()
{
    QVERIFY(freshInstall({"ParameterMaster"}, {"ParameterTypeMaster"}));
}

void TestCodeLists::cleanup()
{
    dropInstall();
}

void TestCodeLists::getVal()
{
    addCode(1, "51", " 85 ", "NAIO OFFICE");
    addCode(2, "8", "1", "DEPOSITS");
    addCode(3, "8", "O'K", "IT'S FINE");
    clsParameterMaster p;
    QCOMPARE(p.database().connectionName(), kConnMaster);
    QCOMPARE(p.GetVal("51", "85"), QString("NAIO OFFICE")); // stored blanks do not count
    QCOMPARE(p.GetVal("8", "1"), QString("DEPOSITS"));
    QCOMPARE(p.GetVal("8", "O'K"), QString("IT'S FINE"));
    QCOMPARE(p.GetVal("8", "2"), QString());
    QCOMPARE(p.GetVal("9", "1"), QString());
    // A lookup's condition narrows the codes found, until it is removed.
    p.setSQLfilter("Code <> '1'");
    QVERIFY(p.IsDirty());
    QCOMPARE(p.GetVal("8", "1"), QString());
    p.setSQLfilter("");
    QCOMPARE(p.GetVal("8", "1"), QString("DEPOSITS"));
    // A broken condition gives the empty text without a message.
    p.setSQLfilter("no such column");
    QCOMPARE(p.GetVal("8", "1"), QString());
    QVERIFY(Prompt::shown().isEmpty());
}

// The text of the empty code, which every new return asks for, is read once
// per code type and filter; a write through the class, or a connection
// opened anew, reads it again.
void TestCodeLists::emptyCodeTextIsReadOnce()
{
    addCode(1, "8", " ", "BLANK"); // a blank code, as an old database may hold one
    addCode(2, "8", "1", "DEPOSITS");
    clsParameterMaster p;
    std::optional<CodeListReads> counting(std::in_place, gConnMaster());
    const CodeListReads &reads = *counting;
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));
    QCOMPARE(p.GetVal("9", ""), QString());
    QCOMPARE(reads.count(), 2);
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));
    QCOMPARE(p.GetVal("9", ""), QString());
    QCOMPARE(reads.count(), 2);
    // Another filter is another text; a code is read each time.
    p.setSQLfilter("Code <> ' '");
    QCOMPARE(p.GetVal("8", ""), QString());
    p.setSQLfilter("");
    QCOMPARE(reads.count(), 3);
    QVERIFY(Db::run(gConnMaster(), "UPDATE ParameterMaster SET Description = 'SAVINGS' WHERE CodeID = 2"));
    QCOMPARE(p.GetVal("8", "1"), QString("SAVINGS"));
    QCOMPARE(p.GetVal("8", "1"), QString("SAVINGS"));
    QCOMPARE(reads.count(), 5);
    counting.reset(); // before the connection closes

    clsParameterMaster writer;
    QVERIFY(writer.SetVal("8", " ", "WRITTEN"));
    QCOMPARE(p.GetVal("8", ""), QString("WRITTEN"));
    QVERIFY(Db::run(gConnMaster(), "UPDATE ParameterMaster SET Description = 'AGAIN' WHERE CodeID = 1"));
    QVERIFY(modNew::OpenConnections()); // as the login does
    QCOMPARE(gParameterMaster().GetVal("8", ""), QString("AGAIN"));
}

void TestCodeLists::emptyCodeTextOutlivesNoWrite_data()
{
    // Writes the new text (bound as ?) into the blank code's row, as the
    // case's writer does; false when it could not.
    using Writer = std::function<bool(const QString &folder, const QString &text)>;
    QTest::addColumn<Writer>("write");
    const QString onMaster = "UPDATE ParameterMaster SET Description = ? WHERE CodeID = 1";
    const QString onMain = "UPDATE other.ParameterMaster SET Description = ? WHERE CodeID = 1";

    QTest::newRow("master connection") << Writer([=](const QString &, const QString &text) {
        return Db::run(gConnMaster(), onMaster, {text});
    });
    QTest::newRow("the main connection, through the attached master file")
        << Writer([=](const QString &, const QString &text) {
               return Db::run(gConnMain(), onMain, {text});
           });
    QTest::newRow("another connection to the master file")
        << Writer([=](const QString &folder, const QString &text) {
               const TestSql::SecondCopy other(folder, true);
               return other.run(onMaster, {text});
           });
    QTest::newRow("another process") << Writer([](const QString &folder, const QString &text) {
        return writeInAnotherProcess(folder, text);
    });
}

// No text of the empty code outlives a write to it: by either connection of
// the program (the main connection reaches the master file through its
// attached file), by another connection to the file, or by another copy of
// the program in a process of its own.
void TestCodeLists::emptyCodeTextOutlivesNoWrite()
{
    using Writer = std::function<bool(const QString &folder, const QString &text)>;
    QFETCH(Writer, write);
    addCode(1, "8", " ", "BLANK");
    clsParameterMaster p;
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));
    QVERIFY(write(m_home->folder(), "FIRST"));
    QCOMPARE(p.GetVal("8", ""), QString("FIRST"));
    // Once more, the text just read being the one kept.
    QVERIFY(write(m_home->folder(), "SECOND"));
    QCOMPARE(p.GetVal("8", ""), QString("SECOND"));
    QCOMPARE(p.GetVal("8", ""), QString("SECOND"));
}

// Inside a transaction, each connection's texts are what a read through it
// shows: its own writes at once, another connection's once committed.
void TestCodeLists::emptyCodeTextInTransactions()
{
    addCode(1, "8", " ", "BLANK");
    clsParameterMaster p;
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));

    // The master connection's own transaction (the migration writes the
    // code lists in one): its write shows at once, and a rollback takes it
    // back.
    QVERIFY(Global::BeginTransaction(gConnMaster()));
    QVERIFY(Db::run(gConnMaster(), "UPDATE ParameterMaster SET Description = 'UNCOMMITTED' WHERE CodeID = 1"));
    QCOMPARE(p.GetVal("8", ""), QString("UNCOMMITTED"));
    QVERIFY(Global::RollbackTransaction(gConnMaster()));
    QCOMPARE(p.GetVal("8", ""), QString("BLANK"));

    // The main connection writing the attached master file in its
    // transaction: the master connection reads the file as committed, and
    // the new text once the transaction commits.
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Db::run(gConnMain(), "UPDATE other.ParameterMaster SET Description = 'MAIN' WHERE CodeID = 1"));
    QCOMPARE(p.GetVal("8", ""), MastersFixture::scalar(gConnMaster(), "SELECT Description FROM ParameterMaster "
                                                                      "WHERE CodeID = 1").toString());
    QVERIFY(Global::CommitTransaction());
    QCOMPARE(p.GetVal("8", ""), QString("MAIN"));

    // Another copy commits while a save of the main connection is under
    // way (its transaction open, on the main file only).
    QVERIFY(Global::BeginTransaction());
    QVERIFY(Db::run(gConnMain(), "UPDATE APPL_USER SET User_Name = User_Name"));
    {
        const TestSql::SecondCopy other(m_home->folder(), true);
        QVERIFY(other.run("UPDATE ParameterMaster SET Description = 'THEIRS' WHERE CodeID = 1"));
    }
    QCOMPARE(p.GetVal("8", ""), QString("THEIRS"));
    QVERIFY(Global::CommitTransaction());
    QCOMPARE(p.GetVal("8", ""), QString("THEIRS"));
}

void TestCodeLists::fillList_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("data");
    QTest::newRow("two codes") << "1,3" << QStringList{"ONE", "THREE"} << QList<int>{1, 3};
    QTest::newRow("blanks") << " 1 , 3" << QStringList{"ONE", "THREE"} << QList<int>{1, 3};
    QTest::newRow("01 is not 1") << "01" << QStringList() << QList<int>();
    QTest::newRow("quote in code") << "9'A" << QStringList{"QUOTED"} << QList<int>{9};
    QTest::newRow("empty") << "" << QStringList() << QList<int>();
}

void TestCodeLists::fillList()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, data);
    addCode(1, "10", "1", "ONE");
    addCode(2, "10", "2", "TWO");
    addCode(3, "10", "3", "THREE");
    addCode(4, "10", "9'A", "QUOTED");
    addCode(5, "12", "1", "OTHER TYPE");
    QListWidget list;
    list.addItem("left over");
    clsParameterMaster p;
    CodeListBox::Fill(&list, p.ListedCodes("10", codes));
    QStringList gotTexts;
    QList<int> gotData;
    for (int i = 0; i < list.count(); ++i) {
        gotTexts << list.item(i)->text();
        gotData << list.item(i)->data(Qt::UserRole).toInt();
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotData, data);
}

void TestCodeLists::fillListKeepsCallersText()
{
    addCode(1, "8", "1", "ONE");
    QString codes = "1, 2";
    QListWidget list;
    CodeListBox::Fill(&list, gParameterMaster().ListedCodes("8", codes));
    QCOMPARE(codes, QString("1, 2"));
    QCOMPARE(list.count(), 1);
}

void TestCodeLists::recordSets()
{
    addCode(1, "7", "1", "RURAL");
    addCode(2, "7", "2", "URBAN");
    addCode(3, " 8", "1", "DEPOSITS");
    clsParameterMaster p;
    QCOMPARE(rows(p.POPgR()), 2);
    QSqlQuery rs = p.GetRS("8");
    QVERIFY(rs.next());
    QCOMPARE(rs.value(0).toString(), QString("DEPOSITS"));
    QCOMPARE(rs.record().count(), 1);
}

void TestCodeLists::nextId()
{
    clsParameterMaster p;
    QCOMPARE(p.GetnextId(), QString("1"));
    addCode(7, "8", "1", "A");
    addCode(12, "8", "2", "B");
    QCOMPARE(p.GetnextId(), QString("13")); // numeric, not text order
}

void TestCodeLists::keyAssignments()
{
    addCode(0, "50", "", "ROW ZERO");
    addCode(4, "50", "00", "BRANCH");
    addCode(5, "50", "01", "NAIO");
    clsParameterMaster p;
    // A type while no code is held finds the row numbered 0.
    p.setCodetype("50");
    QVERIFY(!p.IsNew());
    QCOMPARE(p.Value(), QString("ROW ZERO"));
    p.setCode("01");
    QCOMPARE(p.CodeID(), 5);
    QCOMPARE(p.Value(), QString("NAIO"));
    QCOMPARE(p.CreatedId(), QString("MAKER"));
    QVERIFY(!p.IsDirty());
    // By number: the keys are taken from the row.
    p.setCodeID(4);
    QCOMPARE(p.Code(), QString("00"));
    QCOMPARE(p.Codetype(), QString("50"));
    // A code the type does not hold: cleared, new, number 0, code and type kept.
    p.setCode("77");
    QVERIFY(p.IsNew());
    QCOMPARE(p.CodeID(), 0);
    QCOMPARE(p.Value(), QString());
    QCOMPARE(p.Code(), QString("77"));
    QCOMPARE(p.Codetype(), QString("50"));
    QCOMPARE(p.CreatedId(), QString("ADMIN"));
    // The empty code clears and marks dirty.
    p.setCode("");
    QVERIFY(p.IsDirty());

    // A row that cannot be read (here a broken filter) is reported; the
    // instance holds no other row, and the same code is read again.
    p.setCode("00");
    QCOMPARE(p.Value(), QString("BRANCH"));
    p.setSQLfilter("NO_SUCH_COLUMN = 1");
    p.setCode("01");
    QCOMPARE(Prompt::takeShown().size(), 1);
    QVERIFY(p.IsNew());
    QCOMPARE(p.CodeID(), 0);
    QCOMPARE(p.Value(), QString());
    p.setCode("01"); // the failure took the broken filter with it
    QVERIFY(!p.IsNew());
    QCOMPARE(p.Value(), QString("NAIO"));
}

void TestCodeLists::findId()
{
    addCode(3, "9", "A'1", "AD CATEGORY");
    clsParameterMaster p;
    QCOMPARE(p.FindId("9", "A'1"), 3);
    QCOMPARE(p.Value(), QString("AD CATEGORY"));
    QVERIFY(!p.IsDirty());
    p.setRemarks("changed");
    QCOMPARE(p.FindId("9", "NONE"), -1);
    QVERIFY(p.IsNew());
    QVERIFY(p.IsDirty()); // FindId leaves the flag alone
    QCOMPARE(p.Value(), QString());
    QCOMPARE(p.CodeID(), 0);
}

void TestCodeLists::insertTakesNextId()
{
    addCode(7, "8", "1", "A");
    clsParameterMaster p;
    p.setCodetype("8");
    p.setCode("2");
    QVERIFY(p.IsNew());
    p.setCodeID(0); // whatever number the caller gave
    p.setCode("2");
    p.setValue("O'NEIL'S TEXT");
    p.setRemarks("r'1");
    QVERIFY(p.IsDirty());
    QVERIFY(p.SaveData());
    QCOMPARE(p.CodeID(), 8);
    QVERIFY(!p.IsNew());
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT Code, CodeType, Description, Remarks, CreatedId, UpdatedId, CreatedDateTime "
                   "FROM ParameterMaster WHERE CodeID = 8"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("2"));
    QCOMPARE(q.value(1).toString(), QString("8"));
    QCOMPARE(q.value(2).toString(), QString("O'NEIL'S TEXT"));
    QCOMPARE(q.value(3).toString(), QString("r'1"));
    QCOMPARE(q.value(4).toString(), QString("ADMIN"));
    QCOMPARE(q.value(5).toString(), QString("ADMIN"));
    QCOMPARE(q.value(6).toString(), iso(QDate::currentDate()));

    // The same code twice in a type is refused, as stored by someone else,
    // and reported once; the record stays new and dirty.
    clsParameterMaster twice;
    twice.setCodetype("8");
    twice.setCode("3");
    addCode(20, "8", "3", "TAKEN");
    twice.setValue("MINE");
    QVERIFY(!twice.SaveData());
    QVERIFY(twice.IsNew());
    QVERIFY(twice.IsDirty());
    expectOneMessage("The code 3 of the code type 8 was stored by someone else meanwhile; nothing was saved.");
    QVERIFY(twice.lastError().isChangedMeanwhile());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 3);
}

void TestCodeLists::updateRow()
{
    addCode(4, "13", "1", "CHEST");
    clsParameterMaster p;
    p.setCodeID(4);
    p.setValue("CHEST'S TYPE");
    QVERIFY(p.SaveData());
    QSqlQuery q(gConnMaster());
    QVERIFY(q.exec("SELECT Description, CreatedId, UpdatedId, UpdatedDateTime FROM ParameterMaster WHERE CodeID = 4"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("CHEST'S TYPE"));
    QCOMPARE(q.value(1).toString(), QString("MAKER"));
    QCOMPARE(q.value(2).toString(), QString("CHECKER")); // the id as loaded
    QCOMPARE(q.value(3).toString(), iso(QDate::currentDate()));
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 1);
}

void TestCodeLists::updateRefusedAsDuplicateIsNotRenumbered()
{
    addCode(4, "13", "1", "ONE");
    addCode(5, "13", "2", "TWO");
    // The database refuses the change as a duplicate: the stored row keeps
    // its number (nothing renumbers it), and the refusal is reported.
    QVERIFY(Db::run(gConnMaster(), "CREATE TEMP TRIGGER dup BEFORE UPDATE ON ParameterMaster "
                                   "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: ParameterMaster.Code'); END"));
    clsParameterMaster p;
    p.setCodeID(5);
    p.setValue("NEW TEXT");
    QVERIFY(!p.SaveData());
    QCOMPARE(p.CodeID(), 5);
    QVERIFY(p.IsDirty());
    QCOMPARE(scalar(gConnMaster(), "SELECT Description FROM ParameterMaster WHERE CodeID = 5").toString(), QString("TWO"));
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 2);
    expectOneMessage("Error Number=-2147217900");
}

void TestCodeLists::deleteAsks()
{
    addCode(4, "13", "1", "ONE");
    clsParameterMaster p;
    QVERIFY(!p.Delete()); // no code held: nothing asked
    QVERIFY(Prompt::shown().isEmpty());

    p.setCodeID(4);
    Prompt::pushAnswer(Prompt::No);
    QVERIFY(!p.Delete());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 1);
    const auto asked = Prompt::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QString("Do you want to delete the record?"));
    QCOMPARE(asked[0].title, QString("Confirm Deletion"));
    QCOMPARE(asked[0].icon, Prompt::Icon::Question);

    Prompt::pushAnswer(Prompt::Yes);
    QVERIFY(p.Delete());
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 0);
    QCOMPARE(p.Value(), QString("ONE")); // the members stay
    QCOMPARE(p.CodeID(), 4);
}

void TestCodeLists::setVal()
{
    addCode(4, "13", "1", "ONE");
    clsParameterMaster p;
    QVERIFY(p.SetVal("13", "1", "O'NE"));
    QCOMPARE(p.GetVal("13", "1"), QString("O'NE"));
    QVERIFY(!p.SetVal("13", "2", "TWO"));
}

void TestCodeLists::codeTypes()
{
    addCode(1, "T'1", "1", "A CODE");
    clsParameterTypeMaster t;
    QCOMPARE(t.database().connectionName(), kConnMain);
    t.setCodetype("T'1");
    QVERIFY(t.IsNew());
    t.setDescription("TYPE'S TEXT");
    QVERIFY(t.SaveData());
    QVERIFY(!t.IsNew());

    clsParameterTypeMaster again;
    again.setCodetype("T'1");
    QVERIFY(!again.IsNew());
    QCOMPARE(again.Description(), QString("TYPE'S TEXT"));
    again.setDescription("CHANGED 'TEXT'");
    QVERIFY(again.SaveData());
    QCOMPARE(scalar(gConnMain(), "SELECT Description FROM ParameterTypeMaster WHERE CodeType = 'T''1'").toString(),
             QString("CHANGED 'TEXT'"));

    // A type stored twice is reported once and not retried.
    clsParameterTypeMaster dup;
    dup.setCodetype("X");
    dup.setDescription("X");
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ParameterTypeMaster VALUES ('X', 'FIRST')"));
    QVERIFY(!dup.SaveData());
    QCOMPARE(Prompt::takeShown().size(), 1);

    Prompt::pushAnswer(Prompt::Yes);
    QVERIFY(again.Delete());
    QCOMPARE(count(gConnMain(), "SELECT count(*) FROM ParameterTypeMaster"), 1);
    QCOMPARE(again.Description(), QString("CHANGED 'TEXT'"));
    // The codes of the type stay.
    QCOMPARE(count(gConnMaster(), "SELECT count(*) FROM ParameterMaster"), 1);
}

void TestCodeLists::sharedInstance()
{
    addCode(1, "8", "1", "ONE");
    clsParameterMaster &a = gParameterMaster();
    QCOMPARE(&a, &gParameterMaster());
    QCOMPARE(a.database().connectionName(), kConnMaster);
    QCOMPARE(a.GetVal("8", "1"), QString("ONE"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kWriteTextFlag) == 0)
        return writeCodeText(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestCodeLists tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_codelists.moc"
