// The command-line jobs of velta-host. Each returns the process exit status; errors are thrown. With
// --json the rows a job prints go out as one JSON document, its sentences for people on stderr.
#pragma once

#include <string>

#include "ConsoleDialogs.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "PluginLoader.h"

namespace host {

// Jobs that need no window system.
int runInit(const Options& o);
int runSql(const Options& o);
// Evaluates formulaArgs[0] over the NAME=VALUE that follow and prints its value; a formula that does
// not parse throws (status 1), a wrong NAME=VALUE is a UsageError.
int runFormula(const Options& o);

// Jobs that need a QApplication (the host's forms are widgets); run with message boxes on stderr.
int runBatches(const Options& o);
int runRemessa(const Options& o);
// Lists the checks of a batch the bank would refuse, as the remittance screen judges them; 1 when any.
int runVerificar(const Options& o);
int runTour(const Options& o);
// Imports a bank return file as the return screen does and lists the checks it confirmed.
int runRetorno(const Options& o);
// A bordero operation (list, show, new, delete) through the plug-in's scripting entry; prints what it
// shows, tab-separated (with --json: one table as its array, several as an object keyed by title); 1
// when it was refused (its message on stderr).
int runBordero(const Options& o);

SessionSettings sessionSettings(const Options& o);

// What a command that calls the plug-in starts with: message boxes on stderr, the database session
// (the file must exist), the plug-in loaded and bound to the session.
struct BoundHost {
    explicit BoundHost(const Options& o);
    ConsoleDialogs dialogs;
    HostSession session;
    PluginLoader plugin;
};
// Leaves the session rows and hands the connection to the library (the host's part of DBSync).
void bindPlugin(HostSession& session, PluginLoader& plugin);
// The host's own screens and Qt's texts (buttons, file dialogs, dates and sizes) in the language it
// hands the plug-in: 1 Portuguese, 2 Spanish, 3 English. Open screens switch at once.
void applyHostLanguage(int language);
// Where remittance files go by default: remessas/ beside the database file.
std::string remessasFolder(const std::string& dbPath);
// Where return files go: retornos/ beside the database file.
std::string retornosFolder(const std::string& dbPath);
// Throws when the database file does not exist, saying how to create it.
void requireDatabase(const Options& o);
// Creates the database file (the schema, and the demo data when asked) under a temporary name beside
// it, which becomes its name only once complete and on disk: a killed run leaves no file under it. An
// existing file is refused, also one that appears meanwhile.
void createDatabaseFile(const std::string& path, const std::string& user, bool demo, int scale);

// The demonstration database's return file: the bank's answer to sent batch 2, written to
// retornos/CUST2.RET. Returns its path; empty when batch 2 is not waiting for a return.
std::string writeDemoReturnFile(const std::string& dbPath, const std::string& serverAddress = {});
// The tour's last step: the bank's return for the batch just sent, written to retornos/ and imported
// on the batch's account through the plug-in.
void tourReturn(HostSession& session, PluginLoader& plugin, long long batch, long long account,
                const std::string& dbPath);

}  // namespace host
