#include "clsBranch.h"

#include "Global.h"
#include "Prompt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_M_BRNCH");
// The characters of a UCN Part I: the bank code and the branch number.
constexpr int kUcnPartOneWidth = 7;
// The automatic number that orders the register.
const QString kOrder = QStringLiteral("BRNCH_ID");
// UCN Part I of a row, as its index holds it.
const QString kUcn1 = QStringLiteral("trim(BRNCH_BK_CD) || trim(BRNCH_BRNCH_NO)");
// UCN Part II of a row; an empty or missing code adds nothing.
const QString kUcn2 = QStringLiteral(
    "ifnull(trim(BRNCH_DIST_CD), '') || ifnull(trim(BRNCH_CNTR_CD), '') || ifnull(trim(BRNCH_POP_RNG_GRP_CD), '')");

} // namespace

const RecordSpec &clsBranch::Spec()
{
    // The properties in the order of the class; update n is the n-th UPDATE
    // of a save.
    static const RecordSpec spec = [] {
        RecordSpec s(kTable, {
        RecordField::text("UpdatedId", RecordWrite::update(1)).clearsTo(FieldClear::UserId),
        RecordField::text("CreatedId", RecordWrite::Insert).clearsTo(FieldClear::UserId),
        RecordField::date("UpdatedDateTime", RecordWrite::update(1))
            .clearsTo(FieldClear::Today)
            .todayWhenWrittenBy(RecordWrite::update(1)),
        RecordField::date("CreatedDateTime", RecordWrite::Insert).clearsTo(FieldClear::Today),
        RecordField::text("BRNCH_BK_CD", RecordWrite::Insert).alias("BK_CD").keep(),
        RecordField::text("BRNCH_BRNCH_NO", RecordWrite::Insert).alias("BRNCH_NO").keep(),
        RecordField::text("BRNCH_AD_CNTR_CD", RecordWrite::update(1)).alias("AD_CNTR_CD"),
        RecordField::integer("BRNCH_CNTR_ID", RecordWrite::update(1)).alias("CNTR_ID"),
        RecordField::integer("BRNCH_DIST_ID", RecordWrite::update(1)).alias("DIST_ID"),
        RecordField::text("BRNCH_MER_WITH_BR_CD", RecordWrite::update(1)).alias("MER_WITH_BR_CD"),
        RecordField::text("BRNCH_MER_WITH_BK_CD", RecordWrite::update(1)).alias("MER_WITH_BK_CD"),
        RecordField::text("BRNCH_WRK_STAT_IND", RecordWrite::update(1)).alias("WRK_STAT_IND"),
        RecordField::text("BRNCH_BUS_STAT_TYPE", RecordWrite::update(1)).alias("BUS_STAT_TYPE"),
        RecordField::text("BRNCH_BUS_STAT", RecordWrite::update(1)).alias("BUS_STAT"),
        RecordField::text("BRNCH_CURR_CH_AR", RecordWrite::update(1)).alias("CURR_CH_AR"),
        RecordField::text("BRNCH_PRT1_OF_NRST_CURR_CH", RecordWrite::update(1)).alias("PRT1_OF_NRST_CURR_CH"),
        RecordField::text("BRNCH_BASE_BRNCH_UCN", RecordWrite::update(1)).alias("BASE_BRNCH_UCN"),
        RecordField::text("BRNCH_UCN_FOR_C_CAT", RecordWrite::update(1)).alias("UCN_FOR_C_CAT"),
        RecordField::memory("BRNCH_REF_TRAN_ID", FieldType::Integer).alias("REF_TRAN_ID"),
        RecordField::memory("BRNCH_REF_TRAN_TYPE", FieldType::Integer).alias("REF_TRAN_TYPE"),
        RecordField::date("BRNCH_ZEV_REF_DT", RecordWrite::update(2)).alias("ZEV_REF_DT"),
        RecordField::date("BRNCH_DT_OF_BRNCH_OPN", RecordWrite::update(2)).alias("DT_OF_BRNCH_OPN"),
        RecordField::date("BRNCH_DT_OF_BRNCH_CLS", RecordWrite::update(2)).alias("DT_OF_BRNCH_CLS"),
        RecordField::date("BRNCH_LICENSE_DT", RecordWrite::update(2)).alias("LICENSE_DT"),
        RecordField::date("BRNCH_LIC_SRND_DT", RecordWrite::update(2)).alias("LIC_SRND_DT"),
        RecordField::date("BRNCH_DT_OF_CURR_CH_EST", RecordWrite::update(2)).alias("DT_OF_CURR_CH_EST"),
        RecordField::date("BRNCH_DT_OF_AUTH_OF_AD_CAT", RecordWrite::update(2)).alias("DT_OF_AUTH_OF_AD_CAT"),
        RecordField::date("BRNCH_DT_REVAL", RecordWrite::update(2)).alias("DT_REVAL"),
        RecordField::memory("END_DATE", FieldType::Date),
        RecordField::text("BRNCH_TYPE", RecordWrite::update(3)),
        RecordField::text("BRNCH_CNTR_CD", RecordWrite::update(3)).alias("CNTR_CD"),
        RecordField::text("BRNCH_DIST_CD", RecordWrite::update(3)).alias("DIST_CD"),
        RecordField::text("BRNCH_POP_RNG_GRP_CD", RecordWrite::update(3)).alias("POP_RNG_GRP_CD"),
        RecordField::text("BRNCH_ST_CD", RecordWrite::update(3)).alias("ST_CD"),
        RecordField::text("BRNCH_TEHSIL_SUBDIV_CD", RecordWrite::update(3)).alias("TEHSIL_SUBDIV_CD"),
        RecordField::text("BRNCH_DEV_BLK_CD", RecordWrite::update(3)).alias("DEV_BLK_CD"),
        RecordField::text("BRNCH_POST_OFF", RecordWrite::update(3)),
        RecordField::text("BRNCH_BK_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_ST_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_DIST_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_CNTR_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_DEV_BLK_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_NRST_CURR_CH_NAME", RecordWrite::update(1)),
        RecordField::text("BRNCH_ADDR", RecordWrite::update(3)).alias("ADDR"),
        RecordField::text("BRNCH_ADDR1", RecordWrite::update(3)).alias("ADDR1"),
        RecordField::text("BRNCH_ADDR2", RecordWrite::update(3)).alias("ADDR2"),
        RecordField::text("BRNCH_PIN", RecordWrite::update(3)).alias("PIN"),
        RecordField::text("BRNCH_PH_NO", RecordWrite::update(3)).alias("PH_NO"),
        RecordField::text("BRNCH_FAX_NO", RecordWrite::update(3)).alias("FAX_NO"),
        RecordField::text("BRNCH_EMAIL_ID", RecordWrite::update(3)).alias("EMAIL_ID"),
        RecordField::text("BRNCH_BKD_UNBKD", RecordWrite::update(3)).alias("BKD_UNBKD"),
        RecordField::text("BRNCH_LICENSE_NO", RecordWrite::update(3)).alias("LICENSE_NO"),
        RecordField::text("BRNCH_ZEV_REF_NO", RecordWrite::update(3)).alias("ZEV_REF_NO"),
        RecordField::text("BRNCH_RMK", RecordWrite::update(3)).alias("RMK"),
        RecordField::text("BRNCH_CLS_REASON", RecordWrite::update(3)).alias("CLS_REASON"),
        RecordField::text("BRNCH_CLS_RMK", RecordWrite::update(3)).alias("CLS_RMK"),
        RecordField::text("BRNCH_ISO_CERT", RecordWrite::update(4)).alias("ISO_CERT"),
        RecordField::text("BRNCH_DESIG_CD", RecordWrite::update(4)).alias("DESIG_CD"),
        RecordField::text("BRNCH_GOVT_BUS_IND", RecordWrite::update(4)).alias("GOVT_BUS_IND"),
        RecordField::text("BRNCH_STATE_BUS_IND", RecordWrite::update(4)).alias("STATE_BUS_IND"),
        RecordField::text("BRNCH_CURR_CH_TYP", RecordWrite::update(4)).alias("CURR_CH_TYP"),
        RecordField::text("BRNCH_CURR_CH_CD", RecordWrite::update(4)).alias("CURR_CH_CD"),
        RecordField::text("BRNCH_DISTN_OF_NRST_CURR_CH", RecordWrite::update(4)).alias("DISTN_OF_NRST_CURR_CH"),
        RecordField::text("BRNCH_REPO_IND", RecordWrite::update(4)).alias("REPO_IND"),
        RecordField::text("BRNCH_SML_COIN_IND", RecordWrite::update(4)).alias("SML_COIN_IND"),
        RecordField::text("BRNCH_NAIO_ATTACHED", RecordWrite::update(4)).alias("NAIO_ATTACHED"),
        RecordField::text("BRNCH_TECH_STAT", RecordWrite::update(4)).alias("TECH_STAT"),
        RecordField::text("BRNCH_COMU_FAC", RecordWrite::update(4)).alias("COMU_FAC"),
        RecordField::text("BRNCH_AD_CAT", RecordWrite::update(4)).alias("AD_CAT"),
        RecordField::text("BRNCH_AUTH_REF_NO", RecordWrite::update(4)).alias("AUTH_REF_NO"),
        RecordField::text("BRNCH_MICR_CD", RecordWrite::update(4)).alias("MICR_CD"),
        RecordField::text("BRNCH_SIGN_PER", RecordWrite::update(4)).alias("SIGN_PER"),
        RecordField::text("BRNCH_SIGN_PER_DEPT", RecordWrite::update(4)).alias("SIGN_PER_DEPT"),
        RecordField::text("BRNCH_SIGN_PH_EMAIL", RecordWrite::update(4)).alias("SIGN_PH_EMAIL"),
        RecordField::text("BRNCH_DESIGNATION", RecordWrite::update(4)).alias("DESIGNATION"),
        RecordField::text("BRNCH_NAME", RecordWrite::update(4)).alias("NAME"),
        RecordField::text("BK_GRP_CD", RecordWrite::None),
        RecordField::memory("START_DATE", FieldType::Date),
    }, {QStringLiteral("BRNCH_BK_CD"), QStringLiteral("BRNCH_BRNCH_NO")});
        s.rowTitle = QStringLiteral("The office %2 of bank %1");
        s.newRowTitle = QStringLiteral("Office %2");
        s.rowNoun = QStringLiteral("office");
        return s;
    }();
    return spec;
}

clsBranch::clsBranch() : RecordEngine(Spec()) {}

clsBranch::~clsBranch() = default;

QString clsBranch::BRNCH_BK_CD() const
{
    static const int f = Spec().indexOf(QStringLiteral("BRNCH_BK_CD"));
    return text(f);
}

void clsBranch::setBRNCH_BK_CD(const QString &code)
{
    setValue(QStringLiteral("BRNCH_BK_CD"), code);
}

QString clsBranch::BRNCH_BRNCH_NO() const
{
    static const int f = Spec().indexOf(QStringLiteral("BRNCH_BRNCH_NO"));
    return text(f);
}

void clsBranch::setBRNCH_BRNCH_NO(const QString &number)
{
    setValue(QStringLiteral("BRNCH_BRNCH_NO"), number);
}

void clsBranch::setBRNCH_NO(const QString &number)
{
    setValue(QStringLiteral("BRNCH_NO"), number);
}

void clsBranch::assignKeyProperty(const QString &property, int field, const QVariant &value)
{
    m_loadByNumberOnly = property == QLatin1String("BRNCH_BRNCH_NO");
    assignKey(field, value);
}

void clsBranch::loadKey(int)
{
    if (m_loadByNumberOnly)
        GetData(BRNCH_BRNCH_NO());
    else
        GetDataFromBankAndBranch(BRNCH_BK_CD(), BRNCH_BRNCH_NO());
}

void clsBranch::GetData(const QString &branchNumber)
{
    // Several banks may hold the number: the office registered first answers.
    loadWhere(QStringLiteral("BRNCH_BRNCH_NO = ? ORDER BY BRNCH_ID LIMIT 1"), {branchNumber});
}

void clsBranch::GetDataFromBankAndBranch(const QString &bankCode, const QString &branchNumber)
{
    loadWhere(QStringLiteral("BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?"), {bankCode.trimmed(), branchNumber.trimmed()});
}

void clsBranch::ClearData()
{
    RecordEngine::ClearData();
}

void clsBranch::reportFailure() const
{
    Prompt::show(lastError().description, QString(), Prompt::Icon::None);
}

bool clsBranch::SaveData()
{
    const bool isNew = IsNew();
    if (RecordEngine::SaveData())
        return true;
    if (lastError().isError() && !(isNew && lastError().isChangedMeanwhile()))
        reportFailure();
    return false;
}

void clsBranch::startNewOffice(const QString &bankCode, const QString &branchNumber)
{
    startNewUnder({bankCode, branchNumber});
}

bool clsBranch::BranchBuildUpdate()
{
    if (updateRow())
        return true;
    reportFailure();
    return false;
}

bool clsBranch::Delete()
{
    if (!deleteRow()) {
        if (lastError().number != kNoRow)
            reportDeleteError(lastError());
        return false;
    }
    static const int number = Spec().indexOf(QStringLiteral("BRNCH_BRNCH_NO"));
    store(number, QString());
    ClearData();
    return true;
}

QString clsBranch::GetnextId()
{
    // The installation's bank code and the branch number make the seven
    // characters of a UCN Part I: the number fills the width the code leaves.
    const auto padded = [](qint64 number) {
        const int width = kUcnPartOneWidth - int(gBankID.trimmed().size());
        return QStringLiteral("%1").arg(number, std::max(width, 1), 10, QLatin1Char('0'));
    };
    DbError error;
    const std::shared_ptr<QSqlQuery> q = lookup(QStringLiteral("SELECT MAX(val(BRNCH_BRNCH_NO)) FROM ZEV_KUL_M_BRNCH WHERE BRNCH_TYPE = '00'"),
                          {}, &error);
    setLastError(error);
    if (!q)
        return {};
    const qint64 highest = q->next() ? static_cast<qint64>(q->value(0).toDouble()) : 0;
    q->finish();
    return padded(highest + 1);
}

QString clsBranch::ucnColumnSql(const QString &expression)
{
    return QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM ZEV_KUL_M_BRNCH WHERE ") + kUcn1
           + QStringLiteral(" = ? ORDER BY BRNCH_ID LIMIT 1");
}

QString clsBranch::lookupText(const QString &sql, const QVariantList &binds, DbError *error)
{
    DbError e;
    const auto value = lookupValue(sql, binds, &e);
    if (error)
        *error = e;
    return e.isError() ? QString() : value.value_or(QVariant()).toString();
}

QString clsBranch::ucnText(const QString &expression, const QString &ucn1, DbError *error)
{
    return lookupText(ucnColumnSql(expression), {ucn1.trimmed()}, error);
}

bool clsBranch::GetBankCode(const QString &ucn1, QString &bankCode, QString &branchNumber, QString *ucn2,
                            DbError *error)
{
    DbError ignored;
    DbError &e = error ? *error : ignored;
    e = {};
    const std::shared_ptr<QSqlQuery> q = lookup(QStringLiteral("SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO, ") + kUcn2
                              + QStringLiteral(" FROM ZEV_KUL_M_BRNCH WHERE ") + kUcn1
                              + QStringLiteral(" = ? ORDER BY BRNCH_ID LIMIT 1"),
                          {ucn1.trimmed()}, &e);
    if (!q)
        return false;
    const bool found = q->next();
    if (!found && q->lastError().isValid())
        e = DbError::fromSql(q->lastError());
    if (found) {
        bankCode = q->value(0).toString();
        branchNumber = q->value(1).toString();
        if (ucn2)
            *ucn2 = q->value(2).toString();
    }
    q->finish();
    return found;
}

bool clsBranch::GetBank(const QString &ucn1, QString *ucn2, DbError *error)
{
    const auto value = lookupValue(ucnColumnSql(kUcn2), {ucn1.trimmed()}, error);
    if (!value)
        return false;
    if (ucn2)
        *ucn2 = value->toString();
    return true;
}

QString clsBranch::GetBankNameFormUCN(const QString &ucn1, DbError *error)
{
    return ucnText(QStringLiteral("BRNCH_NAME"), ucn1, error);
}

QString clsBranch::GetADCatFromUCN(const QString &ucn1, DbError *error)
{
    return ucnText(QStringLiteral("BRNCH_AD_CAT"), ucn1, error);
}

QString clsBranch::GetADCenterFromUCN(const QString &ucn1, DbError *error)
{
    return ucnText(QStringLiteral("BRNCH_AD_CNTR_CD"), ucn1, error);
}

int clsBranch::GetNextCode(int code)
{
    return stepNumber(Step::Next, kOrder, code);
}

int clsBranch::GetPreviousCode(int code)
{
    return stepNumber(Step::Previous, kOrder, code);
}

int clsBranch::GetFirstCode()
{
    return stepNumber(Step::First, kOrder, 0);
}

int clsBranch::GetLastCode()
{
    return stepNumber(Step::Last, kOrder, 0);
}

QSqlQueryModel *clsBranch::GetCCATBRANCHES(const QString &bankCode, const QString &branchNumber, DbError *error)
{
    if (error)
        *error = {};
    if (!m_links)
        m_links = std::make_unique<QSqlQueryModel>();
    // The model steps back and forth in its rows: not a forward-only query.
    QSqlQuery q(database());
    if (!q.prepare(QStringLiteral("SELECT ") + kUcn1 + QStringLiteral(" AS UCN1, BRNCH_NAME FROM ZEV_KUL_M_BRNCH "
                                                                     "WHERE trim(BRNCH_UCN_FOR_C_CAT) = ? ORDER BY BRNCH_ID"))) {
        if (error)
            *error = DbError::fromSql(q.lastError());
        m_links->clear();
        return nullptr;
    }
    q.addBindValue(bankCode + branchNumber);
    if (!q.exec()) {
        if (error)
            *error = DbError::fromSql(q.lastError());
        m_links->clear();
        return nullptr;
    }
    m_links->setQuery(std::move(q));
    return m_links.get();
}

QString clsBranch::GetUCN2(const QString &bankCode, const QString &branchNumber, DbError *error)
{
    // The joined key finds the office through the UCN index; the two
    // equalities keep the match to exactly this bank code and number.
    return lookupText(QStringLiteral("SELECT ") + kUcn2 + QStringLiteral(" FROM ZEV_KUL_M_BRNCH WHERE ") + kUcn1
                          + QStringLiteral(" = ? AND trim(BRNCH_BRNCH_NO) = ? AND trim(BRNCH_BK_CD) = ? "
                                           "ORDER BY BRNCH_ID LIMIT 1"),
                      {bankCode + branchNumber, branchNumber, bankCode}, error);
}

QString clsBranch::Get_BK_CODE(int branchId, DbError *error)
{
    return lookupText(QStringLiteral("SELECT BRNCH_BK_CD FROM ZEV_KUL_M_BRNCH WHERE BRNCH_ID = ?"), {branchId}, error);
}

QString clsBranch::Get_BRNCH_NO(int branchId, DbError *error)
{
    return lookupText(QStringLiteral("SELECT BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH WHERE BRNCH_ID = ?"), {branchId}, error);
}

QString clsBranch::NOGetCCATBRANCHES(const QString &bankCode, const QString &branchNumber, DbError *error)
{
    QSqlQueryModel *links = GetCCATBRANCHES(bankCode, branchNumber, error);
    if (!links)
        return QStringLiteral("0");
    while (links->canFetchMore())
        links->fetchMore();
    // A read that breaks off counts none rather than part of the offices.
    if (links->lastError().isValid()) {
        if (error)
            *error = DbError::fromSql(links->lastError());
        return QStringLiteral("0");
    }
    return QString::number(links->rowCount());
}
