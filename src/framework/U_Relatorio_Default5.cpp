#include "framework/U_Relatorio_Default5.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* AOwner) : TF_Relatorio_Default(AOwner) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    Relatorio.title = QStringLiteral("Visualização");
    Relatorio.printIfEmpty = true;
    QRLabel4->text = QStringLiteral(" VELTA - Sistemas Corporativos");
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;
