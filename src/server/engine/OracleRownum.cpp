// ROWNUM: a row number in the select list, a LIMIT for the simple WHERE conditions. Oracle numbers the
// rows as the FROM and WHERE give them, before grouping, aggregates, DISTINCT, analytic functions and
// ORDER BY: in a block that has any of those the limit goes on its FROM item, not on its result.
#include <algorithm>
#include <cmath>
#include <set>

#include "server/engine/OracleFunctions.h"
#include "server/engine/OracleRewrite.h"

namespace server::rewrite {

namespace {

using K = SqlToken::Kind;

class RownumRewriter {
public:
    explicit RownumRewriter(const Tokens& t) : t_(t), m_(matchParens(t)) {}

    Tokens run() {
        Tokens out;
        std::size_t end = t_.size() - 1;
        if (startsQuery(0, end))
            emitQuery(0, end, out);
        else
            emitRange(0, end, Clause::Other, out);
        out.push_back(t_.back());
        return out;
    }

private:
    enum class Clause { Select, From, Where, Group, Having, Order, Other };

    const Tokens& t_;
    std::vector<long> m_;
    mutable int nesting_ = 0;  // parentheses around the block being emitted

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

    void rownum(Clause c, const SqlToken& tk, Tokens& out) const {
        if (c != Clause::Select)
            unsupported(
                "ROWNUM other than in the select list or in \"ROWNUM = 1\", \"ROWNUM <= n\", "
                "\"ROWNUM < n\" conditions AND-ed to a WHERE");
        append(out, call("ROW_NUMBER", tk.lead));
        append(out, {token(K::Word, "OVER"), token(K::Op, "("), token(K::Op, ")", "")});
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
                rownum(c, t_[i], out);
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
                rownum(c, t_[i], out);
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
        emitClauses(orderAt, e, Clause::Order, out);
    }

    struct Term {
        std::size_t b, e;
    };

    // LIMIT expression of a "ROWNUM op value" term, or empty when the term is something else.
    Tokens limitOf(const Term& term) const {
        if (term.e - term.b != 3 || !isWord(t_[term.b], "ROWNUM"))
            return {};
        const SqlToken& op = t_[term.b + 1];
        const SqlToken& v = t_[term.b + 2];
        bool eq = isOp(op, "="), le = isOp(op, "<="), lt = isOp(op, "<");
        if (!(eq || le || lt) || (v.kind != K::Number && v.kind != K::Bind))
            return {};
        if (v.kind == K::Number) {
            double n = std::strtod(v.text.c_str(), nullptr);
            double limit = eq ? (n == 1 ? 1 : 0) : le ? std::floor(n) : std::ceil(n) - 1;
            // A bound beyond any row count keeps every row (and stays inside the integer it becomes).
            const double inteiro = std::isnan(limit) ? 0.0 : std::clamp(limit, 0.0, 9.0e18);
            return {token(K::Number, std::to_string(static_cast<long long>(inteiro)))};
        }
        SqlToken bind = v;
        bind.lead = "";
        if (eq)
            return {token(K::Word, "(CASE WHEN"), bind, token(K::Word, "= 1 THEN 1 ELSE 0 END)")};
        if (le)
            return {token(K::Word, "MAX(CAST("), bind, token(K::Word, "AS INTEGER), 0)")};
        return {token(K::Word, "MAX(CAST(CEIL("), bind, token(K::Word, ") AS INTEGER) - 1, 0)")};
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
        std::size_t fromAt, whereAt, whereEnd;
        bool groupBy = false;
        bool grouped = false;   // GROUP BY, HAVING or an aggregate: one row a group
        bool reorders = false;  // grouped, DISTINCT, analytic or ORDER BY: rows are not given as numbered
    };

    Shape shapeOf(std::size_t b, std::size_t e) const {
        Shape s{e, e, e};
        for (std::size_t k = b; k < e; ++k) {
            Clause c;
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

    void emitSelect(std::size_t b, std::size_t e, bool compound, Tokens& out) const {
        const Shape shape = shapeOf(b, e);
        checkGroupedRownum(b, shape);
        const std::size_t whereAt = shape.whereAt, whereEnd = shape.whereEnd;
        std::vector<Term> terms;
        bool hasOr = false;
        if (whereAt < e) {
            std::size_t tb = whereAt + 1;
            bool between = false;
            int cases = 0;
            for (std::size_t k = whereAt + 1; k < whereEnd; ++k) {
                if (isOp(t_[k], "("))
                    k = close(k);
                else if (isWord(t_[k], "CASE"))
                    ++cases;
                else if (isWord(t_[k], "END"))
                    --cases;
                else if (isWord(t_[k], "BETWEEN"))
                    between = true;
                else if (isWord(t_[k], "OR") && cases == 0)
                    hasOr = true;
                else if (isWord(t_[k], "AND") && cases == 0) {
                    if (between) {
                        between = false;
                    } else {
                        terms.push_back({tb, k});
                        tb = k + 1;
                    }
                }
            }
            terms.push_back({tb, whereEnd});
        }
        std::vector<Tokens> limits;
        std::vector<Term> kept;
        for (const Term& term : terms) {
            Tokens l = limitOf(term);
            if (l.empty())
                kept.push_back(term);
            else
                limits.push_back(std::move(l));
        }
        if (limits.empty()) {
            emitClauses(b, e, Clause::Other, out);
            return;
        }
        if (hasOr)
            unsupported("ROWNUM in a WHERE that has OR");
        Tokens limit{token(K::Word, "LIMIT")};
        if (limits.size() == 1) {
            append(limit, limits[0]);
        } else {
            append(limit, {token(K::Word, "MIN"), token(K::Op, "(", "")});
            for (std::size_t k = 0; k < limits.size(); ++k) {
                if (k > 0)
                    limit.push_back(token(K::Op, ",", ""));
                append(limit, limits[k]);
            }
            limit.push_back(token(K::Op, ")", ""));
        }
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
            emitClauses(b, shape.fromAt + 1, Clause::Other, body);
            append(body, {token(K::Op, "("), token(K::Word, "SELECT", ""), token(K::Op, "*"),
                          token(K::Word, "FROM")});
            emitRange(shape.fromAt + 1, whereAt, Clause::From, body);
            emitKept(body);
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

Tokens rewriteRownum(const Tokens& t) {
    return RownumRewriter(t).run();
}

}  // namespace server::rewrite
