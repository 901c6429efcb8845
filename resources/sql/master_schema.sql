-- Schema of the master database (ZEVKULMASTER.db): reference masters, code
-- lists and lookup definitions.

CREATE TABLE ZEV_SEQUENCE (
    SEQ_NAME   TEXT PRIMARY KEY,
    LAST_VALUE INTEGER NOT NULL DEFAULT 0
);

PRAGMA user_version = 1;
