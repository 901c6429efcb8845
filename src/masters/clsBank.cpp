#include "clsBank.h"

#include "CodeProposal.h"
#include "Db.h"
#include "Global.h"
#include "MasterChecks.h"
#include "MasterLists.h"
#include "clsBankGroup.h"

#include <QSqlRecord>

const MasterTableSpec &clsBank::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Master;
        s.table = QStringLiteral("ZEV_KUL_M_BK");
        s.key = {QStringLiteral("BK_CD"), MasterColumnType::Text};
        s.versionColumn = QStringLiteral("BK_TRAN_ID");
        s.sequence = QStringLiteral("ZEV_KUL_S_BK");
        const auto text = [](const char *name) { return MasterColumn{QString::fromLatin1(name), MasterColumnType::Text}; };
        const auto date = [](const char *name) { return MasterColumn{QString::fromLatin1(name), MasterColumnType::Date}; };
        s.columns = {text("BK_WRK_CD"), text("BK_TYPE"), text("BK_NAME"), text("BK_GRP_CD"), text("BK_SHRT_NAME"),
                     text("BK_SCH_UNSCH_FLG"), text("BK_TOVRIM_RO_CD"), text("BK_STAT"), date("BK_DT_OF_OPEN"),
                     text("BK_HO_ADD1"), text("BK_HO_ADD2"), text("BK_HO_ADD3"), text("BK_HO_ST"), text("BK_HO_DIST"),
                     {QStringLiteral("BK_HO_CITY"), MasterColumnType::Int}, text("BK_HO_PIN"), text("BK_CP_NAME"),
                     text("BK_CP_EMAIL"), text("BK_CP_TELEPHONE1"), text("BK_CP_TELEPHONE2"), text("BK_CP_FAX"),
                     date("BK_DT_OF_CLS_MER"), text("BK_CLS_MER_REASON_CD"), text("BK_MER_WITH_BK_WRK_CD"),
                     text("BK_RMK"), date("START_DATE")};
        s.load = MasterLoad::LatestVersion;
        s.deleteRule = MasterDelete::LatestVersion;
        s.insertAudit = MasterInsertAudit::TodayCreatorTwice;
        s.navigation = MasterNavigation::Text;
        return s;
    }();
    return spec;
}

namespace {

// Bank code and branch number together have this many characters.
constexpr int kUcnPartOneWidth = 7;
constexpr int kNaioSerialDigits = 2;

// The first gap among a bank's full-width register numbers (bank, the zero
// and the nines of that width, width; bank, width): MAX + 1 when the kept
// count of the bank's numbers of that width (ZEV_BRNCH_NO_COUNT) shows none,
// else the first place whose number is not its position. The largest is the
// end of the bank's index; the numbers are read from the index where they
// are used, not copied into a table first: the count and the largest answer
// most calls without reading the bank's offices.
const QString kBranchGapSql = QStringLiteral(
    "WITH r AS NOT MATERIALIZED (SELECT BRNCH_BRNCH_NO AS n FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? "
    "AND BRNCH_BRNCH_NO > ? AND BRNCH_BRNCH_NO <= ? AND length(BRNCH_BRNCH_NO) = ? "
    "AND BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*'), "
    "s AS (SELECT ifnull((SELECT NO_COUNT FROM ZEV_BRNCH_NO_COUNT WHERE BRNCH_BK_CD = ? AND NO_WIDTH = ?), 0) AS taken, "
    "ifnull((SELECT n FROM r ORDER BY n DESC LIMIT 1), 0) + 0 AS largest) "
    "SELECT CASE WHEN taken = largest THEN largest + 1 ELSE "
    "(SELECT k FROM (SELECT n, row_number() OVER (ORDER BY n) AS k FROM r) WHERE n + 0 <> k LIMIT 1) END FROM s");
// Whether a bank's offices or returns hold a number written in any of the
// widths up to the bank's (bank and seven writings, the first repeated to
// fill the places; twice).
const QString kBranchHeldSql = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO IN (?, ?, ?, ?, ?, ?, ?)) "
    "OR EXISTS (SELECT 1 FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ? AND PRFM1_BRNCH_NO IN (?, ?, ?, ?, ?, ?, ?))");
// The serials under a base number in a bank's offices and returns (serial
// start, bank, lowest and highest number, length; twice).
const QString kNaioSerialsSql = QStringLiteral(
    "SELECT substr(BRNCH_BRNCH_NO, ?) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? "
    "AND BRNCH_BRNCH_NO BETWEEN ? AND ? AND length(BRNCH_BRNCH_NO) = ? "
    "UNION SELECT substr(PRFM1_BRNCH_NO, ?) FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ? "
    "AND PRFM1_BRNCH_NO BETWEEN ? AND ? AND length(PRFM1_BRNCH_NO) = ?");

} // namespace

clsBank::clsBank()
    : MasterRecord(Spec()), m_branchGap(kBranchGapSql), m_branchHeld(kBranchHeldSql), m_naioSerials(kNaioSerialsSql)
{
}

// No one-row cache: every assignment reads the table, also of the code held.
void clsBank::setBK_CD(const QString &code)
{
    setIsDirty(false);
    storeKey(code);
    if (code.isEmpty())
        ClearData();
    else
        GetData(code);
}

void clsBank::setBK_Dummy_CD(const QString &workingCode)
{
    setIsDirty(false);
    storeValue(QStringLiteral("BK_WRK_CD"), workingCode);
    if (workingCode.isEmpty())
        ClearData();
    else
        GetDataByWRK_CD(workingCode);
}

void clsBank::GetData(const QString &code)
{
    MasterRecord::GetData(code);
}

void clsBank::GetDataByWRK_CD(const QString &code)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    DbError error;
    if (Db::exec(q, QStringLiteral("SELECT * FROM ZEV_KUL_M_BK WHERE END_DATE IS NULL AND BK_WRK_CD = ? "
                                   "ORDER BY BK_TRAN_ID DESC"),
                 {code.trimmed()}, &error))
        loadFrom(q);
    else
        loadFailedWith(error);
    setIsDirty(false);
}

bool clsBank::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    return MasterRecord::selectRow(query, code.toString().trimmed(), error);
}

// The codes come from the row: a load by working code tells the bank code.
void clsBank::loadExtra(const QSqlRecord &row)
{
    storeKey(row.value(QStringLiteral("BK_CD")).toString());
}

QString clsBank::getBankGroupCode(const QString &code) const
{
    return Db::scalar(database(),
                      QStringLiteral("SELECT BK_GRP_CD FROM ZEV_KUL_M_BK WHERE BK_CD = ? ORDER BY BK_TRAN_ID DESC LIMIT 1"),
                      {code})
        .value_or(QVariant())
        .toString();
}

QString clsBank::GetnextId(const QString &group)
{
    clsBankGroup bankGroup;
    bankGroup.setBK_GRP_CD(group);
    const int width = bankGroup.Group_len();
    if (width < 1)
        return {};
    // Numbering goes on from the group's largest code; no code of that width
    // in use anywhere in the table is proposed again.
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!Db::exec(q, QStringLiteral("SELECT DISTINCT BK_CD, BK_GRP_CD = ? FROM ZEV_KUL_M_BK WHERE length(BK_CD) = ?"),
                  {group, width}))
        return {};
    return CodeProposal::afterLargest(q, 1, width);
}

QString clsBank::GetNextBrnchCode(const QString &bankCode) const
{
    const int width = kUcnPartOneWidth - int(bankCode.size());
    if (bankCode.isEmpty() || width < 1)
        return {};
    // A branch number counts by its value when it is made of digits and no
    // wider than a branch number of this bank ("12" holds 12 as "0012"
    // does); longer numbers (NAIOs) are another series. Both the bank's
    // offices and its Proforma I returns hold numbers.
    //
    // The numbers below the first gap among the bank's full-width register
    // numbers are all taken: the gap is found on the bank's index, from the
    // kept count and the largest when there is none. From there each number is
    // tried on both indexes until one is free; returns of offices the
    // register no longer holds are the only ones that ever move it on.
    const QString zero = CodeProposal::padded(0, width);
    const QString nines(width, QLatin1Char('9'));
    const std::shared_ptr<QSqlQuery> q = m_branchGap.run(gConnMain(), {bankCode, zero, nines, width, bankCode, width});
    if (!q || !q->next())
        return {};
    qint64 next = q->value(0).toLongLong();
    q->finish();

    // Every way of writing a number as a branch number of this bank.
    const auto writings = [width](qint64 n) {
        QStringList forms;
        for (qsizetype w = QString::number(n).size(); w <= width; ++w)
            forms << CodeProposal::padded(n, int(w));
        while (forms.size() < kUcnPartOneWidth) // as many as the statement's places
            forms << forms.constFirst();
        return forms;
    };
    for (; next <= CodeProposal::widest(width); ++next) {
        const QStringList forms = writings(next);
        QVariantList binds;
        for (int table = 0; table < 2; ++table) {
            binds << bankCode;
            for (const QString &form : forms)
                binds << form;
        }
        const std::shared_ptr<QSqlQuery> held = m_branchHeld.run(gConnMain(), binds);
        if (!held || !held->next())
            return {};
        const bool taken = held->value(0).toBool();
        held->finish();
        if (!taken)
            return CodeProposal::padded(next, width);
    }
    return {};
}

QString clsBank::GetNextNAIOBrnchCode(const QString &bankCode, const QString &baseNumber) const
{
    if (bankCode.isEmpty())
        return {};
    const int length = int(baseNumber.size()) + kNaioSerialDigits;
    // The serials in use under the base: the bank's offices whose number is
    // the base and two more characters, whatever their kind, and the bank's
    // Proforma I returns; each read as a short range of the bank's index.
    const QString low = baseNumber + QStringLiteral("00");
    const QString high = baseNumber + QStringLiteral("99");
    const std::shared_ptr<QSqlQuery> q = m_naioSerials.run(database(), {baseNumber.size() + 1, bankCode, low, high, length,
                                                  baseNumber.size() + 1, bankCode, low, high, length});
    if (!q)
        return {};
    const QString serial = CodeProposal::afterLargest(*q, 1, kNaioSerialDigits);
    q->finish();
    return serial.isEmpty() ? serial : baseNumber + serial;
}

QSqlQuery clsBank::bk() const
{
    return MasterLists::open(database(), QStringLiteral("SELECT BK_CD, BK_NAME FROM ZEV_KUL_M_BK WHERE BK_TYPE = 'A'"));
}

QString clsBank::Check_BANK_NAME(const QString &name, const QString &code) const
{
    return MasterLists::joinRows(database(),
                                 QStringLiteral("SELECT BK_CD, BK_NAME FROM ZEV_KUL_V_BK WHERE END_DATE IS NULL "
                                                "AND BK_NAME = ? AND BK_CD <> ?"),
                                 {name, code}, MasterChecks::codeAndName);
}

bool clsBank::BuildClose()
{
    const QVariant closed = Global::SqlDate(BK_DT_OF_CLS_MER());
    QSqlQuery q(database());
    if (!Db::exec(q,
                  QStringLiteral("UPDATE ZEV_KUL_M_BK SET END_DATE = ?, BK_DT_OF_CLS_MER = ?, BK_CLS_MER_REASON_CD = ?, "
                                 "BK_STAT = ?, BK_MER_WITH_BK_WRK_CD = ?, UpdatedId = ?, UpdatedDateTime = ? "
                                 "WHERE BK_CD = ? AND END_DATE IS NULL"),
                  {closed, closed, BK_CLS_MER_REASON_CD(), BK_CLS_MER_REASON_CD(), BK_MER_WITH_BK_WRK_CD(), UpdatedId(),
                   Global::SqlDate(Global::Today()), BK_CD()}))
        return false;
    return q.numRowsAffected() > 0;
}

bool clsBank::isWorking(const QString &code) const
{
    const auto closed = Db::scalar(database(),
                                   QStringLiteral("SELECT BK_DT_OF_CLS_MER FROM ZEV_KUL_M_BK WHERE BK_CD = ? "
                                                  "ORDER BY BK_TRAN_ID DESC LIMIT 1"),
                                   {code});
    return closed && closed->isNull();
}
