// The statements of the session data module and the shared routines, taken from the units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuotedStatementSupport.h"
#include "common/U_Rotinas.h"
#include "host/U_Datamodule_Library.h"

namespace {

using namespace quoted;

const std::string kSessionRows = "INSERT INTO velta.velta_session (name, c_value, n_value) VALUES ";

std::vector<std::string> sessionRows() {
    return {
        kSessionRows + "('*BDE*LANGUAGE', '2', 2)",         kSessionRows + "('OUTRA', 'x', 0)",
        kSessionRows + "('*BDE*SERVER NAME', 'ERP', 1)",    kSessionRows + "('*bde*USER NAME', 'y', 3)",
        kSessionRows + "('*BDE*X*BDE*Y', 'z', 4)",          kSessionRows + "('A*BDE*', 'w', 5)",
        kSessionRows + "('*BDE*DEFAULT COMPANY', NULL, 6)",
    };
}

// Tables of cases keep one row a line.
// clang-format off
std::vector<Case> sessionAndUtilityCases() {
    return {
        {.name = "SessionRowsOfTheLibrary",
         .setup = sessionRows(),
         .sql = {TDataModule_Library::kSqlLeSessao},
         .columns = {"NAME", "C_VALUE", "N_VALUE"},
         .rows = {{Txt("*BDE*SERVER NAME"), Txt("ERP"), Num(1)}, {Txt("*BDE*LANGUAGE"), Txt("2"), Num(2)},
                  {Txt("*BDE*X*BDE*Y"), Txt("z"), Num(4)},
                  {Txt("*BDE*DEFAULT COMPANY"), Nul, Num(6)}}},
        {.name = "SessionRowsDeleted",
         .setup = sessionRows(),
         .sql = {TDataModule_Library::kSqlApagaSessao},
         .exec = true,
         .affected = 4,
         .afterSql = "SELECT NAME FROM VELTA.VELTA_SESSION ORDER BY N_VALUE",
         .afterColumns = {"NAME"},
         .afterRows = {{Txt("OUTRA")}, {Txt("*bde*USER NAME")}, {Txt("A*BDE*")}}},
        {.name = "NlsParametersBlock",
         .sql = {TDataModule_Library::kSqlNls},
         .exec = true,
         .afterSql = "SELECT TO_CHAR(VALOR, 'FM999G999G999D90') VALOR_TEXTO FROM VELTA_FIN.CHEQUE_PRE "
                     "ORDER BY SEQUENCIAL_CHEQUE_PRE",
         .afterColumns = {"VALOR_TEXTO"},
         .afterRows = {{Txt("1.234,56")}, {Txt("100,00")}, {Txt(",50")}, {Txt("10,00")}}},
        // No unit sends this one: it shows the default session the block above changes.
        {.name = "GroupedAmountInDefaultSession",
         .sql = {"SELECT TO_CHAR(VALOR, 'FM999G999G999D90') VALOR_TEXTO FROM VELTA_FIN.CHEQUE_PRE",
                 " ORDER BY SEQUENCIAL_CHEQUE_PRE"},
         .columns = {"VALOR_TEXTO"},
         .rows = {{Txt("1,234.56")}, {Txt("100.00")}, {Txt(".50")}, {Txt("10.00")}}},
        {.name = "SetCompanyBlock",
         .sql = {TDataModule_Library::kSqlSetEmpresa},
         .params = {pFloat("empresa", 3.0)},
         .exec = true,
         .afterSql = "select VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual",
         .afterColumns = {"EMPRESA"},
         .afterRows = {{Num(3)}}},
        {.name = "CurrentCompany",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;"},
         .sql = kSqlEmpresaAtual,
         .columns = {"EMPRESA"},
         .rows = {{Num(2)}}},
        {.name = "CompanyName",
         .sql = kSqlNomeEmpresa,
         .params = {pFloat("empresa", 2.0)},
         .columns = {"NOME"},
         .rows = {{Txt("Beta Comércio S.A.")}}},
        {.name = "CompanyNameOfUnknownCode",
         .sql = kSqlNomeEmpresa,
         .params = {pFloat("empresa", 99.0)},
         .columns = {"NOME"},
         .rows = {}},
        {.name = "CompanyLogo",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;"},
         .sql = kSqlLogotipoEmpresa,
         .columns = {"LOGOTIPO"},
         .rows = {{Txt(std::string("BM\x01\x02\x03", 5))}}},
        {.name = "CompanyWithoutLogo",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;"},
         .sql = kSqlLogotipoEmpresa,
         .columns = {"LOGOTIPO"},
         .rows = {{Nul}}},
        {.name = "CurrentUser",
         .sql = kSqlUsuarioAtual,
         .columns = {"USER"},
         .rows = {{Txt("VELTA")}}},
        {.name = "ServerDateTime",
         .sql = kSqlDataHoraServidor,
         .columns = {"Data"},
         .rows = {{Any}},  // the time of day: checked against the clock below
         .check =
             [](db::Query& q, db::Connection&) {
                 double server = q.field("Data").asDateTime().days;
                 EXPECT_NEAR(server, db::DateTime::now().days, 5.0 / 86400) << "SYSDATE is the wall clock";
             }},
        {.name = "ConfigurationValue",
         .sql = {SqlLeConfiguracao("PLANO_CONTAS_UNIFICADO")},
         .columns = {"PLANO_CONTAS_UNIFICADO"},
         .rows = {{Num(1)}}},
        {.name = "ConfigurationTableEmpty",
         .setup = {"DELETE FROM VELTA.CONFIG_VELTA"},
         .sql = {SqlLeConfiguracao("PLANO_CONTAS_UNIFICADO")},
         .columns = {"PLANO_CONTAS_UNIFICADO"},
         .rows = {}},
        {.name = "ConfigurationColumnMissing",
         .sql = {SqlLeConfiguracao("NAO_EXISTE")},
         .error = 904},
        {.name = "NextSequenceValue",
         .sql = {SqlProximoSequencial("VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM")},
         .columns = {"SEQUENCIAL"},
         .rows = {{Num(1)}},
         .check =
             [](db::Query& q, db::Connection&) {
                 q.close();
                 q.open();
                 EXPECT_EQ(q.field("SEQUENCIAL").asFloat(), 2.0) << "each read draws a new value";
             }},
        {.name = "NextValueOfMissingSequence",
         .sql = {SqlProximoSequencial("VELTA_FIN.SQ_NAO_EXISTE")},
         .error = 2289},
        {.name = "LookupBankName",
         .sql = SqlBuscaValor("VELTA_FIN.Banco", "Nome", "Codigo_Banco", ""),
         .params = {pText("1", "237")},
         .columns = {"NOME"},
         .rows = {{Txt("BANCO BRADESCO S.A.")}}},
        {.name = "LookupWithCondition",
         .sql = SqlBuscaValor("VELTA_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA",
                              "CODIGO_EMPRESA = 1 AND ATIVA = 'S'"),
         .params = {pText("1", "123456")},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(1)}}},
        {.name = "LookupConditionExcludes",
         .sql = SqlBuscaValor("VELTA_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA",
                              "CODIGO_EMPRESA = 1 AND ATIVA = 'S'"),
         .params = {pText("1", "654321")},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "LookupTextKey",
         .sql = SqlBuscaValor("VELTA_FIN.CLIENTE", "RAZAO_SOCIAL", "CGC", ""),
         .params = {pText("1", "12345678909")},
         .columns = {"RAZAO_SOCIAL"},
         .rows = {{Txt("Maria Souza")}}},
        {.name = "LookupOfEmptyValue",
         .sql = SqlBuscaValor("VELTA_FIN.Banco", "Nome", "Codigo_Banco", ""),
         .params = {pText("1", "")},
         .columns = {"NOME"},
         .rows = {}},
    };
}
// clang-format on

class StatementsSessao : public QuotedCase {};

TEST_P(StatementsSessao, Runs) {
    runCase(GetParam(), *conn_);
}

INSTANTIATE_TEST_SUITE_P(QuotedStatements, StatementsSessao, ::testing::ValuesIn(sessionAndUtilityCases()),
                         caseName);

}  // namespace
