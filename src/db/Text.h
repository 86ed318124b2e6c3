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

}  // namespace db
