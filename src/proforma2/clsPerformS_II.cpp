#include "clsPerformS_II.h"

#include "Global.h"
#include "clsPerform_2.h"

const QList<QueryCriterion> &clsPerformS_II::criteria()
{
    using C = QueryCriterion;
    // Property of the criteria record, the column that stores it, the form.
    static const QList<QueryCriterion> list = {
        {"BRNCH_TYPE", "PRFM2_BRNCH_TYPE", C::Prefix},
        {"BRNCH_NAME", "PRFM2_BRNCH_NAME", C::Prefix},
        {"BK_CD", "PRFM2_BK_CD", C::Equal},
        {"BRNCH_NO", "PRFM2_BRNCH_NO", C::Equal},
        {"ZEV_REF_NO", "PRFM2_ZEV_REF_NO", C::Equal},
        {"LICENSE_NO", "PRFM2_LICENSE_NO", C::Equal},
        {"ST_CD", "PRFM2_N_ST_CD", C::Equal},
        {"DIST_CD", "PRFM2_DIST_CD", C::Equal},
        {"DEV_BLK_CD", "PRFM2_N_DEV_BLK_CD", C::Equal},
        {"CNTR_CD", "PRFM2_CNTR_CD", C::Equal},
        {"POP_GRP_CD", "PRFM2_POP_GRP_CD", C::Equal},
        {"EMAIL_ID", "PRFM2_EMAIL_ID", C::Equal},
        {"PH_NO", "PRFM2_PH_NO", C::Equal},
        {"FAX_NO", "PRFM2_FAX_NO", C::Equal},
        {"BUS_STAT_TYPE", "PRFM2_N_BUS_STAT_TYPE", C::Equal},
        {"BUS_STAT", "PRFM2_N_BUS_STAT", C::Equal},
        {"CURR_CH_TYP", "PRFM2_N_CURR_CH_TYP", C::Equal},
        {"CURR_CH_CD", "PRFM2_CURR_CH_CD", C::Equal},
        {"CURR_CH_AR", "PRFM2_CURR_CH_AR", C::Equal},
        {"AD_CAT", "PRFM2_N_AD_CAT", C::Equal},
        {"UCN_FOR_C_CAT", "PRFM2_N_UCN_FOR_C_CAT", C::Equal},
        {"AD_CNTR_CD", "PRFM2_N_AD_CNTR_CD", C::Equal},
        {"TECH_STAT", "PRFM2_N_TECH_STAT", C::Equal},
        {"COMU_FAC", "PRFM2_N_COMU_FAC", C::Equal},
        {"MICR_CODE", "PRFM2_MICR_CODE", C::Equal},
        {"WRK_STAT_IND", "PRFM2_N_WRK_STAT_IND", C::Equal},
        {"ZEV_REF_DT", "PRFM2_ZEV_REF_DT", C::From},
        {"LICENSE_DT", "PRFM2_LICENSE_DT", C::From},
    };
    return list;
}

bool clsPerformS_II::SelectRecords(const clsPerform_2 &criteria)
{
    QVariantList binds;
    const QString where = condition(clsPerformS_II::criteria(), criteria, binds);
    return selectKeys(gConnMain(),
                      QStringLiteral("SELECT PRFM2_ID FROM ZEV_KUL_T_PRFM2") + where + QStringLiteral(" ORDER BY PRFM2_ID"),
                      binds);
}
