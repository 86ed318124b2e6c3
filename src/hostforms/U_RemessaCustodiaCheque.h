// The host's screen that sends a check-custody batch to the bank: the batch list, the batch's checks,
// the file path, and the export call around which the batch is stamped as sent.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/C_EntryGrid2.h"
#include "hostforms/ValidacaoCheque.h"
#include "ui/DataSource.h"
#include "ui/SaveDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class TDBGrid;
}

// A browse form: filter, title ordering and the listing reach the batch list.
class TF_RemessaCustodiaCheque : public TF_EntryGrid2 {
    Q_OBJECT
public:
    enum Opcao { Pendentes = 0, Enviados = 1 };

    // databaseName: the alias of the host's database the queries run on.
    explicit TF_RemessaCustodiaCheque(const std::string& databaseName = "Velta_Host",
                                      QWidget* parent = nullptr);
    ~TF_RemessaCustodiaCheque() override;

    // Non-visual components. The plug-in reads Q_MainTable, Q_RemessaChequesCustodia and
    // ArquivoRemessa of this one declaration; keep them and the members between them in this order.
    db::Query Q_MainTable;               // batches of one status, cached updates through UpdMainTable
    ui::DataSource DS_MainTable;         // Q_MainTable for the batch grid
    ui::SaveDialog SaveDialog1;          // where the file goes
    db::Query Q_RemessaChequesCustodia;  // the current batch's checks, shaped for the file
    db::UpdateSql UpdMainTable;          // writes back USUARIO_ENVIO, DATA_ENVIO, SITUACAO
    QString ArquivoRemessa;              // full path of the file being written
    ui::DataSource DS_RemessaChequesCustodia;

    // The plug-in's ex_remessa_custodia_cheque_bradesco, installed by the host; it receives the address
    // of a variable holding this form.
    std::function<void(TF_RemessaCustodiaCheque**)> exportRemessa;

    // The status listed ("Pendentes" 'P', "Enviados" 'E'); changing it reopens the list.
    Opcao opcao() const { return opcao_; }
    void setOpcao(Opcao o);
    // (Re)opens the list of the current status, staying on the same batch when it is still listed.
    void AbreLotes();
    // Opens the list when needed and moves to the batch; false when the list does not hold it.
    bool selectBatch(int idCustodiaCheque);

    // Sends the current batch to path: refuses a sent or empty batch (message, then db::Abort); with checks
    // the bank would refuse, asks first (No, the default, is db::Abort with nothing changed); stamps
    // DATA_ENVIO with the server time, calls the export, stamps USUARIO_ENVIO and SITUACAO 'E' and saves
    // in one transaction. Any failure, db::Abort included, leaves the batch unstamped and propagates.
    // What was sent: the batch, its checks, the total as the list shows it and the file written.
    struct Envio {
        long long lote = 0;
        int cheques = 0;
        QString total;
        QString arquivo;
    };
    // The file's path is also stored in the batch's ARQUIVO, in the same transaction.
    Envio Enviar(const QString& path);
    // The two lines that tell a user what was sent, on the screen and on the command line.
    static QString TextoEnviado(const Envio& e);

    // A check of the current batch whose magnetic line or issuer document the bank would refuse, with the
    // values as fetched for the file.
    struct ChequeComProblema {
        long long item;
        std::string barra, documento;
        std::string_view motivo;
    };
    // The current batch's checks with problems, in the grid's order; checked each time the checks are
    // fetched.
    const std::vector<ChequeComProblema>& ChequesComProblema() const { return problemas_; }
    // The status text of one of the current batch's items ("OK", "CMC-7 inválido", ...); empty for others.
    QString SituacaoCheque(long long item) const;

    // The batch list, the batch's checks and the stamp, so that tests run these very texts.
    static const std::vector<std::string> kLotes;
    static const std::vector<std::string> kCheques;
    static const std::vector<std::string> kGravaLote;
    static const std::vector<std::string> kGravaArquivo;

    // Visual components.
    QGroupBox* GB_Situacao;
    QRadioButton* RB_Pendentes;
    QRadioButton* RB_Enviados;
    QLabel* lblLotes;
    ui::TDBGrid* grdLotes;
    QLabel* lblCheques;
    ui::TDBGrid* grdCheques;
    QLabel* lblProblemas;  // how many of the batch's checks have problems
    QPushButton* B_Enviar;

protected:
    void Traduz() override;

private:
    void B_EnviarClick();
    void RG_SituacaoClick();
    void Q_MainTableAfterScroll(db::Query& q);
    void VerificaLote();
    void ConfirmaProblemas();
    Envio Grava(const QString& path);
    void AbreCheques();
    // "Enviar" only for a pending batch on the pending list; the file column only on the sent list.
    void AtualizaControles();
    void ConfereCheques();
    void MostraProblemas();
    QString NomeSugerido() const;

    Opcao opcao_ = Pendentes;
    std::unordered_map<long long, custody::StatusCheque> situacoes_;  // by ID_CUSTODIA_CHEQUE_ITEM
    std::vector<ChequeComProblema> problemas_;
};
