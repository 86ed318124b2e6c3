// The host's remittance screen: batch lists, the checks following the batch, and sending (stamps and
// commit around the export; a refused or failed send stamps nothing).
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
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

class RemessaForm : public RemessaTest {
protected:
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
    Form& f = formOn(3);
    const double servidor = conn->scalar("SELECT SYSDATE FROM DUAL").asDouble();
    bool called = false;
    f.exportRemessa = [&](Form** form) {
        called = true;
        ASSERT_EQ(*form, &f);
        Form& h = **form;
        // What the plug-in relies on at the call.
        EXPECT_EQ(h.Q_MainTable.state(), db::DatasetState::Edit);
        EXPECT_NEAR(h.Q_MainTable.field("DATA_ENVIO").asDateTime().days, servidor, 5.0 / 86400);
        EXPECT_TRUE(h.Q_MainTable.field("USUARIO_ENVIO").isNull()) << "the user is stamped after the export";
        EXPECT_EQ(h.Q_RemessaChequesCustodia.recordCount(), 3);
        EXPECT_EQ(h.ArquivoRemessa, path("CC120301.REM"));
        GravaRemessaCustodia(h);
    };
    f.Enviar(path("CC120301.REM"));

    ASSERT_TRUE(called);
    const std::string row = stored(3);
    EXPECT_EQ(row.substr(0, 8), "E|VELTA|");
    const std::vector<std::string> l = lines(read(path("CC120301.REM")));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].substr(1, 8) + l[0].substr(28, 6), row.substr(8)) << "the file carries the stamped time";
    EXPECT_FALSE(database->inTransaction());
    EXPECT_FALSE(f.Q_MainTable.updatesPending());
    EXPECT_EQ(ids(f.Q_MainTable, "ID_CUSTODIA_CHEQUE"), (std::vector<std::string>{"6"}))
        << "the list is refreshed";
    f.setOpcao(Form::Enviados);
    EXPECT_TRUE(f.selectBatch(3));
    EXPECT_EQ(f.Q_MainTable.field("USUARIO_ENVIO").asString(), "VELTA");
}

// Whatever ends the send early leaves the batch pending, in the database and on the screen.
TEST_F(RemessaForm, AFailedSendStampsNothing) {
    struct Case {
        const char* name;
        std::function<void(Form&)> exporta;
        QString dialog;  // the message the failure shows, if any
    };
    const Case cases[] = {
        {"silent abort", [](Form&) { throw db::Abort(); }, {}},
        {"export error", [](Form&) { throw std::runtime_error("falha na exportação"); }, {}},
        {"file name too long",
         [this](Form& f) {
             f.ArquivoRemessa = path("ABCDEFGHIJKLMNOPQR.REM");
             GravaRemessaCustodia(f);
         },
         QStringLiteral("O nome do arquivo não pode exceder 21 caracteres")},
        // The batch vanished meanwhile: saving finds no row to update.
        {"save conflict",
         [this](Form&) {
             conn->exec("DELETE FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = 3");
             conn->exec("DELETE FROM VELTA_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 3");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // each case on a fresh database
        SetUp();
        ui::ScriptedDialogs dialogs;
        if (!c.dialog.isEmpty())
            dialogs.expect(c.dialog, ui::MsgIcon::Error);
        Form& f = formOn(3);
        f.exportRemessa = [&](Form** form) { c.exporta(**form); };
        EXPECT_ANY_THROW(f.Enviar(path("CC120301.REM")));
        EXPECT_EQ(dialogs.pending(), QString());
        EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
        EXPECT_FALSE(f.Q_MainTable.updatesPending());
        EXPECT_EQ(f.Q_MainTable.field("ID_CUSTODIA_CHEQUE").asInteger(), 3);
        EXPECT_EQ(f.Q_MainTable.field("SITUACAO").asString(), "P");
        EXPECT_TRUE(f.Q_MainTable.field("DATA_ENVIO").isNull());
        EXPECT_TRUE(f.Q_MainTable.field("USUARIO_ENVIO").isNull());
        EXPECT_FALSE(database->inTransaction());
        if (std::string(c.name) != "save conflict") {
            EXPECT_EQ(stored(3), "P||");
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
        dialogs.expect(c.message, ui::MsgIcon::Warning);
        Form& f = formOn(c.batch, c.opcao);
        bool called = false;
        f.exportRemessa = [&](Form**) { called = true; };
        EXPECT_THROW(f.Enviar(path("CC120301.REM")), db::Abort);
        EXPECT_FALSE(called);
        EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
        EXPECT_EQ(dialogs.pending(), QString());
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(RemessaForm, WithoutTheExportNothingIsStamped) {
    Form& f = formOn(3);
    EXPECT_THROW(f.Enviar(path("CC120301.REM")), std::runtime_error);
    EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(3), "P||");
}

}  // namespace
}  // namespace remessa_test
