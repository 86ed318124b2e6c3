// The library's error dialog, and Translate, the handler every error of a library form ends in: the
// database gives the text to show; accounting inconsistencies ("CTB_ONLINE") open their report.
#pragma once

#include <QString>
#include <exception>
#include <string>
#include <vector>

#include "ui/Forms.h"

class QLabel;

class TF_Erro : public ui::TForm {
public:
    explicit TF_Erro(QWidget* AOwner = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    ui::TSpeedButton* SpeedButton1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Copiarinformaestcnicas1;
    ui::TMenuItem* Fechar1;

    // The raw text of the last error shown.
    QString sMensagemTecnica;

    void Translate(QObject* Sender, std::exception_ptr E);
    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);
    // What Copiarinformaestcnicas1Click puts on the clipboard.
    QString InformacoesTecnicas() const;

    // The statements Translate and Inconsistencias send, so that tests run these very texts.
    static const std::vector<std::string> kMensagemErro;
    static const std::string kGravaInconsistencia;
    static const std::string kZeraInconsistencia;

private:
    void Inconsistencias();
};

extern TF_Erro* F_Erro;
