// Oracle statements and the answers Oracle gives, run on the server and on the embedded engine in the same
// test: the same rows from both, worked out by hand from the fixture below. Rows come in the order they
// were inserted, as a full scan of a freshly loaded table gives them; ROWNUM numbers them in that order.
// Most cases are where PostgreSQL on its own answers otherwise (its || with a null, '' as a text, DECODE,
// integer division, a date minus a date as an interval, TO_CHAR's V and NLS characters, a subquery in FROM
// without a name, GREATEST and MOD, empty texts of SUBSTR and TRIM): the translation makes Oracle's hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "server/engine/SqliteConnection.h"
#include "server/postgres/PgTestSupport.h"

using db::Value;

namespace {

// NUMEROS, in this order:   X     G    D
//                           3     a    05/03/2024
//                           1     b    01/03/2024
//                           null  a    null
//                           5     b    10/03/2024
//                           2     a    02/03/2024
// PALAVRAS: (1, um), (2, dois), (3, null). VALORES (amounts, times of day): (1, 10, 05/03/2024 10:30:00),
// (2, 1234.5, 01/03/2024 23:59:59), (3, -0.5, null). Sequence SQ_TESTE stands at 10. LIVRO (one row, 7)
// belongs to VELTA_FIN, the others to the session's schema VELTA.
const char* kRows = R"(
    INSERT INTO NUMEROS VALUES (3, 'a', @2024-03-05@), (1, 'b', @2024-03-01@), (NULL, 'a', NULL),
                               (5, 'b', @2024-03-10@), (2, 'a', @2024-03-02@);
    INSERT INTO PALAVRAS VALUES (1, 'um'), (2, 'dois'), (3, NULL);
    INSERT INTO VALORES VALUES (1, 10, @2024-03-05 10:30:00@), (2, 1234.5, @2024-03-01 23:59:59@), (3, -0.5, NULL);
)";

// The embedded engine's half of the fixture. Tables carry no schema in their names, so
// SCHEMA_OBJECTS holds the owner of each object, which is how LIVRO comes to belong to VELTA_FIN.
// SQ_TESTE has a last value of 10 and a step of 1, so the first NEXTVAL of a test is 11. A table
// added here needs its row in SCHEMA_OBJECTS and its twin in kPgTables.
const char* kSqliteTables = R"(
    CREATE TABLE DUAL (DUMMY VARCHAR2(1));
    INSERT INTO DUAL VALUES ('X');
    CREATE TABLE SEQUENCE_VALUES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL DEFAULT 0,
                                  INCREMENT_BY INTEGER NOT NULL DEFAULT 1);
    INSERT INTO SEQUENCE_VALUES VALUES ('SQ_TESTE', 10, 1);
    CREATE TABLE SCHEMA_OBJECTS (OBJECT_NAME TEXT PRIMARY KEY, OWNER TEXT NOT NULL, OBJECT_TYPE TEXT NOT NULL);
    INSERT INTO SCHEMA_OBJECTS VALUES ('DUAL', 'SYS', 'TABLE'), ('NUMEROS', 'VELTA', 'TABLE'),
        ('PALAVRAS', 'VELTA', 'TABLE'), ('VALORES', 'VELTA', 'TABLE'), ('LIVRO', 'VELTA_FIN', 'TABLE'),
        ('SQ_TESTE', 'VELTA', 'SEQUENCE');
    CREATE TABLE NUMEROS (X NUMBER(5), G VARCHAR2(1), D DATE);
    CREATE INDEX NUMEROS_X ON NUMEROS (X);
    CREATE TABLE PALAVRAS (ID NUMBER(5), P VARCHAR2(10));
    CREATE TABLE VALORES (ID NUMBER(5), V NUMBER(15,2), T DATE);
    CREATE TABLE LIVRO (N NUMBER(5));
    INSERT INTO LIVRO VALUES (7);
)";

// The server's half of the fixture, with the same columns and sizes as kSqliteTables. The sequence
// starts at 11 because START names the first value handed out, where the embedded engine's row
// holds the last one used: both give 11 first. A package's routine is a plain function or
// procedure named package__routine, so VELTA.PKG_TESTE.DOBRO is velta.pkg_teste__dobro. DUAL and
// the type oracle.date are not created here: the fresh database must already have them.
const char* kPgTables = R"(
    CREATE TABLE velta.numeros (x numeric(5), g varchar(1), d oracle.date);
    CREATE INDEX numeros_x ON velta.numeros (x);
    CREATE TABLE velta.palavras (id numeric(5), p varchar(10));
    CREATE TABLE velta.valores (id numeric(5), v numeric(15,2), t oracle.date);
    CREATE TABLE velta_fin.livro (n numeric(5));
    INSERT INTO velta_fin.livro VALUES (7);
    CREATE SEQUENCE velta.sq_teste START 11;
    CREATE FUNCTION velta.pkg_teste__dobro(p_n numeric) RETURNS numeric LANGUAGE sql AS 'SELECT p_n * 2';
    CREATE FUNCTION velta.pkg_teste__sete() RETURNS numeric LANGUAGE sql AS 'SELECT 7';
    CREATE PROCEDURE velta.pkg_teste__anota(p_id numeric, p_texto varchar) LANGUAGE sql
        AS 'INSERT INTO velta.palavras (id, p) VALUES (p_id, p_texto)';
)";

// The fixture's rows with each engine's dates: @yyyy-mm-dd[ hh:mi:ss]@.
std::string rowsFor(bool sqlite) {
    // Copied into a string so that the markers can be searched for and cut out by position.
    std::string out, s = kRows;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '@') {
            out += s[i];
            continue;
        }
        // Markers come in pairs, and the search for the closing one relies on it. An @ can
        // therefore not be used as ordinary text in kRows.
        const std::size_t e = s.find('@', i + 1);
        const std::string text = s.substr(i + 1, e - i - 1);
        // The time parts start at zero because a marker may hold a date alone: sscanf then stops
        // after three fields and the row gets midnight. @2024-03-05@ gives 5 March at 00:00:00,
        // @2024-03-05 10:30:00@ fills all six.
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
        std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
        // The embedded engine gets a date as a bare number of days, with the time of day as its
        // fraction. The server gets the same text in quotes, year first, which it reads alike
        // whatever its day and month order is.
        out += sqlite ? db::formatNumber(db::DateTime::fromDateTime(y, mo, d, h, mi, sec).days)
                      : "'" + text + "'";
        // Lands on the closing marker, and the loop's own step then passes it. Left where it was,
        // the loop would copy the date's text again and take the closing marker for an opening
        // one.
        i = e;
    }
    return out;
}

// One statement and its hand-made answer, which must hold on both engines. An empty rows text
// means that no row comes back, as for ROWNUM = 2.
struct Case {
    const char* sql;
    const char* check;  // the query that shows a DML statement's effect; null: the statement's own rows
    const char* rows;   // values joined by ", ", rows by "; ", NULL for null; $USER for the session's user
    // One value for each distinct parameter name, in order of first appearance, not one for each
    // place it is used. The statement with :E, :E and :G takes two values, {0, "a"}.
    std::vector<Value> params = {};
};

// GoogleTest prints a case through this operator, so a failure names its SQL. Without it the
// parameter would be shown as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.sql;
}

// Turns a value into the notation of Case::rows. Nulls become the word NULL, so a null and an
// empty text stay apart in a comparison: an engine that returned '' where Oracle has null would
// fail the case.
std::string render(const Value& v) {
    switch (v.type()) {
        case db::FieldType::Unknown:
            return "NULL";
        // The two numeric types are both written as plain numbers. A count expected as 5 is
        // compared by its text, so this check does not care which numeric type an engine used;
        // ColumnsAreTypedAsOnTheEmbeddedEngine looks at that.
        case db::FieldType::Integer:
            return std::to_string(v.asInt());
        case db::FieldType::Number:
            return db::formatNumber(v.asDouble());
        case db::FieldType::DateTime: {
            const db::DateTime d = v.asDateTime();
            // The time is left out at midnight, so LAST_DAY(D) shows as 31/03/2024 while
            // 05/03/2024 10:30:00 keeps its time. A case whose result falls on midnight must
            // therefore expect the date alone. In this format mm is the month and nn the minutes.
            return d.format(d == d.date() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
        }
        // Texts are written without quotes or escapes. A text that is itself NULL, or holds the
        // separators, would look like something else in the result, so cases should avoid such
        // data.
        default:
            return v.asString();
    }
}

// The rows of a statement on either engine.
template <class Connection>
std::string rowsOf(Connection& conn, const std::string& sql, const std::vector<Value>& params = {}) {
    // The parameters are found in the Oracle text itself, before any translation, and bound by
    // position from zero.
    auto st = conn.prepare(sql, db::parseParams(sql));
    for (std::size_t i = 0; i < params.size(); ++i)
        st->bind(static_cast<int>(i), params[i]);
    st->execute();
    std::string out;
    // A statement without a result set has no columns, so next is not called on it and the answer
    // is the empty text. This lets the same function run a statement that only changes data.
    while (st->columnCount() > 0 && st->next()) {
        if (!out.empty())
            out += "; ";
        for (int c = 0; c < st->columnCount(); ++c)
            out += (c ? ", " : "") + render(st->value(c));
    }
    return out;
}

// Gives the text to compare with Case::rows. A query answers with its own rows; a statement that
// changes data is run first and the check query then reads what it left.
template <class Connection>
std::string answer(Connection& conn, const Case& c) {
    if (!c.check)
        return rowsOf(conn, c.sql, c.params);
    // Both steps use the same connection, so the check sees the change without a commit. Only the
    // statement gets the parameters. For V = V + :D with 0.01, row 1 of VALORES goes from 10 to
    // 10.01, and the check returns 10.01.
    conn.exec(c.sql, c.params);
    return rowsOf(conn, c.check);
}

// Holds the same data on both engines. GoogleTest builds a new fixture for each test, so a case
// may delete rows or advance the sequence without touching the next one: that is why many cases
// can each expect NEXTVAL to be 11. Tests made with TEST_F share this set-up but have no case, so
// they must not call GetParam.
class PgDialect : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Comes before anything that connects, since the rest of the set-up cannot work without a
        // server.
        PG_TEST_NEEDS_SERVER();
        fresh = std::make_unique<pgtest::FreshDatabase>();
        pg = fresh->connect();
        // Tables first, then rows. The rows name their tables without a schema, so the session
        // must find those of velta under their bare names.
        pg->execNative(kPgTables);
        pg->execNative(rowsFor(false));
        // Opened under the server session's user name, so that USER gives the same text on both
        // engines and one $USER in a case serves for the two.
        lite = server::SqliteConnection::open(":memory:", pg->user());
        lite->execNative(kSqliteTables);
        lite->execNative(rowsFor(true));
        // The embedded twin of velta.pkg_teste__dobro, registered for one argument. A null must be
        // answered with a null here by hand, as p_n * 2 does by itself in the server's SQL. A
        // change to either body has to be made in both.
        lite->registerFunction("VELTA.PKG_TESTE.DOBRO", 1,
                               [](server::SqliteConnection&, const std::vector<Value>& a) {
                                   return a[0].isNull() ? Value() : Value(a[0].asDouble() * 2);
                               });
        // Takes no arguments, and the cases call it without parentheses, as in
        // VELTA.PKG_TESTE.SETE + 1, which gives 8.
        lite->registerFunction("VELTA.PKG_TESTE.SETE", 0,
                               [](server::SqliteConnection&, const std::vector<Value>&) { return Value(7); });
        // The parameter names matter as well as their order. One case calls this with P_TEXTO
        // before P_ID by name, and the values must still arrive as a[0] for the id and a[1] for
        // the text.
        lite->registerProcedure(
            "VELTA.PKG_TESTE.ANOTA",
            {{"P_ID", false, db::FieldType::Number}, {"P_TEXTO", false, db::FieldType::Text}},
            [](server::SqliteConnection& c, std::vector<Value>& a) {
                // Inserts through the connection handed to the procedure, so the row lands in the
                // database of the block that called it.
                c.exec("INSERT INTO PALAVRAS (ID, P) VALUES (:I, :P)", {a[0], a[1]});
            });
        // The cases compare dates with bare texts, which are read by this format. With day first,
        // D >= '02/03/2024' means from 2 March and finds three rows: 5, 10 and 2 March.
        for (auto* nls : {"NLS_DATE_FORMAT"}) {
            lite->setSessionValue(nls, Value("DD/MM/YYYY"));
            pg->setSessionValue(nls, Value("DD/MM/YYYY"));
        }
    }

    // Fills in the user's name, which is known only once the server is connected.
    std::string expected(const Case& c) const {
        std::string rows = c.rows;
        // Starts the search again from the beginning after each replacement, until no mark is
        // left. The 5 is the length of $USER; the two must change together.
        for (std::size_t at; (at = rows.find("$USER")) != std::string::npos;)
            rows.replace(at, 5, pg->user());
        return rows;
    }

    // The order of these members matters: they are destroyed from last to first, so the
    // connections go before the fresh database that pg is connected to.
    std::unique_ptr<pgtest::FreshDatabase> fresh;
    std::unique_ptr<server::PgConnection> pg;
    std::unique_ptr<server::SqliteConnection> lite;
};

// Each engine is compared with the hand-made answer and not with the other, so a mistake they
// share still shows. A mismatch on the server does not stop the check of the embedded engine, and
// its message carries the translated SQL.
TEST_P(PgDialect, AnswersAsOracleOnBothEngines) {
    const Case& c = GetParam();
    EXPECT_EQ(answer(*pg, c), expected(c)) << "PostgreSQL: " << c.sql << "\n" << pg->translate(c.sql);
    EXPECT_EQ(answer(*lite, c), expected(c)) << "embedded engine: " << c.sql;
}

// Tables of cases keep one case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, PgDialect, ::testing::Values(
    Case{"SELECT COUNT(*) FROM VELTA.NUMEROS", nullptr, "5"},
    Case{"SELECT N.X FROM NUMEROS N WHERE N.X = 5", nullptr, "5"},
    Case{"SELECT velta.pkg_teste.dobro(21) FROM DUAL", nullptr, "42"},
    Case{"SELECT VELTA.PKG_TESTE.SETE + 1 FROM DUAL", nullptr, "8"},
    Case{"SELECT X FROM NUMEROS WHERE X + 2 = VELTA.PKG_TESTE.SETE", nullptr, "5"},
    Case{"SELECT N FROM VELTA_FIN.LIVRO", nullptr, "7"},
    Case{"SELECT COUNT(*) FROM SYS.DUAL", nullptr, "1"},
    Case{"SELECT SQ_TESTE.NEXTVAL, SQ_TESTE.CURRVAL FROM DUAL", nullptr, "11, 11"},
    Case{"SELECT VELTA.SQ_TESTE.NEXTVAL FROM DUAL", nullptr, "11"},
    Case{"SELECT USER FROM DUAL", nullptr, "$USER"},
    Case{"SELECT \"X\" FROM \"NUMEROS\" WHERE \"X\" = 5", nullptr, "5"},
    Case{"SELECT /* VELTA.X SYSDATE || */ 'VELTA.T || SYSDATE' -- ROWNUM\n FROM DUAL", nullptr, "VELTA.T || SYSDATE"},
    Case{"SELECT X FROM NUMEROS MINUS SELECT X FROM NUMEROS WHERE X > 2 ORDER BY 1", nullptr, "1; 2; NULL"},
    Case{"SELECT N.X, M.X FROM NUMEROS N, NUMEROS M WHERE N.X = 1 AND M.X = 2", nullptr, "1, 2"},
    Case{"SELECT COUNT(DISTINCT ROWID) FROM NUMEROS", nullptr, "5"},
    Case{"SELECT X FROM NUMEROS N WHERE N.ROWID = (SELECT MIN(ROWID) FROM NUMEROS)", nullptr, "3"},
    Case{"SELECT COUNT(*) FROM (SELECT ROWID, X FROM NUMEROS) V WHERE V.X > 2", nullptr, "2"}));

// Oracle's empty text is null: literals, binds, what a text function leaves empty.
INSTANTIATE_TEST_SUITE_P(EmptyText, PgDialect, ::testing::Values(
    Case{"SELECT COUNT(*) FROM NUMEROS WHERE G = ''", nullptr, "0"},
    Case{"SELECT NVL('', 'vazio') FROM DUAL", nullptr, "vazio"},
    Case{"SELECT COUNT(*) FROM PALAVRAS WHERE P = :P", nullptr, "0", {""}},
    Case{"INSERT INTO PALAVRAS VALUES (4, :P)", "SELECT COUNT(*) FROM PALAVRAS WHERE P IS NULL", "2", {""}},
    Case{"SELECT COUNT(*) FROM PALAVRAS WHERE TRIM('  ') IS NULL", nullptr, "3"},
    Case{"SELECT NVL(SUBSTR(P, 5), '-') FROM PALAVRAS ORDER BY ID", nullptr, "-; -; -"},
    Case{"SELECT NVL(REPLACE(P, P), '-') FROM PALAVRAS WHERE ID = 1", nullptr, "-"},
    // a text in SQL holds at most 4000 characters
    Case{"SELECT LENGTH(RPAD('x', 5000)), LENGTH(LPAD('x', 1e9, 'ab')), RPAD('x', NULL) FROM DUAL", nullptr,
         "4000, 4000, NULL"}));

// NULL || text is the text; numbers and dates take Oracle's text.
INSTANTIATE_TEST_SUITE_P(Concatenation, PgDialect, ::testing::Values(
    Case{"SELECT 'a' || NULL || 'b' FROM DUAL", nullptr, "ab"},
    Case{"SELECT G || X FROM NUMEROS WHERE X = 3", nullptr, "a3"},
    Case{"SELECT X || '' FROM NUMEROS WHERE X IS NULL", nullptr, "NULL"},
    Case{"SELECT 1 + 2 || 3 FROM DUAL", nullptr, "33"},
    Case{"SELECT '1' || 2 + 3 FROM DUAL", nullptr, "15"},
    Case{"SELECT 7 / 2 || 'x', X / 2 || G FROM NUMEROS WHERE X = 1", nullptr, "3.5x, .5b"},
    Case{"SELECT V || '|' FROM VALORES ORDER BY ID", nullptr, "10|; 1234.5|; -.5|"},
    Case{"SELECT CONCAT(P, NULL) || CONCAT(NULL, NULL) FROM PALAVRAS ORDER BY ID", nullptr, "um; dois; NULL"},
    Case{"SELECT SQ_TESTE.NEXTVAL || '/' || USER FROM DUAL", nullptr, "11/$USER"},
    Case{"SELECT LENGTH(X * 100) FROM NUMEROS WHERE X = 5", nullptr, "3"}));

// NVL, NVL2 and DECODE, where null matches null.
INSTANTIATE_TEST_SUITE_P(Nulls, PgDialect, ::testing::Values(
    Case{"SELECT NVL(X, 0) FROM NUMEROS ORDER BY X", nullptr, "1; 2; 3; 5; 0"},
    Case{"SELECT NVL2(X, 'tem', 'nada') FROM NUMEROS WHERE G = 'a' ORDER BY X", nullptr, "tem; tem; nada"},
    Case{"SELECT DECODE(X, NULL, 'nulo', 3, 'tres', 'outro') FROM NUMEROS WHERE G = 'a' ORDER BY X", nullptr,
         "outro; tres; nulo"},
    Case{"SELECT DECODE(G, 'a', 1, 'b', 2) FROM NUMEROS WHERE X IN (1, 3) ORDER BY X", nullptr, "2; 1"},
    Case{"SELECT COUNT(*) FROM NUMEROS A, NUMEROS B WHERE DECODE(A.X, B.X, 1, 0) = 1", nullptr, "5"},
    Case{"SELECT COUNT(*) FROM NUMEROS V WHERE V.X = DECODE(:E, 0, V.X, :E) AND V.G = :G", nullptr, "2", {0, "a"}},
    Case{"SELECT COUNT(*) FROM NUMEROS V WHERE V.X = DECODE(:E, 0, V.X, :E) AND V.G = :G", nullptr, "1", {3, "a"}},
    Case{"SELECT GREATEST(X, 2), LEAST(X, 2) FROM NUMEROS WHERE G = 'a' ORDER BY X", nullptr,
         "2, 2; 3, 2; NULL, NULL"},
    Case{"SELECT MOD(X, 2), MOD(X, X - X) FROM NUMEROS WHERE X IN (3, 5) ORDER BY X", nullptr, "1, 3; 1, 5"}));

// Numbers: Oracle's NUMBER divides exactly and keeps every amount's cents.
INSTANTIATE_TEST_SUITE_P(Numbers, PgDialect, ::testing::Values(
    Case{"SELECT 7 / 2, -7 / 2, 6 / 3, 1 / 4 * 2 FROM DUAL", nullptr, "3.5, -3.5, 2, 0.5"},
    Case{"SELECT SUM(X) / COUNT(X) FROM NUMEROS", nullptr, "2.75"},
    Case{"SELECT X FROM NUMEROS WHERE X / 2 > 1 ORDER BY X / 2 DESC", nullptr, "5; 3"},
    Case{"SELECT SUM(V), MIN(V), MAX(V) FROM VALORES", nullptr, "1244, -0.5, 1234.5"},
    Case{"SELECT V FROM VALORES WHERE V = :V", nullptr, "1234.5", {1234.5}},
    Case{"SELECT V * 3 FROM VALORES WHERE V = 0.1 + 0.2 OR ID = 2", nullptr, "3703.5"},
    Case{"SELECT TRUNC(1234.567, 2), TRUNC(1234.567), ROUND(2.5), ROUND(-2.5), ROUND(1234.5678, 2) FROM DUAL",
         nullptr, "1234.56, 1234, 3, -3, 1234.57"},
    Case{"SELECT ABS(V), SIGN(V), CEIL(V), FLOOR(V) FROM VALORES WHERE ID = 3", nullptr, "0.5, -1, 0, -1"},
    Case{"SELECT POWER(2, 10), SQRT(16) FROM DUAL", nullptr, "1024, 4"},
    Case{"UPDATE VALORES SET V = V + :D WHERE ID = 1", "SELECT V FROM VALORES WHERE ID = 1", "10.01", {0.01}}));

// Dates keep the time of day; arithmetic is in days.
INSTANTIATE_TEST_SUITE_P(Dates, PgDialect, ::testing::Values(
    Case{"SELECT T FROM VALORES ORDER BY ID", nullptr, "05/03/2024 10:30:00; 01/03/2024 23:59:59; NULL"},
    // (the embedded engine cannot tell a column's date after arithmetic: TO_CHAR shows it on both)
    Case{"SELECT TO_CHAR(TRUNC(T), 'DD/MM/YYYY HH24:MI'), TO_CHAR(TRUNC(T, 'MM'), 'DD/MM') FROM VALORES "
         "WHERE ID = 1", nullptr, "05/03/2024 00:00, 01/03"},
    Case{"SELECT TO_CHAR(T + 1, 'DD/MM HH24:MI:SS'), TO_CHAR(T - 1, 'DD/MM HH24:MI:SS'), "
         "TO_CHAR(T + 0.5, 'DD/MM HH24:MI:SS') FROM VALORES WHERE ID = 1", nullptr,
         "06/03 10:30:00, 04/03 10:30:00, 05/03 22:30:00"},
    Case{"SELECT TRUNC(A.T) - TRUNC(B.T), ROUND(A.T - B.T, 6), ROUND((A.T - B.T) * 24, 4) FROM VALORES A, "
         "VALORES B WHERE A.ID = 1 AND B.ID = 2", nullptr, "4, 3.437512, 82.5003"},
    Case{"SELECT NVL(TRUNC(N.D) - TRUNC(V.T), 0) FROM NUMEROS N, VALORES V WHERE V.ID = 2 ORDER BY N.X", nullptr,
         "0; 1; 4; 9; 0"},
    Case{"SELECT TRUNC(SYSDATE) - TRUNC(SYSDATE), SYSDATE - SYSDATE FROM DUAL", nullptr, "0, 0"},
    Case{"SELECT DATE '2024-03-05' - DATE '2024-03-01' FROM DUAL", nullptr, "4"},
    Case{"SELECT ADD_MONTHS(D, 1), LAST_DAY(D) FROM NUMEROS WHERE X = 3", nullptr, "05/04/2024, 31/03/2024"},
    Case{"SELECT COUNT(*) FROM NUMEROS WHERE D >= '02/03/2024'", nullptr, "3"},
    Case{"SELECT X FROM NUMEROS WHERE D BETWEEN '01/03/2024' AND '05/03/2024' ORDER BY X", nullptr, "1; 2; 3"},
    Case{"SELECT X FROM NUMEROS WHERE D = :D", nullptr, "3", {Value(db::DateTime::fromDate(2024, 3, 5))}},
    Case{"SELECT COUNT(*) FROM VALORES WHERE T > :D", nullptr, "1",
         {Value(db::DateTime::fromDateTime(2024, 3, 5, 10, 29, 59))}},
    Case{"UPDATE VALORES SET T = :T WHERE ID = 3", "SELECT T FROM VALORES WHERE ID = 3", "31/12/2024 23:59:58",
         {Value(db::DateTime::fromDateTime(2024, 12, 31, 23, 59, 58))}}));

// TO_CHAR, TO_DATE and TO_NUMBER with the formats the system uses.
INSTANTIATE_TEST_SUITE_P(Formats, PgDialect, ::testing::Values(
    Case{"SELECT TO_CHAR(V, 'FM999G999G999D90') FROM VALORES ORDER BY ID", nullptr, "10.00; 1,234.50; -.50"},
    Case{"SELECT TRIM(TO_CHAR(V, 'FM00000000000V00')) FROM VALORES ORDER BY ID", nullptr,
         "0000000001000; 0000000123450; -0000000000050"},
    Case{"SELECT TO_CHAR(X, '09'), TO_CHAR(X) FROM NUMEROS WHERE X = 3", nullptr, " 03, 3"},
    Case{"SELECT TO_CHAR(D, 'DD/MM/YYYY'), TO_CHAR(T, 'DD-MM-YYYY HH24:MI:SS') FROM NUMEROS, VALORES "
         "WHERE X = 3 AND ID = 1", nullptr, "05/03/2024, 05-03-2024 10:30:00"},
    Case{"SELECT X FROM NUMEROS WHERE D = TO_DATE('10-03-2024', 'DD-MM-YYYY')", nullptr, "5"},
    Case{"SELECT TO_DATE('05/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS') FROM DUAL", nullptr, "05/03/2024 10:30:00"},
    Case{"SELECT TO_NUMBER('12.5') * 2 FROM DUAL", nullptr, "25"}));

// Oracle's forms of DML and LISTAGG. Nulls are skipped in the list, so P by descending ID gives
// dois,um without ID 3. They come first in a descending order: LISTAGG(G, '') by X DESC takes the
// rows null, 5, 3, 2, 1, whose letters make abaab. In the UPDATE, the smallest first letter of um
// and dois is d, which the check query then looks for.
INSTANTIATE_TEST_SUITE_P(Statements, PgDialect, ::testing::Values(
    Case{"DELETE VELTA.NUMEROS WHERE X > 2", "SELECT COUNT(*) FROM NUMEROS", "3"},
    Case{"DELETE NUMEROS N WHERE N.G = 'b'", "SELECT COUNT(*) FROM NUMEROS", "3"},
    Case{"UPDATE NUMEROS N SET N.X = N.X + 1, G = (SELECT MIN(SUBSTR(P.P, 1, 1)) FROM PALAVRAS P), N.D = NULL "
         "WHERE N.X = 1", "SELECT X, G, D FROM NUMEROS WHERE G = 'd'", "2, d, NULL"},
    Case{"SELECT X FROM NUMEROS WHERE X = 1 FOR UPDATE", nullptr, "1"},
    Case{"INSERT INTO VELTA.NUMEROS (X, G) VALUES (VELTA.SQ_TESTE.NEXTVAL, 'c')",
         "SELECT X FROM NUMEROS WHERE G = 'c'", "11"},
    Case{"INSERT INTO PALAVRAS (ID, P) SELECT SQ_TESTE.NEXTVAL, G FROM NUMEROS WHERE ROWNUM <= 2",
         "SELECT ID, P FROM PALAVRAS WHERE ID > 10 ORDER BY ID", "11, a; 12, b"},
    Case{"SELECT LISTAGG(P, ',') WITHIN GROUP (ORDER BY ID DESC) FROM PALAVRAS", nullptr, "dois,um"},
    Case{"SELECT G, LISTAGG(X, '-') WITHIN GROUP (ORDER BY X) FROM NUMEROS GROUP BY G ORDER BY G", nullptr,
         "a, 2-3; b, 1-5"},
    Case{"SELECT LISTAGG(G, '') WITHIN GROUP (ORDER BY X DESC) FROM NUMEROS", nullptr, "abaab"}));

// ROWNUM in its forms, and its refusals' neighbours that are taken.
INSTANTIATE_TEST_SUITE_P(Rownum, PgDialect, ::testing::Values(
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= 2", nullptr, "3; 1"},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM < 3 AND G = 'a'", nullptr, "3; NULL"},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM = 2", nullptr, ""},
    Case{"SELECT ROWNUM, X FROM NUMEROS ORDER BY X", nullptr, "2, 1; 5, 2; 1, 3; 4, 5; 3, NULL"},
    Case{"SELECT X FROM NUMEROS WHERE X > 0 AND ROWNUM <= 2", nullptr, "3; 1"},
    Case{"SELECT X FROM VELTA.NUMEROS WHERE X > 0 AND ROWNUM <= 2", nullptr, "3; 1"},
    Case{"SELECT COUNT(*) FROM NUMEROS WHERE ROWNUM <= 2", nullptr, "2"},
    Case{"SELECT G, COUNT(*) FROM NUMEROS WHERE ROWNUM <= 3 GROUP BY G ORDER BY G", nullptr, "a, 2; b, 1"},
    Case{"SELECT ROWNUM + 1 L, COUNT(1) OVER() + 2 T FROM NUMEROS WHERE G = 'b'", nullptr, "2, 4; 3, 4"},
    Case{"SELECT * FROM (SELECT X FROM NUMEROS ORDER BY X DESC) WHERE ROWNUM <= 2", nullptr, "NULL; 5"},
    Case{"SELECT COUNT(*) FROM (SELECT 1 FROM DUAL UNION ALL SELECT 1 FROM DUAL) WHERE ROWNUM = 1", nullptr, "1"},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= 1 UNION ALL SELECT X FROM NUMEROS WHERE X = 5", nullptr, "3; 5"},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= 2 OR X = 2", nullptr, "3; 1; 2"},
    Case{"SELECT X FROM NUMEROS ORDER BY ROWNUM DESC", nullptr, "2; 5; NULL; 1; 3"},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= :N", nullptr, "3; 1", {2}},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= :N", nullptr, "3; 1", {2.5}},
    Case{"SELECT X FROM NUMEROS WHERE :N >= ROWNUM", nullptr, "3; 1", {"2"}},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM <= :N", nullptr, "", {Value()}},
    Case{"SELECT X FROM NUMEROS WHERE ROWNUM BETWEEN :A AND :B", nullptr, "3; 1", {1, 2}},
    Case{"DELETE NUMEROS WHERE ROWNUM <= 1", "SELECT X FROM NUMEROS ORDER BY X", "1; 2; 5; NULL"},
    Case{"UPDATE NUMEROS N SET N.X = N.X * 10 WHERE N.X > 1 AND ROWNUM <= 2", "SELECT X FROM NUMEROS ORDER BY X",
         "1; 2; 30; 50; NULL"},
    Case{"DELETE FROM VELTA.NUMEROS WHERE G = :G AND ROWNUM = :N", "SELECT X FROM NUMEROS WHERE G = 'b'", "5",
         {"b", 1}}));

// Anonymous blocks: statements and calls in order, functions and procedures by their package's name.
INSTANTIATE_TEST_SUITE_P(Blocks, PgDialect, ::testing::Values(
    Case{"BEGIN DELETE NUMEROS WHERE G = 'b'; UPDATE NUMEROS SET X = NVL(X, 0) + 1; END;",
         "SELECT X FROM NUMEROS ORDER BY X", "1; 3; 4"},
    Case{"BEGIN INSERT INTO PALAVRAS VALUES (SQ_TESTE.NEXTVAL, ''); "
         "INSERT INTO PALAVRAS VALUES (SQ_TESTE.CURRVAL + 1, 'x' || NULL); END;",
         "SELECT ID, P FROM PALAVRAS WHERE ID > 10 ORDER BY ID", "11, NULL; 12, x"},
    Case{"BEGIN velta.pkg_teste.anota(9, UPPER('ação') || :S); END;", "SELECT P FROM PALAVRAS WHERE ID = 9",
         "AÇÃO!", {"!"}},
    Case{"BEGIN VELTA.PKG_TESTE.ANOTA(P_TEXTO => '', P_ID => 8); NULL; END;",
         "SELECT COUNT(*) FROM PALAVRAS WHERE ID = 8 AND P IS NULL", "1"}));
// clang-format on

// Where the server cannot give Oracle's answer and the translation cannot hide it: Oracle's (the embedded
// engine gives it) and the server's, pinned, with the reason.
class PgDialectDifferences : public PgDialect {};

// Records both answers where they differ, so a change in either engine's behaviour fails here. The
// sentence in why is printed when the server's answer is not the one recorded.
TEST_F(PgDialectDifferences, TheTranslationCannotHideThese) {
    struct Difference {
        // Run on both engines before the query; null when the case needs no change to the data.
        const char* setup;
        const char* sql;
        const char* oracle;
        const char* server;
        const char* why;
    };
    // The order of these cases counts, since they share one pair of connections and nothing is
    // undone between them. The second relies on the first one's UPDATE: the server's row with X =
    // 3 is now stored last, so it comes out as 3, 6 where the embedded engine still begins with 3,
    // 2.
    const Difference cases[] = {
        {"UPDATE NUMEROS SET G = 'c' WHERE X = 3", "SELECT X FROM NUMEROS WHERE ROWNUM <= 2", "3; 1",
         "1; NULL",
         "an updated row's new version is stored after the others (its CTID moves); Oracle's ROWID stays"},
        {nullptr, "SELECT X, ROWNUM + 1 FROM NUMEROS", "3, 2; 1, 3; NULL, 4; 5, 5; 2, 6",
         "1, 2; NULL, 3; 5, 4; 2, 5; 3, 6",
         "a query without ORDER BY comes in fetch order, an updated row after the others: the remittance "
         "lists its checks so, each line numbered by ROWNUM in that order (its file is compared apart "
         "from that order)"},
        {nullptr, "SELECT X FROM NUMEROS WHERE D = '03/05/2024'", "3", "",
         "a date's text is read day first by the server (DateStyle DMY), whatever NLS_DATE_FORMAT says"},
    };
    for (const Difference& d : cases) {
        if (d.setup) {
            pg->exec(d.setup);
            lite->exec(d.setup);
        }
        // Only the date case switches the format to month first, and it stays switched for
        // whatever follows. The embedded engine then reads 03/05/2024 as 5 March and finds X = 3;
        // the server reads 3 May and finds nothing.
        if (std::string(d.sql).find("03/05") != std::string::npos) {
            lite->setSessionValue("NLS_DATE_FORMAT", Value("MM/DD/YYYY"));
            pg->setSessionValue("NLS_DATE_FORMAT", Value("MM/DD/YYYY"));
        }
        EXPECT_EQ(rowsOf(*lite, d.sql), d.oracle) << d.sql;
        EXPECT_EQ(rowsOf(*pg, d.sql), d.server) << d.sql << ": " << d.why;
    }
}

// What Oracle refuses is refused on the server as on the embedded engine, the server's own functions and
// syntax included.
TEST_F(PgDialectDifferences, TheServersOwnFunctionsAreRefusedAsOracleRefusesThem) {
    // PostgreSQL itself would take these statements, so the refusal has to come from the
    // connection's handling of Oracle's SQL and cannot be left to the server's parser. SELECT 1 is
    // here for its missing FROM.
    const char* const refused[] = {
        "SELECT STRING_AGG(G, ',') FROM NUMEROS",
        "SELECT NOW() FROM DUAL",
        "SELECT DATE_TRUNC('day', D) FROM NUMEROS",
        "SELECT CURRENT_SETTING('TimeZone') FROM DUAL",
        "SELECT X FROM NUMEROS LIMIT 1",
        "SELECT X::TEXT FROM NUMEROS",
        "SELECT X FROM NUMEROS WHERE G ILIKE 'A'",
        "SELECT 1",
    };
    // Gives the error code of a refusal, or 0 when the statement runs. It is generic because the
    // two connections are passed as their own types. Only a DatabaseError counts as a refusal;
    // another exception ends the test.
    auto code = [](auto& conn, const char* sql) {
        try {
            rowsOf(conn, sql);
        } catch (const db::DatabaseError& e) {
            return e.code();
        }
        return 0;
    };
    for (const char* sql : refused) {
        const int onServer = code(*pg, sql);
        // Needed beside the comparison below: if both engines accepted a statement, both codes
        // would be 0 and the comparison alone would pass.
        EXPECT_NE(onServer, 0) << sql;
        EXPECT_EQ(onServer, code(*lite, sql)) << sql;
    }
}

// Oracle labels a bare ROWNUM column "ROWNUM", an unquoted alias in upper case, a quoted one as written and
// an expression by its own text.
TEST(PgDialectLabels, ColumnsAreNamedAsOracleNamesThem) {
    // Uses the server alone, with its own fresh database and no fixture. The tables stay empty,
    // because a result's labels do not depend on its rows.
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    auto pg = fresh.connect();
    pg->execNative(kPgTables);
    struct Label {
        const char* sql;
        std::vector<std::string> names;
    };
    // An expression's label loses its spaces and is put in upper case throughout, its literals
    // too: g || 'z' becomes G||'Z'. A sequence's column is labelled NEXTVAL without the sequence's
    // name. The last case checks that labels made inside a subquery come out through the star, and
    // that accented letters are raised as well.
    const Label cases[] = {
        {"SELECT ROWNUM, X FROM NUMEROS", {"ROWNUM", "X"}},
        {"SELECT 1 abc, 2 \"Abc\", x, 3 \"USER\" FROM NUMEROS", {"ABC", "Abc", "X", "USER"}},
        {"SELECT nvl(x, 0), g || 'z', count(*) OVER () FROM NUMEROS",
         {"NVL(X,0)", "G||'Z'", "COUNT(*)OVER()"}},
        {"SELECT SYSDATE, USER, 7 / 2, SQ_TESTE.NEXTVAL FROM DUAL", {"SYSDATE", "USER", "7/2", "NEXTVAL"}},
        {"SELECT * FROM (SELECT nvl(x, 0), 1 ação FROM NUMEROS)", {"NVL(X,0)", "AÇÃO"}},
    };
    for (const Label& l : cases) {
        auto st = pg->prepare(l.sql, db::parseParams(l.sql));
        st->execute();
        std::vector<std::string> names;
        for (int c = 0; c < st->columnCount(); ++c)
            names.push_back(st->column(c).name);
        // The whole list is compared, so a missing, extra or misplaced column fails as much as a
        // wrong name.
        EXPECT_EQ(names, l.names) << l.sql << "\n" << pg->translate(l.sql);
    }
}

// What Oracle refuses is refused on both engines with its code, and what it changes is counted alike.
TEST_F(PgDialect, RefusedAndCountedAsOracleDoes) {
    // The numbers are Oracle's error codes: 2289 for a sequence that does not exist, 918 for a
    // name that fits more than one column. The subqueries are refused for yielding X twice, even
    // where the outer query never names it.
    const struct {
        const char* sql;
        int code;
    } refused[] = {
        {"SELECT VELTA_FIN.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289},
        {"SELECT * FROM (SELECT X, X FROM NUMEROS)", 918},
        {"SELECT * FROM (SELECT N.X, M.X FROM NUMEROS N, NUMEROS M) V ORDER BY 1", 918},
    };
    for (const auto& r : refused) {
        // Both pointers are cast to the base class because a braced list in a for loop needs
        // elements of one type. It also runs the calls through the common interface.
        for (db::Connection* conn :
             {static_cast<db::Connection*>(pg.get()), static_cast<db::Connection*>(lite.get())}) {
            try {
                rowsOf(*conn, r.sql);
                // Reached only if the statement was accepted. It records the failure and goes on,
                // so the other engine and the remaining statements are still tried.
                ADD_FAILURE() << "accepted by " << (conn == pg.get() ? "the server" : "the embedded engine")
                              << ": " << r.sql;
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.code(), r.code) << r.sql << ": " << e.what();
            }
        }
    }
    // A block counts the rows of all its statements together: one row of DUAL plus the two rows of
    // NUMEROS with X above 2 (3 and 5) make 3. An update that matches nothing must report 0.
    const struct {
        const char* sql;
        long long rows;
    } counted[] = {
        {"UPDATE DUAL SET DUMMY = DUMMY", 1},
        {"UPDATE SYS.DUAL D SET D.DUMMY = D.DUMMY WHERE 1 = 0", 0},
        {"BEGIN UPDATE DUAL SET DUMMY = DUMMY; UPDATE NUMEROS SET G = G WHERE X > 2; END;", 3},
    };
    for (const auto& c : counted) {
        for (db::Connection* conn :
             {static_cast<db::Connection*>(pg.get()), static_cast<db::Connection*>(lite.get())}) {
            auto st = conn->prepare(c.sql, db::parseParams(c.sql));
            st->execute();
            EXPECT_EQ(st->rowsAffected(), c.rows) << c.sql << (conn == pg.get() ? " on the server" : "");
        }
    }
    // The updates above wrote DUMMY back to itself, so DUAL must still hold its single row with X
    // on the server.
    EXPECT_EQ(rowsOf(*pg, "SELECT DUMMY FROM DUAL"), "X");
}

// A number's column is typed as the embedded engine types it: a table's by its declaration, an expression's
// (a literal, COUNT, ROWNUM, arithmetic) left to its values, as Oracle's NUMBER holds 97.08 where 0 stood.
TEST_F(PgDialect, ColumnsAreTypedAsOnTheEmbeddedEngine) {
    // These mix columns declared in a table with values that have no declaration: a literal 0,
    // counts, sums, ROWNUM and arithmetic. The first puts both kinds side by side, along with a
    // text and a date column.
    const char* const statements[] = {
        "SELECT 0 VALOR_JUROS, N.X, V.V, N.G, V.T FROM NUMEROS N, VALORES V WHERE N.X = 3 AND V.ID = 1",
        "SELECT COUNT(1), COUNT(*), SUM(X), MAX(X) FROM NUMEROS",
        "SELECT ROWNUM, X + 1, NVL(X, 0), COUNT(*) OVER () FROM NUMEROS",
    };
    for (const char* sql : statements) {
        // The embedded engine is the reference here, so no type is written out in the test. No row
        // is fetched on either side: the types are compared as they stand right after execute.
        auto onServer = pg->prepare(sql, db::parseParams(sql));
        auto embedded = lite->prepare(sql, db::parseParams(sql));
        onServer->execute();
        embedded->execute();
        // Stops the test on a mismatch, because the loop below reads both results by the same
        // column index.
        ASSERT_EQ(onServer->columnCount(), embedded->columnCount()) << sql;
        for (int c = 0; c < onServer->columnCount(); ++c)
            EXPECT_EQ(onServer->column(c).type, embedded->column(c).type)
                << sql << ": column " << embedded->column(c).name;
    }
}

}  // namespace
