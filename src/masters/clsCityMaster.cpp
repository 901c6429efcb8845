#include "clsCityMaster.h"

#include "clsStateMaster.h"

const MasterTableSpec &clsCityMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        auto s = MasterTableSpec::versioned(MasterConnection::Main, QStringLiteral("ZEV_KUL_M_CT"),
                                            {QStringLiteral("CT_CD"), MasterColumnType::Int},
                                            QStringLiteral("CT_TRAN_ID"), QStringLiteral("ZEV_KUL_S_CT"),
                                            {{QStringLiteral("CT_NAME"), MasterColumnType::Text},
                                             {QStringLiteral("CT_ST_CD"), MasterColumnType::Int},
                                             {QStringLiteral("CT_NOTI_NO"), MasterColumnType::Text},
                                             {QStringLiteral("CT_NOTI_DT"), MasterColumnType::Date},
                                             {QStringLiteral("CT_RMK"), MasterColumnType::Text},
                                             {QStringLiteral("START_DATE"), MasterColumnType::Date}});
        s.load = MasterLoad::LatestVersion;
        s.deleteRule = MasterDelete::AllVersions;
        s.deleteClearsKey = true;
        s.insertAudit = MasterInsertAudit::Members;
        s.retry = MasterRetry::Repeat; // the retry member is the version number
        s.proposal = MasterProposal::MaxPlusOne;
        return s;
    }();
    return spec;
}

clsCityMaster::clsCityMaster() : MasterRecord(Spec()) {}
clsCityMaster::~clsCityMaster() = default;

void clsCityMaster::setCT_ST_CD(int code)
{
    if (code == CT_ST_CD())
        return;
    setNumber(QStringLiteral("CT_ST_CD"), code);
    lookUpState();
}

void clsCityMaster::setCT_TRAN_ID(int version)
{
    if (version == versionNumber())
        return;
    setVersionNumber(version);
    setIsDirty(true);
}

void clsCityMaster::loadExtra(const QSqlRecord &)
{
    lookUpState();
}

void clsCityMaster::lookUpState()
{
    const int code = CT_ST_CD();
    if (code == 0) {
        m_stateName.clear();
        return;
    }
    if (!m_state)
        m_state = std::make_unique<clsStateMaster>();
    // States are stored with their two-digit code: 7 is state "07".
    m_state->setST_CD(QString::number(code).rightJustified(2, QLatin1Char('0')));
    m_stateName = m_state->ST_NAME();
}
