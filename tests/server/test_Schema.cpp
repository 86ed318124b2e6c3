#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include <QTemporaryDir>

#include "SchemaTestSupport.h"
#include "db/Database.h"
#include "host/U_Datamodule_Library.h"
#include "server/erp/Calendar.h"
#include "server/erp/Routines.h"

using namespace schema_test;

namespace {

struct ObjectColumns {
    const char* object;  // as the library's SQL names it
    const char* columns;
};

// What the library's statements read and write, object by object.
const ObjectColumns kRequired[] = {
    {"VELTA.VELTA_SESSION", "NAME, C_VALUE, N_VALUE"},
    {"VELTA.CONFIG_VELTA", "PLANO_CONTAS_UNIFICADO"},
    {"VELTA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO"},
    {"VELTA_FIS.FILIAL", "CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL"},
    {"VELTA_FIS.CONTA_CONTABIL",
     "CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, POSSUI_CENTRO_CUSTO"},
    {"VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO",
     "CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"},
    {"VELTA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO"},
    {"VELTA_FIN.BANCO", "CODIGO_BANCO, NOME"},
    {"VELTA_FIN.AGENCIA", "SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME"},
    {"VELTA_FIN.CONTA_CORRENTE",
     "SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, NOME, CODIGO_EMPRESA, ATIVA, "
     "CODIGO_EMPRESA_CUSTODIA, DIGITO, CODIGO_FILIAL_CUSTODIA, REMESSA_CUSTODIA_CHEQUE"},
    {"VELTA_FIN.CARTEIRA", "CODIGO_CARTEIRA, DESCRICAO"},
    {"VELTA_FIN.FACTORING", "CODIGO_FACTORING, RAZAO_SOCIAL"},
    {"VELTA_FIN.HISTORICO_BANCARIO", "CODIGO_HISTORICO_BANCARIO, DESCRICAO, GERAR_MOVIMENTO_BANCARIO"},
    {"VELTA_FIN.MOVIMENTO_BANCARIO", "SEQUENCIAL_MOVIMENTO_BANCARIO, DATA, SITUACAO"},
    {"VELTA_FIN.BORDERO",
     "SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA, CODIGO_CARTEIRA, NUMERO_BORDERO_BANCO, CODIGO_BANCO, "
     "SEQUENCIAL_AGENCIA, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, TARIFA_TITULO, TAC, "
     "OUTRAS_TAXAS_PRODUTO, CODIGO_FACTORING, TAXA, CUSTO_REGISTRO, CODIGO_EMPRESA_COLIGADA, "
     "CODIGO_REPRESENTANTE, "
     "VALOR_BRUTO, VALOR_JUROS, VALOR_TARIFA, RECOMPRA, OUTRAS_TAXAS, JUSTIFICATIVA, VALOR_LIQUIDO, "
     "CODIGO_BANCO_MOVIMENTO, CONTA_CORRENTE_MOVIMENTO, CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL, "
     "CODIGO_OBJETO_CUSTO, DATA_LIBERACAO_MOVIMENTO, SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO_LIBERACAO, "
     "DATA_LIBERACAO_USUARIO"},
    {"VELTA_FIN.V_BORDERO",
     "SEQUENCIAL_BORDERO, NUMERO_CONTA, NOME_CONTA, NUMERO_CONTA_MOVIMENTO, NOME_CONTA_MOVIMENTO, "
     "TIPO_ENTIDADE, "
     "NEGOCIADO"},
    {"VELTA_FIN.TITULO_RECEBER",
     "SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO, DATA_BAIXA, "
     "SEQUENCIAL_BORDERO, DATA_VENCIMENTO, VALOR"},
    {"VELTA_FIN.V_TITULO_RECEBER",
     "SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA_LOCAL, CODIGO_EMPRESA, SITUACAO_APROVACAO, "
     "DATA_BAIXA, SEQUENCIAL_BORDERO, DATA_VENCIMENTO, VALOR, CODIGO_ESPECIE, DESCRICAO_TITULO, "
     "CODIGO_CLIENTE, "
     "CODIGO_EMPENHO, VALOR_LIQUIDO, JUROS, USUARIO_RETORNO_CARTEIRA, DATA_RETORNO_CARTEIRA, "
     "RETORNADO_CARTEIRA_COBRANCA"},
    {"VELTA_FIN.INSTRUCAO_TITULO",
     "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_REMESSA, SEQUENCIAL_BORDERO, "
     "DATA_CRIACAO"},
    {"VELTA_FIN.INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO_COBRANCA, DESCRICAO"},
    {"VELTA_FIN.INSTRUCAO_BANCO", "CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO"},
    {"VELTA_FIN.REMESSA", "SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, CODIGO_EMPRESA"},
    {"VELTA_FIN.PRODUTO_FINANCEIRO",
     "ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, ATIVO, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
     "INICIO_VIGENCIA, "
     "ID_ROTINA_CALCULO, FLOAT_DIAS, PERCENTUAL_CDI, SPREAD, TARIFA, TAC, TAXA, OUTRAS_TARIFAS"},
    {"VELTA_FIN.ROTINA_CALCULO", "ID_ROTINA_CALCULO, NOME_ROTINA, FORMULA, FORMULA_VALIDA"},
    {"VELTA_FIN.V_VARIAVEIS_CALCULO_CUSTO", "NOME, OPERACAO"},
    {"VELTA_FIN.PARAMETROS",
     "CODIGO_EMPRESA, PRODUTO_FINANCEIRO_COD_INDICE, GERA_MOVIMENTOBANC_LIB_CREDITO, "
     "DATA_INCIO_MOVI_LIB_CREDITO"},
    {"VELTA_FIN.MOVIMENTO_INDICE", "CODIGO_INDICE, DATA, VALOR"},
    {"VELTA_FIN.CLIENTE", "CODIGO_CLIENTE, CGC, TIPO_PESSOA, RAZAO_SOCIAL"},
    {"VELTA_FIN.CHEQUE_PRE",
     "SEQUENCIAL_CHEQUE_PRE, CODIGO_BARRA, VALOR, DATA, VENCIMENTO, CODIGO_CLIENTE_EMITENTE, CODIGO_BANCO, "
     "CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE"},
    {"VELTA_FIN.CUSTODIA_CHEQUE",
     "ID_CUSTODIA_CHEQUE, DATA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO, ARQUIVO, DATA_ENVIO, USUARIO_ENVIO, "
     "CODIGO_EMPRESA"},
    {"VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
     "ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, SEQUENCIAL_CHEQUE_PRE, RETORNO"},
    {"VELTA_FIN.CUSTODIA_CHEQUE_RETORNO",
     "ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, DATA, USUARIO, CODIGO_EMPRESA, NOME_ARQUIVO"},
    {"VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
     "ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM"},
};

TEST(Schema, EveryObjectAnswersWithTheColumnsTheLibraryReads) {
    auto conn = freshDatabase();
    for (const ObjectColumns& o : kRequired) {
        SCOPED_TRACE(o.object);
        Failure f =
            failureOf(*conn, std::string("SELECT ") + o.columns + " FROM " + o.object + " WHERE 1 = 0");
        EXPECT_EQ(f.code, -1) << f.message;
    }
}

TEST(Schema, BorderoViewCarriesEveryStoredColumnUnderItsOwnName) {
    auto conn = freshDatabase();
    auto table = columnsOf(*conn, "BORDERO"), view = columnsOf(*conn, "V_BORDERO");
    // The table read is the bordero's (its key is there), however many columns it has.
    ASSERT_NE(std::find(table.begin(), table.end(), "SEQUENCIAL_BORDERO"), table.end());
    for (const auto& c : table)
        EXPECT_NE(std::find(view.begin(), view.end(), c), view.end()) << c;
}

TEST(Schema, TitleViewHasNoColumnNamedLikeTheComputedColumnsOfTheTitleList) {
    auto conn = freshDatabase();
    auto view = columnsOf(*conn, "V_TITULO_RECEBER");
    ASSERT_FALSE(view.empty());
    const char* computed[] = {"QTD_TITULOS",
                              "NUMERO_REMESSA",
                              "DATA_REMESSA",
                              "ANTECIPACAO_DIAS_UTEIS",
                              "VALOR_JUROS",
                              "FLOAT",
                              "PERCENTUAL_CDI",
                              "SPREAD",
                              "OUTRAS_TARIFAS",
                              "TARIFA_TITULO",
                              "TAC",
                              "OUTRAS_TAXAS",
                              "VALOR_CDI",
                              "DATA_BORDERO",
                              "VALOR_PENDENTE_TITULO",
                              "ANTECIPACAO_DIAS_CORRIDOS",
                              "FORMULA",
                              "ID_ROTINA_CALCULO",
                              "DATA_INDICE",
                              "SEQUENCIAL_REMESSA",
                              "SELECAO"};
    for (const auto& c : view) {
        std::string up = c;
        std::transform(up.begin(), up.end(), up.begin(), ::toupper);
        for (const char* name : computed)
            EXPECT_NE(up, name);
    }
}

// A bank bordero and a factoring bordero over the registers the view joins.
class BorderoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = freshDatabase();
        for (const char* sql : {
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA UM LTDA')",
                 "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.')",
                 "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
                 "VALUES (1, 237, 3391, 'PAULISTA')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, "
                 "NOME, CODIGO_EMPRESA, ATIVA) VALUES (10, 1, 12345, 'CONTA MOVIMENTO', 1, 'S')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, "
                 "NOME, CODIGO_EMPRESA, ATIVA) VALUES (11, 1, 67890, 'CONTA COBRANCA', 1, 'S')",
                 "INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'SIMPLES')",
                 "INSERT INTO VELTA_FIN.FACTORING (CODIGO_FACTORING, RAZAO_SOCIAL) VALUES (5, 'ALFA FOMENTO "
                 "LTDA')",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                 "CODIGO_BANCO, "
                 "SEQUENCIAL_CONTA_CORRENTE, CONTA_CORRENTE_MOVIMENTO) VALUES (1, 1, 1, 237, 11, 10)",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                 "CODIGO_FACTORING) VALUES (2, 1, 1, 5)",
             })
            conn->exec(sql);
    }
    std::string text(const char* column, int bordero) {
        return conn
            ->scalar(
                std::string("SELECT ") + column + " FROM VELTA_FIN.V_BORDERO WHERE SEQUENCIAL_BORDERO = :1",
                {bordero})
            .asString();
    }
    std::unique_ptr<server::SqliteConnection> conn;
};

TEST_F(BorderoViewTest, NamesTheReceivingPartyAndBothAccounts) {
    struct Case {
        const char* column;
        int bordero;
        const char* expected;
    } cases[] = {
        {"TIPO_ENTIDADE", 1, "Banco"},
        {"NEGOCIADO", 1, "BANCO BRADESCO S.A."},
        {"NUMERO_CONTA", 1, "67890"},
        {"NOME_CONTA", 1, "CONTA COBRANCA"},
        {"NUMERO_CONTA_MOVIMENTO", 1, "12345"},
        {"NOME_CONTA_MOVIMENTO", 1, "CONTA MOVIMENTO"},
        {"TIPO_ENTIDADE", 2, "Factoring"},
        {"NEGOCIADO", 2, "ALFA FOMENTO LTDA"},
        {"NOME_CONTA", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.column, c.bordero), c.expected) << c.column << " " << c.bordero;
}

TEST_F(BorderoViewTest, DeletingABorderoFreesItsTitles) {
    conn->exec(
        "INSERT INTO VELTA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (7, 'CLIENTE', "
        "'J')");
    conn->exec(
        "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
        "SEQUENCIAL_BORDERO) VALUES (1, '1-1', 1, 1, 7, 'DM', :1, :2, 100, 1)",
        {day(2026, 12, 1), day(2027, 1, 1)});
    conn->exec("DELETE VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 1");
    EXPECT_TRUE(conn->scalar("SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER").isNull());
}

TEST(Schema, CostVariablesOfDiscountOperationComeInTheirOrder) {
    auto conn = freshDatabase();
    std::string names =
        conn->scalar(
                "SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY R) FROM (SELECT ROWNUM R, NOME "
                "FROM VELTA_FIN.V_VARIAVEIS_CALCULO_CUSTO WHERE OPERACAO = 'DD')")
            .asString();
    EXPECT_EQ(names,
              "VALOR,VALOR_PENDENTE_TITULO,ANTECIPACAO_DIAS_UTEIS,ANTECIPACAO_DIAS_CORRIDOS,FLOAT,VALOR_CDI,"
              "PERCENTUAL_CDI,SPREAD,TARIFA_TITULO,TAC,OUTRAS_TAXAS,OUTRAS_TARIFAS,ALIQUOTA_IOF");
}

TEST(Schema, ConstraintViolationsCarryOracleCodes) {
    auto conn = freshDatabase();
    conn->exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'EMPRESA')");
    conn->exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
    conn->exec("INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'SIMPLES')");
    conn->exec(
        "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA) VALUES (1, 1, "
        "1)");
    struct Case {
        const char* sql;
        int code;
    } cases[] = {
        {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'OUTRO')", 1},
        {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO) VALUES (341)", 1400},
        {"UPDATE VELTA_FIN.BANCO SET NOME = NULL WHERE CODIGO_BANCO = 237", 1407},
        {"INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA) VALUES (2, 1, "
         "99)",
         2291},
        {"INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (3, 42)", 2291},
        {"DELETE VELTA_FIN.CARTEIRA WHERE CODIGO_CARTEIRA = 1", 2292},
        {"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'NOME DE BANCO COM MAIS DE QUARENTA "
         "CARACTERES')",
         12899},
        {"UPDATE VELTA_FIN.BORDERO SET NUMERO_BORDERO_BANCO = '123456789012345678901' WHERE "
         "SEQUENCIAL_BORDERO = 1",
         12899},
        {"UPDATE VELTA_FIN.BORDERO SET NUMERO_BORDERO_BANCO = '12345678901234567890' WHERE "
         "SEQUENCIAL_BORDERO = 1",
         -1},
        {"INSERT INTO VELTA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (1, 'X', 'Q')",
         2290},
    };
    for (const Case& c : cases) {
        Failure f = failureOf(*conn, c.sql);
        EXPECT_EQ(f.code, c.code) << c.sql << "\n" << f.message;
    }
}

// Every NUMBER(p[,s]) column of every table, written alone into its emptied table (other mandatory
// columns filled, keys and checks off): a value half a unit past the scale is kept rounded away from
// zero, and 10^(p-s) is refused with ORA-01438 naming the column. A bare NUMBER keeps what it gets.
TEST(Schema, EveryNumberColumnRoundsToItsScaleAndRefusesPastItsPrecision) {
    auto conn = freshDatabase();
    conn->execNative("PRAGMA foreign_keys = OFF; PRAGMA ignore_check_constraints = ON");
    static const std::regex number(R"(NUMBER\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))", std::regex::icase);
    struct Column {
        std::string name, type;
        bool mandatory;
    };
    std::vector<std::pair<std::string, std::string>> tables;  // name, as the statements name it
    {
        server::NativeStatement st(conn->handle(),
                                   "SELECT m.name, COALESCE(o.OWNER || '.', '') || m.name FROM sqlite_master m "
                                   "LEFT JOIN SCHEMA_OBJECTS o ON o.OBJECT_NAME = m.name "
                                   "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'");
        while (st.step())
            tables.emplace_back(st.text(0), st.text(1));
    }
    std::set<std::string> checked;
    for (const auto& [table, qualified] : tables) {
        std::vector<Column> columns;
        server::NativeStatement info(
            conn->handle(),
            "SELECT name, type, \"notnull\" AND dflt_value IS NULL FROM pragma_table_info(?1)");
        info.bind(table);
        while (info.step())
            columns.push_back({info.text(0), info.text(1), info.integer(2) != 0});
        for (const Column& c : columns) {
            std::smatch m;
            if (!std::regex_match(c.type, m, number))
                continue;
            const int p = std::stoi(m[1]), s = m[2].matched ? std::stoi(m[2]) : 0;
            const std::string where = table + "." + c.name;
            // 1.5 -> 2, 1.005 -> 1.01, 1.00000005 -> 1.00000001
            const std::string half = s == 0 ? "1.5" : "1." + std::string(s, '0') + "5";
            const double rounded = s == 0 ? 2.0 : std::stod("1." + std::string(s - 1, '0') + "1");
            std::string names = c.name, values = half;
            for (const Column& other : columns) {
                if (!other.mandatory || other.name == c.name)
                    continue;
                names += ", " + other.name;
                values += std::regex_search(other.type, number) || other.type == "DATE" ? ", 1" : ", 'S'";
            }
            conn->execNative("SAVEPOINT COLUNA; DELETE FROM " + table);
            Failure f = failureOf(*conn, "INSERT INTO " + qualified + " (" + names + ") VALUES (" + values + ")");
            EXPECT_EQ(f.code, -1) << where << ": " << f.message;
            EXPECT_EQ(conn->scalar("SELECT " + c.name + " FROM " + qualified).asDouble(), rounded) << where;
            f = failureOf(*conn, "UPDATE " + qualified + " SET " + c.name + " = 1" + std::string(p - s, '0'));
            EXPECT_EQ(f.code, 1438) << where << ": " << f.message;
            EXPECT_TRUE(contains(f.message, "(\"" + table + "\".\"" + c.name + "\")")) << f.message;
            conn->execNative("ROLLBACK TO COLUNA; RELEASE COLUNA");
            checked.insert(where);
        }
    }
    for (const char* column : {"BORDERO.VALOR_LIQUIDO", "MOVIMENTO_INDICE.VALOR", "PRODUTO_FINANCEIRO.SPREAD",
                               "CUSTODIA_CHEQUE_RETORNO_ITEM.ID_CUSTODIA_CHEQUE_ITEM"})
        EXPECT_EQ(checked.count(column), 1u) << column;
    conn->exec("INSERT INTO VELTA.VELTA_SESSION (NAME, N_VALUE) VALUES ('X', 1.005)");
    EXPECT_EQ(conn->scalar("SELECT N_VALUE FROM VELTA.VELTA_SESSION WHERE NAME = 'X'").asDouble(), 1.005);
}

}  // namespace

namespace server {
extern const char* const kSchemaSql;
}

namespace {

// Every name the schema gives (tables, views, their columns, sequences, keys, checks, indexes) fits in
// the 30 bytes Oracle takes; the engine's own length rules (LEN_<TABLE>_<COLUMN>) aside, which stand for
// a VARCHAR2's width and are never named to anyone.
TEST(Schema, EveryNameFitsInOraclesThirtyBytes) {
    auto conn = freshDatabase();
    std::vector<std::string> names;
    for (const char* sql : {"SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite%'",
                            "SELECT p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                            "WHERE m.type IN ('table', 'view')",
                            "SELECT OBJECT_NAME FROM SCHEMA_OBJECTS"}) {
        server::NativeStatement st(conn->handle(), sql);
        while (st.step())
            names.push_back(st.text(0));
    }
    const std::string script = server::kSchemaSql;
    static const std::regex constraint(R"(CONSTRAINT\s+(\w+))");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), constraint); it != std::sregex_iterator(); ++it)
        if ((*it)[1].str().rfind("LEN_", 0) != 0)
            names.push_back((*it)[1].str());
    EXPECT_GT(names.size(), 300u);
    for (const std::string& n : names)
        EXPECT_LE(n.size(), 30u) << n;
}

TEST(Schema, SequencesGiveANewKeyAtEachRead) {
    auto conn = freshDatabase();
    for (const char* seq : {"VELTA_FIN.SQ_BORDERO", "VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM"}) {
        std::string sql = std::string("SELECT ") + seq + ".NEXTVAL SEQUENCIAL FROM DUAL";
        EXPECT_EQ(conn->scalar(sql).asInt(), 1) << seq;
        EXPECT_EQ(conn->scalar(sql).asInt(), 2) << seq;
    }
    // Every sequence the dictionary lists has its counter.
    EXPECT_EQ(
        conn->scalar("SELECT COUNT(1) FROM SCHEMA_OBJECTS O WHERE O.OBJECT_TYPE = 'SEQUENCE' AND NOT EXISTS "
                     "(SELECT 1 FROM SEQUENCE_VALUES S WHERE S.NAME = O.OBJECT_NAME)")
            .asInt(),
        0);
}

TEST(Schema, NationalHolidaysIncludeTheMovableOnes) {
    auto conn = freshDatabase();
    struct Case {
        double date;
        bool holiday;
    } cases[] = {
        {day(2026, 2, 16), true},   // Carnival Monday
        {day(2026, 2, 17), true},   // Carnival Tuesday
        {day(2026, 2, 18), false},  // Ash Wednesday is worked
        {day(2026, 4, 3), true},    // Good Friday
        {day(2026, 6, 4), true},    // Corpus Christi
        {day(2027, 2, 8), true},    // Carnival 2027
        {day(2027, 3, 26), true},   // Good Friday 2027
        {day(2026, 11, 20), true},  // national since 2024
        {day(2023, 11, 20), false}, {day(2040, 12, 25), true}, {day(2026, 12, 24), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conn->scalar("SELECT COUNT(1) FROM VELTA_FIS.FERIADO WHERE DATA = :1", {c.date}).asInt(),
                  c.holiday ? 1 : 0)
            << db::DateTime{c.date}.format("dd/mm/yyyy");
    // 2000: Good Friday fell on Tiradentes, one row for the day.
    EXPECT_EQ(server::easterSunday(2000), static_cast<int>(day(2000, 4, 23)));
    EXPECT_EQ(
        conn->scalar("SELECT COUNT(1) FROM VELTA_FIS.FERIADO WHERE DATA = :1", {day(2000, 4, 21)}).asInt(),
        1);
}

// Two programs on one file, each a host with its plug-in on one connection: the session rows each
// host leaves (as velta-host writes them) are read and deleted by its own plug-in's statements only.
TEST(Schema, SessionRowsBelongToTheirConnection) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("sessao.db")).toStdString();
    {
        auto older = server::openDatabase(path);
        // A file made when the table was shared still holds it, with a row a run left behind.
        older->execNative(
            "CREATE TABLE IF NOT EXISTS main.VELTA_SESSION (NAME VARCHAR2(100) NOT NULL, C_VALUE "
            "VARCHAR2(4000), N_VALUE NUMBER); "
            "INSERT INTO main.VELTA_SESSION VALUES ('*BDE*USER NAME', 'ANTIGO', 0)");
    }
    auto write = [](server::SqliteConnection& c, const char* user) {
        db::Transaction tx(c);
        c.exec("DELETE FROM VELTA.VELTA_SESSION WHERE NAME LIKE '*BDE*%'");
        c.exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:name, :c_value, :n_value)",
               {"*BDE*USER NAME", user, 1});
        tx.commit();
    };
    auto read = [](server::SqliteConnection& c) {
        std::string text;
        for (const auto& row : server::queryRows(c, TDataModule_Library::kSqlLeSessao))
            text += row[0].asString() + "=" + row[1].asString() + ";";
        return text;
    };
    auto a = server::openDatabase(path), b = server::openDatabase(path);
    write(*a, "ANA");
    write(*b, "BETO");
    EXPECT_EQ(read(*a), "*BDE*USER NAME=ANA;");
    EXPECT_EQ(read(*b), "*BDE*USER NAME=BETO;");
    a->exec(TDataModule_Library::kSqlApagaSessao);
    EXPECT_EQ(read(*a), "");
    EXPECT_EQ(read(*b), "*BDE*USER NAME=BETO;");
    // Nothing of a session stays in the file for the next one.
    b.reset();
    EXPECT_EQ(read(*server::openDatabase(path)), "");
}

TEST(Schema, OpenDatabaseCreatesOnceAndRegistersRoutinesOnEveryOpen) {
    // Its own name: the server's run of this room runs it too, side by side.
    const std::string name = "velta_schema_open_test_" + std::to_string(::getpid()) + ".db";
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove(path);
    {
        auto conn = server::openDatabase(path);
        EXPECT_TRUE(server::hasSchema(*conn));
        conn->exec("INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (9, 'KEPT')");
    }
    {
        auto conn = server::openDatabase(path, "OUTRO");
        EXPECT_EQ(
            conn->scalar("SELECT DESCRICAO FROM VELTA_FIN.CARTEIRA WHERE CODIGO_CARTEIRA = 9").asString(),
            "KEPT");
        EXPECT_TRUE(conn->scalar("SELECT VELTA.PKG_VELTA.GET_EMPRESA FROM DUAL").isNull());
        EXPECT_TRUE(conn->isProcedure("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO"));
    }
    std::filesystem::remove(path);
    auto empty = server::SqliteConnection::open(":memory:");
    EXPECT_FALSE(server::hasSchema(*empty));
}

}  // namespace
