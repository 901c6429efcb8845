#include "clsCenterMaster.h"

#include "CodeProposal.h"
#include "Db.h"
#include "Global.h"
#include "MasterLists.h"
#include "clsParameterMaster.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

const MasterTableSpec &clsCenterMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Master;
        s.table = QStringLiteral("ZEV_KUL_M_CNTR");
        // The id keys the versions; the district and code are found through
        // the district links.
        s.key = {QStringLiteral("CNTR_ID"), MasterColumnType::Int};
        s.versionColumn = QStringLiteral("CNTR_TRAN_ID");
        s.sequence = QStringLiteral("ZEV_KUL_S_CNTR");
        s.columns = {{QStringLiteral("CNTR_NAME"), MasterColumnType::Text},
                     {QStringLiteral("CNTR_CD"), MasterColumnType::Text, {}, /*keepOnClear=*/true},
                     {QStringLiteral("CNTR_POP"), MasterColumnType::Int},
                     {QStringLiteral("CNTR_CNS_GRP_CD"), MasterColumnType::Int},
                     {QStringLiteral("CNTR_NOTI_NO"), MasterColumnType::Text},
                     {QStringLiteral("CNTR_NOTI_DT"), MasterColumnType::Date},
                     {QStringLiteral("CNTR_RMK"), MasterColumnType::Text},
                     {QStringLiteral("CENSUS_CNT_CD"), MasterColumnType::Text},
                     {QStringLiteral("CNTR_DEV_BLK_CD"), MasterColumnType::Text},
                     {QStringLiteral("START_DATE"), MasterColumnType::Date}};
        s.load = MasterLoad::LatestVersion;
        s.deleteRule = MasterDelete::LatestVersion;
        s.insertAudit = MasterInsertAudit::TodayCreatorTwice;
        s.proposal = MasterProposal::MaxPlusOne;
        s.emptyProposal = 1;
        s.proposalExpression = QStringLiteral("CNTR_ID"); // a number already: the index finds the largest
        s.retry = MasterRetry::Repeat;
        return s;
    }();
    return spec;
}

namespace {

const QString kCentreCode = QStringLiteral("CNTR_CD");
const int kLastCentreCode = 999;
const int kCentreCodeWidth = 3;
// Census groups are code list 6.
const QString kCensusGroupType = QStringLiteral("6");

} // namespace

clsCenterMaster::clsCenterMaster()
    : MasterRecord(Spec()),
      m_byDistrictAndCode(loadByDistrictAndCodeSql()),
      m_openLinks(openLinksSql()),
      m_popRangeGroup(popRangeGroupSql())
{
}

// The rows of the centre view of a code and district (bound in this order)
// that also meet `condition`: the centre's id is found through the centres'
// key, whose index holds district and code together. The unary plus keeps
// the view's own code and district from being searched by index: the code's
// index holds a centre of that code in every district, the district's every
// centre of the district.
QString clsCenterMaster::ofCodeAndDistrict(const QString &columns, const QString &condition)
{
    return QStringLiteral("SELECT %1 FROM ZEV_CNTR_KEY k JOIN ZEV_KUL_V_CNTR v ON v.CNTR_ID = k.CNTR_ID "
                          "WHERE k.CNTR_CD = ? AND k.CNTR_DIST_CD = ? AND +v.CNTR_CD = k.CNTR_CD "
                          "AND +v.CNTR_DIST_CD = k.CNTR_DIST_CD %2")
        .arg(columns, condition);
}

QString clsCenterMaster::loadByDistrictAndCodeSql()
{
    return ofCodeAndDistrict(QStringLiteral("v.*"), QStringLiteral("AND v.End_date IS NULL"));
}

QString clsCenterMaster::openLinksSql()
{
    return QStringLiteral("SELECT CNTR_DIST_CD, DIST_NAME FROM ZEV_KUL_V_CNTR_DIST WHERE end_date IS NULL AND CNTR_ID = ?");
}

// The population of the current centre first (one indexed lookup), then the
// first band that covers it, both limits inclusive. No centre, no band.
QString clsCenterMaster::popRangeGroupSql()
{
    return QStringLiteral("SELECT g.POP_RNG_GRP_CD FROM (%1) centre "
                          "JOIN ZEV_KUL_M_POP_RNG_GRP g ON centre.pop BETWEEN g.POP_RNG_GRP_POP_LW_LMT AND g.POP_RNG_GRP_POP_UP_LMT "
                          "ORDER BY g.POP_RNG_GRP_CD LIMIT 1")
        .arg(ofCodeAndDistrict(QStringLiteral("coalesce(v.CNTR_POP, 0) AS pop"),
                               QStringLiteral("AND v.End_date IS NULL LIMIT 1")));
}

// --- identity and loading ---

void clsCenterMaster::setDISTRICTS(const QList<District> &districts)
{
    m_districts = districts;
    setIsDirty(true);
}

void clsCenterMaster::setCNTR_DIST_CD(const QString &district)
{
    if (district == m_districtCode && !mustReadAgain())
        return;
    m_districtCode = district;
    keyPartChanged(district);
}

void clsCenterMaster::setCNTR_CD(const QString &code)
{
    if (code == CNTR_CD() && !mustReadAgain())
        return;
    storeValue(kCentreCode, code);
    keyPartChanged(code);
}

void clsCenterMaster::setDistrictAndCode(const QString &district, const QString &code)
{
    // An empty part clears the centre on the way: the two assignments.
    if (district.isEmpty() || code.isEmpty()) {
        setCNTR_DIST_CD(district);
        setCNTR_CD(code);
        return;
    }
    if (district == m_districtCode && code == CNTR_CD() && !mustReadAgain())
        return;
    m_districtCode = district;
    storeValue(kCentreCode, code);
    GetData(district, code);
}

// An emptied key part clears the centre and marks it dirty; another value
// loads the centre of the district and code now held.
void clsCenterMaster::keyPartChanged(const QString &value)
{
    if (value.isEmpty()) {
        ClearData();
        setIsDirty(true);
        return;
    }
    GetData(m_districtCode, CNTR_CD());
}

void clsCenterMaster::setCNTR_ID(int id)
{
    if (id == 0) {
        storeKey(0);
        return;
    }
    if (id == keyNumber() && !mustReadAgain())
        return;
    storeKey(id);
    GetDataID(id);
}

void clsCenterMaster::GetData(const QString &district, const QString &code)
{
    DbError error;
    if (const std::shared_ptr<QSqlQuery> q = m_byDistrictAndCode.run(database(), {code, district}, &error)) {
        loadFrom(*q);
        q->finish();
    } else {
        loadFailedWith(error);
    }
    setIsDirty(false);
    loadDistricts();
}

void clsCenterMaster::StartNew(const QString &district, const QString &code)
{
    m_districtCode = district;
    storeValue(kCentreCode, code);
    setIsNew(true);
    ClearData();
    m_districts.clear();
    setIsDirty(false);
}

void clsCenterMaster::GetDataID(int id)
{
    MasterRecord::GetData(id);
    loadDistricts();
}

// The two key parts stay; the id goes with the centre.
void clsCenterMaster::clearExtra()
{
    storeKey(0);
}

void clsCenterMaster::loadExtra(const QSqlRecord &row)
{
    storeKey(row.value(QStringLiteral("CNTR_ID")).toInt());
    m_censusGroup = row.value(QStringLiteral("CNTR_CNS_GRP_CD")).toInt();
    m_censusGroupName.reset();
}

// The open links of the loaded centre (none for a centre not found). A save
// from here links the centre to exactly these districts, and ends every
// other: links that could not all be read fail the load as the centre's own
// read does, and the centre is saved only once it has been read whole.
void clsCenterMaster::loadDistricts()
{
    m_districts.clear();
    if (keyNumber() == 0)
        return;
    DbError error;
    if (const std::shared_ptr<QSqlQuery> q = m_openLinks.run(database(), {keyNumber()}, &error)) {
        while (q->next())
            m_districts.append({q->value(0).toString(), q->value(1).toString()});
        // A read that breaks off on its way through the links fails as well.
        if (q->lastError().isValid())
            error = DbError::fromSql(q->lastError());
        q->finish();
    }
    if (!error.isError())
        return;
    loadFailedWith(error);
    m_districts.clear();
}

QString clsCenterMaster::CNSGRName() const
{
    if (!m_censusGroup)
        return {};
    if (!m_censusGroupName)
        m_censusGroupName = gParameterMaster().GetVal(kCensusGroupType, QString::number(*m_censusGroup));
    return *m_censusGroupName;
}

// --- saving ---

bool clsCenterMaster::SaveData()
{
    const int formerId = keyNumber();
    if (MasterRecord::SaveData())
        return true;
    // A new centre that was not written takes no id.
    if (IsNew())
        storeKey(formerId);
    return false;
}

// Runs inside the save's transaction, after the closing of the previous
// version: the version row, then the district links.
bool clsCenterMaster::insertRow(DbError *error)
{
    if (IsNew() && keyNumber() == 0) {
        // A new centre takes the next id once; a retry keeps it.
        const std::optional<int> id = newCentreId(error);
        if (!id)
            return false;
        storeKey(*id);
    }
    return MasterRecord::insertRow(error) && SaveDistricts(error);
}

std::optional<int> clsCenterMaster::newCentreId(DbError *error)
{
    const std::optional<QString> id = proposeCode(error);
    if (!id)
        return std::nullopt;
    return id->toInt();
}

bool clsCenterMaster::endOpenLinks(DbError *error)
{
    // A start date never set still ends the open links (on the zero date),
    // so a centre never keeps its old links open beside the new ones.
    const QDate ended = START_DATE().isValid() ? START_DATE() : QDate(1899, 12, 30);
    return runStatement(QStringLiteral("UPDATE ZEV_KUL_M_CNTR_DIST SET End_date = ? WHERE CNTR_ID = ? AND End_date IS NULL"),
                        {Global::SqlDate(ended), keyNumber()}, error);
}

bool clsCenterMaster::SaveDistricts(DbError *error)
{
    if (!endOpenLinks(error))
        return false;
    const QVariant effective = Global::SqlDate(START_DATE());
    const QVariant today = Global::SqlDate(Global::Today());
    // OR FAIL, as the versions are inserted (see MasterRecord::insertRow).
    for (const District &d : std::as_const(m_districts))
        if (!runStatement(QStringLiteral("INSERT OR FAIL INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD, EFFECTIVE_DATE, "
                                         "CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {keyNumber(), d.CNTR_DIST_CD, effective, CreatedId(), today, CreatedId(), today}, error))
            return false;
    return true;
}

// --- numbering ---

int clsCenterMaster::GetnextId()
{
    return MasterRecord::GetnextId().toInt();
}

QString clsCenterMaster::GetNextCD(const QString &district)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!Db::exec(q, QStringLiteral("SELECT DISTINCT CNTR_CD FROM ZEV_KUL_V_CNTR WHERE CNTR_DIST_CD = ?"), {district}))
        return {};
    return CodeProposal::afterLargest(q, 0, kCentreCodeWidth);
}

bool clsCenterMaster::IsCenterExists(const QString &district, const QString &code) const
{
    // The key holds every district and code the centre view pairs.
    return Db::scalar(database(), QStringLiteral("SELECT 1 FROM ZEV_CNTR_KEY WHERE CNTR_DIST_CD = ? AND CNTR_CD = ?"),
                      {district, code})
        .has_value();
}

// --- navigation ---

int clsCenterMaster::idAggregate(const QString &sql, const QVariantList &binds, int fallback)
{
    DbError error;
    const auto v = Db::scalar(database(), sql, binds, &error);
    if (!v)
        return fallback;
    return v->toInt();
}

QString clsCenterMaster::codeAggregate(const QString &sql, const QVariantList &binds, const QString &fallback)
{
    const auto v = Db::scalar(database(), sql, binds);
    // No code found (or the code 000) leaves the caller where it was.
    if (!v || Db::val(v->toString()) == 0)
        return fallback;
    return v->toString();
}

int clsCenterMaster::GetFirstCode()
{
    return idAggregate(QStringLiteral("SELECT min(CNTR_ID) FROM ZEV_KUL_V_CNTR WHERE CNTR_DIST_CD = ?"),
                       {m_districtCode.trimmed()}, 0);
}

int clsCenterMaster::GetLastCode()
{
    return idAggregate(QStringLiteral("SELECT max(CNTR_ID) FROM ZEV_KUL_V_CNTR WHERE CNTR_DIST_CD = ?"),
                       {m_districtCode.trimmed()}, 0);
}

int clsCenterMaster::GetPreviousCode(int id)
{
    return idAggregate(QStringLiteral("SELECT max(CNTR_ID) FROM ZEV_KUL_V_CNTR WHERE CNTR_ID < ? AND CNTR_DIST_CD = ?"),
                       {id, m_districtCode.trimmed()}, id);
}

QString clsCenterMaster::getnextcentercode(const QString &district, const QString &code)
{
    return codeAggregate(QStringLiteral("SELECT min(CNTR_CD) FROM ZEV_KUL_V_CNTR WHERE CNTR_CD > ? AND CNTR_DIST_CD = ?"),
                         {code, district.trimmed()}, code);
}

QString clsCenterMaster::getPrevcentercode(const QString &district, const QString &)
{
    return codeAggregate(QStringLiteral("SELECT max(CNTR_CD) FROM ZEV_KUL_V_CNTR WHERE CNTR_CD < ? AND CNTR_DIST_CD = ?"),
                         {CNTR_CD(), district.trimmed()}, CNTR_CD());
}

// --- population-range group ---

std::optional<QVariant> clsCenterMaster::popRangeGroup(const QString &centreCode, const QString &districtCode,
                                                       DbError *error) const
{
    DbError failure;
    const std::shared_ptr<QSqlQuery> q = m_popRangeGroup.run(database(), {centreCode, districtCode}, &failure);
    std::optional<QVariant> group;
    // A read that breaks off on its way through the rows fails as well.
    if (q) {
        if (q->next() && !q->value(0).isNull())
            group = q->value(0);
        else if (q->lastError().isValid())
            failure = DbError::fromSql(q->lastError());
        q->finish();
    }
    if (error)
        *error = failure;
    return failure.isError() ? std::nullopt : group;
}

QString clsCenterMaster::GetPOP_RNG_GRP_CD(const QString &centreCode, const QString &districtCode,
                                           DbError *error) const
{
    const auto group = popRangeGroup(centreCode, districtCode, error);
    return group ? QString::number(group->toLongLong()) : QString();
}

int clsCenterMaster::GetPop_Range_Group_Code(const QString &districtCode, const QString &centreCode,
                                             DbError *error) const
{
    return popRangeGroup(centreCode, districtCode, error).value_or(0).toInt();
}

QString clsCenterMaster::Check_CNTR_NAME(const QString &name, const QString &code, const QString &district) const
{
    return MasterLists::joinRows(database(),
                                 QStringLiteral("SELECT CNTR_CD, CNTR_DIST_CD, CNTR_NAME FROM ZEV_KUL_V_CNTR "
                                                "WHERE End_date IS NULL AND CNTR_NAME = ? AND CNTR_CD <> ? "
                                                "AND CNTR_DIST_CD = ?"),
                                 {name, code, district},
                                 [](const QSqlRecord &row) { return row.value(2).toString(); });
}
