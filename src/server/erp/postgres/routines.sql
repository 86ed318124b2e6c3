-- Stored routines of the ERP database, PL/pgSQL. A package routine S.PKG.R is S.PKG__R; S.R is S.R.
-- Functions for Oracle's functions, procedures (CALL) for its procedures, with the same parameters in
-- the same order. The embedded engine's C++ routines (../Routines*.cpp) are the truth for the answers;
-- tests/server/pg runs one table of cases on both.
-- Session state lives in settings of the session (set_config(..., false)): velta.empresa, velta.role
-- and the NLS ones.

-- ===================================================================== VELTA: the session
-- The first call of every session: its VELTA_SESSION rows start empty (a reused server process finds
-- its predecessor's), and so do those of sessions that are gone.
CREATE PROCEDURE VELTA.INICIA_SESSAO()
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM VELTA.VELTA_SESSION_LINHA
   WHERE PID = pg_catalog.pg_backend_pid()
      OR PID NOT IN (SELECT A.PID FROM pg_catalog.pg_stat_activity A WHERE A.PID IS NOT NULL);
END;
$$;
