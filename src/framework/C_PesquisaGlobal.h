// The lookup whose caller writes the statement, searching through its bound parameter WordSearch;
// returns one column of the chosen row and keeps the whole row for GetResults.
#pragma once

#include <vector>

#include "framework/C_PesquisaBase.h"

class QRadioButton;

namespace pesquisa {
// The WordSearch parameter for a typed text: upper-cased a to z, trimmed, decorated by the mode
// (0 "Conteúdo", 1 "Iniciado por", 2 "Finalizado por").
QString padraoWordSearch(int modo, const QString& texto);
// The statement ordered by the quoted field: the word-search condition kept, the same field again
// toggling between ascending and descending.
QString OrdenaTexto(const QString& texto, const QString& campo);
}  // namespace pesquisa

class TF_PesquisaGlobal : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal(QWidget* AOwner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    QRadioButton* RadioButton1;  // Conteúdo
    QRadioButton* RadioButton2;  // Iniciado por
    QRadioButton* RadioButton3;  // Finalizado por
    ui::TEdit* Word_Search;
    ui::TSpeedButton* B_Pesquisa;

    // Shown modally; the value of column ResultField of the confirmed row, null after Cancel.
    db::Value Open();
    // Column index (1-based) of the row confirmed at the last OK.
    db::Value GetResults(int index) const;
    // What showing does before the modal loop: the panel, the parameter, the query opened.
    void Prepara();
    void Pesquisa() override;

private:
    std::vector<db::Value> Results;
};

// Orders a grid's query by the clicked column, toggling the direction; a statement the server
// refuses is put back ("Erro no filtro!") and the event ends silently.
void OrdenaGrid(ui::TDBGrid* grid, int coluna);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
