// A host process with no application object of its own: loads the plug-in, binds it, calls LibExit,
// unloads it (or, with "fica", leaves it for the process's end to unload) and ends. Exits 0 when all
// of that went through. Usage: sem_aplicacao PLUGIN [fica]
#include <dlfcn.h>

#include <cstdio>

#include "db/Database.h"
#include "hostforms/PluginExports.h"
#include "server/erp/Schema.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    auto dbSync = reinterpret_cast<plugin::DBSyncFn>(dlsym(module, plugin::kDBSync));
    auto libExit = reinterpret_cast<plugin::LibExitFn>(dlsym(module, plugin::kLibExit));
    if (!dbSync || !libExit)
        return 4;
    {
        auto conn = server::openDatabase(":memory:");
        dbSync(nullptr, conn.get(), nullptr);
        libExit(nullptr, nullptr, nullptr);
    }
    if (argc == 3)
        return 0;
    if (dlclose(module) != 0)
        return 5;
    return 0;
}
