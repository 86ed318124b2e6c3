// Statements of the PostgreSQL driver: one prepared statement whose rows come one by one, or the parts of
// a block run as one unit.
#include <exception>
#include <utility>

#include "db/Text.h"
#include "server/dialect/OracleErrors.h"
#include "server/postgres/PgInternals.h"

namespace server {

namespace {

[[noreturn]] void closedConnection() {
    throw oraError(3114, "not connected to ORACLE");
}

// Its rows come from one of two places: row_, the live row of the exchange, or buffer_, the rows
// drain decoded when another statement took the connection. onRow_ says whether the value readers
// may be called. streaming_ and buffered_ are not true together once drain has returned.
class PgStatement final : public db::Statement, public PgStreaming {
public:
    PgStatement(std::shared_ptr<PgCore> core, std::shared_ptr<PgCached> cached, PgConnection::Impl& impl)
        : core_(std::move(core)),
          cached_(std::move(cached)),
          impl_(impl),
          x_(*core_),
          binds_(static_cast<std::size_t>(cached_->params)) {}
    // Stopping may have to cancel a query on the server, which can throw, and an exception must
    // not leave a destructor.
    ~PgStatement() override {
        try {
            stop();
        } catch (...) {
        }
    }

    // The index counts from 0. The value is stored in binds_, whose size is fixed by the
    // constructor, so the pointers execute takes into it stay good.
    void bind(int index, const db::Value& v) override {
        if (index < 0 || index >= static_cast<int>(binds_.size()))
            throw oraError(1006, "bind variable does not exist");
        binds_[static_cast<std::size_t>(index)] = v;
    }

    void execute() override {
        if (!core_->alive)
            closedConnection();
        // This goes ahead of takeConnection, which would otherwise make this statement read its
        // own old rows into memory just to lose them.
        stop();
        const PgPart& part = cached_->parts[0];
        PgPool& pool = *part.pool;
        if (pool.kind != SqlKind::Select)
            core_->self->finishFetches();  // a write sees no cursor still open
        core_->takeConnection();
        values_.clear();
        // The part lists which bind goes to each of its parameters, so order and repeats are free:
        // binds {1, 0, 1} sends the second value, the first, then the second again.
        const auto& binds = part.part.binds;
        for (std::size_t i = 0; i < binds.size(); ++i)
            values_.push_back(&binds_[static_cast<std::size_t>(binds[i])]);
        // Chosen again on each run, because the types of the values decide the variant. Until the
        // first run prepared_ is null and columnCount gives 0.
        prepared_ = &core_->prepared(pool, values_);
        PgFailureContext context;
        context.kind = pool.kind;
        context.table = targetTable(pool.sql, pool.kind);
        // The failure may come from a later next, long after execute has returned, so the lambda
        // reads members (cached_, values_) and no locals.
        context.locate = [this](const PgServerError& e, PgFailureContext& c) {
            locateColumn(impl_, *cached_->parts[0].pool, values_, e, c);
        };
        rows_ = 0;
        // Having result columns, not the kind of SQL, decides whether rows are streamed.
        const bool query = !prepared_->columns.empty();
        x_.send(*prepared_, values_, query, context);
        if (!query) {
            x_.finish();
            rows_ = pool.kind == SqlKind::Other ? 0 : x_.rowsAffected();
            return;
        }
        // Both are set before the first row is asked for, so that ended undoes them alike on a
        // failure, an empty result or the normal end.
        streaming_ = true;
        core_->streaming = this;
        // The first row (or the statement's failure) comes now, as the embedded engine steps to it.
        try {
            row_ = x_.nextRow();
        } catch (...) {
            ended();
            throw;
        }
        // Set for an empty result too: the first next then finds row_ null and returns false, and
        // later calls stop at the streaming_ test.
        pending_ = true;
        if (!row_)
            ended();
    }

    // Looks in order at the row execute read ahead, the drained buffer, then the server.
    bool next() override {
        if (pending_) {
            pending_ = false;
            return onRow_ = static_cast<bool>(row_);
        }
        row_.reset();
        if (buffered_) {
            // Before the first buffered row at_ is the largest size_t, and the increment wraps it
            // to 0. With 3 columns, a buffer of 6 values holds rows 0 and 1.
            if (++at_ < buffer_.size() / columns())
                return onRow_ = true;
            buffered_ = onRow_ = false;
            buffer_.clear();
            // The exchange empties broken_, so the failure is thrown once, after the last good
            // row; a further next returns false.
            if (broken_)
                std::rethrow_exception(std::exchange(broken_, nullptr));
            return false;
        }
        onRow_ = false;
        if (!streaming_)
            return false;
        // Tested just on the live route: rows already drained can still be read after the
        // connection has closed.
        if (!core_->alive)
            closedConnection();
        try {
            row_ = x_.nextRow();
        } catch (...) {
            ended();
            throw;
        }
        if (!row_) {
            ended();
            return false;
        }
        return onRow_ = true;
    }

    int columnCount() const override { return prepared_ ? static_cast<int>(prepared_->columns.size()) : 0; }
    const db::ColumnInfo& column(int i) const override {
        return prepared_->columns.at(static_cast<std::size_t>(i));
    }

    db::Value value(int i) const override {
        if (!onRow_)
            throw oraError(1002, "fetch out of sequence");
        if (i < 0 || i >= columnCount())
            throw oraError(1007, "variable not in select list");
        db::Value v;
        cell(i, db::FieldType::Unknown, v);
        return v;
    }

    void readRow(db::Value* out) const override {
        if (!onRow_)
            throw oraError(1002, "fetch out of sequence");
        for (int i = 0, n = columnCount(); i < n; ++i)
            cell(i, db::FieldType::Unknown, out[i]);
    }

    bool readRowAs(db::Value* out, const db::FieldType* types) const override {
        if (!onRow_)
            throw oraError(1002, "fetch out of sequence");
        // The &= does not short-circuit, so the remaining cells are filled even after one has
        // missed its type. False tells the caller to look at the types it got.
        bool all = true;
        for (int i = 0, n = columnCount(); i < n; ++i)
            all &= cell(i, types[i], out[i]);
        return all;
    }

    long long rowsAffected() const override { return rows_; }
    bool reusable() const override { return core_->alive; }

    // Another statement needs the connection: the rest of the rows wait here.
    void drain() override {
        const std::size_t n = columns();
        // The current row leaves row_ because cell prefers row_ to the buffer. It becomes the
        // first buffered row, so no position is lost.
        PgResult keep = std::move(row_);
        std::vector<db::Value> rows;
        if (keep) {
            rows.resize(n);
            decode(keep.get(), rows.data());
        }
        // A failure past the rows read so far is this statement's, told when its reader gets there.
        try {
            while (PgResult r = x_.nextRow()) {
                rows.resize(rows.size() + n);
                // The address is taken after the resize, which may move the storage. With 2
                // columns, the third row makes 6 values and is written from offset 4.
                decode(r.get(), rows.data() + rows.size() - n);
            }
        } catch (const db::DatabaseError&) {
            broken_ = std::current_exception();
        }
        streaming_ = false;
        buffer_ = std::move(rows);
        buffered_ = true;
        // On the row kept: it is the buffer's first; before it (or any row): the next row is the first.
        const bool on = onRow_ && keep && !pending_;
        // If the reader stands on the first of three rows, at_ is 0 and next moves to 1. If
        // execute has read that row but next has not handed it out, at_ wraps and next gives row
        // 0.
        at_ = on ? 0 : static_cast<std::size_t>(-1);
        onRow_ = on;
        // Left set, it would make next look at the now empty row_ and report the end while rows
        // wait in the buffer.
        pending_ = false;
    }

private:
    // At least 1, as next divides by it to count the buffered rows.
    std::size_t columns() const {
        return prepared_ && !prepared_->columns.empty() ? prepared_->columns.size() : 1;
    }

    void decode(const PGresult* r, db::Value* out) const {
        for (int i = 0, n = columnCount(); i < n; ++i)
            read(r, i, db::FieldType::Unknown, out[i]);
    }

    // Returns whether out now has the wanted type; a null satisfies every type. The row index is 0
    // because each PGresult holds a single row.
    bool read(const PGresult* r, int i, db::FieldType want, db::Value& out) const {
        if (PQgetisnull(r, 0, i)) {
            out.setNull();
            return true;
        }
        const pg::Cell c = prepared_->cells[static_cast<std::size_t>(i)];
        return prepared_->binary ? pg::readBinary(c, PQgetvalue(r, 0, i), PQgetlength(r, 0, i), want, out)
                                 : pg::readText(c, PQgetvalue(r, 0, i), PQgetlength(r, 0, i), want, out);
    }

    bool cell(int i, db::FieldType want, db::Value& out) const {
        if (row_)
            return read(row_.get(), i, want, out);
        // Drained values were decoded with no wanted type, so here the type is compared and not
        // converted. The same column can answer true from a live row and false from the buffer.
        out = buffer_[at_ * columns() + static_cast<std::size_t>(i)];
        return out.isNull() || out.type() == want;
    }

    void ended() {
        streaming_ = false;
        // The connection may already be registered to another statement, whose entry must stay.
        if (core_->streaming == this)
            core_->streaming = nullptr;
    }

    // The run before this one: its rows still coming are dropped.
    void stop() {
        pending_ = false;
        row_.reset();
        buffer_.clear();
        broken_ = nullptr;
        buffered_ = onRow_ = false;
        if (streaming_ && core_->alive) {
            // Unregisters first, so that core_ keeps no pointer to this statement if abandon
            // throws.
            ended();
            x_.abandon();
        }
        streaming_ = false;
    }

    std::shared_ptr<PgCore> core_;
    std::shared_ptr<PgCached> cached_;
    PgConnection::Impl& impl_;
    // Declared after core_, since it is built on a reference to *core_ and members are initialized
    // in order of declaration.
    PgExchange x_;
    std::vector<db::Value> binds_;
    std::vector<const db::Value*> values_;
    PgPrepared* prepared_ = nullptr;
    PgResult row_;
    std::vector<db::Value> buffer_;  // the rows drained, one after another
    std::exception_ptr broken_;      // what ended the drained rows early
    std::size_t at_ = 0;
    bool buffered_ = false, streaming_ = false, onRow_ = false;
    bool pending_ = false;  // the first row read by execute, not yet handed out by next
    long long rows_ = 0;
};

// BEGIN ... END;: every part in order with the same binds, all or nothing.
class PgBlock final : public db::Statement {
public:
    PgBlock(std::shared_ptr<PgCore> core, std::shared_ptr<PgCached> cached, PgConnection::Impl& impl)
        : core_(std::move(core)),
          cached_(std::move(cached)),
          impl_(impl),
          binds_(static_cast<std::size_t>(cached_->params)) {}

    void bind(int index, const db::Value& v) override {
        if (index < 0 || index >= static_cast<int>(binds_.size()))
            throw oraError(1006, "bind variable does not exist");
        binds_[static_cast<std::size_t>(index)] = v;
    }

    void execute() override {
        if (!core_->alive)
            closedConnection();
        core_->self->finishFetches();
        core_->takeConnection();
        changes_ = 0;
        PgCore& core = *core_;
        // Read before anything is sent, as it decides both the opening and the closing command.
        // Inside a transaction the block is a savepoint and the caller still decides on the
        // commit; outside, it is a transaction of its own.
        const bool outer = core.inTransaction();
        core.command(outer ? "SAVEPOINT ora_block" : "BEGIN");
        // While the count is above 0, protects() is false and the parts get no savepoints of their
        // own; a failing part undoes the whole block.
        ++core.blocks;
        try {
            for (const PgPart& part : cached_->parts)
                run(part);
        } catch (...) {
            --core.blocks;
            try {
                // With a broken session there is nothing to send the rollback on. The count is
                // lowered before this test, so it is right again either way.
                if (core.alive && PQstatus(core.conn) == CONNECTION_OK) {
                    core.takeConnection();
                    // ROLLBACK TO undoes the work but keeps the savepoint itself, hence the
                    // RELEASE after it.
                    core.command(outer ? "ROLLBACK TO SAVEPOINT ora_block; RELEASE SAVEPOINT ora_block"
                                       : "ROLLBACK");
                }
            } catch (const db::DatabaseError&) {
                // the part's own error is the one to tell
            }
            throw;
        }
        --core.blocks;
        core.command(outer ? "RELEASE SAVEPOINT ora_block" : "COMMIT");
    }

    bool next() override { return false; }
    int columnCount() const override { return 0; }
    const db::ColumnInfo& column(int) const override { throw oraError(1007, "variable not in select list"); }
    db::Value value(int) const override { throw oraError(1002, "fetch out of sequence"); }
    long long rowsAffected() const override { return changes_; }
    bool reusable() const override { return core_->alive; }

private:
    // A plain part runs its statement. A call first runs a query that computes its arguments, then
    // hands them to callProcedure.
    void run(const PgPart& part) {
        std::vector<const db::Value*> values;
        for (int b : part.part.binds)
            values.push_back(&binds_[static_cast<std::size_t>(b)]);
        std::vector<db::Value> args;
        // Sized by the procedure's full parameter list, not by the arguments given: slots the call
        // leaves out keep a default Value.
        if (part.part.call)
            args.resize(core_->self->describeProcedure(part.part.procedure).size());
        if (part.pool) {
            core_->takeConnection();
            PgPrepared& p = core_->prepared(*part.pool, values);
            PgExchange x(*core_);
            PgFailureContext context;
            context.kind = part.pool->kind;
            context.table = targetTable(part.pool->sql, part.pool->kind);
            x.send(p, values, !p.columns.empty(), context);
            if (part.part.call) {
                // The arguments, computed by the server as the call would.
                if (PgResult row = x.nextRow())
                    for (std::size_t j = 0; j < part.part.argSlots.size(); ++j) {
                        // Column j goes to slot argSlots[j]: with slots {0, 2} the second column
                        // fills the third parameter. A null column leaves its slot as it was made.
                        const int i = static_cast<int>(j);
                        if (PQgetisnull(row.get(), 0, i))
                            continue;
                        (p.binary ? pg::readBinary : pg::readText)(
                            p.cells[j], PQgetvalue(row.get(), 0, i), PQgetlength(row.get(), 0, i),
                            db::FieldType::Unknown, args[static_cast<std::size_t>(part.part.argSlots[j])]);
                    }
            }
            // The exchange must end before callProcedure, whose own statements need the same
            // connection.
            x.finish();
            if (!part.part.call && part.pool->kind != SqlKind::Other)
                changes_ += x.rowsAffected();
        }
        if (part.part.call)
            core_->self->callProcedure(part.part.procedure, args);
    }

    std::shared_ptr<PgCore> core_;
    std::shared_ptr<PgCached> cached_;
    PgConnection::Impl& impl_;
    std::vector<db::Value> binds_;
    long long changes_ = 0;
};

}  // namespace

std::unique_ptr<db::Statement> makePgStatement(const std::shared_ptr<PgCore>& core,
                                               const std::shared_ptr<PgCached>& cached,
                                               PgConnection::Impl& impl) {
    // PgStatement runs parts[0] alone and needs its pool; several parts, or calls without
    // arguments, are PgBlock's work.
    if (cached->translation.block)
        return std::make_unique<PgBlock>(core, cached, impl);
    return std::make_unique<PgStatement>(core, cached, impl);
}

}  // namespace server
