// Shared by the benchmarks: a console reporter that remembers each benchmark's time per iteration,
// so a run can print a figure next to its baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include "server/postgres/PgDialect.h"

namespace bench {

// Company 1 and its Bradesco custody account 1 (agency 3391, account 12345), in SQLite's own SQL.
inline constexpr const char* kContaCustodiaSql = R"(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Indústria Ltda');
INSERT INTO BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) VALUES (1, 237, 3391, 'Centro');
INSERT INTO CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,
  CODIGO_EMPRESA, ATIVA, CODIGO_EMPRESA_CUSTODIA, CODIGO_FILIAL_CUSTODIA, REMESSA_CUSTODIA_CHEQUE)
  VALUES (1, 1, 12345, '7', 'Bradesco Custódia', 1, 'S', 4321, 12, 1);
)";

// The same rows in PostgreSQL's own SQL, for a server database.
inline constexpr const char* kContaCustodiaPgSql = R"(
INSERT INTO velta_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Alfa Indústria Ltda');
INSERT INTO velta_fin.banco (codigo_banco, nome) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO velta_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) VALUES (1, 237, 3391, 'Centro');
INSERT INTO velta_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, digito, nome,
  codigo_empresa, ativa, codigo_empresa_custodia, codigo_filial_custodia, remessa_custodia_cheque)
  VALUES (1, 1, 12345, '7', 'Bradesco Custódia', 1, 'S', 4321, 12, 1);
)";

// A benchmark on a PostgreSQL server runs when VELTA_TEST_PG says libpq's environment (PGHOST, PGUSER,
// PGPASSFILE, ...) names one. Otherwise the exit status: 0 after one line saying how to run it, 1 when
// the server named does not answer.
inline std::optional<int> semServidorPg(const char* programa) {
    const char* v = std::getenv("VELTA_TEST_PG");
    if (!v || !*v || std::string(v) == "0") {
        std::printf("%s: sem servidor PostgreSQL; rode com scripts/pg-cluster run env VELTA_TEST_PG=1 %s\n",
                    programa, programa);
        return 0;
    }
    PGconn* c = PQconnectdb("dbname=postgres");
    const bool up = PQstatus(c) == CONNECTION_OK;
    if (!up)
        std::fprintf(stderr, "%s: VELTA_TEST_PG=1, mas o servidor não atendeu: %s", programa, PQerrorMessage(c));
    PQfinish(c);
    return up ? std::nullopt : std::optional<int>(1);
}

// Runs SQL on the server's maintenance database; false (the error on stderr) when it fails.
inline bool pgMaintenance(const std::string& sql) {
    PGconn* c = PQconnectdb("dbname=postgres");
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "does not exist, skipping"
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "%s", PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    return ok;
}

// An empty database of the benchmark's own on the server, dropped with the object.
struct PgBenchDatabase {
    explicit PgBenchDatabase(const std::string& prefixo)
        : name(prefixo + "_" + std::to_string(::getpid())), conninfo("dbname=" + name) {
        pgMaintenance("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        pgMaintenance("CREATE DATABASE " + name);
    }
    ~PgBenchDatabase() { pgMaintenance("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"); }
    PgBenchDatabase(const PgBenchDatabase&) = delete;
    PgBenchDatabase& operator=(const PgBenchDatabase&) = delete;
    std::string name, conninfo;
};

// A raw libpq session on a database, set up as the driver sets up its own, with the session's helper
// functions its translations call.
inline PGconn* rawPgSession(const std::string& conninfo) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* zona = PQexec(c, "SELECT current_setting('TimeZone')");
    const std::string fuso = PQntuples(zona) == 1 ? PQgetvalue(zona, 0, 0) : "UTC";
    PQclear(zona);
    const std::string setup = "SET search_path = velta, oracle, pg_catalog, public; SET DateStyle = 'ISO, DMY'; "
                              "SET TimeZone = 'UTC'; SET client_encoding = 'UTF8'; SET IntervalStyle = 'postgres';" +
                              server::pg::helperSql(fuso);
    PGresult* r = PQexec(c, setup.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "%s", PQresultErrorMessage(r));
    PQclear(r);
    return c;
}

// A statement's lines as one text.
inline std::string textoDe(const std::vector<std::string>& linhas) {
    std::string sql;
    for (const std::string& l : linhas)
        sql += l + "\n";
    return sql;
}

// The parameter types the driver's session prepared a PostgreSQL text with (the text exactly as the
// driver sent it), so a raw baseline prepares the very statement; none when the session has not
// prepared it, and then the texts it has are listed on stderr.
inline std::optional<std::vector<Oid>> driverParamTypes(PGconn* driver, const std::string& pgSql) {
    const char* valor = pgSql.c_str();
    PGresult* r = PQexecParams(driver,
                               "SELECT array_to_string(parameter_types::oid[], ',') FROM pg_prepared_statements "
                               "WHERE statement = $1 LIMIT 1",
                               1, nullptr, &valor, nullptr, nullptr, 0);
    if (PQntuples(r) != 1) {
        PQclear(r);
        std::fprintf(stderr, "not prepared by the driver's session:\n%s\nwhat it prepared:\n", pgSql.c_str());
        r = PQexec(driver, "SELECT statement FROM pg_prepared_statements");
        for (int i = 0; i < PQntuples(r); ++i)
            std::fprintf(stderr, "%s\n", PQgetvalue(r, i, 0));
        PQclear(r);
        return std::nullopt;
    }
    std::vector<Oid> tipos;
    for (const char* t = PQgetvalue(r, 0, 0); *t;) {
        char* fim = nullptr;
        tipos.push_back(static_cast<Oid>(std::strtoul(t, &fim, 10)));
        t = *fim ? fim + 1 : fim;
    }
    PQclear(r);
    return tipos;
}

// A dataset's text: its lines joined as a query joins them.
inline std::string sqlDe(const std::vector<std::string>& linhas) {
    std::string sql;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        sql += (i ? "\n" : "") + linhas[i];
    return sql;
}

// The raw baseline of a fetch: SQLite's own prepare once, then per iteration every row stepped and
// every column read by its type, as a dataset's fetch would. Every parameter is bound to the value.
inline void rawStep(benchmark::State& state, sqlite3* db, const std::string& sql, int parametro, long long linhas) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
        sqlite3_bind_int(st, i, parametro);
    const int colunas = sqlite3_column_count(st);
    for (auto _ : state) {
        sqlite3_reset(st);
        long long rows = 0;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, c); break;
                default: break;
                }
            }
            ++rows;
        }
        if (rows != linhas)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
}

// The first `primeiras` rows of the same statement, stepped and read as rawStep does: the time SQLite
// takes before a screen of rows could show.
inline void rawStepFirst(benchmark::State& state, sqlite3* db, const std::string& sql, int parametro,
                         long long primeiras) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
        sqlite3_bind_int(st, i, parametro);
    const int colunas = sqlite3_column_count(st);
    for (auto _ : state) {
        sqlite3_reset(st);
        long long rows = 0;
        double sum = 0;
        while (rows < primeiras && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, c); break;
                default: break;
                }
            }
            ++rows;
        }
        if (rows != primeiras)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
}

// Bytes the heap hands out now (malloc's own count, so memory freed and reused elsewhere does not hide
// what an open keeps), and the resident set in KiB.
inline std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
inline long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            // With --benchmark_repetitions the median stands for the benchmark; without, its one run.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = r.run_name.function_name;
            if (!median && medians.count(name))
                continue;
            if (median)
                medians.insert(name);
            seconds[name] = r.GetAdjustedRealTime() / 1e9 *
                            (r.time_unit == benchmark::kMillisecond   ? 1e6
                             : r.time_unit == benchmark::kMicrosecond ? 1e3
                             : r.time_unit == benchmark::kSecond      ? 1e9
                                                                      : 1.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }
    std::map<std::string, double> seconds;
    std::set<std::string> medians;
};

// Prints "figure vs baseline: ratio (target ...)" and whether the target holds; medians when repeated.
inline void compare(const RecordingReporter& rep, const std::string& figure, const std::string& baseline,
                    double maxRatio) {
    double f = rep.get(figure), b = rep.get(baseline);
    if (f <= 0 || b <= 0)
        return;
    double ratio = f / b;
    std::printf("%-40s %10.3f ms\n%-40s %10.3f ms\nratio %.2fx (target at most %.2fx): %s\n\n",
                figure.c_str(), f * 1e3, baseline.c_str(), b * 1e3, ratio, maxRatio,
                ratio <= maxRatio ? "met" : "NOT MET");
}

// A figure, its baseline and the most it may take.
struct Comparison {
    std::string figure, baseline;
    double maxRatio;
};

// The main of a benchmark whose forms need a QApplication (offscreen unless told otherwise): runs the
// benchmarks, prints each comparison, then runs cleanup while the application still lives.
template <class App, class Cleanup>
int runWithApplication(int argc, char** argv, const std::vector<Comparison>& comparisons, Cleanup cleanup) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const Comparison& c : comparisons)
        compare(reporter, c.figure, c.baseline, c.maxRatio);
    cleanup();
    benchmark::Shutdown();
    return 0;
}

// The same with one figure and its baseline first, then others under one target.
template <class App, class Cleanup>
int runWithApplication(int argc, char** argv, const std::string& figure, const std::string& baseline,
                       double maxRatio, Cleanup cleanup,
                       const std::vector<std::pair<std::string, std::string>>& also = {},
                       double alsoMaxRatio = 0) {
    std::vector<Comparison> comparisons{{figure, baseline, maxRatio}};
    for (const auto& [f, b] : also)
        comparisons.push_back({f, b, alsoMaxRatio});
    return runWithApplication<App>(argc, argv, comparisons, cleanup);
}

}  // namespace bench
