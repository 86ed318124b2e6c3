// A bank bordero of 10,000 titles: its whole total (gross, fees and each title's interest from the
// product's CDI formula through the interest workbook) next to raw SQLite stepping of the titles'
// own statement as the engine translates it.
#include <sqlite3.h>

#include <QApplication>
#include <memory>

#include "BenchSupport.h"
#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "db/Database.h"
#include "db/Query.h"
#include "framework/C_PesquisaGlobal5.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

namespace {

constexpr int kTitulos = 10000;

// Company 1 with its CDI index moved on the bordero's date (15/12/2026 is 46371), a bank account, a
// product whose routine compounds 110% of the CDI over the business days plus a spread over the
// calendar days, a remittance that registered every title, and bordero 1 holding them.
constexpr const char* kCadastros = R"(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Indústria Ltda');
INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('VELTA', 1);
INSERT INTO PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('VELTA', 0, 0, 0);
INSERT INTO INDICE (CODIGO_INDICE, SIGLA, DESCRICAO) VALUES (1, 'CDI', 'CDI');
INSERT INTO PARAMETROS (CODIGO_EMPRESA, PRODUTO_FINANCEIRO_COD_INDICE) VALUES (1, 1);
INSERT INTO MOVIMENTO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (1, 46371, 14.62);
INSERT INTO BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) VALUES (1, 237, 3391, 'Centro');
INSERT INTO CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,
  CODIGO_EMPRESA, ATIVA) VALUES (1, 1, 12345, '7', 'Bradesco Movimento', 1, 'S');
INSERT INTO ROTINA_CALCULO (ID_ROTINA_CALCULO, NOME_ROTINA, OPERACAO, FORMULA, FORMULA_VALIDA)
  VALUES (1, 'Desconto CDI', 'DD',
  'VALOR*((1+VALOR_CDI/100*PERCENTUAL_CDI/100)^(ANTECIPACAO_DIAS_UTEIS/252)-1)+VALOR*SPREAD/100/30*ANTECIPACAO_DIAS_CORRIDOS',
  'S');
INSERT INTO PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, ATIVO, CODIGO_BANCO,
  SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA, ID_ROTINA_CALCULO, FLOAT_DIAS, PERCENTUAL_CDI, SPREAD, TARIFA,
  TAC, TAXA, OUTRAS_TARIFAS) VALUES (1, 'Desconto de Duplicatas', 'DD', 1, 237, 1, 46022, 1, 1, 110, 0.95, 3.9,
  120, 25, 10);
INSERT INTO CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'Cobrança Simples');
INSERT INTO CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (1, 'Sacado Exemplo Ltda', 'J');
INSERT INTO REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, CODIGO_EMPRESA)
  VALUES (1, 1, 46357, 237, 1);
INSERT INTO INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (1, 'Entrada de título');
INSERT INTO BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA, CODIGO_CARTEIRA, CODIGO_BANCO,
  SEQUENCIAL_AGENCIA, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO)
  VALUES (1, 1, 46371, 1, 237, 1, 1, 1);
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 10000)
INSERT INTO TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,
  CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, SEQUENCIAL_BORDERO)
SELECT I, printf('%06d-1', I), 1, 1, 1, 'DM', 46350, 46380 + I % 90, 100 + I % 9000, 1 FROM N;
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 10000)
INSERT INTO INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_TITULO, SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA,
  SEQUENCIAL_REMESSA, DATA_CRIACAO)
SELECT I, I, 1, 1, 46357 FROM N;
)";

struct Fixture {
    std::unique_ptr<server::SqliteConnection> conn = server::SqliteConnection::open(":memory:");
    db::Database database{"Data_Base"};
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa;
    std::unique_ptr<TF_Bordero> registro;
    Fixture() {
        server::createSchema(*conn);
        conn->execNative(kCadastros);
        database.bindHandle(conn.get());
        conn->exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;");
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture& fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}


// Every column of every title read once, by its type, as a dataset's fetch would.
void RawTitulos(benchmark::State& state) {
    Fixture& f = fixture();
    bench::rawStep(state, f.conn->handle(), f.conn->translate(bench::textoDe(TF_Bordero::kTituloReceber)), 1, kTitulos);
}

// The detail's total on bordero 1 with its titles freshly loaded (as after an attach): every title's
// interest computed, the workbook written once.
void AtualizaTotal(benchmark::State& state) {
    Fixture& f = fixture();
    f.pesquisa = std::make_unique<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5 = f.pesquisa.get();
    f.registro = std::make_unique<TF_Bordero>();
    F_Bordero = f.registro.get();
    TF_Bordero& r = *f.registro;
    r.FormShow(&r);
    TF_Bordero_Detalhe& d = *r.F_Bordero_Detalhe;
    double juros = 0;
    d.RoteiroModal = [&] {
        db::Query& titulos = r.Q_Titulo_Receber;
        for (auto _ : state) {
            state.PauseTiming();
            titulos.close();
            titulos.open();
            state.ResumeTiming();
            d.Atualiza_Total();
        }
        juros = r.Q_Bordero.field("VALOR_JUROS").asFloat();
        d.Cancela();
    };
    r.B_AlteraClick();
    if (!(juros > 0))
        state.SkipWithError("no interest computed");
    state.counters["juros"] = juros;
    F_Bordero = nullptr;
    f.registro.reset();
    F_PesquisaGlobal5 = nullptr;
    f.pesquisa.reset();
}

}  // namespace

BENCHMARK(RawTitulos)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(AtualizaTotal)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    // Per title: the formula evaluated and the title row edited and posted; reported against one
    // raw fetch of the titles, for scale.
    return bench::runWithApplication<QApplication>(argc, argv, "AtualizaTotal", "RawTitulos", 3.0,
                                                   [] { g_fixture.reset(); });
}
