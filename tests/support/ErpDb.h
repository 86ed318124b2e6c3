// The ERP database a test runs on: the embedded engine by default, a PostgreSQL server when
// VELTA_TEST_ENGINE=pg (the server found through libpq's environment, as scripts/pg-cluster sets it).
// Each test gets a fresh database with the whole schema; on the server it is made from a template and
// dropped when the test ends. Without VELTA_TEST_PG=1 there is no server: the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Driver.h"
#include "support/PgServer.h"

namespace server {
class SqliteConnection;
}

namespace testsupport {

// A fresh ERP database of the engine under test, with the schema and no rows of its own. user: the
// embedded session's user (a server session is the server's login). Call it from SetUp: without a
// server it skips the test and hands an embedded database for the fixture to finish on.
std::unique_ptr<db::Connection> freshErpDatabase(const std::string& user = "VELTA");
// Another session on the database conn opened, as a second desktop would open it.
std::unique_ptr<db::Connection> secondSession(db::Connection& conn);
// The demonstration data into a fresh database of either engine.
void fillDemo(db::Connection& conn, int scale = 1);
// The embedded connection behind conn; nullptr on the server.
server::SqliteConnection* embedded(db::Connection& conn);

}  // namespace testsupport

// A test that needs what only the embedded engine has (its file, its raw SQL).
#define VELTA_SOMENTE_EMBUTIDO()                                                 \
    do {                                                                         \
        if (::testsupport::onServer())                                           \
            GTEST_SKIP() << "só no banco embutido (usa o que só o SQLite tem)"; \
    } while (0)
