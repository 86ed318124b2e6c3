// The base of simple windows that only close: sizeable, key preview, "&Sair" (Esc) and Enter moving
// to the next control.
#pragma once

#include "framework/C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(QWidget* AOwner = nullptr);

    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu3;
    ui::TMenuItem* Sair1;

    void FormCreate(QObject* Sender);
    void FormKeyPress(QObject* Sender, char& Key);
    void B_SairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);
};

// Enter in a form with key preview: in a data-aware grid the selected column moves right (from the
// last back to the first) and the key goes on; in a memo it stays a new line; elsewhere it is
// swallowed and the focus moves to the next control.
void EnterComoTab(QWidget* Form, char& Key);
