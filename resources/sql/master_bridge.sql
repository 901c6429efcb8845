-- Run on the master connection after the main file is attached as "other".
--
-- A table of the main file needs no view here: SQLite finds a bare table
-- name in the attached file when the master file has no table of that name
-- (the register, the population-range groups, bank groups, regions, cities
-- read by lookups on this connection). Only views that join tables of both
-- files live here, as TEMP views.

-- Population-range groups with the name of their population group, as on
-- the main connection.
CREATE TEMP VIEW IF NOT EXISTS ZEV_KUL_V_POP_RNG_GRP AS
    SELECT g.POP_RNG_GRP_CD, g.POP_RNG_GRP_POP_LW_LMT, g.POP_RNG_GRP_POP_UP_LMT,
           g.POP_RNG_GRP_POP_GRP_CD, g.CreatedId, g.CreatedDateTime,
           g.UpdatedId, g.UpdatedDateTime,
           (SELECT p.Description FROM main.ParameterMaster p
             WHERE trim(p.CodeType) = '7'
               AND trim(p.Code) = CAST(g.POP_RNG_GRP_POP_GRP_CD AS TEXT)
             LIMIT 1) AS DESCRIPTION
      FROM other.ZEV_KUL_M_POP_RNG_GRP g;
