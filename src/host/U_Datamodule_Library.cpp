#include "host/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "db/Query.h"
#include "host/LibrarySettings.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace host {

namespace {

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

int toIntDef(const std::string& text, int fallback) {
    const std::string t = trimmed(text);
    std::size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    if (i >= t.size())
        return fallback;
    for (std::size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k])))
            return fallback;
    errno = 0;
    long v = std::strtol(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return fallback;
    return static_cast<int>(v);
}

double toFloatDef(const std::string& text, double fallback) {
    std::string t = trimmed(text);
    // sign, digits, optional decimal comma and digits, optional exponent
    std::size_t i = 0, digits = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
        ++digits;
    if (i < t.size() && t[i] == ',') {
        t[i] = '.';  // strtod reads the C locale's point
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
            ++digits;
    }
    if (digits == 0)
        return fallback;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-'))
            ++e;
        std::size_t start = e;
        while (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e])))
            ++e;
        if (e == start)
            return fallback;
        i = e;
    }
    if (i != t.size())
        return fallback;
    errno = 0;
    double v = std::strtod(t.c_str(), nullptr);
    return errno == ERANGE ? fallback : v;
}

}  // namespace host

TDataModule_Library::TDataModule_Library(QObject* Owner, QString hostFolder)
    : QObject(Owner), hostFolder_(std::move(hostFolder)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setParams(InitialParams());
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

std::vector<std::string> TDataModule_Library::InitialParams() {
    host::LibrarySettings s;
    try {
        s = host::readSettings();
    } catch (const host::SettingsError&) {
        // Nothing is read from a refused file; connecting by itself reports it (the role is read then).
    }
    return {
        "SERVER NAME=" + s.serverName,
        "USER NAME=" + s.userName,
        "PASSWORD=" + s.password,
        "NET PROTOCOL=TNS",
        "OPEN MODE=READ/WRITE",
        "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",
        "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",
        "MAX ROWS=-1",
        "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE",
        "SCHEMA CACHE DIR=",
        "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE",
        "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",
        "BLOB SIZE=8192",
        "DEFAULT COMPANY=1",
    };
}

QString TDataModule_Library::hostExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QString() : QString::fromStdString(exe.parent_path().string());
}

std::string TDataModule_Library::LeParametrosSessao() {
    db::Query q("Data_Base");
    q.setSqlText(kSqlLeSessao);
    q.open();
    static const std::string kPrefix = "*BDE*";
    std::string text;
    for (; !q.eof(); q.next()) {
        std::string key = q.field("NAME").asString();
        for (std::size_t at; (at = key.find(kPrefix)) != std::string::npos;)
            key.erase(at, kPrefix.size());
        text += key + "=" + q.field("C_VALUE").asString() + "\n";
    }
    q.close();
    q.setSqlText(kSqlApagaSessao);
    q.execSql();
    return text;
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender) {
    db::Query q("Data_Base");
    const host::LibrarySettings settings = host::readSettings();
    if (!settings.role.empty()) {
        q.setSqlText(host::setRoleStatement(settings.role, settings.rolePassword));
        q.execSql();
        q.clearSql();  // the text holds the password
    }
    q.setSqlText(kSqlNls);
    q.execSql();
    q.setSqlText(kSqlSetEmpresa);
    q.param("empresa").setAsFloat(host::toFloatDef(Sender.param("DEFAULT COMPANY"), 1.0));
    q.execSql();
}

void TDataModule_Library::DataModuleCreate(QObject* Sender) {
    const QString folder = hostFolder_.isEmpty() ? hostExecutableFolder() : hostFolder_;
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + QLatin1String(kGridTextsFile);
    if (!QFileInfo(path).isFile())
        return;
    if (!cxLocalizer.loadFromFile(path))
        return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::SetEmpresa(double Codigo) {
    db::Query q("Data_Base");
    q.setSqlText(kSqlSetEmpresa);
    q.param("empresa").setAsFloat(Codigo);
    q.execSql();
}
