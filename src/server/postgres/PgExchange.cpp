// One statement at a time with the server: preparing (with the parameter types its values ask for),
// sending, reading rows one by one, and the savepoint that makes a failed statement inside a transaction
// undo itself only.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "db/StatementWatch.h"
#include "db/Text.h"
#include "server/dialect/OracleErrors.h"
#include "server/postgres/PgInternals.h"

namespace server {

namespace {

// Prepares statements, runs them and hands out their rows through libpq, under a savepoint where
// the connection asks for one. PgCore::prepared finds or makes a variant whose parameter types fit
// the values, PgExchange::send starts it, nextRow gives one row per call, and finish or abandon
// reads off the rest. Results arrive in the order the commands were queued, so each reader must
// take exactly its own share before the next one starts. From send until close active_ is true,
// and protected_ tells close that a release and a sync are still to be read.
bool failed(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR;
}

// Everything of one pipelined command up to its end; the first failure's result is kept in error.
void readCommand(PgCore& core, PgResult* keep, PgResult& error) {
    // A null ends one command's results, and the loop has to reach it or the next command would be
    // misread. After a failure the rest of the pipeline comes back as aborted, which failed() does
    // not count, so error keeps the cause.
    while (PGresult* r = core.nextResult()) {
        if (failed(r) && !error)
            error.reset(r);
        else if (keep && PQresultStatus(r) == PGRES_COMMAND_OK && !*keep)
            keep->reset(r);
        else
            PQclear(r);
    }
}

// Call it only when every queued command has been read to its null; libpq does not leave pipeline
// mode while results are pending.
void endPipeline(PgCore& core) {
    PgResult sync(core.nextResult());  // PGRES_PIPELINE_SYNC
    PQexitPipelineMode(core.conn);
}

// "could not determine data type of parameter $3": 3.
int undeterminedParameter(const PGresult* r) {
    const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    const char* d = m ? std::strstr(m, "parameter $") : nullptr;
    // Skips the 11 characters of "parameter $". Parameters count from 1, so 0 can mean that none
    // was named.
    return d ? std::atoi(d + 11) : 0;
}

std::string sqlstate(const PGresult* r) {
    const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return s ? s : "";
}

// A type for a parameter the server cannot tell: a text's value is most likely text, a null's a number.
pg::Oid guessed(const db::Value& v, int guess) {
    static const pg::Oid kForNull[] = {pg::kNumeric, pg::kText, pg::kTimestamp};
    static const pg::Oid kForText[] = {pg::kText, pg::kNumeric, pg::kTimestamp};
    // 0 leaves the type to the server and also tells the caller that the guesses are used up.
    if (guess < 0 || guess > 2)
        return 0;
    return v.isNull() ? kForNull[guess] : kForText[guess];
}

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PGresult* PgCore::nextResult() {
    db::StatementWatch* w = db::statementWatch();
    // With no watch there is nobody to ask, so a blocking read will do.
    if (!w)
        return PQgetResult(conn);
    // Waits in short steps, asking the watch; a stop asked for cancels the statement on the server,
    // which then fails with ORA-01013.
    const double start = seconds();
    bool asked = false, cancelled = false;
    while (PQisBusy(conn)) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        ::poll(&p, 1, 100);
        // On a broken connection the loop ends and PQgetResult below reports what is left.
        if (!PQconsumeInput(conn))
            break;
        const double elapsed = seconds() - start;
        // The watch is first asked after 0.1 s, so quick answers never reach it. The time counts
        // from this call, not from the start of the statement. After a cancel the loop only waits
        // for the server's answer.
        if (!PQisBusy(conn) || elapsed < 0.1 || cancelled)
            continue;
        asked = true;
        bool go = true;
        // An exception let out here would leave the connection with unread results.
        try {
            go = w->keepRunning(elapsed);
        } catch (...) {
        }
        if (!go) {
            if (PGcancel* c = PQgetCancel(conn)) {
                char buf[256];
                // This only sends the request; the statement ends when the server answers, and it
                // may still finish normally if the request comes too late.
                PQcancel(c, buf, sizeof buf);
                PQfreeCancel(c);
            }
            cancelled = true;
        }
    }
    // finished is paired with keepRunning: a watch that was not asked is not told.
    if (asked) {
        try {
            w->finished();
        } catch (...) {
        }
    }
    return PQgetResult(conn);
}

PgPrepared& PgCore::prepared(PgPool& pool, const std::vector<const db::Value*>& values) {
    // A statement has one prepared variant per set of parameter types, and the first that takes
    // all the values is reused. The variants are held by pointer, so a returned reference survives
    // the list's growth.
    for (const auto& v : pool.variants) {
        bool fits = v->params.size() == values.size();
        for (std::size_t i = 0; fits && i < values.size(); ++i)
            fits = pg::fits(*values[i], v->params[i]);
        if (fits)
            return *v;
    }
    std::vector<pg::Oid> types;
    for (const db::Value* v : values)
        types.push_back(pg::paramType(*v));
    if (!pool.declared.empty())
        types = pool.declared;
    auto p = std::make_unique<PgPrepared>();
    p->name = nextName();
    bool untyped = false;
    std::vector<int> guesses(types.size(), -1);  // which guess a parameter the server could not type has
    for (std::size_t attempt = 0;; ++attempt) {
        const bool protect = protects();
        if (!PQenterPipelineMode(conn))
            fail(nullptr, {});
        // Without the savepoint a failed prepare would fail the caller's whole transaction. All
        // the commands are queued before anything is read, so an attempt costs one round trip.
        if (protect)
            PQsendQueryParams(conn, "SAVEPOINT ora_prepare", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendPrepare(conn, p->name.c_str(), pool.sql.c_str(), static_cast<int>(types.size()), types.data());
        PQsendDescribePrepared(conn, p->name.c_str());
        if (protect)
            PQsendQueryParams(conn, "RELEASE SAVEPOINT ora_prepare", 0, nullptr, nullptr, nullptr, nullptr,
                              0);
        PQpipelineSync(conn);
        PgResult error, described;
        // One read per queued command, in the same order: savepoint, prepare, describe, release.
        if (protect)
            readCommand(*this, nullptr, error);
        readCommand(*this, nullptr, error);
        readCommand(*this, &described, error);
        if (protect)
            readCommand(*this, nullptr, error);
        endPipeline(*this);
        if (!error) {
            const PGresult* d = described.get();
            // The types are the server's answer, not the ones sent, since those sent as 0 are
            // settled only now.
            for (int i = 0; i < PQnparams(d); ++i)
                p->params.push_back(PQparamtype(d, i));
            for (int i = 0; i < PQnfields(d); ++i) {
                db::ColumnInfo c;
                c.name = PQfname(d, i);
                // Unquoted names come back folded to lower case; Oracle shows them in upper case.
                if (std::none_of(c.name.begin(), c.name.end(),
                                 [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
                    c.name = db::upperAscii(c.name);
                const pg::Oid type = PQftype(d, i);
                const bool text = textTypes.count(type) > 0;
                pg::describe(type, PQfmod(d, i), text, c);
                p->columns.push_back(c);
                p->cells.push_back(pg::cellOf(type, text));
                // libpq takes one format for the whole result, so a single column not readable as
                // binary turns all of them to text.
                p->binary = p->binary && pg::readsBinary(p->cells.back());
            }
            for (std::size_t i = 0; i < p->columns.size(); ++i)
                for (std::size_t j = i + 1; j < p->columns.size(); ++j)
                    if (p->columns[i].name == p->columns[j].name && starOfOneQuery(pool.sql)) {
                        // The statement exists on the server by now, and no variant will keep its
                        // name.
                        command("DEALLOCATE " + p->name);
                        throw oraError(918, "column ambiguously defined");
                    }
            break;
        }
        // Makes the transaction usable for the next attempt, and the release keeps savepoints from
        // piling up.
        if (protect)
            command("ROLLBACK TO SAVEPOINT ora_prepare; RELEASE SAVEPOINT ora_prepare");
        // Oracle converts where the server wants types to agree: leave the types to the server; where it
        // cannot tell one, guess it (a null's declared type never reaches the driver), the next guess when
        // the last one did not agree.
        const std::string state = sqlstate(error.get());
        const int undetermined =
            state == "42P18" || state == "42P08" ? undeterminedParameter(error.get()) : 0;
        const bool mismatch = state == "42883" || state == "42804" || state == "42725" || state == "42846";
        bool retry = false;
        // The server named a parameter it cannot type, such as $3 at index 2. It gets its first
        // guess, but only if it was left open.
        if (undetermined > 0 && undetermined <= static_cast<int>(types.size()) &&
            types[undetermined - 1] == 0) {
            const std::size_t i = static_cast<std::size_t>(undetermined - 1);
            guesses[i] = 0;
            types[i] = guessed(*values[i], 0);
            retry = true;
        } else if (pool.declared.empty() && mismatch && !untyped) {
            // The first mismatch drops the types sent, once, so that the server can infer them;
            // bytea stays.
            for (pg::Oid& t : types)
                if (t != pg::kBytea)
                    t = 0;
            untyped = retry = true;
        } else if (pool.declared.empty() && mismatch) {
            // Later mismatches move one guess on, starting from the last parameter. A text goes
            // from text to numeric to timestamp; then guessed gives 0 and the search goes on to an
            // earlier parameter.
            for (std::size_t i = types.size(); i-- > 0 && !retry;)
                if (guesses[i] >= 0 && guessed(*values[i], guesses[i] + 1) != 0)
                    types[i] = guessed(*values[i], ++guesses[i]), retry = true;
            // When no guess can move on, a parameter still open gets its first one.
            for (std::size_t i = types.size(); i-- > 0 && !retry;)
                if (guesses[i] < 0 && types[i] == 0 && values[i]->type() != db::FieldType::Blob)
                    guesses[i] = 0, types[i] = guessed(*values[i], 0), retry = true;
        }
        // The limit grows with the parameters: with 2 of them, the attempt numbered 11 is the
        // last.
        if (!retry || attempt > 4 * types.size() + 2) {
            PgFailureContext context;
            context.kind = pool.kind;
            fail(error.get(), context);
        }
    }
    ++stats.preparations;
    pool.variants.push_back(std::move(p));
    return *pool.variants.back();
}

// ---- the exchange of one statement

void PgExchange::send(const PgPrepared& p, const std::vector<const db::Value*>& values, bool query,
                      const PgFailureContext& context) {
    context_ = context;
    rows_ = 0;
    const std::size_t n = values.size();
    // values_ points into these strings, so the list gets its full size before the loop and must
    // not grow afterwards.
    texts_.resize(n);
    values_.assign(n, nullptr);
    lengths_.assign(n, 0);
    formats_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The pointer stays null, which libpq sends as SQL NULL.
        if (!pg::paramText(*values[i], texts_[i]))
            continue;
        values_[i] = texts_[i].data();
        lengths_[i] = static_cast<int>(texts_[i].size());
        formats_[i] = values[i]->type() == db::FieldType::Blob ? 1 : 0;
    }
    // Asked before anything is sent, so the throw leaves nothing to read on the connection.
    if (db::StatementWatch* w = db::statementWatch(); w && !w->keepRunning(0))
        throw oraError(1013, "user requested cancel of current operation");
    protected_ = core_.protects();
    PGconn* c = core_.conn;
    const int format = p.binary ? 1 : 0;
    if (protected_) {
        if (!PQenterPipelineMode(c))
            core_.fail(nullptr, context_);
        PQsendQueryParams(c, "SAVEPOINT ora_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    }
    const int sent = PQsendQueryPrepared(c, p.name.c_str(), static_cast<int>(n), values_.data(),
                                         lengths_.data(), formats_.data(), format);
    if (protected_) {
        PQsendQueryParams(c, "RELEASE SAVEPOINT ora_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c);
        PgResult error;
        readCommand(core_, nullptr, error);
        if (error) {  // the transaction was already failed (by native SQL): the statement never ran
            // The statement and the release were queued as well, so their skipped results must be
            // read before the sync.
            PgResult skipped;
            readCommand(core_, nullptr, skipped);
            readCommand(core_, nullptr, skipped);
            endPipeline(core_);
            core_.fail(error.get(), context_);
        }
    }
    if (!sent) {
        if (protected_)
            PQexitPipelineMode(c);
        core_.fail(nullptr, context_);
    }
    // Applies to the query whose results come next, so it has to follow the reading of the
    // savepoint's and precede the first row.
    if (query)
        PQsetSingleRowMode(c);
    active_ = true;
}

// Gives null at the end, after closing the exchange; calling it again is harmless and gives null
// again. A failure is reported only after the remaining results are read.
PgResult PgExchange::nextRow() {
    if (!active_)
        return nullptr;
    PgResult error;
    while (PGresult* r = core_.nextResult()) {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_SINGLE_TUPLE && !error)
            return PgResult(r);
        if (failed(r) && !error) {
            error.reset(r);
            continue;
        }
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) {
            // The count is an empty text for commands that have none, which becomes 0.
            const char* n = PQcmdTuples(r);
            rows_ = n && *n ? std::atoll(n) : 0;
        }
        PQclear(r);
    }
    // Closing comes first, so the savepoint is rolled back before the error reaches the caller.
    close(static_cast<bool>(error));
    if (error || PQstatus(core_.conn) == CONNECTION_BAD)
        core_.fail(error.get(), context_);
    return nullptr;
}

// Drops the rows that are left; the row count is set on the way and errors are reported as in
// nextRow.
void PgExchange::finish() {
    while (nextRow()) {
    }
}

void PgExchange::close(bool failedStatement) {
    active_ = false;
    if (!protected_)
        return;
    PgResult error;
    readCommand(core_, nullptr, error);  // the release, skipped after a failure
    endPipeline(core_);
    // After a success the release has already removed the savepoint, so there is something to roll
    // back only when the statement or the release failed.
    const bool undo = failedStatement || error || PQtransactionStatus(core_.conn) == PQTRANS_INERROR;
    if (undo && PQstatus(core_.conn) == CONNECTION_OK)
        core_.command("ROLLBACK TO SAVEPOINT ora_statement; RELEASE SAVEPOINT ora_statement");
}

void PgExchange::abandon() {
    // A few rows more are cheaper to read than a cancel; past them the server is told to stop.
    for (int i = 0; i < 1000 && active_; ++i)
        if (!nextRow())
            return;
    // Still active here means that 1000 rows were read and the end was not reached.
    if (!active_)
        return;
    if (PGcancel* c = PQgetCancel(core_.conn)) {
        char buf[256];
        PQcancel(c, buf, sizeof buf);
        PQfreeCancel(c);
    }
    bool failedStatement = false;
    // The results are read up to the null even after a cancel, since close expects the release
    // next. The failure is not reported, as the cancel itself causes one; it only makes close roll
    // back.
    while (PGresult* r = core_.nextResult()) {
        failedStatement = failedStatement || failed(r);
        PQclear(r);
    }
    close(failedStatement);
}

}  // namespace server
