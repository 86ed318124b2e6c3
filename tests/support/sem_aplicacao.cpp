// A host process with no application object of its own: loads the plug-in, binds it, calls LibExit,
// unloads it (or, with "fica", leaves it for the process's end to unload) and ends. Exits 0 when all
// of that went through; 6 at once when the plug-in shows a box, which nobody is there to answer.
// Usage: sem_aplicacao PLUGIN [fica]
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "db/Database.h"
#include "hostforms/PluginExports.h"
#include "server/erp/Schema.h"
#include "ui/Dialogs.h"

namespace {

class SemCaixas : public ui::Dialogs {
public:
    ui::MsgResult message(const QString& text, ui::MsgIcon, ui::MsgButtons, const QString&) override { falha(text); }
    bool input(const QString& caption, const QString&, QString&) override { falha(caption); }

private:
    [[noreturn]] static void falha(const QString& texto) {
        std::fprintf(stderr, "caixa inesperada: %s\n", texto.toUtf8().constData());
        std::_Exit(6);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    SemCaixas caixas;
    ui::Dialogs::install(&caixas);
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
