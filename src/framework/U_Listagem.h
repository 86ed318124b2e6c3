// The conference listing of a plain data-aware grid: one printed column per visible grid column, built
// at run time on the default page layout; and the column placement both listing families share.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "db/Value.h"
#include "framework/U_Relatorio_Default.h"

namespace ui {
class TDBGrid;
}

namespace listagem {

// A grid column as the listings read it, in the order the grid shows its columns.
struct Coluna {
    QString titulo;
    std::string campo;
    int largura;  // on screen, pixels; a hidden column's as it would show
    bool visivel;
    db::FieldType tipo;
    Qt::Alignment alinhamentoTitulo;  // horizontal, as the grid shows them
    Qt::Alignment alinhamentoDados;
};
std::vector<Coluna> Colunas(ui::TDBGrid& grade);

// Adds a heading to the column header band and a data text under it to the detail band, the first at 1
// and each next 10 units right of the rightmost; a column passing a portrait band turns the page
// landscape and moves the footer's issue date and page number 328 units right; a column passing the
// landscape band too is taken out again. False when the column was left out.
bool AdicionaColuna(TF_Relatorio_Default& relatorio, const QString& titulo, const std::string& campo,
                    int largura, Qt::Alignment alinhamentoTitulo, Qt::Alignment alinhamentoDados);

}  // namespace listagem

class TF_Listagem : public TF_Relatorio_Default {
public:
    explicit TF_Listagem(QObject* AOwner = nullptr);
    ~TF_Listagem() override;

    ui::ReportBand* ColumnHeaderBand1;
    ui::ReportBand* DetailBand1;

    // Lists Grid's dataset with Grid's visible columns; without a dataset the report stays empty.
    void CriaRelatorio(ui::TDBGrid* Grid);
};
