// The lookup the bordero forms use: any statement, searched by column, operator and case; a search
// that finds one row confirms it; a ROWID column is neither shown nor offered but still counts.
#pragma once

#include "framework/C_PesquisaBase.h"

class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
public:
    explicit TF_PesquisaGlobal5(QWidget* AOwner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    int Tag = 0;  // 1 while the search panel is in use
    ui::TSpeedButton* B_Localiza;

    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const QString& OrderField);
    // What Open does before the modal loop.
    void Prepara(const std::string& SQL, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString& OrderField);
    // The common search; then one row confirms it, two or more end the event on the first.
    void Pesquisa() override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
