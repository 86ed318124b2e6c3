// Sessions on the ERP database of a PostgreSQL server, and creating that database.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/postgres/PgConnection.h"

namespace server {

// A session on a server that holds the ERP database: the ERP's session start, the accounting
// inconsistencies kept on this side, SET ROLE. conninfo as PgConnection::open takes it. Raises
// db::DatabaseError (in Portuguese) when the database does not hold the ERP's schema.
std::unique_ptr<PgConnection> openServerDatabase(const std::string& conninfo,
                                                 const PgConnection::Options& options = {});

// Creates the ERP database's objects in an empty database of the server, then runs fill (rows of its own,
// the demonstration data) in the same transaction: a database that already holds tables is refused, and a
// failure anywhere leaves it empty.
void createServerDatabase(const std::string& conninfo, const std::function<void(PgConnection&)>& fill = {});

// True when a connection text carries a password (the command line must not: it shows in the process
// list and the shell's history); false also for a text libpq cannot read (the connection says why).
bool conninfoHasPassword(const std::string& conninfo);

// True when conn's database already holds the ERP's schema.
bool serverHasSchema(PgConnection& conn);

}  // namespace server
