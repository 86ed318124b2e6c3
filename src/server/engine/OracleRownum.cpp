// ROWNUM: a row number in the select list, a LIMIT for the simple WHERE conditions.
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
        out.push_back(t_[open]);
        if (startsQuery(open + 1, close(open)))
            emitQuery(open + 1, close(open), out);
        else
            emitRange(open + 1, close(open), c, out);
        out.push_back(t_[close(open)]);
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
        for (std::size_t k = 0; k < members.size(); ++k) {
            emitSelect(members[k].first, members[k].second, members.size() > 1, out);
            if (k < ops.size())
                out.insert(out.end(), t_.begin() + ops[k].first, t_.begin() + ops[k].second);
        }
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
            return {token(K::Number, std::to_string(static_cast<long long>(std::max(0.0, limit))))};
        }
        SqlToken bind = v;
        bind.lead = "";
        if (eq)
            return {token(K::Word, "(CASE WHEN"), bind, token(K::Word, "= 1 THEN 1 ELSE 0 END)")};
        if (le)
            return {token(K::Word, "MAX(CAST("), bind, token(K::Word, "AS INTEGER), 0)")};
        return {token(K::Word, "MAX(CAST(CEIL("), bind, token(K::Word, ") AS INTEGER) - 1, 0)")};
    }

    void emitSelect(std::size_t b, std::size_t e, bool compound, Tokens& out) const {
        std::size_t whereAt = e, whereEnd = e;
        for (std::size_t k = b; k < e; ++k) {
            Clause c;
            if (isOp(t_[k], "(")) {
                k = close(k);
            } else if (isWord(t_[k], "WHERE")) {
                whereAt = k;
            } else if (whereAt < e && whereEnd == e && clauseOf(t_[k], c)) {
                whereEnd = k;
            }
        }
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
        Tokens body;
        emitClauses(b, whereAt, Clause::Other, body);
        if (!kept.empty()) {
            body.push_back(t_[whereAt]);
            for (std::size_t k = 0; k < kept.size(); ++k) {
                if (k > 0)
                    body.push_back(token(K::Word, "AND"));
                emitRange(kept[k].b, kept[k].e, Clause::Where, body);
            }
        }
        emitClauses(whereEnd, e, Clause::Where, body);
        body.push_back(token(K::Word, "LIMIT"));
        if (limits.size() == 1) {
            append(body, limits[0]);
        } else {
            body.push_back(token(K::Word, "MIN("));
            for (std::size_t k = 0; k < limits.size(); ++k) {
                if (k > 0)
                    body.push_back(token(K::Op, ",", ""));
                append(body, limits[k]);
            }
            body.push_back(token(K::Op, ")", ""));
        }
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
