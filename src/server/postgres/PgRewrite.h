// Internals of the translation for PostgreSQL shared by its units: the session's helper functions
// names, PostgreSQL's spelling of the shared passes, and the pass over Oracle's functions.
#pragma once

#include "server/dialect/OracleRewrite.h"

namespace server::pg {

inline constexpr const char* kText = "PG_TEMP.ORA_TEXT";    // Oracle's text of a value
inline constexpr const char* kMinus = "PG_TEMP.ORA_MINUS";  // a - b, dates in days
inline constexpr const char* kSysdate = "PG_TEMP.ORA_SYSDATE";
inline constexpr const char* kGroupDecimal =
    "PG_TEMP.ORA_NLS_GD";  // the session's group and decimal characters
inline constexpr const char* kDateFormat = "PG_TEMP.ORA_NLS_DATE_FORMAT";

const rewrite::Spelling& spelling();
rewrite::Tokens parenthesized(const rewrite::Tokens& t);

// Oracle's functions where PostgreSQL's own differ (empty text is null, NVL, DECODE, number models, CAST's
// types...). listaggs: LISTAGG only, run after ROWNUM's pass (which tells aggregates by their Oracle
// names); the others before it, so what ROWNUM's pass writes is not taken for Oracle's.
rewrite::Tokens oracleFunctions(const rewrite::Tokens& t, bool listaggs);

}  // namespace server::pg
