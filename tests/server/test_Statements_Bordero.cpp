// The statements of the bordero register and its detail: the list, the row, the titles, the
// product and the checks before posting and releasing the net credit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuotedBorderoList.h"
#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "QuotedStatementSupport.h"
#include "common/U_Erro.h"
#include "db/StoredProc.h"

namespace {

using namespace quoted;

// Every column of the bordero row typed and null, then the given values.
std::vector<P> borderoParams(const std::vector<P>& values, bool withKey = true) {
    static const std::vector<std::pair<const char*, FieldType>> columns = {
        {"SEQUENCIAL_BORDERO", FieldType::Integer},
        {"CODIGO_BANCO", FieldType::Integer},
        {"CODIGO_EMPRESA_COLIGADA", FieldType::Integer},
        {"CODIGO_FACTORING", FieldType::Integer},
        {"CODIGO_CARTEIRA", FieldType::Integer},
        {"CODIGO_EMPRESA", FieldType::Integer},
        {"TAXA", FieldType::Number},
        {"DATA", FieldType::DateTime},
        {"CUSTO_REGISTRO", FieldType::Number},
        {"CODIGO_REPRESENTANTE", FieldType::Integer},
        {"SEQUENCIAL_AGENCIA", FieldType::Integer},
        {"VALOR_BRUTO", FieldType::Number},
        {"VALOR_JUROS", FieldType::Number},
        {"VALOR_TARIFA", FieldType::Number},
        {"RECOMPRA", FieldType::Number},
        {"OUTRAS_TAXAS", FieldType::Number},
        {"JUSTIFICATIVA", FieldType::Text},
        {"VALOR_LIQUIDO", FieldType::Number},
        {"ID_PRODUTO_FINANCEIRO", FieldType::Integer},
        {"TARIFA_TITULO", FieldType::Number},
        {"TAC", FieldType::Number},
        {"SEQUENCIAL_CONTA_CORRENTE", FieldType::Integer},
        {"OUTRAS_TAXAS_PRODUTO", FieldType::Number},
        {"NUMERO_BORDERO_BANCO", FieldType::Text},
        {"CODIGO_BANCO_MOVIMENTO", FieldType::Integer},
        {"CONTA_CORRENTE_MOVIMENTO", FieldType::Integer},
        {"CODIGO_HISTORICO", FieldType::Integer},
        {"CODIGO_CONTA_CONTABIL", FieldType::Integer},
        {"CODIGO_OBJETO_CUSTO", FieldType::Integer},
        {"DATA_LIBERACAO_MOVIMENTO", FieldType::DateTime},
        {"SEQUENCIAL_MOVIMENTO_BANCARIO", FieldType::Integer},
        {"USUARIO_LIBERACAO", FieldType::Text},
        {"DATA_LIBERACAO_USUARIO", FieldType::DateTime},
    };
    std::vector<P> out;
    for (const auto& [name, type] : columns)
        if (withKey || std::string(name) != "SEQUENCIAL_BORDERO")
            out.push_back(pNull(name, type));
    for (const P& v : values) {
        bool found = false;
        for (P& p : out)
            if (p.name == v.name) {
                p = v;
                found = true;
            }
        if (!found)
            out.push_back(v);
    }
    return out;
}

const std::vector<std::string> kTituloColumns = {
    "SELECAO",
    "SEQUENCIAL_TITULO_RECEBER",
    "NUMERO_TITULO",
    "VALOR",
    "DESCRICAO_TITULO",
    "VALOR_LIQUIDO",
    "DATA_BAIXA",
    "SEQUENCIAL_REMESSA",
    "QTD_TITULOS",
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
};

const std::vector<std::string> kProdutoColumns = {
    "ID_PRODUTO_FINANCEIRO",
    "DESCRICAO",
    "INICIO_VIGENCIA",
    "FLOAT_DIAS",
    "TARIFA",
    "TARIFA_TITULO",
    "TAXA",
    "OUTRAS_TAXAS",
    "TAC",
    "ID_ROTINA_CALCULO",
    "FORMULA",
    "FORMULA_VALIDA",
    "NOME_ROTINA",
};

// Tables of cases keep one row a line.
// clang-format off
std::vector<Case> borderoCases() {
    const std::vector<std::string> bCols = {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "NUMERO_CONTA",
        "NOME_CONTA", "NUMERO_CONTA_MOVIMENTO", "NOME_CONTA_MOVIMENTO", "TIPO_ENTIDADE", "NEGOCIADO",
        "VALOR_TAXA_BANCO", "PRODUTO_FINANCEIRO", "QTD_TITULOS", "FORMULA", "INICIO_VIGENCIA", "FLOAT_DIAS",
        "TAC", "TAXA", "VALOR_BRUTO_ZERO", "DESCRICAO_HISTORICO", "CONTA_CONTABIL_MOVIMENTO",
        "DESCRICAO_CONTABIL_MOVIMENTO", "DESC_OBJETO_CUSTO",
    };
    return {
        // Every company the user may use: bordero 4 of company 3 is not among them.
        {.name = "BorderosOfEveryCompany",
         .sql = TF_Bordero::kBordero,
         .params = {pInt("EMPRESA", 0)},
         .columns = bCols,
         .rows = {{Num(1), Num(1), Num(123456), Txt("Bradesco Movimento"), Num(123456),
                   Txt("Bradesco Movimento"), Txt("Banco"), Txt("BANCO BRADESCO S.A."), Num(0),
                   Txt("2 - Desconto 30d"), Num(0), Txt(kFormula), Day(2024, 3, 5), Num(2), Num(15), Num(0),
                   Num(0), Txt("Liberação de borderô"), Txt("1.1.01"), Txt("Bancos"), Txt("Administração")},
                   {Num(2), Num(2), Nul, Nul, Num(777), Txt("BB Beta"), Txt("Factoring"),
                   Txt("Fomento Sul Ltda"), Num(0), Nul, Num(0), Nul, Nul, Nul, Nul, Num(30), Num(0),
                   Txt("Crédito diverso"), Nul, Nul, Nul},
                   {Num(3), Num(1), Nul, Nul, Nul, Nul, Txt("Banco"), Txt("Banco do Brasil S.A."), Num(0),
                   Nul, Num(0), Nul, Nul, Nul, Nul, Num(0), Num(0), Nul, Nul, Nul, Nul}}},
        {.name = "BorderosOfOneCompany",
         .sql = TF_Bordero::kBordero,
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO"},
         .rows = {{Num(1)}, {Num(3)}}},
        {.name = "BorderosOfACompanyTheUserMayNotUse",
         .sql = TF_Bordero::kBordero,
         .params = {pInt("EMPRESA", 3)},
         .columns = {"SEQUENCIAL_BORDERO"},
         .rows = {}},
        {.name = "BorderoProductCopiesNotReadAsBorderoFees",
         .sql = qBorderoWithProductCopies(),
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO", "TAC", "TAXA"},
         .rows = {{Num(1), Num(15), Num(0)}, {Num(3), Nul, Num(0)}}},
        {.name = "NextBorderoKey",
         .sql = TF_Bordero::kProximoBordero,
         .columns = {"SEQUENCIAL"},
         .rows = {{Num(1)}},
         .check =
             [](db::Query& q, db::Connection&) {
                 q.close();
                 q.open();
                 EXPECT_EQ(q.field("SEQUENCIAL").asFloat(), 2.0);
             }},
        {.name = "BorderoInsertedWithZeroFees",
         .sql = TF_Bordero::kInsereBordero,
         .params = borderoParams({pInt("SEQUENCIAL_BORDERO", 10), pInt("CODIGO_FACTORING", 1),
                                  pInt("CODIGO_CARTEIRA", 1), pInt("CODIGO_EMPRESA", 1),
                                  pDate("DATA", 2024, 3, 8), pFloat("VALOR_BRUTO", 0),
                                  pText("JUSTIFICATIVA", ""), pText("NUMERO_BORDERO_BANCO", "F-10")}),
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT TAXA, CUSTO_REGISTRO, JUSTIFICATIVA, CODIGO_FACTORING, DATA, NUMERO_BORDERO_BANCO, "
             "CODIGO_BANCO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 10",
         .afterColumns = {"TAXA", "CUSTO_REGISTRO", "JUSTIFICATIVA", "CODIGO_FACTORING", "DATA",
                          "NUMERO_BORDERO_BANCO", "CODIGO_BANCO"},
         .afterRows = {{Num(0), Num(0), Nul, Num(1), Day(2024, 3, 8), Txt("F-10"), Nul}}},
        {.name = "BorderoModified",
         .sql = TF_Bordero::kModificaBordero,
         .params =
             borderoParams({pInt("OLD_SEQUENCIAL_BORDERO", 2), pInt("CODIGO_FACTORING", 1),
                            pInt("CODIGO_CARTEIRA", 2), pInt("CODIGO_EMPRESA", 2), pDate("DATA", 2024, 3, 6),
                            pFloat("TAXA", 12.5), pFloat("VALOR_BRUTO", 800), pFloat("OUTRAS_TAXAS", 20),
                            pText("JUSTIFICATIVA", "Taxa de cadastro extra"), pFloat("VALOR_LIQUIDO", 767.5),
                            pInt("CODIGO_BANCO_MOVIMENTO", 1), pInt("CONTA_CORRENTE_MOVIMENTO", 3),
                            pInt("CODIGO_HISTORICO", 3), pInt("SEQUENCIAL_MOVIMENTO_BANCARIO", 901),
                            pStamp("OLD_DATA_LIBERACAO_USUARIO", stamp(2024, 3, 6, 16, 45, 0))},
                           false),
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT TAXA, CUSTO_REGISTRO, OUTRAS_TAXAS, JUSTIFICATIVA, VALOR_LIQUIDO "
                     "FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 2",
         .afterColumns = {"TAXA", "CUSTO_REGISTRO", "OUTRAS_TAXAS", "JUSTIFICATIVA", "VALOR_LIQUIDO"},
         .afterRows = {{Num(12.5), Num(0), Num(20), Txt("Taxa de cadastro extra"), Num(767.5)}}},
        // Read before another session released bordero 2 into movement 901: its save overwrites nothing.
        {.name = "BorderoModifyReadBeforeARelease",
         .sql = TF_Bordero::kModificaBordero,
         .params = borderoParams({pInt("OLD_SEQUENCIAL_BORDERO", 2), pInt("CODIGO_FACTORING", 1),
                                  pInt("CODIGO_CARTEIRA", 2), pInt("CODIGO_EMPRESA", 2), pFloat("TAXA", 12.5)},
                                 false),
         .exec = true,
         .affected = 0,
         .afterSql = "SELECT TAXA, SEQUENCIAL_MOVIMENTO_BANCARIO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 2",
         .afterColumns = {"TAXA", "SEQUENCIAL_MOVIMENTO_BANCARIO"},
         .afterRows = {{Num(30), Num(901)}}},
        // Read while bordero 1 was released; another session undid the release since.
        {.name = "BorderoModifyReadBeforeAnUndo",
         .sql = TF_Bordero::kModificaBordero,
         .params = borderoParams({pInt("OLD_SEQUENCIAL_BORDERO", 1), pInt("CODIGO_CARTEIRA", 1),
                                  pInt("CODIGO_EMPRESA", 1), pFloat("TAXA", 12.5),
                                  pStamp("OLD_DATA_LIBERACAO_USUARIO", stamp(2024, 3, 5, 10, 0, 0))},
                                 false),
         .exec = true,
         .affected = 0,
         .afterSql = "SELECT TAXA FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 1",
         .afterColumns = {"TAXA"},
         .afterRows = {{Num(0)}}},
        {.name = "BorderoModifyOfVanishedRow",
         .sql = TF_Bordero::kModificaBordero,
         .params = borderoParams(
             {pInt("OLD_SEQUENCIAL_BORDERO", 99), pInt("CODIGO_CARTEIRA", 1), pInt("CODIGO_EMPRESA", 1)},
             false),
         .exec = true,
         .affected = 0},
        {.name = "BorderoDeletedFreesTitles",
         .sql = {"DELETE FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :OLD_SEQUENCIAL_BORDERO"},
         .params = {pInt("OLD_SEQUENCIAL_BORDERO", 3)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = 4",
         .afterColumns = {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_BORDERO"},
         .afterRows = {{Num(4), Nul}}},
        {.name = "TitleAttached",
         .sql = {"UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
                 " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("OLD_SEQUENCIAL_TITULO_RECEBER", 6)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 6",
         .afterColumns = {"SEQUENCIAL_BORDERO"},
         .afterRows = {{Num(1)}}},
        {.name = "TitleDetached",
         .sql = {"UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
                 " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"},
         .params = {pNull("SEQUENCIAL_BORDERO", FieldType::Integer),
                    pInt("OLD_SEQUENCIAL_TITULO_RECEBER", 2)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2",
         .afterColumns = {"SEQUENCIAL_BORDERO"},
         .afterRows = {{Nul}}},
        {.name = "TitlesOfBankBordero",
         .sql = TF_Bordero::kTituloReceber,
         .params = {pInt("BORDERO", 1)},
         .columns = kTituloColumns,
         .rows = {{Num(0), Num(1), Txt("000123"), Num(1000), Txt("Delta Comércio Ltda"), Num(1000), Nul,
                   Num(2), Num(3), Num(56), Day(2024, 3, 1), Num(12), Num(0), Num(2), Num(110), Num(1.2),
                   Num(1), Num(4.5), Num(25), Num(2), Num(10.65), Day(2024, 3, 5), Num(700), Num(14),
                   Txt(kFormula), Num(1), Day(2024, 3, 5)},
                   {Num(0), Num(3), Txt("000150"), Num(99.5), Txt("Delta Comércio Ltda"), Num(99.5),
                   Day(2024, 2, 10), Nul, Num(3), Nul, Nul, Num(2), Num(0), Num(2), Num(110), Num(1.2),
                   Num(1), Num(4.5), Num(25), Num(2), Num(10.65), Day(2024, 3, 5), Num(0), Num(0),
                   Txt(kFormula), Num(1), Day(2024, 3, 5)},
                   {Num(0), Num(2), Txt("000200"), Num(500.5), Txt("Maria Souza"), Num(500), Nul, Nul, Num(3),
                   Nul, Nul, Num(2), Num(0), Num(2), Num(110), Num(1.2), Num(1), Num(4.5), Num(25), Num(2),
                   Num(10.65), Day(2024, 3, 5), Num(500.5), Num(0), Txt(kFormula), Num(1), Day(2024, 3, 5)}},
         .check =
             [](db::Query& q, db::Connection&) {
                 ASSERT_GE(q.fieldCount(), 3);
                 EXPECT_EQ(q.fieldAt(0).name(), "SELECAO");
                 EXPECT_EQ(q.fieldAt(1).name(), "SEQUENCIAL_TITULO_RECEBER");
                 EXPECT_EQ(q.fieldAt(2).name(), "NUMERO_TITULO");
                 EXPECT_EQ(q.fieldAt(q.fieldCount() - 1).name(), "DATA_INDICE");
             }},
        {.name = "TitlesOfUndatedBordero",
         .sql = TF_Bordero::kTituloReceber,
         .params = {pInt("BORDERO", 3)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER", "QTD_TITULOS", "NUMERO_REMESSA", "ANTECIPACAO_DIAS_UTEIS",
                     "FLOAT", "TAC", "VALOR_CDI", "DATA_BORDERO", "VALOR_PENDENTE_TITULO",
                     "ANTECIPACAO_DIAS_CORRIDOS", "FORMULA", "DATA_INDICE"},
         .rows = {{Num(4), Num(1), Nul, Num(0), Nul, Nul, Nul, Nul, Num(250), Num(0), Nul, Today}}},
        {.name = "TitlesOfCompanyWithoutParameters",
         .sql = TF_Bordero::kTituloReceber,
         .params = {pInt("BORDERO", 4)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER"},
         .rows = {}},
        {.name = "CompanyChoice",
         .sql = TF_Bordero::kEmpresa,
         .columns = {"CODIGO_EMPRESA", "RAZAO_SOCIAL"},
         .rows = {{Num(1), Txt("( 01) Alfa Indústria Ltda")},
                  {Num(2), Txt("( 02) Beta Comércio S.A.")},
                  {Num(0), Txt("<Todas>")}}},
        {.name = "TotalsCountSettledTitles",
         .sql = TF_Bordero_Detalhe::kTotal,
         .params = {pInt("BORDERO", 1)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(1600), Num(3)}}},
        {.name = "TotalsOfEmptyBordero",
         .sql = TF_Bordero_Detalhe::kTotal,
         .params = {pInt("BORDERO", 2)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Nul, Num(0)}}},
        {.name = "TotalsOfCompanyWithoutParameters",
         .sql = TF_Bordero_Detalhe::kTotal,
         .params = {pInt("BORDERO", 4)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(75.25), Num(1)}}},
        {.name = "FinancialParameters",
         .sql = TF_Bordero_Detalhe::kParametroFinanceiro,
         .params = {pInt("codigo_empresa", 1)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(1), Day(2024, 1, 1)}}},
        {.name = "FinancialParametersNull",
         .sql = TF_Bordero_Detalhe::kParametroFinanceiro,
         .params = {pInt("codigo_empresa", 2)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(0), Nul}}},
        {.name = "FinancialParametersMissing",
         .sql = TF_Bordero_Detalhe::kParametroFinanceiro,
         .params = {pInt("codigo_empresa", 3)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO"},
         .rows = {}},
        {.name = "AccountingAccountWithChildren",
         .sql = TF_Bordero_Detalhe::kValidaConta,
         .params = {pText("numero_conta", "1.1"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(10), Num(2)}}},
        {.name = "AccountingAccountOfHeadOffice",
         .sql = TF_Bordero_Detalhe::kValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 2)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(11), Num(0)}}},
        {.name = "AccountingAccountOfOwnCompany",
         .sql = TF_Bordero_Detalhe::kValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 3)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(20), Num(0)}}},
        {.name = "AccountingAccountUnknown",
         .sql = TF_Bordero_Detalhe::kValidaConta,
         .params = {pText("numero_conta", "9.9"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL"},
         .rows = {}},
        {.name = "ProductStartingOnTheDate",
         .sql = TF_Bordero_Detalhe::kProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = kProdutoColumns,
         .rows = {{Num(2), Txt("Desconto 30d"), Day(2024, 3, 5), Num(2), Num(4.5), Num(4.5), Num(2), Num(2),
                   Num(25), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductLatestBeforeTheDate",
         .sql = TF_Bordero_Detalhe::kProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 4), pNull("ID_PRODUTO_FINANCEIRO", FieldType::Integer)},
         .columns = kProdutoColumns,
         .rows = {{Num(1), Txt("Desconto 2023"), Day(2024, 1, 1), Num(1), Num(3.5), Num(3.5), Num(1.25),
                   Num(1.25), Num(20), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductChosenByNumber",
         .sql = TF_Bordero_Detalhe::kProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductWithoutRoutine",
         .sql = TF_Bordero_Detalhe::kProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 7, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO", "ID_ROTINA_CALCULO", "FORMULA", "NOME_ROTINA"},
         .rows = {{Num(3), Nul, Nul, Nul}}},
        {.name = "ProductNoneYet",
         .sql = TF_Bordero_Detalhe::kProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2023, 1, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "FormulaVariables",
         .sql = TF_Bordero_Detalhe::kCamposFormula,
         .columns = {"NOME", "OPERACAO"},
         .rows = {{Txt("VALOR"), Txt("DD")}, {Txt("VALOR_PENDENTE_TITULO"), Txt("DD")},
                  {Txt("ANTECIPACAO_DIAS_UTEIS"), Txt("DD")},
                  {Txt("ANTECIPACAO_DIAS_CORRIDOS"), Txt("DD")},
                  {Txt("FLOAT"), Txt("DD")},
                  {Txt("VALOR_CDI"), Txt("DD")},
                  {Txt("PERCENTUAL_CDI"), Txt("DD")},
                  {Txt("SPREAD"), Txt("DD")},
                  {Txt("TARIFA_TITULO"), Txt("DD")},
                  {Txt("TAC"), Txt("DD")},
                  {Txt("OUTRAS_TAXAS"), Txt("DD")},
                  {Txt("OUTRAS_TARIFAS"), Txt("DD")},
                  {Txt("ALIQUOTA_IOF"), Txt("DD")}}},
        {.name = "ActiveAccount",
         .sql = TF_Bordero_Detalhe::kConta,
         .params = {pFloat("sequencial_conta_corrente", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA", "CODIGO_BANCO", "NOME_BANCO",
                     "CODIGO_AGENCIA", "NOME_AGENCIA", "SEQUENCIAL_AGENCIA"},
         .rows = {{Num(1), Num(123456), Txt("Bradesco Movimento"), Num(237), Txt("BANCO BRADESCO S.A."),
                   Num(1234), Txt("Centro"), Num(1)}}},
        {.name = "InactiveAccount",
         .sql = TF_Bordero_Detalhe::kConta,
         .params = {pFloat("sequencial_conta_corrente", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        // The lookups of the header and the release: their columns are headed as the dialog shows them.
        {.name = "FactoringLookup",
         .sql = TF_Bordero_Detalhe::kFactorings,
         .params = {pText("wordsearch", "%Sul%")},
         .columns = {"Razão Social", "Código"},
         .rows = {{Txt("Fomento Sul Ltda"), Num(1)}}},
        {.name = "FactoringLookupIsCaseSensitive",
         .sql = TF_Bordero_Detalhe::kFactorings,
         .params = {pText("wordsearch", "%sul%")},
         .columns = {"Código"},
         .rows = {}},
        {.name = "InstructionLookup",
         .sql = TF_Bordero_Detalhe::kPesquisaInstrucoes,
         .columns = {"Cod. Instrução", "Descrição"},
         .rows = {{Num(1), Txt("Registro")}, {Num(2), Txt("Alteração de vencimento")}}},
        // A branch (2) posts to its head office's accounts, and only to those without children.
        {.name = "AccountingAccountLookupOfABranch",
         .sql = TF_Bordero_Detalhe::kContasContabeis,
         .params = {pInt("codigo_empresa", 2)},
         .columns = {"Conta Contábil", "  Descrição"},
         .rows = {{Txt("1.1.01"), Txt("Bancos")}, {Txt("1.1.02"), Txt("Aplicações")}},
         .unordered = true},
        {.name = "AccountingAccountLookupOfACompany",
         .sql = TF_Bordero_Detalhe::kContasContabeis,
         .params = {pInt("codigo_empresa", 3)},
         .columns = {"Conta Contábil", "  Descrição"},
         .rows = {{Txt("1.1.01"), Txt("Bancos Gama")}}},
        {.name = "CostObjectLookup",
         .setup = {"INSERT INTO VELTA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) "
                   "VALUES (2, 'Inativo', 0)"},
         .sql = TF_Bordero_Detalhe::kObjetosCusto,
         .columns = {"Código", "Objeto de Custo"},
         .rows = {{Num(1), Txt("Administração")}}},
    };
}

std::vector<Case> postingAndReleaseCases() {
    const std::vector<std::string> conciliado = {
        "select /*PRG# 3470*/ m.data from velta_fin.movimento_bancario m",
        " where m.sequencial_movimento_bancario = :sequencial_movimento_bancario and m.situacao = 'C'"};
    const std::vector<std::string> excluiMovimento = {
        "--EXCLUIR O LANÇAMENTO", "delete /*PRG# 3470*/ from velta_fin.movimento_bancario",
        " where sequencial_movimento_bancario = :o_seq_movimento_bancario"};
    return {
        {.name = "AccountOfBankAndCompany",
         .sql = TF_Bordero::kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(1)}}},
        {.name = "AccountOfAnotherBank",
         .sql = TF_Bordero::kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountOfAnotherCompany",
         .sql = TF_Bordero::kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountEmpty",
         .sql = TF_Bordero::kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 0), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "ReleaseAccountBankBoundAsText",
         .sql = TF_Bordero::kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pText("CODIGO_BANCO", "1"),
                    pInt("CODIGO_EMPRESA", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(3)}}},
        {.name = "ProductValidBeforeTheDate",
         .sql = TF_Bordero::SqlValidaDataProduto(true, true, true, true),
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductStartingOnTheDateAccepted",
         .sql = TF_Bordero::SqlValidaDataProduto(true, true, true, true),
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 2)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(2)}}},
        {.name = "ProductInactiveRefused",
         .sql = TF_Bordero::SqlValidaDataProduto(true, true, true, true),
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "ProductsValidForAccount",
         .sql = TF_Bordero::SqlValidaDataProduto(true, true, true, false),
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}, {Num(2)}}},
        {.name = "RemittanceOfBordero",
         .sql = TF_Bordero::kRemessaDoBordero,
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 0)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Any, Any, Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfBorderoTitle",
         .sql = TF_Bordero::kRemessaDoBordero,
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 1)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Num(2), Stamp(2024, 3, 1, 10, 30, 0), Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfOtherBorderoTitle",
         .sql = TF_Bordero::kRemessaDoBordero,
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 2)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA"},
         .rows = {{Num(3), Stamp(2024, 3, 4, 8, 0, 0)}}},
        {.name = "RemittanceNotYetSent",
         .sql = TF_Bordero::kRemessaDoBordero,
         .params = {pInt("SEQUENCIAL_BORDERO", 3), pInt("SEQUENCIAL_TITULO_RECEBER", 0)},
         .columns = {"SEQUENCIAL_REMESSA"},
         .rows = {}},
        {.name = "HistoryGeneratingMovements",
         .sql = TF_Bordero::kHistoricoGeraMovimento,
         .params = {pInt("codigo_historico", 2)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {{Num(2)}}},
        {.name = "HistoryWithoutFlag",
         .sql = TF_Bordero::kHistoricoGeraMovimento,
         .params = {pInt("codigo_historico", 1)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {}},
        {.name = "HistoryWithFlagZero",
         .sql = TF_Bordero::kHistoricoGeraMovimento,
         .params = {pInt("codigo_historico", 3)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {}},
        {.name = "MovementReconciled",
         .sql = conciliado,
         .params = {pInt("sequencial_movimento_bancario", 901)},
         .columns = {"DATA"},
         .rows = {{Day(2024, 3, 6)}}},
        {.name = "MovementOpen",
         .sql = conciliado,
         .params = {pInt("sequencial_movimento_bancario", 902)},
         .columns = {"DATA"},
         .rows = {}},
        {.name = "MovementDeleted",
         .sql = excluiMovimento,
         .params = {pFloat("o_seq_movimento_bancario", 902)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT COUNT(1) N FROM VELTA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 902",
         .afterColumns = {"N"},
         .afterRows = {{Num(0)}}},
        {.name = "MovementStillLinkedNotDeleted",
         .sql = excluiMovimento,
         .params = {pFloat("o_seq_movimento_bancario", 901)},
         .exec = true,
         .error = 2292},
    };
}
// clang-format on

std::vector<Case> borderoAndReleaseCases() {
    std::vector<Case> all = borderoCases();
    for (Case& c : postingAndReleaseCases())
        all.push_back(std::move(c));
    return all;
}

class StatementsBordero : public QuotedCase {};

TEST_P(StatementsBordero, Runs) {
    runCase(GetParam(), *conn_);
}

INSTANTIATE_TEST_SUITE_P(QuotedStatements, StatementsBordero, ::testing::ValuesIn(borderoAndReleaseCases()),
                         caseName);

// The release procedure: one movement for the net value, its key returned; a posting the
// accounting refuses comes back as a CTB_ONLINE error and leaves no movement.
class QuotedStatements : public QuotedDb {
protected:
    void prepareRelease(db::StoredProc& sp, std::int64_t contaContabil) {
        sp.setStoredProcName("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO");
        sp.param("P_SEQUENCIAL_BORDERO").setAsFloat(1);
        sp.param("P_CODIGO_EMPRESA").setAsFloat(1);
        sp.param("P_CONTA_CORRENTE_MOVIMENTO").setAsFloat(1);
        sp.param("P_CODIGO_HISTORICO").setAsFloat(1);
        sp.param("P_CODIGO_CONTA_CONTABIL").setAsFloat(static_cast<double>(contaContabil));
        sp.param("P_CODIGO_OBJETO_CUSTO").setAsFloat(0);
        sp.param("P_DATA_LIBERACAO_MOVIMENTO").setAsDateTime(db::DateTime::fromDate(2024, 3, 6));
        sp.param("P_VALOR_LIQUIDO").setAsFloat(1558.16);
    }
};

TEST_F(QuotedStatements, ReleaseProcedureCreatesMovement) {
    db::StoredProc sp;
    prepareRelease(sp, 11);
    sp.execProc();
    EXPECT_EQ(sp.param("P_SEQ_MOVIMENTO_BANCARIO").asInteger(), 1);

    db::Query q;
    q.setSqlText(
        "SELECT SEQUENCIAL_CONTA_CORRENTE, DATA, TIPO, VALOR, SITUACAO, CODIGO_HISTORICO_BANCARIO, "
        "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO FROM VELTA_FIN.MOVIMENTO_BANCARIO "
        "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 1");
    q.open();
    expectRows(q,
               {"SEQUENCIAL_CONTA_CORRENTE", "DATA", "TIPO", "VALOR", "SITUACAO", "CODIGO_HISTORICO_BANCARIO",
                "CODIGO_CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO"},
               {{Num(1), Day(2024, 3, 6), Txt("C"), Num(1558.16), Txt("A"), Num(1), Num(11), Nul}}, false,
               "movement");
}

TEST_F(QuotedStatements, ReleaseRefusedByAccountingLeavesNoMovement) {
    db::StoredProc sp;
    prepareRelease(sp, 10);  // an account with sub-accounts
    try {
        sp.execProc();
        FAIL() << "the posting on a non-last-level account was accepted";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos) << e.what();
    }
    db::Query q;
    q.setSqlText("SELECT COUNT(1) N FROM VELTA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_BORDERO = 1");
    q.open();
    EXPECT_EQ(q.field("N").asInteger(), 0);

    db::Query grava;
    grava.setSqlText(TF_Erro::kGravaInconsistencia);
    grava.execSql();
    q.close();
    q.setSqlText("SELECT COUNT(1) N FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    q.open();
    EXPECT_GE(q.field("N").asInteger(), 1) << "the refused posting's reasons are recorded";
}

}  // namespace
