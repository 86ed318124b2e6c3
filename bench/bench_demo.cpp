// The demonstration data at scale 1000 (100,000 titles and 100,000 checks) on a fresh in-memory schema,
// next to 200,000 rows of as many columns inserted raw through one prepared statement in one
// transaction. Far more than the baseline's time means the fill lost its transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <memory>

#include "BenchSupport.h"
#include "server/demo/DemoData.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

namespace {

constexpr int kEscala = 1000;
constexpr int kLinhas = 2 * 100 * kEscala;  // titles and checks

std::unique_ptr<server::SqliteConnection> esquema() {
    auto conn = server::SqliteConnection::open(":memory:", "VELTA");
    server::createSchema(*conn);
    return conn;
}

void RawInserts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto conn = esquema();
        sqlite3* db = conn->handle();
        sqlite3_exec(db,
                     "CREATE TABLE BASE (A INTEGER, B INTEGER, C TEXT, D REAL, E REAL, F INTEGER, G TEXT, "
                     "H INTEGER)",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BASE VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 1; i <= kLinhas; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, i % 7);
            sqlite3_bind_text(st, 3, "DOC-000000", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, i * 1.25);
            sqlite3_bind_double(st, 5, 46000 + i % 365);
            sqlite3_bind_int(st, 6, i % 3);
            sqlite3_bind_text(st, 7, "Cliente Demonstração", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 8, i % 11);
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        conn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

void FillDemoData(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto conn = esquema();
        state.ResumeTiming();
        server::fillDemoData(*conn, kEscala);
        state.PauseTiming();
        if (conn->scalar("SELECT COUNT(1) FROM VELTA_FIN.TITULO_RECEBER").asInt() != 100 * kEscala ||
            conn->scalar("SELECT COUNT(1) FROM VELTA_FIN.CHEQUE_PRE").asInt() != 100 * kEscala)
            state.SkipWithError("the scale did not give 100 titles and 100 checks per unit");
        conn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

}  // namespace

BENCHMARK(RawInserts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FillDemoData)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    // Target: within 25 times the raw inserts (about 12 times on a developer machine).
    return bench::runWithApplication<QCoreApplication>(argc, argv, "FillDemoData", "RawInserts", 25.0, [] {});
}
