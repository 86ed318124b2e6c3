/*
 * Turns the bytes of a file name into a QString and back without losing any. nomeDeBytes walks the
 * input with sequencia and gives each byte outside a valid sequence a lone low surrogate;
 * bytesDoNome recognises those and writes the rest with utf8. The round trip holds because
 * sequencia refuses encoded surrogates, so a lone one in the result always stands for a raw byte.
 */
#include "common/NomeArquivo.h"

namespace {

// The length of the valid UTF-8 sequence at s[i] (overlong forms, surrogates and code points past
// U+10FFFF are not valid), or 0.
std::size_t sequencia(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // Checks the bound before reading, so a sequence cut off at the end counts as invalid.
    const auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char b0 = b(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // Starts at C2 because C0 and C1 could only begin overlong forms. C3 A9 gives (3 << 6) | 29h =
    // E9h, "é".
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        c = ((b0 & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        c = ((b0 & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        // Were ED B2 80 accepted as U+DC80, bytesDoNome would write back the single byte 80.
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        c = ((b0 & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
        return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

void utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

QString nomeDeBytes(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = sequencia(bytes, i, c);
        if (n == 0) {
            // Byte E9 alone becomes U+DCE9. Just one byte is consumed, so a valid sequence may
            // start at the next.
            out.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves v = F600h, giving the pair D83D DE00.
            const char32_t v = c - 0x10000;
            out.append(QChar(static_cast<char16_t>(0xD800 + (v >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + (v & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(c)));
        }
        i += n;
    }
    return out;
}

std::string bytesDoNome(const QString& nome) {
    std::string out;
    out.reserve(static_cast<std::size_t>(nome.size()));
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const char16_t u = nome[i].unicode();
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < nome.size() && nome[i + 1].isLowSurrogate()) {
            utf8(out, QChar::surrogateToUcs4(u, nome[i + 1].unicode()));
            // Skips the low half, which could otherwise pass for a raw byte: U+1F480 is D83D DC80.
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += static_cast<char>(u - 0xDC00);  // a byte that was not UTF-8
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            utf8(out, 0xFFFD);  // a lone surrogate no name of bytes makes
        } else {
            utf8(out, u);
        }
    }
    return out;
}
