// The return file's bytes as the reader takes them apart: encoding, line lengths, lines (checked against
// a plain splitter), fields and their text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "custody/U_RetornoCustodiaChequeBradesco_Arquivo.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"

using namespace custody::retorno;

namespace {

// CR LF, LF or a lone CR ends a line; the last one needs no end.
std::vector<std::string_view> linhasSimples(std::string_view b) {
    std::vector<std::string_view> out;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] != '\r' && b[i] != '\n')
            continue;
        out.push_back(b.substr(inicio, i - inicio));
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < b.size())
        out.push_back(b.substr(inicio));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)codificacao(bytes);
    try {
        confereLinhas(bytes, "fuzz");
    } catch (const ArquivoRecusado&) {
    }
    const std::vector<std::string_view> esperadas = linhasSimples(bytes);
    Linhas linhas(bytes);
    std::size_t n = 0;
    for (std::string_view linha; linhas.proxima(linha); ++n) {
        if (n >= esperadas.size() || linha != esperadas[n])
            std::abort();
        for (Faixa f : {kAgencia, kConta, kServico, kTrailer, kItem, kCheque})
            (void)textoAnsi(apara(campo(linha, f)));
        (void)utf8DeAnsi(apara(campo(linha, kCheque)));
        (void)soDigitos(apara(campo(linha, kItem)));
    }
    if (n != esperadas.size())
        std::abort();
    return 0;
}
