// The data server's received NF-e interface: the provider operations, the stored XML of a note and
// the notes addressed to a company.
#include "services/ZVKProvider.h"

namespace services {

namespace {

constexpr NsDef kNs{Base::Literal, "urn:U_ZVK"};

constexpr PropertyDef kNFeStruct[] = {
    {"chave", Kind::String},           {"situacao", Kind::String},
    {"serie", Kind::String},           {"dtautorizacao", Kind::String},
    {"dtemissao", Kind::String},       {"dtcancelamento", Kind::String},
    {"docdestinatario", Kind::String}, {"nomedestinatario", Kind::String},
    {"cnpj", Kind::String},            {"nnf", Kind::Integer},
    {"codnf", Kind::Integer},          {"xmldestinatario", Kind::String},
    {"eventos", Kind::Integer},        {"email", Kind::String},
};
constexpr RecordDef kRecords[] = {{"NFeStruct", "NFeStruct", kNs, kNFeStruct, Unqualified}};
constexpr ArrayDef kArrays[] = {{"NFeStructArray", "NFeStructArray", kNs, Kind::Record, "NFeStruct"}};

constexpr ArgumentDef kXmlArmazenado[] = {{"grupo"}, {"chave"}};
constexpr ArgumentDef kConsultaNotasDestinadas[] = {{"grupo"},      {"cnpj"},
                                                    {"datainicial"}, {"datafinal"},
                                                    {"limit", Kind::Integer}, {"customwhere"}};
constexpr OperationDef kOperacoes[] = {
    {"XmlArmazenado", kXmlArmazenado, Kind::Byte},
    {"ConsultaNotasDestinadas", kConsultaNotasDestinadas, Kind::Array, "NFeStructArray"},
};

constexpr InterfaceDef kInterfaces[] = {
    {"IZVK", {Base::Literal, "urn:U_ZVK-IZVK"}, {Base::Literal, "urn:U_ZVK-IZVK#%operationName%"}, Style::Rpc,
     "utf-8", kOperacoes, false, zvk::kProvider},
};

const Registrar registra{"WS_MDE", {kRecords}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
