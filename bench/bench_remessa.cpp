// Writing a 100,000-check custody remittance from the open item dataset, next to the same bytes
// written by one buffered write into the same folder, and next to the same bytes written durably as the
// writer does (temporary file, fsync, rename, the folder synced), so the writer's own cost shows apart
// from the disk's. The item dataset is opened once, before.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "BenchSupport.h"
#include "custody/U_RemessaCustodiaChequeBradesco.h"
#include "db/Database.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

namespace {

constexpr int kCheques = 100000;

// One pending batch of 100,000 checks: issuers cycle through not-a-client, company and person.
const char* kDados = R"(
INSERT INTO CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC) VALUES
  (10, 'Delta Comércio Ltda', 'J', '12345678000195'), (11, 'Maria Souza', 'F', '98765432100');
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000)
INSERT INTO CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_CLIENTE_EMITENTE,
  NOME_EMITENTE, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, CODIGO_BARRA, VALOR, DATA,
  VENCIMENTO)
SELECT I, 1, 10, CASE I % 3 WHEN 0 THEN NULL WHEN 1 THEN 10 ELSE 11 END, 'Emitente ' || I, 237,
  1000 + I % 3000, CAST(I AS TEXT), I % 900000,
  printf('237%04d5018%06d59%010d3', I % 10000, I % 1000000, I), 80 + (I % 150000) / 100.0,
  45600 + I % 60, 45630 + I % 90
FROM N;
INSERT INTO CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, CODIGO_EMPRESA, DATA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO)
  VALUES (1, 1, 45660, 1, 'P');
INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, SEQUENCIAL_CHEQUE_PRE)
  SELECT SEQUENCIAL_CHEQUE_PRE, 1, SEQUENCIAL_CHEQUE_PRE FROM CHEQUE_PRE;
)";

struct Fixture {
    std::unique_ptr<server::SqliteConnection> conn = server::SqliteConnection::open(":memory:");
    db::Database database{"Velta_Host"};
    QTemporaryDir dir;
    std::unique_ptr<TF_RemessaCustodiaCheque> form;
    std::string bytes;  // the file as the writer made it, for the baseline to write again

    Fixture() {
        server::createSchema(*conn);
        conn->execNative(bench::kContaCustodiaSql);
        conn->execNative(kDados);
        database.bindHandle(conn.get());
        form = std::make_unique<TF_RemessaCustodiaCheque>();
        form->selectBatch(1);
        form->Q_MainTable.edit();
        form->Q_MainTable.field("DATA_ENVIO").setAsDateTime(db::DateTime::fromDateTime(2025, 1, 2, 9, 15, 7));
        form->ArquivoRemessa = dir.filePath(QStringLiteral("CC020101.REM"));
        GravaRemessaCustodia(*form);
        QFile f(form->ArquivoRemessa);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll().toStdString();
    }
    ~Fixture() {
        form.reset();
        database.unbind();
    }
};

std::unique_ptr<Fixture> g_fixture;  // freed before the application object

Fixture& fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void RawBufferedWrite(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.dir.filePath(QStringLiteral("RAW.REM")).toStdString();
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        out.close();
        if (!out)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// The durable replace with nothing else: one write of the bytes to a temporary file beside the target,
// fsync, rename over the target, fsync of the folder.
void DurableWrite(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string pasta = f.dir.path().toStdString();
    const std::string alvo = pasta + "/DURAVEL.REM", temporario = pasta + "/.DURAVEL.REM.bench.tmp";
    for (auto _ : state) {
        const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = fd >= 0 && ::write(fd, f.bytes.data(), f.bytes.size()) == static_cast<ssize_t>(f.bytes.size());
        ok = fd >= 0 && ::fsync(fd) == 0 && ok;
        ok = fd >= 0 && ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporario.c_str(), alvo.c_str()) == 0;
        const int dfd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dfd >= 0 && ::fsync(dfd) == 0 && ok;
        if (dfd >= 0)
            ::close(dfd);
        if (!ok)
            state.SkipWithError("durable write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void WriteRemittance(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.form->Q_RemessaChequesCustodia.recordCount() != kCheques ||
        f.bytes.size() != static_cast<std::size_t>(kCheques + 2) * 252)
        state.SkipWithError("wrong fixture");
    for (auto _ : state)
        GravaRemessaCustodia(*f.form);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

}  // namespace

BENCHMARK(RawBufferedWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DurableWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(WriteRemittance)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    // Targets: at least half the raw throughput, and at least half the durable write's.
    return bench::runWithApplication<QApplication>(argc, argv, "WriteRemittance", "RawBufferedWrite", 2.0,
                                                   [] { g_fixture.reset(); },
                                                   {{"WriteRemittance", "DurableWrite"}}, 2.0);
}
