// What only PostgreSQL needs of Oracle's statements beside its functions (PgFunctions.cpp): the spelling
// of the shared passes, derived tables named, quoted upper-case names as the server folds them, parameters
// numbered per statement, the passes' order; and the session's helper functions.
#include "server/postgres/PgDialect.h"

#include <algorithm>
#include <set>

#include "server/postgres/PgRewrite.h"

namespace server::pg {

using namespace rewrite;

// Leaves the leads inside t as they were; an empty t gives ().
Tokens parenthesized(const Tokens& t) {
    Tokens out{token(SqlToken::Op, "(")};
    append(out, t);
    out.push_back(token(SqlToken::Op, ")", ""));
    return out;
}

namespace {

using K = SqlToken::Kind;

// ---- PostgreSQL's spelling of what the shared passes write

class PgSpelling final : public Spelling {
public:
    // Schema VELTA and sequence SEQ_X give NEXTVAL('VELTA.SEQ_X'). The server folds unquoted names
    // inside that string to lower case, so upper case does no harm. sequencesExist looks for
    // exactly this shape: the word, a parenthesis, one string, a parenthesis.
    Tokens sequenceValue(const std::string& schema, const std::string& sequence, bool next,
                         const std::string& lead) const override {
        const std::string name = schema.empty() ? sequence : schema + "." + sequence;
        return call(next ? "NEXTVAL" : "CURRVAL", lead, {token(K::String, "'" + db::upperAscii(name) + "'")});
    }
    Tokens storedFunction(const std::string& full, bool called, const std::string& lead) const override {
        // S.PKG.R is the function s.pkg__r; S.R is s.r.
        std::string name = full;
        // Only the second dot is replaced, so a name with one dot or none stays as it is.
        const std::size_t first = name.find('.');
        const std::size_t second = first == std::string::npos ? first : name.find('.', first + 1);
        if (second != std::string::npos)
            name.replace(second, 1, "__");
        Tokens out{token(K::Word, name, lead)};
        // Oracle may call a function without arguments by its bare name; PostgreSQL needs the
        // parentheses, so VELTA.PKG.F becomes VELTA.PKG__F().
        if (!called)
            append(out, {token(K::Op, "(", ""), token(K::Op, ")", "")});
        return out;
    }
    // The name is the tokens from b up to, not including, e. For SYS the first two tokens, the
    // word and its dot, are dropped, and what remains takes over the lead of SYS so the spacing
    // before the name is kept.
    Tokens schemaObject(const Tokens& in, std::size_t b, std::size_t e) const override {
        if (isWord(in[b], "SYS")) {  // SYS.DUAL: orafce's DUAL, on the search path
            Tokens out(in.begin() + static_cast<long>(b) + 2, in.begin() + static_cast<long>(e));
            out[0].lead = in[b].lead;
            return out;
        }
        return Tokens(in.begin() + static_cast<long>(b), in.begin() + static_cast<long>(e));
    }
    Tokens sysdate(const std::string& lead) const override { return call(kSysdate, lead); }
    // SESSION_USER does not change with SET ROLE, and upper-casing it matches what
    // PgConnection::user returns.
    Tokens user(const std::string& lead) const override {
        return call("UPPER", lead, {token(K::Word, "SESSION_USER", "")});
    }
    // orafce's date carries a time of day as Oracle's does, while PostgreSQL's own date would lose
    // it.
    Tokens dateLiteral(const SqlToken& literal, const std::string& lead) const override {
        Tokens args{literal, token(K::Word, "AS"), token(K::Word, "ORACLE.DATE")};
        return call("CAST", lead, args);
    }
    bool locksRows() const override { return true; }
    // Arguments a, b become NULLIF(CONCAT(x(a), x(b)), ''), where x is the function kText names.
    // The End token is added after the arguments, so the ranges found in all are equally valid in
    // args.
    Tokens concat(const Tokens& args, const std::string& lead) const override {
        Tokens all = args;
        all.push_back(token(K::End, "", ""));
        const std::vector<long> m = matchParens(all);
        Tokens inner;
        for (auto [b, e] : items(all, m, 0, args.size())) {
            if (!inner.empty())
                inner.push_back(token(K::Op, ",", ""));
            append(inner,
                   call(kText, "",
                        Tokens(args.begin() + static_cast<long>(b), args.begin() + static_cast<long>(e))));
        }
        // CONCAT drops nulls; the empty text it may give is Oracle's null.
        return call("NULLIF", lead, [&] {
            Tokens a = call("CONCAT", "", inner);
            append(a, {token(K::Op, ",", ""), token(K::String, "''")});
            return a;
        }());
    }
    Tokens textAsNumber(const Tokens& text) const override {
        Tokens args = text;
        append(args, {token(K::Word, "AS"), token(K::Word, "NUMERIC")});
        return call("CAST", "", args);
    }
    const char* rowid() const override { return "CTID"; }
    const char* integerType() const override { return "BIGINT"; }
    const char* leastOf() const override { return "LEAST"; }
    const char* greatestOf() const override { return "GREATEST"; }
    // The cast fixes the parameter's type, which the server would otherwise infer from its
    // surroundings. The bind loses its lead because it now follows a parenthesis.
    Tokens numberOf(const SqlToken& bind) const override {
        SqlToken v = bind;
        v.lead = "";
        return call("CAST", "", {v, token(K::Word, "AS"), token(K::Word, "NUMERIC")});
    }
};

const PgSpelling kSpelling;

// ---- a query in FROM takes a name on the server (Oracle's may have none)

Tokens derivedTables(const Tokens& t) {
    const std::vector<long> m = matchParens(t);
    std::vector<std::size_t> unnamed;  // the ')' of each
    // Each opening parenthesis starts a level with false and its closing one returns to the outer
    // flag, so a comma between function arguments is not taken for one between FROM items.
    std::vector<bool> inFrom{false};   // per parenthesis level: in a FROM clause
    for (std::size_t k = 0; k < t.size(); ++k) {
        const SqlToken& tk = t[k];
        if (isOp(tk, "(")) {
            const SqlToken& before = k > 0 ? t[k - 1] : tk;
            const bool item =
                inFrom.back() && (isWord(before, "FROM") || isWord(before, "JOIN") || isOp(before, ","));
            const bool query = isWord(t[k + 1], "SELECT") || isWord(t[k + 1], "WITH") || isOp(t[k + 1], "(");
            if (item && query) {
                // The token after the matching parenthesis tells whether the query already has an
                // alias, with or without AS; if so it is kept.
                const SqlToken& after = t[static_cast<std::size_t>(m[k]) + 1];
                if (!isName(after) && !isWord(after, "AS"))
                    unnamed.push_back(static_cast<std::size_t>(m[k]));
            }
            inFrom.push_back(false);
        } else if (isOp(tk, ")")) {
            inFrom.pop_back();
        } else if (isWord(tk, "FROM")) {
            inFrom.back() = true;
        } else if (isWord(tk, "WHERE") || isWord(tk, "GROUP") || isWord(tk, "ORDER") ||
                   isWord(tk, "HAVING") || isWord(tk, "UNION") || isWord(tk, "INTERSECT") ||
                   isWord(tk, "EXCEPT") || isWord(tk, "SELECT") || isWord(tk, "CONNECT") ||
                   isWord(tk, "START") || isWord(tk, "FOR") || isWord(tk, "ON")) {
            // ON leaves the flag as it was, since FROM a JOIN b ON c, (SELECT ...) still has an
            // item to come. The other words end the clause.
            inFrom.back() = isWord(tk, "ON") && inFrom.back();
        }
    }
    if (unnamed.empty())
        return t;
    // An outer query is recorded before the one inside it but closes after it. The second pass
    // walks forward with a single index, so the positions must ascend; the inner query thus gets
    // ORA_V1 and the outer ORA_V2.
    std::sort(unnamed.begin(), unnamed.end());
    Tokens out;
    std::size_t next = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        out.push_back(t[k]);
        if (next < unnamed.size() && unnamed[next] == k)
            out.push_back(token(K::Word, "ORA_V" + std::to_string(++next)));
    }
    return out;
}

// ---- DUAL's one row: Oracle updates it, orafce's DUAL is a view without a table under it

// UPDATE DUAL [alias] SET ... [WHERE c] changes nothing anyone reads but counts the row it touched: the
// server counts it from SELECT FROM DUAL [alias] [WHERE c], which asks for no column.
Tokens dualUpdate(const Tokens& t) {
    // A dot after DUAL means that DUAL is only a qualifier there, so the statement is left alone.
    if (!isWord(t[0], "UPDATE") || t.size() < 3 || !isWord(t[1], "DUAL") || isOp(t[2], "."))
        return t;
    const std::vector<long> m = matchParens(t);
    std::size_t set = 2;
    // Both searches jump over parentheses, so the WHERE of a subquery in SET is not mistaken for
    // the statement's own. UPDATE DUAL D SET X = (SELECT 1 FROM T WHERE A = 1) WHERE D.DUMMY = 'X'
    // becomes SELECT FROM DUAL D WHERE D.DUMMY = 'X'. Without a WHERE the second search stops at
    // the End token, which is then all that is copied after the table.
    while (set < t.size() && !isWord(t[set], "SET"))
        set = isOp(t[set], "(") ? static_cast<std::size_t>(m[set]) + 1 : set + 1;
    std::size_t where = set;
    while (where < t.size() && t[where].kind != K::End && !isWord(t[where], "WHERE"))
        where = isOp(t[where], "(") ? static_cast<std::size_t>(m[where]) + 1 : where + 1;
    if (set >= t.size())
        return t;
    Tokens out{token(K::Word, "SELECT", t[0].lead), token(K::Word, "FROM")};
    out.insert(out.end(), t.begin() + 1, t.begin() + static_cast<long>(set));
    out.insert(out.end(), t.begin() + static_cast<long>(where), t.end());
    return out;
}

// ---- ROWID: the row's place, as text (the server's CTID); a select-list item keeps its name

Tokens rowids(const Tokens& t) {
    // SELECT A.ROWID FROM T A becomes SELECT CAST(A.CTID AS TEXT) ROWID FROM T A. The cast makes
    // it plain text for the caller.
    Tokens out;
    std::vector<bool> selecting{false};  // per parenthesis level: in a select list
    for (std::size_t k = 0; k < t.size(); ++k) {
        const SqlToken& tk = t[k];
        if (isOp(tk, "("))
            selecting.push_back(false);
        else if (isOp(tk, ")") && selecting.size() > 1)
            selecting.pop_back();
        else if (isWord(tk, "SELECT"))
            selecting.back() = true;
        else if (isWord(tk, "FROM"))
            selecting.back() = false;
        // After AS the word is a column's name, not the row's place.
        if (!isWord(tk, "ROWID") || (k > 0 && isWord(t[k - 1], "AS"))) {
            out.push_back(tk);
            continue;
        }
        // [alias .] ROWID
        std::size_t from = out.size();
        std::size_t begin = k;
        if (k >= 2 && isOp(t[k - 1], ".") && isName(t[k - 2])) {
            from -= 2;
            begin -= 2;
        }
        Tokens ref(out.begin() + static_cast<long>(from), out.end());
        out.erase(out.begin() + static_cast<long>(from), out.end());
        ref.push_back(token(K::Word, "CTID", tk.lead));
        const std::string lead = ref.front().lead;
        append(ref, {token(K::Word, "AS"), token(K::Word, "TEXT")});
        append(out, call("CAST", lead, ref));
        const SqlToken& before = begin > 0 ? t[begin - 1] : t[begin];
        const SqlToken& after = t[k + 1];
        // Only a ROWID that is a whole select item gets the name back, so that the result column
        // is still called ROWID. Within an expression, or before an alias of its own, a name would
        // break the syntax.
        if (selecting.back() &&
            (isWord(before, "SELECT") || isWord(before, "DISTINCT") || isOp(before, ",")) &&
            (isOp(after, ",") || isWord(after, "FROM")))
            out.push_back(token(K::Word, "ROWID"));
    }
    return out;
}

// ---- a sequence the database does not have is Oracle's ORA-02289, not a missing table

void sequencesExist(const Tokens& t, const RoutineCatalog& catalog) {
    // Has to follow rewriteNames, which is given the spelling that writes these calls. Stopping
    // three tokens short of the end keeps the look ahead inside t.
    for (std::size_t k = 0; k + 3 < t.size(); ++k) {
        if (!(isWord(t[k], "NEXTVAL") || isWord(t[k], "CURRVAL")) || !isOp(t[k + 1], "(") ||
            t[k + 2].kind != K::String || !isOp(t[k + 3], ")"))
            continue;
        // Strips the quotes; then only the part after the last dot is looked up, SEQ_X for
        // 'VELTA.SEQ_X'. An empty owner means there is no such object.
        const std::string name = t[k + 2].text.substr(1, t[k + 2].text.size() - 2);
        const std::size_t dot = name.rfind('.');
        if (catalog.objectOwner(dot == std::string::npos ? name : name.substr(dot + 1)).empty())
            oracleError(2289, "sequence does not exist (" + name + ")");
    }
}

// ---- names in double quotes: Oracle's upper-case ones are the server's folded ones

Tokens quotedNames(Tokens t) {
    // "TOTAL" becomes "total", the name the server gave it when it was created without quotes.
    // "Total" and "MY COL" can only have been made with quotes, so they stay. The quotes remain in
    // both cases, which keeps reserved words usable as names.
    for (SqlToken& tk : t) {
        if (tk.kind != K::Quoted)
            continue;
        const std::string inner = tk.text.substr(1, tk.text.size() - 2);
        const bool plain =
            !inner.empty() && !std::isdigit(static_cast<unsigned char>(inner[0])) &&
            std::all_of(inner.begin(), inner.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
            });
        if (plain) {
            std::string lower = inner;
            for (char& c : lower)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            tk.text = "\"" + lower + "\"";
        }
    }
    return t;
}

// Binds numbered per statement: the server refuses a parameter that a part does not use.
std::string emitNumbered(const Tokens& t, std::vector<int>& binds) {
    // Parameters 3, 1, 3 leave binds as {3, 1} and the tokens numbered 0, 1, 0. The caller uses
    // binds to find which of the statement's values goes in each place, so a repeated parameter is
    // sent once.
    binds.clear();
    Tokens out = t;
    for (SqlToken& tk : out) {
        if (tk.kind != K::Bind)
            continue;
        auto at = std::find(binds.begin(), binds.end(), tk.param);
        if (at == binds.end())
            at = binds.insert(binds.end(), tk.param);
        tk.param = static_cast<int>(at - binds.begin());
    }
    return emit(out, '$');
}

class PgTarget final : public DialectTarget {
public:
    // Names are compared as given, so they must come in upper case.
    bool offersFunction(const std::string& name) const override {
        static const std::set<std::string> kOffered = {
            "NVL",   "NVL2",       "DECODE",   "CONCAT",     "TO_CHAR",    "TO_DATE",  "TO_NUMBER",
            "TRUNC", "ROUND",      "MOD",      "CEIL",       "FLOOR",      "ABS",      "SIGN",
            "POWER", "SQRT",       "GREATEST", "LEAST",      "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN",
            "UPPER", "LOWER",      "INITCAP",  "LENGTH",     "SUBSTR",     "INSTR",    "LPAD",
            "RPAD",  "TRIM",       "LTRIM",    "RTRIM",      "REPLACE",    "CHR",      "ASCII",
            "COUNT", "SUM",        "AVG",      "MIN",        "MAX",        "COALESCE", "NULLIF",
            "CAST",  "ROW_NUMBER", "RANK",     "DENSE_RANK", "LAG",        "LEAD",     "LISTAGG"};
        return kOffered.count(name) > 0;
    }

    std::string statement(Tokens t, const RoutineCatalog& catalog, TranslatedPart* typed) const override {
        // The End token counts as one, so fewer than two means an empty statement.
        if (t.size() < 2)
            oracleError(900, "invalid SQL statement");
        t = upperNames(std::move(t));
        // Refused rather than dropped, because the wait would silently differ from the one asked
        // for. NOWAIT is another word and passes.
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (isWord(t[k], "FOR") && isWord(t[k + 1], "UPDATE"))
                for (std::size_t w = k + 2; w < t.size(); ++w)
                    if (isWord(t[w], "WAIT"))
                        unsupported("FOR UPDATE WAIT n on the server (it waits as long as its lock timeout)");
        t = rewriteNames(t, catalog, kSpelling);
        sequencesExist(t, catalog);
        t = rewriteDmlForms(std::move(t), kSpelling);
        // The passes below each read what the earlier ones wrote, so their order is part of the
        // result.
        t = dualUpdate(t);
        t = rowids(t);
        t = oracleFunctions(t, false);
        t = rewriteRownum(t, catalog, kSpelling);
        t = oracleFunctions(t, true);
        // Comes after rewriteRownum so that a nameless query in FROM is named whichever earlier
        // pass wrote it.
        t = derivedTables(t);
        t = division(t);
        t = concatenation(std::move(t), kSpelling);
        t = subtraction(std::move(t), kMinus);
        t = quotedNames(std::move(t));
        std::vector<int> binds;
        // Numbering comes last, when no pass can move, repeat or drop a bind any more.
        std::string sql = emitNumbered(t, binds);
        // typed may be null, for a caller that wants only the text.
        if (typed)
            typed->binds = std::move(binds);
        return sql;
    }
};

}  // namespace

const Spelling& spelling() {
    return kSpelling;
}

// Built on the first call and kept until the program ends, so the reference may be stored.
const DialectTarget& target() {
    static const PgTarget t;
    return t;
}

// Expects the name in upper case, as setSessionValue passes it. An empty answer means the value
// stays on this side only. The prefix is needed because PostgreSQL accepts settings of one's own
// only with a dot in the name.
std::string nlsSetting(const std::string& name) {
    if (name == "NLS_NUMERIC_CHARACTERS")
        return "velta.nls_numeric_characters";
    if (name == "NLS_DATE_FORMAT")
        return "velta.nls_date_format";
    if (name == "NLS_DATE_LANGUAGE")
        return "velta.nls_date_language";
    return {};
}

// Run once per session: a second CREATE of the same function would fail. Each helper must follow
// those it calls, as the server checks bodies on creation. Numbers read as Oracle writes them,
// 0.50 as .5 and -0.5 as -.5. Timestamps 36 hours apart subtract to 129600 / 86400 = 1.5 days.
// Oracle's numeric characters put the decimal sign first, so ora_nls_gd swaps them: a setting of
// ,. gives ., and an unset one falls to the default.
std::string helperSql(const std::string& serverZone) {
    // The zone is written into ora_sysdate's body, because the session itself runs in UTC.
    // statement_timestamp stands still during a statement, so every row sees the same SYSDATE.
    std::string zone;
    // Doubles quotes, since the zone lands inside a quoted SQL text: a'b becomes a''b.
    for (char c : serverZone)
        zone += c == '\'' ? std::string("''") : std::string(1, c);
    // Plain SQL bodies of one expression: the planner inlines them, they cost nothing a row.
    return R"(
CREATE FUNCTION pg_temp.ora_text(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$SELECT $1$$;
CREATE FUNCTION pg_temp.ora_text(numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$SELECT regexp_replace(trim_scale($1)::text, '^(-?)0[.]', '\1.')$$;
CREATE FUNCTION pg_temp.ora_text(bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$SELECT $1::text$$;
CREATE FUNCTION pg_temp.ora_text(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$SELECT pg_temp.ora_text($1::numeric)$$;
CREATE FUNCTION pg_temp.ora_nls_date_format() RETURNS text LANGUAGE sql STABLE AS
  $$SELECT coalesce(nullif(current_setting('velta.nls_date_format', true), ''), 'DD/MM/YYYY')$$;
CREATE FUNCTION pg_temp.ora_text(timestamp) RETURNS text LANGUAGE sql STABLE AS
  $$SELECT to_char($1, pg_temp.ora_nls_date_format())$$;
CREATE FUNCTION pg_temp.ora_nls_gd() RETURNS text LANGUAGE sql STABLE AS
  $$SELECT CASE WHEN length(s) = 2 THEN substr(s, 2, 1) || substr(s, 1, 1) ELSE ',.' END
    FROM (SELECT current_setting('velta.nls_numeric_characters', true) s) n$$;
CREATE FUNCTION pg_temp.ora_minus(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$SELECT $1 - $2$$;
CREATE FUNCTION pg_temp.ora_minus(timestamp, timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
  $$SELECT trim_scale(extract(epoch FROM $1 - $2) / 86400)$$;
CREATE FUNCTION pg_temp.ora_minus(timestamp, numeric) RETURNS oracle.date LANGUAGE sql IMMUTABLE AS
  $$SELECT ($1 - $2 * interval '1 day')::oracle.date$$;
CREATE FUNCTION pg_temp.ora_sysdate() RETURNS oracle.date LANGUAGE sql STABLE AS
  $$SELECT date_trunc('second', statement_timestamp() AT TIME ZONE ')" +
           zone + R"(')::oracle.date$$;
)";
}

}  // namespace server::pg
