// Importing a custody return file of 100,000 details into the embedded database (every line looked
// up, tested against earlier imports, cached, then applied and committed), next to the same 100,000
// inserts done raw in one transaction in the same run; and the same file with lone CRs for line ends,
// next to its CR LF figure.
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "custody/U_RetornoCustodiaChequeBradesco.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Escrita.h"
#include "db/Database.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

namespace {

constexpr int kCheques = 100000;

// One sent batch of 100,000 checks on account 1 (Bradesco 3391, account 12345) and return 1 for it.
const char* kDados = R"(
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000)
INSERT INTO CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, NOME_EMITENTE, CODIGO_BANCO, CODIGO_AGENCIA,
  NUMERO_CONTA, NUMERO_CHEQUE, CODIGO_BARRA, VALOR, DATA, VENCIMENTO)
SELECT I, 1, 'Emitente ' || I, 237, 1000 + I % 3000, CAST(I AS TEXT), I % 900000,
  printf('237%04d5018%06d59%010d3', I % 10000, I % 1000000, I), 80 + (I % 150000) / 100.0,
  45600 + I % 60, 45630 + I % 90
FROM N;
INSERT INTO CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, CODIGO_EMPRESA, DATA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO)
  VALUES (1, 1, 45660, 1, 'E');
INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, SEQUENCIAL_CHEQUE_PRE)
  SELECT SEQUENCIAL_CHEQUE_PRE, 1, SEQUENCIAL_CHEQUE_PRE FROM CHEQUE_PRE;
INSERT INTO CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, DATA, USUARIO,
  CODIGO_EMPRESA) VALUES (1, 1, 45661, 'VELTA', 1);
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

struct Fixture {
    std::unique_ptr<server::SqliteConnection> conn = server::SqliteConnection::open(":memory:");
    db::Database host{"Velta_Host"};
    db::Database sessao{"Data_Base"};
    QTemporaryDir dir;
    std::unique_ptr<TF_RetornoCustodiaCheque> registro;

    Fixture() {
        server::createSchema(*conn);
        conn->execNative(bench::kContaCustodiaSql);
        conn->execNative(kDados);
        host.bindHandle(conn.get());
        sessao.bindHandle(conn.get());
        const QString path = dir.filePath(QStringLiteral("CUST1.RET"));
        std::string bytes = returnFile();
        grava(path, bytes);
        // Every LF after a CR dropped, in one pass (erasing each in place is quadratic in the file).
        std::string cr;
        cr.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r'))
                cr += bytes[i];
        bytes = std::move(cr);
        soCr = dir.filePath(QStringLiteral("CUST1CR.RET")).toStdString();
        grava(QString::fromStdString(soCr), bytes);
        crLf = path.toStdString();
        registro = std::make_unique<TF_RetornoCustodiaCheque>();
        registro->selectReturn(1);
        db::Query& cabecalho = registro->Q_MainTable;
        cabecalho.edit();
        cabecalho.field("NOME_ARQUIVO").setAsString(path.toStdString());
        cabecalho.post();
        detalhe().MainTable = &cabecalho;
    }
    ~Fixture() {
        registro.reset();
        sessao.unbind();
        host.unbind();
    }
    static void grava(const QString& path, const std::string& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The return header on one of the two files.
    void arquivo(const std::string& path) {
        db::Query& cabecalho = registro->Q_MainTable;
        cabecalho.edit();
        cabecalho.field("NOME_ARQUIVO").setAsString(path);
        cabecalho.post();
    }
    TF_RetornoCustodiaChequeDetalhe& detalhe() { return *registro->F_RetornoCustodiaChequeDetalhe; }
    std::string crLf, soCr;
    void limpa() { conn->execNative("DELETE FROM CUSTODIA_CHEQUE_RETORNO_ITEM"); }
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

// The same rows inserted through one prepared statement in one transaction.
void RawInserts(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* db = f.conn->handle();
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO CUSTODIA_CHEQUE_RETORNO_ITEM (ID_CUSTODIA_RETORNO_ITEM, "
                           "ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM) VALUES (?, 1, ?)",
                           -1, &st, nullptr);
        for (int i = 1; i <= kCheques; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, i);
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        f.limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCheques);
}

// What the import cannot go below: the statements it runs for each numbered line (the item with its
// batch test, the earlier-import count, the sequence, the insert), each prepared once and run raw in
// one transaction. A lower bound: the one line in ten found by its magnetic line runs a dearer lookup
// in the import and none here.
void RawStatements(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* db = f.conn->handle();
    std::vector<sqlite3_stmt*> preparados;
    auto prepara = [&](const char* oracle) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, f.conn->translate(oracle).c_str(), -1, &st, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        preparados.push_back(st);
        return st;
    };
    sqlite3_stmt* item = prepara(
        "SELECT CI.ID_CUSTODIA_CHEQUE_ITEM, CASE WHEN EXISTS (SELECT 1 FROM VELTA_FIN.CUSTODIA_CHEQUE CC"
        " WHERE CC.ID_CUSTODIA_CHEQUE = CI.ID_CUSTODIA_CHEQUE AND CC.SITUACAO = 'E'"
        " AND CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND CC.CODIGO_EMPRESA = :EMPRESA) THEN 1 ELSE 0 END"
        " FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI WHERE CI.ID_CUSTODIA_CHEQUE_ITEM = :ID");
    sqlite3_stmt* anterior = prepara(
        "SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID");
    sqlite3_stmt* sequencia = prepara("SELECT VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM.NEXTVAL FROM DUAL");
    sqlite3_stmt* insere = prepara(
        "INSERT INTO VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM (ID_CUSTODIA_RETORNO_ITEM, "
        "ID_CUSTODIA_CHEQUE_RETORNO, ID_CUSTODIA_CHEQUE_ITEM) VALUES (:A, 1, :B)");
    auto passo = [&](sqlite3_stmt* st) {
        if (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    };
    char texto[16];
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kCheques; ++i) {
            if (i % 10 != 0) {
                // Bound as the import binds them: the account and company as numbers, the item as text.
                const int n = std::snprintf(texto, sizeof texto, "%d", i);
                sqlite3_bind_int(item, 1, 1);
                sqlite3_bind_int(item, 2, 1);
                sqlite3_bind_text(item, 3, texto, n, SQLITE_STATIC);
                passo(item);
            }
            const int n = std::snprintf(texto, sizeof texto, "%d", i);
            sqlite3_bind_text(anterior, 1, texto, n, SQLITE_STATIC);
            passo(anterior);
            sqlite3_step(sequencia);
            const sqlite3_int64 id = sqlite3_column_int64(sequencia, 0);
            sqlite3_reset(sequencia);
            sqlite3_bind_int64(insere, 1, id);
            sqlite3_bind_int(insere, 2, i);
            if (sqlite3_step(insere) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insere);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        f.limpa();
        state.ResumeTiming();
    }
    for (sqlite3_stmt* st : preparados)
        sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kCheques);
}

// The routine as the host calls it: items opened, one transaction, the export's work, commit.
void importa(benchmark::State& state, bool soCr) {
    Fixture& f = fixture();
    f.arquivo(soCr ? f.soCr : f.crLf);
    TF_RetornoCustodiaChequeDetalhe& d = f.detalhe();
    for (auto _ : state) {
        d.AbreItens();
        {
            db::Transaction transacao(f.host);
            LeRetornoCustodia(d);
            transacao.commit();
        }
        d.Q_RetornoCustodia.commitUpdates();
        state.PauseTiming();
        if (f.contagem() != kCheques)
            state.SkipWithError("not every detail was imported");
        f.limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCheques);
}

void ImportReturnFile(benchmark::State& state) {
    importa(state, false);
}

// Lone CRs end the lines: the same work, so the same time.
void ImportReturnFileBareCr(benchmark::State& state) {
    importa(state, true);
}

}  // namespace

BENCHMARK(RawInserts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RawStatements)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ImportReturnFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ImportReturnFileBareCr)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // Targets: within three times the raw inserts; lone CRs within a tenth of CR LF. The floor below
    // shows how much of the import the statements themselves take.
    return bench::runWithApplication<QApplication>(argc, argv,
                                                   {{"ImportReturnFile", "RawInserts", 3.0},
                                                    {"ImportReturnFileBareCr", "ImportReturnFile", 1.1},
                                                    {"RawStatements", "RawInserts", 3.0},
                                                    {"ImportReturnFile", "RawStatements", 1.5}},
                                                   [] { g_fixture.reset(); });
}
