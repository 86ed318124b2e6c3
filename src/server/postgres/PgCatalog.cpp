// What the translation asks of the server's catalog (routines, tables, owners), and the procedures: those
// registered on this side first, then the server's, called with CALL.
#include <cmath>

#include "db/Text.h"
#include "server/dialect/OracleErrors.h"
#include "server/dialect/OracleRewrite.h"
#include "server/postgres/PgInternals.h"

namespace server {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return s;
}

std::vector<std::string> split(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t dot; (dot = name.find('.', from)) != std::string::npos; from = dot + 1)
        parts.push_back(name.substr(from, dot - from));
    parts.push_back(name.substr(from));
    return parts;
}

db::FieldType fieldType(pg::Oid type, bool textType) {
    db::ColumnInfo c;
    pg::describe(type, -1, textType, c);
    if (c.type == db::FieldType::Unknown && pg::cellOf(type, textType) == pg::Cell::Int)
        return db::FieldType::Integer;
    return c.type == db::FieldType::Unknown && type == pg::kNumeric ? db::FieldType::Number : c.type;
}

}  // namespace

void PgConnection::Impl::forgetCatalog() {
    routines.clear();
    tables.clear();
    owners.clear();
}

std::vector<std::vector<std::string>> PgConnection::Impl::catalogRows(
    const char* sql, const std::vector<std::string>& params) const {
    core->takeConnection();
    std::vector<const char*> values;
    for (const std::string& p : params)
        values.push_back(p.c_str());
    PgResult r(PQexecParams(core->conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                            nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        core->fail(r.get(), {});
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        std::vector<std::string> row;
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.emplace_back(PQgetvalue(r.get(), i, j));
        rows.push_back(std::move(row));
    }
    return rows;
}

// S.PKG.R is s.pkg__r; S.R (or PKG.R in the session's schema) is s.r (or pkg__r).
const PgConnection::Impl::Routine& PgConnection::Impl::routine(const std::string& name) const {
    auto it = routines.find(name);
    if (it != routines.end())
        return it->second;
    Routine r;
    const std::vector<std::string> parts = split(lower(name));
    if (parts.size() == 3) {
        r.schema = parts[0];
        r.name = parts[1] + "__" + parts[2];
    } else if (parts.size() == 2 && rewrite::isSchema(db::upperAscii(parts[0]))) {
        r.schema = parts[0];
        r.name = parts[1];
    } else if (parts.size() == 2) {
        r.name = parts[0] + "__" + parts[1];
    } else {
        r.name = parts[0];
    }
    // A name without its schema is the session's schema's, as Oracle looks it up: the server's own
    // functions (pg_catalog's, orafce's) are no stored routines of the ERP.
    if (r.schema.empty())
        r.schema = "velta";
    const auto rows = catalogRows(
        "SELECT p.prokind, n.nspname, coalesce(array_to_string(p.proargnames, ','), ''), "
        "coalesce(array_to_string(p.proargmodes, ','), ''), "
        "coalesce(array_to_string(coalesce(p.proallargtypes, p.proargtypes::oid[]), ','), '') "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE p.proname = $1 AND n.nspname = $2 LIMIT 1",
        {r.name, r.schema});
    if (!rows.empty()) {
        const auto& row = rows[0];
        r.kind = row[0].empty() ? 0 : row[0][0];
        r.schema = row[1];
        auto commas = [](const std::string& s) {
            std::vector<std::string> out;
            std::size_t from = 0;
            for (std::size_t c; (c = s.find(',', from)) != std::string::npos; from = c + 1)
                out.push_back(s.substr(from, c - from));
            if (!s.empty())
                out.push_back(s.substr(from));
            return out;
        };
        const auto argNames = commas(row[2]);
        const auto argModes = commas(row[3]);
        const auto argTypes = commas(row[4]);
        for (std::size_t i = 0; i < argTypes.size(); ++i) {
            const std::string mode = i < argModes.size() ? argModes[i] : "i";
            if (mode == "t")
                continue;  // a table function's columns are no parameters
            const auto type = static_cast<pg::Oid>(std::stoul(argTypes[i]));
            db::ProcedureParam p;
            p.name = db::upperAscii(i < argNames.size() ? argNames[i] : "");
            p.output = mode == "o" || mode == "b";
            p.type = fieldType(type, core->textTypes.count(type) > 0);
            r.params.push_back(p);
            r.types.push_back(type);
        }
    }
    return routines.emplace(name, std::move(r)).first->second;
}

bool PgConnection::Impl::hasFunction(const std::string& name) const {
    return routine(name).kind == 'f';
}

bool PgConnection::Impl::hasProcedure(const std::string& name) const {
    return procedures.count(name) > 0 || routine(name).kind == 'p';
}

std::vector<db::ProcedureParam> PgConnection::Impl::procedureParams(const std::string& name) const {
    auto it = procedures.find(name);
    if (it != procedures.end())
        return it->second.params;
    return routine(name).params;
}

bool PgConnection::Impl::hasTable(const std::string& name) const {
    auto it = tables.find(name);
    if (it != tables.end())
        return it->second;
    const auto rows =
        catalogRows("SELECT c.relkind FROM pg_class c WHERE c.oid = to_regclass($1)", {lower(name)});
    const bool table = !rows.empty() && (rows[0][0] == "r" || rows[0][0] == "p");
    tables.emplace(name, table);
    return table;
}

std::string PgConnection::Impl::objectOwner(const std::string& name) const {
    auto it = owners.find(name);
    if (it != owners.end())
        return it->second;
    const auto rows = catalogRows(
        "SELECT upper(n.nspname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relname = $1 AND n.nspname IN ('velta', 'velta_fin', 'velta_fis', 'velta_ger') "
        "ORDER BY n.nspname LIMIT 1",
        {lower(name)});
    const std::string owner = rows.empty() ? std::string() : rows[0][0];
    owners.emplace(name, owner);
    return owner;
}

// ---- what an error does not tell

// The table an INSERT, UPDATE or DELETE changes, as the PostgreSQL text names it.
std::string targetTable(const std::string& sql, SqlKind kind) {
    if (kind != SqlKind::Insert && kind != SqlKind::Update && kind != SqlKind::Delete)
        return {};
    const auto t = tokenizeOracle(sql, db::SqlParams{});
    std::size_t k = kind == SqlKind::Update ? 1 : 2;
    if (k >= t.size() || t[k].kind != SqlToken::Word)
        return {};
    std::string name = t[k].text;
    for (; k + 2 < t.size() && rewrite::isOp(t[k + 1], ".") && t[k + 2].kind == SqlToken::Word; k += 2)
        name += "." + t[k + 2].text;
    return db::upperAscii(name);
}

bool starOfOneQuery(const std::string& sql) {
    const auto t = tokenizeOracle(sql, db::SqlParams{});
    std::size_t k = 1;
    if (t.size() < 6 || !rewrite::isWord(t[0], "SELECT"))
        return false;
    if (t[k].kind == SqlToken::Word && rewrite::isOp(t[k + 1], "."))
        k += 2;
    if (!rewrite::isOp(t[k], "*") || !rewrite::isWord(t[k + 1], "FROM") || !rewrite::isOp(t[k + 2], "("))
        return false;
    const std::vector<long> m = rewrite::matchParens(t);
    k = static_cast<std::size_t>(m[k + 2]) + 1;
    if (rewrite::isWord(t[k], "AS"))
        ++k;
    if (rewrite::isName(t[k]))
        ++k;
    return t[k].kind == SqlToken::End || rewrite::isWord(t[k], "WHERE") || rewrite::isWord(t[k], "ORDER") ||
           rewrite::isWord(t[k], "GROUP") || rewrite::isWord(t[k], "FOR") || rewrite::isWord(t[k], "FETCH");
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
        if (e2 == b + 2 && rewrite::isOp(t[b], "$") && t[b + 1].kind == SqlToken::Number) {
            const std::size_t i = static_cast<std::size_t>(std::atoi(t[b + 1].text.c_str()) - 1);
            return i < values.size() ? *values[i] : db::Value();
        }
        const bool negative = e2 == b + 2 && rewrite::isOp(t[b], "-");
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
    while (k < t.size() && !rewrite::isOp(t[k], "(") && !rewrite::isWord(t[k], "SET"))
        ++k;
    const std::string table = targetTable(pool.sql, pool.kind);
    std::string lowerTable = table;
    for (char& c : lowerTable)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto rows = impl.catalogRows(
        "SELECT upper(a.attname), a.atttypmod, t.typcategory FROM pg_attribute a JOIN pg_type t ON t.oid = "
        "a.atttypid WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY "
        "a.attnum",
        {lowerTable});
    if (pool.kind == SqlKind::Insert && k < t.size() && rewrite::isWord(t[k - 1], "VALUES")) {
        // No column list: the values go to the columns in their order.
        const auto exprs = rewrite::items(t, m, k + 1, static_cast<std::size_t>(m[k]));
        for (std::size_t i = 0; i < rows.size() && i < exprs.size(); ++i)
            assigned.emplace_back(rows[i][0], parameter(exprs[i].first, exprs[i].second));
    } else if (pool.kind == SqlKind::Insert && k < t.size() && rewrite::isOp(t[k], "(")) {
        const auto columns = rewrite::items(t, m, k + 1, static_cast<std::size_t>(m[k]));
        std::size_t v = static_cast<std::size_t>(m[k]) + 1;
        if (!rewrite::isWord(t[v], "VALUES") || !rewrite::isOp(t[v + 1], "("))
            return;
        const auto exprs = rewrite::items(t, m, v + 2, static_cast<std::size_t>(m[v + 1]));
        for (std::size_t i = 0; i < columns.size() && i < exprs.size(); ++i)
            assigned.emplace_back(t[columns[i].first].text, parameter(exprs[i].first, exprs[i].second));
    } else if (pool.kind == SqlKind::Update && k < t.size()) {
        std::size_t end = k + 1;
        while (end < t.size() && !rewrite::isWord(t[end], "WHERE") && t[end].kind != SqlToken::End)
            end = rewrite::isOp(t[end], "(") ? static_cast<std::size_t>(m[end]) + 1 : end + 1;
        for (auto [b, e2] : rewrite::items(t, m, k + 1, end))
            if (e2 > b + 2 && rewrite::isOp(t[b + 1], "="))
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

// ---- procedures

std::vector<db::ProcedureParam> PgConnection::describeProcedure(const std::string& name) {
    const std::string u = db::upperAscii(name);
    if (!impl_->hasProcedure(u))
        rewrite::plsError("PLS-00201: identifier '" + u + "' must be declared");
    return impl_->procedureParams(u);
}

bool PgConnection::isProcedure(const std::string& name) const {
    return impl_->hasProcedure(db::upperAscii(name));
}

void PgConnection::registerProcedure(const std::string& name, std::vector<db::ProcedureParam> params,
                                     PgProcedure fn) {
    for (db::ProcedureParam& p : params)
        p.name = db::upperAscii(p.name);
    impl_->procedures[db::upperAscii(name)] = Impl::Procedure{std::move(params), std::move(fn)};
    impl_->cache.clear();  // texts naming it translate differently now
}

void PgConnection::callProcedure(const std::string& name, std::vector<db::Value>& args) {
    const std::string u = db::upperAscii(name);
    auto it = impl_->procedures.find(u);
    if (it == impl_->procedures.end()) {
        if (!impl_->hasProcedure(u))
            rewrite::plsError("PLS-00201: identifier '" + u + "' must be declared");
        impl_->callServer(u, args);
        return;
    }
    if (args.size() != it->second.params.size())
        rewrite::plsError("PLS-00306: wrong number or types of arguments in call to '" + u + "'");
    PgProcedure fn = it->second.fn;  // the registry may change while it runs
    try {
        fn(*this, args);
    } catch (const db::DatabaseError&) {
        throw;
    } catch (const std::exception& e) {
        throw oraError(6510, std::string("PL/SQL: unhandled user-defined exception (") + e.what() + ")");
    }
}

// CALL s.pkg__r($1, ...): the inputs as the procedure declares them, the outputs read back from its row.
void PgConnection::Impl::callServer(const std::string& name, std::vector<db::Value>& args) {
    const Routine& r = routine(name);
    if (args.size() != r.params.size())
        rewrite::plsError("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
    std::string sql = "CALL " + r.schema + "." + r.name + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        sql += (i ? ", $" : "$") + std::to_string(i + 1);
    sql += ")";
    auto& pool = pools[sql];
    if (!pool) {
        pool = std::make_shared<PgPool>();
        pool->sql = sql;
        pool->kind = SqlKind::Other;
        pool->declared = r.types;
    }
    // An IN OUT parameter passes its value in; an OUT one takes whatever is sent.
    std::vector<const db::Value*> values;
    for (const db::Value& a : args)
        values.push_back(&a);
    self.finishFetches();
    core->takeConnection();
    PgPrepared& p = core->prepared(*pool, values);
    PgExchange x(*core);
    x.send(p, values, !p.columns.empty(), {});
    std::vector<std::size_t> outputs;
    for (std::size_t i = 0; i < r.params.size(); ++i)
        if (r.params[i].output)
            outputs.push_back(i);
    if (PgResult row = x.nextRow()) {
        for (std::size_t k = 0; k < outputs.size() && static_cast<int>(k) < PQnfields(row.get()); ++k) {
            db::Value v;
            if (!PQgetisnull(row.get(), 0, static_cast<int>(k)))
                (p.binary ? pg::readBinary : pg::readText)(
                    p.cells[k], PQgetvalue(row.get(), 0, static_cast<int>(k)),
                    PQgetlength(row.get(), 0, static_cast<int>(k)), r.params[outputs[k]].type, v);
            args[outputs[k]] = v;
        }
    }
    x.finish();
}

}  // namespace server
