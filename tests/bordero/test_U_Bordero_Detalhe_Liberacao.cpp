// The bordero's accounts and the credit release: the checks before a release, the movement the
// database creates, the undo, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "db/Abort.h"
#include "db/DatabaseError.h"
#include <functional>
#include <string>

#include "bordero/BorderoFixture.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LangDispatcher.h"

namespace {

using ui::MsgIcon;

// Bank bordero 52 (bank 237, account 1, product 1, 15/12/2026) holds title 10 of 1,000.00; factoring
// bordero 51 holds title 12 of 100.00. Account 1 posts to accounting account 11 (1.1.01). Accounts 5
// (bank 341) and 6 (bank 237) share the number 12399; account 4 is a second 12345 of bank 237, in
// another agency.
class LiberacaoTest : public testsupport::BorderoTest {
protected:
    // Runs before each test, on top of the rows the base fixture makes. The tests rely on its
    // exact amounts and dates: title 10 makes bordero 52 worth 1,000.00, and 15/12/2026 is the
    // earliest release date that is accepted.
    void SetUp() override {
        BorderoTest::SetUp();
        // Builds one INSERT as text. The key also goes into the name, so account 6 is called
        // 'Conta 6', the text TheTypedAccountCheck expects back from the screen.
        const auto conta = [](int chave, int agencia, const char* numero, int empresa) {
            return "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
                   "NOME, CODIGO_EMPRESA, ATIVA) VALUES (" +
                   std::to_string(chave) + ", " + std::to_string(agencia) + ", '" + numero + "', 'Conta " +
                   std::to_string(chave) + "', " + std::to_string(empresa) + ", 'S')";
        };
        // The order matters. Bordero 52 must exist before title 10 is put in it, and agency 3
        // before accounts 4 and 6. The update of the accounting account has no WHERE, so it
        // reaches the accounts present at that point; accounts 4 to 6 are inserted later and stay
        // without one.
        for (const std::string& sql : {
                 std::string("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                             "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, DATA) VALUES (52, 1, 1, "
                             "237, 1, 1, TO_DATE('15/12/2026','DD/MM/YYYY'))"),
                 std::string("UPDATE VELTA_FIN.BORDERO SET DATA = TO_DATE('15/12/2026','DD/MM/YYYY') "
                             "WHERE SEQUENCIAL_BORDERO = 51"),
                 titulo(10, 52, "1000"), titulo(12, 51, "100"),
                 std::string("UPDATE VELTA_FIN.CONTA_CORRENTE SET CODIGO_CONTA_CONTABIL = 11"),
                 std::string("INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
                             "VALUES (3, 237, '0100', 'Norte')"),
                 conta(4, 3, "12345", 1), conta(5, 2, "12399", 1), conta(6, 3, "12399", 1),
             })
            exec(sql);
    }

public:
    // The release fields a user types on the release tab.
    static void preenche(TF_Bordero_Detalhe& d, db::Query& m, const char* contabil = "1.1.01",
                         const char* data = "16/12/2026", const char* historico = "1") {
        // Bringing the tab forward runs its preparation, which for a bank bordero shows the
        // bordero's own account. It comes first so that what is typed next is not typed before
        // that preparation.
        d.PageControl1->setActivePage(d.tbsLiberacaoCredito);
        // The default values make a release that passes the checks: a last-level account, a date
        // one day after the bordero's, and history 1. An empty string leaves the field blank, as
        // the "no history" and "no date" cases need.
        m.field("CONTA_CONTABIL_MOVIMENTO").setEditText(contabil);
        m.field("DATA_LIBERACAO_MOVIMENTO").setEditText(data);
        m.field("CODIGO_HISTORICO").setEditText(historico);
    }
    // Those fields, then the release button answered Yes.
    static void libera(TF_Bordero_Detalhe& d, db::Query& m, const char* contabil = "1.1.01",
                       const char* data = "16/12/2026", const char* historico = "1") {
        preenche(d, m, contabil, data, historico);
        // The click asks for confirmation, so the caller must have queued the Yes on its
        // ScriptedDialogs before calling this.
        d.B_Liberacao->click();
    }

    // The condition is pasted into the WHERE as it stands. Without one the whole table is counted,
    // so a result of 0 also rules out a movement tied to another account or bordero.
    long long movimentos(const char* onde = "1 = 1") {
        return scalar(std::string("SELECT COUNT(1) FROM VELTA_FIN.MOVIMENTO_BANCARIO WHERE ") + onde).asInt();
    }
};

const QString kPergunta = QStringLiteral("Deseja efetuar a Liberação do Crédito do Borderô?");
const QString kDesfaz = QStringLiteral("Deseja Desfazer a Liberação de Crédito do borderô?");
// Just the beginning of the message: the movement number that follows is generated, so this text
// is matched with expectStart and not with expect.
const QString kLiberado = QStringLiteral("Crédito liberado no movimento bancário ");

// Each case spoils one thing in an otherwise valid release, clicks the button and then checks the
// dialogs, the tab in front, the caption and that nothing was stored.
TEST_F(LiberacaoTest, TheChecksBeforeARelease) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        std::function<void(TF_Bordero_Detalhe&, db::Query&)> prepara;
        bool pergunta;  // false: the save that comes first refuses it, by the posting rules
        bool aba;       // the refusal brings the release tab forward (from the titles tab)
        const char* contabil;
        const char* data;
        const char* historico;
        QString mensagem;
        MsgIcon icone;
        QString seguinte = {};  // a warning of the tab's preparation, once it is brought forward
    } casos[] = {
        {"net not above 0", 52,
         [](TF_Bordero_Detalhe& d, db::Query& m) {
             // A repurchase equal to the title's 1,000.00 leaves a net of exactly 0, the boundary
             // value: the net has to be above zero, not just non-negative.
             m.field("RECOMPRA").setAsFloat(1000);
             // Setting the field from code does not move the focus, so the exit handler that
             // recalculates the net is called by hand.
             d.edtRecompraExit();
         },
         true, false, "1.1.01",
         "16/12/2026", "1", QStringLiteral("O Valor Liquído tem que ser maior que zero!"), MsgIcon::Error},
        {"accounting account not of the last level", 52, [](auto&, auto&) {}, false, false, "1.1", "16/12/2026", "1",
         QStringLiteral("A conta contábil não é do último nível !"), MsgIcon::Error},
        {"accounting account unknown", 52, [](auto&, auto&) {}, true, true, "9.9", "16/12/2026", "1",
         QStringLiteral("A Conta Contábil precisa ser informada! Por Favor Verifique."), MsgIcon::Error,
         QStringLiteral("Conta não cadastrada para esta empresa!")},
        {"factoring without a bank", 51, [](auto&, auto&) {}, true, true, "1.1.01", "16/12/2026", "1",
         QStringLiteral("O Banco (Liberação de Crédito) precisa ser informada! Por Favor Verifique."),
         MsgIcon::Error},
        {"factoring without an account", 51,
         [](auto&, db::Query& m) { m.field("CODIGO_BANCO_MOVIMENTO").setAsInteger(237); }, true, true, "1.1.01",
         "16/12/2026",
         "1", QStringLiteral("A conta corrente (Liberação de Crédito) precisa ser informada! Por Favor Verifique."),
         MsgIcon::Error},
        {"factoring with another company's account", 51,
         [](TF_Bordero_Detalhe& d, db::Query& m) {
             // The bank is filled in and an account is chosen, so neither of the two "precisa ser
             // informada" checks applies. What refuses is the save done before the question, which
             // is why this case expects no confirmation.
             m.field("CODIGO_BANCO_MOVIMENTO").setAsInteger(237);
             d.AplicaConta(db::Value(std::int64_t{3}), true);
         },
         false, false, "1.1.01", "16/12/2026", "1",
         QStringLiteral("Atenção! Esta conta não pertence a este banco, ou não esta cadastrada no Sistema!"),
         MsgIcon::Warning},
        {"no history", 52, [](auto&, auto&) {}, true, true, "1.1.01", "16/12/2026", "",
         QStringLiteral("O Histórico precisa ser informado! Por Favor Verifique."), MsgIcon::Error},
        {"a history that generates movements", 52, [](auto&, auto&) {}, true, true, "1.1.01", "16/12/2026", "2",
         QStringLiteral(
             "O Histórico Bancário não pode estar marcado que gera movimento bancário! Por Favor Verifique."),
         MsgIcon::Error},
        {"no date", 52, [](auto&, auto&) {}, true, true, "1.1.01", "", "1",
         QStringLiteral("A Data da Liberação precisa ser informada! Por Favor Verifique."), MsgIcon::Error},
        {"a date before the bordero's", 52, [](auto&, auto&) {}, true, false, "1.1.01", "14/12/2026", "1",
         QStringLiteral("A Data da Liberação precisa maior ou igual a data do borderô! Por Favor Verifique."),
         MsgIcon::Error},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp once for this test. Each pass takes down the
        // previous fixture and builds a new one, so no case sees another's rows, and the
        // framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        ui::ScriptedDialogs dialogs;
        // Dialogs are queued in the order they must appear: the confirmation, if the save lets the
        // release get that far, then the refusal, then the warning of the tab's preparation.
        if (c.pergunta)
            dialogs.expect(kPergunta, MsgIcon::Confirmation, ui::MsgResult::Yes);
        dialogs.expect(c.mensagem, c.icone);
        if (!c.seguinte.isEmpty())
            dialogs.expect(c.seguinte, MsgIcon::Warning);
        std::string botao;
        bool aba = false;
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            c.prepara(d, m);
            preenche(d, m, c.contabil, c.data, c.historico);
            // Filling the fields left the release tab in front. Going back to the titles tab makes
            // the later check meaningful: if the release tab is active afterwards, the refusal
            // brought it there.
            d.PageControl1->setActivePage(d.tbsTitulos);
            // The abort is caught inside the callback so that the caption and the active tab are
            // still read while the screen is open. An exception of another type is not caught
            // here.
            try {
                d.B_Liberacao->click();
            } catch (const db::Abort&) {
                // the posting rules refused the save the button does first
            }
            botao = d.B_Liberacao->text().toStdString();
            aba = d.PageControl1->activePage() == d.tbsLiberacaoCredito;
        });
        EXPECT_EQ(aba, c.aba);
        // An empty pending list means that each queued dialog was shown; on failure the message
        // lists those that did appear.
        EXPECT_EQ(dialogs.pending().toStdString(), "") << dialogs.shown().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(movimentos(), 0);
        EXPECT_EQ(botao, "Liberação Crédito");
        // The release date on the bordero is what marks it as released, so it must still be null
        // in the table and not just on the screen.
        EXPECT_TRUE(scalar("SELECT DATA_LIBERACAO_USUARIO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :1",
                           {db::Value(c.bordero)})
                        .isNull());
    }
}

// Follows bordero 52 through a release, a refused undo, a successful undo and a second release.
// Each step opens the screen again, so the state has to come from the database and not from the
// earlier screen.
TEST_F(LiberacaoTest, ReleaseAndUndo) {
    // A repurchase of 100.00 leaves a net of 900.00: the movement carries the net, not the gross.
    const char* saldo = "SEQUENCIAL_CONTA_CORRENTE = 1 AND VALOR = 900 AND SEQUENCIAL_BORDERO = 52";
    // One script serves the whole test: later steps add their dialogs to it, and the last line
    // checks that none is left over.
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kPergunta, MsgIcon::Confirmation, ui::MsgResult::Yes).expectStart(kLiberado, MsgIcon::Information);
    std::string botao;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        m.field("RECOMPRA").setAsFloat(100);
        d.edtRecompraExit();
        // Another account typed for the movement: a bank bordero still credits its own.
        m.field("CODIGO_BANCO_MOVIMENTO").setAsInteger(341);
        // Account 2 belongs to bank 341, so the screen now holds an account that differs from the
        // bordero's own 12345 of bank 237.
        d.AplicaConta(db::Value(std::int64_t{2}), true);
        preenche(d, m);  // the release tab shows its own account at once
        // Read before the click, which proves that the tab's preparation put the bordero's account
        // back, not the release itself.
        EXPECT_EQ(m.field("CODIGO_BANCO_MOVIMENTO").asString() + "/" + m.field("NUMERO_CONTA_MOVIMENTO").asString() +
                      "/" + m.field("NOME_CONTA_MOVIMENTO").asString(),
                  "237/12345/Alfa Bradesco");
        d.B_Liberacao->click();
        botao = d.B_Liberacao->text().toStdString();
        EXPECT_FALSE(d.grdTitulos->isEnabled());
        // The release tells what it did and the tab keeps saying it: movement, value, user, time.
        const QString feito = d.TextoLiberacao();
        EXPECT_TRUE(feito.startsWith(QStringLiteral("Crédito liberado no movimento bancário ")) &&
                    feito.contains(QStringLiteral(", de 900,00, por VELTA em ")))
            << feito.toStdString();
        EXPECT_EQ(d.lblLiberadoPor->text(), feito);
        EXPECT_TRUE(dialogs.shown().last().endsWith(feito)) << dialogs.shown().join(" | ").toStdString();
    });
    EXPECT_EQ(botao, "Desfazer Liberação");
    EXPECT_EQ(movimentos(saldo), 1);
    // One movement posts two accounting rows. The count covers the whole table, and it has to
    // return to 0 after the undo.
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIS.LANCAMENTO_CONTABIL").asInt(), 2);
    // Gives the link and the user as one text. With movement 7 released by VELTA it reads
    // "7/VELTA"; with no movement and no user it reads "0/".
    const auto ligado = [&] {
        return scalar("SELECT NVL(SEQUENCIAL_MOVIMENTO_BANCARIO, 0) || '/' || USUARIO_LIBERACAO FROM "
                      "VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 52")
            .asString();
    };
    const std::string primeiro = ligado();
    // The movement number is generated, so just the part from the slash on is compared here; the
    // full text is kept to compare with later states.
    EXPECT_EQ(primeiro.substr(primeiro.find('/')), "/VELTA");

    // A reconciled movement refuses the undo and nothing changes.
    exec("UPDATE VELTA_FIN.MOVIMENTO_BANCARIO SET SITUACAO = 'C'");
    // The refusal comes after the question has been answered Yes, so both dialogs are expected, in
    // this order.
    dialogs.expect(kDesfaz, MsgIcon::Confirmation, ui::MsgResult::Yes)
        .expect(QStringLiteral("O Movimento Bancário gerado esta Conciliado! Por Favor Verifique."), MsgIcon::Error);
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query&) { d.B_Liberacao->click(); });
    EXPECT_EQ(movimentos(saldo), 1);
    EXPECT_EQ(ligado(), primeiro);

    exec("UPDATE VELTA_FIN.MOVIMENTO_BANCARIO SET SITUACAO = 'A'");
    dialogs.expect(kDesfaz, MsgIcon::Confirmation, ui::MsgResult::Yes);
    bool reaberto = false;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query&) {
        EXPECT_FALSE(d.edtJuros->isEnabled());  // closed while released
        d.B_Liberacao->click();
        botao = d.B_Liberacao->text().toStdString();
        reaberto = d.edtJuros->isEnabled() && d.DBDateEdit1->isEnabled();
    });
    EXPECT_EQ(botao, "Liberação Crédito");
    EXPECT_TRUE(reaberto);  // undone, its amounts may change again
    // Counting without a condition shows that the undo deletes the movement, instead of balancing
    // it with a second, opposite one.
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIS.LANCAMENTO_CONTABIL").asInt(), 0);
    EXPECT_EQ(ligado(), "0/");

    // A new release makes a new movement; on the bordero's own date it is no earlier than the bordero.
    dialogs.expect(kPergunta, MsgIcon::Confirmation, ui::MsgResult::Yes).expectStart(kLiberado, MsgIcon::Information);
    // The date equals the bordero's, the lower limit: 15/12/2026 is accepted here, while
    // TheChecksBeforeARelease has 14/12/2026 refused.
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) { libera(d, m, "1.1.01", "15/12/2026"); });
    // The repurchase is not typed again. It was stored with the bordero and survived the undo, so
    // the net is still 1,000 - 100 = 900.
    EXPECT_EQ(movimentos(saldo), 1);
    EXPECT_EQ(movimentos("DATA = TO_DATE('15/12/2026','DD/MM/YYYY')"), 1);
    EXPECT_NE(ligado(), primeiro);
    EXPECT_EQ(dialogs.pending().toStdString(), "");
}

// The button releases or undoes by the bordero's state, in whatever language its caption reads; the
// questions stay Portuguese.
TEST_F(LiberacaoTest, ReleaseAndUndoInEachLanguage) {
    const struct {
        int idioma;
        const char *libera, *desfaz;
    } casos[] = {{2, "Liberación de Crédito", "Deshacer Liberación"}, {3, "Credit Release", "Undo Release"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        ui::ProcessLanguage idioma;
        // Applied before the screen is opened, so that the first caption read is already the
        // translated one.
        idioma.apply(c.idioma);
        ui::ScriptedDialogs dialogs;
        dialogs.expect(kPergunta, MsgIcon::Confirmation, ui::MsgResult::Yes).expectStart(kLiberado, MsgIcon::Information);
        std::string antes, depois;
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            antes = d.B_Liberacao->text().toStdString();
            libera(d, m);
            depois = d.B_Liberacao->text().toStdString();
        });
        EXPECT_EQ(antes, c.libera);
        EXPECT_EQ(depois, c.desfaz);
        EXPECT_EQ(movimentos(), 1);
        dialogs.expect(kDesfaz, MsgIcon::Confirmation, ui::MsgResult::Yes);
        // The undo also prepares the next pass: the fixture is not rebuilt between languages, so
        // bordero 52 must be free again and the movement table empty.
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query&) { d.B_Liberacao->click(); });
        EXPECT_EQ(movimentos(), 0);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
    }
}

TEST_F(LiberacaoTest, ASaveFailingAfterTheMovementLeavesNoMovement) {
    // The trigger below uses SQLite's RAISE and is sent as native SQL, so this test is meant for
    // the embedded database.
    VELTA_SOMENTE_EMBUTIDO();
    // It fires when the release date is being filled in, not when it stays null. The ordinary save
    // by Grava therefore passes, and the failure hits the write that marks the bordero as
    // released.
    embutido().execNative(
        "CREATE TRIGGER FALHA_LIBERACAO BEFORE UPDATE OF DATA_LIBERACAO_USUARIO ON BORDERO "
        "WHEN NEW.DATA_LIBERACAO_USUARIO IS NOT NULL BEGIN SELECT RAISE(ABORT, 'falha ao gravar'); END");
    std::string botao;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        preenche(d, m);
        // Saves first and reopens the record for editing, then calls Libera directly. Without the
        // button there is no question to answer, and the exception reaches the test.
        d.Grava();
        m.edit();
        EXPECT_ANY_THROW(d.Libera());
        botao = d.B_Liberacao->text().toStdString();
        // The field on the screen must be null again too; otherwise the open record would show a
        // release that the table does not have.
        EXPECT_TRUE(m.field("DATA_LIBERACAO_USUARIO").isNull());
    });
    EXPECT_EQ(botao, "Liberação Crédito");
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(1) FROM VELTA_FIS.LANCAMENTO_CONTABIL").asInt(), 0);
}

// The accounting posting refuses the movement (the account has no accounting account): the error the
// screen's error form turns into the inconsistency report, and nothing stored.
TEST_F(LiberacaoTest, APostingTheAccountingRefusesIsTheInconsistencyError) {
    // Undoes for account 1 what SetUp gave it. The 1.1.01 typed on the tab is still valid, so the
    // refusal comes from the posting and not from the checks on the typed fields.
    exec("UPDATE VELTA_FIN.CONTA_CORRENTE SET CODIGO_CONTA_CONTABIL = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
    std::string erro;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        preenche(d, m);
        d.Grava();
        m.edit();
        try {
            d.Libera();
        } catch (const db::DatabaseError& e) {
            // If Libera did not throw, this text would stay empty and the search for CTB_ONLINE
            // below would fail, so a missing error is noticed as well.
            erro = e.what();
        }
        EXPECT_EQ(d.B_Liberacao->text().toStdString(), "Liberação Crédito");
    });
    EXPECT_NE(erro.find("CTB_ONLINE"), std::string::npos) << erro;
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(scalar("SELECT DATA_LIBERACAO_USUARIO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 52").isNull());
}

// Types a bank and an account number and leaves the field. The number is resolved within that bank
// and the company: one match fills in the key and the name, none gives an error, and several open
// the lookup.
TEST_F(LiberacaoTest, TheTypedAccountCheck) {
    struct Caso {
        const char* nome;
        const char* banco;
        const char* numero;
        QString mensagem;
        int dialogo;  // rows the lookup offered; -1: not opened
        const char* chave;
        const char* texto;
    } casos[] = {
        {"one account of the bank and company", "341", "56789", {}, -1, "2", "Agênca:745 Alfa Itau"},
        {"one candidate: its key, not another bank's of the same number", "237", "12399", {}, -1, "6",
         "Agênca:100 Conta 6"},
        {"another company's number", "237", "22334",
         QStringLiteral("Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!"), -1, "", ""},
        {"one number in two agencies: the lookup offers those two", "237", "12345", {}, 2, "", ""},
    };
    // Takes title 10 out of bordero 52, so the bank and account are changed on a bordero that has
    // no titles.
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = NULL WHERE SEQUENCIAL_BORDERO = 52");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedDialogs dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expect(c.mensagem, MsgIcon::Error);
        int oferecidas = -1;
        // Runs when the lookup opens and records how many rows it offers; if it does not open, the
        // counter stays at -1. It is set again in each pass because it captures that pass's
        // counter by reference.
        pesquisa5->RoteiroModal = [&] { oferecidas = pesquisa5->Query.recordCount(); };
        std::string chave, texto, edit;
        naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            m.field("CODIGO_BANCO").setEditText(c.banco);
            d.edtBancoExit();
            m.field("NUMERO_CONTA").clear();
            d.edtContaCorrenteEnter();
            // The keystrokes reach the control and the next line puts the same text in the field,
            // so the exit handler finds the number in both places.
            QTest::keyClicks(d.edtContaCorrente, QString::fromUtf8(c.numero));
            m.field("NUMERO_CONTA").setEditText(c.numero);
            d.edtContaCorrenteExit();
            chave = m.field("SEQUENCIAL_CONTA_CORRENTE").asString();
            texto = m.field("NOME_CONTA").asString();
        });
        EXPECT_EQ(oferecidas, c.dialogo);
        // When the lookup opened, the number of rows offered is the result under test, so the key
        // and the name are not compared.
        if (c.dialogo < 0) {
            EXPECT_EQ(chave, c.chave);
            // The text joins the agency and the account name. Agency '0100' appears as 100,
            // without its leading zero.
            EXPECT_EQ(texto, c.texto);
        }
        EXPECT_EQ(dialogs.pending().toStdString(), "");
    }
}

TEST_F(LiberacaoTest, ANewlyTypedAccountIsSearchedAgain) {
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = NULL WHERE SEQUENCIAL_BORDERO = 52");
    std::string chave;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        d.edtContaCorrenteEnter();
        d.edtContaCorrenteExit();  // the account the bordero had: nothing searched, the flag down
        EXPECT_FALSE(d.PesquisarConta);
        d.edtContaCorrente->setFocus();
        // Selecting the old number makes the keystrokes replace it; otherwise the new digits would
        // be added to 12345.
        d.edtContaCorrente->selectAll();
        QTest::keyClicks(d.edtContaCorrente, QStringLiteral("12399"));
        m.field("NUMERO_CONTA").setEditText("12399");
        d.edtContaCorrenteExit();
        chave = m.field("SEQUENCIAL_CONTA_CORRENTE").asString();
    });
    // The bank is still 237, so 12399 leads to account 6 and not to account 5, which has the same
    // number in bank 341. Had the search not run again, the bordero's former account, 1, would
    // remain.
    EXPECT_EQ(chave, "6");
}

}  // namespace
