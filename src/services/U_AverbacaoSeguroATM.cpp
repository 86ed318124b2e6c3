// The cargo-insurance declaration service: CT-e and NF-e declarations, the declaration by fields,
// the error list and the mail return address. Every operation answers with a text. The declaration's
// and the mail's fields after those named here are left to the description (SoapPending.h).
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr ArgumentDef kCredenciais[] = {{"usuario"}, {"senha"}, {"codatm"}};
constexpr ArgumentDef kCTe[] = {{"usuario"}, {"senha"}, {"codatm"}, {"xmlCTe"}};
constexpr ArgumentDef kNFe[] = {{"usuario"}, {"senha"}, {"codatm"}, {"xmlNFe"}};
constexpr ArgumentDef kATM[] = {{"usuario"},   {"senha"},     {"codatm"}, {"Serie"}, {"Numero"},
                                {"UFOrigem"}, {"UFDestino"}, {"Urbano"}, {"TipoMercadoria"}};
constexpr ArgumentDef kBackMail[] = {{"usuario"},       {"senha"}, {"codatm"}, {"aplicacao"}, {"assunto"},
                                     {"remetentes"}, {"destinatarios"}, {"corpo"},  {"chave"}};

constexpr OperationDef kOperacoes[] = {
    {"averbaCTe", kCTe, Kind::String},        {"averbaCTe20", kCTe, Kind::String},
    {"averbaNFe", kNFe, Kind::String},        {"averbaNFe20", kNFe, Kind::String},
    {"averbaATM", kATM, Kind::String},        {"listaErros", kCredenciais, Kind::String},
    {"AddBackMail", kBackMail, Kind::String},
};

constexpr InterfaceDef kInterfaces[] = {
    {"ATMWebSvrPortType", {Base::Literal, "urn:ATMWebSvr"}, {Base::Literal, "urn:ATMWebSvr#%operationName%"},
     Style::Rpc, "ISO-8859-1", kOperacoes},
};

const Registrar registra{"U_AverbacaoSeguroATM", {}, {}, kInterfaces};

}  // namespace

}  // namespace services
