// The bordero's money: gross, fees, the interest of each title from the product's formula and the
// net value, the financial product's check, on the register's fixture and on the demo database.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "bordero/BorderoFixture.h"
#include "common/U_Rotinas.h"
#include "db/Abort.h"
#include "server/demo/DemoData.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

using ui::MsgIcon;

// Bordero 52: bank 237, account 1, product 1, 15/12/2026, titles 10 (300.00) and 11 (200.00);
// bordero 51 (factoring) holds title 12 (100.00). Routine 1 charges 2% of the face value (SPREAD);
// routine 2 is not marked valid. Company 1's index 1 moved on 15/12/2026.
class TotaisTest : public testsupport::BorderoTest {
protected:
    // The literals are wrapped in std::string because a braced list in a range-for must have one
    // element type, the one titulo() yields. The rows go in on top of what the base fixture has
    // already stored, so its SetUp runs first.
    void SetUp() override {
        BorderoTest::SetUp();
        for (const std::string& sql : {
                 std::string("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                             "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, DATA) VALUES (52, 1, 1, "
                             "237, 1, 1, TO_DATE('15/12/2026','DD/MM/YYYY'))"),
                 titulo(10, 52, "300"), titulo(11, 52, "200"), titulo(12, 51, "100"),
                 std::string("INSERT INTO VELTA_FIN.ROTINA_CALCULO (ID_ROTINA_CALCULO, NOME_ROTINA, OPERACAO, FORMULA, "
                             "FORMULA_VALIDA) VALUES (1, 'Spread simples', 'DD', 'VALOR * SPREAD / 100', 'S')"),
                 std::string("INSERT INTO VELTA_FIN.ROTINA_CALCULO (ID_ROTINA_CALCULO, NOME_ROTINA, OPERACAO, FORMULA, "
                             "FORMULA_VALIDA) VALUES (2, 'Em revisao', 'DD', 'VALOR * (', 'N')"),
                 std::string("INSERT INTO VELTA_FIN.INDICE (CODIGO_INDICE, SIGLA, DESCRICAO) VALUES (1, 'CDI', 'CDI')"),
                 std::string("UPDATE VELTA_FIN.PARAMETROS SET PRODUTO_FINANCEIRO_COD_INDICE = 1 WHERE CODIGO_EMPRESA = 1"),
                 std::string("INSERT INTO VELTA_FIN.MOVIMENTO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (1, "
                             "TO_DATE('15/12/2026','DD/MM/YYYY'), 13.65)"),
             })
            exec(sql);
    }
};

// Reads an amount with -1 standing for null, so a comparison with 0 tells a field holding zero
// from one left empty.
double valor(db::Query& m, const char* campo) {
    return m.field(campo).isNull() ? -1 : m.field(campo).asFloat();
}

// Runs a table of cases through Atualiza_Total: set up the product, open the bordero, type
// amounts, recompute, then compare the four results. The formula cases take VALOR as the title's
// face value and SPREAD from the product.
TEST_F(TotaisTest, GrossFeesInterestAndNet) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        const char* produto;  // SQL making product 1 what the case needs, or nullptr
        // Runs with the window already open, so these amounts overwrite what the opening computed
        // and are what the next Atualiza_Total finds.
        std::function<void(db::Query&)> digitado;
        // A tarifa or juros of -1 means the case does not check that field; bruto and liquido are
        // compared in all cases.
        double bruto, tarifa, juros, liquido;
    } casos[] = {
        {"factoring: gross less registration cost and fee, whatever else it holds", 51, nullptr,
         [](db::Query& m) {
             // 100.00 - 2.50 - 1.25 = 96.25: the interest of 7 and the repurchase of 3 stay on the
             // bordero but do not lower a factoring net.
             m.field("CUSTO_REGISTRO").setAsFloat(2.50);
             m.field("TAXA").setAsFloat(1.25);
             m.field("VALOR_JUROS").setAsFloat(7);
             m.field("RECOMPRA").setAsFloat(3);
         },
         100.00, -1, 7, 96.25},
        {"bank: no formula keeps the typed interest", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TAC = 5 WHERE ID_PRODUTO_FINANCEIRO = 1",
         [](db::Query& m) {
             // Product 1 has no routine here, so 12.34 must survive the computation: 500.00 - 5.00
             // - 12.34 - 1.00 = 481.66.
             m.field("VALOR_JUROS").setAsFloat(12.34);
             m.field("RECOMPRA").setAsFloat(0);
             m.field("OUTRAS_TAXAS").setAsFloat(1.00);
         },
         500.00, 5.00, 12.34, 481.66},
        {"bank: the repurchase comes off the net too", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TAC = 5 WHERE ID_PRODUTO_FINANCEIRO = 1",
         [](db::Query& m) {
             m.field("VALOR_JUROS").setAsFloat(12.34);
             // The one difference from the case before: 481.66 - 20.50 = 461.16.
             m.field("RECOMPRA").setAsFloat(20.50);
             m.field("OUTRAS_TAXAS").setAsFloat(1.00);
         },
         500.00, 5.00, 12.34, 461.16},
        {"bank: fees per title plus the fixed ones", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 3.9, TAC = 120, TAXA = 25, OUTRAS_TARIFAS = 10 "
         "WHERE ID_PRODUTO_FINANCEIRO = 1",
         [](db::Query&) {}, 500.00, 162.80, -1, 500.00 - 162.80},
        {"bank: fees summing to 0 keep a typed fee", 52, nullptr,
         [](db::Query& m) { m.field("VALOR_TARIFA").setAsFloat(7); }, 500.00, 7, -1, 493.00},
        {"bank: the formula's interest per open title", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 1, SPREAD = 2 WHERE ID_PRODUTO_FINANCEIRO = 1",
         [](db::Query& m) { m.field("VALOR_JUROS").setAsFloat(99); }, 500.00, -1, 10.00, 490.00},
        {"bank: a settled title counts in gross and fees, not in interest", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 1, SPREAD = 2, TARIFA = 1 "
         "WHERE ID_PRODUTO_FINANCEIRO = 1; "
         "UPDATE VELTA_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE WHERE SEQUENCIAL_TITULO_RECEBER = 11",
         [](db::Query&) {}, 500.00, 2.00, 6.00, 492.00},
        {"bank: a formula yielding 0 keeps the typed interest", 52,
         "UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 1, SPREAD = 0 WHERE ID_PRODUTO_FINANCEIRO = 1",
         [](db::Query& m) { m.field("VALOR_JUROS").setAsFloat(4.5); }, 500.00, -1, 4.5, 495.50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // gtest has already run SetUp once, so the fixture is taken down before being built again.
        // Without this, one case's product charges, settled titles and amounts would leak into the
        // next. The last SetUp is matched by gtest's own TearDown.
        TearDown();
        SetUp();
        // A case may hold two statements joined by "; ", which are split and run one by one. The
        // separator must therefore not occur inside an SQL literal.
        if (c.produto)
            for (const QString& sql : QString::fromUtf8(c.produto).split(QStringLiteral("; ")))
                exec(sql.toStdString());
        // Nothing is expected of the dialogs; the list of those shown is compared with empty at
        // the end, so a failure prints the message that came up.
        ui::ScriptedDialogs dialogs;
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            // Typing comes before the recomputation, since the cases are about which typed amounts
            // it keeps and which it replaces.
            c.digitado(m);
            d.Atualiza_Total();
            EXPECT_NEAR(valor(m, "VALOR_BRUTO"), c.bruto, 1e-9);
            if (c.tarifa >= 0) {
                // The fee per title is multiplied by the number of titles, settled ones included:
                // 3.9 * 2 + 120 + 25 + 10 = 162.80, and with TARIFA 1 and title 11 settled still 1
                // * 2 = 2.00.
                EXPECT_NEAR(valor(m, "VALOR_TARIFA"), c.tarifa, 1e-9);
            }
            if (c.juros >= 0) {
                // With SPREAD 2 the titles yield 300 * 2 / 100 = 6.00 and 200 * 2 / 100 = 4.00, so
                // 10.00 replaces the typed 99. Once title 11 is settled 6.00 is left. SPREAD 0
                // sums to 0, and the typed 4.5 stays.
                EXPECT_NEAR(valor(m, "VALOR_JUROS"), c.juros, 1e-9);
            }
            // Checked last because it rests on the others: for the settled title, 500.00 - 2.00 -
            // 6.00 = 492.00.
            EXPECT_NEAR(valor(m, "VALOR_LIQUIDO"), c.liquido, 1e-9);
        });
        EXPECT_EQ(dialogs.shown().join(QStringLiteral(" | ")).toStdString(), "");
    }
}

// An interest or fee edit the user empties is a typed 0, not an empty amount.
TEST_F(TotaisTest, AnEmptiedInterestOrFeeIsZero) {
    // Pairs a field with the exit handler of its edit, as a pointer to member, so one body serves
    // both.
    const struct {
        const char* campo;
        void (TF_Bordero_Detalhe::*sai)();
    } casos[] = {{"VALOR_JUROS", &TF_Bordero_Detalhe::edtJurosExit}, {"VALOR_TARIFA", &TF_Bordero_Detalhe::edtTarifaExit}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        std::string depois;
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            // A real amount first and then the clear reproduces a user deleting a value; the field
            // is null when the exit handler gets it.
            m.field(c.campo).setAsFloat(12);
            m.field(c.campo).clear();
            (d.*c.sai)();
            // A null is written as "vazio" so that it cannot pass for the expected "0".
            depois = m.field(c.campo).isNull() ? "vazio" : m.field(c.campo).asString();
        });
        EXPECT_EQ(depois, "0");
    }
}

// With no titles the fixed fees are still due and the bank net goes negative, while the factoring
// net stays at 0 instead of going below it.
TEST_F(TotaisTest, WithoutTitles) {
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 3.9, TAC = 120, TAXA = 25, OUTRAS_TARIFAS = 10 "
         "WHERE ID_PRODUTO_FINANCEIRO = 1");
    // Has no WHERE on purpose: it detaches the titles of both borderos, 51 and 52, as both are
    // opened below.
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = NULL");
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        d.Atualiza_Total();
        EXPECT_EQ(valor(m, "VALOR_BRUTO"), 0);
        // The fee per title drops out: 3.9 * 0 + 120 + 25 + 10 = 155.
        EXPECT_NEAR(valor(m, "VALOR_TARIFA"), 155, 1e-9);
        EXPECT_NEAR(valor(m, "VALOR_LIQUIDO"), -155, 1e-9);
    });
    naTela(51, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        // A cost that would make the net -2.50 if it were simply subtracted from a gross of 0.
        m.field("CUSTO_REGISTRO").setAsFloat(2.5);
        d.Atualiza_Total();
        EXPECT_EQ(valor(m, "VALOR_LIQUIDO"), 0);
    });
}

TEST_F(TotaisTest, AFormulaNotMarkedValidStopsTheComputationAndItsAction) {
    // Routine 2 is the one with FORMULA_VALIDA 'N'.
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 2 WHERE ID_PRODUTO_FINANCEIRO = 1");
    ui::ScriptedDialogs dialogs;
    const QString aviso = QStringLiteral(
        "Fórmula 2 - Em revisao está com erros. Por favor, acessar o cadastro de fórmulas e corrigir o problema");
    // Opening the bordero computes its totals: the warning comes, and the show goes on past it.
    dialogs.expect(aviso, MsgIcon::Warning).expect(aviso, MsgIcon::Warning);
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        // Sentinel values: 1 is no possible result here, and the 50 of other fees would show in
        // the net if it were recomputed. Finding 1 afterwards proves the abort came before the net
        // was written.
        m.field("VALOR_LIQUIDO").setAsFloat(1);
        m.field("OUTRAS_TAXAS").setAsFloat(50);
        EXPECT_THROW(d.Atualiza_Total(), db::Abort);
        EXPECT_EQ(valor(m, "VALOR_LIQUIDO"), 1);
    });
    EXPECT_EQ(dialogs.pending().toStdString(), "");
}

// SPREAD 2 would give interest if the index had moved on the date. The formula does not name the
// index, yet without its movement the interest stays 0 and a warning is due.
TEST_F(TotaisTest, TheMissingIndexIsToldOncePerShowing) {
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 1, SPREAD = 2 WHERE ID_PRODUTO_FINANCEIRO = 1");
    exec("DELETE FROM VELTA_FIN.MOVIMENTO_INDICE");
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("É Necessário informar a movimentação do indice na data (15/12/2026)"),
                   MsgIcon::Warning);
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        // The opening and the two computations that follow share a single expected warning, so the
        // repeats must be silent.
        d.vMensagem = false;
        d.Atualiza_Total();
        d.Atualiza_Total();
        EXPECT_EQ(form->Q_Titulo_Receber.field("VALOR_JUROS").asFloat(), 0);
        // Null and 0 are both accepted: what matters is that no interest was charged.
        EXPECT_TRUE(m.field("VALOR_JUROS").isNull() || m.field("VALOR_JUROS").asFloat() == 0);
        // Another date: told again.
        EXPECT_EQ(dialogs.pending().toStdString(), "");
        // Queued after the first warning is confirmed as used up, so the two cannot be confused.
        // Matching stops before the date in the message.
        dialogs.expectStart(QStringLiteral("É Necessário informar a movimentação do indice na data ("), MsgIcon::Warning);
        // Setting the text stands for typing; the exit handler is what reacts to the new date, so
        // it must be called after it.
        m.field("DATA").setEditText("16/12/2026");
        d.DBDateEdit1Exit();
    });
    EXPECT_EQ(dialogs.pending().toStdString(), "");
}

TEST_F(TotaisTest, TheProductCheck) {
    // The products get different charges, so the joined fields show whose were copied to the
    // bordero.
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 1.5, TAC = 9, TAXA = 4, ID_ROTINA_CALCULO = NULL "
         "WHERE ID_PRODUTO_FINANCEIRO = 2");
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 2.5, TAC = 7, TAXA = 3, SPREAD = 2, ATIVO = 0, "
         "ID_ROTINA_CALCULO = 1 WHERE ID_PRODUTO_FINANCEIRO = 1");
    // Product 4 started before 15/12/2026, so its account, 341/2 against the bordero's 237/1, is
    // the reason for refusing it.
    exec("INSERT INTO VELTA_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, CODIGO_BANCO, "
         "SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA) VALUES (4, 'Outra conta', 'DD', 341, 2, "
         "TO_DATE('01/12/2026','DD/MM/YYYY'))");
    const QString naoEncontrado = QStringLiteral(
        "Produto Financeiro não encontrado para esse Banco, Conta Corrente e Data Validade. Por favor Verifique!");
    struct Caso {
        const char* nome;
        const char* produto;
        QString mensagem;
        // Joined with "|", a null giving nothing between the bars: "||||" means all five are
        // empty, the typed ID included.
        const char* campos;  // ID, TAC, TARIFA_TITULO, OUTRAS_TAXAS_PRODUTO, FORMULA after the check
        const char* rotulo;
    } casos[] = {
        {"started on the bordero's date, no routine: the three charges", "2", {}, "2|9|1.5|4|", "Tabela nova"},
        {"inactive but typed, with a routine: the routine's fields too", "1", {}, "1|7|2.5|3|VALOR * SPREAD / 100",
         "Desconto"},
        {"started after the date", "3", naoEncontrado, "||||", ""},
        {"of another account", "4", naoEncontrado, "||||", ""},
        {"emptied", "", {}, "||||", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expect(c.mensagem, MsgIcon::Warning);
        std::string campos, rotulo;
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            // Emptied first, so a formula found afterwards was put there by the check.
            m.field("FORMULA").clear();
            m.field("ID_PRODUTO_FINANCEIRO").setEditText(c.produto);
            d.NumEditProdutoFinanceiroExit();
            // The ID is the one name beginning with I, which is how the loop leaves out the bar
            // before the first value.
            for (const char* f : {"ID_PRODUTO_FINANCEIRO", "TAC", "TARIFA_TITULO", "OUTRAS_TAXAS_PRODUTO", "FORMULA"})
                campos += (f[0] == 'I' ? "" : "|") + m.field(f).asString();
            rotulo = d.lblProdutoFinanceiro->text().toStdString();
        });
        EXPECT_EQ(campos, c.campos);
        EXPECT_EQ(rotulo, c.rotulo);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
    }
}

// The lookup must refuse to open while the bank, the account or the date is missing, with a
// message naming the missing one.
TEST_F(TotaisTest, TheProductDataComeFirst) {
    struct Caso {
        const char* limpa;
        QString mensagem;
    } casos[] = {
        {"CODIGO_BANCO", QStringLiteral("O Banco não foi informado. Por favor Verifique!")},
        {"SEQUENCIAL_CONTA_CORRENTE", QStringLiteral("A Conta Corrente não foi informada. Por favor Verifique!")},
        {"DATA", QStringLiteral("A Data de Emissão não foi informada. Por favor Verifique!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.limpa);
        ui::ScriptedDialogs dialogs;
        dialogs.expect(c.mensagem, MsgIcon::Warning);
        bool abriu = false;
        // RoteiroModal runs when the lookup is shown modally, so the flag records whether it got
        // that far. It has to be set before the click.
        pesquisa5->RoteiroModal = [&] { abriu = true; };
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            m.field(c.limpa).clear();
            d.BtnBuscaProdutoFinanceiroClick();
        });
        EXPECT_FALSE(abriu);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
    }
    // With them, the lookup offers the active products of the bank and account started by the date.
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ATIVO = 0 WHERE ID_PRODUTO_FINANCEIRO = 1");
    std::string oferecidos;
    // Also replaces the routine left from the loop, which refers to a local that no longer exists.
    pesquisa5->RoteiroModal = [&] {
        for (pesquisa5->Query.first(); !pesquisa5->Query.eof(); pesquisa5->Query.next())
            oferecidos += pesquisa5->Query.fieldAt(0).asString() + ";";
    };
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query&) { d.BtnBuscaProdutoFinanceiroClick(); });
    // Product 1 is now inactive, which leaves 2 as the one offered.
    EXPECT_EQ(oferecidos, "2;");
}

// The product chosen by the date brings its charges over whatever the bordero held; none found clears
// them, so no charge of another product reaches the fees.
TEST_F(TotaisTest, TheAutomaticProductIsTheLatestStartedByTheDate) {
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 2.5, TAC = 7, TAXA = 3, OUTRAS_TARIFAS = 1 "
         "WHERE ID_PRODUTO_FINANCEIRO = 1");
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TARIFA = 1.5, TAC = 9, TAXA = 4, OUTRAS_TARIFAS = 2 "
         "WHERE ID_PRODUTO_FINANCEIRO = 2");
    const struct {
        // Products 1 and 2 split the calendar: 15/12/2026 already gives product 2, so the starting
        // day counts; the day before gives 1, and 30/11/2026 precedes both.
        const char* data;
        bool saidaDoBanco;   // chosen as the bank's exit chooses it, before the totals
        const char* campos;  // ID, TAC, TARIFA_TITULO, OUTRAS_TAXAS_PRODUTO, OUTRAS_TARIFAS after the choice
    } casos[] = {
        {"16/12/2026", false, "2|9|1.5|4|2"},
        {"15/12/2026", true, "2|9|1.5|4|2"},
        {"14/12/2026", false, "1|7|2.5|3|1"},
        {"30/11/2026", false, "||||"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        std::string campos;
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            // What another product left on the bordero.
            for (const char* f : {"TAC", "TARIFA_TITULO", "OUTRAS_TAXAS_PRODUTO", "OUTRAS_TARIFAS"})
                m.field(f).setAsFloat(55);
            // The ID is emptied and the charges hold 55, which neither product has, so the values
            // read below can come from the choice alone.
            m.field("ID_PRODUTO_FINANCEIRO").clear();
            m.field("DATA").setEditText(c.data);
            d.vMensagem = false;
            // Two ways into the same choice, through the bank's exit handler or directly, must
            // leave the same fields.
            if (c.saidaDoBanco)
                d.edtBancoExit();
            else
                d.Atualiza_ProdutoFinanceiro();
            for (const char* f : {"ID_PRODUTO_FINANCEIRO", "TAC", "TARIFA_TITULO", "OUTRAS_TAXAS_PRODUTO", "OUTRAS_TARIFAS"})
                campos += (f[0] == 'I' ? "" : "|") + m.field(f).asString();
            // Set to false just above, so the choice itself must have turned it on, even when it
            // found no product.
            EXPECT_TRUE(d.vMensagem);
        });
        EXPECT_EQ(campos, c.campos);
    }
}

// The demo's bordero 1 under product 2: 110% of the CDI compounded over the business days plus a
// monthly spread over the calendar days, per title.
class DemoTotaisTest : public testsupport::SessionTest {
protected:
    // TMPDIR is set before the session and the forms exist, so the workbook the calculation writes
    // lands in a folder deleted with the fixture. The lookup and its global pointer are ready
    // before the bordero form is built.
    void SetUp() override {
        ASSERT_TRUE(temporaria.isValid());
        qputenv("TMPDIR", temporaria.path().toUtf8());
        SessionTest::SetUp();
        testsupport::fillDemo(*conn);
        pesquisa5 = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa5.get();
        form = std::make_unique<TF_Bordero>();
        F_Bordero = form.get();
        form->FormShow(form.get());
    }
    // Undone in reverse: the form goes before the lookup, and both before the session they were
    // created under.
    void TearDown() override {
        form.reset();
        F_PesquisaGlobal5 = nullptr;
        pesquisa5.reset();
        SessionTest::TearDown();
        qunsetenv("TMPDIR");
    }
    // Declared first, so it is destroyed last, after the forms.
    QTemporaryDir temporaria;
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa5;
    std::unique_ptr<TF_Bordero> form;
};

TEST_F(DemoTotaisTest, ACdiFormulaAgainstTheHandComputation) {
    // Puts the register on bordero 1, the row B_AlteraClick opens.
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{1})));
    std::map<std::int64_t, double> juros;
    double liquido = 0;
    TF_Bordero_Detalhe& d = *form->F_Bordero_Detalhe;
    // Set before the click, as it runs while the detail window is up. The amounts are copied out
    // before Cancela, because they belong to the edit being cancelled.
    d.RoteiroModal = [&] {
        db::Query& t = form->Q_Titulo_Receber;
        for (t.first(); !t.eof(); t.next())
            juros[t.field("SEQUENCIAL_TITULO_RECEBER").asInteger()] = t.field("VALOR_JUROS").asFloat();
        liquido = form->Q_Bordero.field("VALOR_LIQUIDO").asFloat();
        d.Cancela();
    };
    form->B_AlteraClick();
    // Title 1: 3,450.00 registered on 01/12/2026, due 08/01/2027: 27 business days, 38 calendar days;
    // CDI 14.62% a year.
    const double esperado1 = 3450.0 * (std::pow(1 + 0.1462 * 1.10, 27.0 / 252) - 1) + 3450.0 * 0.0095 / 30 * 38;
    EXPECT_NEAR(juros[1], esperado1, 1e-9);
    // A literal checks the result apart from the expression above, which could repeat a mistake of
    // the formula.
    EXPECT_NEAR(juros[1], 97.08, 0.005);
    EXPECT_EQ(juros[26], 0);  // settled
    // The net is checked against the sum of the interest collected per title; the fees come to
    // 23.40 + 155.00 = 178.40.
    double soma = 0;
    for (const auto& [chave, j] : juros)
        soma += j;
    // Fees: 3.90 per title for 6 titles, TAC 120.00, other fees 25.00 and 10.00.
    EXPECT_NEAR(liquido, 17806.25 - soma - (3.9 * 6 + 120 + 25 + 10), 1e-6);
    // The workbook of the last title evaluated, in the temporary folder.
    EXPECT_TRUE(QFileInfo::exists(temporaria.filePath(QStringLiteral("calculos_juros_dd.xls"))));
}

}  // namespace
