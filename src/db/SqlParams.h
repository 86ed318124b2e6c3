// Named parameters of a statement text (":name", ":1"), found once and shared by all drivers.
#pragma once

#include <string>
#include <vector>

namespace db {

struct SqlParams {
    struct Occurrence {
        std::size_t offset = 0;  // position of the ':' in the text
        std::size_t length = 0;  // ':' plus the name
        int index = 0;           // into names
    };
    std::vector<std::string> names;  // distinct, in order of first use, upper-cased
    std::vector<Occurrence> occurrences;

    int indexOf(const std::string& name) const;  // case-insensitive; -1 when absent
};

// Skips string literals, quoted identifiers, comments and ":=". A name used twice is one
// parameter.
SqlParams parseParams(const std::string& sql);

}  // namespace db
