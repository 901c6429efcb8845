-- Schema of the master database (ZEVKULMASTER.db): reference masters, code
-- lists and lookup definitions. Statements are run one after another when a
-- new installation is created.
--
-- Types: TEXT for text, INTEGER for whole numbers, DATE for dates. A DATE
-- column holds ISO text, 'yyyy-MM-dd' (or 'yyyy-MM-dd HH:mm:ss'); an empty
-- date is NULL. Column orders are fixed; resources/sql/README.md lists them.
--
-- Versioned masters keep one row per version: the *_TRAN_ID column numbers
-- the versions from the table's sequence, START_DATE opens a version and
-- END_DATE closes it; the current version is the one whose END_DATE is NULL.

-- Sequences: one row per sequence; Db::nextVal takes the next value inside
-- the caller's transaction.
CREATE TABLE ZEV_SEQUENCE (
    SEQ_NAME   TEXT PRIMARY KEY,
    LAST_VALUE INTEGER NOT NULL DEFAULT 0
);

-- Lookup definitions of the lookup grid, one row per help id. The grid reads
-- some columns by position: ColExpr1..6 must stay at positions 4 to 9,
-- ColCaption1..6 at 17 to 22 and ColWidth1..6 at 23 to 28 (counted from 0).
CREATE TABLE HelpDetails (
    HelpID       INTEGER PRIMARY KEY,     --  0
    Title        TEXT NOT NULL,           --  1  caption of the grid window
    TableName    TEXT NOT NULL,           --  2  what follows FROM
    FieldRet     TEXT NOT NULL,           --  3  column handed back
    ColExpr1     TEXT,                    --  4
    ColExpr2     TEXT,                    --  5
    ColExpr3     TEXT,                    --  6
    ColExpr4     TEXT,                    --  7
    ColExpr5     TEXT,                    --  8
    ColExpr6     TEXT,                    --  9
    Cond         TEXT,                    -- 10  standing condition, no WHERE
    DefOrder     TEXT NOT NULL DEFAULT '',-- 11  sort and search column
    "Top"        INTEGER NOT NULL,        -- 12  pixels
    "Left"       INTEGER NOT NULL,        -- 13  pixels
    Height       INTEGER NOT NULL,        -- 14  pixels
    Width        INTEGER NOT NULL,        -- 15  pixels
    Remarks      TEXT,                    -- 16  what the lookup lists
    ColCaption1  TEXT,                    -- 17
    ColCaption2  TEXT,                    -- 18
    ColCaption3  TEXT,                    -- 19
    ColCaption4  TEXT,                    -- 20
    ColCaption5  TEXT,                    -- 21
    ColCaption6  TEXT,                    -- 22
    ColWidth1    INTEGER,                 -- 23  pixels
    ColWidth2    INTEGER,                 -- 24
    ColWidth3    INTEGER,                 -- 25
    ColWidth4    INTEGER,                 -- 26
    ColWidth5    INTEGER,                 -- 27
    ColWidth6    INTEGER                  -- 28
);

-- States (versioned, sequence ZEV_KUL_S_ST).
CREATE TABLE ZEV_KUL_M_ST (
    ST_TRAN_ID       INTEGER PRIMARY KEY,
    ST_CD            TEXT NOT NULL,
    ST_NAME          TEXT,
    ST_REG_CD        INTEGER,
    ST_VUSK_RO_CD    TEXT,
    ST_TOVRIM_RO_CD  TEXT,
    ST_NOTI_NO       TEXT,
    ST_NOTI_DT       DATE,
    ST_RMK           TEXT,
    CENSUS_ST_CD     TEXT,
    START_DATE       DATE,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    END_DATE         DATE
);
CREATE INDEX ZEV_KUL_M_ST_CD ON ZEV_KUL_M_ST (ST_CD, ST_TRAN_ID);
CREATE INDEX ZEV_KUL_M_ST_NAME ON ZEV_KUL_M_ST (ST_NAME);

CREATE VIEW ZEV_KUL_V_ST AS
    SELECT * FROM ZEV_KUL_M_ST;

-- Districts (versioned, sequence ZEV_KUL_S_DIS).
CREATE TABLE ZEV_KUL_M_DIST (
    DIST_TRANS_ID        INTEGER PRIMARY KEY,
    DIST_CD              TEXT NOT NULL,
    DIST_NAME            TEXT,
    DIST_ST_CD           TEXT,
    DIST_TYPE            TEXT,
    DIST_H_Q             TEXT,
    DIST_LEAD_BK_WRK_CD  TEXT,
    DIST_LEAD_BK_BR_CD   TEXT,
    DIST_SBI_CIR_CD      TEXT,
    DIST_NOTI_NO         TEXT,
    DIST_OLD_DIST1       TEXT,
    DIST_OLD_DIST2       TEXT,
    DIST_OLD_DIST3       TEXT,
    DIST_OLD_DIST4       TEXT,
    DIST_OLD_DIST5       TEXT,
    DIST_NOTI_DT         DATE,
    DIST_RMK             TEXT,
    CENSUS_DST_CD        TEXT,
    START_DATE           DATE,
    CreatedId            TEXT,
    CreatedDateTime      DATE,
    UpdatedId            TEXT,
    UpdatedDateTime      DATE,
    END_DATE             DATE
);
CREATE INDEX ZEV_KUL_M_DIST_CD ON ZEV_KUL_M_DIST (DIST_CD, DIST_TRANS_ID);
CREATE INDEX ZEV_KUL_M_DIST_ST ON ZEV_KUL_M_DIST (DIST_ST_CD, DIST_CD);
CREATE INDEX ZEV_KUL_M_DIST_NAME ON ZEV_KUL_M_DIST (DIST_NAME);

-- Every district version with the name of its state: the state's current
-- version, or its newest one when all of them are closed.
CREATE VIEW ZEV_KUL_V_DIST AS
    SELECT d.*,
           (SELECT s.ST_NAME FROM ZEV_KUL_M_ST s
             WHERE s.ST_CD = d.DIST_ST_CD
             ORDER BY s.END_DATE IS NOT NULL, s.ST_TRAN_ID DESC
             LIMIT 1) AS ST_NAME
      FROM ZEV_KUL_M_DIST d;

-- Centres (versioned, sequence ZEV_KUL_S_CNTR). CNTR_ID is the centre's
-- identity over all its versions; its district lives in the link table.
CREATE TABLE ZEV_KUL_M_CNTR (
    CNTR_TRAN_ID     INTEGER PRIMARY KEY,
    CNTR_ID          INTEGER NOT NULL,
    CNTR_NAME        TEXT,
    CNTR_CD          TEXT,
    CNTR_POP         INTEGER,
    CNTR_CNS_GRP_CD  INTEGER,
    CNTR_NOTI_NO     TEXT,
    CNTR_NOTI_DT     DATE,
    CNTR_RMK         TEXT,
    CENSUS_CNT_CD    TEXT,
    CNTR_DEV_BLK_CD  TEXT,
    START_DATE       DATE,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    END_DATE         DATE
);
CREATE INDEX ZEV_KUL_M_CNTR_ID ON ZEV_KUL_M_CNTR (CNTR_ID, CNTR_TRAN_ID);
CREATE INDEX ZEV_KUL_M_CNTR_CD ON ZEV_KUL_M_CNTR (CNTR_CD, CNTR_ID, END_DATE);
CREATE INDEX ZEV_KUL_M_CNTR_NAME ON ZEV_KUL_M_CNTR (CNTR_NAME);
CREATE INDEX ZEV_KUL_M_CNTR_POP ON ZEV_KUL_M_CNTR (CNTR_POP);

-- Dated links between a centre and its districts; End_date is NULL while
-- the link is open.
CREATE TABLE ZEV_KUL_M_CNTR_DIST (
    CNTR_ID          INTEGER NOT NULL,
    CNTR_DIST_CD     TEXT NOT NULL,
    EFFECTIVE_DATE   DATE,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    End_date         DATE
);
CREATE INDEX ZEV_KUL_M_CNTR_DIST_DIST ON ZEV_KUL_M_CNTR_DIST (CNTR_DIST_CD, CNTR_ID);
CREATE INDEX ZEV_KUL_M_CNTR_DIST_ID ON ZEV_KUL_M_CNTR_DIST (CNTR_ID);

-- The code of each centre in each district it is linked to: one row for
-- every centre id, code of one of its versions and district of one of its
-- links (the pairs of ZEV_KUL_V_CNTR), kept by the triggers below whoever
-- writes the two tables. A centre is found by district and code through
-- ZEV_CNTR_KEY_CD; the code's index on the versions holds a centre of that
-- code in every district, the district's on the links every centre of the
-- district. A version without a code is found by no code: it gives no row.
--
-- The triggers add little to a write of the centres. None of them needs a
-- temporary table: the key itself leaves out a pair it holds already (ON
-- CONFLICT DO NOTHING) and no statement reads the table it writes. None of
-- them can stop halfway (OR FAIL; a pair is never NULL), so a write that
-- cannot stop halfway itself (the record classes insert OR FAIL) keeps no
-- statement journal either.
--
-- The key holds whoever writes, with SQLite's default settings too, and a
-- write does to the centres what SQLite says it does: a plain INSERT that
-- names a number another version or link holds is refused as a taken key
-- (SQLite's own uniqueness error), INSERT OR IGNORE and ON CONFLICT DO
-- NOTHING leave that row and write nothing, an upsert updates it, and
-- INSERT OR REPLACE, REPLACE and UPDATE OR REPLACE write over it. A row that
-- a REPLACE deletes runs no delete trigger unless the connection turned
-- recursive_triggers on, so before a write that names a taken number the
-- row that holds it is noted in ZEV_CNTR_KEY_HELD (one row for the versions,
-- one for the links), and once a row stands under that number again the
-- note is let go, which takes out the noted row's pairs that no version or
-- link gives any more. An insert that names no number is never refused,
-- whatever numbers are stored: in a BEFORE INSERT trigger SQLite shows the
-- number of such a row as -1, so the note then holds the row stored under -1
-- (if any), whose number the new row, given one that no row holds, never
-- takes. A note that holds the row as it stands is not written again, so
-- that such inserts cost little more than others.
CREATE TABLE ZEV_CNTR_KEY (
    CNTR_DIST_CD     TEXT NOT NULL,
    CNTR_CD          TEXT NOT NULL,
    CNTR_ID          INTEGER NOT NULL,
    PRIMARY KEY (CNTR_ID, CNTR_DIST_CD, CNTR_CD)
) WITHOUT ROWID;
CREATE INDEX ZEV_CNTR_KEY_CD ON ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD);
-- The row that held the number a write names, as it stood before the
-- write: KIND 'CNTR' a version (NUM its CNTR_TRAN_ID, PART its code), 'DIST'
-- a link (NUM its rowid, PART its district). Letting a note go takes out the
-- pairs it gave that no version or link gives any more; a note let go whose
-- row still stands takes out nothing.
CREATE TABLE ZEV_CNTR_KEY_HELD (
    KIND             TEXT NOT NULL PRIMARY KEY,
    NUM              INTEGER NOT NULL,
    CNTR_ID          INTEGER NOT NULL,
    PART             TEXT
) WITHOUT ROWID;
CREATE TRIGGER ZEV_CNTR_KEY_HELD_OUT AFTER DELETE ON ZEV_CNTR_KEY_HELD
BEGIN
    DELETE FROM ZEV_CNTR_KEY WHERE OLD.KIND = 'CNTR' AND CNTR_ID = OLD.CNTR_ID AND CNTR_CD = OLD.PART
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR v WHERE v.CNTR_ID = OLD.CNTR_ID AND v.CNTR_CD = OLD.PART);
    DELETE FROM ZEV_CNTR_KEY WHERE OLD.KIND = 'DIST' AND CNTR_ID = OLD.CNTR_ID AND CNTR_DIST_CD = OLD.PART
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR_DIST l WHERE l.CNTR_ID = OLD.CNTR_ID
                        AND l.CNTR_DIST_CD = OLD.PART);
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_TAKEN BEFORE INSERT ON ZEV_KUL_M_CNTR
WHEN EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR v WHERE v.CNTR_TRAN_ID = NEW.CNTR_TRAN_ID
             AND NOT EXISTS (SELECT 1 FROM ZEV_CNTR_KEY_HELD h WHERE h.KIND = 'CNTR' AND h.NUM = v.CNTR_TRAN_ID
                             AND h.CNTR_ID = v.CNTR_ID AND h.PART IS v.CNTR_CD))
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'CNTR';
    INSERT OR FAIL INTO ZEV_CNTR_KEY_HELD (KIND, NUM, CNTR_ID, PART) VALUES ('CNTR', NEW.CNTR_TRAN_ID,
        (SELECT CNTR_ID FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = NEW.CNTR_TRAN_ID),
        (SELECT CNTR_CD FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = NEW.CNTR_TRAN_ID));
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_RENUMBER BEFORE UPDATE OF CNTR_TRAN_ID, rowid, _rowid_, oid ON ZEV_KUL_M_CNTR
WHEN NEW.CNTR_TRAN_ID IS NOT OLD.CNTR_TRAN_ID
     AND EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR v WHERE v.CNTR_TRAN_ID = NEW.CNTR_TRAN_ID
                 AND NOT EXISTS (SELECT 1 FROM ZEV_CNTR_KEY_HELD h WHERE h.KIND = 'CNTR' AND h.NUM = v.CNTR_TRAN_ID
                                 AND h.CNTR_ID = v.CNTR_ID AND h.PART IS v.CNTR_CD))
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'CNTR';
    INSERT OR FAIL INTO ZEV_CNTR_KEY_HELD (KIND, NUM, CNTR_ID, PART) VALUES ('CNTR', NEW.CNTR_TRAN_ID,
        (SELECT CNTR_ID FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = NEW.CNTR_TRAN_ID),
        (SELECT CNTR_CD FROM ZEV_KUL_M_CNTR WHERE CNTR_TRAN_ID = NEW.CNTR_TRAN_ID));
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_RENUMBERED AFTER UPDATE OF CNTR_TRAN_ID, rowid, _rowid_, oid ON ZEV_KUL_M_CNTR
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'CNTR' AND NUM = NEW.CNTR_TRAN_ID;
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_TAKEN BEFORE INSERT ON ZEV_KUL_M_CNTR_DIST
WHEN EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR_DIST l WHERE l.rowid = NEW.rowid
             AND NOT EXISTS (SELECT 1 FROM ZEV_CNTR_KEY_HELD h WHERE h.KIND = 'DIST' AND h.NUM = l.rowid
                             AND h.CNTR_ID = l.CNTR_ID AND h.PART = l.CNTR_DIST_CD))
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'DIST';
    INSERT OR FAIL INTO ZEV_CNTR_KEY_HELD (KIND, NUM, CNTR_ID, PART) VALUES ('DIST', NEW.rowid,
        (SELECT CNTR_ID FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = NEW.rowid),
        (SELECT CNTR_DIST_CD FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = NEW.rowid));
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_RENUMBER BEFORE UPDATE OF rowid, _rowid_, oid ON ZEV_KUL_M_CNTR_DIST
WHEN NEW.rowid IS NOT OLD.rowid
     AND EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR_DIST l WHERE l.rowid = NEW.rowid
                 AND NOT EXISTS (SELECT 1 FROM ZEV_CNTR_KEY_HELD h WHERE h.KIND = 'DIST' AND h.NUM = l.rowid
                                 AND h.CNTR_ID = l.CNTR_ID AND h.PART = l.CNTR_DIST_CD))
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'DIST';
    INSERT OR FAIL INTO ZEV_CNTR_KEY_HELD (KIND, NUM, CNTR_ID, PART) VALUES ('DIST', NEW.rowid,
        (SELECT CNTR_ID FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = NEW.rowid),
        (SELECT CNTR_DIST_CD FROM ZEV_KUL_M_CNTR_DIST WHERE rowid = NEW.rowid));
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_RENUMBERED AFTER UPDATE OF rowid, _rowid_, oid ON ZEV_KUL_M_CNTR_DIST
BEGIN
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'DIST' AND NUM = NEW.rowid;
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_IN AFTER INSERT ON ZEV_KUL_M_CNTR
BEGIN
    INSERT OR FAIL INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID)
        SELECT l.CNTR_DIST_CD, NEW.CNTR_CD, NEW.CNTR_ID FROM ZEV_KUL_M_CNTR_DIST l
         WHERE l.CNTR_ID = NEW.CNTR_ID AND NEW.CNTR_CD IS NOT NULL
        ON CONFLICT DO NOTHING;
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'CNTR' AND NUM = NEW.CNTR_TRAN_ID;
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_OUT AFTER DELETE ON ZEV_KUL_M_CNTR
BEGIN
    DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND CNTR_CD = OLD.CNTR_CD
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR v WHERE v.CNTR_ID = OLD.CNTR_ID AND v.CNTR_CD = OLD.CNTR_CD);
END;
CREATE TRIGGER ZEV_CNTR_KEY_CNTR_MOVE AFTER UPDATE OF CNTR_ID, CNTR_CD ON ZEV_KUL_M_CNTR
WHEN OLD.CNTR_ID IS NOT NEW.CNTR_ID OR OLD.CNTR_CD IS NOT NEW.CNTR_CD
BEGIN
    DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND CNTR_CD = OLD.CNTR_CD
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR v WHERE v.CNTR_ID = OLD.CNTR_ID AND v.CNTR_CD = OLD.CNTR_CD);
    INSERT OR FAIL INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID)
        SELECT l.CNTR_DIST_CD, NEW.CNTR_CD, NEW.CNTR_ID FROM ZEV_KUL_M_CNTR_DIST l
         WHERE l.CNTR_ID = NEW.CNTR_ID AND NEW.CNTR_CD IS NOT NULL
        ON CONFLICT DO NOTHING;
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_IN AFTER INSERT ON ZEV_KUL_M_CNTR_DIST
BEGIN
    INSERT OR FAIL INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID)
        SELECT NEW.CNTR_DIST_CD, v.CNTR_CD, NEW.CNTR_ID FROM ZEV_KUL_M_CNTR v
         WHERE v.CNTR_ID = NEW.CNTR_ID AND v.CNTR_CD IS NOT NULL
        ON CONFLICT DO NOTHING;
    DELETE FROM ZEV_CNTR_KEY_HELD WHERE KIND = 'DIST' AND NUM = NEW.rowid;
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_OUT AFTER DELETE ON ZEV_KUL_M_CNTR_DIST
BEGIN
    DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND CNTR_DIST_CD = OLD.CNTR_DIST_CD
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR_DIST l WHERE l.CNTR_ID = OLD.CNTR_ID
                        AND l.CNTR_DIST_CD = OLD.CNTR_DIST_CD);
END;
CREATE TRIGGER ZEV_CNTR_KEY_DIST_MOVE AFTER UPDATE OF CNTR_ID, CNTR_DIST_CD ON ZEV_KUL_M_CNTR_DIST
WHEN OLD.CNTR_ID IS NOT NEW.CNTR_ID OR OLD.CNTR_DIST_CD IS NOT NEW.CNTR_DIST_CD
BEGIN
    DELETE FROM ZEV_CNTR_KEY WHERE CNTR_ID = OLD.CNTR_ID AND CNTR_DIST_CD = OLD.CNTR_DIST_CD
        AND NOT EXISTS (SELECT 1 FROM ZEV_KUL_M_CNTR_DIST l WHERE l.CNTR_ID = OLD.CNTR_ID
                        AND l.CNTR_DIST_CD = OLD.CNTR_DIST_CD);
    INSERT OR FAIL INTO ZEV_CNTR_KEY (CNTR_DIST_CD, CNTR_CD, CNTR_ID)
        SELECT NEW.CNTR_DIST_CD, v.CNTR_CD, NEW.CNTR_ID FROM ZEV_KUL_M_CNTR v
         WHERE v.CNTR_ID = NEW.CNTR_ID AND v.CNTR_CD IS NOT NULL
        ON CONFLICT DO NOTHING;
END;

-- Every centre version with the district of each of its links. End_date is
-- NULL only where both the version and the link are open: the current
-- centre of a district.
CREATE VIEW ZEV_KUL_V_CNTR AS
    SELECT c.CNTR_TRAN_ID, c.CNTR_ID, c.CNTR_NAME, c.CNTR_CD, c.CNTR_POP,
           c.CNTR_CNS_GRP_CD, c.CNTR_NOTI_NO, c.CNTR_NOTI_DT, c.CNTR_RMK,
           c.CENSUS_CNT_CD, c.CNTR_DEV_BLK_CD, c.START_DATE,
           c.CreatedId, c.CreatedDateTime, c.UpdatedId, c.UpdatedDateTime,
           l.CNTR_DIST_CD,
           COALESCE(c.END_DATE, l.End_date) AS End_date
      FROM ZEV_KUL_M_CNTR c
      JOIN ZEV_KUL_M_CNTR_DIST l ON l.CNTR_ID = c.CNTR_ID;

-- Centre links with the name of the district (its current version, or the
-- newest one).
CREATE VIEW ZEV_KUL_V_CNTR_DIST AS
    SELECT l.CNTR_ID, l.CNTR_DIST_CD,
           (SELECT d.DIST_NAME FROM ZEV_KUL_M_DIST d
             WHERE d.DIST_CD = l.CNTR_DIST_CD
             ORDER BY d.END_DATE IS NOT NULL, d.DIST_TRANS_ID DESC
             LIMIT 1) AS DIST_NAME,
           l.EFFECTIVE_DATE, l.End_date
      FROM ZEV_KUL_M_CNTR_DIST l;

-- Development blocks (versioned, sequence ZEV_KUL_S_DEV_BLK).
CREATE TABLE ZEV_KUL_M_DEV_BLK (
    DEV_BLK_TRAN_ID  INTEGER PRIMARY KEY,
    DEV_BLK_CD       TEXT NOT NULL,
    DEV_BLK_NAME     TEXT,
    DEV_BLK_DIST_CD  TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    DEV_BLK_NOTI_NO  TEXT,
    DEV_BLK_NOTI_DT  DATE,
    DEV_BLK_RMK      TEXT,
    CENSUS_DEV_CD    TEXT,
    START_DATE       DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    END_DATE         DATE
);
CREATE INDEX ZEV_KUL_M_DEV_BLK_CD ON ZEV_KUL_M_DEV_BLK (DEV_BLK_CD, DEV_BLK_TRAN_ID);
CREATE INDEX ZEV_KUL_M_DEV_BLK_DIST ON ZEV_KUL_M_DEV_BLK (DEV_BLK_DIST_CD, DEV_BLK_CD);

-- A.D. centres (one row per code).
CREATE TABLE ZEV_KUL_M_AD_CNTR (
    AD_CNTR_CD       TEXT PRIMARY KEY,
    AD_CNTR_NAME     TEXT,
    AD_CNTR_ECD_JUR  TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE
);
CREATE INDEX ZEV_KUL_M_AD_CNTR_NAME ON ZEV_KUL_M_AD_CNTR (AD_CNTR_NAME);

-- Banks (versioned, sequence ZEV_KUL_S_BK). BK_CD keys the versions;
-- BK_WRK_CD is the working code by which other rows name a bank.
CREATE TABLE ZEV_KUL_M_BK (
    BK_TRAN_ID             INTEGER PRIMARY KEY,
    BK_WRK_CD              TEXT,
    BK_CD                  TEXT NOT NULL,
    BK_TYPE                TEXT,
    BK_NAME                TEXT,
    BK_GRP_CD              TEXT,
    BK_SHRT_NAME           TEXT,
    BK_SCH_UNSCH_FLG       TEXT,
    BK_TOVRIM_RO_CD        TEXT,
    BK_STAT                TEXT,
    BK_DT_OF_OPEN          DATE,
    BK_HO_ADD1             TEXT,
    BK_HO_ADD2             TEXT,
    BK_HO_ADD3             TEXT,
    BK_HO_ST               TEXT,
    BK_HO_DIST             TEXT,
    BK_HO_CITY             INTEGER,
    BK_HO_PIN              TEXT,
    BK_CP_NAME             TEXT,
    BK_CP_EMAIL            TEXT,
    BK_CP_TELEPHONE1       TEXT,
    BK_CP_TELEPHONE2       TEXT,
    BK_CP_FAX              TEXT,
    BK_DT_OF_CLS_MER       DATE,
    BK_CLS_MER_REASON_CD   TEXT,
    BK_MER_WITH_BK_WRK_CD  TEXT,
    BK_RMK                 TEXT,
    START_DATE             DATE,
    CreatedId              TEXT,
    CreatedDateTime        DATE,
    UpdatedId              TEXT,
    UpdatedDateTime        DATE,
    END_DATE               DATE
);
CREATE INDEX ZEV_KUL_M_BK_CD ON ZEV_KUL_M_BK (BK_CD, BK_TRAN_ID);
CREATE INDEX ZEV_KUL_M_BK_WRK ON ZEV_KUL_M_BK (BK_WRK_CD);
CREATE INDEX ZEV_KUL_M_BK_GRP ON ZEV_KUL_M_BK (BK_GRP_CD, BK_CD);
CREATE INDEX ZEV_KUL_M_BK_NAME ON ZEV_KUL_M_BK (BK_NAME);

CREATE VIEW ZEV_KUL_V_BK AS
    SELECT * FROM ZEV_KUL_M_BK;

-- Code lists: one row per code of a code type. CodeID numbers the rows; the
-- pair (CodeType, Code) names a code. Lookups of a code's text compare the
-- trimmed values, hence the index on the trimmed pair.
CREATE TABLE ParameterMaster (
    CodeID           INTEGER PRIMARY KEY,
    Code             TEXT NOT NULL,
    Description      TEXT,
    CodeType         TEXT NOT NULL,
    Remarks          TEXT,
    CreatedId        TEXT,
    CreatedDateTime  DATE,
    UpdatedId        TEXT,
    UpdatedDateTime  DATE,
    UNIQUE (CodeType, Code)
);
CREATE INDEX ParameterMaster_Trimmed ON ParameterMaster (trim(CodeType), trim(Code));

-- Dates offered by the date pictures of the period reports: the first day of
-- each of the last 120 months, and the first day of each quarter of the
-- financial year (April, July, October, January) over the last 10 years.
-- FROM_DATE is already in the form the date boxes take (dd/MM/yyyy); SEQ_NO
-- orders them from the latest back.
CREATE VIEW ZEV_KUL_V_MONTH_START AS
    WITH RECURSIVE m(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM m WHERE n < 119)
    SELECT n AS SEQ_NO,
           strftime('%d/%m/%Y', date('now', 'start of month', '-' || n || ' months')) AS FROM_DATE,
           CASE CAST(strftime('%m', date('now', 'start of month', '-' || n || ' months')) AS INTEGER)
               WHEN 1 THEN 'January' WHEN 2 THEN 'February' WHEN 3 THEN 'March'
               WHEN 4 THEN 'April' WHEN 5 THEN 'May' WHEN 6 THEN 'June'
               WHEN 7 THEN 'July' WHEN 8 THEN 'August' WHEN 9 THEN 'September'
               WHEN 10 THEN 'October' WHEN 11 THEN 'November' ELSE 'December'
           END || ' ' || strftime('%Y', date('now', 'start of month', '-' || n || ' months')) AS PERIOD
      FROM m;

CREATE VIEW ZEV_KUL_V_QUARTER_START AS
    WITH RECURSIVE q(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM q WHERE n < 39),
    base(d) AS (
        -- first day of the current quarter of the financial year
        SELECT date('now', 'start of month',
                     '-' || ((CAST(strftime('%m', 'now') AS INTEGER) - 1) % 3) || ' months'))
    SELECT n AS SEQ_NO,
           strftime('%d/%m/%Y', date(d, '-' || (3 * n) || ' months')) AS FROM_DATE,
           'Q' || (((CAST(strftime('%m', date(d, '-' || (3 * n) || ' months')) AS INTEGER) + 8) % 12) / 3 + 1)
               || ' ' || CASE WHEN CAST(strftime('%m', date(d, '-' || (3 * n) || ' months')) AS INTEGER) >= 4
                              THEN strftime('%Y', date(d, '-' || (3 * n) || ' months')) || '-'
                                   || (CAST(strftime('%Y', date(d, '-' || (3 * n) || ' months')) AS INTEGER) + 1)
                              ELSE (CAST(strftime('%Y', date(d, '-' || (3 * n) || ' months')) AS INTEGER) - 1)
                                   || '-' || strftime('%Y', date(d, '-' || (3 * n) || ' months'))
                         END AS PERIOD
      FROM q, base;

-- The mark of the masters' file ("ZKMS"), and the layout's version.
PRAGMA application_id = 1514884435;
PRAGMA user_version = 8;
