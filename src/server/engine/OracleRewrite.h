// Internals of the Oracle translation into SQLite: the passes only SQLite needs, on top of the shared
// ones.
#pragma once

#include <string>
#include <vector>

#include "server/dialect/OracleRewrite.h"
#include "server/engine/OracleDialect.h"

namespace server::rewrite {

Tokens listagg(const Tokens& t);  // LISTAGG(x, sep) WITHIN GROUP (ORDER BY ...)
Tokens orderNulls(const Tokens& t);
Tokens dateLiterals(const Tokens& t);
Tokens numberColumns(const Tokens& t, const RoutineCatalog& catalog);  // NUMBER(p,s) values as kept
// Select-list items SQLite cannot type, into part.columnTypes and part.starColumn.
void columnTypes(const Tokens& t, TranslatedPart& part);

// One statement (tokens ending with End, no ';'): every rewrite, then the SQLite text.
std::string translateStatement(Tokens t, const RoutineCatalog& catalog, TranslatedPart* typed = nullptr);

}  // namespace server::rewrite
