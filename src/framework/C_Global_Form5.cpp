#include "framework/C_Global_Form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QFont navyBold(QFont f) {
    f.setBold(true);
    return f;
}

}  // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* AOwner) : ui::TForm(AOwner) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(398, 210);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new ui::TPanel(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    Panel_ToolBar->setFixedHeight(37);
    auto* tb = new QVBoxLayout(Panel_ToolBar);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(0);
    Panel_TopToolBar = new ui::TPanel(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    tb->addWidget(Panel_TopToolBar);
    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    toolBarLayout_ = new QHBoxLayout(ToolBar1);
    toolBarLayout_->setContentsMargins(2, 0, 2, 0);
    toolBarLayout_->setSpacing(0);
    toolBarLayout_->addStretch();
    tb->addWidget(ToolBar1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    tb->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    Panel_Separator_1 = new ui::TPanel(this);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(1);
    outer->addWidget(Panel_Separator_1);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(ClientArea);
    clientLayout_->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(ClientArea, 1);
}

ui::TSpeedButton* TF_Global_Form5::addToolButton(const QString& name, const QString& caption,
                                                 const QString& hint, int width) {
    auto* b = new ui::TSpeedButton(caption, ToolBar1);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(width, 26);
    b->setFont(navyBold(b->font()));
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(p);
    b->setFocusPolicy(Qt::NoFocus);
    toolBarLayout_->insertWidget(toolBarLayout_->count() - 1, b);
    return b;
}
