#include "host/LibrarySettings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>
#include <cstring>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace host {

namespace {

struct Key {
    const char* env;
    const char* file;
    std::string LibrarySettings::*member;
};

const Key kKeys[] = {
    {"VELTA_SERVER_NAME", "server_name", &LibrarySettings::serverName},
    {"VELTA_USER_NAME", "user_name", &LibrarySettings::userName},
    {"VELTA_PASSWORD", "password", &LibrarySettings::password},
    {"VELTA_ROLE", "role", &LibrarySettings::role},
    {"VELTA_ROLE_PASSWORD", "role_password", &LibrarySettings::rolePassword},
    {"VELTA_WS_RAVEX_NAMESPACE", "ws_ravex_namespace", &LibrarySettings::ravexNamespace},
    {"VELTA_WS_PAMCARD_NAMESPACE", "ws_pamcard_namespace", &LibrarySettings::pamCardNamespace},
    {"VELTA_WS_SAFETRACE_NAMESPACE", "ws_safetrace_namespace", &LibrarySettings::safeTraceNamespace},
};

struct ProviderKey {
    Provider provider;
    std::string LibrarySettings::*member;
    const char* service;  // as the message names it
};

const ProviderKey kProviders[] = {
    {Provider::Ravex, &LibrarySettings::ravexNamespace, "de rastreamento de viagens e entregas"},
    {Provider::PamCard, &LibrarySettings::pamCardNamespace, "transacional de frete"},
    {Provider::SafeTrace, &LibrarySettings::safeTraceNamespace, "de rastreabilidade"},
};

// A scheme (letter, then letters, digits, '+', '-', '.') and ':', and no blank or control character:
// the namespace goes into every message as it is.
bool absoluteUri(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == uri.size() ||
        !std::isalpha(static_cast<unsigned char>(uri[0])))
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        if (c >= 0x80 || !(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
            return false;
    }
    for (char c : uri)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The whole file, read through one descriptor so the check and the read see the same file.
std::string readOwnerOnly(const std::filesystem::path& file, bool& exists) {
    exists = false;
    // Without blocking: a FIFO in the file's place would hold every load of the library.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            throw SettingsError("O arquivo de configuração " + file.string() +
                                " é um link simbólico: use o próprio arquivo, com chmod 600");
        throw SettingsError("Não foi possível ler o arquivo de configuração " + file.string() + ": " +
                            (errno == EACCES ? std::string("permissão negada") : std::strerror(errno)));
    }
    exists = true;
    struct stat st {};
    const bool lido = ::fstat(fd, &st) == 0;
    if (!lido || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw SettingsError("O arquivo de configuração " + file.string() + " não é um arquivo comum");
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        throw SettingsError("O arquivo de configuração " + file.string() +
                            " deve pertencer ao usuário e ser acessível só por ele (chmod 600)");
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0)
        throw SettingsError("Não foi possível ler o arquivo de configuração " + file.string());
    return text;
}

}  // namespace

std::filesystem::path settingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/") / ".config";
    }
    return base / "velta" / "velta_fin.conf";
}

LibrarySettings readSettingsFile(const std::filesystem::path& file) {
    bool exists = false;
    const std::string text = readOwnerOnly(file, exists);
    LibrarySettings s;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        for (const Key& k : kKeys)
            if (key == k.file && (s.*k.member).empty())
                s.*k.member = std::string(value);
    }
    return s;
}

LibrarySettings readSettings() {
    LibrarySettings s = readSettingsFile(settingsFilePath());
    for (const Key& k : kKeys)
        if (const char* v = std::getenv(k.env); v && *v)
            s.*k.member = v;
    return s;
}

std::string providerNamespace(Provider provider) {
    const LibrarySettings s = readSettings();
    for (const ProviderKey& p : kProviders) {
        if (p.provider != provider)
            continue;
        const Key* key = nullptr;
        for (const Key& k : kKeys)
            if (k.member == p.member)
                key = &k;
        const std::string& uri = s.*p.member;
        if (uri.empty())
            throw SettingsError(std::string("O namespace do serviço ") + p.service +
                                " não está configurado: defina " + key->file +
                                " no arquivo de configuração da biblioteca (" + settingsFilePath().string() +
                                ") ou a variável de ambiente " + key->env + ".");
        if (!absoluteUri(uri))
            throw SettingsError(
                std::string("O namespace configurado em ") + key->file + " (ou " + key->env +
                ") para o serviço " + p.service +
                " não é um endereço válido: use um URI como http://... ou urn:..., sem espaços.");
        return uri;
    }
    throw SettingsError("Serviço desconhecido");
}

bool validRoleName(const std::string& role) {
    if (role.empty() || role.size() > 30 || !std::isalpha(static_cast<unsigned char>(role[0])))
        return false;
    for (char c : role) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || !(std::isalnum(u) || c == '_' || c == '$' || c == '#'))
            return false;
    }
    // Words that would turn the statement into another one.
    std::string upper;
    for (char c : role)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper != "NONE" && upper != "ALL";
}

std::string setRoleStatement(const std::string& role, const std::string& password) {
    if (!validRoleName(role))
        throw SettingsError("O nome do papel (role) configurado para a biblioteca é inválido");
    if (password.empty())
        return "SET ROLE " + role;
    for (char c : password)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20)
            throw SettingsError(
                "A senha do papel (role) configurada para a biblioteca contém caracteres inválidos");
    return "SET ROLE " + role + " IDENTIFIED BY \"" + password + "\"";
}

}  // namespace host
