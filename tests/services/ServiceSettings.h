// The providers' namespace settings for one test: an empty settings folder of its own and the three
// variables set (or, with unset(), not), all restored when it goes.
#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace servicetest {

inline constexpr const char* kRavex = "urn:teste:rastreamento";
inline constexpr const char* kPamCard = "http://transacional.exemplo.test/ws";
inline constexpr const char* kSafeTrace = "urn:teste:rastreabilidade";

class ProviderSettings {
public:
    ProviderSettings() {
        set("XDG_CONFIG_HOME", dir_.path().toStdString().c_str());
        set("VELTA_WS_RAVEX_NAMESPACE", kRavex);
        set("VELTA_WS_PAMCARD_NAMESPACE", kPamCard);
        set("VELTA_WS_SAFETRACE_NAMESPACE", kSafeTrace);
    }
    ProviderSettings(const ProviderSettings&) = delete;
    ProviderSettings& operator=(const ProviderSettings&) = delete;
    ~ProviderSettings() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

    // nullptr unsets.
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    // The folder holding velta/velta_fin.conf.
    QString configHome() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace servicetest
