// Inside PgConnection: the libpq session, the caches of translations and prepared statements, the
// catalog the translation asks, the exchange of one statement at a time with the server.
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/dialect/OracleDialect.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgErrors.h"
#include "server/postgres/PgValues.h"

namespace server {

// A PGresult owned for one scope.
struct PgResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

class PgStreaming;

// One statement prepared on the server, for one set of parameter types.
struct PgPrepared {
    std::string name;
    std::vector<pg::Oid> params;  // as the server took them
    std::vector<db::ColumnInfo> columns;
    std::vector<pg::Cell> cells;
    bool binary = true;  // results in binary form (every column's type is read here)
};

// The prepared forms of one PostgreSQL text.
struct PgPool {
    std::string sql;
    SqlKind kind = SqlKind::Other;
    std::vector<pg::Oid> declared;  // the parameters' types when known beforehand (a procedure's)
    std::vector<std::unique_ptr<PgPrepared>> variants;
};

struct PgPart {
    TranslatedPart part;
    std::shared_ptr<PgPool> pool;  // null for a call without arguments
};

struct PgCached {
    Translation translation;
    std::vector<PgPart> parts;
    int params = 0;
};

// What outstanding statements share with the connection; they may outlive it.
struct PgCore {
    PGconn* conn = nullptr;
    PgConnection* self = nullptr;
    bool alive = true;
    std::function<void(const PgServerError&)> observer;
    PgStreaming* streaming = nullptr;  // the statement whose rows are still coming
    int blocks = 0;                    // blocks running: their statements are one unit already
    std::string user;
    std::unordered_map<pg::Oid, bool> textTypes;  // the server's other text types (orafce's VARCHAR2)
    long long named = 0;                          // prepared statements' names handed out
    PgStats stats;

    // While a query streams the server tells no transaction state: the one before it holds.
    bool inTransaction() const {
        const PGTransactionStatusType s = PQtransactionStatus(conn);
        if (s != PQTRANS_ACTIVE)
            inBlock = s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
        return inBlock;
    }
    mutable bool inBlock = false;
    // Before anything is sent: the statement still streaming reads the rest of its rows.
    void takeConnection(const PgStreaming* keeping = nullptr);
    // The server's error of r (or of the connection), seen by the observer, as Oracle's.
    [[noreturn]] void fail(const PGresult* r, const PgFailureContext& context);
    // Simple commands (no parameters, no rows), in order; the first failure throws.
    void command(const std::string& sql);
    // A statement's results, as libpq hands them; waits as the statement watch says.
    PGresult* nextResult();
    // Whether a statement sent now runs in a savepoint of its own: inside a transaction, a failed
    // statement undoes itself only, as Oracle's does.
    bool protects() const { return blocks == 0 && PQtransactionStatus(conn) == PQTRANS_INTRANS; }
    // Prepares sql with the types the values ask for (or a variant already prepared that takes them).
    PgPrepared& prepared(PgPool& pool, const std::vector<const db::Value*>& values);
    std::string nextName() { return "ora_" + std::to_string(++named); }
};

// The statement currently exchanging rows with the server.
class PgStreaming {
public:
    virtual ~PgStreaming() = default;
    virtual void drain() = 0;  // reads the rest of its rows into memory
};

// Sends a prepared statement and reads its results. Inside a transaction it runs in a savepoint
// (pipelined with it: no round trip more), which a failure rolls back to.
class PgExchange {
public:
    explicit PgExchange(PgCore& core) : core_(core) {}
    // Sends; for a query the rows follow one by one (single-row mode).
    void send(const PgPrepared& p, const std::vector<const db::Value*>& values, bool query,
              const PgFailureContext& context);
    // The next row (a PGresult of one row), or null at the end; a failure throws.
    PgResult nextRow();
    // Reads everything up to the end of the statement; the command's result stays (rowsAffected).
    void finish();
    // The rows still coming are not wanted: a query with many left is cancelled on the server.
    void abandon();
    bool active() const { return active_; }
    long long rowsAffected() const { return rows_; }

private:
    void close(bool failed);
    PgCore& core_;
    PgFailureContext context_;
    bool active_ = false, protected_ = false;
    long long rows_ = 0;
    std::vector<std::string> texts_;
    std::vector<const char*> values_;
    std::vector<int> lengths_, formats_;
};

struct PgConnection::Impl final : RoutineCatalog {
    explicit Impl(PgConnection& c) : self(c), core(std::make_shared<PgCore>()) {}

    PgConnection& self;
    std::shared_ptr<PgCore> core;
    std::string serverZone;  // the server's own time zone, SYSDATE's
    bool helpersReady = false;
    void ensureHelpers();
    RoleHandler roleHandler;
    struct Procedure {
        std::vector<db::ProcedureParam> params;
        PgProcedure fn;
    };
    std::map<std::string, Procedure> procedures;  // registered here, by upper-case name
    std::map<std::string, db::Value> session;
    std::unordered_map<std::string, std::shared_ptr<PgCached>> cache;
    std::unordered_map<std::string, std::shared_ptr<PgPool>> pools;  // by PostgreSQL text

    // What the server's catalog answered, by upper-case name (cleared when native SQL may change it).
    struct Routine {
        char kind = 0;  // 'f' function, 'p' procedure, 0 none
        std::string schema, name;
        std::vector<db::ProcedureParam> params;
        std::vector<pg::Oid> types;
    };
    mutable std::map<std::string, Routine> routines;
    mutable std::map<std::string, bool> tables;
    mutable std::map<std::string, std::string> owners;
    void forgetCatalog();

    std::shared_ptr<PgCached> lookup(const std::string& sql, const db::SqlParams& params);
    const Routine& routine(const std::string& name) const;
    // Rows of a catalog query with text parameters (run outside any statement's savepoint).
    std::vector<std::vector<std::string>> catalogRows(const char* sql,
                                                      const std::vector<std::string>& params) const;
    void callServer(const std::string& name, std::vector<db::Value>& args);

    // RoutineCatalog
    bool hasFunction(const std::string& name) const override;
    bool hasProcedure(const std::string& name) const override;
    std::vector<db::ProcedureParam> procedureParams(const std::string& name) const override;
    bool hasTable(const std::string& name) const override;
    std::string objectOwner(const std::string& name) const override;
    std::string sessionSchema() const override { return core->user; }
};

// The table an INSERT, UPDATE or DELETE changes, as the PostgreSQL text names it (upper case).
std::string targetTable(const std::string& sql, SqlKind kind);
// Whether a query's only item is * (or NAME.*) over one query in FROM: its columns are that query's, and
// Oracle refuses two of one name among them (ORA-00918).
bool starOfOneQuery(const std::string& sql);
// The column a value too large for it (or a number past its precision) went to, into context.
void locateColumn(PgConnection::Impl& impl, const PgPool& pool, const std::vector<const db::Value*>& values,
                  const PgServerError& e, PgFailureContext& context);

// Statement objects handed to the dataset layer.
std::unique_ptr<db::Statement> makePgStatement(const std::shared_ptr<PgCore>& core,
                                               const std::shared_ptr<PgCached>& cached,
                                               PgConnection::Impl& impl);

}  // namespace server
