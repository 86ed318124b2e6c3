// The route-planning service: the routes of a batch, in a day or a period, and the removal of a
// batch's orders. Every operation answers with a text.
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr ArgumentDef kGetRotas[] = {{"SeacAut"}, {"Lote"}, {"status"}, {"codRota"}, {"date"}};
constexpr ArgumentDef kDeletePedidosLote[] = {{"SeacAut"}, {"Lote"}, {"Justificativa"}};
constexpr ArgumentDef kGetRotasPer[] = {{"SeacAut"}, {"Lote"}, {"status"}, {"codRota"}, {"dateI"}, {"dateF"}};

constexpr OperationDef kOperacoes[] = {
    {"getRotas", kGetRotas, Kind::String},
    {"deletePedidosLote", kDeletePedidosLote, Kind::String},
    {"getRotasPer", kGetRotasPer, Kind::String},
};

constexpr InterfaceDef kInterfaces[] = {
    {"VisiLog_Rotas_PRO_WSSoap", {Base::Service}, {Base::Service, "%operationName%"}, Style::Document, "utf-8",
     kOperacoes},
};

const Registrar registra{"U_RoterizacaoVisilogWS", {}, {}, kInterfaces};

}  // namespace

}  // namespace services
