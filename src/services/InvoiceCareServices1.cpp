// The NF-e data service: one note's data by its key and the list of a month's notes.
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr ArgumentDef kObterDadosNFe[] = {{"userName"}, {"Password"}, {"chaveNFe"}};
constexpr ArgumentDef kObterListagemNFe[] = {{"userName"}, {"Password"}, {"tipoNfe", Kind::Integer}, {"PeriodoMesAno"}};

constexpr OperationDef kOperacoes[] = {
    {"ObterDadosNFe", kObterDadosNFe, Kind::String, nullptr, "ObterDadosNFeResult"},
    {"ObterListagemNFe", kObterListagemNFe, Kind::String, nullptr, "ObterListagemNFeResult"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"InvoiceCareServicesSoap", {Base::Service}, {Base::Service, "%operationName%"}, Style::Document, "utf-8",
     kOperacoes},
};

const Registrar registra{"InvoiceCareServices1", {}, {}, kInterfaces};

}  // namespace

}  // namespace services
