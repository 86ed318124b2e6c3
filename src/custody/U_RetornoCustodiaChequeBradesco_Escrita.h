// The bank's return file written from the same layout table the reader uses: for the demo database,
// the tests and the benchmarks, which play the bank.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"

namespace custody::retorno {

class EscritaRetorno {
public:
    // dataProcessamento: YYYYMMDD.
    EscritaRetorno(std::string_view dataProcessamento, long long empresaCustodia, long long agencia,
                   long long conta) {
        std::string r = registro();
        poe(r, kCabecalhoFixo, "0");
        poe(r, kDataProcessamento, dataProcessamento);
        poe(r, kCabecalhoBanco, "CUSTODIA00000");
        poe(r, kEmpresaCustodia, digitos(empresaCustodia, kEmpresaCustodia.len));
        poe(r, kCabecalhoCompe, "080000237");
        poe(r, kAgencia, digitos(agencia, kAgencia.len));
        poe(r, kDigitoAgencia, "0000");
        poe(r, kConta, digitos(conta, kConta.len));
        poe(r, kServico, kCompe);
        emite(r);
    }

    // barra: the check's 30-digit magnetic line; item 0 leaves the item number blank, so the reader
    // finds the check by its magnetic line.
    void detalhe(std::string_view barra, long long item, long long valorCentavos, std::string_view vencimento,
                 std::string_view emissao) {
        std::string r = registro();
        std::size_t de = 0;
        for (const Faixa& f : kBarra) {
            poe(r, f, barra.substr(std::min(de, barra.size()), f.len));
            de += f.len;
        }
        poe(r, kZerosCheque, "00");
        poe(r, kValor, digitos(valorCentavos, kValor.len));
        poe(r, kZerosValor, "00");
        poe(r, kVencimento, vencimento);
        poe(r, kEmissao, emissao);
        poe(r, kOcorrencia, "01");
        if (item > 0)
            poe(r, kItem, digitos(item, kItem.len));
        ++quantidade_;
        total_ += valorCentavos;
        emite(r);
    }

    // The trailer, then the whole file (CR LF lines).
    std::string fecha() {
        std::string r = registro();
        poe(r, kTrailer, std::string(kTrailer.len, '9'));
        poe(r, kQuantidade, digitos(quantidade_, kQuantidade.len));
        poe(r, kTotal, digitos(total_, kTotal.len));
        emite(r);
        return std::move(arquivo_);
    }

    static std::string digitos(long long v, int largura) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*lld", largura, v);
        std::string s = buf;
        return s.size() > static_cast<std::size_t>(largura) ? s.substr(s.size() - largura) : s;
    }

private:
    static std::string registro() { return std::string(leiaute::kTamanhoRegistro, ' '); }
    static void poe(std::string& r, Faixa f, std::string_view texto) {
        r.replace(f.pos - 1, std::min<std::size_t>(texto.size(), f.len), texto.substr(0, f.len));
    }
    void emite(std::string& r) {
        poe(r, kNumeroRegistro, digitos(++linha_, kNumeroRegistro.len));
        arquivo_ += r;
        arquivo_ += "\r\n";
    }

    std::string arquivo_;
    long long linha_ = 0, quantidade_ = 0, total_ = 0;
};

}  // namespace custody::retorno
