// The translation for PostgreSQL as text, without a server: Oracle text -> PostgreSQL text for the rewrites
// whose spelling matters (what each one answers is checked on a live server in
// test_PgDialect_Results.cpp), and Oracle's refusals the same on both engines.
#include <gtest/gtest.h>

#include <set>

#include "db/DatabaseError.h"
#include "server/engine/OracleDialect.h"
#include "server/postgres/PgDialect.h"

namespace {

using server::RoutineCatalog;
using server::Translation;

// Fixed answers to what the translator asks about the database's objects, so the expected texts
// below depend on these names alone. Matches are exact and in upper case: the case written
// velta.pkg_velta.get_empresa becomes a call only if the name is folded before it is looked up
// here. Adding or removing a name changes which rewrite a case takes.
class Catalog : public RoutineCatalog {
public:
    // Holds both name shapes a function can have. Schema, package and routine turn the last dot
    // into two underscores (VELTA.PKG_VELTA__GET_EMPRESA), while schema and routine alone, as in
    // VELTA_FIN.DESCRICAO_TITULO_RECEBER, stay as written.
    bool hasFunction(const std::string& n) const override {
        return n == "VELTA.PKG_VELTA.GET_EMPRESA" || n == "VELTA_FIN.DESCRICAO_TITULO_RECEBER" ||
               n == "VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO";
    }
    // P serves the block test. A name not listed must stay unknown, since the refusal of BEGIN
    // VELTA.NAO_EXISTE; END; counts on this answering false.
    bool hasProcedure(const std::string& n) const override {
        return n == "VELTA.PKG_VELTA.SET_EMPRESA" || n == "P";
    }
    // The order of the list gives each parameter its slot: A is 0 and B is 1, which is what the
    // block test's argSlots are measured against. A name other than P gets the single P_EMPRESA,
    // with no check that the procedure exists.
    std::vector<db::ProcedureParam> procedureParams(const std::string& n) const override {
        if (n == "P")
            return {{"A", false, db::FieldType::Unknown}, {"B", false, db::FieldType::Unknown}};
        return {{"P_EMPRESA", false, db::FieldType::Number}};
    }
    // Decides between the two ROWNUM rewrites. NUMEROS and VELTA_FIN.BORDERO are tables, so their
    // rows are put in CTID order; V is not listed, so its case expects a plain LIMIT without ORDER
    // BY.
    bool hasTable(const std::string& n) const override { return n == "NUMEROS" || n == "VELTA_FIN.BORDERO"; }
    std::string objectOwner(const std::string& n) const override {
        // SQ_X belongs to the session's own schema, and its case, written without an owner,
        // expects the bare CURRVAL('SQ_X').
        return n == "SQ_BORDERO" ? "VELTA_FIN" : n == "SQ_X" ? "VELTA" : "";
    }
    // Equal to the owner given for SQ_X above; the two have to change together or the sequence
    // case no longer describes an object of the session's schema.
    std::string sessionSchema() const override { return "VELTA"; }
};

// Spacing is not part of the contract: blank runs become one blank, none beside ( ) and ,.
std::string squeeze(const std::string& s) {
    // The characters that take no blank on either side.
    auto tight = [](char c) { return c == '(' || c == ')' || c == ','; };
    std::string out;
    // Remembers a run of blanks without writing it. The run is settled when the next other
    // character arrives, so blanks at the end of the text are dropped.
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = true;
            continue;
        }
        // The test for empty output drops leading blanks and also has to come before out.back(),
        // which needs at least one character. For example "F( A , B )  X" gives "F(A,B)X", while
        // "A   B" gives "A B". Quotes get no special treatment, so blanks inside a literal are
        // squeezed too.
        if (blank && !out.empty() && !tight(c) && !tight(out.back()))
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Takes the parameters from the same text it translates, so their indexes match the statement. The
// default target is PostgreSQL's; the refusal test passes the embedded engine's to run one text
// through both. A refusal leaves here as the exception the translator threw.
Translation translate(const std::string& sql, const server::DialectTarget& target = server::pg::target()) {
    Catalog catalog;
    return server::translateOracle(sql, db::parseParams(sql), catalog, target);
}

// One case: the Oracle text and the PostgreSQL text expected for it. Both are plain pointers, so
// they must be given string literals, which last as long as the registered cases do.
struct Spelled {
    const char* oracle;
    const char* postgres;
};

// GoogleTest prints a parameter with this when a case fails, showing the Oracle text instead of
// the object's bytes. It is found through the type's namespace, so it has to stay in the same one
// as Spelled.
std::ostream& operator<<(std::ostream& os, const Spelled& s) {
    return os << s.oracle;
}

// Shared by the suites instantiated below; the name given to each instantiation only groups its
// cases, and the same test body runs for them.
class PgDialectText : public ::testing::TestWithParam<Spelled> {};

TEST_P(PgDialectText, OracleBecomesThisPostgresText) {
    // Both sides are squeezed, so the expected text may be spaced and broken freely. Letter case,
    // quotes and parentheses still have to match.
    EXPECT_EQ(squeeze(translate(GetParam().oracle).text()), squeeze(GetParam().postgres));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, PgDialectText, ::testing::Values(
    // schemas stay (the server has them); a package's routine is schema.package__routine
    Spelled{"SELECT B.VALOR FROM VELTA_FIN.BORDERO B", "SELECT B.VALOR FROM VELTA_FIN.BORDERO B"},
    Spelled{"SELECT velta.pkg_velta.get_empresa FROM DUAL",
            "SELECT VELTA.PKG_VELTA__GET_EMPRESA() AS \"VELTA.PKG_VELTA.GET_EMPRESA\" FROM DUAL"},
    Spelled{"SELECT VELTA_FIN.DESCRICAO_TITULO_RECEBER(1) D FROM SYS.DUAL",
            "SELECT VELTA_FIN.DESCRICAO_TITULO_RECEBER(1) D FROM DUAL"},
    Spelled{"SELECT VELTA_FIN.SQ_BORDERO.NEXTVAL S, SQ_X.CURRVAL C FROM DUAL",
            "SELECT NEXTVAL('VELTA_FIN.SQ_BORDERO') S, CURRVAL('SQ_X') C FROM DUAL"},
    Spelled{"SELECT SYSDATE D, USER U FROM DUAL", "SELECT PG_TEMP.ORA_SYSDATE() D, NULLIF(UPPER(SESSION_USER), '') U FROM DUAL"},
    Spelled{"SELECT \"X\", \"Nome Cliente\", \"USER\" FROM \"NUMEROS\"", "SELECT \"x\", \"Nome Cliente\", \"user\" FROM \"numeros\""},
    Spelled{"SELECT X FROM A MINUS SELECT X FROM B", "SELECT X FROM A EXCEPT SELECT X FROM B"},
    Spelled{"SELECT DATE '2024-03-05' D FROM DUAL", "SELECT CAST('2024-03-05' AS ORACLE.DATE) D FROM DUAL"},
    // ROWID is the row's place as text; as a select-list item it keeps its name
    Spelled{"SELECT ROWID, B.ROWID, NVL(ROWID, 'x') R FROM VELTA_FIN.BORDERO B WHERE B.ROWID = :R",
            "SELECT CAST(CTID AS TEXT) ROWID, CAST(B.CTID AS TEXT) ROWID, COALESCE(CAST(CTID AS TEXT), 'x') R "
            "FROM VELTA_FIN.BORDERO B WHERE CAST(B.CTID AS TEXT) = $1"}));

// Many of the wrappers carry Oracle's treatment of null. NULLIF(..., '') turns an empty result
// into null, IS NOT DISTINCT FROM lets DECODE match null with null, and the CASE around GREATEST
// gives null when an argument is null, where PostgreSQL would skip it. MOD is guarded against a
// zero divisor only when the divisor is not a written non-zero number. Two digits after V mean a
// factor of 100, so 12.34 is formatted as 1234.
INSTANTIATE_TEST_SUITE_P(Functions, PgDialectText, ::testing::Values(
    Spelled{"SELECT NVL(X, 0) A, NVL2(X, 1, 2) B FROM T",
            "SELECT COALESCE(X, 0) A, (CASE WHEN (X) IS NOT NULL THEN (1) ELSE (2) END) B FROM T"},
    Spelled{"SELECT DECODE(G, 'a', 1, NULL, 2, 3) A FROM T",
            "SELECT (CASE WHEN (G) IS NOT DISTINCT FROM ('a') THEN (1) WHEN (G) IS NULL THEN (2) ELSE (3) END) A FROM T"},
    Spelled{"SELECT X FROM T WHERE G = ''", "SELECT X FROM T WHERE G = NULL"},
    Spelled{"SELECT TRIM(G) A, SUBSTR(G, 2) B, REPLACE(G, 'x') C, LENGTH(X) D FROM T",
            "SELECT NULLIF(TRIM(G), '') A, NULLIF(SUBSTR(G, 2), '') B, NULLIF(REPLACE(G, 'x', ''), '') C, "
            "LENGTH(PG_TEMP.ORA_TEXT(X)) D FROM T"},
    Spelled{"SELECT GREATEST(A, B) G FROM T",
            "SELECT (CASE WHEN (A) IS NULL OR (B) IS NULL THEN (NULL) ELSE (GREATEST(A, B)) END) G FROM T"},
    Spelled{"SELECT MOD(A, 2) M, MOD(A, B) N FROM T",
            "SELECT MOD(A, 2) M, (CASE WHEN (B) = 0 THEN ((A)) ELSE (MOD(A, B)) END) N FROM T"},
    Spelled{"SELECT CAST(X AS VARCHAR2(5)) A, CAST(X AS NUMBER(15,2)) B, CAST(X AS DATE) C FROM T",
            "SELECT CAST(X AS VARCHAR(5)) A, CAST(X AS NUMERIC(15,2)) B, CAST(X AS ORACLE.DATE) C FROM T"},
    Spelled{"SELECT LISTAGG(P, ',') WITHIN GROUP (ORDER BY ID DESC) L FROM T",
            "SELECT STRING_AGG(PG_TEMP.ORA_TEXT(P), COALESCE(',', '') ORDER BY ID DESC) L FROM T"},
    // number models: V as a shift, G and D the session's characters; a date's model as it is
    Spelled{"SELECT TO_CHAR(V, 'FM00000000000V00') A, TO_CHAR(V, 'FM999G990D00') B, TO_CHAR(D, 'DD/MM/YYYY') C, "
            "TO_CHAR(V) E FROM T",
            "SELECT NULLIF(TO_CHAR(CAST(V AS NUMERIC) * 100, 'FM0000000000000'), '') A, "
            "NULLIF(TRANSLATE(TO_CHAR(CAST(V AS NUMERIC), 'FM999,990.00'), ',.', PG_TEMP.ORA_NLS_GD()), '') B, "
            "NULLIF(TO_CHAR(D, 'DD/MM/YYYY'), '') C, PG_TEMP.ORA_TEXT(V) E FROM T"}));

// Operators with Oracle's meaning: exact division, || with nulls and Oracle's text, a date minus a date in
// days (a number written out keeps the server's minus).
INSTANTIATE_TEST_SUITE_P(Operators, PgDialectText, ::testing::Values(
    Spelled{"SELECT A / B Q FROM T", "SELECT A * 1.0 / B Q FROM T"},
    Spelled{"SELECT G || X || 'z' C FROM T",
            "SELECT NULLIF(CONCAT(PG_TEMP.ORA_TEXT(G), PG_TEMP.ORA_TEXT(X), PG_TEMP.ORA_TEXT('z')), '') C FROM T"},
    Spelled{"SELECT '1' || 2 + 3 S FROM T",
            "SELECT (CAST(NULLIF(CONCAT(PG_TEMP.ORA_TEXT('1'), PG_TEMP.ORA_TEXT(2)), '') AS NUMERIC) + 3) S FROM T"},
    Spelled{"SELECT TRUNC(A) - TRUNC(B) D, A - 1 E, A + B - C F FROM T",
            "SELECT PG_TEMP.ORA_MINUS(TRUNC(A), TRUNC(B)) D, A - 1 E, PG_TEMP.ORA_MINUS(A + B, C) F FROM T"},
    Spelled{"SELECT -A - -B N FROM T", "SELECT PG_TEMP.ORA_MINUS(-A, -B) N FROM T"}));

// DML as Oracle writes it; rows locked as Oracle locks them.
INSTANTIATE_TEST_SUITE_P(Statements, PgDialectText, ::testing::Values(
    Spelled{"DELETE VELTA_FIN.BORDERO WHERE X = 1", "DELETE FROM VELTA_FIN.BORDERO WHERE X = 1"},
    Spelled{"UPDATE T N SET N.A = 1, N.B = N.B + 1 WHERE N.C = 2", "UPDATE T AS N SET A = 1, B = N.B + 1 WHERE N.C = 2"},
    Spelled{"SELECT X FROM T WHERE X = 1 FOR UPDATE NOWAIT", "SELECT X FROM T WHERE X = 1 FOR UPDATE NOWAIT"},
    Spelled{"SELECT * FROM (SELECT X FROM T) WHERE X > (SELECT MAX(Y) FROM U)",
            "SELECT * FROM (SELECT X FROM T) ORA_V1 WHERE X > (SELECT MAX(Y) AS \"MAX(Y)\" FROM U)"},
    // DUAL's one row counted where orafce's view cannot be updated
    Spelled{"UPDATE DUAL SET DUMMY = DUMMY", "SELECT FROM DUAL"},
    Spelled{"UPDATE SYS.DUAL D SET D.DUMMY = D.DUMMY WHERE :A = 1", "SELECT FROM DUAL AS D WHERE $1 = 1"},
    // parameters numbered per statement, in order of first use
    Spelled{"SELECT :B + :A + :B S FROM T", "SELECT $1 + $2 + $1 S FROM T"}));

// ROWNUM: a table's rows numbered in its physical order (CTID), a limit where the WHERE bounds it.
INSTANTIATE_TEST_SUITE_P(Rownum, PgDialectText, ::testing::Values(
    Spelled{"SELECT X FROM NUMEROS WHERE ROWNUM <= 2", "SELECT X FROM NUMEROS ORDER BY NUMEROS.CTID LIMIT 2"},
    Spelled{"SELECT ROWNUM, X FROM VELTA_FIN.BORDERO B",
            "SELECT ROW_NUMBER() OVER (ORDER BY B.CTID) AS \"rownum\", X FROM VELTA_FIN.BORDERO B"},
    Spelled{"SELECT X FROM V WHERE ROWNUM <= :N",
            "SELECT X FROM V LIMIT LEAST(9223372036854775807, (CASE WHEN CAST($1 AS NUMERIC) >= 1 "
            "THEN CAST(FLOOR(CAST($1 AS NUMERIC)) AS BIGINT) ELSE 0 END))"},
    Spelled{"DELETE NUMEROS WHERE ROWNUM <= 1",
            "DELETE FROM NUMEROS WHERE CTID IN (SELECT NUMEROS.CTID FROM NUMEROS ORDER BY NUMEROS.CTID LIMIT 1)"}));
// clang-format on

// A block's parts each number the parameters they use.
TEST(PgDialectBlocks, EachPartNumbersItsOwnParameters) {
    const Translation t =
        translate("BEGIN UPDATE T SET A = :A WHERE B = :B; P(B => :C, A => :B); DELETE T WHERE C = :C; END;");
    ASSERT_TRUE(t.block);
    // Stops the test here if the count differs, because the parts are indexed below.
    ASSERT_EQ(t.parts.size(), 3u);
    EXPECT_EQ(squeeze(t.parts[0].sql), "UPDATE T SET A = $1 WHERE B = $2");
    // Entry n - 1 is the block-wide index of the parameter behind $n. The block's own order is A
    // 0, B 1, C 2.
    EXPECT_EQ(t.parts[0].binds, (std::vector<int>{0, 1}));
    EXPECT_TRUE(t.parts[1].call);
    // A call's arguments are evaluated by a SELECT, in the order they are written rather than the
    // order the procedure declares.
    EXPECT_EQ(squeeze(t.parts[1].sql), squeeze("SELECT $1, $2"));
    EXPECT_EQ(t.parts[1].binds, (std::vector<int>{2, 1}));
    // Says which parameter each selected value is for. The call writes B first, so the value of :C
    // goes to slot 1 and the value of :B to slot 0.
    EXPECT_EQ(t.parts[1].argSlots, (std::vector<int>{1, 0}));
    EXPECT_EQ(squeeze(t.parts[2].sql), "DELETE FROM T WHERE C = $1");
    // Numbering starts again at $1 in each part, although C is still index 2 in the block.
    EXPECT_EQ(t.parts[2].binds, (std::vector<int>{2}));
}

// Both engines offer the same Oracle functions, and refuse the same others.
TEST(PgDialectFunctions, BothEnginesOfferTheSameOracleFunctions) {
    // Mixes Oracle's functions with names that belong to the engines, such as IFNULL and
    // STRING_AGG. Only agreement is tested: a name both targets refuse passes just as one both
    // offer.
    const char* const names[] = {"NVL",           "NVL2",       "DECODE",
                                 "CONCAT",        "TO_CHAR",    "TO_DATE",
                                 "TO_NUMBER",     "TRUNC",      "ROUND",
                                 "MOD",           "CEIL",       "FLOOR",
                                 "ABS",           "SIGN",       "POWER",
                                 "SQRT",          "GREATEST",   "LEAST",
                                 "ADD_MONTHS",    "LAST_DAY",   "MONTHS_BETWEEN",
                                 "UPPER",         "LOWER",      "INITCAP",
                                 "LENGTH",        "SUBSTR",     "INSTR",
                                 "LPAD",          "RPAD",       "TRIM",
                                 "LTRIM",         "RTRIM",      "REPLACE",
                                 "CHR",           "ASCII",      "COUNT",
                                 "SUM",           "AVG",        "MIN",
                                 "MAX",           "COALESCE",   "NULLIF",
                                 "CAST",          "ROW_NUMBER", "RANK",
                                 "DENSE_RANK",    "LAG",        "LEAD",
                                 "LISTAGG",       "IFNULL",     "GROUP_CONCAT",
                                 "STRFTIME",      "STRING_AGG", "DATE_TRUNC",
                                 "ORA_CONCAT",    "NOW",        "SUBSTRING",
                                 "TYPEOF",        "PRINTF",     "ILIKE",
                                 "REGEXP_REPLACE"};
    for (const char* n : names)
        EXPECT_EQ(server::pg::target().offersFunction(n), server::sqliteTarget().offersFunction(n)) << n;
}

TEST(PgDialectRefusals, OracleRefusesTheSameOnBothEngines) {
    // Some of these, such as SELECT 1 or X::TEXT, are valid for PostgreSQL itself. Nothing is
    // executed here, so the refusal has to come from the translation.
    const char* const refused[] = {
        "SELECT 1 FROM A, B WHERE A.X = B.X(+)",
        "SELECT X FROM T WHERE ROWNUM > 1 OR A = 2",
        "SELECT ROWNUM, COUNT(*) FROM T",
        "SELECT COUNT(*) FROM T JOIN U ON U.A = T.A WHERE ROWNUM = 1",
        "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL",
        "SELECT 1",
        "SELECT X FROM T LIMIT 1",
        "SELECT X FROM T WHERE X IS 2",
        "SELECT STRING_AGG(X, ',') FROM T",
        "SELECT X::TEXT FROM T",  // PostgreSQL's cast
        "SELECT CURRENT_TIMESTAMP FROM DUAL",
        "SELECT LISTAGG(X, ',') WITHIN GROUP (ORDER BY X) OVER () FROM T",
        "BEGIN VELTA.NAO_EXISTE; END;",
        "BEGIN IF 1 = 1 THEN NULL; END IF; END;",
        "TRUNCATE TABLE T",
    };
    // The server has no FOR UPDATE WAIT n: refused there, run by the embedded engine (nothing to wait for).
    try {
        // Kept out of the list above, which demands the same code from both targets.
        translate("SELECT X FROM T WHERE X = 1 FOR UPDATE WAIT 5");
        // Reached only when nothing was thrown. It records the failure without ending the test, so
        // the list is still checked.
        ADD_FAILURE() << "FOR UPDATE WAIT translated";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 3001);
    }
    // Reduces a translation to one number: the refusal's code, or 0 when the text was translated.
    auto code = [](const std::string& sql, const server::DialectTarget& target) {
        try {
            translate(sql, target);
        } catch (const db::DatabaseError& e) {
            return e.code();
        }
        return 0;
    };
    for (const char* sql : refused) {
        const int onServer = code(sql, server::pg::target());
        // Needed beside the comparison that follows: if both targets accepted the text, the codes
        // would be 0 and 0 and would still be equal.
        EXPECT_NE(onServer, 0) << sql;
        EXPECT_EQ(onServer, code(sql, server::sqliteTarget())) << sql;
    }
}

}  // namespace
