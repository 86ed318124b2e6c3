// The masks a screen puts on documents and magnetic lines: only the exact digit counts take them, and
// anything else is shown as stored.
#include <gtest/gtest.h>

#include "db/Value.h"
#include "ui/FormatoDocumento.h"

namespace {

// Runs one table of values through both ui::textoDocumento and ui::textoCmc7, so a value meant for
// one mask also shows what the other does with it. The choice rests on the digit count: 11 for a
// CPF, 14 for a CNPJ and 30 for a CMC-7 line. A second test covers ui::campoDeDocumento, which
// judges a field by its name alone.
TEST(FormatoDocumento, DocumentsAndMagneticLines) {
    // Separators belonging to the mask are dropped before counting, so "12345678/0001-95" has 14
    // digits and is masked afresh. Foreign ones block it: "<98765432100:" holds 11 digits yet
    // stays as it is. The 30 digits of a CMC-7 line split into groups of 8, 10 and 12.
    const struct {
        const char* nome;
        db::Value valor;
        const char* documento;
        const char* cmc7;
    } casos[] = {
        {"CPF", db::Value("98765432100"), "987.654.321-00", "98765432100"},
        {"CNPJ", db::Value("12345678000195"), "12.345.678/0001-95", "12345678000195"},
        {"CPF with a wrong digit is still masked", db::Value("98765432101"), "987.654.321-01", "98765432101"},
        {"CPF already masked", db::Value("987.654.321-00"), "987.654.321-00", "987.654.321-00"},
        {"CNPJ already masked", db::Value("12.345.678/0001-95"), "12.345.678/0001-95", "12.345.678/0001-95"},
        {"CNPJ half masked", db::Value("12345678/0001-95"), "12.345.678/0001-95", "12345678/0001-95"},
        {"CMC-7", db::Value("237002880180000015970000000003"), "237002880180000015970000000003",
         "<23700288<0180000015>970000000003:"},
        {"CMC-7 already printed", db::Value("<23700288<0180000015>970000000003:"),
         "<23700288<0180000015>970000000003:", "<23700288<0180000015>970000000003:"},
        {"CMC-7 as a reader spaces it", db::Value("23700288 0180000015 970000000003"),
         "23700288 0180000015 970000000003", "<23700288<0180000015>970000000003:"},
        {"ten digits", db::Value("9876543210"), "9876543210", "9876543210"},
        {"twelve digits", db::Value("987654321000"), "987654321000", "987654321000"},
        {"fifteen digits", db::Value("123456780001950"), "123456780001950", "123456780001950"},
        {"twenty-nine digits", db::Value("23700288018000001597000000000"), "23700288018000001597000000000",
         "23700288018000001597000000000"},
        {"thirty-one digits", db::Value("2370028801800000159700000000031"), "2370028801800000159700000000031",
         "2370028801800000159700000000031"},
        {"a letter among the digits", db::Value("9876543210X"), "9876543210X", "9876543210X"},
        {"the other mask's separators", db::Value("<98765432100:"), "<98765432100:", "<98765432100:"},
        {"text", db::Value("Isento"), "Isento", "Isento"},
        {"empty", db::Value(""), "", ""},
        {"NULL", db::Value(), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ui::textoDocumento(c.valor), QString::fromUtf8(c.documento));
        EXPECT_EQ(ui::textoCmc7(c.valor), QString::fromUtf8(c.cmc7));
    }
}

TEST(FormatoDocumento, FieldsThatHoldADocument) {
    // The document word may stand anywhere in the name and in either case, as long as an
    // underscore, slash, space or the name's end bounds it.
    for (const char* nome : {"CGC", "cgc", "CNPJ", "CPF", "CGC_EMITENTE", "CNPJ/CPF", "CPF do emitente", "EMITENTE_CPF",
                             "NUMERO_CNPJ_2"})
        EXPECT_TRUE(ui::campoDeDocumento(nome)) << nome;
    // A letter touching the word spoils the match, as in CPFX and XCPF, and so does a break inside
    // it, as in CP_F.
    for (const char* nome : {"", "CODIGO_CLIENTE", "CPFX", "CGCS", "XCPF", "CP_F", "NOME", "CODIGO_BARRA"})
        EXPECT_FALSE(ui::campoDeDocumento(nome)) << nome;
}

}  // namespace
