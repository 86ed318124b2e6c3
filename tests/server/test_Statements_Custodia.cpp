// The statements of the check-custody remittance and return screens, taken from the units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuotedStatementSupport.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"

namespace {

using namespace quoted;

// Tables of cases keep one row a line.
// clang-format off
std::vector<Case> custodyCases() {
    const std::vector<std::string> returnOfBatch1 = {
        "INSERT INTO VELTA_FIN.CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, "
        "DATA, USUARIO, CODIGO_EMPRESA, NOME_ARQUIVO) "
        "VALUES (1, 1, TO_DATE('12/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'VELTA', 1, 'CUST1.RET')",
        "INSERT INTO VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM (ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, "
        "ID_CUSTODIA_CHEQUE_ITEM) VALUES (100, 1, 11)"};
    const std::vector<std::string> itemCols = {"ID_CUSTODIA_CHEQUE_ITEM", "CODIGO_EMPRESA_CUSTODIA",
                                               "NUMERO_CONTA", "DIGITO", "CODIGO_FILIAL_CUSTODIA",
                                               "CODIGO_AGENCIA", "CODIGO_BARRA", "VALOR_CHEQUE", "DATA",
                                               "VENCIMENTO", "CODIGO_CLIENTE_EMITENTE", "CGC", "TIPO_PESSOA",
                                               "ID_CUSTODIA_CHEQUE", "TOTAL_LINHAS", "QTDE_REGISTROS",
                                               "VALOR_TOTAL"};
    auto item = [](int id, const std::string& barra, const char* valor, Expect data, Expect venc,
                   Expect cliente, Expect cgc, Expect tipo) {
        return std::vector<Expect>{Txt(std::to_string(id)), Txt("4321"), Txt("123456"), Txt("7"), Txt("12"),
                                   Txt("1234"), Txt(barra), Txt(valor),
                                   data,
                                   venc,
                                   cliente,
                                   cgc,
                                   tipo, Txt("1"), Txt("5"), Txt("3"),
                                   Txt("0000000133506")};
    };
    return {
        {.name = "RemittanceItems",
         .sql = TF_RemessaCustodiaCheque::kCheques,
         .params = {pInt("ID_CUSTODIA_CHEQUE", 1)},
         .columns = itemCols,
         .rows = {item(11, kBarra1, "0000000123456", Day(2024, 3, 1), Day(2024, 4, 1), Txt("10"),
                       Txt("12345678000195"), Txt("J")),
                  item(12, kBarra2, "0000000010000", Day(2024, 3, 2), Day(2024, 4, 15), Txt("11"),
                       Txt("12345678909"), Txt("F")),
                  item(13, kBarra3, "0000000000050", Day(2024, 3, 3), Day(2024, 5, 1), Nul, Nul, Nul)},
         .unordered = true,  // no ORDER BY: the file follows the fetch order
         .check =
             [](db::Query& q, db::Connection&) {
                 int line = 2;
                 for (q.first(); !q.eof(); q.next(), ++line)
                     EXPECT_EQ(q.field("SEQUENCIAL_LINHA").asString(), std::to_string(line))
                         << "line numbers follow the fetch order";
             }},
        {.name = "RemittanceOfEmptyBatch",
         .sql = TF_RemessaCustodiaCheque::kCheques,
         .params = {pInt("ID_CUSTODIA_CHEQUE", 2)},
         .columns = itemCols,
         .rows = {}},
        {.name = "PendingBatches",
         .sql = TF_RemessaCustodiaCheque::kLotes,
         .params = {pText("SITUACAO", "P")},
         .columns = {"ID_CUSTODIA_CHEQUE", "DATA", "SITUACAO", "DATA_ENVIO", "CODIGO_BANCO", "CODIGO_AGENCIA",
                     "NUMERO_CONTA", "CONTA", "REMESSA_CUSTODIA_CHEQUE", "EMPRESA", "VALOR_TOTAL"},
         .rows = {{Num(2), Day(2024, 3, 11), Txt("P"), Nul, Num(237), Num(1234), Num(123456),
                   Txt("Bradesco Movimento"), Num(1), Txt("Alfa Indústria Ltda"), Num(0)},
                   {Num(1), Day(2024, 3, 10), Txt("P"), Nul, Num(237), Num(1234), Num(123456),
                   Txt("Bradesco Movimento"), Num(1), Txt("Alfa Indústria Ltda"), Num(1335.06)}}},
        {.name = "SentBatches",
         .sql = TF_RemessaCustodiaCheque::kLotes,
         .params = {pText("SITUACAO", "E")},
         .columns = {"ID_CUSTODIA_CHEQUE", "ARQUIVO", "DATA_ENVIO", "USUARIO_ENVIO", "VALOR_TOTAL"},
         .rows = {{Num(3), Txt("CUST0001.REM"), Stamp(2024, 3, 7, 14, 30, 15), Txt("VELTA"), Num(10)}}},
        {.name = "BatchStampedAsSent",
         .sql = TF_RemessaCustodiaCheque::kGravaLote,
         .params = {pText("USUARIO_ENVIO", "VELTA"), pStamp("DATA_ENVIO", stamp(2024, 3, 12, 9, 15, 0)),
                    pText("SITUACAO", "E"), pInt("OLD_ID_CUSTODIA_CHEQUE", 1)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT SITUACAO, DATA_ENVIO, USUARIO_ENVIO FROM VELTA_FIN.CUSTODIA_CHEQUE "
                     "WHERE ID_CUSTODIA_CHEQUE = 1",
         .afterColumns = {"SITUACAO", "DATA_ENVIO", "USUARIO_ENVIO"},
         .afterRows = {{Txt("E"), Stamp(2024, 3, 12, 9, 15, 0), Txt("VELTA")}}},
        // The return list's cached updates, on return 1 of batch 1's first check.
        {.name = "ReturnChanged",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaCheque::kAltera,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pStamp("DATA", stamp(2024, 3, 13, 8, 0, 0)),
                    pText("USUARIO", "OPERADOR"), pInt("CODIGO_EMPRESA", 1), pText("NOME_ARQUIVO", "CUST1B.RET"),
                    pInt("OLD_ID_CUSTODIA_CHEQUE_RETORNO", 1)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT DATA, USUARIO, NOME_ARQUIVO FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO",
         .afterColumns = {"DATA", "USUARIO", "NOME_ARQUIVO"},
         .afterRows = {{Stamp(2024, 3, 13, 8, 0, 0), Txt("OPERADOR"), Txt("CUST1B.RET")}}},
        {.name = "ReturnChangedGoneMeanwhile",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaCheque::kAltera,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pStamp("DATA", stamp(2024, 3, 13, 8, 0, 0)),
                    pText("USUARIO", "OPERADOR"), pInt("CODIGO_EMPRESA", 1), pText("NOME_ARQUIVO", "X.RET"),
                    pInt("OLD_ID_CUSTODIA_CHEQUE_RETORNO", 2)},
         .exec = true,
         .affected = 0},
        {.name = "ReturnChangedToAnUnknownAccount",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaCheque::kAltera,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 9), pStamp("DATA", stamp(2024, 3, 13, 8, 0, 0)),
                    pText("USUARIO", "VELTA"), pInt("CODIGO_EMPRESA", 1), pText("NOME_ARQUIVO", "X.RET"),
                    pInt("OLD_ID_CUSTODIA_CHEQUE_RETORNO", 1)},
         .exec = true,
         .error = 2291},
        {.name = "ReturnDeletedWithItsItems",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaCheque::kExclui,
         .params = {pInt("OLD_ID_CUSTODIA_CHEQUE_RETORNO", 1)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT COUNT(1) N FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
         .afterColumns = {"N"},
         .afterRows = {{Num(0)}}},
        {.name = "ReturnItemChanged",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaChequeDetalhe::kAlteraItem,
         .params = {pInt("ID_CUSTODIA_RETORNO_ITEM", 100), pInt("ID_CUSTODIA_CHEQUE_RETORNO", 1),
                    pInt("ID_CUSTODIA_CHEQUE_ITEM", 12), pInt("OLD_ID_CUSTODIA_RETORNO_ITEM", 100)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_ITEM FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
         .afterColumns = {"ID_CUSTODIA_RETORNO_ITEM", "ID_CUSTODIA_CHEQUE_ITEM"},
         .afterRows = {{Num(100), Num(12)}}},
        {.name = "ReturnItemChangedToAnUnknownCheck",
         .setup = returnOfBatch1,
         .sql = TF_RetornoCustodiaChequeDetalhe::kAlteraItem,
         .params = {pInt("ID_CUSTODIA_RETORNO_ITEM", 100), pInt("ID_CUSTODIA_CHEQUE_RETORNO", 1),
                    pInt("ID_CUSTODIA_CHEQUE_ITEM", 99), pInt("OLD_ID_CUSTODIA_RETORNO_ITEM", 100)},
         .exec = true,
         .error = 2291},
    };
}
// clang-format on

class StatementsCustodia : public QuotedCase {};

TEST_P(StatementsCustodia, Runs) {
    runCase(GetParam(), *conn_);
}

INSTANTIATE_TEST_SUITE_P(QuotedStatements, StatementsCustodia, ::testing::ValuesIn(custodyCases()), caseName);

}  // namespace
