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

// Written by the bank beside the fields above and not read: the demo data and the tests write whole
// records with them.
constexpr Faixa kCabecalhoFixo{1, 1};      // "0"
constexpr Faixa kDataProcessamento{2, 8};  // YYYYMMDD
constexpr Faixa kCabecalhoBanco{10, 13};   // "CUSTODIA00000"
constexpr Faixa kEmpresaCustodia{23, 6};
constexpr Faixa kCabecalhoCompe{29, 9};  // "080000237"
constexpr Faixa kDigitoAgencia{52, 4};   // "0000"
constexpr Faixa kZerosCheque{12, 2};     // "00", between the agency's C2 and the account
constexpr Faixa kValor{32, 17};          // cents
constexpr Faixa kZerosValor{49, 2};
constexpr Faixa kVencimento{52, 8};        // YYYYMMDD
constexpr Faixa kEmissao{60, 8};           // YYYYMMDD
constexpr Faixa kOcorrencia{68, 2};        // "01": included
constexpr Faixa kQuantidade{48, 9};        // trailer: details
constexpr Faixa kTotal{57, 17};            // trailer: cents
constexpr Faixa kNumeroRegistro{181, 10};  // every record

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
