// Oracle SQL as the ERP writes it, translated into SQLite (the shared reading of Oracle is in
// server/dialect).
#pragma once

#include <string>

#include "server/dialect/OracleDialect.h"

namespace server {

// SQLite name of a stored function: upper case, every '.' replaced by "__"
// ("velta.pkg_velta.get_empresa" -> "VELTA__PKG_VELTA__GET_EMPRESA").
std::string mangleRoutineName(const std::string& name);

// The embedded engine's translation: translateOracle for SQLite. Binds become "?NNN" (parameter
// index + 1).
const DialectTarget& sqliteTarget();
Translation translateOracle(const std::string& sql, const db::SqlParams& params, const RoutineCatalog& catalog);

}  // namespace server
