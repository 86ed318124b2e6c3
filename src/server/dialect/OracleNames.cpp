// The passes every engine runs the same way, with its own spelling of what they write.
#include <algorithm>
#include <set>

#include "server/dialect/OracleRewrite.h"

namespace server::rewrite {

using K = SqlToken::Kind;

// Expects upper case; the comparison is exact.
bool isSchema(const std::string& u) {
    return u == "VELTA" || u == "VELTA_FIN" || u == "VELTA_FIS" || u == "VELTA_GER" || u == "SYS";
}

// Quoted tokens are not keywords, whatever their text. NULL is absent from the list, so isName
// accepts it and it can stand as an operand. Adding a word here changes where operands end and
// what can be an alias.
bool isKeyword(const SqlToken& t) {
    static const std::set<std::string> kWords = {
        "SELECT",   "FROM",   "WHERE", "AND",       "OR",     "NOT",    "ON",      "THEN",   "ELSE",
        "WHEN",     "CASE",   "END",   "IN",        "IS",     "LIKE",   "BETWEEN", "AS",     "BY",
        "DISTINCT", "ALL",    "UNION", "INTERSECT", "EXCEPT", "MINUS",  "SET",     "VALUES", "HAVING",
        "EXISTS",   "ESCAPE", "JOIN",  "LEFT",      "RIGHT",  "FULL",   "INNER",   "OUTER",  "CROSS",
        "ORDER",    "GROUP",  "INTO",  "UPDATE",    "DELETE", "INSERT", "WITH",    "ASC",    "DESC",
        "NULLS",    "LIMIT",  "OVER",  "PARTITION", "USING",  "PRIOR",  "ANY",     "SOME",   "RETURNING"};
    return t.kind == K::Word && kWords.count(upper(t.text)) > 0;
}

bool isName(const SqlToken& t) {
    return (t.kind == K::Word && !isKeyword(t)) || t.kind == K::Quoted;
}

// more must not be out itself, because the insertion may move the tokens being read.
void append(Tokens& out, const Tokens& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// args must already hold its commas. It is taken by value so that the first argument can lose its
// leading space without touching the caller's tokens.
Tokens call(const std::string& fn, const std::string& lead, Tokens args) {
    Tokens out{token(K::Word, fn, lead), token(K::Op, "(", "")};
    if (!args.empty())
        args.front().lead = "";
    append(out, args);
    out.push_back(token(K::Op, ")", ""));
    return out;
}

// ---- names: schemas, routines, sequences, SYSDATE, USER, literals

Tokens rewriteNames(const Tokens& in, const RoutineCatalog& catalog, const Spelling& spelling) {
    // Runs before any rewriting, so a statement with the old outer join mark is refused whole.
    for (std::size_t i = 0; i + 2 < in.size(); ++i)
        if (isOp(in[i], "(") && isOp(in[i + 1], "+") && isOp(in[i + 2], ")"))
            unsupported("outer join operator (+); write an ANSI join");
    // Outside queries and DML, ON names a table, as in "CREATE INDEX I ON T (C)"; in a join it
    // opens a condition, where a name before "(" can be a call.
    const bool ddl = kindOf(in) == SqlKind::Other;
    Tokens out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const SqlToken& tk = in[i];
        if (tk.kind == K::String && tk.text == "''") {  // Oracle's empty text is null
            out.push_back(token(K::Word, "NULL", tk.lead));
            continue;
        }
        if (isOp(tk, "^=")) {
            out.push_back(token(K::Op, "<>", tk.lead));
            continue;
        }
        // A word after a dot continues a name whose start was not an unquoted word, such as "X".Y,
        // and must not be read as a name of its own.
        if (tk.kind != K::Word || (i > 0 && isOp(in[i - 1], "."))) {
            out.push_back(tk);
            continue;
        }
        std::size_t j = i;
        std::vector<std::string> parts{upper(tk.text)};
        // Gathers the dotted name in upper case for the lookups; i to j are its tokens. A quoted
        // part ends the gathering.
        while (j + 2 < in.size() && isOp(in[j + 1], ".") && in[j + 2].kind == K::Word) {
            parts.push_back(upper(in[j + 2].text));
            j += 2;
        }
        // INSERT INTO schema.table (columns), CREATE TABLE schema.table (columns) and the like are no call.
        const bool declared = i > 0 && (isWord(in[i - 1], "INTO") || isWord(in[i - 1], "TABLE") ||
                                        isWord(in[i - 1], "REFERENCES") || (ddl && isWord(in[i - 1], "ON")));
        // Only the name is consumed below. The parenthesis and arguments go through later rounds
        // of the loop, so names inside them are rewritten too.
        bool called = j + 1 < in.size() && isOp(in[j + 1], "(") && !declared;
        std::string full = parts[0];
        for (std::size_t p = 1; p < parts.size(); ++p)
            full += "." + parts[p];
        // Tested before functions and schema objects, since the last part decides the meaning. Two
        // parts are sequence and pseudo-column; a third in front must be a known schema.
        if (parts.size() >= 2 && (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL")) {
            if (parts.size() > 3 || (parts.size() == 3 && !isSchema(parts[0])))
                oracleError(904, "\"" + full + "\": invalid identifier");
            std::string seq = parts[parts.size() - 2];
            const std::string owner = catalog.objectOwner(seq);
            // Without a written schema the sequence must belong to the session's own. An empty
            // owner means the catalog does not list it, and the name passes.
            if (!owner.empty() && owner != (parts.size() == 3 ? parts[0] : catalog.sessionSchema()))
                oracleError(2289, "sequence does not exist");
            append(out, spelling.sequenceValue(parts.size() == 3 ? parts[0] : std::string(), seq,
                                               parts.back() == "NEXTVAL", tk.lead));
        } else if (parts.size() >= 2 && catalog.hasFunction(full)) {
            // Looked up with or without an argument list, so a function written without
            // parentheses is found as well.
            append(out, spelling.storedFunction(full, called, tk.lead));
        } else if (parts.size() >= 2 && called) {
            // A dotted name followed by "(" that the catalog does not know as a function cannot be
            // a column, so it fails here.
            oracleError(904, "\"" + full + "\": invalid identifier");
        } else if (parts.size() >= 2 && isSchema(parts[0])) {
            const std::string owner = catalog.objectOwner(parts[1]);
            if (!owner.empty() && owner != parts[0])
                oracleError(942, "table or view does not exist");
            append(out, spelling.schemaObject(in, i, j + 1));
        } else if (parts.size() >= 2) {
            // Any other dotted name, such as alias.column, is copied with its case and spacing
            // intact.
            out.insert(out.end(), in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(j) + 1);
        } else if (parts[0] == "SYSDATE" && !called) {
            append(out, spelling.sysdate(tk.lead));
        } else if (parts[0] == "USER" && !called) {
            append(out, spelling.user(tk.lead));
        } else if (parts[0] == "CURRENT_DATE" && !called) {
            append(out, spelling.sysdate(tk.lead));  // the session's zone is the database's
        } else if (parts[0] == "CURRENT_TIMESTAMP" || parts[0] == "SYSTIMESTAMP" ||
                   parts[0] == "LOCALTIMESTAMP") {
            unsupported(parts[0]);
        } else if (parts[0] == "CURRENT_TIME") {
            oracleError(904, "\"CURRENT_TIME\": invalid identifier");
        } else if (parts[0] == "MINUS") {
            out.push_back(token(K::Word, "EXCEPT", tk.lead));
        } else if (parts[0] == "DATE" && in[i + 1].kind == K::String) {
            append(out, spelling.dateLiteral(in[i + 1], tk.lead));
            // The literal was written together with DATE; without this step it would be output
            // twice.
            ++j;
        } else {
            out.push_back(tk);
        }
        // Skips the rest of the name, as the loop's own increment passes only its last token.
        i = j;
    }
    return out;
}

// ---- DELETE without FROM, aliases of UPDATE/DELETE, FOR UPDATE

namespace {

// Index after a table name (word or quoted, possibly dotted) starting at i.
std::size_t afterName(const Tokens& t, std::size_t i) {
    // Returning i unchanged tells the caller that no name starts here, as with a subquery in
    // parentheses.
    if (t[i].kind != K::Word && t[i].kind != K::Quoted)
        return i;
    while (i + 2 < t.size() && isOp(t[i + 1], ".") &&
           (t[i + 2].kind == K::Word || t[i + 2].kind == K::Quoted))
        i += 2;
    return i + 1;
}

}  // namespace

// Expects a statement ending with its End token. The steps depend on their order: FROM is inserted
// first so that the table name of a DELETE is at index 2.
Tokens rewriteDmlForms(Tokens t, const Spelling& spelling) {
    if (isWord(t[0], "DELETE") && !isWord(t[1], "FROM"))
        t.insert(t.begin() + 1, token(K::Word, "FROM"));
    std::size_t nameAt = isWord(t[0], "DELETE") ? 2 : isWord(t[0], "UPDATE") ? 1 : 0;
    if (nameAt) {
        // "AS" before the alias of the changed table, as SQLite wants it (the others take it too).
        std::size_t a = afterName(t, nameAt);
        // An AS already present, SET, WHERE and RETURNING are all keywords, so none of them is
        // taken for an alias.
        if (a > nameAt && t[a].kind == K::Word && !isKeyword(t[a]) && !isWord(t[a], "WHERE"))
            t.insert(t.begin() + static_cast<long>(a), token(K::Word, "AS"));
    }
    if (isWord(t[0], "UPDATE")) {
        // The engines name an assigned column bare: Oracle's "SET X.A = 1" is "SET A = 1".
        std::vector<long> m = matchParens(t);
        std::size_t i = 1;
        // Jumps over parentheses, so a SET inside them is not mistaken for the statement's own.
        while (i < t.size() && !isWord(t[i], "SET"))
            i = isOp(t[i], "(") ? static_cast<std::size_t>(m[i]) + 1 : i + 1;
        bool target = true;
        // target is true only at the first token of each assignment. In "SET X.A = Y.B, X.C = 2"
        // the qualifiers of A and C go and Y.B stays. Commas inside parentheses are jumped over
        // and start no new assignment.
        for (++i; i + 3 < t.size() && !isWord(t[i], "WHERE") && !isWord(t[i], "RETURNING"); ++i) {
            if (isOp(t[i], "(")) {
                i = static_cast<std::size_t>(m[i]);
            } else if (isOp(t[i], ",")) {
                target = true;
                continue;
            } else if (target && isName(t[i]) && isOp(t[i + 1], ".") && isName(t[i + 2]) &&
                       isOp(t[i + 3], "=")) {
                t[i + 2].lead = t[i].lead;
                t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 2);
                // The erase shifted every later index by two, so the table must be rebuilt before
                // the next jump.
                m = matchParens(t);
            }
            target = false;
        }
    }
    // Only a FOR UPDATE at the outer level is looked for, as parentheses are jumped over.
    if (kindOf(t) == SqlKind::Select && !spelling.locksRows()) {
        std::vector<long> m = matchParens(t);
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (isOp(t[i], "(")) {
                i = static_cast<std::size_t>(m[i]);
            } else if (isWord(t[i], "FOR") && isWord(t[i + 1], "UPDATE")) {
                // One connection, no concurrent writers to lock out.
                SqlToken end = t.back();
                // Cuts everything from FOR on, including an OF list or wait option, then puts back
                // the End token that the other passes rely on.
                t.erase(t.begin() + static_cast<long>(i), t.end());
                t.push_back(end);
                break;
            }
        }
    }
    return t;
}

// ---- division: Oracle's NUMBER divides exactly, the engines' integers would truncate

Tokens division(const Tokens& t) {
    Tokens out;
    for (const SqlToken& tk : t) {
        // The factor goes before the slash, and * and / associate to the left, so the whole
        // numerator becomes fractional before it is divided: "7 / 2" turns into "7 * 1.0 / 2",
        // which is 3.5 and not 3.
        if (isOp(tk, "/"))
            append(out, {token(K::Op, "*"), token(K::Number, "1.0")});
        out.push_back(tk);
    }
    return out;
}

}  // namespace server::rewrite
