// The ERP database on a PostgreSQL server: its objects, stored routines and holidays, and what each
// session runs first. The driver runs the texts; nothing here talks to a server.
#pragma once

#include <functional>
#include <string>

namespace server {

// Creates every object of the ERP database (schemas, tables, views, sequences, routines, holidays) in
// an empty database, handing execPg one script of PostgreSQL statements. Sent as one text it runs as
// one transaction (DDL is transactional on PostgreSQL), so a failure leaves the database empty.
void createServerSchema(const std::function<void(const std::string&)>& execPg);
// The script createServerSchema hands over.
std::string serverSchemaSql();

// Runs at the start of every session (after its search_path is set): clears the VELTA.VELTA_SESSION
// rows an earlier holder of this server process, or a session that ended without cleaning up, left.
const std::string& serverSessionSql();

}  // namespace server
