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

} // namespace

clsBank::clsBank() : MasterRecord(Spec()) {}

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
    // The bank's offices in the register and its Proforma I returns; register
    // numbers of other banks of the same width count too, since a number
    // stands in the register once.
    QSqlQuery q(gConnMain());
    q.setForwardOnly(true);
    if (!Db::exec(q,
                  QStringLiteral("SELECT val(BRNCH_BRNCH_NO) FROM ZEV_KUL_M_BRNCH "
                                 "WHERE BRNCH_BK_CD = ? OR length(BRNCH_BRNCH_NO) = ? "
                                 "UNION SELECT val(PRFM1_BRNCH_NO) FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ?"),
                  {bankCode, width, bankCode}))
        return {};
    QSet<qint64> used;
    while (q.next())
        used.insert(static_cast<qint64>(q.value(0).toDouble()));
    const auto next = CodeProposal::nextFree(used, 1, 1, CodeProposal::widest(width));
    return next ? CodeProposal::padded(*next, width) : QString();
}

QString clsBank::GetNextNAIOBrnchCode(const QString &bankCode, const QString &baseNumber) const
{
    if (bankCode.isEmpty())
        return {};
    const int length = int(baseNumber.size()) + kNaioSerialDigits;
    // The serials in use under the base: every office of the register whose
    // number is the base and two more characters, whatever its bank or kind
    // (a number stands in the register once), and the bank's Proforma I
    // returns.
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!Db::exec(q,
                  QStringLiteral("SELECT substr(BRNCH_BRNCH_NO, ?) FROM ZEV_KUL_M_BRNCH "
                                 "WHERE length(BRNCH_BRNCH_NO) = ? AND substr(BRNCH_BRNCH_NO, 1, ?) = ? "
                                 "UNION SELECT substr(PRFM1_BRNCH_NO, ?) FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BK_CD = ? "
                                 "AND length(PRFM1_BRNCH_NO) = ? AND substr(PRFM1_BRNCH_NO, 1, ?) = ?"),
                  {baseNumber.size() + 1, length, baseNumber.size(), baseNumber, baseNumber.size() + 1, bankCode,
                   length, baseNumber.size(), baseNumber}))
        return {};
    const QString serial = CodeProposal::afterLargest(q, 1, kNaioSerialDigits);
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
                   Global::SqlDate(QDate::currentDate()), BK_CD()}))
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
