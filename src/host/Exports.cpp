// The exports the host finds with dlsym, and what loading and unloading the module run.
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <exception>
#include <type_traits>

#include "host/Library.h"
#include "hostforms/PluginExports.h"

#define VELTA_EXPORT extern "C" __attribute__((visibility("default")))

VELTA_EXPORT void VELTA_EXPORT_CALL DBSync(void*, db::Connection* DBHandle, void*) {
    library::DBSync(DBHandle);
}

VELTA_EXPORT void VELTA_EXPORT_CALL ex_bordero(void*, std::intptr_t Modal, void*) {
    library::ex_bordero((Modal & 0xFF) != 0);  // a Boolean in the low byte
}

VELTA_EXPORT void VELTA_EXPORT_CALL ex_remessa_custodia_cheque_bradesco(TF_RemessaCustodiaCheque** Form,
                                                                        void*, void*) {
    library::ex_remessa_custodia_cheque_bradesco(Form);
}

VELTA_EXPORT void VELTA_EXPORT_CALL
ex_retorno_custodia_cheque_bradesco(TF_RetornoCustodiaChequeDetalhe** Form, void*, void*) {
    library::ex_retorno_custodia_cheque_bradesco(Form);
}

VELTA_EXPORT void VELTA_EXPORT_CALL ex_bordero_comando(const plugin::BorderoPedido* Pedido,
                                                       plugin::BorderoResposta* Resposta, void*) {
    library::ex_bordero_comando(Pedido, Resposta);
}

VELTA_EXPORT void VELTA_EXPORT_CALL LibExit(void*, void*, void*) {
    library::LibExit();
}

// The host calls through these types; an export that drifts from them must not build.
static_assert(std::is_same_v<decltype(&DBSync), plugin::DBSyncFn>);
static_assert(std::is_same_v<decltype(&ex_bordero), plugin::ExBorderoFn>);
static_assert(std::is_same_v<decltype(&ex_remessa_custodia_cheque_bradesco), plugin::ExRemessaFn>);
static_assert(std::is_same_v<decltype(&ex_retorno_custodia_cheque_bradesco), plugin::ExRetornoFn>);
static_assert(std::is_same_v<decltype(&LibExit), plugin::LibExitFn>);
static_assert(std::is_same_v<decltype(&ex_bordero_comando), plugin::ExBorderoComandoFn>);

namespace {

// The plug-in's objects are also linked into test executables, which run the start-up themselves:
// only the loaded module (a shared object with a name, unlike the main program) starts up here.
bool inLoadedModule() {
    Dl_info info;
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&inLoadedModule), &info, reinterpret_cast<void**>(&map),
                 RTLD_DL_LINKMAP) ||
        !map)
        return false;
    return map->l_name && *map->l_name;
}

// Runs inside dlopen, among the module's static initialisers (the start-up uses none of theirs).
__attribute__((constructor)) void onLoad() {
    if (!inLoadedModule())
        return;
    try {
        library::StartUp();
    } catch (const std::exception& e) {
        // Nothing may escape into the loader; DBSync then reports that the library did not start.
        std::fprintf(stderr, "velta_fin: start-up failed: %s\n", e.what());
    }
}

__attribute__((destructor)) void onUnload() {
    if (inLoadedModule())
        library::Unload();
}

}  // namespace
