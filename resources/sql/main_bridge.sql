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
