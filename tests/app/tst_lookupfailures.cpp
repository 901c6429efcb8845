// The lookups that fill a window's boxes, each asked three times: for a code
// it finds, for a code it does not find, and for the code it found once the
// table it reads has been spoilt as a failing disk leaves it. The third is
// never taken for the second: the lookup gives nothing and says why.

#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "RegisterFixture.h"
#include "TestHome.h"
#include "TestSql.h"
#include "Wiring.h"
#include "clsBranch.h"
#include "clsCenterMaster.h"
#include "clsDistrictMaster.h"
#include "clsParameterMaster.h"

#include <QtTest>
#include <functional>

namespace {

// What a lookup gave: its value as text, and the failure it told.
struct Outcome {
    QString value;
    DbError error;
};

// A lookup of one code (the code it finds, or one it does not).
using Lookup = std::function<Outcome(bool known)>;

Outcome named(int helpCode, const QString &code, const QString &argument = QString())
{
    Outcome out;
    out.value = modNew::GetHelpDescription(helpCode, code, nullptr, argument);
    if (modNew::LastLookupFailed())
        out.error = modNew::LastLookupError();
    return out;
}

int branchId(const QString &number)
{
    return TestSql::scalar(QStringLiteral("SELECT BRNCH_ID FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BRNCH_NO = ?"), {number})
        .toInt();
}

struct Case {
    const char *name;
    const char *table; // the table whose pages are spoilt
    const char *found; // the value the lookup gives for the code it finds
    Lookup lookup;
};

const QList<Case> &cases()
{
    static const QList<Case> table{
        {"population-range group of a centre", "ZEV_KUL_M_POP_RNG_GRP", "5",
         [](bool known) {
             Outcome out;
             out.value = clsCenterMaster().GetPOP_RNG_GRP_CD(known ? "001" : "009", "517", &out.error);
             return out;
         }},
        {"population-range group of a centre, as a number", "ZEV_KUL_M_POP_RNG_GRP", "5",
         [](bool known) {
             Outcome out;
             const int group = clsCenterMaster().GetPop_Range_Group_Code("517", known ? "001" : "009", &out.error);
             out.value = group ? QString::number(group) : QString();
             return out;
         }},
        {"text of a code", "ParameterMaster", "Closed",
         [](bool known) {
             Outcome out;
             out.value = gParameterMaster().GetVal("2", known ? "2" : "97", &out.error);
             return out;
         }},
        {"texts of a list of codes", "ParameterMaster", "Closed",
         [](bool known) {
             Outcome out;
             for (const auto &[text, code] : gParameterMaster().ListedCodes("2", known ? " 2" : " 97", &out.error))
                 out.value += text;
             return out;
         }},
        {"district of a state", "ZEV_KUL_M_DIST", "PUNE",
         [](bool known) {
             Outcome out;
             out.value = clsDistrictMaster().GetDistName(known ? "517" : "518", "27", &out.error);
             return out;
         }},
        {"office of a UCN Part I", "ZEV_KUL_M_BRNCH", "000041",
         [](bool known) {
             Outcome out;
             QString bank, number, ucn2;
             if (clsBranch().GetBankCode(known ? "999000041" : "999000049", bank, number, &ucn2, &out.error))
                 out.value = number;
             return out;
         }},
        {"name of a UCN Part I", "ZEV_KUL_M_BRNCH", "OLD BRANCH",
         [](bool known) {
             Outcome out;
             out.value = clsBranch().GetBankNameFormUCN(known ? "999000041" : "999000049", &out.error);
             return out;
         }},
        {"UCN Part II of an office", "ZEV_KUL_M_BRNCH", "5170012",
         [](bool known) {
             Outcome out;
             out.value = clsBranch().GetUCN2("999", known ? "000041" : "000049", &out.error);
             return out;
         }},
        {"A.D. category of a UCN Part I", "ZEV_KUL_M_BRNCH", "B",
         [](bool known) {
             Outcome out;
             out.value = clsBranch().GetADCatFromUCN(known ? "999000041" : "999000049", &out.error);
             return out;
         }},
        {"offices linked to an office", "ZEV_KUL_M_BRNCH", "1",
         [](bool known) {
             Outcome out;
             const QString n = clsBranch().NOGetCCATBRANCHES("999", known ? "000041" : "000049", &out.error);
             out.value = n == QLatin1String("0") ? QString() : n;
             return out;
         }},
        {"bank code of a register key", "ZEV_KUL_M_BRNCH", "999",
         [](bool known) {
             Outcome out;
             out.value = clsBranch().Get_BK_CODE(known ? branchId("000041") : 99999, &out.error);
             return out;
         }},
        {"help code 2, a state", "ZEV_KUL_M_ST", "MAHARASHTRA",
         [](bool known) { return named(2, known ? "27" : "28"); }},
        {"help code 3, a district of a state", "ZEV_KUL_M_DIST", "PUNE",
         [](bool known) { return named(3, known ? "517" : "518", "27"); }},
        {"help code 8, a bank", "ZEV_KUL_M_BK", "TEST BANK",
         [](bool known) { return named(8, known ? "999" : "997"); }},
        {"help code 12, a population-range group", "ZEV_KUL_M_POP_RNG_GRP", "Urban",
         [](bool known) { return named(12, known ? "5" : "55"); }},
        {"help code 15, a centre of a district", "ZEV_CNTR_KEY", "PUNE CITY",
         [](bool known) { return named(15, known ? "001" : "009", "517"); }},
        {"help code 19, a UCN Part I", "ZEV_KUL_M_BRNCH", "OLD BRANCH",
         [](bool known) { return named(19, known ? "999000041" : "999000049"); }},
        {"help code 20, a branch number", "ZEV_KUL_M_BRNCH", "OLD BRANCH",
         [](bool known) { return named(20, known ? "000041" : "000049"); }},
        {"help code 57, a working status", "ParameterMaster", "Closed",
         [](bool known) { return named(57, known ? "2" : "97"); }},
    };
    return table;
}

} // namespace

class TestLookupFailures : public QObject
{
    Q_OBJECT

private slots:
    void foundNotFoundFailed_data();
    void foundNotFoundFailed();
};

void TestLookupFailures::foundNotFoundFailed_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestLookupFailures::foundNotFoundFailed()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);
    TestHome home;
    QVERIFY(home.install());
    wireLookups();
    wireRegisterLookups();
    QVERIFY(RegisterFixture::seedMasters());
    QVERIFY(RegisterFixture::insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "000041"}, {"BRNCH_TYPE", "00"},
                                           {"BRNCH_NAME", "OLD BRANCH"}, {"BRNCH_DIST_CD", "517"},
                                           {"BRNCH_CNTR_CD", "001"}, {"BRNCH_POP_RNG_GRP_CD", "2"},
                                           {"BRNCH_AD_CAT", "B"}}));
    QVERIFY(RegisterFixture::insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "000030"}, {"BRNCH_TYPE", "00"},
                                           {"BRNCH_NAME", "LINKED BRANCH"}, {"BRNCH_UCN_FOR_C_CAT", "999000041"}}));

    const Outcome found = c.lookup(true);
    QVERIFY2(!found.error.isError(), qPrintable(found.error.description));
    QCOMPARE(found.value, QString::fromLatin1(c.found));
    const Outcome none = c.lookup(false);
    QVERIFY2(!none.error.isError(), qPrintable(none.error.description));
    QCOMPARE(none.value, QString());

    QVERIFY(TestSql::spoilTable(QLatin1String(c.table)));
    const Outcome failed = c.lookup(true);
    QVERIFY(failed.error.isError());
    QCOMPARE(failed.value, QString());
    QCOMPARE(failed.error.readMessage(),
             QStringLiteral("The database could not be read: database disk image is malformed. Nothing was changed."));
    // A code that an index still answers for may be found missing without
    // the spoilt pages; either way it is never given a value.
    QCOMPARE(c.lookup(false).value, QString());
    HelpResolvers::clear();
}

QTEST_MAIN(TestLookupFailures)
#include "tst_lookupfailures.moc"
