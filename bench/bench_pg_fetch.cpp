// Fetching a 100,000-row query on the PostgreSQL server through the dataset, next to raw libpq running the
// same translated statement (prepared once; all rows read by type, in text and in binary form); the first
// 100 rows through the dataset; and what an open keeps in memory.
//
// It needs a server and starts none: run it against a throw-away one with
//     scripts/pg-cluster run build/bin/bench_pg_fetch
// (or with libpq's environment naming a server). It works in a database of its own, dropped at the end.
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "BenchSupport.h"
#include "db/Database.h"
#include "db/Query.h"
#include "server/postgres/PgConnection.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPrimeiras = 100;
const char* kSelect = "SELECT ID, NOME, VALOR, DATA FROM VELTA_FIN.BENCH_ROWS WHERE ID > :MINIMO";

struct Fixture {
    bench::PgBenchDatabase base{"velta_bench"};
    std::unique_ptr<server::PgConnection> conn;
    PGconn* raw = nullptr;
    std::string translated;
    db::Database database{"Data_Base"};
    Fixture() {
        conn = server::PgConnection::open(base.conninfo);
        conn->execNative(
            "CREATE EXTENSION IF NOT EXISTS orafce; CREATE SCHEMA velta; CREATE SCHEMA velta_fin;"
            "CREATE TABLE velta_fin.bench_rows (id numeric(10) PRIMARY KEY, nome varchar(40), valor "
            "numeric(15,2), "
            "data oracle.date);"
            "INSERT INTO velta_fin.bench_rows SELECT i, 'Cliente ' || i, i * 1.25, "
            "timestamp '2025-12-09' + (i % 365) * interval '1 day' FROM generate_series(1, 100000) i;");
        conn->execNative("VACUUM ANALYZE velta_fin.bench_rows");
        database.bindHandle(conn.get());
        translated = conn->translate(kSelect);
        raw = PQconnectdb(base.conninfo.c_str());
        PQclear(PQexec(raw, "SET search_path = velta, oracle, pg_catalog, public"));
        PQclear(PQprepare(raw, "raw", translated.c_str(), 0, nullptr));
    }
    ~Fixture() {
        database.unbind();
        conn.reset();
        PQfinish(raw);
    }
};

std::unique_ptr<Fixture>& fixtureSlot() {
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& fixture() {
    auto& f = fixtureSlot();
    if (!f)
        f = std::make_unique<Fixture>();
    return *f;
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

// Raw libpq: the prepared statement run, every row's columns read by type.
void RawLibpq(benchmark::State& state, int format) {
    Fixture& f = fixture();
    const char* minimo = "0";
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(f.raw, "raw", 1, &minimo, nullptr, nullptr, format);
        const int rows = PQntuples(r);
        double sum = 0;
        for (int i = 0; i < rows; ++i) {
            if (format == 1) {
                sum += numeric(PQgetvalue(r, i, 0));
                sum += PQgetvalue(r, i, 1)[0];
                sum += numeric(PQgetvalue(r, i, 2));
                sum += static_cast<double>(static_cast<std::int64_t>(be(PQgetvalue(r, i, 3), 8))) / 86400e6;
            } else {
                sum += std::strtod(PQgetvalue(r, i, 0), nullptr);
                sum += PQgetvalue(r, i, 1)[0];
                sum += std::strtod(PQgetvalue(r, i, 2), nullptr);
                int y, mo, d, h, mi, s;
                std::sscanf(PQgetvalue(r, i, 3), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
                sum += y + mo + d + h + mi + s;
            }
        }
        PQclear(r);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
}

void RawLibpqText(benchmark::State& state) {
    RawLibpq(state, 0);
}
void RawLibpqBinary(benchmark::State& state) {
    RawLibpq(state, 1);
}

void QueryOpenFetch(benchmark::State& state) {
    fixture();
    // One query for every run, as a form keeps its dataset.
    static db::Query q;
    if (q.sql().empty())
        q.setSqlText(kSelect);
    for (auto _ : state) {
        q.close();
        q.param("MINIMO").setAsInteger(0);
        q.open();
        db::Field& id = q.field("ID");
        db::Field& nome = q.field("NOME");
        db::Field& valor = q.field("VALOR");
        db::Field& data = q.field("DATA");
        long long rows = 0;
        double sum = 0;
        for (q.first(); !q.eof(); q.next()) {
            sum += static_cast<double>(id.value().asInt());
            const db::Value& t = nome.value();
            sum += t.isNull() ? 0 : std::get<std::string>(t.raw())[0];
            sum += valor.value().asDouble() + data.value().asDateTime().days;
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    q.close();
}

// The first 100 rows through the dataset: opened, read by field, the rest left on the server.
void QueryPrimeiras100(benchmark::State& state) {
    fixture();
    static db::Query q;
    if (q.sql().empty())
        q.setSqlText(kSelect);
    for (auto _ : state) {
        q.close();
        q.param("MINIMO").setAsInteger(0);
        q.open();
        long long rows = 0;
        for (; !q.eof() && rows < kPrimeiras; q.next())
            benchmark::DoNotOptimize(q.field("ID").value()), ++rows;
        if (rows != kPrimeiras)
            state.SkipWithError("wrong row count");
    }
    q.close();
}

// What an open keeps in memory: the dataset over the 100,000 rows, measured while open, and the same rows
// held whole in one PGresult as raw libpq's fetch keeps them.
void MemoriaAoAbrir(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::size_t heap = bench::heapInUse();
        {
            db::Query q;
            q.setSqlText(kSelect);
            q.param("MINIMO").setAsInteger(0);
            q.open();
            state.counters["dataset_KiB"] = double(bench::heapInUse() - heap) / 1024.0;
        }
        heap = bench::heapInUse();
        const char* minimo = "0";
        PGresult* r = PQexecPrepared(f.raw, "raw", 1, &minimo, nullptr, nullptr, 1);
        state.counters["pgresult_KiB"] = double(bench::heapInUse() - heap) / 1024.0;
        PQclear(r);
        std::printf("memory after opening 100000 rows: dataset %.0f KiB, raw result %.0f KiB\n",
                    state.counters["dataset_KiB"].value, state.counters["pgresult_KiB"].value);
    }
}

}  // namespace

BENCHMARK(MemoriaAoAbrir)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawLibpqText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RawLibpqBinary)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(QueryOpenFetch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(QueryPrimeiras100)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
    {
        PGconn* probe = PQconnectdb("dbname=postgres");
        const bool up = PQstatus(probe) == CONNECTION_OK;
        PQfinish(probe);
        if (!up) {
            std::fprintf(stderr,
                         "bench_pg_fetch: sem servidor PostgreSQL; rode com scripts/pg-cluster run %s\n",
                         argv[0]);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Against the faster of raw libpq's two forms.
    const bool text =
        reporter.get("RawLibpqText") > 0 && reporter.get("RawLibpqText") < reporter.get("RawLibpqBinary");
    bench::compare(reporter, "QueryOpenFetch", text ? "RawLibpqText" : "RawLibpqBinary", 1.5);
    fixtureSlot().reset();
    benchmark::Shutdown();
    return 0;
}
