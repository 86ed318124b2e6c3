// The return file as the reader takes it: read whole, its encoding checked before any line counts,
// split into lines as a text file reads, fields cut by position, and Windows-1252 made into text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"

namespace custody::retorno {

// Reads the whole file. One that is missing, is a folder or cannot be read raises
// std::runtime_error with a Portuguese message naming it.
std::string leArquivo(const QString& caminho);

enum class Codificacao {
    Ansi,     // text in Windows-1252 (plain ASCII included)
    Utf8,     // a UTF-8 byte-order mark, or characters beyond ASCII that are all valid UTF-8
    Utf16,    // a UTF-16 byte-order mark
    NaoTexto  // NUL bytes, or bytes Windows-1252 leaves undefined (81 8D 8F 90 9D)
};
Codificacao codificacao(std::string_view bytes);

// Lines end at CR LF, LF or a lone CR; the last one needs no end. The views point into bytes.
class Linhas {
public:
    explicit Linhas(std::string_view bytes) : resto_(bytes) {}
    bool proxima(std::string_view& linha);

private:
    std::string_view resto_;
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
