// Statements of the PostgreSQL driver: one prepared statement whose rows come one by one, or the parts of
// a block run as one unit.
#include <cmath>

#include "db/Text.h"
#include "server/dialect/OracleErrors.h"
#include "server/dialect/OracleRewrite.h"
#include "server/postgres/PgInternals.h"

namespace server {

namespace {

using rewrite::isOp;
using rewrite::isWord;

[[noreturn]] void closedConnection() {
    throw oraError(3114, "not connected to ORACLE");
}

// The table an INSERT, UPDATE or DELETE changes, as the PostgreSQL text names it.
std::string targetTable(const std::string& sql, SqlKind kind) {
    if (kind != SqlKind::Insert && kind != SqlKind::Update && kind != SqlKind::Delete)
        return {};
    const auto t = tokenizeOracle(sql, db::SqlParams{});
    std::size_t k = kind == SqlKind::Update ? 1 : 2;
    if (k >= t.size() || t[k].kind != SqlToken::Word)
        return {};
    std::string name = t[k].text;
    for (; k + 2 < t.size() && isOp(t[k + 1], ".") && t[k + 2].kind == SqlToken::Word; k += 2)
        name += "." + t[k + 2].text;
    return db::upperAscii(name);
}

// The column a value too large for it went to: from an INSERT's column and value lists or an UPDATE's SET,
// where the value is a parameter or written out, checked against the columns' declared widths and
// precisions.
void locateColumn(PgConnection::Impl& impl, const PgPool& pool, const std::vector<const db::Value*>& values,
                  const PgServerError& e, PgFailureContext& context) {
    if (pool.kind != SqlKind::Insert && pool.kind != SqlKind::Update)
        return;
    const auto t = tokenizeOracle(pool.sql, db::SqlParams{});
    const std::vector<long> m = rewrite::matchParens(t);
    std::vector<std::pair<std::string, db::Value>> assigned;  // column, value (null when unknown)
    auto parameter = [&](std::size_t b, std::size_t e2) -> db::Value {
        if (e2 == b + 2 && isOp(t[b], "$") && t[b + 1].kind == SqlToken::Number) {
            const std::size_t i = static_cast<std::size_t>(std::atoi(t[b + 1].text.c_str()) - 1);
            return i < values.size() ? *values[i] : db::Value();
        }
        const bool negative = e2 == b + 2 && isOp(t[b], "-");
        const std::size_t at = negative ? b + 1 : b;
        if (e2 == at + 1 && t[at].kind == SqlToken::Number)
            return (negative ? -1 : 1) * std::strtod(t[at].text.c_str(), nullptr);
        if (e2 == b + 1 && t[b].kind == SqlToken::String) {
            std::string text;
            for (std::size_t c = 1; c + 1 < t[b].text.size(); ++c)
                if (t[b].text[c] != '\'' || t[b].text[c - 1] != '\'')
                    text += t[b].text[c];
            return text;
        }
        return db::Value();
    };
    std::size_t k = 0;
    while (k < t.size() && !isOp(t[k], "(") && !isWord(t[k], "SET"))
        ++k;
    const std::string table = targetTable(pool.sql, pool.kind);
    std::string lowerTable = table;
    for (char& c : lowerTable)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto rows = impl.catalogRows(
        "SELECT upper(a.attname), a.atttypmod, t.typcategory FROM pg_attribute a JOIN pg_type t ON t.oid = "
        "a.atttypid WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        {lowerTable});
    if (pool.kind == SqlKind::Insert && k < t.size() && isWord(t[k - 1], "VALUES")) {
        // No column list: the values go to the columns in their order.
        const auto exprs = rewrite::items(t, m, k + 1, static_cast<std::size_t>(m[k]));
        for (std::size_t i = 0; i < rows.size() && i < exprs.size(); ++i)
            assigned.emplace_back(rows[i][0], parameter(exprs[i].first, exprs[i].second));
    } else if (pool.kind == SqlKind::Insert && k < t.size() && isOp(t[k], "(")) {
        const auto columns = rewrite::items(t, m, k + 1, static_cast<std::size_t>(m[k]));
        std::size_t v = static_cast<std::size_t>(m[k]) + 1;
        if (!isWord(t[v], "VALUES") || !isOp(t[v + 1], "("))
            return;
        const auto exprs = rewrite::items(t, m, v + 2, static_cast<std::size_t>(m[v + 1]));
        for (std::size_t i = 0; i < columns.size() && i < exprs.size(); ++i)
            assigned.emplace_back(t[columns[i].first].text, parameter(exprs[i].first, exprs[i].second));
    } else if (pool.kind == SqlKind::Update && k < t.size()) {
        std::size_t end = k + 1;
        while (end < t.size() && !isWord(t[end], "WHERE") && t[end].kind != SqlToken::End)
            end = isOp(t[end], "(") ? static_cast<std::size_t>(m[end]) + 1 : end + 1;
        for (auto [b, e2] : rewrite::items(t, m, k + 1, end))
            if (e2 > b + 2 && isOp(t[b + 1], "="))
                assigned.emplace_back(t[b].text, parameter(b + 2, e2));
    }
    const std::string bare = table.substr(table.rfind('.') == std::string::npos ? 0 : table.rfind('.') + 1);
    for (const auto& [column, v] : assigned) {
        if (v.isNull())
            continue;
        for (const auto& row : rows) {
            if (row[0] != db::upperAscii(column))
                continue;
            const int typmod = std::atoi(row[1].c_str());
            if (e.sqlstate == "22001" && row[2] == "S" && typmod >= 4 && v.type() == db::FieldType::Text) {
                const std::string& s = v.asString();
                int chars = 0;
                for (unsigned char c : s)
                    chars += (c & 0xC0) != 0x80;
                if (chars > typmod - 4) {
                    context.column = "\"" + bare + "\".\"" + row[0] + "\"";
                    context.length = chars;
                    return;
                }
            }
            if (e.sqlstate == "22003" && row[2] == "N" && typmod >= 4) {
                const int precision = ((typmod - 4) >> 16) & 0xFFFF, scale = (typmod - 4) & 0xFFFF;
                double number = 0;
                try {
                    number = v.asDouble();
                } catch (const db::DatabaseError&) {
                    continue;
                }
                if (std::fabs(number) >= std::pow(10.0, precision - scale) - 0.5 * std::pow(10.0, -scale)) {
                    context.column = "\"" + bare + "\".\"" + row[0] + "\"";
                    return;
                }
            }
        }
    }
}

class PgStatement final : public db::Statement, public PgStreaming {
public:
    PgStatement(std::shared_ptr<PgCore> core, std::shared_ptr<PgCached> cached, PgConnection::Impl& impl)
        : core_(std::move(core)), cached_(std::move(cached)), impl_(impl), x_(*core_),
          binds_(static_cast<std::size_t>(cached_->params)) {}
    ~PgStatement() override {
        try {
            stop();
        } catch (...) {
        }
    }

    void bind(int index, const db::Value& v) override {
        if (index < 0 || index >= static_cast<int>(binds_.size()))
            throw oraError(1006, "bind variable does not exist");
        binds_[static_cast<std::size_t>(index)] = v;
    }

    void execute() override {
        if (!core_->alive)
            closedConnection();
        stop();
        const PgPart& part = cached_->parts[0];
        PgPool& pool = *part.pool;
        if (pool.kind != SqlKind::Select)
            core_->self->finishFetches();  // a write sees no cursor still open
        core_->takeConnection();
        values_.clear();
        const auto& binds = part.part.binds;
        for (std::size_t i = 0; i < binds.size(); ++i)
            values_.push_back(&binds_[static_cast<std::size_t>(binds[i])]);
        prepared_ = &core_->prepared(pool, values_);
        PgFailureContext context;
        context.kind = pool.kind;
        context.table = targetTable(pool.sql, pool.kind);
        context.waits = pool.kind == SqlKind::Select && pool.sql.find(" WAIT ") != std::string::npos;
        context.locate = [this](const PgServerError& e, PgFailureContext& c) {
            locateColumn(impl_, *cached_->parts[0].pool, values_, e, c);
        };
        rows_ = 0;
        const bool query = !prepared_->columns.empty();
        x_.send(*prepared_, values_, query, context);
        if (!query) {
            x_.finish();
            rows_ = pool.kind == SqlKind::Other ? 0 : x_.rowsAffected();
            return;
        }
        streaming_ = true;
        core_->streaming = this;
    }

    bool next() override {
        row_.reset();
        if (buffered_) {
            if (++at_ < buffer_.size() / columns())
                return onRow_ = true;
            buffered_ = onRow_ = false;
            buffer_.clear();
            return false;
        }
        onRow_ = false;
        if (!streaming_)
            return false;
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
    const db::ColumnInfo& column(int i) const override { return prepared_->columns.at(static_cast<std::size_t>(i)); }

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
        PgResult keep = std::move(row_);
        std::vector<db::Value> rows;
        if (keep) {
            rows.resize(n);
            decode(keep.get(), rows.data());
        }
        try {
            while (PgResult r = x_.nextRow()) {
                rows.resize(rows.size() + n);
                decode(r.get(), rows.data() + rows.size() - n);
            }
        } catch (...) {
            streaming_ = false;
            throw;
        }
        streaming_ = false;
        buffer_ = std::move(rows);
        buffered_ = true;
        at_ = 0;
        if (!keep)  // not on a row yet: the next row is the first one kept
            at_ = static_cast<std::size_t>(-1);
        onRow_ = onRow_ && keep;
    }

private:
    std::size_t columns() const { return prepared_ && !prepared_->columns.empty() ? prepared_->columns.size() : 1; }

    void decode(const PGresult* r, db::Value* out) const {
        for (int i = 0, n = columnCount(); i < n; ++i)
            read(r, i, db::FieldType::Unknown, out[i]);
    }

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
        out = buffer_[at_ * columns() + static_cast<std::size_t>(i)];
        return out.isNull() || out.type() == want;
    }

    void ended() {
        streaming_ = false;
        if (core_->streaming == this)
            core_->streaming = nullptr;
    }

    // The run before this one: its rows still coming are dropped.
    void stop() {
        row_.reset();
        buffer_.clear();
        buffered_ = onRow_ = false;
        if (streaming_ && core_->alive) {
            ended();
            x_.abandon();
        }
        streaming_ = false;
    }

    std::shared_ptr<PgCore> core_;
    std::shared_ptr<PgCached> cached_;
    PgConnection::Impl& impl_;
    PgExchange x_;
    std::vector<db::Value> binds_;
    std::vector<const db::Value*> values_;
    PgPrepared* prepared_ = nullptr;
    PgResult row_;
    std::vector<db::Value> buffer_;  // the rows drained, one after another
    std::size_t at_ = 0;
    bool buffered_ = false, streaming_ = false, onRow_ = false;
    long long rows_ = 0;
};

// BEGIN ... END;: every part in order with the same binds, all or nothing.
class PgBlock final : public db::Statement {
public:
    PgBlock(std::shared_ptr<PgCore> core, std::shared_ptr<PgCached> cached, PgConnection::Impl& impl)
        : core_(std::move(core)), cached_(std::move(cached)), impl_(impl),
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
        const bool outer = core.inTransaction();
        core.command(outer ? "SAVEPOINT ora_block" : "BEGIN");
        ++core.blocks;
        try {
            for (const PgPart& part : cached_->parts)
                run(part);
        } catch (...) {
            --core.blocks;
            if (core.alive && PQstatus(core.conn) == CONNECTION_OK) {
                core.takeConnection();
                core.command(outer ? "ROLLBACK TO SAVEPOINT ora_block; RELEASE SAVEPOINT ora_block" : "ROLLBACK");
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
    void run(const PgPart& part) {
        std::vector<const db::Value*> values;
        for (int b : part.part.binds)
            values.push_back(&binds_[static_cast<std::size_t>(b)]);
        std::vector<db::Value> args;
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
                        const int i = static_cast<int>(j);
                        if (PQgetisnull(row.get(), 0, i))
                            continue;
                        (p.binary ? pg::readBinary : pg::readText)(p.cells[j], PQgetvalue(row.get(), 0, i),
                                                                   PQgetlength(row.get(), 0, i),
                                                                   db::FieldType::Unknown,
                                                                   args[static_cast<std::size_t>(part.part.argSlots[j])]);
                    }
            }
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
                                               const std::shared_ptr<PgCached>& cached, PgConnection::Impl& impl) {
    if (cached->translation.block)
        return std::make_unique<PgBlock>(core, cached, impl);
    return std::make_unique<PgStatement>(core, cached, impl);
}

}  // namespace server
