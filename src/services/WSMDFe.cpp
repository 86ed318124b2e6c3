// The transport management platform's MDFe interface: its operations and the types its messages carry.
#include "services/WSComum.h"

namespace services {

namespace {

using namespace transporte;

constexpr OperationDef kOperacoes[] = {
    {"BuscarMDFes"},
    {"BuscarMDFesPorCarga"},
    {"BuscarMDFesPorPeriodo"},
    {"BuscarMDFePorProtocolo"},
    {"SolicitarEncerramentoMDFePorChaveCTe"},
    {"EnviarArquivoXMLMDFe"},
    {"ConsultaStatusMDFePorChaveCTe"},
    {"SolicitarEmissaoMDFe"},
    {"BuscarMDFesPorMDFeManual"},
    {"EnviarMDFeAquaviario"},
    {"AtualizarSituacaoMDFeAquaviario"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"IMDFe", {Base::Service}, {Base::Service, "IMDFe/%operationName%"}, Style::Document, "utf-8", kOperacoes,
     true, {}, kRetornoNs},
};

const Registrar registra{"WSMDFe", {kEnvelopes, kFamilias}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
