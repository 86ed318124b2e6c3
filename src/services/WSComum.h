// What the four transport management units (WSCargas, WSNFe, WSCTe, WSMDFe) each declare under
// their own copy: the result and page envelopes, the load identification and the entity families.
#pragma once

#include "services/SoapTypes.h"

namespace services::transporte {

// The data-contract base, "2004/07/" and the model namespace; the results in SGT.WebService.
inline constexpr NsDef kRetornoNs{Base::DataContract, "2004/07/SGT.WebService"};
inline constexpr NsDef kDominioNs{Base::DataContract, "2004/07/Dominio.ObjetosDeValor"};
inline constexpr NsDef kCargaNs{Base::DataContract, "2004/07/Dominio.ObjetosDeValor.WebService.Carga"};
inline constexpr NsDef kPendente{Base::Pending};
inline constexpr NsDef kArraysNs{Base::Literal, "http://schemas.microsoft.com/2003/10/Serialization/Arrays"};

// Every result: all five elements optional, Objeto the typed payload.
inline constexpr PropertyDef kRetornoOfboolean[] = {
    {"CodigoMensagem", Kind::Integer, nullptr, Optional}, {"DataRetorno", Kind::String, nullptr, Optional},
    {"Mensagem", Kind::String, nullptr, Optional},        {"Objeto", Kind::Boolean, nullptr, Optional},
    {"Status", Kind::Boolean, nullptr, Optional},
};
inline constexpr PropertyDef kRetornoOfint[] = {
    {"CodigoMensagem", Kind::Integer, nullptr, Optional}, {"DataRetorno", Kind::String, nullptr, Optional},
    {"Mensagem", Kind::String, nullptr, Optional},        {"Objeto", Kind::Integer, nullptr, Optional},
    {"Status", Kind::Boolean, nullptr, Optional},
};
inline constexpr PropertyDef kRetornoOfstring[] = {
    {"CodigoMensagem", Kind::Integer, nullptr, Optional}, {"DataRetorno", Kind::String, nullptr, Optional},
    {"Mensagem", Kind::String, nullptr, Optional},        {"Objeto", Kind::String, nullptr, Optional},
    {"Status", Kind::Boolean, nullptr, Optional},
};
inline constexpr PropertyDef kRetornoOfPaginacaoOfProtocolos[] = {
    {"CodigoMensagem", Kind::Integer, nullptr, Optional},
    {"DataRetorno", Kind::String, nullptr, Optional},
    {"Mensagem", Kind::String, nullptr, Optional},
    {"Objeto", Kind::Record, "PaginacaoOfProtocolos2", Optional},
    {"Status", Kind::Boolean, nullptr, Optional},
};
inline constexpr PropertyDef kPaginacaoOfint[] = {
    {"Itens", Kind::Array, "ArrayOfint", Optional},
    {"NumeroTotalDeRegistro", Kind::Integer, nullptr, Optional},
};
inline constexpr PropertyDef kPaginacaoOfProtocolos[] = {
    {"Itens", Kind::Array, "ArrayOfProtocolos", Optional},
    {"NumeroTotalDeRegistro", Kind::Integer, nullptr, Optional},
};
inline constexpr PropertyDef kProtocolos[] = {
    {"Destinatario", Kind::Record, "Pessoa2", Optional},
    {"ParametroIdentificacaoCliente", Kind::String, nullptr, Optional},
    {"RastreamentoPedido", Kind::String, nullptr, Optional},
    {"Remetente", Kind::Record, "Pessoa2", Optional},
    {"protocoloIntegracaoCarga", Kind::Integer, nullptr, Optional},
    {"protocoloIntegracaoPedido", Kind::Integer, nullptr, Optional},
};

inline constexpr RecordDef kEnvelopes[] = {
    {"RetornoOfboolean2", "RetornoOfboolean", kRetornoNs, kRetornoOfboolean, Qualified | Pair},
    {"RetornoOfint2", "RetornoOfint", kRetornoNs, kRetornoOfint, Qualified | Pair},
    {"RetornoOfstring2", "RetornoOfstring", kRetornoNs, kRetornoOfstring, Qualified | Pair},
    {"RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU",
     kRetornoNs, kRetornoOfPaginacaoOfProtocolos, Qualified | Pair},
    {"PaginacaoOfint2", "PaginacaoOfint", kRetornoNs, kPaginacaoOfint, Qualified | Pair},
    {"PaginacaoOfProtocolos2", "PaginacaoOfProtocolos", kRetornoNs, kPaginacaoOfProtocolos, Qualified | Pair},
    {"Protocolos4", "Protocolos", kCargaNs, kProtocolos},
};

// The entity families the operations exchange; their elements follow the providers' published
// service descriptions and are declared as those are taken up (SoapPending.h). The numbered variants
// are other XML types of the same name, each in a data-contract namespace of its own.
inline constexpr RecordDef kFamilias[] = {
    {"Pessoa2", "Pessoa", kDominioNs, {}, Qualified | Pair},
    {"Empresa3", "Empresa", kDominioNs, {}},
    {"Cliente2", "Cliente", kDominioNs, {}, Qualified | Pair},
    {"Motorista2", "Motorista", kDominioNs, {}, Qualified | Pair},
    {"Endereco2", "Endereco", kDominioNs, {}, Qualified | Pair},
    {"Localidade2", "Localidade", kDominioNs, {}, Qualified | Pair},
    {"Regiao2", "Regiao", kDominioNs, {}, Qualified | Pair},
    {"Pais2", "Pais", kDominioNs, {}, Qualified | Pair},
    {"Veiculo2", "Veiculo", kDominioNs, {}, Qualified | Pair},
    {"ModeloVeicular2", "ModeloVeicular", kDominioNs, {}, Qualified | Pair},
    {"Equipamento2", "Equipamento", kDominioNs, {}, Qualified | Pair},
    {"NotaFiscal2", "NotaFiscal", kDominioNs, {}, Qualified | Pair},
    {"CTe3", "CTe", kDominioNs, {}},
    {"MDFe2", "MDFe", kDominioNs, {}, Qualified | Pair},
    {"Averbacao2", "Averbacao", kDominioNs, {}, Qualified | Pair},
    {"ValePedagio2", "ValePedagio", kDominioNs, {}, Qualified | Pair},
    {"CargaIntegracao2", "CargaIntegracao", kCargaNs, {}, Qualified | Pair},
    {"Pedido2", "Pedido", kDominioNs, {}, Qualified | Pair},
    {"Pedido3", "Pedido", kPendente, {}},
    {"Pedido4", "Pedido", kPendente, {}},
    {"Pedido5", "Pedido", kPendente, {}},
    {"Pedido6", "Pedido", kPendente, {}},
    {"Pedido7", "Pedido", kPendente, {}},
    {"Pedido8", "Pedido", kPendente, {}},
    {"Carregamento3", "Carregamento", kCargaNs, {}},
    {"Carregamento4", "Carregamento", kPendente, {}},
    {"Protocolos2", "Protocolos", kPendente, {}, Qualified | Pair},
    {"Protocolos3", "Protocolos", kPendente, {}},
    {"Booking2", "Booking", kCargaNs, {}, Qualified | Pair},
};

inline constexpr ArrayDef kArrays[] = {
    {"ArrayOfint", "ArrayOfint", kArraysNs, Kind::Integer},
    {"ArrayOfstring", "ArrayOfstring", kArraysNs, Kind::String},
    {"ArrayOfProtocolos", "ArrayOfProtocolos", kCargaNs, Kind::Record, "Protocolos4"},
    {"ArrayOfPedido", "ArrayOfPedido", kDominioNs, Kind::Record, "Pedido2"},
};

}  // namespace services::transporte
