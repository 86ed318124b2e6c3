// The lookup search dialogs: the predicate and condition texts, the wrapped statement and its
// markers, the word-search pattern and title ordering, and each variant on a small bank list.
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "db/Abort.h"
#include "db/Query.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "support/ModalEscape.h"
#include "support/SessionDb.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogs.h"
#include "ui/LangDispatcher.h"

namespace {

using pesquisa::Caixa;

TEST(PesquisaTextos, PredicadoKeepsTheValueALiteral) {
    struct Case {
        const char* operador;
        const char* valor;
        const char* predicado;
    };
    const Case cases[] = {
        {"Contendo", "abc", "LIKE '%abc%' "},
        {"Iniciado", " ab ", "LIKE 'ab%' "},
        {"Finalizado", "ab", "LIKE '%ab' "},
        {"=", "D'Ávila", "= 'D''Ávila' "},
        {"<>", "x' OR '1'='1", "<> 'x'' OR ''1''=''1' "},
        {">=", "10", ">= '10' "},
        {"=", "", "= '' "},
        {"Contendo", "", "LIKE '%%' "},
        {"Iniciado", "%_'", "LIKE '%_''%' "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pesquisa::Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)),
                  QString::fromUtf8(c.predicado))
            << c.operador << " " << c.valor;
}

TEST(PesquisaTextos, ConditionByCaseOption) {
    struct Case {
        const char* coluna;
        Caixa caixa;
        const char* valor;
        const char* condicao;
    };
    const Case cases[] = {
        {"NOME", Caixa::Maiusculas, "joão", "WHERE Upper(\"NOME\") LIKE 'JOãO%' "},
        {"Descrição", Caixa::Minusculas, "ÁGUA Viva", "WHERE Lower(\"Descrição\") LIKE 'Água viva%' "},
        {"NO\"ME", Caixa::Identico, "Ab", "WHERE \"NO\"\"ME\" LIKE 'Ab%' "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pesquisa::Condicao(QString::fromUtf8(c.coluna), QStringLiteral("Iniciado"),
                                     QString::fromUtf8(c.valor), c.caixa),
                  c.condicao);
}

TEST(PesquisaTextos, WrappedStatementConditionAndOrdering) {
    std::vector<std::string> l = pesquisa::SqlEnvolvido("SELECT A FROM T", false, QStringLiteral(" A "));
    EXPECT_EQ(l, (std::vector<std::string>{"SELECT * FROM (", "SELECT A FROM T", ")", "/* Clausula WHERE */",
                                           "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
    pesquisa::AplicaCondicao(l, "WHERE X 1");
    pesquisa::AplicaCondicao(l, "WHERE X 2");  // the previous condition goes
    EXPECT_EQ(l, (std::vector<std::string>{"SELECT * FROM (", "SELECT A FROM T", ")", "/* Clausula WHERE */",
                                           "WHERE X 2", "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
    pesquisa::AplicaOrdem(l, "ORDER BY \"B\"");
    EXPECT_EQ(l.back(), "ORDER BY \"B\"");
    EXPECT_EQ(l.size(), 7u);
    EXPECT_EQ(pesquisa::SqlEnvolvido("S", true),
              (std::vector<std::string>{"SELECT T.*  FROM (", "S", ") T ", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */"}));
}

TEST(PesquisaTextos, WordSearchPatternAndTitleOrdering) {
    EXPECT_EQ(pesquisa::padraoWordSearch(0, QString()), QStringLiteral("%%"));
    EXPECT_EQ(pesquisa::padraoWordSearch(1, QStringLiteral("ab ")), QStringLiteral("AB%"));
    EXPECT_EQ(pesquisa::padraoWordSearch(2, QStringLiteral(" são")), QStringLiteral("%SãO"));
    const QString base = QStringLiteral("SELECT A, B FROM T\n WHERE B like :wordsearch\n");
    QString t = base;
    const char* const esperado[] = {
        "SELECT A, B FROM T\n  where B like :wordsearch order by \"A\" ASC /* ORDER ASC */",
        "SELECT A, B FROM T\n  where B like :wordsearch order by \"A\" DESC /* ORDER DESC */",
        "SELECT A, B FROM T\n  where B like :wordsearch order by \"A\" ASC /* ORDER ASC */",
    };
    // The head keeps the blank before "where", so blanks add up click after click: compared simplified.
    for (const char* e : esperado) {
        t = pesquisa::OrdenaTexto(t + QLatin1Char('\n'), QStringLiteral("A"));
        EXPECT_EQ(t.simplified(), QString::fromUtf8(e).simplified());
    }
    EXPECT_EQ(
        pesquisa::OrdenaTexto(t + QLatin1Char('\n'), QStringLiteral("B")).simplified(),
        QStringLiteral("SELECT A, B FROM T where B like :wordsearch order by \"B\" ASC /* ORDER ASC */"));
}

class PesquisaDialogo : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'Itaú')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco do Brasil')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (77, 'D''Ávila')");
    }
    static std::string codigos(db::Query& q, const char* campo = "CODIGO_BANCO") {
        std::string s;
        for (q.first(); !q.eof(); q.next())
            s += q.field(campo).asString() + ";";
        return s;
    }
};

TEST_F(PesquisaDialogo, WordSearchGoesThroughTheBoundParameter) {
    TF_PesquisaGlobal f;
    f.Query.setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO", " WHERE UPPER(NOME) like :wordsearch ",
                    " ORDER BY CODIGO_BANCO"});
    f.WordSearch = true;
    f.Prepara();
    EXPECT_EQ(codigos(f.Query), "1;77;237;341;");
    struct Case {
        QRadioButton* modo;
        const char* texto;
        const char* codigos;
    };
    const Case cases[] = {
        {f.RadioButton2, "ba", "1;"},
        {f.RadioButton1, "d'Á", "77;"},  // an apostrophe is data
        {f.RadioButton3, "esco", "237;"},
        {f.RadioButton1, "' OR 1=1 --", ""},
    };
    for (const Case& c : cases) {
        c.modo->setChecked(true);
        f.Word_Search->setText(QString::fromUtf8(c.texto));
        f.Pesquisa();
        EXPECT_EQ(codigos(f.Query), c.codigos) << c.texto;
    }
}

TEST_F(PesquisaDialogo, Variant5ConfirmsASingleRowAndStaysOnTheFirstOfMany) {
    TF_PesquisaGlobal5 f;
    f.Prepara("SELECT ROWID, CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO", 3, 1, pgWordSearch,
              QStringLiteral("CODIGO_BANCO"));
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.ComboBox1->count(), 2) << "ROWID is not offered";
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("NOME")) << "DefaultField counts the ROWID column";
    EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Iniciado"));
    EXPECT_TRUE(f.DBGrid1->isColumnHidden(0));
    EXPECT_EQ(codigos(f.Query), "1;77;237;341;");
    struct Case {
        const char* operador;
        const char* texto;
        bool abort;      // two or more rows: the event ends on the first
        int confirmado;  // ModalResult after a single row
        const char* codigos;
    };
    const Case cases[] = {
        {"Contendo", "BRA", true, ui::mrNone, "1;237;"},
        {"Iniciado", "d'Á", false, ui::mrOk, "77;"},
        {"=", "", false, ui::mrNone, ""},
        {"Contendo", "", true, ui::mrNone, "1;77;237;341;"},
    };
    for (const Case& c : cases) {
        f.setModalResult(ui::mrNone);
        f.ComboBox2->setCurrentText(QString::fromUtf8(c.operador));
        f.Word_Search->setText(QString::fromUtf8(c.texto));
        bool abortou = false;
        try {
            f.Pesquisa();
        } catch (const db::Abort&) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.abort) << c.texto;
        EXPECT_EQ(f.ModalResult(), c.confirmado) << c.texto;
        EXPECT_EQ(codigos(f.Query), c.codigos) << c.texto;
    }
    // A title click orders ascending and keeps the condition.
    f.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
    f.Word_Search->setText(QStringLiteral("BRA"));
    EXPECT_THROW(f.Pesquisa(), db::Abort);
    f.OrdenaTitulo(2);
    EXPECT_EQ(codigos(f.Query), "1;237;");
    f.OrdenaTitulo(2);
    EXPECT_EQ(codigos(f.Query), "1;237;") << "always ascending";
}

TEST_F(PesquisaDialogo, Variant2SearchesWithoutConfirming) {
    TF_PesquisaGlobal2 f;
    f.Prepara("SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO", 2, 1, pgWordSearch);
    EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("Contendo"));
    f.RadioIdentico->setChecked(true);
    f.Word_Search->setText(QStringLiteral("Ita"));
    f.Pesquisa();
    EXPECT_EQ(codigos(f.Query), "341;");
    EXPECT_EQ(f.ModalResult(), ui::mrNone);
}

// The report variant with multi-selection: marks live in the cache; OK lists the marked rows.
// The operators read in the user's language; the search is the operator's, whatever its caption.
TEST_F(PesquisaDialogo, OperatorsReadInTheLanguageAndSearchTheSame) {
    const struct {
        int idioma;
        const char* contendo;
    } casos[] = {{3, "Containing"}, {2, "Conteniendo"}, {1, "Contendo"}};
    TF_PesquisaGlobal2 f;
    ui::ProcessLanguage idioma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        idioma.apply(c.idioma);
        f.Prepara("SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO", 2, 1, pgWordSearch);
        EXPECT_EQ(f.ComboBox2->currentText().toStdString(), c.contendo);
        f.Word_Search->setText(QStringLiteral("ra"));
        f.Pesquisa();
        EXPECT_EQ(codigos(f.Query), "1;237;");
    }
}

TEST_F(PesquisaDialogo, ReportVariantMarksRowsAndResetsItsParameters) {
    TF_PesquisaGlobal5Report f;
    auto prepara = [&](const char* texto) {
        f.LimpaParametros();
        f.parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO";
        f.parametrosPesquisa.utilizaMultiplasSelecao = true;
        f.parametrosPesquisa.ResultField = 1;
        f.parametrosPesquisa.DefaultField = 2;  // counted after SEL leaves the list: NOME
        f.Word_Search->setText(QString::fromUtf8(texto));
        f.Prepara();
    };
    prepara("");
    EXPECT_EQ(f.Query.recordCount(), 4);
    EXPECT_TRUE(f.Resultado()->isEmpty()) << "none marked: an empty list, not nil";
    f.MarcaLinha(1);
    f.Marca(2);  // inverted: every row but the second
    EXPECT_EQ(f.Resultado()->size(), 3);
    f.Marca(1);
    EXPECT_EQ(*f.Resultado(), (QStringList{"237", "341", "1", "77"}));
    EXPECT_EQ(count("VELTA_FIN.BANCO"), 4) << "marks never reach the database";
    prepara("ITA");
    EXPECT_EQ(*f.Resultado(), QStringList{"341"}) << "one row, unmarked, is the answer";

    // Open confirmed by a first search that finds one row; the parameters go back to defaults.
    f.LimpaParametros();
    f.parametrosPesquisa.Sql = "SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO";
    f.parametrosPesquisa.DefaultField = 2;
    f.Word_Search->setText(QStringLiteral("ITA"));
    std::unique_ptr<QStringList> r = f.Open();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QStringList{"341"});
    EXPECT_EQ(f.parametrosPesquisa.Sql, "");
    EXPECT_EQ(f.parametrosPesquisa.DefaultOperator, 3);

    // More columns than the grid shows: Open fails quietly with nothing chosen.
    f.parametrosPesquisa.Sql = "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL";
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.parametrosPesquisa.Sql, "");
}

TEST_F(PesquisaDialogo, ReportVariantActiveFilter) {
    TF_PesquisaGlobal5Report f;
    f.parametrosPesquisa.Sql =
        "SELECT CODIGO_BANCO, NOME, DECODE(CODIGO_BANCO, 1, 0, 1) ATIVO FROM VELTA_FIN.BANCO";
    f.parametrosPesquisa.DefaultField = 2;
    f.Word_Search->setText(QStringLiteral("BAN"));
    f.Prepara();
    EXPECT_EQ(codigos(f.Query), "") << "Banco do Brasil is inactive";
    f.chkInativos->setChecked(true);  // both: every row, inactive in red
    EXPECT_EQ(codigos(f.Query), "1;");
    EXPECT_EQ(f.DBGrid1->model()->data(f.DBGrid1->model()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                   ui::MsgIcon::Information);
    f.chkAtivos->setChecked(false);
    f.chkInativos->setChecked(false);
    EXPECT_EQ(dialogs.pending(), QString());
}

}  // namespace

namespace {

// The lookup's pop-up menu offers the search and the dialog's two answers, naming their keys.
TEST_F(PesquisaDialogo, ThePopupMenuConfirmsAndCancels) {
    TF_PesquisaGlobal5 f;
    f.Prepara("SELECT ROWID, CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO", 3, 1, pgWordSearch, QString());
    QStringList itens;
    for (QAction* a : f.PopupMenu1->actions())
        itens << a->text() + QLatin1Char('|') + a->shortcut().toString();
    EXPECT_EQ(itens.join(QStringLiteral("; ")), QStringLiteral("&Localizar|F3; OK\tEnter|; Cancela\tEsc|"));
    f.OK1->trigger();
    EXPECT_EQ(f.ModalResult(), ui::mrOk);
    f.setModalResult(ui::mrNone);
    f.Cancela1->trigger();
    EXPECT_EQ(f.ModalResult(), ui::mrCancel);
}

}  // namespace

namespace {

// A header click orders the report variant too, and the rows marked stay marked.
TEST_F(PesquisaDialogo, ReportVariantOrdersByTitleKeepingTheMarks) {
    TF_PesquisaGlobal5Report f;
    f.parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO";
    f.parametrosPesquisa.utilizaMultiplasSelecao = true;
    f.parametrosPesquisa.ResultField = 1;
    f.parametrosPesquisa.DefaultField = 2;
    f.Prepara();
    f.MarcaLinha(0);  // the first row as listed
    const QStringList antes = *f.Resultado();
    ASSERT_EQ(antes.size(), 1);
    f.OrdenaTitulo(2);  // by NOME
    std::string nomes;
    for (f.Query.first(); !f.Query.eof(); f.Query.next())
        nomes += f.Query.field("NOME").asString() + ";";
    EXPECT_EQ(nomes, "Banco do Brasil;Bradesco;D'Ávila;Itaú;") << "ordered by the clicked column";
    EXPECT_EQ(*f.Resultado(), antes) << "the mark followed its row";
}

}  // namespace

namespace {

// The search panel worked from the keyboard, each variant shown modally as its callers open it: what
// the box holds at show, Enter in the box searches and (unless the search ended the event) hands the
// focus to the grid, Enter in the grid confirms the row it is on.
TEST_F(PesquisaDialogo, TheSearchPanelByKeyboard) {
    TF_PesquisaGlobal global;
    global.Query.setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO", " WHERE UPPER(NOME) like :wordsearch ",
                         " ORDER BY CODIGO_BANCO"});
    global.WordSearch = true;
    TF_PesquisaGlobal2 global2;
    TF_PesquisaGlobal5 global5;
    const std::string sql = "SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO";
    const struct {
        const char* nome;
        TF_PesquisaBase* dialogo;
        ui::TEdit* busca;
        std::function<db::Value()> abre;
        const char* naAbertura;  // the box at show, after "zz" was typed at the previous use
        const char* digitado;    // typed over what the box holds (5 shows it selected; 2 is emptied first)
        QWidget* enter;          // where Enter is pressed: the box, or another control of the panel
        const char* codigos;     // listed after that Enter
        bool gradeFocada;        // the focus went to the grid
        bool confirmou;          // a single row found confirmed the dialog at once
        std::int64_t resultado;
    } casos[] = {
        {"global: the box emptied, Enter searches", &global, global.Word_Search, [&] { return global.Open(); }, "",
         "ita", global.Word_Search, "341;", true, false, 341},
        {"2: the box keeps its text, Enter on the panel searches", &global2, global2.Word_Search,
         [&] { return global2.Open(sql, 1, 2, 1, pgWordSearch); }, "zz", "ra", global2.RadioMaiuscula, "1;237;", true,
         false, 1},
        {"5: one row found confirms it", &global5, global5.Word_Search,
         [&] { return global5.Open(sql, 1, 2, 1, pgWordSearch, QString()); }, "zz", "ita", global5.Word_Search, "341;",
         false, true, 341},
        {"5: Enter on the panel off the box confirms the row, unsearched", &global5, global5.Word_Search,
         [&] { return global5.Open(sql, 1, 2, 1, pgWordSearch, QString()); }, "zz", "ita", global5.RadioMinuscula,
         "1;77;237;341;", false, true, 1},
        {"5: two rows found leave the focus in the box", &global5, global5.Word_Search,
         [&] { return global5.Open(sql, 1, 2, 1, pgWordSearch, QString()); }, "zz", "b", global5.Word_Search, "1;237;",
         false, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.busca->setText(QStringLiteral("zz"));
        std::string naAbertura, codigosVistos;
        bool gradeFocada = false, fechado = false;
        const testsupport::ModalEscape escape;
        QTimer::singleShot(0, c.dialogo, [&] {
            TF_PesquisaBase& d = *c.dialogo;
            ASSERT_EQ(QApplication::activeModalWidget(), &d);
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
            naAbertura = c.busca->text().toStdString();
            EXPECT_EQ(d.focusWidget(), c.busca);
            if (c.dialogo == &global2)
                QTest::keyClick(c.busca, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(c.busca, QString::fromUtf8(c.digitado));
            c.enter->setFocus();
            QTest::keyClick(c.enter, Qt::Key_Return);
            codigosVistos = codigos(d.Query);
            d.Query.first();
            fechado = !d.isVisible();
            if (fechado)
                return;
            gradeFocada = d.focusWidget() == d.DBGrid1;
            if (!gradeFocada) {
                EXPECT_EQ(d.focusWidget(), c.enter) << "the focus stays where it was";
            }
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
            if (d.isVisible()) {
                ADD_FAILURE() << "Enter in the grid did not confirm";
                d.hide();
            }
        });
        const db::Value resultado = c.abre();
        EXPECT_EQ(naAbertura, c.naAbertura);
        EXPECT_EQ(codigosVistos, c.codigos);
        EXPECT_EQ(fechado, c.confirmou);
        EXPECT_EQ(gradeFocada, c.gradeFocada);
        EXPECT_EQ(resultado.isNull() ? -1 : resultado.asInt(), c.resultado);
    }
}

}  // namespace
