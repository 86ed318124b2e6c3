#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "db/StatementWatch.h"
#include "server/engine/NativeStatement.h"
#include "server/engine/SqliteConnection.h"

using db::Value;
using server::SqliteConnection;

namespace {

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        conn = SqliteConnection::open(":memory:", "tester");
        conn->execNative(R"(
            CREATE TABLE DUAL (DUMMY VARCHAR2(1));
            INSERT INTO DUAL VALUES ('X');
            CREATE TABLE SEQUENCE_VALUES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, INCREMENT_BY INTEGER);
            INSERT INTO SEQUENCE_VALUES VALUES ('SQ_TESTE', 10, 1);
            CREATE TABLE PAI (
              ID NUMBER(10) NOT NULL,
              NOME VARCHAR2(5),
              TIPO CHAR(1),
              CONSTRAINT PK_PAI PRIMARY KEY (ID),
              CONSTRAINT LEN_PAI_NOME CHECK (length(NOME) <= 5),
              CONSTRAINT CK_PAI_TIPO CHECK (TIPO IN ('A', 'B')));
            CREATE TABLE FILHO (
              ID NUMBER(10) PRIMARY KEY,
              ID_PAI NUMBER(10) NOT NULL,
              VALOR NUMBER(15,2),
              DATA DATE,
              CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) REFERENCES PAI (ID));
            CREATE UNIQUE INDEX UK_FILHO_DATA ON FILHO (ID_PAI, DATA);
            CREATE TABLE NUMEROS (X NUMBER(5));
            INSERT INTO NUMEROS VALUES (1), (2), (3), (4), (5);
        )");
    }

    std::vector<std::vector<Value>> rows(const std::string& sql, const std::vector<Value>& params = {}) {
        db::SqlParams p = db::parseParams(sql);
        auto st = conn->prepare(sql, p);
        for (std::size_t i = 0; i < params.size(); ++i)
            st->bind(static_cast<int>(i), params[i]);
        st->execute();
        std::vector<std::vector<Value>> out;
        while (st->next()) {
            out.emplace_back();
            for (int c = 0; c < st->columnCount(); ++c)
                out.back().push_back(st->value(c));
        }
        return out;
    }

    // The Oracle error code a statement fails with; 0 when it runs.
    int failure(const std::string& sql, std::string* message = nullptr) {
        try {
            conn->exec(sql);
        } catch (const db::DatabaseError& e) {
            if (message)
                *message = e.what();
            return e.code();
        }
        return 0;
    }

    std::unique_ptr<SqliteConnection> conn;
};

// Numbers compare by value whatever their storage; a date is its day count.
bool same(const Value& a, const Value& b) {
    auto numeric = [](const Value& v) {
        return std::holds_alternative<std::int64_t>(v.raw()) || std::holds_alternative<double>(v.raw()) ||
               std::holds_alternative<db::DateTime>(v.raw());
    };
    bool na = numeric(a), nb = numeric(b);
    if (na && nb)
        return std::fabs(a.asDouble() - b.asDouble()) < 1e-9;
    return a == b;
}

std::string show(const Value& v) {
    return v.isNull() ? "<null>" : "'" + v.asString() + "'";
}

TEST_F(Engine, OracleExpressionsGiveOraclesResults) {
    struct Case {
        const char* expr;
        Value expected;
    };
    const Case cases[] = {
        // empty text is null, LIKE tells case apart
        {"NVL('', 'null')", "null"},
        {"CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END", 0},
        {"CASE WHEN 'abc' LIKE 'a_c' THEN 1 ELSE 0 END", 1},
        // DECODE: null matches null; no match and no default gives null
        {"DECODE(NULL, NULL, 'match', 'no')", "match"},
        {"DECODE(2, 1, 'one', 2, 'two')", "two"},
        {"DECODE(3, 1, 'one')", Value()},
        {"DECODE(1, 1.0, 'same number')", "same number"},
        {"NVL2(NULL, 1, 2)", 2},
        // concatenation reads null as empty text
        {"'(' || NULL || ')'", "()"},
        {"NULL || NULL", Value()},
        {"'n' || 10 || '/' || 1.5 || '/' || 0.5", "n10/1.5/.5"},
        {"CONCAT('a', NULL)", "a"},
        // Unicode case and characters
        {"UPPER('ação')", "AÇÃO"},
        {"LOWER('ÇÃO É')", "ção é"},
        {"INITCAP('joão da silva')", "João Da Silva"},
        {"LENGTH('ação')", 4},
        {"SUBSTR('ação', 0, 2)", "aç"},
        {"SUBSTR('abcdef', -3, 2)", "de"},
        {"SUBSTR('abc', 5)", Value()},
        {"INSTR('banana', 'an', 1, 2)", 4},
        {"INSTR('banana', 'an', -1)", 4},
        {"INSTR('banana', 'x')", 0},
        {"LPAD('7', 3, '0')", "007"},
        {"RPAD('ab', 4) || '|'", "ab  |"},
        {"LPAD('abcdef', 3)", "abc"},
        {"TRIM('  ')", Value()},
        {"TRIM('  a b ')", "a b"},
        {"LTRIM('xxay', 'x')", "ay"},
        {"RTRIM('ação  ')", "ação"},
        {"REPLACE('abc', 'b')", "ac"},
        {"REPLACE('b', 'b', '')", Value()},
        // numbers
        {"7 / 2", 3.5},
        {"MOD(-7, 3)", -1},
        {"MOD(7, 0)", 7},
        {"CEIL(1.2)", 2},
        {"FLOOR(-1.2)", -2},
        {"ABS(-3)", 3},
        {"SIGN(-0.5)", -1},
        {"TRUNC(-2.7)", -2},
        {"TRUNC(2.789, 2)", 2.78},
        {"ROUND(2.5)", 3},
        {"ROUND(-2.5)", -3},
        {"ROUND(1.005, 2)", 1.01},
        {"ROUND(1234.5, -2)", 1200},
        {"GREATEST(1, 3, 2)", 3},
        {"GREATEST(1, NULL)", Value()},
        {"LEAST('b', 'a')", "a"},
        {"TO_NUMBER('12.5')", 12.5},
        {"TO_NUMBER(' 7 ')", 7},
        // TO_CHAR of numbers
        {"TO_CHAR(1234.56, 'FM00000000000V00')", "0000000123456"},
        {"TO_CHAR(1234.565, 'FM00000000000V00')", "0000000123457"},  // rounded, not cut
        {"TO_CHAR(2.345, 'FM990.00')", "2.35"},
        {"TO_CHAR(9.995, 'FM990.00')", "10.00"},
        {"TO_CHAR(-2.345, 'FM990.00')", "-2.35"},  // half away from zero
        {"TO_CHAR(1, '09')", " 01"},
        {"TO_CHAR(-1, '09')", "-01"},
        {"TO_CHAR(1234.5, 'FM999G999G999D90')", "1,234.50"},
        {"TO_CHAR(-1234567.891, 'FM999G999G999D90')", "-1,234,567.89"},
        {"TO_CHAR(0.5, 'FM999G999G999D90')", ".50"},
        {"TO_CHAR(12, '999')", "  12"},
        {"TO_CHAR(1000, '999')", "####"},
        {"TO_CHAR(3.14159, '990.99')", "   3.14"},
        {"TO_CHAR(1.5, 'FM999.99')", "1.5"},
        {"TO_CHAR(1234.5)", "1234.5"},
        {"TO_CHAR(10)", "10"},
        {"TO_CHAR(0.1 + 0.2)", ".3"},
        // dates: day counts, TO_DATE lenient with punctuation, TO_CHAR elements
        {"TO_DATE('30/12/1899', 'DD/MM/YYYY')", 0.0},
        {"TO_CHAR(TO_DATE('05/03/2024', 'DD-MM-YYYY'), 'YYYYMMDD')", "20240305"},
        {"TO_CHAR(TO_DATE('5.3.2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
         "05/03/2024 14:07:09"},
        {"TO_CHAR(TO_DATE('2024-03-05 15:30', 'YYYY-MM-DD HH24:MI'), 'HH:MI AM')", "03:30 PM"},
        {"TO_CHAR(TO_DATE('05/03/24', 'DD/MM/RR'), 'YYYY')", "2024"},
        {"TO_CHAR(TO_DATE('20240305', 'YYYYMMDD'), 'FMDD/MM/YY')", "5/3/24"},
        {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DY, DD MON YYYY')", "TUE, 05 MAR 2024"},
        {"TRUNC(TO_DATE('05/03/2024 18:00', 'DD/MM/YYYY HH24:MI')) - TO_DATE('01/03/2024', 'DD/MM/YYYY')", 4},
        {"TO_DATE('05/03/2024 18:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('05/03/2024', 'DD/MM/YYYY')", 0.75},
        {"TO_CHAR(TRUNC(TO_DATE('15/03/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY')", "01/03/2024"},
        {"TO_CHAR(TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2024"},
        {"TO_CHAR(TO_DATE('31/12/2024', 'DD/MM/YYYY') + 1, 'DD/MM/YYYY')", "01/01/2025"},
        {"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "29/02/2024"},
        {"TO_CHAR(ADD_MONTHS(TO_DATE('28/02/2023', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "31/03/2023"},
        {"TO_CHAR(ROUND(TO_DATE('16/03/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY')", "01/04/2024"},
        {"TO_CHAR(ROUND(TO_DATE('01/07/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2025"},
        {"TO_CHAR(ROUND(TO_DATE('30/06/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2024"},
        {"TO_CHAR(ROUND(TO_DATE('15/03/2024 23:00', 'DD/MM/YYYY HH24:MI'), 'MM'), 'DD/MM/YYYY')", "01/03/2024"},
        {"TO_CHAR(LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY')), 'DD')", "28"},
        {"MONTHS_BETWEEN(TO_DATE('31/03/2024', 'DD/MM/YYYY'), TO_DATE('29/02/2024', 'DD/MM/YYYY'))", 1},
        {"MONTHS_BETWEEN(TO_DATE('02/02/1995', 'DD/MM/YYYY'), TO_DATE('01/01/1995', 'DD/MM/YYYY'))", 1 + 1.0 / 31},
    };
    for (const Case& c : cases) {
        Value got = conn->scalar(std::string("SELECT ") + c.expr + " FROM DUAL");
        EXPECT_TRUE(same(got, c.expected))
            << c.expr << " gave " << show(got) << ", expected " << show(c.expected);
    }
}

TEST_F(Engine, NumericCharactersComeFromTheSession) {
    conn->setSessionValue("nls_numeric_characters", ",.");
    EXPECT_EQ(conn->scalar("SELECT TO_CHAR(1234.5, 'FM999G999G999D90') FROM DUAL"), Value("1.234,50"));
    EXPECT_EQ(conn->scalar("SELECT 'v' || 2.5 FROM DUAL"), Value("v2,5"));
    EXPECT_EQ(conn->scalar("SELECT TO_CHAR(1234.5, '9999.99') FROM DUAL"),
              Value(" 1234.50"));  // '.' stays '.'
}

TEST_F(Engine, DateTextComparedWithDateColumnUsesSessionFormat) {
    conn->exec("INSERT INTO PAI (ID) VALUES (1)");
    conn->exec("INSERT INTO FILHO (ID, ID_PAI, DATA) VALUES (1, 1, TO_DATE('04/03/2024', 'DD/MM/YYYY'))");
    conn->exec("INSERT INTO FILHO (ID, ID_PAI, DATA) VALUES (2, 1, TO_DATE('06/03/2024', 'DD/MM/YYYY'))");
    conn->setSessionValue("NLS_DATE_FORMAT", "DD/MM/YYYY");
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM FILHO WHERE DATA <= '05/03/2024'"), Value(1));
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM FILHO WHERE DATA BETWEEN '01/03/2024' AND '06/03/2024'"),
              Value(2));
}

TEST_F(Engine, BindingEmptyTextBindsNull) {
    conn->exec("INSERT INTO PAI (ID, NOME) VALUES (:id, :nome)", {1, ""});
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM PAI WHERE NOME IS NULL"), Value(1));
    EXPECT_EQ(conn->scalar("SELECT NVL(:x, 'vazio') FROM DUAL", {""}), Value("vazio"));
}

TEST_F(Engine, ColumnsAreTypedFromTheirDeclarations) {
    conn->execNative(R"(CREATE TABLE TIPOS (D DATE, I NUMBER(5), I0 NUMBER(10,0), N NUMBER(15,2), F NUMBER,
                        V VARCHAR2(30), C CHAR(1), B BLOB, K INTEGER))");
    const db::DateTime antes = db::DateTime::now().date();
    conn->exec("INSERT INTO TIPOS (D, I) VALUES (TRUNC(SYSDATE), 1)");
    db::SqlParams p;
    auto st = conn->prepare(
        "SELECT T.*, SYSDATE + 1 AMANHA, D - 1 ONTEM, TRUNC(SYSDATE) HOJE, 1 + 1 DOIS "
        "FROM TIPOS T",
        db::parseParams("SELECT T.*, SYSDATE + 1 AMANHA, D - 1 ONTEM, TRUNC(SYSDATE) HOJE, "
                        "1 + 1 DOIS FROM TIPOS T"));
    using T = db::FieldType;
    const std::vector<std::pair<T, int>> expected = {
        {T::DateTime, 0}, {T::Integer, 0},  {T::Integer, 0}, {T::Number, 0},  {T::Number, 0},
        {T::Text, 30},    {T::Text, 1},     {T::Blob, 0},    {T::Integer, 0}, {T::DateTime, 0},
        {T::Unknown, 0},  {T::DateTime, 0}, {T::Unknown, 0}};
    ASSERT_EQ(st->columnCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < st->columnCount(); ++i) {
        EXPECT_EQ(st->column(i).type, expected[i].first) << st->column(i).name;
        EXPECT_EQ(st->column(i).size, expected[i].second) << st->column(i).name;
    }
    EXPECT_EQ(st->column(9).name, "AMANHA");
    st->execute();
    ASSERT_TRUE(st->next());
    // Stored as an integer day count, read back as a date.
    EXPECT_EQ(st->value(0).type(), T::DateTime);
    EXPECT_EQ(st->value(11).type(), T::DateTime);
    // Today, read around the statements: a run across midnight may see either day.
    const db::DateTime depois = db::DateTime::now().date();
    for (int i : {0, 11}) {
        const db::DateTime d = st->value(i).asDateTime();
        EXPECT_TRUE(d == antes || d == depois) << st->column(i).name << " " << d.days;
    }
}

TEST_F(Engine, SysdateIsTheLocalClockAndUserTheSessionUser) {
    const double antes = db::DateTime::now().days;
    auto st = conn->prepare("SELECT SYSDATE, SYSDATE - 1 FROM DUAL", {});
    st->execute();
    ASSERT_TRUE(st->next());
    const double depois = db::DateTime::now().days;
    const double sysdate = st->value(0).asDouble();
    // The clock of this machine, to the second it reads; the whole-second clock may lag the precise one
    // by a tick, so a second and a little more either way.
    EXPECT_GE(sysdate, antes - 1.5 / 86400);
    EXPECT_LE(sysdate, depois + 1.5 / 86400);
    // One statement reads one SYSDATE.
    EXPECT_EQ(st->value(1).asDouble(), sysdate - 1);
    EXPECT_EQ(conn->scalar("select user \"USER\" from dual"), Value("TESTER"));
    EXPECT_EQ(conn->user(), "TESTER");
}

TEST_F(Engine, RownumForms) {
    auto column = [&](const std::string& sql, const std::vector<Value>& params = {}) {
        std::vector<Value> out;
        for (auto& r : rows(sql, params))
            out.push_back(r[0]);
        return out;
    };
    using V = std::vector<Value>;
    EXPECT_EQ(column("SELECT X FROM NUMEROS WHERE ROWNUM <= 3"), (V{1, 2, 3}));
    EXPECT_EQ(column("SELECT X FROM NUMEROS WHERE rownum < 3 AND X > 1"), (V{2, 3}));
    EXPECT_EQ(column("SELECT * FROM (SELECT X FROM NUMEROS ORDER BY X DESC) WHERE ROWNUM = 1"), (V{5}));
    EXPECT_EQ(column("SELECT X FROM NUMEROS WHERE ROWNUM = 2"), V{});
    EXPECT_EQ(column("SELECT X FROM NUMEROS WHERE ROWNUM <= :n", {2.0}), (V{1, 2}));
    EXPECT_EQ(column("SELECT X FROM NUMEROS WHERE ROWNUM < :n", {2}), (V{1}));

    auto r = rows("SELECT X, ROWNUM + 1 LINHA, COUNT(1) OVER() + 2 TOTAL FROM NUMEROS");
    ASSERT_EQ(r.size(), 5u);
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i][1], Value(static_cast<int>(i) + 2));
        EXPECT_EQ(r[i][2], Value(7));
    }
}

TEST_F(Engine, NullsSortLastAscendingAndFirstDescending) {
    conn->exec("INSERT INTO NUMEROS VALUES (NULL)");
    auto asc = rows("SELECT X FROM NUMEROS ORDER BY X");
    auto desc = rows("SELECT X FROM NUMEROS ORDER BY X DESC");
    EXPECT_TRUE(asc.back()[0].isNull());
    EXPECT_TRUE(desc.front()[0].isNull());
}

TEST_F(Engine, DeleteWithoutFromAndTheOneRowDual) {
    auto st = conn->prepare("DELETE NUMEROS WHERE X > 3", db::parseParams("DELETE NUMEROS WHERE X > 3"));
    st->execute();
    EXPECT_EQ(st->rowsAffected(), 2);
    auto dual = conn->prepare("UPDATE DUAL SET DUMMY = DUMMY", {});
    dual->execute();
    EXPECT_EQ(dual->rowsAffected(), 1);
}

// A DDL statement affects no rows, whatever DML ran before it on the connection.
TEST_F(Engine, DdlAffectsNoRows) {
    auto update = conn->prepare("UPDATE NUMEROS SET X = X", {});
    update->execute();
    EXPECT_EQ(update->rowsAffected(), 5);
    for (const char* ddl : {"CREATE TABLE OUTRA (A NUMBER(5))", "CREATE INDEX OUTRA_A ON OUTRA (A)",
                            "DROP TABLE OUTRA"}) {
        auto st = conn->prepare(ddl, {});
        st->execute();
        EXPECT_EQ(st->rowsAffected(), 0) << ddl;
    }
}

// The watch the test steers: it stops the statement at its `stopAt`-th look (0: as it starts; -1 never).
class Watch : public db::StatementWatch {
public:
    explicit Watch(int stopAt) : stopAt_(stopAt), previous_(db::installStatementWatch(this)) {}
    ~Watch() override { db::installStatementWatch(previous_); }
    bool keepRunning(double seconds) override {
        if (seconds > 0)
            longest = std::max(longest, seconds);
        const int look = looks++;
        return stopAt_ < 0 || look < stopAt_;
    }
    void finished() override { ++ended; }
    int looks = 0, ended = 0;
    double longest = 0;

private:
    int stopAt_;
    db::StatementWatch* previous_;
};

const char* const kLongQuery =
    "WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R WHERE N < 20000000) "
    "SELECT COUNT(*) FROM R";

TEST_F(Engine, AWatchStopsAStatementRunningLongAndItsTransactionIsUndone) {
    conn->begin();
    conn->exec("INSERT INTO NUMEROS VALUES (6)");
    {
        Watch watch(3);
        std::string message;
        EXPECT_EQ(failure(kLongQuery, &message), 1013) << message;
        EXPECT_EQ(watch.looks, 4) << "asked as it started, then at each look until told to stop";
        EXPECT_GT(watch.longest, 0.0);
        EXPECT_EQ(watch.ended, 1);
    }
    conn->rollback();
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM NUMEROS"), Value(5));
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM NUMEROS WHERE X > 4"), Value(1)) << "the connection goes on";
}

TEST_F(Engine, AWatchThatLetsItRunIsToldWhenTheStatementEnds) {
    Watch watch(-1);
    EXPECT_EQ(conn->scalar("WITH R (N) AS (SELECT 1 FROM DUAL UNION ALL SELECT N + 1 FROM R WHERE N < 200000) "
                           "SELECT COUNT(*) FROM R"),
              Value(200000));
    EXPECT_GT(watch.looks, 1);
    EXPECT_EQ(watch.ended, 1);
    // A statement too short to be looked at while it runs is only asked about as it starts.
    const int before = watch.looks;
    conn->scalar("SELECT COUNT(*) FROM NUMEROS");
    EXPECT_EQ(watch.looks, before + 1);
    EXPECT_EQ(watch.ended, 1);
}

// Told to stop (the command line's Ctrl+C), nothing starts any more, raw statements included.
TEST_F(Engine, AWatchThatSaysStopRefusesEveryStatement) {
    Watch watch(0);
    EXPECT_EQ(failure("SELECT COUNT(*) FROM NUMEROS"), 1013);
    EXPECT_EQ(failure("BEGIN DELETE NUMEROS; END;"), 1013);
    EXPECT_THROW(conn->execNative("WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R WHERE N < 20000000) "
                                  "SELECT COUNT(*) FROM R"),
                 db::DatabaseError);
    EXPECT_EQ(conn->handle() != nullptr, true);
}

TEST_F(Engine, ErrorsCarryOracleCodes) {
    conn->exec("INSERT INTO PAI (ID, NOME) VALUES (1, 'a')");
    conn->exec("INSERT INTO FILHO (ID, ID_PAI, DATA) VALUES (1, 1, 45000)");
    struct Case {
        const char* sql;
        int code;
        const char* message;  // beginning of the text
    };
    const Case cases[] = {
        {"INSERT INTO PAI (ID) VALUES (1)", 1, "ORA-00001: unique constraint (PK_PAI) violated"},
        {"INSERT INTO FILHO (ID, ID_PAI) VALUES (1, 1)", 1,
         "ORA-00001: unique constraint (PK_FILHO) violated"},
        {"INSERT INTO FILHO (ID, ID_PAI, DATA) VALUES (2, 1, 45000)", 1,
         "ORA-00001: unique constraint (UK_FILHO_DATA) violated"},
        {"INSERT INTO PAI (NOME) VALUES ('b')", 1400, "ORA-01400: cannot insert NULL into (\"PAI\".\"ID\")"},
        {"UPDATE FILHO SET ID_PAI = NULL", 1407, "ORA-01407: cannot update (\"FILHO\".\"ID_PAI\") to NULL"},
        {"INSERT INTO FILHO (ID, ID_PAI) VALUES (9, 99)", 2291,
         "ORA-02291: integrity constraint (FK_FILHO_PAI) violated - parent key not found"},
        {"UPDATE FILHO SET ID_PAI = 99", 2291,
         "ORA-02291: integrity constraint (FK_FILHO_PAI) violated - parent key not found"},
        {"DELETE VELTA.PAI WHERE ID = 1", 2292,
         "ORA-02292: integrity constraint (FK_FILHO_PAI) violated - child record found"},
        {"UPDATE PAI SET ID = 2", 2292,
         "ORA-02292: integrity constraint (FK_FILHO_PAI) violated - child record found"},
        {"UPDATE PAI SET NOME = 'abcdef'", 12899, "ORA-12899: value too large for column \"PAI\".\"NOME\""},
        {"UPDATE PAI SET TIPO = 'C'", 2290, "ORA-02290: check constraint (CK_PAI_TIPO) violated"},
        {"SELECT * FROM VELTA_FIN.NAO_EXISTE", 942, "ORA-00942: table or view does not exist"},
        {"SELECT NAO_EXISTE FROM DUAL", 904, "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"SELECT X.Y FROM DUAL X", 904, "ORA-00904: \"X\".\"Y\": invalid identifier"},
        {"SELECT FROM WHERE", 936, "ORA-00936: missing expression"},
        {"SELECT TO_NUMBER('abc') FROM DUAL", 1722, "ORA-01722: invalid number"},
        {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", 1847, "ORA-01847"},
        {"SELECT TO_DATE('05/03/2024 10', 'DD/MM/YYYY') FROM DUAL", 1830, "ORA-01830"},
        {"SELECT TO_CHAR(1, '9X9') FROM DUAL", 1481, "ORA-01481"},
        {"SELECT SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289, "ORA-02289: sequence does not exist"},
        {"SELECT SQ_TESTE.CURRVAL FROM DUAL", 8002, "ORA-08002"},
        {"SELECT * FROM (SELECT A.ID, B.ID FROM PAI A, FILHO B) X", 918, "ORA-00918"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(failure(c.sql, &message), c.code) << c.sql << ": " << message;
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.sql << ": " << message;
    }
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM PAI"), Value(1)) << "failed statements change nothing";
}

TEST_F(Engine, StoredRoutinesAreCalledByTheirQualifiedNames) {
    conn->registerFunction("VELTA.PKG_TESTE.DOBRO", 1, [](SqliteConnection&, const std::vector<Value>& a) {
        return a[0].isNull() ? Value() : Value(a[0].asDouble() * 2);
    });
    // A routine may read the database it runs in.
    conn->registerFunction("VELTA.QUANTOS", 0, [](SqliteConnection& c, const std::vector<Value>&) {
        return c.scalar("SELECT COUNT(*) FROM VELTA_FIN.NUMEROS WHERE X > :1", {2});
    });
    EXPECT_TRUE(conn->isFunction("velta.pkg_teste.dobro"));
    EXPECT_FALSE(conn->isProcedure("velta.pkg_teste.dobro"));
    EXPECT_EQ(conn->scalar("SELECT velta.pkg_teste.dobro(:x) FROM DUAL", {21}).asDouble(), 42.0);
    EXPECT_EQ(conn->scalar("SELECT VELTA.QUANTOS FROM DUAL"), Value(3));
    // The schema's native view SQL calls the mangled name.
    conn->execNative("CREATE VIEW V_DOBRO AS SELECT VELTA__PKG_TESTE__DOBRO(X) D FROM NUMEROS");
    EXPECT_EQ(conn->scalar("SELECT SUM(D) FROM VELTA_FIN.V_DOBRO").asDouble(), 30.0);
}

TEST_F(Engine, RoutineErrorsReachTheCallerUnchanged) {
    conn->registerFunction("VELTA.FALHA", 1, [](SqliteConnection&, const std::vector<Value>& a) -> Value {
        throw db::DatabaseError("ORA-20001: Título " + a[0].asString() + " bloqueado", 20001);
    });
    try {
        conn->scalar("SELECT X FROM NUMEROS WHERE VELTA.FALHA(X) = 1");
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20001);
        EXPECT_STREQ(e.what(), "ORA-20001: Título 1 bloqueado");
    }
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM NUMEROS"), Value(5)) << "the connection stays usable";
}

class Blocks : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        conn->execNative("CREATE TABLE LOG_T (V VARCHAR2(20))");
        conn->registerProcedure("VELTA.PKG_TESTE.GRAVA", {{"p_valor", false, db::FieldType::Text}},
                                [](SqliteConnection& c, std::vector<Value>& a) {
                                    c.exec("INSERT INTO VELTA.LOG_T (V) VALUES (:v)", {a[0]});
                                });
        conn->registerProcedure("VELTA.PKG_TESTE.RECUSA", {}, [](SqliteConnection&, std::vector<Value>&) {
            throw db::DatabaseError("ORA-20002: recusado", 20002);
        });
        conn->registerProcedure(
            "VELTA.PKG_TESTE.SOMA",
            {{"A", false, db::FieldType::Number},
             {"B", false, db::FieldType::Number},
             {"TOTAL", true, db::FieldType::Number}},
            [](SqliteConnection&, std::vector<Value>& a) { a[2] = a[0].asDouble() + a[1].asDouble(); });
    }
    std::vector<Value> logged() {
        std::vector<Value> out;
        for (auto& r : rows("SELECT V FROM LOG_T ORDER BY V"))
            out.push_back(r[0]);
        return out;
    }
};

TEST_F(Blocks, RunCallsAndStatementsInOrderWithTheSameBinds) {
    const std::string sql =
        "BEGIN  VELTA.PKG_TESTE.GRAVA(:v || '-1');  NULL;  VELTA.PKG_TESTE.GRAVA(p_valor => :v);"
        "  DELETE VELTA.LOG_T WHERE V = :v;END;";
    auto st = conn->prepare(sql, db::parseParams(sql));
    st->bind(0, "a");
    st->execute();
    EXPECT_EQ(st->rowsAffected(), 1);
    EXPECT_EQ(logged(), (std::vector<Value>{"a-1"}));
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(Blocks, AreAtomicOnFailure) {
    std::string message;
    int code = failure(
        "BEGIN VELTA.PKG_TESTE.GRAVA('x'); INSERT INTO LOG_T VALUES ('y'); VELTA.PKG_TESTE.RECUSA; END;",
        &message);
    EXPECT_EQ(code, 20002);
    EXPECT_EQ(message, "ORA-20002: recusado");
    EXPECT_TRUE(logged().empty());
    // Inside a caller's transaction only the block's own work is undone.
    conn->begin();
    conn->exec("INSERT INTO LOG_T VALUES ('antes')");
    EXPECT_EQ(failure("BEGIN INSERT INTO LOG_T VALUES ('z'); INSERT INTO PAI (ID) VALUES (NULL); END;"),
              1400);
    EXPECT_TRUE(conn->inTransaction());
    conn->commit();
    EXPECT_EQ(logged(), (std::vector<Value>{"antes"}));
}

TEST_F(Blocks, ProceduresAreDescribedAndCalledDirectly) {
    auto params = conn->describeProcedure("velta.pkg_teste.soma");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[2].name, "TOTAL");
    EXPECT_TRUE(params[2].output);
    std::vector<Value> args{2, 3.5, Value()};
    conn->callProcedure("VELTA.PKG_TESTE.SOMA", args);
    EXPECT_EQ(args[2].asDouble(), 5.5);
    std::vector<Value> few{1};
    EXPECT_THROW(conn->callProcedure("VELTA.PKG_TESTE.SOMA", few), db::DatabaseError);
    EXPECT_THROW(conn->describeProcedure("VELTA.NAO_EXISTE"), db::DatabaseError);
}

TEST_F(Engine, SequencesAreNotTransactional) {
    EXPECT_EQ(conn->scalar("SELECT VELTA_FIN.SQ_TESTE.NEXTVAL FROM DUAL"), Value(11));
    EXPECT_EQ(conn->scalar("select velta_fin.sq_teste.currval from dual"), Value(11));
    conn->begin();
    EXPECT_EQ(conn->scalar("SELECT VELTA_FIN.SQ_TESTE.NextVal SEQUENCIAL FROM Dual"), Value(12));
    conn->rollback();
    EXPECT_EQ(conn->scalar("SELECT VELTA_FIN.SQ_TESTE.NEXTVAL FROM DUAL"), Value(13)) << "12 was handed out";
    EXPECT_EQ(conn->scalar("SELECT LAST_VALUE FROM SEQUENCE_VALUES WHERE NAME = 'SQ_TESTE'"), Value(13));
    conn->exec("INSERT INTO PAI (ID) SELECT SQ_TESTE.NEXTVAL FROM NUMEROS");
    EXPECT_EQ(conn->scalar("SELECT MAX(ID) - MIN(ID) FROM PAI"), Value(4)) << "one number per row";
}

TEST_F(Engine, TransactionsFollowBeginCommitRollback) {
    EXPECT_FALSE(conn->inTransaction());
    conn->exec("INSERT INTO PAI (ID) VALUES (1)");  // autocommit
    conn->begin();
    EXPECT_TRUE(conn->inTransaction());
    conn->exec("INSERT INTO PAI (ID) VALUES (2)");
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM PAI"), Value(1));
    conn->commit();  // nothing open: nothing to do
}

TEST_F(Engine, EachTextIsTranslatedAndPreparedOnce) {
    const std::string sql = "SELECT X * :f FROM VELTA_FIN.NUMEROS WHERE X = :x";
    const db::SqlParams params = db::parseParams(sql);
    auto before = conn->stats();
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        auto st = conn->prepare(sql, params);
        st->bind(0, i);
        st->bind(1, i % 5 + 1);
        st->execute();
        ASSERT_TRUE(st->next());
        sum += st->value(0).asDouble();
    }
    EXPECT_EQ(conn->stats().translations - before.translations, 1);
    EXPECT_EQ(conn->stats().preparations - before.preparations, 1);
    double expected = 0;
    for (int i = 0; i < 10000; ++i)
        expected += static_cast<double>(i) * (i % 5 + 1);
    EXPECT_EQ(sum, expected);
}

TEST_F(Engine, TwoStatementsOfOneTextRunSideBySide) {
    const std::string sql = "SELECT X FROM NUMEROS WHERE X >= :min ORDER BY X";
    auto a = conn->prepare(sql, db::parseParams(sql));
    auto b = conn->prepare(sql, db::parseParams(sql));
    a->bind(0, 1);
    b->bind(0, 4);
    a->execute();
    b->execute();
    std::vector<Value> seen;
    while (true) {
        bool more = false;
        if (a->next())
            seen.push_back(a->value(0)), more = true;
        if (b->next())
            seen.push_back(b->value(0)), more = true;
        if (!more)
            break;
    }
    EXPECT_EQ(seen, (std::vector<Value>{1, 4, 2, 5, 3, 4, 5}));
    EXPECT_EQ(conn->stats().preparations, 2);
}

TEST_F(Engine, TranslateShowsTheSqliteText) {
    EXPECT_EQ(conn->translate("SELECT NOME || '!' FROM VELTA_FIS.PAI WHERE ID = :id"),
              "SELECT ORA_CONCAT(NOME, '!') AS \"NOME||'!'\" FROM PAI WHERE ID = ?1");
}

TEST(EngineLifetime, StatementsMayOutliveTheConnection) {
    auto conn = SqliteConnection::open(":memory:");
    conn->execNative("CREATE TABLE T (X NUMBER(5)); INSERT INTO T VALUES (1), (2);");
    auto st = conn->prepare("SELECT X FROM T", {});
    st->execute();
    ASSERT_TRUE(st->next());
    conn.reset();
    EXPECT_THROW(st->next(), db::DatabaseError);
    st.reset();
}

TEST(EngineFile, FileDatabaseIsSharedBetweenConnections) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("engine_file_test.db").toStdString();
    {
        auto a = SqliteConnection::open(path);
        a->execNative("CREATE TABLE T (X NUMBER(5))");
        a->exec("INSERT INTO T VALUES (7)");
        auto b = SqliteConnection::open(path);
        EXPECT_EQ(b->scalar("SELECT X FROM T"), Value(7));
        server::NativeStatement mode(b->handle(), "PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.text(0), "wal");
    }
}

// A run of numbers inside a transaction writes its row once, before anything can read it or the
// transaction ends: however the transaction goes on, no number is handed out twice, and what this
// connection hands out keeps counting.
TEST(EngineFile, NumbersOfATransactionReachTheirRowBeforeAnyoneReadsIt) {
    const struct {
        const char* nome;
        std::function<void(SqliteConnection&)> depois;  // after three numbers in a transaction
        int proximoOutra;  // the next number the other connection gets once it ends
    } casos[] = {
        {"committed", [](SqliteConnection& a) { a.commit(); }, 14},
        {"row read in the transaction, then committed",
         [](SqliteConnection& a) {
             EXPECT_EQ(a.scalar("SELECT LAST_VALUE FROM SEQUENCE_VALUES WHERE NAME = 'SQ_TESTE'"), Value(13));
             a.commit();
         },
         14},
        {"a row inserted with the next number, then committed",
         [](SqliteConnection& a) {
             a.exec("INSERT INTO PAI (ID) VALUES (SQ_TESTE.NEXTVAL)");
             EXPECT_EQ(a.scalar("SELECT MAX(ID) FROM PAI"), Value(14));
             a.commit();
         },
         15},
        {"a block that failed, then committed",
         [](SqliteConnection& a) {
             EXPECT_THROW(a.exec("BEGIN INSERT INTO PAI (ID) VALUES (SQ_TESTE.NEXTVAL); "
                                 "INSERT INTO PAI (ID) VALUES (NULL); END;"),
                          db::DatabaseError);
             a.commit();
         },
         15},
        // Telling which key it broke runs the statement again, and takes a number again: never one
        // handed out before.
        {"a row with the next number that breaks a key, then committed",
         [](SqliteConnection& a) {
             EXPECT_THROW(a.exec("INSERT INTO FILHO (ID, ID_PAI) VALUES (SQ_TESTE.NEXTVAL, 99)"),
                          db::DatabaseError);
             a.commit();
         },
         15},
        // Rolled back, the row is as before, as it is with every write of the transaction; this
        // connection still remembers what it handed out.
        {"rolled back", [](SqliteConnection& a) { a.rollback(); }, 11},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath("engine_sequence_test.db").toStdString();
        auto a = SqliteConnection::open(path);
        a->execNative(R"(
            CREATE TABLE DUAL (DUMMY VARCHAR2(1));
            INSERT INTO DUAL VALUES ('X');
            CREATE TABLE SEQUENCE_VALUES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, INCREMENT_BY INTEGER);
            INSERT INTO SEQUENCE_VALUES VALUES ('SQ_TESTE', 10, 1);
            CREATE TABLE PAI (ID NUMBER(10) NOT NULL PRIMARY KEY);
            CREATE TABLE FILHO (ID NUMBER(10) NOT NULL PRIMARY KEY,
                                ID_PAI NUMBER(10) CONSTRAINT FK_FILHO_PAI REFERENCES PAI (ID));
        )");
        a->begin();
        for (int esperado = 11; esperado <= 13; ++esperado)
            ASSERT_EQ(a->scalar("SELECT VELTA_FIN.SQ_TESTE.NEXTVAL FROM DUAL"), Value(esperado));
        c.depois(*a);
        auto b = SqliteConnection::open(path);
        EXPECT_EQ(b->scalar("SELECT SQ_TESTE.NEXTVAL FROM DUAL"), Value(c.proximoOutra));
        EXPECT_GT(a->scalar("SELECT SQ_TESTE.NEXTVAL FROM DUAL").asInt(), 13) << "never handed out again";
    }
}

// Another connection writing: a transaction holds the write lock from its start, so what it read stays
// what it writes over; the other waits the busy timeout and hears in Portuguese that the database is in
// use.
TEST(EngineFile, ATransactionHoldsTheWriteLockFromItsStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("engine_lock_test.db").toStdString();
    {
        auto a = SqliteConnection::open(path);
        auto b = SqliteConnection::open(path);
        a->execNative("CREATE TABLE T (X NUMBER(5)); INSERT INTO T VALUES (1);");
        b->begin();
        EXPECT_EQ(b->scalar("SELECT X FROM T"), Value(1));
        try {
            a->exec("UPDATE T SET X = 2");
            ADD_FAILURE() << "the other connection wrote inside the transaction";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 54);
            EXPECT_STREQ(
                e.what(),
                "O banco de dados está em uso por outro programa. Tente novamente em alguns instantes.");
        }
        EXPECT_NO_THROW(b->exec("UPDATE T SET X = X + 10"));
        b->commit();
        EXPECT_EQ(a->scalar("SELECT X FROM T"), Value(11));
    }
}

}  // namespace
