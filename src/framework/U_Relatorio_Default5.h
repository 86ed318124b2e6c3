// The page layout of the grid-suite reports: the default layout printed even without rows, titled
// "Visualização", the system's name with a leading blank, and the logo also asked for before every
// page header.
#pragma once

#include "framework/U_Relatorio_Default.h"

class TF_Relatorio_Default5 : public TF_Relatorio_Default {
public:
    explicit TF_Relatorio_Default5(QObject* AOwner = nullptr);
    ~TF_Relatorio_Default5() override;

protected:
    void QRBand2BeforePrint() override { CarregaLogo(); }
};
