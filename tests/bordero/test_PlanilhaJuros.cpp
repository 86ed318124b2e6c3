// The interest workbook: the named cells Prepara_Planilha lays out, which fields fill them, the
// formula's error message, the CDI interest of titles one after the other, references to the sheet's
// cells, and the .xlsx file read back with unzip.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "bordero/PlanilhaJuros.h"

namespace bordero {

static void PrintTo(const FormulaValue& v, std::ostream* os) {
    *os << toText(v);
}

namespace {

const std::vector<std::string> kVariaveis = {"VALOR", "VALOR_CDI", "PERCENTUAL_CDI", "SPREAD",
                                             "ANTECIPACAO_DIAS_UTEIS"};

const char* const kJurosCdi =
    "VALOR*((1+VALOR_CDI/100*PERCENTUAL_CDI/100+SPREAD/100)^(ANTECIPACAO_DIAS_UTEIS/252)-1)";

// A title row as the form hands it: field names and values, in field order.
struct Titulo {
    std::vector<std::pair<std::string, db::Value>> valores;
    std::vector<CampoTitulo> campos() const {
        std::vector<CampoTitulo> r;
        for (const auto& [nome, valor] : valores)
            r.push_back({nome, &valor});
        return r;
    }
};

Titulo tituloCdi(double valor, double cdi, double percentual, double spread, double dias) {
    return {{{"SEQUENCIAL_TITULO_RECEBER", 17},
             {"VALOR", valor},
             {"VALOR_CDI", cdi},
             {"PERCENTUAL_CDI", percentual},
             {"SPREAD", spread},
             {"ANTECIPACAO_DIAS_UTEIS", dias},
             {"formula", kJurosCdi}}};
}

// The value Preenche_Planilha left in a named cell; nullopt when empty.
std::optional<double> valorDe(const PlanilhaJuros& p, const char* nome) {
    const PlanilhaJuros::Celula* c = p.celula(nome);
    if (!c || !c->temNumero)
        return std::nullopt;
    return c->numero;
}

TEST(PlanilhaJuros, PreparacaoDefineUmNomePorVariavelAbaixoDoResultado) {
    PlanilhaJuros p;
    p.Prepara_Planilha(kVariaveis);
    const std::vector<std::string> nomes = {"RESULTADO_FORMULA", "VALOR",  "VALOR_CDI",
                                            "PERCENTUAL_CDI",    "SPREAD", "ANTECIPACAO_DIAS_UTEIS"};
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        const int linha = int(i) + 1;
        EXPECT_EQ(p.referencia(nomes[i]), "Sheet1!$B$" + std::to_string(linha));
        const PlanilhaJuros::Celula* c = p.celula(nomes[i]);
        ASSERT_NE(c, nullptr) << nomes[i];
        EXPECT_TRUE(!c->temNumero && c->formula.empty() && c->texto.empty()) << nomes[i];
        auto rotulo =
            std::find_if(p.celulas().begin(), p.celulas().end(),
                         [&](const PlanilhaJuros::Celula& r) { return r.linha == linha && r.coluna == 0; });
        ASSERT_NE(rotulo, p.celulas().end()) << nomes[i];
        EXPECT_EQ(rotulo->texto, nomes[i] + ":");
        EXPECT_TRUE(rotulo->azul && rotulo->nome.empty()) << nomes[i];
    }
    EXPECT_EQ(p.celulas().size(), 2 * nomes.size());
    EXPECT_EQ(p.referencia("valor_cdi"), "Sheet1!$B$3");  // names ignore case, as the formula reads them

    // Another variable list leaves none of the earlier names behind.
    const std::vector<std::string> outras = {"SPREAD", "TAC"};
    p.Prepara_Planilha(outras);
    EXPECT_EQ(p.referencia("SPREAD"), "Sheet1!$B$2");
    EXPECT_EQ(p.referencia("TAC"), "Sheet1!$B$3");
    EXPECT_EQ(p.referencia("VALOR"), "");
    EXPECT_EQ(p.celulas().size(), 6u);
}

// A name of the variables' view written in capitals is the formula's name in any case, accents
// included, as in the spreadsheet.
TEST(PlanilhaJuros, NomesComAcentoIgnoramCaixa) {
    PlanilhaJuros p;
    const std::vector<std::string> variaveis = {"VALOR", "JURO_AÇÃO"};
    p.Prepara_Planilha(variaveis);
    const Titulo t{{{"VALOR", 200.0}, {"JURO_AÇÃO", 1.5}}};
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "valor*juro_ação/100"), std::nullopt);
    EXPECT_EQ(p.Recalcula(), 3);
    EXPECT_EQ(p.referencia("Juro_Ação"), "Sheet1!$B$3");
}

// Another list of as many variables lays the sheet out anew: the earlier names go, the new ones take
// their rows and labels, and the same title's fields fill the new cells.
TEST(PlanilhaJuros, OutrasVariaveisDeMesmoNumeroRefazemAPlanilha) {
    PlanilhaJuros p;
    const std::vector<std::string> antes = {"VALOR", "TAXA"}, depois = {"SPREAD", "TAC"};
    const Titulo t{{{"VALOR", 100.0}, {"TAXA", 2.0}, {"SPREAD", 3.0}, {"TAC", 7.0}}};
    p.Prepara_Planilha(antes);
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "VALOR*TAXA"), std::nullopt);
    EXPECT_EQ(p.Recalcula(), 200);

    p.Prepara_Planilha(depois);
    EXPECT_EQ(p.referencia("VALOR"), "");
    EXPECT_EQ(p.referencia("SPREAD"), "Sheet1!$B$2");
    EXPECT_EQ(p.referencia("TAC"), "Sheet1!$B$3");
    const auto rotulo =
        std::find_if(p.celulas().begin(), p.celulas().end(),
                     [](const PlanilhaJuros::Celula& c) { return c.linha == 3 && c.coluna == 0; });
    ASSERT_NE(rotulo, p.celulas().end());
    EXPECT_EQ(rotulo->texto, "TAC:");
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "SPREAD*TAC"), std::nullopt);
    EXPECT_EQ(valorDe(p, "SPREAD"), 3.0);
    EXPECT_EQ(valorDe(p, "TAC"), 7.0);
    EXPECT_EQ(p.Recalcula(), 21);
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "VALOR*2"), std::nullopt);
    EXPECT_EQ(p.Recalcula(), 0);
    EXPECT_EQ(p.resultado(), FormulaValue::ofError(FormulaError::Name));
}

TEST(PlanilhaJuros, DefineNomeComFormulaValorERotuloOpcionais) {
    PlanilhaJuros p;
    p.Define_Nome(4, "C", "BASE", -1, {}, 250);
    p.Define_Nome(5, "c", "DOBRO", 1, "BASE\n   * 2", 0);
    p.Define_Nome(6, "C", "ZERO", -1, {}, 0);
    p.Define_Nome(9, "C", "DESCONTO", -1, {}, -12.5);
    EXPECT_EQ(p.referencia("BASE"), "Sheet1!$C$4");
    EXPECT_EQ(p.celula("DESCONTO")->numero, -12.5);
    EXPECT_EQ(p.celula("BASE")->numero, 250);
    EXPECT_EQ(p.celula("DOBRO")->formula, "BASE * 2");
    EXPECT_FALSE(p.celula("ZERO")->temNumero);
    EXPECT_EQ(p.celulas().size(), 5u);  // one label, in column B of row 5
    EXPECT_EQ(p.celulas()[2].texto, "DOBRO:");
    EXPECT_EQ(p.celulas()[2].coluna, 1);
    EXPECT_THROW(p.Define_Nome(7, "C", "RUIM", -1, "BASE*(", 0), FormulaInvalida);
    // A name defined again refers to its new cell.
    p.Define_Nome(8, "C", "base", -1, {}, 3);
    EXPECT_EQ(p.referencia("BASE"), "Sheet1!$C$8");
    p.Define_Nome(1, "B", PlanilhaJuros::kResultado, -1, "DOBRO+BASE", 0);
    EXPECT_EQ(p.Recalcula(), 9);
}

TEST(PlanilhaJuros, PreencheSoOsCamposDeMesmoNomeExatoComValorNumerico) {
    PlanilhaJuros p;
    const std::vector<std::string> variaveis = {"VALOR",        "SPREAD",      "TAC",   "FLOAT",
                                                "OUTRAS_TAXAS", "DATA_INDICE", "Tarifa"};
    p.Prepara_Planilha(variaveis);
    const Titulo t{{
        {"valor", 999.0},        // another case: not VALOR
        {"VALOR", 1500.5},       // fills VALOR
        {"SPREAD", "abc"},       // does not convert: skipped...
        {"SPREAD", "1.25"},      // ...and a later field of the name still fills it
        {"TAC", 7},              // an integer
        {"TAC", nullptr},        // a later null does not empty it
        {"FLOAT", nullptr},      // null: stays empty
        {"OUTRAS_TAXAS ", 3.0},  // a trailing blank: not the name
        {"DATA_INDICE", db::DateTime::fromDate(2026, 12, 10)},
        {"TARIFA", 2.0},  // the variable is "Tarifa"
    }};
    EXPECT_EQ(p.Preenche_Planilha(t.campos(), ""), std::nullopt);
    EXPECT_EQ(valorDe(p, "VALOR"), 1500.5);
    EXPECT_EQ(valorDe(p, "SPREAD"), 1.25);
    EXPECT_EQ(valorDe(p, "TAC"), 7.0);
    EXPECT_EQ(valorDe(p, "FLOAT"), std::nullopt);
    EXPECT_EQ(valorDe(p, "OUTRAS_TAXAS"), std::nullopt);
    EXPECT_EQ(valorDe(p, "DATA_INDICE"), db::DateTime::fromDate(2026, 12, 10).days);
    EXPECT_EQ(valorDe(p, "Tarifa"), std::nullopt);
    EXPECT_TRUE(p.celula(PlanilhaJuros::kResultado)->formula.empty());  // blank formula: none set

    // The next title, with its fields in another order and one of them missing.
    p.Prepara_Planilha(variaveis);
    const Titulo u{{{"TAC", 9.0}, {"Tarifa", 4.0}, {"VALOR", 10.0}}};
    EXPECT_EQ(p.Preenche_Planilha(u.campos(), "  \r\n "), std::nullopt);
    EXPECT_EQ(valorDe(p, "VALOR"), 10.0);
    EXPECT_EQ(valorDe(p, "TAC"), 9.0);
    EXPECT_EQ(valorDe(p, "Tarifa"), 4.0);
    EXPECT_EQ(valorDe(p, "SPREAD"), std::nullopt);
}

TEST(PlanilhaJuros, FormulaQueNaoAnalisaDaAMensagemEOCalculoSegue) {
    PlanilhaJuros p;
    p.Prepara_Planilha(kVariaveis);
    Titulo t = tituloCdi(1000, 10, 100, 0, 252);
    EXPECT_EQ(p.Preenche_Planilha(t.campos(), "VALOR\n  * 2"), std::nullopt);
    EXPECT_EQ(p.celula(PlanilhaJuros::kResultado)->formula, "VALOR * 2");
    EXPECT_EQ(p.Recalcula(), 2000);

    std::string esperada;
    try {
        Formula::parse("VALOR*(2+");
    } catch (const FormulaInvalida& e) {
        esperada = std::string("Falha ao Calcular os Juros -> ") + e.what();
    }
    ASSERT_NE(esperada.find("posição"), std::string::npos);
    // Without preparing again the cell keeps the formula it held; after preparing it is empty.
    EXPECT_EQ(p.Preenche_Planilha(t.campos(), "VALOR*(2+"), esperada);
    EXPECT_EQ(valorDe(p, "VALOR"), 1000.0);
    EXPECT_EQ(p.Recalcula(), 2000);
    p.Prepara_Planilha(kVariaveis);
    EXPECT_EQ(p.Preenche_Planilha(t.campos(), "VALOR*(2+"), esperada);
    EXPECT_EQ(p.Recalcula(), 0);
    EXPECT_EQ(p.resultado(), FormulaValue(0.0));
}

TEST(PlanilhaJuros, JurosDoCdiDeTituloEmTituloConferemComAContaFeitaAMao) {
    struct Caso {
        double valor, cdi, percentual, spread, dias, juros;
    };
    // 10,000.00 at 110% of a CDI of 10.65% plus 1.5% a year: 1 + 0.11715 + 0.015 = 1.13215; 42 of 252
    // business days is a sixth of a year: 1.13215^(1/6) = e^(0.1241185/6) = 1.02090190, so 209.0190.
    // 50,000.00 at 100% of 13.65% over 21 days: 1.1365^(1/12) = e^(0.1279534/12) = 1.01071984, 535.992.
    // 252 days at 10% plus 2%: exactly 12% of 2,500.00.
    const Caso casos[] = {
        {10000, 10.65, 110, 1.5, 42, 209.0190},
        {50000, 13.65, 100, 0, 21, 535.992},
        {2500, 10, 100, 2, 252, 300},
    };
    PlanilhaJuros p;
    for (const Caso& c : casos) {
        p.Prepara_Planilha(kVariaveis);
        Titulo t = tituloCdi(c.valor, c.cdi, c.percentual, c.spread, c.dias);
        ASSERT_EQ(p.Preenche_Planilha(t.campos(), t.valores.back().second.asString()), std::nullopt);
        const double r = p.Recalcula();
        EXPECT_NEAR(r, c.juros, 0.0005) << c.valor;
        EXPECT_EQ(p.resultado(), FormulaValue(r));
        EXPECT_NEAR(
            r, c.valor * (std::pow(1 + c.cdi * c.percentual / 1e4 + c.spread / 100, c.dias / 252) - 1), 1e-9);
    }
    // A title whose value is null: the empty cell counts as 0.
    p.Prepara_Planilha(kVariaveis);
    Titulo t = tituloCdi(1000, 10, 100, 0, 252);
    t.valores[1].second = nullptr;
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), kJurosCdi), std::nullopt);
    EXPECT_EQ(p.Recalcula(), 0);
}

// The names are cells: references to them, to the labels and to other cells resolve as in the sheet.
TEST(PlanilhaJuros, ReferenciasAsCelulasDaFolha) {
    PlanilhaJuros p;
    p.Prepara_Planilha(kVariaveis);
    const Titulo t{{{"VALOR", 200.0}, {"VALOR_CDI", 10.0}}};
    const FormulaValue kRef = FormulaValue::ofError(FormulaError::Ref);
    const struct {
        const char* formula;
        FormulaValue valor;
        double numero;
    } casos[] = {
        {"B2/2", 100.0, 100},
        {"Sheet1!$B$2+$B$3", 210.0, 210},
        {"'Sheet1'!B3*valor", 2000.0, 2000},
        {"A2&B2", FormulaValue::ofText("VALOR:200"), 0},
        {"SUM(A2,B2)", 200.0, 200},  // the label's text is skipped
        {"Z99+1", 1.0, 1},
        {"B5+1", 1.0, 1},  // an empty named cell
        {"Plan2!B2", kRef, 0},
        {"B1+1", kRef, 0},  // the result's own cell
        {"RESULTADO_FORMULA*2", kRef, 0},
        {"TAXA_INEXISTENTE*2", FormulaValue::ofError(FormulaError::Name), 0},
        {"VALOR/SPREAD", FormulaValue::ofError(FormulaError::Div0), 0},
        {"VALOR>100", FormulaValue::ofBoolean(true), 0},
    };
    for (const auto& c : casos) {
        p.Prepara_Planilha(kVariaveis);
        ASSERT_EQ(p.Preenche_Planilha(t.campos(), c.formula), std::nullopt) << c.formula;
        EXPECT_EQ(p.Recalcula(), c.numero) << c.formula;
        EXPECT_EQ(p.resultado(), c.valor) << c.formula;
    }
}

// The zip's member as text, through unzip (installed by scripts/setup).
std::string membro(const QString& zip, const char* nome) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QString::fromLatin1(nome)});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput().toStdString();
}

TEST(PlanilhaJuros, ArquivoGravadoTrazNomesRotulosValoresEFormulaComResultado) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        << "unzip não encontrado (scripts/setup o instala)";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("calculos_juros_dd.xls"));

    PlanilhaJuros p;
    p.Prepara_Planilha(kVariaveis);
    Titulo t = tituloCdi(10000, 10.65, 110, 1.5, 42);
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "=" + std::string(kJurosCdi)), std::nullopt);
    const double juros = p.Recalcula();
    ASSERT_TRUE(p.Grava(arquivo.toStdString()));

    const std::string livro = membro(arquivo, "xl/workbook.xml");
    for (const auto& [nome, ref] : std::vector<std::pair<std::string, std::string>>{
             {"RESULTADO_FORMULA", "$B$1"}, {"VALOR", "$B$2"}, {"ANTECIPACAO_DIAS_UTEIS", "$B$6"}})
        EXPECT_NE(livro.find("<definedName name=\"" + nome + "\">Sheet1!" + ref + "</definedName>"),
                  std::string::npos)
            << nome << "\n"
            << livro;
    EXPECT_NE(livro.find("<sheet name=\"Sheet1\""), std::string::npos) << livro;

    const std::string folha = membro(arquivo, "xl/worksheets/sheet1.xml");
    const std::string formula = "<c r=\"B1\"><f>" + std::string(kJurosCdi) + "</f><v>";
    const std::size_t f = folha.find(formula);
    ASSERT_NE(f, std::string::npos) << folha;
    const double gravado = std::stod(folha.substr(f + formula.size()));
    EXPECT_NEAR(gravado, juros, 1e-12 * juros);
    EXPECT_NE(folha.find("<c r=\"B2\"><v>10000</v></c>"), std::string::npos) << folha;
    EXPECT_NE(folha.find("<c r=\"B3\"><v>10.65</v></c>"), std::string::npos) << folha;

    // The labels are in column A in the blue font.
    const std::string textos = membro(arquivo, "xl/sharedStrings.xml");
    EXPECT_NE(textos.find("<t>ANTECIPACAO_DIAS_UTEIS:</t>"), std::string::npos) << textos;
    const std::size_t a6 = folha.find("<c r=\"A6\" s=\"");
    ASSERT_NE(a6, std::string::npos) << folha;
    const std::string estilos = membro(arquivo, "xl/styles.xml");
    EXPECT_NE(estilos.find("<color rgb=\"FF0000FF\"/>"), std::string::npos) << estilos;

    // An error result goes with its error text; a folder that does not exist is a failure, not a throw.
    p.Prepara_Planilha(kVariaveis);
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), "VALOR/0"), std::nullopt);
    ASSERT_TRUE(p.Grava(arquivo.toStdString()));
    EXPECT_NE(membro(arquivo, "xl/worksheets/sheet1.xml").find("<f>VALOR/0</f><v>#DIV/0!</v>"),
              std::string::npos);
    EXPECT_FALSE(p.Grava(pasta.filePath(QStringLiteral("nao/existe.xls")).toStdString()));
}

// A null field leaves its variable's cell empty, and the interest reads it as the spreadsheet that
// opens the workbook does: skipped by MIN and AVERAGE, 0 in arithmetic, "" in a comparison.
TEST(PlanilhaJuros, CampoNuloEhCelulaVaziaComoNaPlanilha) {
    const std::vector<std::string> variaveis = {"VALOR", "TAXA", "TETO", "DIAS"};
    const char* const kTeto = "ROUND(VALOR*MIN(TAXA,TETO)/100*DIAS/30,2)";
    const struct {
        const char* formula;
        db::Value teto;
        double juros;
    } casos[] = {
        {kTeto, nullptr, 25},  // 1000 * 2.5% * 30/30: no ceiling
        {kTeto, 2.0, 20},      // the ceiling of 2%
        {"AVERAGE(TAXA,TETO)", nullptr, 2.5},
        {"MAX(B4,-1)", nullptr, -1},  // TETO's cell by its reference
        {"IF(TETO=\"\",TAXA,TETO)*2", nullptr, 5},
        {"VALOR+TETO", nullptr, 1000},
    };
    PlanilhaJuros p;
    for (const auto& c : casos) {
        p.Prepara_Planilha(variaveis);
        const Titulo t{{{"VALOR", 1000.0}, {"TAXA", 2.5}, {"TETO", c.teto}, {"DIAS", 30.0}}};
        ASSERT_EQ(p.Preenche_Planilha(t.campos(), c.formula), std::nullopt) << c.formula;
        EXPECT_EQ(p.Recalcula(), c.juros) << c.formula;
    }

    // The workbook the bank's staff open holds the same: TETO's cell left empty, the formula's value 25.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("calculos_juros_dd.xls"));
    p.Prepara_Planilha(variaveis);
    const Titulo t{{{"VALOR", 1000.0}, {"TAXA", 2.5}, {"TETO", nullptr}, {"DIAS", 30.0}}};
    ASSERT_EQ(p.Preenche_Planilha(t.campos(), kTeto), std::nullopt);
    ASSERT_TRUE(p.Grava(arquivo.toStdString()));
    const std::string folha = membro(arquivo, "xl/worksheets/sheet1.xml");
    EXPECT_NE(folha.find("<f>" + std::string(kTeto) + "</f><v>25</v>"), std::string::npos) << folha;
    EXPECT_EQ(folha.find("<c r=\"B4\""), std::string::npos) << folha;
}

}  // namespace
}  // namespace bordero
