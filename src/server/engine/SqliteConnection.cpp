#include "server/engine/SqliteConnection.h"
#include "db/Text.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "server/engine/SqliteInternals.h"

namespace server {

namespace {

// An existing file this process may read and not write.
bool somenteLeitura(const std::string& path) {
    return path != ":memory:" && !path.empty() && ::access(path.c_str(), F_OK) == 0 &&
           ::access(path.c_str(), W_OK) != 0 && ::access(path.c_str(), R_OK) == 0;
}

// A path as a URI's path: what URIs give a meaning to is escaped.
std::string uriDe(const std::string& path) {
    std::string out;
    for (unsigned char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#' || ch <= 32 || ch >= 127) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

db::DatabaseError unknownSequence(const std::string& name) {
    return db::DatabaseError("ORA-02289: sequence does not exist (" + name + ")", 2289);
}

// Declared column type -> field type: DATE, NUMBER(p[,0]) integer, NUMBER(p,s) number, VARCHAR2(n) text.

}  // namespace

// ---- Impl

std::shared_ptr<CachedStatement> SqliteConnection::Impl::lookup(const std::string& sql,
                                                                const db::SqlParams& params) {
    auto it = cache.find(sql);
    if (it != cache.end())
        return it->second;
    auto c = std::make_shared<CachedStatement>();
    c->translation = translateOracle(sql, params, *this);
    c->params = static_cast<int>(params.names.size());
    for (const TranslatedPart& p : c->translation.parts)
        c->pools.push_back(p.sql.empty() ? nullptr : pool(p));
    ++self.stats_.translations;
    cache.emplace(sql, c);
    return c;
}

std::shared_ptr<StatementPool> SqliteConnection::Impl::pool(const TranslatedPart& part) {
    auto& p = pools[part.sql];
    if (!p) {
        p = std::make_shared<StatementPool>();
        p->sql = part.sql;
        p->kind = part.kind;
        p->hints = part.columnTypes;
        p->starHint = part.starColumn;
    }
    return p;
}

sqlite3_stmt* SqliteConnection::Impl::checkout(StatementPool& pool) {
    if (!pool.idle.empty()) {
        sqlite3_stmt* st = pool.idle.back();
        pool.idle.pop_back();
        return st;
    }
    sqlite3* db = core->db;
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db, pool.sql.c_str(), static_cast<int>(pool.sql.size()) + 1,
                                SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        SqliteFailure f = lastFailure(db, rc);
        sqlite3_finalize(st);
        core->fail(f, pool.kind);
    }
    // SQLite compiles the first statement only: anything after it would be dropped silently.
    sqlite3_stmt* rest = nullptr;
    int restRc = tail && *tail ? sqlite3_prepare_v2(db, tail, -1, &rest, nullptr) : SQLITE_OK;
    if (!st || rest || restRc != SQLITE_OK) {
        sqlite3_finalize(rest);
        sqlite3_finalize(st);
        throw db::DatabaseError(st ? "ORA-00911: invalid character" : "ORA-00900: invalid SQL statement",
                                st ? 911 : 900);
    }
    ++self.stats_.preparations;
    if (!pool.described) {
        try {
            describeColumns(pool, st);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    return st;
}

void SqliteConnection::Impl::close() {
    core->alive = false;
    // Owed numbers belong to a transaction that closing rolls back.
    core->sequencesOwed = false;
    core->writeSequences = nullptr;
    for (auto& [sql, p] : pools) {
        for (sqlite3_stmt* st : p->idle)
            sqlite3_finalize(st);
        p->idle.clear();
    }
    sqlite3_finalize(sequenceRead);
    sqlite3_finalize(sequenceWrite);
    sequenceRead = sequenceWrite = nullptr;
}

db::Value SqliteConnection::Impl::sessionSetting(const std::string& name) const {
    auto it = session.find(name);
    return it == session.end() ? db::Value() : it->second;
}

// Oracle sequences ignore rollbacks: the connection remembers the highest number it handed out.
long long SqliteConnection::Impl::nextValue(const std::string& sequence) {
    sequenceKey.assign(sequence);
    for (char& ch : sequenceKey)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - ('a' - 'A'));
    const std::string& name = sequenceKey;
    sqlite3* db = core->db;
    auto found = sequences.find(name);
    Sequence* seq = found == sequences.end() ? nullptr : &found->second;
    if (seq && seq->transaction == transactions && seq->changes == sqlite3_total_changes64(db) &&
        seq->undone == core->savepointsUndone && !sqlite3_get_autocommit(db)) {
        // Nobody else can write the row before this transaction ends, and this connection writes it
        // before it runs anything else: a run of numbers (an import's, one a line) costs one write.
        const long long base =
            seq->step > 0 ? std::max(seq->last, seq->high) : std::min(seq->last, seq->high);
        const long long next = base + seq->step;
        seq->high = seq->current = seq->last = next;
        seq->owed = core->sequencesOwed = true;
        return next;
    }
    if (!sequenceRead &&
        sqlite3_prepare_v3(db, "SELECT ROWID, LAST_VALUE, INCREMENT_BY FROM SEQUENCE_VALUES WHERE NAME = ?1",
                           -1, SQLITE_PREPARE_PERSISTENT, &sequenceRead, nullptr) != SQLITE_OK)
        throw unknownSequence(name);
    sqlite3_bind_text(sequenceRead, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (sqlite3_step(sequenceRead) != SQLITE_ROW) {
        sqlite3_reset(sequenceRead);
        throw unknownSequence(name);
    }
    const long long rowid = sqlite3_column_int64(sequenceRead, 0);
    long long last = sqlite3_column_int64(sequenceRead, 1);
    long long step = sqlite3_column_int64(sequenceRead, 2);
    sqlite3_reset(sequenceRead);
    if (step == 0)
        step = 1;
    if (seq && seq->handedOut)
        last = step > 0 ? std::max(last, seq->high) : std::min(last, seq->high);
    const long long next = last + step;
    writeSequenceRow(rowid, next);
    if (!seq)
        seq = &sequences[name];
    seq->owed = false;
    seq->handedOut = true;
    seq->high = seq->current = next;
    seq->rowid = rowid, seq->last = next, seq->step = step;
    seq->transaction = transactions;
    seq->changes = sqlite3_total_changes64(db);
    seq->undone = core->savepointsUndone;
    return next;
}

bool SqliteConnection::Impl::writeSequenceRow(long long rowid, long long value) {
    sqlite3* db = core->db;
    if (!sequenceWrite) {
        const int rc = sqlite3_prepare_v3(db, "UPDATE SEQUENCE_VALUES SET LAST_VALUE = ?2 WHERE ROWID = ?1", -1,
                                          SQLITE_PREPARE_PERSISTENT, &sequenceWrite, nullptr);
        if (rc != SQLITE_OK)
            core->fail(rc, SqlKind::Update);
    }
    sqlite3_bind_int64(sequenceWrite, 1, rowid);
    sqlite3_bind_int64(sequenceWrite, 2, value);
    const int rc = sqlite3_step(sequenceWrite);
    if (rc != SQLITE_DONE) {
        SqliteFailure f = lastFailure(db, rc);
        sqlite3_reset(sequenceWrite);
        core->fail(f, SqlKind::Update);
    }
    sqlite3_reset(sequenceWrite);
    return sqlite3_changes64(db) != 0;
}

void SqliteConnection::Impl::writeOwedSequences() {
    core->sequencesOwed = false;
    for (auto& [name, seq] : sequences) {
        if (!seq.owed)
            continue;
        seq.owed = false;
        // A row a rolled-back savepoint took away is read again by the next number.
        seq.changes = writeSequenceRow(seq.rowid, seq.last) ? sqlite3_total_changes64(core->db) : -1;
    }
}

long long SqliteConnection::Impl::currentValue(const std::string& sequence) {
    std::string name = db::upperAscii(sequence);
    auto it = sequences.find(name);
    if (it == sequences.end() || !it->second.handedOut)
        throw db::DatabaseError("ORA-08002: sequence " + name + ".CURRVAL is not yet defined in this session",
                                8002);
    return it->second.current;
}

std::vector<db::ProcedureParam> SqliteConnection::Impl::procedureParams(const std::string& name) const {
    auto it = procedures.find(name);
    return it == procedures.end() ? std::vector<db::ProcedureParam>{} : it->second.params;
}

// ---- SqliteConnection

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, const std::string& user) {
    // SQLite's memory statistics take a process-wide lock on every allocation it makes; nothing reads
    // them. Only possible before SQLite starts, so the first connection sets it.
    static const bool noMemoryStatus = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)noMemoryStatus;
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    c->user_ = db::upperAscii(user);
    // A session belongs to one thread (the host's UI thread), so SQLite's per-call locking is
    // pure overhead on every column read.
    int rc = SQLITE_OK;
    if (somenteLeitura(path)) {
        // A file the user may only read is opened for reading; when its folder takes no file either,
        // SQLite cannot make the files it reads a WAL database through, so the file is read as it stands.
        const std::string pasta =
            path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
        const bool pastaFechada = ::access(pasta.c_str(), W_OK) != 0;
        const std::string uri = "file:" + uriDe(path) + (pastaFechada ? "?immutable=1" : "");
        rc = sqlite3_open_v2(uri.c_str(), &c->db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &c->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string text = c->db_ ? sqlite3_errmsg(c->db_) : "out of memory";
        sqlite3_close_v2(c->db_);
        c->db_ = nullptr;
        throw db::DatabaseError("ORA-01034: ORACLE not available (cannot open " + path + ": " + text + ")",
                                1034);
    }
    c->impl_ = std::make_unique<Impl>(*c);
    c->impl_->core->db = c->db_;
    c->impl_->core->conn = c.get();
    c->impl_->core->writeSequences = [impl = c->impl_.get()] { impl->writeOwedSequences(); };
    sqlite3_extended_result_codes(c->db_, 1);
    // Oracle has no double-quoted texts: "X" is a name, and a misspelt one an error.
    sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A statement running long asks the watch, about every fraction of a millisecond of work.
    sqlite3_progress_handler(c->db_, kWatchTicks, watchTick, c->impl_->core.get());
    // Another program writing makes this one wait, as Oracle waits for a lock, but not forever.
    sqlite3_busy_timeout(c->db_, kBusyTimeoutMs);
    SqliteCore& core = *c->impl_->core;
    core.execRaw("PRAGMA foreign_keys = ON");
    core.execRaw("PRAGMA case_sensitive_like = ON");  // Oracle's LIKE tells 'a' from 'A'
    // A file the user may only read is still read; its journal mode is the one it has.
    if (path != ":memory:" && !path.empty() && sqlite3_db_readonly(c->db_, "main") != 1)
        core.execRaw("PRAGMA journal_mode = WAL");
    registerOracleFunctions(c->db_, *c->impl_);
    // Each commit or rollback ends what the sequences may trust of their rows.
    auto ended = [](void* impl) { ++static_cast<Impl*>(impl)->transactions; };
    sqlite3_commit_hook(
        c->db_,
        [](void* impl) {
            ++static_cast<Impl*>(impl)->transactions;
            // Numbers handed out whose rows were never written would be handed out again by the next
            // session: such a commit fails rather than lose them (every commit path writes them first).
            return static_cast<Impl*>(impl)->core->sequencesOwed ? 1 : 0;
        },
        c->impl_.get());
    sqlite3_rollback_hook(c->db_, ended, c->impl_.get());
    return c;
}

SqliteConnection::~SqliteConnection() {
    if (impl_)
        impl_->close();
    // Statements still held elsewhere finalize themselves; the handle closes after the last one.
    sqlite3_close_v2(db_);
}

std::unique_ptr<db::Statement> SqliteConnection::prepare(const std::string& sql,
                                                         const db::SqlParams& params) {
    if (isSetRoleStatement(sql)) {
        if (!roleHandler_)
            throw db::DatabaseError("ORA-01919: role does not exist", 1919);
        return roleHandler_(*this, sql);
    }
    return makeStatement(impl_->core, impl_->lookup(sql, params), *impl_);
}

void SqliteConnection::setRoleHandler(RoleHandler handler) {
    roleHandler_ = std::move(handler);
}

std::string SqliteConnection::translate(const std::string& oracleSql) {
    return impl_->lookup(oracleSql, db::parseParams(oracleSql))->translation.text();
}

void SqliteConnection::begin() {
    finishFetches();
    impl_->core->execRaw("BEGIN IMMEDIATE");
}

void SqliteConnection::commit() {
    if (!sqlite3_get_autocommit(db_))
        impl_->core->execRaw("COMMIT");
}

void SqliteConnection::rollback() {
    if (!sqlite3_get_autocommit(db_)) {
        finishFetches();
        impl_->core->execRaw("ROLLBACK");
    }
}

bool SqliteConnection::inTransaction() const {
    return !sqlite3_get_autocommit(db_);
}

std::string SqliteConnection::user() const {
    return user_;
}

db::Value SqliteConnection::sessionValue(const std::string& name) const {
    return impl_->sessionSetting(db::upperAscii(name));
}

void SqliteConnection::setSessionValue(const std::string& name, db::Value v) {
    impl_->session[db::upperAscii(name)] = std::move(v);
}

void SqliteConnection::execNative(const std::string& sqliteSql) {
    finishFetches();
    impl_->core->settle();
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sqliteSql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    SqliteFailure f;
    f.code = sqlite3_extended_errcode(db_);
    f.text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    impl_->core->fail(f, SqlKind::Other);
}

}  // namespace server
