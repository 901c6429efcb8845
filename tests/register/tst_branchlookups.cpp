// Questions about other offices: by UCN Part I, by bank and number, the
// C-category links, the steps through the register by BRNCH_ID, and the help
// codes 9, 19 and 20 the register answers.

#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "TestHome.h"
#include "TestSql.h"
#include "Wiring.h"
#include "clsBranch.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using TestSql::run;

class tst_BranchLookups : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
        // 1 and 5 share the UCN Part I 1110001; 2 is stored with blanks;
        // 2 and 4 name 1110001 as their C-category link; 3 is gone.
        QVERIFY(run(QStringLiteral(
            "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_ID, BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_NAME, BRNCH_DIST_CD, BRNCH_CNTR_CD, "
            "BRNCH_POP_RNG_GRP_CD, BRNCH_AD_CAT, BRNCH_AD_CNTR_CD, BRNCH_UCN_FOR_C_CAT) VALUES "
            "(1, '111', '0001', 'ALPHA', ' 101 ', '004', NULL, 'C', '0042', NULL), "
            "(2, '111 ', '0002 ', NULL, '101', '005', '3', NULL, NULL, ' 1110001 '), "
            "(4, '111', '0003', 'GAMMA', NULL, NULL, NULL, NULL, NULL, '1110001'), "
            "(5, '11', '10001', 'CLASH', '999', '999', '9', 'A', '9999', NULL)")));
        wireRegisterLookups();
    }
    void cleanup()
    {
        HelpResolvers::clear();
        m_home.reset();
    }

    void officeByUcn()
    {
        clsBranch r;
        QString bank = QStringLiteral("kept"), number = QStringLiteral("kept"), ucn2 = QStringLiteral("kept");
        // Row 1 matches though the given value has blanks on both sides. Its district ' 101 ' is
        // trimmed and joined to centre '004'; with no population group this makes "101004".
        QVERIFY(r.GetBankCode(QStringLiteral(" 1110001 "), bank, number, &ucn2));
        QCOMPARE(bank + QLatin1Char('/') + number + QLatin1Char('/') + ucn2, QStringLiteral("111/0001/101004"));
        // Stored blanks are matched and given back as stored.
        QVERIFY(r.GetBankCode(QStringLiteral("1110002"), bank, number, &ucn2));
        // Row 2 stores '111 ' and '0002 ', which match "1110002". Its UCN Part II adds the
        // population group: '101' + '005' + '3' gives "1010053".
        QCOMPARE(bank + QLatin1Char('/') + number + QLatin1Char('/') + ucn2, QStringLiteral("111 /0002 /1010053"));
        // Nothing found, or a quote: false, the out arguments as they were.
        for (const QString &ucn : {QStringLiteral("9990001"), QStringLiteral("111'0001"), QString()}) {
            // An unknown code, a code with a quote and an empty string each return false. The bank
            // stays "111 " from the call before.
            QVERIFY(!r.GetBankCode(ucn, bank, number, &ucn2));
            QCOMPARE(bank, QStringLiteral("111 "));
        }
        // The second UCN part is optional here, and the lookup can be made with the code alone.
        QVERIFY(r.GetBank(QStringLiteral("1110001"), &ucn2));
        QCOMPARE(ucn2, QStringLiteral("101004"));
        QVERIFY(!r.GetBank(QStringLiteral("1110009")));

        // Rows 1 and 5 both join to 1110001 ('111'+'0001' and '11'+'10001'); row 1 wins.
        QCOMPARE(r.GetBankNameFormUCN(QStringLiteral("1110001")), QStringLiteral("ALPHA")); // the first of the two
        QCOMPARE(r.GetBankNameFormUCN(QStringLiteral("1110002")), QString());               // no name
        QCOMPARE(r.GetBankNameFormUCN(QStringLiteral("O'Brien")), QString());
        QCOMPARE(r.GetADCatFromUCN(QStringLiteral("1110001")), QStringLiteral("C"));
        // A trailing blank on the given code still finds row 1.
        QCOMPARE(r.GetADCenterFromUCN(QStringLiteral("1110001 ")), QStringLiteral("0042"));

        QCOMPARE(r.GetUCN2(QStringLiteral("111"), QStringLiteral("0001")), QStringLiteral("101004"));
        QCOMPARE(r.GetUCN2(QStringLiteral("111"), QStringLiteral("0002")), QStringLiteral("1010053"));
        QCOMPARE(r.GetUCN2(QStringLiteral(" 111"), QStringLiteral("0001")), QString()); // given values are not trimmed
        // Row 5 joins district '999', centre '999' and group '9' into "9999999".
        QCOMPARE(r.GetUCN2(QStringLiteral("11"), QStringLiteral("10001")), QStringLiteral("9999999"));
    }

    void cCategoryLinks()
    {
        clsBranch r;
        // These are the offices whose C-category link is 1110001, rows 2 and 4. Row 2's link '
        // 1110001 ' matches despite its blanks.
        QSqlQueryModel *links = r.GetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0001"));
        QVERIFY(links);
        QCOMPARE(links->rowCount(), 2);
        // UCN1 of row 2 comes back as "1110002", without the blanks stored in its bank and number.
        QCOMPARE(links->record(0).value(QStringLiteral("UCN1")).toString(), QStringLiteral("1110002"));
        QCOMPARE(links->record(1).value(QStringLiteral("BRNCH_NAME")).toString(), QStringLiteral("GAMMA"));
        // The count comes back as a string, and "0" when none link.
        QCOMPARE(r.NOGetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0001")), QStringLiteral("2"));
        QCOMPARE(r.NOGetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0003")), QStringLiteral("0"));
        QCOMPARE(r.GetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0003"))->rowCount(), 0);
        // A register that cannot be read: no model, and the count says 0.
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH RENAME TO ZEV_KUL_M_BRNCH_AWAY")));
        QVERIFY(!r.GetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0001")));
        QCOMPARE(r.NOGetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0001")), QStringLiteral("0"));
        // An unreadable register gives the same empty name as an unknown code.
        QCOMPARE(r.GetBankNameFormUCN(QStringLiteral("1110001")), QString());
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH_AWAY RENAME TO ZEV_KUL_M_BRNCH")));
    }

    void stepsByBranchId()
    {
        clsBranch r;
        // The ids present are 1, 2, 4 and 5.
        QCOMPARE(r.GetFirstCode(), 1);
        QCOMPARE(r.GetLastCode(), 5);
        QCOMPARE(r.GetNextCode(0), 1);
        QCOMPARE(r.GetNextCode(2), 4); // 3 is stepped over
        // At either end a step returns the id it was given. A value past the end, like 99, steps
        // back to the last id.
        QCOMPARE(r.GetNextCode(5), 5);
        QCOMPARE(r.GetPreviousCode(1), 1);
        QCOMPARE(r.GetPreviousCode(99), 5);
        QCOMPARE(r.GetPreviousCode(4), 2);
        QCOMPARE(r.Get_BK_CODE(5), QStringLiteral("11"));
        // The id 3 is absent, so no bank code.
        QCOMPARE(r.Get_BK_CODE(3), QString());
        QVERIFY(run(QStringLiteral("DELETE FROM ZEV_KUL_M_BRNCH")));
        QCOMPARE(r.GetFirstCode(), 0);
        QCOMPARE(r.GetLastCode(), 0);
        // With the register empty, both steps return the given value (7).
        QCOMPARE(r.GetNextCode(7), 7);
        QCOMPARE(r.GetPreviousCode(7), 7);
    }

    // The lookups leave the office the record holds, and its flags, alone.
    void lookupsKeepTheHeldOffice()
    {
        clsBranch r;
        // Bank 111 and number 0003 are row 4; the record then holds its name GAMMA. Typing a
        // remark makes it dirty but not new.
        r.setBK_CD(QStringLiteral("111"));
        r.setBRNCH_NO(QStringLiteral("0003"));
        r.setBRNCH_RMK(QStringLiteral("typed"));
        QString bank, number;
        r.GetBankCode(QStringLiteral("1110001"), bank, number);
        r.GetBankNameFormUCN(QStringLiteral("1110001"));
        r.GetCCATBRANCHES(QStringLiteral("111"), QStringLiteral("0001"));
        r.GetUCN2(QStringLiteral("11"), QStringLiteral("10001"));
        r.GetNextCode(1);
        QCOMPARE(r.BRNCH_NAME(), QStringLiteral("GAMMA"));
        QCOMPARE(r.BRNCH_RMK(), QStringLiteral("typed"));
        QVERIFY(r.IsDirty());
        QVERIFY(!r.IsNew());
        // The record still saves after all those lookups.
        QVERIFY(r.SaveData());
    }

    void helpCodes_data()
    {
        QTest::addColumn<int>("helpCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fieldAfter");
        QTest::newRow("9 branch number") << 9 << "0003" << "GAMMA" << "0003";
        QTest::newRow("20 branch number") << 20 << "10001" << "CLASH" << "10001";
        // An unknown number gives an empty name and is not counted as a failed lookup.
        QTest::newRow("20 no such office") << 20 << "7777" << "" << "7777";
        // Code 19 finds " 1110003" despite its leading blank.
        QTest::newRow("19 UCN Part I") << 19 << " 1110003" << "GAMMA" << " 1110003";
        QTest::newRow("19 no such office") << 19 << "1117777" << "" << "1117777";
    }
    void helpCodes()
    {
        QFETCH(int, helpCode);
        QFETCH(QString, code);
        QLineEdit field;
        field.setText(code);
        // The field passed in is checked afterwards: each row expects its text unchanged.
        QTEST(modNew::GetHelpDescription(helpCode, code, &field), "name");
        QTEST(field.text(), "fieldAfter");
        // A code that is not found is no failure of the lookup.
        QVERIFY(!modNew::LastLookupFailed());
    }

    // The shared record reads a repeated number again: the name shown is
    // the one stored now. A register that cannot be read is reported as
    // such, not as an unknown code.
    void helpCodeSharedRecord()
    {
        QCOMPARE(modNew::GetHelpDescription(20, QStringLiteral("0003")), QStringLiteral("GAMMA"));
        QVERIFY(run(QStringLiteral("UPDATE ZEV_KUL_M_BRNCH SET BRNCH_NAME = 'RENAMED'")));
        // The rename shows at once, so the name is read again for each lookup and is not kept from
        // the earlier call.
        QCOMPARE(modNew::GetHelpDescription(9, QStringLiteral("0003")), QStringLiteral("RENAMED"));
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH RENAME TO ZEV_KUL_M_BRNCH_AWAY")));
        QCOMPARE(modNew::GetHelpDescription(20, QStringLiteral("10001")), QString());
        QVERIFY(modNew::LastLookupFailed());
        QCOMPARE(modNew::GetHelpDescription(19, QStringLiteral("1110003")), QString());
        QVERIFY(modNew::LastLookupFailed());
        QVERIFY(run(QStringLiteral("ALTER TABLE ZEV_KUL_M_BRNCH_AWAY RENAME TO ZEV_KUL_M_BRNCH")));
    }

    // A number alone names the office registered first, whatever bank the
    // shared record was last asked about.
    void helpCodeNumberAloneAfterABanksOffice()
    {
        // Row 6 gives bank 222 a number 0003 as well; it is registered after row 4.
        QVERIFY(run(QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_ID, BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_NAME) "
                                   "VALUES (6, '222', '0003', 'OTHER BANK')")));
        // The fourth argument picks the bank; no field is passed.
        QCOMPARE(modNew::GetHelpDescription(9, QStringLiteral("0003"), nullptr, QStringLiteral("222")),
                 QStringLiteral("OTHER BANK"));
        // Without a bank the number resolves to row 4, GAMMA, the lower id, whatever bank was
        // asked before.
        QCOMPARE(modNew::GetHelpDescription(9, QStringLiteral("0003")), QStringLiteral("GAMMA"));
        QCOMPARE(modNew::GetHelpDescription(20, QStringLiteral("0003"), nullptr, QStringLiteral("222")),
                 QStringLiteral("OTHER BANK"));
    }

private:
    // A fresh home is made in init and released in cleanup after the resolvers are cleared.
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(tst_BranchLookups)
#include "tst_branchlookups.moc"
