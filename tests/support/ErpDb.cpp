#include "support/ErpDb.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "server/demo/DemoCopia.h"
#include "server/demo/DemoData.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"
#include "server/erp/postgres/ServerDatabase.h"
#include "server/erp/postgres/ServerSchema.h"
#include "server/postgres/PgConnection.h"
#include "support/PgServer.h"

namespace testsupport {

namespace {

std::string serverError(const std::string& why) {
    return "VELTA_TEST_ENGINE=pg, mas " + why +
           " (rode com scripts/pg-cluster run env VELTA_TEST_ENGINE=pg ctest ...)";
}

// The template every test's database is copied from, made once per schema text by whichever test
// process comes first (the others wait on the lock).
std::string templateName() {
    static const std::string name = [] {
        const std::string nome =
            "velta_modelo_" + std::to_string(std::hash<std::string>{}(server::serverSchemaSql()) % 1000000007ULL);
        testsupport::Maintenance admin;
        admin.run("SELECT pg_catalog.pg_advisory_lock(74010)");
        try {
            if (admin.run("SELECT COUNT(1) FROM pg_catalog.pg_database WHERE datname = '" + nome + "'") == "0") {
                const std::string obra = nome + "_obra";
                admin.run("DROP DATABASE IF EXISTS " + obra);
                admin.run("CREATE DATABASE " + obra);
                server::createServerDatabase("dbname=" + obra);
                admin.run("ALTER DATABASE " + obra + " RENAME TO " + nome);
            }
        } catch (...) {
            admin.run("SELECT pg_catalog.pg_advisory_unlock(74010)");
            throw;
        }
        admin.run("SELECT pg_catalog.pg_advisory_unlock(74010)");
        return nome;
    }();
    return name;
}

std::vector<std::string>& criados() {
    static std::vector<std::string> nomes;
    return nomes;
}

// Drops each test's databases when it ends (its connections are closed by then).
class DropDatabases : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (criados().empty())
            return;
        testsupport::Maintenance admin;
        for (const std::string& nome : criados())
            admin.run("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
        criados().clear();
    }
};

std::map<const db::Connection*, std::string>& bancoDe() {
    static std::map<const db::Connection*, std::string> m;
    return m;
}

// Called from a fixture's SetUp: the test is marked skipped and its body does not run.
void skipWithoutServer() {
    GTEST_SKIP() << "sem servidor PostgreSQL (VELTA_TEST_PG=1 e as variáveis PG* da libpq o indicam)";
}

}  // namespace

std::unique_ptr<db::Connection> freshErpDatabase(const std::string& user) {
    // Without a server the server's run of a test is skipped (from its fixture's SetUp, so its body never
    // runs); the fixture finishes on the embedded engine.
    if (onServer() && !serverGiven())
        skipWithoutServer();
    if (!onServer() || !serverGiven()) {
        auto conn = server::SqliteConnection::open(":memory:", user);
        server::createSchema(*conn);
        return conn;
    }
    static std::once_flag ouvinte;
    std::call_once(ouvinte, [] { ::testing::UnitTest::GetInstance()->listeners().Append(new DropDatabases); });
    static std::atomic<int> contador{0};
    const std::string nome = "velta_t_" + std::to_string(::getpid()) + "_" + std::to_string(contador++);
    try {
        const std::string modelo = templateName();
        Maintenance().run("CREATE DATABASE " + nome + " TEMPLATE " + modelo + " STRATEGY FILE_COPY");
    } catch (const std::exception& e) {
        throw std::runtime_error(serverError(std::string("o servidor não atendeu: ") + e.what()));
    }
    criados().push_back(nome);
    auto conn = server::openServerDatabase("dbname=" + nome);
    bancoDe()[conn.get()] = nome;
    return conn;
}

std::unique_ptr<db::Connection> secondSession(db::Connection& conn) {
    if (embedded(conn))
        throw std::logic_error("a second session on the embedded engine needs a file");
    auto conn2 = server::openServerDatabase("dbname=" + bancoDe().at(&conn));
    return conn2;
}

void fillDemo(db::Connection& conn, int scale) {
    if (auto* e = embedded(conn))
        server::fillDemoData(*e, scale);
    else
        server::fillServerDemoData(dynamic_cast<server::PgConnection&>(conn), scale);
}

server::SqliteConnection* embedded(db::Connection& conn) {
    return dynamic_cast<server::SqliteConnection*>(&conn);
}

}  // namespace testsupport
