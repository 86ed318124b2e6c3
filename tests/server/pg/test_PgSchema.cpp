// The embedded database's schema and the server's, object by object: the same tables in the same Oracle
// schemas, columns in order with type, width, precision, scale, nullability and default, keys, foreign
// keys with names and delete rules, checks, indexes, views with their columns, sequences and the rows
// the schema itself holds. Each side is described in the same lines; a line on one side only is a drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../SchemaTestSupport.h"
#include "PgTestSupport.h"
#include "server/engine/NativeStatement.h"

namespace {

using server::NativeStatement;

// The walk over tables skips these names, but two of them are still read as data: SCHEMA_OBJECTS
// gives each object's owner and the list of sequences, SEQUENCE_VALUES gives the sequences'
// numbers.
const std::set<std::string> kEngineOnly = {"DUAL", "SEQUENCE_VALUES", "SCHEMA_OBJECTS"};

// The default separator has to stay the same as the ', ' that string_agg uses in the server's key
// query, since column lists from both sides are compared as plain text.
std::string join(const std::vector<std::string>& parts, const char* sep = ", ") {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : sep) + p;
    return out;
}

// "A , B" -> "A, B"
std::string columnList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Only spaces are trimmed. A piece that is all blanks has no first character to find, and
        // substr would throw on npos, so it becomes an empty string.
        const auto b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        parts.push_back(b == std::string::npos ? "" : part.substr(b, e - b + 1));
    }
    return join(parts);
}

// The embedded script's declared type as the server spells the mapped one.
std::string serverType(const std::string& declared) {
    // regex_match needs the whole declared text to fit, so a type with anything after the closing
    // parenthesis falls through to the last return. The patterns are static because building a
    // regex for each column is costly.
    static const std::regex varchar2(R"(VARCHAR2\((\d+)\))"), chr(R"(CHAR\((\d+)\))"),
        number2(R"(NUMBER\((\d+),(\d+)\))"), number1(R"(NUMBER\((\d+)\))");
    std::smatch m;
    if (std::regex_match(declared, m, varchar2))
        return "character varying(" + m[1].str() + ")";
    if (std::regex_match(declared, m, chr))
        return "character(" + m[1].str() + ")";
    if (std::regex_match(declared, m, number2))
        return "numeric(" + m[1].str() + "," + m[2].str() + ")";
    // PostgreSQL prints the scale even when it is zero, so NUMBER(5) has to become numeric(5,0)
    // and not numeric(5).
    if (std::regex_match(declared, m, number1))
        return "numeric(" + m[1].str() + ",0)";
    if (declared == "NUMBER")
        return "numeric";
    // The schema is part of the name because serverDescription leaves only pg_catalog in the
    // search path, and format_type then qualifies a type that lives elsewhere.
    if (declared == "DATE")
        return "oracle.date";
    if (declared == "BLOB")
        return "bytea";
    // An unmapped type still gives a line. No server type is spelled this way, so the column turns
    // up as a drift instead of vanishing from the comparison.
    return "sem tipo no servidor: " + declared;
}

// Both sides build their column lines here, so the format can change without causing a drift.
// Table T in VELTA, position 2, name NOME, type numeric(5,0), not null and no default give "COLUMN
// VELTA.T #2 NOME numeric(5,0) NOT NULL". An empty default means there is none.
std::string columnLine(const std::string& table, int position, const std::string& name,
                       const std::string& type, bool notNull, const std::string& dflt) {
    return "COLUMN " + table + " #" + std::to_string(position) + " " + name + " " + type +
           (notNull ? " NOT NULL" : "") + (dflt.empty() ? "" : " DEFAULT " + dflt);
}

// The server folds unquoted names to lower case, the embedded script writes them in upper case.
// The cast to unsigned char matters: toupper has no defined result for a negative char.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ------------------------------------------------------------------ the embedded database
std::set<std::string> embeddedDescription() {
    // The raw handle comes from conn, so conn stays in scope until the last statement of this
    // function has run.
    auto conn = schema_test::freshDatabase();
    sqlite3* db = conn->handle();
    std::set<std::string> lines;

    // Owners are loaded before any object is described, because every qualified name below depends
    // on this map. The DATABASE_ROLE entry is set after the loop so that it replaces whatever the
    // dictionary said.
    std::map<std::string, std::string> owner;
    for (NativeStatement st(db, "SELECT OBJECT_NAME, OWNER FROM SCHEMA_OBJECTS"); st.step();)
        owner[st.text(0)] = st.text(1);
    owner["DATABASE_ROLE"] = "VELTA";  // SYS's on the embedded file; the server has no such schema
    // A name the dictionary does not know gets the prefix SEM_DONO. The server side reads just the
    // four schemas in kSchemas, so such a line cannot find a match and is reported.
    auto qualified = [&](const std::string& name) {
        auto it = owner.find(name);
        return (it == owner.end() ? std::string("SEM_DONO") : it->second) + "." + name;
    };

    // SQLite lists temporary tables apart from the permanent ones, so the second SELECT is what
    // brings in the session table.
    NativeStatement objects(db,
                            "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                            "UNION ALL SELECT type, name, sql FROM sqlite_temp_master WHERE type = 'table'");
    while (objects.step()) {
        const std::string kind = objects.text(0), name = objects.text(1), sql = objects.text(2);
        // Names that begin with sqlite_ are reserved for the engine's own tables, such as
        // sqlite_sequence.
        if (kEngineOnly.count(name) || name.rfind("sqlite_", 0) == 0)
            continue;
        const std::string q = qualified(name);
        lines.insert((kind == "view" ? "VIEW " : "TABLE ") + q);

        std::vector<std::string> names;
        std::map<int, std::string> pk;
        NativeStatement cols(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
        cols.bind(name);
        for (int i = 1; cols.step(); ++i) {
            names.push_back(cols.text(0));
            // A view adds only its column names. Types and nullability are compared for tables
            // alone.
            if (kind == "table")
                lines.insert(columnLine(q, i, cols.text(0), serverType(cols.text(1)), cols.integer(2) != 0,
                                        cols.text(3)));
            if (cols.integer(4) > 0)
                pk[static_cast<int>(cols.integer(4))] = cols.text(0);
        }
        if (kind == "view") {
            lines.insert("VIEW " + q + " (" + join(names) + ")");
            continue;
        }

        std::smatch m;
        std::vector<std::string> pkCols;
        for (auto& [pos, col] : pk)
            pkCols.push_back(col);
        if (!pkCols.empty()) {
            static const std::regex pkRule(R"(CONSTRAINT (\w+) PRIMARY KEY \(([^)]*)\))");
            const std::string pkName = std::regex_search(sql, m, pkRule) ? m[1].str() : "SEM_NOME";
            lines.insert("KEY " + q + " PRIMARY KEY " + pkName + " (" + join(pkCols) + ")");
        }
        // Unique constraints as the engine keeps them (automatic indexes), named as the script names them.
        NativeStatement uniques(db, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'u'");
        uniques.bind(name);
        // Origin 'u' keeps only the indexes made by UNIQUE constraints. Those of the primary key
        // and of CREATE INDEX have other origins and are described elsewhere.
        while (uniques.step()) {
            std::vector<std::string> uc;
            NativeStatement info(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
            info.bind(uniques.text(0));
            while (info.step())
                uc.push_back(info.text(0));
            std::string ukName = "SEM_NOME";
            static const std::regex ukRule(R"(CONSTRAINT (\w+) UNIQUE \(([^)]*)\))");
            // The automatic index has a generated name, so its constraint is found by comparing
            // columns in order. columnList evens out the spacing first: "A,B" in the script equals
            // the joined "A, B".
            for (auto it = std::sregex_iterator(sql.begin(), sql.end(), ukRule); it != std::sregex_iterator();
                 ++it)
                if (columnList((*it)[2]) == join(uc))
                    ukName = (*it)[1];
            lines.insert("KEY " + q + " UNIQUE " + ukName + " (" + join(uc) + ")");
        }
        // Foreign keys as the engine enforces them, named as the script names them.
        std::map<int, std::vector<std::string>> from, to;
        std::map<int, std::string> parent, onDelete, onUpdate;
        NativeStatement fks(db,
                            "SELECT id, \"table\", \"from\", \"to\", on_update, on_delete "
                            "FROM pragma_foreign_key_list(?1) ORDER BY id, seq");
        fks.bind(name);
        while (fks.step()) {
            const int id = static_cast<int>(fks.integer(0));
            parent[id] = fks.text(1);
            from[id].push_back(fks.text(2));
            to[id].push_back(fks.text(3));
            onUpdate[id] = fks.text(4);
            onDelete[id] = fks.text(5);
        }
        static const std::regex fkRule(R"(CONSTRAINT (\w+) FOREIGN KEY \(([^)]*)\) REFERENCES (\w+))");
        for (auto& [id, cols] : from) {
            std::string fkName = "SEM_NOME";
            // The columns alone do not decide: the referenced table must agree too, so that two
            // keys over the same columns are told apart by their parent.
            for (auto it = std::sregex_iterator(sql.begin(), sql.end(), fkRule); it != std::sregex_iterator();
                 ++it)
                if (columnList((*it)[2]) == join(cols) && (*it)[3] == parent[id])
                    fkName = (*it)[1];
            lines.insert("FOREIGN KEY " + q + " " + fkName + " (" + join(cols) + ") REFERENCES " +
                         qualified(parent[id]) + " (" + join(to[id]) + ") ON DELETE " + onDelete[id] +
                         " ON UPDATE " + onUpdate[id]);
        }
        // Checks: the LEN_ ones stand for the widths, which the server's types carry.
        static const std::regex checkRule(R"(CONSTRAINT (\w+) CHECK \((.*)\),?\s*$)");
        static const std::regex lenRule(R"(LEN_\w+)");
        // The text is read line by line because the rule is taken up to the last parenthesis at
        // the end of a line. "CONSTRAINT CK_X CHECK (TIPO IN ('A', 'B'))," gives CK_X and "TIPO IN
        // ('A', 'B')". A named check therefore has to open and close on one line of the script.
        std::istringstream in(sql);
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, checkRule))
                continue;
            // The server side makes its LEN lines from column widths, so the script's text must
            // read exactly like them: LEN_, table, underscore and column as the name, then
            // "length(COLUMN) <= n".
            const bool len = std::regex_match(m[1].str(), lenRule);
            lines.insert((len ? "LEN " : "CHECK ") + q + " " + m[1].str() + " " + m[2].str());
        }
    }

    // Automatic indexes have no SQL text. The condition leaves them out here, as they were already
    // described as keys.
    for (NativeStatement ix(
             db, "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
         ix.step();) {
        std::vector<std::string> cols;
        NativeStatement info(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
        info.bind(ix.text(0));
        while (info.step())
            cols.push_back(info.text(0));
        const bool unique = ix.text(2).rfind("CREATE UNIQUE", 0) == 0;
        lines.insert(std::string(unique ? "UNIQUE INDEX " : "INDEX ") + qualified(ix.text(1)) + " " +
                     ix.text(0) + " (" + join(cols) + ")");
    }

    // Sequences: the dictionary names them, SEQUENCE_VALUES holds where each starts.
    std::map<std::string, std::pair<long long, long long>> values;
    // Name to last value and increment. Entries are removed as the dictionary's sequences claim
    // them, so what stays in the map afterwards has numbers but no owner.
    for (NativeStatement st(db, "SELECT NAME, LAST_VALUE, INCREMENT_BY FROM SEQUENCE_VALUES"); st.step();)
        values[st.text(0)] = {st.integer(1), st.integer(2)};
    for (NativeStatement st(db, "SELECT OBJECT_NAME FROM SCHEMA_OBJECTS WHERE OBJECT_TYPE = 'SEQUENCE'");
         st.step();) {
        auto it = values.find(st.text(0));
        // The embedded table keeps a last value while the server keeps a start, so the line shows
        // last plus increment: 0 and 1 give START 1, 99 and 1 give START 100.
        lines.insert("SEQUENCE " + qualified(st.text(0)) +
                     (it == values.end() ? std::string(" SEM VALORES")
                                         : " START " + std::to_string(it->second.first + it->second.second) +
                                               " INCREMENT " + std::to_string(it->second.second)));
        if (it != values.end())
            values.erase(it);
    }
    // Sequences with numbers but no dictionary entry are still reported, under SEM_DONO.
    for (auto& [name, v] : values)
        lines.insert("SEQUENCE SEM_DONO." + name);

    for (NativeStatement st(db, "SELECT ID_VARIAVEL, OPERACAO, NOME, DESCRICAO FROM VARIAVEL_CALCULO_CUSTO");
         st.step();)
        lines.insert("ROW VARIAVEL_CALCULO_CUSTO " + st.text(0) + "|" + st.text(1) + "|" + st.text(2) + "|" +
                     st.text(3));
    // The date is stored as a number here and is written year first, the same shape that to_char
    // produces on the server side.
    for (NativeStatement st(db, "SELECT DATA, DESCRICAO FROM FERIADO"); st.step();)
        lines.insert("ROW FERIADO " + db::DateTime{st.real(0)}.format("yyyy-mm-dd") + "|" + st.text(1));
    return lines;
}

// ------------------------------------------------------------------ the server
const char* const kSchemas = "('velta', 'velta_fin', 'velta_fis', 'velta_ger')";

// "'S'::bpchar" -> "'S'"
std::string withoutCasts(const std::string& expr) {
    // Takes off the cast's type name and its optional width or precision, so "'N'::character
    // varying(1)" becomes "'N'", which is how the embedded script's default reads.
    static const std::regex cast(R"(::[a-z ]+(\(\d+(,\d+)?\))?)");
    return std::regex_replace(expr, cast, "");
}

std::string confRule(const std::string& code) {
    static const std::map<std::string, std::string> rules = {
        {"a", "NO ACTION"}, {"r", "RESTRICT"}, {"c", "CASCADE"}, {"n", "SET NULL"}, {"d", "SET DEFAULT"}};
    auto it = rules.find(code);
    return it == rules.end() ? code : it->second;
}

// Changes the session's search path for the whole run and sets the working one again before
// returning. In between, tables outside pg_catalog have to be named with their schema, as the two
// row queries at the end do.
std::set<std::string> serverDescription(pg_test::Session& s) {
    // Type names spelled in full, orafce's DATE with its schema.
    s.exec("SET search_path = pg_catalog");
    std::set<std::string> lines;
    // A NULL becomes an empty string, which columnLine reads as "no default".
    auto v = [](const std::optional<std::string>& x) { return x ? *x : std::string(); };
    // Both values are dereferenced without a test. For the parent of a foreign key this holds only
    // in the branch for type 'f', because the LEFT JOIN leaves NULLs for the other constraints.
    auto q = [](const std::optional<std::string>& schema, const std::optional<std::string>& name) {
        return upper(*schema) + "." + upper(*name);
    };

    // Partitioned tables, materialized views and foreign tables are asked for on purpose: they
    // fall to the last branch as OUTRO OBJETO, a line the embedded side never writes.
    const pg_test::Rows objects = s.query(std::string("SELECT n.nspname, c.relname, c.relkind FROM pg_class "
                                                      "c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                      "WHERE n.nspname IN ") +
                                          kSchemas + " AND c.relkind IN ('r', 'p', 'v', 'S', 'm', 'f')");
    for (const auto& r : objects.values) {
        const std::string name = q(r[0], r[1]), kind = *r[2];
        if (name == "VELTA.VELTA_SESSION_LINHA")
            continue;  // the rows behind VELTA.VELTA_SESSION
        // Tested before the kind, because on the server this name is a view and would otherwise be
        // described as one.
        if (name == "VELTA.VELTA_SESSION")
            lines.insert("TABLE " + name);  // the session's own rows, as the embedded TEMP table
        else if (kind == "v")
            lines.insert("VIEW " + name);
        else if (kind == "S")
            lines.insert("OBJECT SEQUENCE " + name);  // with its values below
        else if (kind == "r")
            lines.insert("TABLE " + name);
        else
            lines.insert("OUTRO OBJETO " + name + " " + kind);
    }

    // Positive attnum leaves out system columns, and dropped columns remain in the catalog until
    // filtered. The order by attnum matters, since positions are counted from the rows as they
    // arrive.
    const pg_test::Rows columns = s.query(
        std::string(
            "SELECT n.nspname, c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
            "pg_get_expr(d.adbin, d.adrelid), c.relkind "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = "
            "c.relnamespace "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "WHERE n.nspname IN ") +
        kSchemas +
        " AND c.relkind IN ('r', 'v') AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY n.nspname, c.relname, a.attnum");
    // View columns are gathered first and written after the loop. The session view sorts before
    // the table behind it, so the types, nullability and defaults it needs are not yet known when
    // its own columns pass.
    std::map<std::string, std::vector<std::string>> viewColumns;
    std::map<std::string, std::vector<std::string>> sessionColumns;  // name -> type, not null, default
    std::map<std::string, int> position;
    for (const auto& r : columns.values) {
        const std::string table = q(r[0], r[1]), col = upper(*r[2]);
        if (table == "VELTA.VELTA_SESSION_LINHA") {
            sessionColumns[col] = {*r[3], *r[4], withoutCasts(v(r[5]))};
            continue;
        }
        if (*r[6] == "v") {
            viewColumns[table].push_back(col);
            continue;
        }
        // The position is counted rather than taken from attnum, which keeps gaps after a dropped
        // column: attnums 1 and 3 give #1 and #2, as on the embedded side.
        lines.insert(columnLine(table, ++position[table], col, *r[3], *r[4] == "t", withoutCasts(v(r[5]))));
        static const std::regex width(R"(^(character varying|character)\((\d+)\)$)");
        std::smatch m;
        // A width on the server corresponds to a LEN_ check in the script. Column NOME of VELTA.T
        // with character varying(40) gives "LEN VELTA.T LEN_T_NOME length(NOME) <= 40".
        if (std::regex_match(*r[3], m, width))
            lines.insert("LEN " + table + " LEN_" + upper(*r[1]) + "_" + col + " length(" + col +
                         ") <= " + m[2].str());
    }
    for (auto& [view, cols] : viewColumns) {
        if (view != "VELTA.VELTA_SESSION") {
            lines.insert("VIEW " + view + " (" + join(cols) + ")");
            continue;
        }
        // The session view is written as a table, with names and order from the view and the rest
        // from VELTA_SESSION_LINHA. Columns that only the backing table has, such as PID, leave no
        // line.
        int i = 0;
        for (const std::string& col : cols) {
            auto it = sessionColumns.find(col);
            if (it == sessionColumns.end()) {
                lines.insert("COLUMN VELTA.VELTA_SESSION " + col + " sem coluna em VELTA_SESSION_LINHA");
                continue;
            }
            lines.insert(columnLine(view, ++i, col, it->second[0], it->second[1] == "t", it->second[2]));
            static const std::regex width(R"(^(character varying|character)\((\d+)\)$)");
            std::smatch m;
            if (std::regex_match(it->second[0], m, width))
                lines.insert("LEN " + view + " LEN_VELTA_SESSION_" + col + " length(" + col +
                             ") <= " + m[2].str());
        }
    }

    // Template for a key's column names: %K is the array of column numbers and %R the table they
    // belong to. WITH ORDINALITY keeps the key's own order, which a plain join would lose. An
    // index on an expression stores 0 for that place, matches no column and adds no name.
    const std::string keyColumns =
        "(SELECT string_agg(a.attname, ', ' ORDER BY k.ord) FROM unnest(%K) WITH ORDINALITY k(attnum, ord) "
        "JOIN pg_attribute a ON a.attrelid = %R AND a.attnum = k.attnum)";
    auto cols = [&](const char* key, const char* rel) {
        std::string text = keyColumns;
        text.replace(text.find("%K"), 2, key);
        text.replace(text.find("%R"), 2, rel);
        return text;
    };
    // Fields are read by place below: 4 and 7 are the columns on each side, 8 and 9 the delete and
    // update codes, 10 deferrable, 11 the comment and 12 the definition.
    const pg_test::Rows constraints = s.query(
        "SELECT n.nspname, c.relname, con.conname, con.contype, upper(" + cols("con.conkey", "con.conrelid") +
        "), fn.nspname, fc.relname, upper(" + cols("con.confkey", "con.confrelid") +
        "), con.confdeltype, con.confupdtype, con.condeferrable, obj_description(con.oid, 'pg_constraint'), "
        "pg_get_constraintdef(con.oid) "
        "FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid JOIN pg_namespace n ON n.oid = "
        "c.relnamespace "
        "LEFT JOIN pg_class fc ON fc.oid = con.confrelid LEFT JOIN pg_namespace fn ON fn.oid = "
        "fc.relnamespace "
        "WHERE n.nspname IN " +
        kSchemas);
    // A check is described by its comment, not its definition, because PostgreSQL rewrites the
    // expression: IN ('A', 'B') comes back as = ANY (ARRAY[...]). The next test ties that comment
    // to the real rule. A deferrable foreign key gets a suffix the embedded side never writes, so
    // it counts as a drift.
    for (const auto& r : constraints.values) {
        const std::string table = q(r[0], r[1]), name = upper(*r[2]), type = *r[3];
        if (type == "p" || type == "u")
            lines.insert("KEY " + table + (type == "p" ? " PRIMARY KEY " : " UNIQUE ") + name + " (" +
                         v(r[4]) + ")");
        else if (type == "f")
            lines.insert("FOREIGN KEY " + table + " " + name + " (" + v(r[4]) + ") REFERENCES " +
                         q(r[5], r[6]) + " (" + v(r[7]) + ") ON DELETE " + confRule(*r[8]) + " ON UPDATE " +
                         confRule(*r[9]) + (*r[10] == "t" ? " DEFERRABLE" : ""));
        else if (type == "c")
            lines.insert("CHECK " + table + " " + name + " " +
                         (r[11] ? *r[11] : "sem a regra no comentário: " + *r[12]));
        else
            lines.insert("OUTRA RESTRIÇÃO " + table + " " + name + " " + type);
    }

    // Indexes that back a primary key or unique constraint are excluded, since they are already
    // present as KEY lines. This is the same split the embedded side makes.
    const pg_test::Rows indexes = s.query(
        "SELECT n.nspname, t.relname, i.relname, ix.indisunique, upper(" + cols("ix.indkey", "ix.indrelid") +
        ") FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid JOIN pg_class t ON t.oid = ix.indrelid "
        "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname IN " +
        kSchemas +
        " AND NOT EXISTS (SELECT 1 FROM pg_constraint con WHERE con.conindid = ix.indexrelid AND con.contype "
        "IN ('p', 'u'))");
    for (const auto& r : indexes.values) {
        const std::string table = q(r[0], r[1]);
        if (table == "VELTA.VELTA_SESSION_LINHA")
            continue;
        lines.insert(std::string(*r[3] == "t" ? "UNIQUE INDEX " : "INDEX ") + table + " " + upper(*r[2]) +
                     " (" + v(r[4]) + ")");
    }

    const pg_test::Rows sequences =
        s.query(std::string("SELECT schemaname, sequencename, start_value, increment_by FROM pg_sequences "
                            "WHERE schemaname IN ") +
                kSchemas);
    for (const auto& r : sequences.values) {
        // Replaces the provisional line from the object list. If pg_sequences did not return a
        // sequence, its OBJECT SEQUENCE line would stay and be reported.
        lines.erase("OBJECT SEQUENCE " + q(r[0], r[1]));
        lines.insert("SEQUENCE " + q(r[0], r[1]) + " START " + *r[2] + " INCREMENT " + *r[3]);
    }

    for (const auto& r :
         s.query("SELECT ID_VARIAVEL, OPERACAO, NOME, DESCRICAO FROM VELTA_FIN.VARIAVEL_CALCULO_CUSTO")
             .values)
        lines.insert("ROW VARIAVEL_CALCULO_CUSTO " + v(r[0]) + "|" + v(r[1]) + "|" + v(r[2]) + "|" + v(r[3]));
    for (const auto& r :
         s.query("SELECT to_char(DATA, 'YYYY-MM-DD'), DESCRICAO FROM VELTA_FIS.FERIADO").values)
        lines.insert("ROW FERIADO " + v(r[0]) + "|" + v(r[1]));
    s.exec("SET search_path = velta, oracle, pg_catalog, public");
    return lines;
}

// Lines of a that b lacks, one per row in sorted order. An empty result means that a is contained
// in b, so equality takes a call in each direction.
std::string onlyIn(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const std::string& line : a)
        if (!b.count(line))
            out += "  " + line + "\n";
    return out;
}

TEST(PgSchema, TheServerHoldsTheEmbeddedSchemaObjectByObject) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    const std::set<std::string> embedded = embeddedDescription(), server = serverDescription(db.session());
    // The descriptions reach every kind of object, or an empty side would pass.
    for (const char* kind : {"TABLE ", "COLUMN ", "KEY ", "FOREIGN KEY ", "CHECK ", "LEN ", "INDEX ", "VIEW ",
                             "SEQUENCE ", "ROW FERIADO ", "ROW VARIAVEL"})
        EXPECT_TRUE(std::any_of(embedded.begin(), embedded.end(), [&](const std::string& l) {
            // The kind must stand at the start of the line, so "KEY " is not satisfied by a
            // FOREIGN KEY line, nor "INDEX " by a UNIQUE INDEX one.
            return l.rfind(kind, 0) == 0;
        })) << kind;
    // Both directions are EXPECT and not ASSERT, so one run prints the drifts of each side. A
    // changed column appears in both lists, once in each spelling.
    EXPECT_EQ(onlyIn(embedded, server), "") << "only on the embedded database";
    EXPECT_EQ(onlyIn(server, embedded), "") << "only on the server";
}

// The rule a check's comment quotes is the one the server enforces: its column and each value.
TEST(PgSchema, EachCheckCommentNamesWhatTheCheckEnforces) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    const pg_test::Rows checks = db.session().query(
        std::string(
            "SELECT con.conname, obj_description(con.oid, 'pg_constraint'), pg_get_constraintdef(con.oid) "
            "FROM pg_constraint con JOIN pg_namespace n ON n.oid = con.connamespace "
            "WHERE con.contype = 'c' AND n.nspname IN ") +
        kSchemas);
    // Without any check the loop below would run zero times and the test would pass without
    // comparing anything.
    ASSERT_FALSE(checks.values.empty());
    // Every check comment must have the form COLUMN IN (list). A check of another kind stops this
    // test at the match, so adding one means extending this pattern.
    static const std::regex inList(R"(^(\w+) IN \((.*)\)$)"), literal(R"('[^']*')");
    for (const auto& r : checks.values) {
        ASSERT_TRUE(r[1]) << *r[0];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(*r[1], m, inList)) << *r[0] << ": " << *r[1];
        std::string def = *r[2];
        // The definition prints unquoted names in lower case, while the comment quotes the
        // script's upper case.
        const std::string lowerColumn = [&] {
            std::string c = m[1];
            for (char& ch : c)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return c;
        }();
        EXPECT_NE(def.find(lowerColumn), std::string::npos) << *r[0] << ": " << def;
        // Kept as a named string because the regex iterator points into it for the whole loop.
        const std::string values = m[2];
        int count = 0;
        for (auto it = std::sregex_iterator(values.begin(), values.end(), literal);
             it != std::sregex_iterator(); ++it, ++count)
            EXPECT_NE(def.find(it->str()), std::string::npos) << *r[0] << ": " << it->str() << " in " << def;
        // Finding each quoted value in the definition does not show that the definition has no
        // others, so the literals are counted too. A comment with 'A' and 'B' against a check that
        // also allows 'C' gives 2 against 3 and fails.
        int defCount = 0;
        for (auto it = std::sregex_iterator(def.begin(), def.end(), literal); it != std::sregex_iterator();
             ++it)
            ++defCount;
        EXPECT_EQ(count, defCount) << *r[0] << ": " << def;
    }
}

}  // namespace
