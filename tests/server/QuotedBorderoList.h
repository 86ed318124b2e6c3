// The bordero register's list, shared by the bordero cases and the browse cases that wrap it.
#pragma once

#include <string>
#include <vector>

namespace quoted {

// A copy of the register's list: it moves to the bordero unit's text when the unit lands.
inline const std::vector<std::string> kQBordero = {
    "SELECT /*PRG# 3470*/ V.*,",
    "       0 VALOR_TAXA_BANCO,",
    "       CASE WHEN PF.ID_PRODUTO_FINANCEIRO IS NULL THEN NULL",
    "            ELSE PF.ID_PRODUTO_FINANCEIRO || ' - ' || PF.DESCRICAO END PRODUTO_FINANCEIRO,",
    "       0 qtd_titulos,",
    "       R.FORMULA, PF.INICIO_VIGENCIA, PF.FLOAT_DIAS, PF.PERCENTUAL_CDI, PF.SPREAD, PF.TARIFA,",
    "       PF.OUTRAS_TARIFAS,",
    "       0 VALOR_BRUTO_ZERO, 0 VALOR_LIQUIDO_ZERO, 0 VALOR_JUROS_ZERO, 0 VALOR_TARIFA_ZERO,",
    "       HB.DESCRICAO DESCRICAO_HISTORICO,",
    "       CC.CONTA CONTA_CONTABIL_MOVIMENTO,",
    "       CC.DESCRICAO DESCRICAO_CONTABIL_MOVIMENTO,",
    "       OB.DESCRICAO DESC_OBJETO_CUSTO",
    "  FROM VELTA_FIN.V_BORDERO V",
    "  LEFT JOIN VELTA_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = V.ID_PRODUTO_FINANCEIRO",
    "  LEFT JOIN VELTA_FIN.ROTINA_CALCULO R ON R.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    "  LEFT JOIN VELTA_FIN.HISTORICO_BANCARIO HB ON HB.CODIGO_HISTORICO_BANCARIO = V.CODIGO_HISTORICO",
    "  LEFT JOIN VELTA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = V.CODIGO_CONTA_CONTABIL",
    "  LEFT JOIN VELTA_GER.OBJETO_CUSTO OB ON OB.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO",
    " WHERE V.CODIGO_EMPRESA        = DECODE(:EMPRESA,0,V.CODIGO_EMPRESA,:EMPRESA)",
    " ORDER BY V.SEQUENCIAL_BORDERO",
};

// The same list with the product's TAC and TAXA under the names V already has.
inline std::vector<std::string> qBorderoWithProductCopies() {
    std::vector<std::string> l = kQBordero;
    l.insert(l.begin() + 7, "       PF.TAC, PF.TAXA,");
    return l;
}

}  // namespace quoted
