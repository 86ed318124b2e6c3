// The statements of the error form, taken from the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuotedStatementSupport.h"
#include "common/U_Erro.h"
#include "server/erp/Routines.h"

namespace {

using namespace quoted;

// Tables of cases keep one row a line.
// clang-format off
std::vector<Case> errorFormCases() {
    return {
        {.name = "ErrorTextOfBusinessError",
         .sql = TF_Erro::kMensagemErro,
         .params = {pText("1",
                          "ORA-20101: O valor do movimento bancário deve ser maior que zero.\n"
                          "ORA-06512: at \"VELTA_FIN.PKG_BORDERO\", line 10")},
         .columns = {"MENSAGEM"},
         .rows = {{Txt("O valor do movimento bancário deve ser maior que zero.")}}},
        {.name = "ErrorTextUnknownKept",
         .sql = TF_Erro::kMensagemErro,
         .params = {pText("1", "Campo 'X' não encontrado")},
         .columns = {"MENSAGEM"},
         .rows = {{Txt("Campo 'X' não encontrado")}}},
        {.name = "InconsistenciesRecorded",
         .prepare =
             [](db::Connection& c) {
                 auto& e = *testsupport::embedded(c);
                 server::registraInconsistencia(
                     e, {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Primeira"});
                 server::registraInconsistencia(
                     e, {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Segunda"});
             },
         .sql = {TF_Erro::kGravaInconsistencia},
         .exec = true,
         .afterSql = "SELECT DESCRICAO_ERRO, DOCUMENTO FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                     "ORDER BY ID_INCONSISTENCIA",
         .afterColumns = {"DESCRICAO_ERRO", "DOCUMENTO"},
         .afterRows = {{Txt("Primeira"), Txt("Borderô 1")}, {Txt("Segunda"), Txt("Borderô 1")}},
         .embeddedOnly = true},
        {.name = "InconsistenciesCleared",
         .prepare =
             [](db::Connection& c) {
                 server::registraInconsistencia(
                     *testsupport::embedded(c), {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Pendente"});
                 c.exec(
                     "INSERT INTO VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID_INCONSISTENCIA, "
                     "DESCRICAO_ERRO) "
                     "VALUES (500, 'Gravada')");
             },
         .sql = {TF_Erro::kZeraInconsistencia},
         .exec = true,
         .afterSql = "SELECT COUNT(1) N FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO",
         .afterColumns = {"N"},
         .afterRows = {{Num(0)}},
         .check =
             [](db::Query&, db::Connection& c) {
                 EXPECT_TRUE(server::inconsistenciasPendentes(*testsupport::embedded(c)).empty())
                     << "package state cleared";
             },
         .embeddedOnly = true},
    };
}
// clang-format on

class StatementsErro : public QuotedCase {};

TEST_P(StatementsErro, Runs) {
    runCase(GetParam(), *conn_);
}

INSTANTIATE_TEST_SUITE_P(QuotedStatements, StatementsErro, ::testing::ValuesIn(errorFormCases()), caseName);

}  // namespace
