// LISTAGG: the group's values in the order of its WITHIN GROUP keys, joined by the separator. SQLite has no
// ordered aggregate: the translation hands the keys to ORA_LISTAGG, which sorts the group's rows itself.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "server/engine/OracleFunctionSupport.h"
#include "server/engine/OracleRewrite.h"

namespace server::oraf {

namespace {

constexpr std::size_t kLongestText = 4000;  // bytes of a VARCHAR2 in SQL

struct Key {
    int type = SQLITE_NULL;
    double number = 0;
    std::string text;
};

struct Row {
    std::string value;
    std::vector<Key> keys;
};

struct Group {
    bool started = false;
    std::string separator, order;
    std::vector<Row> rows;
};

Key keyOf(sqlite3_value* v) {
    Key k;
    k.type = sqlite3_value_type(v);
    if (k.type == SQLITE_INTEGER || k.type == SQLITE_FLOAT)
        k.number = sqlite3_value_double(v);
    else if (k.type != SQLITE_NULL)
        k.text = rawText(v);
    if (k.type == SQLITE_INTEGER)
        k.type = SQLITE_FLOAT;
    return k;
}

// -1, 0 or 1 as a comes before, with or after b under the key's direction and nulls.
int compare(const Key& a, const Key& b, char direction, char nulls) {
    const bool an = a.type == SQLITE_NULL, bn = b.type == SQLITE_NULL;
    if (an || bn)
        return an == bn ? 0 : (an == (nulls == 'F')) ? -1 : 1;
    int c = 0;
    if (a.type != b.type)
        c = a.type == SQLITE_FLOAT ? -1 : 1;
    else if (a.type == SQLITE_FLOAT)
        c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    else
        c = a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
    return direction == 'D' ? -c : c;
}

Group*& groupOf(sqlite3_context* c) {
    return *static_cast<Group**>(sqlite3_aggregate_context(c, sizeof(Group*)));
}

void step(sqlite3_context* c, int n, sqlite3_value** a) {
    guarded(c, [&] {
        Group*& g = groupOf(c);
        if (!g)
            g = new Group;
        if (!g->started) {
            g->started = true;
            g->separator = text(c, a[1]);
            g->order = rawText(a[2]);
        }
        if (isNull(a[0]))
            return;  // nulls are left out
        Row r{text(c, a[0]), {}};
        for (int i = 3; i < n; ++i)
            r.keys.push_back(keyOf(a[i]));
        g->rows.push_back(std::move(r));
    });
}

void final(sqlite3_context* c) {
    Group** slot = static_cast<Group**>(sqlite3_aggregate_context(c, 0));
    std::unique_ptr<Group> g(slot ? *slot : nullptr);
    guarded(c, [&] {
        if (!g || g->rows.empty())
            return sqlite3_result_null(c);
        const std::string& order = g->order;
        std::stable_sort(g->rows.begin(), g->rows.end(), [&](const Row& x, const Row& y) {
            for (std::size_t k = 0; k < x.keys.size() && 2 * k + 1 < order.size(); ++k)
                if (int d = compare(x.keys[k], y.keys[k], order[2 * k], order[2 * k + 1]))
                    return d < 0;
            return false;
        });
        std::string out;
        for (std::size_t i = 0; i < g->rows.size(); ++i) {
            if (i)
                out += g->separator;
            out += g->rows[i].value;
            if (out.size() > kLongestText)
                throw db::DatabaseError("ORA-01489: result of string concatenation is too long", 1489);
        }
        resultText(c, out);
    });
}

}  // namespace

void registerListagg(sqlite3* db, OracleSession& s) {
    if (sqlite3_create_function_v2(db, kFnListagg, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &s, nullptr, step,
                                   final, nullptr) != SQLITE_OK)
        throw db::DatabaseError(std::string("ORA-00600: cannot register function ") + kFnListagg, 600);
}

}  // namespace server::oraf

namespace server::rewrite {

using K = SqlToken::Kind;

// ---- LISTAGG(x, sep) WITHIN GROUP (ORDER BY k [ASC|DESC] [NULLS FIRST|LAST], ...)

namespace {

void listaggRange(const Tokens& t, const std::vector<long>& m, std::size_t b, std::size_t e, Tokens& out);

void listaggCall(const Tokens& t, const std::vector<long>& m, std::size_t at, std::size_t& next, Tokens& out) {
    const std::size_t close = static_cast<std::size_t>(m[at + 1]);
    const std::size_t group = close + 3;
    if (!isWord(t[close + 1], "WITHIN") || !isWord(t[close + 2], "GROUP"))
        oracleError(2000, "missing WITHIN keyword");
    if (group >= t.size() || !isOp(t[group], "(") || !isWord(t[group + 1], "ORDER") || !isWord(t[group + 2], "BY"))
        oracleError(906, "missing left parenthesis");
    const std::size_t groupClose = static_cast<std::size_t>(m[group]);
    if (isWord(t[groupClose + 1], "OVER"))
        unsupported("LISTAGG as an analytic function");
    const auto args = items(t, m, at + 2, close);
    if (args.size() > 2 || args[0].first == args[0].second)
        oracleError(909, "invalid number of arguments");
    Tokens inner;
    listaggRange(t, m, args[0].first, args[0].second, inner);
    inner.push_back(token(K::Op, ",", ""));
    if (args.size() == 2)
        listaggRange(t, m, args[1].first, args[1].second, inner);
    else
        inner.push_back(token(K::Word, "NULL"));
    std::string order;
    Tokens keys;
    for (auto [kb, ke] : items(t, m, group + 3, groupClose)) {
        bool desc = false;
        char nulls = 0;
        if (ke >= kb + 3 && isWord(t[ke - 2], "NULLS")) {
            nulls = isWord(t[ke - 1], "FIRST") ? 'F' : 'L';
            ke -= 2;
        }
        if (ke > kb + 1 && (isWord(t[ke - 1], "ASC") || isWord(t[ke - 1], "DESC"))) {
            desc = isWord(t[ke - 1], "DESC");
            --ke;
        }
        if (ke == kb)
            oracleError(936, "missing expression");
        order += desc ? 'D' : 'A';
        order += nulls ? nulls : desc ? 'F' : 'L';  // Oracle: nulls last ascending, first descending
        keys.push_back(token(K::Op, ",", ""));
        listaggRange(t, m, kb, ke, keys);
    }
    inner.push_back(token(K::Op, ",", ""));
    inner.push_back(token(K::String, "'" + order + "'"));
    append(inner, keys);
    append(out, call(kFnListagg, t[at].lead, inner));
    next = groupClose + 1;
}

void listaggRange(const Tokens& t, const std::vector<long>& m, std::size_t b, std::size_t e, Tokens& out) {
    for (std::size_t k = b; k < e;) {
        if (isWord(t[k], "LISTAGG") && isOp(t[k + 1], "(") && !(k > 0 && isOp(t[k - 1], "."))) {
            listaggCall(t, m, k, k, out);
            continue;
        }
        out.push_back(t[k++]);
    }
}

}  // namespace

Tokens listagg(const Tokens& t) {
    if (std::none_of(t.begin(), t.end(), [](const SqlToken& tk) { return isWord(tk, "LISTAGG"); }))
        return t;
    std::vector<long> m = matchParens(t);
    Tokens out;
    listaggRange(t, m, 0, t.size(), out);
    return out;
}

}  // namespace server::rewrite
