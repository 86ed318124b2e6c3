// The select list as Oracle names it: names without quotes in upper case (an alias abc is the column
// ABC), and an expression without an alias headed by its own text, not by what the translation made of it.
#include <algorithm>

#include "server/dialect/OracleRewrite.h"

namespace server::rewrite {

using K = SqlToken::Kind;

Tokens upperNames(Tokens t) {
    for (SqlToken& tk : t)
        if (tk.kind == K::Word)
            tk.text = upperName(tk.text);
    return t;
}

namespace {

bool isSetOperator(const SqlToken& tk) {
    return isWord(tk, "UNION") || isWord(tk, "INTERSECT") || isWord(tk, "MINUS") || isWord(tk, "EXCEPT");
}

bool endsOperand(const SqlToken& tk) {
    if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind || tk.kind == K::Quoted)
        return true;
    return isOp(tk, ")") || isWord(tk, "END") || (tk.kind == K::Word && !isKeyword(tk));
}

// Oracle's heading of an expression: its text in upper case without blanks ("NVL(X,0)").
std::string heading(const Tokens& t, std::size_t b, std::size_t e, const db::SqlParams& binds) {
    std::string h;
    for (std::size_t k = b; k < e; ++k) {
        const SqlToken& tk = t[k];
        if (tk.kind == K::Bind)
            h += ":" + binds.names[static_cast<std::size_t>(tk.param)];
        else
            h += tk.kind == K::Quoted ? tk.text : upperName(tk.text);
    }
    return h;
}

// The heading an item needs, or "" when the engine already names it as Oracle does (an alias, a column).
std::string itemHeading(const Tokens& t, std::size_t b, std::size_t e, const RoutineCatalog& catalog,
                        const db::SqlParams& binds) {
    if (e == b || isOp(t[e - 1], "*"))
        return {};
    if (e - b >= 2 && (t[e - 1].kind == K::Quoted || (t[e - 1].kind == K::Word && !isKeyword(t[e - 1]))) &&
        (isWord(t[e - 2], "AS") || endsOperand(t[e - 2])) && !isOp(t[e - 2], "."))
        return {};  // aliased
    bool chain = true;
    for (std::size_t k = b; k < e && chain; ++k)
        chain = (k - b) % 2 == 0 ? t[k].kind == K::Word || t[k].kind == K::Quoted : isOp(t[k], ".");
    if (!chain || (e - b) % 2 == 0)
        return heading(t, b, e, binds);
    // A name: a column keeps its own; SYSDATE, USER, a routine or a sequence value are headed by it.
    const std::string last = upper(t[e - 1].text);
    if (e - b == 1)
        return last == "SYSDATE" || last == "USER" || last == "CURRENT_DATE" ? last : std::string();
    if (last == "NEXTVAL" || last == "CURRVAL")
        return last;
    const std::string full = heading(t, b, e, binds);
    return catalog.hasFunction(full) ? full : std::string();
}

}  // namespace

Tokens headings(const Tokens& t, const RoutineCatalog& catalog, const db::SqlParams& binds) {
    std::vector<long> m = matchParens(t);
    std::vector<std::pair<std::size_t, std::string>> named;  // after which token, which heading
    for (std::size_t s = 0; s < t.size(); ++s) {
        if (!isWord(t[s], "SELECT"))
            continue;
        std::size_t b = s + 1;
        if (isWord(t[b], "DISTINCT") || isWord(t[b], "UNIQUE") || isWord(t[b], "ALL"))
            ++b;
        for (std::size_t k = b;; ++k) {
            const SqlToken& tk = t[k];
            if (isOp(tk, "(")) {
                k = static_cast<std::size_t>(m[k]);
                continue;
            }
            const bool last = tk.kind == K::End || isOp(tk, ")") || isWord(tk, "FROM") || isWord(tk, "INTO") ||
                              isSetOperator(tk);
            if (!last && !isOp(tk, ","))
                continue;
            std::string h = itemHeading(t, b, k, catalog, binds);
            if (!h.empty())
                named.emplace_back(k - 1, std::move(h));
            if (last)
                break;
            b = k + 1;
        }
    }
    if (named.empty())
        return t;
    Tokens out;
    std::size_t next = 0;
    std::sort(named.begin(), named.end());
    for (std::size_t k = 0; k < t.size(); ++k) {
        out.push_back(t[k]);
        for (; next < named.size() && named[next].first == k; ++next) {
            std::string quoted = "\"";
            for (char c : named[next].second)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            append(out, {token(K::Word, "AS"), token(K::Quoted, quoted + "\"")});
        }
    }
    return out;
}

}  // namespace server::rewrite
