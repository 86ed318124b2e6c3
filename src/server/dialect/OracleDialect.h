// Oracle SQL as the ERP writes it, read once for every engine that runs it: the tokenizer, the statement
// and block recognition, and what a translation is. Each engine spells the statements its own way
// (DialectTarget); what Oracle accepts and refuses is decided here, once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/Driver.h"

namespace server {

struct SqlToken {
    enum Kind { Word, Quoted, String, Number, Bind, Op, End };
    Kind kind = End;
    std::string text;  // as written; String and Quoted keep their quotes
    std::string lead;  // whitespace and comments before the token
    int param = -1;    // Bind: index into SqlParams::names
};

// Splits Oracle SQL into tokens ending with an End token; binds are the occurrences of params.
// Throws db::DatabaseError for an unterminated literal, identifier or comment.
std::vector<SqlToken> tokenizeOracle(const std::string& sql, const db::SqlParams& params);

// True when the statement's first words are SET ROLE (after blanks and comments). Cheap: it runs for
// every statement prepared.
bool isSetRoleStatement(std::string_view sql);

// What the translator must know of the connection's stored routines (names upper-case,
// qualified as the SQL writes them).
class RoutineCatalog {
public:
    virtual ~RoutineCatalog() = default;
    virtual bool hasFunction(const std::string& name) const = 0;
    virtual bool hasProcedure(const std::string& name) const = 0;
    virtual std::vector<db::ProcedureParam> procedureParams(const std::string& name) const = 0;
    // A table whose rows have rowids (not a view): ROWNUM numbers its rows in rowid order. The name is
    // as the statement writes it, with its schema when it has one ("VELTA_FIN.BORDERO").
    virtual bool hasTable(const std::string& name) const { return false; }
    // A table's columns in their order, each with the precision and scale it was declared NUMBER(p[,s])
    // with (precision 0 for any other type); empty for a missing name.
    struct Column {
        std::string name;  // as declared
        int precision = 0;
        int scale = 0;
    };
    virtual std::vector<Column> tableColumns(const std::string& name) const { return {}; }
    // The schema that owns a table, view or sequence, as the database's dictionary tells it; empty for
    // a name it does not list.
    virtual std::string objectOwner(const std::string& name) const { return {}; }
    // The session's own schema, where a name written without one is looked for; empty when unknown.
    virtual std::string sessionSchema() const { return {}; }
};

enum class SqlKind { Select, Insert, Update, Delete, Other };

struct TranslatedPart {
    bool call = false;  // a procedure call inside a block
    std::string sql;    // the engine's statement; for a call the SELECT of its arguments, or ""
    SqlKind kind = SqlKind::Other;
    std::string procedure;      // call: the registered name
    std::vector<int> argSlots;  // call: procedure parameter of each selected column
    // Types of select-list expressions the engine cannot type (SYSDATE, TO_DATE(...), date + n);
    // empty when none is known.
    std::vector<db::FieldType> columnTypes;
    int starColumn = -1;  // index in columnTypes of a "*" or "T.*" item, whose width is unknown here
    // The engine's own parameters in order, each the statement's parameter it takes; empty when the
    // engine numbers them as the statement does.
    std::vector<int> binds;
};

struct Translation {
    bool block = false;  // BEGIN ... END; run atomically, parts in order
    std::vector<TranslatedPart> parts;
    // The whole translation as one text (blocks: parts joined, calls shown as CALL lines).
    std::string text() const;
};

// What one engine makes of one Oracle statement (tokens ending with End, no ';'), already checked
// against what Oracle accepts.
class DialectTarget {
public:
    virtual ~DialectTarget() = default;
    // An Oracle built-in function (upper case) that the engine offers with Oracle's meaning.
    virtual bool offersFunction(const std::string& name) const = 0;
    // The engine's text of the statement; typed (when given) receives what the engine needs told of
    // its select list.
    virtual std::string statement(std::vector<SqlToken> tokens, const RoutineCatalog& catalog,
                                  TranslatedPart* typed) const = 0;
};

// Translates one Oracle statement or anonymous block for target. Throws db::DatabaseError (Oracle-style)
// for what Oracle refuses and for what cannot be translated faithfully.
Translation translateOracle(const std::string& sql, const db::SqlParams& params, const RoutineCatalog& catalog,
                            const DialectTarget& target);

}  // namespace server
