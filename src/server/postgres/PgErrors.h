// PostgreSQL's errors told as Oracle's (the codes the ERP's error handling and its screens know).
#pragma once

#include <functional>
#include <string>

#include "db/DatabaseError.h"
#include "server/dialect/OracleDialect.h"
#include "server/postgres/PgConnection.h"

namespace server {

// What the failed statement was, for what the server's error alone does not tell.
struct PgFailureContext {
    SqlKind kind = SqlKind::Other;
    std::string table;   // the table an INSERT, UPDATE or DELETE changes, upper case, as written
    std::string column;  // "TABLE"."COLUMN" of a value too large, when the driver could tell it
    int length = 0;      // that value's length in characters
    // Finds column and length for a value too large or a number past its precision (asks the catalog).
    std::function<void(const PgServerError&, PgFailureContext&)> locate;
};

db::DatabaseError oracleError(const PgServerError& e, const PgFailureContext& context);

}  // namespace server
