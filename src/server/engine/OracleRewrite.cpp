// The rewrites of one Oracle statement into SQLite that only SQLite needs, its spelling of the shared
// ones, and the order they run in.
#include <algorithm>
#include <cmath>
#include <set>

#include "server/engine/OracleFunctions.h"
#include "server/engine/OracleRewrite.h"

namespace server::rewrite {

using K = SqlToken::Kind;

// ---- ORDER BY: Oracle sorts nulls last ascending and first descending

Tokens orderNulls(const Tokens& t) {
    std::vector<long> m = matchParens(t);
    std::vector<std::pair<std::size_t, const char*>> inserts;  // after index
    static const char* const kEnd[] = {"LIMIT",  "OFFSET", "FETCH",     "FOR",    "ROWS", "RANGE",
                                       "GROUPS", "UNION",  "INTERSECT", "EXCEPT", "MINUS"};
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (!isWord(t[i], "ORDER") || !isWord(t[i + 1], "BY"))
            continue;
        std::size_t start = i + 2, k = start;
        bool nulls = false;
        for (;; ++k) {
            const SqlToken& tk = t[k];
            bool end =
                tk.kind == K::End || isOp(tk, ")") || isOp(tk, ";") ||
                std::any_of(std::begin(kEnd), std::end(kEnd), [&](const char* w) { return isWord(tk, w); });
            if (end || isOp(tk, ",")) {
                if (k > start && !nulls)
                    inserts.emplace_back(k - 1, isWord(t[k - 1], "DESC") ? "FIRST" : "LAST");
                if (end)
                    break;
                start = k + 1;
                nulls = false;
            } else if (isOp(tk, "(")) {
                k = static_cast<std::size_t>(m[k]);
            } else if (isWord(tk, "NULLS")) {
                nulls = true;
            }
        }
    }
    if (inserts.empty())
        return t;
    std::sort(inserts.begin(), inserts.end());
    Tokens out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        out.push_back(t[i]);
        for (; next < inserts.size() && inserts[next].first == i; ++next)
            append(out, {token(K::Word, "NULLS"), token(K::Word, inserts[next].second)});
    }
    return out;
}

// ---- '05/03/2024' compared with a date column: read with the session's date format

namespace {

bool dateShaped(const std::string& lit) {
    // 'd/m/yyyy' with an optional ' hh:mi[:ss]'
    std::string s = lit.substr(1, lit.size() - 2);
    std::size_t i = 0;
    auto digits = [&](std::size_t min, std::size_t max) {
        std::size_t n = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < max)
            ++i, ++n;
        return n >= min;
    };
    auto sep = [&](char c) { return i < s.size() && s[i++] == c; };
    if (!(digits(1, 2) && sep('/') && digits(1, 2) && sep('/') && digits(4, 4)))
        return false;
    if (i == s.size())
        return true;
    if (!(sep(' ') && digits(1, 2) && sep(':') && digits(2, 2)))
        return false;
    if (i < s.size() && !(sep(':') && digits(2, 2)))
        return false;
    return i == s.size();
}

bool isComparison(const SqlToken& tk) {
    return isOp(tk, "=") || isOp(tk, "<>") || isOp(tk, "!=") || isOp(tk, "<") || isOp(tk, "<=") ||
           isOp(tk, ">") || isOp(tk, ">=");
}

}  // namespace

Tokens dateLiterals(const Tokens& t) {
    Tokens out;
    bool upperBound = false;  // BETWEEN <date> AND: the next literal is a date too
    for (std::size_t i = 0; i < t.size(); ++i) {
        const SqlToken& tk = t[i];
        bool compared = i > 0 && (isComparison(t[i - 1]) || isWord(t[i - 1], "BETWEEN") ||
                                  (upperBound && isWord(t[i - 1], "AND")));
        compared = compared || (i + 1 < t.size() && isComparison(t[i + 1]));
        if (tk.kind == K::String && compared && dateShaped(tk.text)) {
            append(out, call(kFnNlsDate, tk.lead, {tk}));
            upperBound = isWord(t[i - 1], "BETWEEN");
        } else {
            out.push_back(tk);
            if (!isWord(tk, "AND"))
                upperBound = false;
        }
    }
    return out;
}

// ---- types of select-list expressions: a date function, optionally plus or minus days

namespace {

const char* const kDateFunctions[] = {kFnSysdate,   kFnNlsDate, "TO_DATE",
                                      "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"};

bool isDateExpr(const Tokens& t, const std::vector<long>& m, std::size_t b, std::size_t e) {
    if (e < b + 3 || t[b].kind != K::Word || !isOp(t[b + 1], "("))
        return false;
    std::size_t close = static_cast<std::size_t>(m[b + 1]);
    bool date = std::any_of(std::begin(kDateFunctions), std::end(kDateFunctions),
                            [&](const char* f) { return isWord(t[b], f); });
    if (isWord(t[b], "TRUNC") || isWord(t[b], "ROUND") || isWord(t[b], "NVL") || isWord(t[b], "COALESCE") ||
        isWord(t[b], "GREATEST") || isWord(t[b], "LEAST")) {
        std::size_t comma = b + 2;
        while (comma < close && !isOp(t[comma], ","))
            comma = isOp(t[comma], "(") ? m[comma] + 1 : comma + 1;
        bool unit = (isWord(t[b], "TRUNC") || isWord(t[b], "ROUND")) && comma + 2 == close &&
                    t[comma + 1].kind == K::String;
        date = isDateExpr(t, m, b + 2, comma) || unit;
    }
    if (!date)
        return false;
    // date + n and date - n stay dates; date - date is a number of days.
    for (std::size_t i = close + 1; i < e;) {
        if (!isOp(t[i], "+") && !isOp(t[i], "-"))
            return false;
        if (++i >= e)
            return false;
        if (isOp(t[i], "(")) {
            i = m[i] + 1;
        } else if (t[i].kind == K::Number || t[i].kind == K::Bind ||
                   (t[i].kind == K::Word && !isOp(t[i + 1], "("))) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void columnTypes(const Tokens& t, TranslatedPart& part) {
    std::vector<db::FieldType>& types = part.columnTypes;
    types.clear();
    if (kindOf(t) != SqlKind::Select)
        return;
    std::vector<long> m = matchParens(t);
    std::size_t i = 0;
    while (i < t.size() && !isWord(t[i], "SELECT"))
        i = isOp(t[i], "(") ? m[i] + 1 : i + 1;
    if (++i < t.size() && (isWord(t[i], "DISTINCT") || isWord(t[i], "ALL")))
        ++i;
    bool any = false;
    for (std::size_t b = i; b < t.size();) {
        std::size_t e = b;
        while (e < t.size() && !isOp(t[e], ",") && !isWord(t[e], "FROM") && t[e].kind != K::End)
            e = isOp(t[e], "(") ? m[e] + 1 : e + 1;
        std::size_t end = e;
        if (end > b + 1 &&
            (t[end - 1].kind == K::Quoted || (t[end - 1].kind == K::Word && !isKeyword(t[end - 1])))) {
            --end;  // alias
            if (isWord(t[end - 1], "AS"))
                --end;
        }
        bool date = isDateExpr(t, m, b, end);
        any = any || date;
        if (isOp(t[e - 1], "*")) {
            if (part.starColumn >= 0)
                return types.clear();  // widths of two stars: unknown
            part.starColumn = static_cast<int>(types.size());
        }
        types.push_back(date ? db::FieldType::DateTime : db::FieldType::Unknown);
        if (e >= t.size() || !isOp(t[e], ","))
            break;
        b = e + 1;
    }
    if (!any)
        types.clear();
}

// ---- SQLite's spelling: one file holds every schema, the engine's own functions for Oracle's syntax

namespace {

class SqliteSpelling final : public Spelling {
public:
    Tokens sequenceValue(const std::string&, const std::string& sequence, bool next,
                         const std::string& lead) const override {
        return call(next ? kFnNextval : kFnCurrval, lead, {token(K::String, "'" + sequence + "'")});
    }
    Tokens storedFunction(const std::string& full, bool called, const std::string& lead) const override {
        Tokens out{token(K::Word, mangleRoutineName(full), lead)};
        if (!called)
            append(out, {token(K::Op, "(", ""), token(K::Op, ")", "")});
        return out;
    }
    Tokens schemaObject(const Tokens& in, std::size_t b, std::size_t e) const override {
        // One file holds every schema: the object's own name is enough.
        Tokens out{in[b + 2]};
        out[0].lead = in[b].lead;
        out.insert(out.end(), in.begin() + static_cast<long>(b) + 3, in.begin() + static_cast<long>(e));
        return out;
    }
    Tokens sysdate(const std::string& lead) const override { return call(kFnSysdate, lead); }
    Tokens user(const std::string& lead) const override { return call(kFnUser, lead); }
    Tokens dateLiteral(const SqlToken& literal, const std::string& lead) const override {
        return call("TO_DATE", lead, {literal, token(K::Op, ",", ""), token(K::String, "'YYYY-MM-DD'")});
    }
    bool locksRows() const override { return false; }  // one connection, no concurrent writers to lock out
    Tokens concat(const Tokens& args, const std::string& lead) const override {
        return call(kFnConcat, lead, args);
    }
    const char* rowid() const override { return "ROWID"; }
    const char* integerType() const override { return "INTEGER"; }
    const char* leastOf() const override { return "MIN"; }
    const char* greatestOf() const override { return "MAX"; }
    Tokens numberOf(const SqlToken& bind) const override {
        SqlToken v = bind;
        v.lead = "";
        return {token(K::Op, "(", ""), v, token(K::Op, "+"), token(K::Number, "0"), token(K::Op, ")", "")};
    }
};

const SqliteSpelling kSqlite;

class SqliteTarget final : public DialectTarget {
public:
    bool offersFunction(const std::string& name) const override { return isBuiltinFunction(name); }
    std::string statement(Tokens t, const RoutineCatalog& catalog, TranslatedPart* typed) const override {
        return translateStatement(std::move(t), catalog, typed);
    }
};

}  // namespace

std::string translateStatement(Tokens t, const RoutineCatalog& catalog, TranslatedPart* typed) {
    if (t.size() < 2)
        oracleError(900, "invalid SQL statement");
    t = upperNames(std::move(t));
    t = rewriteNames(t, catalog, kSqlite);
    t = rewriteDmlForms(std::move(t), kSqlite);
    t = rewriteRownum(t, catalog, kSqlite);
    t = listagg(t);
    t = orderNulls(t);
    t = division(t);
    t = dateLiterals(t);
    t = concatenation(std::move(t), kSqlite);
    t = numberColumns(t, catalog);
    if (typed)
        columnTypes(t, *typed);
    return emit(t);
}

}  // namespace server::rewrite

namespace server {

std::string mangleRoutineName(const std::string& name) {
    std::string out;
    for (char c : rewrite::upper(name)) {
        if (c == '.')
            out += "__";
        else
            out += c;
    }
    return out;
}

const DialectTarget& sqliteTarget() {
    static const rewrite::SqliteTarget target;
    return target;
}

Translation translateOracle(const std::string& sql, const db::SqlParams& params, const RoutineCatalog& catalog) {
    return translateOracle(sql, params, catalog, sqliteTarget());
}

}  // namespace server
