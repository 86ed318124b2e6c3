// The statements of the bordero register and its detail: the list, the row, the titles, the
// product and the checks before posting and releasing the net credit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuotedBorderoList.h"
#include "QuotedStatementSupport.h"
#include "common/U_Erro.h"
#include "db/StoredProc.h"

namespace {

using namespace quoted;

// Copies of the bordero forms' statements: they move to the units' texts when the units land.
const std::string kInsertBordero =
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_BANCO, CODIGO_EMPRESA_COLIGADA, "
    "CODIGO_FACTORING, CODIGO_CARTEIRA, CODIGO_EMPRESA, TAXA, DATA, CUSTO_REGISTRO, CODIGO_REPRESENTANTE, "
    "SEQUENCIAL_AGENCIA, VALOR_BRUTO, VALOR_JUROS, VALOR_TARIFA, RECOMPRA, OUTRAS_TAXAS, JUSTIFICATIVA, "
    "VALOR_LIQUIDO, ID_PRODUTO_FINANCEIRO, TARIFA_TITULO, TAC, SEQUENCIAL_CONTA_CORRENTE, "
    "OUTRAS_TAXAS_PRODUTO, NUMERO_BORDERO_BANCO, CODIGO_BANCO_MOVIMENTO, CONTA_CORRENTE_MOVIMENTO, "
    "CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, DATA_LIBERACAO_MOVIMENTO, "
    "SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO_LIBERACAO, DATA_LIBERACAO_USUARIO)\n"
    "VALUES (:SEQUENCIAL_BORDERO, :CODIGO_BANCO, :CODIGO_EMPRESA_COLIGADA, :CODIGO_FACTORING, "
    ":CODIGO_CARTEIRA, :CODIGO_EMPRESA, DECODE(:TAXA,NULL,0,:TAXA), :DATA, "
    "DECODE(:CUSTO_REGISTRO,NULL,0,:CUSTO_REGISTRO), :CODIGO_REPRESENTANTE, :SEQUENCIAL_AGENCIA, "
    ":VALOR_BRUTO, :VALOR_JUROS, :VALOR_TARIFA, :RECOMPRA, :OUTRAS_TAXAS, :JUSTIFICATIVA, :VALOR_LIQUIDO, "
    ":ID_PRODUTO_FINANCEIRO, :TARIFA_TITULO, :TAC, :SEQUENCIAL_CONTA_CORRENTE, :OUTRAS_TAXAS_PRODUTO, "
    ":NUMERO_BORDERO_BANCO, :CODIGO_BANCO_MOVIMENTO, :CONTA_CORRENTE_MOVIMENTO, :CODIGO_HISTORICO, "
    ":CODIGO_CONTA_CONTABIL, :CODIGO_OBJETO_CUSTO, :DATA_LIBERACAO_MOVIMENTO, "
    ":SEQUENCIAL_MOVIMENTO_BANCARIO, :USUARIO_LIBERACAO, :DATA_LIBERACAO_USUARIO)";

const std::string kModifyBordero =
    "UPDATE VELTA_FIN.BORDERO SET CODIGO_BANCO = :CODIGO_BANCO, "
    "CODIGO_EMPRESA_COLIGADA = :CODIGO_EMPRESA_COLIGADA, CODIGO_FACTORING = :CODIGO_FACTORING, "
    "CODIGO_CARTEIRA = :CODIGO_CARTEIRA, CODIGO_EMPRESA = :CODIGO_EMPRESA, "
    "TAXA = DECODE(:TAXA,NULL,0,:TAXA), DATA = :DATA, "
    "CUSTO_REGISTRO = DECODE(:CUSTO_REGISTRO,NULL,0,:CUSTO_REGISTRO), "
    "CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA, "
    "VALOR_BRUTO = :VALOR_BRUTO, VALOR_JUROS = :VALOR_JUROS, VALOR_TARIFA = :VALOR_TARIFA, "
    "RECOMPRA = :RECOMPRA, OUTRAS_TAXAS = :OUTRAS_TAXAS, JUSTIFICATIVA = :JUSTIFICATIVA, "
    "VALOR_LIQUIDO = :VALOR_LIQUIDO, ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO, "
    "TARIFA_TITULO = :TARIFA_TITULO, TAC = :TAC, SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE, "
    "OUTRAS_TAXAS_PRODUTO = :OUTRAS_TAXAS_PRODUTO, NUMERO_BORDERO_BANCO = :NUMERO_BORDERO_BANCO, "
    "CODIGO_BANCO_MOVIMENTO = :CODIGO_BANCO_MOVIMENTO, CONTA_CORRENTE_MOVIMENTO = :CONTA_CORRENTE_MOVIMENTO, "
    "CODIGO_HISTORICO = :CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, "
    "CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, DATA_LIBERACAO_MOVIMENTO = :DATA_LIBERACAO_MOVIMENTO, "
    "SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO_LIBERACAO = :USUARIO_LIBERACAO, "
    "DATA_LIBERACAO_USUARIO = :DATA_LIBERACAO_USUARIO\n"
    "WHERE SEQUENCIAL_BORDERO = :OLD_SEQUENCIAL_BORDERO";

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

// The titles of one bordero with everything an interest formula may use.
const std::vector<std::string> kQTituloReceber = {
    "SELECT /*PRG# 3470*/ 0 SELECAO, TT.*,",
    "       COUNT(1) OVER () qtd_titulos,",
    "       R.NUMERO_REMESSA,",
    "       TRUNC(R.DATA) DATA_REMESSA,",
    "       velta_fin.pkg_bordero.dias_antecipacao(TT.CODIGO_EMPRESA, TRUNC(TT.DATA_VENCIMENTO),",
    "           NVL(TRUNC(R.DATA), TRUNC(TT.DATA_VENCIMENTO)), NVL(PF.FLOAT_DIAS, 0)) "
    "ANTECIPACAO_DIAS_UTEIS,",
    "       0 VALOR_JUROS,",
    "       PF.FLOAT_DIAS \"FLOAT\",",
    "       PF.PERCENTUAL_CDI, PF.SPREAD, PF.OUTRAS_TARIFAS,",
    "       PF.TARIFA TARIFA_TITULO, PF.TAC, PF.TAXA OUTRAS_TAXAS,",
    "       (SELECT MI.VALOR FROM VELTA_FIN.MOVIMENTO_INDICE MI",
    "         WHERE MI.CODIGO_INDICE = PR.PRODUTO_FINANCEIRO_COD_INDICE",
    "           AND MI.DATA = NVL(B.DATA, TRUNC(SYSDATE))) VALOR_CDI,",
    "       B.DATA DATA_BORDERO,",
    "       VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TT.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))",
    "           VALOR_PENDENTE_TITULO,",
    "       NVL(TRUNC(TT.DATA_VENCIMENTO) - TRUNC(R.DATA), 0) ANTECIPACAO_DIAS_CORRIDOS,",
    "       RC.FORMULA, RC.ID_ROTINA_CALCULO,",
    "       NVL(B.DATA, TRUNC(SYSDATE)) DATA_INDICE",
    "  FROM (SELECT T.*,",
    "               (SELECT MIN(I.SEQUENCIAL_REMESSA) FROM VELTA_FIN.INSTRUCAO_TITULO I",
    "                 WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
    "                   AND I.CODIGO_INSTRUCAO_COBRANCA = 1) SEQUENCIAL_REMESSA",
    "          FROM VELTA_FIN.V_TITULO_RECEBER T",
    "         WHERE T.SEQUENCIAL_BORDERO = :BORDERO) TT",
    "  LEFT JOIN VELTA_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = TT.SEQUENCIAL_REMESSA",
    " INNER JOIN VELTA_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = :BORDERO",
    " INNER JOIN VELTA_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA = B.CODIGO_EMPRESA",
    "  LEFT JOIN VELTA_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO",
    "  LEFT JOIN VELTA_FIN.ROTINA_CALCULO RC ON RC.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    " ORDER BY TT.NUMERO_TITULO",
};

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

const std::vector<std::string> kQProdutoFinanceiro = {
    "SELECT /*PRG# 3470*/ X.*",
    "  FROM (SELECT PF.ID_PRODUTO_FINANCEIRO, PF.DESCRICAO, PF.INICIO_VIGENCIA, PF.FLOAT_DIAS,",
    "               PF.PERCENTUAL_CDI, PF.SPREAD, PF.TARIFA, PF.TAC, PF.TAXA, PF.OUTRAS_TARIFAS,",
    "               PF.TARIFA TARIFA_TITULO, PF.TAXA OUTRAS_TAXAS,",
    "               RC.ID_ROTINA_CALCULO, RC.FORMULA, RC.FORMULA_VALIDA, RC.NOME_ROTINA",
    "          FROM VELTA_FIN.PRODUTO_FINANCEIRO PF",
    "         INNER JOIN VELTA_FIN.CONTA_CORRENTE CC",
    "            ON CC.SEQUENCIAL_CONTA_CORRENTE = PF.SEQUENCIAL_CONTA_CORRENTE",
    "          LEFT JOIN VELTA_FIN.ROTINA_CALCULO RC ON RC.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    "         WHERE PF.OPERACAO = 'DD'",
    "           AND PF.CODIGO_BANCO = :CODIGO_BANCO",
    "           AND PF.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "           AND PF.INICIO_VIGENCIA <= :DATA",
    "           AND (NVL(:ID_PRODUTO_FINANCEIRO,0) = 0 OR PF.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO)",
    "         ORDER BY PF.INICIO_VIGENCIA DESC) X",
    " WHERE ROWNUM = 1",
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

const std::vector<std::string> kQValidaConta = {
    "SELECT /*PRG #4086*/ c.codigo_conta_contabil,",
    "       velta_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos",
    "  FROM velta_fis.conta_contabil c",
    " WHERE c.conta = :numero_conta",
    "   AND (c.codigo_empresa = :codigo_empresa",
    "        OR c.codigo_empresa IN (SELECT e.codigo_empresa FROM velta_fis.filial e",
    "                                 WHERE e.codigo_empresa_filial = :codigo_empresa))",
};

const std::vector<std::string> kQParametroFinanceiro = {
    "SELECT /*PRG# 3470*/ nvl(p.GERA_MOVIMENTOBANC_LIB_CREDITO,0) GERA_MOVIMENTOBANC_LIB_CREDITO,",
    "       p.DATA_INCIO_MOVI_LIB_CREDITO",
    "  FROM velta_fin.parametros p",
    " WHERE p.codigo_empresa = :codigo_empresa",
};

const std::vector<std::string> kQConta = {
    "SELECT /*PRG# 3470*/ c.sequencial_conta_corrente, c.numero_conta, c.nome nome_conta,",
    "       b.codigo_banco, b.nome nome_banco, a.codigo_agencia, a.nome nome_agencia, a.sequencial_agencia",
    "  FROM VELTA_FIN.CONTA_CORRENTE c",
    " INNER JOIN VELTA_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia",
    " INNER JOIN VELTA_FIN.BANCO b ON b.codigo_banco = a.codigo_banco",
    " WHERE c.sequencial_conta_corrente = :sequencial_conta_corrente",
    "   AND c.ativa = 'S'",
};

// The account of a bank bordero (or of a release movement) must be the bank's and the company's.
const std::vector<std::string> kContaDoBanco = {
    "SELECT /*PRG# 3470*/ C.SEQUENCIAL_CONTA_CORRENTE",
    "  FROM VELTA_FIN.CONTA_CORRENTE C",
    " INNER JOIN VELTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
    " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "   AND A.CODIGO_BANCO = :CODIGO_BANCO",
    "   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA",
};

const std::vector<std::string> kValidaDataProduto = {
    "SELECT /*PRG# 3470*/ prf.ID_PRODUTO_FINANCEIRO",
    "  FROM VELTA_FIN.PRODUTO_FINANCEIRO prf",
    " WHERE NVL(prf.ATIVO,1) = 1",
    "   AND prf.OPERACAO = 'DD'",
    "   AND prf.CODIGO_BANCO = :CODIGO_BANCO",
    "   AND prf.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "   AND prf.INICIO_VIGENCIA < :DATA",
};

const std::vector<std::string> kVerificaRemessa = {
    "SELECT /*PRG# 3470*/ R.SEQUENCIAL_REMESSA, R.DATA, B.CODIGO_BANCO || '-' || B.NOME BANCO",
    "  FROM VELTA_FIN.INSTRUCAO_TITULO I",
    " INNER JOIN VELTA_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA",
    " INNER JOIN VELTA_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO",
    " WHERE I.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
    "   AND I.SEQUENCIAL_REMESSA IS NOT NULL",
    "   AND ROWNUM = 1",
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
    const std::string nextBordero = "SELECT VELTA_FIN.SQ_BORDERO.NextVal SEQUENCIAL FROM Dual";
    return {
        {.name = "BorderosOfEveryCompany",
         .sql = kQBordero,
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
                   Nul, Num(0), Nul, Nul, Nul, Nul, Num(0), Num(0), Nul, Nul, Nul, Nul},
                   {Num(4), Num(3), Nul, Nul, Nul, Nul, Txt("Factoring"), Txt("Fomento Sul Ltda"), Num(0),
                   Nul, Num(0), Nul, Nul, Nul, Nul, Num(0), Num(0), Nul, Nul, Nul, Nul}}},
        {.name = "BorderosOfOneCompany",
         .sql = kQBordero,
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO"},
         .rows = {{Num(1)}, {Num(3)}}},
        {.name = "BorderoProductCopiesNotReadAsBorderoFees",
         .sql = qBorderoWithProductCopies(),
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO", "TAC", "TAXA"},
         .rows = {{Num(1), Num(15), Num(0)}, {Num(3), Nul, Num(0)}}},
        {.name = "NextBorderoKey",
         .sql = {nextBordero},
         .columns = {"SEQUENCIAL"},
         .rows = {{Num(1)}},
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 q.close();
                 q.open();
                 EXPECT_EQ(q.field("SEQUENCIAL").asFloat(), 2.0);
             }},
        {.name = "BorderoInsertedWithZeroFees",
         .sql = split(kInsertBordero),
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
         .sql = split(kModifyBordero),
         .params =
             borderoParams({pInt("OLD_SEQUENCIAL_BORDERO", 2), pInt("CODIGO_FACTORING", 1),
                            pInt("CODIGO_CARTEIRA", 2), pInt("CODIGO_EMPRESA", 2), pDate("DATA", 2024, 3, 6),
                            pFloat("TAXA", 12.5), pFloat("VALOR_BRUTO", 800), pFloat("OUTRAS_TAXAS", 20),
                            pText("JUSTIFICATIVA", "Taxa de cadastro extra"), pFloat("VALOR_LIQUIDO", 767.5),
                            pInt("CODIGO_BANCO_MOVIMENTO", 1), pInt("CONTA_CORRENTE_MOVIMENTO", 3),
                            pInt("CODIGO_HISTORICO", 3), pInt("SEQUENCIAL_MOVIMENTO_BANCARIO", 901)},
                           false),
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT TAXA, CUSTO_REGISTRO, OUTRAS_TAXAS, JUSTIFICATIVA, VALOR_LIQUIDO "
                     "FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 2",
         .afterColumns = {"TAXA", "CUSTO_REGISTRO", "OUTRAS_TAXAS", "JUSTIFICATIVA", "VALOR_LIQUIDO"},
         .afterRows = {{Num(12.5), Num(0), Num(20), Txt("Taxa de cadastro extra"), Num(767.5)}}},
        {.name = "BorderoModifyOfVanishedRow",
         .sql = split(kModifyBordero),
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
         .sql = kQTituloReceber,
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
             [](db::Query& q, server::SqliteConnection&) {
                 ASSERT_GE(q.fieldCount(), 3);
                 EXPECT_EQ(q.fieldAt(0).name(), "SELECAO");
                 EXPECT_EQ(q.fieldAt(1).name(), "SEQUENCIAL_TITULO_RECEBER");
                 EXPECT_EQ(q.fieldAt(2).name(), "NUMERO_TITULO");
                 EXPECT_EQ(q.fieldAt(q.fieldCount() - 1).name(), "DATA_INDICE");
             }},
        {.name = "TitlesOfUndatedBordero",
         .sql = kQTituloReceber,
         .params = {pInt("BORDERO", 3)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER", "QTD_TITULOS", "NUMERO_REMESSA", "ANTECIPACAO_DIAS_UTEIS",
                     "FLOAT", "TAC", "VALOR_CDI", "DATA_BORDERO", "VALOR_PENDENTE_TITULO",
                     "ANTECIPACAO_DIAS_CORRIDOS", "FORMULA", "DATA_INDICE"},
         .rows = {{Num(4), Num(1), Nul, Num(0), Nul, Nul, Nul, Nul, Num(250), Num(0), Nul, Today}}},
        {.name = "TitlesOfCompanyWithoutParameters",
         .sql = kQTituloReceber,
         .params = {pInt("BORDERO", 4)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER"},
         .rows = {}},
        {.name = "CompanyChoice",
         .sql = {"SELECT /*PRG# 3470*/ CODIGO_EMPRESA,",
                 "       '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL",
                 "  FROM VELTA_FIS.EMPRESA", " WHERE VELTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                 "UNION ALL", "SELECT 0, '<Todas>' FROM DUAL", " ORDER BY RAZAO_SOCIAL"},
         .columns = {"CODIGO_EMPRESA", "RAZAO_SOCIAL"},
         .rows = {{Num(1), Txt("( 01) Alfa Indústria Ltda")},
                  {Num(2), Txt("( 02) Beta Comércio S.A.")},
                  {Num(0), Txt("<Todas>")}}},
        {.name = "TotalsCountSettledTitles",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 1)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(1600), Num(3)}}},
        {.name = "TotalsOfEmptyBordero",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 2)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Nul, Num(0)}}},
        {.name = "TotalsOfCompanyWithoutParameters",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 4)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(75.25), Num(1)}}},
        {.name = "FinancialParameters",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 1)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(1), Day(2024, 1, 1)}}},
        {.name = "FinancialParametersNull",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 2)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(0), Nul}}},
        {.name = "FinancialParametersMissing",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 3)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO"},
         .rows = {}},
        {.name = "AccountingAccountWithChildren",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(10), Num(2)}}},
        {.name = "AccountingAccountOfHeadOffice",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 2)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(11), Num(0)}}},
        {.name = "AccountingAccountOfOwnCompany",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 3)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(20), Num(0)}}},
        {.name = "AccountingAccountUnknown",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "9.9"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL"},
         .rows = {}},
        {.name = "ProductStartingOnTheDate",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = kProdutoColumns,
         .rows = {{Num(2), Txt("Desconto 30d"), Day(2024, 3, 5), Num(2), Num(4.5), Num(4.5), Num(2), Num(2),
                   Num(25), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductLatestBeforeTheDate",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 4), pNull("ID_PRODUTO_FINANCEIRO", FieldType::Integer)},
         .columns = kProdutoColumns,
         .rows = {{Num(1), Txt("Desconto 2023"), Day(2024, 1, 1), Num(1), Num(3.5), Num(3.5), Num(1.25),
                   Num(1.25), Num(20), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductChosenByNumber",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductWithoutRoutine",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 7, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO", "ID_ROTINA_CALCULO", "FORMULA", "NOME_ROTINA"},
         .rows = {{Num(3), Nul, Nul, Nul}}},
        {.name = "ProductNoneYet",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2023, 1, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "FormulaVariables",
         .sql = {"SELECT /*PRG# 3470*/ * FROM VELTA_FIN.V_VARIAVEIS_CALCULO_CUSTO WHERE OPERACAO = 'DD'"},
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
         .sql = kQConta,
         .params = {pFloat("sequencial_conta_corrente", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA", "CODIGO_BANCO", "NOME_BANCO",
                     "CODIGO_AGENCIA", "NOME_AGENCIA", "SEQUENCIAL_AGENCIA"},
         .rows = {{Num(1), Num(123456), Txt("Bradesco Movimento"), Num(237), Txt("BANCO BRADESCO S.A."),
                   Num(1234), Txt("Centro"), Num(1)}}},
        {.name = "InactiveAccount",
         .sql = kQConta,
         .params = {pFloat("sequencial_conta_corrente", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
    };
}

std::vector<Case> postingAndReleaseCases() {
    const std::vector<std::string> historico = {
        "SELECT /*PRG #4087*/ codigo_historico_bancario FROM VELTA_FIN.Historico_Bancario",
        " WHERE codigo_historico_bancario = :codigo_historico AND nvl(gerar_movimento_bancario,0) = 1"};
    const std::vector<std::string> conciliado = {
        "select /*PRG# 3470*/ m.data from velta_fin.movimento_bancario m",
        " where m.sequencial_movimento_bancario = :sequencial_movimento_bancario and m.situacao = 'C'"};
    const std::vector<std::string> excluiMovimento = {
        "--EXCLUIR O LANÇAMENTO", "delete /*PRG# 3470*/ from velta_fin.movimento_bancario",
        " where sequencial_movimento_bancario = :o_seq_movimento_bancario"};
    return {
        {.name = "AccountOfBankAndCompany",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(1)}}},
        {.name = "AccountOfAnotherBank",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountOfAnotherCompany",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountEmpty",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 0), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "ReleaseAccountBankBoundAsText",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pText("CODIGO_BANCO", "1"),
                    pInt("CODIGO_EMPRESA", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(3)}}},
        {.name = "ProductValidBeforeTheDate",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductStartingOnTheDateRefused",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 2)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "ProductInactiveRefused",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "ProductsValidForAccount",
         .sql = kValidaDataProduto,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "RemittanceOfBordero",
         .sql = kVerificaRemessa,
         .params = {pInt("SEQUENCIAL_BORDERO", 1)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Any, Any, Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfBorderoTitle",
         .sql = kVerificaRemessa +
                std::vector<std::string>{"   AND I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 1)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Num(2), Stamp(2024, 3, 1, 10, 30, 0), Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfOtherBorderoTitle",
         .sql = kVerificaRemessa +
                std::vector<std::string>{"   AND I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 2)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA"},
         .rows = {{Num(3), Stamp(2024, 3, 4, 8, 0, 0)}}},
        {.name = "RemittanceNotYetSent",
         .sql = kVerificaRemessa,
         .params = {pInt("SEQUENCIAL_BORDERO", 3)},
         .columns = {"SEQUENCIAL_REMESSA"},
         .rows = {}},
        {.name = "HistoryGeneratingMovements",
         .sql = historico,
         .params = {pInt("codigo_historico", 2)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {{Num(2)}}},
        {.name = "HistoryWithoutFlag",
         .sql = historico,
         .params = {pInt("codigo_historico", 1)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {}},
        {.name = "HistoryWithFlagZero",
         .sql = historico,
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
