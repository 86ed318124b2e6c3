// The host's return screens around the routine: a new return posted, stored, filled by the export and
// committed with its confirmed items marked; a refused or failed file leaves nothing in the database.
#include <QDir>
#include <QTimer>
#include <stdexcept>

#include "custody/RetornoFixture.h"
#include "db/Abort.h"
#include "support/ModalEscape.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogs.h"
#include "ui/LangDispatcher.h"

namespace retorno_test {
namespace {

using Form = TF_RetornoCustodiaChequeDetalhe;

// Ends in a space because the specific text is appended straight after it. The cases put it only
// before messages shown with the Error icon; warnings are expected without it.
const QString kFalha = QStringLiteral("Não foi possível importar os dados do arquivo selecionado! ");

// GoogleTest builds a new fixture object for each TEST_F, so every test starts from its own
// environment. The fixed numbers below rely on that: returns 7 and 8 exist beforehand, and the
// next one stored becomes 9.
class RetornoForm : public ::testing::Test {
protected:
    void SetUp() override {
        // Connects the return reader to the register, so the tests reach it through the host's own
        // import path and not by a direct call. The hook passes a pointer to the form pointer,
        // hence the double dereference.
        a.registro->setExportRetorno([](Form** f) { LeRetornoCustodia(**f); });
    }
    // The return's stored header: account, company, user and file.
    std::string cabecalhoGravado(long long id) {
        // The four columns are joined with bars in SQL so that a test compares the whole header as
        // one string, such as "1|1|VELTA|<path>".
        const auto rows =
            server::queryRows(*a.conn,
                              "SELECT SEQUENCIAL_CONTA_CORRENTE || '|' || CODIGO_EMPRESA || '|' || "
                              "USUARIO || '|' || NOME_ARQUIVO FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO "
                              "WHERE ID_CUSTODIA_CHEQUE_RETORNO = :1",
                              {static_cast<std::int64_t>(id)});
        // A missing header gives an empty string, which cannot equal an expected header because
        // those contain the three bars.
        return rows.empty() ? std::string() : rows[0][0].asString();
    }
    // Gives each item as its id followed by its status letter, with "-" for null, as in "13R".
    // ORDER BY 1 sorts this joined text, not the number, so the order matches the ids only while
    // they have the same number of digits: "100-" would come before "11O".
    std::vector<std::string> situacoes() {
        std::vector<std::string> out;
        for (const auto& row : server::queryRows(*a.conn,
                                                 "SELECT ID_CUSTODIA_CHEQUE_ITEM || NVL(RETORNO, '-') FROM "
                                                 "VELTA_FIN.CUSTODIA_CHEQUE_ITEM ORDER BY 1"))
            out.push_back(row[0].asString());
        return out;
    }
    // Turns the cached rows into text, reading by row number through valueAt without moving the
    // dataset's current record. The bar is added only once the line holds text, so an empty first
    // value leaves no leading bar.
    std::vector<std::string> linhas(const db::Query& q, std::initializer_list<const char*> campos) {
        std::vector<std::string> out;
        for (int r = 0; r < q.recordCount(); ++r) {
            std::string linha;
            for (const char* c : campos)
                linha += (linha.empty() ? "" : "|") + q.valueAt(r, q.field(c).index()).asString();
            out.push_back(linha);
        }
        return out;
    }

    Ambiente a;
};

// The host sets its language on its own (without the library's application object): the detail
// form's inherited menus follow it like its own captions.
TEST_F(RetornoForm, TheHostsLanguageReachesTheInheritedMenus) {
    Form& f = a.detalhe();
    // The form is fetched before any language is applied, so its captions have to change in place
    // on an existing form.
    ui::ProcessLanguage idioma;
    const struct {
        int language;
        const char *titulo, *novo, *sair;
    } cases[] = {{2, "Procesar Archivo de Retorno de Inclusión de Cheques en Custodia", "&Nuevo", "&Salir"},
                 {3, "Process Check Custody Inclusion Return File", "&New", "E&xit"},
                 {1, "Processar Arquivo Retorno Inclusão Cheques em Custódia", "&Novo", "&Sair"}};
    // Portuguese comes last, so the way back from a translated state is checked as well as the way
    // out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        idioma.apply(c.language);
        EXPECT_EQ(f.windowTitle().toStdString(), c.titulo);
        EXPECT_EQ(f.Novo1->text().toStdString(), c.novo);
        EXPECT_EQ(f.Sair1->text().toStdString(), c.sair);
    }
}

TEST_F(RetornoForm, ProcessesANewReturnAndCommitsIt) {
    // Runs the whole import without opening the screen. The first argument is the account, and the
    // result is the id of the stored return.
    const long long id = a.registro->ImportaArquivo(1, fixture("retorno_bom.txt"));
    EXPECT_EQ(id, 9);
    EXPECT_EQ(cabecalhoGravado(9), "1|1|VELTA|" + fixture("retorno_bom.txt").toStdString());
    EXPECT_EQ(a.itensDoRetorno(9), (Ids{11, 12, 23}));
    // Only 11, 12 and 23 come from this file. Items 13 and 14 are not in it, and their statuses
    // must not be changed by the commit.
    EXPECT_EQ(situacoes(), (std::vector<std::string>{"11O", "12O", "13R", "14O", "23O"}))
        << "the confirmed items are marked";
    // The import has to end its own transaction; one left open here would mean that the rows read
    // above are not yet committed.
    EXPECT_FALSE(a.host->inTransaction());

    // The items as the form shows them: the confirmed ones, and the batch's rejected check.
    Form& f = a.detalhe();
    // Check 303 appears twice because it went into two custodies: accepted in custody 2 as item 23
    // and rejected in custody 1. The rejected row belongs to no item of this return, so its item
    // id reads 0.
    EXPECT_EQ(
        linhas(f.Q_RetornoCustodia, {"ID_CUSTODIA_CHEQUE_ITEM", "CUSTODIA", "NUMERO_CHEQUE", "SITUACAO"}),
        (std::vector<std::string>{"11|1|101|Ok", "12|1|202|Ok", "23|2|303|Ok", "0|1|303|Rejeitado"}));
    // Three, although the dataset holds four rows: the rejected check is listed but not counted.
    EXPECT_EQ(f.ItensConfirmados(), 3);
    EXPECT_FALSE(f.Q_RetornoCustodia.updatesPending());
    // Cells are addressed by row and column position from zero, so reordering the grid's columns
    // shifts these indexes. Row 3 is the rejected check, the last of the four rows above.
    const QAbstractItemModel* grade = f.grdRetorno->model();
    EXPECT_EQ(grade->index(0, 6).data().toString(), QStringLiteral("1.234,56"));
    EXPECT_EQ(grade->index(3, 1).data().toString(), QString()) << "a rejected check has no return item";
    EXPECT_EQ(grade->index(3, 8).data().toString(), QStringLiteral("Rejeitado"));

    // The list shows the new return first, saved.
    EXPECT_EQ(a.cabecalho().field("ID_CUSTODIA_CHEQUE_RETORNO").asInteger(), 9);
    // The two returns of the fixture plus the new one.
    EXPECT_EQ(a.cabecalho().recordCount(), 3);
    EXPECT_EQ(a.cabecalho().state(), db::DatasetState::Browse);
    EXPECT_FALSE(a.cabecalho().updatesPending());
}

TEST_F(RetornoForm, ARefusedFileLeavesNothing) {
    // Covers the three ways an import can fail: an error dialog followed by Abort, a warning
    // followed by Abort, and a plain exception with no dialog.
    const struct {
        const char* arquivo;
        const char* mensagem;  // nullptr: a raised error
        ui::MsgIcon icone;
    } casos[] = {
        {"retorno_importado.txt", "Existem registros que já foram importados anteriormente. Linha: 3",
         ui::MsgIcon::Error},
        {"retorno_outra_conta.txt",
         "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a "
         "Conta!",
         ui::MsgIcon::Warning},
        {"retorno_que_nao_existe.txt", nullptr, ui::MsgIcon::Error},
    };
    // Taken once, before the loop. All the cases share one environment, so a case that left
    // something behind would also fail the ones after it.
    const std::vector<std::string> antes = situacoes();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        ui::ScriptedDialogs dialogs;
        if (c.mensagem)
            dialogs.expect(
                (c.icone == ui::MsgIcon::Error ? kFalha : QString()) + QString::fromUtf8(c.mensagem),
                c.icone);
        // The missing file has no scripted dialog: its error reaches the caller as an exception,
        // with nothing shown by the reader.
        if (c.mensagem)
            EXPECT_THROW(a.registro->ImportaArquivo(1, fixture(c.arquivo)), db::Abort);
        else
            EXPECT_THROW(a.registro->ImportaArquivo(1, fixture(c.arquivo)), std::runtime_error);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
        // The two headers are returns 7 and 8, and the single item belongs to return 7, so both
        // counts must stay as the fixture made them.
        EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO"), 2) << "no header";
        EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM"), 1) << "no item";
        EXPECT_EQ(situacoes(), antes);
        EXPECT_FALSE(a.host->inTransaction());
        EXPECT_EQ(a.cabecalho().recordCount(), 2);
        EXPECT_FALSE(a.cabecalho().updatesPending());
        EXPECT_FALSE(a.detalhe().Q_RetornoCustodia.updatesPending());
    }
}

// On the screen a refused file keeps what was typed: the file is corrected and processed again.
TEST_F(RetornoForm, ARefusedReturnCanBeCorrected) {
    Form& f = a.detalhe();
    db::Query& q = a.cabecalho();
    // The test drives the form directly and so attaches the register's query itself. The tests
    // that go through "Novo" do not need this step.
    f.MainTable = &q;
    q.insert();
    // Setting the account is enough to fill in the agency and account numbers; the row has not
    // been posted yet.
    q.field("SEQUENCIAL_CONTA_CORRENTE").setAsInteger(1);
    EXPECT_EQ(q.field("NUMERO_CONTA").asInteger(), 12345) << "the account brings its numbers";
    EXPECT_EQ(q.field("CODIGO_AGENCIA").asInteger(), 3391);
    q.field("NOME_ARQUIVO").setAsString(fixture("retorno_repetido.txt").toStdString());
    // Called once the new row is open and before ProcessarRetorno, the same order as in the next
    // test.
    f.Prepara();
    {
        ui::ScriptedDialogs dialogs;
        dialogs.expect(
            kFalha + QStringLiteral("O cheque do item 11 já está na linha 2 deste arquivo. Linha: 3"),
            ui::MsgIcon::Error);
        EXPECT_THROW(f.ProcessarRetorno(), db::Abort);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
    }
    // Edit and not Insert: the header had already been posted when the file was refused, and it is
    // handed back for correction. The count below shows that nothing of it stayed in the database.
    EXPECT_EQ(q.state(), db::DatasetState::Edit);
    EXPECT_EQ(q.field("SEQUENCIAL_CONTA_CORRENTE").asInteger(), 1);
    EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO"), 2);

    // Only the file name changes. The retry works on the same row, is stored as return 9 and keeps
    // the corrected name; the result 2 is the number of confirmed checks, items 12 and 13.
    q.field("NOME_ARQUIVO").setAsString(fixture("retorno_por_numero.txt").toStdString());
    EXPECT_EQ(f.ProcessarRetorno(), 2);
    EXPECT_EQ(a.itensDoRetorno(9), (Ids{12, 13}));
    EXPECT_EQ(cabecalhoGravado(9), "1|1|VELTA|" + fixture("retorno_por_numero.txt").toStdString());
    EXPECT_EQ(q.state(), db::DatasetState::Browse);
}

TEST_F(RetornoForm, AsksForTheAccountAndTheFile) {
    Form& f = a.detalhe();
    db::Query& q = a.cabecalho();
    f.MainTable = &q;
    q.insert();
    f.Prepara();
    ui::ScriptedDialogs dialogs;
    // The account is asked for before the file. Both are missing at this point, yet only this
    // warning is expected.
    dialogs.expect(QStringLiteral("Informe a conta corrente do retorno."), ui::MsgIcon::Warning);
    EXPECT_THROW(f.ProcessarRetorno(), db::Abort);
    q.field("SEQUENCIAL_CONTA_CORRENTE").setAsInteger(1);
    // A name made only of spaces counts as no file.
    q.field("NOME_ARQUIVO").setAsString("   ");
    dialogs.expect(QStringLiteral("Informe o arquivo de retorno."), ui::MsgIcon::Warning);
    EXPECT_THROW(f.ProcessarRetorno(), db::Abort);
    EXPECT_EQ(dialogs.pending().toStdString(), "");
    // Still Insert, unlike after a refused file: these checks stop the processing before the
    // header is posted.
    EXPECT_EQ(q.state(), db::DatasetState::Insert);
    // Drops the unfinished row, because the imports below work on the same register.
    q.cancel();

    // The file is a good one, so the account alone causes each refusal. Account 2 exists but is
    // not active for custody files, while 99 does not exist; both come as exceptions and not as
    // dialogs.
    try {
        a.registro->ImportaArquivo(2, fixture("retorno_bom.txt"));
        ADD_FAILURE() << "an account without custody files was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "A conta corrente 2 não está ativa para arquivos de custódia de cheques.");
    }
    try {
        a.registro->ImportaArquivo(99, fixture("retorno_bom.txt"));
        ADD_FAILURE() << "an unknown account was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Conta corrente 99 não encontrada.");
    }
}

// The register lists the returns of the chosen company, newest first.
TEST_F(RetornoForm, ListsTheReturnsOfACompany) {
    TF_RetornoCustodiaCheque& r = *a.registro;
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Arquivo de Retorno de Custódia de Cheque"));
    EXPECT_EQ(a.detalhe().windowTitle(),
              QStringLiteral("Processar Arquivo Retorno Inclusão Cheques em Custódia"));
    EXPECT_EQ(a.detalhe().B_ProcessarRetorno->text(), QStringLiteral("&Processar Retorno"));
    EXPECT_EQ(
        linhas(r.Q_MainTable, {"ID_CUSTODIA_CHEQUE_RETORNO", "CODIGO_AGENCIA", "NUMERO_CONTA", "NOME_BANCO"}),
        (std::vector<std::string>{"8|3391|12345|BANCO BRADESCO S.A.", "7|3391|12345|BANCO BRADESCO S.A."}));
    r.OnShow(&r);
    EXPECT_EQ(r.B_Consultar->text(), QStringLiteral("&Consultar")) << "a stored return is only shown";
    // Changing the company reloads the list. Company 2 has no returns, and going back to 1 must
    // bring both rows back and move the combo box with it.
    r.setEmpresa(2);
    EXPECT_TRUE(r.Q_MainTable.isEmpty());
    r.setEmpresa(1);
    EXPECT_EQ(r.Q_MainTable.recordCount(), 2);
    EXPECT_EQ(r.cbEmpresa->currentText(), QStringLiteral("1 - Alfa Indústria Ltda"));
}

// The screen as a user drives it: "Novo", account and file, "&Processar Retorno", then "Sair".
TEST_F(RetornoForm, TheScreenProcessesAFile) {
    Form& f = a.detalhe();
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Arquivo de retorno processado: 2 cheque(s) confirmado(s)."),
                   ui::MsgIcon::Information);
    bool visto = false;
    const testsupport::ModalEscape escape;  // a screen left open fails the test instead of hanging it
    // The click on "Novo" below returns only when the screen closes, so the user's steps are
    // queued first and run inside the screen's own event loop. Queued after the click, they would
    // come too late.
    QTimer::singleShot(0, &f, [&] {
        visto = f.isVisible();
        f.MainTable->field("SEQUENCIAL_CONTA_CORRENTE").setAsInteger(1);
        f.MainTable->field("NOME_ARQUIVO").setAsString(fixture("retorno_por_barra.txt").toStdString());
        f.B_ProcessarRetorno->click();
        EXPECT_FALSE(f.B_ProcessarRetorno->isEnabled()) << "a processed return is not processed twice";
        f.B_Sair->click();
        EXPECT_FALSE(f.isVisible()) << "Sair closes the screen";
    });
    a.registro->B_Novo->click();
    // Proves that the queued steps ran with the screen open; without it, the checks inside them
    // could be skipped unnoticed.
    EXPECT_TRUE(visto);
    EXPECT_EQ(dialogs.pending().toStdString(), "");
    EXPECT_EQ(a.itensDoRetorno(9), (Ids{12, 23}));
    EXPECT_EQ(a.cabecalho().recordCount(), 3) << "the list was refreshed";
}

// "Novo" and closing as a clerk does it: the list shows only stored returns while the screen is open;
// closing asks only after the user entered something; "Sim" processes the file (never a bare save);
// a refused file is dropped on close. Each case: what the user types, the answers, what is stored.
TEST_F(RetornoForm, ClosingANewReturn) {
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    const QString processado = QStringLiteral("Arquivo de retorno processado: 2 cheque(s) confirmado(s).");
    const QString repetido =
        kFalha + QStringLiteral("O cheque do item 11 já está na linha 2 deste arquivo. Linha: 3");
    struct Mensagem {
        QString texto;
        ui::MsgIcon icone;
        ui::MsgResult resposta;
    };
    const struct {
        const char* caso;
        bool conta;            // the user picks account 1
        const char* arquivo;   // typed file, nullptr: none
        bool processa;         // clicks "Processar Retorno" before closing
        // In the order in which they must appear, each with the answer given to it.
        std::vector<Mensagem> mensagens;
        // Two when "Sim" leads to a refusal: the first click asks, the processing aborts and the
        // screen stays open, then the second click closes it without asking again. A file already
        // refused through the button needs only one.
        int fechamentos;       // "Sair" clicks until the screen closes
        bool guarda;           // the return is stored
    } casos[] = {
        {"untouched", false, nullptr, false, {}, 1, false},
        {"account chosen, No", true, nullptr, false,
         {{pergunta, ui::MsgIcon::Confirmation, ui::MsgResult::No}}, 1, false},
        {"account chosen, Yes without a file", true, nullptr, false,
         {{pergunta, ui::MsgIcon::Confirmation, ui::MsgResult::Yes},
          {QStringLiteral("Informe o arquivo de retorno."), ui::MsgIcon::Warning, ui::MsgResult::Ok}},
         2, false},
        {"good file, Yes processes it", true, "retorno_por_barra.txt", false,
         {{pergunta, ui::MsgIcon::Confirmation, ui::MsgResult::Yes},
          {processado, ui::MsgIcon::Information, ui::MsgResult::Ok}},
         1, true},
        {"refused file, then Sair", true, "retorno_repetido.txt", true,
         {{repetido, ui::MsgIcon::Error, ui::MsgResult::Ok}}, 1, false},
        {"refused file through the question", true, "retorno_repetido.txt", false,
         {{pergunta, ui::MsgIcon::Confirmation, ui::MsgResult::Yes}, {repetido, ui::MsgIcon::Error,
                                                                      ui::MsgResult::Ok}},
         2, false},
    };
    Form& f = a.detalhe();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::ScriptedDialogs dialogs;
        for (const Mensagem& m : c.mensagens)
            dialogs.expect(m.texto, m.icone, m.resposta);
        // Counted anew for each case because the environment is shared: the good file takes the
        // total from 2 to 3, and the cases after it start from 3.
        const long long antes = a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO");
        const long long depois = antes + (c.guarda ? 1 : 0);
        // -1 is a value no record count can have, so it shows up in the check below if the queued
        // steps never ran.
        int listadosDurante = -1, fechamentos = 0;
        const testsupport::ModalEscape escape;
        QTimer::singleShot(0, &f, [&] {
            listadosDurante = a.cabecalho().recordCount();
            if (c.conta)
                f.MainTable->field("SEQUENCIAL_CONTA_CORRENTE").setAsInteger(1);
            if (c.arquivo)
                f.MainTable->field("NOME_ARQUIVO").setAsString(fixture(c.arquivo).toStdString());
            if (c.processa)
                f.B_ProcessarRetorno->click();
            // No case expects more than two clicks. The limit of three lets a screen that refuses
            // to close fail the count check and not loop forever.
            while (f.isVisible() && fechamentos < 3) {
                f.B_Sair->click();
                ++fechamentos;
            }
        });
        a.registro->B_Novo->click();
        EXPECT_EQ(listadosDurante, antes) << "the new return is not listed before it is stored";
        EXPECT_EQ(fechamentos, c.fechamentos);
        EXPECT_EQ(dialogs.pending().toStdString(), "");
        EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO"), depois);
        // Ids above 8 leave out the fixture's own returns.
        EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO "
                             "WHERE NOME_ARQUIVO IS NULL AND ID_CUSTODIA_CHEQUE_RETORNO > 8"),
                  0)
            << "no empty header";
        EXPECT_EQ(a.cabecalho().recordCount(), depois);
        EXPECT_FALSE(a.cabecalho().updatesPending());
        EXPECT_FALSE(a.host->inTransaction());
    }
}

// The file dialog starts where the bank's files are: the chosen file's folder, else the returns folder
// beside the database, else home.
TEST_F(RetornoForm, TheFileDialogStartsInTheReturnsFolder) {
    Form& f = a.detalhe();
    db::Query& q = a.cabecalho();
    f.MainTable = &q;
    q.insert();
    const QString pasta = QStringLiteral(VELTA_FIXTURES);
    // In the last case the returns folder is set to a different existing folder, so the result
    // shows that the chosen file's folder takes precedence.
    const struct {
        const char* caso;
        QString retornos;
        QString arquivo;
        QString esperada;
    } casos[] = {
        {"returns folder", pasta, QString(), pasta},
        {"returns folder missing", pasta + QStringLiteral("/nao-existe"), QString(), QDir::homePath()},
        {"none set", QString(), QString(), QDir::homePath()},
        {"file chosen", QDir::tempPath(), pasta + QStringLiteral("/retorno_bom.txt"), pasta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        f.PastaRetornos = c.retornos;
        q.field("NOME_ARQUIVO").setAsString(c.arquivo.toStdString());
        // Canonical paths make links and trailing slashes irrelevant. Qt gives an empty string for
        // a folder that does not exist, so the expected folders must exist for the comparison to
        // mean anything.
        EXPECT_EQ(QDir(f.PastaInicial()).canonicalPath(), QDir(c.esperada).canonicalPath());
    }
    // The row served only to hold the file name and is dropped without being posted.
    q.cancel();
}

}  // namespace
}  // namespace retorno_test
