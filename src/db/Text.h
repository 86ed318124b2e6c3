// Small text helpers shared by the data layer and the embedded engine.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace db {

// Upper case of the ASCII letters only: identifiers, keys and parameter names.
inline std::string upperAscii(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace db
