// The command line's init job: a new database file, complete or not there at all.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "Commands.h"
#include "custody/ArquivoSeguro.h"
#include "server/demo/DemoData.h"
#include "server/erp/Schema.h"
#include "server/erp/postgres/ServerDatabase.h"
#include "server/demo/DemoCopia.h"

#include <functional>

namespace fs = std::filesystem;

namespace host {

namespace {

// The files SQLite keeps beside a database while it writes it.
constexpr const char* kAnexos[] = {"-wal", "-shm", "-journal"};

bool existe(const std::string& caminho) {
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0 || errno != ENOENT;
}

// What SQLite kept beside a temporary of a killed init, once the temporary itself is gone; a
// temporary still there belongs to an init at work.
void removeAnexosAbandonados(const std::string& alvo) {
    const fs::path caminho(alvo);
    const std::string pasta = caminho.has_parent_path() ? caminho.parent_path().string() : ".";
    const std::string nome = caminho.filename().string();
    DIR* d = ::opendir(pasta.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view arquivo = e->d_name;
        for (std::string_view anexo : kAnexos) {
            if (!arquivo.ends_with(anexo))
                continue;
            const std::string_view base = arquivo.substr(0, arquivo.size() - anexo.size());
            if (custody::temporarioDe(nome, base) && !existe(pasta + "/" + std::string(base)))
                ::unlink((pasta + "/" + std::string(arquivo)).c_str());
        }
    }
    ::closedir(d);
}

}  // namespace

void createDatabaseFile(const std::string& path, const std::string& user, bool demo, int scale) {
    const auto jaExiste = [&path] { return std::runtime_error("O arquivo já existe: " + path); };
    if (fs::exists(path))
        throw jaExiste();
    if (auto folder = fs::path(path).parent_path(); !folder.empty())
        fs::create_directories(folder);
    // An empty temporary of our own beside the target (the temporaries of a killed init go first),
    // which the database engine then fills through its own descriptor.
    custody::ArquivoSeguro arquivo(path);
    removeAnexosAbandonados(arquivo.substituido());
    const std::string& temporario = arquivo.temporario();
    {
        // The demo data are VELTA's, whoever asks for them.
        auto conn = server::openDatabase(temporario, demo ? std::string("VELTA") : user);
        if (demo)
            server::fillDemoData(*conn, scale);
        // Everything into the file itself: the log kept beside it would not follow the rename.
        conn->execNative("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The last connection closed removes them; one left means the file alone is not the database.
    for (const char* anexo : kAnexos)
        if (existe(temporario + anexo))
            throw std::runtime_error("Não foi possível concluir o banco de dados " + path +
                                     ": o registro de transações do SQLite ficou aberto.");
    if (!arquivo.concluiSemSubstituir())
        throw jaExiste();
}

int runInit(const Options& o) {
    if (!o.server.empty()) {
        const int scale = o.scale;
        std::function<void(server::PgConnection&)> demo;
        if (o.demo)
            demo = [scale](server::PgConnection& c) { server::fillServerDemoData(c, scale); };
        server::createServerDatabase(o.server, demo);
        std::cout << "Banco de dados criado no servidor (" << o.server << ")\n";
        if (o.demo)
            if (const std::string retorno = writeDemoReturnFile(o.dbPath, o.server); !retorno.empty())
                std::cout << "Retorno do banco para o lote 2 gravado em " << retorno << "\n";
        return 0;
    }
    createDatabaseFile(o.dbPath, o.user, o.demo, o.scale);
    std::cout << "Banco de dados criado em " << fs::absolute(o.dbPath).string() << "\n";
    if (o.demo)
        if (const std::string retorno = writeDemoReturnFile(o.dbPath); !retorno.empty())
            std::cout << "Retorno do banco para o lote 2 gravado em " << retorno << "\n";
    return 0;
}

}  // namespace host
