#include "custody/Ansi.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "db/Value.h"

namespace custody {

namespace {

// Characters of bytes 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr char32_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ansi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

bool ehAscii(std::string_view s) {
    // Eight bytes at a time: any high bit set means a byte beyond ASCII.
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

bool ehAsciiVisivel(std::string_view s) {
    // Eight bytes at a time: a high bit set, or a byte below '!' (the borrow test is exact once no high
    // bit is set).
    constexpr std::uint64_t kAlto = 0x8080808080808080ULL, kExclamacao = 0x2121212121212121ULL;
    const auto ruim = [](std::uint64_t w) { return ((w | ((w - kExclamacao) & ~w)) & kAlto) != 0; };
    const std::size_t n = s.size();
    if (n >= 8) {
        std::uint64_t w;
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, s.data() + i, 8);
            if (ruim(w))
                return false;
        }
        std::memcpy(&w, s.data() + n - 8, 8);  // the last bytes, overlapping the words already seen
        return !ruim(w);
    }
    for (char ch : s)
        if (static_cast<unsigned char>(ch) <= 32 || static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

char32_t caractereAnsi(unsigned char b) {
    return b >= 0x80 && b <= 0x9F ? kFaixa80[b - 0x80] : char32_t{b};
}

bool proximoUtf8(const unsigned char*& p, const unsigned char* fim, char32_t& c) {
    constexpr char32_t kMinimo[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char b = *p;
    if (b < 0x80) {
        c = b;
        ++p;
        return true;
    }
    const int n = b >= 0xC2 && b <= 0xDF   ? 1
                  : b >= 0xE0 && b <= 0xEF ? 2
                  : b >= 0xF0 && b <= 0xF4 ? 3
                                           : 0;
    bool ok = n > 0 && fim - p > n;
    c = b & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
        ok = (p[k] & 0xC0) == 0x80;
        c = (c << 6) | (p[k] & 0x3F);
    }
    if (!ok || c < kMinimo[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++p;
        return false;
    }
    p += n + 1;
    return true;
}

bool utf8Valido(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const fim = p + s.size();
    char32_t c;
    while (p < fim)
        if (!proximoUtf8(p, fim, c))
            return false;
    return true;
}

void anexaAnsi(std::string_view utf8, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const fim = p + utf8.size();
    char32_t c;
    while (p < fim) {
        if (*p < 0x80) {
            out += static_cast<char>(*p++);
            continue;
        }
        out += proximoUtf8(p, fim, c) ? ansi(c) : '?';
    }
}

std::string_view LeitorAnsi::texto(const db::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v.raw())) {
        if (ehAscii(*s))
            return *s;
        buf_.clear();
        anexaAnsi(*s, buf_);
        return buf_;
    }
    const auto* i = std::get_if<std::int64_t>(&v.raw());
    const auto* d = std::get_if<double>(&v.raw());
    // A whole number below 1e15 reads as its digits, as the plain decimal text gives it, without a
    // floating-point conversion.
    if (i || (d && std::trunc(*d) == *d && std::fabs(*d) < 1e15)) {
        const auto r = std::to_chars(num_, num_ + sizeof num_, i ? *i : static_cast<std::int64_t>(*d));
        return {num_, static_cast<std::size_t>(r.ptr - num_)};
    }
    if (v.isNull())
        return {};
    const std::string texto = v.asString();
    buf_.clear();
    anexaAnsi(texto, buf_);
    return buf_;
}

}  // namespace custody
