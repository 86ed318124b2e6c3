// The lookup that returns a list: one value, or with multi-selection the values of every marked row
// (column SEL of the statement, marked in the cache only); an active/inactive filter on an ATIVO
// column; parametrosPesquisa back at its defaults after every use.
#pragma once

#include <memory>

#include "db/UpdateSql.h"
#include "framework/C_PesquisaBase.h"

class QCheckBox;

struct TParametrosPesquisa {
    std::string Sql;
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;  // "Contendo"
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // not read: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaColunas {
public:
    explicit TF_PesquisaGlobal5Report(QWidget* AOwner = nullptr);

    TParametrosPesquisa parametrosPesquisa;
    ui::TSpeedButton* B_Localiza;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    ui::TSpeedButton* b_SelecionarTodos;
    ui::TSpeedButton* b_DesmarcarTodos;
    ui::TSpeedButton* b_InverterSelecao;
    db::UpdateSql UPD_Query;  // holds no statements: the marks never reach the database
    int Tag = 0;

    // Null after Cancel or any error; the caller owns the list.
    std::unique_ptr<QStringList> Open();
    // What Open does before the modal loop (steps up to the first search at show).
    void Prepara();
    void LimpaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }
    void Pesquisa() override;
    // 1 for every row, 0 for every row, or inverted.
    void Marca(int modo);
    void MarcaLinha(int linha);
    // The list OK builds.
    std::unique_ptr<QStringList> Resultado();

private:
    void MontaSQLBase();
    QWidget* ClientAreaDe() const;
    bool primeiraPesquisa_ = false;
    bool confirmado_ = false;  // the first search at show found one row
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
