// Helpers of the plug-in tests: environment variables set for one test, settings files.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace hosttest {

// Sets (or, with nullptr, unsets) variables and restores them when it goes.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    ScopedEnv& set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
        return *this;
    }
    // Every library setting unset, settings looked for under configHome.
    ScopedEnv& isolate(const std::string& configHome) {
        set("XDG_CONFIG_HOME", configHome.c_str());
        for (const char* v :
             {"VELTA_SERVER_NAME", "VELTA_USER_NAME", "VELTA_PASSWORD", "VELTA_ROLE", "VELTA_ROLE_PASSWORD"})
            set(v, nullptr);
        return *this;
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline void writeFile(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), mode);
}

}  // namespace hosttest
