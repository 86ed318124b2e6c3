// The host's database session: the embedded database file, the host's own alias "Velta_Host"
// bound to that connection, and the parameter rows the plug-in reads at DBSync.
#pragma once

#include <memory>
#include <string>

#include "db/Database.h"
#include "db/Driver.h"

namespace host {

inline constexpr const char* kHostAlias = "Velta_Host";

struct SessionSettings {
    std::string dbPath;  // the embedded database; with a server, where the bank files' folders are
    std::string server;  // the PostgreSQL server's address (libpq); empty for the embedded file
    std::string user = "VELTA";
    int language = 1;  // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;
};

class HostSession {
public:
    // Opens the file (it must exist) and sets the session's company and national settings.
    explicit HostSession(SessionSettings settings);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Creates the file with the demonstration data when it does not exist; true when it did.
    static bool ensureDemoDatabase(const std::string& path, int scale = 1);

    // Replaces the plug-in's parameter rows ("*BDE*" + key) with the current settings; the
    // library reads and deletes them at DBSync, so call this before each DBSync.
    void writeSessionRows();

    const SessionSettings& settings() const { return settings_; }
    void setLanguage(int language) { settings_.language = language; }

    db::Connection* handle() { return conn_.get(); }
    db::Connection& connection() { return *conn_; }
    // What the screens and messages call this database: the file, or the server and its database.
    std::string databaseLabel() const;
    const std::string& serverDatabase() const { return serverDatabase_; }
    db::Database& database() { return *database_; }
    std::string companyName();

private:
    SessionSettings settings_;
    std::unique_ptr<db::Connection> conn_;
    std::string serverDatabase_;  // the database's name on the server
    std::unique_ptr<db::Database> database_;
};

// Refuses a company that does not exist or that the session's user may not use (saying which ones he
// may), then makes it the session's company, on the connection bound to alias.
void setSessionCompany(const std::string& alias, const std::string& user, int company, const std::string& dbPath);

// A session user is an identifier (letters, digits, _ $ #, at most 30), as the server accepts.
bool validUserName(const std::string& name);

}  // namespace host
