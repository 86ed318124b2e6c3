// The texts follow the embedded engine's (SqliteErrors.cpp), so the server's error-to-message function
// reads both alike.
#include "server/postgres/PgErrors.h"

#include <algorithm>
#include <cctype>

#include "db/Text.h"
#include "server/dialect/OracleErrors.h"

namespace server {

namespace {

// Turns a failed statement's SQLSTATE, message and object names into an error with an Oracle
// number. A message that already starts with an ORA- number passes through unchanged; otherwise a
// chain of tests on the SQLSTATE runs from top to bottom and the first match returns, with
// ORA-00600 at the end for a state none of them takes. The helpers dig out of the message what is
// read from its text here: a quoted name, a function's name, a width. Where a branch looks at the
// wording, it expects the server's English messages.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The first name in double quotes of a server message ("column \"x\" does not exist" -> X).
std::string quotedName(const std::string& m) {
    const std::size_t a = m.find('"');
    // A missing first quote is passed on as npos, so the one test below covers both no quote and a
    // lone one.
    const std::size_t b = a == std::string::npos ? a : m.find('"', a + 1);
    if (b == std::string::npos)
        return {};
    return db::upperAscii(m.substr(a + 1, b - a - 1));
}

// "function velta.nao_existe(integer) does not exist" -> VELTA.NAO_EXISTE, as the SQL wrote it.
std::string functionName(const std::string& m) {
    std::size_t b = m.find("function ");
    if (b == std::string::npos)
        return {};
    // Skips the 9 characters of "function ". Without a '(' the count below is larger than what is
    // left, and substr stops at the end of the message.
    b += 9;
    std::string name = m.substr(b, m.find('(', b) - b);
    std::string out;
    for (std::size_t p = 0; p < name.size(); ++p) {
        // Pairs of underscores are taken from the left, so pkg__proc reads PKG.PROC and a___b
        // reads A._B.
        if (name.compare(p, 2, "__") == 0) {
            out += '.';
            ++p;
        } else if (name[p] != '"') {
            out += name[p];
        }
    }
    return db::upperAscii(out);
}

// A routine's own error (RAISE_APPLICATION_ERROR's ORA-2xxxx, or one it passed on).
bool oracleText(const std::string& m, int& code) {
    // The length is tested first because all_of reads up to the ninth character.
    if (m.size() < 9 || !startsWith(m, "ORA-") ||
        !std::all_of(m.begin() + 4, m.begin() + 9, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Five digits are certain here, so stoi cannot throw: "ORA-20001: text" gives 20001.
    code = std::stoi(m.substr(4, 5));
    return true;
}

// "character varying(10)" in "value too long for type character varying(10)": 10.
int declaredWidth(const std::string& m) {
    const std::size_t open = m.rfind('(');
    // atoi stops at the first character that is no digit; 0 stands for no width found.
    return open == std::string::npos ? 0 : std::atoi(m.c_str() + open + 1);
}

}  // namespace

// Returns the error for the caller to throw. It does not call c.locate, so column and length must
// be filled in beforehand to appear in the text.
db::DatabaseError oracleError(const PgServerError& e, const PgFailureContext& c) {
    const std::string& s = e.sqlstate;
    const std::string& m = e.message;
    int code = 0;
    // Must come before the SQLSTATE tests: a routine's ORA-20001 raised under P0001 would
    // otherwise end as ORA-06510.
    if (oracleText(m, code))
        return db::DatabaseError(m, code);
    const std::string constraint = db::upperAscii(e.constraint);
    const std::string table = db::upperAscii(e.table);
    if (s == "23505")
        return oraError(1, "unique constraint (" + constraint + ") violated");
    if (s == "23502") {
        const std::string target = "(\"" + table + "\".\"" + db::upperAscii(e.column) + "\")";
        // The state is the same for both statements and only the context's kind tells them apart;
        // a kind other than Update gets the insert's text.
        if (c.kind == SqlKind::Update)
            return oraError(1407, "cannot update " + target + " to NULL");
        return oraError(1400, "cannot insert NULL into " + target);
    }
    // One SQLSTATE serves both directions of a foreign key, where Oracle has 2292 for a parent
    // still referred to and 2291 for a parent not found. An update counts as the parent's when its
    // table is neither TABLE nor SCHEMA.TABLE of the error, unless the message starts with "insert
    // or update".
    if (s == "23503") {
        const std::string named = " (" + db::upperAscii(e.schema) + "." + constraint + ")";
        // The child's insert or update names its own table; a parent's delete or update the child's.
        const bool parent =
            startsWith(m, "update or delete") || c.kind == SqlKind::Delete ||
            (c.kind == SqlKind::Update && !startsWith(m, "insert or update") && !c.table.empty() &&
             c.table != table && c.table != db::upperAscii(e.schema) + "." + table);
        if (parent)
            return oraError(2292, "integrity constraint" + named + " violated - child record found");
        return oraError(2291, "integrity constraint" + named + " violated - parent key not found");
    }
    // The column is what follows the prefix: for table ITEM and constraint LEN_ITEM_NAME, 5 + 4 =
    // 9 characters are cut and NAME remains.
    if (s == "23514") {
        // The embedded schema's length rules are LEN_<TABLE>_<COLUMN>.
        if (startsWith(constraint, "LEN_" + table + "_"))
            return oraError(12899, "value too large for column \"" + table + "\".\"" +
                                       constraint.substr(5 + table.size()) + "\"");
        return oraError(2290, "check constraint (" + constraint + ") violated");
    }
    if (s == "22001") {
        const int maximum = declaredWidth(m);
        std::string text = "value too large for column";
        if (!c.column.empty())
            text += " " + c.column;
        // A length of 12 against varchar(10) gives "(actual: 12, maximum: 10)"; without a length
        // only the maximum is told, and without either nothing is added.
        if (c.length > 0)
            text += " (actual: " + std::to_string(c.length) + ", maximum: " + std::to_string(maximum) + ")";
        else if (maximum > 0)
            text += " (maximum: " + std::to_string(maximum) + ")";
        return oraError(12899, text);
    }
    if (s == "22003") {
        // The state covers a value past a column's declared precision as well as one past a type's
        // range; only the wording separates them.
        if (has(m, "numeric field overflow"))
            return oraError(1438, "value larger than specified precision allowed for this column" +
                                      (c.column.empty() ? std::string() : " (" + c.column + ")"));
        return oraError(1426, "numeric overflow");
    }
    // NOWAIT's and the lock timeout's alike: the clerk is told to try again.
    if (s == "55P03")
        return oraError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == "40P01")
        return oraError(60, "deadlock detected while waiting for resource");
    if (s == "40001")
        return oraError(8177, "can't serialize access for this transaction");
    if (s == "57014")
        return oraError(1013, "user requested cancel of current operation");
    if (s == "22012")
        return oraError(1476, "divisor is equal to zero");
    if (s == "21000")
        return oraError(1427, "single-row subquery returns more than one row");
    if (s == "22P02") {
        // The message names the type that refused the text, which decides between the date's error
        // and the number's.
        if (has(m, "timestamp") || has(m, "date"))
            return oraError(1858, "a non-numeric character was found where a numeric was expected");
        return oraError(1722, "invalid number");
    }
    if (s == "22007" || s == "22009")
        return oraError(1861, "literal does not match format string");
    if (s == "22008")
        return oraError(1847, "day of month must be between 1 and last day of month");
    if (s == "42P01")
        return oraError(942, "table or view does not exist");
    if (s == "42703")
        return oraError(904, "\"" + quotedName(m) + "\": invalid identifier");
    if (s == "42883") {
        // The state is also used for operators, as in "operator does not exist: text = integer",
        // which Oracle would call a clash of types.
        if (startsWith(m, "function "))
            return oraError(904, "\"" + functionName(m) + "\": invalid identifier");
        return oraError(932, "inconsistent datatypes");
    }
    if (s == "42804" || s == "42846" || s == "42725" || s == "42P18" || s == "42P08")
        return oraError(932, "inconsistent datatypes");
    if (s == "42702")
        return oraError(918, "column ambiguously defined");
    if (s == "42803")
        return oraError(979, "not a GROUP BY expression");
    if (s == "42P07" || s == "42710" || s == "42723")
        return oraError(955, "name is already used by an existing object");
    if (s == "42501")
        return oraError(1031, "insufficient privileges");
    if (s == "42601")
        return oraError(933, "SQL command not properly ended");
    // This state has many causes, so the message must match as well; the others go on to the last
    // line.
    if (s == "55000" && (startsWith(m, "cannot update view") || startsWith(m, "cannot insert into view") ||
                         startsWith(m, "cannot delete from view")))
        return oraError(1732, "data manipulation operation not legal on this view");
    if (s == "55000" && has(m, "currval"))
        return oraError(8002, "sequence " + quotedName(m) + ".CURRVAL is not yet defined in this session");
    if (s == "25P02")  // only native SQL leaves a transaction failed
        return oraError(2067, "transaction or savepoint rollback required");
    if (s == "25006")
        return oraError(16000, "database open for read-only access");
    if (s == "0A000")
        return oraError(3001, "unimplemented feature (" + m + ")");
    if (s == "P0001")
        return oraError(6510, "PL/SQL: unhandled user-defined exception (" + m + ")");
    // Class 08 holds the connection failures, and an error without a state is told as one too.
    if (startsWith(s, "08") || s.empty())
        return oraError(3113, "end-of-file on communication channel (" + m + ")");
    // Keeps the state and the message in the text, so an unmapped error can still be traced.
    return oraError(600, "internal error code, arguments: [postgres " + s + "], [" + m + "]");
}

}  // namespace server
