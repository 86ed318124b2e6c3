// The data server's postal code interface: the provider operations and the look-ups by code and by
// address.
#include "services/ZVKProvider.h"

namespace services {

namespace {

constexpr NsDef kNs{Base::Literal, "urn:ActionWebService"};

constexpr PropertyDef kCepStruct[] = {
    {"cod_munic", Kind::String}, {"cep", Kind::String},        {"endereco", Kind::String},
    {"uf", Kind::String},        {"nome_munic", Kind::String}, {"bairro", Kind::String},
};
constexpr RecordDef kRecords[] = {{"CepStruct", "CepStruct", kNs, kCepStruct, Unqualified}};
constexpr ArrayDef kArrays[] = {{"CepStructArray", "CepStructArray", kNs, Kind::Record, "CepStruct"}};

constexpr ArgumentDef kConsultaCep[] = {{"pHashAut"}, {"cep"}, {"pInfo"}};
constexpr ArgumentDef kConsultaEndereco[] = {{"pHashAut"}, {"endereco"}, {"bairro"},           {"nome_munic"},
                                             {"uf"},       {"limit", Kind::Integer}, {"pInfo"}};
constexpr OperationDef kOperacoes[] = {
    {"ConsultaCep", kConsultaCep, Kind::Array, "CepStructArray"},
    {"ConsultaEndereco", kConsultaEndereco, Kind::Array, "CepStructArray"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"IZVKCep", {Base::Literal, "urn:U_ZVK-IZVKCep"}, {Base::Literal, "urn:U_ZVK-IZVKCep#%operationName%"},
     Style::Rpc, "utf-8", kOperacoes, false, zvk::kProvider},
};

const Registrar registra{"WS_CEP", {kRecords}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
