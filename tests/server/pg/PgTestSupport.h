// Helpers of the PostgreSQL schema and routine tests: a fresh database per test over raw libpq, and the
// Oracle statement as the server takes it. The server is found through libpq's environment (PGHOST,
// PGPORT, PGUSER, PGPASSFILE); VELTA_TEST_PG=1 says one is there.
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/erp/RoutinesRole.h"
#include "support/PgServer.h"
#include "server/erp/postgres/ServerInconsistencias.h"
#include "server/erp/postgres/ServerSchema.h"

namespace pg_test {

inline bool available() {
    return testsupport::serverGiven();
}

#define VELTA_REQUIRE_PG()                                                                               \
    do {                                                                                                 \
        if (!pg_test::available())                                                                       \
            GTEST_SKIP() << "no PostgreSQL server (VELTA_TEST_PG=1 and libpq's PG* variables name one)"; \
    } while (0)

// A server error as libpq reports it.
struct Error : std::runtime_error {
    std::string sqlstate, message, detail;
    Error(std::string state, std::string msg, std::string det)
        : std::runtime_error(state + ": " + msg + (det.empty() ? "" : "\nDETAIL: " + det)),
          sqlstate(std::move(state)),
          message(std::move(msg)),
          detail(std::move(det)) {}
};

// One result: each value as the server writes it (text), nullopt for NULL, and each column's type.
struct Rows {
    std::vector<Oid> types;
    std::vector<std::vector<std::optional<std::string>>> values;
};

inline std::string field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}

class Session {
public:
    explicit Session(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw std::runtime_error("não foi possível conectar ao PostgreSQL: " + why);
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~Session() {
        if (conn_)
            PQfinish(conn_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one or more statements; the last one's rows.
    Rows query(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            Error e(field(r, PG_DIAG_SQLSTATE), field(r, PG_DIAG_MESSAGE_PRIMARY),
                    field(r, PG_DIAG_MESSAGE_DETAIL));
            if (e.sqlstate.empty())
                e = Error("", PQerrorMessage(conn_), "");
            PQclear(r);
            throw e;
        }
        Rows rows;
        for (int c = 0; c < PQnfields(r); ++c)
            rows.types.push_back(PQftype(r, c));
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::optional<std::string>> row;
            for (int c = 0; c < PQnfields(r); ++c)
                row.push_back(PQgetisnull(r, i, c) ? std::nullopt
                                                   : std::optional<std::string>(PQgetvalue(r, i, c)));
            rows.values.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }
    void exec(const std::string& sql) { query(sql); }
    // The first value of the first row; nullopt for NULL or no row.
    std::optional<std::string> scalar(const std::string& sql) {
        Rows r = query(sql);
        return r.values.empty() || r.values[0].empty() ? std::nullopt : r.values[0][0];
    }

private:
    PGconn* conn_ = nullptr;
};

inline std::string quoteLiteral(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A database of its own for one test, dropped at the end; with the ERP schema when asked. Sessions on it
// run with the search_path every session of the system runs with.
class Database {
public:
    explicit Database(bool withSchema = true) {
        static std::atomic<int> counter{0};
        std::random_device rd;
        name_ = "velta_teste_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                std::to_string(rd() % 100000);
        admin_ = std::make_unique<Session>(adminConninfo());
        admin_->exec("CREATE DATABASE " + name_);
        try {
            main_ = connect();
            if (withSchema) {
                server::createServerSchema([this](const std::string& sql) { main_->exec(sql); });
                main_->exec(server::serverSessionSql());
            }
        } catch (...) {
            drop();
            throw;
        }
    }
    ~Database() { drop(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Session& session() { return *main_; }
    // Another session on the same database, as another desktop would open.
    std::unique_ptr<Session> connect() {
        auto s = std::make_unique<Session>("dbname=" + name_);
        s->exec("SET search_path = velta, oracle, pg_catalog, public");
        return s;
    }
    const std::string& name() const { return name_; }

private:
    void drop() noexcept {
        main_.reset();
        try {
            admin_->exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    static std::string adminConninfo() {
        const char* db = std::getenv("PGDATABASE");
        return std::string("dbname=") + (db && *db ? db : "postgres");
    }
    std::string name_;
    std::unique_ptr<Session> admin_;
    std::unique_ptr<Session> main_;
};

// The Oracle statement as the server takes it, standing in for the driver's translation in these tests:
// a package routine S.PKG.R is S.PKG__R (with "()" when Oracle calls it without arguments), an anonymous
// block that calls one procedure is a CALL, and SET ROLE calls VELTA.SET_ROLE. FROM DUAL stays (orafce
// has DUAL). Text in quotes is left as it is.
inline std::string toServer(const std::string& oracleSql) {
    if (auto role = server::parseSetRole(oracleSql)) {
        if (role->role.empty())
            return "CALL VELTA.SET_ROLE(NULL, NULL)";
        return "CALL VELTA.SET_ROLE(" + quoteLiteral(role->role) + ", " +
               (role->identified ? quoteLiteral(role->password) : std::string("NULL")) + ")";
    }
    static const std::regex threePart(R"(^([A-Za-z_]\w*)\.([A-Za-z_]\w*)\.([A-Za-z_]\w*))");
    std::string sql;
    for (std::size_t i = 0; i < oracleSql.size();) {
        const char c = oracleSql[i];
        if (c == '\'') {
            const std::size_t close = oracleSql.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? oracleSql.size() : close + 1;
            sql += oracleSql.substr(i, end - i);
            i = end;
            continue;
        }
        std::smatch m;
        const bool wordStart = std::isalpha(static_cast<unsigned char>(c)) || c == '_';
        const bool afterWord = i > 0 && (std::isalnum(static_cast<unsigned char>(oracleSql[i - 1])) ||
                                         oracleSql[i - 1] == '_' || oracleSql[i - 1] == '.');
        const std::string rest = oracleSql.substr(i);
        if (wordStart && !afterWord && std::regex_search(rest, m, threePart)) {
            sql += m[1].str() + "." + m[2].str() + "__" + m[3].str();
            i += m.length(0);
            std::size_t next = i;
            while (next < oracleSql.size() && std::isspace(static_cast<unsigned char>(oracleSql[next])))
                ++next;
            if (next >= oracleSql.size() || oracleSql[next] != '(')
                sql += "()";
            continue;
        }
        sql += c;
        ++i;
    }
    static const std::regex block(R"(^\s*BEGIN\s+([\w.]+)\s*(\((.*)\))?\s*;\s*END\s*;?\s*$)",
                                  std::regex::icase);
    std::smatch m;
    if (std::regex_match(sql, m, block))
        sql = "CALL " + m[1].str() + "(" + (m[2].matched ? m[3].str() : std::string()) + ")";
    return sql;
}

}  // namespace pg_test
