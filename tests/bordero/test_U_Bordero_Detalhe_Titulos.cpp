// The titles tab of the bordero detail: attaching by number, remittance and instruction, detaching,
// the check marks, the control states, and two sessions racing for one title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "bordero/BorderoFixture.h"
#include "common/U_Rotinas.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogs.h"

namespace {

using ui::MsgIcon;

// Expected for a title that is settled, in another bordero, of another company or, at a bank
// bordero, without a registration remittance. The screen gives no separate reason, so the tests
// tell these cases apart by the seeded row and not by the text.
const QString kInexistente = QStringLiteral("Título inexistente ou título já foi baixado !");
// Expected both when a title is added to bordero 50 and when its title 1 is detached. The
// remittance's key, its time to the second and the bank's name are part of the text, so the seeded
// rows must agree with it exactly, and its line breaks are bare \r.
const QString kRemessaGerada =
    QStringLiteral("Atenção!\r\rFoi gerada uma Remessa a partir desse Borderô!\rRemessa: 7\r"
                   "Data: 11/12/2026 14:30:00\rBanco: 237-BRADESCO\r\rPara prosseguir exclua a remessa.");

// Besides the register's rows: bank bordero 52 (bank 237, account 1, product 1) and factoring bordero
// 54, both of company 1 and without titles; bank bordero 53 of bank 341. Remittance 8 (bank 237)
// registered titles 10, 16 (not approved), 17 (company 2) and 18 (by the bank's own code 1);
// remittance 9 (bank 341) registered 19; remittance 10 only the settled 14; remittance 12 (bank 237)
// sent 21 under code 7, which registers at bank 341 only. Instruction 5 (protest)
// names 11, 15 (in bordero 51), 17, the settled 14 and the unapproved 16. Titles 12 and 13 share the
// number 502; 20 had its approval refused.
class TitulosTest : public testsupport::BorderoTest {
protected:
    // The base fixture goes first, then the rows go in by list order: borderos, remittances and
    // instruction codes before the titles and title instructions that refer to them. Several tests
    // call TearDown and SetUp again inside a loop, so the keys used here must be free again after
    // a TearDown.
    void SetUp() override {
        BorderoTest::SetUp();
        // Builds one title's insert. extra adds column names and valores the matching values; both
        // begin with a comma and must be passed together. The amount is 100 times the key, so
        // title 12 is worth 1200, a figure the recomputation tests rely on. The company is written
        // as both the title's company and its local one.
        const auto titulo = [](int chave, const char* numero, int empresa, const char* extra = "",
                               const char* valores = "") {
            return "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                   "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR" +
                   std::string(extra) + ") VALUES (" + std::to_string(chave) + ", '" + numero + "', " +
                   std::to_string(empresa) + ", " + std::to_string(empresa) +
                   ", 1, 'DM', TO_DATE('01/12/2026','DD/MM/YYYY'), TO_DATE('15/01/2027','DD/MM/YYYY'), " +
                   std::to_string(100 * chave) + valores + ")";
        };
        // remessa is pasted in unquoted, so a caller passes either a remittance key such as "8" or
        // the word NULL for an instruction that was not sent in a remittance.
        const auto instrucao = [](int chave, int titulo, int codigo, const char* remessa) {
            return "INSERT INTO VELTA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                   "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_REMESSA, DATA_CRIACAO) VALUES (" +
                   std::to_string(chave) + ", " + std::to_string(titulo) + ", " + std::to_string(codigo) + ", " +
                   remessa + ", TO_DATE('10/12/2026','DD/MM/YYYY'))";
        };
        // The literals are wrapped in std::string because a braced list in a range-for needs one
        // element type, and titulo and instrucao return std::string.
        for (const std::string& sql : {
                 std::string("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                             "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, DATA) VALUES (52, 1, 1, "
                             "237, 1, 1, TO_DATE('15/12/2026','DD/MM/YYYY'))"),
                 std::string("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                             "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA) VALUES (53, 1, 1, 341, 2, "
                             "TO_DATE('15/12/2026','DD/MM/YYYY'))"),
                 std::string("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                             "CODIGO_FACTORING, DATA) VALUES (54, 1, 1, 1, TO_DATE('15/12/2026','DD/MM/YYYY'))"),
                 std::string("INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, "
                             "CODIGO_EMPRESA) VALUES (8, 1501, TO_DATE('12/12/2026','DD/MM/YYYY'), 237, 1)"),
                 std::string("INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, "
                             "CODIGO_EMPRESA) VALUES (9, 88, TO_DATE('13/12/2026','DD/MM/YYYY'), 341, 1)"),
                 std::string("INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, "
                             "CODIGO_EMPRESA) VALUES (10, 1502, TO_DATE('14/12/2026','DD/MM/YYYY'), 237, 1)"),
                 std::string("INSERT INTO VELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) "
                             "VALUES (5, 'Protesto')"),
                 std::string("INSERT INTO VELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) "
                             "VALUES (6, 'Entrada de titulo')"),
                 std::string("INSERT INTO VELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
                             "CODIGO_INSTRUCAO) VALUES (237, 6, 1)"),
                 std::string("INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, "
                             "CODIGO_EMPRESA) VALUES (12, 1504, TO_DATE('14/12/2026 10:00','DD/MM/YYYY HH24:MI'), 237, 1)"),
                 std::string("INSERT INTO VELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) "
                             "VALUES (7, 'Entrada Itau')"),
                 std::string("INSERT INTO VELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, "
                             "CODIGO_INSTRUCAO) VALUES (341, 7, 1)"),
                 titulo(10, "500", 1), titulo(11, "501", 1), titulo(12, "502", 1), titulo(13, "502", 1),
                 titulo(14, "503", 1, ", DATA_BAIXA", ", TO_DATE('10/12/2026','DD/MM/YYYY')"),
                 titulo(15, "504", 1, ", SEQUENCIAL_BORDERO", ", 51"),
                 titulo(16, "505", 1, ", SITUACAO_APROVACAO", ", 'P'"), titulo(17, "506", 2), titulo(18, "507", 1),
                 titulo(19, "508", 1), titulo(20, "509", 1, ", SITUACAO_APROVACAO", ", 'R'"), titulo(21, "510", 1),
                 instrucao(10, 10, 1, "8"), instrucao(11, 16, 1, "8"), instrucao(12, 17, 1, "8"),
                 instrucao(13, 18, 6, "8"), instrucao(14, 19, 1, "9"), instrucao(15, 14, 1, "10"),
                 instrucao(16, 11, 5, "NULL"), instrucao(17, 15, 5, "NULL"), instrucao(18, 17, 5, "NULL"),
                 instrucao(19, 14, 5, "NULL"), instrucao(20, 16, 5, "NULL"), instrucao(21, 21, 7, "12"),
             })
            exec(sql);
    }

public:
    // The bordero's title keys, in order, comma-separated.
    std::string titulosDe(std::int64_t bordero) {
        // Reads with a query of its own, so the answer is what the database holds and not what the
        // form's dataset shows. Sorting by key makes the text comparable whatever order the titles
        // were attached in; a bordero without titles gives an empty string.
        db::Query q;
        q.setSql({"SELECT SEQUENCIAL_TITULO_RECEBER FROM VELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :B "
                  "ORDER BY 1"});
        q.param("B").setAsInteger(bordero);
        q.open();
        std::string chaves;
        for (; !q.eof(); q.next())
            chaves += (chaves.empty() ? "" : ",") + q.fieldAt(0).asString();
        return chaves;
    }

    // The bordero's stored row, every column.
    std::string linha(std::int64_t bordero) {
        // Selecting every column means that a comparison of two calls also catches a change in a
        // column the test does not name. The text is a run of NAME=value; pairs, empty when the
        // bordero does not exist.
        db::Query q;
        q.setSql({"SELECT * FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :B"});
        q.param("B").setAsInteger(bordero);
        q.open();
        std::string texto;
        // The isEmpty test is needed because a result without rows still has its columns, and
        // there would be no row to read them from.
        for (int i = 0; i < q.fieldCount() && !q.isEmpty(); ++i)
            texto += q.fieldAt(i).name() + "=" + q.fieldAt(i).asString() + ";";
        return texto;
    }

    // The search dialog picks the row with the key in its column (none: Cancel); how many times it opened.
    void escolhe(int coluna, std::int64_t chave) {
        abertos = 0;
        // The script stays on pesquisa5 until another replaces it, so a test that opens two
        // dialogs must install the second script between them. The column is given by position and
        // turned into its name for locate; the title tests pass 2, where that dialog holds the
        // title's key.
        pesquisa5->RoteiroModal = [this, coluna, chave] {
            ++abertos;
            // A key of 0, or one the dialog does not offer, leaves the modal result unset, which
            // the form takes as a cancelled choice. On a match, locate has already put the query
            // on the chosen row by the time OK is set.
            if (chave && pesquisa5->Query.locate(pesquisa5->Query.fieldAt(coluna).name(), db::Value(chave)))
                pesquisa5->setModalResult(ui::mrOk);
        };
    }
    int abertos = 0;

    // What a lookup offers: the column's values, comma-separated.
    std::string oferecidos(int coluna) {
        // Works on the query the dialog has open, so it belongs inside a RoteiroModal script. It
        // leaves the cursor past the last row: a script that also picks something has to call
        // locate afterwards.
        std::string v;
        for (pesquisa5->Query.first(); !pesquisa5->Query.eof(); pesquisa5->Query.next())
            v += (v.empty() ? "" : ",") + pesquisa5->Query.fieldAt(coluna).asString();
        return v;
    }
};

// Types real key events into the focused edit, so the handlers for keys and for text changes run
// as they would for a user. Tests that only need the text in place call setText instead.
void digita(ui::TEdit* e, const char* texto) {
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, QString::fromUtf8(texto));
}

// Each case fills the entry, scripts the choice among equal numbers, clicks b_adiciona and then
// compares the stored titles and the dialogs shown.
TEST_F(TitulosTest, AttachByNumber) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        // Receives the fixture as well as the form, so a case can script the lookup with escolhe
        // before it presses b_titulo.
        std::function<void(TitulosTest&, TF_Bordero_Detalhe&)> entrada;
        std::int64_t escolha;  // of the choice among titles of one number; 0: cancelled
        QString mensagem;      // empty: none
        // Read only when mensagem is not empty; the cases without a message carry Error as a
        // filler.
        MsgIcon icone;
        const char* depois;  // the bordero's titles
    } casos[] = {
        {"factoring: a free approved title", 54, [](auto&, auto& d) { digita(d.edtTitulo, "501"); }, 0, {},
         MsgIcon::Error, "11"},
        {"picked in the lookup", 54,
         [](TitulosTest& t, TF_Bordero_Detalhe& d) {
             // Titles 12 and 13 share the number 502, so the text alone could not tell them apart.
             // The case's escolha is 0: were the choice to open again at b_adiciona, it would be
             // cancelled with a message. Ending with title 13 and no dialog shows that the picked
             // key was kept.
             t.escolhe(2, 13);
             d.b_titulo->click();
         },
         0, {}, MsgIcon::Error, "13"},
        {"picked in the lookup, then a character typed", 54,
         [](TitulosTest& t, TF_Bordero_Detalhe& d) {
             // The pick of title 12 puts 502 in the entry; Backspace leaves 50 and the typed 1
             // makes 501, which is title 11. The result must be 11: editing the text has to drop
             // the key remembered from the lookup.
             t.escolhe(2, 12);
             d.b_titulo->click();
             QTest::keyClick(d.edtTitulo, Qt::Key_Backspace);
             QTest::keyClicks(d.edtTitulo, QStringLiteral("1"));
         },
         0, {}, MsgIcon::Error, "11"},
        {"two titles with one number, the choice cancelled", 54, [](auto&, auto& d) { digita(d.edtTitulo, "502"); },
         0, QStringLiteral("Operação cancelada! É necessário informar um título"), MsgIcon::Error, ""},
        {"two titles with one number, one chosen", 54, [](auto&, auto& d) { digita(d.edtTitulo, "502"); }, 13, {},
         MsgIcon::Error, "13"},
        {"settled", 54, [](auto&, auto& d) { digita(d.edtTitulo, "503"); }, 0, kInexistente, MsgIcon::Error, ""},
        {"in another bordero", 54, [](auto&, auto& d) { digita(d.edtTitulo, "504"); }, 0, kInexistente,
         MsgIcon::Error, ""},
        {"of another company", 54, [](auto&, auto& d) { digita(d.edtTitulo, "506"); }, 0, kInexistente,
         MsgIcon::Error, ""},
        {"not approved", 54, [](auto&, auto& d) { digita(d.edtTitulo, "505"); }, 0,
         QStringLiteral("Não é permitdo incluir Títulos a Receber originados de Notas de Saída não autorizada!"),
         MsgIcon::Error, ""},
        {"refused approval", 54, [](auto&, auto& d) { digita(d.edtTitulo, "509"); }, 0,
         QStringLiteral("Não é permitdo incluir Títulos a Receber originados de Notas de Saída não autorizada!"),
         MsgIcon::Error, ""},
        {"bank: registered through a remittance", 52, [](auto&, auto& d) { digita(d.edtTitulo, "500"); }, 0, {},
         MsgIcon::Error, "10"},
        {"bank: no registration remittance", 52, [](auto&, auto& d) { digita(d.edtTitulo, "501"); }, 0,
         kInexistente, MsgIcon::Error, ""},
        {"bank: a remittance was generated from the bordero", 50,
         [](auto&, auto& d) { digita(d.edtTitulo, "500"); }, 0, kRemessaGerada, MsgIcon::Warning, "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An attach writes to the database, so each case starts from fresh rows; otherwise title
        // 11, attached to bordero 54 by the first case, would still be there in the later ones.
        // Since gtest has already run SetUp and will run TearDown at the end, calling them in this
        // order keeps the two balanced.
        TearDown();
        SetUp();
        ui::ScriptedDialogs dialogs;
        // The expected dialog must be queued before the form opens, because the click inside the
        // lambda is what raises it.
        if (!c.mensagem.isEmpty())
            dialogs.expect(c.mensagem, c.icone);
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) {
            // The entry comes before escolhe because a lookup case installs a pick of its own;
            // escolhe then replaces that script with the one meant for the choice b_adiciona may
            // open.
            c.entrada(*this, d);
            escolhe(2, c.escolha);
            d.b_adiciona->click();
        });
        EXPECT_EQ(titulosDe(c.bordero), c.depois);
        // pending names expected dialogs that did not come, while the count of shown dialogs below
        // catches one that came without being expected. Both are needed to prove that a case was
        // silent.
        EXPECT_EQ(dialogs.pending(), QString());
        EXPECT_EQ(dialogs.shown().size(), c.mensagem.isEmpty() ? 0 : 1) << dialogs.shown().join(" | ").toStdString();
    }
}

TEST_F(TitulosTest, DetachStopsAtATitleARemittanceWasGeneratedFor) {
    // Bordero 50: title 1 ("100-1") had a remittance generated from the bordero; 20 and 21 around it.
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET NUMERO_TITULO = '099' WHERE SEQUENCIAL_TITULO_RECEBER = 10");
    // The grid lists the titles by number: 099 (key 10), 100-1 (key 1), 507 (key 18). The title
    // that cannot be detached is therefore in the middle, with one free title before it and one
    // after.
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 50 WHERE SEQUENCIAL_TITULO_RECEBER IN (10, 18)");
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kRemessaGerada, MsgIcon::Warning);
    std::string grade;
    naTela(50, [&](TF_Bordero_Detalhe& d) {
        // Makes sure the three titles are in the form's list before they are ticked; a missing one
        // would make the stop look different for the wrong reason.
        for (std::int64_t chave : {10, 1, 18})
            EXPECT_TRUE(d.DS_Titulo_Receber.dataSet()->locate("SEQUENCIAL_TITULO_RECEBER", db::Value(chave)));
        // Ticks the whole list. The detach then works from the top: title 10 goes, title 1 raises
        // the warning and stops the run, and title 18 is not reached though it is ticked.
        d.Marca_Titulos(1);
        d.b_exclui->click();
        const ui::DatasetModel& m = *d.grdTitulos->model();
        for (int r = 0; r < m.rowCount(); ++r)
            grade += m.data(m.index(r, TF_Bordero_Detalhe::kColunaChave)).toString().toStdString() + ";";
    });
    // Title 10 was released before the stop and stays released: the stop does not undo the titles
    // already detached.
    EXPECT_EQ(titulosDe(50), "1,18");
    EXPECT_EQ(grade, "10;1;18;");  // the list is not reloaded after the stop
    EXPECT_EQ(dialogs.pending(), QString());

    // Unchecked titles stay; a free bordero detaches what is checked.
    naTela(51, [&](TF_Bordero_Detalhe& d) {
        d.b_exclui->click();
    });
    EXPECT_EQ(titulosDe(51), "15");
    naTela(51, [&](TF_Bordero_Detalhe& d) {
        d.Marca_Titulos(1);
        d.b_exclui->click();
        // When the detach runs to its end the list is reloaded, so the grid is empty while the
        // form is still open, unlike after the stop above.
        EXPECT_EQ(d.grdTitulos->model()->rowCount(), 0);
    });
    EXPECT_EQ(titulosDe(51), "");
}

TEST_F(TitulosTest, CheckMarksFollowTheButtonsAndStayOffTheDatabase) {
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER IN (11, 12, 13)");
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        const ui::DatasetModel& m = *d.grdTitulos->model();
        // Reads the marks through the grid's model, one character per row from the top, so "010"
        // means that only the second of the three titles is ticked. Going through the model covers
        // what the user sees as well as what the buttons write.
        auto marcas = [&] {
            std::string v;
            for (int r = 0; r < m.rowCount(); ++r)
                v += m.data(m.index(r, TF_Bordero_Detalhe::kColunaSelecao), Qt::CheckStateRole).toInt() == Qt::Checked
                         ? '1'
                         : '0';
            return v;
        };
        // A click in the check column ticks one title.
        ASSERT_TRUE(d.grdTitulos->model()->setData(m.index(1, TF_Bordero_Detalhe::kColunaSelecao), Qt::Checked,
                                                   Qt::CheckStateRole));
        EXPECT_EQ(marcas(), "010");
        // Starts from a mixed pattern on purpose: 010 becomes 101 and then 010 again, which a
        // button that merely ticked or cleared the whole list could not produce.
        d.b_InverterSelecao->click();
        EXPECT_EQ(marcas(), "101");
        d.b_InverterSelecao->click();
        EXPECT_EQ(marcas(), "010");
        d.b_SelecionarTodos->click();
        EXPECT_EQ(marcas(), "111");
        d.b_DesmarcarTodos->click();
        EXPECT_EQ(marcas(), "000");
        // Only the check column takes a click.
        EXPECT_FALSE(d.grdTitulos->model()->setData(m.index(1, TF_Bordero_Detalhe::kColunaChave), Qt::Checked,
                                                    Qt::CheckStateRole));
    });
    // Ticking by itself moves no title: the three still belong to bordero 54 after the form is
    // gone.
    EXPECT_EQ(titulosDe(54), "11,12,13");
}

// Remittance 8 carries titles 10, 16, 17 and 18, of which 10 and 18 may be attached. Title 18
// qualifies through code 6, which the bank table maps to the bank's code 1 at bank 237. Code 7 has
// that mapping at bank 341 only, so title 21 in remittance 12 of bank 237 is left out.
TEST_F(TitulosTest, AttachByRemittance) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        const char* remessa;
        // Empty when no dialog is expected. Remittance 10 exists and has a title instruction, so
        // finding its one title settled is not reported, while key 77, which names no remittance,
        // is.
        QString mensagem;
        const char* depois;
    } casos[] = {
        // 16 is not approved and 17 belongs to company 2; 18 is registered by the bank's own code.
        {"approved titles of the bordero's company only", 52, "8", {}, "10,18"},
        {"typed by hand into a factoring bordero", 54, " 8", {}, "10,18"},
        {"only settled titles: nothing, no message", 52, "10", {}, ""},
        {"a code that registers at another bank only", 52, "12", {}, ""},
        {"no such remittance", 52, "77", QStringLiteral("Remessa inexistente ou os títulos já foram baixados !"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        ui::ScriptedDialogs dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expect(c.mensagem, MsgIcon::Error);
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) {
            // The option comes before the typing: it shows the remittance's entry, and b_adiciona
            // is enabled by the entry of the chosen option.
            d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opRemessa);
            digita(d.edtRemessa, c.remessa);
            d.b_adiciona->click();
        });
        // The leading blank of " 8" must not matter: that case ends with the same two titles as
        // the plain 8.
        EXPECT_EQ(titulosDe(c.bordero), c.depois);
        EXPECT_EQ(dialogs.pending(), QString());
    }

    // Not a whole number: the conversion's error, nothing attached.
    naTela(52, [&](TF_Bordero_Detalhe& d) {
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opRemessa);
        // Works on the rows the last case left, in which bordero 52 has no titles, so an empty
        // result at the end still proves that nothing was attached.
        d.edtRemessa->setText(QStringLiteral("8a"));
        // Called directly and not through the button, so the exception reaches EXPECT_THROW; Qt
        // does not support letting one pass out of a slot.
        EXPECT_THROW(d.Adiciona(), db::DatabaseError);
    });
    EXPECT_EQ(titulosDe(52), "");
}

TEST_F(TitulosTest, TheRemittanceLookupKeepsToTheBorderosBankAndCompany) {
    // A remittance of bank 237 that differs from remittance 8 by its company. It registers title
    // 17, also of company 2, so it would be offered to borderos 52 and 54 if the lookup looked at
    // the bank alone.
    exec("INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, CODIGO_EMPRESA) "
         "VALUES (11, 1503, TO_DATE('14/12/2026','DD/MM/YYYY'), 237, 2)");
    exec("INSERT INTO VELTA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
         "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_REMESSA, DATA_CRIACAO) VALUES (30, 17, 1, 11, SYSDATE)");
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        const char* remessas;  // as offered, newest first
        // Remittance 8 shows 3, for titles 10, 16 and 18. The count includes the unapproved 16,
        // which an attach leaves out, so it can be higher than the number of titles that end up in
        // the bordero. Remittances 10 and 12 are not offered: one has only a settled title, the
        // other no registration at its bank.
        const char* titulos;   // the count shown for each
    } casos[] = {
        // Remittance 8's count leaves out title 17, of company 2.
        {"bank 237", 52, "8", "3"},
        {"bank 341", 53, "9", "1"},
        {"no bank: every bank", 54, "9,8", "1,3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string remessas, titulos;
        // Notes what is offered first and picks afterwards. The script holds references to this
        // iteration's strings, and a new one is installed in each iteration before a bordero is
        // opened.
        pesquisa5->RoteiroModal = [&] {
            remessas = oferecidos(0);
            titulos = oferecidos(3);
            // Moves the cursor back from the end, where oferecidos left it. For bank 341
            // remittance 8 is not in the list, so the dialog closes without OK.
            if (pesquisa5->Query.locate("Sequencial Remessa", db::Value(std::int64_t{8})))
                pesquisa5->setModalResult(ui::mrOk);
        };
        std::string escolhida;
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) {
            QTest::keyClick(d.edtRemessa, Qt::Key_F3);
            escolhida = d.edtRemessa->text().toStdString();
        });
        EXPECT_EQ(remessas, c.remessas);
        EXPECT_EQ(titulos, c.titulos);
        // The expected pick follows from the list: with "8" or "9,8" offered the entry receives 8,
        // and with "9" alone the dialog was cancelled and the entry stays empty.
        EXPECT_EQ(escolhida, std::string(c.remessas).find('8') == std::string::npos ? "" : "8");
    }
}

TEST_F(TitulosTest, AttachByInstructionTakesTheFreeTitlesOfTheCompanyAndTellsTheRest) {
    ui::ScriptedDialogs dialogs;
    // The dialogs are queued in the order they must come: the warning from the attach, then the
    // error from leaving the entry. The warning counts title 15 alone; the settled, the unapproved
    // and the other company's title are passed over without being counted.
    dialogs.expect(QStringLiteral("1 título já está em outro borderô e não foi incluído."), MsgIcon::Warning)
        .expect(QStringLiteral("Instrução não encontrada. Por favor, verifique!"), MsgIcon::Error);
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        // Must come before the typing, because choosing the instruction option clears the
        // instruction's own entry and a code typed earlier would be lost.
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opInstrucao);
        digita(d.edtInstrucao, "5");
        d.b_adiciona->click();
        // A finished attach empties the entry, even when some of the instruction's titles were
        // refused.
        EXPECT_EQ(d.edtInstrucao->text(), QString());
        // An unknown code is cleared on leaving the edit.
        digita(d.edtInstrucao, "99");
        // Calls the exit handler itself, so the check does not depend on the window system moving
        // the focus.
        d.edtInstrucaoExit();
        EXPECT_EQ(d.edtInstrucao->text(), QString());
    });
    EXPECT_EQ(titulosDe(54), "11");  // 15 is in bordero 51; 17 is company 2's; 14 settled; 16 not approved
    EXPECT_EQ(titulosDe(51), "15");
    // Another bordero given the same instruction finds both taken.
    dialogs.expect(QStringLiteral("2 títulos já estão em outros borderôs e não foram incluídos."), MsgIcon::Warning);
    // By now title 11 is in bordero 54 and title 15 in bordero 51, so the count is 2 and the
    // message must take its plural form.
    naTela(52, [&](TF_Bordero_Detalhe& d) {
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opInstrucao);
        digita(d.edtInstrucao, "5");
        d.b_adiciona->click();
    });
    EXPECT_EQ(titulosDe(52), "");
    EXPECT_EQ(dialogs.pending(), QString());
}

// The script in each case sets no modal result, so the lookup is opened, read and cancelled, and
// no title is attached.
TEST_F(TitulosTest, TheTitleLookupOffersWhatTheBorderoMayTake) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        // For the factoring bordero the list leaves out 14 (settled), 15 (in bordero 51), 16 and
        // 20 (not approved) and 17 (company 2). For bank bordero 52 it keeps the titles sent under
        // instruction code 1: title 19 is offered although bank 341 registered it, while 18 and
        // 21, sent under codes 6 and 7, are not.
        const char* chaves;
    } casos[] = {
        {"factoring: open, approved, free titles of the company", 54, "10,11,12,13,18,19,21"},
        {"bank: registered by a remittance of the company", 52, "10,19"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string chaves;
        pesquisa5->RoteiroModal = [&] {
            std::vector<std::int64_t> v;
            for (pesquisa5->Query.first(); !pesquisa5->Query.eof(); pesquisa5->Query.next())
                v.push_back(pesquisa5->Query.field("Chave").asInteger());
            // The order of the lookup is not what is tested here, so the keys are sorted as
            // numbers before they are joined.
            std::sort(v.begin(), v.end());
            for (auto k : v)
                chaves += (chaves.empty() ? "" : ",") + std::to_string(k);
        };
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) { QTest::keyClick(d.edtTitulo, Qt::Key_F3); });
        EXPECT_EQ(chaves, c.chaves);
    }
}

TEST_F(TitulosTest, ControlStates) {
    struct Caso {
        const char* nome;
        std::int64_t bordero;
        // May hold several statements separated by a semicolon and a space; the loop splits on
        // exactly that pair, so it must not occur inside a statement.
        const char* preparo;  // SQL run first, or nullptr
        // The whole screen in one line, so a failure shows the states side by side. Attached
        // titles close the entity, the accounts, the company and the bank's number but leave the
        // grid and the entries open. Other fees open the justification. A release closes the rest,
        // the interest included, and turns the button into its undo.
        const char* estado;
    } casos[] = {
        {"bank, no titles", 52, nullptr,
         "entidade=1 banco=1 conta=1 produto=1 factoring=0 taxaFac=0 juros=1 empresa=rw numBanco=1 grade=1 opcao=1 "
         "entrada=rw data=1 justificativa=0 botao=Liberação Crédito"},
        {"bank, with titles", 52, "UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 52 WHERE SEQUENCIAL_TITULO_RECEBER = 10",
         "entidade=0 banco=0 conta=0 produto=0 factoring=0 taxaFac=0 juros=1 empresa=ro numBanco=0 grade=1 opcao=1 "
         "entrada=rw data=1 justificativa=0 botao=Liberação Crédito"},
        {"bank, with titles and other fees", 52,
         "UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 52 WHERE SEQUENCIAL_TITULO_RECEBER = 10; "
         "UPDATE VELTA_FIN.BORDERO SET OUTRAS_TAXAS = 5 WHERE SEQUENCIAL_BORDERO = 52",
         "entidade=0 banco=0 conta=0 produto=0 factoring=0 taxaFac=0 juros=1 empresa=ro numBanco=0 grade=1 opcao=1 "
         "entrada=rw data=1 justificativa=1 botao=Liberação Crédito"},
        {"factoring, no titles", 54, nullptr,
         "entidade=1 banco=0 conta=0 produto=0 factoring=1 taxaFac=1 juros=0 empresa=rw numBanco=1 grade=1 opcao=1 "
         "entrada=rw data=1 justificativa=0 botao=Liberação Crédito"},
        {"factoring, with titles", 54, "UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER = 11",
         "entidade=0 banco=0 conta=0 produto=0 factoring=0 taxaFac=0 juros=0 empresa=ro numBanco=0 grade=1 opcao=1 "
         "entrada=rw data=1 justificativa=0 botao=Liberação Crédito"},
        {"bank, released", 52, "UPDATE VELTA_FIN.BORDERO SET DATA_LIBERACAO_USUARIO = SYSDATE WHERE SEQUENCIAL_BORDERO = 52",
         "entidade=0 banco=0 conta=0 produto=0 factoring=0 taxaFac=0 juros=0 empresa=ro numBanco=0 grade=0 opcao=0 "
         "entrada=ro data=0 justificativa=0 botao=Desfazer Liberação"},
        {"factoring with titles, released", 54,
         "UPDATE VELTA_FIN.BORDERO SET DATA_LIBERACAO_USUARIO = SYSDATE WHERE SEQUENCIAL_BORDERO = 54; "
         "UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER = 11",
         "entidade=0 banco=0 conta=0 produto=0 factoring=0 taxaFac=0 juros=0 empresa=ro numBanco=0 grade=0 opcao=0 "
         "entrada=ro data=0 justificativa=0 botao=Desfazer Liberação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        if (c.preparo)
            for (const QString& sql : QString::fromUtf8(c.preparo).split(QStringLiteral("; ")))
                exec(sql.toStdString());
        std::string estado;
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) {
            // isEnabled also answers no when a parent widget is disabled, so a control closed
            // together with its panel reads 0 here. The company and the title entry are checked
            // for read-only instead, since that is how the form closes them.
            auto on = [](const QWidget* w) { return w->isEnabled() ? "1" : "0"; };
            estado = std::string("entidade=") + on(d.RadioButton2) + " banco=" + on(d.edtBanco) +
                     " conta=" + on(d.edtContaCorrente) + " produto=" + on(d.NumEditProdutoFinanceiro) +
                     " factoring=" + on(d.DBEdit7) + " taxaFac=" + on(d.edtTaxaFac) + " juros=" + on(d.edtJuros) +
                     " empresa=" + (d.edtEmpresa->isReadOnly() ? "ro" : "rw") + " numBanco=" +
                     on(d.edtNumBorderoBanco) + " grade=" + on(d.grdTitulos) + " opcao=" + on(d.rgpOpcao) +
                     " entrada=" + (d.edtTitulo->isReadOnly() ? "ro" : "rw") +
                     " data=" + on(d.DBDateEdit1) + " justificativa=" + on(d.edtJustificativa) +
                     " botao=" + d.B_Liberacao->text().toStdString();
        });
        EXPECT_EQ(estado, c.estado);
    }
}

// Each option shows its entry and clears one: Título the remittance, Remessa the title, Instrução its own.
TEST_F(TitulosTest, EachOptionClearsItsEntry) {
    const struct {
        int opcao;
        const char* depois;  // title|remittance|instruction
    } casos[] = {{TF_Bordero_Detalhe::opTitulo, "1||1"},
                 {TF_Bordero_Detalhe::opRemessa, "|1|1"},
                 {TF_Bordero_Detalhe::opInstrucao, "1|1|"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        std::string depois;
        bool visivel = false;
        naTela(54, [&](TF_Bordero_Detalhe& d) {
            // Starts from a different option, so that choosing the one under test is a real change
            // and its handler runs: Título is reached from Remessa, the other two from Título.
            d.rgpOpcao->setItemIndex(c.opcao == TF_Bordero_Detalhe::opTitulo ? TF_Bordero_Detalhe::opRemessa
                                                                              : TF_Bordero_Detalhe::opTitulo);
            // The entries are filled after the first switch because that switch clears one of them
            // itself. With a 1 in each, the blank in the result shows which entry the second
            // switch emptied.
            for (ui::TEdit* e : {d.edtTitulo, d.edtRemessa, d.edtInstrucao})
                e->setText(QStringLiteral("1"));
            d.rgpOpcao->setItemIndex(c.opcao);
            depois = (d.edtTitulo->text() + "|" + d.edtRemessa->text() + "|" + d.edtInstrucao->text()).toStdString();
            // Indexed by the option's number, so the order of this array must follow opTitulo,
            // opRemessa, opInstrucao.
            ui::TEdit* const entradas[] = {d.edtTitulo, d.edtRemessa, d.edtInstrucao};
            // isHidden asks about the entry's own setting. isVisible would also depend on the tab
            // and the window being on screen, which this test does not arrange.
            visivel = !entradas[c.opcao]->isHidden();
        });
        EXPECT_EQ(depois, c.depois);
        EXPECT_TRUE(visivel);
    }
}

TEST_F(TitulosTest, TurningToTheTitlesOfABankBorderoOffersTheRemittance) {
    struct Caso {
        std::int64_t bordero;
        int opcao;
        // A pointer to member, because the table is built before there is a form whose entry it
        // could point to.
        ui::TEdit* TF_Bordero_Detalhe::*visivel;
    } casos[] = {{52, TF_Bordero_Detalhe::opRemessa, &TF_Bordero_Detalhe::edtRemessa},
                 {54, TF_Bordero_Detalhe::opTitulo, &TF_Bordero_Detalhe::edtTitulo}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bordero);
        naTela(c.bordero, [&](TF_Bordero_Detalhe& d) {
            // Gives the title entry something to lose: bordero 52 switches to the remittance and
            // clears it, while bordero 54 stays on the title and keeps 502.
            d.edtTitulo->setText(QStringLiteral("502"));
            EXPECT_EQ(d.rgpOpcao->itemIndex(), TF_Bordero_Detalhe::opTitulo);  // as the show leaves it
            // Turning to the tab is what changes the option; up to here a bank bordero still has
            // the title option chosen.
            d.PageControl1->setActivePage(d.tbsTitulos);
            EXPECT_EQ(d.rgpOpcao->itemIndex(), c.opcao);
            // isVisibleTo tells whether the entry would show if the tab did, so the window itself
            // need not be on screen. One of the three entries must pass for each bordero.
            for (ui::TEdit* e : {d.edtTitulo, d.edtRemessa, d.edtInstrucao})
                EXPECT_EQ(e->isVisibleTo(d.tbsTitulos), e == d.*c.visivel) << e->objectName().toStdString();
            // Choosing the remittance clears the title input.
            EXPECT_EQ(d.edtTitulo->text().isEmpty(), c.opcao == TF_Bordero_Detalhe::opRemessa);
        });
    }
}

// A released bordero is closed below the screen too: what its locked tabs would stop, the form's own
// routines refuse, and opening it rewrites none of its money.
TEST_F(TitulosTest, AReleasedBorderoIsClosed) {
    // Shared by the attach and detach cases: both go against the same rule and must give the same
    // text, with the bordero's number in it.
    const QString titulos =
        QStringLiteral("O crédito do borderô 54 foi liberado. Para alterar seus títulos, desfaça a liberação antes.");
    struct Caso {
        const char* nome;
        // Null for the delete case, which is not an action of the detail form: it runs on the
        // register after the detail has been closed.
        std::function<void(TitulosTest&, TF_Bordero_Detalhe&, db::Query&)> tentativa;
        QString mensagem;
    } casos[] = {
        {"attach", [](auto&, auto& d, auto&) {
             // b_adiciona is disabled on a released bordero, so the routine is called directly.
             // Title 501 is free, approved and of the right company, which leaves the release as
             // the reason for the refusal.
             d.edtTitulo->setText(QStringLiteral("501"));
             d.Adiciona();
         }, titulos},
        {"detach", [](auto&, auto& d, auto&) {
             d.Marca_Titulos(1);
             d.Desanexa();
         }, titulos},
        {"an amount", [](auto&, auto& d, auto& m) {
             // Changes one amount in the dataset and saves, so the refusal has to come from Grava
             // and not from a locked edit.
             m.field("TAXA").setAsFloat(1);
             d.Grava();
         }, QStringLiteral("O crédito do borderô 54 foi liberado. Para alterar seus valores e contas, desfaça a "
                           "liberação antes.")},
        {"delete", nullptr, QStringLiteral("O crédito do borderô 54 foi liberado. Desfaça a liberação antes de excluir o borderô.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        // Title 12 is worth 1200 and the stored gross below is 999, so any recomputation on
        // opening would show in the row.
        exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER = 12");
        // Its stored gross is not what its titles make today: opening must not mend it.
        exec("UPDATE VELTA_FIN.BORDERO SET DATA_LIBERACAO_USUARIO = SYSDATE, VALOR_BRUTO = 999, "
             "VALOR_LIQUIDO = 999, TAXA = 0 WHERE SEQUENCIAL_BORDERO = 54");
        // Taken after the preparation and before the form opens, so the final comparison covers
        // the opening as well as the attempt.
        const std::string antes = linha(54);
        ui::ScriptedDialogs dialogs;
        // Deleting asks for confirmation before the refusal is given, so the answer Yes is queued
        // ahead of the warning.
        if (std::string(c.nome) == "delete")
            dialogs.expect(QStringLiteral("Deseja excluir registro?"), MsgIcon::Confirmation, ui::MsgResult::Yes);
        dialogs.expect(c.mensagem, MsgIcon::Warning);
        naTela(54, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            EXPECT_EQ(m.field("VALOR_BRUTO").asFloat(), 999);
            // A refused routine may leave through db::Abort once its message has been shown.
            // Catching it here lets the form close normally; the dialogs, the titles and the
            // stored row then decide the case.
            try {
                if (c.tentativa)
                    c.tentativa(*this, d, m);
            } catch (const db::Abort&) {
            }
        });
        // The detail has already been opened and closed without an attempt. The delete needs the
        // register placed on bordero 54 first, since B_ExcluiClick acts on the current row.
        if (!c.tentativa) {
            ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(std::int64_t{54})));
            EXPECT_THROW(form->B_ExcluiClick(), db::Abort);
        }
        EXPECT_EQ(dialogs.pending(), QString());
        EXPECT_EQ(titulosDe(54), "12");
        EXPECT_EQ(linha(54), antes);
    }
}

// Opening a released bordero shows it as released: today's product charges are not copied over it,
// so closing finds nothing changed and asks nothing.
TEST_F(TitulosTest, OpeningAReleasedBorderoChangesNothing) {
    // Charges other than zero, so that copying the product into the bordero would be visible.
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET TAC = 10, TARIFA = 2, TAXA = 3 WHERE ID_PRODUTO_FINANCEIRO = 1");
    exec("UPDATE VELTA_FIN.BORDERO SET DATA_LIBERACAO_USUARIO = SYSDATE, VALOR_BRUTO = 999 WHERE "
         "SEQUENCIAL_BORDERO = 52");
    ui::ScriptedDialogs dialogs;
    // Starts as true so that the test fails if the lambda does not run.
    bool alterado = true;
    std::string tac;
    naTela(52, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        alterado = RegistroAlterado(&m);
        tac = m.field("TAC").asString() + "/" + m.field("TAXA").asString() + "/" + m.field("VALOR_BRUTO").asString();
    });
    EXPECT_FALSE(alterado);
    // TAC is still empty, TAXA still 0 and the gross still 999. A copy of the product's charges
    // would have made the first two 10 and 3, and a recomputation of a bordero without titles
    // would not have kept 999.
    EXPECT_EQ(tac, "/0/999");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(" | ").toStdString();
}

// "Adiciona" waits for something to attach: an empty entry, or the entry of another option, leaves it
// disabled; a released bordero keeps it disabled whatever is typed.
TEST_F(TitulosTest, AttachIsEnabledByWhatTheEntryHolds) {
    exec("UPDATE VELTA_FIN.BORDERO SET DATA_LIBERACAO_USUARIO = SYSDATE WHERE SEQUENCIAL_BORDERO = 52");
    // One digit per observation, in the order made: 0 for the empty entry, 1 for 501, 0 for blanks
    // alone, 0 after the switch to the empty instruction entry, and 0 for the released bordero.
    std::string estados;
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        auto nota = [&] { estados += d.b_adiciona->isEnabled() ? "1" : "0"; };
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opTitulo);
        nota();
        digita(d.edtTitulo, "501");
        nota();
        digita(d.edtTitulo, "  ");
        nota();
        // The title is typed again so that the entry left behind is filled when the option
        // changes; the button must follow the new entry and not the old one.
        digita(d.edtTitulo, "501");
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opInstrucao);  // another entry, empty
        nota();
    });
    naTela(52, [&](TF_Bordero_Detalhe& d) {
        d.edtRemessa->setText(QStringLiteral("8"));
        estados += d.b_adiciona->isEnabled() ? "1" : "0";
    });
    EXPECT_EQ(estados, "01000");
}

// The amounts show "##,###,##0.00" from the first opening on, not only from the second.
TEST_F(TitulosTest, AmountsShowTheirFormatFromTheFirstOpening) {
    // The register's first row, opened as it comes: no other row was shown before.
    exec("UPDATE VELTA_FIN.BORDERO SET RECOMPRA = 0, OUTRAS_TAXAS = 1234.5 WHERE SEQUENCIAL_BORDERO = 50");
    // The register is built by hand here because the first opening is the point of the test: the
    // detail must not have shown another row before.
    form = std::make_unique<TF_Bordero>();
    // The global pointer is set before FormShow so that code reaching the register through
    // F_Bordero finds this instance.
    F_Bordero = form.get();
    form->FormShow(form.get());
    // The rest depends on bordero 50 being the current row without a search; if the register's
    // order changes, the test stops here with a clear cause.
    ASSERT_EQ(form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger(), 50);
    std::string textos;
    TF_Bordero_Detalhe& d = detalhe();
    // Runs while the detail is open as a modal form. The texts are copied before Cancela, which
    // leaves the bordero unsaved.
    d.RoteiroModal = [&] {
        textos = (d.edtRecompra->text() + "|" + d.edtOutrasTaxas->text() + "|" + d.txtTaxaBanco->text()).toStdString();
        d.Cancela();
    };
    ui::ScriptedDialogs dialogs;
    form->B_AlteraClick();
    // The display uses a dot for thousands and a comma for decimals, so 1234.5 reads 1.234,50, and
    // a zero amount reads 0,00 and not blank.
    EXPECT_EQ(textos, "0,00|1.234,50|0,00");
}

// A header click orders the titles by its column, the other way at the next click, and the check
// marks stay on their titles.
TEST_F(TitulosTest, TheTitlesOrderByAClickedHeaderKeepingTheMarks) {
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER IN (11, 12, 13)");
    std::string ordens;
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        db::Query& t = *d.DS_Titulo_Receber.dataSet();
        ASSERT_TRUE(t.locate("SEQUENCIAL_TITULO_RECEBER", db::Value(std::int64_t{12})));
        // The mark is an ordinary field of the titles' dataset, so setting it takes an edit and a
        // post like any other value.
        t.edit();
        t.field("SELECAO").setAsInteger(1);
        t.post();
        for (int clique = 0; clique < 2; ++clique) {
            // Emits the header's signal directly, which reaches the handler that a mouse click on
            // the section would, without needing a visible grid.
            d.grdTitulos->horizontalHeader()->sectionClicked(TF_Bordero_Detalhe::kColunaChave);
            // Walks the dataset itself, so the new order has to be in the data and not only in the
            // way the grid draws it.
            for (t.first(); !t.eof(); t.next())
                ordens += t.field("SEQUENCIAL_TITULO_RECEBER").asString() +
                          (t.field("SELECAO").asInteger() == 1 ? "*" : "") + ",";
            ordens += ";";
        }
    });
    // A star follows a ticked title and a semicolon ends each pass: ascending after the first
    // click, descending after the second, with the star on title 12 both times.
    EXPECT_EQ(ordens, "11,12*,13,;13,12*,11,;");
}

// Insert in the title's entry is Adiciona, though the form's Novo has the same key.
TEST_F(TitulosTest, InsertInTheEntryAttaches) {
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        // The form is really shown and made active because Qt gives keyboard shortcuts to the
        // active window. Only then do the entry's Insert and the form's Insert compete, which is
        // the case to be tested.
        d.show();
        QApplication::setActiveWindow(&d);
        d.PageControl1->setActivePage(d.tbsTitulos);
        // The tab has to be turned to first: an entry on a hidden page cannot take the focus, and
        // the key must arrive while the focus is in the title's entry.
        d.edtTitulo->setFocus();
        QTest::keyClicks(d.edtTitulo, QStringLiteral("501"));
        QTest::keyClick(d.edtTitulo, Qt::Key_Insert);
        d.hide();
    });
    EXPECT_EQ(titulosDe(54), "11");
}

// A bordero nobody changed closes without a question, though opening it recomputes it and copies the
// title count: the stored amounts are what the titles make, and a factoring fee of 0 is empty.
TEST_F(TitulosTest, ABorderoNobodyChangedClosesWithoutAQuestion) {
    exec("UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 54 WHERE SEQUENCIAL_TITULO_RECEBER = 12");
    // Borderos 52 and 53 have no titles, so their totals come to 0; storing 0 up front leaves the
    // recomputation nothing to change.
    exec("UPDATE VELTA_FIN.BORDERO SET VALOR_BRUTO = 0, VALOR_LIQUIDO = 0 WHERE SEQUENCIAL_BORDERO IN (52, 53)");
    // Title 12 is worth 1200 and there are no fees to take off, so gross and net are both 1200.
    exec("UPDATE VELTA_FIN.BORDERO SET VALOR_BRUTO = 1200, VALOR_LIQUIDO = 1200 WHERE SEQUENCIAL_BORDERO = 54");
    for (std::int64_t bordero : {52, 53, 54}) {
        SCOPED_TRACE(bordero);
        ui::ScriptedDialogs dialogs;
        naTela(bordero, [&](TF_Bordero_Detalhe& d) {
            ui::TCloseAction acao = ui::TCloseAction::caHide;
            // The close handler is called directly. It may change acao to refuse the close, so
            // finding caHide untouched means that the form was free to go.
            d.FormClose(&d, acao);
            EXPECT_EQ(acao, ui::TCloseAction::caHide);
        });
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(" | ").toStdString();
    }
    // A typed change still asks.
    ui::ScriptedDialogs dialogs;
    // Answering No lets the form go without saving. What counts is that the question came, which
    // the empty pending list shows at the end.
    dialogs.expect(QStringLiteral("Dados alterados. Deseja gravar o registro?"), MsgIcon::Confirmation,
                   ui::MsgResult::No);
    naTela(54, [&](TF_Bordero_Detalhe& d, db::Query& m) {
        m.field("CUSTO_REGISTRO").setAsFloat(1.5);
        ui::TCloseAction acao = ui::TCloseAction::caHide;
        d.FormClose(&d, acao);
    });
    EXPECT_EQ(dialogs.pending(), QString());
}

// The titles written and the totals they make go together: a computation the product's formula
// stops leaves the title free and the bordero as it was.
TEST_F(TitulosTest, AnAttachWhoseTotalsStopLeavesTheTitleFree) {
    // FORMULA_VALIDA is 'N', so the computation stops at this routine with a message that names
    // its key and name, 4 and CDI.
    exec("INSERT INTO VELTA_FIN.ROTINA_CALCULO (ID_ROTINA_CALCULO, NOME_ROTINA, OPERACAO, FORMULA, FORMULA_VALIDA) "
         "VALUES (4, 'CDI', 'DD', 'VALOR*0.01', 'N')");
    // Product 1 is the one bordero 52 uses, so the totals of an attach to it go through the broken
    // formula.
    exec("UPDATE VELTA_FIN.PRODUTO_FINANCEIRO SET ID_ROTINA_CALCULO = 4 WHERE ID_PRODUTO_FINANCEIRO = 1");
    std::string antes;
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Fórmula 4 - CDI está com erros. Por favor, acessar o cadastro de fórmulas e "
                                  "corrigir o problema"),
                   MsgIcon::Warning);
    naTela(52, [&](TF_Bordero_Detalhe& d) {
        d.Grava();  // the save an attach starts with, on its own
        // The save ended the edit, so the table is put back into the state in which Adiciona would
        // normally find it.
        d.MainTable->edit();
        // Read after the save, so that what Grava itself writes does not count as a change made by
        // the failed attach.
        antes = linha(52);
        d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opTitulo);
        // Number 500 is title 10, which bordero 52 can take when the product computes, so the
        // formula alone stops this attach.
        digita(d.edtTitulo, "500");
        // The abort comes after the title has been written within the attach, so both writes must
        // be rolled back: the checks below look for a free title and an unchanged bordero.
        EXPECT_THROW(d.Adiciona(), db::Abort);
        EXPECT_EQ(d.grdTitulos->model()->rowCount(), 0);  // the form shows what is stored
    });
    EXPECT_EQ(dialogs.pending(), QString());
    EXPECT_EQ(titulosDe(52), "");
    EXPECT_EQ(linha(52), antes);
}

// Another session released or recomputed the bordero after this one read it: saving now would undo
// what it did.
TEST_F(TitulosTest, ASaveOverAnotherSessionsReleaseIsAConflict) {
    const struct {
        const char* nome;
        // Columns this session does not touch. The conflict must be found on them too, and not
        // merely on the column being saved.
        const char* feito;  // what the other session wrote
    } casos[] = {
        {"released", "DATA_LIBERACAO_USUARIO = SYSDATE"},
        {"its interest recomputed", "VALOR_JUROS = 12.5"},
        {"its gross recomputed", "VALOR_BRUTO = 100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        ui::ScriptedDialogs dialogs;
        const std::string feito = std::string("UPDATE VELTA_FIN.BORDERO SET ") + c.feito + " WHERE SEQUENCIAL_BORDERO = 54";
        naTela(54, [&](TF_Bordero_Detalhe& d, db::Query& m) {
            // Written once the form has read its row, which makes the form's copy out of date;
            // done before the opening, it would cause no conflict.
            exec(feito);
            m.field("CUSTO_REGISTRO").setAsFloat(3);
            try {
                d.Grava();
                // Reached only if Grava returns normally, which would mean that the other
                // session's work was overwritten or ignored.
                ADD_FAILURE() << "saved over the other session";
            } catch (const db::DatabaseError& e) {
                EXPECT_STREQ(e.what(), "O registro foi alterado ou excluído por outro usuário.");
            }
        });
        // Checks that the 3 was not stored. NVL is needed because the column may be empty, and an
        // empty value would not equal 0.
        EXPECT_EQ(scalar(std::string("SELECT COUNT(1) FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 54 AND ") +
                         "NVL(CUSTO_REGISTRO, 0) = 0")
                      .asInt(),
                  1);
    }
}

// Another session, in another process, takes the title this one picked while its form was open: the
// attach here finds it taken and moves nothing.
class CorridaTest : public TitulosTest {
protected:
    // The path must be set before the inherited SetUp, which prepares and seeds the database. A
    // file is used because the second process has to open the same data. If the directory could
    // not be made, the assertion ends SetUp and gtest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("corrida.db")).toStdString();
        TitulosTest::SetUp();
    }
    // A member, so the directory lasts as long as the fixture and is removed with it, after
    // TearDown.
    QTemporaryDir dir;
};

TEST_F(CorridaTest, TwoSessionsAttachOneTitle) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kInexistente, MsgIcon::Error);
    QString saida;
    int estado = -1;
    naTela(54, [&](TF_Bordero_Detalhe& d) {
        // Title 11 is picked by key while it is still free. The form goes on holding that key, so
        // the later click tests whether it is checked again at the time of writing.
        escolhe(2, 11);
        d.b_titulo->click();
        ASSERT_EQ(d.edtTitulo->text(), QStringLiteral("501"));
        QProcess outro;
        // Output and errors are joined, so that the message of a failed run shows all that the
        // other process printed.
        outro.setProcessChannelMode(QProcess::MergedChannels);
        // Runs the host program's own attach command on the same database file, giving title 501
        // to bordero 51.
        outro.start(QStringLiteral(VELTA_HOST_PATH),
                    {QStringLiteral("bordero"), QStringLiteral("attach"), QStringLiteral("--db"),
                     QString::fromStdString(path), QStringLiteral("--id"), QStringLiteral("51"),
                     QStringLiteral("--title"), QStringLiteral("501")});
        // The click below must not start until the other process is done. Waiting for it makes the
        // order of the race fixed, so the test gives the same result each time.
        outro.waitForFinished(60000);
        saida = QString::fromUtf8(outro.readAll());
        estado = outro.exitCode();
        d.b_adiciona->click();
    });
    EXPECT_EQ(estado, 0) << saida.toStdString();
    // The other session's title joins 15, which was in bordero 51 from the start. That bordero 54
    // stays empty shows that the late attach did not take the title back.
    EXPECT_EQ(titulosDe(51), "11,15");
    EXPECT_EQ(titulosDe(54), "");
    EXPECT_EQ(dialogs.pending(), QString());
}

}  // namespace
