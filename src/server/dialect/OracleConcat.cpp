// a || b: Oracle reads a null operand as empty text; + - || share one precedence.
#include <algorithm>
#include <cmath>
#include <set>

#include "server/dialect/OracleRewrite.h"

namespace server::rewrite {

namespace {

using K = SqlToken::Kind;

// Finds operand boundaries in t by index: starts are inclusive, ends are one past the last token,
// and -1 means no operand could be read. t is a reference and m is its parenthesis table, so any
// edit of t makes the object stale; both passes below build a new one on each round.
struct Concat {
    const Tokens& t;
    std::vector<long> m;

    // Separates binary signs from unary ones: a sign is binary when the token before it ends an
    // operand. In "A - -B" the first minus follows A, the second follows an operator. A negative k
    // lies before the statement and ends nothing.
    bool endsOperand(long k) const {
        if (k < 0)
            return false;
        const SqlToken& tk = t[k];
        if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind || tk.kind == K::Quoted)
            return true;
        // END must be accepted here, because isKeyword lists it and the last test would reject it.
        if (isOp(tk, ")") || isWord(tk, "END"))
            return true;
        return tk.kind == K::Word && !isKeyword(tk);
    }
    long chainStart(long k) const {
        while (k >= 2 && isOp(t[k - 1], ".") && (t[k - 2].kind == K::Word || t[k - 2].kind == K::Quoted))
            k -= 2;
        return k;
    }
    long primaryStart(long k) const {
        const SqlToken& tk = t[k];
        if (isOp(tk, ")")) {
            long open = m[k];
            // In "SUM(X) OVER (...)" the operand starts at SUM, so the search goes on from the
            // parenthesis that closes the arguments.
            if (open >= 2 && isWord(t[open - 1], "OVER") && isOp(t[open - 2], ")"))
                return primaryStart(open - 2);
            if (open >= 1 && isName(t[open - 1]))
                return chainStart(open - 1);
            return open;
        }
        // Walks back to the CASE of this END. Each inner END raises depth and each CASE lowers it,
        // so nested expressions pair off before the outer CASE brings it to 0.
        if (isWord(tk, "END")) {
            int depth = 0;
            for (long p = k; p >= 0; --p) {
                if (isOp(t[p], ")"))
                    p = m[p];
                else if (isWord(t[p], "END"))
                    ++depth;
                else if (isWord(t[p], "CASE") && --depth == 0)
                    return p;
            }
            return -1;
        }
        if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind)
            return k;
        if (isName(tk))
            return chainStart(k);
        return -1;
    }
    long termStart(long k) const {
        long s = primaryStart(k);
        if (s < 0)
            return -1;
        // Takes in unary signs only; a sign with an operand before it is left for the caller as a
        // chain operator.
        while (s >= 1 && (isOp(t[s - 1], "-") || isOp(t[s - 1], "+")) && !endsOperand(s - 2))
            --s;
        // * and / bind tighter than the additive operators, so all their factors belong to one
        // term: from C in "A * B / C" this returns the index of A.
        if (s >= 2 && (isOp(t[s - 1], "*") || isOp(t[s - 1], "/")))
            return termStart(s - 2);
        return s;
    }
    // Forward counterpart of primaryStart. The closing End token keeps the look-ahead for dots,
    // "(" and OVER inside the vector.
    long primaryEnd(long k) const {
        const SqlToken& tk = t[k];
        if (isOp(tk, "("))
            return m[k] + 1;
        if (isWord(tk, "CASE")) {
            int depth = 0;
            for (long p = k; p < static_cast<long>(t.size()); ++p) {
                if (isOp(t[p], "("))
                    p = m[p];
                else if (isWord(t[p], "CASE"))
                    ++depth;
                else if (isWord(t[p], "END") && --depth == 0)
                    return p + 1;
            }
            return -1;
        }
        if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind)
            return k + 1;
        if (!isName(tk) && !isWord(tk, "NULL"))
            return -1;
        long j = k;
        while (isOp(t[j + 1], ".") && (t[j + 2].kind == K::Word || t[j + 2].kind == K::Quoted))
            j += 2;
        ++j;
        if (isOp(t[j], "(")) {
            j = m[j] + 1;
            if (isWord(t[j], "OVER") && isOp(t[j + 1], "("))
                j = m[j + 1] + 1;
        }
        return j;
    }
    // Skips unary signs, then takes factors for as long as * or / follows. A missing factor gives
    // -1, which ends the loop and reaches the caller.
    long termEnd(long k) const {
        while (isOp(t[k], "-") || isOp(t[k], "+"))
            ++k;
        long e = primaryEnd(k);
        while (e >= 0 && (isOp(t[e], "*") || isOp(t[e], "/")))
            e = termEnd(e + 1);
        return e;
    }
};

bool isAdditive(const SqlToken& tk) {
    return isOp(tk, "||") || isOp(tk, "+") || isOp(tk, "-");
}

}  // namespace

// Each round replaces the whole additive chain around the first || and searches again, which also
// reaches a || nested in an operand. The loop ends when no || token is left, so Spelling::concat
// must not write one.
Tokens concatenation(Tokens t, const Spelling& spelling) {
    for (;;) {
        auto bar = std::find_if(t.begin(), t.end(), [](const SqlToken& tk) { return isOp(tk, "||"); });
        if (bar == t.end())
            return t;
        Concat c{t, matchParens(t)};
        long at = bar - t.begin();
        long s = at > 0 ? c.termStart(at - 1) : -1;
        // Moves left over earlier terms of equal precedence: for "A - B || C" the chain starts at
        // A, not at B.
        while (s >= 2 && isAdditive(t[s - 1]) && c.endsOperand(s - 2))
            s = c.termStart(s - 2);
        if (s < 0)
            oracleError(936, "missing expression before ||");
        struct Item {
            std::string op;
            long b, e;
        };
        std::vector<Item> items{{"", s, c.termEnd(s)}};
        // Cuts the chain into terms, each holding the operator before it. "A - B || C" gives A
        // with no operator, B with "-" and C with "||".
        while (items.back().e >= 0 && isAdditive(t[items.back().e])) {
            long b = items.back().e + 1;
            items.push_back({t[b - 1].text, b, c.termEnd(b)});
        }
        if (items.back().e < 0)
            oracleError(936, "missing expression after ||");
        auto slice = [&](const Item& it) { return Tokens(t.begin() + it.b, t.begin() + it.e); };
        Tokens acc = slice(items[0]);
        bool text = false;  // acc is a concatenation's text
        // Folds from the left. Consecutive || operands share one concat call, while + and - wrap
        // the result so far in parentheses: "1 || 2 + 3" becomes the text of 1 and 2, read as a
        // number, plus 3.
        for (std::size_t k = 1; k < items.size();) {
            if (items[k].op == "||") {
                Tokens args = acc;
                for (; k < items.size() && items[k].op == "||"; ++k) {
                    args.push_back(token(K::Op, ",", ""));
                    append(args, slice(items[k]));
                }
                acc = spelling.concat(args, "");
                text = true;
            } else {
                // Oracle reads a text added to or taken from as a number.
                Tokens sum{token(K::Op, "(", "")};
                append(sum, text ? spelling.textAsNumber(acc) : acc);
                sum.push_back(token(K::Op, items[k].op));
                append(sum, slice(items[k]));
                sum.push_back(token(K::Op, ")", ""));
                acc = sum;
                text = false;
                ++k;
            }
        }
        // The replacement takes over the spacing and comments before the old chain; they must be
        // read before the erase.
        acc.front().lead = t[s].lead;
        long end = items.back().e;
        t.erase(t.begin() + s, t.begin() + end);
        t.insert(t.begin() + s, acc.begin(), acc.end());
    }
}

}  // namespace server::rewrite

namespace server::rewrite {

// a - b where neither side is a number written out: fn(a, b), the left side the whole chain of + and -
// before it (they associate to the left).
Tokens subtraction(Tokens t, const std::string& fn) {
    for (std::size_t from = 1;;) {
        Concat c{t, matchParens(t)};
        long at = -1;
        // Starting at 1 is enough, since a minus at index 0 has no left operand. Unary minuses are
        // passed over.
        for (std::size_t k = from; k + 1 < t.size() && at < 0; ++k)
            if (isOp(t[k], "-") && c.endsOperand(static_cast<long>(k) - 1))
                at = static_cast<long>(k);
        if (at < 0)
            return t;
        long s = c.termStart(at - 1);
        while (s >= 2 && isAdditive(t[s - 1]) && c.endsOperand(s - 2))
            s = c.termStart(s - 2);
        const long e = c.termEnd(at + 1);
        if (s < 0 || e < 0)
            oracleError(936, "missing expression");
        // Only a side that is a single Number token counts as written out: "D - 1" keeps its
        // minus, while "D + 1 - E" has three tokens on the left and becomes fn(D + 1, E).
        const bool literal = (at - s == 1 && t[s].kind == SqlToken::Number) ||
                             (e - at == 2 && t[at + 1].kind == SqlToken::Number);
        if (literal) {
            from = static_cast<std::size_t>(at) + 1;
            continue;
        }
        Tokens args(t.begin() + s, t.begin() + at);
        args.push_back(token(SqlToken::Op, ",", ""));
        args.insert(args.end(), t.begin() + at + 1, t.begin() + e);
        Tokens with = call(fn, t[s].lead, args);
        t.erase(t.begin() + s, t.begin() + e);
        t.insert(t.begin() + s, with.begin(), with.end());
        // Resumes just after the function name, so minuses inside the arguments are visited too.
        // "A - B - C" first gives fn(A, B) - C, then fn(fn(A, B), C).
        from = static_cast<std::size_t>(s) + 1;
    }
}

}  // namespace server::rewrite
