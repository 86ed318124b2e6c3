// A fresh embedded database with the whole schema, bound to the alias "Data_Base" as the library's
// session is; tests add their own fixture rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"
#include "support/ErpDb.h"

namespace testsupport {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { openSession("VELTA"); }
    void TearDown() override {
        database.reset();
        conn.reset();
    }

    void openSession(const std::string& user) {
        database.reset();
        if (path == ":memory:") {
            conn = testsupport::freshErpDatabase(user);
        } else {
            auto file = server::SqliteConnection::open(path, user);
            server::createSchema(*file);
            conn = std::move(file);
        }
        database = std::make_unique<db::Database>("Data_Base");
        database->bindHandle(conn.get());
    }

    void exec(const std::string& sql, const std::vector<db::Value>& params = {}) { conn->exec(sql, params); }
    db::Value scalar(const std::string& sql, const std::vector<db::Value>& params = {}) {
        return conn->scalar(sql, params);
    }
    // The embedded engine behind the session, for what only it has (raw SQL, routines of a test's own);
    // such a test starts with VELTA_SOMENTE_EMBUTIDO().
    server::SqliteConnection& embutido() {
        if (auto* e = testsupport::embedded(*conn))
            return *e;
        throw std::logic_error("só no banco embutido");
    }
    long long count(const std::string& table) { return scalar("SELECT COUNT(1) FROM " + table).asInt(); }

    // Where the database lives; a file when another process must reach it.
    std::string path = ":memory:";
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;
};

}  // namespace testsupport
