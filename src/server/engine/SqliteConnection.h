// The embedded ERP database: SQLite with Oracle's dialect and meaning, plus the stored routines.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/Driver.h"

struct sqlite3;

namespace server {

class SqliteConnection;

// A stored function: called with its arguments, returns one value. May run SQL on conn.
using StoredFunction = std::function<db::Value(SqliteConnection& conn, const std::vector<db::Value>& args)>;
// A stored procedure: one value per declared parameter, outputs written back.
using StoredProcedure = std::function<void(SqliteConnection& conn, std::vector<db::Value>& args)>;

struct ConnectionStats {
    long long translations = 0;  // statement texts translated (cache misses)
    long long preparations = 0;  // sqlite statements prepared (cache misses)
};

class SqliteConnection : public db::Connection {
public:
    // How long a statement waits for another program's write lock before it fails (ORA-00054).
    static constexpr int kBusyTimeoutMs = 5000;
    // SQLite instructions between two looks of the statement watch.
    static constexpr int kWatchTicks = 10000;

    // Opens (creating when missing) the database file; ":memory:" for a private one.
    // user: the database user of the session (USER).
    static std::unique_ptr<SqliteConnection> open(const std::string& path, const std::string& user = "VELTA");
    ~SqliteConnection() override;

    std::unique_ptr<db::Statement> prepare(const std::string& sql, const db::SqlParams& params) override;
    std::vector<db::ProcedureParam> describeProcedure(const std::string& name) override;
    void callProcedure(const std::string& name, std::vector<db::Value>& args) override;
    // Takes the write lock at once (waiting as long as the busy timeout): a transaction that read first
    // could not wait for it later.
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    std::string user() const override;

    // Stored objects. Names are qualified as the SQL writes them ("VELTA.PKG_VELTA.GET_EMPRESA",
    // "VELTA.PERMISSAO_EMPRESA"), matched case-insensitively. nArgs -1: any count.
    void registerFunction(const std::string& name, int nArgs, StoredFunction fn);
    void registerProcedure(const std::string& name, std::vector<db::ProcedureParam> params,
                           StoredProcedure fn);
    bool isFunction(const std::string& name) const;
    bool isProcedure(const std::string& name) const;

    // SET ROLE is recognised here but run by the ERP side, which knows the roles: the statement may
    // carry a password, so it is never translated, cached or shown. Without a handler no role exists
    // (ORA-01919).
    using RoleHandler =
        std::function<std::unique_ptr<db::Statement>(SqliteConnection& conn, const std::string& sql)>;
    void setRoleHandler(RoleHandler handler);

    // Package variables of this session (SET_EMPRESA, NLS settings, ...), by upper-case name.
    db::Value sessionValue(const std::string& name) const;
    void setSessionValue(const std::string& name, db::Value v);

    // Runs raw SQLite SQL, untranslated (schema scripts, benchmarks baselines).
    void execNative(const std::string& sqliteSql);
    // The SQLite text the engine runs for an Oracle statement (cached like prepare's).
    std::string translate(const std::string& oracleSql);

    sqlite3* handle() const { return db_; }
    const ConnectionStats& stats() const { return stats_; }

    struct Impl;

private:
    SqliteConnection() = default;
    sqlite3* db_ = nullptr;
    std::string user_;
    ConnectionStats stats_;
    RoleHandler roleHandler_;
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace server
