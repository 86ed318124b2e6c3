/*
 * Opens a PostgreSQL session, prepares it for Oracle statements and runs their translations over
 * one libpq connection. An Oracle text goes through a cache of translations, and the statement
 * made from it shares the connection's core. That core holds the libpq handle, the stream still
 * being read and whether the server is still there, so a command of this class first takes the
 * connection, which drains another statement's stream. Server failures of those commands end in
 * one place, which shows them to the observer and throws them with Oracle's meaning.
 */
#include "server/postgres/PgConnection.h"

#include <algorithm>

#include "db/Text.h"
#include "server/dialect/OracleErrors.h"
#include "server/postgres/PgDialect.h"
#include "server/postgres/PgInternals.h"

namespace server {

namespace {

// How a failed connection is told: the server and the database, never the password.
[[noreturn]] void cannotConnect(PGconn* c) {
    // PQhost, PQdb and PQerrorMessage return memory the connection owns, so their texts are copied
    // before PQfinish frees it. A null c means libpq could not even allocate the connection.
    const std::string host = c && PQhost(c) ? PQhost(c) : "";
    const std::string database = c && PQdb(c) ? PQdb(c) : "";
    std::string reason = c ? PQerrorMessage(c) : "sem memória";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    std::string why;
    // Tells the cause from the wording of the message. A text matching none of these gets the
    // general answer, and the original reason still follows in parentheses.
    if (reason.find("password authentication failed") != std::string::npos ||
        reason.find("no password supplied") != std::string::npos)
        why = "o usuário ou a senha não foram aceitos pelo servidor";
    else if (reason.find("does not exist") != std::string::npos)
        why = "o banco de dados não existe no servidor";
    else if (reason.find("No such file") != std::string::npos ||
             reason.find("Connection refused") != std::string::npos ||
             reason.find("could not translate host name") != std::string::npos)
        why = "o servidor não está no ar ou não pode ser alcançado";
    else
        why = "o servidor recusou a conexão";
    // A failed connection must be finished too, or its memory leaks.
    PQfinish(c);
    throw db::DatabaseError("Não foi possível conectar ao banco de dados \"" + database +
                                "\" no servidor \"" + host + "\": " + why + ". (" + reason + ")",
                            3113);
}

// Gives "" for a null or failed result, for no rows and for an SQL NULL alike. The caller still
// owns r.
std::string firstValue(PGresult* r) {
    return r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
}

}  // namespace

// ---- the connection

PgConnection::PgConnection() : impl_(std::make_unique<Impl>(*this)) {}

std::unique_ptr<PgConnection> PgConnection::open(const std::string& conninfo) {
    return open(conninfo, Options{});
}

std::unique_ptr<PgConnection> PgConnection::open(const std::string& conninfo, const Options& options) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    // cannotConnect does not return, so c is usable from here on.
    if (!c || PQstatus(c) != CONNECTION_OK)
        cannotConnect(c);
    std::unique_ptr<PgConnection> conn(new PgConnection());
    Impl& impl = *conn->impl_;
    PgCore& core = *impl.core;
    // From here conn owns c: if a set-up command below throws, conn's destructor closes the
    // connection.
    core.conn = c;
    core.self = conn.get();
    // Without a processor of its own, libpq prints notices on stderr.
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);  // notices are no one's business here
    core.user = db::upperAscii(PQuser(c) ? PQuser(c) : "");
    // SYSDATE is the server's clock in the server's own zone, which the session's UTC would hide.
    {
        // Must run before the setup text sets TimeZone to UTC, or it would read that back.
        PgResult zone(PQexec(c, "SELECT current_setting('TimeZone')"));
        impl.serverZone = firstValue(zone.get());
        if (impl.serverZone.empty())
            impl.serverZone = "UTC";
    }
    // The settings travel as one query text, so they take effect together or not at all. The
    // timeout is in milliseconds: 5000 waits five seconds, and a negative option becomes 0, which
    // PostgreSQL takes as no limit.
    const std::string setup =
        "SET search_path = velta, oracle, pg_catalog, public; SET DateStyle = 'ISO, DMY'; "
        "SET TimeZone = 'UTC'; SET client_encoding = 'UTF8'; SET IntervalStyle = 'postgres'; "
        "SET lock_timeout = " +
        std::to_string(std::max(0, options.lockTimeoutMs));
    core.command(setup);
    // orafce's own text types read as texts.
    {
        PgResult types(PQexec(c, "SELECT oid FROM pg_type WHERE typname IN ('varchar2', 'nvarchar2')"));
        // Without orafce there are no rows and the map stays empty.
        for (int i = 0; types && i < PQntuples(types.get()); ++i)
            core.textTypes[static_cast<pg::Oid>(std::stoul(PQgetvalue(types.get(), i, 0)))] = true;
    }
    // Runs last, so it may change the settings above. The helper functions do not exist yet, as
    // the first translated statement makes them.
    if (!options.sessionSql.empty())
        core.command(options.sessionSql);
    return conn;
}

// Marks the core dead and forgets the stream before closing, so that a later takeConnection on
// this core raises ORA-03114 instead of using a freed handle.
PgConnection::~PgConnection() {
    PgCore& core = *impl_->core;
    core.alive = false;
    core.streaming = nullptr;
    PQfinish(core.conn);
    core.conn = nullptr;
}

// Lent, not given: the destructor still closes it.
pg_conn* PgConnection::handle() const {
    return impl_->core->conn;
}

const PgStats& PgConnection::stats() const {
    return impl_->core->stats;
}

std::string PgConnection::database() const {
    return PQdb(impl_->core->conn) ? PQdb(impl_->core->conn) : "";
}

std::string PgConnection::user() const {
    return impl_->core->user;
}

void PgConnection::setErrorObserver(std::function<void(const PgServerError&)> observer) {
    impl_->core->observer = std::move(observer);
}

void PgConnection::setRoleHandler(RoleHandler handler) {
    impl_->roleHandler = std::move(handler);
}

// The session's helper functions need orafce, which an empty database (one about to get the schema)
// has not yet: they are made before the first Oracle statement.
void PgConnection::Impl::ensureHelpers() {
    // The flag is set only once the helpers are made, so after a failure the next uncached
    // statement tries again.
    if (helpersReady)
        return;
    if (catalogRows("SELECT 1 FROM pg_extension WHERE extname = 'orafce'", {}).empty())
        throw db::DatabaseError(
            "O banco de dados \"" + self.database() +
                "\" não tem a extensão orafce, de que o sistema precisa (CREATE EXTENSION orafce).",
            3001);
    core->command(pg::helperSql(serverZone));
    helpersReady = true;
}

// The key is the exact Oracle text, so on a hit params is not looked at. An entry is stored only
// after translation succeeds; one that throws leaves nothing in the cache and is not counted.
std::shared_ptr<PgCached> PgConnection::Impl::lookup(const std::string& sql, const db::SqlParams& params) {
    auto it = cache.find(sql);
    if (it != cache.end())
        return it->second;
    ensureHelpers();
    auto c = std::make_shared<PgCached>();
    c->translation = translateOracle(sql, params, *this, pg::target());
    c->params = static_cast<int>(params.names.size());
    for (const TranslatedPart& p : c->translation.parts) {
        PgPart part{p, nullptr};
        if (!p.sql.empty()) {
            // Pools are keyed by the PostgreSQL text, so two Oracle texts that translate alike
            // share one. The reference points into the map, so filling it stores the new pool
            // there. A part with empty SQL keeps a null pool.
            auto& pool = pools[p.sql];
            if (!pool) {
                pool = std::make_shared<PgPool>();
                pool->sql = p.sql;
                pool->kind = p.kind;
            }
            part.pool = pool;
        }
        c->parts.push_back(std::move(part));
    }
    ++core->stats.translations;
    cache.emplace(sql, c);
    return c;
}

std::unique_ptr<db::Statement> PgConnection::prepare(const std::string& sql, const db::SqlParams& params) {
    // Tested before lookup, which would keep the whole text as a cache key.
    if (isSetRoleStatement(sql)) {
        if (!impl_->roleHandler)
            throw oraError(1919, "role does not exist");
        return impl_->roleHandler(*this, sql);
    }
    return makePgStatement(impl_->core, impl_->lookup(sql, params), *impl_);
}

std::string PgConnection::translate(const std::string& oracleSql) {
    return impl_->lookup(oracleSql, db::parseParams(oracleSql))->translation.text();
}

// command does not look for an open stream itself, so takeConnection has to come before it.
void PgConnection::begin() {
    finishFetches();
    impl_->core->takeConnection();
    impl_->core->command("BEGIN");
}

// Outside a transaction it sends nothing, yet still drains a stream and fails on a dead
// connection.
void PgConnection::commit() {
    PgCore& core = *impl_->core;
    core.takeConnection();
    if (core.inTransaction())
        core.command("COMMIT");
}

void PgConnection::rollback() {
    PgCore& core = *impl_->core;
    // Asked before takeConnection, so with no transaction open a lost connection raises nothing
    // here.
    if (!core.inTransaction())
        return;
    finishFetches();
    core.takeConnection();
    core.command("ROLLBACK");
}

bool PgConnection::inTransaction() const {
    return impl_->core->conn && impl_->core->inTransaction();
}

// A name never set gives a null value.
db::Value PgConnection::sessionValue(const std::string& name) const {
    auto it = impl_->session.find(db::upperAscii(name));
    return it == impl_->session.end() ? db::Value() : it->second;
}

void PgConnection::setSessionValue(const std::string& name, db::Value v) {
    const std::string key = db::upperAscii(name);
    const std::string setting = pg::nlsSetting(key);
    // The server is told first: if that throws, the value kept here is unchanged. A null is sent
    // as empty text, for which the helper functions use their defaults; false makes the setting
    // outlast the transaction.
    if (!setting.empty())
        impl_->catalogRows("SELECT set_config($1, $2, false)",
                           {setting, v.isNull() ? std::string() : v.asString()});
    impl_->session[key] = std::move(v);
}

void PgConnection::execNative(const std::string& pgSql) {
    finishFetches();
    PgCore& core = *impl_->core;
    core.takeConnection();
    core.command(pgSql);
    // The script may have made or dropped what the catalog answered.
    impl_->forgetCatalog();
    // Translations depend on the catalog, such as which sequences exist, so they are made anew.
    // Entries are shared pointers, so statements already holding one keep it.
    impl_->cache.clear();
}

// ---- the core

void PgCore::takeConnection(const PgStreaming* keeping) {
    if (!alive)
        throw oraError(3114, "not connected to ORACLE");
    // keeping is the stream that may stay open. The pointer is cleared before drain, so the core
    // no longer names that stream if drain throws or comes back here.
    if (streaming && streaming != keeping) {
        PgStreaming* s = streaming;
        streaming = nullptr;
        s->drain();
    }
}

// Always throws. r stays the caller's, and a null r means no result came, so the message is the
// connection's.
void PgCore::fail(const PGresult* r, const PgFailureContext& context) {
    PgServerError e;
    auto field = [&](int code) {
        const char* v = r ? PQresultErrorField(r, code) : nullptr;
        return std::string(v ? v : "");
    };
    e.sqlstate = field(PG_DIAG_SQLSTATE);
    e.message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (e.message.empty())
        e.message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    while (!e.message.empty() && (e.message.back() == '\n' || e.message.back() == ' '))
        e.message.pop_back();
    e.detail = field(PG_DIAG_MESSAGE_DETAIL);
    e.hint = field(PG_DIAG_MESSAGE_HINT);
    e.constraint = field(PG_DIAG_CONSTRAINT_NAME);
    e.table = field(PG_DIAG_TABLE_NAME);
    e.schema = field(PG_DIAG_SCHEMA_NAME);
    e.column = field(PG_DIAG_COLUMN_NAME);
    // Later calls to takeConnection then raise ORA-03114.
    if (PQstatus(conn) == CONNECTION_BAD)
        alive = false;
    if (observer)
        observer(e);
    PgFailureContext located = context;
    // 22001 is a text too long and 22003 a number out of range, errors PostgreSQL reports without
    // the column. locate may complete the copied context; if it fails itself, the first error is
    // still the one told.
    if (located.locate && (e.sqlstate == "22001" || e.sqlstate == "22003") && alive) {
        try {
            located.locate(e, located);
        } catch (const db::DatabaseError&) {
        }
    }
    throw oracleError(e, located);
}

void PgCore::command(const std::string& sql) {
    if (!PQsendQuery(conn, sql.c_str()))
        fail(nullptr, {});
    PgResult failed;
    // Results are read to the end even after a failure, because libpq takes no new query before
    // that. The first failed result is kept for the message and the others are freed.
    while (PGresult* r = nextResult()) {
        const ExecStatusType s = PQresultStatus(r);
        if ((s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE) && !failed)
            failed.reset(r);
        else
            PQclear(r);
    }
    if (failed)
        fail(failed.get(), {});
    // A connection can be lost without a failed result to show for it.
    if (PQstatus(conn) == CONNECTION_BAD)
        fail(nullptr, {});
}

}  // namespace server
