#include "clsBranchs.h"

#include "Global.h"
#include "clsBranch.h"

namespace {

// The criteria in their order: the property of the criteria record, which
// is also the column of the view, and how it limits the column.
QList<QueryCriterion> criteria()
{
    using C = QueryCriterion;
    const std::pair<const char *, C::Form> list[] = {
        {"BRNCH_TYPE", C::Equal},
        {"BRNCH_NAME", C::Prefix},
        {"BRNCH_DESIGNATION", C::Prefix},
        {"BRNCH_BK_CD", C::Equal},
        {"BRNCH_BRNCH_NO", C::Equal},
        {"BRNCH_ZEV_REF_NO", C::Equal},
        {"BRNCH_LICENSE_NO", C::Equal},
        {"BRNCH_ST_CD", C::Equal},
        {"BRNCH_DIST_CD", C::Equal},
        {"BRNCH_DEV_BLK_CD", C::Equal},
        {"BRNCH_CNTR_CD", C::Equal},
        {"BRNCH_POP_RNG_GRP_CD", C::Equal},
        {"BRNCH_EMAIL_ID", C::Equal},
        {"BRNCH_PH_NO", C::Equal},
        {"BRNCH_FAX_NO", C::Equal},
        {"BRNCH_SIGN_PER_DEPT", C::Prefix},
        {"BRNCH_SIGN_PER", C::Prefix},
        {"BRNCH_BUS_STAT_TYPE", C::Equal},
        {"BRNCH_BUS_STAT", C::Equal},
        {"BRNCH_BASE_BRNCH_UCN", C::Equal},
        {"BRNCH_CURR_CH_TYP", C::Equal},
        {"BRNCH_CURR_CH_CD", C::Equal},
        {"BRNCH_CURR_CH_AR", C::Equal},
        {"BRNCH_PRT1_OF_NRST_CURR_CH", C::Equal},
        {"BRNCH_DISTN_OF_NRST_CURR_CH", C::Equal},
        {"BRNCH_AD_CAT", C::Equal},
        {"BRNCH_AUTH_REF_NO", C::Equal},
        {"BRNCH_UCN_FOR_C_CAT", C::Equal},
        {"BRNCH_AD_CNTR_CD", C::Equal},
        {"BRNCH_TECH_STAT", C::Equal},
        {"BRNCH_COMU_FAC", C::Equal},
        {"BRNCH_ISO_CERT", C::Equal},
        {"BRNCH_MICR_CD", C::Equal},
        {"BRNCH_CLS_REASON", C::Equal},
        {"BRNCH_CLS_RMK", C::Equal},
        {"BRNCH_WRK_STAT_IND", C::Equal},
        {"BRNCH_RMK", C::Prefix},
        {"BRNCH_ZEV_REF_DT", C::From},
        {"BRNCH_LICENSE_DT", C::From},
        {"BRNCH_DT_OF_BRNCH_OPN", C::From},
        {"BRNCH_DT_OF_CURR_CH_EST", C::From},
        {"BRNCH_DT_OF_AUTH_OF_AD_CAT", C::From},
        {"BRNCH_DT_OF_BRNCH_CLS", C::From},
        {"BRNCH_DT_REVAL", C::From},
        {"BRNCH_LIC_SRND_DT", C::From},
        {"BK_GRP_CD", C::Equal},
        {"BRNCH_GOVT_BUS_IND", C::Equal},
        {"BRNCH_STATE_BUS_IND", C::Equal},
        {"BRNCH_DESIG_CD", C::Equal},
        {"BRNCH_BKD_UNBKD", C::Equal},
    };
    QList<QueryCriterion> out;
    for (const auto &[name, form] : list)
        out.append({QLatin1String(name), QLatin1String(name), form});
    return out;
}

} // namespace

bool clsBranchs::SelectRecords(const clsBranch &criteria)
{
    static const QList<QueryCriterion> list = ::criteria();
    QVariantList binds;
    const QString where = condition(list, criteria, binds);
    // An office standing twice in the view is kept once (selectKeys drops
    // repeated keys of an ordered list).
    return selectKeys(gConnMain(), QStringLiteral("SELECT BRNCH_ID FROM ZEV_KUL_V_BRNCH") + where
                                       + QStringLiteral(" ORDER BY BRNCH_ID"),
                      binds);
}
