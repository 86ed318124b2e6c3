// The silent abort: ends an action after its message was shown; error handlers drop it quietly.
#pragma once

#include <exception>

namespace db {

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace db
