// The bordero register: the rules every post and delete passes, the company choice, the title count
// and what the detail shows, driven through the register's hidden forms as a script drives them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "db/Abort.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Relatorio_Default.h"
#include "ui/Report.h"
#include "ui/ReportPreview.h"
#include "bordero/BorderoFixture.h"
#include "support/ModalEscape.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogs.h"
#include "ui/LibraryApplication.h"
#include "server/erp/Schema.h"

namespace {

using testsupport::BorderoTest;
using ui::MsgIcon;
using ui::MsgResult;

// Expected by four cases below: an account of another bank, one of another company, no account at
// all, and a factoring bordero's release account. The scripted dialog is given this exact text, so
// a change of wording in the rule has to be made here too.
const char* const kContaNaoPertence =
    "Atenção! Esta conta não pertence a este banco, ou não esta cadastrada no Sistema!";
// The wording for a product that starts after the bordero's date, which product 3 triggers against
// 15/12/2026.
const char* const kValidade =
    "Atenção! Produto financeiro informado não esta com data vigência dentro da data informada. Por favor "
    "verifique!";

// Goes in as edit text, not as a typed value, so each string is written the way the user types it:
// "15/12/2026" for a date, "-10.000.000.000.000,00" for an amount.
void texto(db::Query& m, const char* campo, const char* valor) {
    m.field(campo).setEditText(valor);
}

// A bank bordero the rules accept: 15/12/2026, portfolio 1, bank 237, account 1, product 1.
void bancoValido(TF_Bordero_Detalhe& d, db::Query& m) {
    // The three product validity cases turn on this date: product 1 starts before it, product 2 on
    // it and product 3 after it. Moving the date changes which of them are refused.
    texto(m, "DATA", "15/12/2026");
    texto(m, "CODIGO_CARTEIRA", "1");
    texto(m, "CODIGO_BANCO", "237");
    // The second argument picks which account is applied: false is the bordero's own account, true
    // the account of the release, as the cases that set CODIGO_BANCO_MOVIMENTO use it.
    d.AplicaConta(db::Value(std::int64_t{1}), false);
    texto(m, "ID_PRODUTO_FINANCEIRO", "1");
}

// Three fields are enough here; the account and the product that a bank bordero must have are left
// out, and the cases that add nothing wrong still save. The detail goes unused, but the parameter
// stays so that the function fits Campos.
void factoringValido(TF_Bordero_Detalhe&, db::Query& m) {
    texto(m, "DATA", "15/12/2026");
    texto(m, "CODIGO_CARTEIRA", "1");
    texto(m, "CODIGO_FACTORING", "1");
}

using Campos = std::function<void(TF_Bordero_Detalhe&, db::Query&)>;

// Chains two fillings. The extra one runs last, so it overrides the base: bancoValido enters
// product 1, an extra that enters 3 replaces it, and 3 is what gets posted. Both functions are
// captured by value because the result is stored in a table and called long after the arguments
// are gone.
Campos mais(Campos base, Campos extra) {
    return [base, extra](TF_Bordero_Detalhe& d, db::Query& m) {
        base(d, m);
        extra(d, m);
    };
}

// Each row of the table starts from a bordero the rules accept and changes just what its rule
// looks at, so a refusal can come from that change alone. A row with a message must leave the
// table as it was; a row without one must add a bordero, whose stored columns are then compared.
// The borderos saved by earlier rows stay in the database.
TEST_F(BorderoTest, PostingRulesInTheirOrder) {
    struct Caso {
        const char* nome;
        long long empresa;  // the combo's company
        bool banco;
        Campos campos;
        const char* mensagem;  // nullptr: saved
        MsgIcon icone;
        const char* colunas = nullptr;  // of the saved row
        const char* gravado = nullptr;
    };
    // The icon counts only together with a message; in the saved cases it is filler to reach the
    // columns after it. Those columns are an SQL expression, so one case can check several of them
    // as a single text.
    const Caso casos[] = {
        {"justification of 14 characters", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) {
             // One character short of the minimum: "Tarifa" is 6, the blank 1 and "extra14" 7. The
             // fee is what makes the justification necessary, since bancoValido alone saves
             // without either.
             texto(m, "OUTRAS_TAXAS", "10,00");
             texto(m, "JUSTIFICATIVA", "Tarifa extra14");
         }),
         "Atenção! É Necessário informar uma Justificativa com pelo menos 15 caracteres!", MsgIcon::Warning},
        {"justification of 15 characters, accents counted once", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) {
             // Exactly the minimum: 6 for "Tarifa", 1 for the blank and 8 for "cobrança", where
             // the ç is one character although it takes two bytes in UTF-8.
             texto(m, "OUTRAS_TAXAS", "10,00");
             texto(m, "JUSTIFICATIVA", "Tarifa cobrança");
         }),
         nullptr, MsgIcon::Warning, "JUSTIFICATIVA", "Tarifa cobrança"},
        {"no other fees, no justification", 1, true, bancoValido, nullptr, MsgIcon::Warning, "OUTRAS_TAXAS", ""},
        {"account of another bank", 1, true,
         mais(bancoValido, [](TF_Bordero_Detalhe& d, auto&) { d.AplicaConta(db::Value(std::int64_t{2}), false); }),
         kContaNaoPertence, MsgIcon::Warning},
        {"account of another company", 1, true,
         mais(bancoValido, [](TF_Bordero_Detalhe& d, auto&) { d.AplicaConta(db::Value(std::int64_t{3}), false); }),
         kContaNaoPertence, MsgIcon::Warning},
        {"no account", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) { m.field("SEQUENCIAL_CONTA_CORRENTE").clear(); }),
         kContaNaoPertence, MsgIcon::Warning},
        {"no product", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) { m.field("ID_PRODUTO_FINANCEIRO").clear(); }),
         "Atenção! Produto financeiro não informado. Por favor verifique!", MsgIcon::Warning},
        {"product valid before the date", 1, true, bancoValido, nullptr, MsgIcon::Warning, "ID_PRODUTO_FINANCEIRO",
         "1"},
        {"product valid from the date itself", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) { texto(m, "ID_PRODUTO_FINANCEIRO", "2"); }), nullptr,
         MsgIcon::Warning, "ID_PRODUTO_FINANCEIRO", "2"},
        {"product valid after the date", 1, true,
         mais(bancoValido, [](auto&, db::Query& m) { texto(m, "ID_PRODUTO_FINANCEIRO", "3"); }), kValidade,
         MsgIcon::Warning},
        {"an amount past the column's 13 digits, below zero too", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "TAXA", "-10.000.000.000.000,00"); }),
         "O valor de Taxa passa do limite permitido (9.999.999.999.999,99). Por favor verifique!", MsgIcon::Warning},
        {"the largest amount the column holds", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "CUSTO_REGISTRO", "9.999.999.999.999,99"); }),
         nullptr, MsgIcon::Warning, "TO_CHAR(CUSTO_REGISTRO, 'FM9999999999999D00')", "9999999999999.99"},
        {"a factoring bordero keeps no agency", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "SEQUENCIAL_AGENCIA", "1"); }), nullptr,
         MsgIcon::Warning, "NVL(SEQUENCIAL_AGENCIA, 0)", "0"},
        {"no portfolio", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { m.field("CODIGO_CARTEIRA").clear(); }),
         "Atenção! É Necessário Informar a Carteira!", MsgIcon::Warning},
        {"bank bordero: the release goes to its own account", 1, true, bancoValido, nullptr, MsgIcon::Warning,
         "CODIGO_BANCO_MOVIMENTO || '/' || CONTA_CORRENTE_MOVIMENTO", "237/1"},
        {"company without release: its release fields are cleared", 2, false,
         mais(factoringValido,
              [](TF_Bordero_Detalhe& d, db::Query& m) {
                  // History 2 is refused for company 1 in a case further down, yet here the post
                  // succeeds because the release fields are emptied instead of checked. The
                  // expected "00002" is a 0 from each of the four NVLs, for bank, account, history
                  // and date, followed by company 2.
                  texto(m, "CODIGO_BANCO_MOVIMENTO", "237");
                  d.AplicaConta(db::Value(std::int64_t{3}), true);
                  texto(m, "CODIGO_HISTORICO", "2");
                  texto(m, "DATA_LIBERACAO_MOVIMENTO", "16/12/2026");
              }),
         nullptr, MsgIcon::Warning,
         "NVL(CODIGO_BANCO_MOVIMENTO,0) || NVL(CONTA_CORRENTE_MOVIMENTO,0) || NVL(CODIGO_HISTORICO,0) || "
         "NVL(TO_CHAR(DATA_LIBERACAO_MOVIMENTO,'DD/MM/YYYY'),'0') || CODIGO_EMPRESA",
         "00002"},
        {"accounting account not of the last level", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "CONTA_CONTABIL_MOVIMENTO", "1.1"); }),
         "A conta contábil não é do último nível !", MsgIcon::Error},
        {"accounting account of the last level", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "CONTA_CONTABIL_MOVIMENTO", "1.1.01"); }), nullptr,
         MsgIcon::Warning, "CODIGO_CONTA_CONTABIL", "11"},
        {"factoring release account of another company", 1, false,
         mais(factoringValido,
              [](TF_Bordero_Detalhe& d, db::Query& m) {
                  // The bank is the same one the accepted case below uses, so the refusal comes
                  // from account 3, which is not one of company 1's.
                  texto(m, "CODIGO_BANCO_MOVIMENTO", "237");
                  d.AplicaConta(db::Value(std::int64_t{3}), true);
              }),
         kContaNaoPertence, MsgIcon::Warning},
        {"factoring release account of the bank and company", 1, false,
         mais(factoringValido,
              [](TF_Bordero_Detalhe& d, db::Query& m) {
                  // Differs from the refused case above in the account alone: 1 in place of 3.
                  texto(m, "CODIGO_BANCO_MOVIMENTO", "237");
                  d.AplicaConta(db::Value(std::int64_t{1}), true);
              }),
         nullptr, MsgIcon::Warning, "CONTA_CORRENTE_MOVIMENTO", "1"},
        {"history that generates movements", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "CODIGO_HISTORICO", "2"); }),
         "O Histórico Bancário não pode estar marcado que gera movimento bancário! Por Favor Verifique.",
         MsgIcon::Error},
        {"history that does not", 1, false,
         mais(factoringValido, [](auto&, db::Query& m) { texto(m, "CODIGO_HISTORICO", "1"); }), nullptr,
         MsgIcon::Warning, "CODIGO_HISTORICO", "1"},
        {"empty factoring fee and registration cost stored as 0", 1, false,
         mais(factoringValido,
              [](auto&, db::Query& m) {
                  // Both are emptied outright, not typed as zero. The columns are read without
                  // NVL, so the "0/0" shows that zeros were really stored and not that nulls were
                  // turned into zeros by the query.
                  m.field("TAXA").clear();
                  m.field("CUSTO_REGISTRO").clear();
              }),
         nullptr, MsgIcon::Warning, "TAXA || '/' || CUSTO_REGISTRO", "0/0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Chosen again for every case, since the case for company 2 would otherwise leave its
        // company to the ones after it.
        form->EscolheEmpresa(c.empresa);
        // Counted per case because earlier cases have already added rows; the check below is on
        // the difference, 1 when saved and 0 when refused.
        const long long antes = count("VELTA_FIN.BORDERO");
        // A fresh script for each case, so a message left over from one case cannot satisfy the
        // next. Cases that save expect no dialog.
        ui::ScriptedDialogs dialogs;
        if (c.mensagem)
            dialogs.expect(QString::fromUtf8(c.mensagem), c.icone);
        const bool gravou = novo(c.banco, c.campos);
        EXPECT_EQ(gravou, c.mensagem == nullptr);
        EXPECT_EQ(count("VELTA_FIN.BORDERO"), antes + (gravou ? 1 : 0));
        // An empty text means that every expected message did appear; a refusal without its dialog
        // is caught here.
        EXPECT_EQ(dialogs.pending(), QString());
        // After a refusal the last row is that of an earlier case, so the columns are compared
        // only when this one was saved.
        if (gravou && c.colunas) {
            EXPECT_EQ(ultimo(c.colunas), c.gravado);
        }
    }
}

// The session is put in company 2 so that it differs from the company chosen later. With choice 0
// the new bordero has no company from the combo and takes the session's, 2; with company 1 chosen
// it takes 1, although the session is still in 2.
TEST_F(BorderoTest, EveryCompanyChoiceCreatesABorderoOfTheCurrentCompany) {
    exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;");
    form->EscolheEmpresa(0);
    EXPECT_EQ(form->Q_Bordero.recordCount(), 3);  // every company's
    ui::ScriptedDialogs dialogs;
    ASSERT_TRUE(novo(false, factoringValido));
    EXPECT_EQ(ultimo("CODIGO_EMPRESA"), "2");
    form->EscolheEmpresa(1);
    ASSERT_TRUE(novo(false, factoringValido));
    EXPECT_EQ(ultimo("CODIGO_EMPRESA"), "1");
    EXPECT_EQ(form->Q_Bordero.recordCount(), 3);  // 50, 51 and the new one
}

// Users of one database and the companies they may use: VELTA has no company rows (every company),
// OPERADOR may use companies 1 and 2, CONSULTA company 3. Bordero 70 belongs to company 2.
class UsuariosTest : public BorderoTest {
protected:
    // The path is set before the base SetUp because comoUsuario opens the same path again for each
    // user, and the rows inserted here have to be found there. An ASSERT that fails in SetUp
    // leaves the test body unrun.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("usuarios.db")).toStdString();
        BorderoTest::SetUp();
        for (const char* sql :
             {"INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OPERADOR', 1)",
              "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OPERADOR', 2)",
              "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('CONSULTA', 3)",
              "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
              "CODIGO_FACTORING) VALUES (70, 2, 1, 1)"})
            exec(sql);
    }

    // The register as the user opens it in a session of the company.
    void comoUsuario(const std::string& usuario, int empresa) {
        // Torn down from the user to the used: the form works on the database, and the database is
        // bound to the raw handle that conn owns. Replacing conn while either was still alive
        // would leave them with a handle already closed.
        form.reset();
        database.reset();
        conn = server::openDatabase(path, usuario);
        database = std::make_unique<db::Database>("Data_Base");
        database->bindHandle(conn.get());
        // Has to come before the form is created and shown, because the company the register opens
        // on is taken from the session.
        exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:1); END;", {db::Value(std::int64_t{empresa})});
        form = std::make_unique<TF_Bordero>();
        // The global has to follow the new form, as the previous one was destroyed above and the
        // pointer would still lead to it.
        F_Bordero = form.get();
        form->FormShow(form.get());
    }

    // "company:bordero" of the rows the register lists, in their order.
    std::string listados() {
        // Company and number are joined with a colon and the rows with commas, such as
        // "1:50,1:51", so a single comparison covers which rows are listed, whose they are and
        // their order. An empty register gives an empty text.
        std::string out;
        db::Query& q = form->Q_Bordero;
        for (int r = 0; r < q.recordCount(); ++r)
            out += (r ? "," : "") + q.valueAt(r, q.field("CODIGO_EMPRESA").index()).asString() + ":" +
                   q.valueAt(r, q.field("SEQUENCIAL_BORDERO").index()).asString();
        return out;
    }
    // The companies the combo offers, in its order ("0": "<Todas>").
    std::string oferecidas() {
        // "<Todas>" shows as 0 and comes after the companies, so a user of companies 1 and 2 gives
        // "1,2,0".
        std::string out;
        db::Query& q = form->Q_Empresa;
        for (int r = 0; r < q.recordCount(); ++r)
            out += (r ? "," : "") + q.valueAt(r, q.field("CODIGO_EMPRESA").index()).asString();
        return out;
    }

    // Holds the database file for one test. GoogleTest builds a new fixture for each test, so
    // every test begins with an empty folder, which is deleted along with the fixture.
    QTemporaryDir dir;
};

// Whatever the session's company and the choice in the combo, the register lists only borderos of the
// companies the user may use; "<Todas>" is all of those. A session company the user may not use (the
// host refuses such a session) opens on "<Todas>".
TEST_F(UsuariosTest, TheRegisterListsTheBorderosOfTheUsersCompaniesOnly) {
    // Cannot be 0, which is already the choice "<Todas>"; -1 is no company in the table.
    constexpr long long kComoAbre = -1;
    // Each row gives a user, the session's company and the choice, then what must be offered,
    // shown and listed. For OPERADOR in company 1 choosing 3, the code is not among "1,2,0", so
    // the combo goes to 0 and the list holds 50, 51 and 70, without company 3's 60.
    struct Caso {
        const char* usuario;
        int sessao;
        long long escolha;  // kComoAbre: the company the register opens on
        const char* oferecidas;
        long long mostrada;
        const char* listados;
    } casos[] = {
        {"VELTA", 1, kComoAbre, "1,2,3,0", 1, "1:50,1:51"},
        {"VELTA", 1, 0, "1,2,3,0", 0, "1:50,1:51,3:60,2:70"},
        {"VELTA", 3, kComoAbre, "1,2,3,0", 3, "3:60"},
        {"OPERADOR", 1, kComoAbre, "1,2,0", 1, "1:50,1:51"},
        {"OPERADOR", 2, kComoAbre, "1,2,0", 2, "2:70"},
        {"OPERADOR", 1, 0, "1,2,0", 0, "1:50,1:51,2:70"},
        {"OPERADOR", 1, 3, "1,2,0", 0, "1:50,1:51,2:70"},  // not offered: all of his
        {"OPERADOR", 3, kComoAbre, "1,2,0", 0, "1:50,1:51,2:70"},
        {"CONSULTA", 3, kComoAbre, "3,0", 3, "3:60"},
        {"CONSULTA", 3, 0, "3,0", 0, "3:60"},
        {"CONSULTA", 1, kComoAbre, "3,0", 0, "3:60"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + " na empresa " + std::to_string(c.sessao) + ", escolha " +
                     std::to_string(c.escolha));
        // Every case gets a new connection and a new form, so neither the user nor the choice of
        // the case before has a say in this one.
        comoUsuario(c.usuario, c.sessao);
        if (c.escolha != kComoAbre)
            form->EscolheEmpresa(c.escolha);
        EXPECT_EQ(oferecidas(), c.oferecidas);
        EXPECT_EQ(form->EmpresaEscolhida(), c.mostrada);
        EXPECT_GE(form->DBLookupComboBox1->currentIndex(), 0);  // what it lists, shown
        // The order is part of the check. With every company listed the rows run by bordero number
        // and not by company, which is why 3:60 comes ahead of 2:70.
        EXPECT_EQ(listados(), c.listados);
    }
}

// Chooses a company in the register's combo as a user does: a click opens the list, a click on the
// company's row chooses it.
void escolheComOMouse(ui::TDBLookupComboBox& combo, const char* empresa) {
    // The name is looked for anywhere in the item's text, and findText gives -1 when it is
    // missing. An ASSERT here leaves only this helper and not the test that called it, so the
    // caller confirms the chosen company itself before going on.
    const int linha = combo.findText(QString::fromUtf8(empresa), Qt::MatchContains);
    ASSERT_GE(linha, 0) << empresa;
    QTest::mouseClick(&combo, Qt::LeftButton);
    QAbstractItemView* lista = combo.view();
    ASSERT_TRUE(lista->isVisible());
    // visualRect answers in the viewport's coordinates, so the move and the click are sent to the
    // viewport and not to the list itself.
    const QPoint ponto = lista->visualRect(lista->model()->index(linha, 0)).center();
    // The popup list follows the pointer, so the row is already the current one when the click
    // arrives.
    QTest::mouseMove(lista->viewport(), ponto);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    ASSERT_FALSE(lista->isVisible());
}

// The company chosen in the combo stays chosen while the user works the grid, and a new bordero is
// of that company, not of the session's.
TEST_F(BorderoTest, ANewBorderoIsOfTheCompanyTheComboShowsAfterAClickOnTheGrid) {
    // Keyboard focus exists only in an active window, and the check on the grid's focus depends on
    // it; hence the form is really shown and given up to two seconds to become active.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
    ui::TDBLookupComboBox& combo = *form->DBLookupComboBox1;
    escolheComOMouse(combo, "Gama ME");
    ASSERT_EQ(form->EmpresaEscolhida(), 3);
    ASSERT_EQ(form->Q_Bordero.recordCount(), 1);  // 60
    ui::TDBGrid& grade = *form->grdBordero;
    // Clicking a cell takes the focus away from the combo, the moment at which the choice could be
    // lost. The checks that follow look at the company, the combo's text and the current row.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                      grade.visualRect(grade.model()->index(0, 1)).center());
    EXPECT_EQ(QApplication::focusWidget(), &grade);
    EXPECT_EQ(form->EmpresaEscolhida(), 3);
    EXPECT_TRUE(combo.currentText().contains(QStringLiteral("Gama ME"))) << combo.currentText().toStdString();
    EXPECT_EQ(form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger(), 60);

    ui::ScriptedDialogs dialogs;
    TF_Bordero_Detalhe& d = detalhe();
    // Set before the button is clicked, because the click does not return until the detail is
    // closed; the script plays the user's part meanwhile.
    d.RoteiroModal = [&] {
        d.RadioButton3->Click();
        factoringValido(d, form->Q_Bordero);
        // Read while the record is still being inserted, so the key is known before Grava. A value
        // other than 0 afterwards also proves that the script ran.
        chaveNova = form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger();
        d.Grava();
    };
    // Clicked with the mouse instead of calling B_NovoClick, so the focus moves from grid to
    // button as it does for a user.
    QTest::mouseClick(form->B_Novo, Qt::LeftButton);
    ASSERT_NE(chaveNova, 0);
    EXPECT_EQ(ultimo("CODIGO_EMPRESA"), "3");
    EXPECT_EQ(dialogs.pending(), QString());
    EXPECT_EQ(form->EmpresaEscolhida(), 3);
    EXPECT_EQ(form->Q_Bordero.recordCount(), 2);  // 60 and the new one
}

// The script fills a first bordero, presses the detail's own New button and fills a second one
// without leaving the detail. Both keys must end up in the table, one row each, which shows that
// New saved the first and Grava the second.
TEST_F(BorderoTest, NewOnTheDetailSavesThisBorderoAndStartsAnother) {
    ui::ScriptedDialogs dialogs;
    TF_Bordero_Detalhe& d = detalhe();
    std::vector<std::int64_t> chaves;
    d.RoteiroModal = [&] {
        d.RadioButton3->Click();
        factoringValido(d, form->Q_Bordero);
        // Leaving the portfolio field fills its description, and the next line moves to the
        // release tab. Both give New something to reset; without them the checks for an empty
        // label and the first tab could pass with nothing having been done.
        d.edtCarteiraFacExit();
        d.PageControl1->setActivePage(d.tbsLiberacaoCredito);
        chaves.push_back(form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger());
        d.B_Novo->click();
        chaves.push_back(form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger());
        EXPECT_EQ(form->Q_Bordero.state(), db::DatasetState::Insert);
        EXPECT_EQ(d.lblCarteira->text(), QString());
        EXPECT_EQ(d.PageControl1->activePage(), d.tbsNegociacoes);
        factoringValido(d, form->Q_Bordero);
        d.Grava();
    };
    form->B_NovoClick();
    ASSERT_EQ(chaves.size(), 2u);
    EXPECT_NE(chaves[0], chaves[1]);
    for (std::int64_t k : chaves)
        EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :1", {db::Value(k)}).asInt(),
                  1);
}

// The first creation enters nothing and stops at the missing portfolio, but it had already taken
// key 1. The next one therefore gets 2, and the gap stays in the numbering.
TEST_F(BorderoTest, ACancelledCreationConsumesItsKey) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Atenção! É Necessário Informar a Carteira!"), MsgIcon::Warning);
    ASSERT_FALSE(novo(false, [](auto&, db::Query&) {}));
    ASSERT_TRUE(novo(false, factoringValido));
    EXPECT_EQ(chaveNova, 2);
    EXPECT_EQ(ultimo("SEQUENCIAL_BORDERO"), "2");
}

// Three clicks on delete use up the four dialogs in order. For bordero 50 the question is answered
// Yes and the remittance warning follows, ending in Abort; for 51 the first answer is No and the
// row stays, the second is Yes and it goes.
TEST_F(BorderoTest, DeleteAsksThenRefusesABorderoWithARemittance) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Deseja excluir registro?"), MsgIcon::Confirmation, MsgResult::Yes)
        .expect(QStringLiteral("Atenção!\r\rFoi gerada uma Remessa a partir desse Borderô!\rRemessa: 7\r"
                               "Data: 11/12/2026 14:30:00\rBanco: 237-BRADESCO\r\rPara prosseguir exclua a remessa."),
                MsgIcon::Warning)
        .expect(QStringLiteral("Deseja excluir registro?"), MsgIcon::Confirmation, MsgResult::No)
        .expect(QStringLiteral("Deseja excluir registro?"), MsgIcon::Confirmation, MsgResult::Yes);
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{50})));
    EXPECT_THROW(form->B_ExcluiClick(), db::Abort);
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 50").asInt(), 1);
    EXPECT_EQ(form->Q_Bordero.recordCount(), 2);

    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{51})));
    form->B_ExcluiClick();  // No
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 51").asInt(), 1);
    form->B_ExcluiClick();  // Yes
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 51").asInt(), 0);
    EXPECT_EQ(dialogs.pending(), QString());
}

// True means that no remittance stands in the way. The second argument is the title, with 0 for
// any title of the bordero. Bordero 50 has title 1 in remittance 7, so asking about title 2 passes
// silently and asking about title 1 shows the one warning expected.
TEST_F(BorderoTest, TheRemittanceCheckLooksAtOneTitleOrAny) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Atenção!\r\rFoi gerada uma Remessa a partir desse Borderô!\rRemessa: 7\r"
                                  "Data: 11/12/2026 14:30:00\rBanco: 237-BRADESCO\r\rPara prosseguir exclua a remessa."),
                   MsgIcon::Warning);
    EXPECT_TRUE(form->verificaRemessa(50, 2));  // not that title
    EXPECT_TRUE(form->verificaRemessa(51, 0));
    EXPECT_FALSE(form->verificaRemessa(50, 1));
    EXPECT_EQ(dialogs.pending(), QString());
}

TEST_F(BorderoTest, OpeningShowsTheTitlesOfACompanyWithParametersOnly) {
    struct Caso {
        long long bordero;
        int titulos;
    } casos[] = {{50, 1}, {60, 0}};
    form->EscolheEmpresa(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bordero);
        ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(static_cast<std::int64_t>(c.bordero))));
        // Starts at -1 because 0 is a valid answer for bordero 60; if the script did not run, the
        // comparison fails instead of passing by chance.
        int vistos = -1;
        std::string quantidade;
        TF_Bordero_Detalhe& d = detalhe();
        d.RoteiroModal = [&] {
            // Taken while the detail is open and kept in locals, since the comparison is made
            // after Cancela has closed it.
            vistos = form->Q_Titulo_Receber.recordCount();
            quantidade = form->Q_Bordero.field("qtd_titulos").displayText();
            d.Cancela();
        };
        form->B_AlteraClick();
        EXPECT_EQ(vistos, c.titulos);
        EXPECT_EQ(quantidade, std::to_string(c.titulos));
    }
}

// Bordero 51 is a factoring one and checks RadioButton3; 50 belongs to a bank and checks
// RadioButton2. The gross amount's field is bound to the edit of the group in use, so each opening
// checks that link as well.
TEST_F(BorderoTest, OpeningSetsTheEntityGroupFromTheRow) {
    form->EscolheEmpresa(0);
    TF_Bordero_Detalhe& d = detalhe();
    d.RoteiroModal = [&] { d.Cancela(); };
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{51})));
    form->B_AlteraClick();
    EXPECT_TRUE(d.RadioButton3->isChecked());
    EXPECT_EQ(d.edtValorBrutoFactoring->link().dataField(), "VALOR_BRUTO");
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{50})));
    form->B_AlteraClick();
    EXPECT_TRUE(d.RadioButton2->isChecked());
    EXPECT_EQ(d.edtValorBruto->link().dataField(), "VALOR_BRUTO");
    // Neither party: the buttons stay as the previous bordero left them.
    exec("UPDATE VELTA_FIN.BORDERO SET CODIGO_FACTORING = NULL WHERE SEQUENCIAL_BORDERO = 51");
    // The update went straight to the table, so the company is chosen again to have the register
    // read the row without its factoring. Bordero 50 was the last one opened, which is why
    // RadioButton2 is still checked at the end.
    form->EscolheEmpresa(0);
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{51})));
    form->B_AlteraClick();
    EXPECT_TRUE(d.RadioButton2->isChecked());
}

// Compares the display text and not the value: 1234.5 shows with a dot for thousands, a decimal
// comma and two places, and the product as its code and name together.
TEST_F(BorderoTest, TheListShowsAmountsAndDatesTheBrazilianWay) {
    ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{50})));
    EXPECT_EQ(form->Q_Bordero.field("VALOR_BRUTO").displayText(), "1.234,50");
    EXPECT_EQ(form->Q_Bordero.field("DATA").displayText(), "10/12/2026");
    EXPECT_EQ(form->Q_Bordero.field("PRODUTO_FINANCEIRO").displayText(), "1 - Desconto");
}

TEST_F(BorderoTest, ARefusedReleaseFieldShowsItsTabAndTakesTheFocus) {
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
        MsgIcon icone;
        // A pointer to member, so the table can name the edit without an instance; d.*c.foco turns
        // it into the edit of this detail.
        ui::TDBEdit* TF_Bordero_Detalhe::*foco;
    } casos[] = {
        {"CONTA_CONTABIL_MOVIMENTO", "1.1", "A conta contábil não é do último nível !", MsgIcon::Error,
         &TF_Bordero_Detalhe::edtContaContabil},
        {"CODIGO_HISTORICO", "2",
         "O Histórico Bancário não pode estar marcado que gera movimento bancário! Por Favor Verifique.",
         MsgIcon::Error, &TF_Bordero_Detalhe::edtHistorico},
    };
    TF_Bordero_Detalhe& d = detalhe();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        ui::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.mensagem), c.icone);
        // Both flags begin false and are set only inside the timer's function, so the test fails
        // if that function is not reached.
        bool naAba = false;
        bool focado = false;
        // The detail really shown: the rule moves to the release tab only when the user can see it.
        QTimer::singleShot(0, &d, [&] {
            QApplication::setActiveWindow(&d);
            d.RadioButton3->Click();
            factoringValido(d, form->Q_Bordero);
            texto(form->Q_Bordero, c.campo, c.valor);
            d.edtEmpresaExit();  // the release tab shows for a company that releases
            EXPECT_THROW(d.Grava(), db::Abort);
            // Tab and focus are noted before Cancela and hide, which would change them both.
            naAba = d.PageControl1->activePage() == d.tbsLiberacaoCredito;
            focado = QApplication::focusWidget() == d.*c.foco;
            d.Cancela();
            d.hide();
        });
        const testsupport::ModalEscape escape;
        // Without a script the detail opens for real and runs its own event loop, and that loop
        // fires the timer queued above. The function captures locals by reference, which holds
        // because B_NovoClick returns only after the detail has closed.
        d.RoteiroModal = nullptr;
        form->B_NovoClick();
        EXPECT_TRUE(naAba);
        EXPECT_TRUE(focado);
        EXPECT_EQ(dialogs.pending(), QString());
    }
}

// Each case opens a new bordero, presses F3 in one edit, picks a row in the search dialog and
// checks both the code written to the field and the description beside it. The last case leaves
// the dialog without a choice and expects the field and the label to stay empty.
TEST_F(BorderoTest, F3LooksUpThePartyAndItsDescriptionFollows) {
    struct Caso {
        const char* nome;
        ui::TDBEdit* TF_Bordero_Detalhe::*edit;
        bool pesquisa5;  // the history's dialog
        std::int64_t escolha;  // nothing chosen: 0
        const char* campo;
        std::string (*descricao)(TF_Bordero_Detalhe&);
        const char* esperado;
    } casos[] = {
        {"company", &TF_Bordero_Detalhe::edtEmpresa, false, 2, "CODIGO_EMPRESA",
         [](TF_Bordero_Detalhe& d) { return d.lblEmpresa->text().toStdString(); }, "Beta S.A."},
        {"portfolio", &TF_Bordero_Detalhe::edtCarteiraFac, false, 1, "CODIGO_CARTEIRA",
         [](TF_Bordero_Detalhe& d) { return d.lblCarteira->text().toStdString(); }, "Descontada"},
        {"bank", &TF_Bordero_Detalhe::edtBanco, false, 341, "CODIGO_BANCO",
         [](TF_Bordero_Detalhe& d) { return d.lblBanco->text().toStdString(); }, "ITAU"},
        {"release bank", &TF_Bordero_Detalhe::edtBancoMovimento, false, 237, "CODIGO_BANCO_MOVIMENTO",
         [](TF_Bordero_Detalhe& d) { return d.lblBancoMovimento->text().toStdString(); }, "BRADESCO"},
        {"history", &TF_Bordero_Detalhe::edtHistorico, true, 1, "CODIGO_HISTORICO",
         [](TF_Bordero_Detalhe&) { return F_Bordero->Q_Bordero.field("DESCRICAO_HISTORICO").asString(); },
         "Credito de bordero"},
        {"bank, cancelled", &TF_Bordero_Detalhe::edtBanco, false, 0, "CODIGO_BANCO",
         [](TF_Bordero_Detalhe& d) { return d.lblBanco->text().toStdString(); }, ""},
    };
    TF_Bordero_Detalhe& d = detalhe();
    ui::ScriptedDialogs dialogs;  // an error box would fail the case, not wait for a click
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The two dialogs are different classes, so one side is cast to their common base to give
        // the conditional expression a single type.
        TF_PesquisaBase& dialogo = c.pesquisa5 ? static_cast<TF_PesquisaBase&>(*pesquisa5) : *pesquisa1;
        bool aberto = false;
        // The code is in the second column of the general dialog and in the first of the
        // history's, hence the index 1 or 0. OK is set only if the row is found, so a choice of 0
        // or a missing code ends as a cancelled search.
        dialogo.RoteiroModal = [&] {
            aberto = true;
            if (c.escolha && dialogo.Query.locate(dialogo.Query.fieldAt(c.pesquisa5 ? 0 : 1).name(),
                                                  db::Value(c.escolha)))
                dialogo.setModalResult(ui::mrOk);
        };
        db::Value escrito;
        std::string descricao;
        d.RoteiroModal = [&] {
            QTest::keyClick(d.*c.edit, Qt::Key_F3);
            // Read before Cancela, which discards the record being inserted.
            escrito = form->Q_Bordero.field(c.campo).value();
            descricao = c.descricao(d);
            d.Cancela();
        };
        form->B_NovoClick();
        // The script refers to locals of this turn of the loop, while the dialog lives on in the
        // fixture, so it is removed before they go out of scope.
        dialogo.RoteiroModal = nullptr;
        EXPECT_TRUE(aberto);
        // A field left null counts as 0, the same number that stands for no choice, so the
        // cancelled case needs no check of its own.
        EXPECT_EQ(escrito.isNull() ? 0 : escrito.asInt(), c.escolha);
        EXPECT_EQ(descricao, c.esperado);
    }
}

TEST_F(BorderoTest, PrintListsTheRegistersGrid) {
    ui::LibraryApplication app;  // owns the listing while it is shown
    QString titulo;
    QStringList colunas;
    int paginas = 0;
    // Queued before the print call because that call blocks in the preview; the function then runs
    // inside the preview's loop. If some other window is on top it returns at once, and the empty
    // title and zero pages make the test fail.
    QTimer::singleShot(0, form.get(), [&] {
        auto* preview = dynamic_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        if (auto* r = app.findChild<TF_Relatorio_Default*>()) {
            // The title and the column captions are copied out now, as the report is not to be
            // relied on once the preview closes.
            titulo = r->QRLabel1->text;
            for (const auto& e : r->Relatorio.columnHeader.elements())
                colunas << static_cast<const ui::ReportLabel&>(*e).text;
        }
        paginas = preview->pageCount();
        preview->B_Fechar->click();
    });
    const testsupport::ModalEscape escape;
    form->B_PrintClick();
    EXPECT_EQ(titulo, QStringLiteral("Listagem Borderô"));
    EXPECT_EQ(colunas.join(QLatin1Char('|')).toStdString(),
              "Empresa|Borderô|Data|Tipo Entidade|Entidade Financeira|Produto Financeiro|Número Borderô Banco");
    EXPECT_EQ(paginas, 1);
}

TEST(RelogiosDiferentes, MoreThanThreeHoursEitherWay) {
    // Dates count in days from 30/12/1899 and the fraction is the time of day, so .5 is noon.
    const double servidor = 46371.5;  // 15/12/2026 12:00
    // A day has 1440 minutes, so 179 and 181 of these fall one minute to each side of the three
    // hours.
    const double minuto = 1.0 / 1440;
    // The limit itself, 0.125 of a day or 3/24, still counts as equal clocks. It is written as a
    // fraction that binary holds exactly, so adding it to 46371.5 brings no rounding to blur the
    // edge. The difference of 2 is whole days at the same hour, which shows that the date counts
    // and not just the time.
    struct Caso {
        double diferenca;
        bool diferentes;
    } casos[] = {{0, false},
                 {179 * minuto, false},
                 {-179 * minuto, false},
                 {0.125, false},
                 {-0.125, false},
                 {181 * minuto, true},
                 {-181 * minuto, true},
                 {2, true}};
    for (const Caso& c : casos)
        EXPECT_EQ(bordero::RelogiosDiferentes(servidor, servidor + c.diferenca), c.diferentes) << c.diferenca;
}

}  // namespace
