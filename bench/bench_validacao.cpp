// Validating 100,000 custody checks (CMC-7 line and issuer document, valid and invalid mixed), next to a
// plain loop over the same texts that only sums their digits. Pure C++: no database, no Qt.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hostforms/ValidacaoCheque.h"

namespace {

constexpr int kCheques = 100000;

struct Cheque {
    std::string_view cmc7, documento;
};

// Modulo-11 check digit with weights 2, 3, ... from the right, back to 2 after pesoMaximo (9 for a CNPJ;
// a CPF never wraps).
char dv11(std::string_view d, int pesoMaximo) {
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

std::string numero(unsigned long long v, int largura) {
    std::string s(largura, '0');
    for (int i = largura - 1; i >= 0 && v; --i, v /= 10)
        s[i] = static_cast<char>('0' + v % 10);
    return s;
}

char dv10(std::string_view d) {
    return static_cast<char>('0' + custody::digitoModulo10(d));
}

// One text arena and views into it, so both loops read the same bytes in the same order.
struct Lote {
    std::string arena;
    std::vector<Cheque> cheques;
    std::map<std::string, int> porStatus;

    Lote() {
        const char* bancos[] = {"001", "033", "104", "237", "341"};
        std::vector<std::pair<std::size_t, std::size_t>> pos;  // offset, size of each text
        auto guarda = [&](const std::string& s) {
            pos.emplace_back(arena.size(), s.size());
            arena += s;
        };
        for (int i = 0; i < kCheques; ++i) {
            const std::string g1 = std::string(bancos[i % 5]) + numero(i * 37 % 10000, 4);
            const std::string g2 = "018" + numero(i * 7919ULL % 1000000, 6) + "5";
            const std::string conta = numero(i * 104729ULL % 10000000000ULL, 10);
            std::string linha = g1 + dv10(g2) + g2 + dv10(g1) + conta + dv10(conta);
            if (i % 8 == 3)
                linha[29] = linha[29] == '9' ? '0' : static_cast<char>(linha[29] + 1);  // check digit off
            if (i % 16 == 5)
                linha.pop_back();  // a digit short
            if (i % 3 == 0 && linha.size() == 30)
                linha = "<" + linha.substr(0, 8) + "<" + linha.substr(8, 10) + ">" + linha.substr(18) + ":";
            guarda(linha);

            std::string doc;
            if (i % 2 == 0) {
                doc = numero(i * 48271ULL % 1000000000ULL, 9);
                doc += dv11(doc, 11);
                doc += dv11(doc, 11);
            } else {
                doc = numero(i * 16807ULL % 100000000ULL, 8) + "0001";
                doc += dv11(doc, 9);
                doc += dv11(doc, 9);
            }
            if (i % 7 == 3)
                doc.back() = doc.back() == '9' ? '0' : static_cast<char>(doc.back() + 1);
            if (i % 5 == 0)
                doc = doc.size() == 11 ? custody::formataCpf(doc) : custody::formataCnpj(doc);
            if (i % 50 == 13)
                doc.clear();
            guarda(doc);
        }
        for (std::size_t i = 0; i < pos.size(); i += 2) {
            cheques.push_back({std::string_view(arena).substr(pos[i].first, pos[i].second),
                               std::string_view(arena).substr(pos[i + 1].first, pos[i + 1].second)});
            ++porStatus[std::string(
                custody::validaCheque(cheques.back().cmc7, cheques.back().documento).texto)];
        }
    }
};

const Lote& lote() {
    static const Lote l;
    return l;
}

void SomaDigitos(benchmark::State& state) {
    const Lote& l = lote();
    for (auto _ : state) {
        unsigned soma = 0;
        for (const Cheque& c : l.cheques) {
            for (char ch : c.cmc7)
                if (ch >= '0' && ch <= '9')
                    soma += static_cast<unsigned>(ch - '0');
            for (char ch : c.documento)
                if (ch >= '0' && ch <= '9')
                    soma += static_cast<unsigned>(ch - '0');
        }
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kCheques);
}

void ValidaCheques(benchmark::State& state) {
    const Lote& l = lote();
    for (auto _ : state) {
        int ok = 0;
        for (const Cheque& c : l.cheques)
            ok += custody::validaCheque(c.cmc7, c.documento).status == custody::StatusCheque::Ok;
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * kCheques);
}

// Remembers each benchmark's real and CPU time per iteration in milliseconds, to print the figure by its
// baseline.
class Registro : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    struct Tempos {
        double real = 0, cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                const double ms = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
                tempos[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = {
                    r.GetAdjustedRealTime() * ms, r.GetAdjustedCPUTime() * ms};
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Tempos> tempos;
};

}  // namespace

BENCHMARK(SomaDigitos)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ValidaCheques)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d checks:", kCheques);
    for (const auto& [texto, n] : lote().porStatus)
        std::printf("  %s %d", texto.c_str(), n);
    std::printf("\n");
    // Colours only on a terminal: a custom reporter does not follow --benchmark_color.
    Registro registro(isatty(STDOUT_FILENO) ? Registro::OO_Defaults : Registro::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&registro);
    const Registro::Tempos f = registro.tempos["ValidaCheques"], b = registro.tempos["SomaDigitos"];
    if (f.cpu > 0 && b.cpu > 0) {
        // Target: at most 2.5 times the baseline, i.e. a few milliseconds for 100,000 checks where a plain
        // pass over their digits takes one or two. Judged on the ratio of CPU times: on a shared machine
        // the absolute figures move with the load, and real time counts the time others run.
        const double razao = f.cpu / b.cpu;
        std::printf(
            "\n%-32s %9.3f ms real %9.3f ms CPU (%.0f ns a check)\n%-32s %9.3f ms real %9.3f ms CPU\n"
            "ratio %.2fx real, %.2fx CPU (target at most 2.50x CPU): %s\n",
            "ValidaCheques (100,000 checks)", f.real, f.cpu, f.cpu * 1e6 / kCheques, "SomaDigitos (baseline)",
            b.real, b.cpu, f.real / b.real, razao, razao <= 2.5 ? "met" : "NOT MET");
        std::fflush(stdout);
    }
    benchmark::Shutdown();
    return 0;
}
