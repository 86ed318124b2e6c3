// The listings built from a grid: column placement with the page turned or a column left out, hidden
// columns and alignment per family and kind of view, the two page layouts, the company logo, and the
// PDF read back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "db/Query.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "support/SessionDb.h"
#include "ui/Controls.h"
#include "ui/DataSource.h"
#include "ui/DatasetModel.h"

namespace {

using relatorio::unidades;
using Tipo = TF_Listagem5::TipoGrade;

// Where a printed column sits, in units.
struct Posicao {
    QString titulo;
    double left, width;
    bool operator==(const Posicao& o) const {
        return titulo == o.titulo && std::abs(left - o.left) < 1e-6 && std::abs(width - o.width) < 1e-6;
    }
    friend std::ostream& operator<<(std::ostream& os, const Posicao& p) {
        return os << p.titulo.toStdString() << "@" << p.left << "+" << p.width;
    }
};

QByteArray png(QColor cor) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

db::Blob blob(const QByteArray& bytes) {
    return db::Blob(bytes.begin(), bytes.end());
}

QString executa(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed (scripts/setup installs poppler-utils): "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Listagem : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        conn->execNative(
            "CREATE TABLE LISTA (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)");
        for (int id = 1; id <= 3; ++id)
            addRow(id);
        q.setSql({"SELECT ID, NOME, VALOR, DATA FROM LISTA ORDER BY ID"});
        q.open();
        grid = std::make_unique<ui::TDBGrid>();
        grid->setDataSource(&ds);
        grid->resize(600, 300);
    }
    void TearDown() override {
        grid.reset();
        q.close();
        SessionTest::TearDown();
    }
    void addRow(int id) {
        exec("INSERT INTO LISTA (ID, NOME, VALOR, DATA) VALUES (:1, :2, :3, :4)",
             {id, "Nome " + std::to_string(id), id * 1.5, db::DateTime::fromDate(2025, 3, id % 28 + 1)});
    }
    void reabre() {
        q.close();
        q.open();
    }
    // Columns named C1, C2, ... on NOME, with these widths.
    void larguras(const std::vector<int>& ws) {
        std::vector<ui::DatasetModel::Column> cols;
        for (std::size_t i = 0; i < ws.size(); ++i)
            cols.push_back({"NOME", QStringLiteral("C%1").arg(i + 1)});
        grid->model()->setColumns(std::move(cols));
        grid->horizontalHeader()->setMinimumSectionSize(1);
        for (std::size_t i = 0; i < ws.size(); ++i)
            grid->setColumnWidth(static_cast<int>(i), ws[i]);
    }
    // The printed columns, checking that each data text sits exactly under its heading.
    static std::vector<Posicao> colunas(const TF_Relatorio_Default& r) {
        const auto& titulos = r.Relatorio.columnHeader.elements();
        const auto& dados = r.Relatorio.detail.elements();
        EXPECT_EQ(titulos.size(), dados.size());
        std::vector<Posicao> out;
        for (std::size_t i = 0; i < titulos.size() && i < dados.size(); ++i) {
            const QRectF& t = titulos[i]->rect;
            EXPECT_NEAR(t.left(), dados[i]->rect.left(), 1e-9);
            EXPECT_NEAR(t.width(), dados[i]->rect.width(), 1e-9);
            out.push_back({static_cast<const ui::ReportLabel&>(*titulos[i]).text, unidades(t.left()),
                           unidades(t.width())});
        }
        return out;
    }
    static std::vector<double> rodape(const TF_Relatorio_Default& r) {
        return {unidades(r.QRLabel5->rect.left()), unidades(r.QRSysData1->rect.left()),
                unidades(r.QRLabel6->rect.left()), unidades(r.QRSysData2->rect.left())};
    }
    // The report of either family built from the grid.
    std::unique_ptr<TF_Relatorio_Default> cria(bool cinco, Tipo tipo = Tipo::Grid) {
        if (cinco) {
            auto r = std::make_unique<TF_Listagem5>();
            r->CriaRelatorio(grid.get(), tipo);
            return r;
        }
        auto r = std::make_unique<TF_Listagem>();
        r->CriaRelatorio(grid.get());
        return r;
    }
    void logotipo(const db::Value& bytes) {
        exec("DELETE FROM VELTA_FIS.EMPRESA");
        exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'Velta', :1)",
             {bytes});
        exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;");
    }

    db::Query q;
    ui::DataSource ds{&q};
    std::unique_ptr<ui::TDBGrid> grid;
};

// Portrait A4 between 10 mm margins is 718 units wide, landscape 1046: columns go left to right from 1,
// 10 apart; one passing portrait turns the page and moves the footer's right side 328 units; one
// passing landscape too is left out and the next starts where it would have started.
TEST_F(Listagem, ColumnsTurnThePageOrAreLeftOut) {
    const std::vector<double> retrato = {392, 458, 614, unidades(190) - 46};
    struct Case {
        const char* nome;
        std::vector<int> larguras;
        bool paisagem;
        std::vector<Posicao> impressas;
    };
    const Case cases[] = {
        {"narrow", {100, 100, 100}, false, {{"C1", 1, 100}, {"C2", 111, 100}, {"C3", 221, 100}}},
        {"just fits portrait", {717}, false, {{"C1", 1, 717}}},
        {"one unit more", {718}, true, {{"C1", 1, 718}}},
        {"wide",
         {200, 200, 200, 200},
         true,
         {{"C1", 1, 200}, {"C2", 211, 200}, {"C3", 421, 200}, {"C4", 631, 200}}},
        {"wider than landscape", {200, 1100, 150}, true, {{"C1", 1, 200}, {"C3", 211, 150}}},
        {"wider than landscape first", {1100, 300}, true, {{"C2", 1, 300}}},
        {"a narrower one still fits",
         {500, 500, 100, 20},
         true,
         {{"C1", 1, 500}, {"C2", 511, 500}, {"C4", 1021, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        larguras(c.larguras);
        for (bool cinco : {false, true}) {
            SCOPED_TRACE(cinco ? "TF_Listagem5" : "TF_Listagem");
            auto r = cria(cinco);
            EXPECT_EQ(r->Relatorio.orientation, c.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
            EXPECT_EQ(colunas(*r), c.impressas);
            std::vector<double> esperado = retrato;
            for (double& x : esperado)
                x += c.paisagem ? 328 : 0;
            const std::vector<double> lido = rodape(*r);
            for (std::size_t i = 0; i < lido.size(); ++i)
                EXPECT_NEAR(lido[i], esperado[i], 0.01) << "footer item " << i;
            EXPECT_NEAR(unidades(r->QRLabel4->rect.left()), 1, 1e-9) << "the system's name stays left";
        }
    }
}

TEST_F(Listagem, EveryPageStartsPortrait) {
    larguras({400, 400});
    EXPECT_EQ(cria(false)->Relatorio.orientation, QPageLayout::Landscape);
    larguras({100});
    EXPECT_EQ(cria(false)->Relatorio.orientation, QPageLayout::Portrait);
}

TEST_F(Listagem, HiddenColumnsPerFamilyAndView) {
    grid->model()->setColumns({{"ID", "Código"}, {"NOME", "Nome"}, {"VALOR", "Valor"}});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 77);
    grid->setColumnWidth(2, 90);
    grid->setColumnHidden(1, true);
    const int ultima = grid->columnWidth(2);
    struct Case {
        bool cinco;
        Tipo tipo;
        std::vector<Posicao> impressas;
    };
    const std::vector<Posicao> todas = {{"Código", 1, 60}, {"Nome", 71, 77}, {"Valor", 158, double(ultima)}};
    const std::vector<Posicao> visiveis = {{"Código", 1, 60}, {"Valor", 71, double(ultima)}};
    const Case cases[] = {
        {false, Tipo::Grid, visiveis},
        {true, Tipo::Grid, todas},
        {true, Tipo::TableView, todas},
        {true, Tipo::BandedTableView, visiveis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cinco ? "TF_Listagem5 " : "TF_Listagem ") + std::to_string(int(c.tipo)));
        EXPECT_EQ(colunas(*cria(c.cinco, c.tipo)), c.impressas);
        EXPECT_TRUE(grid->isColumnHidden(1)) << "the grid is left as it was";
        EXPECT_EQ(grid->columnWidth(0), 60);
        EXPECT_EQ(grid->columnWidth(2), ultima);
    }
}

TEST_F(Listagem, ColumnsFollowTheGridsOrderOnScreen) {
    grid->model()->setColumns({{"ID", "Código"}, {"NOME", "Nome"}});
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 80);
    grid->horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(colunas(*cria(false)), (std::vector<Posicao>{{"Nome", 1, 80}, {"Código", 91, 60}}));
}

TEST_F(Listagem, AlignmentPerFamilyAndView) {
    grid->model()->setColumns(
        {{"ID", "Código"}, {"NOME", "Nome"}, {"DATA", "Data"}, {"NOME", "Centro", {}, Qt::AlignHCenter}});
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const Qt::Alignment E = Qt::AlignLeft, D = Qt::AlignRight, C = Qt::AlignHCenter;
    struct Case {
        bool cinco;
        Tipo tipo;
        std::vector<Qt::Alignment> titulos, dados;
    };
    const Case cases[] = {
        // As the grid shows them: its titles centred, numbers right, a column's own alignment kept.
        {false, Tipo::Grid, {C, C, C, C}, {D, E, E, C}},
        {true, Tipo::Grid, {D, E, E, E}, {D, E, E, E}},
        {true, Tipo::TableView, {D, D, D, D}, {D, D, D, D}},
        {true, Tipo::BandedTableView, {D, D, D, D}, {D, D, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cinco ? "TF_Listagem5 " : "TF_Listagem ") + std::to_string(int(c.tipo)));
        auto r = cria(c.cinco, c.tipo);
        std::vector<Qt::Alignment> titulos, dados;
        for (const auto& e : r->Relatorio.columnHeader.elements())
            titulos.push_back(static_cast<const ui::ReportText&>(*e).alignment & Qt::AlignHorizontal_Mask);
        for (const auto& e : r->Relatorio.detail.elements())
            dados.push_back(static_cast<const ui::ReportText&>(*e).alignment & Qt::AlignHorizontal_Mask);
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(dados, c.dados);
    }
}

TEST_F(Listagem, WithoutADatasetTheReportStaysEmpty) {
    grid->setDataSource(nullptr);
    for (bool cinco : {false, true}) {
        auto r = cria(cinco);
        EXPECT_EQ(r->Relatorio.dataSet, nullptr);
        EXPECT_TRUE(r->Relatorio.columnHeader.elements().empty());
        EXPECT_EQ(r->Relatorio.layout().count(), cinco ? 1 : 0) << "only the grid-suite layout prints empty";
    }
}

TEST(RelatorioDefault, TheBaseLayoutsDrawTheirRules) {
    TF_Relatorio_Default padrao;
    TF_Relatorio_Default5 cinco;
    for (TF_Relatorio_Default* r : {&padrao, static_cast<TF_Relatorio_Default*>(&cinco)}) {
        EXPECT_TRUE(r->QRShape1->visible);
        EXPECT_TRUE(r->ShapeRodape->visible);
        EXPECT_EQ(r->Relatorio.orientation, QPageLayout::Portrait);
    }
}

// What tells the two families apart on paper.
TEST_F(Listagem, TheTwoLayouts) {
    larguras({100});
    exec("DELETE FROM LISTA");
    reabre();
    struct Case {
        bool cinco;
        const char* sistema;
        const char* titulo;
        int paginasVazio;
        double cabecalho, colunas, detalhe;  // band heights, units
        bool linhaCabecalho, linhaRodape, topoRodape;
    };
    const Case cases[] = {
        {false, "VELTA - Sistemas Corporativos", "", 0, 58, 18, 14, false, false, false},
        {true, " VELTA - Sistemas Corporativos", "Visualização", 1, 66, 20, 17, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sistema);
        auto r = cria(c.cinco);
        r->Relatorio.issued = QDateTime(QDate(2025, 4, 7), QTime(9, 30, 15));
        EXPECT_EQ(r->QRLabel4->text, QString::fromUtf8(c.sistema));
        EXPECT_EQ(r->Relatorio.title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(r->Relatorio.pageSize.id(), QPageSize::A4);
        EXPECT_EQ(r->QRLabel1->text, QStringLiteral("Título do Relatório"));
        EXPECT_NEAR(unidades(r->QRBand2->height), c.cabecalho, 1e-9);
        EXPECT_NEAR(unidades(r->Relatorio.columnHeader.height), c.colunas, 1e-9);
        EXPECT_NEAR(unidades(r->Relatorio.detail.height), c.detalhe, 1e-9);
        EXPECT_EQ(r->Relatorio.columnHeader.background, QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(r->QRShape1->visible, c.linhaCabecalho);
        EXPECT_EQ(r->ShapeRodape->visible, c.linhaRodape);
        EXPECT_EQ(r->QRBand4->find(QStringLiteral("QRBand4Topo")) != nullptr, c.topoRodape);
        ui::ReportPages paginas = r->Relatorio.layout();
        ASSERT_EQ(paginas.count(), c.paginasVazio) << "an empty listing";
        if (paginas.count() > 0)
            EXPECT_EQ(paginas.texts(0),
                      (QStringList{"Título do Relatório", "C1", QString::fromUtf8(c.sistema),
                                   "Emissão:", "07/04/2025 09:30:15", "Página:", "1"}));
    }
}

// A listing written to PDF and read back: its pages, title, headings, rows and footer; a wide one on
// landscape paper with the whole band of rules and title.
TEST_F(Listagem, PdfReadBack) {
    for (int id = 4; id <= 150; ++id)
        addRow(id);
    reabre();
    QTemporaryDir dir;
    struct Case {
        bool cinco;
        std::vector<int> larguras;
        bool paisagem;
        int paginas;  // 150 rows
    };
    const Case cases[] = {
        {false, {120, 120}, false, 3},
        {true, {120, 120, 120, 120, 120, 120}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cinco);
        larguras(c.larguras);
        auto r = cria(c.cinco);
        r->QRLabel1->text = QStringLiteral("Listagem de Teste");
        r->Relatorio.issued = QDateTime(QDate(2025, 4, 7), QTime(9, 30, 15));
        const QString path = dir.filePath(QStringLiteral("listagem%1.pdf").arg(c.cinco));
        const int paginas = r->Relatorio.writePdf(path);
        EXPECT_EQ(paginas, c.paginas);
        // Title and rules span the band of the page as printed.
        EXPECT_NEAR(r->QRLabel1->rect.right(), r->Relatorio.bandWidth(), 1e-9);
        if (auto* topo = r->QRBand4->find(QStringLiteral("QRBand4Topo")))
            EXPECT_NEAR(topo->rect.right(), r->Relatorio.bandWidth(), 1e-9);
        const QString info = executa("pdfinfo", {path});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))))
            << info.toStdString();
        const QRegularExpressionMatch tamanho =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)"))
                .match(info);
        ASSERT_TRUE(tamanho.hasMatch()) << info.toStdString();
        EXPECT_EQ(tamanho.captured(1).toDouble() > tamanho.captured(2).toDouble(), c.paisagem);
        const QString texto = executa("pdftotext", {"-layout", path, "-"});
        for (const char* esperado :
             {"Listagem de Teste", "C1", "Nome 1 ", "Nome 150", "VELTA - Sistemas Corporativos"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Emissão:\\s*07/04/2025 09:30:15"))));
        const QStringList porPagina = texto.split(QChar('\f'), Qt::SkipEmptyParts);
        ASSERT_GE(porPagina.size(), paginas);
        for (int i = 0; i < paginas; ++i) {
            EXPECT_TRUE(porPagina[i].contains(QStringLiteral("Listagem de Teste")))
                << "header on page " << i + 1;
            EXPECT_TRUE(
                porPagina[i].contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(i + 1))))
                << porPagina[i].right(200).toStdString();
        }
    }
}

TEST_F(Listagem, TheCompanyLogoIsLoadedOncePerReport) {
    larguras({100});
    logotipo(blob(png(Qt::red)));
    for (bool cinco : {false, true}) {
        SCOPED_TRACE(cinco);
        auto r = cria(cinco);
        EXPECT_EQ(r->QRImage1->image, relatorio::LogotipoDesenho())
            << "the design-time picture until printed";
        r->Relatorio.renderImages(24);
        EXPECT_EQ(r->QRImage1Tag, 1);
        EXPECT_EQ(r->QRImage1->image.pixelColor(0, 0), QColor(Qt::red));

        logotipo(blob(png(Qt::blue)));
        r->Relatorio.renderImages(24);
        EXPECT_EQ(r->QRImage1->image.pixelColor(0, 0), QColor(Qt::red)) << "not read again";
        logotipo(blob(png(Qt::red)));
    }
}

TEST_F(Listagem, TheGridSuiteLayoutAsksForTheLogoAtEveryPageHeader) {
    larguras({100});
    logotipo(blob(png(Qt::red)));
    auto r = cria(true);
    ui::ReportPages paginas = r->Relatorio.layout(24);
    logotipo(blob(png(Qt::blue)));
    r->QRImage1Tag = 0;  // a page header asks again only while the tag says not loaded
    paginas.image(0);
    EXPECT_EQ(r->QRImage1->image.pixelColor(0, 0), QColor(Qt::blue));

    auto padrao = cria(false);
    ui::ReportPages outras = padrao->Relatorio.layout(24);
    logotipo(blob(png(Qt::red)));
    padrao->QRImage1Tag = 0;
    outras.image(0);
    EXPECT_EQ(padrao->QRImage1->image.pixelColor(0, 0), QColor(Qt::blue)) << "only before printing";
}

TEST_F(Listagem, ALogoThatCannotBeLoadedLeavesTheDesignTimePicture) {
    larguras({100});
    struct Case {
        const char* nome;
        std::function<void()> prepara;
    };
    const Case cases[] = {
        {"not a picture", [this] { logotipo(blob("isto não é uma imagem")); }},
        {"no logo", [this] { logotipo(db::Value()); }},
        {"no company row", [this] { exec("DELETE FROM VELTA_FIS.EMPRESA"); }},
        {"no table", [this] { conn->execNative("DROP TABLE EMPRESA"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        for (bool cinco : {false, true}) {
            auto r = cria(cinco);
            EXPECT_NO_THROW(r->Relatorio.renderImages(24));
            EXPECT_EQ(r->QRImage1Tag, 1);
            EXPECT_EQ(r->QRImage1->image, relatorio::LogotipoDesenho());
        }
    }
}

TEST_F(Listagem, AHiddenLogoIsNotLoaded) {
    larguras({100});
    logotipo(blob(png(Qt::red)));
    auto r = cria(false);
    r->QRImage1->visible = false;
    r->Relatorio.renderImages(24);
    EXPECT_EQ(r->QRImage1Tag, 0);
    EXPECT_EQ(r->QRImage1->image, relatorio::LogotipoDesenho());
}

}  // namespace
