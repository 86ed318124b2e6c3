// The statements of the check-custody remittance screen, taken from the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuotedStatementSupport.h"
#include "hostforms/U_RemessaCustodiaCheque.h"

namespace {

using namespace quoted;

// Tables of cases keep one row a line.
// clang-format off
std::vector<Case> custodyCases() {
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
             [](db::Query& q, server::SqliteConnection&) {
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
    };
}
// clang-format on

class StatementsCustodia : public QuotedCase {};

TEST_P(StatementsCustodia, Runs) {
    runCase(GetParam(), *conn_);
}

INSTANTIATE_TEST_SUITE_P(QuotedStatements, StatementsCustodia, ::testing::ValuesIn(custodyCases()), caseName);

}  // namespace
