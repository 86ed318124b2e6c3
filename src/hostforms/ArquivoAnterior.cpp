#include "hostforms/ArquivoAnterior.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace {

std::string alvoReal(const std::string& caminho) {
    if (char* r = ::realpath(caminho.c_str(), nullptr)) {
        std::string s(r);
        std::free(r);
        return s;
    }
    return caminho;
}

}  // namespace

ArquivoAnterior::ArquivoAnterior(const std::string& caminho) : real_(alvoReal(caminho)) {
    struct stat info {};
    if (::stat(real_.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::size_t barra = real_.rfind('/');
    const std::string pasta = barra == std::string::npos ? "." : real_.substr(0, barra);
    const std::string nome = barra == std::string::npos ? real_ : real_.substr(barra + 1);
    std::random_device aleatorio;
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const std::string copia = pasta + "/." + nome + "." + std::to_string(aleatorio() % 1000000) + ".ant";
        // A second name for the same bytes: the writer's rename leaves them here untouched.
        if (::link(real_.c_str(), copia.c_str()) == 0) {
            copia_ = copia;
            return;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a copy does the same.
        std::error_code erro;
        if (std::filesystem::copy_file(real_, copia, erro)) {
            copia_ = copia;
            return;
        }
        break;
    }
    throw std::runtime_error("Não foi possível guardar o arquivo anterior \"" + caminho +
                             "\" antes de substituí-lo; nada foi gravado.");
}

ArquivoAnterior::~ArquivoAnterior() {
    if (confirmado_)
        return;
    if (!copia_.empty()) {
        ::rename(copia_.c_str(), real_.c_str());
        return;
    }
    struct stat info {};
    if (::lstat(real_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(real_.c_str());
}

void ArquivoAnterior::confirma() {
    confirmado_ = true;
    if (!copia_.empty())
        ::unlink(copia_.c_str());
}
