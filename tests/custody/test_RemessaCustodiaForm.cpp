// The host's remittance screen: batch lists, the checks following the batch with each one's status, and
// sending (the question about checks with problems, stamps and commit around the export; a refused or
// failed send stamps nothing).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "custody/RemessaFixture.h"
#include "custody/U_RemessaCustodiaChequeBradesco.h"
#include "db/Abort.h"
#include "db/DatabaseError.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogs.h"
#include "ui/LangDispatcher.h"

namespace remessa_test {
namespace {

using Form = TF_RemessaCustodiaCheque;

std::vector<std::string> ids(const db::Query& q, const char* field) {
    std::vector<std::string> out;
    const int i = q.field(field).index();
    for (int r = 0; r < q.recordCount(); ++r)
        out.push_back(q.valueAt(r, i).asString());
    return out;
}

QString cell(QTableView* grid, int row, int col) {
    return grid->model()->index(row, col).data().toString();
}

constexpr int kColunaSituacao = 6;

// What an action raised: "" for nothing, kAbort for the silent abort, or the error's message.
const std::string kAbort = "<abort>";
std::string erroDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const db::Abort&) {
        return kAbort;
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// The fixture's magnetic lines are made up, so every check of batch 3 has a wrong one.
const QString kPerguntaLote3 = QStringLiteral("3 cheque(s) com problema. Enviar assim mesmo?");

// Lines whose three check digits hold, and documents with valid check digits.
const std::string kLinhaBoa1 = "450445043466147665081657326823";
const std::string kLinhaBoa2 = "237002880180000015970000000003";
const std::string kCnpjBom = "12345678000195";
const std::string kCpfBom = "98765432100";

class RemessaForm : public RemessaTest {
protected:
    // One check of a batch made by a test: its line and issuer (kind 'J' or 'F'; none: not a client).
    struct Cheque {
        std::string barra;
        const char* tipoPessoa;
        db::Value cgc;
    };
    // Pending batch id on account 1 with the checks, items id*10+1, id*10+2, ... in that order; each
    // issuer is a client of their own.
    void lote(int id, const std::vector<Cheque>& cheques) {
        put("VELTA_FIN.CUSTODIA_CHEQUE",
            {"ID_CUSTODIA_CHEQUE", "CODIGO_EMPRESA", "DATA", "SEQUENCIAL_CONTA_CORRENTE", "SITUACAO"},
            {{id, 1, dia(2024, 3, 12), 1, "P"}});
        for (std::size_t i = 0; i < cheques.size(); ++i) {
            const int n = id * 10 + static_cast<int>(i) + 1;
            const Cheque& c = cheques[i];
            db::Value emitente;
            if (c.tipoPessoa) {
                emitente = db::Value(n);
                put("VELTA_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "TIPO_PESSOA", "CGC"},
                    {{n, "Emitente " + std::to_string(n), c.tipoPessoa, c.cgc}});
            }
            put("VELTA_FIN.CHEQUE_PRE",
                {"SEQUENCIAL_CHEQUE_PRE", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_CLIENTE_EMITENTE",
                 "NOME_EMITENTE", "CODIGO_BANCO", "CODIGO_AGENCIA", "NUMERO_CONTA", "NUMERO_CHEQUE",
                 "CODIGO_BARRA", "VALOR", "DATA", "VENCIMENTO"},
                {{n, 1, 10, emitente, "Emitente", 237, 28, "7000000000", n, c.barra, 10.0 * n,
                  dia(2024, 3, 1), dia(2024, 4, 1)}});
            put("VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
                {"ID_CUSTODIA_CHEQUE_ITEM", "ID_CUSTODIA_CHEQUE", "SEQUENCIAL_CHEQUE_PRE"}, {{n, id, n}});
        }
    }

    // SITUACAO, USUARIO_ENVIO and DATA_ENVIO of a batch as stored.
    std::string stored(int batch) {
        return scalarText(
            "SELECT SITUACAO || '|' || USUARIO_ENVIO || '|' || "
            "TO_CHAR(DATA_ENVIO, 'YYYYMMDDHH24MISS') FROM VELTA_FIN.CUSTODIA_CHEQUE "
            "WHERE ID_CUSTODIA_CHEQUE = " +
            std::to_string(batch));
    }
};

TEST_F(RemessaForm, ListsBatchesByStatusWithTheirChecks) {
    Form& f = formOn(3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Enviar Arquivo Cheques em Custódia"));
    EXPECT_EQ(ids(f.Q_MainTable, "ID_CUSTODIA_CHEQUE"), (std::vector<std::string>{"6", "3"}));
    EXPECT_EQ(ids(f.Q_RemessaChequesCustodia, "ID_CUSTODIA_CHEQUE_ITEM").size(), 3u);
    EXPECT_DOUBLE_EQ(f.Q_MainTable.field("VALOR_TOTAL").asFloat(), 1335.06);

    // The grids show money and dates the Brazilian way and follow the current batch.
    EXPECT_EQ(cell(f.grdLotes, 1, 7), QStringLiteral("1.335,06"));
    EXPECT_EQ(cell(f.grdLotes, 1, 1), QStringLiteral("10/03/2024"));
    EXPECT_EQ(cell(f.grdLotes, 0, 7), QStringLiteral("0,00")) << "a batch without checks totals 0";
    EXPECT_EQ(f.grdLotes->currentIndex().row(), 1);
    EXPECT_EQ(cell(f.grdCheques, 0, 2), QStringLiteral("1.234,56"));
    EXPECT_EQ(cell(f.grdCheques, 2, 3), QStringLiteral("03/03/2024"));

    f.grdLotes->selectRow(0);
    EXPECT_EQ(f.Q_MainTable.field("ID_CUSTODIA_CHEQUE").asInteger(), 6) << "choosing a row moves the dataset";
    EXPECT_TRUE(f.Q_RemessaChequesCustodia.active());
    EXPECT_TRUE(f.Q_RemessaChequesCustodia.isEmpty());

    EXPECT_FALSE(f.selectBatch(5)) << "a sent batch is not pending";
    f.setOpcao(Form::Enviados);
    EXPECT_TRUE(f.RB_Enviados->isChecked());
    EXPECT_EQ(ids(f.Q_MainTable, "ID_CUSTODIA_CHEQUE"), (std::vector<std::string>{"5"}));
    EXPECT_EQ(ids(f.Q_RemessaChequesCustodia, "ID_CUSTODIA_CHEQUE_ITEM"), (std::vector<std::string>{"14"}));
}

TEST_F(RemessaForm, FollowsTheActiveLanguage) {
    Form& f = formOn(3);
    ui::LangDispatcher idiomas;
    idiomas.setActiveLanguage(3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Send Custody Checks File"));
    EXPECT_EQ(f.B_Sair->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(f.B_Enviar->text(), QStringLiteral("Send"));
    EXPECT_EQ(f.grdLotes->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Batch"));
    idiomas.setActiveLanguage(1);
    EXPECT_EQ(f.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(f.grdLotes->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Lote"));
    EXPECT_EQ(f.Q_MainTable.field("ID_CUSTODIA_CHEQUE").asInteger(), 3) << "the batch stays chosen";
}

TEST_F(RemessaForm, SendsStampsAndCommits) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
    Form& f = formOn(3);
    const double servidor = conn->scalar("SELECT SYSDATE FROM DUAL").asDouble();
    bool called = false;
    f.exportRemessa = [&](Form** form) {
        called = true;
        ASSERT_EQ(*form, &f);
        Form& h = **form;
        // What the plug-in relies on at the call: the batch already taken, not yet committed.
        EXPECT_NEAR(h.Q_MainTable.field("DATA_ENVIO").asDateTime().days, servidor, 5.0 / 86400);
        EXPECT_EQ(h.Q_MainTable.field("USUARIO_ENVIO").asString(), "VELTA");
        EXPECT_TRUE(database->inTransaction());
        EXPECT_EQ(stored(3).substr(0, 8), "E|VELTA|") << "the batch is taken before the file is written";
        EXPECT_EQ(h.Q_RemessaChequesCustodia.recordCount(), 3);
        EXPECT_EQ(h.ArquivoRemessa, path("CC120301.REM"));
        GravaRemessaCustodia(h);
    };
    const Form::Envio envio = f.Enviar(path("CC120301.REM"));

    ASSERT_TRUE(called);
    EXPECT_EQ(Form::TextoEnviado(envio),
              QStringLiteral("Lote 3 enviado: 3 cheque(s), total 1.335,06\nArquivo de remessa gravado em ") +
                  QDir::toNativeSeparators(path("CC120301.REM")));
    EXPECT_EQ(scalarText("SELECT ARQUIVO FROM VELTA_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 3"),
              "CC120301.REM")
        << "the batch keeps the name of the file it was written to";
    EXPECT_EQ(dialogs.pending(), QString());
    const std::string row = stored(3);
    EXPECT_EQ(row.substr(0, 8), "E|VELTA|");
    const std::vector<std::string> l = lines(read(path("CC120301.REM")));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].substr(1, 8) + l[0].substr(28, 6), row.substr(8)) << "the file carries the stamped time";
    EXPECT_FALSE(database->inTransaction());
    EXPECT_FALSE(f.Q_MainTable.updatesPending());
    EXPECT_EQ(ids(f.Q_MainTable, "ID_CUSTODIA_CHEQUE"), (std::vector<std::string>{"6"}))
        << "the list is refreshed";
    EXPECT_TRUE(f.B_Enviar->isEnabled()) << "batch 6 is pending";
    const int arquivo = f.grdLotes->model()->columnCount() - 1;
    EXPECT_TRUE(f.grdLotes->isColumnHidden(arquivo)) << "pending batches have no file";
    f.setOpcao(Form::Enviados);
    EXPECT_TRUE(f.selectBatch(3));
    EXPECT_EQ(f.Q_MainTable.field("USUARIO_ENVIO").asString(), "VELTA");
    EXPECT_FALSE(f.B_Enviar->isEnabled()) << "a sent batch is not sent again";
    EXPECT_FALSE(f.grdLotes->isColumnHidden(arquivo));
    EXPECT_EQ(cell(f.grdLotes, f.grdLotes->currentIndex().row(), arquivo), QStringLiteral("CC120301.REM"));
}

// Whatever ends the send early leaves the batch pending, in the database and on the screen.
TEST_F(RemessaForm, AFailedSendStampsNothing) {
    struct Case {
        const char* name;
        std::function<void(Form&)> exporta;
        std::string erro;                                   // what Enviar raises
        QString dialog;                                     // the message the failure shows, if any
        std::function<void(RemessaForm&)> antes = nullptr;  // another session, after the batch was listed
        const char* armazenado = "P||";                     // the batch as stored afterwards
        ui::MsgIcon icone = ui::MsgIcon::Error;
    };
    const Case cases[] = {
        {"silent abort", [](Form&) { throw db::Abort(); }, kAbort, {}},
        {"export error",
         [](Form&) { throw std::runtime_error("falha na exportação"); },
         "falha na exportação",
         {}},
        {"file name too long",
         [this](Form& f) {
             f.ArquivoRemessa = path("ABCDEFGHIJKLMNOPQR.REM");
             GravaRemessaCustodia(f);
         },
         kAbort, QStringLiteral("O nome do arquivo não pode exceder 21 caracteres")},
        // The batch vanished meanwhile: taking it finds no row to update.
        {"save conflict",
         [](Form&) { FAIL() << "nothing is written"; },
         "O registro foi alterado ou excluído por outro usuário.",
         {},
         [this](RemessaForm&) {
             conn->exec("DELETE FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = 3");
             conn->exec("DELETE FROM VELTA_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 3");
         },
         ""},
        // Another screen sent it meanwhile: the stamp touches only a pending batch, so this one is refused
        // before any file is written.
        {"sent meanwhile", [](Form&) { FAIL() << "nothing is written"; }, kAbort,
         QStringLiteral("O lote 3 já foi enviado ao banco."),
         [this](RemessaForm&) {
             conn->exec(
                 "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET SITUACAO = 'E', USUARIO_ENVIO = 'OUTRO' "
                 "WHERE ID_CUSTODIA_CHEQUE = 3");
         },
         "E|OUTRO|", ui::MsgIcon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // each case on a fresh database
        SetUp();
        ui::ScriptedDialogs dialogs;
        dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
        if (!c.dialog.isEmpty())
            dialogs.expect(c.dialog, c.icone);
        Form& f = formOn(3);
        if (c.antes)
            c.antes(*this);
        f.exportRemessa = [&](Form** form) { c.exporta(**form); };
        EXPECT_EQ(erroDe([&] { f.Enviar(path("CC120301.REM")); }), c.erro);
        EXPECT_EQ(dialogs.pending(), QString());
        EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
        EXPECT_FALSE(f.Q_MainTable.updatesPending());
        EXPECT_EQ(f.Q_MainTable.field("ID_CUSTODIA_CHEQUE").asInteger(), 3);
        EXPECT_EQ(f.Q_MainTable.field("SITUACAO").asString(), "P");
        EXPECT_TRUE(f.Q_MainTable.field("DATA_ENVIO").isNull());
        EXPECT_TRUE(f.Q_MainTable.field("USUARIO_ENVIO").isNull());
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(stored(3), c.armazenado);
        EXPECT_TRUE(entries().empty()) << "no file, no temporary file";
    }
}

// A file in place means a batch marked sent: when the send fails after the file was written (the
// commit refused, the export failing late), the previous file is back and the batch pending.
TEST_F(RemessaForm, AFailedSendLeavesThePreviousFile) {
    // A commit refused by a deferred key is the embedded engine's to stage.
    VELTA_SOMENTE_EMBUTIDO();
    const struct {
        const char* name;
        bool anterior;                             // a file of that name was there before
        std::function<void(RemessaForm&)> depois;  // after the file is written, inside the export
        std::string erro;                          // what Enviar raises
    } cases[] = {
        // A deferred foreign key fails only at the commit.
        {"commit fails", true,
         [this](RemessaForm&) {
             testsupport::embedded(*conn)->execNative("PRAGMA defer_foreign_keys = ON");
             testsupport::embedded(*conn)->execNative(
                 "INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, "
                 "SEQUENCIAL_CHEQUE_PRE) VALUES (99, 99, 99)");
         },
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"commit fails, no previous file", false,
         [this](RemessaForm&) {
             testsupport::embedded(*conn)->execNative("PRAGMA defer_foreign_keys = ON");
             testsupport::embedded(*conn)->execNative(
                 "INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, "
                 "SEQUENCIAL_CHEQUE_PRE) VALUES (99, 99, 99)");
         },
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"export fails late", true, [](RemessaForm&) { throw std::runtime_error("falha depois do arquivo"); },
         "falha depois do arquivo"},
    };
    const std::string kAnterior = "remessa anterior\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ui::ScriptedDialogs dialogs;
        dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
        QFile::remove(path("CC120301.REM"));  // the folder outlives the fixture
        if (c.anterior)
            write(path("CC120301.REM"), kAnterior);
        Form& f = formOn(3);
        bool escrito = false;
        f.exportRemessa = [&](Form** form) {
            GravaRemessaCustodia(**form);
            escrito = read(path("CC120301.REM")) != kAnterior;
            c.depois(*this);
        };
        EXPECT_EQ(erroDe([&] { f.Enviar(path("CC120301.REM")); }), c.erro);
        EXPECT_TRUE(escrito) << "the new file had taken the name";
        EXPECT_EQ(dialogs.pending(), QString());
        EXPECT_EQ(stored(3), "P||");
        EXPECT_FALSE(database->inTransaction());
        if (c.anterior) {
            EXPECT_EQ(read(path("CC120301.REM")), kAnterior);
            EXPECT_EQ(entries(), std::vector<std::string>{"CC120301.REM"}) << "nothing kept aside is left";
        } else {
            EXPECT_EQ(entries(), std::vector<std::string>{});
        }
    }
}

TEST_F(RemessaForm, RefusesASentOrEmptyBatch) {
    const struct {
        int batch;
        Form::Opcao opcao;
        QString message;
    } cases[] = {
        {5, Form::Enviados, QStringLiteral("O lote 5 já foi enviado ao banco.")},
        {6, Form::Pendentes, QStringLiteral("O lote 6 não tem cheques a enviar.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        ui::ScriptedDialogs dialogs;
        if (c.batch == 3)
            dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
        dialogs.expect(c.message, ui::MsgIcon::Warning);
        Form& f = formOn(c.batch, c.opcao);
        bool called = false;
        f.exportRemessa = [&](Form**) { called = true; };
        EXPECT_THROW(f.Enviar(path("CC120301.REM")), db::Abort);
        EXPECT_EQ(stored(c.batch).substr(0, 2), c.batch == 5 ? "E|" : "P|");
        EXPECT_FALSE(called);
        EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
        EXPECT_EQ(dialogs.pending(), QString());
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(RemessaForm, WithoutTheExportNothingIsStamped) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
    Form& f = formOn(3);
    EXPECT_THROW(f.Enviar(path("CC120301.REM")), std::runtime_error);
    EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(3), "P||");
}

// The status is the file's view of the row: the line as stored, the document by the issuer's kind.
TEST_F(RemessaForm, ShowsEachChecksStatusAndCountsTheBadOnes) {
    std::string linhaErrada = kLinhaBoa1;
    linhaErrada[24] = '9';  // a digit of the account misread: its check digit no longer holds
    const struct {
        Cheque cheque;
        const char* situacao;
    } casos[] = {
        {{kLinhaBoa1, "J", db::Value(kCnpjBom)}, "OK"},
        {{kLinhaBoa2, "F", db::Value(kCpfBom)}, "OK"},
        {{kLinhaBoa2, nullptr, {}}, "OK"},  // not a client: the file sends no document
        {{linhaErrada, "J", db::Value(kCnpjBom)}, "CMC-7 inválido"},
        {{kLinhaBoa1, "J", db::Value("12345678000159")}, "CNPJ inválido"},
        {{kLinhaBoa1, "F", db::Value("98765432101")}, "CPF inválido"},
        {{kLinhaBoa1, "J", db::Value(kCpfBom)}, "CNPJ inválido"},          // a company is sliced as a CNPJ
        {{kLinhaBoa1, "F", db::Value("987.654.321-00")},
         "Documento com pontuação ou brancos: grave só os dígitos"},  // the file would carry the dots
        {{kLinhaBoa1, "F", {}}, "Documento inválido"},
    };
    std::vector<Cheque> cheques;
    for (const auto& c : casos)
        cheques.push_back(c.cheque);
    lote(7, cheques);

    Form& f = formOn(7);
    EXPECT_EQ(f.grdCheques->model()->headerData(kColunaSituacao, Qt::Horizontal).toString(),
              QStringLiteral("Situação"));
    ASSERT_EQ(f.grdCheques->model()->rowCount(), static_cast<int>(std::size(casos)));
    std::vector<long long> esperados;
    for (int i = 0; i < static_cast<int>(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(f.grdCheques, i, kColunaSituacao), QString::fromUtf8(casos[i].situacao));
        if (std::string(casos[i].situacao) != "OK")
            esperados.push_back(71 + i);
    }
    EXPECT_EQ(f.lblProblemas->text(), QStringLiteral("6 cheque(s) com problema"));
    std::vector<long long> itens;
    for (const Form::ChequeComProblema& p : f.ChequesComProblema())
        itens.push_back(p.item);
    EXPECT_EQ(itens, esperados);
    const Form::ChequeComProblema& cnpj = f.ChequesComProblema()[1];
    EXPECT_EQ(cnpj.barra + " " + cnpj.documento + " " + std::string(cnpj.motivo),
              kLinhaBoa1 + " 12345678000159 CNPJ inválido");
    EXPECT_EQ(cell(f.grdCheques, 0, 5), QStringLiteral("12.345.678/0001-95")) << "documents read masked";
    EXPECT_EQ(cell(f.grdCheques, 1, 5), QStringLiteral("987.654.321-00"));
    EXPECT_EQ(cell(f.grdCheques, 7, 5), QStringLiteral("987.654.321-00")) << "stored masked, shown alike";
    EXPECT_EQ(cell(f.grdCheques, 0, 1), QStringLiteral("<45044504<3466147665>081657326823:"))
        << "the magnetic line as printed on the check";

    // The count follows the chosen batch.
    lote(8, {{kLinhaBoa1, "J", db::Value(kCnpjBom)}, {kLinhaBoa2, nullptr, {}}});
    f.AbreLotes();
    const struct {
        int batch;
        QString texto;
    } lotes[] = {
        {8, QStringLiteral("Todos os cheques conferidos")},
        {3, QStringLiteral("3 cheque(s) com problema")},
        {6, QString()},  // no checks, nothing to say
    };
    for (const auto& l : lotes) {
        SCOPED_TRACE(l.batch);
        ASSERT_TRUE(f.selectBatch(l.batch));
        EXPECT_EQ(f.lblProblemas->text(), l.texto);
        EXPECT_EQ(f.ChequesComProblema().size(), l.batch == 3 ? 3u : 0u);
    }
}

// On screen the company's long name and the masked line are read whole, with no scrolling while the
// window has room.
TEST_F(RemessaForm, TheListsFitTheirTextInTheWindow) {
    const QString nome = QStringLiteral("ALFA INDÚSTRIA E COMÉRCIO DE PRODUTOS ALIMENTÍCIOS DO BRASIL");
    conn->exec("UPDATE VELTA_FIS.EMPRESA SET RAZAO_SOCIAL = :1 WHERE CODIGO_EMPRESA = 1", {nome.toStdString()});
    lote(7, {{kLinhaBoa1, "J", db::Value(kCnpjBom)}});
    Form& f = formOn(7);
    f.resize(1400, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    ASSERT_EQ(cell(f.grdLotes, 0, 2), nome);
    const QFontMetrics medida = f.grdLotes->fontMetrics();
    EXPECT_GE(f.grdLotes->columnWidth(2), medida.horizontalAdvance(nome));
    EXPECT_GE(f.grdCheques->columnWidth(1), medida.horizontalAdvance(cell(f.grdCheques, 0, 1)));
    for (ui::TDBGrid* g : {f.grdLotes, f.grdCheques})
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << g->objectName().toStdString();
    f.hide();
}

// No, the default, leaves everything as it was; Yes sends as usual.
TEST_F(RemessaForm, SendingBadChecksAsksFirst) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::No);
    Form& f = formOn(3);
    int exports = 0;
    f.exportRemessa = [&](Form** form) {
        ++exports;
        GravaRemessaCustodia(**form);
    };
    EXPECT_THROW(f.Enviar(path("CC120301.REM")), db::Abort);
    EXPECT_EQ(exports, 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(stored(3), "P||");
    EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
    EXPECT_FALSE(f.Q_MainTable.updatesPending());
    EXPECT_TRUE(f.Q_MainTable.field("DATA_ENVIO").isNull());
    EXPECT_EQ(dialogs.shownButtons(), QList<ui::MsgButtons>{ui::MsgButtons::YesNoDefaultNo})
        << "Enter must not send a batch the bank will refuse";

    dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::Yes);
    f.Enviar(path("CC120301.REM"));
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(stored(3).substr(0, 8), "E|VELTA|");
    EXPECT_EQ(entries(), std::vector<std::string>{"CC120301.REM"});
    EXPECT_EQ(dialogs.pending(), QString());
}

TEST_F(RemessaForm, AllGoodBatchIsSentWithoutTheQuestion) {
    lote(8, {{kLinhaBoa1, "J", db::Value(kCnpjBom)}, {kLinhaBoa2, "F", db::Value(kCpfBom)}});
    ui::ScriptedDialogs dialogs;  // any message fails the send
    Form& f = formOn(8);
    f.exportRemessa = [&](Form** form) { GravaRemessaCustodia(**form); };
    f.Enviar(path("CC120308.REM"));
    EXPECT_EQ(stored(8).substr(0, 8), "E|VELTA|");
    EXPECT_EQ(lines(read(path("CC120308.REM"))).size(), 4u);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The button asks before the file is chosen: No opens no file dialog.
TEST_F(RemessaForm, TheButtonAsksBeforeTheFileIsChosen) {
    ui::ScriptedDialogs dialogs;
    dialogs.expect(kPerguntaLote3, ui::MsgIcon::Confirmation, ui::MsgResult::No);
    Form& f = formOn(3);
    f.exportRemessa = [](Form**) { FAIL() << "nothing is sent"; };
    bool arquivoPedido = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&arquivoPedido] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            arquivoPedido = true;
            modal->close();
        }
    });
    vigia.start(0);
    f.B_Enviar->click();
    vigia.stop();
    EXPECT_FALSE(arquivoPedido);
    EXPECT_EQ(dialogs.pending(), QString());
    EXPECT_EQ(stored(3), "P||");
}

}  // namespace
}  // namespace remessa_test
