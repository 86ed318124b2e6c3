// The lookup over any statement the caller hands to Open, searched by column, operator and case.
#pragma once

#include "framework/C_PesquisaBase.h"

class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
public:
    explicit TF_PesquisaGlobal2(QWidget* AOwner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    ui::TSpeedButton* B_Pesquisa;

    // The value of column ResultField of the confirmed row; null after Cancel.
    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style);
    // What Open does before the modal loop.
    void Prepara(const std::string& SQL, int DefaultField, int DefaultOperator, pgStyle Style);
    void Pesquisa() override { Localiza(); }

protected:
    bool enterPesquisa(QWidget* focus) const override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
