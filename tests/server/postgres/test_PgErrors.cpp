// The server's errors told as Oracle's: the codes and texts the embedded engine gives, so the ERP's
// error-to-message function turns both into the same sentence for the clerk.
#include <gtest/gtest.h>

#include <thread>

#include "server/engine/SqliteConnection.h"
#include "server/erp/Routines.h"
#include "server/erp/Schema.h"
#include "server/postgres/PgErrors.h"
#include "server/postgres/PgTestSupport.h"

namespace {

using db::Value;
using server::PgServerError;

// Every SQLSTATE the driver tells in Oracle's words, without a server.
TEST(PgErrorsMapping, SqlstatesBecomeOracleCodes) {
    struct Mapping {
        PgServerError error;
        server::SqlKind kind;
        int code;
        const char* text;
    };
    const auto e = [](const char* state, const char* message, const char* constraint = "",
                      const char* table = "", const char* column = "") {
        PgServerError x;
        x.sqlstate = state;
        x.message = message;
        x.constraint = constraint;
        x.table = table;
        x.schema = "velta_fin";
        x.column = column;
        return x;
    };
    using K = server::SqlKind;
    const Mapping cases[] = {
        {e("23505", "duplicate key value violates unique constraint \"pk_banco\"", "pk_banco"), K::Insert, 1,
         "ORA-00001: unique constraint (PK_BANCO) violated"},
        {e("23502", "null value in column \"nome\"", "", "banco", "nome"), K::Insert, 1400,
         "ORA-01400: cannot insert NULL into (\"BANCO\".\"NOME\")"},
        {e("23502", "null value in column \"nome\"", "", "banco", "nome"), K::Update, 1407,
         "ORA-01407: cannot update (\"BANCO\".\"NOME\") to NULL"},
        {e("23503",
           "insert or update on table \"agencia\" violates foreign key constraint \"fk_agencia_banco\"",
           "fk_agencia_banco", "agencia"),
         K::Update, 2291,
         "ORA-02291: integrity constraint (VELTA_FIN.FK_AGENCIA_BANCO) violated - parent key not found"},
        {e("23503",
           "update or delete on table \"banco\" violates foreign key constraint \"fk_agencia_banco\" on "
           "table "
           "\"agencia\"",
           "fk_agencia_banco", "agencia"),
         K::Update, 2292,
         "ORA-02292: integrity constraint (VELTA_FIN.FK_AGENCIA_BANCO) violated - child record found"},
        {e("23514", "new row violates check constraint", "ck_conta_corrente_ativa", "conta_corrente"),
         K::Insert, 2290, "ORA-02290: check constraint (CK_CONTA_CORRENTE_ATIVA) violated"},
        {e("23514", "new row violates check constraint", "len_banco_nome", "banco"), K::Insert, 12899,
         "ORA-12899: value too large for column \"BANCO\".\"NOME\""},
        {e("22001", "value too long for type character varying(40)"), K::Insert, 12899,
         "ORA-12899: value too large for column (maximum: 40)"},
        {e("22003", "numeric field overflow"), K::Insert, 1438,
         "ORA-01438: value larger than specified precision allowed for this column"},
        {e("22003", "integer out of range"), K::Select, 1426, "ORA-01426: numeric overflow"},
        {e("55P03", "canceling statement due to lock timeout"), K::Update, 54,
         "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {e("40P01", "deadlock detected"), K::Update, 60,
         "ORA-00060: deadlock detected while waiting for resource"},
        {e("40001", "could not serialize access"), K::Update, 8177,
         "ORA-08177: can't serialize access for this transaction"},
        {e("P0001", "ORA-20050: CTB_ONLINE - Não foi possível contabilizar"), K::Other, 20050,
         "ORA-20050: CTB_ONLINE - Não foi possível contabilizar"},
        {e("22012", "division by zero"), K::Select, 1476, "ORA-01476: divisor is equal to zero"},
        {e("22P02", "invalid input syntax for type numeric: \"x\""), K::Select, 1722,
         "ORA-01722: invalid number"},
        {e("42P01", "relation \"velta.nada\" does not exist"), K::Select, 942,
         "ORA-00942: table or view does not exist"},
        {e("42703", "column \"y\" does not exist"), K::Select, 904, "ORA-00904: \"Y\": invalid identifier"},
        {e("42883", "function velta.pkg_x__f(integer) does not exist"), K::Select, 904,
         "ORA-00904: \"VELTA.PKG_X.F\": invalid identifier"},
        {e("57014", "canceling statement due to user request"), K::Select, 1013,
         "ORA-01013: user requested cancel of current operation"},
        {e("42501", "permission denied for table banco"), K::Select, 1031,
         "ORA-01031: insufficient privileges"},
        {e("21000", "more than one row returned by a subquery used as an expression"), K::Select, 1427,
         "ORA-01427: single-row subquery returns more than one row"},
        {e("25P02", "current transaction is aborted"), K::Select, 2067,
         "ORA-02067: transaction or savepoint rollback required"},
        {e("55000", "currval of sequence \"sq_teste\" is not yet defined in this session"), K::Select, 8002,
         "ORA-08002: sequence SQ_TESTE.CURRVAL is not yet defined in this session"},
        {e("55000", "cannot update view \"dual\""), K::Update, 1732,
         "ORA-01732: data manipulation operation not legal on this view"},
    };
    for (const Mapping& m : cases) {
        server::PgFailureContext context;
        context.kind = m.kind;
        context.table = "VELTA_FIN.BANCO";
        const db::DatabaseError mapped = server::oracleError(m.error, context);
        EXPECT_EQ(mapped.code(), m.code) << m.error.sqlstate << " " << m.error.message;
        EXPECT_EQ(std::string(mapped.what()), m.text) << m.error.sqlstate << " " << m.error.message;
    }
}

// A few tables named as the ERP's, so the error-to-message function knows their keys and rules.
const char* kPgTables = R"(
    CREATE TABLE velta_fis.empresa (codigo_empresa numeric(4) NOT NULL, razao_social varchar(60) NOT NULL,
        CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa));
    CREATE TABLE velta_fin.banco (codigo_banco numeric(3) NOT NULL, nome varchar(40) NOT NULL,
        CONSTRAINT pk_banco PRIMARY KEY (codigo_banco));
    CREATE TABLE velta_fin.agencia (sequencial_agencia numeric(10) NOT NULL, codigo_banco numeric(3) NOT NULL,
        codigo_agencia numeric(5) NOT NULL, digito_agencia varchar(1), nome varchar(40) NOT NULL,
        CONSTRAINT pk_agencia PRIMARY KEY (sequencial_agencia),
        CONSTRAINT uk_agencia_codigo UNIQUE (codigo_banco, codigo_agencia),
        CONSTRAINT fk_agencia_banco FOREIGN KEY (codigo_banco) REFERENCES velta_fin.banco (codigo_banco));
    CREATE TABLE velta_fin.conta_corrente (sequencial_conta_corrente numeric(10) NOT NULL,
        sequencial_agencia numeric(10) NOT NULL, numero_conta numeric(15) NOT NULL, nome varchar(40) NOT NULL,
        codigo_empresa numeric(4) NOT NULL, ativa char(1) DEFAULT 'S' NOT NULL,
        CONSTRAINT pk_conta_corrente PRIMARY KEY (sequencial_conta_corrente),
        CONSTRAINT fk_conta_corrente_agencia FOREIGN KEY (sequencial_agencia)
            REFERENCES velta_fin.agencia (sequencial_agencia),
        CONSTRAINT ck_conta_corrente_ativa CHECK (ativa IN ('S', 'N')));
)";

const char* kRows[] = {
    "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'VELTA')",
    "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')",
    "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
    "VALUES (1, 237, 512, 'CENTRO')",
};

struct Refused {
    const char* sql;
    std::vector<Value> params;
    int code;
    const char* sentence;  // what the clerk reads, from both engines
};

std::ostream& operator<<(std::ostream& os, const Refused& r) {
    return os << r.sql;
}

const std::string kLongName(41, 'A');

class PgErrorsSentences : public ::testing::TestWithParam<Refused> {};

template <class Connection>
db::DatabaseError refusal(Connection& conn, const Refused& r) {
    try {
        conn.exec(r.sql, r.params);
    } catch (const db::DatabaseError& e) {
        return e;
    }
    return db::DatabaseError("(aceito)", 0);
}

TEST_P(PgErrorsSentences, BothEnginesTellTheClerkTheSame) {
    PG_TEST_NEEDS_SERVER();
    const Refused& r = GetParam();
    pgtest::FreshDatabase fresh;
    auto pg = fresh.connect();
    pg->execNative(kPgTables);
    auto lite = server::SqliteConnection::open(":memory:", "VELTA");
    server::createSchema(*lite);
    for (const char* row : kRows) {
        pg->exec(row);
        lite->exec(row);
    }
    const db::DatabaseError onServer = refusal(*pg, r), embedded = refusal(*lite, r);
    EXPECT_EQ(onServer.code(), r.code) << onServer.what();
    EXPECT_EQ(embedded.code(), r.code) << embedded.what();
    EXPECT_EQ(server::mensagemErro(onServer.what()), r.sentence) << onServer.what();
    EXPECT_EQ(server::mensagemErro(embedded.what()), r.sentence) << embedded.what();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Constraints, PgErrorsSentences, ::testing::Values(
    Refused{"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'OUTRO')", {}, 1,
            "Registro já cadastrado! Já existe um registro de Banco com o mesmo CODIGO_BANCO."},
    Refused{"INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
            "VALUES (2, 237, 512, 'OUTRA')", {}, 1,
            "Registro já cadastrado! Já existe um registro de Agência com o mesmo CODIGO_BANCO, CODIGO_AGENCIA."},
    Refused{"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, :NOME)", {""}, 1400,
            "O campo NOME de Banco é de preenchimento obrigatório."},
    Refused{"UPDATE VELTA_FIN.BANCO SET NOME = NULL WHERE CODIGO_BANCO = 237", {}, 1407,
            "O campo NOME de Banco é de preenchimento obrigatório."},
    Refused{"INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
            "VALUES (2, 999, 1, 'SEM BANCO')", {}, 2291,
            "O valor informado em CODIGO_BANCO de Agência não está cadastrado em Banco."},
    Refused{"UPDATE VELTA_FIN.AGENCIA SET CODIGO_BANCO = 999 WHERE SEQUENCIAL_AGENCIA = 1", {}, 2291,
            "O valor informado em CODIGO_BANCO de Agência não está cadastrado em Banco."},
    Refused{"DELETE VELTA_FIN.BANCO WHERE CODIGO_BANCO = 237", {}, 2292,
            "O registro de Banco não pode ser excluído, pois existem registros de Agência que dependem dele."},
    Refused{"UPDATE VELTA_FIN.BANCO SET CODIGO_BANCO = 238 WHERE CODIGO_BANCO = 237", {}, 2292,
            "O registro de Banco não pode ser excluído, pois existem registros de Agência que dependem dele."},
    Refused{"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1234, 'GRANDE')", {}, 1438,
            "O valor informado em CODIGO_BANCO de Banco passa do tamanho permitido."},
    Refused{"INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
            "NOME, CODIGO_EMPRESA, ATIVA) VALUES (1, 1, 55, 'CONTA', 1, 'X')", {}, 2290,
            "O valor informado em Conta Corrente não é permitido (regra CK_CONTA_CORRENTE_ATIVA: ATIVA IN ('S', 'N'))."}));
// clang-format on

// A text too long for its column: the server tells the sizes too, the embedded engine the rule's maximum.
TEST(PgErrorsTooLarge, NamesTheColumnAndItsMaximum) {
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    auto pg = fresh.connect();
    pg->execNative(kPgTables);
    const char* inserts[] = {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, :NOME)",
                             "INSERT INTO VELTA_FIN.BANCO VALUES (1, :NOME)"};
    for (const char* sql : inserts) {
        try {
            pg->exec(sql, {kLongName});
            ADD_FAILURE() << "aceito: " << sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 12899);
            EXPECT_EQ(
                server::mensagemErro(e.what()),
                "O valor informado no campo NOME de Banco é maior que o permitido: no máximo 40 caracteres "
                "(informados: 41).")
                << sql << "\n"
                << e.what();
        }
    }
    pg->exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'B')");
    try {
        pg->exec("UPDATE VELTA_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = 1", {kLongName + "ÇÃ"});
        ADD_FAILURE() << "aceito";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(server::mensagemErro(e.what()),
                  "O valor informado no campo NOME de Banco é maior que o permitido: no máximo 40 caracteres "
                  "(informados: 43).")
            << e.what();
    }
}

// Another session's lock: waited for as long as the setting says, then the clerk is told to try again;
// NOWAIT does not wait.
TEST(PgErrorsLocks, AWaitForAnotherSessionsRowEndsInOra54) {
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    server::PgConnection::Options quick;
    quick.lockTimeoutMs = 200;
    auto holder = fresh.connect(), waiter = fresh.connect(quick);
    holder->execNative(kPgTables);
    holder->exec(kRows[1]);
    holder->begin();
    holder->exec("UPDATE VELTA_FIN.BANCO SET NOME = 'MEU' WHERE CODIGO_BANCO = 237");
    const char* statements[] = {
        "UPDATE VELTA_FIN.BANCO SET NOME = 'OUTRO' WHERE CODIGO_BANCO = 237",
        "SELECT NOME FROM VELTA_FIN.BANCO WHERE CODIGO_BANCO = 237 FOR UPDATE NOWAIT"};
    for (const char* sql : statements) {
        try {
            waiter->exec(sql);
            ADD_FAILURE() << "não esperou: " << sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 54) << e.what();
            EXPECT_EQ(server::mensagemErro(e.what()),
                      "O registro está sendo alterado por outro usuário. Tente novamente em instantes.");
        }
    }
    holder->rollback();
    waiter->exec(statements[0]);
    EXPECT_EQ(holder->scalar("SELECT NOME FROM VELTA_FIN.BANCO").asString(), "OUTRO");
}

// Two sessions each waiting for the other's row: one of them is told ORA-00060 and its statement undone.
TEST(PgErrorsLocks, ADeadlockEndsInOra60) {
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    auto a = fresh.connect(), b = fresh.connect();
    a->execNative(kPgTables);
    a->exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'UM')");
    a->exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (2, 'DOIS')");
    a->begin();
    b->begin();
    a->exec("UPDATE VELTA_FIN.BANCO SET NOME = 'A' WHERE CODIGO_BANCO = 1");
    b->exec("UPDATE VELTA_FIN.BANCO SET NOME = 'B' WHERE CODIGO_BANCO = 2");
    int codeA = 0, codeB = 0;
    std::thread other([&] {
        try {
            a->exec("UPDATE VELTA_FIN.BANCO SET NOME = 'A' WHERE CODIGO_BANCO = 2");
        } catch (const db::DatabaseError& e) {
            codeA = e.code();
            a->rollback();
        }
    });
    try {
        b->exec("UPDATE VELTA_FIN.BANCO SET NOME = 'B' WHERE CODIGO_BANCO = 1");
    } catch (const db::DatabaseError& e) {
        codeB = e.code();
        b->rollback();
    }
    other.join();
    EXPECT_TRUE((codeA == 60) != (codeB == 60)) << codeA << " " << codeB;
    if (a->inTransaction())
        a->commit();
    if (b->inTransaction())
        b->commit();
}

// A routine's RAISE_APPLICATION_ERROR is its ORA-2xxxx; the observer sees the server's error as it came.
TEST(PgErrorsObserver, SeesTheServersErrorWithItsDetail) {
    PG_TEST_NEEDS_SERVER();
    pgtest::FreshDatabase fresh;
    auto pg = fresh.connect();
    pg->execNative(R"(CREATE PROCEDURE velta.pkg_teste__recusa(p_n numeric) LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20050: recusado ' || p_n,
              DETAIL = 'VELTA_INCONSISTENCIAS:[{"chave": 1}]'; END $$;)");
    std::vector<PgServerError> seen;
    pg->setErrorObserver([&](const PgServerError& e) { seen.push_back(e); });
    try {
        pg->exec("BEGIN VELTA.PKG_TESTE.RECUSA(:N); END;", {7});
        ADD_FAILURE() << "aceito";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20050);
        EXPECT_EQ(std::string(e.what()), "ORA-20050: recusado 7");
        EXPECT_EQ(server::mensagemErro(e.what()), "recusado 7");
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sqlstate, "P0001");
    EXPECT_EQ(seen[0].detail, "VELTA_INCONSISTENCIAS:[{\"chave\": 1}]");
    EXPECT_FALSE(pg->inTransaction()) << "the block's own transaction is undone";
}

}  // namespace
