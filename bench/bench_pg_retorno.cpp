// Importing a custody return file of 100,000 details into the ERP database on the PostgreSQL server
// through the return form (every line looked up, tested against earlier imports, numbered from the
// sequence, cached, then inserted and committed), next to the statements the import runs done through
// raw libpq: prepared once, in one transaction, one round trip each as the import's own, with the very
// texts and parameter types the driver prepared. And the same raw statements each in a savepoint of its
// own, pipelined with it, as the driver runs a statement inside a transaction: what that costs apart.
//
// It needs a server and starts none: run it against a throw-away one with
//     scripts/pg-cluster run env VELTA_TEST_PG=1 build/bin/bench_pg_retorno
// It works in a database of its own, dropped at the end.
#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "custody/U_RetornoCustodiaChequeBradesco.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Escrita.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"
#include "db/Database.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "server/erp/postgres/ServerDatabase.h"
#include "server/postgres/PgConnection.h"

namespace {

constexpr int kCheques = 100000;

// bench_retorno's rows, made on the server: one sent batch of 100,000 checks on account 1 and return 1
// for it. Days count from 1899-12-30, as the embedded engine's.
const char* kDados = R"(
INSERT INTO velta_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, nome_emitente, codigo_banco, codigo_agencia,
  numero_conta, numero_cheque, codigo_barra, valor, data, vencimento)
SELECT i, 1, 'Emitente ' || i, 237, 1000 + i % 3000, i::text, i % 900000,
  '237' || pg_catalog.lpad((i % 10000)::text, 4, '0') || '5018' || pg_catalog.lpad((i % 1000000)::text, 6, '0') ||
    '59' || pg_catalog.lpad(i::text, 10, '0') || '3',
  80 + (i % 150000) / 100.0,
  timestamp '1899-12-30' + (45600 + i % 60) * interval '1 day', timestamp '1899-12-30' + (45630 + i % 90) * interval '1 day'
FROM generate_series(1, 100000) i;
INSERT INTO velta_fin.custodia_cheque (id_custodia_cheque, codigo_empresa, data, sequencial_conta_corrente, situacao)
  VALUES (1, 1, timestamp '1899-12-30' + 45660 * interval '1 day', 1, 'E');
INSERT INTO velta_fin.custodia_cheque_item (id_custodia_cheque_item, id_custodia_cheque, sequencial_cheque_pre)
  SELECT sequencial_cheque_pre, 1, sequencial_cheque_pre FROM velta_fin.cheque_pre;
INSERT INTO velta_fin.custodia_cheque_retorno (id_custodia_cheque_retorno, sequencial_conta_corrente, data, usuario,
  codigo_empresa) VALUES (1, 1, timestamp '1899-12-30' + 45661 * interval '1 day', 'VELTA', 1);
)";

// The bank's file: every detail carries its item number, except one in ten, found by its magnetic line.
std::string returnFile() {
    custody::retorno::EscritaRetorno arquivo("20250103", 4321, 3391, 12345);
    char buf[64];
    for (int i = 1; i <= kCheques; ++i) {
        std::snprintf(buf, sizeof buf, "237%04d5018%06d59%010d3", i % 10000, i % 1000000, i);
        arquivo.detalhe(buf, i % 10 != 0 ? i : 0, 0, "20250103", "20250103");
    }
    return arquivo.fecha();
}

// The statements the import runs, in Oracle's SQL as it writes them.
const char* kLoteDoRetorno =
    "SELECT 1 FROM VELTA_FIN.CUSTODIA_CHEQUE CC WHERE CC.ID_CUSTODIA_CHEQUE = CI.ID_CUSTODIA_CHEQUE"
    " AND CC.SITUACAO = 'E' AND CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND CC.CODIGO_EMPRESA = :EMPRESA";

std::string itemPorNumero() {
    return bench::sqlDe({
        "SELECT /*PRG #8799*/ CI.ID_CUSTODIA_CHEQUE_ITEM,",
        "       CASE WHEN EXISTS (" + std::string(kLoteDoRetorno) + ") THEN 1 ELSE 0 END DO_RETORNO",
        "  FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
        " WHERE CI.ID_CUSTODIA_CHEQUE_ITEM = :ID",
    });
}

std::string itemPorBarra() {
    std::string barra;
    for (const custody::retorno::Faixa& f : custody::retorno::kBarra)
        barra += (barra.empty() ? "" : " || ") + std::string("SUBSTR(:CODIGO_BARRA_TXT, ") + std::to_string(f.pos) +
                 ", " + std::to_string(f.len) + ")";
    const std::string doCheque =
        "         WHERE CI.SEQUENCIAL_CHEQUE_PRE IN (SELECT CP.SEQUENCIAL_CHEQUE_PRE"
        " FROM VELTA_FIN.CHEQUE_PRE CP WHERE CP.CODIGO_BARRA = " +
        barra + ")";
    return bench::sqlDe({
        "SELECT /*PRG #8799*/ (SELECT MAX(CI.ID_CUSTODIA_CHEQUE_ITEM)",
        "          FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
        doCheque,
        "           AND EXISTS (" + std::string(kLoteDoRetorno) + ")",
        "       ) ID_CUSTODIA_CHEQUE_ITEM,",
        "       (SELECT MAX(CI.ID_CUSTODIA_CHEQUE_ITEM)",
        "          FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
        doCheque,
        "       ) QUALQUER_ITEM",
        "  FROM DUAL",
    });
}

const std::string kJaRetornado = bench::sqlDe({
    "SELECT /*PRG #8799*/ COUNT(1) QUANTIDADE FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
    " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID",
});
const std::string kSequencia = "SELECT VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM.NEXTVAL SEQUENCIAL FROM DUAL";
const std::string kInsere = bench::sqlDe({
    "INSERT /*PRG #8799*/ INTO VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
    "  (ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM)",
    "VALUES (:ID_CUSTODIA_RETORNO_ITEM, :ID_CUSTODIA_CHEQUE_RETORNO, :ID_CUSTODIA_CHEQUE_ITEM)",
});

// The parameters' names in the order the translation numbers them ($1, $2, ...: order of first use).
std::vector<std::string> ordem(const std::string& sql, std::vector<std::string> nomes) {
    std::sort(nomes.begin(), nomes.end(), [&sql](const std::string& a, const std::string& b) {
        return sql.find(":" + a) < sql.find(":" + b);
    });
    return nomes;
}

// One of the import's statements prepared on the raw session, with the types the driver gave it.
struct Preparado {
    std::string nome;
    std::vector<std::string> parametros;  // by name, in $n order
};

struct Fixture {
    bench::PgBenchDatabase banco{"velta_bench_retorno"};
    std::unique_ptr<server::PgConnection> conn;
    db::Database host{"Velta_Host"};
    db::Database sessao{"Data_Base"};
    QTemporaryDir dir;
    std::unique_ptr<TF_RetornoCustodiaCheque> registro;
    std::vector<std::string> cheques;  // each detail's magnetic line, as the file carries it
    PGconn* raw = nullptr;
    Preparado porNumero, porBarra, jaRetornado, sequencia, insere;
    std::string erro;  // why the baseline would not run the import's statements

    Fixture() {
        server::createServerDatabase(banco.conninfo, [](server::PgConnection& c) {
            c.execNative(bench::kContaCustodiaPgSql);
            c.execNative(kDados);
        });
        conn = server::openServerDatabase(banco.conninfo);
        conn->execNative("VACUUM ANALYZE");
        host.bindHandle(conn.get());
        sessao.bindHandle(conn.get());
        const QString path = dir.filePath(QStringLiteral("CUST1.RET"));
        const std::string bytes = returnFile();
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.close();
        registro = std::make_unique<TF_RetornoCustodiaCheque>();
        registro->selectReturn(1);
        db::Query& cabecalho = registro->Q_MainTable;
        cabecalho.edit();
        cabecalho.field("NOME_ARQUIVO").setAsString(path.toStdString());
        cabecalho.post();
        detalhe().MainTable = &cabecalho;
        char buf[64];
        for (int i = 1; i <= kCheques; ++i) {
            std::snprintf(buf, sizeof buf, "237%04d5018%06d59%010d3", i % 10000, i % 1000000, i);
            cheques.push_back(chequeDaLinha(buf));
        }

        // One import first, so the driver has prepared what it runs (the count the runs check with too);
        // the raw session then prepares the same.
        importa();
        if (contagem() != kCheques)
            erro = "the first import did not import every detail; ";
        limpa();
        raw = bench::rawPgSession(banco.conninfo);
        porNumero = prepara("por_numero", itemPorNumero(), {"CONTA", "EMPRESA", "ID"});
        porBarra = prepara("por_barra", itemPorBarra(), {"CONTA", "EMPRESA", "CODIGO_BARRA_TXT"});
        jaRetornado = prepara("ja_retornado", kJaRetornado, {"ID"});
        sequencia = prepara("sequencia", kSequencia, {});
        insere = prepara("insere", kInsere,
                         {"ID_CUSTODIA_RETORNO_ITEM", "ID_CUSTODIA_CHEQUE_RETORNO", "ID_CUSTODIA_CHEQUE_ITEM"});
    }
    ~Fixture() {
        registro.reset();
        sessao.unbind();
        host.unbind();
        conn.reset();
        PQfinish(raw);
    }

    // The check's field of a detail: the magnetic line the bank wrote, rebuilt by the lookup.
    static std::string chequeDaLinha(const std::string& barra) {
        custody::retorno::EscritaRetorno arquivo("20250103", 4321, 3391, 12345);
        arquivo.detalhe(barra.c_str(), 0, 0, "20250103", "20250103");
        const std::string bytes = arquivo.fecha();
        const std::size_t linha = bytes.find('\n') + 1;
        std::string t = bytes.substr(linha + custody::retorno::kCheque.pos - 1,
                                     static_cast<std::size_t>(custody::retorno::kCheque.len));
        const std::size_t ini = t.find_first_not_of(' '), fim = t.find_last_not_of(' ');
        return ini == std::string::npos ? std::string() : t.substr(ini, fim - ini + 1);
    }

    // The driver's own prepared form of an Oracle text: its PostgreSQL text, found among the session's
    // prepared statements with the types the driver gave its parameters, prepared the same on the raw session.
    Preparado prepara(const std::string& nome, const std::string& oracle, const std::vector<std::string>& nomes) {
        Preparado p{nome, ordem(oracle, nomes)};
        const std::string texto = conn->translate(oracle);
        const std::optional<std::vector<Oid>> tipos = bench::driverParamTypes(conn->handle(), texto);
        if (!tipos) {
            erro += "the import did not run " + nome + " as written here; ";
            return p;
        }
        PGresult* r = PQprepare(raw, nome.c_str(), texto.c_str(), static_cast<int>(tipos->size()), tipos->data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            erro += nome + ": " + PQresultErrorMessage(r);
        PQclear(r);
        return p;
    }

    TF_RetornoCustodiaChequeDetalhe& detalhe() { return *registro->F_RetornoCustodiaChequeDetalhe; }

    // The routine as the host calls it: items opened, one transaction, the export's work, commit.
    void importa() {
        TF_RetornoCustodiaChequeDetalhe& d = detalhe();
        d.AbreItens();
        {
            db::Transaction transacao(host);
            LeRetornoCustodia(d);
            transacao.commit();
        }
        d.Q_RetornoCustodia.commitUpdates();
    }
    // Back to no return items, the dead rows gone, as every run finds the table.
    void limpa() {
        conn->execNative("DELETE FROM velta_fin.custodia_cheque_retorno_item");
        conn->execNative("VACUUM ANALYZE velta_fin.custodia_cheque_retorno_item");
    }
    long long contagem() {
        return conn->scalar("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM").asInt();
    }
};

std::unique_ptr<Fixture> g_fixture;  // freed before the application object

Fixture& fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

bool failed(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && s != PGRES_PIPELINE_SYNC;
}

// Runs one prepared statement (values as text, results in text); the first column of its row, or empty.
// With savepoint, as the driver does inside a transaction: SAVEPOINT, the statement and RELEASE sent in
// one pipeline, still one round trip.
std::string roda(benchmark::State& state, PGconn* c, const Preparado& p,
                 const std::vector<std::pair<std::string, std::string>>& valores, bool savepoint) {
    const char* v[3] = {};
    for (std::size_t i = 0; i < p.parametros.size(); ++i)
        for (const auto& [nome, valor] : valores)
            if (nome == p.parametros[i])
                v[i] = valor.c_str();
    const int n = static_cast<int>(p.parametros.size());
    std::string primeira;
    if (!savepoint) {
        PGresult* r = PQexecPrepared(c, p.nome.c_str(), n, v, nullptr, nullptr, 0);
        if (failed(r))
            state.SkipWithError(PQresultErrorMessage(r));
        else if (PQntuples(r) > 0)
            primeira = PQgetvalue(r, 0, 0);
        PQclear(r);
        return primeira;
    }
    PQenterPipelineMode(c);
    PQsendQueryParams(c, "SAVEPOINT ora_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryPrepared(c, p.nome.c_str(), n, v, nullptr, nullptr, 0);
    PQsendQueryParams(c, "RELEASE SAVEPOINT ora_statement", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c);
    for (int resultado = 0; resultado < 4; ++resultado) {
        while (PGresult* r = PQgetResult(c)) {
            if (failed(r))
                state.SkipWithError(PQresultErrorMessage(r));
            else if (resultado == 1 && PQntuples(r) > 0)
                primeira = PQgetvalue(r, 0, 0);
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    }
    PQexitPipelineMode(c);
    return primeira;
}

void executa(PGconn* c, const char* sql) {
    PQclear(PQexec(c, sql));
}

// The import's statements, raw: for each detail its lookup (by number, or by magnetic line one in ten),
// the earlier-import count and the sequence; then the inserts; one transaction.
void statements(benchmark::State& state, bool savepoint) {
    Fixture& f = fixture();
    if (!f.erro.empty()) {
        state.SkipWithError(f.erro.c_str());
        return;
    }
    const std::string um = "1";
    std::vector<std::string> ids(kCheques), itens(kCheques);
    for (auto _ : state) {
        executa(f.raw, "BEGIN");
        for (int i = 1; i <= kCheques; ++i) {
            std::string item = std::to_string(i);
            if (i % 10 != 0) {
                roda(state, f.raw, f.porNumero, {{"CONTA", um}, {"EMPRESA", um}, {"ID", item}}, savepoint);
            } else {
                item = roda(state, f.raw, f.porBarra,
                            {{"CONTA", um}, {"EMPRESA", um}, {"CODIGO_BARRA_TXT", f.cheques[i - 1]}}, savepoint);
            }
            roda(state, f.raw, f.jaRetornado, {{"ID", item}}, savepoint);
            ids[i - 1] = roda(state, f.raw, f.sequencia, {}, savepoint);
            itens[i - 1] = item;
        }
        for (int i = 0; i < kCheques; ++i)
            roda(state, f.raw, f.insere,
                 {{"ID_CUSTODIA_RETORNO_ITEM", ids[i]}, {"ID_CUSTODIA_CHEQUE_RETORNO", um},
                  {"ID_CUSTODIA_CHEQUE_ITEM", itens[i]}},
                 savepoint);
        executa(f.raw, "COMMIT");
        state.PauseTiming();
        if (f.contagem() != kCheques)
            state.SkipWithError("not every detail was inserted");
        f.limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCheques);
}

void RawStatements(benchmark::State& state) {
    statements(state, false);
}

void RawStatementsSavepoints(benchmark::State& state) {
    statements(state, true);
}

void ImportReturnFile(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.erro.empty())
        return state.SkipWithError(f.erro.c_str());
    const long long antes = f.conn->stats().preparations;
    for (auto _ : state) {
        f.importa();
        state.PauseTiming();
        if (f.contagem() != kCheques)
            state.SkipWithError("not every detail was imported");
        f.limpa();
        state.ResumeTiming();
    }
    // Statements the driver prepared again: none, once the first import has prepared them.
    state.counters["preparations"] = static_cast<double>(f.conn->stats().preparations - antes);
    state.SetItemsProcessed(state.iterations() * kCheques);
}

}  // namespace

BENCHMARK(RawStatements)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(RawStatementsSavepoints)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(ImportReturnFile)->Unit(benchmark::kMillisecond)->MinTime(5.0);

int main(int argc, char** argv) {
    if (const std::optional<int> sem = bench::semServidorPg(argv[0]))
        return *sem;
    // The target: the import within twice the raw statements it runs. The savepoints' share apart.
    return bench::runWithApplication<QApplication>(argc, argv,
                                                   {{"ImportReturnFile", "RawStatements", 2.0},
                                                    {"RawStatementsSavepoints", "RawStatements", 2.0},
                                                    {"ImportReturnFile", "RawStatementsSavepoints", 2.0}},
                                                   [] { g_fixture.reset(); });
}
