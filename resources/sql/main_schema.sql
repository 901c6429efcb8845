-- Schema of the main database (ZEVKUL.db): returns, register, the masters
-- kept beside them, users and rights. Statements are run one after another
-- when a new installation is created.
--
-- Types: TEXT for text, INTEGER for whole numbers, DATE for dates. A DATE
-- column holds ISO text, 'yyyy-MM-dd' (or 'yyyy-MM-dd HH:mm:ss'); an empty
-- date is NULL. Column orders are fixed; resources/sql/README.md lists them.
-- The order of the two return tables is frozen: exchange files copy their
-- rows by position.

-- Sequences: one row per sequence; Db::nextVal takes the next value inside
-- the caller's transaction.
CREATE TABLE ZEV_SEQUENCE (
    SEQ_NAME   TEXT PRIMARY KEY,
    LAST_VALUE INTEGER NOT NULL DEFAULT 0
);

-- Regions (one row per code).
CREATE TABLE ZEV_KUL_M_REG (
    REG_CD           INTEGER PRIMARY KEY,
    REG_NAME         TEXT,
    REG_NOTI_NO      TEXT,
    CreatedId        TEXT,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    CreatedDateTime  DATE,
    REG_RMK          TEXT,
    REG_NOTI_DT      DATE,
    REG_EFCT_DT      DATE
);
CREATE INDEX ZEV_KUL_M_REG_NAME ON ZEV_KUL_M_REG (REG_NAME);

-- Cities (versioned, sequence ZEV_KUL_S_CT).
CREATE TABLE ZEV_KUL_M_CT (
    CT_TRAN_ID       INTEGER PRIMARY KEY,
    CT_CD            INTEGER NOT NULL,
    CT_NAME          TEXT,
    CT_ST_CD         INTEGER,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    CT_NOTI_NO       TEXT,
    CT_NOTI_DT       DATE,
    CT_RMK           TEXT,
    START_DATE       DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    END_DATE         DATE
);
CREATE INDEX ZEV_KUL_M_CT_CD ON ZEV_KUL_M_CT (CT_CD, CT_TRAN_ID);

-- Bank types (one row per code).
CREATE TABLE BANKTYPE (
    Bank_Type        TEXT PRIMARY KEY,
    Description      TEXT,
    ActiveYNflag     TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE
);
CREATE INDEX BANKTYPE_Description ON BANKTYPE (Description);

-- Bank groups (one row per code). maxval is the width of the bank codes of
-- the group's banks; it is installation data that no window writes.
CREATE TABLE ZEV_KUL_M_BK_GRP (
    BK_GRP_CD        TEXT PRIMARY KEY,
    BK_GRP_NAME      TEXT,
    BK_GRP_TYPE      TEXT,
    EFFECTIVE_DATE   DATE,
    ActiveYNflag     TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    maxval           INTEGER
);
CREATE INDEX ZEV_KUL_M_BK_GRP_NAME ON ZEV_KUL_M_BK_GRP (BK_GRP_NAME);

-- Population-range groups: bands of population, limits inclusive, each
-- belonging to a population group (code type 7 of the code lists).
CREATE TABLE ZEV_KUL_M_POP_RNG_GRP (
    POP_RNG_GRP_CD          INTEGER PRIMARY KEY,
    POP_RNG_GRP_POP_LW_LMT  INTEGER,
    POP_RNG_GRP_POP_UP_LMT  INTEGER,
    POP_RNG_GRP_POP_GRP_CD  INTEGER,
    CreatedId               TEXT,
    CreatedDateTime         DATE,
    UpdatedId               TEXT,
    UpdatedDateTime         DATE
);
CREATE INDEX ZEV_KUL_M_POP_RNG_GRP_LMT
    ON ZEV_KUL_M_POP_RNG_GRP (POP_RNG_GRP_POP_LW_LMT, POP_RNG_GRP_POP_UP_LMT);
-- The view ZEV_KUL_V_POP_RNG_GRP names each band's population group from
-- the code lists of the master database, so it is a TEMP view of the
-- connections (the bridge files).

-- Population ranges as the period reports group them: POP_RNG_GRP_CD is the
-- band code as text (the UCN Part II from its seventh character).
CREATE TABLE ZEV_KUL_M_POP_RNG (
    POP_RNG_GRP_CD      TEXT PRIMARY KEY,
    POP_RNG_GRP_NAME    TEXT,
    POP_RNG_GRP_POP_CD  TEXT
);

-- Code types of the code lists (the codes are in the master database).
CREATE TABLE ParameterTypeMaster (
    CodeType     TEXT PRIMARY KEY,
    Description  TEXT
);

-- Register of the bank's offices, changed in place. BRNCH_ID is given by the
-- database and orders the register. An office is keyed by its bank code and
-- branch number: the migration brings the offices of several banks, so a
-- number is unique only within its bank.
CREATE TABLE ZEV_KUL_M_BRNCH (
    BRNCH_ID                    INTEGER PRIMARY KEY AUTOINCREMENT,
    BRNCH_BK_CD                 TEXT,
    BRNCH_BRNCH_NO              TEXT,
    BRNCH_TYPE                  TEXT,
    BRNCH_NAME                  TEXT,
    BK_GRP_CD                   TEXT,
    BRNCH_AD_CNTR_CD            TEXT,
    BRNCH_CNTR_ID               INTEGER,
    BRNCH_DIST_ID               INTEGER,
    BRNCH_MER_WITH_BR_CD        TEXT,
    BRNCH_MER_WITH_BK_CD        TEXT,
    BRNCH_WRK_STAT_IND          TEXT,
    BRNCH_BUS_STAT_TYPE         TEXT,
    BRNCH_BUS_STAT              TEXT,
    BRNCH_CURR_CH_AR            TEXT,
    BRNCH_PRT1_OF_NRST_CURR_CH  TEXT,
    BRNCH_BASE_BRNCH_UCN        TEXT,
    BRNCH_UCN_FOR_C_CAT         TEXT,
    BRNCH_ZEV_REF_DT            DATE,
    BRNCH_DT_OF_BRNCH_OPN       DATE,
    BRNCH_DT_OF_BRNCH_CLS       DATE,
    BRNCH_LICENSE_DT            DATE,
    BRNCH_LIC_SRND_DT           DATE,
    BRNCH_DT_OF_CURR_CH_EST     DATE,
    BRNCH_DT_OF_AUTH_OF_AD_CAT  DATE,
    BRNCH_DT_REVAL              DATE,
    BRNCH_CNTR_CD               TEXT,
    BRNCH_DIST_CD               TEXT,
    BRNCH_POP_RNG_GRP_CD        TEXT,
    BRNCH_ST_CD                 TEXT,
    BRNCH_TEHSIL_SUBDIV_CD      TEXT,
    BRNCH_DEV_BLK_CD            TEXT,
    BRNCH_POST_OFF              TEXT,
    BRNCH_BK_NAME               TEXT,
    BRNCH_ST_NAME               TEXT,
    BRNCH_DIST_NAME             TEXT,
    BRNCH_CNTR_NAME             TEXT,
    BRNCH_DEV_BLK_NAME          TEXT,
    BRNCH_NRST_CURR_CH_NAME     TEXT,
    BRNCH_ADDR                  TEXT,
    BRNCH_ADDR1                 TEXT,
    BRNCH_ADDR2                 TEXT,
    BRNCH_PIN                   TEXT,
    BRNCH_PH_NO                 TEXT,
    BRNCH_FAX_NO                TEXT,
    BRNCH_EMAIL_ID              TEXT,
    BRNCH_BKD_UNBKD             TEXT,
    BRNCH_LICENSE_NO            TEXT,
    BRNCH_ZEV_REF_NO            TEXT,
    BRNCH_RMK                   TEXT,
    BRNCH_CLS_REASON            TEXT,
    BRNCH_CLS_RMK               TEXT,
    BRNCH_ISO_CERT              TEXT,
    BRNCH_DESIG_CD              TEXT,
    BRNCH_GOVT_BUS_IND          TEXT,
    BRNCH_STATE_BUS_IND         TEXT,
    BRNCH_CURR_CH_TYP           TEXT,
    BRNCH_CURR_CH_CD            TEXT,
    BRNCH_DISTN_OF_NRST_CURR_CH TEXT,
    BRNCH_REPO_IND              TEXT,
    BRNCH_SML_COIN_IND          TEXT,
    BRNCH_NAIO_ATTACHED         TEXT,
    BRNCH_TECH_STAT             TEXT,
    BRNCH_COMU_FAC              TEXT,
    BRNCH_AD_CAT                TEXT,
    BRNCH_AUTH_REF_NO           TEXT,
    BRNCH_MICR_CD               TEXT,
    BRNCH_SIGN_PER              TEXT,
    BRNCH_SIGN_PER_DEPT         TEXT,
    BRNCH_SIGN_PH_EMAIL         TEXT,
    BRNCH_DESIGNATION           TEXT,
    CreatedId                   TEXT,
    CreatedDateTime             DATE,
    UpdatedId                   TEXT,
    UpdatedDateTime             DATE
);
CREATE UNIQUE INDEX ZEV_KUL_M_BRNCH_KEY ON ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO);
CREATE INDEX ZEV_KUL_M_BRNCH_NO ON ZEV_KUL_M_BRNCH (BRNCH_BRNCH_NO);
CREATE INDEX ZEV_KUL_M_BRNCH_BK ON ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_TYPE, BRNCH_BRNCH_NO);
-- Offices are found by their UCN Part I (bank code and branch number, both
-- trimmed, joined) and by the UCN Part I of their C-category link office.
CREATE INDEX ZEV_KUL_M_BRNCH_UCN1
    ON ZEV_KUL_M_BRNCH ((trim(BRNCH_BK_CD) || trim(BRNCH_BRNCH_NO)));
CREATE INDEX ZEV_KUL_M_BRNCH_CCAT ON ZEV_KUL_M_BRNCH (trim(BRNCH_UCN_FOR_C_CAT));
CREATE INDEX ZEV_KUL_M_BRNCH_NAME ON ZEV_KUL_M_BRNCH (BRNCH_NAME);
-- A name prefix in any case (LIKE) reads this one.
CREATE INDEX ZEV_KUL_M_BRNCH_NAME_NC ON ZEV_KUL_M_BRNCH (BRNCH_NAME COLLATE NOCASE);

-- The view ZEV_KUL_V_BRNCH over the register takes the bank group from the
-- bank master of the other file, so it lives in main_bridge.sql.

-- History of the register: past states of an office, one row per change.
-- The branch migration empties it together with the register.
CREATE TABLE ZEV_KUL_T_BRNCH (
    BRNCH_TRAN_ID    INTEGER PRIMARY KEY,
    BRNCH_ID         INTEGER,
    BRNCH_BK_CD      TEXT,
    BRNCH_BRNCH_NO   TEXT,
    BRNCH_TYPE       TEXT,
    BRNCH_NAME       TEXT,
    START_DATE       DATE,
    END_DATE         DATE,
    CreatedId        TEXT,
    CreatedDateTime  DATE
);
CREATE INDEX ZEV_KUL_T_BRNCH_NO ON ZEV_KUL_T_BRNCH (BRNCH_BRNCH_NO);

-- Proforma I returns: exactly 88 columns, PRFM1_ID first. FROZEN ORDER.
CREATE TABLE ZEV_KUL_T_PRFM1 (
    PRFM1_ID                    INTEGER PRIMARY KEY,
    PRFM1_BK_CD                 TEXT,
    PRFM1_DATE                  DATE,
    PRFM1_BRNCH_NO              TEXT,
    PRFM1_UCN_PART_1            TEXT,
    PRFM1_UCN_PART_2            TEXT,
    PRFM1_BRNCH_TYPE            TEXT,
    PRFM1_BRNCH_NAME            TEXT,
    PRFM1_BKD_UNBKD             TEXT,
    PRFM1_FL_INDEPENDENT        TEXT,
    PRFM1_UCN_II                TEXT,
    PRFM1_POST_OFF              TEXT,
    PRFM1_BK_NAME               TEXT,
    PRFM1_ST_NAME               TEXT,
    PRFM1_DIST_NAME             TEXT,
    PRFM1_CNTR_NAME             TEXT,
    PRFM1_DEV_BLK_NAME          TEXT,
    PRFM1_CURR_CHEST_BK_NAME    TEXT,
    PRFM1_CURR_CHEST_BRNCH_NAME TEXT,
    PRFM1_CCAT_BK_NAME          TEXT,
    PRFM1_CCAT_BRNCH_NAME       TEXT,
    PRFM1_NATURE_OTHERS         TEXT,
    PRFM1_NAIO_OTHERS           TEXT,
    PRFM1_BUS_OTHERS            TEXT,
    PRFM1_COM_OTHERS            TEXT,
    PRFM1_CENTRE_OTHERS         TEXT,
    PRFM1_STATE_OTHERS          TEXT,
    PRFM1_FL_CURR               TEXT,
    PRFM1_LICENSE_NO            TEXT,
    PRFM1_AUTH_REF_NO           TEXT,
    PRFM1_LICENSE_DT            DATE,
    PRFM1_DT_OF_BRNCH_OPN       DATE,
    PRFM1_DT_REVAL              DATE,
    PRFM1_CNTR_ID               INTEGER,
    PRFM1_Population            INTEGER,
    PRFM1_CNTR_CD               TEXT,
    PRFM1_DIST_ID               INTEGER,
    PRFM1_DIST_CD               TEXT,
    PRFM1_ST_CD                 TEXT,
    PRFM1_TEHSIL_SUBDIV_CODE    TEXT,
    PRFM1_DEV_BLK_CD            TEXT,
    PRFM1_ADDR                  TEXT,
    PRFM1_ADDR1                 TEXT,
    PRFM1_ADDR2                 TEXT,
    PRFM1_PIN                   TEXT,
    PRFM1_AD_CNTR_CD            TEXT,
    PRFM1_DESIG_CD              TEXT,
    PRFM1_WRK_STAT_IND          TEXT,
    PRFM1_BUS_STAT_TYPE         TEXT,
    PRFM1_BUS_STAT              TEXT,
    PRFM1_GOVT_BUS_IND          TEXT,
    PRFM1_STATE_BUS_IND         TEXT,
    PRFM1_DT_OF_CURR_CH_EST     DATE,
    PRFM1_CURR_CH_TYP           TEXT,
    PRFM1_CURR_CH_CD            TEXT,
    PRFM1_CURR_CH_AR            TEXT,
    PRFM1_PRT1_OF_NRST_CURR_CH  TEXT,
    PRFM1_DISTN_OF_NRST_CURR_CH TEXT,
    PRFM1_REPO_IND              TEXT,
    PRFM1_SML_COIN_IND          TEXT,
    PRFM1_NAIO_ATTACHED         TEXT,
    PRFM1_TECH_STAT             TEXT,
    PRFM1_COMU_FAC              TEXT,
    PRFM1_BASE_BRNCH_ID         TEXT,
    PRFM1_AD_CAT                TEXT,
    PRFM1_DT_OF_AUTH_OF_AD_CAT  DATE,
    PRFM1_UCN_FOR_C_CAT         TEXT,
    PRFM1_MICR_CD               TEXT,
    PRFM1_TRAN_RMK              TEXT,
    PRFM1_ISO_CERT              TEXT,
    PRFM1_ZEV_REF_NO            TEXT,
    PRFM1_ZEV_REF_DT            DATE,
    PRFM1_PH_NO                 TEXT,
    PRFM1_FAX_NO                TEXT,
    PRFM1_NAME                  TEXT,
    PRFM1_POP_RNG_GRP_CD        TEXT,
    PRFM1_EMAIL_ID              TEXT,
    PRFM1_SIGN_PER              TEXT,
    PRFM1_SIGN_PER_DEPT         TEXT,
    PRFM1_SIGN_PH_EMAIL         TEXT,
    APPROVAR_ID                 TEXT,
    APPROVED_DATE               DATE,
    UpdatedId                   TEXT,
    CreatedId                   TEXT,
    UpdatedDateTime             DATE,
    CreatedDateTime             DATE,
    PRFM1_GENPERMISSION         TEXT,
    PRFM1_EC_UPGRADE            TEXT
);
CREATE INDEX ZEV_KUL_T_PRFM1_BRNCH ON ZEV_KUL_T_PRFM1 (PRFM1_BK_CD, PRFM1_BRNCH_NO);
CREATE INDEX ZEV_KUL_T_PRFM1_NO ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_NO);
CREATE INDEX ZEV_KUL_T_PRFM1_TYPE ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_TYPE, PRFM1_ID);
CREATE INDEX ZEV_KUL_T_PRFM1_OPN ON ZEV_KUL_T_PRFM1 (PRFM1_DT_OF_BRNCH_OPN);
CREATE INDEX ZEV_KUL_T_PRFM1_ST ON ZEV_KUL_T_PRFM1 (PRFM1_ST_CD);
-- The count of offices opened in a period, by state, reads this index alone.
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_OPN_COUNT
    ON ZEV_KUL_T_PRFM1 (PRFM1_DT_OF_BRNCH_OPN, PRFM1_ST_NAME, PRFM1_ST_CD, PRFM1_BRNCH_NO);

-- Proforma II returns: exactly 153 columns, PRFM2_ID first. FROZEN ORDER.
-- The last 26 columns (PRFM2_O_...) hold the previous value of a reported
-- item; the system leaves them at NULL and carries them only through
-- exchange files.
CREATE TABLE ZEV_KUL_T_PRFM2 (
    PRFM2_ID                    INTEGER PRIMARY KEY,
    PRFM2_BRNCH_TYPE            TEXT,
    PRFM2_DATE                  DATE,
    PRFM2_BK_CD                 TEXT,
    PRFM2_BK_NAME               TEXT,
    PRFM2_BRNCH_NO              TEXT,
    PRFM2_BRNCH_NAME            TEXT,
    PRFM2_DT_BRNCHNAME_CH       DATE,
    PRFM2_UCN_II                TEXT,
    PRFM2_BRNCH_ID              INTEGER,
    PRFM2_TRAN_REMARKS          TEXT,
    PRFM2_N_BUS_STAT            TEXT,
    PRFM2_STATUS_DT             DATE,
    PRFM2_BUS_OTHERS            TEXT,
    PRFM2_NAIO_OTHERS           TEXT,
    PRFM2_N_WRK_STAT_IND        TEXT,
    PRFM2_WRK_STAT_IND_DT       DATE,
    PRFM2_N_BUS_STAT_TYPE       TEXT,
    PRFM2_BUS_STAT_TYPE_DT      DATE,
    PRFM2_DESIG_CD              TEXT,
    PRFM2_BUS_STAT_DT           DATE,
    PRFM2_NATURE_OTHERS         TEXT,
    PRFM2_DESIG_DT              DATE,
    PRFM2_N_TECH_STAT           TEXT,
    PRFM2_TECH_STAT_DT          DATE,
    PRFM2_N_COMU_FAC            TEXT,
    PRFM2_COMU_FAC_DT           DATE,
    PRFM2_COM_OTHERS            TEXT,
    PRFM2_N_AD_CAT              TEXT,
    PRFM2_AD_CAT_DT             DATE,
    PRFM2_DT_OF_AUTH_OF_AD_CAT  DATE,
    PRFM2_AUTH_REF_NO           TEXT,
    PRFM2_N_AD_CNTR_CD          TEXT,
    PRFM2_AD_CNTR_DT            DATE,
    PRFM2_N_UCN_FOR_C_CAT       TEXT,
    PRFM2_CCAT_BK_NAME          TEXT,
    PRFM2_CCAT_BRNCH_NAME       TEXT,
    PRFM2_LINK_CH_DT            DATE,
    PRFM2_UCN_FOR_C_CAT_DT      DATE,
    PRFM2_N_GOVT_BUS_IND        TEXT,
    PRFM2_GOVT_BUS_IND_DT       DATE,
    PRFM2_CENTRE_OTHERS         TEXT,
    PRFM2_N_STAT_BUS_IND        TEXT,
    PRFM2_STAT_BUS_IND_DT       DATE,
    PRFM2_STATE_OTHERS          TEXT,
    PRFM2_O_GOVT_BUS_IND        TEXT,
    PRFM2_N_CURR_CH_TYP         TEXT,
    PRFM2_CURR_CH_TYP_DT        DATE,
    PRFM2_CURR_CH_CD            TEXT,
    PRFM2_CURR_CH_AR            TEXT,
    PRFM2_DT_OF_AUTH_OF_CH      DATE,
    PRFM2_N_REPO_IND            TEXT,
    PRFM2_REPO_IND_DT           DATE,
    PRFM2_N_SML_COIN_IND        TEXT,
    PRFM2_SML_COIN_IND_DT       DATE,
    PRFM2_N_PARENT_CURRENCY     INTEGER,
    PRFM2_PARENT_CURRENCY_DT    DATE,
    PRFM2_N_ADDR                TEXT,
    PRFM2_N_ADDR1               TEXT,
    PRFM2_N_ADDR2               TEXT,
    PRFM2_POST_OFF              TEXT,
    PRFM2_PIN                   TEXT,
    PRFM2_N_ST_CD               TEXT,
    PRFM2_ST_NAME               TEXT,
    PRFM2_DIST_CD               TEXT,
    PRFM2_DIST_NAME             TEXT,
    PRFM2_N_DEV_BLK_CD          TEXT,
    PRFM2_DEV_BLK_NAME          TEXT,
    PRFM2_CNTR_CD               TEXT,
    PRFM2_CNTR_NAME             TEXT,
    PRFM2_Population            INTEGER,
    PRFM2_POP_GRP_CD            TEXT,
    PRFM2_ADDR_DT               DATE,
    PRFM2_EMAIL_ID              TEXT,
    PRFM2_PH_NO                 TEXT,
    PRFM2_FAX_NO                TEXT,
    PRFM2_N_TEHSIL_SUBDIV_CD    TEXT,
    PRFM2_TEHSIL_SUBDIV_DT      DATE,
    PRFM2_ST_DT                 DATE,
    PRFM2_DIST_DT               DATE,
    PRFM2_DEV_BLK_DT            DATE,
    PRFM2_CNTR_DT               DATE,
    PRFM2_N_DIST_ID             INTEGER,
    PRFM2_N_CNTR_ID             INTEGER,
    PRFM2_N_BASE_BRNCH_UCN      TEXT,
    PRFM2_BASE_BRNCH_NAME       TEXT,
    PRFM2_BASE_BRNCH_DT         DATE,
    PRFM2_BASE_BRNCH_NEW        TEXT,
    PRFM2_UCN_I_NEW             TEXT,
    PRFM2_UCN_II_NEW            TEXT,
    PRFM2_BASE_BRNCH_UCN_DT     DATE,
    PRFM2_N_NAIO_ATTACHED       TEXT,
    PRFM2_NAIO_ATTACHED_DT      DATE,
    PRFM2_CLS_REASON            TEXT,
    PRFM2_DT_OF_BRNCH_CLS       DATE,
    PRFM2_LICENSE_DT_SURR       DATE,
    PRFM2_CLS_ZEV_REF_DATE      DATE,
    PRFM2_CLS_RMK               TEXT,
    PRFM2_MER_BK_NAME           TEXT,
    PRFM2_MER_BRNCH_NAME        TEXT,
    PRFM2_ABSORB_BRNCH          TEXT,
    PRFM2_MER_BK_CODE           TEXT,
    PRFM2_MRG_BRNCH_UCN         TEXT,
    PRFM2_MRG_BRNCH_UCN_DT      DATE,
    PRFM2_MER_WITH_BK_CD        TEXT,
    PRFM2_CONV_BK_CODE          TEXT,
    PRFM2_CONV_BK_NAME          TEXT,
    PRFM2_CONV_BRNCH_NAME       TEXT,
    PRFM2_CLS_BK_CODE           TEXT,
    PRFM2_CLS_BK_NAME           TEXT,
    PRFM2_LICENSE_NO            TEXT,
    PRFM2_LICENSE_DT            DATE,
    PRFM2_LICENSE_AT_REVAL      TEXT,
    PRFM2_LICENSE_DT_REVAL      DATE,
    PRFM2_LICENSE_SURR_FOR      TEXT,
    PRFM2_LICENSE_SURR_RMK      TEXT,
    PRFM2_ZEV_REF_NO            TEXT,
    PRFM2_ZEV_REF_DT            DATE,
    PRFM2_REASON_FOR_RELCN      TEXT,
    PRFM2_ADVICE_TYPE           TEXT,
    PRFM2_MICR_CODE             TEXT,
    APPROVAR_ID                 TEXT,
    APPROVED_DATE               DATE,
    CreatedId                   TEXT,
    CreatedDateTime             DATE,
    UpdatedId                   TEXT,
    UpdatedDateTime             DATE,
    PRFM2_O_BUS_STAT            TEXT,
    PRFM2_O_WRK_STAT_IND        TEXT,
    PRFM2_O_BUS_STAT_TYPE       TEXT,
    PRFM2_O_DESIG_CD            TEXT,
    PRFM2_O_TECH_STAT           TEXT,
    PRFM2_O_COMU_FAC            TEXT,
    PRFM2_O_AD_CAT              TEXT,
    PRFM2_O_AD_CNTR_CD          TEXT,
    PRFM2_O_UCN_FOR_C_CAT       TEXT,
    PRFM2_O_STAT_BUS_IND        TEXT,
    PRFM2_O_CURR_CH_TYP         TEXT,
    PRFM2_O_REPO_IND            TEXT,
    PRFM2_O_SML_COIN_IND        TEXT,
    PRFM2_O_PARENT_CURRENCY     INTEGER,
    PRFM2_O_ADDR                TEXT,
    PRFM2_O_ADDR1               TEXT,
    PRFM2_O_ADDR2               TEXT,
    PRFM2_O_ST_CD               TEXT,
    PRFM2_O_DIST_CD             TEXT,
    PRFM2_O_DEV_BLK_CD          TEXT,
    PRFM2_O_CNTR_CD             TEXT,
    PRFM2_O_TEHSIL_SUBDIV_CD    TEXT,
    PRFM2_O_DIST_ID             INTEGER,
    PRFM2_O_CNTR_ID             INTEGER,
    PRFM2_O_BASE_BRNCH_UCN      TEXT,
    PRFM2_O_NAIO_ATTACHED       TEXT
);
CREATE INDEX ZEV_KUL_T_PRFM2_BRNCH ON ZEV_KUL_T_PRFM2 (PRFM2_BK_CD, PRFM2_BRNCH_NO);
CREATE INDEX ZEV_KUL_T_PRFM2_NO ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_NO);
CREATE INDEX ZEV_KUL_T_PRFM2_TYPE ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_TYPE, PRFM2_ID);
CREATE INDEX ZEV_KUL_T_PRFM2_CLS ON ZEV_KUL_T_PRFM2 (PRFM2_DT_OF_BRNCH_CLS);
CREATE INDEX ZEV_KUL_T_PRFM2_ST ON ZEV_KUL_T_PRFM2 (PRFM2_ST_NAME);
-- The counts of offices closed, and of offices not closed changed, in a
-- period by state and UCN Part II read this index alone.
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_CLS_COUNT
    ON ZEV_KUL_T_PRFM2 (PRFM2_DT_OF_BRNCH_CLS, PRFM2_ST_NAME, PRFM2_UCN_II, PRFM2_BRNCH_NO, PRFM2_BUS_STAT_DT,
                        PRFM2_STATUS_DT, PRFM2_GOVT_BUS_IND_DT, PRFM2_STAT_BUS_IND_DT, PRFM2_TECH_STAT_DT);

-- User groups. Ids compare without regard to letter case.
CREATE TABLE APPL_GROUP (
    Group_id         TEXT COLLATE NOCASE PRIMARY KEY,
    Group_Name       TEXT,
    ActiveYN_flag    TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE
);
CREATE INDEX APPL_GROUP_NAME ON APPL_GROUP (Group_Name);

-- Users. User_Password holds an Argon2id hash string. Group_id may be
-- empty (a user saved without a group).
CREATE TABLE APPL_USER (
    User_id          TEXT COLLATE NOCASE PRIMARY KEY,
    Group_id         TEXT COLLATE NOCASE,
    User_Name        TEXT,
    User_Password    TEXT,
    Designation      TEXT,
    Access_level     INTEGER,
    LoginYNflag      TEXT,
    Active_Date      DATE,
    ActiveYNflag     TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE
);
CREATE INDEX APPL_USER_GROUP ON APPL_USER (Group_id, User_id);
CREATE INDEX APPL_USER_NAME ON APPL_USER (User_Name);

-- Users with the name of their group.
CREATE VIEW APPL_USER_view AS
    SELECT u.*, g.Group_Name
      FROM APPL_USER u
      LEFT JOIN APPL_GROUP g ON g.Group_id = u.Group_id;

-- Entries of the main window's menu bar, by the name of their menu control.
-- MENU_ORDER is the parent's MENU_ORDER followed by the two-digit position
-- among its siblings (an entry of the menu bar has its position alone).
CREATE TABLE APPL_MENU (
    MENU_ID       TEXT PRIMARY KEY,
    MENU_NAME     TEXT,
    MENU_PARENT   TEXT,
    MENU_VISIBLE  TEXT,
    MENU_ORDER    INTEGER,
    MENU_PROMPT   TEXT
);
CREATE INDEX APPL_MENU_NAME ON APPL_MENU (MENU_NAME);
CREATE INDEX APPL_MENU_ORDER ON APPL_MENU (MENU_ORDER);

-- Menu entries with the visibility of their parent (NULL at the top).
CREATE VIEW APPL_MENU_view AS
    SELECT m.*,
           (SELECT p.MENU_VISIBLE FROM APPL_MENU p
             WHERE p.MENU_NAME = m.MENU_PARENT
             LIMIT 1) AS parent_visible
      FROM APPL_MENU m;

-- Menu rights: one row per group and menu entry; Menu_Access 'Y' grants it.
-- Rows of a group go with the group.
CREATE TABLE APPL_RIGHTS (
    Group_ID         TEXT COLLATE NOCASE NOT NULL
                     REFERENCES APPL_GROUP (Group_id) ON DELETE CASCADE,
    MENU_ID          TEXT NOT NULL,
    Menu_Access      TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    PRIMARY KEY (Group_ID, MENU_ID)
);
CREATE INDEX APPL_RIGHTS_MENU ON APPL_RIGHTS (MENU_ID);

-- The lookups of the returns sort by any of their columns; each sort column
-- has an index, which also carries the return number that breaks ties.
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_NAME ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_NAME);
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM1_DATE ON ZEV_KUL_T_PRFM1 (PRFM1_DATE);
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_NAME ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_NAME);
CREATE INDEX IF NOT EXISTS ZEV_KUL_T_PRFM2_DATE ON ZEV_KUL_T_PRFM2 (PRFM2_DATE);

-- A return's name is found by a prefix in any case (LIKE) through an index
-- that compares without regard to case.
CREATE INDEX ZEV_KUL_T_PRFM1_NAME_NC ON ZEV_KUL_T_PRFM1 (PRFM1_BRNCH_NAME COLLATE NOCASE);
CREATE INDEX ZEV_KUL_T_PRFM2_NAME_NC ON ZEV_KUL_T_PRFM2 (PRFM2_BRNCH_NAME COLLATE NOCASE);

-- The number of rows of each return table, kept by its triggers whoever
-- writes the table: the next free return number is the largest plus one
-- whenever the numbers from the smallest to the largest are as many as the
-- rows, which the index ends and this count tell without reading the table.
CREATE TABLE ZEV_ROW_COUNT (
    TABLE_NAME TEXT PRIMARY KEY,
    ROW_COUNT  INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO ZEV_ROW_COUNT (TABLE_NAME, ROW_COUNT) VALUES ('ZEV_KUL_T_PRFM1', 0), ('ZEV_KUL_T_PRFM2', 0);
CREATE TRIGGER ZEV_KUL_T_PRFM1_COUNT_IN AFTER INSERT ON ZEV_KUL_T_PRFM1 BEGIN
    UPDATE ZEV_ROW_COUNT SET ROW_COUNT = ROW_COUNT + 1 WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM1';
END;
CREATE TRIGGER ZEV_KUL_T_PRFM1_COUNT_OUT AFTER DELETE ON ZEV_KUL_T_PRFM1 BEGIN
    UPDATE ZEV_ROW_COUNT SET ROW_COUNT = ROW_COUNT - 1 WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM1';
END;
CREATE TRIGGER ZEV_KUL_T_PRFM2_COUNT_IN AFTER INSERT ON ZEV_KUL_T_PRFM2 BEGIN
    UPDATE ZEV_ROW_COUNT SET ROW_COUNT = ROW_COUNT + 1 WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM2';
END;
CREATE TRIGGER ZEV_KUL_T_PRFM2_COUNT_OUT AFTER DELETE ON ZEV_KUL_T_PRFM2 BEGIN
    UPDATE ZEV_ROW_COUNT SET ROW_COUNT = ROW_COUNT - 1 WHERE TABLE_NAME = 'ZEV_KUL_T_PRFM2';
END;

-- How many branch numbers made of digits alone (not all zeros) each bank's
-- offices hold, by the width of the number, kept by the register's triggers
-- whoever writes it: the next branch number of a bank is the largest plus
-- one whenever the numbers of its width are as many as the largest, which
-- this count and the end of the bank's index tell without reading its
-- offices.
CREATE TABLE ZEV_BRNCH_NO_COUNT (
    BRNCH_BK_CD TEXT NOT NULL,
    NO_WIDTH    INTEGER NOT NULL,
    NO_COUNT    INTEGER NOT NULL,
    PRIMARY KEY (BRNCH_BK_CD, NO_WIDTH)
) WITHOUT ROWID;
CREATE TRIGGER ZEV_KUL_M_BRNCH_NO_IN AFTER INSERT ON ZEV_KUL_M_BRNCH
WHEN NEW.BRNCH_BK_CD IS NOT NULL AND NEW.BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' AND NEW.BRNCH_BRNCH_NO GLOB '*[1-9]*'
BEGIN
    INSERT INTO ZEV_BRNCH_NO_COUNT (BRNCH_BK_CD, NO_WIDTH, NO_COUNT)
        VALUES (NEW.BRNCH_BK_CD, length(NEW.BRNCH_BRNCH_NO), 1)
        ON CONFLICT DO UPDATE SET NO_COUNT = NO_COUNT + 1;
END;
CREATE TRIGGER ZEV_KUL_M_BRNCH_NO_OUT AFTER DELETE ON ZEV_KUL_M_BRNCH
WHEN OLD.BRNCH_BK_CD IS NOT NULL AND OLD.BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' AND OLD.BRNCH_BRNCH_NO GLOB '*[1-9]*'
BEGIN
    UPDATE ZEV_BRNCH_NO_COUNT SET NO_COUNT = NO_COUNT - 1
        WHERE BRNCH_BK_CD = OLD.BRNCH_BK_CD AND NO_WIDTH = length(OLD.BRNCH_BRNCH_NO);
END;
-- An office given another bank or number leaves the count of its old one and
-- joins that of its new one.
CREATE TRIGGER ZEV_KUL_M_BRNCH_NO_MOVE_OUT AFTER UPDATE OF BRNCH_BK_CD, BRNCH_BRNCH_NO ON ZEV_KUL_M_BRNCH
WHEN (OLD.BRNCH_BK_CD IS NOT NEW.BRNCH_BK_CD OR OLD.BRNCH_BRNCH_NO IS NOT NEW.BRNCH_BRNCH_NO)
    AND OLD.BRNCH_BK_CD IS NOT NULL AND OLD.BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' AND OLD.BRNCH_BRNCH_NO GLOB '*[1-9]*'
BEGIN
    UPDATE ZEV_BRNCH_NO_COUNT SET NO_COUNT = NO_COUNT - 1
        WHERE BRNCH_BK_CD = OLD.BRNCH_BK_CD AND NO_WIDTH = length(OLD.BRNCH_BRNCH_NO);
END;
CREATE TRIGGER ZEV_KUL_M_BRNCH_NO_MOVE_IN AFTER UPDATE OF BRNCH_BK_CD, BRNCH_BRNCH_NO ON ZEV_KUL_M_BRNCH
WHEN (OLD.BRNCH_BK_CD IS NOT NEW.BRNCH_BK_CD OR OLD.BRNCH_BRNCH_NO IS NOT NEW.BRNCH_BRNCH_NO)
    AND NEW.BRNCH_BK_CD IS NOT NULL AND NEW.BRNCH_BRNCH_NO NOT GLOB '*[^0-9]*' AND NEW.BRNCH_BRNCH_NO GLOB '*[1-9]*'
BEGIN
    INSERT INTO ZEV_BRNCH_NO_COUNT (BRNCH_BK_CD, NO_WIDTH, NO_COUNT)
        VALUES (NEW.BRNCH_BK_CD, length(NEW.BRNCH_BRNCH_NO), 1)
        ON CONFLICT DO UPDATE SET NO_COUNT = NO_COUNT + 1;
END;

-- The mark of the returns' file ("ZKUL"), and the layout's version.
PRAGMA application_id = 1514886476;
PRAGMA user_version = 8;
