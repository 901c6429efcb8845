// The Proforma II record: key assignment, the one-transaction save of a new
// or stored return, loading, deleting, numbering and the two lookups.

#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "OutOfDate.h"
#include "Prompt.h"
#include "TestHome.h"
#include "Wiring.h"
#include "clsPerform_2.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM2");

QVariant scalar(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(gConnMain(), sql, binds).value_or(QVariant());
}

int rows(const QString &where = QString(), const QVariantList &binds = {})
{
    return scalar("SELECT count(*) FROM ZEV_KUL_T_PRFM2" + (where.isEmpty() ? QString() : " WHERE " + where), binds)
        .toInt();
}

void addReturn(int id, const QString &type = QStringLiteral("00"), const QString &name = QStringLiteral("OFFICE"))
{
    QVERIFY(Db::run(gConnMain(),
                    "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_BRNCH_NAME) VALUES (?, ?, ?)",
                    {id, type, name}));
}

// A trigger that refuses every statement writing `column`.
void refuseWritesOf(const QString &column, const QString &event = QStringLiteral("UPDATE OF"))
{
    QString on = event == QLatin1String("UPDATE OF") ? "UPDATE OF " + column : event;
    if (!on.contains(QLatin1String(" ON ")))
        on += QStringLiteral(" ON ZEV_KUL_T_PRFM2");
    QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TRIGGER refuse_write BEFORE %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                     .arg(on)));
}

void allowWrites()
{
    QVERIFY(Db::run(gConnMain(), "DROP TRIGGER refuse_write"));
}

// The whole row of a return, column by column, for before/after comparisons.
QVariantList rowOf(int id)
{
    QSqlQuery q(gConnMain());
    if (!Db::exec(q, "SELECT * FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ?", {id}) || !q.next())
        return {};
    QVariantList values;
    for (int i = 0; i < q.record().count(); ++i)
        values << q.value(i);
    return values;
}

// A distinct value for each property of a fully filled return: quotes, a
// remark of 2,000 characters and non-Latin text among them.
QVariant filledValue(const RecordField &c, int index)
{
    switch (c.type) {
    case FieldType::Integer:
        return 1000 + index;
    case FieldType::Date:
        return QDate(2001, 1, 1).addDays(index * 17);
    default:
        break;
    }
    if (c.property == QLatin1String("TRAN_REMARKS"))
        return QString(1992, QLatin1Char('r')) + QStringLiteral("O'Neil\"x");
    if (index % 3 == 0)
        return c.property + QStringLiteral(" D'SOUZA");
    if (index % 3 == 1)
        return c.property + QStringLiteral(" शाखा 支行 Ünïcode");
    return c.property + QStringLiteral(" ,%_;--");
}

} // namespace

class TestPerform2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshRecordHoldsNothing();
    void keyAssignment();
    void settersMarkDirtyOnlyOnChange();
    void fullReturnRoundTrips();
    void storedReturnIsUpdatedInPlace();
    void loadClearsWhatThePreviousReturnHeld();
    void failedLoadClearsAndRefusesSave();
    void failedUpdateOfNewReturnLeavesNoRow_data();
    void failedUpdateOfNewReturnLeavesNoRow();
    void failedUpdateOfStoredReturnLeavesRowAsItWas();
    void updateThatChangesNoRowFails();
    void numberTakenMeanwhileIsNotOverwritten();
    void deleteRemovesOnlyTheLoadedReturn();
    void refusedDeleteIsReported();
    void outOfDateRecordChangesNothing_data();
    void outOfDateRecordChangesNothing();
    void nextNumber_data();
    void nextNumber();
    void steppingThroughNumbers();
    void lookupsWhenTheTableCannotBeRead();
    void titleOfAReturn_data();
    void titleOfAReturn();
    void groupOfABank();
    void helpCode11_data();
    void helpCode11();
    void helpCode11TellsAFailedRead();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestPerform2::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM2"));
    gUserID = QStringLiteral("CLERK1");
}

void TestPerform2::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    m_home.reset();
}

void TestPerform2::freshRecordHoldsNothing()
{
    clsPerform_2 r;
    QCOMPARE(r.ID(), 0);
    QVERIFY(!r.IsNew());
    QVERIFY(!r.IsDirty());
    QCOMPARE(r.APPROVAR_ID(), QString());
    QCOMPARE(r.CreatedId(), QString());
    QCOMPARE(r.PRFM2_Population(), 0);
    QCOMPARE(r.LICENSE_DT(), QDate());
    // Nothing to save: a fresh record writes nothing.
    QVERIFY(!r.SaveData());
    QCOMPARE(rows(), 0);
}

void TestPerform2::keyAssignment()
{
    addReturn(5, "01", "NAIO FIVE");
    clsPerform_2 r;

    // A number without a row: a new, cleared return.
    r.setID(9);
    QCOMPARE(r.ID(), 9);
    QVERIFY(r.IsNew());
    QVERIFY(!r.IsDirty());
    QCOMPARE(r.APPROVAR_ID(), QStringLiteral("1"));
    QCOMPARE(r.CreatedId(), QStringLiteral("CLERK1"));
    QCOMPARE(r.UpdatedId(), QStringLiteral("CLERK1"));
    QCOMPARE(r.BRNCH_NAME(), QString());
    QCOMPARE(r.CreatedDateTime(), QDate());

    // A number with a row loads it, of whichever kind.
    r.setID(5);
    QVERIFY(!r.IsNew());
    QVERIFY(!r.IsDirty());
    QCOMPARE(r.BRNCH_TYPE(), QStringLiteral("01"));
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("NAIO FIVE"));

    // The same number again does not read the row again: changes stay.
    r.setBRNCH_NAME("CHANGED");
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_BRNCH_NAME = 'OTHER' WHERE PRFM2_ID = 5"));
    r.setID(5);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("CHANGED"));
    QVERIFY(r.IsDirty());

    // 0 empties the record and marks it dirty, but not new.
    r.setID(0);
    QCOMPARE(r.ID(), 0);
    QVERIFY(r.IsDirty());
    QVERIFY(!r.IsNew());
    QCOMPARE(r.BRNCH_NAME(), QString());
    QCOMPARE(r.APPROVAR_ID(), QStringLiteral("1"));
}

void TestPerform2::settersMarkDirtyOnlyOnChange()
{
    addReturn(1, "00", "OFFICE");
    clsPerform_2 r;
    r.setID(1);
    r.setBRNCH_NAME("OFFICE");
    r.setPRFM2_Population(0);
    r.setLICENSE_DT(QDate());
    QVERIFY(!r.IsDirty());
    QVERIFY(!r.SaveData()); // nothing changed, nothing written
    r.setBRNCH_NAME("Office");
    QVERIFY(r.IsDirty());
    QVERIFY(!r.IsNew());
}

void TestPerform2::fullReturnRoundTrips()
{
    // The description covers the table in its frozen order.
    QSqlQuery info(gConnMain());
    QVERIFY(Db::exec(info, "SELECT name FROM pragma_table_info('ZEV_KUL_T_PRFM2') ORDER BY cid"));
    QStringList tableColumns;
    while (info.next())
        tableColumns << info.value(0).toString();
    QCOMPARE(clsPerform_2::tableColumns(), tableColumns);
    QCOMPARE(tableColumns.size(), 153);

    // Shown under 42, the return is stored under the first free number.
    clsPerform_2 r;
    r.setID(42);
    QVERIFY(r.IsNew());
    const QList<RecordField> &fields = r.spec().fields();
    QCOMPARE(fields.size(), 127);
    QHash<QString, QVariant> expected;
    for (int i = 0; i < fields.size(); ++i) {
        const RecordField &f = fields.at(i);
        if (f.property == QLatin1String("ID"))
            continue;
        expected.insert(f.property, filledValue(f, i));
        QVERIFY(r.setValue(f.property, expected.value(f.property)));
    }
    QVERIFY(r.IsDirty());
    QVERIFY2(r.SaveData(), qPrintable(r.lastError().message()));
    QVERIFY(!r.IsNew());
    QVERIFY(!r.IsDirty());
    QCOMPARE(rows(), 1);
    QCOMPARE(r.ID(), 1);

    // Column by column in the table: each property under its own column, the
    // creation date the day of the insert, the parent chest and the unnamed
    // columns left at the database's default.
    QSqlQuery q(gConnMain());
    QVERIFY(Db::exec(q, "SELECT * FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 1"));
    QVERIFY(q.next());
    const QSqlRecord row = q.record();
    QCOMPARE(row.count(), 153);
    for (int i = 0; i < row.count(); ++i) {
        const QVariant stored = row.value(i);
        if (i >= fields.size()) {
            QVERIFY2(stored.isNull(), qPrintable(row.fieldName(i)));
            continue;
        }
        const RecordField &f = fields.at(i);
        QCOMPARE(row.fieldName(i), f.column);
        if (f.property == QLatin1String("ID"))
            QCOMPARE(stored.toInt(), 1);
        else if (f.property == QLatin1String("CreatedDateTime"))
            QCOMPARE(Global::DateFromSql(stored), QDate::currentDate());
        else if (f.property == QLatin1String("PARENT_CURRENCY"))
            QVERIFY(stored.isNull());
        else if (f.type == FieldType::Date)
            QCOMPARE(Global::DateFromSql(stored), expected.value(f.property).toDate());
        else if (f.type == FieldType::Integer)
            QCOMPARE(stored.toInt(), expected.value(f.property).toInt());
        else
            QCOMPARE(stored.toString(), expected.value(f.property).toString());
    }
    QCOMPARE(scalar("SELECT PRFM2_O_GOVT_BUS_IND FROM ZEV_KUL_T_PRFM2").toString(), r.ZEV_REGION_OFF());
    QCOMPARE(scalar("SELECT PRFM2_N_STAT_BUS_IND FROM ZEV_KUL_T_PRFM2").toString(), r.STATE_BUS_IND());
    QCOMPARE(scalar("SELECT length(PRFM2_TRAN_REMARKS) FROM ZEV_KUL_T_PRFM2").toInt(), 2000);

    // Loaded into another record, every property comes back.
    clsPerform_2 loaded;
    loaded.setID(1);
    QVERIFY(!loaded.IsNew());
    QVERIFY(!loaded.IsDirty());
    for (const RecordField &f : fields) {
        if (f.property == QLatin1String("ID"))
            continue;
        const QVariant want = f.property == QLatin1String("PARENT_CURRENCY") ? QVariant(0)
                              : f.property == QLatin1String("CreatedDateTime")
                                  ? QVariant(QDate::currentDate())
                                  : expected.value(f.property);
        QVERIFY2(loaded.value(f.property) == want,
                 qPrintable(f.property + ": " + loaded.value(f.property).toString() + " <> " + want.toString()));
    }

    // The parent chest is read from the table, and never written back.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_N_PARENT_CURRENCY = 7, PRFM2_O_ADDR = 'OLD', "
                                 "PRFM2_N_CNTR_ID = 88 WHERE PRFM2_ID = 1"));
    clsPerform_2 again;
    again.setID(1);
    QCOMPARE(again.PARENT_CURRENCY(), 7);
    again.setPARENT_CURRENCY(9);
    again.setBRNCH_NAME("RENAMED");
    QVERIFY2(again.SaveData(), qPrintable(again.lastError().message()));
    QCOMPARE(scalar("SELECT PRFM2_N_PARENT_CURRENCY FROM ZEV_KUL_T_PRFM2").toInt(), 7);
    QCOMPARE(scalar("SELECT PRFM2_O_ADDR FROM ZEV_KUL_T_PRFM2").toString(), QStringLiteral("OLD"));
    QCOMPARE(scalar("SELECT PRFM2_N_CNTR_ID FROM ZEV_KUL_T_PRFM2").toInt(), 88); // the centre id written back as held
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2").toString(), QStringLiteral("RENAMED"));
}

void TestPerform2::storedReturnIsUpdatedInPlace()
{
    addReturn(1);
    addReturn(2);
    clsPerform_2 r;
    r.setID(3);
    r.setBRNCH_NAME("FIRST");
    r.setLICENSE_DT(QDate(2024, 2, 29));
    QVERIFY(r.SaveData());
    // A second save of the same object updates the row.
    r.setBRNCH_NAME("SECOND");
    r.setLICENSE_DT(QDate());
    QVERIFY(r.SaveData());
    QCOMPARE(rows(), 3);
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(),
             QStringLiteral("SECOND"));
    QVERIFY(scalar("SELECT PRFM2_LICENSE_DT FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").isNull()); // no date is Null
    QCOMPARE(scalar("SELECT CreatedId FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(), QStringLiteral("CLERK1"));

    // The audit values of a stored return go back as they were loaded.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET UpdatedId = 'EARLIER', UpdatedDateTime = '2020-01-02' "
                                 "WHERE PRFM2_ID = 3"));
    gUserID = QStringLiteral("CLERK2");
    clsPerform_2 other;
    other.setID(3);
    other.setBRNCH_NAME("THIRD");
    QVERIFY(other.SaveData());
    QCOMPARE(scalar("SELECT UpdatedId FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(), QStringLiteral("EARLIER"));
    QCOMPARE(scalar("SELECT UpdatedDateTime FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(),
             QStringLiteral("2020-01-02"));
    QCOMPARE(scalar("SELECT CreatedId FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(), QStringLiteral("CLERK1"));
}

void TestPerform2::loadClearsWhatThePreviousReturnHeld()
{
    clsPerform_2 full;
    full.setID(1);
    full.setBRNCH_NAME("FULL");
    full.setCLS_RMK("CLOSED");
    full.setPRFM2_Population(5000);
    full.setDT_OF_BRNCH_CLS(QDate(2022, 3, 4));
    QVERIFY(full.SaveData());
    addReturn(2, "01", "SPARSE");
    // Values a column cannot hold as its type still replace what the record held.
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_DT_OF_BRNCH_CLS = 'not a date', "
                                 "PRFM2_Population = 'many' WHERE PRFM2_ID = 2"));

    clsPerform_2 r;
    r.setID(1);
    QCOMPARE(r.CLS_RMK(), QStringLiteral("CLOSED"));
    r.setID(2);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("SPARSE"));
    QCOMPARE(r.CLS_RMK(), QString());
    QCOMPARE(r.PRFM2_Population(), 0);
    QCOMPARE(r.DT_OF_BRNCH_CLS(), QDate());
    QCOMPARE(r.APPROVAR_ID(), QString()); // the row holds none

    // GetData keeps the number and the values together: a save after it
    // writes into the row the values came from.
    r.GetData(1);
    QCOMPARE(r.ID(), 1);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("FULL"));
    r.setBRNCH_NAME("FULL, RENAMED");
    QVERIFY(r.SaveData());
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 1").toString(),
             QStringLiteral("FULL, RENAMED"));
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 2").toString(),
             QStringLiteral("SPARSE"));
}

void TestPerform2::failedLoadClearsAndRefusesSave()
{
    clsPerform_2 full;
    full.setID(1);
    full.setBRNCH_NAME("FIRST RETURN");
    QVERIFY(full.SaveData());
    addReturn(2, "00", "SECOND RETURN");

    clsPerform_2 r;
    r.setID(1);
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE ZEV_KUL_T_PRFM2 RENAME TO PRFM2_AWAY"));
    r.setID(2);
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE PRFM2_AWAY RENAME TO ZEV_KUL_T_PRFM2"));
    // Nothing of the first return stands under the second number, and the
    // failure is told.
    QCOMPARE(r.ID(), 2);
    QCOMPARE(r.BRNCH_NAME(), QString());
    QVERIFY(r.lastError().isError());

    // A save is refused until a good load: the second row keeps its values.
    r.setBRNCH_TYPE("00");
    QVERIFY(!r.SaveData());
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 2").toString(),
             QStringLiteral("SECOND RETURN"));

    // The same number is read again, and then saves work.
    r.setID(2);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("SECOND RETURN"));
    r.setBRNCH_NAME("SECOND, CHANGED");
    QVERIFY(r.SaveData());
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 2").toString(),
             QStringLiteral("SECOND, CHANGED"));
}

// A value of any column refused in a new return's save leaves no row, keeps
// the flags and tells why: columns of the key row, of the first, the fourth
// and the fifth of the statements that the one INSERT writes at once.
void TestPerform2::failedUpdateOfNewReturnLeavesNoRow_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("key row") << "INSERT ON ZEV_KUL_T_PRFM2 WHEN NEW.PRFM2_MICR_CODE = 'REFUSED'";
    QTest::newRow("first update") << "INSERT ON ZEV_KUL_T_PRFM2 WHEN NEW.PRFM2_N_BUS_STAT = 'REFUSED'";
    QTest::newRow("fourth update") << "INSERT ON ZEV_KUL_T_PRFM2 WHEN NEW.PRFM2_COMU_FAC_DT = '2023-01-01'";
    QTest::newRow("fifth update") << "INSERT ON ZEV_KUL_T_PRFM2 WHEN NEW.PRFM2_N_ADDR1 = 'REFUSED'";
}

void TestPerform2::failedUpdateOfNewReturnLeavesNoRow()
{
    QFETCH(QString, event);
    addReturn(1, "00", "KEPT");
    const QVariantList before = rowOf(1);
    refuseWritesOf(QString(), event);

    clsPerform_2 r;
    r.setID(2);
    r.setBRNCH_NAME("NEW ONE");
    r.setCOMU_FAC_DT(QDate(2023, 1, 1));
    r.setMICR_CODE("REFUSED");
    r.setBUS_STAT("REFUSED");
    r.setADDR1("REFUSED");
    QVERIFY(!r.SaveData());
    QCOMPARE(rows(), 1);
    QCOMPARE(rowOf(1), before);
    QVERIFY(r.IsNew());
    QVERIFY(r.IsDirty());
    QVERIFY2(r.lastError().description.contains("refused by the test"), qPrintable(r.lastError().description));
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QCOMPARE(Prompt::shownTexts(), QStringList()); // the record shows nothing; the window tells

    // Once the database takes it, the same record saves.
    allowWrites();
    QVERIFY2(r.SaveData(), qPrintable(r.lastError().message()));
    QCOMPARE(scalar("SELECT PRFM2_COMU_FAC_DT FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 2").toString(),
             QStringLiteral("2023-01-01"));
    QVERIFY(!r.lastError().isError());
}

void TestPerform2::failedUpdateOfStoredReturnLeavesRowAsItWas()
{
    clsPerform_2 r;
    r.setID(1);
    r.setBRNCH_NAME("BEFORE");
    r.setPRFM2_BK_NAME("BANK BEFORE");
    QVERIFY(r.SaveData());
    const QVariantList before = rowOf(1);

    refuseWritesOf("PRFM2_BK_NAME"); // written together with the name
    r.setBRNCH_NAME("AFTER");
    r.setPRFM2_BK_NAME("BANK AFTER");
    QVERIFY(!r.SaveData());
    QCOMPARE(rowOf(1), before);
    QVERIFY(!r.IsNew());
    QVERIFY(r.IsDirty());
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);

    allowWrites();
    QVERIFY(r.SaveData());
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 1").toString(),
             QStringLiteral("AFTER"));
}

void TestPerform2::updateThatChangesNoRowFails()
{
    addReturn(6);
    clsPerform_2 r;
    r.setID(6);
    QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 6"));
    r.setBRNCH_NAME("GONE MEANWHILE");
    QVERIFY(!r.SaveData());
    QCOMPARE(rows(), 0);
    QVERIFY(r.IsDirty());
    QVERIFY(r.lastError().isError());
}

// Two windows show the same new number; each return is stored under the next
// free number at its save, and the first one's row is left alone.
void TestPerform2::numberTakenMeanwhileIsNotOverwritten()
{
    addReturn(1);
    clsPerform_2 first, second;
    first.setID(first.GetnextId().toInt());
    second.setID(second.GetnextId().toInt());
    QCOMPARE(second.ID(), 2);
    first.setBRNCH_NAME("FIRST WINDOW");
    second.setBRNCH_NAME("SECOND WINDOW");
    QVERIFY(first.SaveData());
    const QVariantList before = rowOf(2);
    QVERIFY2(second.SaveData(), qPrintable(second.lastError().message()));
    QCOMPARE(rowOf(2), before);
    QCOMPARE(first.ID(), 2);
    QCOMPARE(second.ID(), 3);
    QVERIFY(!second.IsNew());
    QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = 3").toString(),
             QStringLiteral("SECOND WINDOW"));
    // The next save of the second return changes its own row.
    second.setBRNCH_NAME("SECOND, CHANGED");
    QVERIFY(second.SaveData());
    QCOMPARE(rowOf(2), before);
    QCOMPARE(rows(), 3);
}

void TestPerform2::deleteRemovesOnlyTheLoadedReturn()
{
    addReturn(1, "00", "BRANCH");
    addReturn(2, "01", "NAIO");

    // A loaded return goes; the record is emptied.
    clsPerform_2 r;
    r.setID(1);
    QVERIFY(r.Delete());
    QCOMPARE(rows("PRFM2_ID = 1"), 0);
    QCOMPARE(r.ID(), 0);
    QCOMPARE(r.BRNCH_NAME(), QString());
    QCOMPARE(r.APPROVAR_ID(), QStringLiteral("1"));

    // A window holding an unsaved number never deletes the return another
    // window has saved under it meanwhile.
    clsPerform_2 unsaved, other;
    unsaved.setID(3);
    other.setID(3);
    other.setBRNCH_NAME("SAVED ELSEWHERE");
    QVERIFY(other.SaveData());
    QVERIFY(unsaved.Delete());
    QCOMPARE(rows("PRFM2_ID = 3"), 1);

    QCOMPARE(Prompt::shownTexts(), QStringList());

    // A return whose kind changed since it was loaded is not this record's:
    // the delete is refused and says so.
    clsPerform_2 naio;
    naio.setID(2);
    QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_BRNCH_TYPE = '00' WHERE PRFM2_ID = 2"));
    QVERIFY(!naio.Delete());
    QCOMPARE(rows("PRFM2_ID = 2"), 1);
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("Return 2 has been changed by someone else since it was read; nothing was deleted."),
             qPrintable(shown[0]));
}

void TestPerform2::refusedDeleteIsReported()
{
    addReturn(1, "00", "BRANCH");
    refuseWritesOf(QString(), "DELETE");
    clsPerform_2 r;
    r.setID(1);
    QVERIFY(!r.Delete());
    QCOMPARE(rows(), 1);
    QCOMPARE(r.ID(), 1);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("BRANCH"));
    const QStringList shown = Prompt::shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith("Error Number & Description"), qPrintable(shown.first()));
    QVERIFY(shown.first().contains("refused by the test"));
}

void TestPerform2::outOfDateRecordChangesNothing_data()
{
    OutOfDate::addRows();
}

// A return written with empty (NULL) columns, loaded and saved once by a
// window; then another copy of the program changes it, or deletes it and
// saves another return under its number. The window's save or delete
// changes nothing and says why; untouched, the return is saved or deleted.
void TestPerform2::outOfDateRecordChangesNothing()
{
    QFETCH(bool, deleting);
    QFETCH(QString, meanwhile);
    addReturn(996, "01", "FIRST CLERK");
    clsPerform_2 r;
    r.setID(996);
    r.setADDR("SAVED ONCE");
    QVERIFY(r.SaveData());
    QVERIFY(OutOfDate::happen(
        meanwhile, m_home->folder(),
        {"UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_N_WRK_STAT_IND = '2' WHERE PRFM2_ID = ?",
         "DELETE FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ?",
         "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_BRNCH_NAME) VALUES (?, '01', 'SECOND CLERK')",
         {996}}));
    const QString before = TestSql::tableImage(kTable, "PRFM2_ID");

    const bool done = deleting ? r.Delete() : (r.setBRNCH_NAME("TYPED"), r.SaveData());
    const QStringList shown = Prompt::shownTexts();
    Prompt::takeShown();
    const QString refusal = OutOfDate::refusal(QStringLiteral("Return 996"), meanwhile, deleting);
    if (refusal.isEmpty()) {
        QVERIFY2(done, qPrintable(r.lastError().description));
        QCOMPARE(shown, QStringList());
        QCOMPARE(rows(), deleting ? 0 : 1);
        if (!deleting)
            QCOMPARE(scalar("SELECT PRFM2_BRNCH_NAME || PRFM2_N_ADDR FROM ZEV_KUL_T_PRFM2").toString(),
                     QStringLiteral("TYPEDSAVED ONCE"));
        return;
    }
    OutOfDate::verifyRefused(done, shown, r.lastError(), refusal, deleting);
    QCOMPARE(TestSql::tableImage(kTable, "PRFM2_ID"), before);
    QCOMPARE(r.ID(), 996);
    if (!deleting) {
        QVERIFY(r.IsDirty());
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("TYPED"));
    }
}

void TestPerform2::nextNumber_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty") << QList<int>() << "1";
    QTest::newRow("1 2 5") << QList<int>({1, 2, 5}) << "3";
    QTest::newRow("5 6") << QList<int>({5, 6}) << "7";
    QTest::newRow("1 2 3") << QList<int>({1, 2, 3}) << "4";
    QTest::newRow("1 3") << QList<int>({1, 3}) << "2";
    QTest::newRow("both kinds share it") << QList<int>({1, -2, 3}) << "4";
}

void TestPerform2::nextNumber()
{
    QFETCH(QList<int>, ids);
    QFETCH(QString, next);
    for (int id : ids)
        addReturn(qAbs(id), id < 0 ? "01" : "00");
    clsPerform_2 r;
    r.setID(1);
    const bool dirty = r.IsDirty();
    QCOMPARE(r.GetnextId(), next);
    QCOMPARE(r.ID(), 1); // the record is not touched
    QCOMPARE(r.IsDirty(), dirty);
}

void TestPerform2::steppingThroughNumbers()
{
    clsPerform_2 r;
    QCOMPARE(r.GetFirstCode(), 0);
    QCOMPARE(r.GetLastCode(), 0);
    QCOMPARE(r.GetNextCode(5), 5);
    addReturn(3);
    addReturn(8, "01");
    addReturn(12);
    QCOMPARE(r.GetFirstCode(), 3);
    QCOMPARE(r.GetLastCode(), 12);
    QCOMPARE(r.GetNextCode(3), 8);
    QCOMPARE(r.GetNextCode(12), 12);
    QCOMPARE(r.GetPreviousCode(8), 3);
    QCOMPARE(r.GetPreviousCode(3), 3);
    QCOMPARE(r.GetPreviousCode(100), 12);
}

void TestPerform2::lookupsWhenTheTableCannotBeRead()
{
    addReturn(1);
    addReturn(2);
    clsPerform_2 r;
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE ZEV_KUL_T_PRFM2 RENAME TO PRFM2_AWAY"));
    // No number is proposed (never "1", which may be taken), and the reason is kept.
    QCOMPARE(r.GetnextId(), QString());
    QVERIFY(r.lastError().isError());
    QCOMPARE(r.GetNextCode(1), 1);
    QCOMPARE(r.GetPreviousCode(2), 2);
    QCOMPARE(r.GetFirstCode(), 0);
    QCOMPARE(r.GetLastCode(), 0);
    QCOMPARE(r.GetTitle(1, "00"), QString());
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE PRFM2_AWAY RENAME TO ZEV_KUL_T_PRFM2"));
    QCOMPARE(r.GetnextId(), QStringLiteral("3"));
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

void TestPerform2::titleOfAReturn_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("branch return") << 1 << "00" << "MAIN BRANCH";
    QTest::newRow("NAIO return") << 2 << "01" << "ATM O'HARA";
    QTest::newRow("other kind") << 1 << "01" << "";
    QTest::newRow("no such number") << 9 << "00" << "";
    QTest::newRow("quote in the kind") << 1 << "00' OR '1'='1" << "";
    QTest::newRow("no name") << 3 << "00" << "";
}

void TestPerform2::titleOfAReturn()
{
    QFETCH(int, id);
    QFETCH(QString, type);
    QFETCH(QString, title);
    addReturn(1, "00", "MAIN BRANCH");
    addReturn(2, "01", "ATM O'HARA");
    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE) VALUES (3, '00')"));
    clsPerform_2 r;
    r.setID(2);
    QCOMPARE(r.GetTitle(id, type), title);
    QCOMPARE(r.BRNCH_NAME(), QStringLiteral("ATM O'HARA")); // the record is not touched
    QVERIFY(!r.IsDirty());
}

void TestPerform2::groupOfABank()
{
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_WRK_CD, BK_CD, BK_NAME, BK_GRP_CD) "
                                   "VALUES (1, 'W1', '0001', 'BANK ONE', '12'), (2, 'W2', '0002', 'BANK TWO', NULL)"));
    clsPerform_2 r;
    QCOMPARE(r.GetGroupCode("0001"), QStringLiteral("12"));
    QCOMPARE(r.GetGroupCode(" 0001 "), QStringLiteral("12"));
    QCOMPARE(r.GetGroupCode("0002"), QString());
    QCOMPARE(r.GetGroupCode("0009"), QStringLiteral("0"));
    QCOMPARE(r.GetGroupCode("0001' OR '1'='1"), QStringLiteral("0"));
}

// The code-to-name lookup of a Proforma II return number, as the program wires it.
void TestPerform2::helpCode11_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("branch return") << "1" << "00" << "MAIN BRANCH";
    QTest::newRow("rounded number") << "1.4" << "00" << "MAIN BRANCH";
    QTest::newRow("NAIO return") << "2" << "01" << "ATM O'HARA";
    QTest::newRow("other kind") << "2" << "00" << "";
    QTest::newRow("not a number reads 0") << "abc" << "00" << "";
    // The export's From box asks without a type.
    QTest::newRow("no type, an NAIO") << "2" << "" << "ATM O'HARA";
    QTest::newRow("no type, unknown number") << "9" << "" << "";
}

void TestPerform2::helpCode11()
{
    QFETCH(QString, code);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    wireProforma2Lookups();
    addReturn(1, "00", "MAIN BRANCH");
    addReturn(2, "01", "ATM O'HARA");
    QCOMPARE(modNew::GetHelpDescription(11, code, nullptr, kind), name);
    QVERIFY(!modNew::LastLookupFailed());
    HelpResolvers::clear();
}

void TestPerform2::helpCode11TellsAFailedRead()
{
    wireProforma2Lookups();
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE ZEV_KUL_T_PRFM2 RENAME TO PRFM2_AWAY"));
    QCOMPARE(modNew::GetHelpDescription(11, "1", nullptr, "00"), QString());
    QVERIFY(modNew::LastLookupFailed());
    QVERIFY(Db::run(gConnMain(), "ALTER TABLE PRFM2_AWAY RENAME TO ZEV_KUL_T_PRFM2"));
    HelpResolvers::clear();
}

QTEST_MAIN(TestPerform2)
#include "tst_perform2.moc"
