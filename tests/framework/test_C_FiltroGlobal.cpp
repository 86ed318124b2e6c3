// The filter dialog: how a typed value becomes SQL, the ordering text, the statement built from the
// criterion, the extra condition and the ordering, and the dialog's buttons on a small bank list.
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>

#include "db/Abort.h"
#include "db/Query.h"
#include "framework/C_FiltroGlobal.h"
#include "support/ModalEscape.h"
#include "support/SessionDb.h"
#include "ui/Dialogs.h"

namespace {

using filtro::Classe;
using ui::MsgIcon;

const QString kDataInvalida = QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
const QString kNumeroInvalido = QStringLiteral("Número Inválido!\n\rEstilo válido : 1234,56");
const QString kSemCampo = QStringLiteral("Selecione um campo disponível!");

TEST(FiltroValores, ATypedValueIsDataOfItsColumnsClass) {
    struct Case {
        Classe classe;
        const char* digitado;
        const char* sql;          // nullptr: refused
        const QString* mensagem;  // the message of a refusal
    };
    const Case cases[] = {
        {Classe::Texto, "ABC", "'ABC'", nullptr},
        {Classe::Texto, "D'Ávila", "'D''Ávila'", nullptr},
        {Classe::Texto, "x' OR '1'='1", "'x'' OR ''1''=''1'", nullptr},
        {Classe::Outro, "abc", "'abc'", nullptr},
        {Classe::Data, "5/3/2024", "TO_DATE('05/03/2024', 'DD-MM-YYYY')", nullptr},
        {Classe::Data, "29/02/2024", "TO_DATE('29/02/2024', 'DD-MM-YYYY')", nullptr},
        {Classe::Data, "31/02/2024", nullptr, &kDataInvalida},
        {Classe::Data, "2024-03-05", nullptr, &kDataInvalida},
        {Classe::Data, "05/03/2024') OR (1=1", nullptr, &kDataInvalida},
        {Classe::Numero, "10", "10", nullptr},
        {Classe::Numero, "-3", "-3", nullptr},
        {Classe::Numero, "+7", "7", nullptr},
        {Classe::Numero, "1234,56", "1234.56", nullptr},
        {Classe::Numero, "1.234,56", "1234.56", nullptr},
        {Classe::Numero, "1.234", "1234", nullptr},
        {Classe::Numero, "10.5", "10.5", nullptr},
        {Classe::Numero, "0.1", "0.1", nullptr},
        {Classe::Numero, "1 OR 1=1", nullptr, &kNumeroInvalido},
        {Classe::Numero, "12,3,4", nullptr, &kNumeroInvalido},
        {Classe::Numero, "abc", nullptr, &kNumeroInvalido},
    };
    for (const Case& c : cases) {
        ui::ScriptedDialogs dialogs;
        if (c.mensagem)
            dialogs.expect(*c.mensagem, MsgIcon::Error);
        const std::optional<QString> sql = filtro::FormataValor(c.classe, QString::fromUtf8(c.digitado));
        if (c.sql)
            EXPECT_EQ(sql.value_or(QStringLiteral("<recusado>")), QString::fromUtf8(c.sql)) << c.digitado;
        else
            EXPECT_FALSE(sql.has_value()) << c.digitado;
        EXPECT_EQ(dialogs.pending(), QString()) << c.digitado;
    }
}

TEST(FiltroValores, PatternsQuoteWhateverTheColumnAndDoubleApostrophes) {
    EXPECT_EQ(filtro::padrao(1, QStringLiteral(" AB ")), QStringLiteral("'AB%'"));
    EXPECT_EQ(filtro::padrao(2, QStringLiteral("10")), QStringLiteral("'%10%'"));
    EXPECT_EQ(filtro::padrao(3, QStringLiteral("d'Ar")), QStringLiteral("'%d''Ar'"));
}

TEST(FiltroOrdem, CommaTextAndTheOrderingClause) {
    struct Case {
        QStringList itens;
        const char* virgulas;
        const char* ordem;
    };
    const Case cases[] = {
        {{"CODIGO", "NOME desc"}, "CODIGO,\"NOME desc\"", "CODIGO,\"NOME\" desc"},
        {{"NOME COMPLETO"}, "\"NOME COMPLETO\"", "\"NOME COMPLETO\""},
        {{"NOME COMPLETO desc", "A"}, "\"NOME COMPLETO desc\",A", "\"NOME COMPLETO\" desc,A"},
        {{"A", "B", "C desc", "D desc"}, "A,B,\"C desc\",\"D desc\"", "A,B,\"C\" desc,\"D\" desc"},
        {{"CO\"D"}, "\"CO\"\"D\"", "\"CO\"\"D\""},
        {{"X,Y"}, "\"X,Y\"", "\"X,Y\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filtro::textoVirgulas(c.itens), QString::fromUtf8(c.virgulas));
        EXPECT_EQ(filtro::AjustaOrdem(c.itens), QString::fromUtf8(c.ordem));
        EXPECT_EQ(filtro::leTextoVirgulas(QString::fromUtf8(c.virgulas)), c.itens) << c.virgulas;
    }
    // Unquoted blanks separate entries, as the list reads comma text; a title click leaves "F".
    EXPECT_EQ(filtro::leTextoVirgulas(QStringLiteral("A B, C")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(filtro::leTextoVirgulas(QStringLiteral("\"NOME\"")), QStringList{"NOME"});
    EXPECT_TRUE(filtro::leTextoVirgulas(QString()).isEmpty());
}

TEST(FiltroComando, StatementFromCriterionExtraConditionAndOrdering) {
    const QString base = QStringLiteral("SELECT * FROM T\n");
    struct Case {
        const char* criterio;
        const char* extra;
        const char* ordem;
        const char* resultado;
        const char* teste;
    };
    const Case cases[] = {
        {"", "", "", "SELECT * FROM ( SELECT * FROM T\n) X",
         "SELECT * FROM ( SELECT * FROM T\n) X where 1 = 0"},
        {"  ", " ", "", "SELECT * FROM ( SELECT * FROM T\n) X",
         "SELECT * FROM ( SELECT * FROM T\n) X where 1 = 0"},
        {"", "EMPRESA = 1", "", "SELECT * FROM ( SELECT * FROM T\n) X where (EMPRESA = 1)",
         "SELECT * FROM ( SELECT * FROM T\n) X where (EMPRESA = 1) and 1 = 0"},
        {" \"A\" = 1", "", "", "SELECT * FROM ( SELECT * FROM T\n) X where ( \"A\" = 1)",
         "SELECT * FROM ( SELECT * FROM T\n) X where ( \"A\" = 1) and 1 = 0"},
        {"A = 1 OR B = 2", "C = 3", "",
         "SELECT * FROM ( SELECT * FROM T\n) X where (A = 1 OR B = 2) AND (C = 3)",
         "SELECT * FROM ( SELECT * FROM T\n) X where (A = 1 OR B = 2) AND (C = 3) and 1 = 0"},
        {"", "", "CODIGO,\"NOME\" desc",
         "SELECT * FROM ( SELECT * FROM T\n) X/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc",
         "SELECT * FROM ( SELECT * FROM T\n) X where 1 = 0/* Clausula ORDER BY */ order by CODIGO,\"NOME\" "
         "desc"},
    };
    for (const Case& c : cases) {
        const QString cond = filtro::Condicao(QString::fromUtf8(c.criterio), QString::fromUtf8(c.extra));
        EXPECT_EQ(filtro::Comando(base, cond, QString::fromUtf8(c.ordem), false),
                  QString::fromUtf8(c.resultado));
        EXPECT_EQ(filtro::Comando(base, cond, QString::fromUtf8(c.ordem), true), QString::fromUtf8(c.teste));
    }
}

// The dialog on a list of banks: its buttons and OK's test on the database.
class FiltroDialogo : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'Banco Um')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (2, 'D''Ávila')");
        q.setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO WHERE CODIGO_BANCO >= :MINIMO"});
        q.param("MINIMO").setAsInteger(1);
        q.open();
        f.SQL_MAINTABLE = QString::fromStdString(q.sqlText()) + QLatin1Char('\n');
    }
    void escolhe(const char* campo) {
        const auto itens = f.ListFieldWhere->findItems(QString::fromUtf8(campo), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        f.ListFieldWhere->setCurrentItem(itens[0]);
    }
    // Rows of the statement the dialog built, with the saved parameters bound.
    int linhas(const QString& sql) {
        db::Query r;
        r.setSqlText(sql.toStdString());
        for (const TParametroFiltro& p : f.ParametersValues)
            r.param(p.nome).setValue(p.valor);
        r.open();
        return r.recordCount();
    }
    db::Query q;
    TF_FiltroGlobal f;
};

TEST_F(FiltroDialogo, OperatorButtonsAppendConditionsTheServerRunsAsData) {
    ui::ScriptedDialogs dialogs;
    f.Filtro(q, true);  // fills the lists and the parameters
    EXPECT_EQ(f.ParametersCount, 1);
    EXPECT_EQ(f.ListFieldWhere->count(), 2);

    escolhe("NOME");
    dialogs.expectInput(QStringLiteral("Valor igual a"), QString(), QStringLiteral("D'Ávila"));
    f.SpeedButton3->click();
    EXPECT_EQ(f.MemoWhere->toPlainText(), QStringLiteral(" \"NOME\" = 'D''Ávila'"));
    f.SpeedButton8->click();
    escolhe("CODIGO_BANCO");
    dialogs.expectInput(QStringLiteral("Maior que"), QString(), QStringLiteral("1 OR 1=1"));
    dialogs.expect(kNumeroInvalido, MsgIcon::Error);
    f.SpeedButton16->click();  // refused: nothing appended
    dialogs.expectInput(QStringLiteral("Maior que"), QString(), QStringLiteral("1"));
    f.SpeedButton16->click();
    EXPECT_EQ(f.MemoWhere->toPlainText(), QStringLiteral(" \"NOME\" = 'D''Ávila' OR  \"CODIGO_BANCO\" > 1"));
    f.B_OKClick();
    EXPECT_EQ(linhas(f.ResultCommand), 1);
    EXPECT_EQ(dialogs.pending(), QString());

    // A pattern on a numeric column is still a quoted pattern; "Restaurar" brings back the start.
    dialogs.expectInput(QStringLiteral("Contendo"), QString(), QStringLiteral("2"));
    f.SpeedButton11->click();
    EXPECT_TRUE(f.MemoWhere->toPlainText().endsWith(QStringLiteral(" \"CODIGO_BANCO\" like '%2%'")));
    f.SpeedButton2->click();
    EXPECT_EQ(f.MemoWhere->toPlainText(), QString());
}

// Every operator button: the hint it shows, the title of each box it asks with, and what it appends.
TEST_F(FiltroDialogo, EachOperatorAsksUnderItsTitleAndAppendsItsCondition) {
    f.Filtro(q, true);
    escolhe("CODIGO_BANCO");
    const struct {
        ui::TSpeedButton* botao;
        const char* dica;
        QStringList titulos;  // of the boxes it asks with, each answered in turn by 1, 2
        const char* acrescenta;
    } casos[] = {
        {f.SpeedButton3, "Igual", {"Valor igual a"}, " \"CODIGO_BANCO\" = 1"},
        {f.SpeedButton6, "Diferente", {"Diferente de"}, " \"CODIGO_BANCO\" <> 1"},
        {f.SpeedButton14, "Menor", {"Menor que"}, " \"CODIGO_BANCO\" < 1"},
        {f.SpeedButton16, "Maior", {"Maior que"}, " \"CODIGO_BANCO\" > 1"},
        {f.SpeedButton13, "Menor ou Igual", {"Menor ou igual a"}, " \"CODIGO_BANCO\" <= 1"},
        {f.SpeedButton15, "Maior ou Igual", {"Maior ou igual a"}, " \"CODIGO_BANCO\" >= 1"},
        {f.SpeedButton7, "", {"Iniciado por"}, " \"CODIGO_BANCO\" like '1%'"},
        {f.SpeedButton11, "", {"Contendo"}, " \"CODIGO_BANCO\" like '%1%'"},
        {f.SpeedButton10, "", {"Finalizado por"}, " \"CODIGO_BANCO\" like '%1'"},
        {f.SpeedButton12, "", {"Valor Inicial", "Valor Final"}, " \"CODIGO_BANCO\" BETWEEN 1 AND 2"},
        {f.SpeedButton9, "", {}, " AND "},
        {f.SpeedButton8, "", {}, " OR "},
        {f.SpeedButton4, "Abre Parênteses", {}, " ( "},
        {f.SpeedButton5, "Fecha Parênteses", {}, " ) "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        EXPECT_EQ(c.botao->toolTip().toStdString(), c.dica);
        f.MemoWhere->clear();
        ui::ScriptedDialogs dialogs;
        int resposta = 0;
        for (const QString& titulo : c.titulos)
            dialogs.expectInput(titulo, QString(), QString::number(++resposta));
        c.botao->click();
        EXPECT_EQ(f.MemoWhere->toPlainText().toStdString(), c.acrescenta);
        EXPECT_EQ(dialogs.pending(), QString());
    }
}

// The criterion page from the keyboard, on the dialog as shown: Alt+L ("&Limpar") empties the criterion,
// Alt+R ("&Restaurar") brings back the one the dialog opened with, Esc leaves the statement as it was.
TEST_F(FiltroDialogo, ClearAndRestoreByTheirKeys) {
    f.MemoWhere->setPlainText(QStringLiteral("\"CODIGO_BANCO\" = 1"));
    QString limpo = QStringLiteral("<not shown>"), restaurado;
    const testsupport::ModalEscape escape;
    QTimer::singleShot(0, &f, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &f);
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
        f.MemoWhere->setFocus();
        QTest::keyClicks(f.MemoWhere, QStringLiteral(" AND X"));
        // A mnemonic presses its button as a click the user sees: a moment later.
        QTest::keyClick(f.MemoWhere, Qt::Key_L, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return f.MemoWhere->toPlainText().isEmpty(); }, 1000);
        limpo = f.MemoWhere->toPlainText();
        QTest::keyClick(f.MemoWhere, Qt::Key_R, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !f.MemoWhere->toPlainText().isEmpty(); }, 1000);
        restaurado = f.MemoWhere->toPlainText();
        QTest::keyClick(f.MemoWhere, Qt::Key_Escape);
        if (f.isVisible()) {
            ADD_FAILURE() << "Esc did not close the filter";
            f.hide();
        }
    });
    EXPECT_EQ(f.Filtro(q, false), QString::fromStdString(q.sqlText()));
    EXPECT_EQ(limpo, QString());
    EXPECT_EQ(restaurado, QStringLiteral("\"CODIGO_BANCO\" = 1"));
}

TEST_F(FiltroDialogo, WithoutAColumnTheValueIsAskedFirstThenRefused) {
    ui::ScriptedDialogs dialogs;
    f.Filtro(q, true);
    f.ListFieldWhere->setCurrentItem(nullptr);
    dialogs.expectInput(QStringLiteral("Valor igual a"), QString(), QStringLiteral("X"));
    dialogs.expect(kSemCampo, MsgIcon::Error);
    f.SpeedButton3->click();
    dialogs.expect(kSemCampo, MsgIcon::Error);
    f.Periodo();
    EXPECT_THROW(f.ExpressaoLike(1), std::runtime_error);
    EXPECT_EQ(f.MemoWhere->toPlainText(), QString());
    EXPECT_EQ(dialogs.pending(), QString());
}

// Empty values are data too (null), so the range is valid; a criterion edited by hand into broken SQL is
// what the OK test refuses.
TEST_F(FiltroDialogo, AnEmptyRangeIsNullAndABrokenCriterionIsRefused) {
    ui::ScriptedDialogs dialogs;
    f.Filtro(q, true);
    escolhe("NOME");
    dialogs.expectInput(QStringLiteral("Valor Inicial"), QString(), QString())
        .expectInput(QStringLiteral("Valor Final"), QString(), QString());
    f.SpeedButton12->click();
    EXPECT_EQ(f.MemoWhere->toPlainText(), QStringLiteral(" \"NOME\" BETWEEN '' AND ''"));
    // '' is null in Oracle: the range is valid SQL that matches nothing; a broken criterion is not.
    f.MemoWhere->setPlainText(QStringLiteral("\"NOME\" BETWEEN AND"));
    f.ResultCommand.clear();
    dialogs.expect(
        QStringLiteral(
            "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rORA-00936: missing "
            "expression"),
        MsgIcon::Error);
    EXPECT_THROW(f.B_OKClick(), db::Abort);
    EXPECT_EQ(dialogs.pending(), QString());
}

TEST_F(FiltroDialogo, OrderingPageMovesColumnsBetweenTheLists) {
    f.setOrdemTexto(QStringLiteral("NOME"));
    f.Filtro(q, true);
    EXPECT_EQ(f.ListFieldOrder->count(), 1) << "a chosen column is not offered again";
    f.ListFieldOrder->setCurrentRow(0);
    f.ckDesc->setChecked(true);
    f.B_adicionaClick();
    EXPECT_EQ(f.ordemTexto(), QStringLiteral("NOME,\"CODIGO_BANCO desc\""));
    EXPECT_EQ(f.ListFieldOrder->count(), 0);
    f.ListFieldOrderSelect->setCurrentRow(1);
    f.B_RemoveClick();
    EXPECT_EQ(f.ordemTexto(), QStringLiteral("NOME"));
    ASSERT_EQ(f.ListFieldOrder->count(), 1);
    EXPECT_EQ(f.ListFieldOrder->item(0)->text(), QStringLiteral("CODIGO_BANCO"));
}

}  // namespace

namespace {

// A fixed dialog that widens only as far as its longest field name needs: no name is cut.
TEST_F(FiltroDialogo, TheDialogWidensOnlyForANameThatWouldBeCut) {
    struct Caso {
        const char* coluna;
        bool maisLargo;
    } casos[] = {{"NOME", false}, {"SEQUENCIAL_CONTA_CORRENTE_MOVT", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        TF_FiltroGlobal dialogo;
        db::Query consulta;
        consulta.setSql({std::string("SELECT NOME ") + c.coluna + " FROM VELTA_FIN.BANCO"});
        consulta.open();
        dialogo.SQL_MAINTABLE = QString::fromStdString(consulta.sqlText()) + QLatin1Char('\n');
        int largura = 0, cabe = 0, lista = 0;
        dialogo.RoteiroModal = [&] {
            largura = dialogo.width();
            dialogo.show();
            dialogo.PageControl1->setCurrentIndex(1);
            QApplication::processEvents();
            cabe = dialogo.ListFieldOrder->fontMetrics().horizontalAdvance(QString::fromUtf8(c.coluna));
            lista = dialogo.ListFieldOrder->viewport()->width();
            dialogo.hide();
        };
        dialogo.Filtro(consulta, false);
        EXPECT_EQ(largura > 477, c.maisLargo) << largura;
        EXPECT_LT(cabe, lista) << "the name fits its list";
    }
}

}  // namespace
