#include "PluginLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "hostforms/U_RemessaCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"

namespace host {

namespace {

std::filesystem::path executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

template <typename Fn>
Fn resolve(void* handle, const char* name, std::vector<std::string>& missing) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol || dlerror()) {
        missing.emplace_back(name);
        return nullptr;
    }
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace

std::string PluginLoader::defaultPath() {
    if (const char* env = std::getenv("VELTA_PLUGIN"); env && *env)
        return env;
    return (executableFolder() / ".." / "lib" / "libvelta_fin.so").lexically_normal().string();
}

PluginLoader::PluginLoader(std::string path) : path_(std::move(path)) {
    if (!std::filesystem::exists(path_))
        throw PluginError("Plug-in não encontrado: " + path_ +
                          " (compile o alvo velta_fin ou indique o caminho em VELTA_PLUGIN)");
    // RTLD_NOW: a module with an unresolved symbol fails here, not in the middle of a call.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw PluginError("Não foi possível carregar o plug-in " + path_ + ": " + (why ? why : "?"));
    }
    std::vector<std::string> missing;
    dbSync_ = resolve<plugin::DBSyncFn>(handle_, plugin::kDBSync, missing);
    exBordero_ = resolve<plugin::ExBorderoFn>(handle_, plugin::kExBordero, missing);
    exRemessa_ = resolve<plugin::ExRemessaFn>(handle_, plugin::kExRemessa, missing);
    exRetorno_ = resolve<plugin::ExRetornoFn>(handle_, plugin::kExRetorno, missing);
    libExit_ = resolve<plugin::LibExitFn>(handle_, plugin::kLibExit, missing);
    exBorderoComando_ = resolve<plugin::ExBorderoComandoFn>(handle_, plugin::kExBorderoComando, missing);
    if (!missing.empty()) {
        std::string names;
        for (const auto& n : missing)
            names += (names.empty() ? "" : ", ") + n;
        dlclose(handle_);
        handle_ = nullptr;
        throw PluginError("O plug-in " + path_ + " não exporta: " + names);
    }
}

PluginLoader::~PluginLoader() {
    // Start-up objects exist from load on, so LibExit runs even when DBSync never succeeded.
    if (handle_ && !exited_) {
        try {
            libExit();
        } catch (...) {
            // Unloading goes on: the process is leaving the library either way.
        }
    }
    if (handle_)
        dlclose(handle_);
}

void PluginLoader::checkUsable(const char* what) const {
    if (exited_)
        throw PluginError(std::string("O plug-in já foi encerrado (LibExit); ") + what +
                          " não pode mais ser chamado");
}

void PluginLoader::dbSync(db::Connection* handle) {
    checkUsable(plugin::kDBSync);
    dbSync_(nullptr, handle, nullptr);
    bound_ = true;
}

void PluginLoader::exBordero(bool modal) {
    checkUsable(plugin::kExBordero);
    exBordero_(nullptr, modal ? 1 : 0, nullptr);
}

void PluginLoader::exRemessa(TF_RemessaCustodiaCheque** form) {
    checkUsable(plugin::kExRemessa);
    exRemessa_(form, nullptr, nullptr);
}

void PluginLoader::exRetorno(TF_RetornoCustodiaChequeDetalhe** form) {
    checkUsable(plugin::kExRetorno);
    exRetorno_(form, nullptr, nullptr);
}

void PluginLoader::exBorderoComando(const plugin::BorderoPedido& pedido, plugin::BorderoResposta& resposta) {
    checkUsable(plugin::kExBorderoComando);
    exBorderoComando_(&pedido, &resposta, nullptr);
}

void PluginLoader::libExit() {
    if (exited_)
        return;
    exited_ = true;
    libExit_(nullptr, nullptr, nullptr);
}

void connectExports(TF_RemessaCustodiaCheque& form, PluginLoader* plugin) {
    if (plugin)
        form.exportRemessa = [plugin](TF_RemessaCustodiaCheque** f) { plugin->exRemessa(f); };
}

void connectExports(TF_RetornoCustodiaCheque& form, PluginLoader* plugin) {
    if (plugin)
        form.setExportRetorno([plugin](TF_RetornoCustodiaChequeDetalhe** f) { plugin->exRetorno(f); });
}

}  // namespace host
