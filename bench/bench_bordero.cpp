// The bordero register over 100,000 borderos: from creating the form to the first rows on screen (its
// show opens the company list and the borderos, the grid is laid out and painted), next to raw SQLite
// stepping of the register's own statement as the engine translates it.
#include <sqlite3.h>

#include <QApplication>
#include <memory>

#include "BenchSupport.h"
#include "bordero/U_Bordero.h"
#include "db/Database.h"
#include "db/Query.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"

namespace {

constexpr int kRows = 100000;

// Company 1 (the session's) and the rows the register's view and statement join: a bank, agency and
// account, a routine and its product, a portfolio, a factoring company, a history, an accounting
// account and a cost object. Odd borderos go to the bank under the product, even ones to the
// factoring company; every tenth is released into a movement. Company 2 holds a few, left out.
constexpr const char* kCadastros = R"(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Indústria Ltda'), (2, 'Alfa Filial Ltda');
INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('VELTA', 1), ('VELTA', 2);
INSERT INTO PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('VELTA', 0, 0, 0);
INSERT INTO BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) VALUES (1, 237, 3391, 'Centro');
INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO)
  VALUES (1, 1, '1.1.1.02.001', 'Bradesco Conta Movimento');
INSERT INTO CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,
  CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (1, 1, 12345, '7', 'Bradesco Movimento', 1, 'S', 1);
INSERT INTO ROTINA_CALCULO (ID_ROTINA_CALCULO, NOME_ROTINA, OPERACAO, FORMULA, FORMULA_VALIDA)
  VALUES (1, 'Desconto CDI', 'DD', '=VALOR*(PERCENTUAL_CDI/100)*VALOR_CDI/100', 'S');
INSERT INTO PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, ATIVO, CODIGO_BANCO,
  SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA, ID_ROTINA_CALCULO, FLOAT_DIAS, PERCENTUAL_CDI, SPREAD, TARIFA,
  TAC, TAXA, OUTRAS_TARIFAS) VALUES (1, 'Desconto de Duplicatas', 'DD', 1, 237, 1, 46022, 1, 2, 110, 0.5, 3.5,
  25, 0, 0);
INSERT INTO CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'Cobrança Simples');
INSERT INTO FACTORING (CODIGO_FACTORING, RAZAO_SOCIAL) VALUES (1, 'Fomento Mercantil Beta Ltda');
INSERT INTO HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, TIPO) VALUES (1, 'Crédito de borderô', 'C');
INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (1, 'Administração');
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100010)
INSERT INTO BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA, CODIGO_CARTEIRA, NUMERO_BORDERO_BANCO,
  CODIGO_BANCO, SEQUENCIAL_AGENCIA, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, CODIGO_FACTORING, TAXA,
  CUSTO_REGISTRO, VALOR_BRUTO, VALOR_JUROS, VALOR_TARIFA, VALOR_LIQUIDO, CODIGO_BANCO_MOVIMENTO,
  CONTA_CORRENTE_MOVIMENTO, CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO,
  DATA_LIBERACAO_MOVIMENTO)
SELECT I, CASE WHEN I > 100000 THEN 2 ELSE 1 END, 46022 + I % 365, 1,
       CASE WHEN I % 2 = 1 THEN 'BB' || I END,
       CASE WHEN I % 2 = 1 THEN 237 END, CASE WHEN I % 2 = 1 THEN 1 END, CASE WHEN I % 2 = 1 THEN 1 END,
       CASE WHEN I % 2 = 1 THEN 1 END, CASE WHEN I % 2 = 0 THEN 1 END, 1.5, 2.0,
       1000 + I % 997, 12.34, 3.5, 1000 + I % 997 - 15.84,
       CASE WHEN I % 10 = 0 THEN 237 END, CASE WHEN I % 10 = 0 THEN 1 END, CASE WHEN I % 10 = 0 THEN 1 END,
       CASE WHEN I % 10 = 0 THEN 1 END, CASE WHEN I % 10 = 0 THEN 1 END,
       CASE WHEN I % 10 = 0 THEN 46022 + I % 365 END
  FROM N;
)";

struct Fixture {
    std::unique_ptr<server::SqliteConnection> conn = server::SqliteConnection::open(":memory:");
    db::Database database{"Data_Base"};
    Fixture() {
        server::createSchema(*conn);
        conn->execNative(kCadastros);
        database.bindHandle(conn.get());
        conn->exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;");
    }
};

std::unique_ptr<Fixture> g_fixture;
std::unique_ptr<db::Query> g_consulta;

Fixture& fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}


// Every column of every row read once, by its type, as a dataset's fetch would.
void RawSqliteStep(benchmark::State& state) {
    Fixture& f = fixture();
    bench::rawStep(state, f.conn->handle(), f.conn->translate(bench::textoDe(TF_Bordero::kBordero)), 1, kRows);
}

// The register's dataset alone, kept between runs as the form keeps it: open and fetch for company 1.
void DatasetAbre(benchmark::State& state) {
    fixture();
    if (!g_consulta) {
        g_consulta = std::make_unique<db::Query>();
        g_consulta->setSql(TF_Bordero::kBordero);
    }
    db::Query& q = *g_consulta;
    for (auto _ : state) {
        q.close();
        q.param("EMPRESA").setAsInteger(1);
        q.open();
        if (q.recordCount() != kRows)
            state.SkipWithError("wrong row count");
    }
}

// What the user waits for: the form built (with its detail form), shown, the grid painted. The
// counter tells how many times the show opened the borderos.
void RegistroPrimeirasLinhas(benchmark::State& state) {
    fixture();
    int aberturas = 0;
    for (auto _ : state) {
        auto* form = new TF_Bordero();
        const auto depois = form->Q_Bordero.afterOpen;
        form->Q_Bordero.afterOpen = [&aberturas, depois](db::Query& q) {
            ++aberturas;
            depois(q);
        };
        form->show();
        form->grab();  // one full paint of the visible rows
        if (form->Q_Bordero.recordCount() != kRows || form->grdBordero->model()->rowCount() != kRows ||
            form->EmpresaEscolhida() != 1)
            state.SkipWithError("the register did not list company 1's borderos");
        state.PauseTiming();
        form->hide();
        delete form;
        state.ResumeTiming();
    }
    state.counters["aberturas"] = benchmark::Counter(aberturas, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(RawSqliteStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DatasetAbre)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RegistroPrimeirasLinhas)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    // One fetch through the dataset (its own target is 1.3x the raw step) plus the form built and
    // painted once: about twice the raw step.
    return bench::runWithApplication<QApplication>(argc, argv, "RegistroPrimeirasLinhas", "RawSqliteStep", 2.0,
                                                   [] {
                                                       g_consulta.reset();
                                                       g_fixture.reset();
                                                   });
}
