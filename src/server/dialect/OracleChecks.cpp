// What an engine would run and Oracle refuses: a statement is looked at before it is translated and refused
// with the error Oracle gives, so that whatever the engine runs is a statement Oracle runs too.
#include <algorithm>
#include <set>

#include "server/dialect/OracleRewrite.h"

namespace server::rewrite {

namespace {

using K = SqlToken::Kind;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kLongestName = 30;  // bytes, as Oracle before 12.2 takes them

bool isSetOperator(const SqlToken& tk) {
    return isWord(tk, "UNION") || isWord(tk, "INTERSECT") || isWord(tk, "MINUS") || isWord(tk, "EXCEPT");
}

bool inSet(const SqlToken& tk, const std::set<std::string>& words) {
    return tk.kind == K::Word && words.count(upper(tk.text)) > 0;
}

// Oracle's reserved words: none names a column, so none may follow "name." (ROWID may: T.ROWID).
const std::set<std::string> kReserved = {
    "ACCESS",   "ADD",        "ALL",      "ALTER",     "AND",      "ANY",       "AS",       "ASC",
    "AUDIT",    "BETWEEN",    "BY",       "CHAR",      "CHECK",    "CLUSTER",   "COLUMN",   "COMMENT",
    "COMPRESS", "CONNECT",    "CREATE",   "CURRENT",   "DATE",     "DECIMAL",   "DEFAULT",  "DELETE",
    "DESC",     "DISTINCT",   "DROP",     "ELSE",      "EXCLUSIVE", "EXISTS",   "FILE",     "FLOAT",
    "FOR",      "FROM",       "GRANT",    "GROUP",     "HAVING",   "IDENTIFIED", "IMMEDIATE", "IN",
    "INCREMENT", "INDEX",     "INITIAL",  "INSERT",    "INTEGER",  "INTERSECT", "INTO",     "IS",
    "LEVEL",    "LIKE",       "LOCK",     "LONG",      "MAXEXTENTS", "MINUS",   "MLSLABEL", "MODE",
    "MODIFY",   "NOAUDIT",    "NOCOMPRESS", "NOT",     "NOWAIT",   "NULL",      "NUMBER",   "OF",
    "OFFLINE",  "ON",         "ONLINE",   "OPTION",    "OR",       "ORDER",     "PCTFREE",  "PRIOR",
    "PUBLIC",   "RAW",        "RENAME",   "RESOURCE",  "REVOKE",   "ROW",       "ROWNUM",   "ROWS",
    "SELECT",   "SESSION",    "SET",      "SHARE",     "SIZE",     "SMALLINT",  "START",    "SUCCESSFUL",
    "SYNONYM",  "SYSDATE",    "TABLE",    "THEN",      "TO",       "TRIGGER",   "UID",      "UNION",
    "UNIQUE",   "UPDATE",     "USER",     "VALIDATE",  "VALUES",   "VARCHAR",   "VARCHAR2", "VIEW",
    "WHENEVER", "WHERE",      "WITH"};

// Words a '(' may follow without making them a call.
const std::set<std::string> kNotCalled = {"VALUES", "OVER",  "WITHIN", "KEEP",   "TABLE",  "USING", "INTO",
                                          "ON",     "AS",    "EXISTS", "IN",     "ANY",    "SOME",  "ALL",
                                          "SET",    "ROWS",  "RANGE",  "PRIOR",  "CHECK",  "UNIQUE", "KEY",
                                          "DEFAULT", "RETURNING", "BETWEEN", "LIKE", "NOT", "AND", "OR",
                                          "WHEN",   "THEN",  "ELSE",   "CASE",   "SELECT", "WHERE",  "FROM",
                                          "JOIN",   "HAVING", "BY",    "DISTINCT", "UNION", "INTERSECT",
                                          "MINUS",  "EXCEPT", "INSERT", "UPDATE", "DELETE", "MERGE", "IS"};

// The data types CAST may name.
const std::set<std::string> kTypes = {"VARCHAR2",  "VARCHAR",      "CHAR",     "NCHAR",   "NVARCHAR2",
                                      "NUMBER",    "INTEGER",      "INT",      "SMALLINT", "DECIMAL",
                                      "DEC",       "NUMERIC",      "FLOAT",    "REAL",    "DOUBLE",
                                      "DATE",      "TIMESTAMP",    "BINARY_DOUBLE", "BINARY_FLOAT",
                                      "CLOB",      "NCLOB",        "BLOB",     "RAW",     "ROWID",
                                      "UROWID",    "INTERVAL",     "LONG"};

// After one of these an operand must follow.
const std::set<std::string> kBeforeOperand = {"AND",  "OR",   "NOT",  "WHERE",   "HAVING",   "ON",
                                              "WHEN", "THEN", "ELSE", "SELECT",  "BETWEEN",  "LIKE",
                                              "BY",   "ESCAPE", "DISTINCT", "PRIOR"};
// None of these begins an operand.
const std::set<std::string> kNoOperand = {
    "FROM",  "WHERE", "AND",    "OR",    "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS",
    "EXCEPT", "THEN", "ELSE",   "END",   "WHEN",  "ON",    "AS",     "IS",    "BETWEEN",   "LIKE",
    "IN",    "INTO",  "BY",     "ASC",   "DESC",  "JOIN",  "LEFT",   "RIGHT", "INNER",     "OUTER",
    "FULL",  "CROSS", "USING",  "SET",   "VALUES", "ESCAPE", "NULLS"};

const char* const kComparisons[] = {"=", "<", ">", "<=", ">=", "<>", "!=", "^="};
const char* const kOperators[] = {"(", ")",  ",",  ".", "+", "-", "*", "/", "||", "=",  "<",
                                  ">", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**", ":"};

enum class Clause { None, Select, From, Where, Group, Having, Order, Set, Values };

// A query block: SELECT ... up to a set operator, the closing parenthesis or the end.
struct Block {
    std::size_t select = 0, from = kNone, end = 0;
    bool distinct = false, grouped = false, ordered = false, compound = false;
};

class Checker {
public:
    Checker(const Tokens& t, const db::SqlParams& params, const RoutineCatalog& catalog, const DialectTarget& offers)
        : t_(t), params_(params), catalog_(catalog), offers_(offers), m_(matchParens(t)), kind_(kindOf(t)) {}

    void run(bool statement) {
        tokens();
        if (kind_ == SqlKind::Other)
            return;  // DDL, COMMIT, ...: run as the engine's own
        structure();
        expressions();
        calls();
        if (!statement)
            return;
        for (const Block& b : blocks_)
            if (b.from == kNone)
                oracleError(923, "FROM keyword not found where expected");
        tables();
        sequences();
    }

private:
    const Tokens& t_;
    const db::SqlParams& params_;
    const RoutineCatalog& catalog_;
    const DialectTarget& offers_;
    std::vector<long> m_;
    SqlKind kind_;
    std::vector<int> depth_;
    std::vector<Block> blocks_;
    std::vector<int> blockAt_;  // the innermost block of each token, -1 outside any
    std::vector<Clause> clauseAt_;
    std::set<std::string> named_;  // the statement's own WITH names

    std::size_t n() const { return t_.size(); }
    const SqlToken& at(std::size_t k) const { return t_[std::min(k, n() - 1)]; }

    // ---- each token by itself: characters, names, literals

    void tokens() {
        for (std::size_t k = 0; k + 1 < n(); ++k) {
            const SqlToken& tk = t_[k];
            switch (tk.kind) {
                case K::Op:
                    if (std::none_of(std::begin(kOperators), std::end(kOperators),
                                     [&](const char* op) { return tk.text == op; }))
                        oracleError(911, "invalid character");
                    // A colon not starting a bind (PostgreSQL's x::type cast, for one).
                    if (tk.text == ":")
                        oracleError(1745, "invalid host/bind variable name");
                    break;
                case K::Word:
                    if (tk.text.size() > kLongestName)
                        tooLong();
                    if (k > 0 && isOp(t_[k - 1], ".") && inSet(tk, kReserved) && !isWord(tk, "ROWID"))
                        oracleError(1747, "invalid user.table.column, table.column, or column specification");
                    if ((isWord(tk, "TRUE") || isWord(tk, "FALSE")) && !isOp(t_[k + 1], ".") &&
                        !isOp(t_[k + 1], "(") && !(k > 0 && isOp(t_[k - 1], ".")))
                        oracleError(904, "\"" + upper(tk.text) + "\": invalid identifier");
                    break;
                case K::Quoted: {
                    std::size_t length = 0;
                    for (std::size_t i = 1; i + 1 < tk.text.size(); ++i, ++length)
                        if (tk.text[i] == '"')
                            ++i;
                    if (length == 0)
                        oracleError(1741, "illegal zero-length identifier");
                    if (length > kLongestName)
                        tooLong();
                    break;
                }
                case K::Bind:
                    if (params_.names[static_cast<std::size_t>(tk.param)].size() > kLongestName)
                        tooLong();
                    break;
                default:
                    break;
            }
        }
    }

    [[noreturn]] static void tooLong() { oracleError(972, "identifier is too long"); }

    // ---- blocks and clauses

    void structure() {
        depth_.assign(n(), 0);
        int d = 0;
        for (std::size_t k = 0; k < n(); ++k) {
            if (isOp(t_[k], ")"))
                --d;
            depth_[k] = d;
            if (isOp(t_[k], "("))
                ++d;
        }
        blockAt_.assign(n(), -1);
        clauseAt_.assign(n(), Clause::None);
        for (std::size_t k = 0; k < n(); ++k)
            if (isWord(t_[k], "SELECT"))
                block(k);
        // Outside the blocks: an UPDATE's SET and WHERE, an INSERT's VALUES, a DELETE's WHERE.
        Clause c = Clause::None;
        for (std::size_t k = 0; k < n(); ++k) {
            if (blockAt_[k] >= 0)
                continue;
            if (depth_[k] == 0) {
                if (isWord(t_[k], "SET"))
                    c = Clause::Set;
                else if (isWord(t_[k], "WHERE"))
                    c = Clause::Where;
                else if (isWord(t_[k], "VALUES"))
                    c = Clause::Values;
            }
            clauseAt_[k] = c;
        }
        for (std::size_t k = 0; k + 1 < n(); ++k) {
            const bool listed = k > 0 && (isWord(t_[k - 1], "WITH") ||
                                          (isOp(t_[k - 1], ",") && depth_[k] == 0 && blockAt_[k] < 0));
            if (listed && t_[k].kind == K::Word && (isWord(t_[k + 1], "AS") || isOp(t_[k + 1], "(")))
                named_.insert(upper(t_[k].text));
        }
    }

    void block(std::size_t select) {
        Block b;
        b.select = select;
        b.distinct = isWord(at(select + 1), "DISTINCT") || isWord(at(select + 1), "UNIQUE");
        std::size_t k = select + 1;
        while (k < n() && t_[k].kind != K::End && !isOp(t_[k], ")") && !isOp(t_[k], ";") &&
               !isSetOperator(t_[k])) {
            if (isOp(t_[k], "(")) {
                k = static_cast<std::size_t>(m_[k]) + 1;
                continue;
            }
            if (isWord(t_[k], "FROM") && b.from == kNone)
                b.from = k;
            else if (isWord(t_[k], "GROUP") && isWord(at(k + 1), "BY"))
                b.grouped = true;
            else if (isWord(t_[k], "ORDER") && isWord(at(k + 1), "BY"))
                b.ordered = true;
            ++k;
        }
        b.end = k;
        b.compound = isSetOperator(at(k)) || (isOp(at(k), ")") && isSetOperator(at(k + 1))) ||
                     (select > 0 && isSetOperator(t_[select - 1])) ||
                     (select > 1 && isOp(t_[select - 1], "(") && isSetOperator(t_[select - 2]));
        const int id = static_cast<int>(blocks_.size());
        blocks_.push_back(b);
        Clause c = Clause::Select;
        for (std::size_t i = select; i < b.end; ++i) {
            if (depth_[i] == depth_[select]) {
                static const std::pair<const char*, Clause> kStarts[] = {
                    {"FROM", Clause::From},     {"WHERE", Clause::Where},   {"GROUP", Clause::Group},
                    {"HAVING", Clause::Having}, {"ORDER", Clause::Order},   {"CONNECT", Clause::Where},
                    {"START", Clause::Where}};
                for (const auto& [w, cl] : kStarts)
                    if (isWord(t_[i], w))
                        c = cl;
            }
            blockAt_[i] = id;
            clauseAt_[i] = c;
        }
    }

    // Inside parentheses that the token's block (or the statement) does not itself open.
    bool nested(std::size_t k) const {
        const int b = blockAt_[k];
        return depth_[k] > (b >= 0 ? depth_[blocks_[static_cast<std::size_t>(b)].select] : 0);
    }

    // ---- operators and operands

    bool endsOperand(std::size_t k) const {
        const SqlToken& tk = t_[k];
        if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind || tk.kind == K::Quoted)
            return true;
        if (isOp(tk, ")") || isWord(tk, "END") || isWord(tk, "NULL"))
            return true;
        return tk.kind == K::Word && !isKeyword(tk);
    }
    bool beginsOperand(std::size_t k) const {
        const SqlToken& tk = t_[k];
        if (tk.kind == K::String || tk.kind == K::Number || tk.kind == K::Bind || tk.kind == K::Quoted)
            return true;
        if (isOp(tk, "(") || isOp(tk, "-") || isOp(tk, "+"))
            return true;
        return tk.kind == K::Word && !inSet(tk, kNoOperand);
    }
    // A '*' that stands for every column (SELECT *, T.*, COUNT(*)), not for a product.
    bool isStar(std::size_t k) const {
        if (!isOp(t_[k], "*") || k == 0)
            return false;
        const SqlToken& p = t_[k - 1];
        return isOp(p, "(") || isOp(p, ".") || isOp(p, ",") || isWord(p, "SELECT") || isWord(p, "DISTINCT") ||
               isWord(p, "ALL") || isWord(p, "UNIQUE");
    }
    bool wantsOperand(std::size_t k) const {
        const SqlToken& tk = t_[k];
        if (tk.kind == K::Word)
            return inSet(tk, kBeforeOperand);
        if (tk.kind != K::Op)
            return false;
        if (isOp(tk, "*"))
            return !isStar(k);
        if (isOp(tk, "+") && k > 0 && isOp(t_[k - 1], "(") && isOp(at(k + 1), ")"))
            return false;  // (+): refused by the names pass as the old outer join
        return std::any_of(std::begin(kComparisons), std::end(kComparisons), [&](const char* c) { return tk.text == c; }) ||
               isOp(tk, "+") || isOp(tk, "-") || isOp(tk, "/") || isOp(tk, "||") || isOp(tk, ",") ||
               isOp(tk, "(");
    }

    // Where an operator of another dialect stands between two operands: the error Oracle gives there.
    int misplacedOperator(std::size_t k, int elsewhere) const {
        if (nested(k))
            return 907;
        return clauseAt_[k] == Clause::Select ? 923 : elsewhere;
    }

    void expressions() {
        for (std::size_t k = 0; k + 1 < n(); ++k) {
            const SqlToken& tk = t_[k];
            const SqlToken& next = t_[k + 1];
            if (wantsOperand(k) && !beginsOperand(k + 1)) {
                const bool emptyCall = isOp(tk, "(") && isOp(next, ")");
                const bool window = isOp(tk, "(") && k > 0 && (isWord(t_[k - 1], "OVER") || isWord(t_[k - 1], "GROUP"));
                const bool star = isStar(k + 1) && !isOp(tk, ",");
                const bool negated = isWord(tk, "NOT") && (isWord(next, "IN") || isWord(next, "LIKE") ||
                                                           isWord(next, "BETWEEN"));
                if (!emptyCall && !window && !star && !negated)
                    oracleError(936, "missing expression");
            }
            if (isWord(tk, "IS")) {
                const std::size_t v = isWord(next, "NOT") ? k + 2 : k + 1;
                if (!isWord(at(v), "NULL"))
                    oracleError(908, "missing NULL keyword");
            }
            const bool between = k > 0 && endsOperand(k - 1) && beginsOperand(k + 1);
            if (between && (isWord(tk, "GLOB") || isWord(tk, "REGEXP") || isWord(tk, "MATCH") || isWord(tk, "ILIKE") ||
                            isWord(tk, "SIMILAR")))
                oracleError(misplacedOperator(k, 920), "invalid relational operator");
            if (between && isWord(tk, "COLLATE"))
                oracleError(misplacedOperator(k, 933), "SQL command not properly ended");
            const bool afterOrder = k > 0 && (isWord(t_[k - 1], "ASC") || isWord(t_[k - 1], "DESC"));
            if ((between || (afterOrder && beginsOperand(k + 1))) && (isWord(tk, "LIMIT") || isWord(tk, "OFFSET")))
                oracleError(933, "SQL command not properly ended");
            if (isWord(tk, "AS") && clauseAt_[k] == Clause::From && !nested(k))
                oracleError(933, "SQL command not properly ended");
            if (isWord(tk, "CAST") && isOp(next, "("))
                castType(k + 1);
        }
        // An UPDATE's or DELETE's table takes its alias without AS.
        if (kind_ == SqlKind::Update || kind_ == SqlKind::Delete) {
            std::size_t k = isWord(at(1), "FROM") ? 2 : 1;
            while (k + 2 < n() && isOp(t_[k + 1], "."))
                k += 2;
            if (isWord(at(k + 1), "AS"))
                oracleError(kind_ == SqlKind::Update ? 971 : 933,
                            kind_ == SqlKind::Update ? "missing SET keyword" : "SQL command not properly ended");
        }
    }

    void castType(std::size_t open) {
        const std::size_t close = static_cast<std::size_t>(m_[open]);
        std::size_t as = kNone;
        for (std::size_t k = open + 1; k < close; ++k) {
            if (isOp(t_[k], "("))
                k = static_cast<std::size_t>(m_[k]);
            else if (isWord(t_[k], "AS"))
                as = k;
        }
        if (as == kNone || as + 1 >= close)
            return;
        const SqlToken& type = t_[as + 1];
        if (!inSet(type, kTypes))
            oracleError(902, "invalid datatype");
        const bool sized = isWord(type, "VARCHAR2") || isWord(type, "VARCHAR") || isWord(type, "NVARCHAR2") ||
                           isWord(type, "RAW");
        if (sized && !isOp(t_[as + 2], "("))
            oracleError(906, "missing left parenthesis");
    }

    // ---- functions: Oracle's built-ins the engine offers and the registered routines, no others

    void calls() {
        for (std::size_t k = 0; k + 1 < n(); ++k) {
            const SqlToken& tk = t_[k];
            if (tk.kind != K::Word || !isOp(t_[k + 1], "(") || (k > 0 && isOp(t_[k - 1], ".")))
                continue;
            if (isKeyword(tk) || inSet(tk, kNotCalled) || (k > 0 && (isWord(t_[k - 1], "INTO") ||
                                                                     isWord(t_[k - 1], "AS"))))
                continue;
            if (isWord(at(static_cast<std::size_t>(m_[k + 1]) + 1), "AS"))
                continue;  // WITH name (columns) AS (...)
            const std::string name = upper(tk.text);
            if (!offers_.offersFunction(name) && !catalog_.hasFunction(name))
                oracleError(904, "\"" + name + "\": invalid identifier");
            // SQLite's MIN and MAX of several values are no aggregates; Oracle's take one.
            static const std::set<std::string> kAggregates = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
            if (kAggregates.count(name))
                for (std::size_t i = k + 2; i < static_cast<std::size_t>(m_[k + 1]); ++i) {
                    if (isOp(t_[i], "("))
                        i = static_cast<std::size_t>(m_[i]);
                    else if (isOp(t_[i], ","))
                        oracleError(909, "invalid number of arguments");
                }
        }
    }

    // ---- tables: a name without its schema is looked for in the session's own

    // k: where a table's name may stand; inserted: INSERT INTO's, which its column list may follow.
    void table(std::size_t k, bool inserted = false) {
        const SqlToken& tk = at(k);
        if (tk.kind != K::Word || isKeyword(tk) || isOp(at(k + 1), ".") || (!inserted && isOp(at(k + 1), "(")))
            return;
        const std::string name = upper(tk.text);
        if (named_.count(name))
            return;
        const std::string owner = catalog_.objectOwner(name);
        if (!owner.empty() && owner != "SYS" && owner != "PUBLIC" && owner != catalog_.sessionSchema())
            oracleError(942, "table or view does not exist");
    }

    void tables() {
        for (std::size_t k = 1; k < n(); ++k) {
            const SqlToken& p = t_[k - 1];
            const bool item = clauseAt_[k] == Clause::From && !nested(k) &&
                              (isWord(p, "FROM") || isWord(p, "JOIN") || isOp(p, ","));
            if (item)
                table(k);
            else if (isWord(p, "INTO") && kind_ == SqlKind::Insert)
                table(k, true);
        }
        if (kind_ == SqlKind::Update)
            table(1);
        if (kind_ == SqlKind::Delete)
            table(isWord(at(1), "FROM") ? 2 : 1);
    }

    // ---- NEXTVAL and CURRVAL: a top query's select list, an INSERT's values, an UPDATE's SET

    bool sequenceAllowed(std::size_t k) const {
        const int id = blockAt_[k];
        if (id < 0)
            return (kind_ == SqlKind::Insert && clauseAt_[k] == Clause::Values) ||
                   (kind_ == SqlKind::Update && clauseAt_[k] == Clause::Set);
        const Block& b = blocks_[static_cast<std::size_t>(id)];
        if (clauseAt_[k] != Clause::Select || b.distinct || b.grouped || b.ordered || b.compound)
            return false;
        const bool top = b.select == 0 || blockAt_[b.select - 1] < 0;
        return top && (kind_ == SqlKind::Select || kind_ == SqlKind::Insert) && depth_[b.select] <= 1;
    }

    void sequences() {
        for (std::size_t k = 1; k + 1 < n(); ++k)
            if ((isWord(t_[k], "NEXTVAL") || isWord(t_[k], "CURRVAL")) && isOp(t_[k - 1], ".") &&
                !sequenceAllowed(k))
                oracleError(2287, "sequence number not allowed here");
    }
};

}  // namespace

void checkOracle(const Tokens& t, const db::SqlParams& params, const RoutineCatalog& catalog, bool statement,
                 const DialectTarget& offers) {
    Checker(t, params, catalog, offers).run(statement);
}

}  // namespace server::rewrite
