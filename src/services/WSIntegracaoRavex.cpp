// The trip and delivery tracking service in its three bindings: SOAP, and the HTTP GET and POST
// bindings of the operations whose arguments are all strings. Login and Senha come first everywhere;
// the other arguments and which operations return Retorno2 are left to the description (SoapPending.h).
// The namespace is the provider's URI, a setting.
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr NsDef kNs{Base::Ravex};

constexpr PropertyDef kRetorno[] = {
    {"Id", Kind::Integer},
    {"Mensagem", Kind::String, nullptr, Optional},
    {"Identificador", Kind::String, nullptr, Optional},
};
// Most operations' result, and its global element's class Retorno.
constexpr RecordDef kRecords[] = {{"Retorno2", "Retorno", kNs, kRetorno, Qualified | Pair}};

constexpr ArgumentDef kCredenciais[] = {{"Login"}, {"Senha"}};

constexpr OperationDef kSoap[] = {
    {"sgrImportarProgramacao", kCredenciais},
    {"sgrAdicionarProgramacao", kCredenciais},
    {"sgrCancelaProgramacao", kCredenciais},
    {"sgrEditarProgramacao", kCredenciais},
    {"sgrRetornaReservasCliente", kCredenciais},
    {"Autenticar", kCredenciais},
    {"ImportarViagem", kCredenciais},
    {"ImportarVendedor", kCredenciais},
    {"ImportarGerente", kCredenciais},
    {"ImportarSupervisor", kCredenciais},
    {"ImportarPromotor", kCredenciais},
    {"ImportarMotorista", kCredenciais},
    {"GravarLog", kCredenciais},
    {"ImportarCliente", kCredenciais},
    {"ImportarTransportadora", kCredenciais},
    {"ImportarProduto", kCredenciais},
    {"RetornarViagemDevolucao", kCredenciais},
    {"CancelarViagem", kCredenciais},
    {"ConsultaIndicadores", kCredenciais},
    {"ImportarRoteiroViagem", kCredenciais},
    {"RetornarAnomalias", kCredenciais},
    {"RetornarNFsEntregues", kCredenciais},
    {"RetornarStatusVeiculo", kCredenciais},
    {"ConsultarPlacaDisponivel", kCredenciais},
    {"ImportarViagemFaturada", kCredenciais},
    {"ImportarViagemPlanejada", kCredenciais},
    {"CancelarViagemPlanejada", kCredenciais},
};

constexpr OperationDef kHttp[] = {
    {"sgrCancelaProgramacao", kCredenciais},
    {"sgrRetornaReservasCliente", kCredenciais},
    {"Autenticar", kCredenciais},
    {"GravarLog", kCredenciais},
    {"RetornarViagemDevolucao", kCredenciais},
    {"CancelarViagem", kCredenciais},
    {"RetornarAnomalias", kCredenciais},
    {"RetornarNFsEntregues", kCredenciais},
    {"RetornarStatusVeiculo", kCredenciais},
    {"ConsultarPlacaDisponivel", kCredenciais},
    {"CancelarViagemPlanejada", kCredenciais},
};

constexpr InterfaceDef kInterfaces[] = {
    {"SiviraFullWebServiceSoap", kNs, {Base::Ravex, "/%operationName%"}, Style::Document, "utf-8", kSoap},
    {"SiviraFullWebServiceHttpGet", kNs, {}, Style::Rpc, "utf-8", kHttp},
    {"SiviraFullWebServiceHttpPost", kNs, {}, Style::Rpc, "utf-8", kHttp},
};

const Registrar registra{"WSIntegracaoRavex", {kRecords}, {}, kInterfaces};

}  // namespace

}  // namespace services
