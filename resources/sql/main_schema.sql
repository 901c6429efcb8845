-- Schema of the main database (ZEVKUL.db): returns, register, users and rights.
-- Statements are run one after another when a new installation is created.

-- Sequences: one row per sequence; Db::nextVal takes the next value inside
-- the caller's transaction.
CREATE TABLE ZEV_SEQUENCE (
    SEQ_NAME   TEXT PRIMARY KEY,
    LAST_VALUE INTEGER NOT NULL DEFAULT 0
);

PRAGMA user_version = 1;
