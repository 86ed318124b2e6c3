// ROWNUM: a row number in the select list, a LIMIT for the WHERE conditions on it. Oracle numbers the
// rows as the FROM and WHERE give them, before grouping, aggregates, DISTINCT, analytic functions and
// ORDER BY: in a block that has any of those the limit goes on its FROM item, not on its result.
// A table is read in rowid order, as a full scan of a freshly loaded heap table gives its rows in
// Oracle; the engine would otherwise follow whatever index it picks.
#include <algorithm>
#include <cmath>
#include <set>

#include "server/dialect/OracleRewrite.h"

namespace server::rewrite {

namespace {

using K = SqlToken::Kind;

class RownumRewriter {
public:
    RownumRewriter(const Tokens& t, const RoutineCatalog& catalog, const Spelling& spelling)
        : t_(t), m_(matchParens(t)), catalog_(catalog), spelling_(spelling) {}

    Tokens run() {
        Tokens out;
        std::size_t end = t_.size() - 1;
        if (startsQuery(0, end))
            emitQuery(0, end, out);
        else if (!emitLimitedDml(end, out))
            emitRange(0, end, Clause::Other, out);
        out.push_back(t_.back());
        return out;
    }

private:
    enum class Clause { Select, From, Where, Group, Having, Order, Other };

    const Tokens& t_;
    std::vector<long> m_;
    const RoutineCatalog& catalog_;
    const Spelling& spelling_;
    mutable int nesting_ = 0;         // parentheses around the block being emitted
    mutable Tokens fetchOrder_;       // the rowid of the block's table, empty when rows come as they come
    mutable bool orderable_ = false;  // the block may be ordered by ROWNUM: one row a numbered row

    bool startsQuery(std::size_t b, std::size_t e) const {
        return b < e && (isWord(t_[b], "SELECT") || isWord(t_[b], "WITH"));
    }
    std::size_t close(std::size_t open) const { return static_cast<std::size_t>(m_[open]); }

    static bool clauseOf(const SqlToken& tk, Clause& c) {
        static const std::pair<const char*, Clause> kClauses[] = {
            {"SELECT", Clause::Select}, {"FROM", Clause::From},     {"WHERE", Clause::Where},
            {"GROUP", Clause::Group},   {"HAVING", Clause::Having}, {"ORDER", Clause::Order},
            {"CONNECT", Clause::Other}, {"START", Clause::Other}};
        for (const auto& [w, cl] : kClauses)
            if (isWord(tk, w))
                return c = cl, true;
        return false;
    }

    void rownum(Clause c, std::size_t at, Tokens& out) const {
        if (c != Clause::Select && !(c == Clause::Order && orderable_))
            unsupported(
                "ROWNUM other than in the select list or compared with a number or a parameter in a "
                "condition AND-ed to a WHERE");
        append(out, call("ROW_NUMBER", t_[at].lead));
        append(out, {token(K::Word, "OVER"), token(K::Op, "(")});
        if (!fetchOrder_.empty()) {
            append(out, {token(K::Word, "ORDER", ""), token(K::Word, "BY")});
            append(out, fetchOrder_);
        }
        out.push_back(token(K::Op, ")", ""));
        // Oracle labels the bare pseudo-column ROWNUM.
        const SqlToken& before = t_[at - 1];
        const SqlToken& after = t_[at + 1];
        if ((isWord(before, "SELECT") || isWord(before, "DISTINCT") || isWord(before, "UNIQUE") ||
             isWord(before, "ALL") || isOp(before, ",")) &&
            (isOp(after, ",") || isWord(after, "FROM")))
            append(out, {token(K::Word, "AS"), token(K::Quoted, "\"ROWNUM\"")});
    }

    void emitGroup(std::size_t open, Clause c, Tokens& out) const {
        ++nesting_;
        out.push_back(t_[open]);
        if (startsQuery(open + 1, close(open)))
            emitQuery(open + 1, close(open), out);
        else
            emitRange(open + 1, close(open), c, out);
        out.push_back(t_[close(open)]);
        --nesting_;
    }

    // An expression, or a statement other than a query: clauses are not tracked.
    void emitRange(std::size_t b, std::size_t e, Clause c, Tokens& out) const {
        for (std::size_t i = b; i < e; ++i) {
            if (isOp(t_[i], "(")) {
                emitGroup(i, c, out);
                i = close(i);
            } else if (isWord(t_[i], "SELECT")) {
                emitQuery(i, e, out);  // INSERT ... SELECT
                return;
            } else if (isWord(t_[i], "ROWNUM")) {
                rownum(c, i, out);
            } else {
                out.push_back(t_[i]);
            }
        }
    }

    void emitClauses(std::size_t b, std::size_t e, Clause c, Tokens& out) const {
        for (std::size_t i = b; i < e; ++i) {
            clauseOf(t_[i], c);
            if (isOp(t_[i], "(")) {
                emitGroup(i, c, out);
                i = close(i);
            } else if (isWord(t_[i], "ROWNUM")) {
                rownum(c, i, out);
            } else {
                out.push_back(t_[i]);
            }
        }
    }

    static bool isSetOp(const SqlToken& tk) {
        return isWord(tk, "UNION") || isWord(tk, "INTERSECT") || isWord(tk, "EXCEPT") || isWord(tk, "MINUS");
    }

    void emitQuery(std::size_t b, std::size_t e, Tokens& out) const {
        std::size_t i = b;
        if (isWord(t_[i], "WITH")) {
            for (; i < e && !isWord(t_[i], "SELECT"); ++i) {
                if (isOp(t_[i], "(")) {
                    emitGroup(i, Clause::Other, out);
                    i = close(i);
                } else {
                    out.push_back(t_[i]);
                }
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> members, ops;
        std::size_t start = i;
        for (std::size_t k = i; k < e; ++k) {
            if (isOp(t_[k], "(")) {
                k = close(k);
            } else if (isSetOp(t_[k])) {
                std::size_t opEnd = k + 1 + (isWord(t_[k + 1], "ALL") ? 1 : 0);
                members.emplace_back(start, k);
                ops.emplace_back(k, opEnd);
                start = opEnd;
                k = opEnd - 1;
            }
        }
        members.emplace_back(start, e);
        // The ORDER BY after the last member orders the whole compound, not that member.
        std::size_t orderAt = e;
        if (members.size() > 1)
            for (std::size_t k = members.back().first; k + 1 < e; ++k) {
                if (isOp(t_[k], "("))
                    k = close(k);
                else if (isWord(t_[k], "ORDER") && isWord(t_[k + 1], "BY"))
                    orderAt = k;
            }
        members.back().second = orderAt;
        for (std::size_t k = 0; k < members.size(); ++k) {
            emitSelect(members[k].first, members[k].second, members.size() > 1, out);
            if (k < ops.size())
                out.insert(out.end(), t_.begin() + ops[k].first, t_.begin() + ops[k].second);
        }
        // ROWNUM means nothing to the ORDER BY of a compound.
        const bool outerOrderable = orderable_;
        orderable_ = orderable_ && members.size() == 1;
        emitClauses(orderAt, e, Clause::Order, out);
        orderable_ = outerOrderable;
    }

    struct Term {
        std::size_t b, e;
    };

    static constexpr long long kEvery = 9223372036854775807LL;  // a LIMIT that keeps every row

    static long long rows(double n) { return static_cast<long long>(std::clamp(n, 0.0, 9.0e18)); }

    // How many rows "ROWNUM op n" lets through. Oracle gives a row the next number only when it passes,
    // so the rows pass while 1, 2, 3, ... do, and none passes after the first number that fails.
    static long long passing(const std::string& op, double n) {
        if (op == "<=")
            return n >= 1 ? rows(std::floor(n)) : 0;
        if (op == "<")
            return n > 1 ? rows(std::ceil(n) - 1) : 0;
        if (op == "=")
            return n == 1 ? 1 : 0;
        if (op == ">")
            return n < 1 ? kEvery : 0;
        if (op == ">=")
            return n <= 1 ? kEvery : 0;
        return n >= 1 && n == std::floor(n) ? rows(n - 1) : kEvery;  // <>
    }

    // The same for a parameter, as SQL (@ the parameter, # every row, % the integer type); a null one lets
    // nothing through.
    Tokens passing(const std::string& op, const SqlToken& bind) const {
        static const std::pair<const char*, const char*> kSql[] = {
            {"<=", "CASE WHEN @ >= 1 THEN CAST(FLOOR(@) AS %) ELSE 0 END"},
            {"<", "CASE WHEN @ > 1 THEN CAST(CEIL(@) AS %) - 1 ELSE 0 END"},
            {"=", "CASE WHEN @ = 1 THEN 1 ELSE 0 END"},
            {">", "CASE WHEN @ < 1 THEN # ELSE 0 END"},
            {">=", "CASE WHEN @ <= 1 THEN # ELSE 0 END"},
            {"<>",
             "CASE WHEN @ >= 1 AND @ = FLOOR(@) THEN CAST(@ AS %) - 1 WHEN @ IS NULL THEN 0 ELSE # "
             "END"}};
        std::string sql;
        for (const auto& [o, text] : kSql)
            if (op == o)
                sql = text;
        Tokens out{token(K::Op, "(")};
        std::size_t from = 0;
        std::string chunk;
        for (std::size_t at = 0; at <= sql.size(); ++at) {
            if (at < sql.size() && sql[at] == '%') {
                chunk += sql.substr(from, at - from) + spelling_.integerType();
                from = at + 1;
                continue;
            }
            if (at < sql.size() && sql[at] != '@' && sql[at] != '#')
                continue;
            out.push_back(token(K::Word, chunk + sql.substr(from, at - from), ""));
            chunk.clear();
            if (at < sql.size() && sql[at] == '#')
                out.push_back(token(K::Number, std::to_string(kEvery), ""));
            else if (at < sql.size())  // a number also when the parameter came as text
                append(out, spelling_.numberOf(bind));
            from = at + 1;
        }
        out.push_back(token(K::Op, ")", ""));
        return out;
    }

    // A number, a signed number, NULL or a parameter filling [b, e).
    struct Operand {
        bool bind = false;
        double n = 0;
        bool null = false;
        SqlToken token;
    };
    bool operandOf(std::size_t b, std::size_t e, Operand& v) const {
        double sign = 1;
        if (e - b == 2 && (isOp(t_[b], "-") || isOp(t_[b], "+"))) {
            sign = isOp(t_[b], "-") ? -1 : 1;
            ++b;
            if (t_[b].kind != K::Number)
                return false;
        }
        if (e - b != 1)
            return false;
        v.token = t_[b];
        if (t_[b].kind == K::Number)
            v.n = sign * std::strtod(t_[b].text.c_str(), nullptr);
        else if (t_[b].kind == K::Bind)
            v.bind = true;
        else if (isWord(t_[b], "NULL"))
            v.null = true;
        else
            return false;
        return true;
    }

    static const char* comparison(const SqlToken& tk, bool flipped) {
        static const char* const kOps[][2] = {{"=", "="},   {"<", ">"},   {"<=", ">="}, {">", "<"},
                                              {">=", "<="}, {"<>", "<>"}, {"!=", "<>"}};
        for (const auto& op : kOps)
            if (isOp(tk, op[0]))
                return flipped ? op[1] : (op[0][0] == '!' ? "<>" : op[0]);
        return nullptr;
    }

    // The limits of a term comparing ROWNUM with a number or a parameter ("ROWNUM <= 10",
    // "2 > ROWNUM", "ROWNUM BETWEEN 1 AND :N", in parentheses or not); false for any other term.
    struct Limits {
        long long rows = kEvery;
        std::vector<Tokens> bound;  // of parameters
        // The numbers that pass are 1 up to a bound and no later one, as OR needs: the count a row gets
        // next grows past the bound and never passes again.
        bool prefix = true;
    };
    bool limitOf(Term term, Limits& limits) const {
        while (term.e - term.b > 2 && isOp(t_[term.b], "(") && close(term.b) == term.e - 1)
            ++term.b, --term.e;
        const std::size_t b = term.b, e = term.e;
        const auto add = [&](const std::string& op, const Operand& v) {
            const bool upper = op == "<" || op == "<=";
            if (v.bind) {
                limits.bound.push_back(passing(op, v.token));
                limits.prefix = limits.prefix && upper;
                return;
            }
            const long long n = v.null ? 0 : passing(op, v.n);
            limits.rows = std::min(limits.rows, n);
            limits.prefix = limits.prefix && (upper || v.null || n == kEvery || (op == "=" && v.n == 1));
        };
        Operand v, w;
        if (e - b >= 5 && isWord(t_[b], "ROWNUM") && isWord(t_[b + 1], "BETWEEN")) {
            for (std::size_t k = b + 3; k + 1 < e; ++k)
                if (isWord(t_[k], "AND") && operandOf(b + 2, k, v) && operandOf(k + 1, e, w)) {
                    add(">=", v);
                    add("<=", w);
                    return true;
                }
            return false;
        }
        if (e - b >= 3 && isWord(t_[b], "ROWNUM")) {
            const char* op = comparison(t_[b + 1], false);
            if (!op || !operandOf(b + 2, e, v))
                return false;
            add(op, v);
            return true;
        }
        if (e - b >= 3 && isWord(t_[e - 1], "ROWNUM")) {
            const char* op = comparison(t_[e - 2], true);
            if (!op || !operandOf(b, e - 2, v))
                return false;
            add(op, v);
            return true;
        }
        return false;
    }

    // How many rows the limits keep, as SQL.
    Tokens rowsOf(const Limits& limits) const {
        Tokens out{token(K::Number, std::to_string(limits.rows))};
        if (limits.bound.empty())
            return out;
        return greatestOrLeast(spelling_.leastOf(), {std::move(out)}, limits.bound);
    }

    static Tokens greatestOrLeast(const char* fn, std::vector<Tokens> a, const std::vector<Tokens>& b) {
        a.insert(a.end(), b.begin(), b.end());
        if (a.size() == 1)  // one argument would make MIN and MAX aggregates
            return a[0];
        Tokens out{token(K::Word, fn), token(K::Op, "(", "")};
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (k > 0)
                out.push_back(token(K::Op, ",", ""));
            append(out, a[k]);
        }
        out.push_back(token(K::Op, ")", ""));
        return out;
    }

    // [b, e) split at its top-level ANDs (not the AND of BETWEEN); hasOr when an OR stands beside them.
    std::vector<Term> conjuncts(std::size_t b, std::size_t e, bool& hasOr) const {
        std::vector<Term> terms;
        std::size_t from = b;
        bool between = false;
        int cases = 0;
        for (std::size_t k = b; k < e; ++k) {
            if (isOp(t_[k], "(")) {
                k = close(k);
            } else if (isWord(t_[k], "CASE")) {
                ++cases;
            } else if (isWord(t_[k], "END")) {
                --cases;
            } else if (isWord(t_[k], "BETWEEN")) {
                between = true;
            } else if (isWord(t_[k], "OR") && cases == 0) {
                hasOr = true;
            } else if (isWord(t_[k], "AND") && cases == 0) {
                if (between) {
                    between = false;
                } else {
                    terms.push_back({from, k});
                    from = k + 1;
                }
            }
        }
        terms.push_back({from, e});
        return terms;
    }

    // DELETE or UPDATE of one table whose WHERE limits ROWNUM: the rows are its first rowids that pass
    // the other terms. False when the WHERE has no ROWNUM term to turn into a limit.
    bool emitLimitedDml(std::size_t end, Tokens& out) const {
        const std::size_t nameAt = isWord(t_[0], "DELETE") ? 2 : isWord(t_[0], "UPDATE") ? 1 : 0;
        if (nameAt == 0)
            return false;
        std::size_t whereAt = end, whereEnd = end;
        for (std::size_t k = nameAt; k < end; ++k) {
            if (isOp(t_[k], "("))
                k = close(k);
            else if (isWord(t_[k], "WHERE") && whereAt == end)
                whereAt = k;
            else if (isWord(t_[k], "RETURNING") && whereAt < end)
                whereEnd = k;
        }
        if (whereAt == end)
            return false;
        bool hasOr = false;
        Limits limits;
        std::vector<Term> kept;
        bool limited = false;
        for (const Term& term : conjuncts(whereAt + 1, whereEnd, hasOr)) {
            if (limitOf(term, limits))
                limited = true;
            else
                kept.push_back(term);
        }
        if (!limited || hasOr)
            return false;
        const std::size_t nameEnd = afterName(nameAt);
        const bool aliased = isWord(t_[nameEnd], "AS");
        const std::string table = nameOf(nameAt, nameEnd);
        if (nameEnd == nameAt || !catalog_.hasTable(table))
            unsupported("ROWNUM in the WHERE of a DELETE or UPDATE of other than one table");
        Tokens key{aliased ? t_[nameEnd + 1] : t_[nameEnd - 1], token(K::Op, ".", ""),
                   token(K::Word, spelling_.rowid(), "")};
        key[0].lead = " ";
        emitRange(0, whereAt + 1, Clause::Other, out);
        append(out, {token(K::Word, spelling_.rowid()), token(K::Word, "IN"), token(K::Op, "("),
                     token(K::Word, "SELECT", "")});
        append(out, key);
        out.push_back(token(K::Word, "FROM"));
        out.insert(out.end(), t_.begin() + static_cast<long>(nameAt),
                   t_.begin() + static_cast<long>(nameEnd + (aliased ? 2 : 0)));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            out.push_back(token(K::Word, k == 0 ? "WHERE" : "AND"));
            emitRange(kept[k].b, kept[k].e, Clause::Where, out);
        }
        orderBy(key, out);
        out.push_back(token(K::Word, "LIMIT"));
        append(out, rowsOf(limits));
        out.push_back(token(K::Op, ")", ""));
        emitRange(whereEnd, end, Clause::Other, out);
        return true;
    }

    // [b, e) split at its top-level ORs.
    std::vector<Term> disjuncts(std::size_t b, std::size_t e) const {
        std::vector<Term> out;
        std::size_t from = b;
        int cases = 0;
        for (std::size_t k = b; k < e; ++k) {
            if (isOp(t_[k], "("))
                k = close(k);
            else if (isWord(t_[k], "CASE"))
                ++cases;
            else if (isWord(t_[k], "END"))
                --cases;
            else if (isWord(t_[k], "OR") && cases == 0)
                out.push_back({from, k}), from = k + 1;
        }
        out.push_back({from, e});
        return out;
    }

    bool mentionsRownum(std::size_t b, std::size_t e) const {
        bool found = false;
        walk(b, e, false, [&](std::size_t k, bool) { found = found || isWord(t_[k], "ROWNUM"); });
        return found;
    }

    // "ROWNUM <= n OR condition": the first n rows pass, and after them those the condition lets through.
    // For a table: its first n rowids (after the other terms) or the condition.
    void emitOrGroup(const Term& group, const std::vector<Term>& kept, std::size_t fromAt,
                     std::size_t whereAt, Tokens& out) const {
        std::vector<Tokens> bounds;
        std::vector<Term> others;
        for (const Term& d : disjuncts(group.b, group.e)) {
            Limits l;
            if (!limitOf(d, l)) {
                others.push_back(d);
                continue;
            }
            if (!l.prefix)
                unsupported(
                    "ROWNUM OR-ed with other conditions other than in \"ROWNUM <= n\" or \"ROWNUM < n\"");
            bounds.push_back(rowsOf(l));
        }
        if (fetchOrder_.empty())
            unsupported("ROWNUM OR-ed with other conditions in a query of other than one table");
        const auto emitKept = [&](Tokens& to) {
            for (const Term& term : kept) {
                emitRange(term.b, term.e, Clause::Where, to);
                to.push_back(token(K::Word, "AND"));
            }
        };
        out.push_back(t_[whereAt]);
        emitKept(out);
        out.push_back(token(K::Op, "("));
        append(out, fetchOrder_);
        append(out, {token(K::Word, "IN"), token(K::Op, "("), token(K::Word, "SELECT", "")});
        append(out, fetchOrder_);
        out.push_back(token(K::Word, "FROM"));
        emitRange(fromAt + 1, whereAt, Clause::From, out);
        if (!kept.empty()) {
            out.push_back(token(K::Word, "WHERE"));
            emitKept(out);
            out.push_back(token(K::Number, "1"));
        }
        orderBy(fetchOrder_, out);
        out.push_back(token(K::Word, "LIMIT"));
        append(out, greatestOrLeast(spelling_.greatestOf(), bounds, {}));
        out.push_back(token(K::Op, ")", ""));
        for (const Term& q : others) {
            out.push_back(token(K::Word, "OR"));
            emitRange(q.b, q.e, Clause::Where, out);
        }
        out.push_back(token(K::Op, ")", ""));
    }

    static bool isAggregate(const SqlToken& tk) {
        static const std::set<std::string> kAggregates = {"AVG",
                                                          "COUNT",
                                                          "MAX",
                                                          "MIN",
                                                          "SUM",
                                                          "STDDEV",
                                                          "STDDEV_POP",
                                                          "STDDEV_SAMP",
                                                          "VARIANCE",
                                                          "VAR_POP",
                                                          "VAR_SAMP",
                                                          "MEDIAN",
                                                          "LISTAGG",
                                                          "COLLECT",
                                                          "CORR",
                                                          "COVAR_POP",
                                                          "COVAR_SAMP",
                                                          "GROUPING",
                                                          "GROUPING_ID",
                                                          "PERCENTILE_CONT",
                                                          "PERCENTILE_DISC",
                                                          "XMLAGG",
                                                          "APPROX_COUNT_DISTINCT"};
        return tk.kind == K::Word && kAggregates.count(upper(tk.text)) > 0;
    }

    // A call of an aggregate at name (name '(' ... ')'), analytic when OVER follows (after KEEP (...)).
    bool aggregateCall(std::size_t name, bool& analytic) const {
        if (!isAggregate(t_[name]) || !isOp(t_[name + 1], "("))
            return false;
        std::size_t k = close(name + 1) + 1;
        if (isWord(t_[k], "KEEP") && isOp(t_[k + 1], "("))
            k = close(k + 1) + 1;
        analytic = isWord(t_[k], "OVER");
        return true;
    }

    // Calls fn(k, inAggregate) for the tokens of [b, e) outside nested queries.
    template <class Fn>
    void walk(std::size_t b, std::size_t e, bool inAggregate, Fn&& fn) const {
        for (std::size_t k = b; k < e; ++k) {
            if (isOp(t_[k], "(")) {
                if (!startsQuery(k + 1, close(k))) {
                    bool analytic = false;
                    bool agg = k > b && aggregateCall(k - 1, analytic) && !analytic;
                    walk(k + 1, close(k), inAggregate || agg, fn);
                }
                k = close(k);
                continue;
            }
            fn(k, inAggregate);
        }
    }

    struct Shape {
        std::size_t fromAt, whereAt, whereEnd, fromEnd;
        bool groupBy = false;
        bool grouped = false;   // GROUP BY, HAVING or an aggregate: one row a group
        bool reorders = false;  // grouped, DISTINCT, analytic or ORDER BY: rows are not given as numbered
        bool distinct = false;
    };

    Shape shapeOf(std::size_t b, std::size_t e) const {
        Shape s{e, e, e, e};
        for (std::size_t k = b; k < e; ++k) {
            Clause c;
            if (s.fromAt < k && s.fromEnd == e && clauseOf(t_[k], c))
                s.fromEnd = k;
            if (isOp(t_[k], "(")) {
                k = close(k);
            } else if (isWord(t_[k], "FROM") && s.fromAt == e) {
                s.fromAt = k;
            } else if (isWord(t_[k], "WHERE")) {
                s.whereAt = k;
            } else if (isWord(t_[k], "GROUP") && isWord(t_[k + 1], "BY")) {
                s.groupBy = s.grouped = true;
                if (s.whereAt < e && s.whereEnd == e)
                    s.whereEnd = k;
            } else if (s.whereAt < e && s.whereEnd == e && clauseOf(t_[k], c)) {
                s.whereEnd = k;
            }
        }
        walk(b, e, false, [&](std::size_t k, bool) {
            const SqlToken& tk = t_[k];
            bool analytic = false;
            if (isWord(tk, "HAVING"))
                s.grouped = true;
            if (aggregateCall(k, analytic) && !analytic)
                s.grouped = true;
            if (isWord(tk, "DISTINCT") || isWord(tk, "UNIQUE") || isWord(tk, "OVER") || isWord(tk, "ORDER"))
                s.reorders = true;
            s.distinct = s.distinct || isWord(tk, "DISTINCT") || isWord(tk, "UNIQUE");
        });
        s.reorders = s.reorders || s.grouped;
        return s;
    }

    // ROWNUM in the select list of a grouped block: Oracle refuses it outside an aggregate; inside one
    // its value depends on the order the rows came in.
    void checkGroupedRownum(std::size_t b, const Shape& s) const {
        if (!s.grouped)
            return;
        walk(b, s.fromAt, false, [&](std::size_t k, bool inAggregate) {
            if (!isWord(t_[k], "ROWNUM"))
                return;
            if (inAggregate)
                unsupported("ROWNUM inside an aggregate");
            if (s.groupBy)
                oracleError(979, "not a GROUP BY expression");
            oracleError(937, "not a single-group group function");
        });
    }

    // The FROM item of a block that has a single one: [b, e) split into the item and its alias.
    // False for a join or a list.
    bool singleItem(std::size_t b, std::size_t e, std::size_t& itemEnd, Tokens& alias) const {
        if (b >= e)
            return false;
        std::size_t k = b;
        if (isOp(t_[k], "(")) {
            k = close(k) + 1;
        } else if (t_[k].kind == K::Word || t_[k].kind == K::Quoted) {
            while (k + 2 < e && isOp(t_[k + 1], ".") &&
                   (t_[k + 2].kind == K::Word || t_[k + 2].kind == K::Quoted))
                k += 2;
            ++k;
        } else {
            return false;
        }
        itemEnd = k;
        if (k < e && isWord(t_[k], "AS"))
            ++k;
        if (k + 1 == e && isName(t_[k])) {
            alias = {t_[k]};
            return true;
        }
        if (k != e || isWord(t_[k - 1], "AS"))
            return false;
        if (!isOp(t_[b], "(")) {  // the table's own name qualifies its columns
            alias = {t_[itemEnd - 1]};
            alias[0].lead = " ";
        }
        return true;
    }

    // Index after a table's name (dotted or not) starting at k; k itself when none starts there.
    std::size_t afterName(std::size_t k) const {
        if (t_[k].kind != K::Word && t_[k].kind != K::Quoted)
            return k;
        while (k + 2 < t_.size() && isOp(t_[k + 1], ".") &&
               (t_[k + 2].kind == K::Word || t_[k + 2].kind == K::Quoted))
            k += 2;
        return k + 1;
    }

    // The name of [b, e) as the catalog takes it: its parts unquoted, joined by dots.
    std::string nameOf(std::size_t b, std::size_t e) const {
        std::string name;
        for (std::size_t k = b; k < e; k += 2) {
            std::string part = t_[k].text;
            if (t_[k].kind == K::Quoted) {
                part = part.substr(1, part.size() - 2);
                for (std::size_t q = part.find("\"\""); q != std::string::npos; q = part.find("\"\"", q + 1))
                    part.erase(q, 1);
            }
            name += (k == b ? "" : ".") + part;
        }
        return name;
    }

    // "alias.ROWID" when the block reads one table, empty otherwise.
    Tokens tableOrder(const Shape& s) const {
        std::size_t itemEnd = 0;
        Tokens alias;
        if (s.fromAt >= s.fromEnd || !singleItem(s.fromAt + 1, s.fromEnd, itemEnd, alias) ||
            isOp(t_[s.fromAt + 1], "(") || itemEnd != afterName(s.fromAt + 1))
            return {};
        if (!catalog_.hasTable(nameOf(s.fromAt + 1, itemEnd)))
            return {};
        alias[0].lead = " ";
        append(alias, {token(K::Op, ".", ""), token(K::Word, spelling_.rowid(), "")});
        return alias;
    }

    void emitSelect(std::size_t b, std::size_t e, bool compound, Tokens& out) const {
        Tokens outer = std::move(fetchOrder_);
        const bool outerOrderable = orderable_;
        const Shape shape = shapeOf(b, e);
        fetchOrder_ = tableOrder(shape);
        orderable_ = !shape.grouped && !shape.distinct;
        emitBlock(b, e, compound, out);
        fetchOrder_ = std::move(outer);
        orderable_ = outerOrderable;
    }

    static void orderBy(const Tokens& key, Tokens& out) {
        if (key.empty())
            return;
        append(out, {token(K::Word, "ORDER"), token(K::Word, "BY")});
        append(out, key);
    }

    void emitBlock(std::size_t b, std::size_t e, bool compound, Tokens& out) const {
        const Shape shape = shapeOf(b, e);
        checkGroupedRownum(b, shape);
        const std::size_t whereAt = shape.whereAt, whereEnd = shape.whereEnd;
        std::vector<Term> terms;
        bool hasOr = false;
        if (whereAt < e)
            terms = conjuncts(whereAt + 1, whereEnd, hasOr);
        Limits limits;
        std::vector<Term> kept;
        bool limited = false;
        std::vector<Term> orGroups;  // terms that OR ROWNUM with other conditions
        if (hasOr && mentionsRownum(whereAt + 1, whereEnd)) {
            orGroups.push_back({whereAt + 1, whereEnd});
        } else if (!hasOr) {
            for (const Term& term : terms) {
                Term inner = term;
                while (inner.e - inner.b > 2 && isOp(t_[inner.b], "(") && close(inner.b) == inner.e - 1)
                    ++inner.b, --inner.e;
                if (limitOf(term, limits))
                    limited = true;
                else if (disjuncts(inner.b, inner.e).size() > 1 && mentionsRownum(inner.b, inner.e))
                    orGroups.push_back(inner);
                else
                    kept.push_back(term);
            }
        }
        if (!orGroups.empty()) {
            if (limited || orGroups.size() > 1)
                unsupported("ROWNUM OR-ed with other conditions next to another ROWNUM condition");
            emitClauses(b, whereAt, Clause::Other, out);
            emitOrGroup(orGroups[0], kept, shape.fromAt, whereAt, out);
            emitClauses(whereEnd, e, Clause::Other, out);
            return;
        }
        if (!limited) {
            emitClauses(b, e, Clause::Other, out);
            return;
        }
        Tokens limit{token(K::Word, "LIMIT")};
        append(limit, rowsOf(limits));
        // A subquery with only LIMIT may be merged into the query around it, which would then limit its
        // own result (SQLite may pick any rows for a LIMIT without ORDER BY); OFFSET keeps it apart.
        Tokens fenced = limit;
        append(fenced, {token(K::Word, "OFFSET"), token(K::Number, "0")});
        Tokens body;
        // The WHERE without its ROWNUM terms (none left: no WHERE).
        const auto emitKept = [&](Tokens& to) {
            if (kept.empty())
                return;
            to.push_back(t_[whereAt]);
            for (std::size_t k = 0; k < kept.size(); ++k) {
                if (k > 0)
                    to.push_back(token(K::Word, "AND"));
                emitRange(kept[k].b, kept[k].e, Clause::Where, to);
            }
        };
        if (shape.reorders) {
            // The rows are numbered before the block groups or orders them: the limit cuts its FROM item.
            std::size_t itemEnd = 0;
            Tokens alias;
            if (shape.fromAt >= whereAt || !singleItem(shape.fromAt + 1, whereAt, itemEnd, alias))
                unsupported("ROWNUM in the WHERE of a join that groups, aggregates or orders its rows");
            // The select list numbers the rows of the cut item in the order they come from it.
            const Tokens order = std::move(fetchOrder_);
            fetchOrder_.clear();
            emitClauses(b, shape.fromAt + 1, Clause::Other, body);
            append(body, {token(K::Op, "("), token(K::Word, "SELECT", ""), token(K::Op, "*"),
                          token(K::Word, "FROM")});
            emitRange(shape.fromAt + 1, whereAt, Clause::From, body);
            emitKept(body);
            orderBy(order, body);
            append(body, fenced);
            body.push_back(token(K::Op, ")", ""));
            append(body, alias);
            emitClauses(whereEnd, e, Clause::Other, body);
            append(out, body);
            return;
        }
        emitClauses(b, whereAt, Clause::Other, body);
        emitKept(body);
        emitClauses(whereEnd, e, Clause::Where, body);
        orderBy(fetchOrder_, body);
        append(body, compound || nesting_ > 0 ? fenced : limit);
        if (compound) {  // a member of UNION cannot carry LIMIT itself
            std::string lead = body.front().lead;
            body.front().lead = "";
            append(out, {token(K::Word, "SELECT", lead), token(K::Op, "*"), token(K::Word, "FROM"),
                         token(K::Op, "(")});
            append(out, body);
            out.push_back(token(K::Op, ")", ""));
        } else {
            append(out, body);
        }
    }
};

}  // namespace

Tokens rewriteRownum(const Tokens& t, const RoutineCatalog& catalog, const Spelling& spelling) {
    return RownumRewriter(t, catalog, spelling).run();
}

}  // namespace server::rewrite
