// The library's own settings: the connection it opens by itself and the application role. Each
// comes from the environment, else from the settings file, which must be readable by its owner
// only. No value is built in, and no value appears in a message or a log.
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
struct LibrarySettings {
    std::string serverName, userName, password;
    std::string role, rolePassword;
};

// $XDG_CONFIG_HOME/velta/velta_fin.conf, or ~/.config/velta/velta_fin.conf.
std::filesystem::path settingsFilePath();

// The environment over the settings file (a missing file is no error). SettingsError when the file
// can be read or written by anyone but its owner, or is not a regular file.
LibrarySettings readSettings();
// Only the given file ("key=value" lines, '#' comments).
LibrarySettings readSettingsFile(const std::filesystem::path& file);

// Letter, then letters, digits, '_', '$', '#'; at most 30; not NONE or ALL.
bool validRoleName(const std::string& role);
// SET ROLE role IDENTIFIED BY "password" (no IDENTIFIED BY when the password is empty).
// SettingsError, naming neither value, for an invalid name or a password Oracle cannot quote.
std::string setRoleStatement(const std::string& role, const std::string& password);

}  // namespace host
