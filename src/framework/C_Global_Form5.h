// The plain base window: single border, centred, the white tool bar panel on top. No behaviour.
#pragma once

#include "framework/ToolBar.h"
#include "ui/Forms.h"

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

class TF_Global_Form5 : public ui::TForm {
public:
    explicit TF_Global_Form5(QWidget* AOwner = nullptr);

    ui::TPanel* Panel_ToolBar;
    ui::TPanel* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    ui::TPanel* Panel_Separator_1;
    // Where a derived form puts its own controls, below the tool bar.
    QWidget* ClientArea;

    // A flat tool bar button (70 by 26 here; navy bold caption) added at the end of ToolBar1.
    ui::TSpeedButton* addToolButton(const QString& name, const QString& caption, const QString& hint,
                                    int width = 70);

protected:
    TToolBarPanel bar_;
    QVBoxLayout* clientLayout_;
};
