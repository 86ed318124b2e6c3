// The transactional service: one operation taking a context and key-value fields. The namespace is
// the provider's URI, a setting.
#include "services/SoapTypes.h"

namespace services {

namespace {

constexpr NsDef kNs{Base::PamCard};

constexpr PropertyDef kFieldTO[] = {{"key", Kind::String}, {"value", Kind::String}};
// The fields repeat in place under their own name, with no wrapping element.
constexpr PropertyDef kRequestTO[] = {
    {"context", Kind::String},
    {"fields", Kind::Array, "ArrayOffieldTO", Inline, "fields"},
};
constexpr RecordDef kRecords[] = {
    {"fieldTO", "fieldTO", kNs, kFieldTO, Unqualified},
    {"requestTO", "requestTO", kNs, kRequestTO, Unqualified},
};
constexpr ArrayDef kArrays[] = {
    {"ArrayOffieldTO", "ArrayOffieldTO", kNs, Kind::Record, "fieldTO", "fields", Unqualified},
    // The response is the fields alone, unqualified as the request's.
    {"responseTO", "responseTO", kNs, Kind::Record, "fieldTO", "fields", Unqualified},
};

constexpr ArgumentDef kExecute[] = {{"arg0", Kind::Record, "requestTO"}};
constexpr OperationDef kOperacoes[] = {{"execute", kExecute, Kind::Array, "responseTO", "return"}};

constexpr InterfaceDef kInterfaces[] = {
    {"WSTransacional", kNs, {}, Style::Document, "", kOperacoes},
};

const Registrar registra{"WS_PamCard", {kRecords}, {kArrays}, kInterfaces};

}  // namespace

}  // namespace services
