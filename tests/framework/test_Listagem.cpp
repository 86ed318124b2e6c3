// The listings built from a grid: each column as wide as its heading and values (never the window's
// stretch), placement with the page turned or columns left out and named, hidden columns and alignment
// per family and kind of view, the two page layouts, the document's name, the company logo, and the
// PDF read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "db/Query.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "support/ModalEscape.h"
#include "support/SessionDb.h"
#include "ui/Controls.h"
#include "ui/DataSource.h"
#include "ui/DatasetModel.h"
#include "ui/ReportPreview.h"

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
        VELTA_SOMENTE_EMBUTIDO();
        embutido().execNative(
            "CREATE TABLE LISTA (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, "
            "OBS VARCHAR2(400))");
        for (int id = 1; id <= 3; ++id)
            addRow(id);
        q.setSql({"SELECT ID, NOME, VALOR, DATA, OBS FROM LISTA ORDER BY ID"});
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
    // Columns on these fields, titled as given.
    void colunasEm(const std::vector<std::pair<std::string, QString>>& cs) {
        std::vector<ui::DatasetModel::Column> cols;
        for (const auto& [campo, titulo] : cs)
            cols.push_back({campo, titulo});
        grid->model()->setColumns(std::move(cols));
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
    static QStringList titulos(const TF_Relatorio_Default& r) {
        QStringList out;
        for (const Posicao& p : colunas(r))
            out << p.titulo;
        return out;
    }
    static std::vector<double> rodape(const TF_Relatorio_Default& r) {
        return {unidades(r.QRLabel5->rect.left()), unidades(r.QRSysData1->rect.left()),
                unidades(r.QRLabel6->rect.left()), unidades(r.QRSysData2->rect.left())};
    }
    static std::unique_ptr<TF_Relatorio_Default> vazio(bool cinco) {
        if (cinco)
            return std::make_unique<TF_Listagem5>();
        return std::make_unique<TF_Listagem>();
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
        for (bool cinco : {false, true}) {
            SCOPED_TRACE(cinco ? "TF_Listagem5" : "TF_Listagem");
            auto r = vazio(cinco);
            for (std::size_t i = 0; i < c.larguras.size(); ++i)
                listagem::AdicionaColuna(*r, QStringLiteral("C%1").arg(i + 1), "NOME", c.larguras[i],
                                         Qt::AlignLeft, Qt::AlignLeft);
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

// A list stretches a column to fill its window; the printout is the list's, not the window's.
TEST_F(Listagem, TheSameListPrintsTheSameWhateverTheWindow) {
    colunasEm({{"ID", "Código"}, {"NOME", "Nome"}, {"VALOR", "Valor"}, {"DATA", "Data"}});
    grid->setListStyle();
    grid->setStretchColumn(1);
    grid->show();
    std::vector<int> naTela;
    std::vector<std::vector<Posicao>> impressas[2];
    std::vector<QPageLayout::Orientation> paginas[2];
    for (int largura : {400, 1180, 1600}) {
        grid->resize(largura, 300);
        QApplication::processEvents();
        naTela.push_back(grid->columnWidth(1));
        for (bool cinco : {false, true}) {
            auto r = cria(cinco, Tipo::TableView);
            impressas[cinco].push_back(colunas(*r));
            paginas[cinco].push_back(r->Relatorio.orientation);
        }
    }
    ASSERT_LT(naTela[0], naTela[1]);
    ASSERT_LT(naTela[1], naTela[2]) << "the stretched column follows the window";
    for (bool cinco : {false, true}) {
        SCOPED_TRACE(cinco ? "TF_Listagem5" : "TF_Listagem");
        ASSERT_EQ(impressas[cinco][0].size(), 4u);
        EXPECT_EQ(impressas[cinco][1], impressas[cinco][0]);
        EXPECT_EQ(impressas[cinco][2], impressas[cinco][0]);
        EXPECT_EQ(paginas[cinco], std::vector<QPageLayout::Orientation>(3, QPageLayout::Portrait));
        EXPECT_LT(impressas[cinco][0][1].width, 100) << "\"Nome N\" needs no more";
    }
}

// Each column is as wide as the widest of its heading (bold) and its values as printed, among all the
// rows, and never much more; up to a third of the landscape band, where a longer value ends in "…". At
// every resolution the report is drawn at, nothing is cut.
TEST_F(Listagem, EachColumnFitsItsHeadingAndWidestValue) {
    for (int id = 4; id <= 150; ++id)
        addRow(id);
    const QString longo = QStringLiteral("Cheque devolvido por divergência de assinatura");
    const QString enorme = QString(longo + QStringLiteral(" / ")).repeated(3);
    exec("UPDATE LISTA SET NOME = 'Fornecedor com um nome longo Ltda', VALOR = 98765.43 WHERE ID = 150");
    exec("UPDATE LISTA SET OBS = :1 WHERE ID = 140", {enorme.toStdString()});
    exec("UPDATE LISTA SET OBS = :1 WHERE ID = 149", {longo.toStdString()});
    reabre();
    struct Case {
        const char* nome;
        std::string campo;
        QString titulo;
        QString maisLargo;  // empty: the heading
        bool corta;
    };
    const Case cases[] = {
        {"the heading is wider", "ID", QStringLiteral("Código do lançamento"), QString(), false},
        {"the last row's value is wider", "NOME", QStringLiteral("Nome"),
         QStringLiteral("Fornecedor com um nome longo Ltda"), false},
        {"an amount", "VALOR", QStringLiteral("Vl"), QStringLiteral("98765,43"), false},
        {"a date", "DATA", QStringLiteral("Dt"), QStringLiteral("28/03/2025"), false},
        {"too wide for a third of the page", "OBS", QStringLiteral("Observação"), enorme, true},
    };
    QImage tela(1, 1, QImage::Format_RGB32);
    tela.setDotsPerMeterX(qRound(96 / 0.0254));
    tela.setDotsPerMeterY(qRound(96 / 0.0254));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        colunasEm({{c.campo, c.titulo}});
        QFont negrito;
        negrito.setPointSizeF(8);
        negrito.setBold(true);
        QFont normal;
        normal.setPointSizeF(8);
        const double precisa = c.maisLargo.isEmpty()
                                   ? QFontMetricsF(negrito, &tela).horizontalAdvance(c.titulo)
                                   : QFontMetricsF(normal, &tela).horizontalAdvance(c.maisLargo);
        for (bool cinco : {false, true}) {
            SCOPED_TRACE(cinco ? "TF_Listagem5" : "TF_Listagem");
            auto r = cria(cinco);
            const std::vector<Posicao> impressas = colunas(*r);
            ASSERT_EQ(impressas.size(), 1u);
            const double largura = impressas[0].width;
            if (c.corta) {
                EXPECT_EQ(largura, 348);
            } else {
                EXPECT_GE(largura, precisa);
                EXPECT_LE(largura, precisa + 8) << "no wider than it needs";
            }
            for (double dpi : {96.0, 150.0, 300.0, 600.0}) {
                SCOPED_TRACE(dpi);
                const ui::ReportPages paginas = r->Relatorio.layout(dpi);
                ASSERT_EQ(paginas.count(), 3);
                QStringList textos;
                for (int i = 0; i < paginas.count(); ++i)
                    textos << paginas.texts(i);
                EXPECT_TRUE(textos.contains(c.titulo));
                if (c.maisLargo.isEmpty())
                    continue;
                EXPECT_EQ(textos.contains(c.maisLargo), !c.corta);
                if (c.corta) {
                    const auto cortado = std::find_if(textos.begin(), textos.end(), [&](const QString& t) {
                        return t.endsWith(QChar(0x2026)) && enorme.startsWith(t.chopped(1));
                    });
                    EXPECT_NE(cortado, textos.end()) << "the long value ends in an ellipsis";
                    EXPECT_TRUE(textos.contains(longo)) << "a value that fits is whole";
                }
            }
        }
    }
}

// When even landscape cannot hold the columns, those left out are named under the title of every
// page; a narrower column after them still prints.
TEST_F(Listagem, ColumnsLeftOutAreNamedOnThePage) {
    for (int id = 4; id <= 150; ++id)
        addRow(id);
    exec("UPDATE LISTA SET OBS = :1", {QString(QStringLiteral("Observação ")).repeated(12).toStdString()});
    reabre();
    struct Case {
        const char* nome;
        std::vector<std::pair<std::string, QString>> colunas;
        QStringList impressas;
        QString aviso;  // empty: none
    };
    const Case cases[] = {
        {"all fit",
         {{"ID", "Código"}, {"OBS", "Obs A"}, {"NOME", "Nome"}},
         {"Código", "Obs A", "Nome"},
         QString()},
        {"the last two",
         {{"OBS", "Obs A"}, {"OBS", "Obs B"}, {"OBS", "Obs C"}, {"OBS", "Obs D"}},
         {"Obs A", "Obs B"},
         QStringLiteral("Colunas omitidas por falta de espaço: Obs C, Obs D")},
        {"one, and a narrower one after it prints",
         {{"NOME", "Nome"}, {"OBS", "Obs A"}, {"OBS", "Obs B"}, {"OBS", "Obs C"}, {"VALOR", "Valor"}},
         {"Nome", "Obs A", "Obs B", "Valor"},
         QStringLiteral("Coluna omitida por falta de espaço: Obs C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        colunasEm(c.colunas);
        for (bool cinco : {false, true}) {
            SCOPED_TRACE(cinco ? "TF_Listagem5" : "TF_Listagem");
            auto r = cria(cinco);
            r->QRLabel1->text = QStringLiteral("Listagem de Teste");
            EXPECT_EQ(titulos(*r), c.impressas);
            const ui::ReportElement* aviso = r->QRBand2->find(QStringLiteral("lblColunasOmitidas"));
            ASSERT_EQ(aviso != nullptr, !c.aviso.isEmpty());
            const ui::ReportPages paginas = r->Relatorio.layout();
            ASSERT_GE(paginas.count(), 2);
            for (int i = 0; i < paginas.count(); ++i)
                EXPECT_EQ(paginas.texts(i).contains(c.aviso), !c.aviso.isEmpty()) << "page " << i + 1;
            if (!aviso)
                continue;
            EXPECT_EQ(r->Relatorio.orientation, QPageLayout::Landscape);
            // Under the title and right of the logo, inside the header band and the page.
            EXPECT_GE(aviso->rect.top(), r->QRLabel1->rect.bottom() - 1e-9);
            EXPECT_LE(aviso->rect.bottom(), r->QRBand2->height + 1e-9);
            EXPECT_GE(aviso->rect.left(), r->QRImage1->rect.right());
            EXPECT_NEAR(aviso->rect.right(), r->Relatorio.bandWidth(), 1e-9);
        }
    }
}

TEST_F(Listagem, HiddenColumnsPerFamilyAndView) {
    colunasEm({{"ID", "Código"}, {"NOME", "Nome"}, {"VALOR", "Valor"}});
    grid->setColumnHidden(1, true);
    struct Case {
        bool cinco;
        Tipo tipo;
        QStringList impressas;
    };
    const QStringList todas = {"Código", "Nome", "Valor"}, visiveis = {"Código", "Valor"};
    const Case cases[] = {
        {false, Tipo::Grid, visiveis},
        {true, Tipo::Grid, todas},
        {true, Tipo::TableView, todas},
        {true, Tipo::BandedTableView, visiveis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cinco ? "TF_Listagem5 " : "TF_Listagem ") + std::to_string(int(c.tipo)));
        EXPECT_EQ(titulos(*cria(c.cinco, c.tipo)), c.impressas);
        EXPECT_TRUE(grid->isColumnHidden(1)) << "the grid is left as it was";
    }
}

TEST_F(Listagem, ColumnsFollowTheGridsOrderOnScreen) {
    colunasEm({{"ID", "Código"}, {"NOME", "Nome"}});
    grid->horizontalHeader()->moveSection(1, 0);
    EXPECT_EQ(titulos(*cria(false)), (QStringList{"Nome", "Código"}));
}

// Texts and dates to the left, amounts and other numbers to the right, each heading over its data; a
// plain grid's column keeps an alignment of its own.
TEST_F(Listagem, AlignmentByKind) {
    grid->model()->setColumns({{"ID", "Código"},
                               {"NOME", "Nome"},
                               {"VALOR", "Valor"},
                               {"DATA", "Data"},
                               {"NOME", "Centro", {}, Qt::AlignHCenter}});
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const Qt::Alignment E = Qt::AlignLeft, D = Qt::AlignRight, C = Qt::AlignHCenter;
    struct Case {
        bool cinco;
        Tipo tipo;
        std::vector<Qt::Alignment> esperado;
    };
    const Case cases[] = {
        {false, Tipo::Grid, {D, E, D, E, C}},
        {true, Tipo::Grid, {D, E, D, E, E}},
        {true, Tipo::TableView, {D, E, D, E, E}},
        {true, Tipo::BandedTableView, {D, E, D, E, E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cinco ? "TF_Listagem5 " : "TF_Listagem ") + std::to_string(int(c.tipo)));
        auto r = cria(c.cinco, c.tipo);
        std::vector<Qt::Alignment> titulos, dados;
        for (const auto& e : r->Relatorio.columnHeader.elements())
            titulos.push_back(static_cast<const ui::ReportText&>(*e).alignment & Qt::AlignHorizontal_Mask);
        for (const auto& e : r->Relatorio.detail.elements())
            dados.push_back(static_cast<const ui::ReportText&>(*e).alignment & Qt::AlignHorizontal_Mask);
        EXPECT_EQ(dados, c.esperado);
        EXPECT_EQ(titulos, c.esperado);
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
    colunasEm({{"NOME", "C1"}});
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
        if (paginas.count() > 0) {
            EXPECT_EQ(paginas.texts(0),
                      (QStringList{"Título do Relatório", "C1", QString::fromUtf8(c.sistema),
                                   "Emissão:", "07/04/2025 09:30:15", "Página:", "1"}));
        }
    }
}

// A listing written to PDF and read back: its pages, title, headings, rows and footer; a wide one on
// landscape paper with the whole band of rules and title.
TEST_F(Listagem, PdfReadBack) {
    for (int id = 4; id <= 150; ++id)
        addRow(id);
    reabre();
    QTemporaryDir dir;
    // Headings wide enough for five to pass a portrait page.
    std::vector<std::pair<std::string, QString>> largas = {{"NOME", "C1"}};
    for (int i = 2; i <= 6; ++i)
        largas.emplace_back("NOME", QStringLiteral("C%1 com um título bem comprido").arg(i));
    struct Case {
        bool cinco;
        std::vector<std::pair<std::string, QString>> colunas;
        bool paisagem;
        int paginas;  // 150 rows
    };
    const Case cases[] = {
        {false, {{"NOME", "C1"}, {"VALOR", "Valor"}}, false, 3},
        {true, largas, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cinco);
        colunasEm(c.colunas);
        auto r = cria(c.cinco);
        r->QRLabel1->text = QStringLiteral("Listagem de Teste");
        r->Relatorio.issued = QDateTime(QDate(2025, 4, 7), QTime(9, 30, 15));
        const QString path = dir.filePath(QStringLiteral("listagem%1.pdf").arg(c.cinco));
        const int paginas = r->Relatorio.writePdf(path);
        EXPECT_EQ(paginas, c.paginas);
        // Title and rules span the band of the page as printed.
        EXPECT_NEAR(r->QRLabel1->rect.right(), r->Relatorio.bandWidth(), 1e-9);
        if (auto* topo = r->QRBand4->find(QStringLiteral("QRBand4Topo"))) {
            EXPECT_NEAR(topo->rect.right(), r->Relatorio.bandWidth(), 1e-9);
        }
        const QString info = executa("pdfinfo", {path});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Listagem de Teste\\n"))))
            << info.toStdString();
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

// The document takes the title printed on it once the caller gave one: the preview's caption and the
// PDF "Salvar PDF" offers, made a file name.
TEST_F(Listagem, TheDocumentIsNamedAfterItsTitle) {
    colunasEm({{"NOME", "Nome"}});
    struct Case {
        bool cinco;
        QString titulo;  // empty: left as designed
        QString janela, arquivo;
    };
    const Case cases[] = {
        {true, QStringLiteral("Listagem Borderô"), QStringLiteral("Listagem Borderô"),
         QStringLiteral("Listagem Borderô.pdf")},
        {false, QStringLiteral("Listagem Contas: 1/2 "), QStringLiteral("Listagem Contas: 1/2 "),
         QStringLiteral("Listagem Contas_ 1_2.pdf")},
        {true, QString(), QStringLiteral("Visualização"), QStringLiteral("Visualização.pdf")},
        {false, QString(), QStringLiteral("Visualização"), QStringLiteral("Visualização.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arquivo.toStdString());
        auto r = cria(c.cinco);
        if (!c.titulo.isEmpty())
            r->QRLabel1->text = c.titulo;
        ui::ReportPreview preview(r->Relatorio);
        EXPECT_EQ(preview.windowTitle(), c.janela);
        EXPECT_EQ(preview.pdfFileName(), c.arquivo);
        QString oferecido;
        QTimer::singleShot(0, &preview, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                oferecido = QFileInfo(d->selectedFiles().value(0)).fileName();
                d->reject();
            }
        });
        const testsupport::ModalEscape escape;
        preview.B_SalvarPdf->click();
        EXPECT_EQ(oferecido, c.arquivo) << "the file dialog's proposal";
    }
}

TEST_F(Listagem, TheCompanyLogoIsLoadedOncePerReport) {
    colunasEm({{"NOME", "C1"}});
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
    colunasEm({{"NOME", "C1"}});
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
    colunasEm({{"NOME", "C1"}});
    struct Case {
        const char* nome;
        std::function<void()> prepara;
    };
    const Case cases[] = {
        {"not a picture", [this] { logotipo(blob("isto não é uma imagem")); }},
        {"no logo", [this] { logotipo(db::Value()); }},
        {"no company row", [this] { exec("DELETE FROM VELTA_FIS.EMPRESA"); }},
        {"no table", [this] { embutido().execNative("DROP TABLE EMPRESA"); }},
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
    colunasEm({{"NOME", "C1"}});
    logotipo(blob(png(Qt::red)));
    auto r = cria(false);
    r->QRImage1->visible = false;
    r->Relatorio.renderImages(24);
    EXPECT_EQ(r->QRImage1Tag, 0);
    EXPECT_EQ(r->QRImage1->image, relatorio::LogotipoDesenho());
}

}  // namespace
