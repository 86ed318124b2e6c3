#include "framework/U_Listagem.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>

#include "db/Field.h"
#include "db/Query.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"

using relatorio::mm;
using relatorio::unidades;

namespace listagem {

namespace {

constexpr double kPrimeira = 1;    // where the first column starts
constexpr double kIntervalo = 10;  // between a column and the next
constexpr double kRodape = 328;    // the footer's shift when the page turns
constexpr double kFolga = 1e-6;

Qt::Alignment alinhamento(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Qt::Alignment>())
        return v.value<Qt::Alignment>();
    return Qt::Alignment::fromInt(v.toInt());
}

bool numero(db::FieldType tipo) {
    return tipo == db::FieldType::Integer || tipo == db::FieldType::Number;
}

// The hidden section's width is only kept inside the header: show it for a moment, unannounced.
int largura(QHeaderView& cabecalho, int coluna) {
    if (!cabecalho.isSectionHidden(coluna))
        return cabecalho.sectionSize(coluna);
    const QSignalBlocker calado(&cabecalho);
    cabecalho.showSection(coluna);
    const int w = cabecalho.sectionSize(coluna);
    cabecalho.hideSection(coluna);
    return w;
}

void Paisagem(TF_Relatorio_Default& r) {
    r.Relatorio.orientation = QPageLayout::Landscape;
    for (ui::ReportElement* e :
         std::initializer_list<ui::ReportElement*>{r.QRLabel5, r.QRSysData1, r.QRLabel6, r.QRSysData2})
        e->rect.translate(mm(kRodape), 0);
}

}  // namespace

std::vector<Coluna> Colunas(ui::TDBGrid& grade) {
    ui::DatasetModel* model = grade.model();
    QHeaderView* cabecalho = grade.horizontalHeader();
    const db::Query* q = model->dataset();
    const bool comLinhas = model->rowCount() > 0;
    std::vector<Coluna> out;
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int c = cabecalho->logicalIndex(v);
        Coluna col;
        col.titulo = model->headerData(c, Qt::Horizontal).toString();
        col.campo = model->columnField(c);
        col.largura = largura(*cabecalho, c);
        col.visivel = !grade.isColumnHidden(c);
        const db::Field* f = q ? q->findField(col.campo) : nullptr;
        col.tipo = f ? f->type() : db::FieldType::Unknown;
        const QVariant titulo = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        col.alinhamentoTitulo = (titulo.isValid() ? alinhamento(titulo) : cabecalho->defaultAlignment()) &
                                Qt::AlignHorizontal_Mask;
        // Without rows the model tells no cell's alignment; such a detail never prints.
        col.alinhamentoDados = comLinhas
                                   ? alinhamento(model->data(model->index(0, c), Qt::TextAlignmentRole)) &
                                         Qt::AlignHorizontal_Mask
                                   : (numero(col.tipo) ? Qt::AlignRight : Qt::AlignLeft);
        out.push_back(std::move(col));
    }
    return out;
}

bool AdicionaColuna(TF_Relatorio_Default& r, const QString& titulo, const std::string& campo, int largura,
                    Qt::Alignment alinhamentoTitulo, Qt::Alignment alinhamentoDados) {
    ui::Report& rel = r.Relatorio;
    ui::ReportBand& cabecalho = rel.columnHeader;
    ui::ReportBand& detalhe = rel.detail;
    double left = kPrimeira;
    if (!cabecalho.elements().empty()) {
        double direita = 0;
        for (const auto& e : cabecalho.elements())
            direita = std::max(direita, e->rect.right());
        left = unidades(direita) + kIntervalo;
    }
    const QRectF faixa(mm(left), 0, mm(largura), 0);
    ui::ReportLabel* rotulo =
        cabecalho.addLabel(titulo, faixa.adjusted(0, 0, 0, cabecalho.height),
                           alinhamentoTitulo | Qt::AlignVCenter, ui::ReportFont{8, true});
    rotulo->name = titulo;
    ui::ReportDataText* texto = detalhe.addDataText(campo, faixa.adjusted(0, 0, 0, detalhe.height),
                                                    alinhamentoDados | Qt::AlignVCenter, ui::ReportFont{8});
    texto->name = QString::fromStdString(campo);

    const auto passa = [&] { return unidades(texto->rect.right()) > unidades(rel.bandWidth()) + kFolga; };
    if (passa() && rel.orientation == QPageLayout::Portrait)
        Paisagem(r);
    if (passa()) {
        cabecalho.remove(rotulo);
        detalhe.remove(texto);
        return false;
    }
    return true;
}

}  // namespace listagem

TF_Listagem::TF_Listagem(QObject* AOwner) : TF_Relatorio_Default(AOwner) {
    setObjectName(QStringLiteral("F_Listagem"));
    QRShape1->visible = false;
    ShapeRodape->visible = false;
    ColumnHeaderBand1 = &Relatorio.columnHeader;
    ColumnHeaderBand1->visible = true;
    ColumnHeaderBand1->height = mm(18);
    ColumnHeaderBand1->background = QColor(0xC0, 0xC0, 0xC0);  // silver
    DetailBand1 = &Relatorio.detail;
    DetailBand1->visible = true;
    DetailBand1->height = mm(14);
    DetailBand1->background = Qt::white;
}

TF_Listagem::~TF_Listagem() = default;

void TF_Listagem::CriaRelatorio(ui::TDBGrid* Grid) {
    Relatorio.dataSet = Grid ? Grid->model()->dataset() : nullptr;
    if (!Relatorio.dataSet)
        return;
    for (const listagem::Coluna& c : listagem::Colunas(*Grid))
        if (c.visivel)
            listagem::AdicionaColuna(*this, c.titulo, c.campo, c.largura, c.alinhamentoTitulo,
                                     c.alinhamentoDados);
}
