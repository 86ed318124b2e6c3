// The plug-in module as the host sees it: loaded with dlopen, its exports looked up by name,
// called in the order the library expects (DBSync, the ex_ calls, LibExit once, then unload).
#pragma once

#include <stdexcept>
#include <string>

#include "hostforms/PluginExports.h"

class TF_RetornoCustodiaCheque;

namespace host {

// A load or binding failure of the module, with a message for the user.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginLoader {
public:
    // VELTA_PLUGIN when set; otherwise ../lib/libvelta_fin.so beside the executable's folder.
    static std::string defaultPath();

    // Loads the module and resolves every export; throws PluginError naming what is missing.
    explicit PluginLoader(std::string path);
    // Calls LibExit unless it ran already, then unloads the module.
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    const std::string& path() const { return path_; }
    bool bound() const { return bound_; }

    // Exceptions raised inside an export reach the caller unchanged.
    void dbSync(db::Connection* handle);
    void exBordero(bool modal);
    void exRemessa(TF_RemessaCustodiaCheque** form);
    void exRetorno(TF_RetornoCustodiaChequeDetalhe** form);
    void exBorderoComando(const plugin::BorderoPedido& pedido, plugin::BorderoResposta& resposta);
    void libExit();

    // The raw export, for the host form that calls it itself.
    plugin::ExRemessaFn remessaExport() const { return exRemessa_; }

private:
    void checkUsable(const char* what) const;

    std::string path_;
    void* handle_ = nullptr;
    plugin::DBSyncFn dbSync_ = nullptr;
    plugin::ExBorderoFn exBordero_ = nullptr;
    plugin::ExRemessaFn exRemessa_ = nullptr;
    plugin::ExRetornoFn exRetorno_ = nullptr;
    plugin::LibExitFn libExit_ = nullptr;
    plugin::ExBorderoComandoFn exBorderoComando_ = nullptr;
    bool bound_ = false;
    bool exited_ = false;
};

// The plug-in's custody exports installed on the host's screens; nothing without a plug-in.
void connectExports(TF_RemessaCustodiaCheque& form, PluginLoader* plugin);
void connectExports(TF_RetornoCustodiaCheque& form, PluginLoader* plugin);

}  // namespace host
