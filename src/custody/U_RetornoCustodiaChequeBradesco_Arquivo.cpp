#include "custody/U_RetornoCustodiaChequeBradesco_Arquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "custody/Ansi.h"

namespace custody::retorno {

namespace {

bool indefinidoNaAnsi(unsigned char b) {
    return b >= 0x80 && caractereAnsi(b) == 0;
}

std::string nomeParaMensagem(const QString& caminho) {
    return QDir::toNativeSeparators(caminho).toStdString();
}

}  // namespace

std::string leArquivo(const QString& caminho) {
    if (caminho.trimmed().isEmpty())
        throw std::runtime_error("O arquivo de retorno não foi informado.");
    const QFileInfo info(caminho);
    if (!info.exists())
        throw std::runtime_error("O arquivo de retorno não foi encontrado: " + nomeParaMensagem(caminho));
    if (info.isDir())
        throw std::runtime_error("O caminho do arquivo de retorno é uma pasta: " + nomeParaMensagem(caminho));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        const std::string causa = arquivo.error() == QFileDevice::PermissionsError
                                      ? std::string("permissão negada")
                                      : arquivo.errorString().toStdString();
        throw std::runtime_error("Não foi possível abrir o arquivo de retorno " + nomeParaMensagem(caminho) +
                                 ": " + causa);
    }
    // Read straight into the text the reader walks: a bank file may hold a hundred thousand lines.
    std::string bytes(static_cast<std::size_t>(std::max<qint64>(arquivo.size(), 0)), '\0');
    qint64 lidos = 0;
    for (qint64 n; lidos < static_cast<qint64>(bytes.size()) &&
                   (n = arquivo.read(bytes.data() + lidos, static_cast<qint64>(bytes.size()) - lidos)) > 0;)
        lidos += n;
    bytes.resize(static_cast<std::size_t>(lidos));
    // A file that grew while read, or one whose size the system cannot tell, is read to its end.
    bytes += arquivo.readAll().toStdString();
    if (arquivo.error() != QFileDevice::NoError)
        throw std::runtime_error("Não foi possível ler o arquivo de retorno " + nomeParaMensagem(caminho) +
                                 ": " + arquivo.errorString().toStdString());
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
    // The next LF, then a CR before it: two scans of the line rather than one test per byte and end.
    const char* const inicio = resto_.data();
    const auto* lf = static_cast<const char*>(std::memchr(inicio, '\n', resto_.size()));
    const std::size_t ateLf = lf ? static_cast<std::size_t>(lf - inicio) : resto_.size();
    const auto* cr = static_cast<const char*>(std::memchr(inicio, '\r', ateLf));
    if (!cr && !lf) {
        linha = resto_;
        resto_ = {};
        return true;
    }
    const std::size_t fim = cr ? static_cast<std::size_t>(cr - inicio) : ateLf;
    linha = resto_.substr(0, fim);
    const bool crLf = cr && fim + 1 == ateLf && lf;
    resto_.remove_prefix(crLf ? fim + 2 : fim + 1);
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
