// The trip-monitoring service: monitoring requests with drivers, vehicles, trackers and route points.
#include "services/SoapTypes.h"

namespace services {

namespace {

// Every operation takes the session token first; what follows it, the result records and their
// namespaces are left to the provider's description (SoapPending.h).
constexpr ArgumentDef kToken[] = {{"token", Kind::Integer}};

constexpr OperationDef kOperacoes[] = {
    {"InsereSMP", kToken},
    {"BuscaSMP", kToken},
    {"BuscaListaSMP", kToken},
    {"CancelaSMP", kToken},
    {"InserePontoSMP", kToken},
    {"FinalizaSMP", kToken},
    {"BuscaTiposCarga", kToken},
    {"BuscaTipoCarga", kToken},
    {"BuscaSMPPlanoViagem", kToken},
    {"AtualizaPreSMPCarregamento", kToken},
    {"ReprogramaSMP", kToken},
    {"InserePreSMP", kToken},
};

constexpr InterfaceDef kInterfaces[] = {
    {"ISMP", {Base::Service}, {Base::Service, "ISMP/%operationName%"}, Style::Document, "utf-8", kOperacoes, true,
     {}, {Base::Pending}},
};

const Registrar registra{"ApisulLog", {}, {}, kInterfaces};

}  // namespace

}  // namespace services
