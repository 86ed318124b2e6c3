// The detail's money: gross from the attached titles, fees from the product, interest per title from
// the product's formula, and the net value.
#include "bordero/U_Bordero_Detalhe.h"
#include "db/Query.h"

namespace {

// An empty value counts as 0.
double numero(const db::Field& f) {
    return f.isNull() || f.asString().empty() ? 0.0 : f.asFloat();
}

}  // namespace

void TF_Bordero_Detalhe::Atualiza_Total() {
    db::Query& m = *DS_Bordero.dataSet();
    if (!m.active() || m.isEmpty())
        return;
    Q_Total.close();
    Q_Total.param("BORDERO").setValue(m.field("SEQUENCIAL_BORDERO").value());
    Q_Total.open();
    m.edit();
    m.field("VALOR_BRUTO").setAsFloat(numero(Q_Total.field("VALOR_TOTAL")));

    // Sums in extended precision, stored as doubles.
    const long double tarifas = static_cast<long double>(numero(m.field("TARIFA_TITULO"))) *
                                    static_cast<long double>(numero(Q_Total.field("QTDE"))) +
                                numero(m.field("TAC")) + numero(m.field("OUTRAS_TAXAS_PRODUTO")) +
                                numero(m.field("OUTRAS_TARIFAS"));
    if (tarifas > 0)
        m.field("VALOR_TARIFA").setAsFloat(static_cast<double>(tarifas));

    const double bruto = numero(m.field("VALOR_BRUTO"));
    if (m.field("CODIGO_FACTORING").isNull()) {
        const long double liquido = static_cast<long double>(bruto) - numero(m.field("VALOR_JUROS")) -
                                    numero(m.field("VALOR_TARIFA")) - numero(m.field("RECOMPRA")) -
                                    numero(m.field("OUTRAS_TAXAS"));
        m.field("VALOR_LIQUIDO").setAsFloat(static_cast<double>(liquido));
    } else if (bruto > 0) {
        const long double liquido =
            static_cast<long double>(bruto) - numero(m.field("CUSTO_REGISTRO")) - numero(m.field("TAXA"));
        m.field("VALOR_LIQUIDO").setAsFloat(static_cast<double>(liquido));
    } else {
        m.field("VALOR_LIQUIDO").setAsFloat(0);
    }
}
