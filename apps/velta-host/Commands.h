// The command-line jobs of velta-host. Each returns the process exit status; errors are thrown.
#pragma once

#include <string>

#include "HostOptions.h"
#include "HostSession.h"
#include "PluginLoader.h"

namespace host {

// Jobs that need no window system.
int runInit(const Options& o);
int runSql(const Options& o);

// Jobs that need a QApplication (the host's forms are widgets); run with message boxes on stderr.
int runBatches(const Options& o);
int runRemessa(const Options& o);
int runTour(const Options& o);

SessionSettings sessionSettings(const Options& o);
// Leaves the session rows and hands the connection to the library (the host's part of DBSync).
void bindPlugin(HostSession& session, PluginLoader& plugin);
// Where remittance files go by default: remessas/ beside the database file.
std::string remessasFolder(const std::string& dbPath);

}  // namespace host
