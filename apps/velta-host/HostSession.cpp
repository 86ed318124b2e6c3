#include "HostSession.h"

#include "Commands.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "db/Query.h"
#include "db/Text.h"
#include "server/erp/Schema.h"
#include "server/erp/postgres/ServerDatabase.h"

namespace host {

bool validUserName(const std::string& name) {
    if (name.empty() || name.size() > 30 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '$' && c != '#')
            return false;
    return true;
}

void setSessionCompany(const std::string& alias, const std::string& user, int company, const std::string& dbPath) {
    db::Query q(alias);
    q.setSqlText("SELECT COUNT(1) FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa");
    q.param("empresa").setAsInteger(company);
    q.open();
    if (q.fieldAt(0).asInteger() == 0)
        throw std::runtime_error("A empresa " + std::to_string(company) + " não existe no banco de dados " +
                                 dbPath + ".");
    // The ERP lets a user into the companies of his permission rows only.
    q.setSqlText("SELECT VELTA.PERMISSAO_EMPRESA(:empresa) PERMITIDA FROM DUAL");
    q.param("empresa").setAsInteger(company);
    q.open();
    if (q.fieldAt(0).asInteger() != 1) {
        std::string permitidas;
        q.setSqlText(
            "SELECT CODIGO_EMPRESA FROM VELTA_FIS.EMPRESA WHERE VELTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 "
            "ORDER BY CODIGO_EMPRESA");
        q.open();
        for (; !q.eof(); q.next())
            permitidas += (permitidas.empty() ? "" : ", ") + q.fieldAt(0).asString();
        throw std::runtime_error("O usuário " + db::upperAscii(user) + " não tem permissão para a empresa " +
                                 std::to_string(company) + "." +
                                 (permitidas.empty() ? " Ele não tem permissão para nenhuma empresa."
                                                     : " Empresas permitidas: " + permitidas + "."));
    }
    q.setSqlText("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;");
    q.param("empresa").setAsFloat(company);
    q.execSql();
}

bool HostSession::ensureDemoDatabase(const std::string& path, int scale) {
    if (std::filesystem::exists(path))
        return false;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    // Built beside and moved in when complete, as init does: a killed run leaves no half database.
    createDatabaseFile(path, "VELTA", true, scale);
    return true;
}

HostSession::HostSession(SessionSettings settings) : settings_(std::move(settings)) {
    if (!validUserName(settings_.user))
        throw std::runtime_error("Nome de usuário inválido: " + settings_.user);
    if (settings_.server.empty()) {
        conn_ = server::openExistingDatabase(settings_.dbPath, settings_.user);
    } else {
        auto conn = server::openServerDatabase(settings_.server);
        settings_.user = conn->user();
        serverDatabase_ = conn->database();
        conn_ = std::move(conn);
    }
    database_ = std::make_unique<db::Database>(kHostAlias);
    database_->bindHandle(conn_.get());

    // What the ERP sets at login; the plug-in, sharing the session, inherits it.
    db::Query q(kHostAlias);
    q.setSqlText("BEGIN VELTA.SET_NLS_PARAMETERS; END;");
    q.execSql();
    setSessionCompany(kHostAlias, settings_.user, settings_.company, databaseLabel());
}

HostSession::~HostSession() {
    database_.reset();  // its datasets close before the connection goes
    conn_.reset();
}

void HostSession::writeSessionRows() {
    // Driver settings name this database, so a connection the library opens on its own reaches
    // the same file as the same user. No password: the embedded server has none to give.
    const std::pair<const char*, std::string> rows[] = {
        {"LANGUAGE", std::to_string(settings_.language)},
        {"DEFAULT COMPANY", std::to_string(settings_.company)},
        {"SERVER NAME", settings_.server.empty() ? std::filesystem::absolute(settings_.dbPath).string()
                                                 : settings_.server},
        {"DRIVER NAME", settings_.server.empty() ? "SQLITE" : "POSTGRESQL"},
        {"USER NAME", settings_.user},
    };
    db::Transaction tx(*database_);
    db::Query q(kHostAlias);
    // Rows left by a run that never reached DBSync would come first and win.
    q.setSqlText("DELETE FROM VELTA.VELTA_SESSION WHERE NAME LIKE '*BDE*%'");
    q.execSql();
    q.setSqlText(
        "INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:name, :c_value, :n_value)");
    int order = 0;
    for (const auto& [key, value] : rows) {
        q.param("name").setAsString(std::string("*BDE*") + key);
        q.param("c_value").setAsString(value);
        q.param("n_value").setAsInteger(++order);
        q.execSql();
    }
    tx.commit();
}

std::string HostSession::databaseLabel() const {
    if (settings_.server.empty())
        return std::filesystem::absolute(settings_.dbPath).string();
    return "\"" + serverDatabase_ + "\" do servidor PostgreSQL (" + settings_.server + ")";
}

std::string HostSession::companyName() {
    db::Query q(kHostAlias);
    q.setSqlText("SELECT RAZAO_SOCIAL FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa");
    q.param("empresa").setAsInteger(settings_.company);
    q.open();
    return q.isEmpty() ? std::string() : q.field("RAZAO_SOCIAL").asString();
}

}  // namespace host
