// The traceability service: receives an XML document for a company. The namespace is the provider's
// URI, a setting.
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr ArgumentDef kXml[] = {{"xml"}, {"codigoEmpresa"}, {"senha"}};
constexpr OperationDef kOperacoes[] = {{"xml", kXml, Kind::String}};

constexpr InterfaceDef kInterfaces[] = {
    {"LeitorCarnesWS", {Base::SafeTrace}, {}, Style::Document, "UTF-8", kOperacoes},
};

const Registrar registra{"WSIntegracaoSafeTrace", {}, {}, kInterfaces};

}  // namespace

}  // namespace services
