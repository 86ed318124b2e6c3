// Oracle's errors as every engine raises them: "ORA-00942: table or view does not exist", code 942.
#pragma once

#include <string>

#include "db/DatabaseError.h"

namespace server {

// "ORA-<code, five digits>: <text>" with its code.
db::DatabaseError oraError(int code, const std::string& text);

namespace rewrite {

[[noreturn]] void oracleError(int code, const std::string& text);
// ORA-03001 for what the translation cannot give Oracle's meaning.
[[noreturn]] void unsupported(const std::string& what);
// ORA-06550 with the PL/SQL compiler's text, as a block that does not compile fails.
[[noreturn]] void plsError(const std::string& text);

}  // namespace rewrite

}  // namespace server
