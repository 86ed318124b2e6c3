#include "custody/U_RetornoCustodiaChequeBradesco_Arquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "custody/Ansi.h"

namespace custody::retorno {

namespace {

bool indefinidoNaAnsi(unsigned char b) {
    return b >= 0x80 && caractereAnsi(b) == 0;
}

[[noreturn]] void linhaLonga(const std::string& nome, int numero) {
    throw ArquivoRecusado("O arquivo " + nome + " não é um arquivo de retorno: a linha " +
                          std::to_string(numero) + " tem mais de " + std::to_string(kMaximoLinha) +
                          " caracteres.");
}

// Checks the lines from desde on and returns where the unfinished last one starts. A CR that ends what
// was read so far may have its LF still to come, so it waits unless this is the end of the file.
std::size_t confereDesde(std::string_view b, std::size_t desde, int& numero, const std::string& nome,
                         bool fimDoArquivo) {
    std::size_t i = desde;
    for (;;) {
        const char* base = b.data() + i;
        const std::size_t resto = b.size() - i;
        // Only the next kMaximoLinha + 1 bytes can hold the end of a line short enough.
        const std::size_t janela = std::min(resto, kMaximoLinha + 1);
        const auto* cr = static_cast<const char*>(std::memchr(base, '\r', janela));
        const auto* lf = static_cast<const char*>(
            std::memchr(base, '\n', cr ? static_cast<std::size_t>(cr - base) : janela));
        const char* fim = lf ? lf : cr;
        if (!fim) {
            if (resto > kMaximoLinha)
                linhaLonga(nome, numero);
            return i;
        }
        std::size_t proximo = static_cast<std::size_t>(fim - b.data()) + 1;
        if (*fim == '\r') {
            if (proximo == b.size() && !fimDoArquivo)
                return i;
            if (proximo < b.size() && b[proximo] == '\n')
                ++proximo;
        }
        i = proximo;
        ++numero;
    }
}

std::string causaDoSistema(int erro) {
    switch (erro) {
        case EACCES:
        case EPERM:
            return "permissão negada";
        case ENAMETOOLONG:
            return "o nome é longo demais";
        case ELOOP:
            return "há links simbólicos demais no caminho";
        default:
            return std::strerror(erro);
    }
}

struct Descritor {
    int fd;
    ~Descritor() { ::close(fd); }
};

}  // namespace

void confereLinhas(std::string_view bytes, const std::string& nome) {
    int numero = 1;
    confereDesde(bytes, 0, numero, nome, true);
}

std::string leArquivo(const std::string& caminho) {
    if (apara(caminho).empty())
        throw std::runtime_error("O arquivo de retorno não foi informado.");
    const std::string& nome = caminho;
    // Without blocking: a FIFO with no writer would hold the import forever.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int erro = errno;
        if (erro == ENOENT || erro == ENOTDIR)
            throw std::runtime_error("O arquivo de retorno não foi encontrado: " + nome);
        throw std::runtime_error("Não foi possível abrir o arquivo de retorno " + nome + ": " +
                                 causaDoSistema(erro));
    }
    const Descritor descritor{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw std::runtime_error("Não foi possível ler o arquivo de retorno " + nome + ": " +
                                 causaDoSistema(errno));
    if (S_ISDIR(info.st_mode))
        throw std::runtime_error("O caminho do arquivo de retorno é uma pasta: " + nome);
    // A device (/dev/zero), a FIFO or a socket never ends the way a bank's file does.
    if (!S_ISREG(info.st_mode))
        throw ArquivoRecusado("O arquivo " + nome + " não é um arquivo de retorno: não é um arquivo comum.");
    auto grandeDemais = [&nome] {
        return ArquivoRecusado("O arquivo " + nome + " não é um arquivo de retorno: tem mais de " +
                               std::to_string(kMaximoArquivo >> 20) + " MB.");
    };
    if (static_cast<std::uint64_t>(info.st_size) > kMaximoArquivo)
        throw grandeDemais();
    // Read by blocks straight into the text the reader walks, each block's lines checked as it comes.
    constexpr std::size_t kBloco = 1u << 20;
    // Sized once for the file as it stands, a byte more to see its end: grown block by block, it was
    // filled twice and moved whole at the last block. Only a file that grows while read grows it.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t lido = 0, linha = 0;
    int numero = 1;
    for (;;) {
        if (lido == bytes.size())
            bytes.resize(lido + kBloco);
        const ssize_t n = ::read(fd, bytes.data() + lido, std::min(kBloco, bytes.size() - lido));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("Não foi possível ler o arquivo de retorno " + nome + ": " +
                                     causaDoSistema(errno));
        }
        if (n == 0)
            break;
        lido += static_cast<std::size_t>(n);
        if (lido > kMaximoArquivo)
            throw grandeDemais();  // it grew while read
        linha = confereDesde(std::string_view(bytes.data(), lido), linha, numero, nome, false);
    }
    bytes.resize(lido);
    confereDesde(bytes, linha, numero, nome, true);
    return bytes;
}

Codificacao codificacao(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Codificacao::Utf8;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return Codificacao::Utf16;
    if (bytes.find('\0') != std::string_view::npos)
        return Codificacao::NaoTexto;
    if (ehAscii(bytes))
        return Codificacao::Ansi;
    // Accented letters of a real Windows-1252 text almost never line up as valid UTF-8.
    if (utf8Valido(bytes))
        return Codificacao::Utf8;
    for (char c : bytes)
        if (indefinidoNaAnsi(static_cast<unsigned char>(c)))
            return Codificacao::NaoTexto;
    return Codificacao::Ansi;
}

bool Linhas::proxima(std::string_view& linha) {
    if (resto_.empty())
        return false;
    const char* const inicio = resto_.data();
    const char* const fimResto = inicio + resto_.size();
    // An end found earlier is still ahead until passed; only then is the next one searched, from here.
    if (!cr_ || cr_ < inicio) {
        const auto* p = static_cast<const char*>(std::memchr(inicio, '\r', resto_.size()));
        cr_ = p ? p : fimResto;
    }
    if (!lf_ || lf_ < inicio) {
        const auto* p = static_cast<const char*>(std::memchr(inicio, '\n', resto_.size()));
        lf_ = p ? p : fimResto;
    }
    const char* const fim = std::min(cr_, lf_);
    if (fim == fimResto) {
        linha = resto_;
        resto_ = {};
        return true;
    }
    const std::size_t tamanho = static_cast<std::size_t>(fim - inicio);
    linha = resto_.substr(0, tamanho);
    const bool crLf = fim == cr_ && fim + 1 == lf_ && lf_ != fimResto;
    resto_.remove_prefix(crLf ? tamanho + 2 : tamanho + 1);
    return true;
}

std::string_view campo(std::string_view linha, Faixa f) {
    const std::size_t inicio = static_cast<std::size_t>(f.pos - 1);
    if (inicio >= linha.size())
        return {};
    return linha.substr(inicio, static_cast<std::size_t>(f.len));
}

std::string_view apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

bool soDigitos(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString textoAnsi(std::string_view s) {
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t c = static_cast<char16_t>(caractereAnsi(b));
        out.append(QChar(c ? c : u'?'));
    }
    return out;
}

std::string utf8DeAnsi(std::string_view s) {
    if (ehAscii(s))
        return std::string(s);
    return textoAnsi(s).toStdString();
}

}  // namespace custody::retorno
