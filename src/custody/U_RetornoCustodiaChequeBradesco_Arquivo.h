// The return file as the reader takes it: read whole, its encoding checked before any line counts,
// split into lines as a text file reads, fields cut by position, and Windows-1252 made into text.
#pragma once

#include <QString>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"

namespace custody::retorno {

// What no return file is: the reader stops there, before the rest is read.
inline constexpr std::size_t kMaximoArquivo = 256u << 20;
inline constexpr std::size_t kMaximoLinha = 1024;

// A file that cannot be a return file (not a regular file, too big, a line too long): refused like a
// file of another layout. The message is Portuguese and names the file.
class ArquivoRecusado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the whole file; caminho is the name's bytes as the system takes them. One that is missing, is
// a folder or cannot be read raises std::runtime_error with a Portuguese message naming it; one that
// cannot be a return file raises ArquivoRecusado as soon as that shows.
std::string leArquivo(const std::string& caminho);
// The same test on bytes already read: ArquivoRecusado (naming nome) when a line is too long.
void confereLinhas(std::string_view bytes, const std::string& nome);

enum class Codificacao {
    Ansi,     // text in Windows-1252 (plain ASCII included)
    Utf8,     // a UTF-8 byte-order mark, or characters beyond ASCII that are all valid UTF-8
    Utf16,    // a UTF-16 byte-order mark
    NaoTexto  // NUL bytes, or bytes Windows-1252 leaves undefined (81 8D 8F 90 9D)
};
Codificacao codificacao(std::string_view bytes);

// Lines end at CR LF, LF or a lone CR; the last one needs no end. The views point into bytes.
// Each end is searched for once: a file of lone CRs costs no more than one of CR LF.
class Linhas {
public:
    explicit Linhas(std::string_view bytes) : resto_(bytes) {}
    bool proxima(std::string_view& linha);

private:
    std::string_view resto_;
    const char* cr_ = nullptr;  // the next CR at or after resto_, or its end; null: not searched yet
    const char* lf_ = nullptr;
};

// The part of the line that falls inside the field; the positions the line lacks are blanks, which
// Trim removes anyway.
std::string_view campo(std::string_view linha, Faixa f);
// Leading and trailing characters of code 32 or below removed.
std::string_view apara(std::string_view s);
bool soDigitos(std::string_view s);

// Windows-1252 bytes as text, and as UTF-8 for the database.
QString textoAnsi(std::string_view s);
std::string utf8DeAnsi(std::string_view s);

}  // namespace custody::retorno
