// Password-protected database roles: SET ROLE name [IDENTIFIED BY password] and SET ROLE NONE.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "db/Driver.h"

namespace server {

class SqliteConnection;

struct RoleCommand {
    std::string role;  // upper-cased unless quoted; empty for SET ROLE NONE
    std::string password;
    bool identified = false;  // IDENTIFIED BY was given
};

// The SET ROLE statement sql holds, or nullopt for any other statement. A malformed one throws
// ORA-00922 without quoting the text, which may carry a password.
std::optional<RoleCommand> parseSetRole(const std::string& sql);

// Executing it enables the role for conn's session (sessionValue(kSessionRole)): ORA-01919 for an
// unknown role, ORA-01979 for a missing or wrong password.
std::unique_ptr<db::Statement> makeRoleStatement(SqliteConnection& conn, RoleCommand command);

// Installs SET ROLE on the connection.
void registerRoleRoutines(SqliteConnection& conn);

// Defines or redefines a role; only a salted hash of the password is stored ("" = no password).
void createRole(SqliteConnection& conn, const std::string& role, const std::string& password);

inline constexpr const char* kSessionRole = "SESSION_ROLE";

}  // namespace server
