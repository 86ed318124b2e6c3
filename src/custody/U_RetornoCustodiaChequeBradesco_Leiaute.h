// The fields of the bank's check-custody return file that the reader uses, as data: where each one
// lies and which slices of a detail make the check's magnetic line. A position is fixed here and
// nowhere else.
#pragma once

#include "custody/U_RemessaCustodiaChequeBradesco_Leiaute.h"

namespace custody::retorno {

// Positions are 1-based; a line shorter than a field's end reads as if padded with blanks.
struct Faixa {
    int pos = 0, len = 0;
    constexpr int fim() const { return pos + len - 1; }
};

// Header, line 1.
constexpr Faixa kAgencia{48, 4};  // CODIGO_AGENCIA, format "0000"
constexpr Faixa kConta{56, 10};   // NUMERO_CONTA, format "0000000000"
constexpr Faixa kServico{78, 5};  // kCompe
constexpr const char* kCompe = "COMPE";
constexpr const char* kFormatoAgencia = "0000";
constexpr const char* kFormatoConta = "0000000000";

// Any later line whose first positions hold only nines (or nothing) is a trailer and is skipped.
constexpr Faixa kTrailer{1, 47};

// Detail.
constexpr Faixa kItem{132, 13};  // ID_CUSTODIA_CHEQUE_ITEM, where the remittance wrote it
constexpr Faixa kCheque{1, 53};  // T: the bank's part the magnetic line is rebuilt from

// The magnetic line (CMC-7) as slices of T, in its order: bank, agency, C2, clearing code, check
// number, check type, C1, account (ten digits), C3. C1 and C2 trade places against the remittance.
constexpr Faixa kBarra[] = {{4, 3}, {7, 4}, {11, 1}, {1, 3}, {25, 6}, {51, 1}, {24, 1}, {14, 10}, {31, 1}};

constexpr bool barraCabeEmT() {
    int total = 0;
    for (const Faixa& f : kBarra) {
        if (f.pos < kCheque.pos || f.fim() > kCheque.fim())
            return false;
        total += f.len;
    }
    return total == static_cast<int>(leiaute::kFimBarra);
}
static_assert(barraCabeEmT(), "the slices make a whole magnetic line and lie inside T");

// The item number must be read back exactly where the remittance wrote it.
constexpr bool itemComoNaRemessa() {
    for (const leiaute::Campo& c : leiaute::kDetalhe) {
        if (c.fonte != leiaute::Fonte::Coluna)
            continue;
        const char* a = c.texto;
        const char* b = "ID_CUSTODIA_CHEQUE_ITEM";
        while (*a && *a == *b)
            ++a, ++b;
        if (!*a && !*b)
            return c.pos == kItem.pos && c.len == kItem.len;
    }
    return false;
}
static_assert(itemComoNaRemessa(), "the item number stands at the same place in both files");

}  // namespace custody::retorno
