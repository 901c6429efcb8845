// The office record: its keys, the save of all its columns, failures that
// leave the register as it was, the delete and the next branch number.

#include "Db.h"
#include "Global.h"
#include "OutOfDate.h"
#include "Prompt.h"
#include "TestHome.h"
#include "TestSql.h"
#include "clsBranch.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using TestSql::run;
using TestSql::scalar;

namespace {

QString registerImage()
{
    return TestSql::tableImage(QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("BRNCH_ID"));
}

// A value for every stored field of the record that differs from field to
// field: quotes and non-Latin letters in the texts.
QVariant sampleValue(const RecordField &f, int i)
{
    switch (f.type) {
    case FieldType::Integer:
        return 1000 + i;
    case FieldType::Number:
        return 0.5 + i;
    case FieldType::Date:
    case FieldType::DateTime:
        return QDate(2001, 1, 1).addDays(37 * i);
    case FieldType::Text:
        break;
    }
    return QStringLiteral("O'Neil \"%1\" शाखा №%2").arg(f.property).arg(i);
}

} // namespace

class tst_Branch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
    }
    void cleanupTestCase() { m_home.reset(); }

    void init()
    {
        gUserID = QStringLiteral("CLERK");
        Global::ResetTransactionLevel(gConnMain());
        QVERIFY(run(QStringLiteral("DROP TRIGGER IF EXISTS refuse_type")));
        QVERIFY(run(QStringLiteral("DROP TRIGGER IF EXISTS \"refuse INSERT\"")));
        QVERIFY(run(QStringLiteral("DROP TRIGGER IF EXISTS \"refuse UPDATE OF BRNCH_TYPE\"")));
        QVERIFY(run(QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH")));
        QVERIFY(run(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'ZEV_KUL_M_BRNCH'")));
        // Branch 0001 stands in two banks; 111 registered it first.
        QVERIFY(run(QStringLiteral(
            "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME, BRNCH_DT_OF_BRNCH_OPN, "
            "UpdatedId, UpdatedDateTime, CreatedId, CreatedDateTime) VALUES "
            "('111', '0001', '00', 'ALPHA', '2010-04-01', 'OTHER', '2011-01-01', 'MAKER', '2010-01-01'), "
            "('222', '0001', '00', 'BETA', NULL, 'OTHER', '2011-01-01', 'MAKER', '2010-01-01'), "
            "('111', '000101', '01', 'NAIO ONE', NULL, NULL, NULL, NULL, NULL), "
            "('111', '000041', '00', 'FORTY-ONE', NULL, NULL, NULL, NULL, NULL)")));
        Prompt::takeShown();
    }

    void keyAssignment_data()
    {
        QTest::addColumn<QStringList>("assignments"); // property=value, in order
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("isDirty");
        QTest::newRow("number alone: the office registered first")
            << QStringList{"BRNCH_BRNCH_NO=0001"} << "ALPHA" << "111" << "0001" << false << false;
        QTest::newRow("number alone: an NAIO too")
            << QStringList{"BRNCH_BRNCH_NO=000101"} << "NAIO ONE" << "111" << "000101" << false << false;
        QTest::newRow("bank, then number within it")
            << QStringList{"BK_CD=222", "BRNCH_NO=0001"} << "BETA" << "222" << "0001" << false << false;
        QTest::newRow("number, then another bank")
            << QStringList{"BRNCH_BRNCH_NO=0001", "BRNCH_BK_CD=222"} << "BETA" << "222" << "0001" << false << false;
        QTest::newRow("bank and number are trimmed")
            << QStringList{"BK_CD= 222 ", "BRNCH_NO= 0001 "} << "BETA" << "222" << "0001" << false << false;
        QTest::newRow("unknown number: new, keys as assigned")
            << QStringList{"BK_CD=222", "BRNCH_NO=0777"} << "" << "222" << "0777" << true << false;
        QTest::newRow("a bank without the number")
            << QStringList{"BRNCH_BRNCH_NO=000101", "BRNCH_BK_CD=222"} << "" << "222" << "000101" << true << false;
        QTest::newRow("new bank while the number is empty")
            << QStringList{"BK_CD=111"} << "" << "111" << "" << true << false;
        QTest::newRow("empty number: cleared, dirty, not new, bank kept")
            << QStringList{"BRNCH_BRNCH_NO=0001", "BRNCH_NO="} << "" << "111" << "" << false << true;
        QTest::newRow("empty bank after a new number keeps new")
            << QStringList{"BRNCH_BRNCH_NO=0999", "BK_CD="} << "" << "" << "0999" << true << true;
        QTest::newRow("a quote finds nothing and breaks nothing")
            << QStringList{"BK_CD=1'1", "BRNCH_NO=0'1"} << "" << "1'1" << "0'1" << true << false;
    }
    void keyAssignment()
    {
        QFETCH(QStringList, assignments);
        QFETCH(QString, name);
        clsBranch r;
        for (const QString &a : assignments) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            QVERIFY(r.setValue(a.left(eq), a.mid(eq + 1)));
        }
        QCOMPARE(r.BRNCH_NAME(), name);
        QTEST(r.BRNCH_BK_CD(), "bank");
        QTEST(r.BRNCH_BRNCH_NO(), "number");
        QTEST(r.IsNew(), "isNew");
        QTEST(r.IsDirty(), "isDirty");
        QVERIFY(!r.loadFailed());
    }

    // The held key is not read again; the code-to-name lookup relies on it.
    void heldKeyIsACache()
    {
        clsBranch r;
        r.setBRNCH_BRNCH_NO(QStringLiteral("0001"));
        r.setSTART_DATE(QDate(2020, 5, 5));
        QVERIFY(run(QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = 'CHANGED'")));
        r.setBRNCH_BRNCH_NO(QStringLiteral("0001"));
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("ALPHA"));
        r.setBRNCH_NO(QStringLiteral("000101"));
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("CHANGED"));
        QCOMPARE(r.START_DATE(), QDate(2020, 5, 5)); // memory only: kept by a load that finds its row
        QCOMPARE(r.NAME(), r.BRNCH_NAME());           // the alias reads the same field
    }

    // Every column of a new office, filled through its property names, is
    // saved and read back unchanged; a zero date goes as NULL.
    void saveAndReloadEveryColumn()
    {
        const RecordSpec &spec = clsBranch::Spec();
        clsBranch r;
        r.setBK_CD(QStringLiteral("333"));
        r.setBRNCH_NO(QStringLiteral("0042"));
        QVERIFY(r.IsNew());
        for (int i = 0; i < spec.fields().size(); ++i) {
            const RecordField &f = spec.field(i);
            if (spec.isKey(i) || f.property == QLatin1String("BK_GRP_CD"))
                continue;
            QVERIFY(r.setValue(f.property, sampleValue(f, i)));
        }
        r.setBRNCH_DT_REVAL(QDate());
        QVERIFY(r.IsDirty());
        QVERIFY2(r.SaveData(), qPrintable(r.lastError().description));
        QVERIFY(!r.IsNew());
        QVERIFY(!r.IsDirty());
        QVERIFY(Prompt::shownTexts().isEmpty());

        clsBranch back;
        back.setBK_CD(QStringLiteral("333"));
        back.setBRNCH_NO(QStringLiteral("0042"));
        QVERIFY(!back.IsNew());
        int compared = 0;
        for (int i = 0; i < spec.fields().size(); ++i) {
            const RecordField &f = spec.field(i);
            if (!f.isStored() || spec.isKey(i) || f.property == QLatin1String("BK_GRP_CD"))
                continue;
            QVariant expected = sampleValue(f, i);
            if (f.property == QLatin1String("UpdatedDateTime"))
                expected = QDate::currentDate(); // the day of the save
            if (f.property == QLatin1String("BRNCH_DT_REVAL"))
                expected = QDate();
            QVERIFY2(RecordEngine::sameValue(f.type, back.value(f.property), expected), qPrintable(f.property));
            ++compared;
        }
        QCOMPARE(compared, 71); // 74 columns less the key and BK_GRP_CD
        QVERIFY(scalar(QStringLiteral("SELECT BRNCH_DT_REVAL FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '333'")).isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT BRNCH_LICENSE_DT FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '333'")).toString(),
                 back.BRNCH_LICENSE_DT().toString(Qt::ISODate));
        // Memory-only values never reach the table.
        QVERIFY(!back.START_DATE().isValid());
        QCOMPARE(back.REF_TRAN_ID(), 0);
        QVERIFY(!r.SaveData()); // nothing changed since
    }

    // A changed office is written back into its own row: the one it was
    // loaded from, not another bank's office with the same number. The
    // UpdatedId the row had is kept; the date is the day of the save.
    void updateAddressesTheLoadedRow()
    {
        clsBranch r;
        r.setBK_CD(QStringLiteral("222"));
        r.setBRNCH_NO(QStringLiteral("0001"));
        r.setBRNCH_NAME(QStringLiteral("BETA RENAMED"));
        QVERIFY(r.SaveData());
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(BRNCH_BK_CD || ':' || BRNCH_NAME || ':' || UpdatedId || ':' "
                                       "|| UpdatedDateTime, ',') FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '0001' "
                                       "ORDER BY BRNCH_ID"))
                     .toString(),
                 QStringLiteral("111:ALPHA:OTHER:2011-01-01,222:BETA RENAMED:OTHER:") + QDate::currentDate().toString(Qt::ISODate));
    }

    // A value the database refuses in a save: the register stays exactly
    // as it was, the database's text is shown, and the record keeps its
    // values and flags so that the clerk can mend and save again.
    void failedSaveLeavesRegisterAsItWas_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("new office") << "0500";
        QTest::newRow("stored office") << "0001";
    }
    void failedSaveLeavesRegisterAsItWas()
    {
        QFETCH(QString, number);
        for (const char *event : {"INSERT", "UPDATE OF BRNCH_TYPE"})
            QVERIFY(run(QStringLiteral("CREATE TRIGGER \"refuse %1\" BEFORE %1 ON ZEV_KUL_M_BRNCH WHEN NEW.BRNCH_TYPE = 'XX' "
                                       "BEGIN SELECT RAISE(ABORT, 'office type XX refused'); END")
                            .arg(QLatin1String(event))));
        const QString before = registerImage();
        clsBranch r;
        r.setBK_CD(QStringLiteral("111"));
        r.setBRNCH_NO(number);
        const bool wasNew = r.IsNew();
        r.setBRNCH_NAME(QStringLiteral("WRITTEN WITH THE TYPE"));
        r.setBRNCH_ZEV_REF_DT(QDate(2020, 2, 2));
        r.setBRNCH_TYPE(QStringLiteral("XX")); // refused
        QVERIFY(!r.SaveData());
        QCOMPARE(registerImage(), before);
        QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("office type XX refused")});
        QCOMPARE(r.IsNew(), wasNew);
        QVERIFY(r.IsDirty());
        QCOMPARE(Global::TransactionLevel(gConnMain()), 0);

        r.setBRNCH_TYPE(QStringLiteral("00"));
        QVERIFY2(r.SaveData(), qPrintable(r.lastError().description));
        QCOMPARE(scalar(QStringLiteral("SELECT BRNCH_NAME FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = '111' AND BRNCH_BRNCH_NO = ?"),
                        {number}).toString(),
                 QStringLiteral("WRITTEN WITH THE TYPE"));
    }

    // A read that fails leaves nothing of the office shown before, and the
    // record refuses to save over the office whose key it was given.
    void failedReadNeverWritesIntoAnotherRow()
    {
        clsBranch r;
        r.setBK_CD(QStringLiteral("111"));
        r.setBRNCH_NO(QStringLiteral("0001"));
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("ALPHA"));
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH RENAME COLUMN BRNCH_RMK TO BRNCH_RMK_X")));
        r.setBRNCH_NO(QStringLiteral("000041"));
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH RENAME COLUMN BRNCH_RMK_X TO BRNCH_RMK")));
        QVERIFY(r.loadFailed());
        QCOMPARE(r.BRNCH_NAME(), QString());
        QCOMPARE(r.BRNCH_DT_OF_BRNCH_OPN(), QDate());
        QCOMPARE(r.BRNCH_BRNCH_NO(), QStringLiteral("000041"));
        r.setBRNCH_RMK(QStringLiteral("typed after the failed read"));
        const QString before = registerImage();
        QVERIFY(!r.SaveData());
        QCOMPARE(registerImage(), before);
        QCOMPARE(Prompt::takeShown().size(), 1);
        r.setBRNCH_NO(QStringLiteral("000041")); // read again
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("FORTY-ONE"));
    }

    void deleteRemovesTheLoadedOfficeOnly()
    {
        clsBranch r;
        QVERIFY(!r.Delete()); // nothing loaded
        r.setBK_CD(QStringLiteral("222"));
        r.setBRNCH_NO(QStringLiteral("0001"));
        QVERIFY(r.Delete());
        QCOMPARE(r.BRNCH_BRNCH_NO(), QString());
        QCOMPARE(r.BRNCH_BK_CD(), QStringLiteral("222"));
        QCOMPARE(r.BRNCH_NAME(), QString());
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(BRNCH_BK_CD) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '0001'"))
                     .toString(),
                 QStringLiteral("111"));
        QVERIFY(!r.Delete()); // nothing removed
        // Removed behind the record's back: false, nothing else touched.
        clsBranch other;
        other.setBRNCH_BRNCH_NO(QStringLiteral("000041"));
        QVERIFY(run(QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '000041'")));
        const QString before = registerImage();
        QVERIFY(!other.Delete());
        QCOMPARE(registerImage(), before);
        QVERIFY(Prompt::shownTexts().isEmpty());
    }

    // The database refuses the delete: the clerk is told why, and the office
    // stays, in the register and in the record.
    void refusedDeleteIsShown_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("other rows name it") << "FOREIGN KEY constraint failed"
                                            << "Cannot Delete the record because related records Exists!";
        QTest::newRow("any other refusal") << "office kept" << "Error Number & Description";
    }
    void refusedDeleteIsShown()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        QVERIFY(run(QStringLiteral("CREATE TRIGGER refuse_type BEFORE DELETE ON ZEV_KUL_M_BRNCH "
                                   "BEGIN SELECT RAISE(ABORT, '%1'); END").arg(refusal)));
        clsBranch r;
        r.setBRNCH_BRNCH_NO(QStringLiteral("000041"));
        QVERIFY(!r.Delete());
        const QStringList shown = Prompt::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("FORTY-ONE"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = '000041'")).toInt(), 1);
    }

    // An office that another copy of the program has changed, or deleted
    // and registered again, since the record read it: the record's save or
    // delete changes nothing and says why.
    void outOfDateRecordChangesNothing_data() { OutOfDate::addRows(); }
    void outOfDateRecordChangesNothing()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, meanwhile);
        clsBranch r;
        r.setBK_CD(QStringLiteral("111"));
        r.setBRNCH_NO(QStringLiteral("0001"));
        r.setBRNCH_RMK(QStringLiteral("SAVED ONCE"));
        QVERIFY(r.SaveData());
        const QString key = QStringLiteral("BRNCH_BK_CD = '111' AND BRNCH_BRNCH_NO = '0001'");
        QVERIFY(OutOfDate::happen(
            meanwhile, m_home->folder(),
            {QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_PIN = '560001' WHERE ") + key,
             QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH WHERE ") + key,
             QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME) "
                            "VALUES ('111', '0001', '00', 'REGISTERED AGAIN')"),
             {}}));
        const QString before = registerImage();

        const bool done = deleting ? r.Delete() : (r.setBRNCH_NAME(QStringLiteral("TYPED")), r.SaveData());
        const QStringList shown = Prompt::shownTexts();
        Prompt::takeShown();
        const QString refusal = OutOfDate::refusal(QStringLiteral("The office 0001 of bank 111"), meanwhile, deleting);
        if (refusal.isEmpty()) {
            QVERIFY2(done, qPrintable(r.lastError().description));
            QCOMPARE(shown, QStringList());
            const QVariant left =
                scalar(QStringLiteral("SELECT group_concat(BRNCH_NAME || '/' || BRNCH_RMK) FROM ZEV_KUL_M_BRNCH WHERE ") + key);
            QCOMPARE(left.isNull(), deleting);
            QCOMPARE(left.toString(), deleting ? QString() : QStringLiteral("TYPED/SAVED ONCE"));
            return;
        }
        OutOfDate::verifyRefused(done, shown, r.lastError(), refusal, true);
        QCOMPARE(registerImage(), before);
        QCOMPARE(r.BRNCH_BRNCH_NO(), QStringLiteral("0001"));
        if (!deleting) {
            QVERIFY(r.IsDirty());
            QCOMPARE(r.BRNCH_NAME(), QStringLiteral("TYPED"));
        }
    }

    void nextBranchNumber()
    {
        // Bank code "999" leaves four characters of a UCN Part I to the number.
        clsBranch r;
        QCOMPARE(r.GetnextId(), QStringLiteral("0042")); // 000041, NAIO 000101 not counted
        QVERIFY(run(QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH WHERE BRNCH_TYPE = '00'")));
        QCOMPARE(r.GetnextId(), QStringLiteral("0001"));
        // Bank code "047" and branch 180: the proposal is 0181, and bank code
        // and number make seven characters.
        const QString bank = gBankID;
        gBankID = QStringLiteral("047");
        QVERIFY(run(QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE) "
                                   "VALUES ('047', '0180', '00')")));
        QCOMPARE(r.GetnextId(), QStringLiteral("0181"));
        // A two-character bank code leaves five; a wider number stays whole.
        gBankID = QStringLiteral("04");
        QCOMPARE(r.GetnextId(), QStringLiteral("00181"));
        QVERIFY(run(QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_BRNCH_NO = '123456' WHERE BRNCH_BRNCH_NO = '0180'")));
        QCOMPARE(r.GetnextId(), QStringLiteral("123457"));
        gBankID = bank;
    }

    void clearDataKeepsTheKey()
    {
        gUserID = QStringLiteral("SECOND");
        clsBranch r;
        r.setBRNCH_BRNCH_NO(QStringLiteral("0001"));
        r.setFilterRecords(QStringLiteral("x"));
        r.setEND_DATE(QDate(2020, 1, 1));
        r.ClearData();
        QCOMPARE(r.BRNCH_BK_CD(), QStringLiteral("111"));
        QCOMPARE(r.BRNCH_BRNCH_NO(), QStringLiteral("0001"));
        QCOMPARE(r.BRNCH_NAME(), QString());
        QCOMPARE(r.CreatedId(), QStringLiteral("SECOND"));
        QCOMPARE(r.UpdatedId(), QStringLiteral("SECOND"));
        QCOMPARE(r.CreatedDateTime(), QDate::currentDate());
        QVERIFY(!r.END_DATE().isValid());
        QCOMPARE(r.FilterRecords(), QString());
        QVERIFY(r.IsDirty()); // from END_DATE; ClearData leaves the flags
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(tst_Branch)
#include "tst_branch.moc"
