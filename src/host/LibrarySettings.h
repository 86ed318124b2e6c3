// The library's own settings: the connection it opens by itself, the application role and the
// namespace URIs of three web-service providers. Each comes from the environment, else from the
// settings file, which must be readable by its owner only. No value is built in, and no value
// appears in a message or a log.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace host {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// environment variable        file key         meaning
// VELTA_SERVER_NAME            server_name      SERVER NAME of Database1 (embedded: database file)
// VELTA_USER_NAME              user_name        USER NAME
// VELTA_PASSWORD               password         PASSWORD
// VELTA_ROLE                   role             role enabled after the library connects by itself
// VELTA_ROLE_PASSWORD          role_password    its password
// VELTA_WS_RAVEX_NAMESPACE     ws_ravex_namespace      namespace URI: trip and delivery tracking
// VELTA_WS_PAMCARD_NAMESPACE   ws_pamcard_namespace    the transactional (key-value) service
// VELTA_WS_SAFETRACE_NAMESPACE ws_safetrace_namespace  the traceability service
struct LibrarySettings {
    std::string serverName, userName, password;
    std::string role, rolePassword;
    std::string ravexNamespace, pamCardNamespace, safeTraceNamespace;
};

// $XDG_CONFIG_HOME/velta/velta_fin.conf, or ~/.config/velta/velta_fin.conf.
std::filesystem::path settingsFilePath();

// The environment over the settings file (a missing file is no error). SettingsError when the file
// can be read or written by anyone but its owner, or is not a regular file.
LibrarySettings readSettings();
// Only the given file ("key=value" lines, '#' comments).
LibrarySettings readSettingsFile(const std::filesystem::path& file);

enum class Provider { Ravex, PamCard, SafeTrace };
// The provider's namespace URI from readSettings(). SettingsError, naming the setting, when it is not
// set or is not an absolute URI (a scheme, then no blank or control character): nothing stands in.
std::string providerNamespace(Provider provider);

// Letter, then letters, digits, '_', '$', '#'; at most 30; not NONE or ALL.
bool validRoleName(const std::string& role);
// SET ROLE role IDENTIFIED BY "password" (no IDENTIFIED BY when the password is empty).
// SettingsError, naming neither value, for an invalid name or a password Oracle cannot quote.
std::string setRoleStatement(const std::string& role, const std::string& password);

}  // namespace host
