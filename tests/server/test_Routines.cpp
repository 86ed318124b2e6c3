#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "SchemaTestSupport.h"
#include "server/erp/Routines.h"

using namespace schema_test;

namespace {

// ---------------------------------------------------------------- anticipation days

TEST(DiasAntecipacao, CountsBusinessDaysOnTheBrazilianCalendar) {
    auto conn = freshDatabase();
    conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'SAO PAULO')");
    conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'CURITIBA')");
    conn->exec(
        "INSERT INTO VELTA_FIS.FERIADO_EMPRESA (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (1, :1, 'LOCAL')",
        {day(2027, 1, 25)});
    struct Case {
        const char* what;
        int empresa;
        double due, start;
        db::Value floatDays;
        int expected;
    } cases[] = {
        {"Monday to Friday", 1, day(2026, 12, 18), day(2026, 12, 14), 0, 4},
        {"Friday to Monday skips the weekend", 1, day(2026, 12, 14), day(2026, 12, 11), 0, 1},
        {"due on Saturday is paid on Monday", 1, day(2026, 12, 19), day(2026, 12, 14), 0, 5},
        {"Christmas", 1, day(2026, 12, 28), day(2026, 12, 23), 0, 2},
        {"Carnival Monday and Tuesday", 1, day(2027, 2, 10), day(2027, 2, 5), 0, 1},
        {"due on Carnival Tuesday", 1, day(2027, 2, 9), day(2027, 2, 5), 0, 1},
        {"Corpus Christi", 1, day(2027, 5, 28), day(2027, 5, 26), 0, 1},
        {"Good Friday", 1, day(2027, 3, 29), day(2027, 3, 25), 0, 1},
        {"float days are added", 1, day(2026, 12, 18), day(2026, 12, 14), 2, 6},
        {"null float counts as 0", 1, day(2026, 12, 18), day(2026, 12, 14), db::Value(), 4},
        {"same day: only the float", 1, day(2026, 12, 14), day(2026, 12, 14), 3, 3},
        {"due before start: nothing", 1, day(2026, 12, 10), day(2026, 12, 14), 0, 0},
        {"holiday of the company's city", 1, day(2027, 1, 26), day(2027, 1, 22), 0, 1},
        {"same dates, company without that holiday", 3, day(2027, 1, 26), day(2027, 1, 22), 0, 2},
        {"time of day is ignored", 1, day(2026, 12, 18) + 0.75, day(2026, 12, 14) + 0.9, 0, 4},
    };
    for (const Case& c : cases) {
        db::Value v = conn->scalar("SELECT VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO(:1, :2, :3, :4) FROM DUAL",
                                   {c.empresa, db::DateTime{c.due}, db::DateTime{c.start}, c.floatDays});
        EXPECT_EQ(v.asInt(), c.expected) << c.what;
    }
    EXPECT_TRUE(conn->scalar("SELECT VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO(1, NULL, SYSDATE, 0) FROM DUAL")
                    .isNull());
}

// ---------------------------------------------------------------- titles and accounts

class TitleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        conn = freshDatabase();
        conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')");
        conn->exec(
            "INSERT INTO VELTA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC) "
            "VALUES (7, 'MERCEARIA BOA VISTA LTDA', 'J', '12345678000195')");
        titulo(1, 1000.00, db::Value());
        titulo(2, 500.00, db::DateTime{day(2026, 12, 10)});
        baixa(1, 1, day(2026, 12, 5), 400.00);
        baixa(2, 2, day(2026, 12, 10), 500.00);
    }
    void titulo(int key, double valor, db::Value dataBaixa) {
        conn->exec(
            "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
            "DATA_BAIXA) VALUES (:1, 'NF', 1, 1, 7, 'DM', :2, :3, :4, :5)",
            {key, db::DateTime{day(2026, 11, 1)}, db::DateTime{day(2027, 1, 1)}, valor, dataBaixa});
    }
    void baixa(int key, int titulo, double data, double valor) {
        conn->exec(
            "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, "
            "VALOR) "
            "VALUES (:1, :2, :3, :4)",
            {key, titulo, db::DateTime{data}, valor});
    }
    std::unique_ptr<server::SqliteConnection> conn;
};

TEST_F(TitleFixture, OpenBalanceIsFaceValueLessWhatWasSettledByThatDay) {
    struct Case {
        int titulo;
        double date;
        double expected;
    } cases[] = {
        {1, day(2026, 12, 4), 1000.00},                                       // before the partial payment
        {1, day(2026, 12, 5), 600.00},                                        // on its day
        {1, day(2026, 12, 5) + 0.25, 600.00},                                 // time of day does not matter
        {1, day(2026, 12, 15), 600.00},       {2, day(2026, 12, 9), 500.00},  // settled later
        {2, day(2026, 12, 10), 0.00},                                         // settled
        {2, day(2027, 3, 1), 0.00},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(conn->scalar("SELECT VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:1, :2) FROM DUAL",
                                      {c.titulo, db::DateTime{c.date}})
                             .asDouble(),
                         c.expected)
            << c.titulo << " " << db::DateTime{c.date}.format("dd/mm/yyyy");
    EXPECT_TRUE(
        conn->scalar("SELECT VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(99, SYSDATE) FROM DUAL").isNull());
}

TEST_F(TitleFixture, DebtorTextIsTheClientsName) {
    EXPECT_EQ(conn->scalar("SELECT VELTA_FIN.DESCRICAO_TITULO_RECEBER(1) FROM DUAL").asString(),
              "MERCEARIA BOA VISTA LTDA");
    EXPECT_EQ(
        conn->scalar(
                "SELECT DESCRICAO_TITULO FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1")
            .asString(),
        "MERCEARIA BOA VISTA LTDA");
    EXPECT_TRUE(conn->scalar("SELECT VELTA_FIN.DESCRICAO_TITULO_RECEBER(99) FROM DUAL").isNull());
}

TEST(PossuiFilhos, CountsTheDirectSubAccounts) {
    auto conn = freshDatabase();
    conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')");
    const char* insert =
        "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
        "CODIGO_CONTA_PAI) VALUES (:1, 1, :2, 'CONTA', :3)";
    conn->exec(insert, {1, "1", db::Value()});
    conn->exec(insert, {2, "11", 1});
    conn->exec(insert, {3, "12", 1});
    conn->exec(insert, {4, "111", 2});
    struct Case {
        db::Value account;
        int expected;
    } cases[] = {{1, 2}, {2, 1}, {4, 0}, {99, 0}, {db::Value(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(conn->scalar("SELECT VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:1) FROM DUAL", {c.account})
                      .asInt(),
                  c.expected)
            << c.account.asString();
}

// ---------------------------------------------------------------- error texts

TEST(MensagemErro, TurnsServerErrorsIntoSentences) {
    auto conn = freshDatabase();
    struct Case {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"ORA-00001: unique constraint (VELTA_FIN.PK_BORDERO) violated",
         "Registro já cadastrado! Já existe um registro de Borderô com o mesmo SEQUENCIAL_BORDERO."},
        {"ORA-00001: unique constraint (UK_AGENCIA_CODIGO) violated",
         "Registro já cadastrado! Já existe um registro de Agência com o mesmo CODIGO_BANCO, "
         "CODIGO_AGENCIA."},
        {"ORA-01400: cannot insert NULL into (\"VELTA_FIN\".\"BORDERO\".\"CODIGO_EMPRESA\")",
         "O campo CODIGO_EMPRESA de Borderô é de preenchimento obrigatório."},
        {"ORA-01407: cannot update (\"BANCO\".\"NOME\") to NULL",
         "O campo NOME de Banco é de preenchimento obrigatório."},
        {"ORA-02291: integrity constraint (VELTA_FIN.FK_BORDERO_CARTEIRA) violated - parent key not found",
         "O valor informado em CODIGO_CARTEIRA de Borderô não está cadastrado em Carteira."},
        {"ORA-02291: integrity constraint violated - parent key not found",
         "O valor informado não está cadastrado no registro relacionado."},
        {"ORA-02292: integrity constraint (VELTA_FIN.FK_TITULO_RECEBER_BORDERO) violated - child record "
         "found",
         "O registro de Borderô não pode ser excluído, pois existem registros de Título a Receber que "
         "dependem dele."},
        {"ORA-02292: integrity constraint violated - child record found",
         "O registro não pode ser excluído, pois existem outros registros que dependem dele."},
        {"ORA-12899: value too large for column \"VELTA_FIN\".\"BANCO\".\"NOME\" (actual: 50, maximum: 40)",
         "O valor informado no campo NOME de Banco é maior que o permitido: no máximo 40 caracteres "
         "(informados: 50)."},
        {"ORA-12899: value too large for column \"BORDERO\".\"NUMERO_BORDERO_BANCO\"",
         "O valor informado no campo NUMERO_BORDERO_BANCO de Borderô é maior que o permitido: no máximo 20 "
         "caracteres."},
        {"ORA-01438: value larger than specified precision allowed for this column "
         "(\"BORDERO\".\"VALOR_LIQUIDO\")",
         "O valor informado em VALOR_LIQUIDO de Borderô passa do tamanho permitido."},
        {"ORA-01438: value larger than specified precision allowed for this column",
         "O valor informado passa do tamanho permitido."},
        {"ORA-01031: insufficient privileges", "Você não tem permissão para executar esta operação."},
        {"ORA-20001: A conta contábil não é do último nível !\nORA-06512: at line 1",
         "A conta contábil não é do último nível !"},
        {"Erro de gravação: ORA-20105: A conta corrente 9 não está cadastrada.",
         "A conta corrente 9 não está cadastrada."},
        {"Access violation at address 0040A1B2", "Access violation at address 0040A1B2"},
        {"ORA-99999: something new", "ORA-99999: something new"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            conn->scalar("SELECT VELTA.PKG_ERRO.MENSAGEM_ERRO(:1) MENSAGEM FROM DUAL", {c.raw}).asString(),
            c.expected)
            << c.raw;
    }
}

TEST(MensagemErro, NamesWhatTheEmbeddedEngineReports) {
    auto conn = freshDatabase();
    conn->exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'OUTRO')",
         "Registro já cadastrado! Já existe um registro de Banco com o mesmo CODIGO_BANCO."},
        {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO) VALUES (1)",
         "O campo NOME de Banco é de preenchimento obrigatório."},
        {"UPDATE VELTA_FIN.BANCO SET NOME = RPAD('X', 41, 'X')",
         "O valor informado no campo NOME de Banco é maior que o permitido: no máximo 40 caracteres."},
        {"UPDATE VELTA_FIN.BANCO SET CODIGO_BANCO = 999.5",
         "O valor informado em CODIGO_BANCO de Banco passa do tamanho permitido."},
    };
    for (const Case& c : cases) {
        Failure f = failureOf(*conn, c.sql);
        ASSERT_NE(f.code, -1) << c.sql;
        EXPECT_EQ(server::mensagemErro(f.message), c.expected) << f.message;
    }
}

// A bordero's column that points at nothing, as the screens write it: the engine names the key as
// Oracle does, so the text names the column and the register it should be found in.
TEST(MensagemErro, NamesTheColumnOfABorderoThatPointsAtNothing) {
    auto conn = freshDatabase();
    conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')");
    conn->exec("INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'SIMPLES')");
    conn->exec(
        "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA) "
        "VALUES (1, 1, 1)");
    const std::string bordero = "UPDATE VELTA_FIN.BORDERO SET ";
    struct Case {
        std::string sql;
        const char* expected;
    } cases[] = {
        {"INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA) "
         "VALUES (2, 1, 99)",
         "O valor informado em CODIGO_CARTEIRA de Borderô não está cadastrado em Carteira."},
        {bordero + "CODIGO_FACTORING = 77",
         "O valor informado em CODIGO_FACTORING de Borderô não está cadastrado em Factoring."},
        {bordero + "CODIGO_HISTORICO = 999",
         "O valor informado em CODIGO_HISTORICO de Borderô não está cadastrado em Histórico Bancário."},
        {bordero + "CODIGO_OBJETO_CUSTO = 999",
         "O valor informado em CODIGO_OBJETO_CUSTO de Borderô não está cadastrado em Objeto de Custo."},
        {bordero + "CODIGO_CONTA_CONTABIL = 999",
         "O valor informado em CODIGO_CONTA_CONTABIL de Borderô não está cadastrado em Conta Contábil."},
        // Two accounts, two companies: each key its own column.
        {bordero + "SEQUENCIAL_CONTA_CORRENTE = 999",
         "O valor informado em SEQUENCIAL_CONTA_CORRENTE de Borderô não está cadastrado em Conta Corrente."},
        {bordero + "CONTA_CORRENTE_MOVIMENTO = 999",
         "O valor informado em CONTA_CORRENTE_MOVIMENTO de Borderô não está cadastrado em Conta Corrente."},
        {bordero + "CODIGO_EMPRESA_COLIGADA = 42",
         "O valor informado em CODIGO_EMPRESA_COLIGADA de Borderô não está cadastrado em Empresa."},
        {"DELETE VELTA_FIN.CARTEIRA WHERE CODIGO_CARTEIRA = 1",
         "O registro de Carteira não pode ser excluído, pois existem registros de Borderô que "
         "dependem dele."},
    };
    for (const Case& c : cases) {
        Failure f = failureOf(*conn, c.sql);
        EXPECT_EQ(server::mensagemErro(f.message), c.expected) << f.message;
    }
    EXPECT_EQ(
        failureOf(*conn, cases[0].sql).message,
        "ORA-02291: integrity constraint (VELTA_FIN.FK_BORDERO_CARTEIRA) violated - parent key not found");
}

TEST(MensagemErro, TellsWhatStoppedTheDatabaseItself) {
    struct Case {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"ORA-00600: internal error code, arguments: [sqlite 13], [database or disk is full]",
         "Não há espaço em disco para gravar no banco de dados. Nada foi gravado; libere espaço e tente "
         "novamente."},
        {"ORA-16000: database open for read-only access",
         "O banco de dados está aberto somente para leitura: nada pode ser gravado."},
        {"ORA-00600: internal error code, arguments: [sqlite 778], [disk I/O error]",
         "O disco falhou ao ler ou gravar o banco de dados. Nada foi gravado; tente novamente e, se o erro "
         "continuar, procure o suporte técnico."},
        {"ORA-00600: internal error code, arguments: [sqlite 11], [database disk image is malformed]",
         "O arquivo do banco de dados está danificado. Nada foi gravado; procure o suporte técnico."},
        {"ORA-00600: internal error code, arguments: [sqlite 26], [file is not a database]",
         "O arquivo do banco de dados está danificado. Nada foi gravado; procure o suporte técnico."},
        {"ORA-00600: internal error code, arguments: [sqlite 7], [out of memory]",
         "Não há memória suficiente para concluir a operação. Nada foi gravado; feche outros programas e "
         "tente novamente."},
        {"ORA-00600: internal error code, arguments: [sqlite 14], [unable to open database file]",
         "Não foi possível abrir um arquivo de que o banco de dados precisa. Nada foi gravado; "
         "verifique se a pasta do banco de dados existe e se você pode gravar nela."},
        // Another program holding the database: the engine says it in Portuguese; Oracle's lock too.
        {"O banco de dados está em uso por outro programa. Tente novamente em alguns instantes.",
         "O banco de dados está em uso por outro programa. Tente novamente em alguns instantes."},
        {"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired",
         "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
        // Two sessions in each other's way on a server: the whole action was undone.
        {"ORA-00060: deadlock detected while waiting for resource",
         "Outro usuário alterava os mesmos registros ao mesmo tempo; a operação foi desfeita e nada foi gravado. "
         "Tente novamente."},
        {"ORA-08177: can't serialize access for this transaction",
         "Outro usuário alterava os mesmos registros ao mesmo tempo; a operação foi desfeita e nada foi gravado. "
         "Tente novamente."},
        // The user stopped a statement running long (Cancelar, Ctrl+C): its action was undone.
        {"ORA-01013: user requested cancel of current operation",
         "A operação foi cancelada a pedido do usuário; nada foi gravado."},
        // What is not known is kept for the technical information.
        {"ORA-00600: internal error code, arguments: [sqlite 1], [SQL logic error]",
         "ORA-00600: internal error code, arguments: [sqlite 1], [SQL logic error]"},
        {"ORA-00600: internal error code, arguments: [kcbgtcr_4], [32492]",
         "ORA-00600: internal error code, arguments: [kcbgtcr_4], [32492]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::mensagemErro(c.raw), c.expected) << c.raw;
}

// The texts above as the embedded engine raises them: a file that takes no more pages, a session that
// may only read, a database another connection holds.
TEST(MensagemErro, TellsTheEmbeddedEnginesOwnFailures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("falhas.db")).toStdString();
    auto conn = server::openDatabase(path), other = server::openDatabase(path);
    sqlite3_busy_timeout(other->handle(), 0);  // the lock is held for the whole case: no wait
    const char* insert = "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:1, RPAD('B', 40, 'B'))";
    struct Case {
        const char* what;
        std::function<Failure()> fail;
        const char* expected;
    } cases[] = {
        {"no more pages",
         [&] {
             conn->execNative("PRAGMA max_page_count = 1");  // the size it has now
             Failure f;
             for (int bank = 1; bank <= 10000 && f.code == -1; ++bank)
                 f = failureOf(*conn, insert, {bank});
             conn->execNative("PRAGMA max_page_count = 1000000");
             return f;
         },
         "Não há espaço em disco para gravar no banco de dados. Nada foi gravado; libere espaço e tente "
         "novamente."},
        {"read only",
         [&] {
             conn->execNative("PRAGMA query_only = ON");
             Failure f = failureOf(*conn, insert, {20001});
             conn->execNative("PRAGMA query_only = OFF");
             return f;
         },
         "O banco de dados está aberto somente para leitura: nada pode ser gravado."},
        {"held by another",
         [&] {
             conn->begin();
             Failure f = failureOf(*other, insert, {20002});
             conn->rollback();
             return f;
         },
         "O banco de dados está em uso por outro programa. Tente novamente em alguns instantes."},
    };
    for (const Case& c : cases) {
        Failure f = c.fail();
        ASSERT_NE(f.code, -1) << c.what;
        EXPECT_EQ(server::mensagemErro(f.message), c.expected) << c.what << ": " << f.message;
    }
}

// ---------------------------------------------------------------- session and permissions

// A database file in a folder of its own, removed with it.
struct SharedFile {
    QTemporaryDir dir;
    std::string path;
    explicit SharedFile(const char* name) : path(dir.filePath(QString::fromUtf8(name)).toStdString()) {
        EXPECT_TRUE(dir.isValid());
        auto conn = server::openDatabase(path);
        for (const char* sql : {
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')",
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'DOIS')",
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'TRES')",
                 "INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
                 "('CONSULTA', 1, 1, 1)",
                 "INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
                 "('OPERADOR', 0, NULL, 1)",
                 "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OPERADOR', 1)",
                 "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OPERADOR', 2)",
             })
            conn->exec(sql);
    }
};

TEST(Permissoes, FlagsComeFromTheUsersRowAndAreNullWithoutOne) {
    SharedFile file("velta_routines_perm.db");
    struct Case {
        const char* user;
        const char* insert;
        const char* update;
        const char* remove;
    } cases[] = {
        {"CONSULTA", "1", "1", "1"},
        {"consulta", "1", "1", "1"},  // users compare as Oracle folds them
        {"OPERADOR", "0", "", "1"},
        {"VELTA", "", "", ""},
    };
    for (const Case& c : cases) {
        auto conn = server::openDatabase(file.path, c.user);
        auto flag = [&](const char* fn) {
            db::Value v = conn->scalar(std::string("SELECT velta.pkg_velta.") + fn + " FROM DUAL");
            return v.isNull() ? std::string() : v.asString();
        };
        EXPECT_EQ(flag("get_NO_INSERT"), c.insert) << c.user;
        EXPECT_EQ(flag("get_NO_UPDATE"), c.update) << c.user;
        EXPECT_EQ(flag("get_NO_DELETE"), c.remove) << c.user;
    }
}

TEST(Permissoes, CompaniesAreRestrictedOnlyForUsersWithRows) {
    SharedFile file("velta_routines_company.db");
    struct Case {
        const char* user;
        int empresa;
        int expected;
    } cases[] = {
        {"VELTA", 1, 1},    {"VELTA", 3, 1},    {"VELTA", 9, 0},  // no such company
        {"OPERADOR", 1, 1}, {"OPERADOR", 2, 1}, {"OPERADOR", 3, 0},
    };
    for (const Case& c : cases) {
        auto conn = server::openDatabase(file.path, c.user);
        EXPECT_EQ(conn->scalar("SELECT VELTA.PERMISSAO_EMPRESA(:1) FROM DUAL", {c.empresa}).asInt(),
                  c.expected)
            << c.user << " " << c.empresa;
    }
    auto conn = server::openDatabase(file.path, "OPERADOR");
    EXPECT_EQ(
        conn->scalar(
                "SELECT COUNT(1) FROM VELTA_FIS.EMPRESA WHERE VELTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1")
            .asInt(),
        2);
}

TEST(SessaoEmpresa, EachConnectionKeepsItsOwnCompany) {
    SharedFile file("velta_routines_session.db");
    auto a = server::openDatabase(file.path), b = server::openDatabase(file.path);
    const char* get = "select VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual";
    EXPECT_TRUE(a->scalar(get).isNull());
    a->exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;", {3.0});
    EXPECT_EQ(a->scalar(get).asInt(), 3);
    EXPECT_TRUE(b->scalar(get).isNull());
    b->exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;", {2.0});
    EXPECT_EQ(a->scalar(get).asInt(), 3);
    EXPECT_EQ(b->scalar(get).asInt(), 2);
}

TEST(SessaoNls, BrazilianFormatsAfterSetNlsParameters) {
    auto conn = freshDatabase();
    conn->exec("BEGIN VELTA.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(conn->sessionValue("NLS_NUMERIC_CHARACTERS").asString(), ",.");
    EXPECT_EQ(conn->scalar("SELECT TO_CHAR(1234.5, 'FM999G999G990D00') FROM DUAL").asString(), "1.234,50");
    EXPECT_EQ(conn->scalar("SELECT TO_CHAR(TO_DATE('05/03/2026', 'DD/MM/YYYY'), 'DD/MM/YYYY') FROM DUAL")
                  .asString(),
              "05/03/2026");
}

}  // namespace
