// The transport management platform's CTe interface: its operations and the types its messages carry.
#include "services/WSComum.h"

namespace services {

namespace {

using namespace transporte;

constexpr OperationDef kOperacoes[] = {
    {"BuscarAverbacaoCTes"},
    {"BuscarCTes"},
    {"BuscarCTesTk"},
    {"BuscarCTesPorCarga"},
    {"BuscarCTesPorOcorrencia"},
    {"BuscarCTesPorBoleto"},
    {"BuscarCTesPorPeriodo"},
    {"BuscarCTesPorPeriodoTk"},
    {"BuscarCTesComplementaresAguardandoIntegracao"},
    {"ConfirmarIntegracaoCTeComplementar"},
    {"GerarCCe"},
    {"EnviarCCe"},
    {"ConfirmarRecebimentoCancelamentoCTeComplementar"},
    {"BuscarCTePorProtocolo"},
    {"InformarPrevisaoPagamentoCTe"},
    {"ConfirmarPagamentoCTe"},
    {"BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta"},
    {"BuscarTitulosPorPeriodo"},
    {"BuscarCTeCanceladoPorProtocolo"},
    {"ConfirmarConsultaCTeCancelado"},
    {"BuscarOutrosDocsPorPeriodo"},
    {"BuscarFaturaCTes"},
    {"QuitarTituloCTe"},
    {"BuscarFaturasCTePorProtocolo"},
    {"BuscarNotaFiscal"},
    {"BuscarCTesFaturadosPendenteDeIntegracao"},
    {"ConfirmarIntegracaoCTeFaturado"},
    {"VerificarSituacaoCTe"},
    {"EnviarArquivoXMLCTe"},
    {"AnularCTe"},
    {"IntegrarDadosCTesAnteriores"},
    {"IntegrarCTesAnteriores"},
    {"ReemitirCTesRejeitados"},
    {"RetornarIntegracaoPagamento"},
    {"BuscarCTePorChave"},
    {"EnviarCTeAnterior"},
    {"EnviarDadosAverbacao"},
    {"BuscarDadosAverbacao"},
    {"SalvarDadosDoMercante"},
    {"IntegrarDadosCTeAnteriores"},
    {"RealizarAnulacaoGerencial"},
    {"EnviarCTe"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"ICTe", {Base::Service}, {Base::Service, "ICTe/%operationName%"}, Style::Document, "utf-8", kOperacoes,
     true, {}, kRetornoNs},
};

const Registrar registra{"WSCTe", {kEnvelopes, kFamilias}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
