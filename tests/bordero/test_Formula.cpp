// The interest formula evaluator: what formulas yield (spreadsheet precedence, functions, errors and
// coercions), which texts do not parse and where, the CDI interest of a title against a hand
// computation, and one parsed formula evaluated over many titles.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bordero/Formula.h"

// The bytes in use at their peak, counted while picoDeMemoria runs (the rest of the room's tests only
// pay for the flag).
namespace {
std::atomic<bool> gContando{false};
std::atomic<long long> gEmUso{0}, gPico{0};

void* aloca(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    if (gContando) {
        long long agora = gEmUso += static_cast<long long>(malloc_usable_size(p));
        for (long long pico = gPico; agora > pico && !gPico.compare_exchange_weak(pico, agora);) {
        }
    }
    return p;
}
void libera(void* p) noexcept {
    if (p && gContando)
        gEmUso -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

long long picoDeMemoria(const std::function<void()>& f) {
    gEmUso = 0;
    gPico = 0;
    gContando = true;
    f();
    gContando = false;
    return gPico;
}
}  // namespace

void* operator new(std::size_t n) {
    return aloca(n);
}
void* operator new[](std::size_t n) {
    return aloca(n);
}
void operator delete(void* p) noexcept {
    libera(p);
}
void operator delete[](void* p) noexcept {
    libera(p);
}
void operator delete(void* p, std::size_t) noexcept {
    libera(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    libera(p);
}

namespace bordero {

// Prints values in failure messages (static: other test files of the room may print them too), numbers
// to the last bit.
static void PrintTo(const FormulaValue& v, std::ostream* os) {
    static const char* const kKinds[] = {"number", "text", "boolean", "error", "empty"};
    *os << kKinds[int(v.kind)] << ' ';
    if (v.kind == FormulaValue::Kind::Number)
        *os << std::setprecision(17) << v.number;
    else if (v.text.size() > 60)
        *os << v.text.substr(0, 40) << "... (" << v.text.size() << " bytes)";
    else
        *os << toText(v);
}

namespace {

using E = FormulaError;

FormulaValue T(const char* s) {
    return FormulaValue::ofText(s);
}
FormulaValue B(bool b) {
    return FormulaValue::ofBoolean(b);
}
FormulaValue Err(FormulaError e) {
    return FormulaValue::ofError(e);
}

// The named cells every case of the table may read.
const FormulaNames kNomes = {
    {"VALOR", 1000.0}, {"TAXA", 2.5},        {"NOME", T("abc")},    {"NUM_TEXTO", T("2")},
    {"SIM", B(true)},  {"ERRO", Err(E::NA)}, {"A1", 10.0},          {"B2", 20.0},
    {"PLAN1!A1", 7.0}, {"PLAN 1!B2", 5.0},   {"VALOR.BASE", 100.0}, {"_X", 1.0},
};

struct Caso {
    const char* formula;
    FormulaValue esperado;
};

const Caso kCasos[] = {
    // precedence, lowest to highest: comparison, &, + -, * /, ^, %, negation
    {"=1+2*3", 7.0},
    {"(1+2)*3", 9.0},
    {"2*3^2", 18.0},
    {"10-4-3", 3.0},
    {"12/3/2", 2.0},
    {"1+2=3", B(true)},
    {"1+2&3", T("33")},
    {"\"a\"&1=\"A1\"", B(true)},
    {"-2^2", 4.0},
    {"0-2^2", -4.0},
    {"-VALOR^2", 1e6},
    {"2^-1", 0.5},
    {"2^3^2", 64.0},
    {"--3", 3.0},
    {"--\"5\"", 5.0},
    {"-+-\"5\"", 5.0},
    {"+\"5\"", T("5")},
    {"--SIM", 1.0},
    {"SUM(--NUM_TEXTO,1)", 3.0},
    {"--\"abc\"", Err(E::Value)},
    {"50%", 0.5},
    {"VALOR*TAXA%", 25.0},
    {"(1+1)%", 0.02},
    {"2^200%", 4.0},
    {"-50%*2", -1.0},
    {"1E-3*1E3", 1.0},
    {".5+1.", 1.5},
    {"  =  1 +\t1 ", 2.0},
    {"10-IF(TRUE,1,2)", 9.0},
    {"10-2*3", 4.0},
    // comparisons: text ignores case; numbers < text < booleans; no coercion across kinds
    {"2<3", B(true)},
    {"2<=2", B(true)},
    {"3>=4", B(false)},
    {"4>=4", B(true)},
    {"3>2", B(true)},
    {"3>3", B(false)},
    {"3<3", B(false)},
    {"1<>1", B(false)},
    {"\"abc\"=\"ABC\"", B(true)},
    {"\"a\"<\"B\"", B(true)},
    {"\"ab\"<\"a\"", B(false)},
    {"\"2\"=2", B(false)},
    {"1E9<\"0\"", B(true)},
    {"\"z\"<FALSE", B(true)},
    {"0.1+0.2=0.3", B(true)},
    {"0.1+0.2<0.3", B(false)},
    // concatenation shows numbers with 15 digits
    {"\"a\"&\"b\"", T("ab")},
    {"0.1+0.2&\"\"", T("0.3")},
    {"1E20&\"\"", T("1E+20")},
    {"TRUE&1", T("TRUE1")},
    {"\"diz \"\"oi\"\"\"", T("diz \"oi\"")},
    {"NOME&VALOR", T("abc1000")},
    // text and booleans in arithmetic
    {"\"2\"+1", 3.0},
    {"\" 2.5 \"*2", 5.0},
    {"\"50%\"*10", 5.0},
    {"\"1E2\"/4", 25.0},
    {"\"-3\"-1", -4.0},
    {"NUM_TEXTO*3", 6.0},
    {"-\"3\"", -3.0},
    {"TRUE+SIM", 2.0},
    {"SUM(\"2\",TRUE,3)", 6.0},
    {"\"abc\"+1", Err(E::Value)},
    {"\"\"+1", Err(E::Value)},
    {"\"0x10\"+1", Err(E::Value)},
    {"\"inf\"+1", Err(E::Value)},
    {"ABS(NOME)", Err(E::Value)},
    // functions, names in any case
    {"ABS(-2.5)", 2.5},
    {"round(2.5,0)", 3.0},
    {"ROUND(-2.5,0)", -3.0},
    {"ROUND(1.005,2)", 1.01},
    {"ROUND(-1.005,2)", -1.01},
    {"ROUND(2.675,2)", 2.68},
    {"ROUND(0.285,2)", 0.29},
    {"ROUND(1.25,1)", 1.3},
    {"ROUND(1.2345,2.9)", 1.23},
    {"ROUND(1234.5678,-2)", 1200.0},
    {"ROUND(150,-2)", 200.0},
    {"ROUND(-150,-2)", -200.0},
    {"ROUND(1/3,3)", 0.333},
    {"ROUND(2/3,2)", 0.67},
    {"ROUND(-2/3,2)", -0.67},
    {"ROUNDUP(3.2,0)", 4.0},
    {"ROUNDUP(-3.2,0)", -4.0},
    {"ROUNDUP(1.1,1)", 1.1},
    {"ROUNDUP(1.001,2)", 1.01},
    {"ROUNDUP(31415,-2)", 31500.0},
    {"ROUNDUP(0.001,-2)", 100.0},
    {"ROUNDDOWN(3.7,0)", 3.0},
    {"ROUNDDOWN(-3.7,0)", -3.0},
    {"ROUNDDOWN(0.3*3,1)", 0.9},
    {"ROUNDDOWN(4.35*100,0)", 435.0},
    {"TRUNC(-3.7)", -3.0},
    {"TRUNC(3.789,2)", 3.78},
    {"TRUNC(-3.789,1)", -3.7},
    {"INT(2.7)", 2.0},
    {"INT(-2.5)", -3.0},
    {"INT(-2)", -2.0},
    {"INT((0.1+0.2)*10)", 3.0},
    {"POWER(2,10)", 1024.0},
    {"POWER(-2,3)", -8.0},
    {"EXP(1)", std::exp(1.0)},
    {"LN(EXP(2))", std::log(std::exp(2.0))},
    {"LOG(1000)", 3.0},
    {"LOG(8,2)", 3.0},
    {"LOG10(0.001)", -3.0},
    {"SQRT(16)", 4.0},
    {"SQRT(0)", 0.0},
    {"MIN(3,-1,2)", -1.0},
    {"MAX(3,-1,2)", 3.0},
    {"SUM(1,2,3.5)", 6.5},
    {"AVERAGE(1,2,4)", 7.0 / 3},
    {"MOD(7,3)", 1.0},
    {"MOD(-7,3)", 2.0},
    {"MOD(7,-3)", -2.0},
    {"MOD(-7,-3)", -1.0},
    {"MOD(7.5,2)", 1.5},
    {"IF(1>2,\"a\",\"b\")", T("b")},
    {"IF(0,1)", B(false)},
    {"IF(\"true\",1,2)", 1.0},
    {"IF(TRUE,1,1/0)", 1.0},
    {"IF(FALSE,1/0,2)", 2.0},
    {"2*IF(TRUE,1,1/0)+1", 3.0},
    {"IFERROR(1/0,\"x\")", T("x")},
    {"IFERROR(5,1/0)", 5.0},
    {"IFERROR(SQRT(-1),-1)", -1.0},
    {"IFERROR(DESCONHECIDO,0)", 0.0},
    {"2*IFERROR(FOO(5),1)", 2.0},
    {"AND(TRUE,1,2>1)", B(true)},
    {"AND(TRUE,0)", B(false)},
    {"OR(FALSE,0)", B(false)},
    {"OR(0,\"TRUE\")", B(true)},
    {"NOT(0)", B(true)},
    {"NOT(2)", B(false)},
    {"TRUE()", B(true)},
    // error values and how they travel
    {"1/0", Err(E::Div0)},
    {"VALOR/(TAXA-2.5)", Err(E::Div0)},
    {"MOD(1,0)", Err(E::Div0)},
    {"POWER(0,-1)", Err(E::Div0)},
    {"LOG(5,1)", Err(E::Div0)},
    {"SQRT(-1)", Err(E::Num)},
    {"LN(0)", Err(E::Num)},
    {"LN(-1)", Err(E::Num)},
    {"LOG(-1)", Err(E::Num)},
    {"LOG(10,0)", Err(E::Num)},
    {"LOG10(0)", Err(E::Num)},
    {"POWER(0,0)", Err(E::Num)},
    {"POWER(-8,1/3)", Err(E::Num)},
    {"EXP(1000)", Err(E::Num)},
    {"1E308*10", Err(E::Num)},
    {"2^1024", Err(E::Num)},
    {"FOO(1)", Err(E::Name)},
    {"FOO(1/0)", Err(E::Name)},
    {"DESCONHECIDO+1", Err(E::Name)},
    {"1/0+DESCONHECIDO", Err(E::Div0)},
    {"DESCONHECIDO+1/0", Err(E::Name)},
    {"\"x\"+1/0", Err(E::Value)},
    {"ERRO*2", Err(E::NA)},
    {"#N/A+1", Err(E::NA)},
    {"#div/0!", Err(E::Div0)},
    {"-(1/0)", Err(E::Div0)},
    {"(1/0)%", Err(E::Div0)},
    {"1/0&\"x\"", Err(E::Div0)},
    {"1/0=1", Err(E::Div0)},
    {"ROUND(1/0,2)", Err(E::Div0)},
    {"ROUND(2,1/0)", Err(E::Div0)},
    {"SUM(1,SQRT(-1),1/0)", Err(E::Num)},
    {"AND(FALSE,1/0)", Err(E::Div0)},
    {"NOT(ERRO)", Err(E::NA)},
    {"IF(1/0,1,2)", Err(E::Div0)},
    {"IF(\"x\",1,2)", Err(E::Value)},
    {"IF(TRUE,1/0,2)", Err(E::Div0)},
    // names and cell references through the one lookup
    {"valor*2", 2000.0},
    {"A1+B2", 30.0},
    {"$A$1+B$2", 30.0},
    {"a$1", 10.0},
    {"Plan1!A1", 7.0},
    {"plan1!$a$1", 7.0},
    {"'Plan 1'!B2", 5.0},
    {"Valor.Base+_x", 101.0},
    {"Plan2!A1", Err(E::Name)},
};

TEST(Formula, TabelaDeFormulas) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.formula);
        try {
            EXPECT_EQ(Formula::parse(c.formula).evaluate(kNomes), c.esperado);
        } catch (const FormulaInvalida& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// An empty cell (a title field that is null) as a spreadsheet reads it: 0 in arithmetic, "" in
// text, FALSE as a condition, equal to each of them, skipped by SUM, MIN, MAX, AVERAGE, AND and OR.
TEST(Formula, CelulaVaziaComoNaPlanilha) {
    const FormulaNames nomes = {{"VALOR", 1000.0},
                                {"TAXA", 2.5},
                                {"DIAS", 30.0},
                                {"TETO", FormulaValue::ofEmpty()},
                                {"OUTRA", FormulaValue::ofEmpty()}};
    // clang-format off
    const Caso casos[] = {
        // 1000 * 2.5 / 100 * 30 / 30: MIN skips the empty ceiling
        {"ROUND(VALOR*MIN(TAXA,TETO)/100*DIAS/30,2)", 25.0},
        {"MIN(TAXA,TETO)", 2.5}, {"MAX(-1,TETO)", -1.0}, {"AVERAGE(2,TETO,4)", 3.0}, {"SUM(TETO,1)", 1.0},
        {"MIN(TETO)", 0.0}, {"MAX(TETO,OUTRA)", 0.0}, {"AVERAGE(TETO)", Err(E::Div0)},
        {"TETO", 0.0}, {"IF(TRUE,TETO)", 0.0}, {"TETO+1", 1.0}, {"-TETO", 0.0}, {"TETO*VALOR", 0.0},
        {"TETO%", 0.0}, {"VALOR/TETO", Err(E::Div0)}, {"ROUND(TETO,2)", 0.0},
        {"TETO=\"\"", B(true)}, {"TETO=0", B(true)}, {"TETO=FALSE", B(true)}, {"TETO=OUTRA", B(true)},
        {"TETO<>\"\"", B(false)}, {"TETO<1", B(true)}, {"TETO>-1", B(true)}, {"TETO<\"a\"", B(true)},
        {"TETO<TRUE", B(true)}, {"\"\"=TETO", B(true)}, {"0<TETO", B(false)},
        {"TETO&\"x\"", T("x")}, {"\"x\"&TETO&TETO", T("x")},
        {"IF(TETO,1,2)", 2.0}, {"NOT(TETO)", B(true)}, {"AND(TRUE,TETO)", B(true)}, {"OR(TETO,FALSE)", B(false)},
        {"AND(TETO)", Err(E::Value)},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(nomes), c.esperado);
    }
}

// A name is a cell: SUM, MIN, MAX and AVERAGE skip the text and booleans it holds, AND and OR its
// text, where the same values typed as arguments count (or give #VALUE!).
TEST(Formula, NomesSaoReferenciasNasFuncoesDeIntervalo) {
    // clang-format off
    const Caso casos[] = {
        {"SUM(NUM_TEXTO,SIM,3)", 3.0}, {"SUM(\"2\",TRUE,3)", 6.0},
        {"SUM(NOME,1)", 1.0}, {"SUM(\"abc\",1)", Err(E::Value)},
        {"MAX(SIM,-1)", -1.0}, {"MIN(NUM_TEXTO,5)", 5.0}, {"MAX(NOME)", 0.0},
        {"AVERAGE(NUM_TEXTO,4,SIM)", 4.0}, {"AVERAGE(NOME)", Err(E::Div0)},
        {"SUM(ERRO,1)", Err(E::NA)}, {"SUM(-SIM,2)", 1.0}, {"SUM(NUM_TEXTO*1,1)", 3.0},
        {"SUM(IF(TRUE,NUM_TEXTO),1)", 1.0},
        {"AND(NOME,TRUE)", B(true)}, {"AND(SIM,0)", B(false)}, {"OR(NUM_TEXTO,FALSE)", B(false)},
        {"OR(NOME)", Err(E::Value)}, {"AND(\"abc\",TRUE)", Err(E::Value)}, {"OR(SIM)", B(true)},
        {"NUM_TEXTO*3", 6.0}, {"NOME&SIM", T("abcTRUE")},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(kNomes), c.esperado);
    }
}

// Text compares without case for any letter (Unicode case folding), the letters before their
// accents; names match the same way.
TEST(Formula, TextoENomesEmPortugues) {
    const FormulaNames nomes = {{"JURO_AÇÃO", 10.0}, {"CIDADE", T("São Paulo")}};
    // clang-format off
    const Caso casos[] = {
        {"\"É\"=\"é\"", B(true)}, {"\"AÇÃO\"=\"ação\"", B(true)}, {"\"Ü\"<>\"ü\"", B(false)},
        {"\"e\"=\"é\"", B(false)}, {"\"á\"<\"b\"", B(true)}, {"\"a\"<\"á\"", B(true)},
        {"\"Ágata\"<\"Beatriz\"", B(true)}, {"\"acao\"<\"ação\"", B(true)}, {"\"ação\"<\"acaz\"", B(true)},
        {"\"Santos\"<\"São Paulo\"", B(true)}, {"\"Éramos\">\"erva\"", B(false)}, {"\"_\"<\"a\"", B(true)},
        {"CIDADE=\"SÃO PAULO\"", B(true)}, {"IF(CIDADE=\"são paulo\",1,2)", 1.0},
        {"juro_ação*2", 20.0}, {"Juro_Ação+JURO_AÇÃO", 20.0},
        {"\"x\xC3\"=\"X\xC3\"", B(true)},  // a byte that is not UTF-8 stands for itself
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(nomes), c.esperado);
    }
    EXPECT_EQ(Formula::parse("juro_ação + Juro_Ação * JURO_AÇÃO").names(),
              std::vector<std::string>{"JURO_AÇÃO"});
    const std::vector<std::string> colunas = {"VALOR", "juro_ação"};
    EXPECT_EQ(Formula::parse("JURO_AÇÃO*VALOR").bind(colunas), (std::vector<int>{1, 0}));
}

// A final + or - whose operands agree to 15 digits gives 0, as spreadsheets compensate it; another
// operation after it (parentheses count) keeps the binary remainder.
TEST(Formula, CompensacaoPertoDeZeroDaSomaFinal) {
    const FormulaNames nomes = {{"X", 0.1 + 0.2}, {"Y", 0.3}, {"Y_TEXTO", T("0.3")}};
    // clang-format off
    const Caso casos[] = {
        {"0.1+0.2-0.3", 0.0}, {"=0.1+0.2-0.3", 0.0}, {"0.3-0.1-0.2", 0.0}, {"1.333+1.225-1.333-1.225", 0.0},
        {"52.8-8.8*6", 0.0}, {"-0.45+0.43+0.02", 0.0}, {"X-Y", 0.0}, {"X-Y_TEXTO", 0.0}, {"-Y+X", 0.0},
        {"(52.8-8.8*6)", -std::ldexp(1.0, -47)},  // exactly -1/140737488355328
        {"1*(0.5-0.4-0.1)", -std::ldexp(1.0, -55)},
        {"(X-Y)*1", std::ldexp(1.0, -54)},
        {"0.1+0.2-0.3=0", B(true)}, {"0=0.1+0.2-0.3", B(true)}, {"X-Y<0", B(false)}, {"X-Y>0", B(false)},
        {"(0.1+0.2-0.3)=0", B(false)}, {"0.1+0.2=0.3", B(true)}, {"1+1E-15=1", B(true)}, {"1+1E-14=1", B(false)},
        {"1+1E-15-1", 0.0},                   // 1.0000000000000011 shows 15 digits of 1
        {"1+1E-14-1", 9.992007221626409e-15},  // the 15th digit is no binary error
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(nomes), c.esperado);
    }
}

// An argument left empty between commas is 0 (FALSE as a condition), as spreadsheets take it.
TEST(Formula, ArgumentoVazioEhZero) {
    // clang-format off
    const Caso casos[] = {
        {"IF(1,,2)", 0.0}, {"IF(,1,2)", 2.0}, {"IF(FALSE,1,)", 0.0}, {"IF(TRUE,)", 0.0}, {"IF(1,,)", 0.0},
        {"ROUND(2.5,)", 3.0}, {"ROUNDUP(2.1,)", 3.0}, {"ROUND(VALOR/3,)", 333.0}, {"POWER(2,)", 1.0},
        {"SUM(1,)", 1.0}, {"SUM(,1)", 1.0}, {"AND(TRUE,)", B(false)}, {"OR(,TRUE)", B(true)},
        {"IFERROR(,1)", 0.0}, {"FOO(,)", Err(E::Name)},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(kNomes), c.esperado);
    }
}

// MOD(n, d) = n - d*INT(n/d), the result with the divisor's sign: 0 whenever n/d is whole.
TEST(Formula, ModComoDefinidoPorInt) {
    // clang-format off
    const Caso casos[] = {
        {"MOD(3,2)", 1.0}, {"MOD(-3,2)", 1.0}, {"MOD(3,-2)", -1.0}, {"MOD(-3,-2)", -1.0}, {"MOD(22,3)", 1.0},
        {"MOD(11.25,2.5)", 1.25},  // 11.25 - 2.5*4
        {"MOD(1000,0.01)", 0.0}, {"MOD(0.3,0.1)", 0.0}, {"MOD(10.2,0.1)", 0.0}, {"MOD(-10.2,0.1)", 0.0},
        {"MOD(7.5,0.5)", 0.0}, {"MOD(2.5,-0.5)", 0.0}, {"MOD(0,5)", 0.0}, {"MOD(5,0)", Err(E::Div0)},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(kNomes), c.esperado);
    }
}

void confere(const Caso* casos, std::size_t n, const FormulaNames& nomes) {
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(casos[i].formula);
        try {
            EXPECT_EQ(Formula::parse(casos[i].formula).evaluate(nomes), casos[i].esperado);
        } catch (const FormulaInvalida& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// CEILING and FLOOR to a multiple of the significance with the spreadsheet's sign rules, SIGN,
// PRODUCT; the cases and values of the spreadsheet's function reference.
TEST(Formula, MultiplosSinalEProduto) {
    // clang-format off
    const Caso casos[] = {
        {"CEILING(2.5,1)", 3.0}, {"CEILING(-2.5,-2)", -4.0}, {"CEILING(-2.5,2)", -2.0}, {"CEILING(1.5,0.1)", 1.5},
        {"CEILING(0.234,0.01)", 0.24}, {"CEILING(4.42,0.05)", 4.45}, {"CEILING(7,2.5)", 7.5}, {"CEILING(73,10)", 80.0},
        {"CEILING(0.25,1)", 1.0}, {"CEILING(2.5,-2)", Err(E::Num)}, {"CEILING(5,0)", 0.0}, {"CEILING(0,-2)", 0.0},
        {"FLOOR(3.7,2)", 2.0}, {"FLOOR(-2.5,-2)", -2.0}, {"FLOOR(2.5,-2)", Err(E::Num)}, {"FLOOR(1.58,0.1)", 1.5},
        {"FLOOR(0.234,0.01)", 0.23}, {"FLOOR(-2.5,2)", -4.0}, {"FLOOR(0.3,0.1)", 0.3}, {"FLOOR(5,0)", Err(E::Div0)},
        {"FLOOR(\"x\",1)", Err(E::Value)},
        {"SIGN(10)", 1.0}, {"SIGN(4-4)", 0.0}, {"SIGN(-0.00001)", -1.0},
        {"PRODUCT(5,15,30)", 2250.0}, {"PRODUCT(5,15,30,2)", 4500.0}, {"PRODUCT(NOME,2)", 2.0}, {"PRODUCT(NOME)", 0.0},
        {"PRODUCT(\"2\",3)", 6.0}, {"ABS(-4)", 4.0},
    };
    // clang-format on
    confere(casos, std::size(casos), kNomes);
}

// Dates are the titles' day counts, the spreadsheet's serial numbers: 1900-01-01 is 1, 2008-01-01 is
// 39448, and the spreadsheet's 1900-02-29 is 60. Serials computed by hand from the calendar.
TEST(Formula, FuncoesDeData) {
    // clang-format off
    const Caso casos[] = {
        {"DATE(2008,1,1)", 39448.0}, {"DATE(1900,1,1)", 1.0}, {"DATE(1900,2,29)", 60.0}, {"DATE(1900,3,1)", 61.0},
        {"DATE(108,1,2)", 39449.0},    // a year below 1900 counts from 1900: 2008-01-02
        {"DATE(2008,14,2)", 39846.0},  // month 14: 2009-02-02
        {"DATE(2008,1,-15)", 39432.0}, // 2007-12-16
        {"DATE(2008,1,1.9)", 39448.0}, {"DATE(-1,1,1)", Err(E::Num)}, {"DATE(10000,1,1)", Err(E::Num)},
        {"DATE(1900,1,-1)", Err(E::Num)},
        {"YEAR(39634)", 2008.0}, {"MONTH(39634)", 7.0}, {"DAY(39634)", 5.0},  // 2008-07-05
        {"YEAR(40364)", 2010.0}, {"YEAR(40602.75)", 2011.0}, {"MONTH(40602)", 2.0}, {"DAY(40602)", 28.0},
        {"MONTH(60)", 2.0}, {"DAY(60)", 29.0}, {"DAY(61)", 1.0}, {"YEAR(-1)", Err(E::Num)}, {"YEAR(2958466)", Err(E::Num)},
        {"DAYS(DATE(2021,3,15),DATE(2021,2,1))", 42.0}, {"DAYS(44561,44197)", 364.0}, {"DAYS(44197,44561)", -364.0},
        {"DAYS(-1,1)", Err(E::Num)},
        {"EDATE(40558,1)", 40589.0}, {"EDATE(40558,-1)", 40527.0}, {"EDATE(40558,2)", 40617.0},  // from 2011-01-15
        {"EDATE(40574,1)", 40602.0},  // 2011-01-31 to 2011-02-28
        {"EDATE(40558,1.9)", 40589.0}, {"EDATE(-1,1)", Err(E::Num)},
        {"EOMONTH(40544,1)", 40602.0}, {"EOMONTH(40544,-3)", 40482.0}, {"EOMONTH(40544,0)", 40574.0},
        {"WEEKDAY(39492)", 5.0}, {"WEEKDAY(39492,2)", 4.0}, {"WEEKDAY(39492,3)", 3.0},  // 2008-02-14, a Thursday
        {"WEEKDAY(39492,11)", 4.0}, {"WEEKDAY(39492,12)", 3.0}, {"WEEKDAY(39492,13)", 2.0},
        {"WEEKDAY(39492,14)", 1.0}, {"WEEKDAY(39492,15)", 7.0}, {"WEEKDAY(39492,16)", 6.0},
        {"WEEKDAY(39492,17)", 5.0}, {"WEEKDAY(36828)", 1.0}, {"WEEKDAY(46,2)", 3.0},
        {"WEEKDAY(39492,4)", Err(E::Num)}, {"WEEKDAY(-1)", Err(E::Num)},
    };
    // clang-format on
    confere(casos, std::size(casos), kNomes);
}

// Monday to Friday, both ends counted, less the holidays: a date, or a name holding a list of them.
TEST(Formula, DiasUteisComFeriados) {
    // 2012-10-01 to 2013-03-01 with the holidays 2012-11-22, 2012-12-04 and 2013-01-21.
    const FormulaNames nomes = {{"INICIO", 41183.0},
                                {"FIM", 41334.0},
                                {"FERIADO", 41235.0},
                                {"FERIADOS", FormulaValue::ofList({41235, 41247, 41295})},
                                {"NATAL", FormulaValue::ofList({37249, 37250, 37251, 37256, 37257})},
                                {"NENHUM", FormulaValue::ofEmpty()},
                                {"REPETIDOS", FormulaValue::ofList({41235, 41235, 41237})}};
    // clang-format off
    const Caso casos[] = {
        {"NETWORKDAYS(INICIO,FIM)", 110.0}, {"NETWORKDAYS(INICIO,FIM,FERIADO)", 109.0},
        {"NETWORKDAYS(INICIO,FIM,FERIADOS)", 107.0}, {"NETWORKDAYS(FIM,INICIO,FERIADOS)", -107.0},
        {"NETWORKDAYS(INICIO,FIM,NENHUM)", 110.0},
        {"NETWORKDAYS(INICIO,FIM,REPETIDOS)", 109.0},  // a holiday twice counts once, and 41237 is a Saturday
        {"NETWORKDAYS(37240,37271,NATAL)", 17.0},  // 2001-12-15 to 2002-01-15 less five holidays
        {"NETWORKDAYS(40909,40924)", 11.0},        // 2012-01-01, a Sunday, to 2012-01-16
        {"NETWORKDAYS(41232,41238,41237)", 5.0},   // a Saturday holiday takes no working day
        {"NETWORKDAYS(41183,41183)", 1.0}, {"NETWORKDAYS(-1,5)", Err(E::Num)},
        // 10,000.00 at 13.65% a year over 107 of 252 business days: 1.1365^(107/252) - 1 = 5.583234%
        {"ROUND(10000*((1+13.65/100)^(NETWORKDAYS(INICIO,FIM,FERIADOS)/252)-1),2)", 558.32},
        {"SUM(FERIADOS)", 123777.0}, {"MIN(FERIADOS,41000)", 41000.0}, {"FERIADOS+1", Err(E::Value)},
        {"FERIADOS", Err(E::Value)}, {"FERIADOS&\"\"", Err(E::Value)}, {"FERIADOS=1", Err(E::Value)},
    };
    // clang-format on
    confere(casos, std::size(casos), nomes);
}

// FV, PV, PMT, NPER and RATE solve the annuity equation, EFFECT and NOMINAL convert rates: the cases
// and results of the spreadsheet's function reference, to the digits it shows.
TEST(Formula, ValorDoDinheiroNoTempo) {
    // clang-format off
    const Caso casos[] = {
        {"ROUND(FV(0.06/12,10,-200,-500,1),2)", 2581.4}, {"ROUND(FV(0.12/12,12,-1000),2)", 12682.5},
        {"ROUND(FV(0.11/12,35,-2000,,1),2)", 82846.25}, {"ROUND(FV(0.06/12,12,-100,-1000,1),2)", 2301.4},
        {"FV(0,10,-100,-1000)", 2000.0},
        {"ROUND(PV(0.08/12,12*20,500,,0),2)", -59777.15}, {"PV(0,10,-100)", 1000.0},
        {"ROUND(PMT(0.08/12,10,10000),2)", -1037.03}, {"ROUND(PMT(0.08/12,10,10000,0,1),2)", -1030.16},
        {"ROUND(PMT(0.06/12,18*12,0,50000),2)", -129.08}, {"ROUND(PMT(6%/12,15,5000),2)", -346.82},
        {"PMT(0,10,1000)", -100.0}, {"PMT(0.01,0,1000)", Err(E::Num)},
        {"ROUND(NPER(0.12/12,-100,-1000,10000,1),7)", 59.6738657}, {"ROUND(NPER(0.12/12,-100,-1000,10000),7)", 60.0821229},
        {"ROUND(NPER(0.12/12,-100,-1000),8)", -9.57859404}, {"ROUND(NPER(0.005,-790,90000,0,1),10)", 167.7227522114},
        {"NPER(0,-100,1000)", 10.0}, {"NPER(0.01,-5,1000)", Err(E::Num)},  // 5 a month never pays 1% of 1,000
        {"ROUND(RATE(4*12,-200,8000),4)", 0.0077}, {"ROUND(RATE(4*12,-200,8000)*12,4)", 0.0924},
        {"ROUND(PV(RATE(48,-200,8000),48,-200),6)", 8000.0},  // the rate found gives back the loan
        {"RATE(10,100,1000)", Err(E::Num)}, {"RATE(0,-200,8000)", Err(E::Num)},
        {"ROUND(EFFECT(0.0525,4),7)", 0.0535427}, {"ROUND(NOMINAL(0.053543,4),8)", 0.05250032},
        {"ROUND(EFFECT(0.0525,4.9),7)", 0.0535427}, {"EFFECT(0,4)", Err(E::Num)}, {"EFFECT(0.05,0.5)", Err(E::Num)},
        {"NOMINAL(-0.1,4)", Err(E::Num)},
    };
    // clang-format on
    confere(casos, std::size(casos), kNomes);
}

// Formulas of numbers run on a loop of their own; an IF around the formula, or a name holding text
// ("6"), sends it through the general loop, which must agree (but SUM, MIN and MAX skip the text a
// name holds, as they skip a cell's).
TEST(Formula, NumeroOuTextoNumericoDaoOMesmoResultado) {
    struct CasoV {
        const char* formula;
        FormulaValue esperado;
        std::optional<FormulaValue> comTexto{};
    };
    // clang-format off
    const CasoV casos[] = {
        {"V+2", 8.0}, {"2+V", 8.0}, {"V-2", 4.0}, {"2-V", -4.0}, {"V*2", 12.0}, {"2*V", 12.0},
        {"V/4", 1.5}, {"3/V", 0.5}, {"V^2", 36.0}, {"2^V", 64.0}, {"V-V*2", -6.0}, {"(V+1)/(V-4)", 3.5},
        {"-V%", -0.06}, {"2*-V", -12.0}, {"ROUND(V/7,2)", 0.86}, {"SUM(V,1,V)", 13.0, 1.0}, {"MOD(-V,4)", 2.0},
        {"MAX(1,V)-MIN(V,1)", 5.0, 0.0}, {"V*2-SUM(V,2)", 4.0, 10.0}, {"ROUND(V/7,V-4)", 0.86}, {"ROUNDUP(V/7,2)", 0.86},
        {"ROUNDDOWN(V/7,V-4)", 0.85},
        {"V/(V-6)", Err(E::Div0)}, {"V/0", Err(E::Div0)}, {"1/(V-6)+SQRT(-V)", Err(E::Div0)},
        {"SQRT(-V)+1/(V-6)", Err(E::Num)}, {"1E308*V", Err(E::Num)}, {"1/(1E308*V)", Err(E::Num)},
        {"(V-6)^(V-6)", Err(E::Num)}, {"LN(V-6)", Err(E::Num)},
    };
    // clang-format on
    for (const CasoV& c : casos) {
        SCOPED_TRACE(c.formula);
        const FormulaNames numero = {{"V", 6.0}}, texto = {{"V", T("6")}};
        EXPECT_EQ(Formula::parse(c.formula).evaluate(numero), c.esperado);
        EXPECT_EQ(Formula::parse("IF(TRUE," + std::string(c.formula) + ")").evaluate(numero), c.esperado);
        EXPECT_EQ(Formula::parse(c.formula).evaluate(texto), c.comTexto.value_or(c.esperado)) << "V=\"6\"";
    }
}

// The big-stack path: operands pending deeper than the run keeps on the C++ stack.
TEST(Formula, OperandosPendentesAlemDaPilhaLocal) {
    std::string f;
    for (int i = 0; i < 60; ++i)
        f += "1+(";
    f += "1" + std::string(60, ')');
    EXPECT_EQ(Formula::parse(f).evaluate(kNomes), FormulaValue(61.0));
}

struct Invalida {
    const char* formula;
    std::size_t posicao;
};

// clang-format off
const Invalida kInvalidas[] = {
    // empty
    {"", 1}, {"=", 2}, {"   ", 4},
    // unbalanced parentheses
    {"(1+2", 1}, {"((1)", 1}, {"1+2)", 4}, {"()", 2}, {"SUM(", 4},
    // trailing or missing operator or operand
    {"1+", 3}, {"=1*", 4}, {"1+*2", 3}, {"-", 2}, {"1 2", 3}, {"VALOR TAXA", 7}, {"1,2", 2},
    {"ROUND (1,2)", 7},
    // unknown tokens; positions count characters, not bytes
    {"1 @ 2", 3}, {"A1:B2", 3}, {"SUM(1;2)", 6}, {"\"ação\"&@", 8}, {"#FOO!", 1},
    // malformed literals and references
    {"1E", 1}, {"1E+", 1}, {"1E999", 1}, {"\"abc", 1}, {"'Plan 1'A1", 9}, {"Plan1!", 7}, {"$A$", 1},
    {"A$1$", 1},
    // argument counts and empty arguments
    {"ROUND(1,2,3)", 1}, {"ROUND(0.5)", 1}, {"ROUNDUP(VALOR)", 1}, {"1+ROUNDDOWN(1.5)", 3}, {"ABS()", 1}, {"IF(1)", 1}, {"IFERROR(1)", 1}, {"ROUND(1,2,)", 1}, {"NOT(,)", 1},
};
// clang-format on

TEST(Formula, TextosQueNaoSaoFormulas) {
    for (const Invalida& c : kInvalidas) {
        SCOPED_TRACE(c.formula);
        try {
            Formula::parse(c.formula);
            ADD_FAILURE() << "parsed";
        } catch (const FormulaInvalida& e) {
            EXPECT_EQ(e.posicao(), c.posicao) << e.what();
            EXPECT_NE(std::string(e.what()).find("posição " + std::to_string(c.posicao)), std::string::npos)
                << e.what();
        }
    }
}

TEST(Formula, AninhamentoTemLimite) {
    auto aninhada = [](int n) { return std::string(n, '(') + "1" + std::string(n, ')'); };
    EXPECT_EQ(Formula::parse(aninhada(90)).evaluate(kNomes), FormulaValue(1.0));
    EXPECT_EQ(Formula::parse(aninhada(100)).evaluate(kNomes), FormulaValue(1.0));
    try {
        Formula::parse(aninhada(101));
        ADD_FAILURE() << "parsed";
    } catch (const FormulaInvalida& e) {
        EXPECT_EQ(e.posicao(), 101u) << e.what();
        EXPECT_NE(std::string(e.what()).find("aninhada demais"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Formula::parse(aninhada(5000)), FormulaInvalida);
}

// The spreadsheet takes formulas of up to 8,192 characters and cells of up to 32,767 (UTF-16 units):
// a longer formula does not parse, a longer text is #VALUE!.
TEST(Formula, FormulaETextoTemTamanhoMaximo) {
    std::string soma = "1";
    for (int i = 0; i < 4095; ++i)
        soma += "+1";
    soma += "0";  // 8,192 characters: 4,095 ones and a ten
    EXPECT_EQ(Formula::parse(soma).evaluate(kNomes), FormulaValue(4105.0));
    EXPECT_EQ(Formula::parse("=" + soma + "  ").evaluate(kNomes), FormulaValue(4105.0));
    std::string acentos;
    for (int i = 0; i < 8190; ++i)
        acentos += "ç";  // two bytes, one character
    // Long texts are compared without printing them.
    auto mede = [](const FormulaValue& v) {
        return v.kind == FormulaValue::Kind::Text ? toText(v).size() : 0;
    };
    EXPECT_TRUE(Formula::parse("\"" + acentos + "\"").evaluate(kNomes) == T(acentos.c_str()));
    for (const auto& [longa, posicao] : {std::pair{soma + "0", 8193u}, std::pair{"=" + soma + "0", 8194u},
                                         std::pair{"\"" + acentos + "ç\"", 8193u}}) {
        try {
            Formula::parse(longa);
            ADD_FAILURE() << "parsed " << longa.size() << " bytes";
        } catch (const FormulaInvalida& e) {
            EXPECT_EQ(e.posicao(), posicao);
            EXPECT_EQ(std::string(e.what()), "Fórmula inválida na posição " + std::to_string(posicao) +
                                                 ": a fórmula passa de 8.192 caracteres");
        }
    }

    std::string agudos;
    for (int i = 0; i < 16767; ++i)
        agudos += "é";
    std::string emojis;
    for (int i = 0; i < 16383; ++i)
        emojis += "\U0001F600";  // two UTF-16 units each
    const FormulaNames nomes = {
        {"X", T(std::string(16000, 'x').c_str())}, {"E", T(agudos.c_str())}, {"R", T(emojis.c_str())}};
    const FormulaValue xe = Formula::parse("X&E").evaluate(nomes),
                       rx = Formula::parse("R&\"x\"").evaluate(nomes);
    EXPECT_TRUE(xe == T((std::string(16000, 'x') + agudos).c_str())) << mede(xe) << " bytes";
    EXPECT_TRUE(rx == T((emojis + "x").c_str())) << mede(rx) << " bytes";
    EXPECT_EQ(Formula::parse("X&E&\"!\"").evaluate(nomes), Err(E::Value));
    EXPECT_EQ(Formula::parse("IFERROR(X&E&1,\"longo\")").evaluate(nomes), T("longo"));
    EXPECT_EQ(Formula::parse("R&\"xy\"").evaluate(nomes), Err(E::Value));
}

// Concatenation extends the text it makes and frees what it consumed: a chain of 32 texts of 1,000
// characters holds about the result (32,000 bytes), not every step of it (528,000).
TEST(Formula, ConcatenacaoOcupaMemoriaLinear) {
    const std::string mil(1000, 'x');
    const FormulaNames nomes = {{"A", T(mil.c_str())}};
    std::string cadeia = "A", aninhada = "A", esperado = mil;
    for (int i = 1; i < 32; ++i) {
        cadeia += "&A";
        aninhada = "A&(" + aninhada + ")";
        esperado += mil;
    }
    for (const std::string& texto : {cadeia, aninhada}) {
        SCOPED_TRACE(texto.substr(0, 12));
        const Formula f = Formula::parse(texto);
        FormulaValue v;
        const long long pico = picoDeMemoria([&] { v = f.evaluate(nomes); });
        EXPECT_TRUE(v == T(esperado.c_str())) << toText(v).size() << " bytes";
        EXPECT_LT(pico, 5 * 32000);
    }
}

const char* const kJurosCdi =
    "=ROUND(VALOR*((1+(VALOR_CDI*PERCENTUAL_CDI/100+SPREAD)/100)^(ANTECIPACAO_DIAS_UTEIS/252)-1),2)";

TEST(Formula, JurosDoCdiConferemComAContaFeitaAMao) {
    Formula f = Formula::parse(kJurosCdi);
    // 110% of a CDI of 10.65% a year plus 1.5: 11.715 + 1.5 = 13.215% a year. 42 of 252 business
    // days is a sixth of a year: 1.13215^(1/6) = e^(0.1241185/6) = e^0.0206864 = 1.0209019, so
    // 10,000.00 earns 209.019 -> 209.02.
    FormulaNames titulo = {{"VALOR", 10000.0},
                           {"VALOR_CDI", 10.65},
                           {"PERCENTUAL_CDI", 110.0},
                           {"SPREAD", 1.5},
                           {"ANTECIPACAO_DIAS_UTEIS", 42.0}};
    EXPECT_EQ(f.evaluate(titulo), FormulaValue(209.02));
    // 100% of 13.65% without spread over 21 days (1/12 year): 1.1365^(1/12) = e^(0.1279534/12)
    // = e^0.0106628 = 1.0107198; 50,000.00 earns 535.99.
    titulo = {{"VALOR", 50000.0},
              {"VALOR_CDI", 13.65},
              {"PERCENTUAL_CDI", 100.0},
              {"SPREAD", 0.0},
              {"ANTECIPACAO_DIAS_UTEIS", 21.0}};
    EXPECT_EQ(f.evaluate(titulo), FormulaValue(535.99));
    titulo.erase("SPREAD");
    EXPECT_EQ(f.evaluate(titulo), Err(E::Name));
}

TEST(Formula, NomesListadosUmaVezNaOrdemDeUso) {
    EXPECT_EQ(Formula::parse("=valor + $a$1 * Plan1!b$2 + VALOR - a1").names(),
              (std::vector<std::string>{"VALOR", "A1", "PLAN1!B2"}));
    EXPECT_EQ(Formula::parse("FOO(X)+Y").names(), std::vector<std::string>{"Y"});
    EXPECT_TRUE(Formula::parse("ROUND(2.5,0)").names().empty());
}

// One parse, bound once to the columns of the titles, evaluated per title.
TEST(Formula, AnalisadaUmaVezAvaliadaPorTitulo) {
    Formula f = Formula::parse(kJurosCdi);
    const std::vector<std::string> colunas = {"Antecipacao_Dias_Uteis", "SPREAD",    "VALOR",
                                              "PERCENTUAL_CDI",         "valor_cdi", "TAC"};
    std::vector<int> ligacao = f.bind(colunas);
    ASSERT_EQ(ligacao, (std::vector<int>{2, 4, 3, 1, 0}));
    for (int i = 0; i < 50; ++i) {
        double dias = 1 + i * 7, spread = i % 3 * 0.5, valor = 100 + i * 123.45, perc = 90 + i,
               cdi = 10 + i * 0.1;
        const double titulo[] = {dias, spread, valor, perc, cdi, 0};
        double juros = valor * (std::pow(1 + (cdi * perc / 100 + spread) / 100, dias / 252) - 1);
        FormulaValue v = f.evaluate(titulo, ligacao);
        ASSERT_EQ(v.kind, FormulaValue::Kind::Number) << i;
        EXPECT_NEAR(v.number, juros, 0.005 + 1e-9) << i;
        EXPECT_EQ(v.number, std::round(v.number * 100) / 100) << i;
    }
    const double infinito[] = {42, 1.5, HUGE_VAL, 100, 10.65};
    EXPECT_EQ(f.evaluate(infinito, ligacao), Err(E::Num));
    const double curto[] = {42, 1.5};
    EXPECT_EQ(f.evaluate(curto, ligacao), Err(E::Name));
    EXPECT_EQ(f.evaluate(std::span<const double>(), std::vector<int>{}), Err(E::Name));

    const std::vector<int> semCdi = Formula::parse("VALOR*2+X").bind(colunas);
    EXPECT_EQ(semCdi, (std::vector<int>{2, -1}));

    Formula g = Formula::parse("IF(A>B,A&\">\"&B,B)");
    const std::vector<FormulaValue> linhas[] = {
        {3.0, 2.0}, {T("b"), T("a")}, {1.0, T("a")}, {Err(E::NA), 1.0}};
    const FormulaValue esperados[] = {T("3>2"), T("b>a"), T("a"), Err(E::NA)};
    for (std::size_t i = 0; i < std::size(linhas); ++i)
        EXPECT_EQ(g.evaluate(linhas[i]), esperados[i]) << i;
}

// Numbers in the General format: 15 significant digits, scientific from 1E+15 and below 1E-04.
TEST(Formula, ValorComoAPlanilhaMostra) {
    const std::pair<FormulaValue, const char*> casos[] = {
        {0.1 + 0.2, "0.3"},
        {0.1 * 3, "0.3"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {186.35, "186.35"},
        {100000.0, "100000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1234.5, "1234.5"},
        {-0.0, "0"},
        {1e20, "1E+20"},
        {1e-7, "1E-07"},
        {-42.0, "-42"},
        {std::nan(""), "#NUM!"},
        {B(true), "TRUE"},
        {B(false), "FALSE"},
        {T("1,5"), "1,5"},
        {Err(E::Null), "#NULL!"},
        {Err(E::Div0), "#DIV/0!"},
        {Err(E::Value), "#VALUE!"},
        {Err(E::Ref), "#REF!"},
        {Err(E::Name), "#NAME?"},
        {Err(E::Num), "#NUM!"},
        {Err(E::NA), "#N/A"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(toText(valor), texto);
}

}  // namespace
}  // namespace bordero
