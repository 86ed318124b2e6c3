// The error form: the text the database gives, the technical text kept and copied, the accounting
// inconsistency path end to end on the embedded database, and a failing translation.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include "common/U_Erro.h"
#include "db/DatabaseError.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "server/erp/Routines.h"
#include "support/ModalEscape.h"
#include "support/SessionDb.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/LibraryApplication.h"

namespace {

// Runs step on the first modal window that appears while the watcher lives (polled: forms may
// process events while they are created), then closes the window if the step did not.
class ModalWatcher {
public:
    // Polls for an active modal window and hands it to the step. The timer stops before the step
    // runs, because a step that processes events would otherwise be entered again by the next
    // tick; so one watcher runs its step at most once. The window is read again afterwards, so a
    // step may close it but must not delete it.
    explicit ModalWatcher(std::function<void(QWidget*)> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timer_.stop();
                step_(w);
                if (w->isVisible())
                    w->close();
            }
        });
        // The ticks need a running event loop. While a modal form blocks the test, that form's own
        // loop delivers them.
        timer_.start(10);
    }

private:
    // Declared first, so it is in place before the timer exists and goes away after it.
    const testsupport::ModalEscape escape_;
    QTimer timer_;
    std::function<void(QWidget*)> step_;
};

// Joins a session database, an application and the error form. A test throws inside ui::guard, the
// application's exception hook passes the exception to the form's Translate, and the test then
// checks what was shown and what the form kept.
class ErroTest : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        app = std::make_unique<ui::LibraryApplication>();
        form = new TF_Erro();
        // The fixture never deletes the form itself, so the raw pointer must not be used once the
        // application is gone.
        app->own(form);
        // The hook receives exception then sender, while Translate takes them the other way round.
        app->setExceptionHook([this](std::exception_ptr e, QObject* s) { form->Translate(s, e); });
    }
    void TearDown() override {
        // The application, whose hook captures this fixture, goes before the session it was built
        // on.
        app.reset();
        SessionTest::TearDown();
    }

    // Raises error from an event handler, as a click would; returns what the dialog showed.
    QString raise(const std::string& message, std::function<void()> whileShown = {}) {
        // A marker no message produces, so a dialog that never opened can be told from one that
        // opened with an empty memo.
        QString shown = QStringLiteral("<not shown>");
        const testsupport::ModalEscape escape;  // a form the step missed fails the test instead of hanging it
        // Queued before the throw, because the guarded call below does not return while the form
        // is open; the form's event loop runs this step.
        QTimer::singleShot(0, form, [&] {
            if (QApplication::activeModalWidget() == form) {
                QApplication::setActiveWindow(form);
                EXPECT_TRUE(QTest::qWaitForWindowActive(form, 2000));
                shown = form->Memo1->toPlainText();
                // Runs while the form is still open, after its text has been read.
                if (whileShown)
                    whileShown();
                QTest::keyClick(form->Memo1, Qt::Key_Return);  // Enter closes, as OK does
                // The failure is recorded first, then the button is clicked so the modal loop ends
                // and the remaining checks can run.
                if (form->isVisible()) {
                    ADD_FAILURE() << "Enter did not close the error form";
                    form->SpeedButton1->click();
                }
            }
        });
        ui::guard([&] { throw db::DatabaseError(message); })();
        EXPECT_FALSE(form->isVisible());
        return shown;
    }

    std::unique_ptr<ui::LibraryApplication> app;
    TF_Erro* form = nullptr;
};

TEST_F(ErroTest, ShowsTheDatabasesTextAndKeepsTheRawOne) {
    const std::string raw = "ORA-00001: unique constraint (VELTA_FIN.PK_BANCO) violated";
    const QString expected = QString::fromStdString(server::mensagemErro(raw));
    // Without this, a translation that returned its input unchanged would satisfy the next check
    // and prove nothing.
    ASSERT_NE(expected.toStdString(), raw);
    EXPECT_EQ(raise(raw), expected);
    // The form is closed by now; the technical text outlives the dialog.
    EXPECT_EQ(form->sMensagemTecnica, QString::fromStdString(raw));

    // Copying after a second error copies the second error's texts only.
    const std::string second = "ORA-20001: O borderô já foi liberado.\nORA-06512: at line 1";
    // The shown text drops both the ORA-20001 prefix and the ORA-06512 line, while the technical
    // text below keeps both.
    EXPECT_EQ(raise(second, [&] { form->Copiarinformaestcnicas1->Click(); }),
              QStringLiteral("O borderô já foi liberado."));
    // The whole clipboard is compared, so any remnant of the first error's ORA-00001 would fail
    // here.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("****** Mensagem Exibida ******\n"
                                                                "O borderô já foi liberado.\n"
                                                                "\n"
                                                                "\n"
                                                                "****** Mensagem Técnica ******\n"
                                                                "ORA-20001: O borderô já foi liberado.\n"
                                                                "ORA-06512: at line 1\n"));
}

// What the user sees and uses: the title, a message that cannot be edited, the button and the menu.
TEST_F(ErroTest, TheFormAsDesigned) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_TRUE(form->Memo1->isReadOnly());
    // The ampersand marks the mnemonic letter and is part of the text compared.
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
    EXPECT_EQ(form->Fechar1->text(), QStringLiteral("Fechar"));
}

TEST_F(ErroTest, AnEmptyTranslationShowsAnEmptyMemo) {
    VELTA_SOMENTE_EMBUTIDO();
    // Replaces the translation routine with one that returns empty text for whatever error it is
    // given.
    embutido().registerFunction(
        "VELTA.PKG_ERRO.MENSAGEM_ERRO", 1,
        [](server::SqliteConnection&, const std::vector<db::Value>&) { return db::Value(""); });
    // A null QString equals an empty one, so this passes on an empty memo but not on the "<not
    // shown>" marker.
    EXPECT_EQ(raise("ORA-00942: table or view does not exist"), QString());
    // Copying works from the kept texts after the form has closed. Only the end of the clipboard
    // is checked.
    form->Copiarinformaestcnicas1->Click();
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(
        QStringLiteral("****** Mensagem Técnica ******\nORA-00942: table or view does not exist\n")));
}

TEST_F(ErroTest, AFailingTranslationGoesToThePlatformsBoxWithoutTheDialog) {
    VELTA_SOMENTE_EMBUTIDO();
    embutido().registerFunction("VELTA.PKG_ERRO.MENSAGEM_ERRO", 1,
                           [](server::SqliteConnection&, const std::vector<db::Value>&) -> db::Value {
                               // The translation itself fails, so there is no text for the form to
                               // show.
                               throw db::DatabaseError(
                                   "ORA-04063: package body \"VELTA.PKG_ERRO\" has errors", 4063);
                           });
    ui::ScriptedDialogs dialogs;
    // The box must carry the translation's error, not the ORA-00001 that started it. It is
    // registered before raising, and pending() lists what did not appear.
    dialogs.expect(QStringLiteral("ORA-04063: package body \"VELTA.PKG_ERRO\" has errors"),
                   ui::MsgIcon::Error);
    EXPECT_EQ(raise("ORA-00001: unique constraint (X) violated"), QStringLiteral("<not shown>"));
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
    // Called directly, the new error leaves Translate.
    EXPECT_THROW(form->Translate(nullptr, std::make_exception_ptr(std::runtime_error("x"))),
                 db::DatabaseError);
}

// A bordero whose credit release is refused by the accounting posting.
class InconsistenciaTest : public ErroTest {
protected:
    // Rows go in with the referenced ones first: company and bank, then the branch, then the
    // account that names both branch and company. The borderô numbered 100 is the one release()
    // passes.
    void SetUp() override {
        ErroTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz')",
                 "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')",
                 "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
                 "VALUES (1, 237, 3391, 'PAULISTA')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, "
                 "NOME, CODIGO_EMPRESA, ATIVA) VALUES (2, 1, 22222, 'SEM CONTABIL', 1, 'S')",
                 "INSERT INTO VELTA_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
                 "GERAR_MOVIMENTO_BANCARIO) VALUES (1, 'CREDITO BORDERO', 0)",
                 "INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'SIMPLES')",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA) VALUES "
                 "(100, 1, 1)",
             })
            exec(sql);
        exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;");
    }

    // The release, run from an event handler; returns the rows the report listed (-1: not shown).
    int release(bool failing) {
        // Zero would mean an empty report, so -1 stands for no report at all.
        int rows = -1;
        // Must exist before the call below, which blocks while the report is open.
        ModalWatcher watcher([&](QWidget* w) {
            // Another modal window leaves rows at -1, and the watcher closes it.
            auto* report = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
            if (!report)
                return;
            // Counted before the click that closes the report.
            rows = report->Q_Inconsistencia.recordCount();
            report->B_Sair->click();
        });
        ui::guard([&] {
            // A failing call passes null as the fifth argument where the other passes 5.
            std::vector<db::Value> a = {100,
                                        1,
                                        2,
                                        1,
                                        failing ? db::Value() : db::Value(5),
                                        0,
                                        db::Value(),
                                        db::DateTime::fromDate(2026, 12, 9),
                                        500.25};
            conn->callProcedure("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO", a);
        })();
        return rows;
    }
};

TEST_F(InconsistenciaTest, TheReportListsTheReasonsAndTheTableIsEmptiedAfterwards) {
    // A marker from an earlier error: finding it unchanged at the end shows that the accounting
    // path bypassed the form's normal one.
    form->sMensagemTecnica = QStringLiteral("anterior");
    EXPECT_EQ(release(true), 2);  // no accounting account on either side
    // The rows counted in the report are gone once it has closed.
    EXPECT_EQ(count("VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->sMensagemTecnica, QStringLiteral("anterior"));
}

TEST_F(InconsistenciaTest, NoRecordedRowsShowNothingAndStillEmptyTheTable) {
    int shown = 0;
    // Counts any modal window, not just the report, so the error form would be caught as well.
    ModalWatcher watcher([&](QWidget*) { ++shown; });
    // The word anywhere in the message; the package has nothing recorded.
    ui::guard([] { throw db::DatabaseError("ORA-20050: erro na CTB_ONLINE", 20050); })();
    // Lets events still queued run before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(count("VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}

// The accounting word is matched by case: "ctb_online" is shown in the error form like any other
// message, without its ORA-20050 prefix.
TEST_F(InconsistenciaTest, TheWordInLowerCaseTakesTheNormalPath) {
    const QString shown = raise("ORA-20050: ctb_online recusou");
    EXPECT_EQ(shown, QStringLiteral("ctb_online recusou"));
    EXPECT_EQ(form->sMensagemTecnica, QStringLiteral("ORA-20050: ctb_online recusou"));
}

TEST_F(InconsistenciaTest, AFailureRecordingTheReasonsLeavesBeforeTheReport) {
    VELTA_SOMENTE_EMBUTIDO();
    // Fails at the step that stores the reasons, which comes before the report is opened.
    embutido().registerProcedure("VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                            [](server::SqliteConnection&, std::vector<db::Value>&) {
                                throw db::DatabaseError("ORA-06550: grava falhou", 6550);
                            });
    ui::ScriptedDialogs dialogs;
    // The user is told of the recording failure rather than of the refused posting.
    dialogs.expect(QStringLiteral("ORA-06550: grava falhou"), ui::MsgIcon::Error);
    // The result -1 confirms that the report never appeared.
    EXPECT_EQ(release(true), -1);
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
}

}  // namespace
