-- Run on the main connection after the master file is attached as "other".
--
-- A table of the master file needs no view here: SQLite finds a bare table
-- name in the attached file when the main file has no table of that name,
-- for reading and for writing alike (the migration empties master tables
-- through this connection, and a view would refuse that). Only views that
-- join tables of both files live here, as TEMP views.

-- Population-range groups with the name of their population group (code
-- type 7 of the code lists).
CREATE TEMP VIEW IF NOT EXISTS ZEV_KUL_V_POP_RNG_GRP AS
    SELECT g.POP_RNG_GRP_CD, g.POP_RNG_GRP_POP_LW_LMT, g.POP_RNG_GRP_POP_UP_LMT,
           g.POP_RNG_GRP_POP_GRP_CD, g.CreatedId, g.CreatedDateTime,
           g.UpdatedId, g.UpdatedDateTime,
           (SELECT p.Description FROM other.ParameterMaster p
             WHERE trim(p.CodeType) = '7'
               AND trim(p.Code) = CAST(g.POP_RNG_GRP_POP_GRP_CD AS TEXT)
             LIMIT 1) AS DESCRIPTION
      FROM main.ZEV_KUL_M_POP_RNG_GRP g;

-- The register as the register query collection reads it: one row per
-- office. BK_GRP_CD is the group of the office's bank: the register's own
-- value where the row holds one (no statement of the program writes it),
-- else the group of the bank's current version, its highest BK_TRAN_ID.
CREATE TEMP VIEW IF NOT EXISTS ZEV_KUL_V_BRNCH AS
    SELECT r.BRNCH_ID, r.BRNCH_BK_CD, r.BRNCH_BRNCH_NO, r.BRNCH_TYPE,
           r.BRNCH_NAME,
           coalesce(nullif(trim(r.BK_GRP_CD), ''),
                    (SELECT b.BK_GRP_CD FROM other.ZEV_KUL_M_BK b
                      WHERE b.BK_CD = trim(r.BRNCH_BK_CD)
                      ORDER BY b.BK_TRAN_ID DESC LIMIT 1)) AS BK_GRP_CD,
           r.BRNCH_AD_CNTR_CD, r.BRNCH_CNTR_ID, r.BRNCH_DIST_ID,
           r.BRNCH_MER_WITH_BR_CD, r.BRNCH_MER_WITH_BK_CD,
           r.BRNCH_WRK_STAT_IND, r.BRNCH_BUS_STAT_TYPE, r.BRNCH_BUS_STAT,
           r.BRNCH_CURR_CH_AR, r.BRNCH_PRT1_OF_NRST_CURR_CH,
           r.BRNCH_BASE_BRNCH_UCN, r.BRNCH_UCN_FOR_C_CAT, r.BRNCH_ZEV_REF_DT,
           r.BRNCH_DT_OF_BRNCH_OPN, r.BRNCH_DT_OF_BRNCH_CLS,
           r.BRNCH_LICENSE_DT, r.BRNCH_LIC_SRND_DT,
           r.BRNCH_DT_OF_CURR_CH_EST, r.BRNCH_DT_OF_AUTH_OF_AD_CAT,
           r.BRNCH_DT_REVAL, r.BRNCH_CNTR_CD, r.BRNCH_DIST_CD,
           r.BRNCH_POP_RNG_GRP_CD, r.BRNCH_ST_CD, r.BRNCH_TEHSIL_SUBDIV_CD,
           r.BRNCH_DEV_BLK_CD, r.BRNCH_POST_OFF, r.BRNCH_BK_NAME,
           r.BRNCH_ST_NAME, r.BRNCH_DIST_NAME, r.BRNCH_CNTR_NAME,
           r.BRNCH_DEV_BLK_NAME, r.BRNCH_NRST_CURR_CH_NAME, r.BRNCH_ADDR,
           r.BRNCH_ADDR1, r.BRNCH_ADDR2, r.BRNCH_PIN, r.BRNCH_PH_NO,
           r.BRNCH_FAX_NO, r.BRNCH_EMAIL_ID, r.BRNCH_BKD_UNBKD,
           r.BRNCH_LICENSE_NO, r.BRNCH_ZEV_REF_NO, r.BRNCH_RMK,
           r.BRNCH_CLS_REASON, r.BRNCH_CLS_RMK, r.BRNCH_ISO_CERT,
           r.BRNCH_DESIG_CD, r.BRNCH_GOVT_BUS_IND, r.BRNCH_STATE_BUS_IND,
           r.BRNCH_CURR_CH_TYP, r.BRNCH_CURR_CH_CD,
           r.BRNCH_DISTN_OF_NRST_CURR_CH, r.BRNCH_REPO_IND,
           r.BRNCH_SML_COIN_IND, r.BRNCH_NAIO_ATTACHED, r.BRNCH_TECH_STAT,
           r.BRNCH_COMU_FAC, r.BRNCH_AD_CAT, r.BRNCH_AUTH_REF_NO,
           r.BRNCH_MICR_CD, r.BRNCH_SIGN_PER, r.BRNCH_SIGN_PER_DEPT,
           r.BRNCH_SIGN_PH_EMAIL, r.BRNCH_DESIGNATION, r.CreatedId,
           r.CreatedDateTime, r.UpdatedId, r.UpdatedDateTime
      FROM main.ZEV_KUL_M_BRNCH r;
