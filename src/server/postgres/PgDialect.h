// Oracle's dialect translated into PostgreSQL with orafce: the shared reading of Oracle (server/dialect)
// with PostgreSQL's spelling, and the few passes only PostgreSQL needs.
#pragma once

#include <string>

#include "server/dialect/OracleDialect.h"

namespace server::pg {

// The translation for PostgreSQL. Binds become $1, $2, ... in order of first use in each part
// (TranslatedPart::binds tells which parameter each one is).
const DialectTarget& target();

// The session's helper functions the translation calls (pg_temp.ora_*), created once per session:
// Oracle's text of a value, date arithmetic in days, SYSDATE in the server's own zone.
std::string helperSql(const std::string& serverZone);

// The setting that carries an NLS parameter to the session's SQL ("velta.nls_numeric_characters"), or
// empty for a name the translation does not read.
std::string nlsSetting(const std::string& upperName);

}  // namespace server::pg
