// What the service contracts leave to each provider's published service description, in one place:
// the operations whose arguments or result are not given, and which records carry their elements
// from the contracts and which wait for them. The registry applies the table as each unit registers
// and reports what disagrees with it (a result with no type not listed here, a record listed as given
// without elements, a listed namespace that is declared). Nothing listed here is invented in the
// units: it stays out until the description is taken up.
#pragma once

#include <cstdint>

namespace services {

enum : unsigned {
    Given = 0,
    PendingArguments = 1u << 0,       // none of the operation's arguments is given
    PendingLaterArguments = 1u << 1,  // the first ones are registered, those after them are not given
    PendingResult = 1u << 2,          // the result's type: the record, or the envelope's payload
    PendingResultNs = 1u << 3,        // the result's namespace
    PendingFields = 1u << 4,          // the record's elements
    PendingNs = 1u << 5,              // the record's namespace
};

enum class About : std::uint8_t { Operations, Record, Unit };

// Operations: "Interface.operation", or "Interface.*" for each of its operations (PendingArguments
// then applies to those that register no argument, PendingResult to those that register no result
// type). Record: a class name, in every unit that declares it. Unit: every record class the unit
// declares (but the global-element class of a pair) has a Record row, and it declares at most the
// number of classes the contracts count for it; those it does not declare are not named.
struct PendingDef {
    About about;
    const char* name;
    unsigned pending = Given;
    int classes = 0;  // Unit: counting both classes of each pair
};

inline constexpr PendingDef kPending[] = {
    // Transport management: two operations name their arguments (RecebimentoBooking, EncerrarCarga);
    // the paged ones take inicio and limite (Integer), but which are paged is not given. Every result
    // is a RetornoOf envelope in SGT.WebService, its payload type not given per operation.
    {About::Operations, "ICargas.*", PendingArguments | PendingResult},
    {About::Operations, "INFe.*", PendingArguments | PendingResult},
    {About::Operations, "ICTe.*", PendingArguments | PendingResult},
    {About::Operations, "IMDFe.*", PendingArguments | PendingResult},
    // Trip monitoring: the Integer token first; each returns a Retorno… record of its own, in one of
    // the provider's Retorno namespaces, neither named.
    {About::Operations, "ISMP.*", PendingLaterArguments | PendingResult | PendingResultNs},
    // Cargo insurance: the declaration's fields after TipoMercadoria, the mail's after chave.
    {About::Operations, "ATMWebSvrPortType.averbaATM", PendingLaterArguments},
    {About::Operations, "ATMWebSvrPortType.AddBackMail", PendingLaterArguments},
    // Trip and delivery tracking: Login and Senha first, the other strings not named; most operations,
    // not said which, return Retorno2.
    {About::Operations, "SiviraFullWebServiceSoap.*", PendingLaterArguments | PendingResult},
    {About::Operations, "SiviraFullWebServiceHttpGet.*", PendingLaterArguments | PendingResult},
    {About::Operations, "SiviraFullWebServiceHttpPost.*", PendingLaterArguments | PendingResult},

    {About::Unit, "WSCargas", Given, 468},
    {About::Unit, "WSCTe", Given, 238},
    {About::Unit, "WSNFe", Given, 174},
    {About::Unit, "WSMDFe", Given, 94},
    {About::Unit, "ApisulLog", Given, 88},  // none named, the Retorno… results among them
    {About::Unit, "WSIntegracaoRavex", Given, 35},
    {About::Unit, "WS_PamCard", Given, 2},
    {About::Unit, "WS_CEP", Given, 1},
    {About::Unit, "WS_MDE", Given, 1},

    // Elements from the contracts.
    {About::Record, "RetornoOfboolean2"},
    {About::Record, "RetornoOfint2"},
    {About::Record, "RetornoOfstring2"},
    {About::Record, "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"},
    {About::Record, "PaginacaoOfint2"},
    {About::Record, "PaginacaoOfProtocolos2"},
    {About::Record, "Protocolos4"},
    {About::Record, "CepStruct"},
    {About::Record, "NFeStruct"},
    {About::Record, "fieldTO"},
    {About::Record, "requestTO"},
    {About::Record, "Retorno2"},

    // The transport entity families, named without their elements.
    {About::Record, "Pessoa2", PendingFields},
    {About::Record, "Empresa3", PendingFields},
    {About::Record, "Cliente2", PendingFields},
    {About::Record, "Motorista2", PendingFields},
    {About::Record, "Endereco2", PendingFields},
    {About::Record, "Localidade2", PendingFields},
    {About::Record, "Regiao2", PendingFields},
    {About::Record, "Pais2", PendingFields},
    {About::Record, "Veiculo2", PendingFields},
    {About::Record, "ModeloVeicular2", PendingFields},
    {About::Record, "Equipamento2", PendingFields},
    {About::Record, "NotaFiscal2", PendingFields},
    {About::Record, "CTe3", PendingFields},
    {About::Record, "MDFe2", PendingFields},
    {About::Record, "Averbacao2", PendingFields},
    {About::Record, "ValePedagio2", PendingFields},
    {About::Record, "CargaIntegracao2", PendingFields},
    {About::Record, "Pedido2", PendingFields},
    {About::Record, "Carregamento3", PendingFields},
    {About::Record, "Booking2", PendingFields},
    // Numbered variants: the same XML name in other data-contract namespaces, not named.
    {About::Record, "Pedido3", PendingFields | PendingNs},
    {About::Record, "Pedido4", PendingFields | PendingNs},
    {About::Record, "Pedido5", PendingFields | PendingNs},
    {About::Record, "Pedido6", PendingFields | PendingNs},
    {About::Record, "Pedido7", PendingFields | PendingNs},
    {About::Record, "Pedido8", PendingFields | PendingNs},
    {About::Record, "Carregamento4", PendingFields | PendingNs},
    {About::Record, "Protocolos2", PendingFields | PendingNs},
    {About::Record, "Protocolos3", PendingFields | PendingNs},
};

}  // namespace services
