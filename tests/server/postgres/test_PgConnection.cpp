// The driver's connection and statements on a live server: values both ways as the embedded engine gives
// them, column descriptions, transactions with Oracle's statement-level undo, a cursor the connection is
// taken from, the caches, the procedures on both sides.
#include <gtest/gtest.h>

#include <cstdint>

#include "db/Database.h"
#include "db/Query.h"
#include "db/StatementWatch.h"
#include "db/Text.h"
#include "server/engine/SqliteConnection.h"
#include "server/postgres/PgTestSupport.h"

namespace {

using db::FieldType;
using db::Value;

class PgConnectionTest : public pgtest::PgTest {
protected:
    void SetUp() override {
        pgtest::PgTest::SetUp();
        if (!conn)
            return;
        conn->execNative(R"(
            CREATE TABLE velta.tipos (id numeric(10) NOT NULL PRIMARY KEY, inteiro numeric(18), valor numeric(15,2),
                taxa numeric(9,6), nome varchar(30), sigla char(2), quando oracle.date, solto numeric, foto bytea);
        )");
    }

    std::vector<Value> row(const std::string& sql, const std::vector<Value>& params = {}) {
        auto st = conn->prepare(sql, db::parseParams(sql));
        for (std::size_t i = 0; i < params.size(); ++i)
            st->bind(static_cast<int>(i), params[i]);
        st->execute();
        std::vector<Value> out;
        if (st->next())
            for (int c = 0; c < st->columnCount(); ++c)
                out.push_back(st->value(c));
        return out;
    }
};

// What goes in comes back exactly, typed as the embedded engine types it: NUMBER(p) an integer (every digit
// of a 64-bit one), NUMBER(p,s) the nearest double to the decimal, dates to the second, UTF-8 texts.
TEST_F(PgConnectionTest, ValuesComeBackAsTheEmbeddedEngineGivesThem) {
    const Value stamp(db::DateTime::fromDateTime(2024, 2, 29, 23, 59, 58));
    const std::vector<Value> in = {Value(1),
                                   Value(std::int64_t{123456789012345678}),
                                   Value(0.1),
                                   Value(1.234567),
                                   Value("ação ñ €"),
                                   Value("AB"),
                                   stamp,
                                   Value(0.3),
                                   Value(db::Blob{0, 1, 2, 255})};
    conn->exec("INSERT INTO VELTA.TIPOS VALUES (:ID, :I, :V, :T, :N, :S, :Q, :X, :F)", in);
    const std::vector<Value> out =
        row("SELECT ID, INTEIRO, VALOR, TAXA, NOME, SIGLA, QUANDO, SOLTO, FOTO FROM TIPOS");
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out, in);

    auto lite = server::SqliteConnection::open(":memory:");
    lite->execNative("CREATE TABLE T (I NUMBER(18), V NUMBER(15,2), Q DATE)");
    lite->exec("INSERT INTO T VALUES (:I, :V, :Q)", {in[1], in[2], stamp});
    auto st = lite->prepare("SELECT I, V, Q FROM T", db::parseParams("SELECT I, V, Q FROM T"));
    st->execute();
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0), out[1]);
    EXPECT_EQ(st->value(1), out[2]);
    EXPECT_EQ(st->value(2), out[6]);
}

TEST_F(PgConnectionTest, AmountsKeepTheirCentsAndDatesTheirSeconds) {
    const double amounts[] = {0.01, -0.01, 1234567890123.45, 9999999999999.99, 0.29, 100.1, -0.5, 0};
    const db::DateTime stamps[] = {db::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59),
                                   db::DateTime::fromDateTime(2000, 1, 1, 0, 0, 1),
                                   db::DateTime::fromDateTime(1899, 12, 30, 12, 0, 0),
                                   db::DateTime::fromDateTime(1850, 6, 15, 6, 30, 0),
                                   db::DateTime::fromDateTime(2099, 12, 31, 0, 0, 0),
                                   db::DateTime::fromDate(2026, 12, 1),
                                   db::DateTime::fromDate(2026, 12, 1),
                                   db::DateTime::fromDateTime(2026, 12, 1, 0, 0, 0)};
    for (int i = 0; i < 8; ++i)
        conn->exec("INSERT INTO TIPOS (ID, VALOR, QUANDO) VALUES (:ID, :V, :Q)",
                   {i, amounts[i], Value(stamps[i])});
    for (int i = 0; i < 8; ++i) {
        const std::vector<Value> back =
            row("SELECT VALOR, QUANDO, TO_CHAR(VALOR) FROM TIPOS WHERE ID = :ID", {i});
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[0], Value(amounts[i])) << i;
        EXPECT_EQ(back[1], Value(stamps[i])) << i;
        EXPECT_EQ(row("SELECT ID FROM TIPOS WHERE QUANDO = :Q AND VALOR = :V", {Value(stamps[i]), amounts[i]})
                      .size(),
                  1u)
            << "found again by its own values: " << i;
    }
    EXPECT_EQ(conn->scalar("SELECT SUM(VALOR) FROM TIPOS WHERE ID < 2").asDouble(), 0.0);
    EXPECT_EQ(conn->scalar("SELECT SUM(VALOR) FROM TIPOS WHERE ID IN (0, 4, 5)").asDouble(), 100.4);
}

// Columns are described from the result's types: NUMBER(p) integer, NUMBER(p,s) number, widths from the
// declared ones, DATE a date, an expression's number (COUNT) left to its values, names of unquoted
// identifiers in upper case.
TEST_F(PgConnectionTest, ColumnsDescribedFromTheServersTypes) {
    auto st = conn->prepare(
        "SELECT ID, VALOR, NOME, SIGLA, QUANDO, SOLTO, FOTO, COUNT(*) OVER () N, NOME \"Nome\" "
        "FROM TIPOS",
        {});
    st->execute();
    struct Column {
        const char* name;
        FieldType type;
        int size;
    };
    const Column want[] = {
        {"ID", FieldType::Integer, 0}, {"VALOR", FieldType::Number, 0},    {"NOME", FieldType::Text, 30},
        {"SIGLA", FieldType::Text, 2}, {"QUANDO", FieldType::DateTime, 0}, {"SOLTO", FieldType::Unknown, 0},
        {"FOTO", FieldType::Blob, 0},  {"N", FieldType::Unknown, 0},       {"Nome", FieldType::Text, 30}};
    ASSERT_EQ(st->columnCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(st->column(i).name, want[i].name);
        EXPECT_EQ(st->column(i).type, want[i].type) << want[i].name;
        EXPECT_EQ(st->column(i).size, want[i].size) << want[i].name;
    }
}

// Empty text and null are one value, as Oracle stores it, in binds and in what comes back.
TEST_F(PgConnectionTest, EmptyTextIsNull) {
    conn->exec("INSERT INTO TIPOS (ID, NOME, SIGLA) VALUES (1, :N, '')", {""});
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS WHERE NOME IS NULL AND SIGLA IS NULL").asInt(), 1);
    conn->execNative("INSERT INTO velta.tipos (id, nome) VALUES (2, '')");  // only native SQL can store one
    EXPECT_TRUE(conn->scalar("SELECT NOME FROM TIPOS WHERE ID = 2").isNull());
}

// A statement is translated and prepared once per text; parameters of another type take a variant.
TEST_F(PgConnectionTest, TranslatedAndPreparedOncePerText) {
    const std::string sql = "SELECT COUNT(*) FROM TIPOS WHERE ID = :ID OR NOME = :N";
    const server::PgStats before = conn->stats();
    for (int i = 0; i < 5; ++i)
        conn->scalar(sql, {i, "x"});
    EXPECT_EQ(conn->stats().translations - before.translations, 1);
    EXPECT_EQ(conn->stats().preparations - before.preparations, 1);
    conn->scalar(sql, {Value(), Value()});  // nulls take any prepared form
    conn->scalar(sql, {2.5, "y"});          // a fraction does not fit an integer parameter
    EXPECT_EQ(conn->stats().preparations - before.preparations, 2);
    EXPECT_EQ(conn->stats().translations - before.translations, 1);
}

// Oracle converts where PostgreSQL wants types to agree: a number compared with a text column, a text with
// a number column.
TEST_F(PgConnectionTest, ParametersConvertAsOracleConverts) {
    conn->exec("INSERT INTO TIPOS (ID, NOME, VALOR) VALUES (1, '42', 7.5)");
    EXPECT_EQ(conn->scalar("SELECT ID FROM TIPOS WHERE NOME = :N", {42}).asInt(), 1);
    EXPECT_EQ(conn->scalar("SELECT ID FROM TIPOS WHERE VALOR = :V", {"7.5"}).asInt(), 1);
    EXPECT_EQ(conn->scalar("SELECT :A || :B FROM DUAL", {1, "x"}).asString(), "1x");
    EXPECT_EQ(conn->scalar("SELECT NVL(:A, 0) + 1 FROM DUAL", {2.5}).asDouble(), 3.5);
}

// A null parameter comes without its type: the server is left to infer it, and where it cannot, the type
// its use agrees with is found; the same statement takes values later.
TEST_F(PgConnectionTest, NullParametersTakeTheTypeTheirUseAgreesWith) {
    conn->exec("INSERT INTO TIPOS (ID, VALOR) VALUES (1, 5)");
    const std::string update = "UPDATE TIPOS SET VALOR = DECODE(:V, NULL, 0, :V) WHERE ID = :ID";
    conn->exec(update, {Value(), 1});
    EXPECT_EQ(conn->scalar("SELECT VALOR FROM TIPOS").asDouble(), 0.0);
    conn->exec(update, {2.5, 1});
    EXPECT_EQ(conn->scalar("SELECT VALOR FROM TIPOS").asDouble(), 2.5);
    EXPECT_TRUE(conn->scalar("SELECT :A + :B FROM DUAL", {Value(), Value()}).isNull());
    EXPECT_EQ(conn->scalar("SELECT :A + :B FROM DUAL", {1, 2.25}).asDouble(), 3.25);
    EXPECT_EQ(conn->scalar("SELECT NVL(:A, 'nada') FROM DUAL", {Value()}).asString(), "nada");
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS WHERE :N IS NULL OR NOME = :N", {Value()}).asInt(), 1);
}

// Inside a transaction a failed statement undoes itself only, as Oracle's does; the transaction goes on.
TEST_F(PgConnectionTest, AFailedStatementInATransactionUndoesOnlyItself) {
    conn->begin();
    conn->exec("INSERT INTO TIPOS (ID) VALUES (1)");
    EXPECT_THROW(conn->exec("INSERT INTO TIPOS (ID) VALUES (1)"), db::DatabaseError);
    EXPECT_THROW(conn->exec("SELECT TO_NUMBER('x') FROM DUAL"), db::DatabaseError);
    EXPECT_THROW(conn->exec("SELECT NAO_EXISTE FROM TIPOS"), db::DatabaseError);  // fails as it is prepared
    EXPECT_TRUE(conn->inTransaction());
    conn->exec("INSERT INTO TIPOS (ID) VALUES (2)");
    conn->commit();
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 2);

    conn->begin();
    conn->exec("DELETE TIPOS");
    conn->rollback();
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 2);
}

// A query still fetching keeps its rows (as of its start) when the connection is needed by another
// statement, a write or a transaction.
TEST_F(PgConnectionTest, AQueryStillFetchingKeepsItsRows) {
    conn->execNative("INSERT INTO velta.tipos (id) SELECT g FROM generate_series(1, 5000) g");
    auto first = conn->prepare("SELECT ID FROM TIPOS ORDER BY ID", {});
    first->execute();
    ASSERT_TRUE(first->next());
    EXPECT_EQ(first->value(0).asInt(), 1);
    ASSERT_TRUE(first->next());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 5000);  // another statement meanwhile
    conn->begin();
    conn->exec("DELETE TIPOS WHERE ID > 3");
    long long sum = 1 + 2, n = 2;
    while (first->next())
        sum += first->value(0).asInt(), ++n;
    EXPECT_EQ(n, 5000);
    EXPECT_EQ(sum, 5000 * 5001 / 2);
    conn->rollback();

    // Through a dataset, which fetches a first batch and the rest on demand.
    db::Database database("Data_Base");
    database.bindHandle(conn.get());
    db::Query q;
    q.setSqlText("SELECT ID, NOME FROM TIPOS ORDER BY ID");
    q.open();
    EXPECT_EQ(q.fetchedCount(), 100) << "the rest stays on the server";
    EXPECT_FALSE(conn->inTransaction()) << "a query streaming its rows began no transaction";
    db::Query other;
    other.setSqlText("SELECT COUNT(*) C FROM TIPOS WHERE ID > :N");
    other.param("N").setValue(Value(250));
    other.open();
    EXPECT_EQ(other.field("C").asInteger(), 4750);
    EXPECT_EQ(q.recordCount(), 5000);
    q.last();
    EXPECT_EQ(q.field("ID").asInteger(), 5000);
    EXPECT_EQ(q.field("ID").type(), FieldType::Integer);

    // Opened again before its rows were all read: the ones left are dropped (the server is told to stop),
    // and the connection serves the next statement.
    q.close();
    q.open();
    q.close();
    q.open();
    EXPECT_EQ(q.field("ID").asInteger(), 1);
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS WHERE ID <= 3").asInt(), 3);
    conn->begin();
    q.close();
    q.open();
    EXPECT_TRUE(conn->inTransaction()) << "while its rows stream";
    q.close();
    EXPECT_TRUE(conn->inTransaction());
    conn->exec("INSERT INTO TIPOS (ID) VALUES (9999)");
    conn->commit();
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 5001);
}

// A query that fails after some rows while another statement takes the connection: the other statement
// runs, the query's reader gets its rows and then its error.
TEST_F(PgConnectionTest, AFailureOfADrainedQueryIsItsOwn) {
    conn->execNative("INSERT INTO velta.tipos (id, valor) SELECT g, 10 - g FROM generate_series(1, 5000) g");
    auto query = conn->prepare("SELECT ID, 100 / VALOR FROM TIPOS", {});  // row 10 divides by zero
    query->execute();
    ASSERT_TRUE(query->next());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 5000) << "the other statement runs";
    int rows = 1, code = 0;
    try {
        while (query->next())
            ++rows;
    } catch (const db::DatabaseError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, 1476);
    EXPECT_GE(rows, 1);
    EXPECT_LT(rows, 10);
}

// The dataset's fetch path: values read into the fields' types in place.
TEST_F(PgConnectionTest, RowsReadIntoTheFieldsTypes) {
    conn->exec("INSERT INTO TIPOS (ID, VALOR, QUANDO, SOLTO) VALUES (1, 2, SYSDATE, 3)");
    auto st = conn->prepare("SELECT ID, VALOR, QUANDO, SOLTO, NOME FROM TIPOS", {});
    st->execute();
    ASSERT_TRUE(st->next());
    Value out[5];
    const FieldType types[] = {FieldType::Number, FieldType::Number, FieldType::DateTime, FieldType::Unknown,
                               FieldType::Text};
    EXPECT_FALSE(st->readRowAs(out, types)) << "an expression's number is left to the dataset";
    EXPECT_EQ(out[0], Value(1.0));
    EXPECT_EQ(out[1], Value(2.0));
    EXPECT_EQ(out[2].type(), FieldType::DateTime);
    EXPECT_EQ(out[3], Value(3));
    EXPECT_TRUE(out[4].isNull());
}

// The NLS settings the ERP's session routine sets reach the server's session: group and decimal
// characters of TO_CHAR's G and D.
TEST_F(PgConnectionTest, NlsSettingsReachTheSession) {
    const std::string sql = "SELECT TO_CHAR(1234567.5, 'FM999G999G999D90') FROM DUAL";
    EXPECT_EQ(conn->scalar(sql).asString(), "1,234,567.50");
    conn->setSessionValue("NLS_NUMERIC_CHARACTERS", Value(",."));
    EXPECT_EQ(conn->scalar(sql).asString(), "1.234.567,50");
    EXPECT_EQ(conn->sessionValue("nls_numeric_characters"), Value(",."));
}

TEST_F(PgConnectionTest, UserIsTheSessionsInUpperCase) {
    EXPECT_FALSE(conn->user().empty());
    EXPECT_EQ(conn->user(), db::upperAscii(conn->user()));
    EXPECT_EQ(conn->scalar("SELECT USER FROM DUAL").asString(), conn->user());
}

// Procedures: one registered on this side is reached before the server's of the same name; the server's
// take their inputs by name or position and give their outputs back.
TEST_F(PgConnectionTest, ProceduresOnBothSides) {
    conn->execNative(R"(
        CREATE TABLE velta.notas (n numeric(5), origem varchar(10));
        CREATE PROCEDURE velta.pkg_teste__anota(p_n numeric, p_origem varchar) LANGUAGE sql
            AS 'INSERT INTO velta.notas VALUES (p_n, p_origem)';
        CREATE PROCEDURE velta.pkg_teste__dobra(p_n numeric, INOUT p_dobro numeric, OUT p_texto varchar)
            LANGUAGE plpgsql AS $$ BEGIN p_dobro := p_n * 2; p_texto := 'ok ' || p_n; END $$;
    )");
    EXPECT_TRUE(conn->isProcedure("velta.pkg_teste.anota"));
    conn->exec("BEGIN VELTA.PKG_TESTE.ANOTA(P_ORIGEM => 'server', P_N => :N); END;", {1});
    const auto params = conn->describeProcedure("VELTA.PKG_TESTE.DOBRA");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].name, "P_N");
    EXPECT_FALSE(params[0].output);
    EXPECT_TRUE(params[1].output);
    EXPECT_EQ(params[2].type, FieldType::Text);
    std::vector<Value> args = {Value(21), Value(), Value()};
    conn->callProcedure("VELTA.PKG_TESTE.DOBRA", args);
    EXPECT_EQ(args[1].asInt(), 42);
    EXPECT_EQ(args[2].asString(), "ok 21");

    int called = 0;
    conn->registerProcedure("VELTA.PKG_TESTE.ANOTA",
                            {{"P_N", false, FieldType::Number}, {"P_ORIGEM", false, FieldType::Text}},
                            [&](server::PgConnection& c, std::vector<Value>& a) {
                                ++called;
                                c.exec("INSERT INTO VELTA.NOTAS VALUES (:N, 'cliente')", {a[0]});
                            });
    conn->exec("BEGIN VELTA.PKG_TESTE.ANOTA(2, 'x'); END;");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(conn->scalar("SELECT LISTAGG(N || ORIGEM, ',') WITHIN GROUP (ORDER BY N) FROM VELTA.NOTAS")
                  .asString(),
              "1server,2cliente");
    EXPECT_THROW(conn->describeProcedure("VELTA.PKG_TESTE.NADA"), db::DatabaseError);
}

// A block runs as one unit: a failing part undoes the parts before it, inside a transaction too.
TEST_F(PgConnectionTest, ABlockIsAllOrNothing) {
    const char* block = "BEGIN INSERT INTO TIPOS (ID) VALUES (:A); INSERT INTO TIPOS (ID) VALUES (:B); END;";
    EXPECT_THROW(conn->exec(block, {1, 1}), db::DatabaseError);
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 0);
    EXPECT_FALSE(conn->inTransaction());
    conn->begin();
    conn->exec("INSERT INTO TIPOS (ID) VALUES (9)");
    EXPECT_THROW(conn->exec(block, {1, 1}), db::DatabaseError);
    conn->exec(block, {1, 2});
    conn->commit();
    EXPECT_EQ(conn->scalar("SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID) FROM TIPOS").asString(),
              "1,2,9");
}

// SET ROLE goes to the ERP side's handler as written (it may carry a password): never translated or cached.
TEST_F(PgConnectionTest, SetRoleGoesToItsHandlerUntranslated) {
    const std::string sql = "SET ROLE VELTA_FIN_ROLE IDENTIFIED BY segredo";
    try {
        conn->prepare(sql, db::parseParams(sql));
        ADD_FAILURE() << "a role without a handler";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1919);
    }
    std::string seen;
    conn->setRoleHandler([&](server::PgConnection& c, const std::string& text) {
        seen = text;
        return c.prepare("SELECT 1 FROM DUAL", {});
    });
    const long long translations = conn->stats().translations;
    conn->prepare(sql, db::parseParams(sql))->execute();
    EXPECT_EQ(seen, sql);
    EXPECT_EQ(conn->stats().translations, translations + 1) << "only the handler's own statement";
}

// The ERP's session start runs once the session is set up, before any statement.
TEST(PgConnectionSession, TheSessionStartRunsFirst) {
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    server::PgConnection::Options options;
    options.sessionSql = "CREATE TEMP TABLE inicio_sessao AS SELECT 7 AS n";
    auto conn = fresh.connect(options);
    EXPECT_EQ(conn->scalar("SELECT N FROM INICIO_SESSAO").asInt(), 7);
}

// A connection that cannot be made says, in Portuguese, to which database on which server, and never
// shows the password.
TEST(PgConnectionOpen, AFailedConnectionNamesServerAndDatabaseButNoPassword) {
    struct Try {
        std::string conninfo;
        const char* reason;
    };
    const Try tries[] = {
        {"host=/nao/existe dbname=financeiro user=clerk password=Segredo123", "não está no ar"},
        {"postgresql://clerk:Segredo123@/financeiro?host=/nao/existe", "não está no ar"},
    };
    for (const Try& t : tries) {
        try {
            server::PgConnection::open(t.conninfo);
            ADD_FAILURE() << "conectou: " << t.conninfo;
        } catch (const db::DatabaseError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("financeiro"), std::string::npos) << m;
            EXPECT_NE(m.find("/nao/existe"), std::string::npos) << m;
            EXPECT_NE(m.find(t.reason), std::string::npos) << m;
            EXPECT_EQ(m.find("Segredo123"), std::string::npos) << m;
        }
    }
    PG_TEST_NEEDS_SERVER();
    try {
        server::PgConnection::open("dbname=nao_existe_aqui");
        ADD_FAILURE() << "conectou";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("o banco de dados não existe no servidor"), std::string::npos)
            << e.what();
    }
}

// A statement the watch stops fails with ORA-01013 and is undone on the server.
TEST_F(PgConnectionTest, TheStatementWatchStopsALongStatement) {
    struct Stop : db::StatementWatch {
        bool keepRunning(double seconds) override { return seconds < 0.3; }
        int finishedCalls = 0;
        void finished() override { ++finishedCalls; }
    } watch;
    db::StatementWatch* before = db::installStatementWatch(&watch);
    conn->execNative(
        "CREATE FUNCTION velta.espera(p numeric) RETURNS numeric LANGUAGE sql AS "
        "'SELECT p FROM pg_sleep(p)'");
    int code = 0;
    try {
        conn->exec("INSERT INTO TIPOS (ID) SELECT VELTA.ESPERA(5) FROM DUAL");
    } catch (const db::DatabaseError& e) {
        code = e.code();
    }
    db::installStatementWatch(before);
    EXPECT_EQ(code, 1013);
    EXPECT_EQ(watch.finishedCalls, 1);
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM TIPOS").asInt(), 0);
}

}  // namespace
