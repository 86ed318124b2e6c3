// A 100,000-check custody remittance on the PostgreSQL server: the batch's checks fetched into the form's
// item dataset (checked as the screen checks them) and the file written from it by the writer, next to
// raw libpq running the same statement as the driver translates it (prepared once; every column of every
// row read, in text and in binary form) and the same bytes written durably, as the writer writes them
// (temporary file, fsync, rename, the folder synced). The phases apart: the fetch through the dataset
// and the writer alone, each next to its raw part.
//
// It needs a server and starts none: run it against a throw-away one with
//     scripts/pg-cluster run env VELTA_TEST_PG=1 build/bin/bench_pg_remessa
// It works in a database of its own, dropped at the end.
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "BenchSupport.h"
#include "custody/U_RemessaCustodiaChequeBradesco.h"
#include "db/Database.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "server/erp/postgres/ServerDatabase.h"
#include "server/postgres/PgConnection.h"

namespace {

constexpr int kCheques = 100000;

// The embedded benchmark's batch, made on the server: one pending batch of 100,000 checks whose issuers
// cycle through not-a-client, company and person. Days count from 1899-12-30, as the embedded engine's.
const char* kDados = R"(
INSERT INTO velta_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc) VALUES
  (10, 'Delta Comércio Ltda', 'J', '12345678000195'), (11, 'Maria Souza', 'F', '98765432100');
INSERT INTO velta_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_cliente, codigo_cliente_emitente,
  nome_emitente, codigo_banco, codigo_agencia, numero_conta, numero_cheque, codigo_barra, valor, data, vencimento)
SELECT i, 1, 10, CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN 10 ELSE 11 END, 'Emitente ' || i, 237,
  1000 + i % 3000, i::text, i % 900000,
  '237' || pg_catalog.lpad((i % 10000)::text, 4, '0') || '5018' || pg_catalog.lpad((i % 1000000)::text, 6, '0') ||
    '59' || pg_catalog.lpad(i::text, 10, '0') || '3',
  80 + (i % 150000) / 100.0,
  timestamp '1899-12-30' + (45600 + i % 60) * interval '1 day', timestamp '1899-12-30' + (45630 + i % 90) * interval '1 day'
FROM generate_series(1, 100000) i;
INSERT INTO velta_fin.custodia_cheque (id_custodia_cheque, codigo_empresa, data, sequencial_conta_corrente, situacao)
  VALUES (1, 1, timestamp '1899-12-30' + 45660 * interval '1 day', 1, 'P');
INSERT INTO velta_fin.custodia_cheque_item (id_custodia_cheque_item, id_custodia_cheque, sequencial_cheque_pre)
  SELECT sequencial_cheque_pre, 1, sequencial_cheque_pre FROM velta_fin.cheque_pre;
)";

struct Fixture {
    bench::PgBenchDatabase banco{"velta_bench_remessa"};
    std::unique_ptr<server::PgConnection> conn;
    db::Database database{"Velta_Host"};
    QTemporaryDir dir;
    std::unique_ptr<TF_RemessaCustodiaCheque> form;
    std::string bytes;  // the file as the writer made it, for the baseline to write again
    std::string translated;
    PGconn* raw = nullptr;
    std::string erro;  // why the baseline would not run the form's statement
    std::map<Oid, char> kinds;  // how the raw reading reads a column of each type: 'n', 'i', 't', 'd'

    Fixture() {
        server::createServerDatabase(banco.conninfo, [](server::PgConnection& c) {
            c.execNative(bench::kContaCustodiaPgSql);
            c.execNative(kDados);
        });
        conn = server::openServerDatabase(banco.conninfo);
        conn->execNative("VACUUM ANALYZE");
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

        translated = conn->translate(bench::sqlDe(TF_RemessaCustodiaCheque::kCheques));
        raw = bench::rawPgSession(banco.conninfo);
        // The very statement the form's dataset ran, with the parameter type the driver gave it.
        const std::optional<std::vector<Oid>> tipos = bench::driverParamTypes(conn->handle(), translated);
        if (!tipos)
            erro = "the form ran another statement than the baseline";
        PGresult* r = PQprepare(raw, "itens", translated.c_str(), tipos ? static_cast<int>(tipos->size()) : 0,
                                tipos ? tipos->data() : nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            erro += PQresultErrorMessage(r);
        PQclear(r);
        for (Oid o : {20, 21, 23})
            kinds[o] = 'i';
        kinds[1700] = 'n';
        kinds[1114] = 'd';
        r = PQexec(raw, "SELECT oid, typname FROM pg_type WHERE typname IN ('varchar2', 'nvarchar2', 'text', "
                        "'varchar', 'bpchar') OR (typname = 'date' AND typnamespace = 'oracle'::regnamespace)");
        for (int i = 0; i < PQntuples(r); ++i)
            kinds[static_cast<Oid>(std::stoul(PQgetvalue(r, i, 0)))] =
                std::strcmp(PQgetvalue(r, i, 1), "date") == 0 ? 'd' : 't';
        PQclear(r);
    }
    ~Fixture() {
        form.reset();
        database.unbind();
        conn.reset();
        PQfinish(raw);
    }
};

std::unique_ptr<Fixture> g_fixture;  // freed before the application object

Fixture& fixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

std::uint64_t be(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// NUMERIC's binary digits as a double, as a hand-written libpq program would read them.
double numeric(const char* p) {
    const int n = static_cast<std::int16_t>(be(p, 2)), weight = static_cast<std::int16_t>(be(p + 2, 2));
    double v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10000 + static_cast<double>(be(p + 8 + 2 * i, 2));
    for (int k = 0; k < n - 1 - weight; ++k)
        v /= 10000;
    for (int k = 0; k < weight - (n - 1); ++k)
        v *= 10000;
    return be(p + 4, 2) == 0x4000 ? -v : v;
}

// The prepared statement run for the batch and every column of every row read by its type; the row count.
int rawQuery(Fixture& f, int format) {
    const char* lote = "1";
    PGresult* r = PQexecPrepared(f.raw, "itens", 1, &lote, nullptr, nullptr, format);
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::vector<char> kind(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c)
        kind[static_cast<std::size_t>(c)] = f.kinds.count(PQftype(r, c)) ? f.kinds[PQftype(r, c)] : 't';
    double sum = 0;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            const char* v = PQgetvalue(r, i, c);
            switch (kind[static_cast<std::size_t>(c)]) {
                case 'n':
                    sum += format == 1 ? numeric(v) : std::strtod(v, nullptr);
                    break;
                case 'i':
                    sum += format == 1 ? static_cast<double>(be(v, PQgetlength(r, i, c)))
                                       : static_cast<double>(std::strtoll(v, nullptr, 10));
                    break;
                case 'd':
                    if (format == 1) {
                        sum += static_cast<double>(static_cast<std::int64_t>(be(v, 8))) / 86400e6;
                    } else {
                        int y, mo, d, h, mi, s;
                        std::sscanf(v, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
                        sum += y + mo + d + h + mi + s;
                    }
                    break;
                default:
                    sum += PQgetlength(r, i, c) + v[0];
            }
        }
    PQclear(r);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// The durable replace with nothing else, as bench_remessa's: one write of the bytes to a temporary file
// beside the target, fsync, rename over the target, fsync of the folder.
bool durableWrite(Fixture& f) {
    const std::string pasta = f.dir.path().toStdString();
    const std::string alvo = pasta + "/DURAVEL.REM", temporario = pasta + "/.DURAVEL.REM.bench.tmp";
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && ::write(fd, f.bytes.data(), f.bytes.size()) == static_cast<ssize_t>(f.bytes.size());
    ok = fd >= 0 && ::fsync(fd) == 0 && ok;
    ok = fd >= 0 && ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporario.c_str(), alvo.c_str()) == 0;
    const int dfd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dfd >= 0 && ::fsync(dfd) == 0 && ok;
    if (dfd >= 0)
        ::close(dfd);
    return ok;
}

bool fixtureOk(benchmark::State& state, Fixture& f) {
    if (f.form->Q_RemessaChequesCustodia.recordCount() != kCheques ||
        f.bytes.size() != static_cast<std::size_t>(kCheques + 2) * 252) {
        state.SkipWithError("wrong fixture");
        return false;
    }
    return true;
}

// The raw figure: the statement and its rows, then the file's bytes written durably.
void RawRemittance(benchmark::State& state, int format) {
    Fixture& f = fixture();
    if (!f.erro.empty())
        return state.SkipWithError(f.erro.c_str());
    for (auto _ : state) {
        if (rawQuery(f, format) != kCheques)
            state.SkipWithError("wrong row count");
        if (!durableWrite(f))
            state.SkipWithError("durable write failed");
    }
}
void RawRemittanceText(benchmark::State& state) {
    RawRemittance(state, 0);
}
void RawRemittanceBinary(benchmark::State& state) {
    RawRemittance(state, 1);
}

// The statement alone, in either form.
void RawQuery(benchmark::State& state, int format) {
    Fixture& f = fixture();
    if (!f.erro.empty())
        return state.SkipWithError(f.erro.c_str());
    for (auto _ : state)
        if (rawQuery(f, format) != kCheques)
            state.SkipWithError("wrong row count");
}
void RawQueryText(benchmark::State& state) {
    RawQuery(state, 0);
}
void RawQueryBinary(benchmark::State& state) {
    RawQuery(state, 1);
}

void DurableWrite(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        if (!durableWrite(f))
            state.SkipWithError("durable write failed");
}

// The form's item dataset opened again for the batch, as the screen opens it on the batch's row: the
// statement, every row fetched into the dataset, every check checked.
void FetchItems(benchmark::State& state) {
    Fixture& f = fixture();
    db::Query& itens = f.form->Q_RemessaChequesCustodia;
    for (auto _ : state) {
        itens.close();
        itens.open();
        if (itens.recordCount() != kCheques)
            state.SkipWithError("wrong row count");
    }
}

// The writer alone, from the open dataset (what bench_remessa measures on the embedded engine).
void WriteFromDataset(benchmark::State& state) {
    Fixture& f = fixture();
    if (!fixtureOk(state, f))
        return;
    for (auto _ : state)
        GravaRemessaCustodia(*f.form);
}

// The remittance: the items fetched through the form, then the file written from them.
void Remittance(benchmark::State& state) {
    Fixture& f = fixture();
    if (!fixtureOk(state, f))
        return;
    db::Query& itens = f.form->Q_RemessaChequesCustodia;
    for (auto _ : state) {
        itens.close();
        itens.open();
        GravaRemessaCustodia(*f.form);
    }
    if (itens.recordCount() != kCheques)
        state.SkipWithError("wrong row count");
}

}  // namespace

BENCHMARK(RawRemittanceText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawRemittanceBinary)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Remittance)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawQueryText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RawQueryBinary)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FetchItems)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DurableWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(WriteFromDataset)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    if (const std::optional<int> sem = bench::semServidorPg(argv[0]))
        return *sem;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Against the faster of raw libpq's two forms.
    auto faster = [&reporter](const std::string& text, const std::string& binary) {
        const double t = reporter.get(text), b = reporter.get(binary);
        return t > 0 && (b <= 0 || t < b) ? text : binary;
    };
    // The target: the remittance within twice the raw statement and write.
    bench::compare(reporter, "Remittance", faster("RawRemittanceText", "RawRemittanceBinary"), 2.0);
    // Where the time goes: the fetch through the dataset next to the raw statement, the writer next to
    // the durable write of its bytes.
    bench::compare(reporter, "FetchItems", faster("RawQueryText", "RawQueryBinary"), 2.0);
    bench::compare(reporter, "WriteFromDataset", "DurableWrite", 2.0);
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}
