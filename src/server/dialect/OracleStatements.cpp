// Statement or anonymous block: the entry point of the Oracle translation, the same for every engine.
#include "server/dialect/OracleDialect.h"

#include <algorithm>

#include "server/dialect/OracleRewrite.h"

namespace server {

namespace {

using namespace rewrite;
using K = SqlToken::Kind;

Tokens slice(const Tokens& t, std::size_t b, std::size_t e) {
    Tokens out(t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(e));
    out.push_back(token(K::End, "", ""));
    return out;
}

TranslatedPart statementPart(Tokens t, const db::SqlParams& params, const RoutineCatalog& catalog,
                             const DialectTarget& target) {
    checkOracle(t, params, catalog, true, target);
    TranslatedPart p;
    p.kind = kindOf(t);
    if (p.kind == SqlKind::Select)
        t = headings(t, catalog, params);
    p.sql = target.statement(std::move(t), catalog, &p);
    return p;
}

// "name;" or "name(args);" with positional or named ("p => v") arguments.
TranslatedPart callPart(const Tokens& t, std::size_t b, std::size_t e, const db::SqlParams& binds,
                        const RoutineCatalog& catalog, const DialectTarget& target) {
    std::size_t i = b;
    std::string name;
    for (;;) {
        if (t[i].kind != K::Word)
            plsError("PLS-00103: Encountered the symbol \"" + t[i].text + "\"");
        name += upper(t[i].text);
        if (i + 2 < e && isOp(t[i + 1], ".")) {
            name += ".";
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    if (i < e && isOp(t[i], ":="))
        unsupported("assignments in anonymous blocks");
    if (!catalog.hasProcedure(name)) {
        if (catalog.hasFunction(name))
            plsError("PLS-00221: '" + name + "' is not a procedure or is undefined");
        plsError("PLS-00201: identifier '" + name + "' must be declared");
    }
    std::vector<db::ProcedureParam> params = catalog.procedureParams(name);
    TranslatedPart part;
    part.call = true;
    part.procedure = name;
    if (i == e)
        return part;
    std::vector<long> m = matchParens(t);
    if (!isOp(t[i], "(") || static_cast<std::size_t>(m[i]) + 1 != e)
        plsError("PLS-00103: Encountered the symbol \"" + t[i].text + "\"");
    Tokens select{token(K::Word, "SELECT", "")};
    std::size_t close = static_cast<std::size_t>(m[i]);
    std::size_t a = i + 1;
    bool named = false;
    auto wrongArgs = [&] {
        plsError("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
    };
    while (a < close) {
        std::size_t z = a;
        while (z < close && !isOp(t[z], ","))
            z = isOp(t[z], "(") ? static_cast<std::size_t>(m[z]) + 1 : z + 1;
        int slot = static_cast<int>(part.argSlots.size());
        std::size_t valueAt = a;
        if (z > a + 1 && t[a].kind == K::Word && isOp(t[a + 1], "=>")) {
            named = true;
            std::string pname = upper(t[a].text);
            slot = -1;
            for (std::size_t k = 0; k < params.size(); ++k)
                if (params[k].name == pname)
                    slot = static_cast<int>(k);
            valueAt = a + 2;
        } else if (named) {
            wrongArgs();
        }
        if (slot < 0 || slot >= static_cast<int>(params.size()) || valueAt == z)
            wrongArgs();
        if (!part.argSlots.empty())
            select.push_back(token(K::Op, ",", ""));
        std::size_t first = select.size();
        select.insert(select.end(), t.begin() + static_cast<long>(valueAt), t.begin() + static_cast<long>(z));
        select[first].lead.assign(1, ' ');  // assign(): GCC 12 warns falsely on = " "
        part.argSlots.push_back(slot);
        a = z + 1;
    }
    if (!part.argSlots.empty()) {
        select.push_back(token(K::End, "", ""));
        checkOracle(select, binds, catalog, false, target);
        TranslatedPart typed;
        part.sql = target.statement(std::move(select), catalog, &typed);
        part.binds = std::move(typed.binds);
    }
    return part;
}

Translation block(const Tokens& t, const db::SqlParams& params, const RoutineCatalog& catalog,
                  const DialectTarget& target) {
    // BEGIN <statements> END [label] [;]
    std::size_t k = t.size() - 2;
    if (isOp(t[k], ";"))
        --k;
    if (k > 1 && t[k].kind == K::Word && !isWord(t[k], "END") && isWord(t[k - 1], "END"))
        --k;
    if (k < 1 || !isWord(t[k], "END"))
        plsError("PLS-00103: Encountered the symbol \"end-of-file\"");
    std::vector<long> m = matchParens(t);
    Translation tr;
    tr.block = true;
    std::size_t start = 1;
    for (std::size_t i = 1; i <= k; ++i) {
        if (isOp(t[i], "(")) {
            i = static_cast<std::size_t>(m[i]);
            continue;
        }
        if (i < k && !isOp(t[i], ";"))
            continue;
        if (i == k && start == k)
            break;
        if (i == k)
            plsError("PLS-00103: Encountered the symbol \"END\" when expecting \";\"");
        std::size_t b = start, e = i;
        start = i + 1;
        if (b == e || (e == b + 1 && isWord(t[b], "NULL")))
            continue;
        static const char* const kControl[] = {
            "BEGIN",     "DECLARE", "IF",     "LOOP",    "FOR",  "WHILE", "EXCEPTION", "COMMIT", "ROLLBACK",
            "SAVEPOINT", "RAISE",   "RETURN", "EXECUTE", "GOTO", "CASE",  "OPEN",      "FETCH",  "CLOSE"};
        for (const char* w : kControl)
            if (isWord(t[b], w))
                unsupported(std::string(w) + " inside anonymous blocks");
        if (isWord(t[b], "SELECT") || isWord(t[b], "INSERT") || isWord(t[b], "UPDATE") ||
            isWord(t[b], "DELETE") || isWord(t[b], "WITH") || isWord(t[b], "MERGE"))
            tr.parts.push_back(statementPart(slice(t, b, e), params, catalog, target));
        else
            tr.parts.push_back(callPart(t, b, e, params, catalog, target));
    }
    return tr;
}

}  // namespace

Translation translateOracle(const std::string& sql, const db::SqlParams& params, const RoutineCatalog& catalog,
                            const DialectTarget& target) {
    Tokens t = tokenizeOracle(sql, params);
    if (t.size() == 1)
        oracleError(900, "invalid SQL statement");
    if (isWord(t[0], "DECLARE"))
        unsupported("DECLARE sections in anonymous blocks");
    if (isWord(t[0], "BEGIN"))
        return block(t, params, catalog, target);
    // Oracle's statements that the engines run with the same meaning; Oracle's others they cannot run,
    // and what is no Oracle statement at all (PRAGMA, ATTACH, VACUUM, ...) Oracle does not know either.
    static const char* const kRun[] = {"SELECT", "WITH",   "INSERT", "UPDATE",   "DELETE",
                                       "CREATE", "DROP",   "ALTER",  "COMMIT",   "ROLLBACK", "SAVEPOINT"};
    static const char* const kOracleOnly[] = {"MERGE",   "TRUNCATE", "COMMENT", "GRANT",  "REVOKE",
                                              "LOCK",    "CALL",     "EXPLAIN", "RENAME", "AUDIT",
                                              "NOAUDIT", "ANALYZE",  "FLASHBACK", "PURGE", "SET"};
    const auto first = [&](const char* w) { return isWord(t[0], w); };
    if (std::any_of(std::begin(kOracleOnly), std::end(kOracleOnly), first))
        unsupported(upper(t[0].text) + " statements");
    if (!isOp(t[0], "(") && std::none_of(std::begin(kRun), std::end(kRun), first))
        oracleError(900, "invalid SQL statement");
    Translation tr;
    tr.parts.push_back(statementPart(std::move(t), params, catalog, target));
    return tr;
}

}  // namespace server
