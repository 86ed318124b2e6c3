// The ERP database on a PostgreSQL server (with orafce): Oracle's dialect and meaning over libpq.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Driver.h"

struct pg_conn;

namespace server {

class PgConnection;

// A server's error as it came, before it is told in Oracle's words.
struct PgServerError {
    std::string sqlstate, message, detail, hint, constraint, table, schema, column;
};

// A procedure run on this side of the connection: one value per declared parameter, outputs written
// back. May run SQL on conn.
using PgProcedure = std::function<void(PgConnection& conn, std::vector<db::Value>& args)>;

struct PgStats {
    long long translations = 0;  // statement texts translated (cache misses)
    long long preparations = 0;  // statements prepared on the server (cache misses)
};

class PgConnection : public db::Connection {
public:
    struct Options {
        int lockTimeoutMs = 5000;  // how long a statement waits for another session's lock (ORA-00054)
        std::string sessionSql;    // run once the session is set up (the ERP's own session start)
    };

    // conninfo: a libpq URI, "key=value ..." text or "service=NAME"; empty for libpq's environment. The
    // password only ever comes from libpq's own sources (PGPASSWORD, the pgpass file, a service file).
    // Fails with a DatabaseError in Portuguese naming the server and the database.
    static std::unique_ptr<PgConnection> open(const std::string& conninfo);
    static std::unique_ptr<PgConnection> open(const std::string& conninfo, const Options& options);
    ~PgConnection() override;

    std::unique_ptr<db::Statement> prepare(const std::string& sql, const db::SqlParams& params) override;
    std::vector<db::ProcedureParam> describeProcedure(const std::string& name) override;
    void callProcedure(const std::string& name, std::vector<db::Value>& args) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    std::string user() const override;  // the session's user, upper-cased as Oracle's USER

    // Procedures on this side, reached by a block's call (and callProcedure) before the server's. Names
    // are qualified as the SQL writes them ("VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA").
    void registerProcedure(const std::string& name, std::vector<db::ProcedureParam> params, PgProcedure fn);
    bool isProcedure(const std::string& name) const;  // registered here or stored on the server

    // Sees every error the server raises, as it came, before the statement fails with it.
    void setErrorObserver(std::function<void(const PgServerError&)> observer);

    // SET ROLE is recognised here but run by the ERP side, which knows the roles: the statement may
    // carry a password, so it is never translated, cached or shown. Without a handler no role exists
    // (ORA-01919).
    using RoleHandler =
        std::function<std::unique_ptr<db::Statement>(PgConnection& conn, const std::string& sql)>;
    void setRoleHandler(RoleHandler handler);

    // Values this side keeps for the session (a registered procedure's state), by upper-case name. The
    // NLS settings (NLS_NUMERIC_CHARACTERS, NLS_DATE_FORMAT) reach the server's session too.
    db::Value sessionValue(const std::string& name) const;
    void setSessionValue(const std::string& name, db::Value v);

    // Runs PostgreSQL's own SQL, untranslated (schema scripts, benchmark baselines); several statements
    // may follow each other.
    void execNative(const std::string& pgSql);
    // The PostgreSQL text the driver runs for an Oracle statement (cached like prepare's).
    std::string translate(const std::string& oracleSql);

    pg_conn* handle() const;
    const PgStats& stats() const;
    std::string database() const;  // the database's name on the server

    struct Impl;

private:
    PgConnection();
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace server
