// What the translation asks of the server's catalog (routines, tables, owners), and the procedures: those
// registered on this side first, then the server's, called with CALL.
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
    return c.type == db::FieldType::Unknown && type == pg::kNumeric ? db::FieldType::Number : c.type;
}

}  // namespace

void PgConnection::Impl::forgetCatalog() {
    routines.clear();
    tables.clear();
    owners.clear();
}

std::vector<std::vector<std::string>> PgConnection::Impl::catalogRows(const char* sql,
                                                                       const std::vector<std::string>& params) const {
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
    const auto rows = catalogRows(
        "SELECT p.prokind, n.nspname, coalesce(array_to_string(p.proargnames, ','), ''), "
        "coalesce(array_to_string(p.proargmodes, ','), ''), "
        "coalesce(array_to_string(coalesce(p.proallargtypes, p.proargtypes::oid[]), ','), '') "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE p.proname = $1 AND ($2 = '' AND n.nspname = ANY (current_schemas(false)) OR n.nspname = $2) "
        "ORDER BY array_position(current_schemas(false), n.nspname::name) NULLS LAST LIMIT 1",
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
    const auto rows = catalogRows("SELECT c.relkind FROM pg_class c WHERE c.oid = to_regclass($1)", {lower(name)});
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
                (p.binary ? pg::readBinary : pg::readText)(p.cells[k], PQgetvalue(row.get(), 0, static_cast<int>(k)),
                                                           PQgetlength(row.get(), 0, static_cast<int>(k)),
                                                           r.params[outputs[k]].type, v);
            args[outputs[k]] = v;
        }
    }
    x.finish();
}

}  // namespace server
