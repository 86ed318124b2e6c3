// Every failure of a statement, a driver or a dataset reaches callers as this error.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class DatabaseError : public std::runtime_error {
public:
    // message: the server's text, as the user's error form receives it ("ORA-00001: ...").
    // code: the server's error number (1 for ORA-00001), 0 when the error is the client's own.
    explicit DatabaseError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace db
