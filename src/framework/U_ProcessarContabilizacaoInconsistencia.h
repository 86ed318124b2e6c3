// The reasons the database gave for refusing an accounting posting: a grid of the rows of
// VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO and their printed report, headed by company and period.
#pragma once

#include <QString>

#include "db/Query.h"
#include "framework/C_Form5.h"
#include "ui/DataSource.h"
#include "ui/Report.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* AOwner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Company and period printed in the report's heading; filled on create.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Every column of the table plus DESCRICAO, the first 250 characters of DESCRICAO_ERRO; not opened
    // here (the error form opens it).
    db::Query Q_Inconsistencia;
    ui::DataSource DS_Inconsistencia;

    ui::TSpeedButton* B_Imprime;
    ui::TDBGrid* grdInconsistencia;
    // The grid's footer: the row count under "Empresa" ("Total:,0").
    ui::TLabel* lblTotal;

    ui::Report Relatorio;
    ui::ReportLabel* pplbEmpresa;
    ui::ReportLabel* pplbPeriodo;

    void FormCreate(QObject* Sender);
    // Prints on the default printer, without preview.
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(QObject* Sender);

private:
    void MontaRelatorio();
    void AtualizaRodape();
};
