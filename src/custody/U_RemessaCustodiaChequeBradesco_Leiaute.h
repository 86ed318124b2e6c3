// The records of the check-custody remittance file as data: each field's position, width, fill and
// source. The writer walks these tables; a position is fixed here and nowhere else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace custody::leiaute {

constexpr int kTamanhoRegistro = 250;
constexpr bool kDoLote = true;

enum class Fonte : std::uint8_t {
    Texto,        // fixed text
    Brancos,      // Espacos(len)
    Coluna,       // a column read as text, through FormataCampo
    Data,         // a column read as a date, YYYYMMDD
    Hora,         // a column read as a date-time, HHMMSS
    Barra,        // characters de..ate of CODIGO_BARRA, through FormataCampo
    TipoCheque,   // character de of CODIGO_BARRA as it stands
    Emitente,     // characters of CGC by the issuer's kind, through FormataCampo
    PorEmitente,  // texto for an issuer who is a client, outro for one who is not
};

struct Campo {
    int pos = 0, len = 0;
    Fonte fonte = Fonte::Texto;
    char tipo = 0;                // FormataCampo's kind
    const char* texto = nullptr;  // the text, or the column of a column source
    const char* outro = nullptr;
    int de = 0, ate = 0;        // CODIGO_BARRA; CGC of a company (CNPJ)
    int deCpf = 0, ateCpf = 0;  // CGC of a person (CPF); 0: none, zeros
    bool doLote = false;        // the column is the header dataset's
};

constexpr int comprimento(const char* s) {
    int n = 0;
    while (s[n])
        ++n;
    return n;
}
constexpr Campo texto(int pos, const char* t) {
    return {.pos = pos, .len = comprimento(t), .fonte = Fonte::Texto, .texto = t};
}
constexpr Campo brancos(int pos, int len) {
    return {.pos = pos, .len = len, .fonte = Fonte::Brancos};
}
constexpr Campo coluna(int pos, int len, char tipo, const char* col) {
    return {.pos = pos, .len = len, .fonte = Fonte::Coluna, .tipo = tipo, .texto = col};
}
constexpr Campo data(int pos, const char* col, bool doLote = false) {
    return {.pos = pos, .len = 8, .fonte = Fonte::Data, .texto = col, .doLote = doLote};
}
constexpr Campo hora(int pos, const char* col, bool doLote = false) {
    return {.pos = pos, .len = 6, .fonte = Fonte::Hora, .texto = col, .doLote = doLote};
}
constexpr Campo barra(int pos, int len, char tipo, int de, int ate) {
    return {.pos = pos, .len = len, .fonte = Fonte::Barra, .tipo = tipo, .de = de, .ate = ate};
}
constexpr Campo tipoCheque(int pos, int i) {
    return {.pos = pos, .len = 1, .fonte = Fonte::TipoCheque, .de = i, .ate = i};
}
constexpr Campo emitente(int pos, int len, int de, int ate, int deCpf, int ateCpf) {
    return {.pos = pos,
            .len = len,
            .fonte = Fonte::Emitente,
            .tipo = 'N',
            .de = de,
            .ate = ate,
            .deCpf = deCpf,
            .ateCpf = ateCpf};
}
constexpr Campo porEmitente(int pos, const char* cliente, const char* avulso) {
    return {.pos = pos,
            .len = comprimento(cliente),
            .fonte = Fonte::PorEmitente,
            .texto = cliente,
            .outro = avulso};
}

// Header, type "0". The account fields come from the first check (every check of a batch has the
// batch's account).
constexpr Campo kHeader[] = {
    texto(1, "0"),
    data(2, "DATA_ENVIO", kDoLote),
    texto(10, "CUSTODIA"),
    texto(18, "00000"),
    coluna(23, 6, 'N', "CODIGO_EMPRESA_CUSTODIA"),
    hora(29, "DATA_ENVIO", kDoLote),
    texto(35, "237"),
    coluna(38, 5, 'N', "CODIGO_AGENCIA"),
    coluna(43, 13, 'N', "NUMERO_CONTA"),
    coluna(56, 1, 'A', "DIGITO"),
    brancos(57, 1),
    coluna(58, 5, 'N', "CODIGO_FILIAL_CUSTODIA"),
    brancos(63, 118),
    texto(181, "0000000001"),
    brancos(191, 60),
};

// Detail, type "1", one per check. The magnetic line: bank 1-3, agency 4-7, C2 8, clearing 9-11,
// number 12-17, type 18, C1 19, account 20-29, C3 30.
constexpr Campo kDetalhe[] = {
    texto(1, "1"),
    barra(2, 3, 'A', 9, 11),
    barra(5, 3, 'A', 1, 3),
    barra(8, 4, 'A', 4, 7),
    barra(12, 1, 'A', 19, 19),
    barra(13, 12, 'N', 20, 29),
    barra(25, 1, 'A', 8, 8),
    barra(26, 6, 'A', 12, 17),
    barra(32, 1, 'A', 30, 30),
    coluna(33, 17, 'N', "VALOR_CHEQUE"),
    tipoCheque(50, 18),
    data(51, "DATA"),
    data(59, "VENCIMENTO"),
    emitente(67, 9, 1, 8, 1, 9),      // CNPJ root / CPF number
    emitente(76, 5, 9, 12, 0, 0),     // CNPJ branch / none
    emitente(81, 2, 13, 14, 10, 11),  // check digits
    texto(83, "000"),
    texto(86, "00000000000000000000"),
    coluna(106, 7, 'N', "ID_CUSTODIA_CHEQUE"),
    texto(113, "000"),
    porEmitente(116, "0004", "0006"),
    coluna(120, 12, 'N', "ID_CUSTODIA_CHEQUE"),
    coluna(132, 13, 'N', "ID_CUSTODIA_CHEQUE_ITEM"),
    brancos(145, 36),
    coluna(181, 10, 'N', "SEQUENCIAL_LINHA"),
    brancos(191, 60),
};

// Trailer, type "9", read while the item dataset stands on its last row.
constexpr Campo kTrailer[] = {
    texto(1, "9"),
    data(2, "DATA_ENVIO", kDoLote),
    texto(10, "CUSTODIA"),
    coluna(18, 9, 'N', "QTDE_REGISTROS"),
    coluna(27, 17, 'N', "VALOR_TOTAL"),
    brancos(44, 137),
    coluna(181, 10, 'N', "TOTAL_LINHAS"),
    brancos(191, 60),
};

// Every position written once, in order, and each fixed text as long as its field.
template <std::size_t N>
constexpr bool cobreRegistro(const Campo (&layout)[N]) {
    int pos = 1;
    for (const Campo& c : layout) {
        if (c.pos != pos || c.len <= 0)
            return false;
        if (c.fonte == Fonte::PorEmitente && comprimento(c.outro) != c.len)
            return false;
        const bool formatado =
            c.fonte == Fonte::Coluna || c.fonte == Fonte::Barra || c.fonte == Fonte::Emitente;
        if (formatado && c.tipo != 'A' && c.tipo != 'N')  // only these fill to the width
            return false;
        if ((c.ate - c.de + 1 > c.len) || (c.ateCpf - c.deCpf + 1 > c.len))  // slices fit their fields
            return false;
        pos += c.len;
    }
    return pos == kTamanhoRegistro + 1;
}
static_assert(cobreRegistro(kHeader));
static_assert(cobreRegistro(kDetalhe));
static_assert(cobreRegistro(kTrailer));

// Where the slices end: a text at least this long holds every slice whole.
constexpr std::size_t kFimBarra = 30;  // CODIGO_BARRA
constexpr std::size_t kFimCnpj = 14;   // CGC of a company
constexpr std::size_t kFimCpf = 11;    // CGC of a person

template <std::size_t N>
constexpr int fimDasFatias(const Campo (&layout)[N], Fonte fonte, bool cpf) {
    int fim = 0;
    for (const Campo& c : layout)
        if (c.fonte == fonte)
            fim = std::max(fim, cpf ? c.ateCpf : c.ate);
    return fim;
}
static_assert(fimDasFatias(kDetalhe, Fonte::Barra, false) == kFimBarra);
static_assert(fimDasFatias(kDetalhe, Fonte::Emitente, false) == kFimCnpj);
static_assert(fimDasFatias(kDetalhe, Fonte::Emitente, true) == kFimCpf);

}  // namespace custody::leiaute