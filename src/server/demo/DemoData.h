// Realistic demonstration data for the ERP database.
#pragma once

#include <string>

#include "db/Driver.h"

namespace server {

class SqliteConnection;

// Fills a database that has the schema and no rows. scale multiplies the volumes of titles and
// checks (scale 1: a few hundred; 1000: 100,000 of each).
void fillDemoData(SqliteConnection& conn, int scale = 1);
// Creates the file (replacing nothing: fails when it exists) with schema and demo data.
void createDemoDatabase(const std::string& path, int scale = 1);
// The bank's custody return file (CR LF lines of 250 characters) confirming every check of a
// batch, as the bank would send it the day after the batch was sent.
std::string demoReturnFile(db::Connection& conn, int idCustodiaCheque);

}  // namespace server
