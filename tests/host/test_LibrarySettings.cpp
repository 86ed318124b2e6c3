// The library's settings: owner-only file, environment first, role statement built from checked
// values only, and no value in any message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>

#include "HostTestSupport.h"
#include "host/LibrarySettings.h"

namespace {

using hosttest::ScopedEnv;
using hosttest::writeFile;

constexpr const char* kSecret = "s3gr3d0-Xq";

std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const host::SettingsError& e) {
        return e.what();
    }
    return {};
}

TEST(RoleName, OnlyPlainOracleIdentifiers) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"VELTA_APP", true},
        {"app$fin#2", true},
        {"A", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", true},  // 30
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", false},
        {"", false},
        {"1APP", false},
        {"_APP", false},
        {"APP FIN", false},
        {"APP;DROP", false},
        {"APP\"X", false},
        {"APP IDENTIFIED BY x", false},
        {"NONE", false},  // would disable every role
        {"all", false},
        {"AÇÃO", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::validRoleName(c.name), c.valid) << c.name;
}

TEST(RoleStatement, BuiltOnlyFromCheckedValuesAndNeverEchoesThem) {
    EXPECT_EQ(host::setRoleStatement("VELTA_APP", kSecret),
              std::string("SET ROLE VELTA_APP IDENTIFIED BY \"") + kSecret + "\"");
    EXPECT_EQ(host::setRoleStatement("VELTA_APP", ""), "SET ROLE VELTA_APP");
    for (const std::string& role : {std::string("APP;X"), std::string("NONE")}) {
        std::string error = errorOf([&] { host::setRoleStatement(role, kSecret); });
        ASSERT_FALSE(error.empty()) << role;
        EXPECT_EQ(error.find(role), std::string::npos) << error;
        EXPECT_EQ(error.find(kSecret), std::string::npos) << error;
    }
    for (const std::string& pw : {std::string(kSecret) + "\" X", std::string(kSecret) + "\n"}) {
        std::string error = errorOf([&] { host::setRoleStatement("VELTA_APP", pw); });
        ASSERT_FALSE(error.empty());
        EXPECT_EQ(error.find(kSecret), std::string::npos) << error;
    }
}

TEST(SettingsFile, ReadOnlyWhenOnlyItsOwnerCanReachIt) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("velta_fin.conf").toStdString();
    const std::string text = std::string("role = VELTA_APP\nrole_password=") + kSecret + "\n";
    struct Case {
        mode_t mode;
        bool read;
    } cases[] = {{0600, true},  {0400, true},  {0700, true},  {0640, false},
                 {0604, false}, {0620, false}, {0602, false}, {0660, false}};
    for (const Case& c : cases) {
        writeFile(path, text, c.mode);
        std::string error = errorOf([&] {
            host::LibrarySettings s = host::readSettingsFile(path);
            EXPECT_EQ(s.role, "VELTA_APP");
            EXPECT_EQ(s.rolePassword, kSecret);
        });
        EXPECT_EQ(error.empty(), c.read) << std::oct << c.mode << " " << error;
        EXPECT_EQ(error.find(kSecret), std::string::npos) << error;
    }
}

TEST(SettingsFile, LinksAndMissingFiles) {
    QTemporaryDir dir;
    const std::string real = QDir(dir.path()).filePath("real.conf").toStdString();
    const std::string link = QDir(dir.path()).filePath("link.conf").toStdString();
    writeFile(real, "role=VELTA_APP\n", 0600);
    std::filesystem::create_symlink(real, link);
    EXPECT_EQ(
        errorOf([&] { host::readSettingsFile(link); }),
        "O arquivo de configuração " + link + " é um link simbólico: use o próprio arquivo, com chmod 600");
    host::LibrarySettings none = host::readSettingsFile(QDir(dir.path()).filePath("none.conf").toStdString());
    EXPECT_TRUE(none.role.empty() && none.serverName.empty());
}

TEST(SettingsFile, EveryKeyCommentsAndTheFirstLineOfAKey) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("velta_fin.conf").toStdString();
    writeFile(path,
              "# library settings\r\n"
              "server_name=/var/lib/velta/velta.db\r\n"
              "user_name = VELTA\n"
              "password=pw\n"
              "; role=COMMENTED\n"
              "role=FIRST\n"
              "role=SECOND\n"
              "role_password=rp\n"
              "unknown=1\n",
              0600);
    host::LibrarySettings s = host::readSettingsFile(path);
    EXPECT_EQ(s.serverName, "/var/lib/velta/velta.db");
    EXPECT_EQ(s.userName, "VELTA");
    EXPECT_EQ(s.password, "pw");
    EXPECT_EQ(s.role, "FIRST");
    EXPECT_EQ(s.rolePassword, "rp");
}

// What is not a regular file is refused at once with its reason: a FIFO nobody writes to must not hold
// the reader, a folder or a device is no settings file.
TEST(SettingsFile, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    const std::string fifo = QDir(dir.path()).filePath("fifo.conf").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& f : {fifo, dir.path().toStdString(), std::string("/dev/null")}) {
        EXPECT_EQ(errorOf([&] { host::readSettingsFile(f); }),
                  "O arquivo de configuração " + f + " não é um arquivo comum")
            << f;
    }
}

TEST(Settings, EnvironmentComesBeforeTheFileUnderTheConfigFolder) {
    QTemporaryDir dir;
    ScopedEnv env;
    env.isolate(dir.path().toStdString());
    EXPECT_EQ(host::settingsFilePath(),
              std::filesystem::path(dir.path().toStdString()) / "velta" / "velta_fin.conf");
    QDir(dir.path()).mkpath("velta");
    writeFile(host::settingsFilePath().string(), "role=FILE_ROLE\nrole_password=file\nuser_name=FILEUSER\n",
              0600);
    env.set("VELTA_ROLE", "ENV_ROLE").set("VELTA_ROLE_PASSWORD", "env");
    host::LibrarySettings s = host::readSettings();
    EXPECT_EQ(s.role, "ENV_ROLE");
    EXPECT_EQ(s.rolePassword, "env");
    EXPECT_EQ(s.userName, "FILEUSER");
    // A file others may read is refused even when the environment has the values.
    ::chmod(host::settingsFilePath().c_str(), 0644);
    EXPECT_THROW(host::readSettings(), host::SettingsError);
}

}  // namespace
