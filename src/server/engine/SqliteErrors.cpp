#include "server/engine/SqliteErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "server/engine/OracleRewrite.h"

namespace server {

namespace {

using rewrite::upper;

db::DatabaseError ora(int code, const std::string& text) {
    return oraError(code, text);
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string after(const std::string& s, const char* prefix) {
    return startsWith(s, prefix) ? s.substr(std::char_traits<char>::length(prefix)) : std::string();
}

class Query {
public:
    Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Query() { sqlite3_finalize(st_); }
    Query& bind(int i, const std::string& v) {
        if (st_)
            sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool next() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
    std::string text(int i) const {
        const unsigned char* p = sqlite3_column_text(st_, i);
        return p ? reinterpret_cast<const char*>(p) : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// "T.A, T.B" -> table T, columns A and B.
void splitColumns(const std::string& list, std::string& table, std::vector<std::string>& columns) {
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t comma = list.find(", ", i);
        std::string item = list.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        std::size_t dot = item.rfind('.');
        table = upper(item.substr(0, dot == std::string::npos ? 0 : dot));
        columns.push_back(upper(item.substr(dot == std::string::npos ? 0 : dot + 1)));
        if (comma == std::string::npos)
            break;
        i = comma + 2;
    }
}

std::string unquote(const SqlToken& t) {
    return upper(t.kind == SqlToken::Quoted ? t.text.substr(1, t.text.size() - 2) : t.text);
}

bool sameColumns(std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// The name the schema gave the violated key: a unique index, or a PRIMARY KEY / UNIQUE
// constraint of the table (CONSTRAINT PK_X PRIMARY KEY (...)).
std::string uniqueName(sqlite3* db, const std::string& table, const std::vector<std::string>& cols,
                       bool primary) {
    Query indexes(db,
                  "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
                  "AND sql IS NOT NULL");
    indexes.bind(1, table);
    while (indexes.next()) {
        std::string name = indexes.text(0);
        Query info(db, "SELECT name FROM pragma_index_info(?1)");
        info.bind(1, name);
        std::vector<std::string> icols;
        while (info.next())
            icols.push_back(upper(info.text(0)));
        if (sameColumns(icols, cols))
            return upper(name);
    }
    Query def(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    def.bind(1, table);
    if (def.next()) {
        try {
            rewrite::Tokens t = tokenizeOracle(def.text(0), db::SqlParams{});
            std::vector<long> m = rewrite::matchParens(t);
            auto open =
                std::find_if(t.begin(), t.end(), [](const SqlToken& k) { return rewrite::isOp(k, "("); });
            std::size_t b = static_cast<std::size_t>(open - t.begin()) + 1,
                        end = static_cast<std::size_t>(m[b - 1]);
            while (b < end) {
                std::size_t e = b;
                while (e < end && !rewrite::isOp(t[e], ","))
                    e = rewrite::isOp(t[e], "(") ? m[e] + 1 : e + 1;
                bool tableLevel = rewrite::isWord(t[b], "CONSTRAINT");
                for (std::size_t k = b; k + 2 < e; ++k) {
                    if (!rewrite::isWord(t[k], "CONSTRAINT"))
                        continue;
                    std::string name = unquote(t[k + 1]);
                    const SqlToken& what = t[k + 2];
                    if (!rewrite::isWord(what, primary ? "PRIMARY" : "UNIQUE"))
                        continue;
                    std::vector<std::string> kcols;
                    if (tableLevel) {
                        std::size_t p = k + 3 + (primary ? 1 : 0);
                        if (p < e && rewrite::isOp(t[p], "("))
                            for (std::size_t q = p + 1; q < static_cast<std::size_t>(m[p]); ++q)
                                if (t[q].kind == SqlToken::Word || t[q].kind == SqlToken::Quoted)
                                    kcols.push_back(unquote(t[q]));
                    } else {
                        kcols.push_back(unquote(t[b]));
                    }
                    if (sameColumns(kcols, cols))
                        return name;
                }
                b = e + 1;
            }
        } catch (const db::DatabaseError&) {
        }
    }
    return (primary ? "PK_" : "UK_") + table;
}

bool hasColumn(sqlite3* db, const std::string& table, const std::string& column) {
    Query q(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE");
    q.bind(1, table).bind(2, column);
    return q.next();
}

db::DatabaseError checkViolated(sqlite3* db, const std::string& name) {
    // Length checks are named LEN_<TABLE>_<COLUMN>; both parts may hold underscores.
    if (startsWith(upper(name), "LEN_")) {
        std::string rest = upper(name.substr(4));
        for (std::size_t p = rest.find('_'); p != std::string::npos; p = rest.find('_', p + 1)) {
            std::string table = rest.substr(0, p), column = rest.substr(p + 1);
            if (hasColumn(db, table, column))
                return ora(12899, "value too large for column \"" + table + "\".\"" + column + "\"");
        }
    }
    return ora(2290, "check constraint (" + upper(name) + ") violated");
}

// SQLite names a missing column as the statement spells it: unquoted names are upper case there already,
// a quoted one keeps its case, as Oracle shows both.
std::string quotedPath(const std::string& name) {
    std::string out, part;
    std::size_t i = 0;
    for (;;) {
        std::size_t dot = name.find('.', i);
        out += (out.empty() ? "\"" : ".\"") + name.substr(i, dot - i) + "\"";
        if (dot == std::string::npos)
            return out;
        i = dot + 1;
    }
}

// "VELTA__PKG__F" -> "VELTA.PKG.F", the name as the SQL wrote it.
std::string routineName(std::string s) {
    for (std::size_t p; (p = s.find("__")) != std::string::npos;)
        s.replace(p, 2, ".");
    return s;
}

}  // namespace

SqliteFailure lastFailure(sqlite3* db, int rc) {
    SqliteFailure f;
    f.code = sqlite3_extended_errcode(db);
    if ((f.code & 0xFF) != (rc & 0xFF))
        f.code = rc;
    f.text = sqlite3_errmsg(db);
    return f;
}

db::DatabaseError oracleError(sqlite3* db, const SqliteFailure& f, SqlKind kind) {
    const std::string& m = f.text;
    // Already Oracle's (a trigger's RAISE, a routine's own error).
    if (startsWith(m, "ORA-") && m.size() >= 9 &&
        std::all_of(m.begin() + 4, m.begin() + 9, [](char c) { return c >= '0' && c <= '9'; }))
        return db::DatabaseError(m, std::stoi(m.substr(4, 5)));
    switch (f.code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: {
            std::string table;
            std::vector<std::string> cols;
            splitColumns(after(m, "UNIQUE constraint failed: "), table, cols);
            return ora(1, "unique constraint (" +
                              uniqueName(db, table, cols, f.code == SQLITE_CONSTRAINT_PRIMARYKEY) +
                              ") violated");
        }
        case SQLITE_CONSTRAINT_NOTNULL: {
            std::string table;
            std::vector<std::string> cols;
            splitColumns(after(m, "NOT NULL constraint failed: "), table, cols);
            std::string target = "(\"" + table + "\".\"" + (cols.empty() ? "" : cols[0]) + "\")";
            if (kind == SqlKind::Update)
                return ora(1407, "cannot update " + target + " to NULL");
            return ora(1400, "cannot insert NULL into " + target);
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY: {
            const std::string named = f.constraint.empty() ? "" : " (" + f.constraint + ")";
            if (f.constraint.empty() ? kind == SqlKind::Delete : f.childFound)
                return ora(2292, "integrity constraint" + named + " violated - child record found");
            return ora(2291, "integrity constraint" + named + " violated - parent key not found");
        }
        case SQLITE_CONSTRAINT_CHECK:
            return checkViolated(db, after(m, "CHECK constraint failed: "));
        default:
            break;
    }
    switch (f.code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // Reached only after the busy timeout: another program holds the database.
            return db::DatabaseError(
                "O banco de dados está em uso por outro programa. Tente novamente em alguns instantes.", 54);
        case SQLITE_READONLY:
            return ora(16000, "database open for read-only access");
        case SQLITE_MISMATCH:
            return ora(932, "inconsistent datatypes");
        case SQLITE_INTERRUPT:
            return ora(1013, "user requested cancel of current operation");
        case SQLITE_CONSTRAINT:
            return ora(2290, "check constraint violated (" + m + ")");
        default:
            break;
    }
    std::string s;
    if (!(s = after(m, "no such table: ")).empty()) {
        if (startsWith(s, "main."))
            s = s.substr(5);
        return ora(942, "table or view does not exist (" + upper(s) + ")");
    }
    if (!(s = after(m, "no such column: ")).empty())
        return ora(904, quotedPath(s) + ": invalid identifier");
    if (!(s = after(m, "no such function: ")).empty())
        return ora(904, "\"" + routineName(upper(s)) + "\": invalid identifier");
    if (startsWith(m, "wrong number of arguments to function"))
        return ora(909, "invalid number of arguments");
    if (startsWith(m, "ambiguous column name"))
        return ora(918, "column ambiguously defined");
    if (startsWith(m, "misuse of aggregate") || startsWith(m, "misuse of window function"))
        return ora(934, "group function is not allowed here");
    if (m.find("already exists") != std::string::npos)
        return ora(955, "name is already used by an existing object");
    if (m.find("do not have the same number of result columns") != std::string::npos)
        return ora(1789, "query block has incorrect number of result columns");
    if (m.find("values for") != std::string::npos || m.find("values were supplied") != std::string::npos) {
        unsigned a = 0, b = 0;
        // "table ORA$V has 1 values for 2 columns": a query whose values go to NUMBER(p,s) columns.
        if (std::sscanf(m.c_str(), "%u values for %u columns", &a, &b) == 2 ||
            std::sscanf(m.c_str(), "table %*s has %u values for %u columns", &a, &b) == 2)
            return a > b ? ora(913, "too many values") : ora(947, "not enough values");
        std::string t;
        if (std::sscanf(m.c_str(), "table %*s has %u columns but %u values were supplied", &b, &a) == 2)
            return a > b ? ora(913, "too many values") : ora(947, "not enough values");
    }
    if (m.find("syntax error") != std::string::npos)
        return ora(933, "SQL command not properly ended");
    if (m.find("incomplete input") != std::string::npos)
        return ora(921, "unexpected end of SQL command");
    if (startsWith(m, "unrecognized token"))
        return ora(911, "invalid character");
    if (startsWith(m, "row value misused") || m.find("row values") != std::string::npos)
        return ora(907, "missing right parenthesis");
    if (m.find("integer overflow") != std::string::npos)
        return ora(1426, "numeric overflow");
    if (m.find("within a transaction") != std::string::npos)
        return ora(1453, "SET TRANSACTION must be first statement of transaction");
    return ora(600, "internal error code, arguments: [sqlite " + std::to_string(f.code) + "], [" + m + "]");
}

}  // namespace server
