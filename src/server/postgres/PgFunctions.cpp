// Oracle's functions on the server with Oracle's meaning, where PostgreSQL's own (or orafce's) differ.
#include <map>
#include <set>

#include "server/postgres/PgRewrite.h"

namespace server::pg {

namespace {

using namespace rewrite;
using K = SqlToken::Kind;

// Rewrites calls of Oracle's functions in a list of tokens into SQL that gives Oracle's answer on
// PostgreSQL. range copies the tokens and offers each unqualified call to rewrite, which builds
// the replacement from arguments that arg has sent through range again, so nested calls are
// rewritten too. The listaggs flag divides the work: one setting touches LISTAGG alone, the other
// everything but LISTAGG, and a full translation needs both. The input is only read, and all
// positions, those in m_ included, refer to it and not to the output.
Tokens words(std::initializer_list<const char*> ws) {
    Tokens out;
    for (const char* w : ws)
        out.push_back(token(K::Word, w));
    return out;
}

// A model of TO_CHAR for a number: digits, separators and the number elements, nothing of a date's.
bool numberModel(const std::string& model) {
    std::string u = db::upperAscii(model);
    bool digit = false;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const char c = u[i];
        // The pairs are taken whole because their letters are not allowed singly: FM990D00 passes,
        // while DD/MM/YYYY fails at the slash.
        if (c == '0' || c == '9')
            digit = true;
        else if (u.compare(i, 2, "FM") == 0 || u.compare(i, 2, "MI") == 0 || u.compare(i, 2, "PR") == 0)
            ++i;
        else if (std::string(",.GDVS$BLCEX ").find(c) == std::string::npos)
            return false;
    }
    // A model made of allowed letters alone, such as D or CC, is a date's; only a digit place
    // makes it a number's.
    return digit;
}

// The text functions whose empty answer PostgreSQL keeps and Oracle reads as null.
const std::set<std::string> kTextResults = {"UPPER", "LOWER", "INITCAP", "SUBSTR",  "LPAD",      "RPAD",
                                            "TRIM",  "LTRIM", "RTRIM",   "REPLACE", "TRANSLATE", "CHR"};

class Functions {
public:
    Functions(const Tokens& t, bool listaggs) : t_(t), m_(matchParens(t)), listaggs_(listaggs) {}

    Tokens run() {
        Tokens out;
        range(0, t_.size(), out);
        return out;
    }

private:
    const Tokens& t_;
    std::vector<long> m_;
    bool listaggs_;

    // Valid only for the position of an opening parenthesis, for which m_ holds the position of
    // its closing one.
    std::size_t close(std::size_t open) const { return static_cast<std::size_t>(m_[open]); }

    void range(std::size_t b, std::size_t e, Tokens& out) const {
        for (std::size_t k = b; k < e; ++k) {
            const SqlToken& tk = t_[k];
            // A dot before the word marks a qualified name, someone's own function, which is left
            // alone. When rewrite declines it has added nothing to out, so the word is copied here
            // and the loop goes on into its arguments, where nested calls still get their turn.
            if (tk.kind == K::Word && k + 1 < e && isOp(t_[k + 1], "(") && !(k > 0 && isOp(t_[k - 1], ".")) &&
                rewrite(k, out, k)) {
                continue;
            }
            out.push_back(tk);
        }
    }

    Tokens arg(std::pair<std::size_t, std::size_t> a) const {
        Tokens out;
        range(a.first, a.second, out);
        // Gives an argument one space in front however it was written; an empty one stays empty.
        if (!out.empty())
            out.front().lead = " ";
        return out;
    }

    // The call at k rewritten into out; k moves to its last token. False: the call stays as written.
    bool rewrite(std::size_t at, Tokens& out, std::size_t& k) const {
        const std::string name = upper(t_[at].text);
        const std::size_t open = at + 1, end = close(open);
        // Each argument is a pair of positions, the second one past its last token. The number of
        // arguments is part of most tests below, so a call with an unexpected number stays as
        // written.
        const auto args = items(t_, m_, open + 1, end);
        const std::string& lead = t_[at].lead;
        const auto n = args.size();
        Tokens with;
        if (listaggs_ != (name == "LISTAGG"))
            return false;
        if (name == "NVL" && n == 2) {
            with = call("COALESCE", lead, join({arg(args[0]), arg(args[1])}));
        } else if (name == "NVL2" && n == 3) {
            with = caseOf(lead, {{isNotNull(arg(args[0])), arg(args[1])}}, arg(args[2]));
        } else if (name == "DECODE" && n >= 3) {
            const Tokens subject = parenthesized(arg(args[0]));
            std::vector<std::pair<Tokens, Tokens>> whens;
            std::size_t i = 1;
            // Takes search and result in pairs; a last argument without a partner is the default.
            // DECODE(x, 1, 'A', 'B') has one pair and the default 'B', while with five arguments
            // there are two pairs and the default is NULL.
            for (; i + 1 < n; i += 2) {
                Tokens test = subject;
                const Tokens search = arg(args[i]);
                if (search.size() == 1 && isWord(search[0], "NULL")) {
                    append(test, words({"IS", "NULL"}));  // the subject's type is then the server's to infer
                } else {
                    // DECODE holds two nulls to be equal, which = would not.
                    append(test, words({"IS", "NOT", "DISTINCT", "FROM"}));
                    append(test, parenthesized(search));
                }
                whens.emplace_back(std::move(test), arg(args[i + 1]));
            }
            with = caseOf(lead, whens, i < n ? arg(args[i]) : Tokens{token(K::Word, "NULL")});
        } else if (name == "CONCAT" && n == 2) {
            with = spelling().concat(join({arg(args[0]), arg(args[1])}), lead);
        } else if (name == "TO_CHAR" && n == 1) {
            with = call(kText, lead, arg(args[0]));
        } else if (name == "TO_CHAR" && n == 2 && args[1].second == args[1].first + 1 &&
                   t_[args[1].first].kind == K::String) {
            // Only a model written as a single literal can be sorted into number or date here; one
            // computed at run time leaves the call as written.
            with = toChar(lead, arg(args[0]), t_[args[1].first].text);
        } else if (name == "TO_DATE" && n == 1) {
            with = call("TO_DATE", lead, join({arg(args[0]), call(kDateFormat, " ")}));
        } else if (name == "REPLACE" && n == 2) {  // Oracle's takes the search out
            with = nullIfEmpty(
                lead, call("REPLACE", "", join({arg(args[0]), arg(args[1]), {token(K::String, "''")}})));
        } else if ((name == "LPAD" || name == "RPAD") && (n == 2 || n == 3)) {
            // A text in SQL holds at most 4000 characters, as Oracle's VARCHAR2 there.
            const Tokens width = parenthesized(arg(args[1]));
            Tokens over = width;
            append(over, {token(K::Op, ">"), token(K::Number, "4000")});
            // TRUNC comes before the cast because PostgreSQL's cast to integer rounds: a width of
            // 10.7 has to give 10, not 11. A width of 5000 becomes 4000.
            Tokens capped = call("TRUNC", "", caseOf("", {{over, {token(K::Number, "4000")}}}, width));
            append(capped, {token(K::Word, "AS"), token(K::Word, "INTEGER")});
            std::vector<Tokens> parts{arg(args[0]), call("CAST", " ", capped)};
            if (n == 3)
                parts.push_back(arg(args[2]));
            with = nullIfEmpty(lead, call(name, "", join(std::move(parts))));
        } else if (kTextResults.count(name)) {
            with = nullIfEmpty(lead, call(name, "", joinArgs(args)));
        } else if (name == "LENGTH" && n == 1) {
            // Oracle takes the length of a number's text, so the value goes through kText first.
            with = call("LENGTH", lead, call(kText, "", arg(args[0])));
        } else if ((name == "GREATEST" || name == "LEAST") && n >= 2) {
            // Oracle's is null when any value is.
            Tokens anyNull;
            for (const auto& a : args) {
                if (!anyNull.empty())
                    anyNull.push_back(token(K::Word, "OR"));
                append(anyNull, parenthesized(arg(a)));
                append(anyNull, words({"IS", "NULL"}));
            }
            // PostgreSQL's own functions skip nulls, GREATEST(1, NULL) being 1, so the test has to
            // stand before the call.
            with = caseOf(lead, {{anyNull, {token(K::Word, "NULL")}}}, call(name, " ", joinArgs(args)));
        } else if (name == "MOD" && n == 2) {
            const Tokens divisor = arg(args[1]);
            // Oracle's MOD(a, 0) is a, where PostgreSQL reports a division by zero; the CASE
            // answers for a zero before MOD is reached.
            Tokens test = parenthesized(divisor);
            append(test, {token(K::Op, "="), token(K::Number, "0")});
            with =
                divisor.size() == 1 && divisor[0].kind == K::Number
                    ? call("MOD", lead, joinArgs(args))
                    : caseOf(lead, {{test, parenthesized(arg(args[0]))}}, call("MOD", " ", joinArgs(args)));
        } else if (name == "POWER" && n == 2) {
            // With two integers PostgreSQL would pick the double precision version; a numeric base
            // keeps the calculation in numeric.
            Tokens base = call("CAST", "", [&] {
                Tokens a = arg(args[0]);
                append(a, {token(K::Word, "AS"), token(K::Word, "NUMERIC")});
                return a;
            }());
            with = call("POWER", lead, join({base, arg(args[1])}));
        } else if (name == "ADD_MONTHS" && n == 2) {
            // Oracle drops the fraction of the months, so 1.9 counts as 1; the cast alone would
            // round it to 2.
            Tokens months = call("TRUNC", "", arg(args[1]));
            append(months, {token(K::Word, "AS"), token(K::Word, "INTEGER")});
            with = call("ADD_MONTHS", lead, join({arg(args[0]), call("CAST", " ", months)}));
        } else if (name == "CAST" && n == 1) {
            with = cast(lead, open, end);
        } else if (name == "LISTAGG") {
            return listagg(at, out, k);
        } else {
            return false;
        }
        append(out, with);
        // On the closing parenthesis, so the loop in range goes on with the token after the call.
        k = end;
        return true;
    }

    static Tokens join(std::vector<Tokens> parts) {
        Tokens out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The comma has no space before it, and the space after it is the one arg puts in
            // front of each argument.
            if (i > 0)
                out.push_back(token(K::Op, ",", ""));
            append(out, parts[i]);
        }
        return out;
    }
    Tokens joinArgs(const std::vector<std::pair<std::size_t, std::size_t>>& args) const {
        std::vector<Tokens> parts;
        for (const auto& a : args)
            parts.push_back(arg(a));
        return join(std::move(parts));
    }
    static Tokens isNotNull(Tokens t) {
        Tokens out = parenthesized(t);
        append(out, words({"IS", "NOT", "NULL"}));
        return out;
    }
    static Tokens nullIfEmpty(const std::string& lead, Tokens value) {
        // value becomes the first argument of NULLIF, so it must be a single expression without a
        // comma of its own at the top level.
        append(value, {token(K::Op, ",", ""), token(K::String, "''")});
        return call("NULLIF", lead, value);
    }
    static Tokens caseOf(const std::string& lead, const std::vector<std::pair<Tokens, Tokens>>& whens,
                         const Tokens& otherwise) {
        Tokens out{token(K::Word, "CASE", lead)};
        for (const auto& [test, value] : whens) {
            out.push_back(token(K::Word, "WHEN"));
            append(out, test);
            out.push_back(token(K::Word, "THEN"));
            // Results and the whole CASE are put in parentheses, so that operators inside an
            // argument or around the original call cannot bind differently.
            append(out, parenthesized(value));
        }
        out.push_back(token(K::Word, "ELSE"));
        append(out, parenthesized(otherwise));
        out.push_back(token(K::Word, "END"));
        return parenthesized(out);
    }

    // TO_CHAR(n, model) with PostgreSQL's number formatting: V as a shift, G and D as the session's
    // characters; a date's model PostgreSQL reads as Oracle does.
    static Tokens toChar(const std::string& lead, Tokens value, const std::string& literal) {
        // Takes off the quotes around the literal.
        std::string model = literal.substr(1, literal.size() - 2);
        if (!numberModel(model))
            return nullIfEmpty(lead, call("TO_CHAR", "", join({value, {token(K::String, literal)}})));
        std::string u = db::upperAscii(model), pgModel;
        int shift = 0;
        bool afterV = false, nls = false;
        for (std::size_t i = 0; i < u.size(); ++i) {
            const char c = u[i];
            // V itself is dropped and the digits after it are counted: 999V99 becomes 99999 with a
            // shift of 2, so 12.3 is multiplied by 100 and shown as 1230.
            if (c == 'V') {
                afterV = true;
                continue;
            }
            if (afterV && (c == '0' || c == '9'))
                ++shift;
            if (c == 'G' || c == 'D')
                nls = true;
            // u has the same length as model, so i fits both, and the other characters keep the
            // case they were written in.
            pgModel += c == 'G' ? ',' : c == 'D' ? '.' : model[i];
        }
        Tokens number = call("CAST", "", [&] {
            Tokens a = value;
            append(a, {token(K::Word, "AS"), token(K::Word, "NUMERIC")});
            return a;
        }());
        if (shift > 0)
            append(number, {token(K::Op, "*"),
                            token(K::Number, "1" + std::string(static_cast<std::size_t>(shift), '0'))});
        Tokens text = call("TO_CHAR", "", join({number, {token(K::String, "'" + pgModel + "'")}}));
        // TRANSLATE swaps both characters in one pass, where two replacements in turn could undo
        // each other. kGroupDecimal has to give the group character first and the decimal one
        // second: with '.,' the text 1,234.50 becomes 1.234,50.
        if (nls)
            text = call("TRANSLATE", "", join({text, {token(K::String, "',.'")}, call(kGroupDecimal, " ")}));
        return nullIfEmpty(lead, text);
    }

    // CAST(x AS type): Oracle's types as the server names them.
    Tokens cast(const std::string& lead, std::size_t open, std::size_t end) const {
        std::size_t as = end;
        for (std::size_t k = open + 1; k < end; ++k) {
            // Jumps over anything in parentheses, so the AS of a CAST nested in the value is not
            // taken for this one's. If none is found, as stays at end.
            if (isOp(t_[k], "("))
                k = close(k);
            else if (isWord(t_[k], "AS"))
                as = k;
        }
        Tokens inner;
        range(open + 1, as, inner);
        if (as == end)
            return call("CAST", lead, inner);
        // From AS on the tokens are copied and not sent through range, since a type with a width,
        // such as CHAR(10), looks like a call.
        inner.push_back(t_[as]);
        std::size_t k = as + 1;
        static const std::map<std::string, const char*> kTypes = {
            {"VARCHAR2", "VARCHAR"},    {"NVARCHAR2", "VARCHAR"}, {"NCHAR", "CHAR"},
            {"NUMBER", "NUMERIC"},      {"DATE", "ORACLE.DATE"},  {"BINARY_DOUBLE", "FLOAT8"},
            {"BINARY_FLOAT", "FLOAT4"}, {"CLOB", "TEXT"},         {"NCLOB", "TEXT"},
            {"LONG", "TEXT"},           {"BLOB", "BYTEA"},        {"RAW", "BYTEA"}};
        const auto mapped = kTypes.find(upper(t_[k].text));
        // A copy of the token keeps its spacing; a type not in the table goes through under its
        // own name.
        SqlToken type = t_[k];
        if (mapped != kTypes.end())
            type.text = mapped->second;
        inner.push_back(type);
        // RAW(n) and BLOB take no width on the server.
        const bool bytes = mapped != kTypes.end() && std::string(mapped->second) == "BYTEA";
        // What follows the type's name is kept, so NUMBER(10,2) becomes NUMERIC(10,2), while
        // RAW(16) becomes plain BYTEA.
        for (++k; k < end; ++k)
            if (!bytes)
                inner.push_back(t_[k]);
        return call("CAST", lead, inner);
    }

    // LISTAGG(x[, sep]) WITHIN GROUP (ORDER BY ...): STRING_AGG of Oracle's texts in that order.
    bool listagg(std::size_t at, Tokens& out, std::size_t& k) const {
        const std::size_t open = at + 1, end = close(open);
        // Three tokens past the call's end, after WITHIN and GROUP, the parenthesis of the
        // ordering must stand. The length is tested first so that the reads after it stay inside
        // the list.
        const std::size_t group = end + 3;
        if (group + 1 >= t_.size() || !isWord(t_[end + 1], "WITHIN") || !isWord(t_[end + 2], "GROUP") ||
            !isOp(t_[group], "(") || !isWord(t_[group + 1], "ORDER"))
            oracleError(906, "missing left parenthesis");
        if (isWord(t_[close(group) + 1], "OVER"))
            unsupported("LISTAGG as an analytic function");
        const auto args = items(t_, m_, open + 1, end);
        // items may give an empty range for the value, so that is tested along with the count.
        if (args.size() > 2 || args[0].first == args[0].second)
            oracleError(909, "invalid number of arguments");
        Tokens inner = call(kText, "", arg(args[0]));
        inner.push_back(token(K::Op, ",", ""));
        // STRING_AGG needs a separator, so one left out or null becomes the empty text through
        // COALESCE.
        Tokens separator = args.size() == 2 ? arg(args[1]) : Tokens{token(K::Word, "NULL")};
        append(separator, {token(K::Op, ",", ""), token(K::String, "''")});
        append(inner, call("COALESCE", " ", separator));
        const std::size_t order = inner.size();
        // PostgreSQL wants the ORDER BY inside the call, after the last argument and without a
        // comma. LISTAGG(n, ';') WITHIN GROUP (ORDER BY n) becomes STRING_AGG(kText's call on n,
        // COALESCE(';', '') ORDER BY n).
        range(group + 1, close(group), inner);
        inner[order].lead = " ";
        append(out, call("STRING_AGG", t_[at].lead, inner));
        // The rewritten part reaches past the call's own parentheses to the end of WITHIN GROUP
        // (...), so k has to move there or the ordering would be copied a second time.
        k = close(group);
        return true;
    }
};

}  // namespace

// Functions keeps a reference to t, which holds because the object lives no longer than this call.
Tokens oracleFunctions(const Tokens& t, bool listaggs) {
    return Functions(t, listaggs).run();
}

}  // namespace server::pg
