// The base of the record-editing forms: edits the current row of a browse form's query (cached
// updates), saves and deletes in a transaction, asks before losing changes, and shows the row
// read-only (view mode) to a user without update permission.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ui/Forms.h"

namespace db {
class Query;
}
namespace ui {
class LangLink;
}
class QFrame;

struct TSavedObject {
    QObject* SavedObject = nullptr;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    ui::TNotifyEvent OnShow;
    ui::TNotifyEvent OnEnter;
    ui::TNotifyEvent OnExit;
    std::function<void(QObject*, int&)> OnKeyDown;
};
using TSavedObjects = std::array<TSavedObject, 513>;

class TF_DetailGrid2 : public ui::TForm {
public:
    explicit TF_DetailGrid2(QWidget* AOwner = nullptr);
    ~TF_DetailGrid2() override;

    // Tool bar.
    ui::TPanel* Panel_ToolBar;
    ui::TPanel* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Sair;
    // Menus: the form's, and the one derived forms give their item grids.
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Grava1;
    ui::TMenuItem* Sair1;
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;
    // Where a derived form puts its controls, below the tool bar.
    QWidget* ClientArea;

    db::Query* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // After the apply, before the commit: true after a delete, false after a save.
    std::function<void(bool Exclusao)> OnCommit;
    std::function<void()> OnCancel;

    // Entry methods of the browse form; they take the caller's query.
    void NovoRegistro(db::Query*& MTable);
    void AlteraRegistro(db::Query*& MTable);
    void ExcluiRegistro(db::Query*& MTable);
    void ConsultaRegistro(db::Query*& MTable);

    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    void ExecutaOnExit();

    virtual void B_NovoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender);
    void Grava1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void FormKeyPress(QObject* Sender, char& Key);

    int savedObjectsCount() const { return SavedObjectsCount; }

protected:
    // Captions of the translation component in the active language.
    virtual void Traduz();
    // Whether closing asks "Dados alterados": changes cached or typed. A form whose new rows come
    // with defaults judges by what the user entered.
    virtual bool HaAlteracoes();

private:
    void LePermissoes();
    // Starts a transaction unless one is open; Altera changes MainTable, then the apply, OnCommit and
    // the commit; on failure the rollback and Recupera, and the error goes on.
    void GravaNaTransacao(bool Exclusao, const std::function<void()>& Altera,
                          const std::function<void()>& Recupera);
    static void AjustaObjeto(const TSavedObject& o, bool Enabled, bool ReadOnly);
    void RestauraObjetos();
    void TerminaEdicao();

    std::unique_ptr<TSavedObjects> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    ui::LangLink* siLang_F_DetailGrid2;
};
