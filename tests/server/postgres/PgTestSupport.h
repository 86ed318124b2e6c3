// A fresh PostgreSQL database per test, on the server libpq's environment names (PGHOST, PGPORT, PGUSER,
// PGPASSFILE), when VELTA_TEST_PG says one is there; dropped at the end, so tests run side by side.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "db/DatabaseError.h"
#include "server/postgres/PgConnection.h"
#include "support/PgServer.h"

namespace pgtest {

using testsupport::serverGiven;

#define PG_TEST_NEEDS_SERVER()                                                      \
    do {                                                                            \
        if (!::pgtest::serverGiven())                                               \
            GTEST_SKIP() << "sem servidor PostgreSQL (VELTA_TEST_PG não definido)"; \
    } while (0)

// Runs SQL on the server's maintenance database, outside any test's database.
inline void maintenance(const std::string& sql) {
    try {
        testsupport::Maintenance().run(sql);
    } catch (const std::exception& e) {
        throw db::DatabaseError(e.what());
    }
}

// A database of its own: created with orafce and the ERP's four schemas, dropped with the object.
class FreshDatabase {
public:
    FreshDatabase() {
        static std::atomic<int> counter{0};
        name_ = "velta_t_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        maintenance("CREATE DATABASE " + name_);
        auto c = connect();
        c->execNative(
            "CREATE EXTENSION IF NOT EXISTS orafce; CREATE SCHEMA velta; CREATE SCHEMA velta_fin; "
            "CREATE SCHEMA velta_fis; CREATE SCHEMA velta_ger;");
    }
    ~FreshDatabase() {
        try {
            maintenance("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    const std::string& name() const { return name_; }
    std::string conninfo() const { return "dbname=" + name_; }
    std::unique_ptr<server::PgConnection> connect(const server::PgConnection::Options& options = {}) const {
        return server::PgConnection::open(conninfo(), options);
    }

private:
    std::string name_;
};

// The fixture most tests want: a database and one connection to it.
class PgTest : public ::testing::Test {
protected:
    void SetUp() override {
        PG_TEST_NEEDS_SERVER();
        fresh = std::make_unique<FreshDatabase>();
        conn = fresh->connect();
    }
    void TearDown() override {
        conn.reset();
        fresh.reset();
    }

    std::unique_ptr<FreshDatabase> fresh;
    std::unique_ptr<server::PgConnection> conn;
};

}  // namespace pgtest
