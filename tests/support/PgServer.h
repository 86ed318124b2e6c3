// The PostgreSQL server the tests may run on: whether one is said to be there, and its maintenance
// database, where test databases are made and dropped. libpq's environment (PGHOST, PGPORT, PGUSER,
// PGPASSFILE) names it; VELTA_TEST_PG=1 says it is there.
#pragma once

#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

// True when this run's tests go to the server (VELTA_TEST_ENGINE=pg).
inline bool onServer() {
    const char* v = std::getenv("VELTA_TEST_ENGINE");
    return v && std::string(v) == "pg";
}

inline bool serverGiven() {
    const char* v = std::getenv("VELTA_TEST_PG");
    return v && std::string(v) == "1";
}

// A raw session on the maintenance database: it holds no ERP schema (nor orafce) for a session of ours.
// One session, so an advisory lock taken through it lasts until it is released or the object goes.
class Maintenance {
public:
    Maintenance() : conn_(PQconnectdb("dbname=postgres")) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw std::runtime_error("maintenance: " + why);
        }
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "does not exist, skipping"
    }
    ~Maintenance() { PQfinish(conn_); }
    Maintenance(const Maintenance&) = delete;
    Maintenance& operator=(const Maintenance&) = delete;

    // Runs sql; the first value of its first row ("" when none). Throws with the server's message.
    std::string run(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        const std::string first = st == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        const std::string erro = PQresultErrorMessage(r);
        PQclear(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            throw std::runtime_error("maintenance: " + erro);
        return first;
    }

private:
    PGconn* conn_;
};

}  // namespace testsupport
