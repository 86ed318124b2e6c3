#include "db/SqlParams.h"
#include "db/Text.h"

#include <cctype>

namespace db {

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

int SqlParams::indexOf(const std::string& name) const {
    std::string u = upperAscii(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == u)
            return static_cast<int>(i);
    return -1;
}

SqlParams parseParams(const std::string& sql) {
    SqlParams out;
    if (sql.find(':') == std::string::npos)
        return out;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // Literal or quoted identifier; a doubled quote stays inside.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1]) && (i == 0 || !isNameChar(sql[i - 1]))) {
            std::size_t start = i++;
            while (i < n && isNameChar(sql[i]))
                ++i;
            std::string name = upperAscii(sql.substr(start + 1, i - start - 1));
            int index = out.indexOf(name);
            if (index < 0) {
                index = static_cast<int>(out.names.size());
                out.names.push_back(name);
            }
            out.occurrences.push_back({start, i - start, index});
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace db
