// The transport management platform's NFe interface: its operations and the types its messages carry.
#include "services/WSComum.h"

namespace services {

namespace {

using namespace transporte;

constexpr OperationDef kOperacoes[] = {
    {"BuscarNotasFiscaisVinculadas"},
    {"EnviarStreamImagemCanhoto"},
    {"EnviarImagemCanhotoLeituraOCR"},
    {"EnviarImagemCanhoto"},
    {"BuscarCargasAguardandoNotasFiscais"},
    {"ConfirmarRecebimentoCargaAguardandoNotasFiscais"},
    {"EnviarArquivoXMLNFe"},
    {"IntegrarNotasFiscais"},
    {"IntegrarNotasFiscaisComAverbacaoeValePedagio"},
    {"IntegrarNotaFiscal"},
    {"InformarCancelamentoNotaFiscal"},
    {"IntegrarNotaFiscalPorPedido"},
    {"SolicitarNotasFiscais"},
    {"BuscarCanhotosAvulsos"},
    {"BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario"},
    {"ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario"},
    {"ExcluirNotaFiscalPorChave"},
    {"ExcluirNotaFiscal"},
    {"RemoverNotaFiscal"},
    {"InformarNotasFiscaisPorNumeroControle"},
    {"InformarDadosContabeisNotaFiscal"},
    {"IntegrarDadosNotasFiscais"},
    {"EnviarStreamImagemOcorrencia"},
    {"EnviarDigitalizacaoCanhoto"},
    {"EnviarImagemOcorrencia"},
    {"BuscarCanhotosNotasFiscaisDigitalizados"},
    {"ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais"},
    {"BuscarCanhoto"},
    {"BuscarCanhotoPorChaveNFe"},
    {"SolicitarCancelamentoDoPedido"},
    {"EnvioNFeColeta"},
    {"BuscarNotasPorNumeroCarga"},
    {"EnviarXMLNotaFiscal"},
    {"VincularNotaFiscal"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"INFe", {Base::Service}, {Base::Service, "INFe/%operationName%"}, Style::Document, "utf-8", kOperacoes,
     true, {}, kRetornoNs},
};

const Registrar registra{"WSNFe", {kEnvelopes, kFamilias}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
