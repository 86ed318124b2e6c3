// The plug-in's exported functions as the host calls them: C linkage, three arguments each
// (first, second, third register on 32-bit x86), unused ones ignored, no result.
#pragma once

#include <cstdint>

#if defined(__i386__)
#define VELTA_EXPORT_CALL __attribute__((regparm(3)))
#else
#define VELTA_EXPORT_CALL
#endif

namespace db {
class Connection;
}
class TF_RemessaCustodiaCheque;
class TF_RetornoCustodiaChequeDetalhe;

namespace plugin {

// DBSync(ignored, DBHandle, ignored)
using DBSyncFn = void VELTA_EXPORT_CALL (*)(void*, db::Connection* DBHandle, void*);
// ex_bordero(ignored, Modal in the low byte, ignored)
using ExBorderoFn = void VELTA_EXPORT_CALL (*)(void*, std::intptr_t Modal, void*);
// ex_remessa_custodia_cheque_bradesco(address of the host's form variable, ignored, ignored)
using ExRemessaFn = void VELTA_EXPORT_CALL (*)(TF_RemessaCustodiaCheque** Form, void*, void*);
// ex_retorno_custodia_cheque_bradesco(address of the host's form variable, ignored, ignored)
using ExRetornoFn = void VELTA_EXPORT_CALL (*)(TF_RetornoCustodiaChequeDetalhe** Form, void*, void*);
// LibExit(ignored, ignored, ignored)
using LibExitFn = void VELTA_EXPORT_CALL (*)(void*, void*, void*);

inline constexpr const char* kDBSync = "DBSync";
inline constexpr const char* kExBordero = "ex_bordero";
inline constexpr const char* kExRemessa = "ex_remessa_custodia_cheque_bradesco";
inline constexpr const char* kExRetorno = "ex_retorno_custodia_cheque_bradesco";
inline constexpr const char* kLibExit = "LibExit";

}  // namespace plugin
