#include "clsPerformS_I.h"

#include "Global.h"
#include "clsPerform_I.h"

namespace {

// A criterion on the column of the same name as the record's property.
QueryCriterion on(const char *column, QueryCriterion::Form form)
{
    const QString name = QString::fromLatin1(column);
    return {name, name, form};
}

} // namespace

const QList<QueryCriterion> &clsPerformS_I::criteria()
{
    using C = QueryCriterion;
    static const QList<QueryCriterion> list{
        on("PRFM1_BRNCH_TYPE", C::Prefix),
        on("PRFM1_NAME", C::Prefix),
        on("PRFM1_BRNCH_NAME", C::Prefix),
        on("PRFM1_BK_CD", C::Equal),
        on("PRFM1_BKD_UNBKD", C::Equal),
        on("PRFM1_BRNCH_NO", C::Equal),
        on("PRFM1_ZEV_REF_NO", C::Equal),
        on("PRFM1_LICENSE_NO", C::Equal),
        on("PRFM1_UCN_PART_1", C::Equal),
        on("PRFM1_UCN_PART_2", C::Equal),
        on("PRFM1_ST_CD", C::Equal),
        on("PRFM1_DIST_CD", C::Equal),
        on("PRFM1_DEV_BLK_CD", C::Equal),
        on("PRFM1_CNTR_CD", C::Equal),
        on("PRFM1_POP_RNG_GRP_CD", C::Equal),
        on("PRFM1_EMAIL_ID", C::Equal),
        on("PRFM1_PH_NO", C::Equal),
        on("PRFM1_FAX_NO", C::Equal),
        on("PRFM1_BUS_STAT_TYPE", C::Equal),
        on("PRFM1_BUS_STAT", C::Equal),
        on("PRFM1_BASE_BRNCH_ID", C::Equal),
        on("PRFM1_CURR_CH_TYP", C::Equal),
        on("PRFM1_CURR_CH_CD", C::Equal),
        on("PRFM1_CURR_CH_AR", C::Equal),
        on("PRFM1_PRT1_OF_NRST_CURR_CH", C::Equal),
        on("PRFM1_DISTN_OF_NRST_CURR_CH", C::Equal),
        on("PRFM1_AD_CAT", C::Equal),
        on("PRFM1_AUTH_REF_NO", C::Equal),
        on("PRFM1_UCN_FOR_C_CAT", C::Equal),
        on("PRFM1_AD_CNTR_CD", C::Equal),
        on("PRFM1_TECH_STAT", C::Equal),
        on("PRFM1_COMU_FAC", C::Equal),
        on("PRFM1_ISO_CERT", C::Equal),
        on("PRFM1_MICR_CD", C::Equal),
        on("PRFM1_WRK_STAT_IND", C::Equal),
        on("PRFM1_ZEV_REF_DT", C::From),
        on("PRFM1_LICENSE_DT", C::From),
        on("PRFM1_DT_OF_BRNCH_OPN", C::From),
        on("PRFM1_DT_OF_CURR_CH_EST", C::From),
        on("PRFM1_DT_OF_AUTH_OF_AD_CAT", C::From),
        on("PRFM1_DT_REVAL", C::From),
        on("PRFM1_DATE", C::From),
    };
    return list;
}

bool clsPerformS_I::SelectRecords(const clsPerform_I &filled)
{
    QVariantList binds;
    const QString where = condition(criteria(), filled, binds);
    return selectKeys(gConnMain(), QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1") + where
                                       + QStringLiteral(" ORDER BY PRFM1_ID"),
                      binds);
}
