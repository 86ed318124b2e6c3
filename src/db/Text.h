// Small text helpers shared by the data layer and the embedded engine.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace db {

// Upper case of the ASCII letters only: identifiers, keys and parameter names.
inline std::string upperAscii(std::string_view s) {
    std::string u(s);
    // A plain branch: the C library's toupper is a locale-aware call per character.
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    return u;
}

// Equal when upper-cased as upperAscii does, without building either.
inline bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - ('a' - 'A'));
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace db
