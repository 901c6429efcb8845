/*
 * Builds the SQL text that creates the previous system's database; nothing here touches a
 * database, since callers execute the strings. Each table's CREATE statement comes from a name and
 * a column list, and each column's type is chosen from its name. statements() lists every table
 * first, then the indexes on those tables, then two views that join them. The bank and branch
 * column lists are shared, so the main and co-operative table of each pair get the same columns in
 * the same order. The external table of the branch update is built separately, with twenty generic
 * text fields.
 */
#include "OldSchema.h"

namespace {

// Joins the column definitions with ", " into one parenthesised list. Names go in exactly as
// given, without quoting, so every name must already be a valid SQL identifier; for example
// table("T", {"A TEXT", "B INTEGER"}) gives "CREATE TABLE T (A TEXT, B INTEGER)".
QString table(const QString &name, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", ")));
}

// Appends a type to each name while keeping the name's own case. The tests run on the upper-cased
// name, so lower-case names such as "st_USR_DT" or "dist_lead_bk_ucn" are typed exactly like
// upper-case ones.
QStringList typed(const QStringList &columns)
{
    // Dates of the old tables are date-and-time values; numbers are numbers.
    QStringList out;
    for (const QString &c : columns) {
        const QString upper = c.toUpper();
        // A name ending in "_DT" (BRNCH_USR_DT) or holding "_DT_" inside (BK_DT_OF_OPEN) becomes a
        // timestamp. Only the six names listed next become INTEGER, and every other column, codes
        // included, stays TEXT.
        if (upper.endsWith(QLatin1String("_DT")) || upper.contains(QLatin1String("_DT_")))
            out << c + QStringLiteral(" TIMESTAMP");
        else if (upper == QLatin1String("CNTR_POP") || upper == QLatin1String("CNTR_CNS_GRP_CD")
                 || upper == QLatin1String("REG_CD") || upper == QLatin1String("ST_REG_CD")
                 || upper == QLatin1String("BK_HO_CITY") || upper == QLatin1String("NOREC"))
            out << c + QStringLiteral(" INTEGER");
        else
            out << c + QStringLiteral(" TEXT");
    }
    return out;
}

} // namespace

QStringList OldSchema::bankColumns()
{
    // Shared by ZEV_KUL_M_BK and ZEV_KUL_M_BK_COOP, so adding, removing or reordering a name here
    // changes both tables at once.
    return {"BK_CD",      "BK_WRK_CD",  "BK_GRP_CD",        "BK_NAME", "BK_SHRT_NAME",  "BK_HO_BLDG",
            "BK_HO_RD",   "BK_HO_LOC",  "BK_HO_ST",         "BK_HO_DIST", "BK_HO_CITY", "BK_HO_PIN",
            "BK_SCH_UNSCH_FLG", "BK_STAT", "BK_DT_OF_OPEN", "BK_DT_OF_CLS_MER", "BK_TOVRIM_RO_CD", "BK_RMK",
            "BK_USR_CD",  "BK_USR_DT"};
}

QStringList OldSchema::branchColumns()
{
    // Both branch tables take this list. Each half of the UNION ALL in the Combined_branch view
    // selects the same seven of these columns, so those seven must stay in the list for the view
    // to be valid.
    return {"BRNCH_BK_CD",           "BRNCH_BRNCH_NO",          "BRNCH_NAME",
            "BRNCH_STAT_NEW_BRNCH",  "BRNCH_CNTR_CD",           "BRNCH_DIST_CD",
            "BRNCH_POP_RNG_GRP_CD",  "BRNCH_DEV_BLK_CD",        "BRNCH_ADDR",
            "BRNCH_PH_NO",           "BRNCH_FAX_NO",            "BRNCH_EMAIL_ID",
            "BRNCH_BKD_UNBKD",       "BRNCH_LICENSE_NO",        "BRNCH_LICENSE_DT",
            "BRNCH_REF_NO",          "BRNCH_REF_DT",            "BRNCH_RMK",
            "BRNCH_DT_OF_BRNCH_OPN", "BRNCH_DT_OF_BRNCH_CLS",   "BRNCH_ISO_CERT",
            "BRNCH_AD_CNTR_CD",      "BRNCH_DESIG_CD",          "BRNCH_STAT_IND",
            "BRNCH_GOVT_BUS_IND",    "BRNCH_TREA_SBTREA_IND",   "BRNCH_CURR_CH_TYP",
            "BRNCH_DT_OF_CURR_CH_EST", "BRNCH_CURR_CH_CD",      "BRNCH_CURR_CH_AR",
            "BRNCH_PRT1_OF_NRST_CURR_CH", "BRNCH_DISTN_OF_NRST_CURR_CH", "BRNCH_REPO_IND",
            "BRNCH_SML_COIN_IND",    "BRNCH_TECH_STAT",         "BRNCH_COMU_FAC",
            "BRNCH_BASE_BRNCH_UCN",  "BRNCH_AUTH_CAT",          "BRNCH_DT_OF_AUTH_OF_AD_CAT",
            "BRNCH_AUTH_REF_NO",     "BRNCH_UCN_FOR_C_CAT",     "BRNCH_MICR_CD",
            "BRNCH_SIGN_PER",        "BRNCH_SIGN_PER_DEPT",     "BRNCH_SIGN_PH_EMAIL",
            "BRNCH_USR_CD",          "BRNCH_USR_DT"};
}

QString OldSchema::externalTableStatement(const QString &name)
{
    QStringList fields;
    // Runs from 1 to 20 inclusive, giving Field1 through Field20. These columns bypass typed(), so
    // every one is TEXT whatever its name.
    for (int i = 1; i <= 20; ++i)
        fields << QStringLiteral("Field%1 TEXT").arg(i);
    return table(name, fields);
}

QStringList OldSchema::statements()
{
    // Order matters: each CREATE INDEX needs its table to exist already, so the tables come before
    // the indexes and the views come last. Both views use LEFT JOIN, so a centre without its
    // district or state, or an office whose centre is missing, still appears, with nulls in the
    // joined columns. UNION ALL keeps an office listed in both registers twice.
    return {
        table("ZEV_KUL_M_LKUP_TYP", typed({"LKUP_CD", "LKUP_TYP", "LKUP_DESC"})),
        table("ZEV_KUL_M_AD_CNTR",
              typed({"AD_CNTR_CD", "AD_CNTR_NAME", "AD_CNTR_ECD_JUR", "AD_CNTR_USR_CD", "AD_CNTR_USR_DT"})),
        table("ZEV_KUL_M_BK_GRP", typed({"BK_GRP_CD", "BK_GRP_NAME", "BK_IND_COOP", "BK_GRP_USR_CD", "BK_GRP_USR_DT"})),
        table("ZEV_KUL_M_CNTR", typed({"CNTR_DIST_CD", "CNTR_CD", "CNTR_NAME", "CNTR_POP", "CNTR_CNS_GRP_CD",
                                       "CNTR_NOTI_NO", "CNTR_NOTI_DT", "CNTR_RMK", "CNTR_USR_CD", "CNTR_USR_DT"})),
        table("ZEV_KUL_M_DEV_BLK", typed({"DEV_BLK_CD", "DEV_BLK_DIST_CD", "DEV_BLK_NAME", "DEV_BLK_NOTI_NO",
                                          "DEV_BLK_NOTI_DT", "DEV_BLK_RMK", "DEV_BLK_USR_CD", "DEV_BLK_USR_DT"})),
        table("ZEV_KUL_M_DIST",
              typed({"DIST_CD", "DIST_NAME", "DIST_ST_CD", "DIST_LEAD_BK_WRK_CD", "dist_lead_bk_ucn", "DIST_NOTI_NO",
                     "DIST_NOTI_DT", "DIST_SBI_CIR_CD", "DIST_RMK", "DIST_BKWRD_DIST_TYP", "DIST_H_Q",
                     "DIST_OLD_DIST1", "DIST_OLD_DIST2", "DIST_OLD_DIST3", "DIST_OLD_DIST4", "DIST_USR_CD",
                     "DIST_USR_DT"})),
        table("ZEV_KUL_M_REG", typed({"REG_CD", "REG_NAME", "REG_NOTI_NO", "REG_NOTI_DT", "REG_RMK", "REG_EFCT_DT",
                                      "REG_USR_CD", "REG_USR_DT"})),
        table("ZEV_KUL_M_ST", typed({"ST_CD", "ST_NAME", "ST_REG_CD", "ST_VUSK_RO_CD", "ST_NOTI_NO", "ST_NOTI_DT",
                                     "ST_RMK", "st_USR_CD", "st_USR_DT"})),
        table("ZEV_KUL_M_BK", typed(bankColumns())),
        table("ZEV_KUL_M_BK_COOP", typed(bankColumns())),
        table("ZEV_KUL_M_BRNCH", typed(branchColumns())),
        table("ZEV_KUL_M_BRNCH_COOP", typed(branchColumns())),
        table("QEB", typed({"BRNCH_DIST_CD", "BRNCH_DEV_BLK_CD", "CENTER"})),
        table("Corr", typed({"NOREC", "CNTR_DIST_CD", "CNTR_NAME"})),
        table("Corr1", typed({"NOREC", "CNTR_DIST_CD", "XNAME"})),
        QStringLiteral("CREATE INDEX CNTR_NAME_IDX ON ZEV_KUL_M_CNTR (CNTR_DIST_CD, CNTR_NAME)"),
        QStringLiteral("CREATE INDEX CNTR_CD_IDX ON ZEV_KUL_M_CNTR (CNTR_DIST_CD, CNTR_CD)"),
        QStringLiteral("CREATE INDEX DIST_CD_IDX ON ZEV_KUL_M_DIST (DIST_CD)"),
        QStringLiteral("CREATE INDEX ST_CD_IDX ON ZEV_KUL_M_ST (ST_CD)"),
        QStringLiteral("CREATE INDEX BRNCH_KEY_IDX ON ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO)"),
        QStringLiteral("CREATE INDEX BRNCH_CNTR_IDX ON ZEV_KUL_M_BRNCH (BRNCH_DIST_CD, BRNCH_CNTR_CD)"),
        QStringLiteral("CREATE INDEX BRNCH_COOP_CNTR_IDX ON ZEV_KUL_M_BRNCH_COOP (BRNCH_DIST_CD, BRNCH_CNTR_CD)"),
        // Centres with their district and state.
        QStringLiteral("CREATE VIEW cntr1_view AS SELECT c.CNTR_DIST_CD, c.CNTR_NAME, c.CNTR_CD, d.DIST_ST_CD, "
                       "s.ST_NAME, d.DIST_NAME FROM ZEV_KUL_M_CNTR c "
                       "LEFT JOIN ZEV_KUL_M_DIST d ON d.DIST_CD = c.CNTR_DIST_CD "
                       "LEFT JOIN ZEV_KUL_M_ST s ON s.ST_CD = d.DIST_ST_CD"),
        // The offices of both registers with their centre.
        QStringLiteral("CREATE VIEW Combined_branch AS SELECT b.BRNCH_NAME, c.CNTR_POP, b.BRNCH_ADDR, b.BRNCH_BK_CD, "
                       "b.BRNCH_BRNCH_NO, b.BRNCH_CNTR_CD, b.BRNCH_DIST_CD, b.BRNCH_USR_DT, c.CNTR_NAME FROM "
                       "(SELECT BRNCH_NAME, BRNCH_ADDR, BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_CNTR_CD, BRNCH_DIST_CD, "
                       "BRNCH_USR_DT FROM ZEV_KUL_M_BRNCH UNION ALL SELECT BRNCH_NAME, BRNCH_ADDR, BRNCH_BK_CD, "
                       "BRNCH_BRNCH_NO, BRNCH_CNTR_CD, BRNCH_DIST_CD, BRNCH_USR_DT FROM ZEV_KUL_M_BRNCH_COOP) b "
                       "LEFT JOIN ZEV_KUL_M_CNTR c ON c.CNTR_DIST_CD = b.BRNCH_DIST_CD AND c.CNTR_CD = b.BRNCH_CNTR_CD"),
    };
}
