// The accounting inconsistency form: company and period on create, the grid of the table's rows with
// its cut description and row count, and the report that prints every description whole.
#include <gtest/gtest.h>

#include <QDate>
#include <QHeaderView>
#include <QPrinterInfo>
#include <memory>

#include "db/DatabaseError.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "support/SessionDb.h"
#include "ui/DatasetModel.h"
#include "ui/LibraryApplication.h"

namespace {

using Form = TF_ProcessarContabilizacaoInconsistencia;

// Numbered accented words cut to length characters, so a lost or repeated piece shows.
std::string descricao(int length) {
    QString s;
    for (int i = 1; s.size() < length; ++i)
        s += QStringLiteral("inconsistência%1 ").arg(i);
    return s.left(length).toStdString();
}

class Inconsistencias : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        exec(
            "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Velta Comércio Ltda')");
        exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:1); END;", {db::Value(3)});
    }

    void addRow(int id, db::DateTime data, int chave, const std::string& especie, const std::string& texto) {
        exec(
            "INSERT INTO VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID_INCONSISTENCIA, CODIGO_EMPRESA, DATA, "
            "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO) VALUES (:1, 3, :2, :3, :4, :5, :6, 'VELTA')",
            {id, data, chave, especie, "DOC-" + std::to_string(id), texto});
    }
    // Three rows inserted out of order; the long description is the first by date and kind.
    void addThree(int longLength = 600) {
        addRow(1, db::DateTime::fromDate(2025, 3, 10), 100, "TITULO", "Conta de juros não cadastrada");
        addRow(2, db::DateTime::fromDate(2025, 3, 9), 5, "BORDERO", descricao(longLength));
        addRow(3, db::DateTime::fromDate(2025, 3, 10), 7, "BORDERO", "Histórico inexistente");
    }
    // What the error form does before showing the form.
    std::unique_ptr<Form> openForm() {
        auto form = std::make_unique<Form>(nullptr);
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        return form;
    }
    static QString cell(Form& f, int row, int column) {
        ui::DatasetModel* m = f.grdInconsistencia->model();
        return m->data(m->index(row, column)).toString();
    }
    static QStringList printed(ui::ReportPages& pages) {
        QStringList all;
        for (int i = 0; i < pages.count(); ++i)
            all += pages.texts(i);
        return all;
    }
};

// The day is read around the action, so a run across midnight takes either day.
TEST_F(Inconsistencias, CreateNamesTheCompanyAndTheServersDayAsPeriod) {
    const auto periodo = [](const QDate& dia, const char* formato) {
        const QString d = dia.toString(QString::fromLatin1(formato));
        return d + " a " + d;
    };
    QDate antes = QDate::currentDate();
    auto form = openForm();
    QDate depois = QDate::currentDate();
    EXPECT_EQ(form->sEmpresaContabil, QString::fromUtf8("VELTA COMéRCIO LTDA"));
    EXPECT_TRUE(form->sPeriodoContabil == periodo(antes, "dd/MM/yyyy") ||
                form->sPeriodoContabil == periodo(depois, "dd/MM/yyyy"))
        << form->sPeriodoContabil.toStdString();

    // The library application's short date format is the one used.
    ui::LibraryApplication app;
    app.setShortDateFormat("yyyy-mm-dd");
    antes = QDate::currentDate();
    Form other(nullptr);
    depois = QDate::currentDate();
    EXPECT_TRUE(other.sPeriodoContabil == periodo(antes, "yyyy-MM-dd") ||
                other.sPeriodoContabil == periodo(depois, "yyyy-MM-dd"))
        << other.sPeriodoContabil.toStdString();
}

TEST_F(Inconsistencias, FormShape) {
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Inconsistências Contábeis");
    EXPECT_EQ(form->objectName(), "F_ProcessarContabilizacaoInconsistencia");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->B_Imprime->text(), "&Imprime");
    EXPECT_EQ(form->B_Imprime->toolTip(), "Imprimir o relatório");
    EXPECT_EQ(form->B_Sair->text(), "&Sair");
    QStringList titles;
    ui::DatasetModel* m = form->grdInconsistencia->model();
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(form->grdInconsistencia->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
}

TEST_F(Inconsistencias, GridListsRowsByDateAndKindWithTheDescriptionCutAt250) {
    addThree();
    auto form = openForm();
    ui::DatasetModel* m = form->grdInconsistencia->model();
    ASSERT_EQ(m->rowCount(), 3);
    QStringList chaves;
    for (int r = 0; r < 3; ++r)
        chaves << cell(*form, r, 2);
    EXPECT_EQ(chaves, (QStringList{"5", "7", "100"}));
    EXPECT_EQ(cell(*form, 0, 0), "3");
    EXPECT_EQ(cell(*form, 0, 1), "09/03/2025");
    EXPECT_EQ(cell(*form, 0, 3), "BORDERO");
    EXPECT_EQ(cell(*form, 0, 4), "DOC-2");
    EXPECT_EQ(cell(*form, 0, 5), QString::fromStdString(descricao(600)).left(250));
    EXPECT_EQ(cell(*form, 2, 5), "Conta de juros não cadastrada");
    EXPECT_EQ(form->lblTotal->text(), "Total:3");
}

TEST_F(Inconsistencias, RowsCannotBeEdited) {
    addThree();
    auto form = openForm();
    ui::DatasetModel* m = form->grdInconsistencia->model();
    EXPECT_FALSE(m->flags(m->index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_EQ(form->grdInconsistencia->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_THROW(form->Q_Inconsistencia.edit(), db::DatabaseError);
}

TEST_F(Inconsistencias, FooterCountsRowsWithThousandsSeparator) {
    auto form = openForm();
    EXPECT_TRUE(form->Q_Inconsistencia.isEmpty());
    EXPECT_EQ(form->grdInconsistencia->model()->rowCount(), 0);
    EXPECT_EQ(form->lblTotal->text(), "Total:0");

    for (int i = 1; i <= 1234; ++i)
        addRow(i, db::DateTime::fromDate(2025, 1, 1), i, "TITULO", "x");
    form->Q_Inconsistencia.close();
    form->Q_Inconsistencia.open();
    EXPECT_EQ(form->lblTotal->text(), "Total:1.234");
}

TEST_F(Inconsistencias, ReportHeadsWithCompanyAndPeriodAndPrintsDescriptionsWhole) {
    for (int length : {600, 4000}) {
        SCOPED_TRACE(length);
        exec("DELETE FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO");
        addThree(length);
        auto form = openForm();
        // Copied when printing, not when created.
        form->sEmpresaContabil = "EMPRESA IMPRESSA";
        form->sPeriodoContabil = "01/03/2025 a 31/03/2025";
        ui::Report& r = form->Relatorio;
        const QDate antes = QDate::currentDate();
        ui::ReportPages pages = r.layout();
        const QDate depois = QDate::currentDate();
        EXPECT_EQ(form->pplbEmpresa->text, "EMPRESA IMPRESSA");
        EXPECT_EQ(form->pplbPeriodo->text, "01/03/2025 a 31/03/2025");
        ASSERT_EQ(pages.count(), length == 4000 ? 2 : 1) << "the long description runs onto a second page";

        const QStringList first = pages.texts(0);
        const QStringList heading = first.mid(0, 11);
        EXPECT_EQ(heading, (QStringList{"Relação Inconsistências Contabilização",
                                        "Empresa:", "EMPRESA IMPRESSA", "Período:", "01/03/2025 a 31/03/2025",
                                        "Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        const QStringList footer = first.mid(first.size() - 5);
        // Issued the day it is laid out (either day, across midnight).
        QStringList esperado{"Velta - Sistemas Corporativos - RB", "Emissão:", antes.toString("dd/MM/yyyy"),
                             "Pag.:", "1"};
        if (footer != esperado)
            esperado[2] = depois.toString("dd/MM/yyyy");
        EXPECT_EQ(footer, esperado);

        QString descricaoImpressa;
        for (const QString& t : printed(pages))
            if (t.startsWith("inconsistência"))
                descricaoImpressa += t;
        EXPECT_EQ(descricaoImpressa, QString::fromStdString(descricao(length)));
    }
}

TEST_F(Inconsistencias, ImprimeWithoutAPrinterReachesTheErrorHandler) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    addThree();
    ui::LibraryApplication app;
    QString shown;
    app.setExceptionHook([&](std::exception_ptr e, QObject*) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            shown = QString::fromUtf8(x.what());
        }
    });
    auto form = openForm();
    form->B_Imprime->click();
    EXPECT_EQ(shown, "Nenhuma impressora disponível para imprimir o relatório");
}

}  // namespace
