// The detail form on a small bank table: new/close, the close question, saving and deleting in a
// transaction, refusals, view mode, consulting, Enter handling and the menu captions.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/C_DetailGrid2.h"
#include "support/ModalEscape.h"
#include "support/SessionDb.h"
#include "ui/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/LangDispatcher.h"
#include "ui/LibraryApplication.h"

namespace {

using ui::MsgIcon;
using ui::MsgResult;

const QString kPergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString kExcluir = QStringLiteral("Deseja excluir registro?");

// A derived detail form as the business forms are built: two edits (the second with its label), an item
// grid, FirstTabField.
class TF_BancoDetalhe : public TF_DetailGrid2 {
public:
    explicit TF_BancoDetalhe(db::Query* q) : DS(q) {
        auto* layout = new QVBoxLayout(ClientArea);
        edtCodigo = new ui::TDBEdit(ClientArea);
        edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
        auto* lblNome = new ui::TLabel(QStringLiteral("Nome"), ClientArea);
        edtNome = new ui::TDBEdit(ClientArea);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        grdItens = new ui::TDBGrid(ClientArea);
        layout->addWidget(edtCodigo);
        layout->addWidget(lblNome);
        layout->addWidget(edtNome);
        layout->addWidget(grdItens);
        edtCodigo->setDataSource(&DS);
        edtCodigo->setDataField("CODIGO_BANCO");
        edtNome->setDataSource(&DS);
        edtNome->setDataField("NOME");
        grdItens->setDataSource(&DS);
        OnShow = [this](QObject* s) {
            ++shows;
            FirstTabField = edtNome;
            FormShow(s);
        };
    }
    ui::DataSource DS;
    ui::TDBEdit* edtCodigo;
    ui::TDBEdit* edtNome;
    ui::TDBGrid* grdItens;
    int shows = 0;
};

class DetailGrid2 : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco Um')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (2, 'Banco Dois')");
        upd.setInsertSql({"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:CODIGO_BANCO, :NOME)"});
        upd.setModifySql({"UPDATE VELTA_FIN.BANCO SET CODIGO_BANCO = :CODIGO_BANCO, NOME = :NOME",
                          "WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"});
        upd.setDeleteSql({"DELETE FROM VELTA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"});
        q = std::make_unique<db::Query>();
        q->setName("Q_Banco");
        q->setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO"});
        q->setCachedUpdates(true);
        q->setUpdateObject(&upd);
        q->open();
        form = std::make_unique<TF_BancoDetalhe>(q.get());
    }
    void TearDown() override {
        form.reset();
        q.reset();
        SessionTest::TearDown();
    }

    // Runs steps while the form is shown modally by entry; the last step should close it.
    void whileShown(const std::function<void()>& entry, std::function<void()> steps) {
        QTimer::singleShot(0, form.get(), [this, steps] {
            QApplication::setActiveWindow(form.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
            steps();
            if (form->isVisible()) {
                ADD_FAILURE() << "the form stayed open";
                form->hide();  // ends the loop without the close handler
            }
        });
        const testsupport::ModalEscape escape;
        entry();
    }

    void type(ui::TDBEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    std::string nomes() {
        db::Query r;
        r.setSql({"SELECT NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO"});
        r.open();
        std::string out;
        for (; !r.eof(); r.next())
            out += r.field("NOME").asString() + ";";
        return out;
    }

    // The names the dataset holds, read without moving, sorted.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        const int nome = q->field("NOME").index();
        for (int r = 0; r < q->recordCount(); ++r)
            out.push_back(q->valueAt(r, nome).asString());
        std::sort(out.begin(), out.end());
        return out;
    }
    // "a;b;" as nomes() gives it, sorted.
    static std::vector<std::string> sorted(const std::string& names) {
        std::vector<std::string> out;
        for (std::size_t at = 0, end; (end = names.find(';', at)) != std::string::npos; at = end + 1)
            out.push_back(names.substr(at, end - at));
        std::sort(out.begin(), out.end());
        return out;
    }

    void setPermissoes(int noInsert, int noUpdate, int noDelete) {
        exec("DELETE FROM VELTA.PERMISSAO_USUARIO");
        exec(
            "INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('VELTA', "
            ":1, :2, :3)",
            {db::Value(noInsert), db::Value(noUpdate), db::Value(noDelete)});
    }

    db::UpdateSql upd;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<TF_BancoDetalhe> form;
    db::Query* mtable() { return q.get(); }
};

TEST_F(DetailGrid2, NewAndCloseWithoutTypingAsksNothingAndSavesNothing) {
    ui::ScriptedDialogs dialogs;
    db::Query* m = mtable();
    whileShown([&] { form->NovoRegistro(m); },
               [&] {
                   EXPECT_EQ(q->state(), db::DatasetState::Insert);
                   EXPECT_EQ(form->MainTable, q.get());
                   EXPECT_EQ(QApplication::focusWidget(), form->edtNome);  // FirstTabField
                   form->B_Sair->click();
               });
    EXPECT_EQ(q->state(), db::DatasetState::Browse);
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(nomes(), "Banco Um;Banco Dois;");
    EXPECT_TRUE(dialogs.pending().isEmpty());
}

TEST_F(DetailGrid2, TheCloseQuestionsThreeAnswers) {
    // The title bar has a close button, and it asks like "&Sair" and Esc do.
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const auto sair = [](TF_DetailGrid2* f) { f->B_Sair->click(); };
    const auto barra = [](TF_DetailGrid2* f) { f->close(); };  // title bar
    struct Case {
        MsgResult answer;
        const char* stored;
        std::function<void(TF_DetailGrid2*)> fecha;
        bool cached = true;   // a table without cached updates is never asked about
        bool posted = false;  // the row was posted to the cache (as leaving it in the grid does)
    };
    const Case cases[] = {
        {MsgResult::No, "Banco Um;Banco Dois;", sair},
        {MsgResult::Yes, "Banco Um;Banco Dois;Novo;", sair},
        {MsgResult::No, "Banco Um;Banco Dois;", barra},
        {MsgResult::Yes, "Banco Um;Banco Dois;Novo;", barra},
        // "Não" drops what the cache holds, not only the row being typed.
        {MsgResult::No, "Banco Um;Banco Dois;", sair, true, true},
        {MsgResult::Yes, "Banco Um;Banco Dois;Novo;", sair, true, true},
        // No question: closing drops the row being typed.
        {MsgResult::Ok, "Banco Um;Banco Dois;", sair, false},
        {MsgResult::Ok, "Banco Um;Banco Dois;", barra, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cached ? "cached" : "not cached") + (c.posted ? ", posted" : "") +
                     ", answer " + std::to_string(static_cast<int>(c.answer)));
        q->close();
        q->setCachedUpdates(c.cached);
        q->open();
        ui::ScriptedDialogs dialogs;
        db::Query* m = mtable();
        whileShown([&] { form->NovoRegistro(m); },
                   [&] {
                       type(form->edtCodigo, QStringLiteral("3"));
                       type(form->edtNome, QStringLiteral("Novo"));
                       if (c.posted) {
                           q->post();
                           ASSERT_TRUE(q->updatesPending());
                       }
                       if (!c.cached) {
                           c.fecha(form.get());
                           return;
                       }
                       // Cancel keeps the form open with what was typed.
                       dialogs.expect(kPergunta, MsgIcon::Confirmation, MsgResult::Cancel);
                       c.fecha(form.get());
                       EXPECT_TRUE(form->isVisible());
                       EXPECT_EQ(form->edtNome->text(), QStringLiteral("Novo"));
                       EXPECT_EQ(q->state(), c.posted ? db::DatasetState::Browse : db::DatasetState::Insert);
                       dialogs.expect(kPergunta, MsgIcon::Confirmation, c.answer);
                       c.fecha(form.get());
                   });
        EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
        EXPECT_EQ(dialogs.shown().size(), c.cached ? 2 : 0) << dialogs.shown().join(u'|').toStdString();
        EXPECT_EQ(nomes(), c.stored);
        EXPECT_EQ(q->state(), db::DatasetState::Browse);
        EXPECT_FALSE(q->updatesPending());
        EXPECT_EQ(shownNames(), sorted(c.stored)) << "the dataset holds what is stored";
        EXPECT_FALSE(database->inTransaction());
        exec("DELETE FROM VELTA_FIN.BANCO WHERE CODIGO_BANCO = 3");
    }
    q->close();
    q->setCachedUpdates(true);
    q->open();
}

TEST_F(DetailGrid2, GravaSavesInATransactionAndRunsOnCommitInsideIt) {
    ui::ScriptedDialogs dialogs;
    bool inside = false;
    form->OnCommit = [&](bool exclusao) {
        EXPECT_FALSE(exclusao);
        inside = database->inTransaction();
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (9, 'Extra')");
    };
    q->setRecNo(2);
    db::Query* m = mtable();
    whileShown([&] { form->AlteraRegistro(m); },
               [&] {
                   EXPECT_EQ(q->state(), db::DatasetState::Edit);
                   type(form->edtNome, QStringLiteral("Dois Alterado"));
                   form->B_Grava->click();
               });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(nomes(), "Banco Um;Dois Alterado;Extra;");
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(DetailGrid2, ARefusedSaveRollsBackAndKeepsTheTypedValuesInEdit) {
    ui::ScriptedDialogs dialogs;
    q->beforePost = [](db::Query& d) {
        if (d.field("NOME").asString() == "Proibido")
            throw db::DatabaseError("Nome não permitido");
    };
    // An OnCommit statement that ran before a later failure is rolled back too.
    bool failCommit = false;
    form->OnCommit = [&](bool) {
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (9, 'Extra')");
        if (failCommit)
            throw db::DatabaseError("ORA-20001: recusado no commit", 20001);
    };
    db::Query* m = mtable();
    whileShown([&] { form->AlteraRegistro(m); },
               [&] {
                   type(form->edtNome, QStringLiteral("Proibido"));
                   dialogs.expect(QStringLiteral("Nome não permitido"), MsgIcon::Error);
                   form->B_Grava->click();
                   EXPECT_TRUE(form->isVisible());
                   EXPECT_EQ(q->state(), db::DatasetState::Edit);
                   EXPECT_EQ(q->field("NOME").asString(), "Proibido");
                   EXPECT_FALSE(database->inTransaction());

                   failCommit = true;
                   type(form->edtNome, QStringLiteral("Permitido"));
                   dialogs.expect(QStringLiteral("ORA-20001: recusado no commit"), MsgIcon::Error);
                   form->B_Grava->click();
                   EXPECT_TRUE(form->isVisible());
                   EXPECT_EQ(q->state(), db::DatasetState::Edit);
                   EXPECT_EQ(q->field("NOME").asString(), "Permitido");

                   // An answer of Yes to the question with a failing save keeps the form open too.
                   dialogs.expect(kPergunta, MsgIcon::Confirmation, MsgResult::Yes);
                   dialogs.expect(QStringLiteral("ORA-20001: recusado no commit"), MsgIcon::Error);
                   form->B_Sair->click();
                   EXPECT_TRUE(form->isVisible());

                   failCommit = false;
                   form->B_Grava->click();
               });
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
    EXPECT_EQ(nomes(), "Permitido;Banco Dois;Extra;");
}

TEST_F(DetailGrid2, ATransactionAlreadyOpenIsCommittedBySave) {
    ui::ScriptedDialogs dialogs;
    database->startTransaction();
    exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (8, 'Antes')");
    db::Query* m = mtable();
    whileShown([&] { form->AlteraRegistro(m); },
               [&] {
                   type(form->edtNome, QStringLiteral("Um"));
                   form->B_Grava->click();
               });
    EXPECT_FALSE(database->inTransaction());
    database->rollback();  // nothing left to undo
    EXPECT_EQ(nomes(), "Um;Banco Dois;Antes;");
}

TEST_F(DetailGrid2, ExcluiRegistro) {
    ui::ScriptedDialogs dialogs;
    db::Query* m = mtable();
    // No: nothing happens.
    dialogs.expect(kExcluir, MsgIcon::Confirmation, MsgResult::No);
    form->ExcluiRegistro(m);
    EXPECT_EQ(q->recordCount(), 2);

    // Refused by the server (an agency uses the bank): the row comes back, nothing is kept.
    exec(
        "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
        "VALUES (1, 1, 10, 'Centro')");
    bool committed = false;
    form->OnCommit = [&](bool exclusao) { committed = exclusao; };
    dialogs.expect(kExcluir, MsgIcon::Confirmation, MsgResult::Yes);
    EXPECT_THROW(form->ExcluiRegistro(m), db::DatabaseError);
    EXPECT_FALSE(committed);
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_TRUE(q->locate("CODIGO_BANCO", db::Value(1)));
    EXPECT_FALSE(q->updatesPending());

    // Accepted: OnCommit(true) inside the transaction, the row gone.
    q->setRecNo(2);
    bool inside = false;
    form->OnCommit = [&](bool exclusao) {
        committed = exclusao;
        inside = database->inTransaction();
    };
    dialogs.expect(kExcluir, MsgIcon::Confirmation, MsgResult::Yes);
    form->ExcluiRegistro(m);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(nomes(), "Banco Um;");
    EXPECT_TRUE(dialogs.pending().isEmpty());
}

TEST_F(DetailGrid2, ViewModeDisablesSavingAndForgetsWhatWasTyped) {
    ui::ScriptedDialogs dialogs;
    setPermissoes(0, 1, 0);
    db::Query* m = mtable();
    for (int round = 0; round < 2; ++round) {
        whileShown([&] { form->AlteraRegistro(m); },
                   [&] {
                       QApplication::processEvents();
                       EXPECT_TRUE(form->NO_Update);
                       for (QObject* o : std::initializer_list<QObject*>{
                                form->B_Novo, form->B_Grava, form->Novo1, form->Grava1, form->Adiciona1,
                                form->Modifica1, form->Exclui1})
                           EXPECT_FALSE(o->property("enabled").toBool())
                               << o->objectName().toStdString() << " round " << round;
                       EXPECT_TRUE(form->B_Sair->isEnabled());
                       EXPECT_TRUE(form->Sair1->isEnabled());
                       EXPECT_TRUE(form->grdItens->readOnly());
                       EXPECT_FALSE(form->edtNome->isReadOnly());  // edits stay editable
                       type(form->edtNome, QStringLiteral("Digitado"));
                       form->Sair1->Click();  // no question
                   });
        EXPECT_EQ(q->state(), db::DatasetState::Browse);
        EXPECT_EQ(q->field("NOME").asString(), "Banco Um");
    }
    // Each view runs the show handler once, when shown; view mode detaches it afterwards.
    const int shows = form->shows;
    EXPECT_EQ(shows, 2);

    // New with the permission back: everything enabled again and the show handler attached.
    setPermissoes(0, 0, 0);
    whileShown(
        [&] { form->NovoRegistro(m); },
        [&] {
            QApplication::processEvents();
            for (QObject* o : std::initializer_list<QObject*>{form->B_Novo, form->B_Grava, form->Novo1,
                                                              form->Grava1, form->Adiciona1, form->Exclui1})
                EXPECT_TRUE(o->property("enabled").toBool()) << o->objectName().toStdString();
            EXPECT_FALSE(form->grdItens->readOnly());
            form->B_Sair->click();
        });
    EXPECT_EQ(form->shows, shows + 1);
    EXPECT_EQ(form->savedObjectsCount(), 0);
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
}

TEST_F(DetailGrid2, ConsultaRegistroDisablesSavingOnlyWhileShown) {
    ui::ScriptedDialogs dialogs;
    form->B_Novo->setEnabled(false);  // re-enabled afterwards whatever it was
    db::Query* m = mtable();
    whileShown([&] { form->ConsultaRegistro(m); },
               [&] {
                   EXPECT_EQ(q->state(), db::DatasetState::Browse);
                   for (QObject* o : std::initializer_list<QObject*>{form->B_Novo, form->B_Grava, form->Novo1,
                                                                     form->Grava1})
                       EXPECT_FALSE(o->property("enabled").toBool());
                   form->Grava1->Click();  // disabled: nothing
                   EXPECT_TRUE(form->isVisible());
                   form->B_Sair->click();
               });
    for (QObject* o : std::initializer_list<QObject*>{form->B_Novo, form->B_Grava, form->Novo1, form->Grava1})
        EXPECT_TRUE(o->property("enabled").toBool());
}

TEST_F(DetailGrid2, NewFromInsideSavesAndShowsTheFormAgain) {
    ui::ScriptedDialogs dialogs;
    db::Query* m = mtable();
    whileShown([&] { form->NovoRegistro(m); },
               [&] {
                   type(form->edtCodigo, QStringLiteral("5"));
                   type(form->edtNome, QStringLiteral("Cinco"));
                   const int before = form->shows;
                   form->B_Novo->click();
                   EXPECT_EQ(form->shows, before + 1);
                   EXPECT_EQ(q->state(), db::DatasetState::Insert);
                   EXPECT_TRUE(form->edtNome->text().isEmpty());
                   form->B_Sair->click();
               });
    EXPECT_EQ(nomes(), "Banco Um;Banco Dois;Cinco;");
}

TEST_F(DetailGrid2, TheExitHandlerOfTheEditBeingTypedRunsOnceBeforeSaving) {
    ui::ScriptedDialogs dialogs;
    int runs = 0;
    std::string seen;
    form->edtNome->OnExit = [&](QObject* sender) {
        ++runs;
        EXPECT_EQ(sender, form->edtNome);
        seen = form->MainTable->field("NOME").asString();
    };
    db::Query* m = mtable();
    whileShown([&] { form->AlteraRegistro(m); },
               [&] {
                   type(form->edtNome, QStringLiteral("Saindo"));
                   runs = 0;
                   form->Grava1->Click();
               });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, "Saindo");
    EXPECT_TRUE(static_cast<bool>(form->edtNome->OnExit));
    EXPECT_EQ(nomes(), "Saindo;Banco Dois;");
}

TEST_F(DetailGrid2, EnterMovesToTheNextControlOrTheNextGridColumn) {
    ui::ScriptedDialogs dialogs;
    db::Query* m = mtable();
    whileShown([&] { form->ConsultaRegistro(m); },
               [&] {
                   form->edtCodigo->setFocus();
                   QTest::keyClick(form->edtCodigo, Qt::Key_Return);
                   EXPECT_EQ(QApplication::focusWidget(), form->edtNome);
                   form->grdItens->setFocus();
                   form->grdItens->setSelectedIndex(0);
                   QTest::keyClick(form->grdItens, Qt::Key_Return);
                   EXPECT_EQ(form->grdItens->selectedIndex(), 1);
                   QTest::keyClick(form->grdItens, Qt::Key_Return);
                   EXPECT_EQ(form->grdItens->selectedIndex(), 0);  // from the last back to the first
                   EXPECT_EQ(QApplication::focusWidget(), form->grdItens);
                   form->B_Sair->click();
               });
}

TEST_F(DetailGrid2, APermissionReadFailureStopsBeforeShowing) {
    VELTA_SOMENTE_EMBUTIDO();
    ui::ScriptedDialogs dialogs;
    embutido().execNative("DROP TABLE PERMISSAO_USUARIO");
    db::Query* m = mtable();
    EXPECT_THROW(form->NovoRegistro(m), db::DatabaseError);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(q->state(), db::DatasetState::Browse);
}

// The menus follow the language; the two questions are the system's own words in all of them.
TEST_F(DetailGrid2, TheQuestionsArePortugueseInEveryLanguage) {
    ui::LangDispatcher dispatcher;
    const struct {
        int language;
        const char* novo;
    } cases[] = {{2, "&Nuevo"}, {3, "&New"}, {1, "&Novo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        ASSERT_EQ(form->Novo1->text().toStdString(), c.novo);
        ui::ScriptedDialogs dialogs;
        db::Query* m = mtable();
        dialogs.expect(kExcluir, MsgIcon::Confirmation, MsgResult::No);
        form->ExcluiRegistro(m);
        dialogs.expect(kPergunta, MsgIcon::Confirmation, MsgResult::No);
        whileShown([&] { form->NovoRegistro(m); },
                   [&] {
                       type(form->edtNome, QStringLiteral("Novo"));
                       form->B_Sair->click();
                   });
        EXPECT_TRUE(dialogs.pending().isEmpty());
        EXPECT_EQ(nomes(), "Banco Um;Banco Dois;");
    }
}

TEST(DetailGrid2Captions, MenuAndToolBarCaptionsFollowTheActiveLanguage) {
    ui::LibraryApplication app;
    ui::LangDispatcher dispatcher;
    TF_DetailGrid2 form;
    struct Case {
        int language;
        const char *novo, *grava, *sair, *adiciona, *modifica, *exclui, *dicaGrava;
    };
    const Case cases[] = {
        {3, "&New", "&Save", "E&xit", "&Adds", "&Modify", "&Delete", "Saves and closes the screen"},
        {2, "&Nuevo", "&Guarda", "&Salir", "&Añade", "&Modifica", "&Borra", "Guarda y cierra la pantalla"},
        {1, "&Novo", "&Grava", "&Sair", "&Adiciona", "&Modifica", "&Exclui", "Grava e fecha a tela"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        QApplication::processEvents();
        const std::pair<QString, const char*> vistos[] = {
            {form.Novo1->text(), c.novo},         {form.B_Novo->text(), c.novo},
            {form.Grava1->text(), c.grava},       {form.B_Grava->text(), c.grava},
            {form.Sair1->text(), c.sair},         {form.B_Sair->text(), c.sair},
            {form.Adiciona1->text(), c.adiciona}, {form.Modifica1->text(), c.modifica},
            {form.Exclui1->text(), c.exclui},     {form.B_Grava->toolTip(), c.dicaGrava}};
        for (const auto& [visto, esperado] : vistos)
            EXPECT_EQ(visto.toStdString(), esperado);
    }
}

}  // namespace
