// Internals of the Oracle translation shared by the engines: token tests, the passes whose reading of
// Oracle is the same everywhere, and the spellings each engine gives what those passes write.
#pragma once

#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "db/Text.h"
#include "server/dialect/OracleDialect.h"
#include "server/dialect/OracleErrors.h"

namespace server::rewrite {

using Tokens = std::vector<SqlToken>;

inline std::string upper(std::string_view s) {
    return db::upperAscii(s);
}
bool sameWord(const std::string& a, const char* upperWord);
// An unquoted name as Oracle keeps it: every letter in upper case, accented ones too.
std::string upperName(const std::string& name);
// UPPER's text: every letter in upper case, accented ones too.
std::string oracleUpper(const std::string& text);

inline bool isWord(const SqlToken& t, const char* upperWord) {
    return t.kind == SqlToken::Word && sameWord(t.text, upperWord);
}
inline bool isOp(const SqlToken& t, const char* op) {
    return t.kind == SqlToken::Op && t.text == op;
}

inline SqlToken token(SqlToken::Kind kind, std::string text, std::string lead = " ") {
    SqlToken t;
    t.kind = kind;
    t.text = std::move(text);
    t.lead = std::move(lead);
    return t;
}

// Index of the matching parenthesis of every '(' and ')', -1 elsewhere; throws when unbalanced.
std::vector<long> matchParens(const Tokens& t);
// The comma-separated items of [b, e) at its own level, as [begin, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> items(const Tokens& t, const std::vector<long>& m, std::size_t b,
                                                        std::size_t e);

SqlKind kindOf(const Tokens& t);

// Words that neither begin nor end an operand (END does end one: CASE ... END).
bool isKeyword(const SqlToken& t);
bool isName(const SqlToken& t);
void append(Tokens& out, const Tokens& more);
// fn(args), the first token carrying lead.
Tokens call(const std::string& fn, const std::string& lead, Tokens args = {});
// The schemas of the ERP database (and SYS, DUAL's owner).
bool isSchema(const std::string& upperName);

// How an engine spells what the shared passes write.
class Spelling {
public:
    virtual ~Spelling() = default;
    // SEQ.NEXTVAL or SEQ.CURRVAL; schema is empty when the text names none.
    virtual Tokens sequenceValue(const std::string& schema, const std::string& sequence, bool next,
                                 const std::string& lead) const = 0;
    // A stored function named with its schema (and package), its argument list following when called.
    virtual Tokens storedFunction(const std::string& full, bool called, const std::string& lead) const = 0;
    // A name qualified by one of the ERP's schemas: the tokens [b, e) of in, "SCHEMA . NAME [. MORE]".
    virtual Tokens schemaObject(const Tokens& in, std::size_t b, std::size_t e) const = 0;
    virtual Tokens sysdate(const std::string& lead) const = 0;
    virtual Tokens user(const std::string& lead) const = 0;
    // DATE 'yyyy-mm-dd'.
    virtual Tokens dateLiteral(const SqlToken& literal, const std::string& lead) const = 0;
    // SELECT ... FOR UPDATE: kept, or dropped where nothing else can write.
    virtual bool locksRows() const = 0;
    // a || b || ...: Oracle's concatenation of the operands (null read as empty text).
    virtual Tokens concat(const Tokens& args, const std::string& lead) const = 0;
    // A concatenation's text where it is added to or taken from: read as a number.
    virtual Tokens textAsNumber(const Tokens& text) const { return text; }
    // ROWNUM's pieces: the column whose order is a table's fetch order, the integer type, the scalar
    // MIN and MAX of several values, and a parameter read as a number.
    virtual const char* rowid() const = 0;
    virtual const char* integerType() const = 0;
    virtual const char* leastOf() const = 0;
    virtual const char* greatestOf() const = 0;
    virtual Tokens numberOf(const SqlToken& bind) const = 0;
};

// Refuses, with Oracle's error, what an engine would run and Oracle does not (statement: a whole
// statement; else the expressions of a call's arguments). offers: the built-in functions the engine has.
void checkOracle(const Tokens& t, const db::SqlParams& params, const RoutineCatalog& catalog, bool statement,
                 const DialectTarget& offers);

// A query's expressions without an alias get Oracle's heading as one ("NVL(X,0)"): run before the others.
Tokens headings(const Tokens& t, const RoutineCatalog& catalog, const db::SqlParams& binds);

// The shared passes, in the order the engines run them.
Tokens upperNames(Tokens t);  // unquoted names as Oracle keeps them
// Schemas, routines, sequences, SYSDATE, USER, '' and DATE literals, MINUS.
Tokens rewriteNames(const Tokens& in, const RoutineCatalog& catalog, const Spelling& spelling);
Tokens rewriteDmlForms(Tokens t, const Spelling& spelling);  // DELETE t, UPDATE t alias, FOR UPDATE
Tokens rewriteRownum(const Tokens& t, const RoutineCatalog& catalog, const Spelling& spelling);
Tokens division(const Tokens& t);  // exact, as Oracle's NUMBER divides
Tokens concatenation(Tokens t, const Spelling& spelling);
// a - b as fn(a, b) where neither side is a number written out (dates subtract to days where the engine's
// own minus would not).
Tokens subtraction(Tokens t, const std::string& fn);

// The statement's text, binds written as mark followed by their number ("?1", "$1").
std::string emit(const Tokens& t, char mark = '?');

}  // namespace server::rewrite
